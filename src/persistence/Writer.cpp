#include "persistence/Writer.h"

#include "persistence/FileAccess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltrano::Persistence {

void CWriter::Indent(std::size_t depth)
{
    m_Out.append(depth, '\t');
}

void CWriter::WriteAttributesOnOneLine(const CXmlElement& element)
{
    for (const CXmlElement::CAttribute& attribute : element.GetAttributes()) {
        m_Out += ' ';
        m_Out += attribute.first;
        m_Out += "=\"";
        EscapeXml(attribute.second, m_Out);
        m_Out += '"';
    }
}

void CWriter::WriteHeader()
{
    m_Out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n";
}

void CWriter::StartElement(const CXmlElement& element)
{
    const std::size_t depth = m_Open.size();
    Indent(depth);
    m_Out += '<';
    m_Out += element.GetName();
    const std::vector<CXmlElement::CAttribute>& attributes = element.GetAttributes();
    if (attributes.size() <= 3) {
        WriteAttributesOnOneLine(element);
    } else {
        // One attribute a line, the equals signs lined up one column after
        // the longest name.
        std::size_t longest = 0;
        for (const CXmlElement::CAttribute& attribute : attributes)
            longest = std::max(longest, attribute.first.size());
        m_Out += '\n';
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            if (i != 0)
                m_Out += '\n';
            Indent(depth + 1);
            m_Out += attributes[i].first;
            m_Out.append(longest - attributes[i].first.size() + 1, ' ');
            m_Out += "= \"";
            EscapeXml(attributes[i].second, m_Out);
            m_Out += '"';
        }
    }
    m_Open.push_back(element.GetName());
    m_Out += ">\n";
    if (!element.GetText().empty()) {
        Indent(depth + 1);
        m_Out += element.GetText();
        m_Out += '\n';
    }
}

void CWriter::EndElement()
{
    Indent(m_Open.size() - 1);
    m_Out += "</";
    m_Out += m_Open.back();
    m_Out += ">\n";
    m_Open.pop_back();
}

void CWriter::WriteEmptyElement(const CXmlElement& element)
{
    Indent(m_Open.size());
    m_Out += '<';
    m_Out += element.GetName();
    WriteAttributesOnOneLine(element);
    m_Out += "/>\n";
}

void CWriter::WriteComment(const std::string& text)
{
    Indent(m_Open.size());
    m_Out += "<!-- ";
    m_Out += text;
    m_Out += " -->\n";
}

void EscapeXml(const std::string& value, std::string& out)
{
    for (char c : value) {
        switch (c) {
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            // A literal tab in a value reads back as a space (attribute value
            // normalisation); only a reference survives.
            out += "&#9;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            // XML cannot hold the other control characters in any form, not
            // even as references: written as they are, they would make the
            // whole file unreadable. A stray one (pasted into a comment, say)
            // becomes "?", as characters the reader cannot keep do.
            if (static_cast<unsigned char>(c) < 0x20)
                out += '?';
            else
                out += c;
        }
    }
}

namespace {

std::string WithCrLf(const std::string& content)
{
    std::string out;
    out.reserve(content.size() +
                static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')));
    for (char c : content) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named target + ".~" + the writing process's id + "-" +
// a number, so that a save can tell the leftovers of a save that was killed.
std::string TemporaryName(const std::string& target, pid_t pid, unsigned number)
{
    return target + ".~" + std::to_string(pid) + "-" + std::to_string(number);
}

// The process id in a temporary name of the target's, or 0 for any other name.
pid_t TemporaryOwner(const std::string& entry, const std::string& targetName)
{
    const std::string prefix = targetName + ".~";
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* p = entry.c_str() + prefix.size();
    long long pid = 0;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9' && pid <= INT_MAX; ++p)
        pid = pid * 10 + (*p - '0');
    if (p == digits || *p != '-' || pid <= 0 || pid > INT_MAX)
        return 0;
    const char* number = ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    return p != number && *p == '\0' ? static_cast<pid_t>(pid) : 0;
}

// Removes the temporary files of this target whose writing process no longer
// runs: a save killed between naming its file and renaming it leaves one, and
// nothing else would ever remove it. Files of running processes (another save
// of the same target under way) are left alone.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string targetName = BaseNameOf(target);
    DIR* dir = ::opendir(DirectoryOf(target).c_str());
    if (dir == nullptr)
        return;
    const pid_t self = ::getpid();
    while (const struct dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name, targetName);
        if (owner == 0 || owner == self)
            continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            static_cast<void>(::unlinkat(::dirfd(dir), entry->d_name, 0));
    }
    ::closedir(dir);
}

// A file without a name in the target's directory (so that the final rename
// stays within one file system): if the save is killed while it writes,
// nothing is left behind. Mode 0666 lets the umask decide, as for any newly
// created file. False when the file system cannot create such files.
bool CreateUnnamed(const std::string& target, Detail::CFile& file)
{
#ifdef O_TMPFILE
    const int fd = ::open(DirectoryOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file.Reset(fd);
        return true;
    }
#endif
    static_cast<void>(target);
    return false;
}

std::atomic<unsigned> g_TemporaryCounter{0};

// Gives the unnamed file a temporary name (or, when file is not open yet,
// creates a named one) beside the target.
bool NameTemporary(const std::string& target, std::string& name, Detail::CFile& file)
{
    const bool unnamed = file.IsOpen();
    const std::string handle = "/proc/self/fd/" + std::to_string(file.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target, ::getpid(), g_TemporaryCounter++);
        if (unnamed) {
            if (::linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return true;
        } else {
            const int fd =
                ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd >= 0) {
                file.Reset(fd);
                return true;
            }
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Writes data to a new file beside the target, synced to disk, and names it
// (temporary receives the name). Unnamed, the file gets its name only once
// complete; otherwise it is named from the start. mode, when given, is the
// target's, which the new file keeps. Nothing is left behind on failure.
bool WriteTemporary(const std::string& target, const std::string& data, const mode_t* mode,
                    bool unnamed, std::string& temporary)
{
    temporary.clear();
    Detail::CFile file;
    if (unnamed ? !CreateUnnamed(target, file) : !NameTemporary(target, temporary, file))
        return false;
    bool ok = mode == nullptr || ::fchmod(file.Get(), *mode & 07777) == 0;
    ok = ok && WriteAll(file.Get(), data);
    ok = ok && ::fsync(file.Get()) == 0;
    ok = ok && (!unnamed || NameTemporary(target, temporary, file));
    ok = file.Close() && ok;
    if (!ok && !temporary.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    return ok;
}

void SyncDirectoryOf(const std::string& path)
{
    Detail::CFile dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Best effort: the rename is done; a failed directory sync cannot be
    // undone and some file systems do not support it at all.
    if (dir.IsOpen())
        static_cast<void>(::fsync(dir.Get()));
}

// The file a save of path writes: path itself, or for a symbolic link the file
// at the end of its chain of links. A link whose file does not exist yet
// (dangling) creates that file, as editors do, rather than being replaced by
// a file itself. False for a chain that does not end (a loop).
bool LinkTarget(const std::string& path, std::string& target)
{
    target = path;
    // The kernel's own limit on links followed in one path.
    constexpr int kMaxLinks = 40;
    for (int followed = 0;; ++followed) {
        struct stat info;
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (followed == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::string next(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1,
                         '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length < 0 || static_cast<std::size_t>(length) >= next.size())
            return false;
        next.resize(static_cast<std::size_t>(length));
        // A relative link is relative to the directory the link lies in.
        if (next.empty() || next[0] != '/')
            next = DirectoryOf(target) + "/" + next;
        target = std::move(next);
    }
}

} // namespace

// Each CR LF of the file matches one LF of the content.
bool FileHoldsContent(const std::string& file, const std::string& content)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < file.size() && j < content.size()) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n' && content[j] == '\n')
            ++i;
        if (file[i] != content[j])
            return false;
        ++i;
        ++j;
    }
    return i == file.size() && j == content.size();
}

bool WriteFileIfChanged(const std::string& path, const std::string& content, bool force,
                        bool* changed)
{
    if (changed)
        *changed = false;
    if (path.empty())
        return false;

    // Write through a symbolic link instead of replacing the link itself.
    std::string target;
    if (!LinkTarget(path, target))
        return false;
    struct stat info;
    const bool exists = ::stat(target.c_str(), &info) == 0;
    // Never replace a directory, FIFO or device by a regular file.
    if (exists && !S_ISREG(info.st_mode))
        return false;

    // Leftovers of killed saves go at the next save, changed or not.
    RemoveStaleTemporaries(target);

    if (!force && exists) {
        std::string current;
        // The file can be at most twice the content's size (every LF a CR LF).
        if (Detail::ReadRegularFile(target, current, content.size() * 2 + 2) &&
            FileHoldsContent(current, content))
            return true;
    }

    const std::string data = WithCrLf(content);
    const mode_t* mode = exists ? &info.st_mode : nullptr;
    std::string temporary;
    if (!WriteTemporary(target, data, mode, true, temporary) &&
        !WriteTemporary(target, data, mode, false, temporary))
        return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectoryOf(target);
    if (changed)
        *changed = true;
    return true;
}

} // namespace Veltrano::Persistence
