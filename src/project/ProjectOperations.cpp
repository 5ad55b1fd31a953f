#include "project/ProjectOperations.h"

#include "engine/ReportBuilder.h"
#include "engine/ResultFields.h"
#include "persistence/PersistXML.h"
#include "project/CycleOperations.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <locale.h>
#include <utility>

namespace Veltrano::Torvana {

namespace {

// Angles are held in radians; the engine's 2 pi.
constexpr float kFullTurn = 6.283185f;

// The shortest text that reads back as the same float, as the file writer
// writes numbers.
std::string NumberText(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Calls visit(id, value) for every float member of a record.
template <class TVisit> void ForEachFloat(Common::IPropertyContainer& record, TVisit visit)
{
    const int count = record.GetCount();
    for (int i = 0; i < count; ++i) {
        const int id = record.GetIdAt(i);
        Common::CAny value;
        if (!record.GetValue(id, value))
            continue;
        if (const float* number = Common::AnyCast<float>(&value))
            visit(id, *number);
    }
}

// Replaces value when it fails the test, and tells repairs.
class CClamp
{
public:
    CClamp(CRepairList* repairs, std::string element)
        : m_Repairs(repairs), m_Element(std::move(element))
    {}

    void Replace(float& value, float replacement, const char* attribute)
    {
        if (m_Repairs != nullptr)
            m_Repairs->push_back(
                {m_Element, attribute, NumberText(value), NumberText(replacement)});
        value = replacement;
    }
    // Written as negated ranges so that a NaN read from a file is replaced too.
    void Efficiency(float& value, float fallback, const char* attribute = "Efficiency")
    {
        if (!(value > 0.0f && value <= 100.0f))
            Replace(value, fallback, attribute);
    }
    void Friction(float& value, float fallback)
    {
        if (!(value >= 0.0f && value <= 1.0f))
            Replace(value, fallback, "FrictionCoeff");
    }
    void Angle(float& value)
    {
        if (!(value >= 0.0f && value <= kFullTurn))
            Replace(value, 0.0f, "Angle");
    }
    void Finite(float& value, const char* attribute)
    {
        if (!std::isfinite(value))
            Replace(value, 0.0f, attribute);
    }
    void FiniteMagnitude(float& value, const char* attribute)
    {
        if (!std::isfinite(value))
            Replace(value, 0.0f, attribute);
        else if (value < 0.0f)
            Replace(value, -value, attribute);
    }

    // Every number of a record that is not finite becomes 0, so that the
    // engine never computes with it. The efficiency, friction coefficient and
    // angle are left to their clamps, which put their defaults in place of a
    // value that is not finite (a friction coefficient of 0 would pass).
    void FiniteRecord(Common::IPropertyContainer& record)
    {
        ForEachFloat(record, [&](int id, float number) {
            const Common::IProperty* property = record.GetProperty(id);
            if (std::isfinite(number) || property == nullptr)
                return;
            const std::string& key = property->GetKey();
            if (key == "Efficiency" || key == "FrictionCoeff" || key == "Angle")
                return;
            if (m_Repairs != nullptr)
                m_Repairs->push_back({m_Element, key, NumberText(number), "0"});
            record.SetValue(id, Common::CAny(0.0f));
        });
    }

private:
    CRepairList* m_Repairs;
    std::string m_Element;
};

// Every result of a calculation record and the flags its evaluation sets, so
// that an evaluation starts from the inputs alone.
void ClearCalculationResults(CCalculationParameter& c)
{
    for (float* result : {&c.LoadRevsStart,       &c.LoadRevs,
                          &c.GearRatioLimit,      &c.LoadFrictionTorque,
                          &c.TotalTorque,         &c.LoadInertia,
                          &c.DeltaOmega,          &c.AngularAcceleration,
                          &c.AccelTorque,         &c.FrictionTorque,
                          &c.SquaredTorqueTime,   &c.MoveTorque,
                          &c.HoldingTorque,       &c.LiftTorque,
                          &c.LowerTorque,         &c.ReflectedInertia,
                          &c.InertiaRatio,        &c.MotorRevs,
                          &c.GearOutputRevs,      &c.PulleyOutputRevs,
                          &c.MechanicalPower,     &c.MaxBeltSpeed,
                          &c.MaxBeltForce,        &c.MaxGearRatio,
                          &c.MaxAccelTorque,      &c.MaxFrictionTorque,
                          &c.MaxTotalTorque,      &c.MaxLiftTorque,
                          &c.MaxMotorRevs,        &c.MaxGearOutputRevs,
                          &c.MaxPulleyOutputRevs, &c.MeanMotorRevs,
                          &c.MeanMotorRevsShown,  &c.EffectiveTorque})
        *result = 0.0f;
    c.EffTorqueExceeded = false;
    c.NotOptimal = false;
    c.ParameterErrorFlag = false;
    c.ReportGearMaxTorque = false;
    c.ReportGearRatedTorque = false;
    c.ReportGearInputRevs = false;
}

// The quotient as a ratio, with 1 for a missing divisor or a result that is no
// usable ratio.
float RatioOf(float numerator, float denominator)
{
    if (!(denominator > 0.0f))
        return 1.0f;
    const float ratio = numerator / denominator;
    return ratio > 0.0f && std::isfinite(ratio) ? ratio : 1.0f;
}

// A wheel derived from the other and the ratio; 0, as for a wheel not yet
// entered, where the quotient or product is no number (a ratio of 0, or
// values at the ends of the float range), which the file could not hold.
float DerivedWheel(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// The six quantities of a phase's motion that the completion relates.
struct CMotion
{
    float MaxSpeed;
    float Distance;
    float MotionTime;
    float Acceleration;
    float AccelTime;
    float PreviousSpeed;

    // The members one by one; they are separate objects, so no pointer walks
    // from one to the next.
    std::array<float*, 6> Members()
    {
        return {&MaxSpeed, &Distance, &MotionTime, &Acceleration, &AccelTime, &PreviousSpeed};
    }
    std::array<float, 6> Values() const
    {
        return {MaxSpeed, Distance, MotionTime, Acceleration, AccelTime, PreviousSpeed};
    }
};

CMotion MotionOf(const CRouteParameter& phase)
{
    return {phase.MaxSpeed,     phase.Distance,         phase.MotionTime,
            phase.Acceleration, phase.AccelerationTime, phase.PreviousSpeed};
}

void SetMotion(CRouteParameter& phase, const CMotion& motion)
{
    phase.MaxSpeed = motion.MaxSpeed;
    phase.Distance = motion.Distance;
    phase.MotionTime = motion.MotionTime;
    phase.Acceleration = motion.Acceleration;
    phase.AccelerationTime = motion.AccelTime;
    phase.PreviousSpeed = motion.PreviousSpeed;
}

// Equal as the file writes them: 0 and -0 are different texts.
bool SameBits(const CMotion& a, const CMotion& b)
{
    return std::memcmp(&a, &b, sizeof(CMotion)) == 0;
}

// Equal but for the six digits of a file and the arithmetic on them.
bool Agrees(float a, float b)
{
    return std::fabs(a - b) <= 1e-4f * std::fmax(std::fabs(a), std::fabs(b));
}

// What opening accepts of a phase without a repair: every value finite, and
// no negative time, distance or acceleration.
bool IsUsableMotion(const CMotion& motion)
{
    const std::array<float, 6> values = motion.Values();
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); }) &&
           !(motion.Distance < 0.0f || motion.MotionTime < 0.0f || motion.Acceleration < 0.0f ||
             motion.AccelTime < 0.0f);
}

// Each value as a project file holds it: written with six significant digits
// and read back.
CMotion AsSaved(CMotion motion)
{
    for (float* value : motion.Members())
        *value = Common::FloatAsWritten(*value);
    return motion;
}

// One pass of the move completion, as if the phase's motion time had just
// been entered.
CMotion CompleteOnce(const CMotion& motion, float force, CCalculationParameter& calculation,
                     CMoveCompletion& completion)
{
    calculation.MaxSpeed = motion.MaxSpeed;
    calculation.Distance = motion.Distance;
    calculation.MotionTime = motion.MotionTime;
    calculation.Acceleration = motion.Acceleration;
    calculation.AccelTime = motion.AccelTime;
    calculation.PreviousSpeed = motion.PreviousSpeed;
    calculation.PhaseForce = force;
    completion.CalledFromCycleGrid = true;
    completion.CompleteMove(calculation, MoveMaxSpeed, motion.MotionTime);
    completion.CalledFromCycleGrid = false;
    return {calculation.MaxSpeed,     calculation.Distance,  calculation.MotionTime,
            calculation.Acceleration, calculation.AccelTime, calculation.PreviousSpeed};
}

// The completion repeated until it changes nothing. One pass can leave a move
// that the next reads otherwise: with acceleration, time and speed given, the
// first derives the distance from acceleration and time, the second then has
// every quantity and derives distance and time from the speeds. A pass that
// yields a value that is not finite (a time of 1e-40 ms gives an infinite
// acceleration), or a negative time, distance or acceleration that opening
// would repair, leaves the phase as it was, as the cycle grid does.
CMotion CompleteFully(const CMotion& start, float force, CCalculationParameter& calculation,
                      CMoveCompletion& completion)
{
    CMotion motion = start;
    for (int pass = 0; pass < 8; ++pass) {
        const CMotion next = CompleteOnce(motion, force, calculation, completion);
        if (!IsUsableMotion(next))
            return start;
        if (SameBits(next, motion))
            break;
        motion = next;
    }
    return motion;
}

// A number written beyond the range of a float ("1e39") does not read, so its
// member kept the value it had; it stands for an infinite value.
bool IsFloatOverflow(const std::string& text)
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, classic);
    if (end == begin)
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0' && std::fabs(value) > static_cast<double>(FLT_MAX);
}

// The record a file element was read into, as the reader counts elements.
Common::IPropertyContainer* FileRecord(CProjectModel& model, const std::string& element,
                                       int ordinal)
{
    if (element == "Route")
        return ordinal >= 1 && static_cast<std::size_t>(ordinal) <= model.Phases.size()
                   ? &model.Phases[static_cast<std::size_t>(ordinal) - 1]
                   : nullptr;
    const std::pair<const char*, Common::IPropertyContainer*> records[] = {
        {"Calculation", &model.Calculation},   {"Gearbox", &model.UserGearbox},
        {"Pulley", &model.UserPulley},         {"Conveyor", &model.Conveyor},
        {"SteeringRack", &model.SteeringRack}, {"BallScrew", &model.BallScrew},
    };
    for (const auto& [name, record] : records)
        if (element == name)
            return record;
    return nullptr;
}

// Sets a float member to 0; false when the key names no float member.
bool ZeroFloatMember(Common::IPropertyContainer& record, const std::string& key)
{
    const int id = record.FindId(key);
    Common::CAny value;
    if (id < 0 || !record.GetValue(id, value) || Common::AnyCast<float>(&value) == nullptr)
        return false;
    return record.SetValue(id, Common::CAny(0.0f));
}

// Every finite float of a record as the file will hold it, so that what an
// opened project computes with is what it computes with once saved and
// opened again. Values that are not finite are the repairs' business.
bool TakeAsSaved(Common::IPropertyContainer& record)
{
    bool changed = false;
    ForEachFloat(record, [&](int id, float number) {
        if (!std::isfinite(number))
            return;
        const float read = Common::FloatAsWritten(number);
        if (std::memcmp(&read, &number, sizeof(float)) != 0)
            changed = record.SetValue(id, Common::CAny(read)) || changed;
    });
    return changed;
}

// Every record a file holds but the phases, as the file will hold it; true
// when a value changed.
bool TakeRecordsAsSaved(CProjectModel& model)
{
    bool changed = false;
    for (Common::IPropertyContainer* record : std::initializer_list<Common::IPropertyContainer*>{
             &model.Calculation, &model.UserGearbox, &model.UserPulley, &model.Conveyor,
             &model.SteeringRack, &model.BallScrew})
        changed = TakeAsSaved(*record) || changed;
    return changed;
}

// The values of every record but the phases that the calculation cannot use.
void ClampRecords(CProjectModel& model, CRepairList* repairs)
{
    const float efficiency = model.Calculation.DefaultEfficiency;
    const float friction = model.Calculation.DefaultFrictionCoeff;
    CClamp pulley(repairs, "Pulley");
    CClamp gearbox(repairs, "Gearbox");
    CClamp ballScrew(repairs, "BallScrew");
    CClamp conveyor(repairs, "Conveyor");
    CClamp rack(repairs, "SteeringRack");
    CClamp calculation(repairs, "Calculation");
    calculation.FiniteRecord(model.Calculation);
    gearbox.FiniteRecord(model.UserGearbox);
    pulley.FiniteRecord(model.UserPulley);
    conveyor.FiniteRecord(model.Conveyor);
    rack.FiniteRecord(model.SteeringRack);
    ballScrew.FiniteRecord(model.BallScrew);
    pulley.Efficiency(model.UserPulley.Efficiency, efficiency);
    gearbox.Efficiency(model.UserGearbox.Efficiency, efficiency);
    ballScrew.Efficiency(model.BallScrew.Efficiency, efficiency);
    ballScrew.Friction(model.BallScrew.FrictionCoeff, friction);
    conveyor.Friction(model.Conveyor.FrictionCoeff, friction);
    rack.Friction(model.SteeringRack.FrictionCoeff, friction);
    rack.Angle(model.SteeringRack.Angle);
    conveyor.Angle(model.Conveyor.Angle);
    ballScrew.Angle(model.BallScrew.Angle);
}

// The values of the phases that the calculation cannot use; each phase is
// named by its place in the list, as the file counts its elements.
void ClampPhases(std::vector<CRouteParameter>& phases, CRepairList* repairs)
{
    for (std::size_t i = 0; i < phases.size(); ++i) {
        CRouteParameter& phase = phases[i];
        CClamp route(repairs, "Route " + std::to_string(i + 1));
        route.Finite(phase.MaxSpeed, "MaxSpeed");
        route.Finite(phase.PreviousSpeed, "PreviousSpeed");
        route.Finite(phase.Force, "Force");
        route.FiniteMagnitude(phase.MotionTime, "MotionTime");
        route.FiniteMagnitude(phase.AccelerationTime, "AccelerationTime");
        route.FiniteMagnitude(phase.Distance, "Distance");
        route.FiniteMagnitude(phase.Acceleration, "Acceleration");
        route.Finite(phase.JerkPercent, "JerkPercent");
        if (phase.JerkPercent < 0.0f)
            route.Replace(phase.JerkPercent, 0.0f, "JerkPercent");
        else if (phase.JerkPercent > 100.0f)
            route.Replace(phase.JerkPercent, 100.0f, "JerkPercent");
    }
}

// What opening does to the phases it read, but for taking them as saved.
void RepairPhases(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation,
                  CRepairList* repairs)
{
    ClampPhases(phases, repairs);
    SplitRampsWithConstantSpeed(phases, repairs);
    SplitSignChanges(phases);
    CompletePhases(phases, calculation);
}

} // namespace

CGearboxParameter& CProjectModel::ActiveGearbox()
{
    return Calculation.Gearbox == ESwitch::On ? UserGearbox : NeutralGearbox;
}

CPulleyParameter& CProjectModel::ActivePulley()
{
    return Calculation.Pulley == ESwitch::On ? UserPulley : NeutralPulley;
}

CDriveRecords CProjectModel::DriveRecords()
{
    return {BallScrew,       Calculation,    DirectDrive, Conveyor, Motor,
            ActiveGearbox(), ActivePulley(), Phases,      Errors,   SteeringRack};
}

CProjectRecords CProjectModel::FileRecords()
{
    return {UserGearbox, UserPulley, Calculation, Conveyor, BallScrew, SteeringRack, Phases};
}

std::string FormatRepair(const CRepair& repair)
{
    return repair.Element + " " + repair.Attribute + ": read \"" + repair.ValueRead +
           "\", used \"" + repair.ValueUsed + "\"";
}

void SplitSignChanges(std::vector<CRouteParameter>& phases)
{
    // Built as a new list in one pass: inserting into the middle of the list
    // would move every later phase once per reversal.
    std::vector<CRouteParameter> split;
    split.reserve(phases.size());
    bool carry = false; // the previous phase was split: its end speed goes on
    float carriedSpeed = 0.0f;
    for (CRouteParameter& source : phases) {
        CRouteParameter phase = std::move(source);
        if (carry)
            phase.PreviousSpeed = carriedSpeed;
        carry = false;
        const float v = phase.MaxSpeed;
        const float p = phase.PreviousSpeed;
        const float change = std::fabs(v - p);
        if (v == 0.0f || p == 0.0f || !(change > std::fabs(v) && change > std::fabs(p))) {
            split.push_back(std::move(phase));
            continue;
        }

        const float share = std::fabs(p) / (std::fabs(p) + std::fabs(v));
        const float t1 = phase.MotionTime * share;
        const float s1 = phase.Distance * share;

        CRouteParameter toStandstill = phase;
        toStandstill.Distance = s1;
        toStandstill.MotionTime = t1;
        toStandstill.MaxSpeed = 0.0f;
        toStandstill.PreviousSpeed = p;
        toStandstill.AccelerationTime = t1;

        CRouteParameter& fromStandstill = phase;
        fromStandstill.Distance = phase.Distance - s1;
        fromStandstill.MotionTime = phase.MotionTime - t1;
        fromStandstill.MaxSpeed = v;
        fromStandstill.PreviousSpeed = 0.0f;
        fromStandstill.AccelerationTime = fromStandstill.MotionTime;

        split.push_back(std::move(toStandstill));
        split.push_back(std::move(fromStandstill));
        carry = true;
        carriedSpeed = v;
    }
    phases = std::move(split);
}

void SplitRampsWithConstantSpeed(std::vector<CRouteParameter>& phases, CRepairList* repairs)
{
    std::vector<CRouteParameter> split;
    split.reserve(phases.size());
    for (std::size_t i = 0; i < phases.size(); ++i) {
        CRouteParameter& phase = phases[i];
        const float t = phase.MotionTime;
        const float ta = phase.AccelerationTime;
        const float s = phase.Distance;
        const float v = phase.MaxSpeed;
        const float p = phase.PreviousSpeed;
        if (!(t > 0.0f && ta > 0.0f && ta < t) || Agrees(ta, t) || v == p || Reverses(v, p)) {
            split.push_back(std::move(phase));
            continue;
        }

        const float end = std::fabs(v);
        const float start = std::fabs(p);
        // The mean speed of the ramp; m/s times ms is mm.
        const float rampSpeed = (end + start) * 0.5f;
        const auto distance = [&](float rampTime, bool runFirst) {
            return rampSpeed * rampTime + (runFirst ? start : end) * (t - rampTime);
        };
        float rampTime = ta;
        bool runFirst = false;
        // Without a distance, the file's own ramp time and then the end
        // speed; with one, the order whose distance it is.
        if (s != 0.0f && !Agrees(s, distance(ta, false))) {
            if (Agrees(s, distance(ta, true))) {
                runFirst = true;
            } else {
                // No order agrees with the ramp time: the one ramp time that
                // keeps time, distance and both speeds. A distance beyond one
                // ramp over the whole time runs at the faster speed, a shorter
                // one at the slower.
                const float faster = std::fmax(end, start);
                const float slower = std::fmin(end, start);
                const bool atFaster = s > rampSpeed * t;
                const float derived = atFaster ? (faster * t - s) / (faster - rampSpeed)
                                               : (s - slower * t) / (rampSpeed - slower);
                // Where none does (more distance than the faster speed covers
                // in the time, or less than the slower), the file's ramp time
                // and the end speed keep the time; the distance gives way.
                if (std::isfinite(derived) && derived > 0.0f) {
                    rampTime = derived;
                    runFirst = atFaster == (start > end);
                }
            }
        }

        const std::string element = "Route " + std::to_string(i + 1);
        const float acceleration = phase.Acceleration;
        const auto tellRampReplaced = [&](float usedTime, float usedAcceleration) {
            if (repairs == nullptr)
                return;
            if (!Agrees(usedTime, ta))
                repairs->push_back({element, "AccelerationTime", Common::FloatToText(ta),
                                    Common::FloatToText(usedTime)});
            if (acceleration != 0.0f && !Agrees(usedAcceleration, acceleration))
                repairs->push_back({element, "Acceleration", Common::FloatToText(acceleration),
                                    Common::FloatToText(usedAcceleration)});
        };

        // The distance of one ramp over the whole time: only the ramp time
        // and the acceleration give way.
        if (rampTime >= t || Agrees(rampTime, t)) {
            phase.AccelerationTime = t;
            phase.Acceleration = std::fabs(v - p) / t * 1000.0f;
            tellRampReplaced(t, phase.Acceleration);
            split.push_back(std::move(phase));
            continue;
        }

        CRouteParameter ramp = phase;
        ramp.MotionTime = rampTime;
        ramp.AccelerationTime = rampTime;
        ramp.Distance = rampSpeed * rampTime;
        ramp.Acceleration = std::fabs(v - p) / rampTime * 1000.0f;
        CRouteParameter run = phase;
        run.MotionTime = t - rampTime;
        run.AccelerationTime = 0.0f;
        run.Acceleration = 0.0f;
        run.MaxSpeed = run.PreviousSpeed = runFirst ? p : v;
        run.Distance = std::fabs(run.MaxSpeed) * run.MotionTime;
        // The jerk shapes a ramp; the constant part has none.
        run.JerkPercent = 0.0f;
        if (!std::isfinite(ramp.Acceleration) || !std::isfinite(ramp.Distance) ||
            !std::isfinite(run.Distance)) {
            split.push_back(std::move(phase));
            continue;
        }
        CRouteParameter& first = runFirst ? run : ramp;
        CRouteParameter& second = runFirst ? ramp : run;
        if (repairs != nullptr) {
            repairs->push_back({element, "MotionTime", Common::FloatToText(t),
                                Common::FloatToText(first.MotionTime) + " + " +
                                    Common::FloatToText(second.MotionTime)});
            repairs->push_back({element, "Distance", Common::FloatToText(s),
                                Common::FloatToText(first.Distance) + " + " +
                                    Common::FloatToText(second.Distance)});
        }
        tellRampReplaced(rampTime, ramp.Acceleration);
        split.push_back(std::move(first));
        split.push_back(std::move(second));
    }
    phases = std::move(split);
}

void CompletePhases(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation)
{
    // The values come from the phases, not from fields of a window.
    CMoveCompletion completion;
    for (CRouteParameter& phase : phases)
        SetMotion(phase, CompleteFully(MotionOf(phase), phase.Force, calculation, completion));
}

void CompletePhasesAsSaved(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation)
{
    CMoveCompletion completion;
    for (CRouteParameter& phase : phases) {
        CMotion motion = MotionOf(phase);
        // Converges at the first or second pass for every move tried; the
        // bound only keeps a move that would not from holding up the opening.
        for (int pass = 0; pass < 8; ++pass) {
            const CMotion saved = AsSaved(motion);
            motion = CompleteFully(saved, phase.Force, calculation, completion);
            if (SameBits(AsSaved(motion), saved))
                break;
        }
        SetMotion(phase, motion);
    }
}

void ClampInvalidInputs(CProjectModel& model, CRepairList* repairs)
{
    ClampRecords(model, repairs);
    ClampPhases(model.Phases, repairs);
}

CPulleyInputFields ApplyPulleyInputMethod(CPulleyParameter& pulley)
{
    CPulleyInputFields fields;
    float& T1 = pulley.Wheel1Teeth;
    float& T2 = pulley.Wheel2Teeth;
    float& D1 = pulley.Wheel1Diameter;
    float& D2 = pulley.Wheel2Diameter;
    float& R = pulley.Ratio;

    if (pulley.Teeth1 == 1) {
        fields.Mode = CPulleyInputFields::ModeTeeth;
        fields.Teeth1 = true;
        if (pulley.Teeth2 == 1) {
            R = RatioOf(T2, T1);
            fields.Teeth2 = true;
        } else {
            T2 = DerivedWheel(R * T1);
            fields.Ratio = true;
        }
    } else if (pulley.Teeth2 == 1) {
        fields.Mode = CPulleyInputFields::ModeTeeth;
        T1 = DerivedWheel(T2 / R);
        fields.Ratio = true;
        fields.Teeth2 = true;
    } else if (pulley.Diameter1 == 1) {
        fields.Mode = CPulleyInputFields::ModeDiameter;
        pulley.EffectiveTeeth = 0.0f;
        fields.Diameter1 = true;
        if (pulley.Diameter2 == 1) {
            R = RatioOf(D2, D1);
            fields.Diameter2 = true;
        } else {
            D2 = DerivedWheel(D1 * R);
            fields.Ratio = true;
        }
    } else if (pulley.Diameter2 == 1) {
        fields.Mode = CPulleyInputFields::ModeDiameter;
        pulley.EffectiveTeeth = 0.0f;
        D1 = DerivedWheel(D2 / R);
        fields.Ratio = true;
        fields.Diameter2 = true;
    }
    return fields;
}

MotorListContent RefillMotorList(const IMotorManager& catalogue, CCalculationParameter& calculation,
                                 MotorData& motor)
{
    MotorListContent list =
        FilterMotorList(catalogue, calculation.MotorCurrent48V == ESwitch::On,
                        calculation.MotorCurrent230V == ESwitch::On,
                        calculation.MotorCurrent400V == ESwitch::On, calculation.MotorName);
    MotorParameterTable params;
    if (list.Selected >= 0) {
        calculation.MotorName = list.Names[static_cast<std::size_t>(list.Selected)];
        catalogue.GetMotor(calculation.MotorName, params);
    }
    ReadMotorData(params, motor);
    return list;
}

bool SelectMotor(CProjectModel& model, const IMotorManager& catalogue, const std::string& motorName)
{
    MotorParameterTable params;
    if (!motorName.empty()) {
        model.Calculation.MotorName = motorName;
        catalogue.GetMotor(motorName, params);
    }
    ReadMotorData(params, model.Motor);
    const bool brakeVariant = model.Motor.BrakeRotorInertia != 0.0f;
    if (!brakeVariant)
        model.Calculation.CheckBrake = ESwitch::Off;
    return brakeVariant;
}

void SwitchBrake(CProjectModel& model, bool on)
{
    model.Calculation.CheckBrake = ToSwitch(on && model.Motor.BrakeRotorInertia != 0.0f);
}

void SwitchPulley(CProjectModel& model, bool on)
{
    model.Calculation.Pulley = ToSwitch(on);
    if (!on)
        model.UserPulley.ClearResults();
}

ESwitch& SupplySwitch(CCalculationParameter& calculation, ESupplyVoltage voltage)
{
    switch (voltage) {
    case ESupplyVoltage::Volt48:
        return calculation.MotorCurrent48V;
    case ESupplyVoltage::Volt230:
        return calculation.MotorCurrent230V;
    case ESupplyVoltage::Volt400:
        break;
    }
    return calculation.MotorCurrent400V;
}

void KeepPhaseShowable(CProjectModel& model)
{
    if (model.Phases.empty())
        model.Phases.assign(1, CRouteParameter());
    if (model.PhaseIndex >= model.Phases.size())
        model.PhaseIndex = model.Phases.size() - 1;
}

void ReplaceCycle(CProjectModel& model, std::vector<CRouteParameter> phases, std::size_t phaseIndex)
{
    model.Phases = std::move(phases);
    // The completion's scratch space: the calculation record keeps the
    // motion of the phase shown.
    CCalculationParameter scratch = model.Calculation;
    TakePhasesAsOpened(model.Phases, scratch);
    model.PhaseIndex = phaseIndex;
    KeepPhaseShowable(model);
}

void LoadPhase(const std::vector<CRouteParameter>& phases, std::size_t index,
               CCalculationParameter& calculation)
{
    if (index >= phases.size())
        return;
    const CRouteParameter& phase = phases[index];
    calculation.MotionTime = phase.MotionTime;
    calculation.Distance = phase.Distance;
    calculation.MaxSpeed = phase.MaxSpeed;
    calculation.Acceleration = phase.Acceleration;
    calculation.AccelTime = phase.AccelerationTime;
    calculation.PhaseForce = phase.Force;
    calculation.JerkPercent = phase.JerkPercent;
    if (phase.MotionTime == 0.0f && phase.Distance == 0.0f && phase.MaxSpeed == 0.0f) {
        calculation.Acceleration = 0.0f;
        calculation.AccelTime = 0.0f;
    }
    calculation.PreviousSpeed = 0.0f;
    for (std::size_t i = index; i > 0; --i) {
        if (phases[i - 1].MotionTime != 0.0f) {
            calculation.PreviousSpeed = phases[i - 1].MaxSpeed;
            break;
        }
    }
}

void EvaluateCycle(CProjectModel& model, CDriveCalculator& calculator, CReportBuilder* report)
{
    model.Calculation.MaxBeltSpeed = 0.0f;
    model.Calculation.MaxBeltForce = 0.0f;
    model.Calculation.EffectiveTorque = calculator.CalculateCycle(model.DriveRecords());
    if (report != nullptr)
        report->ShowResults(model.Calculation);
    LoadPhase(model.Phases, model.PhaseIndex, model.Calculation);
}

bool ReadProject(const std::string& path, CProjectModel& model, CRepairList* repairs,
                 bool* versionChanged)
{
    model.Calculation.SetDefaults();
    model.Phases.clear();
    model.PhaseIndex = 0;
    bool changed = false;
    {
        Persistence::CUnreadValueLog unread;
        if (!LoadProject(path, model.FileRecords(), changed))
            return false;
        if (versionChanged != nullptr)
            *versionChanged = changed;
        for (const Persistence::CUnreadValue& value : unread.Values()) {
            std::string used = value.ValueKept;
            // An overflowing number is infinite, and infinite values become 0.
            Common::IPropertyContainer* record = FileRecord(model, value.Element, value.Ordinal);
            if (record != nullptr && IsFloatOverflow(value.Text) &&
                ZeroFloatMember(*record, value.Key))
                used = "0";
            if (repairs == nullptr)
                continue;
            const std::string element =
                value.Element == "Route" ? "Route " + std::to_string(value.Ordinal) : value.Element;
            repairs->push_back({element, value.Key, value.Text, used});
        }
    }
    TakeRecordsAsSaved(model);
    ClampRecords(model, repairs);
    TakePhasesAsOpened(model.Phases, model.Calculation, repairs);
    return true;
}

void RepairProject(CProjectModel& model, CRepairList* repairs)
{
    ClampRecords(model, repairs);
    RepairPhases(model.Phases, model.Calculation, repairs);
}

void TakePhasesAsOpened(std::vector<CRouteParameter>& phases, CCalculationParameter& calculation,
                        CRepairList* repairs)
{
    for (CRouteParameter& phase : phases)
        TakeAsSaved(phase);
    RepairPhases(phases, calculation, repairs);
    CompletePhasesAsSaved(phases, calculation);
}

MotorListContent SelectProjectMotor(CProjectModel& model, const IMotorManager& catalogue,
                                    CRepairList* repairs)
{
    CCalculationParameter& calculation = model.Calculation;
    if (calculation.MotorName.empty()) {
        calculation.MotorCurrent48V = ESwitch::On;
        calculation.MotorCurrent230V = ESwitch::On;
        calculation.MotorCurrent400V = ESwitch::On;
    }
    const std::string named = calculation.MotorName;
    MotorListContent list = RefillMotorList(catalogue, calculation, model.Motor);
    if (repairs != nullptr && !named.empty() && calculation.MotorName != named)
        repairs->push_back({"Calculation", "MotorName", named, calculation.MotorName});
    // A motor without the brake variant cannot have its brake counted.
    if (model.Motor.BrakeRotorInertia == 0.0f && calculation.CheckBrake != ESwitch::Off) {
        if (repairs != nullptr)
            repairs->push_back(
                {"Calculation", "CheckBrake", std::to_string(calculation.GetCheckBrake()), "0"});
        calculation.CheckBrake = ESwitch::Off;
    }
    return list;
}

void EvaluateProject(CProjectModel& model, CDriveCalculator& calculator, CReportBuilder& report,
                     std::size_t phaseIndex)
{
    CCalculationParameter& c = model.Calculation;
    ClearCalculationResults(c);
    ClearCalculationResults(model.DirectDrive);
    model.Motor.SelectionResult = MotorData().SelectionResult;
    model.PhaseIndex = model.Phases.empty() ? 0 : std::min(phaseIndex, model.Phases.size() - 1);
    LoadPhase(model.Phases, model.PhaseIndex, c);

    if (c.Pulley == ESwitch::On) {
        ApplyPulleyInputMethod(model.UserPulley);
        calculator.CalculatePulley(model.DriveRecords());
    } else {
        model.UserPulley.ClearResults();
    }

    float totalTime = 0.0f;
    for (const CRouteParameter& phase : model.Phases)
        totalTime += phase.MotionTime;
    calculator.CalculateMove(model.DriveRecords());
    if (c.Pulley == ESwitch::On)
        calculator.CalculatePulley(model.DriveRecords());
    calculator.UpdateCycleStatus(model.DriveRecords());
    // Without any motion there are no torques or speeds to show; the inertias
    // belong to the mechanism and stay, as the report speaks of them.
    if (totalTime == 0.0f)
        CDriveCalculator::ClearResults(c, model.DirectDrive);
    WriteRecordResults(model, report.Sink(), report.DecimalMark());
    report.BuildReport(model.DriveRecords());
}

void WriteRecordResults(const CProjectModel& model, IResultSink& sink, char decimalMark)
{
    const CCalculationParameter& c = model.Calculation;
    const MotorData& m = model.Motor;
    const CPulleyParameter& p = c.Pulley == ESwitch::On ? model.UserPulley : model.NeutralPulley;
    for (const CResultBinding<CCalculationParameter>& result : CalculationResultBindings)
        sink.SetFieldText(result.FieldId, FormatResult(c.*result.Member, decimalMark));
    for (const CResultBinding<CPulleyParameter>& result : PulleyResultBindings)
        sink.SetFieldText(result.FieldId, FormatResult(p.*result.Member, decimalMark));
    // The catalogue's figures are the window's to show; the sink takes the
    // motor's results.
    for (const CResultBinding<MotorData>& result : MotorResultBindings)
        if (result.Format == EResultFormat::Decimals)
            sink.SetFieldText(result.FieldId, FormatResult(m.*result.Member, decimalMark));
    sink.SetFieldText(FieldRotorInertia,
                      FormatResult(m.BrakeRotorInertia != 0.0f && c.CheckBrake != ESwitch::Off
                                       ? m.BrakeRotorInertia
                                       : m.RotorInertia,
                                   decimalMark));
    sink.SetFieldText(FieldSelectionResult, m.SelectionResult);
}

bool OpenProject(const std::string& path, CProjectModel& model, CDriveCalculator& calculator,
                 CReportBuilder& report, const IMotorManager& catalogue, std::size_t phaseIndex,
                 CRepairList* repairs, MotorListContent* motors, bool* versionChanged)
{
    if (!ReadProject(path, model, repairs, versionChanged))
        return false;
    MotorListContent list = SelectProjectMotor(model, catalogue, repairs);
    if (motors != nullptr)
        *motors = std::move(list);
    EvaluateProject(model, calculator, report, phaseIndex);
    // The evaluation derives inputs (a pulley's second wheel, a centre
    // distance raised to what can be mounted) that the file will hold with six
    // digits; with them as the file holds them the figures are those that
    // opening the saved project shows. (The phases are complete already: the
    // completion as saved has made them what opening the file gives.)
    if (TakeRecordsAsSaved(model))
        EvaluateProject(model, calculator, report, phaseIndex);
    return true;
}

} // namespace Veltrano::Torvana
