/*
 * Keeps the recent files as a list of at most SlotCount strings, where position n stands for
 * settings slot MRU(n+1), and reports after each change which entries become menu items. Load
 * fills every slot, putting a placeholder in an empty one, so positions stay tied to slots. Add
 * and Remove edit the list and write it back through Store.
 */
#include "app/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Veltrano::Torvana {

namespace {

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

CRecentFileList::CRecentFileList(ISettingsStore& settings,
                                 std::function<bool(const std::string&)> fileExists)
    : m_settings(settings), m_fileExists(fileExists ? std::move(fileExists) : IsRegularFile)
{}

std::string CRecentFileList::SlotName(int slot)
{
    return "MRU" + std::to_string(slot);
}

bool CRecentFileList::IsPlaceholder(const std::string& entry)
{
    return entry.compare(0, 3, "MRU") == 0;
}

std::string CRecentFileList::PathAt(std::size_t position) const
{
    if (position >= m_entries.size() || IsPlaceholder(m_entries[position]))
        return {};
    return m_entries[position];
}

// With MRU3 empty, position 2 holds "MRU3:empty file", and Items skips it, so the menu items keep
// positions 0, 1, 3 and on.
std::vector<CRecentFileList::SItem> CRecentFileList::Load()
{
    m_entries.clear();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        std::string value = m_settings.Read(SlotName(slot));
        m_entries.push_back(value.empty() ? SlotName(slot) + ":empty file" : std::move(value));
    }
    return Items();
}

std::vector<CRecentFileList::SItem> CRecentFileList::Add(const std::string& path)
{
    const auto same = std::find(m_entries.begin(), m_entries.end(), path);
    if (same != m_entries.end())
        m_entries.erase(same);
    m_entries.insert(m_entries.begin(), path);
    // Adding a new path to the 15 entries Load leaves makes 16; the last is dropped, so the oldest
    // path leaves the list.
    if (m_entries.size() >= std::size_t(SlotCount))
        m_entries.pop_back();
    Store();
    return Items();
}

std::vector<CRecentFileList::SItem> CRecentFileList::Remove(const std::string& path)
{
    const auto entry = std::find(m_entries.begin(), m_entries.end(), path);
    if (entry == m_entries.end() || IsPlaceholder(path))
        return Items();
    m_entries.erase(entry);
    // From 15 entries, one removal leaves 14, which are written to MRU1 to MRU14, and MRU15 is
    // then cleared below.
    Store();
    // The slot the list no longer reaches would bring the entry back at the
    // next start.
    m_settings.Write(SlotName(int(m_entries.size()) + 1), std::string());
    return Items();
}

void CRecentFileList::Store()
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_settings.Write(SlotName(int(i) + 1), m_entries[i]);
}

std::vector<CRecentFileList::SItem> CRecentFileList::Items() const
{
    std::vector<SItem> items;
    for (std::size_t p = 0; p < m_entries.size(); ++p)
        if (!IsPlaceholder(m_entries[p]))
            items.push_back({p, m_entries[p]});
    return items;
}

} // namespace Veltrano::Torvana
