#pragma once
// The evaluation of the whole cycle that ends every change in the main window:
// runs each phase through the engine, fills the result fields, writes the
// report text and decides the final status. It knows no widgets; the front
// end hands it a sink for the texts of its fields.

#include "engine/DriveCalculator.h"

#include <map>
#include <string>

namespace Veltrano::Torvana {

// Control ids of the fields the report writes.
enum ResultField : int
{
    FieldRestCurrent = 1094,
    FieldRotorInertia = 1097,
    FieldSelectionResult = 1101, // status text of the motor group
    FieldMaxGearRatio = 1058,
    FieldBeltSpeed = 1127,
    FieldPulleyInertia = 1124,
    FieldPulleyEffectiveTeeth = 1125,
    FieldPulleyBeltLength = 1126,
    FieldBeltForce = 1128,
    FieldFrictionTorque = 1136,
    FieldAccelTorque = 1137,
    FieldMaxTorque = 1138,
    FieldLoadInertia = 1140,
    FieldInertiaRatio = 1141,
    FieldMechanicalPower = 1142,
    FieldMotorRevs = 1143,
    FieldGearOutputRevs = 1144,
    FieldPulleyOutputRevs = 1145,
    FieldLiftTorque = 1146,
    FieldMeanMotorRevs = 1148,
    FieldReport = 1320,
    FieldEffectiveTorque = 1475,
};

// Where the report puts its texts: the main window's fields, or the
// command-line tool's output.
class IResultSink
{
public:
    virtual ~IResultSink() = default;
    virtual void SetFieldText(int controlId, const std::string& text) = 0;
    // The text a field shows now; the report reads back what it wrote.
    virtual std::string GetFieldText(int controlId) const = 0;
    // The report text (field 1320), lines separated by "\r\n"; shown at once.
    virtual void SetReportText(const std::string& text) = 0;
    // The status text (field 1101), shown at once.
    virtual void ShowSelectionResult(const std::string& text) = 0;
};

// Keeps the last text of every field written, for a front end that shows
// them later or elsewhere: the command-line tool's output, or the main window
// taking a whole evaluation at once.
class CResultCapture final : public IResultSink
{
public:
    void SetFieldText(int controlId, const std::string& text) override;
    std::string GetFieldText(int controlId) const override;
    void SetReportText(const std::string& text) override { m_Report = text; }
    void ShowSelectionResult(const std::string& text) override;

    // Field id to its last text, ascending by id.
    const std::map<int, std::string>& Fields() const { return m_Fields; }
    const std::string& Report() const { return m_Report; }

private:
    std::map<int, std::string> m_Fields;
    std::string m_Report;
};

class CReportBuilder
{
public:
    CReportBuilder(CDriveCalculator& calculator, IResultSink& sink);

    // Runs every phase and the cycle, fills the result fields and the report,
    // and leaves the final status in records.Motor.SelectionResult. The
    // calculation record gets its inputs and results back afterwards. The
    // records carry the active gearbox and pulley.
    void BuildReport(const CDriveRecords& records);
    // Writes the cycle results of the calculation record with "%.3f".
    void ShowResults(const CCalculationParameter& calculation);

    // The motion of one phase into the calculation record.
    static void ApplyPhase(const CRouteParameter& phase, CCalculationParameter& calculation);
    static void ClearCycleMaxima(CCalculationParameter& calculation);

    IResultSink& Sink() { return m_sink; }

    // What the last report found in the phases. MovingPhaseSeen holds until
    // the next report; the other two are cleared at the end of every report.
    bool MovingPhaseSeen = false;
    bool NoTimePhaseSeen = false;
    bool PulleyErrorSeen = false;

private:
    void Run(const CDriveRecords& records);

    CDriveCalculator& m_calculator;
    IResultSink& m_sink;
};

// "%.3f" of a result value.
std::string FormatResult(float value);

} // namespace Veltrano::Torvana
