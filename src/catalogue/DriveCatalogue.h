#pragma once
// The drive (amplifier) catalogue: one drive per file below the drive
// directory, read as the motor files are, each drive's parameters kept as the
// texts of its file and read into numbers on demand.

#include "catalogue/ParameterFiles.h"

#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// The drive directory beside the motor directory.
inline constexpr const char* kDriveDirectoryName = "ZEL-Reglerdateien";

using DriveParameterTable = std::map<int, std::string>;

// Parameter ids of the drive files.
enum DriveParameterId : int
{
    DRIVE_NAME = 1,             // catalogue key and list entry
    DRIVE_VOLTAGE = 2,          // supply voltage class 48, 230 or 400 V
    DRIVE_RATED_CURRENT = 3,    // A rms, continuous output
    DRIVE_PEAK_CURRENT = 4,     // A rms, peak output
    DRIVE_BUS_CAPACITANCE = 5,  // uF
    DRIVE_BUS_VOLTAGE = 6,      // V, nominal DC bus
    DRIVE_MAX_BUS_VOLTAGE = 7,  // V, where the brake chopper switches on
    DRIVE_BRAKE_RESISTANCE = 8, // Ohm, internal braking resistor; 0: none
    DRIVE_BRAKE_POWER = 9,      // W, its continuous power
};

struct DriveData
{
    std::string Name;
    float Voltage = 0.0f;
    float RatedCurrent = 0.0f;
    float PeakCurrent = 0.0f;
    float BusCapacitance = 0.0f; // uF
    float BusVoltage = 0.0f;
    float MaxBusVoltage = 0.0f;
    float BrakeResistance = 0.0f;
    float BrakePower = 0.0f;
};

// The numbers of a drive file (0 for an id absent or not a number).
DriveData ReadDriveData(const DriveParameterTable& params);

// Why a drive file's parameters cannot describe a drive: no name, a value
// that is no finite number, a current, capacitance or voltage not above 0, a
// maximum bus voltage not above the nominal one, a negative resistor; "" when
// they can.
std::string InvalidDrive(const DriveParameterTable& params);

// A file that describes no drive is left out and named in SkippedFiles.
class CDriveCatalogue final : public CParameterFiles
{
public:
    CDriveCatalogue() : CParameterFiles("Amplifier", "AmplifierParams") {}

    // Every drive's name in file path order.
    std::vector<std::string> DriveNames() const;
    // Names of the drives of one voltage class, in NaturalLess order.
    std::vector<std::string> DriveNames(int voltage) const;
    // The first drive in file path order named name; false when there is none.
    bool GetDrive(const std::string& name, DriveData& drive) const;

    // The process-wide catalogue, created empty on first use.
    static CDriveCatalogue* Instance();

private:
    // A drive with a value missing or out of range would size nothing
    // sensibly: it is not offered.
    std::string Refusal(const ParameterTable& params) const override
    {
        return InvalidDrive(params);
    }
};

} // namespace Veltrano::Torvana
