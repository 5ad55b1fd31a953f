/*
 * Tests how ReadProperties and WriteProperties map the registered properties of a
 * CPropertyContainer onto the attributes of a CXmlElement, and how a record survives WriteText
 * followed by ParseText. CTestRecord registers six properties in its constructor and reads or
 * writes them from its element callbacks. CRecordWithDefault swaps in a Count property with a
 * default value, so that defaulted values are left out of the output. Reading takes only the first
 * attribute of an exact, case-sensitive key and skips values that do not convert.
 */
#include "persistence/MetaInfoParser.h"
#include "persistence/PersistXML.h"

#include "common/PropertyContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Veltrano::Persistence {
namespace {

using Common::CAccessor;
using Common::CAny;
using Common::CPropertyContainer;

// A record like the drive records: persistent float, int and text members,
// plus one property that is written but never loaded and one that is not
// persistent at all.
class CTestRecord : public IPersistXML, public CPropertyContainer<CTestRecord>
{
public:
    enum
    {
        ID_ANGLE = 10,
        ID_FRICTION = 20,
        ID_COMMENT = 30,
        ID_COUNT = 40,
        ID_NOT_LOADED = 50,
        ID_TRANSIENT = 60,
    };

    CTestRecord()
    {
        // The registrations are chained with &&, so a failed Register skips the ones after it.
        // Output follows the ids, not the order of registration: Angle (10) is written before
        // FrictionCoeff (20) although it is registered after it.
        BuildPropertyTable([] {
            using T = CTestRecord;
            // Version is flagged PROP_NOT_LOADED, so it is written but ignored when read; Scratch
            // gets flags under which the tests find it neither written nor read.
            return Register<float>(ID_FRICTION, "FrictionCoeff", "", "", &T::GetFriction,
                                   &T::SetFriction) &&
                   Register<float>(ID_ANGLE, "Angle", "", "", &T::GetAngle, &T::SetAngle) &&
                   Register<std::string>(ID_COMMENT, "Comment", "", "", &T::GetComment,
                                         &T::SetComment) &&
                   Register<int>(ID_COUNT, "Count", "", "", &T::GetNumber, &T::SetNumber) &&
                   RegisterProperty(ID_NOT_LOADED, "Version", "", "",
                                    new CAccessor<T, int>(&T::GetVersion, &T::SetVersion),
                                    Common::PROP_STANDARD | Common::PROP_NOT_LOADED) &&
                   RegisterProperty(ID_TRANSIENT, "Scratch", "", "",
                                    new CAccessor<T, int>(&T::GetScratch, &T::SetScratch), 1);
        });
    }

    float GetAngle() const { return m_Angle; }
    void SetAngle(float value) { m_Angle = value; }
    float GetFriction() const { return m_Friction; }
    void SetFriction(float value) { m_Friction = value; }
    std::string GetComment() const { return m_Comment; }
    void SetComment(std::string value) { m_Comment = std::move(value); }
    int GetNumber() const { return m_Count; }
    void SetNumber(int value) { m_Count = value; }
    int GetVersion() const { return m_Version; }
    void SetVersion(int value) { m_Version = value; }
    int GetScratch() const { return m_Scratch; }
    void SetScratch(int value) { m_Scratch = value; }

    IPersistXML* OnStartElement(const CXmlElementStack& stack) override
    {
        // Only an element named Record is read into the properties.
        if (stack[0].GetName() == "Record")
            ReadProperties(*this, stack[0]);
        return nullptr;
    }
    void OnEndElement(const CXmlElementStack&) override {}
    void Write(IWriter& writer) const override
    {
        CXmlElement element("Record");
        WriteProperties(*this, element);
        writer.StartElement(element);
        writer.EndElement();
    }

private:
    float m_Angle = 0.0f;
    // Friction starts at 0.3 and Version at 15; the tests use these values to see that an
    // attribute left a member untouched.
    float m_Friction = 0.3f;
    std::string m_Comment;
    int m_Count = 0;
    int m_Version = 15;
    int m_Scratch = 0;
};

// The same record whose Count property carries a default value of 7.
class CRecordWithDefault : public CTestRecord
{
public:
    const Common::IProperty* GetProperty(int id) const override
    {
        // Function-local statics, so the property and its default of 7 outlive every call and the
        // returned pointer stays valid.
        static const CAny seven(7);
        static const Common::CProperty count("Count", "", "", Common::PROP_STANDARD, nullptr,
                                             &seven);
        // Only Count is replaced; every other id is looked up as in the base class.
        return id == ID_COUNT ? &count : CTestRecord::GetProperty(id);
    }
};

TEST(ReadPropertiesTest, SetsMatchingKeysAndLeavesTheRest)
{
    CTestRecord record;
    record.SetNumber(4);
    CXmlElement element("Record");
    element.AddAttribute("FrictionCoeff", "x"); // does not convert
    element.AddAttribute("Angle", "0.1");
    element.AddAttribute("angle", "0.9"); // keys are case-sensitive
    element.AddAttribute("Angle", "0.5"); // only the first counts
    element.AddAttribute("Unknown", "1"); // no such key
    element.AddAttribute("Version", "3"); // never loaded
    element.AddAttribute("Scratch", "8"); // not persistent
    element.AddAttribute("Comment", "");  // an empty text is a value

    record.SetComment("old");
    ReadProperties(record, element);

    // "x" does not convert, so friction keeps 0.3. Angle takes its first value, 0.1, ignoring
    // "angle" and the second "Angle". Count has no attribute and stays 4, Version and Scratch keep
    // 15 and 0, and the empty Comment replaces "old".
    EXPECT_FLOAT_EQ(record.GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(record.GetAngle(), 0.1f);
    EXPECT_EQ(record.GetNumber(), 4);
    EXPECT_EQ(record.GetVersion(), 15);
    EXPECT_EQ(record.GetScratch(), 0);
    EXPECT_EQ(record.GetComment(), "");
}

TEST(WritePropertiesTest, WritesPersistentNonEmptyValuesInIdOrder)
{
    CTestRecord record;
    record.SetAngle(0.25f);
    record.SetScratch(5);
    CXmlElement element("Record");
    // Returns true because at least one attribute was added.
    EXPECT_TRUE(WriteProperties(record, element));
    // Comment is empty and left out; Scratch is not persistent; Version is
    // written although it is never loaded.
    EXPECT_EQ(element.GetAttributes(),
              (std::vector<CXmlElement::CAttribute>{
                  {"Angle", "0.25"}, {"FrictionCoeff", "0.3"}, {"Count", "0"}, {"Version", "15"}}));
}

TEST(WritePropertiesTest, LeavesOutValuesEqualToTheirDefault)
{
    CRecordWithDefault record;
    CXmlElement element("Record");
    // 7 equals the default, so no Count attribute is written; 8 differs and is written.
    record.SetNumber(7);
    WriteProperties(record, element);
    std::string value;
    EXPECT_FALSE(element.FindAttribute("Count", value));

    CXmlElement changed("Record");
    record.SetNumber(8);
    WriteProperties(record, changed);
    EXPECT_TRUE(changed.FindAttribute("Count", value));
    EXPECT_EQ(value, "8");
}

TEST(WritePropertiesTest, FalseWhenNothingWasAdded)
{
    class CEmpty : public CPropertyContainer<CEmpty>
    {};
    CEmpty empty;
    CXmlElement element("E");
    // A container with no registered properties adds nothing and returns false.
    EXPECT_FALSE(WriteProperties(empty, element));
    EXPECT_TRUE(element.GetAttributes().empty());
}

TEST(PropertiesRoundTripTest, TextSurvivesWritingAndReading)
{
    CTestRecord saved;
    // Quotes, markup characters, a newline, a CR and bytes above 0x7F must all be escaped and
    // restored.
    saved.SetComment("a\"b<c&d'e>f\nline two\r\xE4\xFF end");
    saved.SetAngle(-1.5f);
    // The lowest int, written as an expression because the literal 2147483648 does not fit in an
    // int.
    saved.SetNumber(-2147483647 - 1);

    std::string text;
    ASSERT_TRUE(CMetaInfoParser::Instance()->WriteText(text, saved));
    CTestRecord loaded;
    ASSERT_TRUE(CMetaInfoParser::Instance()->ParseText(text, loaded)) << text;
    EXPECT_EQ(loaded.GetComment(), saved.GetComment());
    EXPECT_FLOAT_EQ(loaded.GetAngle(), -1.5f);
    EXPECT_EQ(loaded.GetNumber(), saved.GetNumber());
}

TEST(PropertiesRoundTripTest, TabsAndNonFiniteNumbersComeBack)
{
    // A literal tab in a value would read back as a space; the writer writes
    // a reference. Non-finite floats are written as "inf", "-inf" and "nan".
    const float values[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        CTestRecord saved;
        saved.SetComment("a\tb\t");
        saved.SetAngle(value);
        std::string text;
        ASSERT_TRUE(CMetaInfoParser::Instance()->WriteText(text, saved));
        CTestRecord loaded;
        ASSERT_TRUE(CMetaInfoParser::Instance()->ParseText(text, loaded));
        EXPECT_EQ(loaded.GetComment(), "a\tb\t");
        // NaN never compares equal to itself, so it is checked with isnan.
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(loaded.GetAngle())) << text;
        else
            EXPECT_EQ(loaded.GetAngle(), value) << text;
    }
}

} // namespace
} // namespace Veltrano::Persistence
