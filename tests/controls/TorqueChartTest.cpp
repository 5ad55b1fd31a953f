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

    // The motor's curves stand in for the rectangle of its rated values,
    // each on its own; a curve from above 0 rpm holds its first torque from
    // 0, the peak curve drops to 0 at its last speed, and the axes take the
    // curves in.
    void motorCurves()
    {
        const STorqueProfile profile = Profile({{0, 100, 1, 1, 0, 1000}});
        const SpeedTorqueCurve s1{{500, 2.5f}, {4000, 1.5f}};
        const SpeedTorqueCurve peak{{0, 7}, {2000, 7}, {5000, 3}};

        const STorqueSpeedDiagram rectangle = ComputeTorqueSpeedDiagram(profile);
        QVERIFY(!rectangle.PeakCurve && !rectangle.ContinuousCurve);
        QCOMPARE(rectangle.MaxLimit, (QVector<QPointF>{{0, 6}, {3000, 6}, {3000, 0}}));
        QCOMPARE(rectangle.RatedLimit, (QVector<QPointF>{{0, 2}, {3000, 2}}));

        const STorqueSpeedDiagram onlyS1 = ComputeTorqueSpeedDiagram(profile, s1);
        QVERIFY(onlyS1.ContinuousCurve && !onlyS1.PeakCurve);
        QCOMPARE(onlyS1.RatedLimit, (QVector<QPointF>{{0, 2.5}, {500, 2.5}, {4000, 1.5}}));
        QCOMPARE(onlyS1.MaxLimit, rectangle.MaxLimit);
        QCOMPARE(onlyS1.Speed.Upper, 4400.0);

        const STorqueSpeedDiagram both = ComputeTorqueSpeedDiagram(profile, s1, peak);
        QVERIFY(both.ContinuousCurve && both.PeakCurve);
        QCOMPARE(both.MaxLimit, (QVector<QPointF>{{0, 7}, {2000, 7}, {5000, 3}, {5000, 0}}));
        QCOMPARE(both.Speed.Upper, 5500.0);
        QCOMPARE(both.Torque.Upper, 7.7);

        // The widget names them as curves, and back as limits without them.
        CTorqueSpeedChartCtrl chart;
        STorqueChartTexts texts;
        texts.MaxLoadTorque = QStringLiteral("max");
        texts.PeakCurve = QStringLiteral("peak curve");
        chart.SetTexts(texts);
        chart.SetMotorCurves(s1, peak);
        chart.ShowProfile(profile, 0);
        QCOMPARE(chart.MaxLimit()->data()->size(), 4);
        QCOMPARE(chart.MaxLimit()->name(), QStringLiteral("peak curve"));
        chart.SetMotorCurves({}, {});
        chart.ShowProfile(profile, 0);
        QCOMPARE(chart.MaxLimit()->data()->size(), 3);
        QCOMPARE(chart.MaxLimit()->name(), QStringLiteral("max"));
    }

    // A ramp with jerk reaches its total torque between its jerk parts; a
    // phase at constant speed or without jerk shows its step alone.
    void jerkPeaks()
    {
        // Ramp up 0..100 ms (move torque 2, peak 3), constant, ramp down
        // 200..300 ms braking (-1, peak -1.5).
        const STorqueProfile profile = Profile({{0, 100, 2, 3, 0, 1000},
                                                {100, 200, 0.5f, 0.5f, 1000, 1000},
                                                {200, 300, -1, -1.5f, 1000, 0}});
        QVERIFY(ComputeTorqueTimeDiagram(profile).JerkPeaks.isEmpty());
        QVERIFY(ComputeTorqueTimeDiagram(profile, {0, 0, 0}).JerkPeaks.isEmpty());

        // p = 50: jerk parts of 25 ms; p = 100: the peak at half time only.
        const STorqueTimeDiagram shaped = ComputeTorqueTimeDiagram(profile, {50, 50, 100});
        const QVector<QPointF> peaks = shaped.JerkPeaks;
        QCOMPARE(peaks.size(), 5);
        QCOMPARE(peaks[0], QPointF(25, 3));
        QCOMPARE(peaks[1], QPointF(75, 3));
        QVERIFY(std::isnan(peaks[2].y()));
        QCOMPARE(peaks[3], QPointF(250, -1.5));
        QCOMPARE(peaks[4], QPointF(250, -1.5));
        // The steps stay those of the move torque; the range takes the peaks.
        QCOMPARE(shaped.Steps, ComputeTorqueTimeDiagram(profile).Steps);
        QCOMPARE(shaped.Torque.Lower, -1.5 - 7.5 * 0.05);
        QCOMPARE(shaped.Torque.Upper, 6 + 7.5 * 0.05);

        // The chart keeps the shares for every later profile, and names the
        // peaks in its legend only while there are any.
        CTorqueChartCtrl chart;
        chart.ShowProfile(profile, 0);
        QCOMPARE(chart.JerkPeaks()->data()->size(), 0);
        QVERIFY(!chart.legend->hasItemWithPlottable(chart.JerkPeaks()));
        chart.SetPhaseJerks({50, 50, 100});
        chart.ShowProfile(profile, 0);
        QCOMPARE(chart.JerkPeaks()->data()->size(), 5);
        QVERIFY(chart.legend->hasItemWithPlottable(chart.JerkPeaks()));
        chart.SetPhaseJerks({});
        chart.ShowProfile(profile, 0);
        QVERIFY(!chart.legend->hasItemWithPlottable(chart.JerkPeaks()));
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
