/*
 * Copies a catalogue gearbox into the project's gearbox record at a given ratio, and tests a motor
 * flange against a gearbox's input flange.
 */
#include "project/GearboxChoice.h"

namespace Veltrano::Torvana {

void ApplyCatalogueGearbox(const CCatalogueGearbox& from, float ratio, CGearboxParameter& gearbox)
{
    gearbox.Type = from.Type;
    gearbox.Ratio = ratio;
    gearbox.MaxTorque = from.MaxTorque;
    gearbox.RatedLoadTorque = from.RatedLoadTorque;
    gearbox.NoLoadTorque = from.NoLoadTorque;
    gearbox.Inertia = from.Inertia;
    gearbox.MaxInputRevs = from.MaxInputRevs;
    gearbox.Efficiency = from.Efficiency;
    gearbox.Flange = from.Flange;
    gearbox.CatalogueType = from.Type;
}

bool MotorFitsGearbox(float motorFlange, const CCatalogueGearbox& gearbox)
{
    // A 100 mm motor fails an 80 mm flange, an equal one fits, and a gearbox flange of 0 or below
    // passes any motor.
    return !(gearbox.Flange > 0.0f && motorFlange > gearbox.Flange);
}

} // namespace Veltrano::Torvana
