#include "localisation/XmlDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

TEST(XmlDirectory, SuffixIsTheLastFourCharactersInAnyCase)
{
    for (const char* name : {"a.xml", "a.XML", "a.XmL", ".xml", "b.tar.xml"}) {
        EXPECT_TRUE(HasXmlSuffix(name)) << name;
    }
    for (const char* name : {"a.xml.bak", "a.xmlx", "xml", "axml", "a.xm", "", "a.xml "}) {
        EXPECT_FALSE(HasXmlSuffix(name)) << name;
    }
}

TEST(XmlDirectory, VisitsInNameOrderDescendingWhereTheFolderSorts)
{
    std::string pattern = (fs::temp_directory_path() / "torvana-scan-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    for (const char* file : {"b.xml", "B.XML", "a/z.xml", "c.txt", "a/deeper/y.Xml", "d.xml.bak"}) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "<x/>";
    }
    // Sockets and FIFOs are no files: reading one would block.
    ASSERT_EQ(mkfifo((root / "fifo.xml").c_str(), 0600), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string socketPath = (root / "sock.xml").string();
    if (socketPath.size() < sizeof address.sun_path) {
        socketPath.copy(address.sun_path, socketPath.size());
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    std::vector<std::string> visited;
    ASSERT_TRUE(ForEachXmlFile(root.string(), [&](const std::string& path) {
        visited.push_back(fs::path(path).lexically_relative(root).string());
    }));
    close(sock);
    fs::remove_all(root);

    EXPECT_EQ(visited, (std::vector<std::string>{"B.XML", "a/deeper/y.Xml", "a/z.xml", "b.xml"}));
}
