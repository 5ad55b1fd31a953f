#pragma once
// The three mechanisms a motor can drive; the calculation record's Machine
// chooses one. All three are kept (and saved) so that switching the mechanism
// keeps what was entered for the others.

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>
#include <utility>

namespace Veltrano::Torvana {

// What a load on wheels has, on a conveyor belt and on a rack alike: the
// members, their accessors and their properties (same ids and keys in both).
// It is the record's only base, so that the accessors registered for T sit at
// the start of T as the property table expects.
template <class T> class CWheelLoad : public Persistence::IPersistXML,
                                      public Common::CPropertyContainer<T>
{
public:
    // Persistent, named after their keys.
    float MassBand = 0;
    float WheelDiameter = 0;
    float NumberOfWheels = 0;
    float WheelMass = 0;
    float ExtraFrictionForce = 0;
    float FrictionCoeff = 0;
    float ExtraInertia = 0;
    float Angle = 0;

    float GetMassBand() const { return MassBand; }
    void SetMassBand(float value) { MassBand = value; }
    float GetWheelDiameter() const { return WheelDiameter; }
    void SetWheelDiameter(float value) { WheelDiameter = value; }
    float GetNumberOfWheels() const { return NumberOfWheels; }
    void SetNumberOfWheels(float value) { NumberOfWheels = value; }
    float GetWheelMass() const { return WheelMass; }
    void SetWheelMass(float value) { WheelMass = value; }
    float GetExtraFrictionForce() const { return ExtraFrictionForce; }
    void SetExtraFrictionForce(float value) { ExtraFrictionForce = value; }
    float GetFrictionCoeff() const { return FrictionCoeff; }
    void SetFrictionCoeff(float value) { FrictionCoeff = value; }
    float GetExtraInertia() const { return ExtraInertia; }
    void SetExtraInertia(float value) { ExtraInertia = value; }
    float GetAngle() const { return Angle; }
    void SetAngle(float value) { Angle = value; }

protected:
    // The defaults of the shared members; only the number of wheels differs.
    void SetWheelLoadDefaults(float numberOfWheels)
    {
        MassBand = 0.0f;
        WheelDiameter = 0.0f;
        NumberOfWheels = numberOfWheels;
        WheelMass = 0.0f;
        ExtraFrictionForce = 0.0f;
        FrictionCoeff = 0.3f;
        ExtraInertia = 0.0f;
        Angle = 0.0f;
    }

    // Registers the shared members in the property table of T. The two
    // records spell the extra inertia's name differently.
    static bool RegisterWheelLoad(const char* extraInertiaName)
    {
        return T::template Register<float>(400, "MassBand", "Mass Band", "Mass Band",
                                           &T::GetMassBand, &T::SetMassBand) &&
               T::template Register<float>(4, "FrictionCoeff", "Friction coefficient",
                                           "Friction coefficient", &T::GetFrictionCoeff,
                                           &T::SetFrictionCoeff) &&
               T::template Register<float>(3, "ExtraFrictionForce", "Extra Friction Force",
                                           "Extra Friction Force", &T::GetExtraFrictionForce,
                                           &T::SetExtraFrictionForce) &&
               T::template Register<float>(5, "WheelDiameter", "Wheel Diameter", "Wheel Diameter",
                                           &T::GetWheelDiameter, &T::SetWheelDiameter) &&
               T::template Register<float>(6, "WheelMass", "Wheel Mass", "Wheel Mass",
                                           &T::GetWheelMass, &T::SetWheelMass) &&
               T::template Register<float>(7, "NumberOfWheels", "Number Of Wheels",
                                           "Number Of Wheels", &T::GetNumberOfWheels,
                                           &T::SetNumberOfWheels) &&
               T::template Register<float>(301, "ExtraInertia", extraInertiaName, extraInertiaName,
                                           &T::GetExtraInertia, &T::SetExtraInertia) &&
               T::template Register<float>(304, "Angle", "Motion angle", "Motion angle",
                                           &T::GetAngle, &T::SetAngle);
    }
};

// Element "Conveyor": a load on a conveyor belt (EMechanism::ConveyorBelt).
class CConveyorParameter : public CWheelLoad<CConveyorParameter>
{
public:
    CConveyorParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

private:
    static bool RegisterProperties();
};

// Element "SteeringRack": rack and pinion (EMechanism::SteeringRack).
class CSteeringRackParameter : public CWheelLoad<CSteeringRackParameter>
{
public:
    CSteeringRackParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after its key.
    float SteeringMass = 0;

    float GetSteeringMass() const { return SteeringMass; }
    void SetSteeringMass(float value) { SteeringMass = value; }

private:
    static bool RegisterProperties();
};

// Element "BallScrew": ball screw (EMechanism::BallScrew). Angle is held in radians.
class CBallScrewParameter : public Persistence::IPersistXML,
                            public Common::CPropertyContainer<CBallScrewParameter>
{
public:
    CBallScrewParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after their keys.
    float LoadMass = 0;
    float FrictionCoeff = 0;
    float Pitch = 0;
    float Diameter = 0;
    float Length = 0;
    float ExtraFrictionForce = 0;
    float Efficiency = 0;
    float ExtraInertia = 0;
    float DensityValue = 0;
    std::string DensityName;
    float Angle = 0;

    float GetLoadMass() const { return LoadMass; }
    void SetLoadMass(float value) { LoadMass = value; }
    float GetFrictionCoeff() const { return FrictionCoeff; }
    void SetFrictionCoeff(float value) { FrictionCoeff = value; }
    float GetPitch() const { return Pitch; }
    void SetPitch(float value) { Pitch = value; }
    float GetDiameter() const { return Diameter; }
    void SetDiameter(float value) { Diameter = value; }
    float GetLength() const { return Length; }
    void SetLength(float value) { Length = value; }
    float GetExtraFrictionForce() const { return ExtraFrictionForce; }
    void SetExtraFrictionForce(float value) { ExtraFrictionForce = value; }
    float GetEfficiency() const { return Efficiency; }
    void SetEfficiency(float value) { Efficiency = value; }
    float GetExtraInertia() const { return ExtraInertia; }
    void SetExtraInertia(float value) { ExtraInertia = value; }
    float GetDensityValue() const { return DensityValue; }
    void SetDensityValue(float value) { DensityValue = value; }
    std::string GetDensityName() const { return DensityName; }
    void SetDensityName(std::string value) { DensityName = std::move(value); }
    float GetAngle() const { return Angle; }
    void SetAngle(float value) { Angle = value; }

private:
    static bool RegisterProperties();
};

} // namespace Veltrano::Torvana
