#pragma once
// The recent-file list of the File menu over the settings values "MRU1" to
// "MRU15". Knows nothing of menus: it says which entries get a menu item, and
// at which position, whenever the list changes. An entry stands for its own
// file: one whose file is gone stays listed until the user takes it off, since
// the file may come back (a network share, a removable disk).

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

    // fileExists decides whether an entry's file is there; by default a
    // regular file on disk.
    explicit CRecentFileList(ISettingsStore& settings,
                             std::function<bool(const std::string&)> fileExists = {});

    // Reads the slots; an empty slot becomes a placeholder. Returns the menu
    // items.
    std::vector<SItem> Load();

    // Puts path at the top, stores the list and returns the new menu items.
    std::vector<SItem> Add(const std::string& path);

    // Takes path off the list, stores the list and returns the new menu items.
    std::vector<SItem> Remove(const std::string& path);

    bool FileExists(const std::string& path) const { return m_fileExists(path); }

    const std::vector<std::string>& Entries() const { return m_entries; }
    // The path of an entry, "" for a placeholder or a position past the end.
    std::string PathAt(std::size_t position) const;
    // The first entry when it is a path, else "".
    std::string First() const { return PathAt(0); }

    static bool IsPlaceholder(const std::string& entry);
    static std::string SlotName(int slot);

private:
    // Every entry but a placeholder gets an item.
    std::vector<SItem> Items() const;
    void Store();

    ISettingsStore& m_settings;
    std::function<bool(const std::string&)> m_fileExists;
    std::vector<std::string> m_entries;
};

} // namespace Veltrano::Torvana
