/*
 * Builds and persists one "Route" phase record the same way as the pulley record: eight keys are
 * registered, then defaults are set, and the shared Detail helpers do the reading and writing. The
 * static_asserts stop the build if CRouteParameter, including its Errors vector and both base
 * classes, stops being nothrow-movable.
 */
#include "records/RouteParameter.h"

#include "records/RecordElement.h"

#include <type_traits>

namespace Veltrano::Torvana {

// Phase lists of a hundred thousand phases grow, split and shift; that must
// move phases, not copy them with their messages.
static_assert(std::is_nothrow_move_constructible_v<CRouteParameter>);
static_assert(std::is_nothrow_move_assignable_v<CRouteParameter>);

CRouteParameter::CRouteParameter()
{
    BuildPropertyTable(&CRouteParameter::RegisterProperties);
    SetDefaults();
}

bool CRouteParameter::RegisterProperties()
{
    // JerkPercent is the only key registered through RegisterOptional, with 0.0f as its default
    // value. Distance (id 8) is registered after MotionTime (9), and Acceleration (13) before
    // AccelerationTime (12).
    return Register<float>(9, "MotionTime", "Motion time", "Motion time",
                           &CRouteParameter::GetMotionTime, &CRouteParameter::SetMotionTime) &&
           Register<float>(8, "Distance", "Distance", "Distance", &CRouteParameter::GetDistance,
                           &CRouteParameter::SetDistance) &&
           Register<float>(10, "MaxSpeed", "Maximal speed", "MaximalSpeed",
                           &CRouteParameter::GetMaxSpeed, &CRouteParameter::SetMaxSpeed) &&
           Register<float>(11, "PreviousSpeed", "Previous Speed", "Previous Speed",
                           &CRouteParameter::GetPreviousSpeed,
                           &CRouteParameter::SetPreviousSpeed) &&
           Register<float>(13, "Acceleration", "Acceleration", "Acceleration",
                           &CRouteParameter::GetAcceleration, &CRouteParameter::SetAcceleration) &&
           Register<float>(12, "AccelerationTime", "Acceleration Time", "Acceleration Time",
                           &CRouteParameter::GetAccelerationTime,
                           &CRouteParameter::SetAccelerationTime) &&
           Register<float>(16, "Force", "Force", "Force", &CRouteParameter::GetForce,
                           &CRouteParameter::SetForce) &&
           RegisterOptional<float>(17, "JerkPercent", "Jerk", "Share of the ramp time with jerk",
                                   &CRouteParameter::GetJerkPercent,
                                   &CRouteParameter::SetJerkPercent, 0.0f);
}

void CRouteParameter::SetDefaults()
{
    Distance = 0.0f;
    MotionTime = 0.0f;
    MaxSpeed = 0.0f;
    PreviousSpeed = 0.0f;
    Acceleration = 0.0f;
    AccelerationTime = 0.0f;
    Force = 0.0f;
    JerkPercent = 0.0f;
    // Errors is cleared too, so a reset phase keeps no message from an earlier calculation.
    Errors.clear();
}

Persistence::IPersistXML*
CRouteParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    // Reads only when stack[0] is named "Route", and always returns nullptr.
    Detail::ReadRecordElement(*this, stack, "Route");
    return nullptr;
}

void CRouteParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CRouteParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "Route");
}

} // namespace Veltrano::Torvana
