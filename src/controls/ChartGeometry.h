#pragma once
// What the speed-over-time chart shows, computed without a widget: the points
// and axis ranges of a phase list, and where the highlight of the current
// phase goes. The chart widget only maps values to pixels and paints.

#include "records/RouteParameter.h"

#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace Veltrano::Torvana {

struct SAxisRange
{
    double Lower = 0;
    double Upper = 0;

    bool operator==(const SAxisRange&) const = default;
};

// Series points (time ms, speed m/s) and the ranges that frame them.
struct SPhaseProfile
{
    QVector<QPointF> Points;
    // Indices into Points of the points that end a phase, point 0 first: the
    // ones with markers, and what a highlight index counts. Every point when
    // no ramp has jerk.
    QVector<qsizetype> Ends;
    SAxisRange Speed;
    SAxisRange Time;
};

// End point 0 is (0, 0); end point k ends phase k - 1; the last phase's end
// point is added twice. A dwell phase (motion time 0) keeps the speed of the
// nearest earlier phase that moves. A ramp with jerk gets its S-shape between
// its end points (JerkRampInnerPoints); without jerk the ends are all the
// points. Both ranges get a 5 % (speed) and 1 % (time) margin; an all-zero
// profile gets -1..1 m/s and a 1000 ms time axis.
SPhaseProfile ComputePhaseProfile(const std::vector<CRouteParameter>& phases);

// Every index of a series of count points: a series whose points all end phases.
QVector<qsizetype> AllPoints(qsizetype count);

// Whether the highlight index names a point; compared unsigned, so -1 never does.
bool HighlightsPoint(int highlight, qsizetype pointCount);

// Value to screen pixel through a series' axes.
using ValueToScreen = std::function<QPointF(const QPointF&)>;

// The screen pixel of a mapped value: the chart paints on whole pixels.
QPoint ScreenPixel(const QPointF& mapped);

// The area under the highlighted phase's line, down (or up) to the
// zero-speed line: the line's points from the phase's start to its end, then
// end at 0 and start at 0 (for a straight phase the quadrilateral start, end,
// end at 0, start at 0). The highlight counts the end points (ends). None for
// the highlight -1 or 0, past the last end point, or when the phase's two end
// points fall on the same screen column.
std::optional<QPolygon> PhaseAreaOnScreen(const QVector<QPointF>& points,
                                          const QVector<qsizetype>& ends, int highlight,
                                          const ValueToScreen& toScreen);
// The same for a series whose points all end phases.
std::optional<QPolygon> PhaseAreaOnScreen(const QVector<QPointF>& points, int highlight,
                                          const ValueToScreen& toScreen);

// The rectangle of the ellipse that rings the highlighted end point, twice
// the marker size around it; none when the highlight names no end point.
std::optional<QRect> RingOnScreen(const QVector<QPointF>& points, const QVector<qsizetype>& ends,
                                  int highlight, int markerSize, const ValueToScreen& toScreen);
std::optional<QRect> RingOnScreen(const QVector<QPointF>& points, int highlight, int markerSize,
                                  const ValueToScreen& toScreen);

// The ellipse rectangles of a marker and of the ring around screen pixel p:
// from p - s to p + s inclusive, i.e. 2s + 1 pixels across.
QRect MarkerRect(const QPoint& p, int markerSize);
QRect RingRect(const QPoint& p, int markerSize);

} // namespace Veltrano::Torvana
