#pragma once
// What the motor, gearbox and drive catalogues share: files of the form
// <Root><Params><Param Id="n" Va="text"/>...</Params></Root> below one
// directory, each kept by its path as the texts its file gives, read and
// refused by the same rules and limits. A catalogue says which root and
// parameter element it reads and why a file's parameters cannot be offered.

#include "localisation/XmlDirectory.h"
#include "persistence/PersistXML.h"

#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// Parameter id to value text, as a catalogue file gives them.
using ParameterTable = std::map<int, std::string>;

class CParameterFiles : public Persistence::IPersistXML
{
public:
    // Forgets every file, then reads every *.xml below directory; false only
    // when directory cannot be listed.
    bool Load(const std::string& directory);
    void Clear();
    // Reads one file's text as if it were the file at path; Load reads every
    // file through the same steps.
    void ParseText(const std::string& path, const std::string& text);

    // File path to parameters, in byte order of the paths; files refused are
    // not among them.
    const std::map<std::string, ParameterTable>& Tables() const { return m_Tables; }
    // The files the last Load left out or read only in part, each once with
    // its reason, in the order met; the same as lines ("File:'path': reason").
    const std::vector<CSkippedFile>& SkippedFiles() const { return m_Skipped; }
    const std::vector<std::string>& LoadProblems() const { return m_Problems; }

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack&) override {}
    void Write(Persistence::IWriter&) const override {}
    // A catalogue file is small and holds attributes only.
    std::size_t MaxDocumentBytes() const override { return Persistence::kMaxDataFileBytes; }
    bool KeepsCharacterData() const override { return false; }

protected:
    CParameterFiles(const char* rootElement, const char* paramsElement)
        : m_RootElement(rootElement), m_ParamsElement(paramsElement)
    {}
    ~CParameterFiles() override = default;

    // Why the parameters a file gave cannot be offered (the file is left out
    // with it as its reason); "" when they can.
    virtual std::string Refusal(const ParameterTable& params) const = 0;
    // A fault that leaves the file offered, a part of it unused; "" for none.
    virtual std::string Remark(const ParameterTable&) const { return std::string(); }

private:
    template <typename TParse> void ReadFile(const std::string& path, TParse parse);
    void AddProblem(const CSkippedFile& file);

    const char* m_RootElement;
    const char* m_ParamsElement;
    std::string m_CurrentFile;
    ParameterTable* m_CurrentTable = nullptr;
    std::map<std::string, ParameterTable> m_Tables;
    std::vector<CSkippedFile> m_Skipped;
    std::vector<std::string> m_Problems;
};

} // namespace Veltrano::Torvana
