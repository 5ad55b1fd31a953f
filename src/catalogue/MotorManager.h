#pragma once
// The motor catalogue: every motor file below the motor directory, keyed by
// file path, each motor's parameters kept as the texts of its file.

#include "catalogue/MotorData.h"
#include "localisation/XmlDirectory.h"
#include "persistence/PersistXML.h"

#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

class IMotorManager
{
public:
    virtual ~IMotorManager() = default;
    // Forgets all motors, then reads every *.xml below directory; false only
    // when directory cannot be listed.
    virtual bool Load(const std::string& directory) = 0;
    virtual void Clear() = 0;
    // Appends the name (parameter 2) of every motor that has one, in file
    // path order; a name given by two files is listed twice.
    virtual void GetMotorNames(std::vector<std::string>& list) const = 0;
    // The parameters of the first motor in file path order whose name equals
    // name exactly; params is left empty when there is none.
    virtual void GetMotor(const std::string& name, MotorParameterTable& params) const = 0;
    // The files the last Load left out or read only in part, each once with
    // its reason, in the order met; a catalogue not read from files has none.
    virtual std::vector<CSkippedFile> SkippedFiles() const { return {}; }

    // The process-wide catalogue, created on first use.
    static IMotorManager* Instance();
};

// True when the catalogue lists at least one motor by name: without one
// nothing can be sized, and the motor list would stay empty.
bool HasNamedMotor(const IMotorManager& catalogue);

class CMotorManager final : public IMotorManager, public Persistence::IPersistXML
{
public:
    bool Load(const std::string& directory) override;
    void Clear() override;
    void GetMotorNames(std::vector<std::string>& list) const override;
    void GetMotor(const std::string& name, MotorParameterTable& params) const override;
    std::vector<CSkippedFile> SkippedFiles() const override { return m_Skipped; }

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack&) override {}
    void Write(Persistence::IWriter&) const override {}
    // A motor file is small and holds attributes only.
    std::size_t MaxDocumentBytes() const override { return Persistence::kMaxDataFileBytes; }
    bool KeepsCharacterData() const override { return false; }

    // SkippedFiles as lines ("File:'path': reason"); a file refused for its
    // size is named there with the limit, a motor left out for a value that
    // is no finite number with the parameter's Id.
    const std::vector<std::string>& LoadProblems() const { return m_Problems; }

    // Reads one motor file's text as if it were the file at path; Load reads
    // every file through the same steps.
    void ParseText(const std::string& path, const std::string& text);

    // File path to parameters, in byte order of the paths.
    const std::map<std::string, MotorParameterTable>& Motors() const { return m_Motors; }

private:
    void Parse(const std::string& path);
    template <typename TParse> void ReadFile(const std::string& path, TParse parse);
    void AddProblem(const CSkippedFile& file);

    std::string m_CurrentFile;
    std::vector<std::string> m_Problems;
    std::vector<CSkippedFile> m_Skipped;
    MotorParameterTable* m_CurrentTable = nullptr;
    std::map<std::string, MotorParameterTable> m_Motors;
};

} // namespace Veltrano::Torvana
