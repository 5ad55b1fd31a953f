#include "controls/MyChartCtrl.h"

#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionFrame>
#include <qdrawutil.h>

#include <algorithm>

namespace Veltrano::Torvana {

namespace {

const QColor LineColour(0, 150, 0);
const QColor MarkerOutline(128, 0, 255);
const QColor MarkerFill(0, 255, 0);
const QColor AreaOutline(220, 220, 0);
const QColor HighlightFill(240, 240, 0);

// A drag shorter than this in either direction is a click, not a zoom.
constexpr int MinimumZoomDrag = 4;

QVector<QPointF> CurvePoints(const QCPCurve* curve)
{
    QVector<QPointF> points;
    points.reserve(curve->data()->size());
    for (const QCPCurveData& data : *curve->data())
        points.append(QPointF(data.key, data.value));
    return points;
}

ValueToScreen CurveMapper(const QCPCurve* curve)
{
    return [curve](const QPointF& value) { return curve->coordsToPixels(value.x(), value.y()); };
}

} // namespace

// The highlighted phase's area. Its layer lies right above the axis rect's
// background, so grid, line, markers and axes all paint over it.
class CPhaseAreaLayerable : public QCPLayerable
{
public:
    CPhaseAreaLayerable(CMyChartCtrl* chart, const QString& layer)
        : QCPLayerable(chart, layer), m_chart(chart)
    {}

protected:
    QRect clipRect() const override { return m_chart->axisRect()->rect(); }
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        painter->setAntialiasing(false);
    }
    void draw(QCPPainter* painter) override
    {
        for (int i = 0; i < m_chart->plottableCount(); ++i) {
            auto* curve = qobject_cast<QCPCurve*>(m_chart->plottable(i));
            if (!curve || !curve->visible())
                continue;
            const QVector<QPointF> points = CurvePoints(curve);
            const auto area =
                curve == m_chart->m_series
                    ? PhaseAreaOnScreen(points, m_chart->m_ends, m_chart->m_highlight,
                                        CurveMapper(curve))
                    : PhaseAreaOnScreen(points, m_chart->m_highlight, CurveMapper(curve));
            if (!area)
                continue;
            painter->setPen(QPen(AreaOutline, 3, Qt::SolidLine));
            painter->setBrush(HighlightFill);
            painter->drawPolygon(*area);
        }
    }

private:
    CMyChartCtrl* m_chart;
};

// Point markers of the series and the ring around the highlighted point. The
// series itself draws only its line, so the markers come after the line and
// the ring after the markers.
class CMarkerLayerable : public QCPLayerable
{
public:
    CMarkerLayerable(CMyChartCtrl* chart, const QString& layer)
        : QCPLayerable(chart, layer), m_chart(chart)
    {}

protected:
    QRect clipRect() const override { return m_chart->axisRect()->rect(); }
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        painter->setAntialiasing(true);
    }
    void draw(QCPPainter* painter) override
    {
        const int size = m_chart->m_markerSize;
        if (size <= 0)
            return;
        for (int i = 0; i < m_chart->plottableCount(); ++i) {
            auto* curve = qobject_cast<QCPCurve*>(m_chart->plottable(i));
            if (!curve || !curve->visible())
                continue;
            const QVector<QPointF> points = CurvePoints(curve);
            // Only the points that end phases carry markers; those of a
            // ramp's S-shape are the line's.
            const QVector<qsizetype> ends =
                curve == m_chart->m_series ? m_chart->m_ends : AllPoints(points.size());
            const ValueToScreen toScreen = CurveMapper(curve);
            painter->setPen(QPen(MarkerOutline, 1, Qt::SolidLine));
            painter->setBrush(MarkerFill);
            // Every marker is the same ellipse on whole pixels: drawn once and
            // stamped, a long cycle costs a blit per point instead of a
            // rasterised ellipse.
            const bool stamped = painter->transform().isIdentity() && painter->device() &&
                                 painter->device()->devicePixelRatio() == 1;
            const QImage stamp = stamped ? MarkerStamp(size) : QImage();
            for (qsizetype end : ends) {
                if (end < 0 || end >= points.size())
                    continue;
                const QRect pixels = MarkerRect(ScreenPixel(toScreen(points[end])), size);
                if (stamped)
                    painter->drawImage(pixels.topLeft(), stamp);
                else
                    DrawEllipse(painter, pixels);
            }
            if (const auto ring =
                    RingOnScreen(points, ends, m_chart->m_highlight, size, toScreen)) {
                painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
                painter->setBrush(HighlightFill);
                DrawEllipse(painter, *ring);
            }
        }
    }

private:
    // The rectangle covers whole pixels; the outline runs through their
    // centres so that it stays inside the rectangle.
    static void DrawEllipse(QPainter* painter, const QRect& pixels)
    {
        painter->drawEllipse(QRectF(pixels).adjusted(0.5, 0.5, 0.5, 0.5));
    }

    // One marker as DrawEllipse paints it at the origin, on a transparent
    // image one pixel wider than the marker for the outline's antialiasing.
    static QImage MarkerStamp(int size)
    {
        const QRect pixels = MarkerRect(QPoint(size, size), size);
        QImage stamp(pixels.size() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        stamp.fill(Qt::transparent);
        QPainter painter(&stamp);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(MarkerOutline, 1, Qt::SolidLine));
        painter.setBrush(MarkerFill);
        DrawEllipse(&painter, pixels.translated(-pixels.topLeft()));
        return stamp;
    }

    CMyChartCtrl* m_chart;
};

class CZoomRectLayerable : public QCPLayerable
{
public:
    CZoomRectLayerable(CMyChartCtrl* chart, const QString& layer)
        : QCPLayerable(chart, layer), m_chart(chart)
    {}

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        painter->setAntialiasing(false);
    }
    void draw(QCPPainter* painter) override
    {
        if (m_chart->m_drag != CMyChartCtrl::EDrag::Zoom)
            return;
        painter->setPen(QPen(m_chart->m_zoomColour, 1, Qt::SolidLine));
        painter->setBrush(Qt::NoBrush);
        // An aliased outline of a QRect lies one pixel beyond its right and
        // bottom edges; shrink it so that it ends where the mouse is.
        const QRect dragged = QRect(m_chart->m_dragStart, m_chart->m_dragCurrent).normalized();
        painter->drawRect(dragged.adjusted(0, 0, -1, -1));
    }

private:
    CMyChartCtrl* m_chart;
};

CMyChartCtrl::CMyChartCtrl(QWidget* parent) : QCustomPlot(parent)
{
    setBackground(palette().brush(QPalette::Button));
    setInteractions(QCP::Interactions());

    addLayer(QStringLiteral("phaseArea"), layer(QStringLiteral("background")), limAbove);
    addLayer(QStringLiteral("markers"), layer(QStringLiteral("main")), limAbove);
    m_phaseArea = new CPhaseAreaLayerable(this, QStringLiteral("phaseArea"));
    m_markers = new CMarkerLayerable(this, QStringLiteral("markers"));
    m_zoomRect = new CZoomRectLayerable(this, QStringLiteral("overlay"));

    m_series = new QCPCurve(xAxis, yAxis);
    m_series->setLineStyle(QCPCurve::lsLine);
    m_series->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    m_series->setSelectable(QCP::stNone);

    for (int axis = 0; axis < 2; ++axis) {
        const QCPRange range = (axis == LeftAxis ? yAxis : xAxis)->range();
        m_homeRange[axis] = {range.lower, range.upper};
    }
}

CMyChartCtrl::~CMyChartCtrl()
{
    // The layerables paint through this object; they go before it does.
    delete m_zoomRect;
    delete m_markers;
    delete m_phaseArea;
}

void CMyChartCtrl::SetUp(const QString& speedTitle, const QString& timeTitle)
{
    EnableRefresh(false);
    SetAxisLabel(LeftAxis, speedTitle);
    SetAxisLabel(BottomAxis, timeTitle);
    EnableZoom(true);
    EnablePan(true);
    SetZoomRectColour(QColor(128, 0, 0));
    // A 1-pixel line without anti-aliasing sits on whole pixels, like the
    // markers and the highlight drawn around its points.
    m_series->setPen(QPen(LineColour, 1, Qt::SolidLine));
    m_series->setAntialiased(false);
    SetMarkerSize(3);
    EnableRefresh(true);
}

void CMyChartCtrl::SetUp(const IStringManager& strings)
{
    const std::string language = strings.CurrentLanguage();
    SetUp(QString::fromLatin1(strings.GetText(language, IDS_CHART_SPEED_AXIS, false)),
          QString::fromLatin1(strings.GetText(language, IDS_CHART_TIME_AXIS, false)));
}

void CMyChartCtrl::EnableRefresh(bool enable)
{
    if (!enable) {
        ++m_suspended;
        return;
    }
    if (m_suspended > 0)
        --m_suspended;
    if (m_suspended == 0 && m_pending) {
        m_pending = false;
        replot();
    }
}

void CMyChartCtrl::Changed()
{
    if (m_suspended > 0) {
        m_pending = true;
        return;
    }
    replot();
}

void CMyChartCtrl::Redraw()
{
    Changed();
}

namespace {

// A title on two lines: the unit in brackets, or else the last word, on the
// second.
QString TwoLineTitle(const QString& title)
{
    qsizetype split = title.lastIndexOf(QStringLiteral(" ["));
    if (split < 0)
        split = title.lastIndexOf(QLatin1Char(' '));
    if (split <= 0)
        return title;
    QString broken = title;
    broken[split] = QLatin1Char('\n');
    return broken;
}

int LongestLine(const QFontMetrics& metrics, const QString& text)
{
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        longest = std::max(longest, metrics.horizontalAdvance(line));
    return longest;
}

} // namespace

void CMyChartCtrl::SetAxisLabel(EAxis axis, const QString& text)
{
    if (axis == LeftAxis) {
        m_leftTitle = text;
        const QRect plot = axisRect()->rect();
        FitLeftTitle(plot.height() > 0 ? plot.height() : height());
    } else {
        xAxis->setLabel(text);
    }
    updateGeometry();
    Changed();
}

void CMyChartCtrl::FitLeftTitle(int plotHeight)
{
    const QFontMetrics titles(yAxis->labelFont());
    const QString shown = titles.horizontalAdvance(m_leftTitle) <= plotHeight
                              ? m_leftTitle
                              : TwoLineTitle(m_leftTitle);
    if (shown != yAxis->label())
        yAxis->setLabel(shown);
}

void CMyChartCtrl::resizeEvent(QResizeEvent* event)
{
    // What lies above and below the plot stays as it was laid out last; the
    // plot takes the change of height.
    const QRect plot = axisRect()->rect();
    if (plot.height() > 0 && event->oldSize().height() > 0) {
        FitLeftTitle(plot.height() + height() - event->oldSize().height());
    } else {
        const QFontMetrics titles(yAxis->labelFont());
        const QFontMetrics numbers(xAxis->tickLabelFont());
        FitLeftTitle(height() - titles.height() - numbers.height() - 30);
    }
    QCustomPlot::resizeEvent(event);
}

QSize CMyChartCtrl::minimumSizeHint() const
{
    // What lies around the plot: the axes' ticks, numbers and titles and the
    // margins, as laid out last, or a generous estimate before the first layout.
    const QFontMetrics titles(yAxis->labelFont());
    const QFontMetrics numbers(xAxis->tickLabelFont());
    const QRect plot = axisRect()->rect();
    const bool laidOut = plot.height() > 0 && plot.width() > 0;
    const int aroundHeight =
        laidOut ? height() - plot.height() : titles.height() + numbers.height() + 30;
    const int aroundWidth =
        laidOut ? width() - plot.width()
                : titles.height() + numbers.horizontalAdvance(QStringLiteral("-0.00")) + 30;
    const QSize base = QCustomPlot::minimumSizeHint();
    return {std::max(base.width(), titles.horizontalAdvance(xAxis->label()) + aroundWidth),
            std::max({base.height(), MinimumHeight,
                      LongestLine(titles, TwoLineTitle(m_leftTitle)) + aroundHeight})};
}

void CMyChartCtrl::SetAxisRange(EAxis axis, double minimum, double maximum)
{
    (axis == LeftAxis ? yAxis : xAxis)->setRange(minimum, maximum);
    const QCPRange range = (axis == LeftAxis ? yAxis : xAxis)->range();
    m_homeRange[axis] = {range.lower, range.upper};
    Changed();
}

SAxisRange CMyChartCtrl::GetAxisRange(EAxis axis) const
{
    const QCPRange range = (axis == LeftAxis ? yAxis : xAxis)->range();
    return {range.lower, range.upper};
}

void CMyChartCtrl::SetZoomRectColour(const QColor& colour)
{
    m_zoomColour = colour;
}

void CMyChartCtrl::ClearPoints()
{
    m_series->data()->clear();
    m_ends.clear();
    Changed();
}

void CMyChartCtrl::AddPoint(double x, double y)
{
    m_ends.append(m_series->data()->size());
    AddInnerPoint(x, y);
}

void CMyChartCtrl::AddInnerPoint(double x, double y)
{
    // The curve orders by its own running parameter, so points stay in the
    // order they were added, duplicates and all.
    m_series->addData(x, y);
    Changed();
}

QVector<QPointF> CMyChartCtrl::GetPoints() const
{
    return CurvePoints(m_series);
}

void CMyChartCtrl::SetMarkerSize(int size)
{
    m_markerSize = size;
    Changed();
}

void CMyChartCtrl::SetHighlight(int index)
{
    m_highlight = index;
    Changed();
}

void CMyChartCtrl::ShowProfile(const SPhaseProfile& profile, int highlight)
{
    EnableRefresh(false);
    ClearPoints();
    // A profile put together without its ends has nothing but end points.
    const QVector<qsizetype> ends =
        profile.Ends.isEmpty() ? AllPoints(profile.Points.size()) : profile.Ends;
    qsizetype nextEnd = 0;
    for (qsizetype i = 0; i < profile.Points.size(); ++i) {
        const QPointF& point = profile.Points[i];
        if (nextEnd < ends.size() && ends[nextEnd] == i) {
            ++nextEnd;
            AddPoint(point.x(), point.y());
        } else {
            AddInnerPoint(point.x(), point.y());
        }
    }
    SetAxisRange(LeftAxis, profile.Speed.Lower, profile.Speed.Upper);
    SetAxisRange(BottomAxis, profile.Time.Lower, profile.Time.Upper);
    SetHighlight(highlight);
    EnableRefresh(true);
}

ValueToScreen CMyChartCtrl::Mapper() const
{
    return CurveMapper(m_series);
}

std::optional<QPolygon> CMyChartCtrl::PhaseAreaGeometry() const
{
    return PhaseAreaOnScreen(GetPoints(), m_ends, m_highlight, Mapper());
}

std::optional<QRect> CMyChartCtrl::RingGeometry() const
{
    if (m_markerSize <= 0)
        return std::nullopt;
    return RingOnScreen(GetPoints(), m_ends, m_highlight, m_markerSize, Mapper());
}

void CMyChartCtrl::paintEvent(QPaintEvent* event)
{
    QCustomPlot::paintEvent(event);
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

void CMyChartCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!axisRect()->rect().contains(pos) || m_drag != EDrag::None) {
        QCustomPlot::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton && m_zoomEnabled) {
        m_drag = EDrag::Zoom;
    } else if (event->button() == Qt::RightButton && m_panEnabled) {
        m_drag = EDrag::Pan;
        m_panStartRange[LeftAxis] = yAxis->range();
        m_panStartRange[BottomAxis] = xAxis->range();
    } else {
        QCustomPlot::mousePressEvent(event);
        return;
    }
    m_dragStart = pos;
    m_dragCurrent = pos;
    event->accept();
}

void CMyChartCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == EDrag::None) {
        QCustomPlot::mouseMoveEvent(event);
        return;
    }
    m_dragCurrent = event->position().toPoint();
    if (m_drag == EDrag::Pan) {
        // Measured against the ranges at the start of the drag, so the point
        // under the cursor stays under it.
        const QCPRange& x = m_panStartRange[BottomAxis];
        const QCPRange& y = m_panStartRange[LeftAxis];
        const QRect plot = axisRect()->rect();
        const double dx = (m_dragStart.x() - m_dragCurrent.x()) * x.size() / qMax(1, plot.width());
        const double dy = (m_dragCurrent.y() - m_dragStart.y()) * y.size() / qMax(1, plot.height());
        xAxis->setRange(x.lower + dx, x.upper + dx);
        yAxis->setRange(y.lower + dy, y.upper + dy);
    }
    replot(rpQueuedReplot);
    event->accept();
}

void CMyChartCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == EDrag::None) {
        QCustomPlot::mouseReleaseEvent(event);
        return;
    }
    const EDrag drag = m_drag;
    m_drag = EDrag::None;
    m_dragCurrent = event->position().toPoint();
    if (drag == EDrag::Zoom) {
        const QRect area = QRect(m_dragStart, m_dragCurrent).normalized();
        if (area.width() >= MinimumZoomDrag && area.height() >= MinimumZoomDrag) {
            xAxis->setRange(xAxis->pixelToCoord(area.left()), xAxis->pixelToCoord(area.right()));
            yAxis->setRange(yAxis->pixelToCoord(area.bottom()), yAxis->pixelToCoord(area.top()));
        }
    }
    replot();
    event->accept();
}

void CMyChartCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && (m_zoomEnabled || m_panEnabled)) {
        yAxis->setRange(m_homeRange[LeftAxis].Lower, m_homeRange[LeftAxis].Upper);
        xAxis->setRange(m_homeRange[BottomAxis].Lower, m_homeRange[BottomAxis].Upper);
        replot();
        event->accept();
        return;
    }
    QCustomPlot::mouseDoubleClickEvent(event);
}

} // namespace Veltrano::Torvana
