/*
 * Turns a drive file's parameter table (id to text) into numbers, judges whether it can describe a
 * drive, and answers name lookups over the tables the catalogue holds. InvalidDrive backs the
 * catalogue's Refusal. The lookups use at() for the name and so rely on each held table having
 * one, which InvalidDrive demands.
 */
#include "catalogue/DriveCatalogue.h"

#include "catalogue/MotorData.h"
#include "catalogue/MotorList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrano::Torvana {

DriveData ReadDriveData(const DriveParameterTable& params)
{
    DriveData drive;
    // An absent id gives 0. Present text goes through MotorValue, so text that does not start with
    // a number also gives 0. The double is then narrowed to float.
    const auto number = [&params](int id) {
        const auto found = params.find(id);
        return found == params.end() ? 0.0f : static_cast<float>(MotorValue(found->second));
    };
    const auto name = params.find(DRIVE_NAME);
    // Without a name entry, Name stays empty.
    if (name != params.end())
        drive.Name = name->second;
    drive.Voltage = number(DRIVE_VOLTAGE);
    drive.RatedCurrent = number(DRIVE_RATED_CURRENT);
    drive.PeakCurrent = number(DRIVE_PEAK_CURRENT);
    drive.BusCapacitance = number(DRIVE_BUS_CAPACITANCE);
    drive.BusVoltage = number(DRIVE_BUS_VOLTAGE);
    drive.MaxBusVoltage = number(DRIVE_MAX_BUS_VOLTAGE);
    drive.BrakeResistance = number(DRIVE_BRAKE_RESISTANCE);
    drive.BrakePower = number(DRIVE_BRAKE_POWER);
    return drive;
}

std::string InvalidDrive(const DriveParameterTable& params)
{
    const auto name = params.find(DRIVE_NAME);
    // The name is checked first, and an empty name is refused like a missing one.
    if (name == params.end() || name->second.empty())
        return "no name (Param Id 1)";
    // Every other id, known or not, must read as a double that is finite and fits a float. For
    // example "1e39" is finite as a double but above the float maximum, so it is refused. At most
    // 40 characters of the text are quoted.
    for (const auto& [id, text] : params) {
        if (id == DRIVE_NAME)
            continue;
        const double value = MotorValue(text);
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            return "Param Id " + std::to_string(id) + " ('" + text.substr(0, 40) +
                   "') is not a finite number";
    }
    const DriveData drive = ReadDriveData(params);
    // Absent ids read as 0, so a missing value fails here too. For example, with no bus voltage
    // the result is "Param Id 6 is not above 0".
    for (const auto& [id, value] : {std::pair{DRIVE_RATED_CURRENT, drive.RatedCurrent},
                                    {DRIVE_PEAK_CURRENT, drive.PeakCurrent},
                                    {DRIVE_BUS_CAPACITANCE, drive.BusCapacitance},
                                    {DRIVE_BUS_VOLTAGE, drive.BusVoltage}}) {
        if (!(value > 0.0f))
            return "Param Id " + std::to_string(id) + " is not above 0";
    }
    // Equal voltages are refused as well: 560 and 560 fail.
    if (!(drive.MaxBusVoltage > drive.BusVoltage))
        return "Param Id 7 is not above Param Id 6";
    // 0 and absent are allowed, meaning no braking resistor; only negative values are refused.
    if (drive.BrakeResistance < 0.0f || drive.BrakePower < 0.0f)
        return "a braking resistor value is negative";
    return std::string();
}

CDriveCatalogue* CDriveCatalogue::Instance()
{
    static CDriveCatalogue instance;
    return &instance;
}

std::vector<std::string> CDriveCatalogue::DriveNames() const
{
    std::vector<std::string> names;
    // Tables() gives the order, and at() throws std::out_of_range for a table without a name.
    for (const auto& [path, params] : Tables())
        names.push_back(params.at(DRIVE_NAME));
    return names;
}

std::vector<std::string> CDriveCatalogue::DriveNames(int voltage) const
{
    std::vector<std::string> names;
    for (const auto& [path, params] : Tables()) {
        const auto found = params.find(DRIVE_VOLTAGE);
        // Only the integer part is compared: "230.7" is listed under 230. A drive without a
        // voltage entry is never listed.
        if (found != params.end() && std::trunc(MotorValue(found->second)) == voltage)
            names.push_back(params.at(DRIVE_NAME));
    }
    // The stable sort keeps names that NaturalLess ranks equal in path order.
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    return names;
}

bool CDriveCatalogue::GetDrive(const std::string& name, DriveData& drive) const
{
    for (const auto& [path, params] : Tables()) {
        // A linear scan where the first match wins; later drives with the same name are
        // unreachable.
        if (params.at(DRIVE_NAME) == name) {
            drive = ReadDriveData(params);
            return true;
        }
    }
    return false;
}

} // namespace Veltrano::Torvana
