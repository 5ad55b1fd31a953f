#include "project/MotorRanking.h"

#include "MotorTables.h"

#include "project/GearboxChoice.h"

#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

// A catalogue held in memory, in the order given.
class CListCatalogue final : public CMotorTables
{
public:
    using CMotorTables::Add;
    void Add(const std::string& name, int volts, double rotorInertia, double ratedTorque,
             double maxTorque, double ratedRevs, double brakeInertia = 0, double flange = 0)
    {
        MotorParameterTable params{
            {MOTOR_ROTOR_INERTIA, std::to_string(rotorInertia)},
            {MOTOR_NAME, name},
            {MOTOR_VOLTAGE, std::to_string(volts)},
            {MOTOR_RATED_REVS, std::to_string(ratedRevs)},
            {MOTOR_STATIC_TORQUE, std::to_string(ratedTorque * 1.1)},
            {MOTOR_RATED_LOAD_TORQUE, std::to_string(ratedTorque)},
            {MOTOR_TORQUE_CONSTANT, "0.8"},
            {MOTOR_BRAKE_ROTOR_INERTIA, std::to_string(brakeInertia)},
            {MOTOR_MAX_LOAD_TORQUE, std::to_string(maxTorque)},
        };
        if (flange > 0)
            params[MOTOR_FLANGE] = std::to_string(flange);
        Add(params);
    }
};

// The conveyor example's cycle: 25 kg on an 80 mm wheel, 0.5 m/s, index every 2 s.
CProjectModel ConveyorProject(const IMotorManager& catalogue)
{
    CProjectModel model;
    model.Calculation.DefaultEfficiency = 90;
    model.Calculation.DefaultFrictionCoeff = 0.3f;
    EXPECT_TRUE(ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", model));
    SelectProjectMotor(model, catalogue);
    return model;
}

class MotorRanking : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen");
        IStringManager::Instance()->SetCurrentLanguage("English");
    }
};

} // namespace

// Too weak, too light for the load, right, bigger, and one of another voltage.
TEST_F(MotorRanking, OrdersByStatusThenTheSmallestSufficientMotor)
{
    CListCatalogue catalogue;
    catalogue.Add("Weak", 230, 0.5, 0.2, 0.3, 3000);
    catalogue.Add("Big", 230, 3.0, 6.0, 18.0, 3000);
    catalogue.Add("Light", 230, 0.1, 1.3, 4.0, 3000);
    catalogue.Add("Right", 230, 1.5, 1.3, 4.0, 3000);
    catalogue.Add("Other voltage", 48, 1.5, 1.3, 4.0, 3000);
    CProjectModel project = ConveyorProject(catalogue);
    const std::string motorBefore = project.Calculation.MotorName;
    const std::size_t phasesBefore = project.Phases.size();

    const CRankResult ranking = RankMotors(project, catalogue);

    struct CExpected
    {
        const char* Name;
        const char* Status;
    };
    const CExpected expected[] = {
        {"Right", "OK"},
        {"Big", "OK"},
        {"Light", "NOT OPTIMAL"},
        {"Weak", "ERROR"},
    };
    ASSERT_EQ(ranking.Motors.size(), std::size(expected));
    EXPECT_FALSE(ranking.Cancelled);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ranking.Motors[i].Name, expected[i].Name);
        EXPECT_EQ(ranking.Motors[i].Status, expected[i].Status);
    }
    // The utilisations are of the limits the checks use.
    const CMotorRank& right = ranking.Motors[0];
    EXPECT_GT(right.Utilisation[RankEffectiveTorque], 0.0);
    EXPECT_LT(right.Utilisation[RankEffectiveTorque], 100.0);
    EXPECT_NEAR(right.Utilisation[RankInertiaRatio], right.InertiaRatio / 5.0 * 100.0, 1e-3);
    EXPECT_GT(ranking.Motors[3].Utilisation[RankEffectiveTorque], 100.0);
    // The example has its gearbox on: its checks apply.
    EXPECT_TRUE(std::isfinite(right.Utilisation[RankGearTorque]));
    // Nothing of the project changed.
    EXPECT_EQ(project.Calculation.MotorName, motorBefore);
    EXPECT_EQ(project.Phases.size(), phasesBefore);

    CRankOptions only48;
    only48.UseProjectVoltages = false;
    only48.Volt48 = true;
    const CRankResult low = RankMotors(project, catalogue, only48);
    ASSERT_EQ(low.Motors.size(), 1u);
    EXPECT_EQ(low.Motors[0].Name, "Other voltage");
}

TEST_F(MotorRanking, ThreadsChangeNothingAndCancelStopsEarly)
{
    IMotorManager& catalogue = *IMotorManager::Instance();
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    CProjectModel project = ConveyorProject(catalogue);
    project.Calculation.MotorCurrent48V = project.Calculation.MotorCurrent230V =
        project.Calculation.MotorCurrent400V = ESwitch::On;

    CRankOptions serial;
    serial.Threads = 1;
    CRankOptions parallel;
    parallel.Threads = 4;
    const CRankResult one = RankMotors(project, catalogue, serial);
    const CRankResult four = RankMotors(project, catalogue, parallel);
    ASSERT_GT(one.Motors.size(), 10u);
    ASSERT_EQ(one.Motors.size(), four.Motors.size());
    for (std::size_t i = 0; i < one.Motors.size(); ++i) {
        EXPECT_EQ(one.Motors[i].Name, four.Motors[i].Name);
        EXPECT_EQ(one.Motors[i].Status, four.Motors[i].Status);
        for (int limit = 0; limit < RankLimitCount; ++limit) {
            const double a = one.Motors[i].Utilisation[limit];
            const double b = four.Motors[i].Utilisation[limit];
            EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << i << " " << limit;
        }
    }

    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> reported{0};
    CRankOptions stopping;
    stopping.Threads = 2;
    stopping.Cancel = &cancel;
    stopping.Progress = [&](std::size_t done, std::size_t) {
        reported = done;
        if (done >= 3)
            cancel = true;
    };
    const CRankResult stopped = RankMotors(project, catalogue, stopping);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_GE(stopped.Motors.size(), 3u);
    EXPECT_LT(stopped.Motors.size(), one.Motors.size());
}

// The status of every shipped motor in the ranking is the status the project
// shows when it is opened with that motor: the window's and torvana-cli's.
TEST_F(MotorRanking, EachStatusIsTheOpenedProjectsStatusWithThatMotor)
{
    IMotorManager& catalogue = *IMotorManager::Instance();
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    std::string pattern = (fs::temp_directory_path() / "torvana-rank-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string scratch = pattern + "/project.xml";

    for (const char* example :
         {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml", "rack_pulley.xml"}) {
        SCOPED_TRACE(example);
        CProjectModel project;
        project.Calculation.DefaultEfficiency = 90;
        project.Calculation.DefaultFrictionCoeff = 0.3f;
        ASSERT_TRUE(ReadProject(std::string(TORVANA_EXAMPLES_DIR "/") + example, project));
        CCalculationParameter& c = project.Calculation;
        c.MotorCurrent48V = c.MotorCurrent230V = c.MotorCurrent400V = ESwitch::On;
        SelectProjectMotor(project, catalogue);
        const CRankResult ranking = RankMotors(project, catalogue);
        ASSERT_FALSE(ranking.Motors.empty());

        for (const CMotorRank& motor : ranking.Motors) {
            SCOPED_TRACE(motor.Name);
            CProjectModel written = project;
            written.Calculation.MotorName = motor.Name;
            ASSERT_TRUE(SaveProject(scratch, written.FileRecords()));
            CProjectModel opened;
            opened.Calculation.DefaultEfficiency = 90;
            opened.Calculation.DefaultFrictionCoeff = 0.3f;
            CDriveCalculator calculator;
            CResultCapture fields;
            CReportBuilder report(calculator, fields);
            ASSERT_TRUE(OpenProject(scratch, opened, calculator, report, catalogue, 0));
            EXPECT_EQ(opened.Calculation.MotorName, motor.Name);
            EXPECT_EQ(motor.Status, opened.Motor.SelectionResult);
        }
    }
    fs::remove_all(pattern);
}

// The gearbox's input turns with the motor: the example's 0.5 m/s on an 80 mm
// wheel is 0.5 / (pi * 0.080 m) * 60 = 119.366 rpm at the gearbox output, so
// 1193.66 rpm at its input with a ratio of 10, 19.894 % of its 6000 rpm.
TEST_F(MotorRanking, GearboxInputSpeedIsTheMotorSpeed)
{
    CListCatalogue catalogue;
    catalogue.Add("Right", 230, 1.5, 1.3, 4.0, 3000);
    CProjectModel project = ConveyorProject(catalogue);
    ASSERT_EQ(project.Calculation.Gearbox, ESwitch::On);
    ASSERT_EQ(project.UserGearbox.MaxInputRevs, 6000.0f);

    const struct
    {
        float Ratio;
        double Percent;
    } cases[] = {{10.0f, 19.894}, {4.0f, 7.958}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ratio);
        project.UserGearbox.Ratio = c.Ratio;
        const CRankResult ranking = RankMotors(project, catalogue);
        ASSERT_EQ(ranking.Motors.size(), 1u);
        EXPECT_NEAR(ranking.Motors[0].Utilisation[RankGearInputRevs], c.Percent, 0.002);
    }
}

// The search keeps, for every motor, the ratio that ranking the project with
// each ratio written into it shows to be best: best status, then the smallest
// largest utilisation, then the smaller ratio; ratios that drive the motor
// beyond its rated speed only when every ratio does, and then the smallest.
TEST_F(MotorRanking, SearchChoosesWhatRankingEachRatioShowsBest)
{
    IMotorManager& catalogue = *IMotorManager::Instance();
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    const std::vector<float>& ratios = DefaultGearRatios();
    ASSERT_EQ(ratios.size(), 15u);

    std::size_t beyondSpeed = 0;
    for (const char* example :
         {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml", "rack_pulley.xml"}) {
        SCOPED_TRACE(example);
        CProjectModel project;
        project.Calculation.DefaultEfficiency = 90;
        project.Calculation.DefaultFrictionCoeff = 0.3f;
        ASSERT_TRUE(ReadProject(std::string(TORVANA_EXAMPLES_DIR "/") + example, project));
        CCalculationParameter& c = project.Calculation;
        c.MotorCurrent48V = c.MotorCurrent230V = c.MotorCurrent400V = ESwitch::On;
        SelectProjectMotor(project, catalogue);

        // Every motor with every ratio, ranked as the project holds it.
        std::map<std::string, std::vector<CMotorRank>> tried;
        for (const float ratio : ratios) {
            CProjectModel written = project;
            written.Calculation.Gearbox = ESwitch::On;
            written.UserGearbox.Ratio = ratio;
            for (CMotorRank& motor : RankMotors(written, catalogue).Motors) {
                motor.GearRatio = ratio;
                tried[motor.Name].push_back(motor);
            }
        }

        CRankOptions options;
        options.GearRatios = ratios;
        const CRankResult searched = RankMotors(project, catalogue, options);
        EXPECT_TRUE(searched.RatiosSearched);
        ASSERT_EQ(searched.Motors.size(), tried.size());
        for (const CMotorRank& found : searched.Motors) {
            SCOPED_TRACE(found.Name);
            const std::vector<CMotorRank>& all = tried.at(found.Name);
            auto largest = [](const CMotorRank& motor) {
                double value = 0.0;
                for (double u : motor.Utilisation)
                    if (!std::isnan(u))
                        value = std::max(value, u);
                return value;
            };
            const CMotorRank* best = nullptr;
            for (const CMotorRank& motor : all) {
                // all is in ascending ratio; the first one always counts.
                if (best != nullptr && motor.Utilisation[RankMotorSpeed] > 100.0)
                    continue;
                if (best == nullptr) {
                    best = &motor;
                    continue;
                }
                const int status = StatusRank(motor.Status);
                const int bestStatus = StatusRank(best->Status);
                if (status < bestStatus ||
                    (status == bestStatus && largest(motor) < largest(*best)))
                    best = &motor;
            }
            beyondSpeed += all.back().Utilisation[RankMotorSpeed] > 100.0 ? 1 : 0;
            EXPECT_EQ(found.GearRatio, best->GearRatio);
            EXPECT_EQ(found.Status, best->Status);
            for (int limit = 0; limit < RankLimitCount; ++limit) {
                const double a = found.Utilisation[limit];
                const double b = best->Utilisation[limit];
                EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << limit;
            }
        }
    }
    // The skip rule was put to work.
    EXPECT_GT(beyondSpeed, 0u);
}

// A motor that no ratio keeps within its rated speed is still ranked, with
// the smallest ratio; a list in any order with repeats is searched as the
// sorted ratios; without ratios nothing is searched.
TEST_F(MotorRanking, SearchEdges)
{
    CListCatalogue catalogue;
    catalogue.Add("Right", 230, 1.5, 1.3, 4.0, 3000);
    catalogue.Add("Slow", 230, 1.5, 1.3, 4.0, 200); // 200 / 119.4 rpm: ratios up to 1.68
    const CProjectModel project = ConveyorProject(catalogue);

    CRankOptions options;
    options.GearRatios = {10.0f, 5.0f, 3.0f, 5.0f};
    const CRankResult searched = RankMotors(project, catalogue, options);
    ASSERT_EQ(searched.Motors.size(), 2u);
    const CMotorRank& slow = searched.Motors[1];
    EXPECT_EQ(slow.Name, "Slow");
    EXPECT_EQ(slow.GearRatio, 3.0f);
    EXPECT_EQ(slow.Status, "ERROR");
    EXPECT_GT(slow.Utilisation[RankMotorSpeed], 100.0);
    const CMotorRank& right = searched.Motors[0];
    EXPECT_EQ(right.Name, "Right");
    EXPECT_TRUE(right.GearRatio == 3.0f || right.GearRatio == 5.0f || right.GearRatio == 10.0f);

    const CRankResult plain = RankMotors(project, catalogue);
    EXPECT_FALSE(plain.RatiosSearched);
    for (const CMotorRank& motor : plain.Motors)
        EXPECT_EQ(motor.GearRatio, 0.0f);
}

// A load that is all inertia: 10 kg on a 100 mm wheel, no wheels, no
// friction, is 10 * 0.05^2 m^2 = 250 kgcm2. Through a gearbox of 80 % the
// ratio that matches it to a rotor of 2.5 kgcm2 is sqrt(250 / (0.8 * 2.5)) =
// 11.180; counting the brake variant's 5 kgcm2, sqrt(250 / (0.8 * 5)) = 7.906.
TEST_F(MotorRanking, InertiaMatchRatioOfAPureInertiaLoad)
{
    CListCatalogue catalogue;
    catalogue.Add("Motor", 230, 2.5, 1.3, 4.0, 3000, 5.0);
    CProjectModel project = ConveyorProject(catalogue);
    CConveyorParameter& conveyor = project.Conveyor;
    conveyor.MassBand = 10.0f;
    conveyor.WheelDiameter = 100.0f;
    conveyor.WheelMass = 0.0f;
    conveyor.ExtraInertia = 0.0f;
    conveyor.FrictionCoeff = 0.0f;
    conveyor.ExtraFrictionForce = 0.0f;
    project.UserGearbox.Efficiency = 80.0f;

    const struct
    {
        ESwitch Brake;
        float Expected;
    } cases[] = {{ESwitch::Off, 11.180f}, {ESwitch::On, 7.906f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Brake));
        project.Calculation.CheckBrake = c.Brake;
        CRankOptions options;
        options.GearRatios = {5.0f, 10.0f};
        for (const CRankOptions& how : {CRankOptions(), options}) {
            const CRankResult ranking = RankMotors(project, catalogue, how);
            ASSERT_EQ(ranking.Motors.size(), 1u);
            EXPECT_NEAR(ranking.Motors[0].InertiaMatchRatio, c.Expected, 0.001f);
        }
    }
}

// Catalogue gearboxes in place of the project's: each motor with the gearbox
// and ratio that suit it best, never with a gearbox whose input flange is
// smaller than its own flange; a motor that no gearbox takes is ranked with
// the project as it is.
TEST_F(MotorRanking, SearchesTheCatalogueGearboxesThatTakeTheMotorsFlange)
{
    CListCatalogue catalogue;
    catalogue.Add("Sixty", 230, 1.5, 1.3, 4.0, 3000, 0, 60);
    catalogue.Add("Eighty", 230, 1.5, 1.3, 4.0, 3000, 0, 80);
    catalogue.Add("Hundred", 230, 1.5, 1.3, 4.0, 3000, 0, 100);
    const CProjectModel project = ConveyorProject(catalogue);
    const CCatalogueGearbox small{"Small 60", {3, 5}, 44, 20, 0.05f, 0.13f, 6000, 97, 60};
    const CCatalogueGearbox large{"Large 80", {4, 7}, 110, 50, 0.12f, 0.45f, 5000, 95, 80};
    CRankOptions options;
    options.Gearboxes = {small, large};
    options.GearRatios = {100}; // not used with catalogue gearboxes
    const CRankResult ranking = RankMotors(project, catalogue, options);
    EXPECT_TRUE(ranking.RatiosSearched);
    EXPECT_TRUE(ranking.GearboxesSearched);
    ASSERT_EQ(ranking.Motors.size(), 3u);
    std::map<std::string, CMotorRank> byName;
    for (const CMotorRank& motor : ranking.Motors)
        byName[motor.Name] = motor;

    const CMotorRank& sixty = byName.at("Sixty");
    EXPECT_TRUE(
        (sixty.GearboxType == "Small 60" && (sixty.GearRatio == 3.0f || sixty.GearRatio == 5.0f)) ||
        (sixty.GearboxType == "Large 80" && (sixty.GearRatio == 4.0f || sixty.GearRatio == 7.0f)))
        << sixty.GearboxType << " " << sixty.GearRatio;
    const CMotorRank& eighty = byName.at("Eighty");
    EXPECT_EQ(eighty.GearboxType, "Large 80");
    EXPECT_TRUE(eighty.GearRatio == 4.0f || eighty.GearRatio == 7.0f) << eighty.GearRatio;

    // The figures are those of the project with that gearbox put in by hand:
    // 0.45 kgcm2 of gearbox and 419.2 / 7^2 of load against 1.5 of rotor.
    CProjectModel withLarge = project;
    withLarge.Calculation.Gearbox = ESwitch::On;
    ApplyCatalogueGearbox(large, eighty.GearRatio, withLarge.UserGearbox);
    const CMotorRank byHand = EvaluateMotor(withLarge, catalogue, "Eighty");
    EXPECT_EQ(eighty.Status, byHand.Status);
    EXPECT_EQ(eighty.InertiaRatio, byHand.InertiaRatio);
    if (eighty.GearRatio == 7.0f)
        EXPECT_NEAR(eighty.InertiaRatio, (419.2 / 49.0 + 0.45) / 1.5, 0.001);
    for (int limit = 0; limit < RankLimitCount; ++limit)
        EXPECT_EQ(eighty.Utilisation[limit], byHand.Utilisation[limit]) << limit;

    const CMotorRank& hundred = byName.at("Hundred");
    EXPECT_EQ(hundred.GearboxType, "");
    EXPECT_EQ(hundred.GearRatio, 0.0f);
    EXPECT_EQ(hundred.InertiaRatio, EvaluateMotor(project, catalogue, "Hundred").InertiaRatio);
}

// The drive's checks of each motor, from the evaluation that ranks it: the
// braking conveyor (10 kg on a 100 mm drum, 1 m/s in 200 ms) needs 2.5145 Nm
// to accelerate, 1.590 Nm RMS over its 1 s cycle; 2.958 A and 1.871 A at
// 0.85 Nm/A, against the test amplifier's 6 A peak and 1.5 A rated.
TEST_F(MotorRanking, ShowsTheDriveChecksOfEachMotorWithoutRankingByThem)
{
    CDriveCatalogue drives;
    ASSERT_TRUE(drives.Load(TORVANA_TEST_DATA_DIR "/drives/braking"));
    const MotorParameterTable wound{{MOTOR_ROTOR_INERTIA, "1.45"},
                                    {MOTOR_NAME, "Wound"},
                                    {MOTOR_VOLTAGE, "230"},
                                    {MOTOR_RATED_REVS, "3000"},
                                    {MOTOR_STATIC_TORQUE, "3.21"},
                                    {MOTOR_RATED_LOAD_TORQUE, "2.86"},
                                    {MOTOR_TORQUE_CONSTANT, "0.85"},
                                    {MOTOR_FLANGE, "80"},
                                    {MOTOR_MASS, "3.4"},
                                    {MOTOR_BRAKE_ROTOR_INERTIA, "0"},
                                    {MOTOR_MAX_LOAD_TORQUE, "10"},
                                    {MOTOR_WINDING_RESISTANCE, "0.5"}};
    const auto variant = [&wound](const char* name, const char* s1, const char* peak,
                                  const char* torqueConstant) {
        MotorParameterTable params = wound;
        params[MOTOR_NAME] = name;
        params[MOTOR_TORQUE_CONSTANT] = torqueConstant;
        if (*s1 != 0)
            params[MOTOR_CONTINUOUS_CURVE] = s1;
        if (*peak != 0)
            params[MOTOR_PEAK_CURVE] = peak;
        return params;
    };
    // The peak curve allows 6 - 3 * 190.99 / 3000 = 5.809 Nm at the drum's
    // 190.99 rpm: 2.5145 Nm are 43.29 % of it; the flat S1 curve 2 Nm, of
    // which 1.590 Nm are 79.52 %.
    CListCatalogue catalogue;
    catalogue.Add(variant("Plain", "", "", "0.85"));
    catalogue.Add(variant("Curves", "0:2;3000:2", "0:6;3000:3", "0.85"));
    catalogue.Add(variant("Short curve", "", "0:6;100:6", "0.85"));
    catalogue.Add(variant("No constant", "0:2;3000:2", "", "0"));
    CProjectModel project;
    project.Calculation.DefaultEfficiency = 90;
    project.Calculation.DefaultFrictionCoeff = 0.3f;
    ASSERT_TRUE(ReadProject(TORVANA_TEST_DATA_DIR "/projects/braking_conveyor.xml", project));
    SelectProjectMotor(project, catalogue);

    CRankOptions options;
    options.Drives = &drives;
    const CRankResult unchosen = RankMotors(project, catalogue, options);
    project.Calculation.DriveName = "Test amp";
    const CRankResult chosen = RankMotors(project, catalogue, options);
    project.Calculation.DriveName = "No such amp";
    const CRankResult missing = RankMotors(project, catalogue, options);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* Name;
        float RmsCurrent, PeakCurrent, PeakCurve, S1Curve, Curves;
    } expected[] = {
        {"Plain", 124.730f, 49.304f, nan, nan, nan},
        {"Curves", 124.730f, 49.304f, 43.287f, 79.516f, 79.516f},
        {"Short curve", 124.730f, 49.304f, inf, nan, inf},
        {"No constant", nan, nan, nan, 79.516f, 79.516f},
    };
    const auto same = [](float actual, float wanted) {
        return std::isnan(wanted)   ? std::isnan(actual)
               : std::isinf(wanted) ? actual == wanted
                                    : std::fabs(actual - wanted) < 0.002f;
    };
    ASSERT_EQ(chosen.Motors.size(), std::size(expected));
    for (const auto& row : expected) {
        SCOPED_TRACE(row.Name);
        const auto found = [&row](const CRankResult& ranking) {
            for (const CMotorRank& motor : ranking.Motors)
                if (motor.Name == row.Name)
                    return motor;
            ADD_FAILURE() << "not ranked";
            return CMotorRank();
        };
        const CMotorRank motor = found(chosen);
        EXPECT_PRED2(same, motor.RmsCurrentPercent, row.RmsCurrent);
        EXPECT_PRED2(same, motor.PeakCurrentPercent, row.PeakCurrent);
        EXPECT_PRED2(same, motor.PeakCurvePercent, row.PeakCurve);
        EXPECT_PRED2(same, motor.ContinuousCurvePercent, row.S1Curve);
        EXPECT_PRED2(same, motor.CurvePercent(), row.Curves);
        // Without a drive, or with one the catalogue lacks, the currents are
        // not checked; the curves are all the same.
        for (const CRankResult* without : {&unchosen, &missing}) {
            const CMotorRank other = found(*without);
            EXPECT_TRUE(std::isnan(other.RmsCurrentPercent));
            EXPECT_TRUE(std::isnan(other.PeakCurrentPercent));
            EXPECT_PRED2(same, other.CurvePercent(), row.Curves);
        }
    }

    // The RMS current check fails for every motor with a torque constant, yet
    // the ranking is the one without a drive, figure for figure.
    for (const CRankResult* other : {&unchosen, &missing}) {
        ASSERT_EQ(other->Motors.size(), chosen.Motors.size());
        for (std::size_t i = 0; i < chosen.Motors.size(); ++i) {
            SCOPED_TRACE(i);
            const CMotorRank& a = chosen.Motors[i];
            const CMotorRank& b = other->Motors[i];
            EXPECT_EQ(a.Name, b.Name);
            EXPECT_EQ(a.Status, b.Status);
            EXPECT_EQ(a.Codes, b.Codes);
            for (int limit = 0; limit < RankLimitCount; ++limit)
                EXPECT_EQ(std::isnan(a.Utilisation[limit]) ? -1.0 : a.Utilisation[limit],
                          std::isnan(b.Utilisation[limit]) ? -1.0 : b.Utilisation[limit]);
            EXPECT_EQ(a.RatedPower, b.RatedPower);
            EXPECT_EQ(a.InertiaRatio, b.InertiaRatio);
            EXPECT_EQ(a.CatalogueIndex, b.CatalogueIndex);
        }
    }
    // Nor do the curves change the order: the motors rank as in catalogue
    // order when they differ in nothing else.
    for (std::size_t i = 0; i < chosen.Motors.size(); ++i)
        EXPECT_EQ(chosen.Motors[i].CatalogueIndex, i) << chosen.Motors[i].Name;
}
