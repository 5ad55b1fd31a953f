#pragma once
// A catalogue gearbox taken into the project: the window's "choose from
// catalogue" and the ranking's search over the catalogue fill the gearbox
// record the same way.

#include "catalogue/GearboxCatalogue.h"
#include "records/GearboxParameter.h"

namespace Veltrano::Torvana {

// Every value of gearbox from the catalogue gearbox at ratio. The record
// keeps the type it came from: its flange is then the input flange.
void ApplyCatalogueGearbox(const CCatalogueGearbox& from, float ratio, CGearboxParameter& gearbox);

// Whether a motor of motorFlange (mm) fits the input flange of gearbox: a
// flange that is not known (0) fits anything.
bool MotorFitsGearbox(float motorFlange, const CCatalogueGearbox& gearbox);

} // namespace Veltrano::Torvana
