// The drive figures of an open project: the engine's torques carried into
// currents and braking energy, the chosen drive saved with the project only
// when there is one, and every figure of a project without the new data as
// it was.

#include "project/ProjectDocument.h"

#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

// The test data root, fixed at build time; the motors, drives and projects of these tests lie
// below it.
const std::string kData = TORVANA_TEST_DATA_DIR;

// The shipped motors as they were before the optional data: Ids 12 to 19
// taken out of every motor.
class CRatedOnlyCatalogue final : public IMotorManager
{
public:
    // Only a reference is kept, so the full catalogue must outlive this one; Shipped() returns a
    // function-local static for that reason.
    explicit CRatedOnlyCatalogue(const CMotorManager& full) : m_Full(full) {}
    // Loading and clearing do nothing, because every read is passed on to the full catalogue.
    bool Load(const std::string&) override { return true; }
    void Clear() override {}
    void GetMotorNames(std::vector<std::string>& list) const override
    {
        m_Full.GetMotorNames(list);
    }
    void GetMotor(const std::string& name, MotorParameterTable& params) const override
    {
        m_Full.GetMotor(name, params);
        // Both bounds are included, and the loop relies on the Ids between the two names being
        // consecutive.
        for (int id = MOTOR_WINDING_RESISTANCE; id <= MOTOR_THERMAL_TIME; ++id)
            params.erase(id);
    }

private:
    const CMotorManager& m_Full;
};

// The static locals load the shipped motors once, on the first call, and every later call and test
// shares that instance.
const CMotorManager& Shipped()
{
    static CMotorManager catalogue;
    static const bool loaded = catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien");
    static_cast<void>(loaded);
    return catalogue;
}

class DriveFiguresDocument : public testing::Test
{
protected:
    // The language is set before loading because the tests compare English report text.
    void SetUp() override
    {
        ASSERT_TRUE(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
        IStringManager::Instance()->SetCurrentLanguage("English");
        ASSERT_TRUE(m_Motors.Load(kData + "/motors/braking"));
        ASSERT_TRUE(m_Drives.Load(kData + "/drives/braking"));
        std::string pattern = (fs::temp_directory_path() / "torvana-drive-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern in place, so after the call pattern names the
        // directory it created.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    // Removes the temporary directory together with every project a test saved into it.
    void TearDown() override { fs::remove_all(m_Dir); }

    CMotorManager m_Motors;
    CDriveCatalogue m_Drives;
    fs::path m_Dir;
};

} // namespace

// 10 kg on a 100 mm drum, rotor 1.45 kgcm2: J = 0.025145 kgm2; braking from
// 20 rad/s in 200 ms takes 2.5145 Nm, 2.958 A at 0.85 Nm/A.
TEST_F(DriveFiguresDocument, TheBrakingConveyorReturnsItsHandFigures)
{
    // Both test catalogues must be given before Open, so that the figures worked out on opening
    // already know the drives.
    CProjectDocument document(m_Motors);
    document.SetDriveCatalogue(m_Drives);
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(kData + "/projects/braking_conveyor.xml"));
    ASSERT_EQ(document.Model().Calculation.MotorName, "Test 600W R");
    const SDriveFigures& wound = document.DriveFigures();
    ASSERT_TRUE(wound.Known);
    ASSERT_EQ(wound.Phases.size(), 3u);
    EXPECT_NEAR(wound.Phases[0].MotorCurrent, 2.958f, 0.001f);
    // Phase 0 speeds the load up, so the motor gives energy and none comes back; only the braking
    // phase regenerates.
    EXPECT_EQ(wound.Phases[0].RegenEnergy, 0.0f);
    EXPECT_NEAR(wound.Phases[1].MotorCurrent, 0.0f, 1e-6f) << "no friction at speed";
    EXPECT_NEAR(wound.Phases[2].MotorCurrent, 2.958f, 0.001f);
    // 5.029 J less 1.5 * 0.5 Ohm * (2.958 A)^2 * 0.2 s.
    EXPECT_NEAR(wound.Phases[2].RegenEnergy, 3.716f, 0.002f);
    EXPECT_NEAR(wound.RegenEnergy, 3.716f, 0.002f);

    // The motor without "R" gives back the whole kinetic energy, 1/2 * 0.025145 kgm2 * (20
    // rad/s)^2 = 5.029 J, with no winding loss taken off.
    document.Edit(0, [](CProjectModel& model) { model.Calculation.MotorName = "Test 600W"; });
    const SDriveFigures& plain = document.DriveFigures();
    ASSERT_TRUE(plain.Known);
    EXPECT_NEAR(plain.Phases[2].RegenEnergy, 5.029f, 0.002f);
    // 20 rad/s is 190.99 1/min, and J * n^2 / 182 is 1/2 J omega^2 in 1/min, since 2 * (60 / 2
    // pi)^2 = 182.4. This gives 5.039 J, which is within 0.3 % of 5.029 J.
    const float rpm = 20.0f * 60.0f / 6.2831853f;
    EXPECT_NEAR(plain.Phases[2].RegenEnergy / (0.025145f * rpm * rpm / 182.0f), 1.0f, 0.003f);
}

TEST_F(DriveFiguresDocument, AChosenDriveIsSavedCheckedAndUndoneExactly)
{
    CProjectDocument document(m_Motors);
    document.SetDriveCatalogue(m_Drives);
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(kData + "/projects/braking_conveyor.xml"));
    // The file text, report and motor status before a drive is chosen are kept so the later checks
    // can compare them exactly.
    const std::string before = document.FileText();
    const std::string reportBefore = document.Result().Report();
    const std::string statusBefore = document.Model().Motor.SelectionResult;
    EXPECT_EQ(before.find("DriveName"), std::string::npos);
    EXPECT_EQ(document.DriveNames(), std::vector<std::string>{"Test amp"});

    ASSERT_TRUE(document.SetDrive(0, "Test amp"));
    const SDriveFigures& f = document.DriveFigures();
    ASSERT_TRUE(f.HasDrive);
    // 1/2 * 100 uF * (390^2 - 325^2) V^2 = 2.324 J of the 3.716 J go to the
    // bus, the rest to the resistor once per 1 s cycle.
    EXPECT_NEAR(f.BusEnergy, 2.324f, 0.001f);
    // 3.716 J less the 2.324 J the bus takes leaves 1.392 J, over the 1 s cycle 1.392 W.
    EXPECT_NEAR(f.ResistorPower, 1.392f, 0.002f);
    EXPECT_TRUE(f.ExternalResistorNeeded);
    EXPECT_TRUE(f.RmsCurrentExceeded) << "1.871 A against 1.5 A";
    EXPECT_FALSE(f.PeakCurrentExceeded);
    const std::string& report = document.Result().Report();
    // rfind at position 0 finds only a prefix, so the report must start with the text it had
    // before the drive was chosen.
    EXPECT_EQ(report.rfind(reportBefore, 0), 0u) << "the evaluation's report comes first";
    EXPECT_NE(report.find("External braking resistor needed: 1.4 W continuous, 43.7 W peak, "
                          "at most 3478.4 Ohm"),
              std::string::npos)
        << report;
    EXPECT_EQ(document.Model().Motor.SelectionResult, statusBefore)
        << "the motor's status is its own";

    const std::string chosen = document.FileText();
    EXPECT_NE(chosen.find("DriveName"), std::string::npos);
    const fs::path path = m_Dir / "with-drive.xml";
    // Saving and reopening must give the same report, so the drive name written to the file is
    // enough to rebuild every drive figure.
    ASSERT_TRUE(document.Save(path.string()));
    CProjectDocument reopened(m_Motors);
    reopened.SetDriveCatalogue(m_Drives);
    reopened.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(reopened.Open(path.string()));
    EXPECT_EQ(reopened.Model().Calculation.DriveName, "Test amp");
    EXPECT_EQ(reopened.Result().Report(), report);

    // One undo takes back the whole drive choice, so text and report are equal to the copies taken
    // before it.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.FileText(), before);
    EXPECT_EQ(document.Result().Report(), reportBefore);
    EXPECT_FALSE(document.DriveFigures().HasDrive);

    // A name the catalogue does not hold is told, and nothing is checked.
    ASSERT_TRUE(document.SetDrive(0, "Gone amp"));
    EXPECT_FALSE(document.DriveFigures().HasDrive);
    EXPECT_NE(document.Result().Report().find("not in the drive catalogue: Gone amp"),
              std::string::npos);
}

TEST_F(DriveFiguresDocument, AVerticalAxisRegeneratesLoweringButNotLifting)
{
    // No drive catalogue is given here, so only the motor's phase figures are checked.
    CProjectDocument document(Shipped());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/ballscrew_vertical.xml"));
    const SDriveFigures& f = document.DriveFigures();
    ASSERT_EQ(f.Phases.size(), 8u);
    // Phases 2 and 6 run at 0.2 m/s for 400 ms, up and down.
    EXPECT_EQ(f.Phases[1].RegenEnergy, 0.0f);
    EXPECT_GT(f.Phases[5].RegenEnergy, 0.0f);
    // Less than the 40 kg give up in 80 mm: 40 * 9.81 * 0.08 J, less friction.
    EXPECT_LT(f.Phases[5].RegenEnergy, 40.0f * 9.81f * 0.08f);
}

TEST_F(DriveFiguresDocument, EveryResultOfACatalogueWithoutTheNewDataStaysAsItWas)
{
    // Each example is opened twice: once with the optional motor data removed and once with the
    // full shipped catalogue.
    const CRatedOnlyCatalogue rated(Shipped());
    for (const auto& entry : fs::directory_iterator(TORVANA_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".xml")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        CProjectDocument before(rated);
        before.SetDefaults(90.0f, 0.3f);
        ASSERT_TRUE(before.Open(entry.path().string()));
        // Without the optional Ids the drive figures are not shown at all.
        EXPECT_FALSE(before.DriveFigures().Shown);

        CProjectDocument now(Shipped());
        now.SetDefaults(90.0f, 0.3f);
        ASSERT_TRUE(now.Open(entry.path().string()));
        EXPECT_TRUE(now.DriveFigures().Shown);
        // Fields, report, motor status and saved text must all be equal, so the optional data only
        // adds drive figures and changes no result of the evaluation.
        EXPECT_EQ(now.Result().Fields(), before.Result().Fields());
        EXPECT_EQ(now.Result().Report(), before.Result().Report());
        EXPECT_EQ(now.Model().Motor.SelectionResult, before.Model().Motor.SelectionResult);
        EXPECT_EQ(now.FileText(), before.FileText());
    }
}
