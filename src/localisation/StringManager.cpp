/*
 * Keeps every language's texts as a map from language name to a table of id → (window text,
 * tooltip text), filled by the XML parser calling OnStartElement for each element. Load clears the
 * store and reads each XML file of a directory through ReadFile, which records a file the parser
 * rejects while keeping what it read; ParseText does the same for text in memory. The free
 * functions read from a store and add the "------" fallback, the decimal mark and the translated
 * default material name.
 */
#include "localisation/StringManager.h"

#include "localisation/XmlDirectory.h"
#include "persistence/MetaInfoParser.h"

#include <algorithm>
#include <vector>

namespace Veltrano::Torvana {

using Persistence::CXmlElement;
using Persistence::CXmlElementStack;

IStringManager* IStringManager::Instance()
{
    // Built on the first call; every later call returns the same object.
    static CStringManager instance;
    return &instance;
}

template <typename TParse> void CStringManager::ReadFile(const std::string& path, TParse parse)
{
    // No table is open until the new file names its language, so its entries cannot land in the
    // previous file's table.
    m_CurrentTable = nullptr;
    m_CurrentFile = path;
    // A broken file keeps what it delivered before the fault; the other
    // files are read all the same.
    if (!parse(*Persistence::CMetaInfoParser::Instance()))
        AddProblem({path, Persistence::LastParseReason()});
}

void CStringManager::AddProblem(const CSkippedFile& file)
{
    m_Skipped.push_back(file);
    m_Problems.push_back(SkippedFileLine(file));
}

bool CStringManager::Load(const std::string& directory)
{
    // Clearing first makes a reload replace rather than merge; files the directory walk skips are
    // recorded as problems too.
    Clear();
    return ForEachXmlFile(
        directory,
        [this](const std::string& path) {
            ReadFile(path, [&](Persistence::CMetaInfoParser& parser) {
                return parser.ParseFile(path, *this, false);
            });
        },
        [this](const CSkippedFile& file) { AddProblem(file); });
}

void CStringManager::ParseText(const std::string& path, const std::string& text)
{
    ReadFile(path,
             [&](Persistence::CMetaInfoParser& parser) { return parser.ParseText(text, *this); });
}

void CStringManager::Clear()
{
    // The current language and the last language index are kept.
    m_Problems.clear();
    m_Skipped.clear();
    m_CurrentTable = nullptr;
    m_Languages.clear();
}

void CStringManager::GetLanguageNames(std::vector<std::string>& list)
{
    m_Index.clear();
    // An unnamed language still takes a number, so the names after it keep their map position;
    // list is appended to, not cleared.
    int number = 0;
    for (const auto& [name, texts] : m_Languages) {
        ++number;
        if (!name.empty()) {
            list.push_back(name);
            m_Index[number] = name;
        }
    }
}

std::string CStringManager::GetText(const std::string& language, std::uint32_t id,
                                    bool tooltip) const
{
    auto found = m_Languages.find(language);
    if (found == m_Languages.end()) {
        return "Keine Language";
    }
    auto text = found->second.find(id);
    if (text == found->second.end()) {
        return "Kein Text";
    }
    return tooltip ? text->second.second : text->second.first;
}

bool CStringManager::SetCurrentLanguage(const std::string& name)
{
    // The name is not checked against the loaded languages.
    if (name.empty()) {
        return false;
    }
    m_CurrentLanguage = name;
    return true;
}

CStringManager::CTextTable& CStringManager::ResetTable(const std::string& language)
{
    // A language defined again (in a later file) starts from nothing.
    CTextTable& table = m_Languages[language];
    table.clear();
    return table;
}

Persistence::IPersistXML* CStringManager::OnStartElement(const CXmlElementStack& stack)
{
    const std::size_t depth = stack.size();
    // stack[0] is the element just opened and stack[1] its parent; depth 1 is the root.
    const CXmlElement& current = stack[0];

    // m_CurrentLanguage is the output of this lookup on every element; depths 1 and 2 open their
    // tables under it.
    const bool named = current.FindAttribute("LanguageName", m_CurrentLanguage);

    if (depth == 1) {
        if (named && !m_CurrentLanguage.empty()) {
            m_CurrentTable = &ResetTable(m_CurrentLanguage);
        }
    } else if (depth == 2) {
        if (current.GetName() == "LanguageStrings" && stack[1].GetName() == "Language") {
            m_CurrentTable = &ResetTable(m_CurrentLanguage);
        }
    } else if (depth == 3) {
        if (current.GetName() == "Strings" && m_CurrentTable != nullptr) {
            int id = 0;
            std::string window;
            std::string tooltip;
            // An entry lacking any of the three attributes is skipped; emplace leaves an existing
            // id alone, so the first entry of an id in a table wins.
            if (current.FindAttributeInt("Id", id) && current.FindAttribute("WindowText", window) &&
                current.FindAttribute("TooltipText", tooltip)) {
                m_CurrentTable->emplace(static_cast<std::uint32_t>(id),
                                        CTextPair(std::move(window), std::move(tooltip)));
            }
        }
    }
    return nullptr;
}

std::string WindowText(const IStringManager& strings, const std::string& language, std::uint32_t id)
{
    std::string text = strings.GetText(language, id, false);
    // Only an empty text is replaced; "Kein Text" and "Keine Language" pass through unchanged.
    return text.empty() ? "------" : text;
}

std::string TooltipText(const IStringManager& strings, const std::string& language,
                        std::uint32_t id)
{
    std::string text = strings.GetText(language, id, true);
    return text.empty() ? "------" : text;
}

std::string WindowText(const std::string& language, std::uint32_t id)
{
    return WindowText(*IStringManager::Instance(), language, id);
}

std::string TooltipText(const std::string& language, std::uint32_t id)
{
    return TooltipText(*IStringManager::Instance(), language, id);
}

char DecimalMark(const IStringManager& strings, const std::string& language)
{
    const std::string text = strings.GetText(language, IDS_DECIMAL_MARK, false);
    // Only a text of exactly "," gives a comma; anything else, lookup failures included, gives
    // '.'.
    return text == "," ? ',' : '.';
}

char DecimalMark()
{
    const IStringManager* strings = IStringManager::Instance();
    return DecimalMark(*strings, strings->CurrentLanguage());
}

bool IsDefaultMaterialName(std::string_view name)
{
    return name == "Steel" || name == "Stahl";
}

std::string ShownMaterialName(const std::string& stored, const std::string& language)
{
    if (!IsDefaultMaterialName(stored))
        return stored;
    // A language without the word keeps the name the record has.
    IStringManager* strings = IStringManager::Instance();
    std::vector<std::string> languages;
    // GetLanguageNames also renumbers the store's language index.
    strings->GetLanguageNames(languages);
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        return stored;
    const std::string text = strings->GetText(language, DefaultMaterialTextId, false);
    // The language is among the loaded ones here, so only an empty or missing text falls back to
    // the stored name.
    return text.empty() || text == "Kein Text" ? stored : text;
}

std::string StoredMaterialName(const std::string& shown, const std::string& stored,
                               const std::string& language)
{
    // A language of the user's own may spell the default its own way.
    if (shown == ShownMaterialName(stored, language))
        return stored;
    // Two default spellings name the same material, so the record keeps its own: a stored "Stahl"
    // shown as "Steel" stays "Stahl", while any other name, such as "Aluminium", is stored as
    // shown.
    return IsDefaultMaterialName(shown) && IsDefaultMaterialName(stored) ? stored : shown;
}

} // namespace Veltrano::Torvana
