/*
 * Tests HasXmlSuffix and ForEachXmlFile, which walks a folder tree and hands the path of each
 * regular file with an .xml suffix to a visitor. The tests build their entries under a fresh
 * mkdtemp directory, among them FIFOs, sockets and symbolic links, and remove the tree afterwards.
 * An optional second callback receives a CSkippedFile with path and reason for the entries of that
 * suffix that cannot be read as files, and for folders that cannot be listed. The permission test
 * scans in a forked child, so dropping root rights leaves the test process untouched.
 */
#include "localisation/XmlDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Veltrano::Torvana;
namespace fs = std::filesystem;

// The last four characters are compared without regard to case, so ".xml" alone passes, while a
// trailing space or a further suffix fails.
TEST(XmlDirectory, SuffixIsTheLastFourCharactersInAnyCase)
{
    for (const char* name : {"a.xml", "a.XML", "a.XmL", ".xml", "b.tar.xml"}) {
        EXPECT_TRUE(HasXmlSuffix(name)) << name;
    }
    for (const char* name : {"a.xml.bak", "a.xmlx", "xml", "axml", "a.xm", "", "a.xml "}) {
        EXPECT_FALSE(HasXmlSuffix(name)) << name;
    }
}

// Names compare bytewise, so "B.XML" sorts before "a" and "b.xml". A subfolder is entered at its
// place in that order, and its files come before later names of the parent.
TEST(XmlDirectory, VisitsInNameOrderDescendingWhereTheFolderSorts)
{
    std::string pattern = (fs::temp_directory_path() / "torvana-scan-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, hence the writable copy in pattern.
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
    // The socket path must fit sun_path with its terminating zero. On a longer temp path no socket
    // is bound, and the expected list is the same either way.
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

    // c.txt and d.xml.bak fail the suffix check, and fifo.xml and sock.xml are not regular files,
    // so none of the four appears.
    EXPECT_EQ(visited, (std::vector<std::string>{"B.XML", "a/deeper/y.Xml", "a/z.xml", "b.xml"}));
}

namespace {

// A scratch directory that the tests may fill with anything.
class ScratchTree
{
public:
    ScratchTree()
    {
        std::string pattern = (fs::temp_directory_path() / "torvana-skip-XXXXXX").string();
        m_Root = mkdtemp(pattern.data());
    }
    // The owner's rights on "locked" are restored first so that remove_all can enter it. Errors
    // are ignored because only one test creates that folder.
    ~ScratchTree()
    {
        std::error_code ignored;
        fs::permissions(m_Root / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(m_Root, ignored);
    }
    const fs::path& Root() const { return m_Root; }
    void Write(const char* name) { std::ofstream(m_Root / name) << "<x/>"; }

    // Visited files and left-out entries, relative to the root, the latter
    // with their reasons.
    bool Scan(std::vector<std::string>& visited,
              std::vector<std::pair<std::string, std::string>>& skipped) const
    {
        // Passing the second callback collects the skipped entries. Paths are made relative to the
        // root so the expectations do not depend on the temp location.
        return ForEachXmlFile(
            m_Root.string(),
            [&](const std::string& path) {
                visited.push_back(fs::path(path).lexically_relative(m_Root).string());
            },
            [&](const CSkippedFile& file) {
                skipped.emplace_back(fs::path(file.Path).lexically_relative(m_Root).string(),
                                     file.Reason);
            });
    }

private:
    fs::path m_Root;
};

} // namespace

// What bears a data file's name but cannot be read as one is named with the
// reason, once; entries of other names are no data files and pass unnamed.
TEST(XmlDirectory, NamesWhatItLeavesOutWithTheReason)
{
    ScratchTree tree;
    tree.Write("a.xml");
    ASSERT_EQ(mkfifo((tree.Root() / "b_fifo.xml").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((tree.Root() / "fifo.txt").c_str(), 0600), 0);
    // The link targets are relative and resolve inside the root: c and g point at nothing, d at
    // the FIFO, e at itself, f at a.xml.
    fs::create_symlink("missing.xml", tree.Root() / "c_dangling.xml");
    fs::create_symlink("b_fifo.xml", tree.Root() / "d_to_fifo.xml");
    fs::create_symlink("e_loop.xml", tree.Root() / "e_loop.xml");
    fs::create_symlink("a.xml", tree.Root() / "f_to_file.xml");
    fs::create_symlink("missing.txt", tree.Root() / "g_dangling.txt");

    std::vector<std::string> visited;
    std::vector<std::pair<std::string, std::string>> skipped;
    ASSERT_TRUE(tree.Scan(visited, skipped));
    // A link to a regular file is visited under the link's own name. fifo.txt and g_dangling.txt
    // go unreported because their names lack the suffix.
    EXPECT_EQ(visited, (std::vector<std::string>{"a.xml", "f_to_file.xml"}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"b_fifo.xml", "skipped: a FIFO, not a regular file"},
        {"c_dangling.xml",
         "skipped: a dangling symbolic link (the file it points to does not exist)"},
        {"d_to_fifo.xml", "skipped: a symbolic link to a FIFO, not to a regular file"},
        {"e_loop.xml",
         "skipped: a symbolic link that cannot be followed (the links lead round in a circle)"},
    };
    EXPECT_EQ(skipped, expected);
    // The line joins path and reason in the same form as the store's LoadProblems entries.
    EXPECT_EQ(SkippedFileLine({"dir/b.xml", "why"}), "File:'dir/b.xml': why");
}

// A folder that cannot be listed hides all its files: it is named instead.
// Run without root's power to list anything.
TEST(XmlDirectory, NamesAFolderItCannotList)
{
    ScratchTree tree;
    fs::create_directory(tree.Root() / "locked");
    tree.Write("locked/inside.xml");
    tree.Write("open.xml");
    // Others may read and search the root and read open.xml, while locked keeps owner-only rights.
    // The unprivileged child can therefore list the root and read open.xml, but cannot list
    // locked.
    fs::permissions(tree.Root(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(tree.Root() / "open.xml", fs::perms::owner_all | fs::perms::others_read);
    fs::permissions(tree.Root() / "locked", fs::perms::owner_all);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root can list any folder, so the child switches to user 65534. It sets the group first,
        // because after setuid it could no longer change it. Exit code 3 reports a failed drop, 1
        // a wrong scan result.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        std::vector<std::string> visited;
        std::vector<std::pair<std::string, std::string>> skipped;
        const bool listed = tree.Scan(visited, skipped);
        const bool named =
            skipped.size() == 1 && skipped[0].first == "locked" &&
            skipped[0].second ==
                "skipped: the directory cannot be listed (permission denied), none of its files "
                "is read";
        // _exit skips the child's destructors, so ScratchTree removes the tree only once, in the
        // parent.
        _exit(listed && named && visited == std::vector<std::string>{"open.xml"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 is told apart from a failed check so the message names the failed drop rather than
    // the scan.
    ASSERT_NE(WEXITSTATUS(status), 3) << "could not drop privileges";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
