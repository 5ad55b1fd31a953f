// Each record reads and writes only its own element; the attribute order and
// the left-out empty texts are what project files rely on.

#include "localisation/StringManager.h"
#include "persistence/Writer.h"
#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/RouteParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltrano::Torvana;
using Veltrano::Persistence::CXmlElement;
using Veltrano::Persistence::CXmlElementStack;
using Veltrano::Persistence::IWriter;

namespace {

// Records the calls a record makes on its writer.
class TRecordingWriter : public IWriter
{
public:
    // Each override appends a short tag to Calls, so tests can compare the exact sequence of
    // writer calls a record makes.
    void WriteHeader() override { Calls.push_back("header"); }
    void StartElement(const CXmlElement& element) override
    {
        Calls.push_back("start " + element.GetName());
        // Only started elements are copied here; empty elements are logged by name alone, so an
        // Elements size of one also shows the record used StartElement rather than
        // WriteEmptyElement.
        Elements.push_back(element);
    }
    void EndElement() override { Calls.push_back("end"); }
    void WriteEmptyElement(const CXmlElement& element) override
    {
        Calls.push_back("empty " + element.GetName());
    }
    void WriteComment(const std::string&) override { Calls.push_back("comment"); }

    std::vector<std::string> Calls;
    std::vector<CXmlElement> Elements;
};

using Attributes = std::vector<CXmlElement::CAttribute>;

// Builds a two-level stack with a "Parameter" parent and the named element pushed last on top, its
// attributes kept in the order given.
CXmlElementStack StackWith(const char* name, const Attributes& attributes)
{
    CXmlElement element(name);
    for (const auto& [key, value] : attributes)
        element.AddAttribute(key, value);
    CXmlElementStack stack;
    stack.Push(CXmlElement("Parameter"));
    stack.Push(std::move(element));
    return stack;
}

// A default gearbox must write a start and end pair, not an empty element, with these nine
// attributes in exactly this order and with these default values.
TEST(RecordElement, GearboxWritesAllInIdOrderAsStartAndEnd)
{
    TRecordingWriter writer;
    CGearboxParameter().Write(writer);
    EXPECT_EQ(writer.Calls, (std::vector<std::string>{"start Gearbox", "end"}));
    ASSERT_EQ(writer.Elements.size(), 1u);
    EXPECT_EQ(writer.Elements[0].GetAttributes(), (Attributes{{"Ratio", "1"},
                                                              {"Efficiency", "100"},
                                                              {"Type", "Gearbox Type"},
                                                              {"MaxTorque", "50000"},
                                                              {"RatedLoadTorque", "50000"},
                                                              {"NoLoadTorque", "0"},
                                                              {"Inertia", "0"},
                                                              {"MaxInputRevs", "10000"},
                                                              {"Flange", "0"}}));
}

// The catalogue type a gearbox was taken from is written after the flange,
// and only when there is one: other projects save as before.
TEST(RecordElement, GearboxCatalogueTypeOnlyWhenSet)
{
    CGearboxParameter gearbox;
    gearbox.CatalogueType = "Box 60";
    TRecordingWriter writer;
    gearbox.Write(writer);
    ASSERT_EQ(writer.Elements.size(), 1u);
    const Attributes& attributes = writer.Elements[0].GetAttributes();
    // Ten is the nine default attributes plus CatalogueType, which must come last.
    ASSERT_EQ(attributes.size(), 10u);
    EXPECT_EQ(attributes.back(), (CXmlElement::CAttribute{"CatalogueType", "Box 60"}));

    CGearboxParameter read;
    // Reads back the very attributes just written, so this checks the round trip of the catalogue
    // type.
    read.OnStartElement(StackWith("Gearbox", attributes));
    EXPECT_EQ(read.CatalogueType, "Box 60");
    // SetDefaults must empty CatalogueType again, so a reset gearbox does not write it.
    read.SetDefaults();
    EXPECT_EQ(read.CatalogueType, "");
}

TEST(RecordElement, RouteWritesSevenZeros)
{
    TRecordingWriter writer;
    CRouteParameter().Write(writer);
    ASSERT_EQ(writer.Elements.size(), 1u);
    EXPECT_EQ(writer.Elements[0].GetName(), "Route");
    // All seven attributes are written even though every value is zero; only empty texts are left
    // out.
    EXPECT_EQ(writer.Elements[0].GetAttributes(), (Attributes{{"Distance", "0"},
                                                              {"MotionTime", "0"},
                                                              {"MaxSpeed", "0"},
                                                              {"PreviousSpeed", "0"},
                                                              {"AccelerationTime", "0"},
                                                              {"Acceleration", "0"},
                                                              {"Force", "0"}}));
}

TEST(RecordElement, EmptyTextsAreLeftOut)
{
    TRecordingWriter writer;
    CCalculationParameter().Write(writer);
    ASSERT_EQ(writer.Elements.size(), 1u);
    const Attributes& attributes = writer.Elements[0].GetAttributes();
    // A default calculation record has empty MotorName and Comment, so neither is written, leaving
    // 17 attributes that run from Distance to MotorCurrent48V.
    ASSERT_EQ(attributes.size(), 17u);
    EXPECT_EQ(attributes.front().first, "Distance");
    EXPECT_EQ(attributes.back().first, "MotorCurrent48V");
    for (const auto& attribute : attributes) {
        EXPECT_NE(attribute.first, "MotorName");
        EXPECT_NE(attribute.first, "Comment");
    }

    // The current language is switched to French before the ball screw is written, and it must
    // still write ten attributes; the ASSERT stops the test if the switch fails.
    ASSERT_TRUE(IStringManager::Instance()->SetCurrentLanguage("French"));
    TRecordingWriter screwWriter;
    CBallScrewParameter().Write(screwWriter);
    ASSERT_EQ(screwWriter.Elements.size(), 1u);
    EXPECT_EQ(screwWriter.Elements[0].GetAttributes().size(), 10u);
}

// The field `what` only labels the case; friction and angle are the values the conveyor must hold
// after reading.
struct ReadCase
{
    const char* what;
    const char* element;
    Attributes attributes;
    float friction;
    float angle;
};

class ConveyorRead : public testing::TestWithParam<ReadCase>
{};

TEST_P(ConveyorRead, TakesOnlyItsOwnElement)
{
    CConveyorParameter conveyor;
    // Angle starts at 0.2 so that cases which do not read it expect 0.2; FrictionCoeff keeps its
    // default, which the cases expect to be 0.3.
    conveyor.Angle = 0.2f;
    const ReadCase& c = GetParam();
    // OnStartElement must return null whether or not the element is the conveyor's own.
    EXPECT_EQ(conveyor.OnStartElement(StackWith(c.element, c.attributes)), nullptr);
    EXPECT_EQ(conveyor.FrictionCoeff, c.friction);
    EXPECT_EQ(conveyor.Angle, c.angle);
}

// A value that does not parse, such as "x", leaves FrictionCoeff at 0.3, and a key the conveyor
// does not know is ignored. An element named "conveyor" or "SteeringRack" changes nothing, even
// when it carries a FrictionCoeff attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConveyorRead,
    testing::Values(
        ReadCase{
            "own element", "Conveyor", {{"FrictionCoeff", "0.5"}, {"Angle", "0.1"}}, 0.5f, 0.1f},
        ReadCase{"bad value keeps member",
                 "Conveyor",
                 {{"FrictionCoeff", "x"}, {"Angle", "0.1"}},
                 0.3f,
                 0.1f},
        ReadCase{"missing attribute keeps member", "Conveyor", {{"Angle", "1"}}, 0.3f, 1.0f},
        ReadCase{"unknown key ignored", "Conveyor", {{"Efficiency", "50"}}, 0.3f, 0.2f},
        ReadCase{"name is case-sensitive", "conveyor", {{"FrictionCoeff", "0.5"}}, 0.3f, 0.2f},
        ReadCase{
            "other record's element", "SteeringRack", {{"FrictionCoeff", "0.5"}}, 0.3f, 0.2f}));

TEST(RecordElement, RouteReadsItsElement)
{
    CRouteParameter route;
    // Only two of the seven route attributes are given; the others are not checked here.
    route.OnStartElement(StackWith("Route", {{"AccelerationTime", "166.667"}, {"Force", "3"}}));
    // The comparison is exact, so "166.667" must parse to the same float as the literal 166.667f.
    EXPECT_EQ(route.AccelerationTime, 166.667f);
    EXPECT_EQ(route.Force, 3.0f);
}

} // namespace
