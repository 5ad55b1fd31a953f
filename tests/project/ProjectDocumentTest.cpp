// The project document: an edit gives the figures that opening the project
// with that value gives, and undo and redo bring back the file text exactly.

#include "project/ProjectDocument.h"

#include "engine/ResultFields.h"
#include "engine/TrapezSolver.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/InputFields.h"
#include "resource/TextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

namespace {

const IMotorManager& Catalogue()
{
    static CMotorManager catalogue;
    static const bool loaded = catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien");
    static_cast<void>(loaded);
    return catalogue;
}

class ProjectDocument : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
        IStringManager::Instance()->SetCurrentLanguage("English");
        std::string pattern = (fs::temp_directory_path() / "torvana-doc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // A second document opened from what the first would save.
    void ExpectSameAsReopened(CProjectDocument& document)
    {
        const fs::path path = m_Dir / "saved.xml";
        std::ofstream(path, std::ios::binary) << document.FileText();
        CProjectDocument reopened(Catalogue());
        reopened.SetDefaults(90.0f, 0.3f);
        CRepairList repairs;
        ASSERT_TRUE(reopened.Open(path.string(), &repairs));
        EXPECT_TRUE(repairs.empty());
        EXPECT_EQ(reopened.Result().Fields(), document.Result().Fields());
        EXPECT_EQ(reopened.Result().Report(), document.Result().Report());
        // Saved again, the same bytes.
        EXPECT_EQ(reopened.FileText(), document.FileText());
    }

    fs::path m_Dir;
};

TEST_F(ProjectDocument, AnEditGivesTheFiguresOfTheEditedProjectAndUndoesExactly)
{
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
    const std::string opened = document.FileText();
    const auto effectiveTorque = [&document] {
        return document.Result().GetFieldText(FieldEffectiveTorque);
    };
    const std::string torqueBefore = effectiveTorque();

    // Twice the load mass needs more torque; the figures are those of the
    // project saved with it.
    const float mass = document.Model().Conveyor.MassBand;
    ASSERT_TRUE(document.SetInput(IDC_CONVEYOR_LOAD_MASS, mass * 2.0f));
    EXPECT_EQ(document.Model().Conveyor.MassBand, mass * 2.0f);
    EXPECT_GT(std::stod(effectiveTorque()), std::stod(torqueBefore));
    ExpectSameAsReopened(document);
    const std::string edited = document.FileText();
    EXPECT_EQ(document.History().UndoNameId(), IDC_CONVEYOR_LOAD_MASS);

    // The same value again, a field nobody binds, another phase shown: no edit.
    EXPECT_FALSE(document.SetInput(IDC_CONVEYOR_LOAD_MASS, mass * 2.0f));
    EXPECT_FALSE(document.SetInput(IDC_REPORT, 1.0f));
    document.ShowPhase(1);
    EXPECT_EQ(document.FileText(), edited);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.FileText(), opened);
    EXPECT_EQ(effectiveTorque(), torqueBefore);
    EXPECT_FALSE(document.Undo());
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(document.FileText(), edited);
    EXPECT_FALSE(document.Redo());

    // Opening another project forgets the edits of this one.
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/rack_pulley.xml"));
    EXPECT_FALSE(document.History().CanUndo());
}

TEST_F(ProjectDocument, AMotionFieldSetsThePhaseShownAndCompletesIt)
{
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
    // The second phase runs 1000 ms at a constant 0.5 m/s over 500 mm.
    document.ShowPhase(1);
    const std::string opened = document.FileText();
    const CPhaseList before = document.Model().Phases;
    const std::string torqueBefore = document.Result().GetFieldText(FieldEffectiveTorque);

    // Twice the time at the same speed is twice the distance; the phases
    // around it keep their motion.
    ASSERT_TRUE(document.SetInput(IDC_MOTION_TIME, 2000.0f));
    const CPhaseList& phases = document.Model().Phases;
    ASSERT_EQ(phases.size(), before.size());
    EXPECT_EQ(phases[1].MotionTime, 2000.0f);
    EXPECT_EQ(phases[1].Distance, 1000.0f);
    EXPECT_EQ(phases[1].MaxSpeed, 0.5f);
    EXPECT_EQ(phases[1].Acceleration, 0.0f);
    EXPECT_FALSE(
        PhaseListsDiffer({phases[0], phases[2], phases[3]}, {before[0], before[2], before[3]}));
    EXPECT_EQ(document.Model().PhaseIndex, 1u);
    EXPECT_EQ(document.Model().Calculation.MotionTime, 2000.0f);
    EXPECT_EQ(document.Model().Calculation.Distance, 1000.0f);
    EXPECT_NE(document.Result().GetFieldText(FieldEffectiveTorque), torqueBefore);
    EXPECT_EQ(document.History().UndoNameId(), IDC_MOTION_TIME);
    ExpectSameAsReopened(document);
    const std::string edited = document.FileText();

    // Refused, and no edit: a quantity the completion derives, a time below
    // 0, an end speed against the start speed of 0.5 m/s.
    EXPECT_FALSE(document.SetInput(IDC_PREVIOUS_SPEED, 1.0f));
    EXPECT_FALSE(document.SetInput(IDC_ACCEL_TIME, 100.0f));
    EXPECT_FALSE(document.SetInput(IDC_MOTION_TIME, -1.0f));
    EXPECT_FALSE(document.SetInput(IDC_MAX_SPEED, -0.5f));
    EXPECT_EQ(document.FileText(), edited);

    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.FileText(), opened);
    EXPECT_EQ(document.Model().Phases[1].MotionTime, 1000.0f);
    EXPECT_EQ(document.Result().GetFieldText(FieldEffectiveTorque), torqueBefore);
    ASSERT_TRUE(document.Redo());
    EXPECT_EQ(document.FileText(), edited);
}

// The phases a trapezoid move makes of values (method, then acceleration
// time, motion time or acceleration, maximum speed, and the distance).
CPhaseList TrapezPhases(ETrapezMethod method, float first, float second, float distance)
{
    TrapezValues values;
    values.Distance = distance;
    if (method == ETrapezMethod::Times) {
        values.AccelTime = first;
        values.MotionTime = second;
    } else {
        values.Acceleration = first;
        values.MaxSpeed = second;
    }
    CTrapezSolver solver(values, method);
    solver.Complete();
    CPhaseList phases(1);
    std::size_t index = 0;
    solver.BuildPhases(phases, index);
    return phases;
}

// What the motion editors make, with values whose decimals repeat: the cycle
// holds what opening the saved project reads, so that it saves as opened.
TEST_F(ProjectDocument, TheMotionEditorsMakeWhatOpeningTheSavedFileGives)
{
    struct SCase
    {
        const char* What;
        std::function<bool(CProjectDocument&)> Apply;
    };
    const SCase cases[] = {
        // 4.47214 m/s braked at 110 m/s2: 4.47214^2 / 220 * 1000 = 90.909 mm.
        {"a triangle move, its braking steeper in the grid",
         [](CProjectDocument& d) {
             CPhaseList phases = TrapezPhases(ETrapezMethod::SpeedAndAcceleration, 20, 1000, 1000);
             phases[1].Acceleration = 110;
             CCalculationParameter calculation;
             CompletePhasesFrom(phases, 1, CycleColumnAcceleration, calculation);
             return d.ReplaceCycle(IDC_MULTI_MOVE_CYCLE, phases);
         }},
        // 1000 mm in 11 ms, 3 ms of them to reach 1000 / 8 = 125 m/s.
        {"a stroke of 1000 mm over 11 ms",
         [](CProjectDocument& d) {
             return d.ReplaceCycle(IDC_TRAPEZ, TrapezPhases(ETrapezMethod::Times, 3, 11, 1000));
         }},
        {"a motion time of 11 ms typed for the first ramp",
         [](CProjectDocument& d) { return d.SetInput(IDC_MOTION_TIME, 11.0f); }},
        {"a distance of 1000 / 3 mm typed for the constant speed",
         [](CProjectDocument& d) {
             d.ShowPhase(1);
             return d.SetInput(IDC_DISTANCE, 1000.0f / 3.0f);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        CProjectDocument document(Catalogue());
        document.SetDefaults(90.0f, 0.3f);
        ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
        ASSERT_TRUE(c.Apply(document));
        ExpectSameAsReopened(document);
    }
}

// Every result the command line names is one the evaluation writes, under
// a name of its own.
TEST_F(ProjectDocument, EveryNamedResultIsWrittenByTheEvaluation)
{
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/rack_pulley.xml"));
    std::set<std::string> keys;
    std::set<int> ids;
    for (const CResultName& name : ResultNames) {
        SCOPED_TRACE(name.Key);
        EXPECT_TRUE(keys.insert(name.Key).second);
        EXPECT_TRUE(ids.insert(name.FieldId).second);
        EXPECT_EQ(FindResultName(name.FieldId), &name);
        const std::string text = document.Result().GetFieldText(name.FieldId);
        ASSERT_FALSE(text.empty());
        char* end = nullptr;
        std::strtod(text.c_str(), &end);
        EXPECT_EQ(*end, '\0') << text;
    }
    EXPECT_EQ(FindResultName(IDC_REPORT), nullptr);
}

// The motors of the catalogue with and without the brake variant.
std::pair<std::string, std::string> MotorsWithAndWithoutBrake()
{
    std::vector<std::string> names;
    Catalogue().GetMotorNames(names);
    std::pair<std::string, std::string> found;
    for (const std::string& name : names) {
        MotorParameterTable params;
        Catalogue().GetMotor(name, params);
        MotorData motor;
        ReadMotorData(params, motor);
        std::string& slot = motor.BrakeRotorInertia != 0.0f ? found.first : found.second;
        if (slot.empty())
            slot = name;
    }
    return found;
}

// Each switch and list of the window is an edit of its own: the figures of
// the project saved with it, named after its control, undone and redone to
// the byte.
TEST_F(ProjectDocument, SwitchesListsAndTheCycleAreEditsOfTheirOwn)
{
    const auto [braked, unbraked] = MotorsWithAndWithoutBrake();
    ASSERT_FALSE(braked.empty());
    ASSERT_FALSE(unbraked.empty());
    struct SCase
    {
        const char* What;
        int NameId;
        std::function<bool(CProjectDocument&)> Apply;
    };
    const SCase cases[] = {
        {"gearbox off", IDC_GEAR_CHECK, [](auto& d) { return d.SwitchGearbox(false); }},
        {"belt drive on", IDC_PULLEY_CHECK, [](auto& d) { return d.SwitchPulley(true); }},
        {"400 V motors too", IDC_MOTOR_400V,
         [](auto& d) { return d.SwitchVoltage(ESupplyVoltage::Volt400, true); }},
        {"ball screw", 0, [](auto& d) { return d.ChooseMechanism(EMechanism::BallScrew); }},
        {"another motor", IDC_MOTOR_LIST_LABEL,
         [&braked](auto& d) { return d.ChooseMotor(braked); }},
        {"one phase", IDC_TRAPEZ,
         [](auto& d) {
             CRouteParameter phase = d.Model().Phases.front();
             return d.ReplaceCycle(IDC_TRAPEZ, {phase});
         }},
    };
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
    const std::string opened = document.FileText();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(c.Apply(document));
        EXPECT_EQ(document.History().UndoNameId(), c.NameId);
        ExpectSameAsReopened(document);
        const std::string edited = document.FileText();
        EXPECT_FALSE(c.Apply(document)); // the same again changes nothing
        ASSERT_TRUE(document.Undo());
        EXPECT_EQ(document.FileText(), opened);
        ASSERT_TRUE(document.Redo());
        EXPECT_EQ(document.FileText(), edited);
        ASSERT_TRUE(document.Undo());
    }
}

TEST_F(ProjectDocument, TheRulesOfSwitchesAndListsHoldInEveryEdit)
{
    const auto [braked, unbraked] = MotorsWithAndWithoutBrake();
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/rack_pulley.xml"));
    const CCalculationParameter& c = document.Model().Calculation;
    for (ESupplyVoltage v :
         {ESupplyVoltage::Volt48, ESupplyVoltage::Volt230, ESupplyVoltage::Volt400})
        document.SwitchVoltage(v, true);

    // The brake counts only on a motor that has it, and goes with a motor
    // that has none.
    ASSERT_TRUE(document.ChooseMotor(braked));
    ASSERT_TRUE(document.SwitchBrake(true));
    EXPECT_EQ(c.CheckBrake, ESwitch::On);
    ASSERT_TRUE(document.ChooseMotor(unbraked));
    EXPECT_EQ(c.MotorName, unbraked);
    EXPECT_EQ(c.CheckBrake, ESwitch::Off);
    EXPECT_FALSE(document.SwitchBrake(true));
    EXPECT_EQ(c.CheckBrake, ESwitch::Off);

    // A belt drive switched off loses its results, not its inputs.
    const CPulleyParameter pulley = document.Model().UserPulley;
    ASSERT_NE(pulley.BeltLength, 0.0f);
    ASSERT_TRUE(document.SwitchPulley(false));
    EXPECT_EQ(document.Model().UserPulley.BeltLength, 0.0f);
    EXPECT_EQ(document.Model().UserPulley.Wheel1Teeth, pulley.Wheel1Teeth);
    EXPECT_EQ(document.Model().UserPulley.Ratio, pulley.Ratio);
    ExpectSameAsReopened(document);

    // No voltage checked: no motor listed, its figures 0, its name kept for
    // the list to find again (the last one listed).
    document.SwitchVoltage(ESupplyVoltage::Volt48, false);
    document.SwitchVoltage(ESupplyVoltage::Volt230, false);
    const std::string kept = c.MotorName;
    ASSERT_FALSE(document.Motors().Names.empty());
    ASSERT_TRUE(document.SwitchVoltage(ESupplyVoltage::Volt400, false));
    EXPECT_TRUE(document.Motors().Names.empty());
    EXPECT_EQ(c.MotorName, kept);
    EXPECT_EQ(document.Model().Motor.RatedLoadTorque, 0.0f);
    ExpectSameAsReopened(document);
    ASSERT_TRUE(document.SwitchVoltage(ESupplyVoltage::Volt400, true));
    EXPECT_EQ(c.MotorName, kept);
    EXPECT_NE(document.Model().Motor.RatedLoadTorque, 0.0f);

    // An empty cycle is one empty phase, shown.
    ASSERT_TRUE(document.ReplaceCycle(IDS_MENU_IMPORT_CSV, {}));
    EXPECT_EQ(document.Model().Phases.size(), 1u);
    EXPECT_EQ(document.Model().PhaseIndex, 0u);
}

TEST_F(ProjectDocument, AStageSwitchedOnIsOneEditWithItsDerivedValues)
{
    CProjectDocument document(Catalogue());
    document.SetDefaults(90.0f, 0.3f);
    ASSERT_TRUE(document.Open(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
    const std::string opened = document.FileText();
    ASSERT_TRUE(document.Edit(IDC_GEAR_CHECK, [](CProjectModel& model) {
        model.Calculation.Gearbox =
            model.Calculation.Gearbox == ESwitch::On ? ESwitch::Off : ESwitch::On;
    }));
    ExpectSameAsReopened(document);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.FileText(), opened);
}

} // namespace
