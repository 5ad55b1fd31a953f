#include "localisation/XmlDirectory.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Veltrano::Torvana {

namespace {

bool ListNames(const fs::path& directory, std::vector<std::string>& names)
{
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // A listing that breaks off half-way still counts as listed: what was
    // found is used.
    std::sort(names.begin(), names.end());
    return true;
}

bool Scan(const fs::path& directory, std::set<fs::path>& visited,
          const std::function<void(const std::string&)>& visit)
{
    std::vector<std::string> names;
    if (!ListNames(directory, names)) {
        return false;
    }
    // Directory links are followed, so a link back up the tree must not
    // send the scan round in circles.
    std::error_code error;
    fs::path identity = fs::canonical(directory, error);
    if (!error && !visited.insert(identity).second) {
        return true;
    }
    for (const std::string& name : names) {
        if (name == "." || name == "..") {
            continue;
        }
        fs::path full = directory / name;
        fs::file_status status = fs::status(full, error);
        if (error) {
            continue; // dangling link or no permission
        }
        if (fs::is_directory(status)) {
            Scan(full, visited, visit);
        } else if (fs::is_regular_file(status) && HasXmlSuffix(name)) {
            // Only regular files: opening a FIFO or a device would block or
            // never end.
            visit(full.string());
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
