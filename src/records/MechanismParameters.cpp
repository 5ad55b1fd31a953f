#include "records/MechanismParameters.h"

#include "records/RecordElement.h"

namespace Veltrano::Torvana {

CConveyorParameter::CConveyorParameter()
{
    BuildPropertyTable(&CConveyorParameter::RegisterProperties);
    SetDefaults();
}

bool CConveyorParameter::RegisterProperties()
{
    return Register<float>(400, "MassBand", "Mass Band", "Mass Band",
                           &CConveyorParameter::GetMassBand, &CConveyorParameter::SetMassBand) &&
           Register<float>(4, "FrictionCoeff", "Friction coefficient", "Friction coefficient",
                           &CConveyorParameter::GetFrictionCoeff,
                           &CConveyorParameter::SetFrictionCoeff) &&
           Register<float>(3, "ExtraFrictionForce", "Extra Friction Force", "Extra Friction Force",
                           &CConveyorParameter::GetExtraFrictionForce,
                           &CConveyorParameter::SetExtraFrictionForce) &&
           Register<float>(5, "WheelDiameter", "Wheel Diameter", "Wheel Diameter",
                           &CConveyorParameter::GetWheelDiameter,
                           &CConveyorParameter::SetWheelDiameter) &&
           Register<float>(6, "WheelMass", "Wheel Mass", "Wheel Mass",
                           &CConveyorParameter::GetWheelMass, &CConveyorParameter::SetWheelMass) &&
           Register<float>(7, "NumberOfWheels", "Number Of Wheels", "Number Of Wheels",
                           &CConveyorParameter::GetNumberOfWheels,
                           &CConveyorParameter::SetNumberOfWheels) &&
           Register<float>(301, "ExtraInertia", "Extra Inertia", "Extra Inertia",
                           &CConveyorParameter::GetExtraInertia,
                           &CConveyorParameter::SetExtraInertia) &&
           Register<float>(304, "Angle", "Motion angle", "Motion angle",
                           &CConveyorParameter::GetAngle, &CConveyorParameter::SetAngle);
}

void CConveyorParameter::SetDefaults()
{
    MassBand = 0.0f;
    WheelDiameter = 0.0f;
    NumberOfWheels = 0.0f;
    WheelMass = 0.0f;
    ExtraFrictionForce = 0.0f;
    FrictionCoeff = 0.3f;
    ExtraInertia = 0.0f;
    Angle = 0.0f;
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

bool CSteeringRackParameter::RegisterProperties()
{
    return Register<float>(700, "SteeringMass", "Steering Mass", "Steering Mass",
                           &CSteeringRackParameter::GetSteeringMass,
                           &CSteeringRackParameter::SetSteeringMass) &&
           Register<float>(400, "MassBand", "Mass Band", "Mass Band",
                           &CSteeringRackParameter::GetMassBand,
                           &CSteeringRackParameter::SetMassBand) &&
           Register<float>(4, "FrictionCoeff", "Friction coefficient", "Friction coefficient",
                           &CSteeringRackParameter::GetFrictionCoeff,
                           &CSteeringRackParameter::SetFrictionCoeff) &&
           Register<float>(3, "ExtraFrictionForce", "Extra Friction Force", "Extra Friction Force",
                           &CSteeringRackParameter::GetExtraFrictionForce,
                           &CSteeringRackParameter::SetExtraFrictionForce) &&
           Register<float>(5, "WheelDiameter", "Wheel Diameter", "Wheel Diameter",
                           &CSteeringRackParameter::GetWheelDiameter,
                           &CSteeringRackParameter::SetWheelDiameter) &&
           Register<float>(6, "WheelMass", "Wheel Mass", "Wheel Mass",
                           &CSteeringRackParameter::GetWheelMass,
                           &CSteeringRackParameter::SetWheelMass) &&
           Register<float>(7, "NumberOfWheels", "Number Of Wheels", "Number Of Wheels",
                           &CSteeringRackParameter::GetNumberOfWheels,
                           &CSteeringRackParameter::SetNumberOfWheels) &&
           Register<float>(301, "ExtraInertia", "Extra inertia", "Extra inertia",
                           &CSteeringRackParameter::GetExtraInertia,
                           &CSteeringRackParameter::SetExtraInertia) &&
           Register<float>(304, "Angle", "Motion angle", "Motion angle",
                           &CSteeringRackParameter::GetAngle, &CSteeringRackParameter::SetAngle);
}

void CSteeringRackParameter::SetDefaults()
{
    SteeringMass = 0.0f;
    MassBand = 0.0f;
    WheelDiameter = 0.0f;
    NumberOfWheels = 1.0f;
    WheelMass = 0.0f;
    ExtraFrictionForce = 0.0f;
    FrictionCoeff = 0.3f;
    ExtraInertia = 0.0f;
    Angle = 0.0f;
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
    DensityValue = 7870.0f;
    Detail::ApplyDefaultMaterialName(DensityName);
    Angle = 0.0f;
}

Persistence::IPersistXML*
CBallScrewParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "BallScrew");
    return nullptr;
}

void CBallScrewParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CBallScrewParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "BallScrew");
}

} // namespace Veltrano::Torvana
