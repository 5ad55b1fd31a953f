/*
 * Declares the pulley record as public fields. Each input has a getter and setter pair whose
 * member pointers RegisterProperties hands to the property table, while the results have no
 * accessors and are not registered. The zero member initializers are overwritten at once by the
 * constructor's call to SetDefaults.
 */
#pragma once
// The optional toothed-belt stage between motor (or gearbox) and mechanism.

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>
#include <utility>

namespace Veltrano::Torvana {

// Element "Pulley" of a project file. Teeth1 ... Gear are the input-method
// flags (1 = entered by the user, 0 = derived).
class CPulleyParameter : public Persistence::IPersistXML,
                         public Common::CPropertyContainer<CPulleyParameter>
{
public:
    CPulleyParameter();

    // Resets every input and every result, including the wheel inertias that ClearResults keeps.
    // The material names may keep their value under languages other than English or German.
    void SetDefaults();

    // Reads attributes only when stack[0] is named "Pulley", and always returns nullptr.
    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after their keys.
    float Ratio = 0;
    float Stitch = 0;
    float Width = 0;
    float MassProM = 0;
    // SetDefaults gives both wheels 7870, set together with the material name.
    float Wheel1Density = 0;
    std::string Wheel1DensityName;
    float Wheel2Density = 0;
    std::string Wheel2DensityName;
    // Tooth counts are stored as floats, while the input-method flags below are unsigned int.
    float Wheel1Teeth = 0;
    float Wheel2Teeth = 0;
    float Wheel1Diameter = 0;
    float Wheel2Diameter = 0;
    float Spacing = 0;
    // SetDefaults sets this to 100 and Ratio to 1; the other floats start at 0.
    float Efficiency = 0;
    // Registered under ids 210 to 214 as unsigned int. The setters enforce no range, so any value
    // other than 0 or 1 is stored as given.
    unsigned int Teeth1 = 0;
    unsigned int Teeth2 = 0;
    unsigned int Diameter1 = 0;
    unsigned int Diameter2 = 0;
    unsigned int Gear = 0;

    float GetRatio() const { return Ratio; }
    void SetRatio(float value) { Ratio = value; }
    float GetStitch() const { return Stitch; }
    void SetStitch(float value) { Stitch = value; }
    float GetWidth() const { return Width; }
    void SetWidth(float value) { Width = value; }
    float GetMassProM() const { return MassProM; }
    void SetMassProM(float value) { MassProM = value; }
    float GetWheel1Density() const { return Wheel1Density; }
    void SetWheel1Density(float value) { Wheel1Density = value; }
    // Returns a copy. The setter takes its argument by value and moves it in, so a caller passing
    // a temporary avoids a second copy.
    std::string GetWheel1DensityName() const { return Wheel1DensityName; }
    void SetWheel1DensityName(std::string value) { Wheel1DensityName = std::move(value); }
    float GetWheel2Density() const { return Wheel2Density; }
    void SetWheel2Density(float value) { Wheel2Density = value; }
    std::string GetWheel2DensityName() const { return Wheel2DensityName; }
    void SetWheel2DensityName(std::string value) { Wheel2DensityName = std::move(value); }
    float GetWheel1Teeth() const { return Wheel1Teeth; }
    void SetWheel1Teeth(float value) { Wheel1Teeth = value; }
    float GetWheel2Teeth() const { return Wheel2Teeth; }
    void SetWheel2Teeth(float value) { Wheel2Teeth = value; }
    float GetWheel1Diameter() const { return Wheel1Diameter; }
    void SetWheel1Diameter(float value) { Wheel1Diameter = value; }
    float GetWheel2Diameter() const { return Wheel2Diameter; }
    void SetWheel2Diameter(float value) { Wheel2Diameter = value; }
    float GetSpacing() const { return Spacing; }
    void SetSpacing(float value) { Spacing = value; }
    float GetEfficiency() const { return Efficiency; }
    void SetEfficiency(float value) { Efficiency = value; }
    unsigned int GetTeeth1() const { return Teeth1; }
    void SetTeeth1(unsigned int value) { Teeth1 = value; }
    unsigned int GetTeeth2() const { return Teeth2; }
    void SetTeeth2(unsigned int value) { Teeth2 = value; }
    unsigned int GetDiameter1() const { return Diameter1; }
    void SetDiameter1(unsigned int value) { Diameter1 = value; }
    unsigned int GetDiameter2() const { return Diameter2; }
    void SetDiameter2(unsigned int value) { Diameter2 = value; }
    unsigned int GetGear() const { return Gear; }
    void SetGear(unsigned int value) { Gear = value; }

    // Results of the pulley calculation; never persisted.
    float EffectiveTeeth = 0; // teeth in mesh
    float Wheel1Inertia = 0;  // kgcm2
    float Wheel2Inertia = 0;  // kgcm2
    float TotalInertia = 0;   // kgcm2, reduced to the stage input
    float BeltForce = 0;      // N
    float BeltSpeed = 0;      // m/s
    float BeltLength = 0;     // mm

    // Zeroes the results that every pulley calculation recomputes; the wheel
    // inertias keep their values.
    void ClearResults();

private:
    // Static so its address can be passed to BuildPropertyTable in the constructor. Returns false
    // when any Register in its chain fails.
    static bool RegisterProperties();
};

} // namespace Veltrano::Torvana
