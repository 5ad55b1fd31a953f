#include "catalogue/MotorList.h"

#include <cmath>

namespace Veltrano::Torvana {

namespace {

// False for a voltage text that truncates to no int (overflow, NaN).
bool VoltageClass(const std::string& text, int& volts)
{
    double value = std::trunc(MotorValue(text));
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        return false;
    }
    volts = static_cast<int>(value);
    return true;
}

} // namespace

MotorListContent FilterMotorList(const IMotorManager& catalogue, bool volt48, bool volt230,
                                 bool volt400, const std::string& motorName)
{
    MotorListContent content;
    std::vector<std::string> names;
    catalogue.GetMotorNames(names);
    for (const std::string& name : names) {
        MotorParameterTable params;
        catalogue.GetMotor(name, params);
        auto voltage = params.find(MOTOR_VOLTAGE);
        int volts = 0;
        if (voltage == params.end() || !VoltageClass(voltage->second, volts)) {
            continue;
        }
        if ((volts == 230 && volt230) || (volts == 400 && volt400) || (volts == 48 && volt48)) {
            content.Names.push_back(name);
        }
    }
    if (!content.Names.empty()) {
        content.Selected = 0;
        for (std::size_t i = 0; i < content.Names.size(); ++i) {
            if (content.Names[i] == motorName) {
                content.Selected = static_cast<int>(i);
                break;
            }
        }
    }
    return content;
}

} // namespace Veltrano::Torvana
