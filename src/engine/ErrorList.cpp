/*
 * Keeps a move's messages in a vector in the order they were added, beside a map from code to the
 * text IDS_STATUS_FIRST + code of the current language, filled by the constructor and again by
 * LoadTexts. Message reads only that map; StatusText first settles the ERR_NONE entries and then
 * maps the leading code to a status.
 */
#include "engine/ErrorList.h"

#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <algorithm>

namespace Veltrano::Torvana {

namespace {
constexpr std::uint32_t MessageTextBase = IDS_STATUS_FIRST;
}

CErrorList::CErrorList()
{
    LoadTexts();
}

void CErrorList::Add(std::int32_t code, bool hasValues, float value1, float value2)
{
    m_entries.push_back(ErrorEntry{code, hasValues, value1, value2});
}

void CErrorList::Add(const ErrorEntry& entry)
{
    m_entries.push_back(entry);
}

void CErrorList::Remove(std::int32_t code)
{
    std::erase_if(m_entries, [code](const ErrorEntry& e) { return e.code == code; });
}

void CErrorList::Clear()
{
    m_entries.clear();
}

bool CErrorList::Contains(std::int32_t code) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [code](const ErrorEntry& e) { return e.code == code; });
}

std::int32_t CErrorList::FirstCode() const
{
    return m_entries.empty() ? ERR_LIST_EMPTY : m_entries.front().code;
}

std::string CErrorList::Message(std::int32_t code) const
{
    auto it = m_texts.find(code);
    // A code that LoadTexts did not load yields an empty string.
    return it == m_texts.end() ? std::string() : it->second;
}

void CErrorList::LoadTexts()
{
    m_texts.clear();
    IStringManager* strings = IStringManager::Instance();
    const std::string language = strings->CurrentLanguage();
    auto load = [&](std::int32_t code) {
        m_texts[code] =
            strings->GetText(language, MessageTextBase + static_cast<std::uint32_t>(code), false);
    };
    // Codes 0 to 21 are loaded whether or not ErrorCode names them; any other code gets no text.
    for (std::int32_t code = 0; code <= 21; ++code)
        load(code);
    load(ERR_NO_MOTION_TIME);
    load(ERR_SPEED_JUMP);
}

std::string CErrorList::StatusText()
{
    // An empty list would lead with ERR_LIST_EMPTY and read STATUS_ERROR; given ERR_NONE it reads
    // STATUS_OK. A list led by ERR_NONE keeps its later codes and still reads OK.
    if (IsEmpty())
        Add(ERR_NONE);
    else if (FirstCode() != ERR_NONE)
        Remove(ERR_NONE);
    return StatusOfCode(FirstCode());
}

const char* CErrorList::StatusOfCode(std::int32_t code)
{
    switch (code) {
    case ERR_MECHANISM_LENGTH:
    case ERR_PULLEY_INCOMPLETE:
    case ERR_SPEED_JUMP:
        return STATUS_PARAMETER_ERROR;
    case ERR_NONE:
    case ERR_NO_MOTION_TIME:
        return STATUS_OK;
    default:
        return STATUS_ERROR;
    }
}

} // namespace Veltrano::Torvana
