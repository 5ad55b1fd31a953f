/*
 * Checks the values each record gets when it is built and when SetDefaults runs, and what a reset
 * keeps. The fixture selects English before every test through the string-manager singleton,
 * because material names are taken from the language that is current when defaults are applied. A
 * parameterised suite runs the ball-screw and pulley material checks over four language names. The
 * other tests cover the calculation reset, which keeps settings and speed maxima, the pulley's
 * ClearResults against SetDefaults, and copying and self-assignment.
 */
#include "localisation/StringManager.h"
#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Veltrano::Torvana;

namespace {

// The material names follow the language that is current when defaults are
// applied; each test sets the one it needs.
class RecordDefaults : public testing::Test
{
protected:
    // The ASSERT returns only from this helper. The French and "english" cases therefore also
    // expect SetCurrentLanguage to report success.
    void SetLanguage(const char* name)
    {
        ASSERT_TRUE(IStringManager::Instance()->SetCurrentLanguage(name));
    }
    // The string manager is a singleton that keeps its language between tests, so each test starts
    // from English rather than whatever the previous one left.
    void SetUp() override { SetLanguage("English"); }
};

struct MaterialCase
{
    const char* language;
    const char* material; // of a newly built record
};

// Deriving from the fixture makes its SetUp run first; each case then switches to its own
// language.
class MaterialDefaults : public RecordDefaults, public testing::WithParamInterface<MaterialCase>
{};

TEST_P(MaterialDefaults, FollowTheLanguage)
{
    // The language is switched before the records are built, since construction applies the
    // defaults.
    SetLanguage(GetParam().language);
    const CBallScrewParameter screw;
    const CPulleyParameter pulley;
    EXPECT_EQ(screw.DensityName, GetParam().material);
    EXPECT_EQ(pulley.Wheel1DensityName, GetParam().material);
    EXPECT_EQ(pulley.Wheel2DensityName, GetParam().material);
    // Only the material name depends on the language; the density is 7870 in every case.
    EXPECT_EQ(screw.DensityValue, 7870.0f);
    EXPECT_EQ(pulley.Wheel1Density, 7870.0f);
    EXPECT_EQ(pulley.Wheel2Density, 7870.0f);
}

// A language that yields no material name leaves a new record's names empty.
INSTANTIATE_TEST_SUITE_P(Languages, MaterialDefaults,
                         testing::Values(MaterialCase{"English", "Steel"},
                                         MaterialCase{"German", "Stahl"},
                                         MaterialCase{"French", ""},
                                         // The names are compared exactly.
                                         MaterialCase{"english", ""}));

// With French current, SetDefaults keeps material names already set but still resets the density
// to 7870. Wheel2DensityName keeps the "Steel" it received at construction under English.
TEST_F(RecordDefaults, OtherLanguageKeepsTheMaterialAsItWas)
{
    CBallScrewParameter screw;
    CPulleyParameter pulley;
    screw.DensityName = "Aluminium";
    pulley.Wheel1DensityName = "Brass";
    screw.DensityValue = 2700;
    SetLanguage("French");
    screw.SetDefaults();
    pulley.SetDefaults();
    EXPECT_EQ(screw.DensityName, "Aluminium");
    EXPECT_EQ(pulley.Wheel1DensityName, "Brass");
    EXPECT_EQ(pulley.Wheel2DensityName, "Steel");
    EXPECT_EQ(screw.DensityValue, 7870.0f);
}

TEST_F(RecordDefaults, Calculation)
{
    const CCalculationParameter c;
    EXPECT_EQ(c.MotorCurrent48V, ESwitch::On);
    EXPECT_EQ(c.MotorCurrent230V, ESwitch::On);
    EXPECT_EQ(c.MotorCurrent400V, ESwitch::On);
    EXPECT_EQ(c.Version, 0);
    EXPECT_EQ(c.Machine, EMechanism::ConveyorBelt);
    EXPECT_TRUE(c.MotorName.empty());
    EXPECT_TRUE(c.Comment.empty());
    // Every other persisted value is zero.
    for (int i = 0; i < c.GetCount(); ++i) {
        const int id = c.GetIdAt(i);
        // Skips MotorName (308), Comment (310) and the motor-current switches from 311 on, which
        // default to On. Everything else, including Version and Machine (ConveyorBelt), must read
        // back as the text "0".
        if (id == 308 || id == 310 || id >= 311)
            continue;
        std::string text;
        ASSERT_TRUE(c.GetValueText(id, text));
        EXPECT_EQ(text, "0") << c.GetProperty(id)->GetKey();
    }
}

// SetDefaults keeps the default efficiency and friction and the three speed maxima. It zeroes the
// torque and force results, clears NotOptimal and Comment, resets Machine and turns the 48 V
// current back on.
TEST_F(RecordDefaults, CalculationResetKeepsSettingsAndCycleSpeedMaxima)
{
    CCalculationParameter c;
    c.DefaultEfficiency = 95;
    c.DefaultFrictionCoeff = 0.1f;
    c.MaxMotorRevs = 3000;
    c.MaxGearOutputRevs = 300;
    c.MaxPulleyOutputRevs = 150;
    c.EffectiveTorque = 2;
    c.MaxTotalTorque = 4;
    c.PhaseForce = 10;
    c.NotOptimal = true;
    c.Machine = EMechanism::BallScrew;
    c.Comment = "x";
    c.MotorCurrent48V = ESwitch::Off;

    c.SetDefaults();

    EXPECT_EQ(c.DefaultEfficiency, 95.0f);
    EXPECT_EQ(c.DefaultFrictionCoeff, 0.1f);
    EXPECT_EQ(c.MaxMotorRevs, 3000.0f);
    EXPECT_EQ(c.MaxGearOutputRevs, 300.0f);
    EXPECT_EQ(c.MaxPulleyOutputRevs, 150.0f);
    EXPECT_EQ(c.EffectiveTorque, 0.0f);
    EXPECT_EQ(c.MaxTotalTorque, 0.0f);
    EXPECT_EQ(c.PhaseForce, 0.0f);
    EXPECT_FALSE(c.NotOptimal);
    EXPECT_EQ(c.Machine, EMechanism::ConveyorBelt);
    EXPECT_TRUE(c.Comment.empty());
    EXPECT_EQ(c.MotorCurrent48V, ESwitch::On);
}

// A neutral gearbox: ratio 1, 100 % efficiency, no inertia or no-load torque, and torque and speed
// limits of 50000 and 10000.
TEST_F(RecordDefaults, GearboxIsNeutral)
{
    const CGearboxParameter g;
    EXPECT_EQ(g.Type, "Gearbox Type");
    EXPECT_EQ(g.Ratio, 1.0f);
    EXPECT_EQ(g.Efficiency, 100.0f);
    EXPECT_EQ(g.Inertia, 0.0f);
    EXPECT_EQ(g.NoLoadTorque, 0.0f);
    EXPECT_EQ(g.MaxTorque, 50000.0f);
    EXPECT_EQ(g.RatedLoadTorque, 50000.0f);
    EXPECT_EQ(g.MaxInputRevs, 10000.0f);
    EXPECT_EQ(g.Flange, 0.0f);
}

// Teeth1 and Gear default to 1, while Teeth2 and both diameters stay 0.
TEST_F(RecordDefaults, PulleyIsNeutralWithTeethAndRatioEntered)
{
    const CPulleyParameter p;
    EXPECT_EQ(p.Ratio, 1.0f);
    EXPECT_EQ(p.Efficiency, 100.0f);
    EXPECT_EQ(p.Teeth1, 1u);
    EXPECT_EQ(p.Gear, 1u);
    EXPECT_EQ(p.Teeth2, 0u);
    EXPECT_EQ(p.Diameter1, 0u);
    EXPECT_EQ(p.Diameter2, 0u);
    EXPECT_EQ(p.TotalInertia, 0.0f);
    EXPECT_EQ(p.Wheel1Inertia, 0.0f);
}

// ClearResults zeroes the computed belt and teeth figures and the total inertia but keeps both
// wheel inertias; only SetDefaults zeroes those.
TEST_F(RecordDefaults, PulleyClearResultsKeepsWheelInertias)
{
    CPulleyParameter p;
    p.EffectiveTeeth = 1;
    p.Wheel1Inertia = 2;
    p.Wheel2Inertia = 3;
    p.TotalInertia = 4;
    p.BeltForce = 5;
    p.BeltSpeed = 6;
    p.BeltLength = 7;
    p.ClearResults();
    EXPECT_EQ(p.EffectiveTeeth, 0.0f);
    EXPECT_EQ(p.TotalInertia, 0.0f);
    EXPECT_EQ(p.BeltForce, 0.0f);
    EXPECT_EQ(p.BeltSpeed, 0.0f);
    EXPECT_EQ(p.BeltLength, 0.0f);
    EXPECT_EQ(p.Wheel1Inertia, 2.0f);
    EXPECT_EQ(p.Wheel2Inertia, 3.0f);

    p.SetDefaults();
    EXPECT_EQ(p.Wheel1Inertia, 0.0f);
    EXPECT_EQ(p.Wheel2Inertia, 0.0f);
}

// The conveyor has 0 wheels and the steering rack 1. All three mechanisms share a friction of 0.3,
// and the screw alone sets an efficiency of 90.
TEST_F(RecordDefaults, MechanismsDifferInWheelCount)
{
    const CConveyorParameter conveyor;
    const CSteeringRackParameter rack;
    const CBallScrewParameter screw;
    EXPECT_EQ(conveyor.NumberOfWheels, 0.0f);
    EXPECT_EQ(rack.NumberOfWheels, 1.0f);
    EXPECT_EQ(conveyor.FrictionCoeff, 0.3f);
    EXPECT_EQ(rack.FrictionCoeff, 0.3f);
    EXPECT_EQ(screw.FrictionCoeff, 0.3f);
    EXPECT_EQ(screw.Efficiency, 90.0f);
}

// SetDefaults empties the Errors list along with resetting the scalar values.
TEST_F(RecordDefaults, RouteResetEmptiesStatusList)
{
    CRouteParameter route;
    route.Force = 3;
    route.Errors.push_back({7, true, 1.5f, 2.5f});
    route.SetDefaults();
    EXPECT_EQ(route.Force, 0.0f);
    EXPECT_TRUE(route.Errors.empty());
}

TEST_F(RecordDefaults, CopiesCarryEverything)
{
    CRouteParameter route;
    route.Distance = 200;
    route.Errors.push_back({12, true, 1.5f, 2.5f});
    // The copy constructor must also carry the Errors entries, checked by their code and second
    // value.
    const CRouteParameter copy(route);
    EXPECT_EQ(copy.Distance, 200.0f);
    ASSERT_EQ(copy.Errors.size(), 1u);
    EXPECT_EQ(copy.Errors[0].code, 12);
    EXPECT_EQ(copy.Errors[0].value2, 2.5f);

    CCalculationParameter c;
    c.MotorName = "Motor 1";
    c.EffectiveTorque = 1.25f;
    c.NotOptimal = true;
    CCalculationParameter& alias = c;
    // A self-assignment through a reference must leave the text and number fields intact.
    c = alias;
    EXPECT_EQ(c.MotorName, "Motor 1");
    EXPECT_EQ(c.EffectiveTorque, 1.25f);

    CCalculationParameter other;
    other = c;
    EXPECT_EQ(other.MotorName, "Motor 1");
    EXPECT_EQ(other.EffectiveTorque, 1.25f);
    EXPECT_TRUE(other.NotOptimal);
}

} // namespace
