#pragma once
// Shared by the fuzz targets: a private scratch directory for the files a
// target must read or write by path, on a memory file system where there is
// one, so that the syncs of a save cost nothing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Veltrano::Torvana::Fuzz {

// Made on first use, removed with its files when the process exits.
class CScratch
{
public:
    CScratch()
    {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        }
        std::string pattern = base + "/torvana-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_Path = pattern;
    }
    ~CScratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

inline const std::string& ScratchDirectory()
{
    static const CScratch scratch;
    return scratch.Path();
}

inline std::string ScratchFile(const char* name)
{
    return ScratchDirectory() + "/" + name;
}

inline void WriteFileOrDie(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::size_t done = 0;
    while (fd >= 0 && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || done != size || ::close(fd) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

inline std::string ReadFileOrEmpty(const std::string& path)
{
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

} // namespace Veltrano::Torvana::Fuzz
