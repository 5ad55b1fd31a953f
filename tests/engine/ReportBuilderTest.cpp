/*
 * Exercises CReportBuilder::BuildReport, which takes the records of CDriveRecordSet phase by phase
 * through a CDriveCalculator. It writes the result fields and the report text into an IResultSink,
 * sets the motor's SelectionResult and shows the same status. A RecordingSink keeps what the
 * builder writes. The fixture loads the English language files into the process-wide string
 * manager and sets up a belt conveyor and a motor whose figures the comments work out by hand. The
 * cases cover each final status, decimal commas, values that are not numbers, phases without
 * motion time, report layout and language texts that contain printf conversions.
 */
#include "engine/ReportBuilder.h"

#include "CommaLocale.h"

#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include "DriveRecordSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

// Stands in for the window: it keeps field texts by control id, the last report with a count of
// reports, and every status shown.
class RecordingSink : public IResultSink
{
public:
    void SetFieldText(int controlId, const std::string& text) override { fields[controlId] = text; }
    std::string GetFieldText(int controlId) const override
    {
        auto found = fields.find(controlId);
        // A field never written reads as an empty string, which Number turns into 0.
        return found == fields.end() ? std::string() : found->second;
    }
    void SetReportText(const std::string& text) override
    {
        report = text;
        ++reports;
    }
    void ShowSelectionResult(const std::string& text) override { shownStatus.push_back(text); }

    double Number(int controlId) const
    {
        // strtod follows the C locale, so this reader is used only where fields are written with a
        // decimal point.
        return std::strtod(GetFieldText(controlId).c_str(), nullptr);
    }

    std::map<int, std::string> fields;
    std::string report;
    int reports = 0;
    std::vector<std::string> shownStatus;
};

std::string Text(std::uint32_t id)
{
    // Fetches texts in English directly, whatever language is current.
    return IStringManager::Instance()->GetText("English", id, false);
}

// A horizontal conveyor of 100 mm wheels moving 10 kg (250 kgcm2 at the
// wheel, 1.4715 Nm friction) on a motor of 100 kgcm2: inertia ratio 2.5, and
// the move of MovingPhase() needs 8.4715 Nm.
class ReportBuilderTest : public ::testing::Test, protected CDriveRecordSet
{
protected:
    // Settings shared by every case: 100 mm wheels, 10 kg belt mass, 100 kgcm² rotor, 3000 rpm
    // rated speed, 20 Nm maximum and 15 Nm rated torque. The clean move stays well inside all of
    // them.
    ReportBuilderTest()
    {
        LoadLanguage(TORVANA_CONFIG_DIR "/Sprachen", "English");
        conveyor.WheelDiameter = 100;
        conveyor.MassBand = 10;
        motor.RotorInertia = 100;
        motor.RatedRevs = 3000;
        motor.MaxLoadTorque = 20;
        motor.RatedLoadTorque = 15;
    }
    // Some cases load German or a temporary language into the shared string manager. The
    // destructor restores English so that later tests see the texts they expect.
    ~ReportBuilderTest() override { LoadLanguage(TORVANA_CONFIG_DIR "/Sprachen", "English"); }

    void LoadLanguage(const std::string& directory, const std::string& language)
    {
        IStringManager::Instance()->Load(directory);
        IStringManager::Instance()->SetCurrentLanguage(language);
        // The error list loads its texts separately, so it is refreshed after every language
        // switch.
        errors.LoadTexts();
    }

    // 0 -> 1 m/s with 10 m/s2: 50 mm in 100 ms.
    static CRouteParameter MovingPhase()
    {
        CRouteParameter phase;
        phase.Distance = 50;
        phase.MotionTime = 100;
        phase.MaxSpeed = 1;
        phase.Acceleration = 10;
        phase.AccelerationTime = 100;
        return phase;
    }
    // A phase with only a motion time stands still: it has no distance, speed or acceleration.
    static CRouteParameter DwellPhase(float time)
    {
        CRouteParameter phase;
        phase.MotionTime = time;
        return phase;
    }

    // Builds from the records tied to the fixture's members, so changes made to conveyor, motor,
    // calc or phases before the call take effect.
    void Build() { builder.BuildReport(records); }

    CDriveCalculator calculator;
    RecordingSink sink;
    // Declared after calculator and sink, and members are built in declaration order, so both
    // already exist when the builder is constructed from them.
    CReportBuilder builder{calculator, sink};
};

TEST_F(ReportBuilderTest, CleanMoveGivesEmptyReportAndOk)
{
    phases = {MovingPhase()};
    calc.MotionTime = 100;
    Build();
    EXPECT_EQ(sink.report, "");
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
    EXPECT_EQ(sink.shownStatus, std::vector<std::string>{STATUS_OK});
    EXPECT_NEAR(sink.Number(FieldEffectiveTorque), 8.4715, 1e-3);
    EXPECT_EQ(sink.GetFieldText(FieldInertiaRatio), "2.500");
    // The record is back at the inputs it had; only the fields show the cycle.
    EXPECT_EQ(calc.MotionTime, 100);
    EXPECT_EQ(calc.EffectiveTorque, 0);
    // Even a clean phase carries one entry in its error list.
    EXPECT_EQ(phases[0].Errors.size(), 1u);
}

TEST_F(ReportBuilderTest, EffectiveTorqueIsWrittenAndReadBackWithAPointUnderACommaLocale)
{
    const CCommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // 8.4715 Nm is above 90 % of 9.2 Nm (8.28 Nm); the 8 that the C library
    // reads from "8,472" would not be.
    motor.RatedLoadTorque = 9.2f;
    phases = {MovingPhase()};
    Build();
    const std::string shown = sink.GetFieldText(FieldEffectiveTorque);
    // Under the comma locale the field is still written with a point. Either rounding of 8.4715 is
    // accepted.
    EXPECT_TRUE(shown == "8.471" || shown == "8.472") << shown;
    EXPECT_EQ(sink.GetFieldText(FieldInertiaRatio), "2.500");
    // The report quotes the effective torque exactly as the field shows it, followed by its unit.
    EXPECT_NE(sink.report.find(shown + " Nm"), std::string::npos) << sink.report;
    EXPECT_NE(sink.report.find("9.200 Nm"), std::string::npos) << sink.report;
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR_EFF);
}

TEST_F(ReportBuilderTest, ACommaReaderGetsCommaNumbersAndTheyAreReadBack)
{
    // As above, with the mark of a German window: the comparison with 90 %
    // of the rated torque must read "8,472" as 8.472, not as 8.
    builder.SetDecimalMark(',');
    motor.RatedLoadTorque = 9.2f;
    phases = {MovingPhase()};
    Build();
    const std::string shown = sink.GetFieldText(FieldEffectiveTorque);
    EXPECT_TRUE(shown == "8,471" || shown == "8,472") << shown;
    EXPECT_EQ(sink.GetFieldText(FieldInertiaRatio), "2,500");
    // The maximum torque field must match FormatResult with the same mark, character for
    // character.
    EXPECT_EQ(sink.GetFieldText(FieldMaxTorque), FormatResult(8.4715f, ','));
    EXPECT_NE(sink.report.find(shown + " Nm"), std::string::npos) << sink.report;
    EXPECT_NE(sink.report.find("9,200 Nm"), std::string::npos) << sink.report;
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR_EFF);
}

TEST_F(ReportBuilderTest, ACommaReaderGetsCommasInThePhaseBlocks)
{
    builder.SetDecimalMark(',');
    motor.MaxLoadTorque = 5; // the move needs 8.4715 Nm
    phases = {MovingPhase()};
    Build();
    const ErrorEntry* torque = nullptr;
    for (const ErrorEntry& entry : phases[0].Errors)
        if (entry.code == ERR_MOTOR_TORQUE)
            torque = &entry;
    ASSERT_NE(torque, nullptr);
    // Phase messages give their figures to two decimals, here with commas, and no figure anywhere
    // in the report may keep a point.
    EXPECT_NE(sink.report.find("required 8,47 Nm, max. 5,00 Nm."), std::string::npos)
        << sink.report;
    EXPECT_EQ(sink.report.find("8.47"), std::string::npos) << sink.report;
}

TEST_F(ReportBuilderTest, EveryReportClearsTheFlagsItReportedOn)
{
    phases = {MovingPhase()};
    calc.NotOptimal = true;
    calc.ParameterErrorFlag = true;
    // One build gives one report and clears both flags, even though the move itself is clean.
    Build();
    EXPECT_EQ(sink.reports, 1);
    EXPECT_FALSE(calc.NotOptimal);
    EXPECT_FALSE(calc.ParameterErrorFlag);
}

TEST_F(ReportBuilderTest, HighInertiaRatioIsNotOptimalAndShowsTheFreshRatio)
{
    phases = {MovingPhase()};
    motor.RotorInertia = 10;  // 250 / 10 = 25
    // A stale ratio left in calc must not show. The field must carry 250 / 10 = 25, worked out
    // from the changed motor.
    calc.InertiaRatio = 2.5f; // from before the motor changed
    Build();
    EXPECT_EQ(sink.GetFieldText(FieldInertiaRatio), "25.000");
    // The not-optimal line is the only report text, formatted with SafeFormat and closed with
    // CRLF.
    EXPECT_EQ(sink.report, SafeFormat(Text(IDS_INERTIA_RATIO_HIGH), {25.0}) + "\r\n");
    EXPECT_EQ(motor.SelectionResult, STATUS_NOT_OPTIMAL);
    EXPECT_EQ(sink.shownStatus, std::vector<std::string>{STATUS_NOT_OPTIMAL});
    // NotOptimal is cleared once it has been reported.
    EXPECT_FALSE(calc.NotOptimal);
}

// Angle in radians (π/2 is vertical), rated torque, the expected status and whether the effective
// torque line should appear.
struct DwellCase
{
    const char* name;
    float angle;
    float ratedLoadTorque;
    const char* status;
    bool effectiveTorqueLine;
};

class ReportDwellOnly : public ReportBuilderTest, public ::testing::WithParamInterface<DwellCase>
{};

// Held vertically the load needs 4.905 - 0.3 * 1.4715 = 4.4636 Nm.
TEST_P(ReportDwellOnly, ReportsOnlyDwellPhases)
{
    const DwellCase& c = GetParam();
    conveyor.Angle = c.angle;
    motor.RatedLoadTorque = c.ratedLoadTorque;
    phases = {DwellPhase(500), DwellPhase(300)};
    Build();

    std::string expected = Text(IDS_ONLY_DWELL_PHASES);
    if (c.effectiveTorqueLine) {
        // The expected line is built from the value shown in the field, so report and field must
        // agree to the digit.
        const double shown = sink.Number(FieldEffectiveTorque);
        EXPECT_NEAR(shown, 4.4636, 1e-3);
        expected +=
            "\r\n" + SafeFormat(Text(IDS_EFFECTIVE_TORQUE_HIGH), {shown, c.ratedLoadTorque});
    }
    EXPECT_EQ(sink.report, expected);
    EXPECT_EQ(motor.SelectionResult, c.status);
    // A cycle of dwells has no motor speed, so the field reads zero.
    EXPECT_EQ(sink.GetFieldText(FieldMotorRevs), "0.000");
    // The status field follows the report in every branch.
    EXPECT_EQ(sink.shownStatus, std::vector<std::string>{c.status});
}

// At a 4.8 Nm rating, 4.4636 Nm is above 90 % (4.32 Nm) but below 4.8 Nm, and a dwell-only cycle
// takes that as no error. At a 4 Nm rating the torque is exceeded outright.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportDwellOnly,
    ::testing::Values(
        DwellCase{"Horizontal", 0, 15, STATUS_ONLY_DWELL_PHASES, false},
        DwellCase{"VerticalWithinRating", 1.5707963f, 15, STATUS_ONLY_DWELL_PHASES, false},
        // above 90 % of the rating but not above the rating itself
        DwellCase{"VerticalNearRating", 1.5707963f, 4.8f, STATUS_ONLY_DWELL_PHASES, false},
        DwellCase{"VerticalAboveRating", 1.5707963f, 4, STATUS_ERROR_EFF, true},
        // a horizontal dwell holds nothing, whatever the rating
        DwellCase{"HorizontalTinyRating", 0, 0.0001f, STATUS_ONLY_DWELL_PHASES, false}),
    [](const ::testing::TestParamInfo<DwellCase>& info) { return info.param.name; });

// A cycle in which no phase takes any time cannot be judged: it is a
// parameter error in every language, whatever the phases would move. A phase
// that would move, its speed jumping from rest, is named.
TEST_F(ReportBuilderTest, CycleWithoutAnyMotionTimeIsAParameterError)
{
    // The move of MovingPhase with its time removed: it still asks for 1 m/s from rest, which is a
    // speed jump.
    CRouteParameter timeless = MovingPhase();
    timeless.MotionTime = 0;
    const struct
    {
        std::vector<CRouteParameter> cycle;
        std::int32_t firstCode;
        bool named;
    } cases[] = {{{DwellPhase(0)}, ERR_NO_MOTION_TIME, false},
                 {{DwellPhase(0), DwellPhase(0)}, ERR_NO_MOTION_TIME, false},
                 {{timeless, DwellPhase(0)}, ERR_SPEED_JUMP, true}};
    // The same expectations hold in both languages. The parameter error and jump texts are looked
    // up in the current language by IDS_STATUS_FIRST plus the code.
    for (const char* language : {"English", "German"}) {
        LoadLanguage(TORVANA_CONFIG_DIR "/Sprachen", language);
        const std::string parameterError =
            // The report names a parameter error with the text of code 10.
            IStringManager::Instance()->GetText(language, IDS_STATUS_FIRST + ERR_MECHANISM_LENGTH,
                                                false);
        ASSERT_FALSE(parameterError.empty());
        const std::string jump =
            IStringManager::Instance()->GetText(language, IDS_STATUS_FIRST + ERR_SPEED_JUMP, false);
        for (const auto& c : cases) {
            const std::vector<CRouteParameter>& cycle = c.cycle;
            SCOPED_TRACE(std::string(language) + ", phases " + std::to_string(cycle.size()));
            phases = cycle;
            sink.shownStatus.clear();
            Build();
            // Both dwell-only cycles are flagged as having no motion time, while the timeless move
            // is flagged first as a speed jump.
            EXPECT_EQ(phases[0].Errors.front().code, c.firstCode);
            EXPECT_EQ(sink.report,
                      c.named ? parameterError + "\r\nPhase 1: \t " + jump : parameterError);
            EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
            EXPECT_EQ(sink.shownStatus.back(), STATUS_PARAMETER_ERROR);
            // No effective torque can be formed, so the field reads zero.
            EXPECT_EQ(sink.GetFieldText(FieldEffectiveTorque), "0.000");
        }
    }
}

// One phase with time is enough: the timeless one is only noted, and the
// cycle is not taken for one of dwell phases only.
TEST_F(ReportBuilderTest, PhaseWithoutMotionTimeBesideAMoveIsNotADwellOnlyCycle)
{
    phases = {DwellPhase(0), MovingPhase()};
    Build();
    // The timeless first phase is noted with ERR_NO_MOTION_TIME, yet the report stays empty and
    // the status stays OK.
    EXPECT_EQ(phases[0].Errors.front().code, ERR_NO_MOTION_TIME);
    EXPECT_EQ(sink.report, "");
    EXPECT_EQ(motor.SelectionResult, STATUS_OK);
    EXPECT_NEAR(sink.Number(FieldEffectiveTorque), 8.4715, 1e-3);
}

TEST_F(ReportBuilderTest, TotalTimeThatIsNotANumberKeepsTheEffectiveTorque)
{
    CRouteParameter phase = MovingPhase();
    phase.MotionTime = std::numeric_limits<float>::quiet_NaN();
    phases = {phase};
    calc.EffectiveTorque = 3;
    Build();
    // Neither "total > 0" (cycle) nor "total <= 0" (zero) applies.
    EXPECT_EQ(sink.GetFieldText(FieldEffectiveTorque), "3.000");
    // The maximum torque field is left unwritten, so the sink returns an empty string for it.
    EXPECT_EQ(sink.GetFieldText(FieldMaxTorque), "");
}

// Every check compares with "greater than", which a NaN never is: without the
// last guard a motor or mechanism value that is not a number passes as OK.
TEST_F(ReportBuilderTest, AFigureThatIsNotFiniteIsNeverOk)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float rotorInertia;
        float mass;
    };
    const Case cases[] = {
        {"rotor inertia nan", nan, 10},
        {"load mass nan", 100, nan},
    };
    // Each case puts its NaN into a different input, one on the motor side and one in the
    // mechanism.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        motor.RotorInertia = c.rotorInertia;
        conveyor.MassBand = c.mass;
        phases = {MovingPhase()};
        sink.shownStatus.clear();
        Build();
        EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
        EXPECT_EQ(sink.shownStatus.back(), STATUS_PARAMETER_ERROR);
        // The report is the parameter error text alone, with no phase blocks.
        EXPECT_EQ(sink.report, Text(IDS_STATUS_FIRST + ERR_MECHANISM_LENGTH));
    }
}

TEST_F(ReportBuilderTest, NoPhasesGiveAnEffectiveTorqueOfZero)
{
    calc.EffectiveTorque = 3;
    // With no phases at all the field is set to zero, overwriting the 3 left in calc.
    Build();
    EXPECT_EQ(sink.GetFieldText(FieldEffectiveTorque), "0.000");
}

TEST_F(ReportBuilderTest, PhaseBlocksAreNumberedAndTabbedBelowTen)
{
    // At 1 m/s the wheel turns 1 / (π · 0.1) · 60 ≈ 191 rpm, above the 100 rpm rating.
    motor.RatedRevs = 100; // the move needs 191 rpm
    // Eleven phases give the report both a one-digit and a two-digit phase number. The moves at
    // index 1 and 10 become phases 2 and 11, and each starts from a dwell at rest.
    phases.assign(11, DwellPhase(100));
    phases[1] = MovingPhase();
    phases[10] = MovingPhase();
    Build();

    ASSERT_EQ(phases[1].Errors.size(), 1u);
    const ErrorEntry& speed = phases[1].Errors.front();
    ASSERT_EQ(speed.code, ERR_MOTOR_SPEED);
    const std::string line =
        SafeFormat(errors.Message(ERR_MOTOR_SPEED), {speed.value1, speed.value2});
    // A one-digit phase number is followed by a tab, a two-digit one is not, and both blocks carry
    // the same message.
    EXPECT_EQ(sink.report, "Phase 2: \t " + line + "\r\nPhase 11: " + line + "\r\n\t ");
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
}

TEST_F(ReportBuilderTest, GearboxMaxTorqueAloneIsNotedOnTopWithError)
{
    calc.Gearbox = ESwitch::On;
    // A 2 Nm gearbox limit is the only limit this move breaks.
    gearbox.MaxTorque = 2;
    phases = {MovingPhase()};
    Build();

    ASSERT_FALSE(phases[0].Errors.empty());
    const ErrorEntry& entry = phases[0].Errors.front();
    ASSERT_EQ(entry.code, ERR_GEARBOX_TORQUE);
    // The gearbox line stands at the top of the report, not in a phase block, and carries the 2 Nm
    // limit and the entry's second value.
    EXPECT_EQ(sink.report,
              SafeFormat(Text(IDS_STATUS_FIRST + ERR_GEARBOX_TORQUE), {2.0, entry.value2}) +
                  "\r\n");
    EXPECT_EQ(motor.SelectionResult, STATUS_ERROR);
    EXPECT_EQ(sink.shownStatus, std::vector<std::string>{STATUS_ERROR});
}

TEST_F(ReportBuilderTest, IncompletePulleyIsAParameterErrorWithClearedResults)
{
    calc.Pulley = ESwitch::On;
    // A pulley switched on with a ratio of zero cannot be evaluated.
    pulley.Ratio = 0;
    phases = {MovingPhase()};
    Build();
    EXPECT_EQ(sink.report, Text(IDS_STATUS_FIRST + ERR_PULLEY_INCOMPLETE));
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
    // On this parameter error both speed fields are cleared to zero.
    EXPECT_EQ(sink.GetFieldText(FieldMotorRevs), "0.000");
    EXPECT_EQ(sink.GetFieldText(FieldMeanMotorRevs), "0.000");
}

TEST_F(ReportBuilderTest, MissingWheelDiameterIsAParameterError)
{
    conveyor.WheelDiameter = 0;
    phases = {MovingPhase()};
    Build();
    EXPECT_EQ(sink.report, Text(IDS_STATUS_FIRST + ERR_MECHANISM_LENGTH));
    EXPECT_EQ(motor.SelectionResult, STATUS_PARAMETER_ERROR);
}

TEST_F(ReportBuilderTest, HostileLanguageTextIsNeverUsedAsPrintfFormat)
{
    // A random suffix gives the temporary directory a new name on each run.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("torvana-report-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / "Hostile.xml");
        // The language file replaces the ERR_MOTOR_SPEED text with a row of printf conversions.
        file << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                "<Language LanguageName=\"Hostile\"><LanguageStrings>\n"
                "<Strings Id=\""
             << IDS_STATUS_FIRST + ERR_MOTOR_SPEED
             << "\" WindowText=\"%s|%n|%*d|%.0f|%x|%.0f|%.0f\" "
                "TooltipText=\"\"/>\n"
                "</LanguageStrings></Language>\n";
    }
    LoadLanguage(dir.string(), "Hostile");
    // The directory is removed once loaded; the expected report shows the texts are still
    // available.
    std::filesystem::remove_all(dir);

    motor.RatedRevs = 100;
    phases = {MovingPhase()};
    Build();
    // Only the "%.0f" slots are filled, in order, with the two values: 100 (the rated speed) and
    // 191 (the speed needed). The surplus "%.0f" and every other conversion stay literal text.
    EXPECT_EQ(sink.report, "Phase 1: \t %s|%n|%*d|100|%x|191|%.0f\r\n\t ");
}

// --- Phases without time ------------------------------------------------------

// 0 -> v in 100 ms (v in m/s).
CRouteParameter Accelerate(float v)
{
    CRouteParameter phase;
    // Distance and acceleration follow the speed's size, so a negative speed runs the same ramp
    // backwards: per m/s, 50 mm and 10 m/s² over 100 ms.
    phase.Distance = 50 * std::fabs(v);
    phase.MotionTime = 100;
    phase.MaxSpeed = v;
    phase.Acceleration = 10 * std::fabs(v);
    phase.AccelerationTime = 100;
    return phase;
}

// v -> 0 in 100 ms.
CRouteParameter Brake(float v)
{
    // The same ramp, run from v down to rest.
    CRouteParameter phase = Accelerate(v);
    phase.MaxSpeed = 0;
    phase.PreviousSpeed = v;
    return phase;
}

CRouteParameter Dwell(float time)
{
    CRouteParameter phase;
    phase.MotionTime = time;
    return phase;
}

// A phase with no motion time. The optional distance and start speed decide whether it is a jump
// or a dwell of zero length.
CRouteParameter Timeless(float maxSpeed, float distance = 0, float previousSpeed = 0)
{
    CRouteParameter phase;
    phase.MaxSpeed = maxSpeed;
    phase.Distance = distance;
    phase.PreviousSpeed = previousSpeed;
    return phase;
}

// Accelerate to 1 m/s and brake to rest, 100 ms each, then dwell 200 ms. The
// fixture's belt needs 1.4715 Nm against friction and accelerates
// 250 + 100 kgcm2 by 20 rad/s in 0.1 s, 7 Nm: 8.4715 Nm speeding up,
// 1.4715 - 7 = -5.5285 Nm braking, none at rest. Effective torque
// sqrt((8.4715^2 * 100 + 5.5285^2 * 100) / 400) = 5.058 Nm; mean speed a
// quarter of 1 m/s / (pi * 0.1 m) * 60 = 190.986 rpm, 47.746 rpm.
std::vector<CRouteParameter> StopAndGo()
{
    return {Accelerate(1), Brake(1), Dwell(200)};
}

// Everything one build leaves behind, kept so that runs can be compared.
struct SOutcome
{
    std::string status;
    std::vector<std::string> shownStatus;
    std::string report;
    std::map<int, std::string> fields;
    std::vector<std::vector<std::int32_t>> codes; // of each phase
};

class TimelessPhaseTest : public ReportBuilderTest
{
protected:
    SOutcome Evaluate(const std::vector<CRouteParameter>& cycle)
    {
        phases = cycle;
        // A fresh sink and builder for each call keep the fields and shown status of earlier runs
        // out, while calculator and records are shared.
        RecordingSink fresh;
        CReportBuilder report(calculator, fresh);
        report.BuildReport(records);
        // The status is read from the motor record after the build, and the codes are copied phase
        // by phase below.
        SOutcome outcome{motor.SelectionResult, fresh.shownStatus, fresh.report, fresh.fields, {}};
        for (const CRouteParameter& phase : phases) {
            outcome.codes.emplace_back();
            for (const ErrorEntry& entry : phase.Errors)
                outcome.codes.back().push_back(entry.code);
        }
        return outcome;
    }
};

TEST_F(TimelessPhaseTest, StopAndGoHasTheFiguresWorkedOutByHand)
{
    const SOutcome outcome = Evaluate(StopAndGo());
    EXPECT_EQ(outcome.fields.at(FieldEffectiveTorque), "5.058");
    EXPECT_NEAR(std::strtod(outcome.fields.at(FieldMaxTorque).c_str(), nullptr), 8.4715, 1e-3);
    EXPECT_EQ(outcome.fields.at(FieldAccelTorque), "7.000");
    EXPECT_EQ(outcome.fields.at(FieldMeanMotorRevs), "47.746");
    EXPECT_EQ(outcome.fields.at(FieldMotorRevs), "190.986");
}

// One row per final status. Each row is run as given and again with an empty phase inserted.
struct SStatusRow
{
    const char* name;
    std::vector<CRouteParameter> cycle;
    std::size_t atRest; // where between two phases the cycle stands still
    const char* status;
    // With the cycle's first phase numbered 1, and numbered 2.
    std::string report;
    std::string reportShifted;
    // The drive, the fixture's unless the row says otherwise.
    float rotorInertia = 100;
    float maxLoadTorque = 20;
    float ratedLoadTorque = 15;
    float wheelDiameter = 100;
    ESwitch gearbox = ESwitch::Off;
    // What an empty phase says of itself.
    std::vector<std::int32_t> emptyCodes = {ERR_NO_MOTION_TIME};
};

// Lets gtest print a row by its name when a case fails, instead of dumping its bytes.
void PrintTo(const SStatusRow& row, std::ostream* os)
{
    *os << row.name;
}

class EmptyPhaseRows : public TimelessPhaseTest, public ::testing::WithParamInterface<SStatusRow>
{};

// Every status the report ends with; an empty phase put in front of the
// cycle, where it stands still between two phases or behind it changes
// neither the status nor the report nor a figure nor a message of another
// phase. Only the report's phase numbers follow the phases.
TEST_P(EmptyPhaseRows, AnEmptyPhaseChangesNothingOfTheOthers)
{
    const SStatusRow& row = GetParam();
    motor.RotorInertia = row.rotorInertia;
    motor.MaxLoadTorque = row.maxLoadTorque;
    motor.RatedLoadTorque = row.ratedLoadTorque;
    conveyor.WheelDiameter = row.wheelDiameter;
    calc.Gearbox = row.gearbox;

    const SOutcome plain = Evaluate(row.cycle);
    EXPECT_EQ(plain.status, row.status);
    EXPECT_EQ(plain.shownStatus, std::vector<std::string>{row.status});
    EXPECT_EQ(plain.report, row.report);

    // The empty phase goes in front, at the row's point of rest and at the end.
    for (const std::size_t at : {std::size_t(0), row.atRest, row.cycle.size()}) {
        SCOPED_TRACE("empty phase at " + std::to_string(at));
        std::vector<CRouteParameter> cycle = row.cycle;
        cycle.insert(cycle.begin() + std::ptrdiff_t(at), CRouteParameter());
        SOutcome withEmpty = Evaluate(cycle);
        EXPECT_EQ(withEmpty.status, row.status);
        EXPECT_EQ(withEmpty.shownStatus, plain.shownStatus);
        // Only an empty phase in front shifts the numbers of the phase blocks.
        EXPECT_EQ(withEmpty.report, at == 0 ? row.reportShifted : row.report);
        EXPECT_EQ(withEmpty.fields, plain.fields);
        // The inserted phase's own codes are checked and then removed, and the remaining codes
        // must match the plain run.
        EXPECT_EQ(withEmpty.codes[at], row.emptyCodes);
        withEmpty.codes.erase(withEmpty.codes.begin() + std::ptrdiff_t(at));
        EXPECT_EQ(withEmpty.codes, plain.codes);
    }
}

// English report texts the rows expect: 8.47 Nm needed against 8 Nm maximum, and 5.058 Nm
// effective against 5 Nm rated.
const std::string kTorqueLine = "Motor torque too high: required 8.47 Nm, max. 8.00 Nm.\r\n\t ";
const std::string kEffectiveLine =
    "Effective torque over the cycle too high: 5.058 Nm, rated torque of the motor 5.000 Nm.";
const std::string kRatioLine = "Inertia ratio 25.00 is above 5: the drive is not optimal; "
                               "consider a gearbox or a motor with more rotor inertia.\r\n";
const std::string kParameterError = "Parameter error: check the mechanism data (diameter, "
                                    "pitch) and the motion of every phase.";
const std::string kDwellOnly =
    "The cycle consists of dwell phases only; there is no motion to evaluate.";

// In the ParameterError row the empty phase also carries ERR_MECHANISM_LENGTH ahead of its own
// code.
INSTANTIATE_TEST_SUITE_P(
    TimelessPhase, EmptyPhaseRows,
    ::testing::Values(SStatusRow{.name = "Ok",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_OK,
                                 .report = "",
                                 .reportShifted = ""},
                      // 250 kgcm2 on a rotor of 10: 25.
                      SStatusRow{.name = "NotOptimal",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_NOT_OPTIMAL,
                                 .report = kRatioLine,
                                 .reportShifted = kRatioLine,
                                 .rotorInertia = 10},
                      SStatusRow{.name = "ParameterError",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_PARAMETER_ERROR,
                                 .report = kParameterError,
                                 .reportShifted = kParameterError,
                                 .wheelDiameter = 0,
                                 .emptyCodes = {ERR_MECHANISM_LENGTH, ERR_NO_MOTION_TIME}},
                      // Speeding up needs 8.4715 Nm of 8; braking, 5.5285 Nm, stays
                      // within 90 % of them.
                      SStatusRow{.name = "Error",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_ERROR,
                                 .report = "Phase 1: \t " + kTorqueLine,
                                 .reportShifted = "Phase 2: \t " + kTorqueLine,
                                 .maxLoadTorque = 8},
                      // The cycle as it was seen to fail: through a gearbox, with the
                      // effective torque above 90 % of the rated torque as well.
                      SStatusRow{.name = "ErrorThroughAGearbox",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_ERROR,
                                 .report = kEffectiveLine + "\r\nPhase 1: \t " + kTorqueLine,
                                 .reportShifted = kEffectiveLine + "\r\nPhase 2: \t " + kTorqueLine,
                                 .maxLoadTorque = 8,
                                 .ratedLoadTorque = 5,
                                 .gearbox = ESwitch::On},
                      // 5.058 Nm above 4.5.
                      SStatusRow{.name = "ErrorEff",
                                 .cycle = StopAndGo(),
                                 .atRest = 2,
                                 .status = STATUS_ERROR_EFF,
                                 .report = kEffectiveLine,
                                 .reportShifted = kEffectiveLine,
                                 .ratedLoadTorque = 5},
                      SStatusRow{.name = "OnlyDwellPhases",
                                 .cycle = {Dwell(500), Dwell(300)},
                                 .atRest = 1,
                                 .status = STATUS_ONLY_DWELL_PHASES,
                                 .report = kDwellOnly,
                                 .reportShifted = kDwellOnly}),
    [](const ::testing::TestParamInfo<SStatusRow>& info) { return info.param.name; });

// A phase without time whose speed would have to jump, from the speed at which
// the last phase with time ended or over a distance, is a parameter error
// that names it. Ending at that speed it is only a dwell of zero length,
// whatever speed it says it starts from.
TEST_F(TimelessPhaseTest, ASpeedJumpIsAParameterErrorNamingThePhase)
{
    const std::string jump =
        "Speed change or distance without motion time: give the phase a motion time or "
        "delete it.";
    // The general parameter error line comes first, then one block for each phase that jumps.
    const std::string named2 = kParameterError + "\r\nPhase 2: \t " + jump;
    const struct
    {
        const char* what;
        std::vector<CRouteParameter> cycle;
        std::string report;
        std::vector<std::vector<std::int32_t>> codes;
    } cases[] = {
        {"-0.6 m/s to rest and back",
         {Accelerate(-0.6f), Timeless(0), Brake(-0.6f), Dwell(200)},
         named2,
         {{0}, {ERR_SPEED_JUMP}, {0}, {0}}},
        {"10 mm at 1 m/s",
         {Accelerate(1), Timeless(1, 10), Brake(1)},
         named2,
         {{0}, {ERR_SPEED_JUMP}, {0}}},
        {"from rest to 1 m/s",
         {Timeless(1), Brake(1), Dwell(200)},
         kParameterError + "\r\nPhase 1: \t " + jump,
         {{ERR_SPEED_JUMP}, {0}, {0}}},
        {"from 1 m/s to -1 m/s",
         {Accelerate(1), Timeless(-1, 0, 1), Brake(-1)},
         named2,
         {{0}, {ERR_SPEED_SIGN, ERR_SPEED_JUMP}, {0}}},
        // The third phase starts from the 1 m/s of the first: the second,
        // without time, hands on no speed.
        {"two jumps, each named",
         {Accelerate(1), Timeless(0), Timeless(1), Brake(1), Dwell(200), Timeless(0.5f)},
         named2 + "\r\nPhase 6: \t " + jump,
         {{0}, {ERR_SPEED_JUMP}, {ERR_NO_MOTION_TIME}, {0}, {0}, {ERR_SPEED_JUMP}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every jump ends in a parameter error named in the report, with the jump code on its
        // phase. Where the sign also flips, that code follows ERR_SPEED_SIGN.
        const SOutcome outcome = Evaluate(c.cycle);
        EXPECT_EQ(outcome.status, STATUS_PARAMETER_ERROR);
        EXPECT_EQ(outcome.shownStatus, std::vector<std::string>{STATUS_PARAMETER_ERROR});
        EXPECT_EQ(outcome.report, c.report);
        EXPECT_EQ(outcome.codes, c.codes);
    }

    // The plain stop-and-go cycle is the reference for the zero-length dwells below.
    const SOutcome plain = Evaluate(StopAndGo());
    const struct
    {
        const char* what;
        std::vector<CRouteParameter> cycle;
        std::size_t at;
    } dwells[] = {
        {"at 1 m/s", {Accelerate(1), Timeless(1), Brake(1), Dwell(200)}, 1},
        {"at 1 m/s, said to start at rest",
         {Accelerate(1), Timeless(1, 0, 0), Brake(1), Dwell(200)},
         1},
        {"at rest, said to start at 1 m/s",
         {Accelerate(1), Brake(1), Timeless(0, 0, 1), Dwell(200)},
         2},
    };
    for (const auto& d : dwells) {
        SCOPED_TRACE(d.what);
        // A timeless phase that starts and ends at the speed around it is only a dwell of zero
        // length. The test expects status OK, an empty report, the plain figures, and
        // ERR_NO_MOTION_TIME on that phase alone.
        SOutcome outcome = Evaluate(d.cycle);
        EXPECT_EQ(outcome.status, STATUS_OK);
        EXPECT_EQ(outcome.report, "");
        EXPECT_EQ(outcome.fields, plain.fields);
        EXPECT_EQ(outcome.codes[d.at], std::vector<std::int32_t>{ERR_NO_MOTION_TIME});
        outcome.codes.erase(outcome.codes.begin() + std::ptrdiff_t(d.at));
        EXPECT_EQ(outcome.codes, plain.codes);
    }
}

TEST(ReportBuilder, ApplyPhaseCopiesTheMotionOnly)
{
    CRouteParameter phase;
    phase.Distance = 1;
    phase.MotionTime = 2;
    phase.MaxSpeed = 3;
    phase.PreviousSpeed = 4;
    phase.Acceleration = 5;
    phase.AccelerationTime = 6;
    phase.Force = 7;
    CCalculationParameter calc;
    // ApplyPhase is static and takes the six motion fields: AccelerationTime lands in AccelTime,
    // and Force is not copied to PhaseForce.
    CReportBuilder::ApplyPhase(phase, calc);
    EXPECT_EQ(calc.Distance, 1);
    EXPECT_EQ(calc.MotionTime, 2);
    EXPECT_EQ(calc.MaxSpeed, 3);
    EXPECT_EQ(calc.PreviousSpeed, 4);
    EXPECT_EQ(calc.Acceleration, 5);
    EXPECT_EQ(calc.AccelTime, 6);
    EXPECT_EQ(calc.PhaseForce, 0);
}

} // namespace
