/*
 * Builds and persists the pulley record. The constructor first registers the property table
 * through RegisterProperties, then calls SetDefaults, so every field ends up holding SetDefaults'
 * value. Loading and saving both go through the shared Detail helpers under the element name
 * "Pulley". Attributes are taken only from an innermost element of exactly that name, and nothing
 * at all is written when WriteProperties fails. Results are not in the table and are reset by
 * ClearResults.
 */
#include "records/PulleyParameter.h"

#include "records/RecordElement.h"

namespace Veltrano::Torvana {

CPulleyParameter::CPulleyParameter()
{
    // The table is built before the defaults are applied, but SetDefaults assigns the members
    // directly rather than through the registered setters.
    BuildPropertyTable(&CPulleyParameter::RegisterProperties);
    SetDefaults();
}

bool CPulleyParameter::RegisterProperties()
{
    // The && chain stops at the first Register that returns false, and then the function returns
    // false with the later keys unregistered. Ids are not in ascending order: 215 and 216 come
    // before 209, and 2 comes after 202. The five input-method flags are registered as unsigned
    // int, not float.
    return Register<float>(1, "Ratio", "Ratio", "Ratio", &CPulleyParameter::GetRatio,
                           &CPulleyParameter::SetRatio) &&
           Register<float>(200, "Stitch", "Stitch", "Stitch", &CPulleyParameter::GetStitch,
                           &CPulleyParameter::SetStitch) &&
           Register<float>(201, "Width", "Width", "Width", &CPulleyParameter::GetWidth,
                           &CPulleyParameter::SetWidth) &&
           Register<float>(202, "MassProM", "Mass pro m", "Mass pro m",
                           &CPulleyParameter::GetMassProM, &CPulleyParameter::SetMassProM) &&
           Register<float>(2, "Efficiency", "Efficiency", "Efficiency",
                           &CPulleyParameter::GetEfficiency, &CPulleyParameter::SetEfficiency) &&
           Register<float>(203, "Wheel1Teeth", "Wheel 1 Teeth", "Wheel 1 Teeth",
                           &CPulleyParameter::GetWheel1Teeth, &CPulleyParameter::SetWheel1Teeth) &&
           Register<float>(204, "Wheel2Teeth", "Wheel 2 Teeth", "Wheel 2 Teeth",
                           &CPulleyParameter::GetWheel2Teeth, &CPulleyParameter::SetWheel2Teeth) &&
           Register<float>(205, "Wheel1Density", "Wheel 1 Density", "Wheel 1 Density",
                           &CPulleyParameter::GetWheel1Density,
                           &CPulleyParameter::SetWheel1Density) &&
           Register<std::string>(206, "Wheel1DensityName", "Wheel 1 Density Name",
                                 "Wheel 1 Density Name", &CPulleyParameter::GetWheel1DensityName,
                                 &CPulleyParameter::SetWheel1DensityName) &&
           Register<float>(207, "Wheel2Density", "Wheel 2 Density", "Wheel 2 Density",
                           &CPulleyParameter::GetWheel2Density,
                           &CPulleyParameter::SetWheel2Density) &&
           Register<std::string>(208, "Wheel2DensityName", "Wheel 2 Density Name",
                                 "Wheel 2 Density Name", &CPulleyParameter::GetWheel2DensityName,
                                 &CPulleyParameter::SetWheel2DensityName) &&
           Register<float>(215, "Wheel1Diameter", "Wheel 1 Diameter", "Wheel 1 Diameter",
                           &CPulleyParameter::GetWheel1Diameter,
                           &CPulleyParameter::SetWheel1Diameter) &&
           Register<float>(216, "Wheel2Diameter", "Wheel 2 Diameter", "Wheel 2 Diameter",
                           &CPulleyParameter::GetWheel2Diameter,
                           &CPulleyParameter::SetWheel2Diameter) &&
           Register<float>(209, "Spacing", "Spacing from the Middle", "Spacing from the Middle",
                           &CPulleyParameter::GetSpacing, &CPulleyParameter::SetSpacing) &&
           Register<unsigned int>(210, "Teeth1", "Teeth1 input", "Teeth1 input",
                                  &CPulleyParameter::GetTeeth1, &CPulleyParameter::SetTeeth1) &&
           Register<unsigned int>(211, "Teeth2", "Teeth2 input", "Teeth2 input",
                                  &CPulleyParameter::GetTeeth2, &CPulleyParameter::SetTeeth2) &&
           Register<unsigned int>(212, "Diameter1", "Diameter1 input", "Diameter1 input",
                                  &CPulleyParameter::GetDiameter1,
                                  &CPulleyParameter::SetDiameter1) &&
           Register<unsigned int>(213, "Diameter2", "Diameter2 input", "Diameter2 input",
                                  &CPulleyParameter::GetDiameter2,
                                  &CPulleyParameter::SetDiameter2) &&
           Register<unsigned int>(214, "Gear", "Gear input", "Gear input",
                                  &CPulleyParameter::GetGear, &CPulleyParameter::SetGear);
}

void CPulleyParameter::SetDefaults()
{
    Ratio = 1.0f;
    Stitch = 0.0f;
    Width = 0.0f;
    MassProM = 0.0f;
    // Both wheels get the same density and the current language's material name. Under any
    // language other than English or German the name keeps its previous value: empty on a new
    // object, unchanged when SetDefaults runs again.
    Wheel1Density = 7870.0f;
    Detail::ApplyDefaultMaterialName(Wheel1DensityName);
    Wheel2Density = 7870.0f;
    Detail::ApplyDefaultMaterialName(Wheel2DensityName);
    Wheel1Teeth = 0.0f;
    Wheel2Teeth = 0.0f;
    Wheel1Diameter = 0.0f;
    Wheel2Diameter = 0.0f;
    Spacing = 0.0f;
    Efficiency = 100.0f;
    // By the header's flag rule (1 entered, 0 derived), Teeth1 and Gear start as entered, and
    // Teeth2, Diameter1 and Diameter2 start as derived.
    Teeth1 = 1u;
    Teeth2 = 0u;
    Diameter1 = 0u;
    Diameter2 = 0u;
    Gear = 1u;
    // ClearResults zeroes only EffectiveTeeth, TotalInertia and the three belt values, so the
    // wheel inertias are zeroed here separately.
    ClearResults();
    Wheel1Inertia = 0;
    Wheel2Inertia = 0;
}

Persistence::IPersistXML*
CPulleyParameter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    // Always returns nullptr. Only attributes of stack[0] named "Pulley" are read; any other
    // element leaves the record unchanged.
    Detail::ReadRecordElement(*this, stack, "Pulley");
    return nullptr;
}

// Nothing is left to do here, since reading happens when the element starts.
void CPulleyParameter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CPulleyParameter::Write(Persistence::IWriter& writer) const
{
    // Writes a start and an end tag of "Pulley", or nothing when WriteProperties fails. The result
    // fields are not registered and so are never written.
    Detail::WriteRecordElement(*this, writer, "Pulley");
}

// Besides its call at the end of SetDefaults, this can be called on its own to drop the five
// recomputed results without touching the inputs or the wheel inertias.
void CPulleyParameter::ClearResults()
{
    EffectiveTeeth = 0;
    TotalInertia = 0;
    BeltForce = 0;
    BeltSpeed = 0;
    BeltLength = 0;
}

} // namespace Veltrano::Torvana
