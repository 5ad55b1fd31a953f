/*
 * Answers the motor catalogue's queries from the parameter tables that CParameterFiles reads, and
 * decides which motor files are refused (a value that is no finite number) and which are kept with
 * a remark (a malformed curve). GetMotorNames and GetMotor both walk Tables() in path order, so
 * when two files give the same name, the one with the lower path wins.
 */
#include "catalogue/MotorManager.h"

namespace Veltrano::Torvana {

IMotorManager* IMotorManager::Instance()
{
    // A function-local static is built on the first call, and C++ runs that initialisation once
    // even when several threads call at the same time.
    static CMotorManager instance;
    return &instance;
}

bool HasNamedMotor(const IMotorManager& catalogue)
{
    std::vector<std::string> names;
    catalogue.GetMotorNames(names);
    return !names.empty();
}

std::string CMotorManager::Refusal(const ParameterTable& params) const
{
    return NonFiniteParameter(params);
}

std::string CMotorManager::Remark(const ParameterTable& params) const
{
    return MalformedCurve(params);
}

void CMotorManager::GetMotorNames(std::vector<std::string>& list) const
{
    // The list is appended to and never cleared, so the caller passes an empty vector for a plain
    // name list.
    for (const auto& [path, params] : Tables()) {
        auto name = params.find(MOTOR_NAME);
        if (name != params.end()) {
            list.push_back(name->second);
        }
    }
}

void CMotorManager::GetMotor(const std::string& name, MotorParameterTable& params) const
{
    for (const auto& [path, motor] : Tables()) {
        auto found = motor.find(MOTOR_NAME);
        if (found != motor.end() && found->second == name) {
            // The whole table is copied; a later file with the same name is never returned.
            params = motor;
            return;
        }
    }
}

} // namespace Veltrano::Torvana
