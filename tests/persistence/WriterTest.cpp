/*
 * Checks CWriter's text layout: the fixed header, one tab of indent per open element, and text and
 * comments on lines of their own. Up to three attributes stay on the tag line; from four on, each
 * goes on its own line with the equals signs aligned. The fixture opens a Parameter element and
 * clears the output, so each expectation starts at depth 1 with one tab. Attribute values are
 * escaped through EscapeXml, whose table covers control characters and already escaped input,
 * while text and comments go out as given.
 */
#include "persistence/Writer.h"

#include <gtest/gtest.h>

namespace Veltrano::Persistence {
namespace {

// Attributes are added in list order, which is the order the writer emits them.
CXmlElement MakeElement(const std::string& name,
                        std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    CXmlElement element(name);
    for (const auto& [key, value] : attributes)
        element.AddAttribute(key, value);
    return element;
}

// A writer with one element already open, so depth mistakes show.
class WriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Writer.StartElement(CXmlElement("Parameter"));
        // Only the opening tag is discarded; the writer still counts Parameter as open, which is
        // why tests that close everything expect a final </Parameter>.
        m_Out.clear();
    }

    std::string m_Out;
    CWriter m_Writer{m_Out};
};

TEST_F(WriterTest, HeaderIsExact)
{
    std::string out;
    CWriter writer(out);
    writer.WriteHeader();
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n");
}

TEST_F(WriterTest, ElementWithoutAttributesOrText)
{
    m_Writer.StartElement(CXmlElement("Route"));
    EXPECT_EQ(m_Writer.Depth(), 2u);
    m_Writer.EndElement();
    m_Writer.EndElement();
    // Route sits one tab deep, and the closing Parameter at depth 0 has no indent.
    EXPECT_EQ(m_Out, "\t<Route>\n\t</Route>\n</Parameter>\n");
    EXPECT_EQ(m_Writer.Depth(), 0u);
}

TEST_F(WriterTest, ThreeAttributesStayOnTheTagLine)
{
    m_Writer.StartElement(
        MakeElement("Gearbox", {{"Type", "Gearbox Type"}, {"Ratio", "1"}, {"A", ""}}));
    EXPECT_EQ(m_Out, "\t<Gearbox Type=\"Gearbox Type\" Ratio=\"1\" A=\"\">\n");
}

TEST_F(WriterTest, FourAttributesGoOnePerLineAligned)
{
    m_Writer.StartElement(MakeElement("E", {{"Ab", "1"}, {"A", "2"}, {"Abcd", "3"}, {"Abc", "4"}}));
    // Names are padded to the longest one, Abcd, so every = lines up one column after it; the
    // closing > joins the last value's line.
    EXPECT_EQ(m_Out, "\t<E\n"
                     "\t\tAb   = \"1\"\n"
                     "\t\tA    = \"2\"\n"
                     "\t\tAbcd = \"3\"\n"
                     "\t\tAbc  = \"4\">\n");
}

TEST_F(WriterTest, ConveyorRecordLayout)
{
    m_Writer.StartElement(MakeElement("Conveyor", {{"ExtraFrictionForce", "0"},
                                                   {"FrictionCoeff", "0.3"},
                                                   {"WheelDiameter", "0"},
                                                   {"WheelMass", "0"},
                                                   {"NumberOfWheels", "0"},
                                                   {"ExtraInertia", "0"},
                                                   {"Angle", "0"},
                                                   {"MassBand", "0"}}));
    m_Writer.EndElement();
    // ExtraFrictionForce, at 18 letters, sets the padding for all eight names.
    EXPECT_EQ(m_Out, "\t<Conveyor\n"
                     "\t\tExtraFrictionForce = \"0\"\n"
                     "\t\tFrictionCoeff      = \"0.3\"\n"
                     "\t\tWheelDiameter      = \"0\"\n"
                     "\t\tWheelMass          = \"0\"\n"
                     "\t\tNumberOfWheels     = \"0\"\n"
                     "\t\tExtraInertia       = \"0\"\n"
                     "\t\tAngle              = \"0\"\n"
                     "\t\tMassBand           = \"0\">\n"
                     "\t</Conveyor>\n");
}

TEST_F(WriterTest, TextGoesOnItsOwnLineUnescaped)
{
    CXmlElement element("Comment");
    element.SetText("a<b & \"c\"");
    m_Writer.StartElement(element);
    m_Writer.EndElement();
    // Text is indented one level deeper than its tag and is not escaped, unlike attribute values.
    EXPECT_EQ(m_Out, "\t<Comment>\n\t\ta<b & \"c\"\n\t</Comment>\n");
}

TEST_F(WriterTest, EmptyElementKeepsAllAttributesOnOneLineAndIgnoresText)
{
    CXmlElement element =
        MakeElement("P", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "<"}});
    element.SetText("dropped");
    m_Writer.WriteEmptyElement(element);
    // The four-attribute rule does not apply to empty elements. The value < is still escaped, and
    // depth stays 1 because nothing is left open.
    EXPECT_EQ(m_Out, "\t<P a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"&lt;\"/>\n");
    EXPECT_EQ(m_Writer.Depth(), 1u);
}

TEST_F(WriterTest, CommentIsIndentedAndUnescaped)
{
    m_Writer.WriteComment("x & y");
    EXPECT_EQ(m_Out, "\t<!-- x & y -->\n");
}

struct EscapeCase
{
    const char* Value;
    const char* Expected;
};

class EscapeXmlTest : public testing::TestWithParam<EscapeCase>
{};

TEST_P(EscapeXmlTest, EscapesAttributeValues)
{
    // The prefix shows that EscapeXml appends to the string rather than replacing it.
    std::string out = "prefix:";
    EscapeXml(GetParam().Value, out);
    EXPECT_EQ(out, std::string("prefix:") + GetParam().Expected);
}

// Tab, CR and LF become numeric references; the reader tests show that a literal line break would
// read back as a space. An existing &amp; is escaped again, bytes above 127 pass unchanged, and
// control characters XML cannot hold become '?'.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeXmlTest,
    testing::Values(EscapeCase{"a\"b<c&d'e>f\n", "a&quot;b&lt;c&amp;d&apos;e&gt;f&#10;"},
                    EscapeCase{"\r\n", "&#13;&#10;"}, EscapeCase{"a\tb", "a&#9;b"},
                    EscapeCase{"\xE4\xFF", "\xE4\xFF"}, EscapeCase{"", ""},
                    EscapeCase{"&amp;", "&amp;amp;"},
                    // No form of these is allowed in XML.
                    EscapeCase{"a\x0B"
                               "b\x01\x1F",
                               "a?b??"}));

} // namespace
} // namespace Veltrano::Persistence
