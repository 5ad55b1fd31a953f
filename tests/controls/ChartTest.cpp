#include "controls/MyChartCtrl.h"

#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Veltrano::Torvana;

namespace {

const QRgb HighlightYellow = qRgb(240, 240, 0);
const QRgb LineGreen = qRgb(0, 150, 0);
const QRgb MarkerGreen = qRgb(0, 255, 0);
const QRgb ZoomRed = qRgb(128, 0, 0);

CRouteParameter Phase(float motionTime, float maxSpeed, float jerkPercent = 0)
{
    CRouteParameter phase;
    phase.MotionTime = motionTime;
    phase.MaxSpeed = maxSpeed;
    phase.JerkPercent = jerkPercent;
    return phase;
}

// Screen x = 100 + t, screen y = 200 - 100 v: one pixel per ms, 100 per m/s.
QPointF LinearMap(const QPointF& value)
{
    return QPointF(100 + value.x(), 200 - 100 * value.y());
}

class CFakeStrings : public IStringManager
{
public:
    bool Load(const std::string&) override { return true; }
    void Clear() override {}
    void GetLanguageNames(std::vector<std::string>& list) override { list = {"English"}; }
    std::string GetText(const std::string& language, std::uint32_t id, bool tooltip) const override
    {
        if (language != "English" || tooltip)
            return "wrong";
        return id == IDS_CHART_SPEED_AXIS  ? "Speed [m/s]"
               : id == IDS_CHART_TIME_AXIS ? "Time [ms]"
                                           : "Kein Text";
    }
    std::string CurrentLanguage() const override { return "English"; }
    bool SetCurrentLanguage(const std::string&) override { return true; }
};

// Two moves, 1 m/s then down to -1 m/s, and a standstill: the profile the
// window shows for a reversing axis.
std::vector<CRouteParameter> ReversingCycle()
{
    return {Phase(100, 1), Phase(200, -1), Phase(100, 0)};
}

void SaveSnapshot(QWidget& widget, const QString& name)
{
    const QByteArray dir = qgetenv("TORVANA_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

} // namespace

class CChartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void Profile_data();
    void Profile();
    void JerkRamp_data();
    void JerkRamp();
    void JerkRampHighlightFollowsTheCurve();
    void Highlight_data();
    void Highlight();
    void SameScreenColumnGetsNoArea();
    void SetUpStylesSeriesAndTitles();
    void LongSpeedTitleTakesTwoLinesOnALowChart();
    void PointsKeepInsertionOrderAndRangesStayFixed();
    void SuspendedRefreshRedrawsOnceAtTheEnd();
    void PaintsAreaBelowLineAndRingAboveMarkers();
    void NoHighlightPaintsNoYellow();
    void DraggedRectangleZooms();
    void RightDragPansAndDoubleClickRestores();
};

void CChartTest::Profile_data()
{
    QTest::addColumn<std::vector<CRouteParameter>>("phases");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<double>("speedLower");
    QTest::addColumn<double>("speedUpper");
    QTest::addColumn<double>("timeLower");
    QTest::addColumn<double>("timeUpper");

    QTest::newRow("one move") << std::vector{Phase(1000, 0.5f)}
                              << QVector<QPointF>{{0, 0}, {1000, 0.5}, {1000, 0.5}} << -0.025
                              << 0.525 << -10.0 << 1010.0;
    QTest::newRow("reversing, then standing")
        << ReversingCycle() << QVector<QPointF>{{0, 0}, {100, 1}, {300, -1}, {400, 0}, {400, 0}}
        << -1.1 << 1.1 << -4.0 << 404.0;
    // A zero-time phase shows the speed of the last phase that moved, not its own.
    QTest::newRow("zero-time phase")
        << std::vector{Phase(100, 2), Phase(0, 5), Phase(200, 3)}
        << QVector<QPointF>{{0, 0}, {100, 2}, {100, 2}, {300, 3}, {300, 3}} << -0.15 << 3.15 << -3.0
        << 303.0;
    QTest::newRow("all negative") << std::vector{Phase(50, -2)}
                                  << QVector<QPointF>{{0, 0}, {50, -2}, {50, -2}} << -2.1 << 0.1
                                  << -0.5 << 50.5;
    QTest::newRow("nothing moves")
        << std::vector{Phase(0, 1), Phase(0, 2)} << QVector<QPointF>{{0, 0}, {0, 0}, {0, 0}, {0, 0}}
        << -1.0 << 1.0 << 0.0 << 1000.0;
    // Jerk shapes only a ramp: at constant speed and without time it adds nothing.
    QTest::newRow("jerk without a ramp")
        << std::vector{Phase(100, 1), Phase(100, 1, 50), Phase(0, 2, 100)}
        << QVector<QPointF>{{0, 0}, {100, 1}, {200, 1}, {200, 1}, {200, 1}} << -0.05 << 1.05 << -2.0
        << 202.0;
}

void CChartTest::Profile()
{
    QFETCH(std::vector<CRouteParameter>, phases);
    QFETCH(QVector<QPointF>, points);

    const SPhaseProfile profile = ComputePhaseProfile(phases);
    QCOMPARE(profile.Points, points);
    // Without a ramp with jerk every point ends a phase.
    QCOMPARE(profile.Ends, AllPoints(points.size()));
    QTEST(profile.Speed.Lower, "speedLower");
    QTEST(profile.Speed.Upper, "speedUpper");
    QTEST(profile.Time.Lower, "timeLower");
    QTEST(profile.Time.Upper, "timeUpper");
}

// Points of a ramp with jerk, hand-computed. An S-curve (p = 100) from 0 to
// 1 m/s in 100 ms: v = t^2 / 5000 up to half time, 1 - (100 - t)^2 / 5000
// after it; 8 points to each half.
void CChartTest::JerkRamp_data()
{
    QTest::addColumn<std::vector<CRouteParameter>>("phases");
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<qsizetype>>("ends");

    const QVector<QPointF> sCurveUp{{6.25, 0.0078125},  {12.5, 0.03125},    {18.75, 0.0703125},
                                    {25, 0.125},        {31.25, 0.1953125}, {37.5, 0.28125},
                                    {43.75, 0.3828125}, {50, 0.5},          {56.25, 0.6171875},
                                    {62.5, 0.71875},    {68.75, 0.8046875}, {75, 0.875},
                                    {81.25, 0.9296875}, {87.5, 0.96875},    {93.75, 0.9921875}};
    QVector<QPointF> up{{0, 0}};
    up << sCurveUp << QPointF(100, 1) << QPointF(100, 1);
    // Mid-ramp speed at half time; the first and last steps an eighth of the
    // way in rise by 1/128 only: the speed leaves 0 and reaches 1 flat.
    QTest::newRow("S-curve up") << std::vector{Phase(100, 1, 100)} << up
                                << QVector<qsizetype>{0, 16, 17};

    // Braking from 1 m/s the same way, after a sharp ramp up.
    QVector<QPointF> down{{0, 0}, {100, 1}};
    for (const QPointF& point : sCurveUp)
        down << QPointF(100 + point.x(), 1 - point.y());
    down << QPointF(200, 0) << QPointF(200, 0);
    QTest::newRow("S-curve down") << std::vector{Phase(100, 1), Phase(100, 0, 100)} << down
                                  << QVector<qsizetype>{0, 1, 17, 18};

    // Above 100 % counts as 100 %.
    QTest::newRow("beyond 100 %") << std::vector{Phase(100, 1, 250)} << up
                                  << QVector<qsizetype>{0, 16, 17};
}

void CChartTest::JerkRamp()
{
    QFETCH(std::vector<CRouteParameter>, phases);
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<qsizetype>, ends);
    const SPhaseProfile profile = ComputePhaseProfile(phases);
    QCOMPARE(profile.Points, points);
    QCOMPARE(profile.Ends, ends);
    // Same time axis and speed range as without jerk.
    std::vector<CRouteParameter> sharp = phases;
    for (CRouteParameter& phase : sharp)
        phase.JerkPercent = 0;
    const SPhaseProfile trapezoid = ComputePhaseProfile(sharp);
    QCOMPARE(profile.Time, trapezoid.Time);
    QCOMPARE(profile.Speed, trapezoid.Speed);
}

// A ramp of 100 ms to 1 m/s with p = 50: jerk parts of 25 ms, in between
// the peak acceleration 10 m/s^2 / (1 - 50/200) = 13.33 m/s^2. The curve
// meets the straight part at 1/6 and 5/6 m/s; the highlight takes the curve's
// points and rings the ramp's end.
void CChartTest::JerkRampHighlightFollowsTheCurve()
{
    const SPhaseProfile profile = ComputePhaseProfile({Phase(100, 1, 50), Phase(100, 1)});
    QCOMPARE(profile.Ends, (QVector<qsizetype>{0, 17, 18, 19}));
    QCOMPARE(profile.Points[8], QPointF(25, 1.0 / 6));
    QCOMPARE(profile.Points[9], QPointF(75, 5.0 / 6));
    const double peak = (profile.Points[9].y() - profile.Points[8].y()) /
                        (profile.Points[9].x() - profile.Points[8].x()) * 1000;
    QCOMPARE(peak, 40.0 / 3);

    const auto area = PhaseAreaOnScreen(profile.Points, profile.Ends, 1, LinearMap);
    QVERIFY(area);
    QCOMPARE(area->size(), 16 + 2 + 2);
    QCOMPARE(area->point(0), QPoint(100, 200));
    QCOMPARE(area->point(8), QPoint(125, 183)); // 1/6 m/s
    QCOMPARE(area->point(17), QPoint(200, 100));
    QCOMPARE(area->point(18), QPoint(200, 200));
    QCOMPARE(area->point(19), QPoint(100, 200));
    QCOMPARE(RingOnScreen(profile.Points, profile.Ends, 1, 3, LinearMap).value_or(QRect()),
             QRect(194, 94, 13, 13));
    // The phase at constant speed after it: its straight quadrilateral.
    QCOMPARE(PhaseAreaOnScreen(profile.Points, profile.Ends, 2, LinearMap).value_or(QPolygon()),
             QPolygon({{200, 100}, {300, 100}, {300, 200}, {200, 200}}));

    // The chart keeps the ends apart from the curve's inner points.
    CMyChartCtrl chart;
    chart.ShowProfile(profile, 1);
    QCOMPARE(chart.GetPoints(), profile.Points);
    QCOMPARE(chart.GetEnds(), profile.Ends);
    QCOMPARE(chart.PhaseAreaGeometry().value_or(QPolygon()).size(), 20);
}

// Highlight index against the reversing profile (5 points), mapped linearly.
void CChartTest::Highlight_data()
{
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QPolygon>("area"); // empty: none
    QTest::addColumn<QRect>("ring");    // null: none

    QTest::newRow("none") << -1 << QPolygon() << QRect();
    QTest::newRow("start point: ring only") << 0 << QPolygon() << QRect(94, 194, 13, 13);
    QTest::newRow("first move") << 1 << QPolygon({{100, 200}, {200, 100}, {200, 200}, {100, 200}})
                                << QRect(194, 94, 13, 13);
    // Down through zero: the area is bounded by the zero line, crossing it.
    QTest::newRow("reversal") << 2 << QPolygon({{200, 100}, {400, 300}, {400, 200}, {200, 200}})
                              << QRect(394, 294, 13, 13);
    QTest::newRow("doubled end point: ring only") << 4 << QPolygon() << QRect(494, 194, 13, 13);
    QTest::newRow("one past the end") << 5 << QPolygon() << QRect();
}

void CChartTest::Highlight()
{
    QFETCH(int, highlight);
    QFETCH(QPolygon, area);
    QFETCH(QRect, ring);

    const QVector<QPointF> points = ComputePhaseProfile(ReversingCycle()).Points;
    const auto shownArea = PhaseAreaOnScreen(points, highlight, LinearMap);
    QCOMPARE(shownArea.value_or(QPolygon()), area);
    const auto shownRing = RingOnScreen(points, highlight, 3, LinearMap);
    QCOMPARE(shownRing.value_or(QRect()), ring);
}

void CChartTest::SameScreenColumnGetsNoArea()
{
    const QVector<QPointF> points{{0, 0}, {1000, 1}, {1000.2, 0.5}, {5000, 0.5}};
    const auto squeezed = [](const QPointF& v) { return QPointF(v.x() / 10, 100 - 50 * v.y()); };
    QVERIFY(!PhaseAreaOnScreen(points, 2, squeezed));
    QVERIFY(PhaseAreaOnScreen(points, 3, squeezed));
    QVERIFY(RingOnScreen(points, 2, 3, squeezed));
}

void CChartTest::SetUpStylesSeriesAndTitles()
{
    CMyChartCtrl chart;
    chart.SetUp(CFakeStrings());
    QCOMPARE(chart.yAxis->label(), QStringLiteral("Speed [m/s]"));
    QCOMPARE(chart.xAxis->label(), QStringLiteral("Time [ms]"));
    QCOMPARE(chart.GetSeries()->pen(), QPen(QColor(LineGreen), 1, Qt::SolidLine));
    QCOMPARE(chart.GetSeries()->lineStyle(), QCPCurve::lsLine);
    QCOMPARE(chart.GetMarkerSize(), 3);
    QCOMPARE(chart.GetZoomRectColour(), QColor(ZoomRed));
    QCOMPARE(chart.GetHighlight(), -1);
    QVERIFY(!chart.IsRefreshSuspended());
}

void CChartTest::PointsKeepInsertionOrderAndRangesStayFixed()
{
    CMyChartCtrl chart;
    chart.SetUp(QStringLiteral("v"), QStringLiteral("t"));
    chart.SetAxisRange(CMyChartCtrl::LeftAxis, -1, 1);
    chart.SetAxisRange(CMyChartCtrl::BottomAxis, 0, 10);
    chart.AddPoint(5, 1);
    chart.AddPoint(2, 3);
    chart.AddPoint(2, -3);
    chart.AddPoint(50, 0);
    QCOMPARE(chart.GetPoints(), (QVector<QPointF>{{5, 1}, {2, 3}, {2, -3}, {50, 0}}));
    QCOMPARE(chart.GetAxisRange(CMyChartCtrl::LeftAxis), (SAxisRange{-1, 1}));
    QCOMPARE(chart.GetAxisRange(CMyChartCtrl::BottomAxis), (SAxisRange{0, 10}));
    chart.ClearPoints();
    QVERIFY(chart.GetPoints().isEmpty());
}

void CChartTest::SuspendedRefreshRedrawsOnceAtTheEnd()
{
    CMyChartCtrl chart;
    chart.SetUp(QStringLiteral("v"), QStringLiteral("t"));
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);

    chart.EnableRefresh(false);
    chart.EnableRefresh(false);
    chart.ShowProfile(ComputePhaseProfile(ReversingCycle()), 2);
    chart.SetHighlight(3);
    chart.EnableRefresh(true);
    QCOMPARE(replots.count(), 0);
    chart.EnableRefresh(true);
    QCOMPARE(replots.count(), 1);

    // Nothing marked: resuming draws nothing; an extra resume is harmless.
    chart.EnableRefresh(false);
    chart.EnableRefresh(true);
    chart.EnableRefresh(true);
    QCOMPARE(replots.count(), 1);
    chart.SetHighlight(1);
    QCOMPARE(replots.count(), 2);
}

void CChartTest::PaintsAreaBelowLineAndRingAboveMarkers()
{
    CMyChartCtrl chart;
    chart.SetUp(CFakeStrings());
    chart.resize(640, 360);
    chart.ShowProfile(ComputePhaseProfile(ReversingCycle()), 2);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();
    SaveSnapshot(chart, QStringLiteral("chart-highlight.png"));
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const auto area = chart.PhaseAreaGeometry();
    const auto ring = chart.RingGeometry();
    QVERIFY(area);
    QVERIFY(ring);
    QCOMPARE(ring->size(), QSize(13, 13));

    // Inside the area, between the segment and the zero line: a third of the
    // way from the segment's start down to where it crosses zero.
    const QPoint start = area->point(0);
    const QPoint end = area->point(1);
    const QPoint zeroAtStart = area->point(3);
    const QPoint inside((2 * start.x() + end.x()) / 3, (start.y() + 2 * zeroAtStart.y()) / 3 + 3);
    QCOMPARE(shown.pixel(inside), HighlightYellow);

    // The line runs over the area.
    const QPoint onLine((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
    QCOMPARE(shown.pixel(onLine), LineGreen);

    // The ring covers its point's marker; other points keep theirs.
    QCOMPARE(shown.pixel(ring->center()), HighlightYellow);
    QCOMPARE(shown.pixel(start), MarkerGreen);
}

void CChartTest::NoHighlightPaintsNoYellow()
{
    CMyChartCtrl chart;
    chart.SetUp(CFakeStrings());
    chart.resize(640, 360);
    chart.ShowProfile(ComputePhaseProfile(ReversingCycle()), -1);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(shown.pixel(x, y) != HighlightYellow,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void CChartTest::DraggedRectangleZooms()
{
    CMyChartCtrl chart;
    chart.SetUp(CFakeStrings());
    chart.resize(640, 360);
    chart.ShowProfile(ComputePhaseProfile(ReversingCycle()), 2);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();

    const QPoint from = chart.axisRect()->rect().topLeft() + QPoint(40, 30);
    const QPoint to = from + QPoint(120, 80);
    const double left = chart.xAxis->pixelToCoord(from.x());
    const double right = chart.xAxis->pixelToCoord(to.x());
    const double top = chart.yAxis->pixelToCoord(from.y());
    const double bottom = chart.yAxis->pixelToCoord(to.y());

    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&chart, to);
    chart.replot();
    SaveSnapshot(chart, QStringLiteral("chart-zoom-drag.png"));
    const QImage dragging = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(dragging.pixel(from.x() + 60, from.y()), ZoomRed);
    QCOMPARE(dragging.pixel(to.x(), from.y() + 40), ZoomRed);

    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, to);
    const SAxisRange time = chart.GetAxisRange(CMyChartCtrl::BottomAxis);
    const SAxisRange speed = chart.GetAxisRange(CMyChartCtrl::LeftAxis);
    QCOMPARE(time.Lower, left);
    QCOMPARE(time.Upper, right);
    QCOMPARE(speed.Lower, bottom);
    QCOMPARE(speed.Upper, top);

    // A click without a drag zooms nothing.
    QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(chart.GetAxisRange(CMyChartCtrl::BottomAxis), time);
}

void CChartTest::RightDragPansAndDoubleClickRestores()
{
    CMyChartCtrl chart;
    chart.SetUp(CFakeStrings());
    chart.resize(640, 360);
    chart.ShowProfile(ComputePhaseProfile(ReversingCycle()), 2);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.Redraw();

    const SAxisRange time = chart.GetAxisRange(CMyChartCtrl::BottomAxis);
    const SAxisRange speed = chart.GetAxisRange(CMyChartCtrl::LeftAxis);
    const QRect plot = chart.axisRect()->rect();
    const QPoint from = plot.center();
    const QPoint by(-50, 20);

    QTest::mousePress(&chart, Qt::RightButton, Qt::NoModifier, from);
    QTest::mouseMove(&chart, from + by / 2);
    QTest::mouseMove(&chart, from + by);
    QTest::mouseRelease(&chart, Qt::RightButton, Qt::NoModifier, from + by);

    // Dragging left moves the view to later times; dragging down to higher speeds.
    const double dt = 50 * (time.Upper - time.Lower) / plot.width();
    const double dv = 20 * (speed.Upper - speed.Lower) / plot.height();
    const SAxisRange panTime = chart.GetAxisRange(CMyChartCtrl::BottomAxis);
    const SAxisRange panSpeed = chart.GetAxisRange(CMyChartCtrl::LeftAxis);
    QCOMPARE(panTime.Lower, time.Lower + dt);
    QCOMPARE(panTime.Upper, time.Upper + dt);
    QCOMPARE(panSpeed.Lower, speed.Lower + dv);
    QCOMPARE(panSpeed.Upper, speed.Upper + dv);

    QTest::mouseDClick(&chart, Qt::LeftButton, Qt::NoModifier, from);
    QCOMPARE(chart.GetAxisRange(CMyChartCtrl::BottomAxis), time);
    QCOMPARE(chart.GetAxisRange(CMyChartCtrl::LeftAxis), speed);
}

// A speed title longer than a low plot is tall goes onto two lines, unit
// second, and back onto one when the chart grows; the chart asks only for the
// height of the longer line.
void CChartTest::LongSpeedTitleTakesTwoLinesOnALowChart()
{
    const QString title = QStringLiteral("Geschwindigkeit des Bandes [m/s]");
    const QString broken = QStringLiteral("Geschwindigkeit des Bandes\n[m/s]");
    CMyChartCtrl chart;
    chart.SetUp(title, QStringLiteral("Zeit [ms]"));
    const QFontMetrics metrics(chart.yAxis->labelFont());
    const int oneLine = metrics.horizontalAdvance(title);
    const int longerLine = metrics.horizontalAdvance(QStringLiteral("Geschwindigkeit des Bandes"));
    const struct
    {
        int Height;
        QString Shown;
    } cases[] = {{oneLine + 300, title}, {oneLine / 2 + 60, broken}, {oneLine + 300, title}};
    for (const auto& entry : cases) {
        chart.resize(400, entry.Height);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.replot();
        QCOMPARE(chart.yAxis->label(), entry.Shown);
    }
    const int around = chart.height() - chart.axisRect()->rect().height();
    QVERIFY(chart.minimumSizeHint().height() < oneLine + around);
    QVERIFY(chart.minimumSizeHint().height() >= longerLine + around);
    // A title without a space has nowhere to break.
    chart.SetAxisLabel(CMyChartCtrl::LeftAxis, QStringLiteral("Geschwindigkeitsverlauf"));
    chart.resize(400, 60);
    chart.replot();
    QCOMPARE(chart.yAxis->label(), QStringLiteral("Geschwindigkeitsverlauf"));
}

QTEST_MAIN(CChartTest)
#include "ChartTest.moc"
