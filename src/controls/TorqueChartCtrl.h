#pragma once
// The two torque diagrams beside the speed chart: the motor torque over the
// cycle as steps against the motor's torques, and the operating points of the
// phases against the motor's limits of torque and speed.

#include "catalogue/MotorData.h"
#include "controls/ChartGeometry.h"
#include "engine/TorqueProfile.h"

#include <QString>
#include <QVector>

#include <vector>

#include <qcustomplot.h>

namespace Veltrano::Torvana {

class IStringManager;

// What the torque-over-time diagram shows, computed without a widget.
struct STorqueTimeDiagram
{
    // Two points per phase, (start, torque) and (end, torque): a step line.
    QVector<QPointF> Steps;
    // Where a ramp with jerk holds its peak torque (the phase's total
    // torque): from the end of its first jerk part to the start of its last,
    // (start, peak) and (end, peak), which meet at half time for an S-curve
    // without constant acceleration; the ramps parted by a point without
    // value.
    QVector<QPointF> JerkPeaks;
    double EffectiveTorque = 0;
    double RatedLoadTorque = 0;
    double MaxLoadTorque = 0;
    SAxisRange Time;   // ms, 1 % margin; 0 to 1000 for a cycle without time
    SAxisRange Torque; // Nm, holds 0, the steps and the three lines, 5 % margin
};
// jerkPercents: the jerk share of each phase, in cycle order (missing ones 0).
STorqueTimeDiagram ComputeTorqueTimeDiagram(const STorqueProfile& profile,
                                            const std::vector<float>& jerkPercents = {});

// The time span of phase index on the diagram; none past the phases.
std::optional<SAxisRange> PhaseSpan(const STorqueProfile& profile, int index);

// What the torque-speed diagram shows.
struct STorqueSpeedDiagram
{
    // One point per phase: the largest magnitude of its total torque at the
    // highest motor speed of the phase.
    QVector<QPointF> PeakPoints;
    // The effective torque at the mean speed.
    QPointF EffectivePoint;
    // The motor's limits: max load torque up to the rated speed, down to 0;
    // or the motor's peak curve, down to 0 at its last speed.
    QVector<QPointF> MaxLimit;
    // The rated load torque up to the rated speed; or the motor's S1 curve.
    QVector<QPointF> RatedLimit;
    bool PeakCurve = false;       // MaxLimit is the peak curve
    bool ContinuousCurve = false; // RatedLimit is the S1 curve
    SAxisRange Speed;             // rpm, from 0, 10 % beyond the largest speed shown
    SAxisRange Torque;            // Nm, from 0, 10 % beyond the largest torque shown
};
// The curves stand in for the rated values' rectangle where the motor gives
// them (empty ones do not).
STorqueSpeedDiagram ComputeTorqueSpeedDiagram(const STorqueProfile& profile,
                                              const SpeedTorqueCurve& continuous = {},
                                              const SpeedTorqueCurve& peak = {});

// Texts of both diagrams, in the current language.
struct STorqueChartTexts
{
    QString TimeAxis;
    QString TorqueAxis;
    QString SpeedAxis;
    QString MotorTorque;
    QString EffectiveTorque;
    QString RatedLoadTorque;
    QString MaxLoadTorque;
    QString PhasePeaks;
    QString EffectivePoint;
    QString ContinuousCurve;
    QString PeakCurve;
    QString JerkPeak;

    static STorqueChartTexts FromLanguage(const IStringManager& strings);
};

// A plot that draws only while it is shown: behind a tab, a change just
// marks it, and showing it draws once.
class CTorquePlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit CTorquePlot(QWidget* parent = nullptr);
    // Draws now when shown, else when next shown.
    void Refresh();
    bool IsStale() const { return m_stale; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_stale = false;
};

// Torque over time. The current phase is shaded as in the speed chart.
class CTorqueChartCtrl : public CTorquePlot
{
    Q_OBJECT

public:
    explicit CTorqueChartCtrl(QWidget* parent = nullptr);

    void SetTexts(const STorqueChartTexts& texts);
    // The jerk share of each phase of the profiles shown from now on, in
    // cycle order; the profile itself does not know it.
    void SetPhaseJerks(std::vector<float> jerkPercents);
    // Steps, lines, ranges and the phase shaded (-1: none) in one redraw.
    void ShowProfile(const STorqueProfile& profile, int phase);

    QCPGraph* Steps() const { return m_steps; }
    // The peak levels of the ramps with jerk; in the legend only while there is one.
    QCPGraph* JerkPeaks() const { return m_jerkPeaks; }
    // The effective, rated and max load torque lines, in this order.
    QCPGraph* Line(int index) const { return m_lines[index]; }
    QCPItemRect* PhaseShade() const { return m_shade; }

private:
    QCPGraph* m_steps = nullptr;
    QCPGraph* m_jerkPeaks = nullptr;
    QCPGraph* m_lines[3] = {};
    QCPItemRect* m_shade = nullptr;
    std::vector<float> m_jerkPercents;
};

// Operating points against the motor's limits.
class CTorqueSpeedChartCtrl : public CTorquePlot
{
    Q_OBJECT

public:
    explicit CTorqueSpeedChartCtrl(QWidget* parent = nullptr);

    void SetTexts(const STorqueChartTexts& texts);
    // The motor's speed-torque curves for the drawings to come; empty ones
    // leave its rated values' rectangle.
    void SetMotorCurves(const SpeedTorqueCurve& continuous, const SpeedTorqueCurve& peak);
    void ShowProfile(const STorqueProfile& profile, int phase);

    QCPCurve* MaxLimit() const { return m_maxLimit; }
    QCPCurve* RatedLimit() const { return m_ratedLimit; }
    QCPGraph* PhasePeaks() const { return m_peaks; }
    QCPGraph* EffectivePoint() const { return m_effective; }
    // The current phase's point, ringed.
    QCPGraph* CurrentPeak() const { return m_current; }

private:
    QCPCurve* m_maxLimit = nullptr;
    QCPCurve* m_ratedLimit = nullptr;
    QCPGraph* m_peaks = nullptr;
    QCPGraph* m_effective = nullptr;
    QCPGraph* m_current = nullptr;
    STorqueChartTexts m_texts;
    SpeedTorqueCurve m_continuous;
    SpeedTorqueCurve m_peak;
    void NameLimits(bool continuousCurve, bool peakCurve);
};

} // namespace Veltrano::Torvana
