#pragma once
// One phase (move or dwell) of a motion cycle.
#include "records/ErrorEntry.h"

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>
#include <utility>
#include <vector>

namespace Veltrano::Torvana {

// Element "Route"; a project holds one per phase, in cycle order.
class CRouteParameter : public Persistence::IPersistXML,
                        public Common::CPropertyContainer<CRouteParameter>
{
public:
    CRouteParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after their keys.
    float Distance = 0;
    float MotionTime = 0;
    float MaxSpeed = 0;
    float PreviousSpeed = 0;
    float Acceleration = 0;
    float AccelerationTime = 0;
    float Force = 0;
    // The share of the ramp time in which the acceleration changes, 0 ... 100 %:
    // 0 is a trapezoid with sharp corners, 100 an S-curve without a constant
    // part. Written only when not 0.
    float JerkPercent = 0;

    float GetDistance() const { return Distance; }
    void SetDistance(float value) { Distance = value; }
    float GetMotionTime() const { return MotionTime; }
    void SetMotionTime(float value) { MotionTime = value; }
    float GetMaxSpeed() const { return MaxSpeed; }
    void SetMaxSpeed(float value) { MaxSpeed = value; }
    float GetPreviousSpeed() const { return PreviousSpeed; }
    void SetPreviousSpeed(float value) { PreviousSpeed = value; }
    float GetAcceleration() const { return Acceleration; }
    void SetAcceleration(float value) { Acceleration = value; }
    float GetAccelerationTime() const { return AccelerationTime; }
    void SetAccelerationTime(float value) { AccelerationTime = value; }
    float GetForce() const { return Force; }
    void SetForce(float value) { Force = value; }
    float GetJerkPercent() const { return JerkPercent; }
    void SetJerkPercent(float value) { JerkPercent = value; }

    // Messages the calculation raised for this phase; never persisted.
    std::vector<ErrorEntry> Errors;

private:
    static bool RegisterProperties();
};

} // namespace Veltrano::Torvana
