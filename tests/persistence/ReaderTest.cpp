/*
 * Drives the shared CMetaInfoParser instance through a small Parse helper and uses CRecorder
 * handlers to check callbacks. The tests cover which start and end callbacks reach which handler
 * and at what depth, and what element copies carry: attributes in document order, joined text and
 * location. They also cover how entity references and raw bytes become single-byte text, and that
 * malformed, throwing, deeply nested or exponentially expanding documents fail with a diagnostic.
 * Table-driven suites pin down Utf8ToSingleByte and ParseInteger on edge inputs, including
 * malformed sequences and overflow clamping.
 */
#include "persistence/MetaInfoParser.h"

#include "TestSupport.h"

#include <chrono>
#include <climits>

namespace Veltrano::Persistence {
namespace {

using Test::CRecorder;

// All tests share one parser instance, so LastParseDiagnostic always reflects the most recent
// Parse call made here.
bool Parse(const std::string& text, IPersistXML& target)
{
    return CMetaInfoParser::Instance()->ParseText(text, target);
}

// When root returns child for E, E's inner elements go to child, but E's own start and end still
// reach root. Depth counts from the document root, so A is at depth 3 even in child's log.
TEST(ReaderTest, ReturnedHandlerGetsTheContentButNotItsOwnEnd)
{
    CRecorder root;
    CRecorder child;
    root.ChildFor = "E";
    root.Child = &child;
    ASSERT_TRUE(Parse("<Root><E><A/><B><C/></B></E><F/></Root>", root));

    EXPECT_EQ(root.Log, (std::vector<std::string>{"start Root depth 1", "start E depth 2", "end E",
                                                  "start F depth 2", "end F", "end Root"}));
    EXPECT_EQ(child.Log, (std::vector<std::string>{"start A depth 3", "end A", "start B depth 3",
                                                   "start C depth 4", "end C", "end B"}));
}

TEST(ReaderTest, ElementsCarryAttributesInOrderTextAndLocation)
{
    CRecorder root;
    ASSERT_TRUE(Parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n"
                      "<Root>\n  <E z=\"1\" a=\"2\" m=\"3\">x<Inner/>y</E>\n</Root>",
                      root));
    ASSERT_EQ(root.Started.size(), 3u);
    const CXmlElement& started = root.Started[1];
    ASSERT_EQ(started.GetAttributes().size(), 3u);
    EXPECT_EQ(started.GetAttributes()[0], CXmlElement::CAttribute("z", "1"));
    EXPECT_EQ(started.GetAttributes()[1], CXmlElement::CAttribute("a", "2"));
    EXPECT_EQ(started.GetAttributes()[2], CXmlElement::CAttribute("m", "3"));
    // At start time the text is still empty; the joined text only shows in the copy taken at the
    // end callback.
    EXPECT_EQ(started.GetText(), "");
    ASSERT_NE(started.GetLocation(), nullptr);
    EXPECT_EQ(started.GetLocation()->Line, 3);
    EXPECT_EQ(started.GetLocation()->Column, 3);
    // ParseText is given no system id, so none is recorded.
    EXPECT_EQ(started.GetLocation()->SystemId, "");

    // Ended: Inner, E, Root. Text around the child element is joined.
    ASSERT_EQ(root.Ended.size(), 3u);
    EXPECT_EQ(root.Ended[1].GetName(), "E");
    EXPECT_EQ(root.Ended[1].GetText(), "xy");
    // Root's text is the whitespace on either side of E: a newline plus two spaces before it and a
    // newline after it.
    EXPECT_EQ(root.Ended[2].GetText(), "\n  \n");
}

TEST(ReaderTest, ReusedElementSlotsDoNotLeakEarlierContent)
{
    CRecorder root;
    ASSERT_TRUE(Parse("<R><E a=\"1\" b=\"2\" c=\"3\">text</E><E x=\"9\"/><Other/></R>", root));
    ASSERT_EQ(root.Ended.size(), 4u);
    // The second E sits at the same depth as the first, which had three attributes and text, yet
    // must show only its own attribute and no text. Other likewise must have no attributes.
    EXPECT_EQ(root.Ended[1].GetAttributes(), (std::vector<CXmlElement::CAttribute>{{"x", "9"}}));
    EXPECT_EQ(root.Ended[1].GetText(), "");
    EXPECT_TRUE(root.Ended[2].GetAttributes().empty());
}

struct ValueCase
{
    const char* Attribute; // as written in the document
    const char* Expected;  // as the object receives it
};

class AttributeValueTest : public testing::TestWithParam<ValueCase>
{};

TEST_P(AttributeValueTest, ReachesTheObjectAsLatin1)
{
    CRecorder root;
    // The same string is used as an attribute value and as character data, but only the attribute
    // value is checked here.
    ASSERT_TRUE(
        Parse(std::string("<E v=\"") + GetParam().Attribute + "\">" + GetParam().Attribute + "</E>",
              root));
    ASSERT_EQ(root.Started.size(), 1u);
    std::string value;
    ASSERT_TRUE(root.Started[0].FindAttribute("v", value));
    EXPECT_EQ(value, GetParam().Expected);
}

// Numeric references up to 255 become that single byte, and references above 255 become '?'. Raw
// bytes pass through unchanged rather than being decoded as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeValueTest,
    testing::Values(ValueCase{"&amp;&#10;", "&\n"}, ValueCase{"&lt;&gt;&quot;&apos;", "<>\"'"},
                    ValueCase{"&#252;", "\xFC"}, ValueCase{"&#xFC;&#255;", "\xFC\xFF"},
                    ValueCase{"&#8364;", "?"}, ValueCase{"&#x1F600;x", "?x"},
                    // Bytes are Latin-1 characters, whatever they would mean in UTF-8.
                    ValueCase{"\xE4", "\xE4"}, ValueCase{"\xC3\xA4", "\xC3\xA4"},
                    ValueCase{"\xFF\xFE\x80", "\xFF\xFE\x80"},
                    // A literal line break in a value is normalised to a space.
                    ValueCase{"a\nb", "a b"}));

TEST(ReaderTest, CharacterDataIsConvertedLikeValues)
{
    CRecorder root;
    ASSERT_TRUE(Parse("<E>\xE4&#252;&#8364;</E>", root));
    ASSERT_EQ(root.Ended.size(), 1u);
    // A raw byte, a reference that fits in one byte and one that does not give three bytes, with
    // '?' last.
    EXPECT_EQ(root.Ended[0].GetText(), "\xE4\xFC?");
}

struct BadCase
{
    const char* Name;
    const char* Document;
};

class MalformedTest : public testing::TestWithParam<BadCase>
{};

TEST_P(MalformedTest, Fails)
{
    CRecorder root;
    EXPECT_FALSE(Parse(GetParam().Document, root));
    // Every failure must also leave a non-empty message in LastParseDiagnostic.
    EXPECT_FALSE(LastParseDiagnostic().empty());
}

// The name generator names each instance after BadCase::Name, so gtest reports cases such as
// Table/MalformedTest.Fails/Empty.
INSTANTIATE_TEST_SUITE_P(Table, MalformedTest,
                         testing::Values(BadCase{"Empty", ""}, BadCase{"NotXml", "hello"},
                                         BadCase{"DuplicateAttribute", "<E a=\"1\" a=\"2\"/>"},
                                         BadCase{"Truncated", "<R><E a=\"1\"/>"},
                                         BadCase{"MismatchedTag", "<R><E></R></E>"},
                                         BadCase{"TwoRoots", "<R/><S/>"},
                                         BadCase{"UnknownEntity", "<R>&nope;</R>"}),
                         [](const testing::TestParamInfo<BadCase>& info) {
                             return info.param.Name;
                         });

TEST(ReaderTest, CallbacksBeforeAnErrorKeepTheirEffect)
{
    CRecorder root;
    // The text breaks off inside <F after E has closed. R's start and E's callbacks stay logged,
    // and R never gets an end callback.
    EXPECT_FALSE(Parse("<R><E a=\"1\"/><F", root));
    EXPECT_EQ(root.Log, (std::vector<std::string>{"start R depth 1", "start E depth 2", "end E"}));
}

TEST(ReaderTest, ExceptionFromAnObjectStopsTheParse)
{
    CRecorder root;
    root.ThrowOn = "E";
    EXPECT_FALSE(Parse("<R><E/><F/></R>", root));
    // Nothing after the throwing start tag, not even the empty element's end.
    EXPECT_EQ(root.Log, (std::vector<std::string>{"start R depth 1", "start E depth 2"}));
    // The exception's message has to reach the diagnostic.
    EXPECT_NE(LastParseDiagnostic().find("refused"), std::string::npos);
}

TEST(ReaderTest, BillionLaughsFailsQuickly)
{
    std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n"
                           "<!ENTITY lol \"lol\">\n";
    // Builds nine entity levels, each referring ten times to the level below, so lol9 would expand
    // to 10^9 copies of lol.
    for (int i = 1; i <= 9; ++i)
        document += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
            return refs;
        }() + "\">\n";
    document += "]>\n<lolz>&lol9;</lolz>";

    CRecorder root;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Parse(document, root));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The ten-second bound only catches an expansion that actually runs; refusing the expansion
    // finishes far sooner.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    // lolz has started before its content is rejected, so exactly one start callback is recorded.
    ASSERT_EQ(root.Started.size(), 1u);
}

TEST(ReaderTest, DeepNestingFailsInsteadOfGrowingWithoutBound)
{
    std::string document;
    // The 20000 unclosed tags already guarantee failure by truncation. The bound of 10000 start
    // callbacks is what shows that a nesting limit stopped the parse early.
    for (int i = 0; i < 20000; ++i)
        document += "<a>";
    CRecorder root;
    EXPECT_FALSE(Parse(document, root));
    EXPECT_LE(root.Started.size(), 10000u);
}

struct Utf8Case
{
    const char* Input;
    const char* Expected;
};

class Utf8ToSingleByteTest : public testing::TestWithParam<Utf8Case>
{};

TEST_P(Utf8ToSingleByteTest, Decodes)
{
    EXPECT_EQ(Utf8ToSingleByte(GetParam().Input), GetParam().Expected);
}

// Two-byte sequences up to 0xFF map to one byte, and longer valid sequences map to '?'. A
// truncated sequence gives one 0x80 and keeps the following byte. Stray continuation bytes,
// overlong forms, encoded surrogates and values above the Unicode range give one 0x80 per byte.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToSingleByteTest,
    testing::Values(Utf8Case{"plain ascii", "plain ascii"}, Utf8Case{"\xC3\xA4", "\xE4"},
                    Utf8Case{"\xC2\x80\xC3\xBF", "\x80\xFF"}, Utf8Case{"\xE2\x82\xAC", "?"},
                    Utf8Case{"\xF0\x9F\x98\x80!", "?!"},
                    // Malformed: one 0x80 per broken sequence, the next byte kept.
                    Utf8Case{"\xC3", "\x80"},
                    Utf8Case{"\xC3"
                             "A",
                             "\x80"
                             "A"},
                    Utf8Case{"\xE2\x82"
                             "A",
                             "\x80"
                             "A"},
                    Utf8Case{"\x80\x80", "\x80\x80"}, Utf8Case{"\xC0\xAF", "\x80\x80"},
                    Utf8Case{"\xED\xA0\x80", "\x80\x80\x80"},
                    Utf8Case{"\xF4\x90\x80\x80", "\x80\x80\x80\x80"},
                    Utf8Case{"\xFF"
                             "z",
                             "\x80"
                             "z"}));

struct IntegerCase
{
    const char* Text;
    long long Expected;
};

class ParseIntegerTest : public testing::TestWithParam<IntegerCase>
{};

TEST_P(ParseIntegerTest, Reads)
{
    EXPECT_EQ(ParseInteger(GetParam().Text), GetParam().Expected);
}

// Leading blanks are skipped, then an optional sign is read. The number may use a 0x or x prefix,
// a base#digits form, b for binary, or a quoted character for its code. A mantissa with a signed
// exponent is truncated toward zero, while an unsigned exponent stops at the e, so 1e5 reads 1.
// Trailing text is ignored, text with no number gives 0, and overflow clamps to LLONG_MAX or
// LLONG_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseIntegerTest,
    testing::Values(IntegerCase{"123", 123}, IntegerCase{" \t-42", -42}, IntegerCase{"+7", 7},
                    IntegerCase{"0x1F", 31}, IntegerCase{"x1f", 31}, IntegerCase{"-0x10", -16},
                    IntegerCase{"16#FF", 255}, IntegerCase{"2#101", 5}, IntegerCase{"b110", 6},
                    IntegerCase{"10#099", 99}, IntegerCase{"'A'", 65}, IntegerCase{"1.5e+3", 1500},
                    IntegerCase{"2.9e-1", 0}, IntegerCase{"-2.5e+0", -2}, IntegerCase{"1e5", 1},
                    IntegerCase{"12abc", 12}, IntegerCase{"", 0}, IntegerCase{"abc", 0},
                    IntegerCase{"4294967295", 4294967295LL},
                    IntegerCase{"99999999999999999999", LLONG_MAX},
                    IntegerCase{"-99999999999999999999", LLONG_MIN},
                    IntegerCase{"0xFFFFFFFFFFFFFFFFFF", LLONG_MAX},
                    IntegerCase{"1e+400", LLONG_MAX}));

} // namespace
} // namespace Veltrano::Persistence
