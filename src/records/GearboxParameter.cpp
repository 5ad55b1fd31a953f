/*
 * Sets up the "Gearbox" record: its property table, its neutral defaults and the reading and
 * writing of the "Gearbox" element through the shared Detail helpers. The constructor builds the
 * table first and then calls SetDefaults. Only the registered members are persisted.
 */
#include "records/GearboxParameter.h"

#include "records/RecordElement.h"

namespace Veltrano::Torvana {

// The property table is built before the defaults are applied.
CGearboxParameter::CGearboxParameter()
{
    BuildPropertyTable(&CGearboxParameter::RegisterProperties);
    SetDefaults();
}

bool CGearboxParameter::RegisterProperties()
{
    // The chain fails at the first Register that returns false. Ratio and Efficiency use the low
    // ids 1 and 2, the rest use 100 to 107. Efficiency's id 2 and key are the same as the ball
    // screw's. CatalogueType is the only optional property, and its default is an empty string.
    return Register<std::string>(100, "Type", "Type", "Name of gearbox",
                                 &CGearboxParameter::GetType, &CGearboxParameter::SetType) &&
           Register<float>(1, "Ratio", "Ratio", "Ratio", &CGearboxParameter::GetRatio,
                           &CGearboxParameter::SetRatio) &&
           Register<float>(101, "MaxTorque", "Max. torque", "Max. torque",
                           &CGearboxParameter::GetMaxTorque, &CGearboxParameter::SetMaxTorque) &&
           Register<float>(102, "RatedLoadTorque", "Rated load torque", "Rated load torque",
                           &CGearboxParameter::GetRatedLoadTorque,
                           &CGearboxParameter::SetRatedLoadTorque) &&
           Register<float>(103, "NoLoadTorque", "No-load torque", "No-load torque",
                           &CGearboxParameter::GetNoLoadTorque,
                           &CGearboxParameter::SetNoLoadTorque) &&
           Register<float>(104, "Inertia", "Inertia", "Inertia", &CGearboxParameter::GetInertia,
                           &CGearboxParameter::SetInertia) &&
           Register<float>(105, "MaxInputRevs", "Max. input revs", "Max. input revs",
                           &CGearboxParameter::GetMaxInputRevs,
                           &CGearboxParameter::SetMaxInputRevs) &&
           Register<float>(2, "Efficiency", "Efficiency", "Efficiency",
                           &CGearboxParameter::GetEfficiency, &CGearboxParameter::SetEfficiency) &&
           Register<float>(106, "Flange", "Flange", "Flange", &CGearboxParameter::GetFlange,
                           &CGearboxParameter::SetFlange) &&
           RegisterOptional<std::string>(107, "CatalogueType", "Catalogue type",
                                         "Catalogue gearbox the values were taken from",
                                         &CGearboxParameter::GetCatalogueType,
                                         &CGearboxParameter::SetCatalogueType, std::string());
}

// Sets the values of a gearbox that changes nothing. Ratio 1 and Efficiency 100 leave speed and
// torque as they are, and zero NoLoadTorque and Inertia add nothing at the motor.
void CGearboxParameter::SetDefaults()
{
    Type = DefaultType;
    Ratio = 1.0f;
    // The torque limits start at 50000 and MaxInputRevs at 10000.
    MaxTorque = 50000.0f;
    RatedLoadTorque = 50000.0f;
    NoLoadTorque = 0.0f;
    Inertia = 0.0f;
    MaxInputRevs = 10000.0f;
    Efficiency = 100.0f;
    Flange = 0.0f;
    // An empty CatalogueType marks a gearbox entered by hand.
    CatalogueType.clear();
}

// Reads the registered properties from the "Gearbox" element and returns nullptr, so no nested
// element is handed on.
Persistence::IPersistXML*
CGearboxParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    Detail::ReadRecordElement(*this, stack, "Gearbox");
    return nullptr;
}

// Has nothing to finish, because the values are taken when the element starts.
void CGearboxParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

// Writes under the same name that OnStartElement reads.
void CGearboxParameter::Write(Persistence::IWriter& writer) const
{
    Detail::WriteRecordElement(*this, writer, "Gearbox");
}

} // namespace Veltrano::Torvana
