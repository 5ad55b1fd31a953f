#include "controls/ChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace Veltrano::Torvana {

namespace {

SAxisRange SpeedRange(double vmin, double vmax)
{
    const double margin = (vmax - vmin) / 20;
    const double lower = vmin - margin;
    const double upper = vmax + margin;
    if (lower == upper)
        return {-1, 1};
    return {lower, upper};
}

SAxisRange TimeRange(double t)
{
    return {-t / 100, t / 100 + (t <= 0 ? 1000 : t)};
}

} // namespace

SPhaseProfile ComputePhaseProfile(const std::vector<CRouteParameter>& phases)
{
    SPhaseProfile profile;
    profile.Points.reserve(static_cast<qsizetype>(phases.size()) + 2);
    profile.Points.append(QPointF(0, 0));

    double t = 0;
    double vmin = 0;
    double vmax = 0;
    double lastMovingSpeed = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter& phase = phases[i];
        if (phase.MotionTime != 0)
            lastMovingSpeed = phase.MaxSpeed;
        t += phase.MotionTime;
        const double v = lastMovingSpeed;
        profile.Points.append(QPointF(t, v));
        if (i + 1 == phases.size())
            profile.Points.append(QPointF(t, v));
        vmax = std::max(vmax, v);
        vmin = std::min(vmin, v);
    }
    profile.Speed = SpeedRange(vmin, vmax);
    profile.Time = TimeRange(t);
    return profile;
}

bool HighlightsPoint(int highlight, qsizetype pointCount)
{
    return static_cast<unsigned>(highlight) < static_cast<std::size_t>(pointCount);
}

QPoint ScreenPixel(const QPointF& mapped)
{
    return QPoint(static_cast<int>(std::lround(mapped.x())),
                  static_cast<int>(std::lround(mapped.y())));
}

std::optional<QPolygon> PhaseAreaOnScreen(const QVector<QPointF>& points, int highlight,
                                          const ValueToScreen& toScreen)
{
    if (highlight == 0 || !HighlightsPoint(highlight, points.size()))
        return std::nullopt;
    const QPointF& start = points[highlight - 1];
    const QPointF& end = points[highlight];
    const QPoint a = ScreenPixel(toScreen(start));
    const QPoint b = ScreenPixel(toScreen(end));
    if (a.x() == b.x())
        return std::nullopt;
    QPolygon area;
    area << a << b << ScreenPixel(toScreen(QPointF(end.x(), 0)))
         << ScreenPixel(toScreen(QPointF(start.x(), 0)));
    return area;
}

std::optional<QRect> RingOnScreen(const QVector<QPointF>& points, int highlight, int markerSize,
                                  const ValueToScreen& toScreen)
{
    if (!HighlightsPoint(highlight, points.size()))
        return std::nullopt;
    return RingRect(ScreenPixel(toScreen(points[highlight])), markerSize);
}

QRect MarkerRect(const QPoint& p, int markerSize)
{
    return QRect(QPoint(p.x() - markerSize, p.y() - markerSize),
                 QPoint(p.x() + markerSize, p.y() + markerSize));
}

QRect RingRect(const QPoint& p, int markerSize)
{
    return MarkerRect(p, 2 * markerSize);
}

} // namespace Veltrano::Torvana
