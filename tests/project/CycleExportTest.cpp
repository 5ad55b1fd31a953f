/*
 * Opens each example project with a recorder attached to the drive calculator and compares the
 * recorded torque profile with the report fields filled by the same calculation. The test rebuilds
 * the peak torque and the time-weighted root mean square from the profile's steps. It expects step
 * times to chain from 0 through the project's motion times, and the profile's own totals and motor
 * data to agree with the report and the model.
 */
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    // OpenProject takes the catalogue, so it is loaded before opening.
    ASSERT_TRUE(catalogue.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    // Fixed defaults of 90 and 0.3 are set before opening, so every example is calculated with the
    // same values.
    opened.Model.Calculation.DefaultEfficiency = 90;
    opened.Model.Calculation.DefaultFrictionCoeff = 0.3f;
    CDriveCalculator calculator;
    CTorqueProfileRecorder recorder;
    // The scope links the recorder to the calculator while OpenProject runs, and the profile is
    // read afterwards while the recorder is still alive.
    CTorqueProfileScope scope(calculator, recorder);
    CReportBuilder report(calculator, opened.Fields);
    ASSERT_TRUE(OpenProject(std::string(TORVANA_EXAMPLES_DIR "/") + name, opened.Model, calculator,
                            report, catalogue, 0));
    opened.Profile = recorder.Profile();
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
            // Each step adds torque squared times its duration; dividing by the total time and
            // taking the root gives the effective torque. For example, 2 for 100 ms then 0 for 300
            // ms gives sqrt(400 / 400) = 1.
            squareSum += double(step.MoveTorque) * step.MoveTorque * (step.EndMs - step.StartMs);
            // The peak uses TotalTorque by magnitude, while the effective value uses MoveTorque.
            largest = std::max(largest, std::fabs(step.TotalTorque));
        }
        const auto& fields = opened.Fields.Fields();
        // Values are compared as formatted text, so float differences below display precision do
        // not fail the test.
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
