#include "localisation/XmlDirectory.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Veltrano::Torvana {

namespace {

// The kinds that the listing reports come along with the names, so that the
// scan needs no further system call per entry; only links are looked up.
struct CEntry
{
    std::string Name;
    fs::file_type Type;
};

bool ListEntries(const fs::path& directory, std::vector<CEntry>& entries)
{
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        // The entry keeps the kind the listing reported; only a link costs a
        // look-up, to see what it points to.
        std::error_code ignored;
        fs::file_type type = fs::file_type::unknown;
        if (it->is_directory(ignored)) {
            type = fs::file_type::directory;
        } else if (it->is_regular_file(ignored)) {
            type = fs::file_type::regular;
        }
        entries.push_back({it->path().filename().string(), type});
    }
    // A listing that breaks off half-way still counts as listed: what was
    // found is used.
    std::sort(entries.begin(), entries.end(),
              [](const CEntry& a, const CEntry& b) { return a.Name < b.Name; });
    return true;
}

bool Scan(const fs::path& directory, std::set<fs::path>& visited,
          const std::function<void(const std::string&)>& visit)
{
    std::vector<CEntry> entries;
    if (!ListEntries(directory, entries)) {
        return false;
    }
    // Directory links are followed, so a link back up the tree must not
    // send the scan round in circles.
    std::error_code error;
    fs::path identity = fs::canonical(directory, error);
    if (!error && !visited.insert(identity).second) {
        return true;
    }
    for (const CEntry& entry : entries) {
        if (entry.Name == "." || entry.Name == "..") {
            continue;
        }
        if (entry.Type == fs::file_type::directory) {
            Scan(directory / entry.Name, visited, visit);
        } else if (entry.Type == fs::file_type::regular && HasXmlSuffix(entry.Name)) {
            // Only regular files (a dangling link reports none): opening a
            // FIFO or a device would block or never end.
            visit((directory / entry.Name).string());
        }
    }
    return true;
}

} // namespace

bool HasXmlSuffix(const std::string& name)
{
    static const char suffix[] = ".xml";
    if (name.size() < 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (std::size_t i = 0; i < 4; ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

bool ForEachXmlFile(const std::string& directory,
                    const std::function<void(const std::string& path)>& visit)
{
    if (directory.empty()) {
        return false;
    }
    std::set<fs::path> visited;
    return Scan(fs::path(directory), visited, visit);
}

} // namespace Veltrano::Torvana
