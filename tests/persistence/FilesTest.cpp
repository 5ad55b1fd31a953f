/*
 * Exercises the persistence layer against real files in a scratch directory. It covers
 * WriteFileIfChanged (line-wise comparison, CRLF output, file mode, symbolic links and refusals),
 * ParseFile on ordinary, large, broken and unreadable paths, package files built here with zlib
 * and an optional CRC prefix, and the three write entry points. Each fixture owns a CTempDir, so
 * every test starts from an empty directory. Before a save, modification times are pinned to a
 * fixed past second, so an untouched file is told from a rewritten one by its mtime alone,
 * whatever the clock's resolution.
 */
#include "persistence/MetaInfoParser.h"
#include "persistence/Writer.h"

#include "TestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace Veltrano::Persistence {
namespace {

using Test::CRecorder;
using Test::CTempDir;
using Test::DirectoryEntries;
using Test::ReadBytes;
using Test::RunUnprivileged;
using Test::WriteBytes;

// Shorthand for the shared parser instance; every test here goes through the object returned by
// Instance.
CMetaInfoParser& Parser()
{
    return *CMetaInfoParser::Instance();
}

// Fixture for saves: m_Path names project.xml inside a fresh scratch directory, and the helpers
// pin and read its modification time.
class WriteFileIfChangedTest : public testing::Test
{
protected:
    // Moves the file's modification time far into the past, so that any
    // rewrite shows however coarse the file system's clock is.
    void Age(const std::string& path)
    {
        // Access and modification time are both set to the same second, 1000000000 after the
        // epoch; tests compare ModifiedSeconds with that number to see whether a save touched the
        // file.
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    static long long ModifiedSeconds(const std::string& path)
    {
        struct stat info;
        // Returns -1 when stat fails, which never equals the pinned time, so a missing file reads
        // as changed in the comparisons below.
        return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : -1;
    }

    CTempDir m_Dir;
    // Declared after m_Dir, so the directory exists when this initializer runs; members are
    // initialized in declaration order.
    std::string m_Path = m_Dir.File("project.xml");
};

TEST_F(WriteFileIfChangedTest, WritesCrLfAndSkipsUnchangedContent)
{
    bool changed = false;
    // The content uses LF line ends; the file gets CRLF for each of them, and changed reports that
    // a write happened.
    ASSERT_TRUE(WriteFileIfChanged(m_Path, "<a>\n\t<b/>\n</a>\n", false, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(ReadBytes(m_Path), "<a>\r\n\t<b/>\r\n</a>\r\n");

    Age(m_Path);
    // Saving the same text again is found equal, so the file keeps its pinned time and no
    // temporary file is left beside it.
    ASSERT_TRUE(WriteFileIfChanged(m_Path, "<a>\n\t<b/>\n</a>\n", false, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ModifiedSeconds(m_Path), 1000000000);
    EXPECT_EQ(DirectoryEntries(m_Dir.Path()), std::vector<std::string>{"project.xml"});
}

// One row of the comparison table: the bytes already on disk, the text to save, and whether a
// rewrite is expected.
struct CompareCase
{
    const char* Name;
    const char* OnDisk;
    const char* Content;
    bool Changed;
};

class WriteFileCompareTest : public WriteFileIfChangedTest,
                             public testing::WithParamInterface<CompareCase>
{};

TEST_P(WriteFileCompareTest, RewritesOnlyWhenTheLinesDiffer)
{
    WriteBytes(m_Path, GetParam().OnDisk);
    Age(m_Path);
    // Starts as the opposite of the expected answer, so the check passes only if
    // WriteFileIfChanged sets the flag itself.
    bool changed = !GetParam().Changed;
    ASSERT_TRUE(WriteFileIfChanged(m_Path, GetParam().Content, false, &changed));
    EXPECT_EQ(changed, GetParam().Changed);
    EXPECT_EQ(ModifiedSeconds(m_Path) != 1000000000, GetParam().Changed);
    if (GetParam().Changed) {
        std::string expected;
        // Builds the expected bytes by turning each LF of the content into CRLF, as the writer
        // does; for example "x\ny\n" becomes "x\r\ny\r\n".
        for (const char* c = GetParam().Content; *c; ++c)
            expected += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
        EXPECT_EQ(ReadBytes(m_Path), expected);
    }
}

// A CR before LF on disk is ignored, so CRLF, LF and mixed files all match LF content. A lone CR
// inside a line (LoneCarriageReturn) is no line end and makes the lines differ. A missing last
// line end, or an extra or missing line, counts as a change.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteFileCompareTest,
    testing::Values(CompareCase{"SameCrLf", "x\r\ny\r\n", "x\ny\n", false},
                    CompareCase{"SameLf", "x\ny\n", "x\ny\n", false},
                    CompareCase{"MixedEnds", "x\r\ny\n", "x\ny\n", false},
                    CompareCase{"CarriageReturnInText", "x\r\r\n", "x\r\n", false},
                    CompareCase{"OneLineDiffers", "x\r\nz\r\n", "x\ny\n", true},
                    CompareCase{"FileLonger", "x\r\ny\r\nz\r\n", "x\ny\n", true},
                    CompareCase{"FileShorter", "x\r\n", "x\ny\n", true},
                    CompareCase{"LastLineEndMissing", "x\r\ny", "x\ny\n", true},
                    CompareCase{"EmptyFile", "", "x\n", true},
                    CompareCase{"LoneCarriageReturn", "x\ry\r\n", "x\ny\n", true}),
    [](const testing::TestParamInfo<CompareCase>& info) { return info.param.Name; });

// The content already matches ("x\r\n" on disk), yet force rewrites the file, and the new file
// keeps mode 0640.
TEST_F(WriteFileIfChangedTest, ForceRewritesAndKeepsTheFileMode)
{
    WriteBytes(m_Path, "x\r\n");
    ASSERT_EQ(::chmod(m_Path.c_str(), 0640), 0);
    Age(m_Path);
    bool changed = false;
    ASSERT_TRUE(WriteFileIfChanged(m_Path, "x\n", true, &changed));
    EXPECT_TRUE(changed);
    EXPECT_NE(ModifiedSeconds(m_Path), 1000000000);
    struct stat info;
    ASSERT_EQ(::stat(m_Path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WriteFileIfChangedTest, FailureInAReadOnlyDirectoryKeepsTheOldFile)
{
    WriteBytes(m_Path, "old\r\n");
    ASSERT_EQ(::chmod(m_Path.c_str(), 0644), 0);
    // The directory becomes read-only, so nothing can be created or renamed in it; the save runs
    // through RunUnprivileged because permission bits do not hold back a privileged user.
    ASSERT_EQ(::chmod(m_Dir.Path().c_str(), 0555), 0);
    const std::string path = m_Path;
    EXPECT_TRUE(RunUnprivileged([&] {
        bool changed = true;
        // Passes only if the save both fails and reports no change.
        return !WriteFileIfChanged(path, "new\n", false, &changed) && !changed;
    }));
    // Write access is given back to the owner before the checks below.
    ASSERT_EQ(::chmod(m_Dir.Path().c_str(), 0700), 0);
    EXPECT_EQ(ReadBytes(m_Path), "old\r\n");
    // The old content survives and no temporary file remains.
    EXPECT_EQ(DirectoryEntries(m_Dir.Path()), std::vector<std::string>{"project.xml"});
}

TEST_F(WriteFileIfChangedTest, RefusesToReplaceWhatIsNoRegularFile)
{
    // project.xml is made a directory; a save must refuse it, as it must refuse a FIFO and a path
    // whose parent directories do not exist.
    ASSERT_EQ(::mkdir(m_Path.c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileIfChanged(m_Path, "x\n", false));
    const std::string fifo = m_Dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(WriteFileIfChanged(fifo, "x\n", false));
    EXPECT_FALSE(WriteFileIfChanged(m_Dir.File("missing/dir/file.xml"), "x\n", false));
    // None of the refused saves left a temporary file or replaced an entry.
    EXPECT_EQ(DirectoryEntries(m_Dir.Path()), (std::vector<std::string>{"fifo", "project.xml"}));
}

TEST_F(WriteFileIfChangedTest, WritesThroughASymbolicLink)
{
    const std::string real = m_Dir.File("real.xml");
    WriteBytes(real, "old\r\n");
    // project.xml becomes a link to real.xml; afterwards the link is still a link and the new text
    // is in its target.
    ASSERT_EQ(::symlink(real.c_str(), m_Path.c_str()), 0);
    ASSERT_TRUE(WriteFileIfChanged(m_Path, "new\n", false));
    struct stat info;
    ASSERT_EQ(::lstat(m_Path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadBytes(real), "new\r\n");
}

// Every link of the chain stays a link, and the file at its end (created
// where it did not exist yet) holds the new text. Relative targets count from
// the directory of the link that holds them, not from the current directory.
TEST_F(WriteFileIfChangedTest, WritesThroughChainsOfLinksToTheirEnd)
{
    struct CLink
    {
        const char* Path;
        const char* Target;
    };
    // Each case lists the links to create, in order, and the file where the chain ends. EndExists
    // says whether that file is made beforehand, so the dangling cases check that the save creates
    // it.
    const struct
    {
        const char* Name;
        std::vector<CLink> Links; // the first is the path saved to
        const char* End;          // relative to the scratch directory
        bool EndExists;
    } cases[] = {
        {"relative", {{"project.xml", "real.xml"}}, "real.xml", true},
        {"into a folder", {{"project.xml", "sub/real.xml"}}, "sub/real.xml", true},
        {"up from a folder", {{"sub/project.xml", "../real.xml"}}, "real.xml", true},
        {"link to a link",
         {{"project.xml", "sub/hop.xml"}, {"sub/hop.xml", "real.xml"}},
         "sub/real.xml",
         true},
        {"dangling", {{"project.xml", "new.xml"}}, "new.xml", false},
        {"dangling at the end of a chain",
         {{"project.xml", "sub/hop.xml"}, {"sub/hop.xml", "new.xml"}},
         "sub/new.xml",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CTempDir dir;
        // sub exists in every case so that links into and out of it resolve.
        ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0700), 0);
        if (c.EndExists)
            WriteBytes(dir.File(c.End), "old\r\n");
        for (const CLink& link : c.Links)
            ASSERT_EQ(::symlink(link.Target, dir.File(link.Path).c_str()), 0);
        bool changed = false;
        ASSERT_TRUE(WriteFileIfChanged(dir.File(c.Links[0].Path), "new\n", false, &changed));
        EXPECT_TRUE(changed);
        // lstat examines each link itself, not what it points to.
        for (const CLink& link : c.Links) {
            struct stat info;
            ASSERT_EQ(::lstat(dir.File(link.Path).c_str(), &info), 0) << link.Path;
            EXPECT_TRUE(S_ISLNK(info.st_mode)) << link.Path;
        }
        EXPECT_EQ(ReadBytes(dir.File(c.End)), "new\r\n");
        // Unchanged content through the link is no rewrite either.
        ASSERT_TRUE(WriteFileIfChanged(dir.File(c.Links[0].Path), "new\n", false, &changed));
        EXPECT_FALSE(changed);
    }
}

TEST_F(WriteFileIfChangedTest, LinkLoopFailsAndStaysALink)
{
    // project.xml and other.xml point at each other, so resolving either never reaches a file; the
    // save must fail without replacing the link or leaving a temporary file.
    ASSERT_EQ(::symlink("other.xml", m_Path.c_str()), 0);
    ASSERT_EQ(::symlink("project.xml", m_Dir.File("other.xml").c_str()), 0);
    EXPECT_FALSE(WriteFileIfChanged(m_Path, "x\n", false));
    struct stat info;
    ASSERT_EQ(::lstat(m_Path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(DirectoryEntries(m_Dir.Path()),
              (std::vector<std::string>{"other.xml", "project.xml"}));
}

// Parsing from files: the system id, and paths that are no readable file.
class ParseFileTest : public testing::Test
{
protected:
    // Each test gets its own directory and a recorder as the root object that receives the parse
    // callbacks.
    CTempDir m_Dir;
    CRecorder m_Root;
};

TEST_F(ParseFileTest, ReadsAFileWithItsPathAsSystemId)
{
    const std::string path = m_Dir.File("motor.xml");
    // Latin-1 is declared, with the single byte 0xFC in the attribute value; the checks expect
    // that same byte back, and Param on the third line of the CRLF text.
    WriteBytes(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<Drive>\r\n"
                     "\t<Param Id=\"M\xFCller\" Va=\"1\"/>\r\n</Drive>\r\n");
    ASSERT_TRUE(Parser().ParseFile(path, m_Root, false));
    // Started[0] is Drive and Started[1] is Param.
    ASSERT_EQ(m_Root.Started.size(), 2u);
    std::string id;
    ASSERT_TRUE(m_Root.Started[1].FindAttribute("Id", id));
    EXPECT_EQ(id, "M\xFCller");
    ASSERT_NE(m_Root.Started[1].GetLocation(), nullptr);
    EXPECT_EQ(m_Root.Started[1].GetLocation()->Line, 3);
    EXPECT_EQ(m_Root.Started[1].GetLocation()->SystemId, path);
}

TEST_F(ParseFileTest, LargeFileParsesAcrossReadChunks)
{
    std::string text = "<Parameter>\n";
    // 90000 routes of about fifty bytes each give more than 4 MiB, as asserted below, so the text
    // spans several reads.
    for (int i = 0; i < 90000; ++i)
        text += "\t<Route Distance=\"" + std::to_string(i) + "\" MaxSpeed=\"0.6\">\n\t</Route>\n";
    text += "</Parameter>\n";
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    const std::string path = m_Dir.File("big.xml");
    WriteBytes(path, text);
    ASSERT_TRUE(Parser().ParseFile(path, m_Root, true));
    // One Parameter start plus 90000 Route starts; the last Distance of 89999 shows that nothing
    // was lost at a chunk border.
    ASSERT_EQ(m_Root.Started.size(), 90001u);
    std::string distance;
    ASSERT_TRUE(m_Root.Started.back().FindAttribute("Distance", distance));
    EXPECT_EQ(distance, "89999");
}

TEST_F(ParseFileTest, DiagnosticNamesTheFileUnlessQuiet)
{
    const std::string path = m_Dir.File("broken.xml");
    // b is never closed, so the error is reported on the second line.
    WriteBytes(path, "<a>\n<b></a>");
    EXPECT_FALSE(Parser().ParseFile(path, m_Root, false));
    EXPECT_EQ(LastParseDiagnostic().rfind("File:'" + path + "': ", 0), 0u) << LastParseDiagnostic();
    EXPECT_NE(LastParseDiagnostic().find("line 2"), std::string::npos);

    // With the quiet flag set, the same failure leaves no diagnostic.
    EXPECT_FALSE(Parser().ParseFile(path, m_Root, true));
    EXPECT_EQ(LastParseDiagnostic(), "");
}

TEST_F(ParseFileTest, PathsThatAreNoReadableFileFail)
{
    const std::string fifo = m_Dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO without a writer would block an ordinary open for ever.
    EXPECT_FALSE(Parser().ParseFile(fifo, m_Root, false));
    // A directory, a missing file, an empty path and a character device fail too, as do the CRC
    // and package entry points when given the FIFO.
    EXPECT_FALSE(Parser().ParseFile(m_Dir.Path(), m_Root, false));
    EXPECT_FALSE(Parser().ParseFile(m_Dir.File("missing.xml"), m_Root, false));
    EXPECT_FALSE(Parser().ParseFile("", m_Root, false));
    EXPECT_FALSE(Parser().ParseFile("/dev/zero", m_Root, false));
    EXPECT_FALSE(Parser().ParseCrcFile(fifo, m_Root));
    EXPECT_FALSE(Parser().ParseFileOrPackage(fifo, m_Root, 0));
    // No element callback reached the root for any of these paths.
    EXPECT_TRUE(m_Root.Log.empty());
}

TEST_F(ParseFileTest, UnreadableFileFails)
{
    const std::string path = m_Dir.File("locked.xml");
    WriteBytes(path, "<a/>");
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(m_Dir.Path().c_str(), 0755), 0);
    // Mode 0 locks the file for its owner; as with the read-only directory, the check runs
    // unprivileged.
    EXPECT_TRUE(RunUnprivileged([&] {
        CRecorder root;
        return !Parser().ParseFile(path, root, false) && root.Log.empty();
    }));
}

TEST_F(ParseFileTest, ExternalEntitiesAreNeverLoaded)
{
    const std::string secret = m_Dir.File("secret.txt");
    WriteBytes(secret, "SECRET");
    // Entities declared in the internal subset as general and as parameter entities, and an
    // external DTD, each pointing at a local file.
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret + "\">]><r a=\"1\">&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + secret + "\"> %p;]><r>&x;</r>",
        "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r/>",
    };
    for (const std::string& document : documents) {
        const std::string path = m_Dir.File("hostile.xml");
        WriteBytes(path, document);
        CRecorder root;
        // Whether the parse succeeds is not checked, only that no element text holds the contents
        // of either file.
        Parser().ParseFile(path, root, false);
        for (const CXmlElement& element : root.Ended) {
            EXPECT_EQ(element.GetText().find("SECRET"), std::string::npos) << document;
            EXPECT_EQ(element.GetText().find("root:"), std::string::npos) << document;
        }
    }
}

// Package files: a 36-byte little-endian header, then zlib data.
std::string MakePackage(const std::string& text, std::uint32_t type, std::uint32_t statedLength,
                        std::uint32_t gap = 0)
{
    // compressBound gives the largest possible output; compress stores the real size back into
    // size, which then trims the buffer.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string compressed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(compressed.data()), &size,
                 reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK)
        throw std::runtime_error("compress failed");
    compressed.resize(size);
    std::string package;
    // Appends value as four bytes, low byte first.
    auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            package += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Nine 32-bit fields make the 36-byte header: the stated text length at offset 8, the type at
    // 12, the gap length at 16, and at 20 a flag that is 1 only when there is a gap; the other
    // fields are fixed.
    put(0x6F4A624F);
    put(1);
    put(statedLength);
    put(type);
    put(gap);
    put(gap != 0 ? 1 : 0);
    put(0);
    put(0);
    put(0x2F0A220F);
    // The gap bytes go between the header and the compressed data; for example a gap of 100 puts
    // the zlib stream at offset 136.
    return package + std::string(gap, 'G') + compressed;
}

std::string WithCrc(const std::string& xml)
{
    // The CRC-32 of the XML, in decimal and followed by a space, goes in front of the text.
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(xml.data()), static_cast<uInt>(xml.size()));
    return std::to_string(crc) + " " + xml;
}

class PackageTest : public ParseFileTest
{
protected:
    bool ParsePackage(const std::string& bytes, unsigned int type, bool crc = false)
    {
        const std::string path = m_Dir.File("package.bin");
        WriteBytes(path, bytes);
        // Reset so that Log holds only the callbacks of this parse.
        m_Root = CRecorder();
        return crc ? Parser().ParseCrcFileOrPackage(path, m_Root, type)
                   : Parser().ParseFileOrPackage(path, m_Root, type);
    }

    const std::string m_Xml = "<Language><Strings Id=\"5000\"/></Language>";
};

TEST_F(PackageTest, ReadsPackagesOfTheRequestedType)
{
    const auto size = static_cast<std::uint32_t>(m_Xml.size());
    EXPECT_TRUE(ParsePackage(MakePackage(m_Xml, 7, size), 7));
    EXPECT_EQ(m_Root.Log.size(), 4u);
    // Type 0 asks for no particular type and accepts the type-7 package.
    EXPECT_TRUE(ParsePackage(MakePackage(m_Xml, 7, size), 0));
    // A 100-byte gap before the data is skipped.
    EXPECT_TRUE(ParsePackage(MakePackage(m_Xml, 7, size, 100), 7));
    // Another type: the file is taken as XML, which it is not.
    EXPECT_FALSE(ParsePackage(MakePackage(m_Xml, 8, size), 7));
    // A plain XML file is no package and parses as usual.
    EXPECT_TRUE(ParsePackage(m_Xml, 7));
    EXPECT_EQ(m_Root.Log.size(), 4u);
}

TEST_F(PackageTest, DamagedOrHostilePackagesFail)
{
    const auto size = static_cast<std::uint32_t>(m_Xml.size());
    std::string corrupt = MakePackage(m_Xml, 7, size);
    // Byte 40 is the fifth byte of the zlib stream, just after the 36-byte header; flipping its
    // bits damages the compressed data.
    corrupt[40] = static_cast<char>(corrupt[40] ^ 0x55);
    EXPECT_FALSE(ParsePackage(corrupt, 7));
    // Stated length too small for the text, absurdly large, or the data
    // offset pointing past the end of the file.
    EXPECT_FALSE(ParsePackage(MakePackage(m_Xml, 7, size - 1), 7));
    EXPECT_FALSE(ParsePackage(MakePackage(m_Xml, 7, 0xFFFFFFFFu), 7));
    std::string pastEnd = MakePackage(m_Xml, 7, size);
    // Bytes 16 and 17 make the gap 0xFFFF and byte 20 marks it present, so the data would start
    // far past the end of this short file.
    pastEnd[16] = '\xFF';
    pastEnd[17] = '\xFF';
    pastEnd[20] = 1;
    EXPECT_FALSE(ParsePackage(pastEnd, 7));
    // Header only, and a truncated header.
    EXPECT_FALSE(ParsePackage(MakePackage(m_Xml, 7, size).substr(0, 36), 7));
    EXPECT_FALSE(ParsePackage(MakePackage(m_Xml, 7, size).substr(0, 20), 7));
    // m_Root is reset on each call, so this checks the parse of the truncated header.
    EXPECT_TRUE(m_Root.Log.empty());
}

TEST_F(PackageTest, CrcPrefixedTextInFilesAndPackages)
{
    const std::string good = WithCrc(m_Xml);
    // Both a plain file with the CRC prefix and a package holding the same prefixed text parse.
    EXPECT_TRUE(ParsePackage(good, 7, true));
    EXPECT_EQ(m_Root.Log.size(), 4u);
    EXPECT_TRUE(
        ParsePackage(MakePackage(good, 7, static_cast<std::uint32_t>(good.size())), 7, true));
    EXPECT_EQ(m_Root.Log.size(), 4u);

    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(m_Xml.data()), static_cast<uInt>(m_Xml.size()));
    char hex[32];
    // The CRC may also be written in hex with a 0x prefix and followed by a newline.
    std::snprintf(hex, sizeof hex, "0x%lX\n", crc);
    EXPECT_TRUE(ParsePackage(hex + m_Xml, 0, true));

    std::string altered = good;
    // One byte of the XML changes after the CRC was taken, so the stated CRC no longer matches.
    altered[altered.size() - 3] = 'X'; // inside the XML, after the CRC was taken
    EXPECT_FALSE(ParsePackage(altered, 7, true));
    // A leading 1 turns the stated number into a different value.
    EXPECT_FALSE(ParsePackage("1" + good, 7, true));
    EXPECT_FALSE(ParsePackage(m_Xml, 7, true)); // no literal at all
    // A number with no text after it fails, as does an empty file.
    EXPECT_FALSE(ParsePackage("12345", 7, true));
    EXPECT_FALSE(ParsePackage("", 7, true));
    // Log reflects only the last parse, that of the empty file.
    EXPECT_TRUE(m_Root.Log.empty());
}

// The entry points that write objects.
class CTwoElements final : public IPersistXML
{
public:
    IPersistXML* OnStartElement(const CXmlElementStack&) override { return nullptr; }
    void OnEndElement(const CXmlElementStack&) override {}
    // Writes a Parameter element holding one empty Route with Force="1".
    void Write(IWriter& writer) const override
    {
        CXmlElement root("Parameter");
        writer.StartElement(root);
        CXmlElement route("Route");
        route.AddAttribute("Force", "1");
        writer.WriteEmptyElement(route);
        writer.EndElement();
    }
};

TEST(WriteEntryPointsTest, FileGetsTheHeaderTextAndStreamDoNot)
{
    CTempDir dir;
    const std::string path = dir.File("out.xml");
    CTwoElements object;
    ASSERT_TRUE(Parser().WriteFile(path, object));
    // WriteFile puts the XML declaration first and ends every line with CRLF.
    EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                               "<Parameter>\r\n\t<Route Force=\"1\"/>\r\n</Parameter>\r\n");

    std::string text = "replaced";
    // WriteText replaces the string's old content and writes LF line ends without a declaration.
    ASSERT_TRUE(Parser().WriteText(text, object));
    EXPECT_EQ(text, "<Parameter>\n\t<Route Force=\"1\"/>\n</Parameter>\n");

    std::ostringstream stream;
    EXPECT_TRUE(Parser().WriteStream(stream, object));
    // WriteStream gives the same bytes as WriteText.
    EXPECT_EQ(stream.str(), text);
    std::ostringstream broken;
    // A stream already in a bad state makes WriteStream report failure.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(Parser().WriteStream(broken, object));

    // A file in a directory that does not exist cannot be written.
    EXPECT_FALSE(Parser().WriteFile(dir.File("missing/out.xml"), object));
}

} // namespace
} // namespace Veltrano::Persistence
