#pragma once
// File access shared by the reader and the writer (POSIX, internal to the
// persistence library). Paths are native byte strings.

#include <cstddef>
#include <string>

namespace Veltrano::Persistence::Detail {

// Owns a file descriptor.
class CFile
{
public:
    CFile() = default;
    explicit CFile(int fd) : m_Fd(fd) {}
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() { Close(); }

    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    void Reset(int fd)
    {
        Close();
        m_Fd = fd;
    }
    // False when close reports an error (for written files that can mean
    // data did not reach the disk).
    bool Close();

private:
    int m_Fd = -1;
};

// Opens path for reading only when it is a regular file, so that a directory,
// a FIFO or a device can neither block nor feed endless data. size receives
// the file's size at opening.
bool OpenRegularFile(const std::string& path, CFile& file, std::size_t& size);

// Reads up to size bytes, retrying interrupted and short reads; got is what
// was read (less than size only at end of file). False on a read error.
bool ReadFully(int fd, char* buffer, std::size_t size, std::size_t& got);

// Reads the whole regular file; false when it cannot be opened or read, or
// holds more than maxBytes.
bool ReadRegularFile(const std::string& path, std::string& out, std::size_t maxBytes);

} // namespace Veltrano::Persistence::Detail
