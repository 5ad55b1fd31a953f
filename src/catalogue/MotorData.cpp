#include "catalogue/MotorData.h"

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

std::string NonFiniteParameter(const MotorParameterTable& params)
{
    for (const auto& [id, text] : params) {
        if (id == MOTOR_NAME)
            continue;
        // Judged before narrowing: a double beyond the float range has no
        // float to become.
        const double value = MotorValue(text);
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
        default:
            break;
        }
        if (target != nullptr) {
            *target = static_cast<float>(MotorValue(text));
        }
    }

    data.RestCurrent = data.TorqueConstant > 0.0f ? data.StaticTorque / data.TorqueConstant : 0.0f;
}

} // namespace Veltrano::Torvana
