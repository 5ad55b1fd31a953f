#pragma once
// What the motor delivers over the cycle, phase by phase, as the cycle
// calculation found it: recorded while the engine runs the cycle, so that a
// diagram, an export or a test sees the very numbers behind the effective
// torque and never a second calculation of them.

#include "engine/DriveCalculator.h"

#include <vector>

namespace Veltrano::Torvana {

// One phase of the cycle. A phase is one move from its start to its end speed;
// the acceleration, constant-speed and braking parts of a motion are phases of
// their own.
struct STorquePhase
{
    double StartMs = 0; // from the start of the cycle
    double EndMs = 0;
    // The mean torque the motor delivers over the phase (Nm, signed).
    float MoveTorque = 0;
    // The torque at the phase's peak acceleration (Nm, signed), the one "Max.
    // torque" is the largest magnitude of; differs from MoveTorque only on a
    // ramp with jerk.
    float TotalTorque = 0;
    float StartRevs = 0; // rpm at the motor at the start of the phase
    float EndRevs = 0;   // rpm at the motor at its end
    // Nm, root mean square of the torque over the phase: |MoveTorque| where
    // the ramp has no jerk, a little above it where it has; 0 without time.
    float RmsTorque = 0;
};

struct STorqueProfile
{
    std::vector<STorquePhase> Phases;
    // False when a phase with a parameter error stopped the cycle; the phases
    // before it are kept, the cycle figures are 0.
    bool Complete = false;
    // Nm, root mean square of the motor torque over time: of MoveTorque where
    // no ramp has jerk, a little above it where one has.
    float EffectiveTorque = 0;
    float MeanRevs = 0;       // rpm at the motor, time-weighted
    float MaxTotalTorque = 0; // Nm, largest |TotalTorque|
    // The motor's limits.
    float RatedLoadTorque = 0;
    float MaxLoadTorque = 0;
    float RatedRevs = 0;

    double CycleMs() const { return Phases.empty() ? 0.0 : Phases.back().EndMs; }
    // The largest speed at the motor of any phase (its start or end).
    float MaxRevs() const;
};

// Keeps the profile of the last cycle the calculator ran while attached.
class CTorqueProfileRecorder final : public ICycleObserver
{
public:
    void OnCycleStarted(const CDriveRecords& records) override;
    void OnPhaseCalculated(const CDriveRecords& records, const CRouteParameter& phase) override;
    void OnPhaseLeftOut(const CRouteParameter& phase) override;
    void OnCycleFinished(float effectiveTorque, const CCalculationParameter& calculation) override;

    const STorqueProfile& Profile() const { return m_profile; }

private:
    STorqueProfile m_profile;
};

// Attaches a recorder to a calculator for one scope.
class CTorqueProfileScope
{
public:
    CTorqueProfileScope(CDriveCalculator& calculator, CTorqueProfileRecorder& recorder)
        : m_calculator(calculator)
    {
        m_calculator.SetCycleObserver(&recorder);
    }
    ~CTorqueProfileScope() { m_calculator.SetCycleObserver(nullptr); }
    CTorqueProfileScope(const CTorqueProfileScope&) = delete;
    CTorqueProfileScope& operator=(const CTorqueProfileScope&) = delete;

private:
    CDriveCalculator& m_calculator;
};

} // namespace Veltrano::Torvana
