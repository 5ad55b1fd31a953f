#pragma once
// Every record the engine works on, each at its defaults, tied together as
// the engine takes them; test fixtures derive from it and set what a case
// needs.

#include "engine/DriveCalculator.h"

#include <vector>

namespace Veltrano::Torvana {

struct CDriveRecordSet
{
    CBallScrewParameter screw;
    CCalculationParameter calc;
    CCalculationParameter direct;
    CConveyorParameter conveyor;
    MotorData motor;
    CGearboxParameter gearbox;
    CPulleyParameter pulley;
    std::vector<CRouteParameter> phases;
    CErrorList errors;
    CSteeringRackParameter rack;
    CDriveRecords records{screw,   calc,   direct, conveyor, motor,
                          gearbox, pulley, phases, errors,   rack};
};

} // namespace Veltrano::Torvana
