#pragma once
// The calculation engine: the physics of one move and of a cycle of moves,
// carried from the mechanism through pulley stage and gearbox to the motor,
// and the checks of motor and gearbox against the results.

#include "catalogue/MotorData.h"
#include "engine/ErrorList.h"
#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"

#include <utility>
#include <vector>

namespace Veltrano::Torvana {

// The records of one drive, owned by the caller, handed to every engine
// operation. Gearbox and Pulley are the active stages: a default-constructed
// record (ratio 1, efficiency 100 %, no inertia) stands in for a stage that is
// switched off, so the formulas never special-case a missing stage.
struct CDriveRecords
{
    CBallScrewParameter& BallScrew;
    CCalculationParameter& Calculation;
    // The same move computed without the gearbox stage; the gearbox checks
    // read the gearbox output side from it.
    CCalculationParameter& DirectDrive;
    CConveyorParameter& Conveyor;
    MotorData& Motor;
    CGearboxParameter& Gearbox;
    CPulleyParameter& Pulley;
    std::vector<CRouteParameter>& Phases;
    CErrorList& Errors;
    CSteeringRackParameter& SteeringRack;
};

// What the gearbox carried in the last cycle with the gearbox switched on, to
// set against its three limits.
struct CGearboxLoads
{
    float MaxTorque = 0.0f; // Nm at the output, against MaxTorque
    // rpm at the input, the motor's highest speed, against MaxInputRevs. (The
    // speed check itself compares the output speed, as it always has.)
    float InputRevs = 0.0f;
    float EffectiveTorque = 0.0f; // Nm at the output, against RatedLoadTorque
};

// How a cycle takes its phases. A phase starts from the speed at which the
// nearest earlier phase that takes time ended (from rest if there is none):
// a phase without time hands on no speed of its own.
struct CCyclePhases
{
    enum ERole : unsigned char
    {
        Timed,     // takes time: a move or a dwell
        Empty,     // no time, no distance and the speed it starts from
        SpeedJump, // no time, yet a distance or another speed than it starts from
    };

    static CCyclePhases Of(const std::vector<CRouteParameter>& phases);

    // A dwell of zero length among phases that take time changes nothing:
    // the cycle runs as if it were not there. Where no phase takes time there
    // is no cycle to leave it out of, and the cycle cannot be judged at all.
    bool LeftOut(std::size_t phase) const { return HasTime && Roles[phase] == Empty; }
    bool Jumps(std::size_t phase) const { return Roles[phase] == SpeedJump; }

    std::vector<ERole> Roles; // one per phase
    bool HasTime = false;
    // The phase that carries the messages of the cycle as a whole (the
    // gearbox checks): the first that takes time, else the first.
    std::size_t MessagePhase = 0;
};

// Told about every phase as the cycle calculates it, so that a front end can
// show what the cycle is made of without calculating it a second time.
class ICycleObserver
{
public:
    virtual ~ICycleObserver() = default;
    virtual void OnCycleStarted(const CDriveRecords& records) = 0;
    // records.Calculation holds the phase's move results.
    virtual void OnPhaseCalculated(const CDriveRecords& records, const CRouteParameter& phase) = 0;
    // A phase the cycle leaves out (CCyclePhases::LeftOut) in its place among
    // the others; the records hold nothing of it.
    virtual void OnPhaseLeftOut(const CRouteParameter& phase) = 0;
    // Not called when a phase with a parameter error stops the cycle.
    virtual void OnCycleFinished(float effectiveTorque,
                                 const CCalculationParameter& calculation) = 0;
};

// The centre distance of a belt drive against its wheels' mean diameter.
// Wheels closer than 1.2 mean diameters cannot be mounted: the pulley stage
// raises a distance below 1.199 of them to 1.2. A distance typed below 1.19
// of them is refused with a message first; between the two it is raised
// without one, as a rounding of the typed value.
inline constexpr float kPulleySpacingRefusedBelow = 1.19f;
inline constexpr float kPulleySpacingRaisedBelow = 1.199f;
inline constexpr float kPulleySpacingRaisedTo = 1.2f;

// A typed centre distance that is refused: the first wheel has a diameter
// and the distance is below kPulleySpacingRefusedBelow mean diameters.
inline bool PulleySpacingRefused(const CPulleyParameter& p)
{
    return p.Wheel1Diameter > 0 &&
           (p.Wheel1Diameter + p.Wheel2Diameter) * 0.5f * kPulleySpacingRefusedBelow > p.Spacing;
}

class CDriveCalculator
{
public:
    // One move from the motion inputs of the calculation record: results into
    // the calculation and direct-drive records, messages into the error list,
    // the status text into Motor.SelectionResult.
    void CalculateMove(const CDriveRecords& records);
    // Geometry, inertia, belt speed and belt force of the pulley stage; false
    // (results cleared) when its inputs are incomplete.
    bool CalculatePulley(const CDriveRecords& records);
    // Runs every phase as a move and returns the motor's effective torque over
    // the cycle. The calculation record gets back its inputs and per-move
    // results except the cycle maxima and mean speeds. A cycle without motion
    // time has an effective torque and a mean speed of 0.
    float CalculateCycle(const CDriveRecords& records);
    // Folds the phases' messages and the effective torque check into
    // Motor.SelectionResult after a single-move calculation.
    void UpdateCycleStatus(const CDriveRecords& records);
    static void ClearResults(CCalculationParameter& calculation,
                             CCalculationParameter& directDrive);
    // The largest acceleration of a ramp whose mean acceleration is
    // acceleration when the acceleration rises and falls linearly over the
    // share jerkPercent (0 ... 100 %) of the ramp time: up to twice the mean.
    static float PeakAcceleration(float acceleration, float jerkPercent);
    // A speed at the mechanism shaft (rpm) carried to the motor shaft through
    // the stages that are switched on.
    static float MotorShaftRevs(const CDriveRecords& records, float loadRevs);
    // The motion inputs of the calculation record describe a standstill: no
    // motion time, or no speed before and after, or no speed after and no
    // acceleration time.
    static bool IsStandstill(const CCalculationParameter& calculation);
    // The motor speeds (rpm) at the start and the end of the move just
    // calculated, in the order the motion passes them; 0 for a standstill.
    static std::pair<float, float> MoveMotorRevs(const CDriveRecords& records);
    // The gearbox ratio that brings the inertia ratio of the move just
    // calculated to 5 or below (Needed: the smallest such ratio, rounded up
    // to 0.001), and the largest gearbox ratio the motor's rated speed allows
    // at the cycle's highest load speed (Largest: the cycle's MaxGearRatio,
    // which counts the pulley stage too, less that stage). Needed is 0 when
    // no ratio up to Largest does it, the gearbox's own inertia being too
    // large or the speed too high.
    struct CInertiaGearRatio
    {
        float Needed = 0.0f;
        float Largest = 0.0f;
    };
    static CInertiaGearRatio GearRatioForInertiaLimit(const CDriveRecords& records);

    bool InCycle() const { return m_inCycle; }
    // Every later cycle reports to observer (nullptr: none); not owned.
    void SetCycleObserver(ICycleObserver* observer) { m_observer = observer; }
    const CGearboxLoads& GearboxLoads() const { return m_gearboxLoads; }

private:
    bool m_inCycle = false;
    ICycleObserver* m_observer = nullptr;
    CGearboxLoads m_gearboxLoads;
};

} // namespace Veltrano::Torvana
