/*
 * Builds the speed-over-time series of a phase list and the screen shapes that highlight one
 * phase. ComputePhaseProfile walks the phases while summing their times. It appends each phase's
 * end point, with any ramp inner points before it, records end indices in Ends, and derives both
 * axis ranges. The highlight functions take Points, Ends and the widget's value-to-pixel mapping,
 * and return a polygon or ring rectangle, or nothing when the highlight names no end.
 */
#include "controls/ChartGeometry.h"

#include "project/CycleOperations.h"

#include <algorithm>
#include <cmath>

namespace Veltrano::Torvana {

namespace {

SAxisRange SpeedRange(double vmin, double vmax)
{
    // Speeds vmin -2 and vmax 18 give a margin of 1, so the range is -3..19. vmin and vmax start
    // at 0, so equal bounds mean all speeds are 0.
    const double margin = (vmax - vmin) / 20;
    const double lower = vmin - margin;
    const double upper = vmax + margin;
    if (lower == upper)
        return {-1, 1};
    return {lower, upper};
}

SAxisRange TimeRange(double t)
{
    // A total of 5000 ms gives -50..5100. A total of 0 gives 0..1000.
    return {-t / 100, t / 100 + (t <= 0 ? 1000 : t)};
}

} // namespace

SPhaseProfile ComputePhaseProfile(const std::vector<CRouteParameter>& phases)
{
    SPhaseProfile profile;
    // This leaves room for the origin, one end per phase and the repeated last end. Ramp inner
    // points grow the lists further.
    profile.Points.reserve(static_cast<qsizetype>(phases.size()) + 2);
    profile.Ends.reserve(static_cast<qsizetype>(phases.size()) + 2);
    // The index is taken before the append, so each entry of Ends names its own point.
    const auto addEnd = [&profile](double t, double v) {
        profile.Ends.append(profile.Points.size());
        profile.Points.append(QPointF(t, v));
    };
    addEnd(0, 0);

    double t = 0;
    double vmin = 0;
    double vmax = 0;
    // Starting at 0, dwell phases before the first moving phase stay at zero speed.
    double lastMovingSpeed = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter& phase = phases[i];
        const double startTime = t;
        const double startSpeed = lastMovingSpeed;
        if (phase.MotionTime != 0)
            lastMovingSpeed = phase.MaxSpeed;
        t += phase.MotionTime;
        const double v = lastMovingSpeed;
        // Inner points go between two ends, so Ends skips them and the highlight index still
        // counts phases.
        for (const auto& [time, speed] :
             JerkRampInnerPoints(startTime, startSpeed, t, v, phase.JerkPercent))
            profile.Points.append(QPointF(time, speed));
        addEnd(t, v);
        // Two phases give end points (0,0), phase 0, phase 1 and phase 1 again. An empty list
        // gives only (0,0).
        if (i + 1 == phases.size())
            addEnd(t, v);
        vmax = std::max(vmax, v);
        vmin = std::min(vmin, v);
    }
    profile.Speed = SpeedRange(vmin, vmax);
    profile.Time = TimeRange(t);
    return profile;
}

QVector<qsizetype> AllPoints(qsizetype count)
{
    QVector<qsizetype> indices(count);
    for (qsizetype i = 0; i < count; ++i)
        indices[i] = i;
    return indices;
}

bool HighlightsPoint(int highlight, qsizetype pointCount)
{
    return static_cast<unsigned>(highlight) < static_cast<std::size_t>(pointCount);
}

QPoint ScreenPixel(const QPointF& mapped)
{
    // std::lround rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return QPoint(static_cast<int>(std::lround(mapped.x())),
                  static_cast<int>(std::lround(mapped.y())));
}

std::optional<QPolygon> PhaseAreaOnScreen(const QVector<QPointF>& points,
                                          const QVector<qsizetype>& ends, int highlight,
                                          const ValueToScreen& toScreen)
{
    // Highlight 0 is the origin, which ends no phase.
    if (highlight == 0 || !HighlightsPoint(highlight, ends.size()))
        return std::nullopt;
    // Highlight 2 with Ends {0,1,4,5} takes points 1 to 4, including ramp points 2 and 3.
    const qsizetype first = ends[highlight - 1];
    const qsizetype last = ends[highlight];
    if (first < 0 || last >= points.size() || first > last)
        return std::nullopt;
    const QPointF& start = points[first];
    const QPointF& end = points[last];
    const QPoint a = ScreenPixel(toScreen(start));
    const QPoint b = ScreenPixel(toScreen(end));
    // This happens, for example, with a dwell phase, whose end shares its start's time.
    if (a.x() == b.x())
        return std::nullopt;
    QPolygon area;
    area << a;
    for (qsizetype i = first + 1; i < last; ++i)
        area << ScreenPixel(toScreen(points[i]));
    // The shape closes along the zero-speed line, back from the end's time to the start's.
    area << b << ScreenPixel(toScreen(QPointF(end.x(), 0)))
         << ScreenPixel(toScreen(QPointF(start.x(), 0)));
    return area;
}

std::optional<QPolygon> PhaseAreaOnScreen(const QVector<QPointF>& points, int highlight,
                                          const ValueToScreen& toScreen)
{
    return PhaseAreaOnScreen(points, AllPoints(points.size()), highlight, toScreen);
}

std::optional<QRect> RingOnScreen(const QVector<QPointF>& points, const QVector<qsizetype>& ends,
                                  int highlight, int markerSize, const ValueToScreen& toScreen)
{
    if (!HighlightsPoint(highlight, ends.size()))
        return std::nullopt;
    // Unlike the area, highlight 0 is valid here and rings the origin.
    const qsizetype at = ends[highlight];
    if (at < 0 || at >= points.size())
        return std::nullopt;
    return RingRect(ScreenPixel(toScreen(points[at])), markerSize);
}

std::optional<QRect> RingOnScreen(const QVector<QPointF>& points, int highlight, int markerSize,
                                  const ValueToScreen& toScreen)
{
    return RingOnScreen(points, AllPoints(points.size()), highlight, markerSize, toScreen);
}

QRect MarkerRect(const QPoint& p, int markerSize)
{
    return QRect(QPoint(p.x() - markerSize, p.y() - markerSize),
                 QPoint(p.x() + markerSize, p.y() + markerSize));
}

QRect RingRect(const QPoint& p, int markerSize)
{
    // A marker size of 3 gives a ring from p - 6 to p + 6, 13 pixels across.
    return MarkerRect(p, 2 * markerSize);
}

} // namespace Veltrano::Torvana
