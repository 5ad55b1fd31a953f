#pragma once
// The speed-over-time chart of the phases, with the current phase highlighted.

#include "controls/ChartGeometry.h"

#include <qcustomplot.h>

namespace Veltrano::Torvana {

class IStringManager;

// A QCustomPlot with fixed axis ranges (set by the caller, never automatic),
// one line series kept in insertion order, and the highlight of one phase: the
// area under its segment (beneath grid and line) and a ring around its end
// point (above the point markers).
//
// Mouse: dragging with the left button zooms into the dragged rectangle,
// dragging with the right button pans, a double click returns to the ranges
// the caller set last.
class CMyChartCtrl : public QCustomPlot
{
    Q_OBJECT

public:
    enum EAxis
    {
        LeftAxis = 0,  // speed, m/s
        BottomAxis = 1 // time, ms
    };

    explicit CMyChartCtrl(QWidget* parent = nullptr);
    ~CMyChartCtrl() override;

    // The set-up both windows run once: axis titles, zoom and pan, the series'
    // colours and markers.
    void SetUp(const QString& speedTitle, const QString& timeTitle);
    // The same with the titles of the current language (IDS_CHART_SPEED_AXIS, IDS_CHART_TIME_AXIS).
    void SetUp(const IStringManager& strings);

    // Counted: while any suspension is open, changes only mark the chart;
    // closing the last one redraws once if anything was marked.
    void EnableRefresh(bool enable);
    bool IsRefreshSuspended() const { return m_suspended > 0; }

    void SetAxisLabel(EAxis axis, const QString& text);
    // Tall enough for the speed axis's title and wide enough for the time
    // axis's, so that neither is ever cut.
    QSize minimumSizeHint() const override;
    void SetAxisRange(EAxis axis, double minimum, double maximum);
    SAxisRange GetAxisRange(EAxis axis) const;

    void EnableZoom(bool enable) { m_zoomEnabled = enable; }
    void EnablePan(bool enable) { m_panEnabled = enable; }
    void SetZoomRectColour(const QColor& colour);
    QColor GetZoomRectColour() const { return m_zoomColour; }

    void ClearPoints();
    // A point that ends a phase: it gets a marker and counts for the highlight.
    void AddPoint(double x, double y);
    // A point of the line between two end points (a ramp's S-shape): no marker.
    void AddInnerPoint(double x, double y);
    // All points of the line, in insertion order.
    QVector<QPointF> GetPoints() const;
    // Indices into GetPoints() of the end points.
    const QVector<qsizetype>& GetEnds() const { return m_ends; }

    // Half the marker's extent beyond its centre pixel; 0 hides the markers
    // and with them the ring.
    void SetMarkerSize(int size);
    int GetMarkerSize() const { return m_markerSize; }

    // The end point that ends the highlighted phase (phase index + 1); -1 for none.
    void SetHighlight(int index);
    int GetHighlight() const { return m_highlight; }

    // Points, ranges and highlight in one redraw.
    void ShowProfile(const SPhaseProfile& profile, int highlight);

    void Redraw();

    QCPCurve* GetSeries() const { return m_series; }

    // Where the highlight currently goes on screen, in widget pixels.
    std::optional<QPolygon> PhaseAreaGeometry() const;
    std::optional<QRect> RingGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the left axis's title on one line if the plot's height takes it.
    void FitLeftTitle(int plotHeight);

    // The least height that still shows a curve one can read.
    static constexpr int MinimumHeight = 140;

    friend class CPhaseAreaLayerable;
    friend class CMarkerLayerable;
    friend class CZoomRectLayerable;

    enum class EDrag
    {
        None,
        Zoom,
        Pan
    };

    void Changed();
    ValueToScreen Mapper() const;

    int m_suspended = 0;
    bool m_pending = false;
    int m_highlight = -1;
    int m_markerSize = 3;
    bool m_zoomEnabled = false;
    bool m_panEnabled = false;
    QColor m_zoomColour = QColor(128, 0, 0);

    QCPCurve* m_series = nullptr;
    QVector<qsizetype> m_ends;
    QCPLayerable* m_phaseArea = nullptr;
    QCPLayerable* m_markers = nullptr;
    QCPLayerable* m_zoomRect = nullptr;

    // Ranges the caller set, for the double click that undoes zoom and pan.
    SAxisRange m_homeRange[2];
    // The left axis's title as given, on one line; the axis shows it on two
    // when the plot is lower than the title is long.
    QString m_leftTitle;

    EDrag m_drag = EDrag::None;
    QPoint m_dragStart;
    QPoint m_dragCurrent;
    QCPRange m_panStartRange[2];
};

} // namespace Veltrano::Torvana
