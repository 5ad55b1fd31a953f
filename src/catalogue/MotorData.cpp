/*
 * Reads motor file texts as numbers: plain values with MotorValue, and speed-torque curves as
 * lists of "revs:torque" items separated by ';'. CurveTorque looks up torques on those curves by
 * linear interpolation. MalformedCurve and NonFiniteParameter give the messages for a bad curve or
 * a value that is no finite float, or "" when there is none. ReadMotorData fills a MotorData from
 * a table. Every number is read in the C locale, so the decimal point is always '.'.
 */
#include "catalogue/MotorData.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace Veltrano::Torvana {

double MotorValue(const std::string& text)
{
    // The GUI takes its locale from the environment, under which strtod
    // would stop at the decimal point of "0.25"; motor files always use a
    // point.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.c_str(), nullptr, classic);
}

namespace {

// One number of a curve text: the whole of text between the separators, blanks
// around it allowed, finite in a float.
bool CurveNumber(const std::string& text, float& value)
{
    // Its own C locale, for the same reason as in MotorValue.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // Only spaces and tabs are trimmed; an empty or all-blank piece fails.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    const std::string number = text.substr(first, last - first + 1);
    char* end = nullptr;
    const double read = strtod_l(number.c_str(), &end, classic);
    // The whole trimmed piece must be consumed, so "15x" fails. Infinite values, NaN and values
    // beyond the float range fail too.
    if (end != number.c_str() + number.size() || !std::isfinite(read) ||
        std::fabs(read) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(read);
    return true;
}

} // namespace

bool ParseSpeedTorqueCurve(const std::string& text, SpeedTorqueCurve& curve)
{
    // Cleared first, so on any failure the curve is left empty.
    curve.clear();
    // One ';' may close the list.
    std::string list = text;
    const std::size_t last = list.find_last_not_of(" \t");
    // Trailing blanks are cut, then one ';' is removed: "0:5;1000:4; " becomes "0:5;1000:4". A
    // second ';' stays and leads to an empty item, which fails.
    list.erase(last == std::string::npos ? 0 : last + 1);
    if (!list.empty() && list.back() == ';')
        list.pop_back();
    // Empty text, blank text or a lone ';' is no curve.
    if (list.empty())
        return false;
    SpeedTorqueCurve points;
    std::size_t start = 0;
    // After the last item, start is size + 1 and the loop ends. The min clamps the npos from find
    // for that last item.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string item = list.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = item.find(':');
        float revs = 0.0f;
        float torque = 0.0f;
        // An item needs a colon; only the first colon splits it, so "1:2:3" fails on the torque
        // part.
        if (colon == std::string::npos || !CurveNumber(item.substr(0, colon), revs) ||
            !CurveNumber(item.substr(colon + 1), torque))
            return false;
        // Speeds and torques must be 0 or more, and speeds strictly ascending: "0:5;0:4" fails on
        // the repeated speed.
        if (revs < 0.0f || torque < 0.0f || (!points.empty() && revs <= points.back().first))
            return false;
        points.emplace_back(revs, torque);
    }
    // The curve is set only after every item has passed.
    curve = std::move(points);
    return true;
}

float CurveTorque(const SpeedTorqueCurve& curve, float revs)
{
    // The sign is ignored, so -1500 reads like 1500.
    const float speed = std::fabs(revs);
    // -1 marks an empty curve or a speed beyond the last point; there is no extrapolation upward.
    if (curve.empty() || speed > curve.back().first)
        return -1.0f;
    // At or below the first point, the first torque holds flat.
    if (speed <= curve.front().first)
        return curve.front().second;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const auto& [n1, t1] = curve[i];
        if (speed > n1)
            continue;
        const auto& [n0, t0] = curve[i - 1];
        if (speed == n1)
            return t1;
        // Linear interpolation. With (1000, 4) and (3000, 2), speed 2000 gives 4 + (2 - 4) * (1000
        // / 2000) = 3. Speeds strictly ascending keep n1 - n0 above 0.
        return t0 + (t1 - t0) * ((speed - n0) / (n1 - n0));
    }
    return curve.back().second;
}

std::string MalformedCurve(const MotorParameterTable& params)
{
    // The continuous curve is checked before the peak curve, and only the first bad one is
    // reported. An absent curve is fine.
    for (const int id : {MOTOR_CONTINUOUS_CURVE, MOTOR_PEAK_CURVE}) {
        const auto found = params.find(id);
        SpeedTorqueCurve curve;
        if (found == params.end() || ParseSpeedTorqueCurve(found->second, curve))
            continue;
        constexpr std::size_t kShownCharacters = 40;
        const std::string& text = found->second;
        const std::string shown =
            text.size() > kShownCharacters ? text.substr(0, kShownCharacters) + "..." : text;
        return "Param Id " + std::to_string(id) + " ('" + shown +
               "') is no speed-torque curve, ignored";
    }
    return std::string();
}

std::string NonFiniteParameter(const MotorParameterTable& params)
{
    for (const auto& [id, text] : params) {
        // The name and the curves are texts, not numbers, so they are not checked here.
        if (id == MOTOR_NAME || id == MOTOR_CONTINUOUS_CURVE || id == MOTOR_PEAK_CURVE)
            continue;
        // Judged before narrowing: a double beyond the float range has no
        // float to become.
        const double value = MotorValue(text);
        // For example, "1e39" is finite as a double but fails against the float maximum.
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
            continue;
        // A whole paragraph in a value would drown the message.
        constexpr std::size_t kShownCharacters = 40;
        const std::string shown =
            text.size() > kShownCharacters ? text.substr(0, kShownCharacters) + "..." : text;
        return "Param Id " + std::to_string(id) + " ('" + shown + "') is not a finite number";
    }
    return std::string();
}

void ReadMotorData(const MotorParameterTable& params, MotorData& data)
{
    // Every field is reset, so ids absent from params read 0 and curves stay empty, whatever data
    // held before.
    data.RestCurrent = 0.0f;
    data.StaticTorque = 0.0f;
    data.RatedLoadTorque = 0.0f;
    data.RatedRevs = 0.0f;
    data.MaxLoadTorque = 0.0f;
    data.RotorInertia = 0.0f;
    data.TorqueConstant = 0.0f;
    data.Flange = 0.0f;
    data.Mass = 0.0f;
    data.BrakeRotorInertia = 0.0f;
    data.WindingResistance = 0.0f;
    data.WindingInductance = 0.0f;
    data.VoltageConstant = 0.0f;
    data.PeakCurrent = 0.0f;
    data.MaxRevs = 0.0f;
    data.ThermalTime = 0.0f;
    data.ContinuousCurve.clear();
    data.PeakCurve.clear();

    for (const auto& [id, text] : params) {
        float* target = nullptr;
        switch (id) {
        case MOTOR_ROTOR_INERTIA:
            target = &data.RotorInertia;
            break;
        case MOTOR_RATED_REVS:
            target = &data.RatedRevs;
            break;
        case MOTOR_STATIC_TORQUE:
            target = &data.StaticTorque;
            break;
        case MOTOR_RATED_LOAD_TORQUE:
            target = &data.RatedLoadTorque;
            break;
        case MOTOR_TORQUE_CONSTANT:
            target = &data.TorqueConstant;
            break;
        case MOTOR_FLANGE:
            target = &data.Flange;
            break;
        case MOTOR_MASS:
            target = &data.Mass;
            break;
        case MOTOR_BRAKE_ROTOR_INERTIA:
            target = &data.BrakeRotorInertia;
            break;
        case MOTOR_MAX_LOAD_TORQUE:
            target = &data.MaxLoadTorque;
            break;
        case MOTOR_WINDING_RESISTANCE:
            target = &data.WindingResistance;
            break;
        case MOTOR_WINDING_INDUCTANCE:
            target = &data.WindingInductance;
            break;
        case MOTOR_VOLTAGE_CONSTANT:
            target = &data.VoltageConstant;
            break;
        case MOTOR_PEAK_CURRENT:
            target = &data.PeakCurrent;
            break;
        case MOTOR_MAX_REVS:
            target = &data.MaxRevs;
            break;
        case MOTOR_THERMAL_TIME:
            target = &data.ThermalTime;
            break;
        case MOTOR_CONTINUOUS_CURVE:
            // A malformed curve leaves its member empty, since ParseSpeedTorqueCurve clears it
            // first.
            ParseSpeedTorqueCurve(text, data.ContinuousCurve);
            break;
        case MOTOR_PEAK_CURVE:
            ParseSpeedTorqueCurve(text, data.PeakCurve);
            break;
        default:
            break;
        }
        // Text that does not start with a number stores 0, as MotorValue gives.
        if (target != nullptr) {
            *target = static_cast<float>(MotorValue(text));
        }
    }

    // Derived, not read: static torque 2 with torque constant 0.8 gives 2.5. A constant of 0 or
    // below gives 0 instead of a division by zero.
    data.RestCurrent = data.TorqueConstant > 0.0f ? data.StaticTorque / data.TorqueConstant : 0.0f;
}

} // namespace Veltrano::Torvana
