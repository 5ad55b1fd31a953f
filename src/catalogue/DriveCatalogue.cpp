#include "catalogue/DriveCatalogue.h"

#include "catalogue/MotorData.h"
#include "catalogue/MotorList.h"
#include "persistence/MetaInfoParser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrano::Torvana {

using Persistence::CXmlElement;
using Persistence::CXmlElementStack;

DriveData ReadDriveData(const DriveParameterTable& params)
{
    DriveData drive;
    const auto number = [&params](int id) {
        const auto found = params.find(id);
        return found == params.end() ? 0.0f : static_cast<float>(MotorValue(found->second));
    };
    const auto name = params.find(DRIVE_NAME);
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
    if (name == params.end() || name->second.empty())
        return "no name (Param Id 1)";
    for (const auto& [id, text] : params) {
        if (id == DRIVE_NAME)
            continue;
        const double value = MotorValue(text);
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            return "Param Id " + std::to_string(id) + " ('" + text.substr(0, 40) +
                   "') is not a finite number";
    }
    const DriveData drive = ReadDriveData(params);
    for (const auto& [id, value] : {std::pair{DRIVE_RATED_CURRENT, drive.RatedCurrent},
                                    {DRIVE_PEAK_CURRENT, drive.PeakCurrent},
                                    {DRIVE_BUS_CAPACITANCE, drive.BusCapacitance},
                                    {DRIVE_BUS_VOLTAGE, drive.BusVoltage}}) {
        if (!(value > 0.0f))
            return "Param Id " + std::to_string(id) + " is not above 0";
    }
    if (!(drive.MaxBusVoltage > drive.BusVoltage))
        return "Param Id 7 is not above Param Id 6";
    if (drive.BrakeResistance < 0.0f || drive.BrakePower < 0.0f)
        return "a braking resistor value is negative";
    return std::string();
}

CDriveCatalogue* CDriveCatalogue::Instance()
{
    static CDriveCatalogue instance;
    return &instance;
}

bool CDriveCatalogue::Load(const std::string& directory)
{
    Clear();
    return ForEachXmlFile(
        directory,
        [this](const std::string& path) {
            ReadFile(path, [&](Persistence::CMetaInfoParser& parser) {
                return parser.ParseFile(path, *this, false);
            });
        },
        [this](const CSkippedFile& file) { m_Skipped.push_back(file); });
}

void CDriveCatalogue::Clear()
{
    m_CurrentTable = nullptr;
    m_Drives.clear();
    m_Skipped.clear();
}

void CDriveCatalogue::ParseText(const std::string& path, const std::string& text)
{
    ReadFile(path,
             [&](Persistence::CMetaInfoParser& parser) { return parser.ParseText(text, *this); });
}

template <typename TParse> void CDriveCatalogue::ReadFile(const std::string& path, TParse parse)
{
    m_CurrentTable = nullptr;
    m_CurrentFile = path;
    std::string reason;
    if (!parse(*Persistence::CMetaInfoParser::Instance()))
        reason = Persistence::LastParseReason();
    m_CurrentTable = nullptr;
    // A drive with a value missing or out of range would size nothing
    // sensibly: it is not offered.
    const auto drive = m_Drives.find(path);
    if (drive != m_Drives.end()) {
        const std::string invalid = InvalidDrive(drive->second);
        if (!invalid.empty()) {
            m_Drives.erase(drive);
            reason += (reason.empty() ? "" : "; ") + ("left out: " + invalid);
        }
    }
    if (!reason.empty())
        m_Skipped.push_back({path, reason});
}

std::vector<std::string> CDriveCatalogue::DriveNames() const
{
    std::vector<std::string> names;
    for (const auto& [path, params] : m_Drives)
        names.push_back(params.at(DRIVE_NAME));
    return names;
}

std::vector<std::string> CDriveCatalogue::DriveNames(int voltage) const
{
    std::vector<std::string> names;
    for (const auto& [path, params] : m_Drives) {
        const auto found = params.find(DRIVE_VOLTAGE);
        if (found != params.end() && std::trunc(MotorValue(found->second)) == voltage)
            names.push_back(params.at(DRIVE_NAME));
    }
    std::stable_sort(names.begin(), names.end(), NaturalLess);
    return names;
}

bool CDriveCatalogue::GetDrive(const std::string& name, DriveData& drive) const
{
    for (const auto& [path, params] : m_Drives) {
        if (params.at(DRIVE_NAME) == name) {
            drive = ReadDriveData(params);
            return true;
        }
    }
    return false;
}

Persistence::IPersistXML* CDriveCatalogue::OnStartElement(const CXmlElementStack& stack)
{
    const CXmlElement& current = stack[0];
    if (stack.size() == 2) {
        if (current.GetName() == "AmplifierParams" && stack[1].GetName() == "Amplifier") {
            m_CurrentTable = &m_Drives[m_CurrentFile];
            m_CurrentTable->clear();
        }
    } else if (stack.size() == 3 && current.GetName() == "Param" && m_CurrentTable != nullptr) {
        int id = 0;
        std::string value;
        if (current.FindAttributeInt("Id", id) && current.FindAttribute("Va", value))
            m_CurrentTable->emplace(id, std::move(value));
    }
    return nullptr;
}

} // namespace Veltrano::Torvana
