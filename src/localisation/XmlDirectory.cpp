#include "localisation/XmlDirectory.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Veltrano::Torvana {

namespace {

using CSkip = std::function<void(const CSkippedFile&)>;

// The kinds that the listing reports come along with the names, so that the
// scan needs no further system call per entry; only links are looked up.
struct CEntry
{
    std::string Name;
    fs::file_type Type;
};

// The system's own error texts follow the user's locale and encoding, while
// the reasons are Latin-1 in English as the reader's are.
std::string ErrorWords(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory)
        return "it does not exist";
    if (error == std::errc::permission_denied)
        return "permission denied";
    if (error == std::errc::too_many_symbolic_link_levels)
        return "the links lead round in a circle";
    if (error == std::errc::not_a_directory)
        return "a part of the path is no directory";
    return "system error " + std::to_string(error.value());
}

std::string KindWords(fs::file_type type)
{
    switch (type) {
    case fs::file_type::fifo:
        return "a FIFO";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
        return "a block device";
    case fs::file_type::character:
        return "a character device";
    default:
        return "no regular file";
    }
}

// Why an entry named *.xml that the listing found to be neither a regular file
// nor a directory is not read.
std::string NotAFileReason(const fs::path& path)
{
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (error)
        return "skipped: cannot be examined (" + ErrorWords(error) + ")";
    if (!fs::is_symlink(own))
        return "skipped: " + KindWords(own.type()) + ", not a regular file";
    const fs::file_status target = fs::status(path, error);
    if (error == std::errc::no_such_file_or_directory)
        return "skipped: a dangling symbolic link (the file it points to does not exist)";
    if (error)
        return "skipped: a symbolic link that cannot be followed (" + ErrorWords(error) + ")";
    return "skipped: a symbolic link to " + KindWords(target.type()) + ", not to a regular file";
}

bool ListEntries(const fs::path& directory, std::vector<CEntry>& entries, std::error_code& error)
{
    error.clear();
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
    // found is used, and error tells the caller.
    std::sort(entries.begin(), entries.end(),
              [](const CEntry& a, const CEntry& b) { return a.Name < b.Name; });
    return true;
}

// False, with the reason in listing, when directory cannot be listed.
bool Scan(const fs::path& directory, std::set<fs::path>& visited,
          const std::function<void(const std::string&)>& visit, const CSkip& skip,
          std::error_code& listing)
{
    std::vector<CEntry> entries;
    if (!ListEntries(directory, entries, listing)) {
        return false;
    }
    if (listing && skip) {
        skip({directory.string(), "the listing of the directory broke off (" + ErrorWords(listing) +
                                      "): files after the break are not read"});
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
        const fs::path path = directory / entry.Name;
        if (entry.Type == fs::file_type::directory) {
            std::error_code unlisted;
            if (!Scan(path, visited, visit, skip, unlisted) && skip) {
                skip({path.string(), "skipped: the directory cannot be listed (" +
                                         ErrorWords(unlisted) + "), none of its files is read"});
            }
        } else if (HasXmlSuffix(entry.Name)) {
            // Only regular files are opened: a FIFO or a device would block
            // or never end. Whatever else bears the name is named as left out.
            if (entry.Type == fs::file_type::regular) {
                visit(path.string());
            } else if (skip) {
                skip({path.string(), NotAFileReason(path)});
            }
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
                    const std::function<void(const std::string& path)>& visit,
                    const std::function<void(const CSkippedFile& skipped)>& skip)
{
    if (directory.empty()) {
        return false;
    }
    std::set<fs::path> visited;
    std::error_code listing;
    return Scan(fs::path(directory), visited, visit, skip, listing);
}

std::string SkippedFileLine(const CSkippedFile& file)
{
    return "File:'" + file.Path + "': " + file.Reason;
}

} // namespace Veltrano::Torvana
