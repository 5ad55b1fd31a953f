#include "catalogue/MotorManager.h"

#include "localisation/XmlDirectory.h"
#include "persistence/MetaInfoParser.h"

namespace Veltrano::Torvana {

using Persistence::CXmlElement;
using Persistence::CXmlElementStack;

IMotorManager* IMotorManager::Instance()
{
    static CMotorManager instance;
    return &instance;
}

bool HasNamedMotor(const IMotorManager& catalogue)
{
    std::vector<std::string> names;
    catalogue.GetMotorNames(names);
    return !names.empty();
}

bool CMotorManager::Load(const std::string& directory)
{
    Clear();
    return ForEachXmlFile(
        directory, [this](const std::string& path) { Parse(path); },
        [this](const CSkippedFile& file) { AddProblem(file); });
}

void CMotorManager::AddProblem(const CSkippedFile& file)
{
    m_Skipped.push_back(file);
    m_Problems.push_back(SkippedFileLine(file));
}

void CMotorManager::Clear()
{
    m_Problems.clear();
    m_Skipped.clear();
    m_CurrentTable = nullptr;
    m_Motors.clear();
}

template <typename TParse> void CMotorManager::ReadFile(const std::string& path, TParse parse)
{
    m_CurrentTable = nullptr;
    m_CurrentFile = path;
    std::string reason;
    // A broken file keeps the parameters read before the fault.
    if (!parse(*Persistence::CMetaInfoParser::Instance()))
        reason = Persistence::LastParseReason();
    m_CurrentTable = nullptr;
    // A value that is no number a float can hold would turn every figure
    // computed with the motor into nonsense: such a motor is not offered.
    const auto motor = m_Motors.find(path);
    if (motor != m_Motors.end()) {
        const std::string invalid = NonFiniteParameter(motor->second);
        if (!invalid.empty()) {
            m_Motors.erase(motor);
            reason += (reason.empty() ? "" : "; ") + ("left out: " + invalid);
        } else {
            // The motor stays; only the curve is not used.
            const std::string curve = MalformedCurve(motor->second);
            if (!curve.empty())
                reason += (reason.empty() ? "" : "; ") + curve;
        }
    }
    // One line per file, whatever went wrong with it.
    if (!reason.empty())
        AddProblem({path, reason});
}

void CMotorManager::Parse(const std::string& path)
{
    ReadFile(path, [&](Persistence::CMetaInfoParser& parser) {
        return parser.ParseFile(path, *this, false);
    });
}

void CMotorManager::ParseText(const std::string& path, const std::string& text)
{
    ReadFile(path,
             [&](Persistence::CMetaInfoParser& parser) { return parser.ParseText(text, *this); });
}

void CMotorManager::GetMotorNames(std::vector<std::string>& list) const
{
    for (const auto& [path, params] : m_Motors) {
        auto name = params.find(MOTOR_NAME);
        if (name != params.end()) {
            list.push_back(name->second);
        }
    }
}

void CMotorManager::GetMotor(const std::string& name, MotorParameterTable& params) const
{
    for (const auto& [path, motor] : m_Motors) {
        auto found = motor.find(MOTOR_NAME);
        if (found != motor.end() && found->second == name) {
            params = motor;
            return;
        }
    }
}

Persistence::IPersistXML* CMotorManager::OnStartElement(const CXmlElementStack& stack)
{
    const CXmlElement& current = stack[0];
    if (stack.size() == 2) {
        if (current.GetName() == "MotorParams" && stack[1].GetName() == "Drive") {
            // A second MotorParams in the same file starts the motor afresh.
            m_CurrentTable = &m_Motors[m_CurrentFile];
            m_CurrentTable->clear();
        }
    } else if (stack.size() == 3) {
        if (current.GetName() == "Param" && m_CurrentTable != nullptr) {
            int id = 0;
            std::string value;
            if (current.FindAttributeInt("Id", id) && current.FindAttribute("Va", value)) {
                m_CurrentTable->emplace(id, std::move(value));
            }
        }
    }
    return nullptr;
}

} // namespace Veltrano::Torvana
