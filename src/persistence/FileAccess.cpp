#include "persistence/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltrano::Persistence::Detail {

bool CFile::Close()
{
    if (m_Fd < 0)
        return true;
    const int result = ::close(m_Fd);
    m_Fd = -1;
    return result == 0;
}

bool OpenRegularFile(const std::string& path, CFile& file, std::size_t& size)
{
    if (path.empty())
        return false;
    // O_NONBLOCK so that opening a FIFO cannot block; the fstat below refuses
    // anything that is not a regular file before a byte is read.
    struct stat info;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    file.Reset(fd);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.Close();
        return false;
    }
    size = static_cast<std::size_t>(info.st_size);
    return true;
}

bool ReadFully(int fd, char* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadRegularFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    CFile file;
    std::size_t size = 0;
    if (!OpenRegularFile(path, file, size) || size > maxBytes)
        return false;
    // The size is a hint: the file may change while it is read, so read on to
    // the real end, still within the limit.
    std::string text;
    text.resize(size + 1 <= maxBytes ? size + 1 : maxBytes + 1);
    std::size_t total = 0;
    for (;;) {
        std::size_t got = 0;
        if (!ReadFully(file.Get(), text.data() + total, text.size() - total, got))
            return false;
        total += got;
        if (total < text.size())
            break;
        if (total > maxBytes)
            return false;
        text.resize(text.size() * 2 <= maxBytes + 1 ? text.size() * 2 : maxBytes + 1);
    }
    text.resize(total);
    out = std::move(text);
    return true;
}

} // namespace Veltrano::Persistence::Detail
