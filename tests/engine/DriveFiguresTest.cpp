// Currents, braking energy, the resistor figures and the curve checks, from
// torque profiles written out by hand.

#include "engine/DriveFigures.h"

#include "localisation/StringManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Veltrano::Torvana;

namespace {

// rpm of 20 rad/s: 1 m/s on a 100 mm drum.
constexpr float kDrumRevs = 190.98593f;

// Builds one phase of constant torque between two speeds, with times in ms and speeds in rpm. Move
// and total torque are set equal, so no share of the torque comes from a static load.
STorquePhase Phase(double startMs, double endMs, float torque, float startRevs, float endRevs)
{
    STorquePhase phase;
    phase.StartMs = startMs;
    phase.EndMs = endMs;
    phase.MoveTorque = torque;
    phase.TotalTorque = torque;
    phase.StartRevs = startRevs;
    phase.EndRevs = endRevs;
    // fabs keeps a braking phase, given as negative torque, from getting a negative RMS torque.
    phase.RmsTorque = std::fabs(torque);
    return phase;
}

// 0.025145 kgm2 (10 kg on a 50 mm radius, rotor 1.45 kgcm2): up to 20 rad/s in
// 200 ms, 600 ms at speed without friction, back to rest in 200 ms; 100 rad/s2
// take 2.5145 Nm.
STorqueProfile Conveyor()
{
    STorqueProfile profile;
    // The speed climbs from rest to kDrumRevs, holds for 600 ms at zero torque and falls back, so
    // only the last phase slows the load and can give energy back.
    profile.Phases = {Phase(0, 200, 2.5145f, 0.0f, kDrumRevs),
                      Phase(200, 800, 0.0f, kDrumRevs, kDrumRevs),
                      Phase(800, 1000, -2.5145f, kDrumRevs, 0.0f)};
    // A profile not marked complete yields unknown figures, as a later test checks.
    profile.Complete = true;
    // Torque flows for 400 of the 1000 ms, so the cycle's RMS torque is 2.5145 · sqrt(0.4) ≈ 1.590
    // Nm. The current and S1 checks below start from that figure.
    profile.EffectiveTorque = 2.5145f * std::sqrt(0.4f);
    profile.MaxTotalTorque = 2.5145f;
    // Each 200 ms ramp averages half the top speed: (0.2 · 0.5 + 0.6 + 0.2 · 0.5) / 1 s = 0.8 of
    // kDrumRevs.
    profile.MeanRevs = kDrumRevs * 0.8f;
    return profile;
}

// The same motor serves every case, with only the winding resistance varied. At 0.85 Nm/A the
// 2.5145 Nm ramp torque takes 2.5145 / 0.85 = 2.958 A.
MotorData Motor(float resistance)
{
    MotorData motor;
    motor.RotorInertia = 1.45f;
    motor.TorqueConstant = 0.85f;
    motor.WindingResistance = resistance;
    return motor;
}

} // namespace

TEST(DriveFigures, BrakingAConveyorReturnsItsKineticEnergyLessTheCopperLoss)
{
    // With no winding resistance and no drive, the braking phase returns the whole kinetic energy
    // and no drive check runs.
    const SDriveFigures plain = ComputeDriveFigures(Conveyor(), Motor(0.0f), nullptr);
    ASSERT_TRUE(plain.Known);
    ASSERT_EQ(plain.Phases.size(), 3u);
    // 1/2 J omega^2 = 0.5 * 0.025145 * 20^2.
    EXPECT_NEAR(plain.Phases[2].RegenEnergy, 5.029f, 0.001f);
    // The braking current is the torque's size over the torque constant. The phase's peak equals
    // it because the torque is constant.
    EXPECT_NEAR(plain.Phases[2].MotorCurrent, 2.958f, 0.001f);
    EXPECT_NEAR(plain.Phases[2].PeakCurrent, 2.958f, 0.001f);
    EXPECT_EQ(plain.Phases[0].RegenEnergy, 0.0f) << "speeding up takes energy";
    EXPECT_EQ(plain.Phases[1].RegenEnergy, 0.0f);
    // The cycle total adds up the phases, and only the third contributes.
    EXPECT_NEAR(plain.RegenEnergy, 5.029f, 0.001f);
    // Cycle: 2.5145 Nm for 0.4 s of 1 s.
    EXPECT_NEAR(plain.RmsCurrent, 1.871f, 0.001f);
    EXPECT_NEAR(plain.PeakCurrent, 2.958f, 0.001f);
    // The same energy as a handbook writes it: J n^2 / 182, J in kgm2, n in rpm.
    const float handbook = 0.025145f * kDrumRevs * kDrumRevs / 182.0f;
    EXPECT_NEAR(plain.RegenEnergy / handbook, 1.0f, 0.003f);

    // 1.5 * 0.5 Ohm * 2.958 A^2 * 0.2 s = 1.313 J stay in the winding.
    const SDriveFigures wound = ComputeDriveFigures(Conveyor(), Motor(0.5f), nullptr);
    // 5.029 J less the 1.313 J lost in the winding leaves 3.716 J. At 5 Ohm the loss would be
    // 13.13 J, more than the load gives, and the test expects zero rather than a negative figure.
    EXPECT_NEAR(wound.Phases[2].RegenEnergy, 3.716f, 0.001f);
    // 2.5145 Nm * 20 rad/s less 1.5 * 0.5 Ohm * 2.958 A^2.
    EXPECT_NEAR(wound.PeakBrakingPower, 43.727f, 0.01f);

    // A winding that burns more than the load returns gives nothing back.
    EXPECT_EQ(ComputeDriveFigures(Conveyor(), Motor(5.0f), nullptr).RegenEnergy, 0.0f);
}

TEST(DriveFigures, AVerticalAxisRegeneratesLoweringAtConstantSpeedButNotLifting)
{
    // 3 Nm hold 40 kg against gravity at the motor; friction 0.5 Nm acts
    // against the motion: lifting takes 3.5 Nm, lowering 3 - 0.5 = 2.5 Nm
    // braking.
    STorqueProfile profile;
    // Both phases hold a constant 1000 rpm, so no kinetic energy changes. Whatever the second
    // phase returns comes from the load's torque, not from slowing down.
    profile.Phases = {Phase(0, 400, 3.5f, 1000.0f, 1000.0f),
                      Phase(400, 800, -2.5f, -1000.0f, -1000.0f)};
    profile.Complete = true;
    const SDriveFigures f = ComputeDriveFigures(profile, Motor(0.0f), nullptr);
    // Lifting gives nothing back.
    EXPECT_EQ(f.Phases[0].RegenEnergy, 0.0f);
    // 2.5 Nm * 104.72 rad/s * 0.4 s.
    EXPECT_NEAR(f.Phases[1].RegenEnergy, 104.72f, 0.01f);
}

TEST(DriveFigures, TheDriveTakesWhatItsBusCanAndTheResistorTheRest)
{
    DriveData drive;
    drive.Name = "Amp";
    drive.RatedCurrent = 1.5f;
    drive.PeakCurrent = 6.0f;
    // The bus takes braking energy only between its running voltage and its maximum voltage, with
    // the capacitance in uF.
    drive.BusCapacitance = 100.0f;
    drive.BusVoltage = 325.0f;
    drive.MaxBusVoltage = 390.0f;
    drive.BrakeResistance = 200.0f;
    drive.BrakePower = 1.0f;
    const SDriveFigures f = ComputeDriveFigures(Conveyor(), Motor(0.5f), &drive);
    ASSERT_TRUE(f.HasDrive);
    // 1/2 * 100 uF * (390^2 - 325^2) V^2.
    EXPECT_NEAR(f.BusEnergy, 2.3238f, 0.0001f);
    // The resistor takes what the bus cannot: 3.7163 J of braking less 2.3238 J in the bus leaves
    // 1.3925 J per cycle.
    EXPECT_NEAR(f.ResistorEnergy, 3.7163f - 2.3238f, 0.001f);
    EXPECT_NEAR(f.ResistorPower, 1.3925f, 0.001f) << "over a cycle of 1 s";
    // The largest resistance that still takes the peak braking power at the maximum bus voltage is
    // U²/P = 390² / 43.727 ≈ 3478 Ohm.
    EXPECT_NEAR(f.MaxResistance, 390.0f * 390.0f / 43.727f, 1.0f);
    EXPECT_TRUE(f.RmsCurrentExceeded) << "1.871 A against 1.5 A";
    EXPECT_FALSE(f.PeakCurrentExceeded) << "2.958 A against 6 A";
    EXPECT_TRUE(f.ExternalResistorNeeded) << "1.39 W against 1 W";
    // Passed is false here, with the RMS current and resistor checks both failing.
    EXPECT_FALSE(f.Passed());

    // A larger bus takes the whole braking; the resistor stays cold.
    drive.BusCapacitance = 1000.0f;
    // Ten times the capacitance holds 23.24 J, well over the 3.716 J of braking, and a 2 A rating
    // clears the 1.871 A RMS current, so Passed turns true.
    drive.RatedCurrent = 2.0f;
    const SDriveFigures big = ComputeDriveFigures(Conveyor(), Motor(0.5f), &drive);
    EXPECT_EQ(big.ResistorEnergy, 0.0f);
    EXPECT_EQ(big.ResistorPower, 0.0f);
    EXPECT_TRUE(big.Passed());
}

TEST(DriveFigures, CatchesPointsAboveThePeakCurveAndLetsThoseOnItPass)
{
    MotorData motor = Motor(0.0f);
    // Curve points are (rpm, Nm): flat at 4 Nm up to 2000 rpm, then straight down to 2 Nm at 3000
    // rpm, with no point beyond.
    motor.PeakCurve = {{0.0f, 4.0f}, {2000.0f, 4.0f}, {3000.0f, 2.0f}};
    STorqueProfile profile;
    profile.Complete = true;
    profile.Phases = {
        Phase(0, 100, 4.0f, 0.0f, 2000.0f),      // on the curve at both vertices
        Phase(100, 200, 3.0f, 2500.0f, 2500.0f), // on it halfway down: 4 - 1 = 3 Nm
        Phase(200, 300, 3.01f, 2500.0f, 2500.0f),
        Phase(300, 400, -4.02f, 2000.0f, 0.0f),  // braking counts by its size
        Phase(400, 500, 0.5f, 3001.0f, 3001.0f), // beyond the last speed
    };
    // Excesses number the phases from 1. The second phase sits exactly on the line at 2500 rpm and
    // passes, while the third exceeds it by 0.01 Nm.
    const SDriveFigures f = ComputeDriveFigures(profile, motor, nullptr);
    ASSERT_EQ(f.CurveExcesses.size(), 3u);
    EXPECT_EQ(f.CurveExcesses[0].Phase, 3u);
    EXPECT_FLOAT_EQ(f.CurveExcesses[0].Limit, 3.0f);
    EXPECT_EQ(f.CurveExcesses[1].Phase, 4u);
    // The excess records the speed it was judged at, here the phase's 2000 rpm end.
    EXPECT_EQ(f.CurveExcesses[1].Revs, 2000.0f);
    EXPECT_EQ(f.CurveExcesses[2].Phase, 5u);
    // Past the curve's last speed the limit comes out negative, so even 0.5 Nm counts as an
    // excess.
    EXPECT_LT(f.CurveExcesses[2].Limit, 0.0f);
    EXPECT_FALSE(f.Passed());
}

TEST(DriveFigures, ChecksTheRmsTorqueAtTheMeanSpeedAgainstTheS1Curve)
{
    MotorData motor = Motor(0.0f);
    // The S1 curve falls linearly from 1.7 Nm at rest to 1.5 Nm at 200 rpm, and the RMS torque is
    // judged at the profile's MeanRevs.
    motor.ContinuousCurve = {{0.0f, 1.7f}, {200.0f, 1.5f}};
    STorqueProfile profile = Conveyor(); // 1.590 Nm RMS
    profile.MeanRevs = 100.0f;
    EXPECT_TRUE(ComputeDriveFigures(profile, motor, nullptr).CurveExcesses.empty())
        << "1.6 Nm allowed at 100 rpm";
    profile.MeanRevs = 190.0f;
    // At 190 rpm the curve allows 1.7 − 0.2 · 190 / 200 = 1.51 Nm, below the 1.590 Nm RMS torque.
    const SDriveFigures f = ComputeDriveFigures(profile, motor, nullptr);
    ASSERT_EQ(f.CurveExcesses.size(), 1u);
    // Continuous marks the excess as one of the S1 curve rather than of the peak curve.
    EXPECT_TRUE(f.CurveExcesses[0].Continuous);
    EXPECT_EQ(f.CurveExcesses[0].Revs, 190.0f);
    EXPECT_NEAR(f.CurveExcesses[0].Limit, 1.51f, 0.0001f);
}

// The shares of the drive's currents and of the curves: 1.590 Nm RMS is
// 1.871 A, 2.5145 Nm peak 2.958 A at 0.85 Nm/A.
TEST(DriveFigures, GivesTheShareOfEachLimitAbove100ExactlyWhereItsCheckFails)
{
    DriveData drive;
    drive.RatedCurrent = 1.5f;
    drive.PeakCurrent = 6.0f;
    drive.MaxBusVoltage = 390.0f;
    const SDriveFigures amp = ComputeDriveFigures(Conveyor(), Motor(0.5f), &drive);
    // A share is the figure over its limit, times 100: 1.871 A / 1.5 A = 124.73 % and 2.958 A / 6
    // A = 49.30 %.
    EXPECT_NEAR(amp.RmsCurrentPercent, 124.730f, 0.005f);
    EXPECT_NEAR(amp.PeakCurrentPercent, 49.304f, 0.005f);
    EXPECT_TRUE(std::isnan(amp.PeakCurvePercent)) << "no curve, no share";
    EXPECT_TRUE(std::isnan(amp.ContinuousCurvePercent));
    // Without a drive the current shares are NaN. Without a torque constant no current can be
    // derived, and the peak share is NaN as well.
    EXPECT_TRUE(std::isnan(ComputeDriveFigures(Conveyor(), Motor(0.5f), nullptr).RmsCurrentPercent))
        << "no drive";
    MotorData noConstant = Motor(0.5f);
    noConstant.TorqueConstant = 0.0f;
    EXPECT_TRUE(std::isnan(ComputeDriveFigures(Conveyor(), noConstant, &drive).PeakCurrentPercent));

    // The peak curve falls from 4 Nm at 2000 rpm to 2 Nm at 3000 rpm, 0 at 3500.
    const float inf = std::numeric_limits<float>::infinity();
    // Each row pairs one phase with the share it should give against the curve set below. Infinity
    // stands for torque where the curve allows none, or for a speed past its end.
    const struct
    {
        const char* Case;
        STorquePhase Point;
        float Percent;
    } peak[] = {
        {"on the curve", Phase(0, 100, 4.0f, 0.0f, 2000.0f), 100.0f},
        {"the faster end counts", Phase(0, 100, 3.0f, 2000.0f, 2500.0f), 100.0f},
        {"braking by its size", Phase(0, 100, -3.01f, 2500.0f, 2500.0f), 100.333f},
        {"below it", Phase(0, 100, 1.0f, 0.0f, 0.0f), 25.0f},
        {"no torque where the curve ends at 0", Phase(0, 100, 0.0f, 3500.0f, 3500.0f), 0.0f},
        {"some torque there", Phase(0, 100, 0.1f, 3500.0f, 3500.0f), inf},
        {"beyond the last speed", Phase(0, 100, 0.0f, 3501.0f, 3501.0f), inf},
    };
    MotorData motor = Motor(0.0f);
    // Between 2000 and 3000 rpm the limit falls 2 Nm per 1000 rpm. So 3 Nm from 2000 to 2500 rpm
    // is 75 % at the slower end and 100 % at the faster end, and 3.01 Nm at 2500 rpm is 100.333 %.
    motor.PeakCurve = {{0.0f, 4.0f}, {2000.0f, 4.0f}, {3000.0f, 2.0f}, {3500.0f, 0.0f}};
    for (const auto& row : peak) {
        SCOPED_TRACE(row.Case);
        STorqueProfile profile;
        profile.Complete = true;
        // The largest share of the cycle's points, whichever phase has it.
        profile.Phases = {Phase(0, 100, 0.4f, 0.0f, 0.0f), row.Point};
        const SDriveFigures f = ComputeDriveFigures(profile, motor, nullptr);
        // The fixed first phase, 0.4 Nm at rest against 4 Nm, always gives 10 %, so a row whose
        // own share is lower reads 10. An infinite share is compared with EXPECT_EQ, since
        // EXPECT_NEAR fails on two infinities.
        if (std::isinf(row.Percent))
            EXPECT_EQ(f.PeakCurvePercent, inf);
        else
            EXPECT_NEAR(f.PeakCurvePercent, std::max(row.Percent, 10.0f), 0.001f);
        // A share above 100 and a listed excess go together in every row; exactly 100 % does not
        // count as an excess.
        EXPECT_EQ(f.PeakCurvePercent > 100.0f, !f.CurveExcesses.empty());
        // No S1 curve is set yet, so its share stays NaN.
        EXPECT_TRUE(std::isnan(f.ContinuousCurvePercent));
    }

    // The S1 point: 1.590 Nm at the mean speed.
    motor.ContinuousCurve = {{0.0f, 1.7f}, {200.0f, 1.5f}};
    STorqueProfile profile = Conveyor();
    profile.MeanRevs = 100.0f;
    // 1.590 / 1.6 = 99.39 %, within the curve.
    EXPECT_NEAR(ComputeDriveFigures(profile, motor, nullptr).ContinuousCurvePercent, 99.394f,
                0.001f)
        << "1.6 Nm allowed at 100 rpm";
    profile.MeanRevs = 190.0f;
    // 1.590 / 1.51 = 105.32 %.
    EXPECT_NEAR(ComputeDriveFigures(profile, motor, nullptr).ContinuousCurvePercent, 105.318f,
                0.001f)
        << "1.51 Nm allowed at 190 rpm";
    profile.MeanRevs = 201.0f;
    // 201 rpm lies past the curve's last point at 200 rpm, which gives an infinite share.
    EXPECT_EQ(ComputeDriveFigures(profile, motor, nullptr).ContinuousCurvePercent, inf);
}

TEST(DriveFigures, NothingIsShownWithoutNewDataAndNothingKnownWithoutATorqueConstant)
{
    MotorData motor = Motor(0.0f);
    const SDriveFigures plain = ComputeDriveFigures(Conveyor(), motor, nullptr);
    // A motor with only rated values is not shown and gets no figure lines; setting a thermal time
    // is enough to show the figures.
    EXPECT_FALSE(plain.Shown);
    EXPECT_TRUE(DriveFigureLines(plain).empty());
    motor.ThermalTime = 12.0f;
    EXPECT_TRUE(ComputeDriveFigures(Conveyor(), motor, nullptr).Shown);

    motor.TorqueConstant = 0.0f;
    const SDriveFigures unknown = ComputeDriveFigures(Conveyor(), motor, nullptr);
    // Without a torque constant no current can be derived, so the figures are unknown and carry no
    // phases.
    EXPECT_FALSE(unknown.Known);
    EXPECT_TRUE(unknown.Phases.empty());

    STorqueProfile stopped = Conveyor();
    stopped.Complete = false;
    // An incomplete profile is likewise unknown, even with a valid motor.
    EXPECT_FALSE(ComputeDriveFigures(stopped, Motor(0.5f), nullptr).Known);
}

TEST(DriveFigures, TheReportNamesTheFailedChecksWithTheirFigures)
{
    // The expected texts below are English, so the language files must load and English must be
    // current in the process-wide string manager.
    ASSERT_TRUE(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    IStringManager::Instance()->SetCurrentLanguage("English");
    DriveData drive;
    drive.Name = "Amp";
    drive.RatedCurrent = 1.5f;
    drive.PeakCurrent = 6.0f;
    drive.BusCapacitance = 100.0f;
    drive.BusVoltage = 325.0f;
    drive.MaxBusVoltage = 390.0f;
    drive.BrakePower = 1.0f;
    MotorData motor = Motor(0.5f);
    // A flat 2 Nm peak curve lies below the 2.5145 Nm of both ramps, so phases 1 and 3 are listed
    // and the zero-torque phase 2 is not.
    motor.PeakCurve = {{0.0f, 2.0f}, {3000.0f, 2.0f}};
    const std::vector<std::string> lines =
        DriveFigureLines(ComputeDriveFigures(Conveyor(), motor, &drive));
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    for (const char* expected :
         {"RMS current 1.871 A is above the drive's rated current 1.500 A",
          "External braking resistor needed: 1.4 W continuous, 43.7 W peak, at most 3478.4 Ohm",
          "Phase 1: 2.514 Nm at 0 rpm lies above the motor's peak curve (2.000 Nm)",
          "Phase 3: 2.514 Nm at 191 rpm", "Drive: Amp"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The peak current check passes (2.958 A against 6 A), so its line must be absent.
    EXPECT_EQ(text.find("peak current 2.958 A is above"), std::string::npos) << text;
}

TEST(DriveFigures, ListsTheFiguresForAFrontEndWithTheDriveFirst)
{
    ASSERT_TRUE(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    IStringManager::Instance()->SetCurrentLanguage("English");
    MotorData motor = Motor(0.5f);
    motor.ThermalTime = 12.0f;
    // Without a drive five rows remain, the first saying so. By their values they hold the RMS
    // current, the energy returned at 0.5 Ohm and the peak braking power.
    const std::vector<SDriveFigureRow> bare =
        DriveFigureRows(ComputeDriveFigures(Conveyor(), motor, nullptr));
    ASSERT_EQ(bare.size(), 5u);
    EXPECT_EQ(bare[0].Value, "(no drive)");
    EXPECT_EQ(bare[1].Value, "1.871");
    EXPECT_EQ(bare[3].Value, "3.716");
    EXPECT_EQ(bare[4].Value, "43.7");

    DriveData drive;
    drive.Name = "Amp";
    drive.BusCapacitance = 100.0f;
    drive.BusVoltage = 325.0f;
    drive.MaxBusVoltage = 390.0f;
    // A drive adds four rows, with its name first. As in the drive test above, 2.324 is the bus
    // energy in J and 3478.4 the largest resistance in Ohm.
    const std::vector<SDriveFigureRow> rows =
        DriveFigureRows(ComputeDriveFigures(Conveyor(), motor, &drive));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0].Value, "Amp");
    EXPECT_EQ(rows[5].Value, "2.324");
    EXPECT_EQ(rows[8].Value, "3478.4");
    EXPECT_TRUE(DriveFigureRows(ComputeDriveFigures(Conveyor(), Motor(0.0f), nullptr)).empty())
        << "nothing shown for a motor of rated values only";
}
