#pragma once
// A motor catalogue held in memory, its motors listed in the order added:
// for tests and benchmarks that need catalogues no shipped file makes, too
// many motors, or motors with figures chosen for the case.

#include "catalogue/MotorManager.h"

#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

class CMotorTables : public IMotorManager
{
public:
    // A name added twice is listed twice, with the parameters added last, as
    // two files of one name would be listed.
    void Add(const MotorParameterTable& params)
    {
        const std::string& name = params.at(MOTOR_NAME);
        m_Names.push_back(name);
        m_Motors[name] = params;
    }
    const std::vector<std::string>& Names() const { return m_Names; }

    bool Load(const std::string&) override { return true; }
    void Clear() override
    {
        m_Names.clear();
        m_Motors.clear();
    }
    void GetMotorNames(std::vector<std::string>& list) const override
    {
        list.insert(list.end(), m_Names.begin(), m_Names.end());
    }
    void GetMotor(const std::string& name, MotorParameterTable& params) const override
    {
        const auto it = m_Motors.find(name);
        if (it != m_Motors.end())
            params = it->second;
    }

private:
    std::vector<std::string> m_Names;
    std::map<std::string, MotorParameterTable> m_Motors;
};

} // namespace Veltrano::Torvana
