#include "project/Utilisation.h"

#include "catalogue/MotorManager.h"
#include "engine/ErrorList.h"
#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Veltrano::Torvana;

namespace {

// A motor of 2 Nm rated and 10 Nm max load torque at 3000 rpm behind a
// gearbox of 20 Nm rated and 0 Nm max torque (a limit nobody entered), up to
// 6000 rpm in.
CProjectModel SmallDrive()
{
    CProjectModel model;
    model.Motor.RatedLoadTorque = 2.0f;
    model.Motor.MaxLoadTorque = 10.0f;
    model.Motor.RatedRevs = 3000.0f;
    model.Calculation.Gearbox = ESwitch::On;
    model.UserGearbox.MaxTorque = 0.0f;
    model.UserGearbox.RatedLoadTorque = 20.0f;
    model.UserGearbox.MaxInputRevs = 6000.0f;
    return model;
}

// The fields as the report writes them.
CResultCapture Shown(const char* effective, const char* peak, const char* revs, const char* ratio)
{
    CResultCapture fields;
    fields.SetFieldText(FieldEffectiveTorque, effective);
    fields.SetFieldText(FieldMaxTorque, peak);
    fields.SetFieldText(FieldMotorRevs, revs);
    fields.SetFieldText(FieldInertiaRatio, ratio);
    return fields;
}

CGearboxLoads Loads(float maxTorque, float effectiveTorque, float inputRevs)
{
    CGearboxLoads loads;
    loads.MaxTorque = maxTorque;
    loads.EffectiveTorque = effectiveTorque;
    loads.InputRevs = inputRevs;
    return loads;
}

} // namespace

// Each row against figures worked out by hand; the status bounds are those of
// the engine: at the limit is still within it, from 90 % on it is near.
TEST(Utilisation, RowsOfADriveNearAndBeyondItsLimits)
{
    const CUtilisationTable rows = Utilisation(
        SmallDrive(), Shown("1.620", "9.000", "3300.000", "2.500"), Loads(4.0f, 5.0f, 3300.0f));
    const struct
    {
        ERankLimit Limit;
        EUtilisationUnit Unit;
        double Required, Available, Percent, Reserve;
        EUtilisationStatus Status;
    } expected[] = {
        // 90 % of 2 Nm is 1.8 Nm; 1.62 Nm is 90 % of it.
        {RankEffectiveTorque, EUtilisationUnit::Torque, 1.62, 1.8, 90.0, 0.18,
         EUtilisationStatus::NearLimit},
        // 90 % of 10 Nm is 9 Nm, met exactly: the engine's check is "above".
        {RankPeakTorque, EUtilisationUnit::Torque, 9.0, 9.0, 100.0, 0.0,
         EUtilisationStatus::NearLimit},
        {RankMotorSpeed, EUtilisationUnit::Speed, 3300.0, 3000.0, 110.0, -300.0,
         EUtilisationStatus::Exceeded},
        {RankInertiaRatio, EUtilisationUnit::Ratio, 2.5, 5.0, 50.0, 2.5, EUtilisationStatus::Ok},
        {RankGearRatedTorque, EUtilisationUnit::Torque, 5.0, 20.0, 25.0, 15.0,
         EUtilisationStatus::Ok},
        {RankGearInputRevs, EUtilisationUnit::Speed, 3300.0, 6000.0, 55.0, 2700.0,
         EUtilisationStatus::Ok},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.Limit);
        const CUtilisationRow& row = rows[e.Limit];
        EXPECT_EQ(row.Limit, e.Limit);
        EXPECT_EQ(row.Unit, e.Unit);
        EXPECT_NEAR(row.Required, e.Required, 1e-6);
        EXPECT_NEAR(row.Available, e.Available, 1e-6);
        EXPECT_NEAR(row.Percent, e.Percent, 1e-4);
        EXPECT_NEAR(row.Reserve(), e.Reserve, 1e-5);
        EXPECT_NEAR(row.ReservePercent(), 100.0 - e.Percent, 1e-4);
        EXPECT_EQ(row.Status, e.Status);
        EXPECT_TRUE(row.Applies());
    }
    // A limit of 0 gives no share, but a load above it fails the engine's
    // check all the same.
    EXPECT_TRUE(std::isnan(rows[RankGearTorque].Percent));
    EXPECT_EQ(rows[RankGearTorque].Status, EUtilisationStatus::Exceeded);
    EXPECT_NEAR(rows[RankGearTorque].Reserve(), -4.0, 1e-6);
}

TEST(Utilisation, ChecksThatDoNotApply)
{
    // Without a gearbox its loads, whatever the calculator left, are no check.
    CProjectModel model = SmallDrive();
    model.Calculation.Gearbox = ESwitch::Off;
    // A field not written (a cycle without results) is no figure either.
    const CUtilisationTable rows =
        Utilisation(model, Shown("", "0.000", "0.000", "0.000"), Loads(4.0f, 5.0f, 3300.0f));
    for (ERankLimit limit :
         {RankEffectiveTorque, RankGearTorque, RankGearRatedTorque, RankGearInputRevs}) {
        SCOPED_TRACE(limit);
        EXPECT_FALSE(rows[limit].Applies());
        EXPECT_TRUE(std::isnan(rows[limit].Percent));
        EXPECT_EQ(rows[limit].Listed, limit == RankEffectiveTorque);
    }
    // Standing still is 0 %, a check that passes.
    EXPECT_EQ(rows[RankPeakTorque].Status, EUtilisationStatus::Ok);
    EXPECT_EQ(rows[RankPeakTorque].Percent, 0.0);
    // A motor without data: no load against a limit of 0 passes the engine's
    // checks and is no check here; any load fails them.
    model.Motor = MotorData();
    const CUtilisationTable empty =
        Utilisation(model, Shown("0.000", "1.000", "0.000", "0.000"), CGearboxLoads());
    EXPECT_FALSE(empty[RankEffectiveTorque].Applies());
    EXPECT_FALSE(empty[RankMotorSpeed].Applies());
    EXPECT_EQ(empty[RankPeakTorque].Status, EUtilisationStatus::Exceeded);
    EXPECT_TRUE(std::isnan(empty[RankPeakTorque].Percent));
}

// The conveyor example: 0.5 m/s on an 80 mm wheel behind a 10:1 gearbox is
// 0.5 / (pi * 0.08 m) * 60 * 10 = 1193.662 rpm at the motor and the gearbox
// input, against the motor's 2000 rpm and the gearbox's 6000 rpm.
TEST(Utilisation, EvaluatedExampleProject)
{
    IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen");
    IStringManager::Instance()->SetCurrentLanguage("English");
    IMotorManager& catalogue = *IMotorManager::Instance();
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    model.Calculation.DefaultFrictionCoeff = 0.3f;
    ASSERT_TRUE(ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", model));
    SelectProjectMotor(model, catalogue);
    ASSERT_EQ(model.Motor.RatedRevs, 2000.0f);

    const CUtilisationTable rows = EvaluateUtilisation(model);
    EXPECT_NEAR(rows[RankMotorSpeed].Required, 1193.662, 0.001);
    EXPECT_NEAR(rows[RankMotorSpeed].Percent, 59.683, 0.001);
    EXPECT_NEAR(rows[RankGearInputRevs].Required, 1193.662, 0.001);
    EXPECT_NEAR(rows[RankGearInputRevs].Available, 6000.0, 0.0);
    EXPECT_NEAR(rows[RankGearInputRevs].Percent, 19.894, 0.001);
    EXPECT_EQ(rows[RankInertiaRatio].Available, 5.0);
    for (const CUtilisationRow& row : rows) {
        EXPECT_TRUE(row.Applies()) << row.Limit;
        EXPECT_EQ(row.Status, EUtilisationStatus::Ok) << row.Limit;
    }
    EXPECT_EQ(model.Motor.SelectionResult, STATUS_OK);
}

TEST(Utilisation, CriticalityOfTheMessageCodes)
{
    const struct
    {
        std::int32_t Code;
        EMessageCriticality Criticality;
    } cases[] = {
        {ERR_NONE, EMessageCriticality::Info},
        {ERR_NO_MOTION_TIME, EMessageCriticality::Info},
        {ERR_FILE_DIALOG_CANCELLED, EMessageCriticality::Info},
        {ERR_EFFICIENCY_REPLACED, EMessageCriticality::Warning},
        {ERR_FRICTION_REPLACED, EMessageCriticality::Warning},
        {ERR_ANGLE_REPLACED, EMessageCriticality::Warning},
        {ERR_PULLEY_SPACING, EMessageCriticality::Warning},
        {ERR_MECHANISM_LENGTH, EMessageCriticality::Error},
        {ERR_PULLEY_INCOMPLETE, EMessageCriticality::Error},
        {ERR_SPEED_JUMP, EMessageCriticality::Error},
        {ERR_MOTOR_SPEED, EMessageCriticality::Error},
        {ERR_MOTOR_TORQUE, EMessageCriticality::Error},
        {ERR_GEARBOX_TORQUE, EMessageCriticality::Error},
        {ERR_SPEED_SIGN, EMessageCriticality::Error},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CriticalityOfCode(c.Code), c.Criticality) << c.Code;
}
