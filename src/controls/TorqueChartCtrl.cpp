/*
 * Computes the contents of two torque diagrams from a torque profile as plain data, then loads
 * that data into QCustomPlot widgets. ComputeTorqueTimeDiagram and ComputeTorqueSpeedDiagram
 * gather the points, limit lines and axis ranges without touching a widget. CTorqueChartCtrl and
 * CTorqueSpeedChartCtrl create their graphs once in the constructor and refill them on every
 * ShowProfile call. Jerk shares and motor curves are stored beforehand by SetPhaseJerks and
 * SetMotorCurves, and only the next ShowProfile reads them. Every change ends in
 * CTorquePlot::Refresh, which replots a visible plot and otherwise marks it stale so that
 * showEvent replots it once.
 */
#include "controls/TorqueChartCtrl.h"

#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Veltrano::Torvana {

namespace {

const QColor StepColour(0, 90, 200);
const QColor EffectiveColour(0, 150, 0);
const QColor RatedColour(230, 130, 0);
const QColor MaxColour(200, 0, 0);
const QColor PhaseShadeColour(240, 240, 0, 110);
const QColor PeakColour(128, 0, 255);

// Limits and the RMS line share one pen style per quantity in both diagrams.
QPen LinePen(const QColor& colour, Qt::PenStyle style = Qt::DashLine)
{
    return QPen(colour, 1.5, style);
}

// Widens the range by share of its width on each side: lower 0, upper 200 and share 0.05 give a
// margin of 10 and the range -10 to 210.
SAxisRange WithMargin(double lower, double upper, double share)
{
    const double margin = (upper - lower) * share;
    return {lower - margin, upper + margin};
}

// Moves the legend out of the axis rect's inset layout into a new grid in column 1 of the plot
// layout, to the right of the axis rect.
void SetUpAxes(QCustomPlot& plot)
{
    // The legend stands beside the plot, at its top: inside, it hid the
    // limit lines and the points near them, which are what the reader is
    // looking for.
    QFont font = plot.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    plot.legend->setVisible(true);
    plot.legend->setFont(font);
    plot.legend->setRowSpacing(0);
    plot.legend->setMargins(QMargins(4, 1, 4, 1));
    // take releases the legend from the inset layout without deleting it, so that it can be added
    // to the side grid below.
    plot.axisRect()->insetLayout()->take(plot.legend);
    auto* side = new QCPLayoutGrid;
    plot.plotLayout()->addElement(0, 1, side);
    // The tiny stretch factor keeps the legend column at its minimum width and leaves the rest of
    // the width to the axis rect in column 0.
    plot.plotLayout()->setColumnStretchFactor(1, 0.001);
    side->setMargins(QMargins(0, 6, 6, 0));
    side->addElement(0, 0, plot.legend);
    // What is left below the legend stays empty.
    side->addElement(1, 0, new QCPLayoutElement(&plot));
    // The tiny stretch on row 0 keeps the legend at its own height at the top, and the empty
    // element in row 1 takes the remaining height.
    side->setRowStretchFactor(0, 0.001);
}

// sorted: the points are in key order already; a graph keeps equal keys in
// the order given.
void SetGraphPoints(QCPGraph* graph, const QVector<QPointF>& points, bool sorted)
{
    QVector<double> keys;
    QVector<double> values;
    keys.reserve(points.size());
    values.reserve(points.size());
    for (const QPointF& point : points) {
        keys.append(point.x());
        values.append(point.y());
    }
    // With sorted false, QCustomPlot sorts the points by key. With true, it takes them as given.
    graph->setData(keys, values, sorted);
}

QCPGraph* AddLine(QCustomPlot& plot, const QPen& pen)
{
    QCPGraph* graph = plot.addGraph();
    graph->setPen(pen);
    // Lines can never be selected, whatever interactions the plot has.
    graph->setSelectable(QCP::stNone);
    return graph;
}

} // namespace

STorqueTimeDiagram ComputeTorqueTimeDiagram(const STorqueProfile& profile,
                                            const std::vector<float>& jerkPercents)
{
    STorqueTimeDiagram diagram;
    diagram.EffectiveTorque = profile.EffectiveTorque;
    diagram.RatedLoadTorque = profile.RatedLoadTorque;
    diagram.MaxLoadTorque = profile.MaxLoadTorque;
    // A value that is not a number stays out of the ranges, so that the rest
    // can still be seen.
    double low = 0;
    // Both bounds start at 0, so the torque range always contains the zero line, even when every
    // torque is positive.
    double high = 0;
    const auto take = [&](double torque) {
        if (std::isfinite(torque)) {
            low = std::min(low, torque);
            high = std::max(high, torque);
        }
    };
    for (double level : {diagram.EffectiveTorque, diagram.RatedLoadTorque, diagram.MaxLoadTorque})
        take(level);
    // Each phase adds exactly two step points.
    diagram.Steps.reserve(qsizetype(profile.Phases.size()) * 2);
    for (std::size_t i = 0; i < profile.Phases.size(); ++i) {
        const STorquePhase& phase = profile.Phases[i];
        const double torque = phase.MoveTorque;
        diagram.Steps.append({phase.StartMs, torque});
        diagram.Steps.append({phase.EndMs, torque});
        take(torque);

        // Only a ramp has an acceleration for the jerk to shape.
        const float jerk = i < jerkPercents.size() ? jerkPercents[i] : 0.0f;
        const double duration = phase.EndMs - phase.StartMs;
        // Written with negations, so a NaN jerk or NaN duration also skips the phase. A phase
        // whose revs do not change has constant speed and no ramp.
        if (!(jerk > 0.0f) || !(duration > 0.0) || phase.StartRevs == phase.EndRevs)
            continue;
        // Each jerk part lasts jerk percent of half the phase, capped at 100: jerk 40 on a 500 ms
        // phase gives 0.4 * 500 / 2 = 100 ms, so the peak is held from start + 100 to end - 100.
        // At 100 % both points meet at mid-phase.
        const double jerkTime = std::min(double(jerk), 100.0) / 100.0 * duration / 2.0;
        const double peak = phase.TotalTorque;
        // A NaN value makes QCustomPlot break the line, so separate ramps are not joined. The
        // first ramp needs no break before it.
        if (!diagram.JerkPeaks.isEmpty())
            diagram.JerkPeaks.append({phase.StartMs, qQNaN()});
        diagram.JerkPeaks.append({phase.StartMs + jerkTime, peak});
        diagram.JerkPeaks.append({phase.EndMs - jerkTime, peak});
        take(peak);
    }
    // Because low <= 0 <= high, this holds only when every finite value is 0. The range then
    // becomes 0 to 1 so that the axis has a width.
    if (high <= low)
        high = low + 1;
    diagram.Torque = WithMargin(low, high, 0.05);
    const double cycle = profile.CycleMs();
    diagram.Time =
        cycle > 0 && std::isfinite(cycle) ? WithMargin(0, cycle, 0.01) : SAxisRange{0, 1000};
    return diagram;
}

// Any index outside the phases, such as -1, gives no span.
std::optional<SAxisRange> PhaseSpan(const STorqueProfile& profile, int index)
{
    if (index < 0 || std::size_t(index) >= profile.Phases.size())
        return std::nullopt;
    const STorquePhase& phase = profile.Phases[std::size_t(index)];
    return SAxisRange{phase.StartMs, phase.EndMs};
}

STorqueSpeedDiagram ComputeTorqueSpeedDiagram(const STorqueProfile& profile,
                                              const SpeedTorqueCurve& continuous,
                                              const SpeedTorqueCurve& peak)
{
    STorqueSpeedDiagram diagram;
    // The ranges start from the rated speed and the larger load torque, so the rated rectangle
    // always fits, even though those values are never passed to take.
    double speed = profile.RatedRevs;
    double torque = std::max(profile.MaxLoadTorque, profile.RatedLoadTorque);
    const auto take = [&](const QPointF& point) {
        if (std::isfinite(point.x()))
            speed = std::max(speed, point.x());
        if (std::isfinite(point.y()))
            torque = std::max(torque, point.y());
    };
    diagram.PeakPoints.reserve(qsizetype(profile.Phases.size()));
    for (const STorquePhase& phase : profile.Phases) {
        // Magnitudes keep reversing and braking phases in the first quadrant. The phase's higher
        // speed magnitude, whether at its start or its end, is the one plotted.
        const QPointF point(std::max(std::fabs(phase.StartRevs), std::fabs(phase.EndRevs)),
                            std::fabs(phase.TotalTorque));
        diagram.PeakPoints.append(point);
        take(point);
    }
    diagram.EffectivePoint = QPointF(profile.MeanRevs, profile.EffectiveTorque);
    take(diagram.EffectivePoint);
    const double rated = profile.RatedRevs;
    // The rectangle runs along the max load torque to the rated speed and then drops straight down
    // to 0 there. The rated line has no drop.
    diagram.MaxLimit = {{0, profile.MaxLoadTorque}, {rated, profile.MaxLoadTorque}, {rated, 0}};
    diagram.RatedLimit = {{0, profile.RatedLoadTorque}, {rated, profile.RatedLoadTorque}};
    // A curve holds below its first speed what it holds there, and nothing
    // beyond its last: the peak curve drops to 0 there, as the rectangle at
    // the rated speed.
    const auto curvePoints = [&take](const SpeedTorqueCurve& curve, bool drop) {
        QVector<QPointF> points;
        // front and back are only reached for non-empty curves, guarded by the callers below. A
        // curve that starts above speed 0 gets an extra point at 0 with its first torque.
        if (curve.front().first > 0.0f)
            points.append({0.0, curve.front().second});
        for (const auto& [revs, torque] : curve) {
            points.append({revs, torque});
            take(points.back());
        }
        if (drop)
            points.append({curve.back().first, 0.0});
        return points;
    };
    if (!peak.empty()) {
        diagram.MaxLimit = curvePoints(peak, true);
        diagram.PeakCurve = true;
    }
    if (!continuous.empty()) {
        diagram.RatedLimit = curvePoints(continuous, false);
        diagram.ContinuousCurve = true;
    }
    // 10 % headroom: a largest speed of 3000 rpm gives 0 to 3300. A largest speed that is not
    // positive or not a number falls back to 0 to 1000.
    diagram.Speed = {0, speed > 0 ? speed * 1.1 : 1000};
    diagram.Torque = {0, torque > 0 ? torque * 1.1 : 1};
    return diagram;
}

STorqueChartTexts STorqueChartTexts::FromLanguage(const IStringManager& strings)
{
    const std::string language = strings.CurrentLanguage();
    const auto text = [&](unsigned id) {
        // The texts are bytes of the current language and are read as Latin-1.
        return QString::fromLatin1(strings.GetText(language, id, false));
    };
    STorqueChartTexts texts;
    texts.TimeAxis = text(IDS_CHART_TIME_AXIS);
    texts.TorqueAxis = text(IDS_CHART_TORQUE_AXIS);
    texts.SpeedAxis = text(IDS_CHART_MOTOR_SPEED_AXIS);
    texts.MotorTorque = text(IDS_CHART_MOTOR_TORQUE);
    texts.EffectiveTorque = text(IDS_CHART_EFF_TORQUE);
    texts.RatedLoadTorque = text(IDS_CHART_RATED_TORQUE);
    texts.MaxLoadTorque = text(IDS_CHART_MAX_TORQUE);
    texts.PhasePeaks = text(IDS_CHART_PHASE_PEAKS);
    texts.EffectivePoint = text(IDS_CHART_EFF_POINT);
    texts.ContinuousCurve = text(IDS_CAPTION_S1_CURVE);
    texts.PeakCurve = text(IDS_CAPTION_PEAK_CURVE);
    texts.JerkPeak = text(IDS_CHART_JERK_PEAK);
    return texts;
}

// ---------------------------------------------------------------- plot shown on demand

CTorquePlot::CTorquePlot(QWidget* parent) : QCustomPlot(parent)
{
    setBackground(palette().brush(QPalette::Button));
    // Empty interactions: the plot cannot be dragged, zoomed or clicked to select.
    setInteractions(QCP::Interactions());
}

void CTorquePlot::Refresh()
{
    if (isVisible()) {
        m_stale = false;
        // A queued replot runs once in the next event loop pass, however many Refresh calls came
        // before it.
        replot(rpQueuedReplot);
    } else {
        m_stale = true;
    }
}

void CTorquePlot::showEvent(QShowEvent* event)
{
    QCustomPlot::showEvent(event);
    // A plot that changed while hidden is drawn immediately on show, and only once.
    if (m_stale) {
        m_stale = false;
        replot();
    }
}

// ---------------------------------------------------------------- torque over time

CTorqueChartCtrl::CTorqueChartCtrl(QWidget* parent) : CTorquePlot(parent)
{
    SetUpAxes(*this);
    // The shade lies under the grid and the steps, as the speed chart's.
    m_shade = new QCPItemRect(this);
    m_shade->setLayer(QStringLiteral("background"));
    m_shade->setPen(Qt::NoPen);
    m_shade->setBrush(PhaseShadeColour);
    m_shade->setClipToAxisRect(true);
    // x is in plot coordinates (ms), while y is a ratio of the axis rect, so y 0 to 1 covers the
    // full height whatever the torque range.
    m_shade->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
    m_shade->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
    m_shade->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
    m_shade->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
    m_shade->setVisible(false);

    // The step line and the jerk peaks share a colour, so the peak reads as a part of its step.
    m_steps = AddLine(*this, QPen(StepColour, 1.5));
    // Dotted over the step it rises above; the points mark its ends, which
    // for an S-curve without constant part are one.
    m_jerkPeaks = AddLine(*this, QPen(StepColour, 1.5, Qt::DotLine));
    m_jerkPeaks->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, StepColour, StepColour, 5));
    // Kept out of the legend until ShowProfile finds a ramp with jerk.
    m_jerkPeaks->removeFromLegend();
    m_lines[0] = AddLine(*this, LinePen(EffectiveColour));
    m_lines[1] = AddLine(*this, LinePen(RatedColour));
    m_lines[2] = AddLine(*this, LinePen(MaxColour, Qt::DashDotLine));
    // Steps go back and forth in time at a phase without time; a graph
    // would sort them.
    m_steps->setLineStyle(QCPGraph::lsLine);
}

void CTorqueChartCtrl::SetTexts(const STorqueChartTexts& texts)
{
    xAxis->setLabel(texts.TimeAxis);
    yAxis->setLabel(texts.TorqueAxis);
    m_steps->setName(texts.MotorTorque);
    m_jerkPeaks->setName(texts.JerkPeak);
    m_lines[0]->setName(texts.EffectiveTorque);
    m_lines[1]->setName(texts.RatedLoadTorque);
    m_lines[2]->setName(texts.MaxLoadTorque);
    Refresh();
}

void CTorqueChartCtrl::SetPhaseJerks(std::vector<float> jerkPercents)
{
    // Only stored: nothing redraws until the next ShowProfile.
    m_jerkPercents = std::move(jerkPercents);
}

void CTorqueChartCtrl::ShowProfile(const STorqueProfile& profile, int phase)
{
    const STorqueTimeDiagram diagram = ComputeTorqueTimeDiagram(profile, m_jerkPercents);
    // Already in time order; a phase without time adds a vertical edge.
    SetGraphPoints(m_steps, diagram.Steps, true);
    // Each ramp's points lie within its own phase, so they stay in time order for phases in cycle
    // order.
    SetGraphPoints(m_jerkPeaks, diagram.JerkPeaks, true);
    if (diagram.JerkPeaks.isEmpty())
        m_jerkPeaks->removeFromLegend();
    else
        m_jerkPeaks->addToLegend();
    const double levels[] = {diagram.EffectiveTorque, diagram.RatedLoadTorque,
                             diagram.MaxLoadTorque};
    // Each level is drawn as a horizontal line across the whole time axis, from its lower to its
    // upper end.
    for (int i = 0; i < 3; ++i)
        m_lines[i]->setData({diagram.Time.Lower, diagram.Time.Upper}, {levels[i], levels[i]}, true);
    xAxis->setRange(diagram.Time.Lower, diagram.Time.Upper);
    yAxis->setRange(diagram.Torque.Lower, diagram.Torque.Upper);
    const std::optional<SAxisRange> span = PhaseSpan(profile, phase);
    // The shade is hidden for a phase index with no span, such as -1.
    m_shade->setVisible(span.has_value());
    if (span) {
        m_shade->topLeft->setCoords(span->Lower, 0);
        m_shade->bottomRight->setCoords(span->Upper, 1);
    }
    Refresh();
}

// ---------------------------------------------------------------- torque over speed

CTorqueSpeedChartCtrl::CTorqueSpeedChartCtrl(QWidget* parent) : CTorquePlot(parent)
{
    SetUpAxes(*this);
    // QCPCurve draws its points in the order they were added, so a limit can drop vertically at
    // one speed and end there.
    m_maxLimit = new QCPCurve(xAxis, yAxis);
    m_maxLimit->setPen(LinePen(MaxColour, Qt::DashDotLine));
    m_ratedLimit = new QCPCurve(xAxis, yAxis);
    m_ratedLimit->setPen(LinePen(RatedColour));
    // Marker-only graphs: no pen and no connecting line, only scatter symbols.
    m_peaks = AddLine(*this, Qt::NoPen);
    m_peaks->setLineStyle(QCPGraph::lsNone);
    m_peaks->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, PeakColour, 7));
    m_effective = AddLine(*this, Qt::NoPen);
    m_effective->setLineStyle(QCPGraph::lsNone);
    m_effective->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDiamond, EffectiveColour, EffectiveColour, 10));
    m_current = AddLine(*this, Qt::NoPen);
    m_current->setLineStyle(QCPGraph::lsNone);
    m_current->setScatterStyle(QCPScatterStyle(
        QCPScatterStyle::ssCircle, QPen(Qt::black, 1, Qt::DotLine), QBrush(PhaseShadeColour), 15));
    m_current->removeFromLegend();
    // Kept out of the legend and placed on the background layer, so the large ring sits behind the
    // phase point it marks.
    m_current->setLayer(QStringLiteral("background"));
}

void CTorqueSpeedChartCtrl::SetTexts(const STorqueChartTexts& texts)
{
    xAxis->setLabel(texts.SpeedAxis);
    yAxis->setLabel(texts.TorqueAxis);
    m_maxLimit->setName(texts.MaxLoadTorque);
    m_ratedLimit->setName(texts.RatedLoadTorque);
    m_peaks->setName(texts.PhasePeaks);
    m_effective->setName(texts.EffectivePoint);
    // The texts are kept so that NameLimits can pick between them on each later ShowProfile.
    m_texts = texts;
    // Replaces the two limit names set just above when the stored motor curves stand in for the
    // rated rectangle.
    NameLimits(!m_continuous.empty(), !m_peak.empty());
    Refresh();
}

void CTorqueSpeedChartCtrl::NameLimits(bool continuousCurve, bool peakCurve)
{
    // Only the max limit's pen changes with the curve. The rated limit keeps its dashed pen either
    // way.
    m_maxLimit->setName(peakCurve ? m_texts.PeakCurve : m_texts.MaxLoadTorque);
    m_ratedLimit->setName(continuousCurve ? m_texts.ContinuousCurve : m_texts.RatedLoadTorque);
    // The curves are what the motor can do, not a rated value: solid.
    m_maxLimit->setPen(LinePen(MaxColour, peakCurve ? Qt::SolidLine : Qt::DashDotLine));
}

void CTorqueSpeedChartCtrl::SetMotorCurves(const SpeedTorqueCurve& continuous,
                                           const SpeedTorqueCurve& peak)
{
    // Copies the curves; the chart does not change until the next ShowProfile.
    m_continuous = continuous;
    m_peak = peak;
}

void CTorqueSpeedChartCtrl::ShowProfile(const STorqueProfile& profile, int phase)
{
    const STorqueSpeedDiagram diagram = ComputeTorqueSpeedDiagram(profile, m_continuous, m_peak);
    NameLimits(diagram.ContinuousCurve, diagram.PeakCurve);
    // The curve is refilled point by point, so the order given by the diagram is kept.
    const auto setCurve = [](QCPCurve* curve, const QVector<QPointF>& points) {
        curve->data()->clear();
        for (const QPointF& point : points)
            curve->addData(point.x(), point.y());
    };
    setCurve(m_maxLimit, diagram.MaxLimit);
    setCurve(m_ratedLimit, diagram.RatedLimit);
    // The graph sorts the points by speed. The ring below looks the phase up in
    // diagram.PeakPoints, which stays in phase order.
    SetGraphPoints(m_peaks, diagram.PeakPoints, false);
    m_effective->setData({diagram.EffectivePoint.x()}, {diagram.EffectivePoint.y()}, true);
    // Any phase outside the points, such as -1, clears the ring.
    if (phase >= 0 && phase < diagram.PeakPoints.size()) {
        const QPointF point = diagram.PeakPoints[phase];
        m_current->setData({point.x()}, {point.y()}, true);
    } else {
        m_current->data()->clear();
    }
    xAxis->setRange(diagram.Speed.Lower, diagram.Speed.Upper);
    yAxis->setRange(diagram.Torque.Lower, diagram.Torque.Upper);
    Refresh();
}

} // namespace Veltrano::Torvana
