#include "project/CycleExport.h"

#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

struct SOpened
{
    CProjectModel Model;
    CResultCapture Fields;
    STorqueProfile Profile;
};

// Opens an example as every front end does, with the profile recorded.
void OpenExample(const std::string& name, SOpened& opened)
{
    IMotorManager& catalogue = *IMotorManager::Instance();
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    opened.Model.Calculation.DefaultEfficiency = 90;
    opened.Model.Calculation.DefaultFrictionCoeff = 0.3f;
    CDriveCalculator calculator;
    CTorqueProfileRecorder recorder;
    CTorqueProfileScope scope(calculator, recorder);
    CReportBuilder report(calculator, opened.Fields);
    ASSERT_TRUE(OpenProject(std::string(TORVANA_EXAMPLES_DIR "/") + name, opened.Model, calculator,
                            report, catalogue, 0));
    opened.Profile = recorder.Profile();
}

std::vector<std::string> SplitLine(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

float Cell(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

const char* const kExamples[] = {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml",
                                 "rack_pulley.xml"};

} // namespace

// The profile holds the numbers behind the report's figures: its largest
// torque is "Max. torque", the root mean square of its steps over time is
// "Eff. torque over cycle", and its steps follow the phase table.
TEST(TorqueProfile, MatchesTheReportOfEveryExample)
{
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        SOpened opened;
        OpenExample(example, opened);
        const STorqueProfile& profile = opened.Profile;
        const std::vector<CRouteParameter>& phases = opened.Model.Phases;
        ASSERT_TRUE(profile.Complete);
        ASSERT_EQ(profile.Phases.size(), phases.size());

        double time = 0;
        double squareSum = 0;
        float largest = 0;
        for (std::size_t i = 0; i < phases.size(); ++i) {
            const STorquePhase& step = profile.Phases[i];
            EXPECT_DOUBLE_EQ(step.StartMs, time) << i;
            time += phases[i].MotionTime;
            EXPECT_DOUBLE_EQ(step.EndMs, time) << i;
            squareSum += double(step.MoveTorque) * step.MoveTorque * (step.EndMs - step.StartMs);
            largest = std::max(largest, std::fabs(step.TotalTorque));
        }
        const auto& fields = opened.Fields.Fields();
        EXPECT_EQ(FormatResult(largest), fields.at(FieldMaxTorque));
        EXPECT_EQ(FormatResult(profile.MaxTotalTorque), fields.at(FieldMaxTorque));
        EXPECT_EQ(FormatResult(float(std::sqrt(squareSum / time))),
                  fields.at(FieldEffectiveTorque));
        EXPECT_EQ(FormatResult(profile.EffectiveTorque), fields.at(FieldEffectiveTorque));
        EXPECT_EQ(FormatResult(profile.MeanRevs), fields.at(FieldMeanMotorRevs));
        EXPECT_EQ(FormatResult(profile.MaxRevs()), fields.at(FieldMotorRevs));
        EXPECT_EQ(profile.RatedLoadTorque, opened.Model.Motor.RatedLoadTorque);
        EXPECT_EQ(profile.MaxLoadTorque, opened.Model.Motor.MaxLoadTorque);
        EXPECT_EQ(profile.RatedRevs, opened.Model.Motor.RatedRevs);
    }
}

TEST(CycleCsv, ReadsBackAsThePhasesAndTheirResults)
{
    for (const char* example : kExamples) {
        SCOPED_TRACE(example);
        SOpened opened;
        OpenExample(example, opened);
        const std::vector<CRouteParameter>& phases = opened.Model.Phases;
        std::istringstream csv(CycleCsv(phases, opened.Profile));

        std::string line;
        ASSERT_TRUE(std::getline(csv, line));
        const std::vector<std::string> header = SplitLine(line);
        ASSERT_EQ(header.size(), std::size(kCycleCsvColumns));
        EXPECT_EQ(header.front(), "phase");

        std::size_t row = 0;
        while (std::getline(csv, line)) {
            ASSERT_LT(row, phases.size());
            const std::vector<std::string> cells = SplitLine(line);
            ASSERT_EQ(cells.size(), header.size()) << line;
            const CRouteParameter& phase = phases[row];
            const STorquePhase& step = opened.Profile.Phases[row];
            EXPECT_EQ(cells[0], std::to_string(row + 1));
            // No example has jerk: the peak acceleration is the mean.
            const float expected[] = {phase.PreviousSpeed, phase.MaxSpeed,     phase.MotionTime,
                                      phase.Distance,      phase.Acceleration, phase.JerkPercent,
                                      phase.Acceleration,  phase.Force,        float(step.StartMs),
                                      float(step.EndMs),   step.StartRevs,     step.EndRevs,
                                      step.MoveTorque,     step.TotalTorque};
            for (std::size_t column = 0; column < std::size(expected); ++column)
                EXPECT_EQ(Cell(cells[column + 1]), expected[column]) << row << ' ' << column;
            ++row;
        }
        EXPECT_EQ(row, phases.size());
    }
}

TEST(CycleCsv, EdgeCases)
{
    CRouteParameter reached;
    reached.MaxSpeed = 0.125f;
    reached.MotionTime = 1e-3f;
    reached.Errors = {ErrorEntry{0}, ErrorEntry{6, true, 3000, 3100}, ErrorEntry{16}};
    CRouteParameter jerky;
    jerky.MaxSpeed = 0.5f;
    jerky.MotionTime = 200;
    jerky.Distance = 50;
    jerky.Acceleration = 2.5f;
    jerky.JerkPercent = 100;
    CRouteParameter stopped;
    stopped.Errors = {ErrorEntry{10}};
    STorqueProfile profile;
    profile.Phases.push_back(STorquePhase{0, 1e-3, -1.5f, 2.5f, 0, 7});

    struct SCase
    {
        const char* Name;
        std::vector<CRouteParameter> Phases;
        std::vector<std::string> Lines; // after the header
    };
    const SCase cases[] = {
        {"no phase, header only", {}, {}},
        {"codes other than 0, small numbers in full",
         {reached},
         {"1,0,0.125,0.00100000005,0,0,0,0,0,0,0.001,0,7,-1.5,2.5,6 16"}},
        {"a phase the cycle did not reach has empty results",
         {reached, stopped},
         {"1,0,0.125,0.00100000005,0,0,0,0,0,0,0.001,0,7,-1.5,2.5,6 16",
          "2,0,0,0,0,0,0,0,0,,,,,,,10"}},
        // Jerk over the whole ramp doubles the peak acceleration.
        {"a ramp with jerk, its share and its peak acceleration",
         {jerky},
         {"1,0,0.5,200,50,2.5,100,5,0,0,0.001,0,7,-1.5,2.5,"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::istringstream csv(CycleCsv(c.Phases, profile));
        std::string line;
        ASSERT_TRUE(std::getline(csv, line));
        std::vector<std::string> lines;
        while (std::getline(csv, line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.Lines);
    }
}
