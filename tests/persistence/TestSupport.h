#pragma once
// Shared helpers of the persistence tests: a scratch directory, file helpers,
// a handler that records what the reader delivers, and a way to run code
// without root's power to ignore permission bits.

#include "persistence/PersistXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Veltrano::Persistence::Test {

class CTempDir
{
public:
    CTempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base && *base ? base : "/tmp") + "/torvana-persist-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Path = pattern;
    }
    ~CTempDir()
    {
        std::error_code error;
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_Path, error);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> DirectoryEntries(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs check in a child process, as "nobody" when the tests run as root, and
// returns what it returned. Permission tests are meaningless for root.
inline bool RunUnprivileged(const std::function<bool()>& check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        ADD_FAILURE() << "child process failed";
    else if (WEXITSTATUS(status) == 3)
        ADD_FAILURE() << "could not drop privileges";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Logs every callback as text, keeps a copy of every element at its start
// and end, and hands the content of one named element to a nested recorder.
class CRecorder final : public IPersistXML
{
public:
    IPersistXML* OnStartElement(const CXmlElementStack& stack) override
    {
        Started.push_back(stack[0]);
        Log.push_back("start " + stack[0].GetName() + " depth " + std::to_string(stack.size()));
        if (ThrowOn == stack[0].GetName())
            throw std::runtime_error("refused");
        return Child != nullptr && stack[0].GetName() == ChildFor ? Child : nullptr;
    }
    void OnEndElement(const CXmlElementStack& stack) override
    {
        Ended.push_back(stack[0]);
        Log.push_back("end " + stack[0].GetName());
    }
    void Write(IWriter&) const override {}

    std::vector<std::string> Log;
    std::vector<CXmlElement> Started;
    std::vector<CXmlElement> Ended;
    std::string ChildFor;
    CRecorder* Child = nullptr;
    std::string ThrowOn;
};

} // namespace Veltrano::Persistence::Test
