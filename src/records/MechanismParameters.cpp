/*
 * Sets up the three mechanism records: each constructor builds its property table and then applies
 * the defaults, and each record reads and writes its own element ("Conveyor", "SteeringRack" or
 * "BallScrew") through the shared Detail helpers. Conveyor and rack both get their eight
 * wheel-load properties from CWheelLoad. They differ only in how the extra inertia's name is
 * spelled, in the default number of wheels, and in the rack's extra SteeringMass. The ball screw
 * registers its own eleven properties.
 */
#include "records/MechanismParameters.h"

#include "records/RecordElement.h"

namespace Veltrano::Torvana {

// The table is built from RegisterProperties before SetDefaults fills the members.
CConveyorParameter::CConveyorParameter()
{
    BuildPropertyTable(&CConveyorParameter::RegisterProperties);
    SetDefaults();
}

bool CConveyorParameter::RegisterProperties()
{
    // The conveyor has only the shared wheel-load properties, with "Extra Inertia" as the display
    // name of id 301.
    return RegisterWheelLoad("Extra Inertia");
}

void CConveyorParameter::SetDefaults()
{
    // A new conveyor has 0 wheels. All other shared members take the CWheelLoad defaults, for
    // example a friction coefficient of 0.3.
    SetWheelLoadDefaults(0.0f);
}

Persistence::IPersistXML*
CConveyorParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "Conveyor");
    return nullptr;
}

void CConveyorParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CConveyorParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "Conveyor");
}

CSteeringRackParameter::CSteeringRackParameter()
{
    BuildPropertyTable(&CSteeringRackParameter::RegisterProperties);
    SetDefaults();
}

// SteeringMass (id 700) is registered first. If it fails, the && stops and the wheel-load
// properties are not registered.
bool CSteeringRackParameter::RegisterProperties()
{
    // The rack spells id 301's display name "Extra inertia", with a lower-case i, unlike the
    // conveyor.
    return Register<float>(700, "SteeringMass", "Steering Mass", "Steering Mass",
                           &CSteeringRackParameter::GetSteeringMass,
                           &CSteeringRackParameter::SetSteeringMass) &&
           RegisterWheelLoad("Extra inertia");
}

void CSteeringRackParameter::SetDefaults()
{
    SteeringMass = 0.0f;
    // A new rack has 1 wheel, where a new conveyor has 0.
    SetWheelLoadDefaults(1.0f);
}

Persistence::IPersistXML*
CSteeringRackParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "SteeringRack");
    return nullptr;
}

void CSteeringRackParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CSteeringRackParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "SteeringRack");
}

CBallScrewParameter::CBallScrewParameter()
{
    BuildPropertyTable(&CBallScrewParameter::RegisterProperties);
    SetDefaults();
}

// The ball screw uses the same ids and keys as the wheel loads for FrictionCoeff (4),
// ExtraFrictionForce (3), ExtraInertia (301) and Angle (304), and the same as the gearbox for
// Efficiency (2). Its own members use ids 500 to 505.
bool CBallScrewParameter::RegisterProperties()
{
    return Register<float>(500, "LoadMass", "Load mass", "Load mass",
                           &CBallScrewParameter::GetLoadMass, &CBallScrewParameter::SetLoadMass) &&
           Register<float>(4, "FrictionCoeff", "Friction coefficient", "Friction coefficient",
                           &CBallScrewParameter::GetFrictionCoeff,
                           &CBallScrewParameter::SetFrictionCoeff) &&
           Register<float>(502, "Pitch", "Pitch", "Pitch", &CBallScrewParameter::GetPitch,
                           &CBallScrewParameter::SetPitch) &&
           Register<float>(501, "Diameter", "Diameter", "Diameter",
                           &CBallScrewParameter::GetDiameter, &CBallScrewParameter::SetDiameter) &&
           Register<float>(503, "Length", "Length", "Length", &CBallScrewParameter::GetLength,
                           &CBallScrewParameter::SetLength) &&
           Register<float>(3, "ExtraFrictionForce", "Extra Friction Force", "Extra Friction Force",
                           &CBallScrewParameter::GetExtraFrictionForce,
                           &CBallScrewParameter::SetExtraFrictionForce) &&
           Register<float>(2, "Efficiency", "Efficiency", "Efficiency",
                           &CBallScrewParameter::GetEfficiency,
                           &CBallScrewParameter::SetEfficiency) &&
           Register<float>(301, "ExtraInertia", "Extra Inertia", "Extra Inertia",
                           &CBallScrewParameter::GetExtraInertia,
                           &CBallScrewParameter::SetExtraInertia) &&
           Register<float>(505, "DensityValue", "Density Value", "Density Value",
                           &CBallScrewParameter::GetDensityValue,
                           &CBallScrewParameter::SetDensityValue) &&
           Register<std::string>(504, "DensityName", "Density Name", "Density Name",
                                 &CBallScrewParameter::GetDensityName,
                                 &CBallScrewParameter::SetDensityName) &&
           Register<float>(304, "Angle", "Motion angle", "Motion angle",
                           &CBallScrewParameter::GetAngle, &CBallScrewParameter::SetAngle);
}

// A new ball screw has friction coefficient 0.3 and efficiency 90. It has zero mass, pitch,
// diameter and length until the user enters them.
void CBallScrewParameter::SetDefaults()
{
    LoadMass = 0.0f;
    FrictionCoeff = 0.3f;
    Pitch = 0.0f;
    Diameter = 0.0f;
    Length = 0.0f;
    ExtraFrictionForce = 0.0f;
    Efficiency = 90.0f;
    ExtraInertia = 0.0f;
    // DensityValue starts at 7870, and DensityName is set by the shared material-name helper
    // rather than being left empty.
    DensityValue = 7870.0f;
    Detail::ApplyDefaultMaterialName(DensityName);
    // The angle is 0 radians.
    Angle = 0.0f;
}

// Reads the registered properties from the "BallScrew" element and returns nullptr, so no nested
// element is handed on.
Persistence::IPersistXML*
CBallScrewParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "BallScrew");
    return nullptr;
}

// Has nothing to finish, because the values are taken when the element starts.
void CBallScrewParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

// Writes under the same name that OnStartElement reads.
void CBallScrewParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "BallScrew");
}

} // namespace Veltrano::Torvana
