// What a hostile file may cost: the size limits, checked on the open file
// before parsing; character data that nobody reads; and the temporary files
// of saves that were killed.

#include "persistence/MetaInfoParser.h"
#include "persistence/Writer.h"

#include "TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Veltrano::Persistence {
namespace {

using Test::CRecorder;
using Test::CTempDir;
using Test::DirectoryEntries;
using Test::WriteBytes;

// A recorder for a kind of document with its own limits.
class CLimitedRecorder final : public IPersistXML
{
public:
    CLimitedRecorder(std::size_t limit, bool keepsText) : m_Limit(limit), m_KeepsText(keepsText) {}
    IPersistXML* OnStartElement(const CXmlElementStack&) override { return nullptr; }
    void OnEndElement(const CXmlElementStack& stack) override
    {
        Texts.push_back(stack[0].GetText());
    }
    void Write(IWriter&) const override {}
    std::size_t MaxDocumentBytes() const override { return m_Limit; }
    bool KeepsCharacterData() const override { return m_KeepsText; }

    std::vector<std::string> Texts;

private:
    std::size_t m_Limit;
    bool m_KeepsText;
};

// A file of the given size without writing its bytes: a sparse file whose
// content, were it ever parsed, is not XML.
void MakeSparseFile(const std::string& path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::close(fd), 0);
}

struct SizeCase
{
    const char* Name;
    std::size_t Limit; // 0: the default of every document
    off_t Size;
    bool Refused;
};

class SizeLimitTest : public testing::TestWithParam<SizeCase>
{};

TEST_P(SizeLimitTest, OversizeFilesAreRefusedBeforeParsing)
{
    const SizeCase& c = GetParam();
    CTempDir dir;
    const std::string path = dir.File("big.xml");
    MakeSparseFile(path, c.Size);
    CLimitedRecorder limited(c.Limit, true);
    CRecorder plain;
    IPersistXML& target = c.Limit == 0 ? static_cast<IPersistXML&>(plain) : limited;
    const std::size_t limit = target.MaxDocumentBytes();

    EXPECT_FALSE(CMetaInfoParser::Instance()->ParseFile(path, target, false));
    const std::string& diagnostic = LastParseDiagnostic();
    // Refused for its size, the file is never parsed: a parse of its zero
    // bytes would fail on the first one instead.
    const std::string limitText = std::to_string(limit >> 20) + " MiB";
    EXPECT_EQ(diagnostic.find("limit of " + limitText) != std::string::npos, c.Refused)
        << diagnostic;
    EXPECT_EQ(diagnostic.rfind("File:'" + path + "': ", 0), 0u) << diagnostic;

    // The same limit holds for text parsed from memory (packages, tests).
    if (c.Refused && c.Limit != 0) {
        EXPECT_FALSE(CMetaInfoParser::Instance()->ParseText(
            std::string(static_cast<std::size_t>(c.Size), ' '), target));
        EXPECT_NE(LastParseDiagnostic().find("limit of " + limitText), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SizeLimitTest,
    testing::Values(SizeCase{"DataFileAtItsLimit", kMaxDataFileBytes, kMaxDataFileBytes, false},
                    SizeCase{"DataFileOneByteOver", kMaxDataFileBytes, kMaxDataFileBytes + 1, true},
                    SizeCase{"DataFileOfAGigabyte", kMaxDataFileBytes, off_t{1} << 30, true},
                    SizeCase{"DocumentOneByteOver", 0, kMaxDocumentBytes + 1, true},
                    SizeCase{"DocumentOfAGigabyte", 0, off_t{1} << 30, true}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.Name; });

// A file that grows while it is read, past the limit checked at opening: the
// reading stops at the limit, and the reason says what happened. The file
// grows from inside the parse, at its first element, so that the growth
// falls between two reads.
TEST(SizeLimit, FileThatGrowsWhileReadIsRefusedAtTheLimit)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    CTempDir dir;
    const std::string path = dir.File("growing.xml");
    std::string text = "<a>";
    while (text.size() < 5 * kMiB)
        text += "<b/>\n";
    WriteBytes(path, text);

    class CGrowing final : public IPersistXML
    {
    public:
        explicit CGrowing(const std::string& path) : m_Path(path) {}
        IPersistXML* OnStartElement(const CXmlElementStack&) override
        {
            if (!m_Grown) {
                std::ofstream(m_Path, std::ios::binary | std::ios::app)
                    << std::string(2 * kMiB, ' ');
                m_Grown = true;
            }
            return nullptr;
        }
        void OnEndElement(const CXmlElementStack&) override {}
        void Write(IWriter&) const override {}
        std::size_t MaxDocumentBytes() const override { return 6 * kMiB; }

    private:
        std::string m_Path;
        bool m_Grown = false;
    } growing(path);

    EXPECT_FALSE(CMetaInfoParser::Instance()->ParseFile(path, growing, false));
    const std::string reason =
        "refused: the file grew above the limit of 6 MiB for this kind of file while it was read";
    EXPECT_EQ(LastParseReason(), reason);
    EXPECT_EQ(LastParseDiagnostic(), "File:'" + path + "': " + reason);
}

// A caller that cannot use a file that parsed states why in the same form.
TEST(SizeLimit, CallersReasonTakesTheReadersForm)
{
    SetParseDiagnostic("dir/file.xml", "not usable");
    EXPECT_EQ(LastParseDiagnostic(), "File:'dir/file.xml': not usable");
    EXPECT_EQ(LastParseReason(), "not usable");
    CRecorder recorder;
    ASSERT_TRUE(CMetaInfoParser::Instance()->ParseText("<a/>", recorder));
    EXPECT_EQ(LastParseDiagnostic(), "");
    EXPECT_EQ(LastParseReason(), "");
}

TEST(MarkupSizeTest, OneHugePieceOfMarkupIsRefusedEarly)
{
    // Within the size limit of a document, but one attribute value or one
    // comment larger than any file of this system holds.
    CTempDir dir;
    const std::string bulk(std::size_t{20} << 20, 'x');
    const std::string documents[] = {"<a v='" + bulk + "'/>", "<a><!--" + bulk + "--></a>"};
    for (const std::string& xml : documents) {
        const std::string path = dir.File("markup.xml");
        WriteBytes(path, xml);
        CRecorder recorder;
        EXPECT_FALSE(CMetaInfoParser::Instance()->ParseFile(path, recorder, false));
        EXPECT_NE(LastParseDiagnostic().find("markup of more than 16 MiB"), std::string::npos)
            << LastParseDiagnostic();
    }
}

TEST(CharacterDataTest, KeptOnlyForObjectsThatReadIt)
{
    const std::string xml = "<a>one<b>two<![CDATA[<three>]]></b>four</a>";
    for (bool keeps : {true, false}) {
        CLimitedRecorder recorder(kMaxDataFileBytes, keeps);
        ASSERT_TRUE(CMetaInfoParser::Instance()->ParseText(xml, recorder));
        const std::vector<std::string> expected =
            keeps ? std::vector<std::string>{"two<three>", "onefour"}
                  : std::vector<std::string>{"", ""};
        EXPECT_EQ(recorder.Texts, expected) << keeps;
    }
}

// A process id that no process has: a child that has exited and been reaped.
pid_t DeadProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(StaleTemporaryTest, NextSaveRemovesTheLeftoversOfDeadWritersOnly)
{
    CTempDir dir;
    const std::string dead = std::to_string(DeadProcessId());
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> kept = {"other.xml.~" + dead + "-0",    // another target's
                                           "project.xml.~" + alive + "-1", // a save still under way
                                           "project.xml.~" + dead +
                                               "-x",               // not a name the writer gives
                                           "project.xml.~" + dead, // nor this
                                           "project.xml.~" + dead + "-2.bak"}; // nor this
    for (const std::string& name : kept)
        WriteBytes(dir.File(name), "keep");
    WriteBytes(dir.File("project.xml.~" + dead + "-0"), "stale");
    WriteBytes(dir.File("project.xml.~" + dead + "-17"), "stale");

    // Even a save that finds the content unchanged cleans up.
    WriteBytes(dir.File("project.xml"), "<a/>\r\n");
    ASSERT_TRUE(WriteFileIfChanged(dir.File("project.xml"), "<a/>\n", false));

    std::vector<std::string> expected = kept;
    expected.push_back("project.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DirectoryEntries(dir.Path()), expected);
}

} // namespace
} // namespace Veltrano::Persistence
