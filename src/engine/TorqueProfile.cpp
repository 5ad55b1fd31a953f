#include "engine/TorqueProfile.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Veltrano::Torvana {

float STorqueProfile::MaxRevs() const
{
    float revs = 0;
    for (const STorquePhase& phase : Phases)
        revs = std::max({revs, std::fabs(phase.StartRevs), std::fabs(phase.EndRevs)});
    return revs;
}

void CTorqueProfileRecorder::OnCycleStarted(const CDriveRecords& records)
{
    m_profile = STorqueProfile();
    m_profile.Phases.reserve(records.Phases.size());
    m_profile.RatedLoadTorque = records.Motor.RatedLoadTorque;
    m_profile.MaxLoadTorque = records.Motor.MaxLoadTorque;
    m_profile.RatedRevs = records.Motor.RatedRevs;
}

void CTorqueProfileRecorder::OnPhaseCalculated(const CDriveRecords& records,
                                               const CRouteParameter& phase)
{
    const CCalculationParameter& c = records.Calculation;
    STorquePhase step;
    step.StartMs = m_profile.CycleMs();
    // Times in double, so that a long cycle of short phases keeps its steps
    // where the phase table puts them.
    step.EndMs = step.StartMs + static_cast<double>(phase.MotionTime);
    step.MoveTorque = c.MoveTorque;
    step.TotalTorque = c.TotalTorque;
    std::tie(step.StartRevs, step.EndRevs) = CDriveCalculator::MoveMotorRevs(records);
    // Without jerk the torque is constant over the phase; its square root
    // taken back would differ from it in the last digit.
    if (phase.JerkPercent > 0.0f && phase.MotionTime > 0.0f)
        step.RmsTorque = std::sqrt(c.SquaredTorqueTime / (phase.MotionTime / 1000.0f));
    else
        step.RmsTorque = std::fabs(c.MoveTorque);
    m_profile.Phases.push_back(step);
}

// Keeps the steps in line with the phases: a step of no time, at rest and
// without torque, that raises no maximum and stays within every curve.
void CTorqueProfileRecorder::OnPhaseLeftOut(const CRouteParameter&)
{
    STorquePhase step;
    step.StartMs = m_profile.CycleMs();
    step.EndMs = step.StartMs;
    m_profile.Phases.push_back(step);
}

void CTorqueProfileRecorder::OnCycleFinished(float effectiveTorque,
                                             const CCalculationParameter& calculation)
{
    m_profile.Complete = true;
    m_profile.EffectiveTorque = effectiveTorque;
    m_profile.MeanRevs = calculation.MeanMotorRevs;
    m_profile.MaxTotalTorque = calculation.MaxTotalTorque;
}

} // namespace Veltrano::Torvana
