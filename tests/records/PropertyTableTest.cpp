// Ids, keys and names are part of the file format and of what the pages bind
// to: each record's table is checked entry by entry, in enumeration order.

#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

using namespace Veltrano::Torvana;
using Veltrano::Common::CAny;
using Veltrano::Common::IPropertyContainer;
using Veltrano::Common::PROP_STANDARD;

namespace {

// Tags the value type of each expected property, so the tables below stay one line per entry;
// TypeOf turns a tag into the std::type_info that GetValue must produce.
enum class T
{
    Float,
    Int,
    Unsigned,
    Text
};

// One expected row of a record's table: the id, the key that FindId resolves, the display name,
// the description and the type of value GetValue yields.
struct Entry
{
    int id;
    const char* key;
    const char* displayName;
    const char* description; // null: same as the display name
    T type;
};

// Text has no return inside the switch and falls through to the std::string return after it, as
// would any value outside the four enumerators.
const std::type_info& TypeOf(T type)
{
    switch (type) {
    case T::Float:
        return typeid(float);
    case T::Int:
        return typeid(int);
    case T::Unsigned:
        return typeid(unsigned int);
    case T::Text:
        break;
    }
    return typeid(std::string);
}

// Checks the whole table of a record: its count, then for each position the id at that position,
// the key's lookup back to that id, the property's key, names and standard flags, and the type of
// its current value; positions outside the table must give -1.
void ExpectTable(const IPropertyContainer& record, const std::vector<Entry>& expected)
{
    // An ASSERT in a helper returns only from the helper; on a wrong count no entries are checked,
    // and no position is read past the table.
    ASSERT_EQ(record.GetCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Entry& e = expected[i];
        SCOPED_TRACE(e.key);
        // Comparing GetIdAt(i) with entry i makes the order of the expected list part of the
        // check, not just its contents.
        const int id = record.GetIdAt(static_cast<int>(i));
        EXPECT_EQ(id, e.id);
        EXPECT_EQ(record.FindId(e.key), e.id);
        const auto* property = record.GetProperty(e.id);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetKey(), e.key);
        EXPECT_EQ(property->GetDisplayName(), e.displayName);
        // A null description in an entry means the property must report its display name as its
        // description.
        EXPECT_EQ(property->GetDescription(), e.description ? e.description : e.displayName);
        EXPECT_EQ(property->GetFlags(), PROP_STANDARD);
        CAny value;
        // GetValue must succeed for every listed id; only then is the CAny's type compared.
        ASSERT_TRUE(record.GetValue(e.id, value));
        EXPECT_EQ(value.Type(), TypeOf(e.type));
    }
    // One past the last position and -1 both give -1, the same value FindId gives for an unknown
    // key.
    EXPECT_EQ(record.GetIdAt(static_cast<int>(expected.size())), -1);
    EXPECT_EQ(record.GetIdAt(-1), -1);
}

// The calculation record has no id 304 and no key "DefaultEfficiency". Its id 12 is keyed
// "AccelTime", unlike the route's "AccelerationTime". The three motor-current switches are Int,
// while the other switches are Unsigned.
TEST(PropertyTable, Calculation)
{
    ExpectTable(CCalculationParameter(),
                {{8, "Distance", "Distance", nullptr, T::Float},
                 {9, "MotionTime", "Motion time", nullptr, T::Float},
                 {10, "MaxSpeed", "Max. speed", nullptr, T::Float},
                 {11, "PreviousSpeed", "Previous speed", nullptr, T::Float},
                 {12, "AccelTime", "Acceleration time", nullptr, T::Float},
                 {13, "Acceleration", "Acceleration", nullptr, T::Float},
                 {300, "Version", "Version Number", nullptr, T::Int},
                 {301, "ExtraLoadInertia", "Extra load inertia", nullptr, T::Float},
                 {302, "ExtraMotorInertia", "Extra motor inertia", nullptr, T::Float},
                 {303, "Method", "Method", nullptr, T::Unsigned},
                 {305, "Machine", "Machine", nullptr, T::Unsigned},
                 {306, "Gearbox", "Gearbox checked", nullptr, T::Unsigned},
                 {307, "Pulley", "Pulley checked", nullptr, T::Unsigned},
                 {308, "MotorName", "Motor Name", nullptr, T::Text},
                 {309, "CheckBrake", "Check Brake", nullptr, T::Unsigned},
                 {310, "Comment", "Comment", nullptr, T::Text},
                 {311, "MotorCurrent230V", "Motor current 230V", nullptr, T::Int},
                 {312, "MotorCurrent400V", "Motor current 400V", nullptr, T::Int},
                 {313, "MotorCurrent48V", "Motor current 48V", nullptr, T::Int}});
}

// Ids 1 and 2 carry the same keys as the pulley's first two entries; only Type and CatalogueType
// have a description of their own.
TEST(PropertyTable, Gearbox)
{
    ExpectTable(CGearboxParameter(),
                {{1, "Ratio", "Ratio", nullptr, T::Float},
                 {2, "Efficiency", "Efficiency", nullptr, T::Float},
                 {100, "Type", "Type", "Name of gearbox", T::Text},
                 {101, "MaxTorque", "Max. torque", nullptr, T::Float},
                 {102, "RatedLoadTorque", "Rated load torque", nullptr, T::Float},
                 {103, "NoLoadTorque", "No-load torque", nullptr, T::Float},
                 {104, "Inertia", "Inertia", nullptr, T::Float},
                 {105, "MaxInputRevs", "Max. input revs", nullptr, T::Float},
                 {106, "Flange", "Flange", nullptr, T::Float},
                 {107, "CatalogueType", "Catalogue type",
                  "Catalogue gearbox the values were taken from", T::Text}});
}

// The five inputs at 210 to 214 are Unsigned, while the wheel figures around them are Float.
TEST(PropertyTable, Pulley)
{
    ExpectTable(CPulleyParameter(),
                {{1, "Ratio", "Ratio", nullptr, T::Float},
                 {2, "Efficiency", "Efficiency", nullptr, T::Float},
                 {200, "Stitch", "Stitch", nullptr, T::Float},
                 {201, "Width", "Width", nullptr, T::Float},
                 {202, "MassProM", "Mass pro m", nullptr, T::Float},
                 {203, "Wheel1Teeth", "Wheel 1 Teeth", nullptr, T::Float},
                 {204, "Wheel2Teeth", "Wheel 2 Teeth", nullptr, T::Float},
                 {205, "Wheel1Density", "Wheel 1 Density", nullptr, T::Float},
                 {206, "Wheel1DensityName", "Wheel 1 Density Name", nullptr, T::Text},
                 {207, "Wheel2Density", "Wheel 2 Density", nullptr, T::Float},
                 {208, "Wheel2DensityName", "Wheel 2 Density Name", nullptr, T::Text},
                 {209, "Spacing", "Spacing from the Middle", nullptr, T::Float},
                 {210, "Teeth1", "Teeth1 input", nullptr, T::Unsigned},
                 {211, "Teeth2", "Teeth2 input", nullptr, T::Unsigned},
                 {212, "Diameter1", "Diameter1 input", nullptr, T::Unsigned},
                 {213, "Diameter2", "Diameter2 input", nullptr, T::Unsigned},
                 {214, "Gear", "Gear input", nullptr, T::Unsigned},
                 {215, "Wheel1Diameter", "Wheel 1 Diameter", nullptr, T::Float},
                 {216, "Wheel2Diameter", "Wheel 2 Diameter", nullptr, T::Float}});
}

// The first eight entries match the steering rack's except for the case of the ExtraInertia
// display name.
TEST(PropertyTable, Conveyor)
{
    ExpectTable(CConveyorParameter(),
                {{3, "ExtraFrictionForce", "Extra Friction Force", nullptr, T::Float},
                 {4, "FrictionCoeff", "Friction coefficient", nullptr, T::Float},
                 {5, "WheelDiameter", "Wheel Diameter", nullptr, T::Float},
                 {6, "WheelMass", "Wheel Mass", nullptr, T::Float},
                 {7, "NumberOfWheels", "Number Of Wheels", nullptr, T::Float},
                 {301, "ExtraInertia", "Extra Inertia", nullptr, T::Float},
                 {304, "Angle", "Motion angle", nullptr, T::Float},
                 {400, "MassBand", "Mass Band", nullptr, T::Float}});
}

// The steering rack is the conveyor's table plus SteeringMass at 700.
TEST(PropertyTable, SteeringRack)
{
    ExpectTable(CSteeringRackParameter(),
                {{3, "ExtraFrictionForce", "Extra Friction Force", nullptr, T::Float},
                 {4, "FrictionCoeff", "Friction coefficient", nullptr, T::Float},
                 {5, "WheelDiameter", "Wheel Diameter", nullptr, T::Float},
                 {6, "WheelMass", "Wheel Mass", nullptr, T::Float},
                 {7, "NumberOfWheels", "Number Of Wheels", nullptr, T::Float},
                 {301, "ExtraInertia", "Extra inertia", nullptr, T::Float},
                 {304, "Angle", "Motion angle", nullptr, T::Float},
                 {400, "MassBand", "Mass Band", nullptr, T::Float},
                 {700, "SteeringMass", "Steering Mass", nullptr, T::Float}});
}

// Starts at id 2, with Efficiency but no Ratio, and has 11 entries, the count checked again in
// ObjectsOfAClassShareOneTable.
TEST(PropertyTable, BallScrew)
{
    ExpectTable(CBallScrewParameter(),
                {{2, "Efficiency", "Efficiency", nullptr, T::Float},
                 {3, "ExtraFrictionForce", "Extra Friction Force", nullptr, T::Float},
                 {4, "FrictionCoeff", "Friction coefficient", nullptr, T::Float},
                 {301, "ExtraInertia", "Extra Inertia", nullptr, T::Float},
                 {304, "Angle", "Motion angle", nullptr, T::Float},
                 {500, "LoadMass", "Load mass", nullptr, T::Float},
                 {501, "Diameter", "Diameter", nullptr, T::Float},
                 {502, "Pitch", "Pitch", nullptr, T::Float},
                 {503, "Length", "Length", nullptr, T::Float},
                 {504, "DensityName", "Density Name", nullptr, T::Text},
                 {505, "DensityValue", "Density Value", nullptr, T::Float}});
}

// MaxSpeed and JerkPercent have descriptions that differ from their display names.
TEST(PropertyTable, Route)
{
    ExpectTable(CRouteParameter(),
                {{8, "Distance", "Distance", nullptr, T::Float},
                 {9, "MotionTime", "Motion time", nullptr, T::Float},
                 {10, "MaxSpeed", "Maximal speed", "MaximalSpeed", T::Float},
                 {11, "PreviousSpeed", "Previous Speed", nullptr, T::Float},
                 {12, "AccelerationTime", "Acceleration Time", nullptr, T::Float},
                 {13, "Acceleration", "Acceleration", nullptr, T::Float},
                 {16, "Force", "Force", nullptr, T::Float},
                 {17, "JerkPercent", "Jerk", "Share of the ramp time with jerk", T::Float}});
    // Left out of a file while it is 0, so that files without jerk stay as
    // they are.
    const CRouteParameter phase;
    // A default-built, const record is enough here; the default is read from the property, not
    // from the member.
    const Veltrano::Common::IProperty* jerk = phase.GetProperty(17);
    ASSERT_NE(jerk, nullptr);
    EXPECT_TRUE(jerk->GetDefault() == CAny(0.0f));
}

// One lookup: the record through its interface, the key tried and the id expected, -1 meaning not
// found.
struct FindCase
{
    const IPropertyContainer* record;
    const char* key;
    int id;
};

// FindId is case-sensitive and does not trim spaces. It knows only the keys in the record's own
// table: Efficiency exists on other records but not on the conveyor. The keys "AccelTime" and
// "AccelerationTime" each resolve on one of the two records only, both to id 12. DefaultEfficiency
// and LoadRevs are not in the calculation table, so they give -1.
TEST(PropertyTable, FindIdIsExactPerRecord)
{
    const CConveyorParameter conveyor;
    const CRouteParameter route;
    const CCalculationParameter calculation;
    const FindCase cases[] = {
        {&conveyor, "FrictionCoeff", 4},
        {&conveyor, "frictioncoeff", -1},
        {&conveyor, "FrictionCoeff ", -1},
        {&conveyor, "Efficiency", -1},
        {&route, "AccelTime", -1},
        {&route, "AccelerationTime", 12},
        {&calculation, "AccelTime", 12},
        {&calculation, "AccelerationTime", -1},
        {&calculation, "DefaultEfficiency", -1},
        {&calculation, "LoadRevs", -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.record->FindId(c.key), c.id);
    }
}

// An id that is not in the table gives a null property, and GetValueText returns false without
// touching the string, so a caller's preset text survives.
TEST(PropertyTable, UnknownIdOnARecordChangesNothing)
{
    CConveyorParameter conveyor;
    std::string text = "kept";
    EXPECT_EQ(conveyor.GetProperty(999), nullptr);
    EXPECT_FALSE(conveyor.GetValueText(999, text));
    EXPECT_EQ(text, "kept");
}

// One text round trip: a trace label, the record to change, the id, the text to set, whether
// SetValueText should accept it, and the text GetValueText must give afterwards.
struct TextCase
{
    const char* what;
    IPropertyContainer* record;
    int id;
    const char* text;
    bool ok;
    const char* after;
};

TEST(PropertyTable, ValueTextThroughTheRecords)
{
    CConveyorParameter conveyor;
    CSteeringRackParameter rack;
    CPulleyParameter pulley;
    CCalculationParameter calculation;
    // "abc" is refused and the friction keeps its default, read back as "0.3". "0x1" is accepted
    // for the unsigned Diameter1 and reads back in decimal as "1". "-3" is accepted for the int
    // Version.
    const TextCase cases[] = {
        {"bad friction", &conveyor, 4, "abc", false, "0.3"},
        {"friction", &conveyor, 4, "0.25", true, "0.25"},
        {"rack angle", &rack, 304, "0.5", true, "0.5"},
        {"hex flag", &pulley, 212, "0x1", true, "1"},
        {"negative version", &calculation, 300, "-3", true, "-3"},
        {"motor name", &calculation, 308, "Motor 1", true, "Motor 1"},
    };
    // GetValueText must succeed after every set, accepted or not, so the read-back also shows what
    // a refused text left behind.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.record->SetValueText(c.id, c.text), c.ok);
        std::string text;
        ASSERT_TRUE(c.record->GetValueText(c.id, text));
        EXPECT_EQ(text, c.after);
    }
    // Each accepted text is written through to the record's own member, not only to what the table
    // reports.
    EXPECT_EQ(conveyor.FrictionCoeff, 0.25f);
    EXPECT_EQ(rack.Angle, 0.5f);
    EXPECT_EQ(pulley.Diameter1, 1u);
    EXPECT_EQ(calculation.Version, -3);
    EXPECT_EQ(calculation.MotorName, "Motor 1");

    // Gear was not set by any case, so its "1" is the pulley's default read as text.
    std::string gear;
    ASSERT_TRUE(pulley.GetValueText(214, gear));
    EXPECT_EQ(gear, "1");
}

// Two objects give the same property pointer, so the property descriptions are held once per
// class, not copied into each object.
TEST(PropertyTable, ObjectsOfAClassShareOneTable)
{
    const CBallScrewParameter first;
    const CBallScrewParameter second;
    EXPECT_EQ(first.GetProperty(504), second.GetProperty(504));
    EXPECT_EQ(second.GetCount(), 11);
}

} // namespace
