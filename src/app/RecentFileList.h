#pragma once
// The recent-file list of the File menu over the settings values "MRU1" to
// "MRU15". Knows nothing of menus: it says which entries get a menu item, and
// at which position, whenever the list is rebuilt.

#include "dialogs/SettingsStore.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

class CRecentFileList
{
public:
    static constexpr int SlotCount = 15;

    // One menu item: the entry's position in the list (its command is
    // ID_FILE_MRU_FIRST + position) and its path.
    struct SItem
    {
        std::size_t Position;
        std::string Path;
        bool operator==(const SItem&) const = default;
    };

    // fileExists decides whether an entry's file is still there; by default a
    // regular file on disk.
    explicit CRecentFileList(ISettingsStore& settings,
                             std::function<bool(const std::string&)> fileExists = {});

    // Reads the slots; an empty slot becomes a placeholder. Entries whose
    // files vanished are dropped. Returns the menu items.
    std::vector<SItem> Load();

    // Puts path at the top, stores the list and returns the new menu items.
    // dropped tells that entries whose files vanished were removed.
    std::vector<SItem> Add(const std::string& path, bool& dropped);

    const std::vector<std::string>& Entries() const { return m_entries; }
    // The path of an entry, "" for a placeholder or a position past the end.
    std::string PathAt(std::size_t position) const;
    // The first entry when it is a path, else "".
    std::string First() const { return PathAt(0); }

    static bool IsPlaceholder(const std::string& entry);
    static std::string SlotName(int slot);

private:
    // Walks the list once: placeholders get no item, vanished files leave the
    // list. Like the list's other rebuild, the entry that moves up into a
    // dropped entry's position waits for the next rebuild.
    std::vector<SItem> Rebuild(bool& dropped);

    ISettingsStore& m_settings;
    std::function<bool(const std::string&)> m_fileExists;
    std::vector<std::string> m_entries;
};

} // namespace Veltrano::Torvana
