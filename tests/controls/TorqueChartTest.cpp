// What the torque diagrams show for small profiles, computed without a widget,
// and the widgets' series after a profile is shown.
#include "controls/TorqueChartCtrl.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Veltrano::Torvana;

Q_DECLARE_METATYPE(Veltrano::Torvana::STorqueProfile)

namespace {

STorqueProfile Profile(std::initializer_list<STorquePhase> phases)
{
    STorqueProfile profile;
    profile.Phases = phases;
    profile.RatedLoadTorque = 2;
    profile.MaxLoadTorque = 6;
    profile.RatedRevs = 3000;
    profile.EffectiveTorque = 1;
    profile.MeanRevs = 500;
    profile.Complete = true;
    return profile;
}

bool Finite(const SAxisRange& range)
{
    return std::isfinite(range.Lower) && std::isfinite(range.Upper) && range.Lower < range.Upper;
}

} // namespace

class TorqueChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranges_data()
    {
        QTest::addColumn<STorqueProfile>("profile");
        QTest::addColumn<double>("timeLower");
        QTest::addColumn<double>("timeUpper");
        QTest::addColumn<double>("torqueLower");
        QTest::addColumn<double>("torqueUpper");
        QTest::addColumn<double>("speedUpper");
        const double nan = std::numeric_limits<double>::quiet_NaN();

        // No phase: the limits alone, a 1000 ms time axis.
        QTest::newRow("no phase") << Profile({}) << 0.0 << 1000.0 << -0.3 << 6.3 << 3300.0;
        // Braking below 0, a peak above the max load torque, and the
        // speed beyond the rated speed.
        QTest::newRow("torques beyond the limits")
            << Profile({{0, 100, 8, 8, 0, 4000}, {100, 300, -2, 1, 4000, 0}}) << -3.0 << 303.0
            << -2.5 << 8.5 << 4400.0;
        // A torque that is not a number stays out of the ranges.
        QTest::newRow("not a number") << Profile({{0, 100, float(nan), float(nan), 0, 1000}})
                                      << -1.0 << 101.0 << -0.3 << 6.3 << 3300.0;
        // Only phases without time: the time axis as without phases.
        QTest::newRow("no time") << Profile({{0, 0, 1, 1, 0, 0}}) << 0.0 << 1000.0 << -0.3 << 6.3
                                 << 3300.0;
    }

    void ranges()
    {
        QFETCH(STorqueProfile, profile);
        QFETCH(double, timeLower);
        QFETCH(double, timeUpper);
        QFETCH(double, torqueLower);
        QFETCH(double, torqueUpper);
        QFETCH(double, speedUpper);
        const STorqueTimeDiagram time = ComputeTorqueTimeDiagram(profile);
        QVERIFY(Finite(time.Time) && Finite(time.Torque));
        QCOMPARE(time.Time.Lower, timeLower);
        QCOMPARE(time.Time.Upper, timeUpper);
        QCOMPARE(time.Torque.Lower, torqueLower);
        QCOMPARE(time.Torque.Upper, torqueUpper);
        QCOMPARE(time.Steps.size(), qsizetype(profile.Phases.size()) * 2);

        const STorqueSpeedDiagram speed = ComputeTorqueSpeedDiagram(profile);
        QVERIFY(Finite(speed.Speed) && Finite(speed.Torque));
        QCOMPARE(speed.Speed.Lower, 0.0);
        QCOMPARE(speed.Speed.Upper, speedUpper);
        QCOMPARE(speed.PeakPoints.size(), qsizetype(profile.Phases.size()));
        QCOMPARE(speed.EffectivePoint, QPointF(500, 1));
    }

    // A phase past the profile has no span; the shade and the ring go.
    void currentPhaseOutsideTheProfile()
    {
        const STorqueProfile profile = Profile({{0, 100, 1, 1, 0, 1000}});
        QVERIFY(PhaseSpan(profile, 0).has_value());
        QVERIFY(!PhaseSpan(profile, 1).has_value());
        QVERIFY(!PhaseSpan(profile, -1).has_value());
        CTorqueChartCtrl torque;
        CTorqueSpeedChartCtrl speed;
        torque.ShowProfile(profile, 5);
        speed.ShowProfile(profile, 5);
        QVERIFY(!torque.PhaseShade()->visible());
        QCOMPARE(speed.CurrentPeak()->data()->size(), 0);
        torque.ShowProfile(profile, 0);
        speed.ShowProfile(profile, 0);
        QVERIFY(torque.PhaseShade()->visible());
        QCOMPARE(speed.CurrentPeak()->data()->size(), 1);
    }
};

QTEST_MAIN(TorqueChartTest)
#include "TorqueChartTest.moc"
