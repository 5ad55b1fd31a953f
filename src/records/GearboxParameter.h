#pragma once
// The optional gearbox between motor and pulley stage. A default-constructed
// record (ratio 1, efficiency 100 %, no inertia, no no-load torque) stands in
// for a gearbox that is switched off, so the formulas need no special case.

#include "common/PropertyContainer.h"
#include "persistence/PersistXML.h"

#include <string>
#include <utility>

namespace Veltrano::Torvana {

// Element "Gearbox" of a project file.
class CGearboxParameter : public Persistence::IPersistXML,
                          public Common::CPropertyContainer<CGearboxParameter>
{
public:
    CGearboxParameter();

    void SetDefaults();

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;

    // Persistent, named after their keys.
    // The type a new gearbox record carries until the user names one.
    static constexpr const char* DefaultType = "Gearbox Type";

    std::string Type;
    float Ratio = 0;
    float MaxTorque = 0;
    float RatedLoadTorque = 0;
    float NoLoadTorque = 0;
    float Inertia = 0;
    float MaxInputRevs = 0;
    float Efficiency = 0;
    float Flange = 0;
    // The catalogue gearbox the values were taken from; empty for a gearbox
    // entered by hand. Written only when set. Its flange is the input flange
    // a motor has to fit.
    std::string CatalogueType;

    std::string GetType() const { return Type; }
    void SetType(std::string value) { Type = std::move(value); }
    float GetRatio() const { return Ratio; }
    void SetRatio(float value) { Ratio = value; }
    float GetMaxTorque() const { return MaxTorque; }
    void SetMaxTorque(float value) { MaxTorque = value; }
    float GetRatedLoadTorque() const { return RatedLoadTorque; }
    void SetRatedLoadTorque(float value) { RatedLoadTorque = value; }
    float GetNoLoadTorque() const { return NoLoadTorque; }
    void SetNoLoadTorque(float value) { NoLoadTorque = value; }
    float GetInertia() const { return Inertia; }
    void SetInertia(float value) { Inertia = value; }
    float GetMaxInputRevs() const { return MaxInputRevs; }
    void SetMaxInputRevs(float value) { MaxInputRevs = value; }
    float GetEfficiency() const { return Efficiency; }
    void SetEfficiency(float value) { Efficiency = value; }
    float GetFlange() const { return Flange; }
    void SetFlange(float value) { Flange = value; }
    std::string GetCatalogueType() const { return CatalogueType; }
    void SetCatalogueType(std::string value) { CatalogueType = std::move(value); }

private:
    static bool RegisterProperties();
};

} // namespace Veltrano::Torvana
