// The drive catalogue: one amplifier per file, files that describe none left
// out with their reason, and the shipped drives.

#include "catalogue/DriveCatalogue.h"
#include "catalogue/MotorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Veltrano::Torvana;

namespace {

// Wraps parameter elements in the Amplifier and AmplifierParams elements, under an ISO-8859-1
// declaration, as a drive file holds them.
std::string DriveText(const std::string& params)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Amplifier><AmplifierParams>" +
           params + "</AmplifierParams></Amplifier>";
}

// One Param element with its Id and Va attributes; the value goes in as it stands, unescaped.
std::string Param(int id, const std::string& value)
{
    return "<Param Id=\"" + std::to_string(id) + "\" Va=\"" + value + "\"/>";
}

// A complete drive with one parameter replaced ("" leaves it out).
std::string DriveWith(int id, const std::string& value, const std::string& name = "D")
{
    // The values of Param Ids 1 to 9 in order: the name, then the voltage, the rated and peak
    // current, the bus capacitance, the bus voltage, the highest bus voltage, the brake resistance
    // and the brake power, as the first test reads them back.
    const std::string values[] = {name, "230", "5", "15", "680", "325", "390", "68", "40"};
    std::string params;
    for (int i = 1; i <= 9; ++i) {
        // An id outside 1 to 9, such as 0, replaces nothing and so gives the complete drive; an
        // empty value drops that Param, so DriveWith(4, "") writes Ids 1 to 3 and 5 to 9.
        const std::string v = i == id ? value : values[i - 1];
        if (!v.empty())
            params += Param(i, v);
    }
    return DriveText(params);
}

} // namespace

TEST(DriveCatalogue, ReadsEveryIdOfADrive)
{
    CDriveCatalogue catalogue;
    catalogue.ParseText("d/a.xml", DriveWith(0, "", "Amp 5"));
    EXPECT_TRUE(catalogue.SkippedFiles().empty());
    DriveData drive;
    ASSERT_TRUE(catalogue.GetDrive("Amp 5", drive));
    EXPECT_EQ(drive.Name, "Amp 5");
    EXPECT_FLOAT_EQ(drive.Voltage, 230.0f);
    EXPECT_FLOAT_EQ(drive.RatedCurrent, 5.0f);
    EXPECT_FLOAT_EQ(drive.PeakCurrent, 15.0f);
    EXPECT_FLOAT_EQ(drive.BusCapacitance, 680.0f);
    EXPECT_FLOAT_EQ(drive.BusVoltage, 325.0f);
    EXPECT_FLOAT_EQ(drive.MaxBusVoltage, 390.0f);
    EXPECT_FLOAT_EQ(drive.BrakeResistance, 68.0f);
    EXPECT_FLOAT_EQ(drive.BrakePower, 40.0f);
    EXPECT_FALSE(catalogue.GetDrive("Amp 6", drive));
}

TEST(DriveCatalogue, LeavesOutFilesThatDescribeNoDrive)
{
    struct Case
    {
        int Id;
        const char* Value;
        const char* Reason;
    };
    // Each case breaks one Id of an otherwise complete drive, and its reason need only appear
    // within the full text. Id 7 at 325 equals Id 6's 325, so an equal value is refused as well as
    // a lower one, and a missing Id 4 is reported like a value of 0.
    const Case cases[] = {
        {1, "", "no name"},
        {3, "0", "Param Id 3 is not above 0"},
        {4, "", "Param Id 4 is not above 0"},
        {5, "-1", "Param Id 5 is not above 0"},
        {6, "nan", "Param Id 6 ('nan') is not a finite number"},
        {7, "325", "Param Id 7 is not above Param Id 6"},
        {8, "-5", "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        CDriveCatalogue catalogue;
        catalogue.ParseText("d/bad.xml", DriveWith(c.Id, c.Value));
        EXPECT_TRUE(catalogue.DriveNames().empty());
        ASSERT_EQ(catalogue.SkippedFiles().size(), 1u);
        EXPECT_EQ(catalogue.SkippedFiles()[0].Path, "d/bad.xml");
        EXPECT_NE(catalogue.SkippedFiles()[0].Reason.find(c.Reason), std::string::npos)
            << catalogue.SkippedFiles()[0].Reason;
    }
    // No internal resistor is a drive like any other.
    CDriveCatalogue catalogue;
    // A brake resistance of 0 is accepted, while 0 for Id 3 is refused.
    catalogue.ParseText("d/bare.xml", DriveWith(8, "0"));
    EXPECT_EQ(catalogue.DriveNames().size(), 1u);
}

TEST(DriveCatalogue, ListsTheDrivesOfAVoltageClassInNaturalOrder)
{
    CDriveCatalogue catalogue;
    // Names come out in natural order, with numbers compared by value: X-5 before X-10, though
    // plain text order would put X-10 first because '1' sorts before '5'. Id 2 picks the class, so
    // Y-1 appears only under 400.
    catalogue.ParseText("d/1.xml", DriveWith(1, "X-10"));
    catalogue.ParseText("d/2.xml", DriveWith(1, "X-5"));
    catalogue.ParseText("d/3.xml", DriveWith(2, "400", "Y-1"));
    EXPECT_EQ(catalogue.DriveNames(230), (std::vector<std::string>{"X-5", "X-10"}));
    EXPECT_EQ(catalogue.DriveNames(400), (std::vector<std::string>{"Y-1"}));
    EXPECT_TRUE(catalogue.DriveNames(48).empty());
}

TEST(ShippedDrives, EveryClassHasDrivesThatFitItsMotors)
{
    CDriveCatalogue drives;
    ASSERT_TRUE(drives.Load(TORVANA_CONFIG_DIR "/" + std::string(kDriveDirectoryName)));
    EXPECT_TRUE(drives.SkippedFiles().empty());
    std::set<std::string> names;
    // Names must be unique across all classes, since GetDrive looks a drive up by its name alone.
    for (const std::string& name : drives.DriveNames())
        EXPECT_TRUE(names.insert(name).second) << "name given twice: " << name;

    CMotorManager motors;
    ASSERT_TRUE(motors.Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
    for (int volts : {48, 230, 400}) {
        SCOPED_TRACE(volts);
        const std::vector<std::string> listed = drives.DriveNames(volts);
        EXPECT_GE(listed.size(), 3u);
        float largestRated = 0.0f;
        for (const std::string& name : listed) {
            DriveData d;
            ASSERT_TRUE(drives.GetDrive(name, d));
            largestRated = std::max(largestRated, d.RatedCurrent);
            EXPECT_GE(d.PeakCurrent, 2.0f * d.RatedCurrent) << name;
            // A 48 V supply is the bus itself; a mains supply is rectified to
            // about sqrt(2) times its voltage.
            const float bus = volts == 48 ? 48.0f : std::sqrt(2.0f) * static_cast<float>(volts);
            // Within 5 percent: for 230 V the bus must lie near 325.3 V, within about 16.3 V; for
            // 400 V near 565.7 V, within about 28.3 V.
            EXPECT_NEAR(d.BusVoltage, bus, 0.05f * bus) << name;
            // The headroom must exceed 15 percent: a 325 V bus needs a highest bus voltage above
            // 373.75 V.
            EXPECT_GT(d.MaxBusVoltage, 1.15f * d.BusVoltage) << name;
            // An internal resistor takes the chopper's power at the highest
            // bus voltage at least for a moment.
            if (d.BrakeResistance > 0.0f)
                EXPECT_GT(d.MaxBusVoltage * d.MaxBusVoltage / d.BrakeResistance, d.BrakePower)
                    << name;
        }
        // The motor of the class that draws most is served by one drive.
        for (const auto& [path, params] : motors.Motors()) {
            MotorData m;
            ReadMotorData(params, m);
            // The class is matched on the text of the motor's voltage parameter, which must read
            // exactly as the number, such as "230". The current a motor needs at rated load is its
            // rated load torque over its torque constant.
            if (params.at(MOTOR_VOLTAGE) == std::to_string(volts))
                EXPECT_GE(largestRated, m.RatedLoadTorque / m.TorqueConstant) << path;
        }
    }
}
