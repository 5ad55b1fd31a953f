// The optional motor data: speed-torque curves read from their text, the
// torque a curve allows at a speed, and a malformed curve that costs the
// motor nothing but the curve.

#include "catalogue/MotorData.h"
#include "catalogue/MotorManager.h"

#include <gtest/gtest.h>

using namespace Veltrano::Torvana;

// Each text is parsed into a curve that already holds one point. A refused text must return false
// and leave the curve empty. A text that is taken must return true and hold exactly its points,
// with spaces around numbers and a final ';' allowed.
TEST(MotorCurve, ReadsWellFormedTextsAndRefusesTheRest)
{
    struct Case
    {
        const char* Text;
        SpeedTorqueCurve Expected; // empty: refused
    };
    const Case cases[] = {
        {"0:1.2;3000:1.2;5000:0.6", {{0.0f, 1.2f}, {3000.0f, 1.2f}, {5000.0f, 0.6f}}},
        {" 0 : 2 ; 1000:1.5 ;", {{0.0f, 2.0f}, {1000.0f, 1.5f}}},
        {"2500:0.8", {{2500.0f, 0.8f}}},
        {"", {}},
        {";", {}},
        {"0:1;;3000:1", {}},         // an empty point
        {"0:1;3000", {}},            // no torque
        {"0:1;3000:1x", {}},         // trailing text
        {"0,5:1", {}},               // decimal comma
        {"0:1;3000:1;3000:0.5", {}}, // speeds not rising
        {"3000:1;0:1", {}},
        {"-10:1;3000:1", {}},
        {"0:-1;3000:1", {}},
        {"0:nan;3000:1", {}},
        {"0:1e39;3000:1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The seed point catches a parser that keeps or appends to earlier contents instead of
        // starting afresh.
        SpeedTorqueCurve curve{{1.0f, 1.0f}};
        EXPECT_EQ(ParseSpeedTorqueCurve(c.Text, curve), !c.Expected.empty());
        EXPECT_EQ(curve, c.Expected);
    }
}

// Between points the torque is interpolated linearly on the size of the speed. 2000 rpm lies
// halfway between (1000, 2) and (3000, 1) and gives 1.5, 3500 rpm gives 0.75, and -2000 rpm reads
// as 2000.
TEST(MotorCurve, InterpolatesBetweenPointsAndAllowsNothingBeyondTheLast)
{
    const SpeedTorqueCurve curve{{1000.0f, 2.0f}, {3000.0f, 1.0f}, {4000.0f, 0.5f}};
    const std::pair<float, float> points[] = {
        {0.0f, 2.0f},    // below the first speed: the first torque
        {1000.0f, 2.0f}, // vertices
        {3000.0f, 1.0f},  {4000.0f, 0.5f},  {2000.0f, 1.5f}, // halfway
        {3500.0f, 0.75f}, {-2000.0f, 1.5f}, // reverse: the size of the speed counts
    };
    for (const auto& [revs, torque] : points)
        EXPECT_FLOAT_EQ(CurveTorque(curve, revs), torque) << revs << " rpm";
    // Past the last speed, even by 0.5 rpm, and on an empty curve the result is negative: no
    // torque is allowed.
    EXPECT_LT(CurveTorque(curve, 4000.5f), 0.0f);
    EXPECT_LT(CurveTorque({}, 0.0f), 0.0f);
}

TEST(MotorCurve, OptionalIdsReadIntoTheirFieldsAndAbsentOnesStayUnknown)
{
    // Ids 12 to 19 feed the optional fields; 17 is the continuous curve and 18 the peak curve,
    // each parsed from its text.
    MotorParameterTable params{{2, "Beta"},
                               {7, "0.85"},
                               {12, "0.5"},
                               {13, "1.8"},
                               {14, "51.4"},
                               {15, "9.6"},
                               {16, "6000"},
                               {17, "0:1.3;3000:1.2"},
                               {18, "0:3.8;3000:3.8;6000:1.9"},
                               {19, "12"}};
    MotorData data;
    ReadMotorData(params, data);
    EXPECT_FLOAT_EQ(data.WindingResistance, 0.5f);
    EXPECT_FLOAT_EQ(data.WindingInductance, 1.8f);
    EXPECT_FLOAT_EQ(data.VoltageConstant, 51.4f);
    EXPECT_FLOAT_EQ(data.PeakCurrent, 9.6f);
    EXPECT_FLOAT_EQ(data.MaxRevs, 6000.0f);
    EXPECT_FLOAT_EQ(data.ThermalTime, 12.0f);
    EXPECT_EQ(data.ContinuousCurve, (SpeedTorqueCurve{{0.0f, 1.3f}, {3000.0f, 1.2f}}));
    EXPECT_EQ(data.PeakCurve.size(), 3u);

    // The next motor has none of them: nothing of the previous one survives.
    ReadMotorData({{2, "Gamma"}, {7, "0.5"}, {17, "0:1;x"}}, data);
    // Absent Ids reset their fields to 0. The malformed text of Id 17 leaves the continuous curve
    // empty rather than keeping the previous motor's.
    EXPECT_EQ(data.WindingResistance, 0.0f);
    EXPECT_EQ(data.VoltageConstant, 0.0f);
    EXPECT_EQ(data.ThermalTime, 0.0f);
    EXPECT_TRUE(data.ContinuousCurve.empty());
    EXPECT_TRUE(data.PeakCurve.empty());
}

TEST(MotorCurve, AMalformedCurveIsReportedWithItsFileAndTheMotorKept)
{
    CMotorManager catalogue;
    // Id 17 is refused because its speeds fall from 2000 to 1000. The motor stays in the catalogue
    // with one load problem that names the file and the Id.
    catalogue.ParseText("m/curved.xml", R"(<?xml version="1.0" encoding="ISO-8859-1" ?>
<Drive><MotorParams>
<Param Id="2" Va="Curved"/><Param Id="7" Va="0.5"/>
<Param Id="17" Va="0:1.2;2000:1.3;1000:1.1"/>
<Param Id="18" Va="0:3;3000:3"/>
</MotorParams></Drive>)");
    ASSERT_EQ(catalogue.Motors().size(), 1u);
    ASSERT_EQ(catalogue.LoadProblems().size(), 1u);
    const std::string& problem = catalogue.LoadProblems().front();
    EXPECT_NE(problem.find("m/curved.xml"), std::string::npos) << problem;
    EXPECT_NE(problem.find("Param Id 17"), std::string::npos) << problem;

    MotorParameterTable params;
    catalogue.GetMotor("Curved", params);
    MotorData data;
    ReadMotorData(params, data);
    // Reading the stored parameters refuses the bad curve again, while the two points of Id 18 are
    // kept.
    EXPECT_TRUE(data.ContinuousCurve.empty());
    EXPECT_EQ(data.PeakCurve.size(), 2u) << "the well-formed curve is used";
}
