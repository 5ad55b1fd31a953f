#pragma once
// The store of every user-interface text, by language and numeric text id,
// loaded from the language files at start-up.

#include "localisation/XmlDirectory.h"
#include "persistence/PersistXML.h"
#include "resource/TextIds.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Veltrano::Torvana {

class IStringManager
{
public:
    virtual ~IStringManager() = default;
    // Reads every *.xml below directory; false only when it cannot be listed.
    virtual bool Load(const std::string& directory) = 0;
    virtual void Clear() = 0;
    virtual void GetLanguageNames(std::vector<std::string>& list) = 0;
    // "Keine Language" for an unknown language, "Kein Text" for an unknown id.
    virtual std::string GetText(const std::string& language, std::uint32_t id,
                                bool tooltip) const = 0;
    virtual std::string CurrentLanguage() const = 0;
    virtual bool SetCurrentLanguage(const std::string& name) = 0;
    // The files the last Load left out or read only in part, each once with
    // its reason, in the order met; a store not read from files has none.
    virtual std::vector<CSkippedFile> SkippedFiles() const { return {}; }

    // The process-wide store, created on first use.
    static IStringManager* Instance();
};

class CStringManager final : public IStringManager, public Persistence::IPersistXML
{
public:
    // Window text and tooltip text of one id.
    using CTextPair = std::pair<std::string, std::string>;
    using CTextTable = std::map<std::uint32_t, CTextPair>;

    bool Load(const std::string& directory) override;
    void Clear() override;
    void GetLanguageNames(std::vector<std::string>& list) override;
    std::string GetText(const std::string& language, std::uint32_t id, bool tooltip) const override;
    std::string CurrentLanguage() const override { return m_CurrentLanguage; }
    bool SetCurrentLanguage(const std::string& name) override;
    std::vector<CSkippedFile> SkippedFiles() const override { return m_Skipped; }

    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack&) override {}
    void Write(Persistence::IWriter&) const override {}
    // A language file is small and holds attributes only.
    std::size_t MaxDocumentBytes() const override { return Persistence::kMaxDataFileBytes; }
    bool KeepsCharacterData() const override { return false; }

    // SkippedFiles as lines ("File:'path': reason"); a file refused for its
    // size is named there with the limit.
    const std::vector<std::string>& LoadProblems() const { return m_Problems; }

    // Reads one language file's text as if it were the file at path; Load
    // reads every file through the same steps.
    void ParseText(const std::string& path, const std::string& text);

    // Language name to its texts.
    const std::map<std::string, CTextTable>& Languages() const { return m_Languages; }

    // Position (from 1) to language name, as numbered by the last GetLanguageNames.
    const std::map<int, std::string>& LanguageIndex() const { return m_Index; }

private:
    CTextTable& ResetTable(const std::string& language);
    template <typename TParse> void ReadFile(const std::string& path, TParse parse);
    void AddProblem(const CSkippedFile& file);

    std::string m_CurrentFile;
    std::vector<std::string> m_Problems;
    std::vector<CSkippedFile> m_Skipped;
    std::map<std::string, CTextTable> m_Languages;
    CTextTable* m_CurrentTable = nullptr;
    std::map<int, std::string> m_Index;
    std::string m_CurrentLanguage;
};

// GetText with "------" in place of an empty text, so that a missing
// translation is visible in message boxes, captions and tooltips.
std::string WindowText(const IStringManager& strings, const std::string& language,
                       std::uint32_t id);
std::string TooltipText(const IStringManager& strings, const std::string& language,
                        std::uint32_t id);
// The same on the process-wide store.
std::string WindowText(const std::string& language, std::uint32_t id);
std::string TooltipText(const std::string& language, std::uint32_t id);

// The decimal mark of a language as its file gives it (IDS_DECIMAL_MARK):
// ',' or '.'; '.' for a language that gives neither, so that a language file
// of the user's own without the text shows numbers as files hold them.
char DecimalMark(const IStringManager& strings, const std::string& language);
// The mark of the current language of the process-wide store: the one place
// the window, its report and its exports take their decimal mark from.
char DecimalMark();

// The default material's name is a language text, yet the records and the
// labels hold the name itself. These are the spellings the shipped languages
// give it; any other name is the user's own and never translated.
constexpr std::uint32_t DefaultMaterialTextId = IDS_STEEL;
bool IsDefaultMaterialName(std::string_view name);
// What a label shows for a stored material name: the default material in the
// language given, whichever language the project was saved under; any other
// name as it is stored.
std::string ShownMaterialName(const std::string& stored, const std::string& language);
// What a record stores for a label's text shown in the language given: the
// default material keeps the spelling the record had, so that showing a
// project never changes it.
std::string StoredMaterialName(const std::string& shown, const std::string& stored,
                               const std::string& language);

} // namespace Veltrano::Torvana
