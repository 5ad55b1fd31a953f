#pragma once
// The evaluation of the whole cycle that ends every change in the main window:
// runs each phase through the engine, fills the result fields, writes the
// report text and decides the final status. It knows no widgets; the front
// end hands it a sink for the texts of its fields.

#include "engine/DriveCalculator.h"
#include "resource/ControlIds.h"

#include <map>
#include <string>

namespace Veltrano::Torvana {

// The fields the report writes, by the main window's control ids: the window
// shows a text where the report put it, and the command-line tool prints the
// same ids.
enum ResultField : int
{
    FieldRestCurrent = IDC_MOTOR_REST_CURRENT,
    FieldRotorInertia = IDC_ROTOR_INERTIA,
    FieldSelectionResult = IDC_SELECTION_RESULT, // status text of the motor group
    FieldMaxGearRatio = IDC_MAX_GEAR_RATIO,
    FieldBeltSpeed = IDC_MAX_BELT_SPEED,
    FieldPulleyInertia = IDC_PULLEY_INERTIA,
    FieldPulleyEffectiveTeeth = IDC_PULLEY_EFFECTIVE_TEETH,
    FieldPulleyBeltLength = IDC_BELT_LENGTH,
    FieldBeltForce = IDC_MAX_BELT_FORCE,
    FieldFrictionTorque = IDC_FRICTION_TORQUE,
    FieldAccelTorque = IDC_ACCEL_TORQUE,
    FieldMaxTorque = IDC_MAX_TORQUE,
    FieldLoadInertia = IDC_LOAD_INERTIA,
    FieldInertiaRatio = IDC_INERTIA_RATIO,
    FieldMechanicalPower = IDC_MECHANICAL_POWER,
    FieldMotorRevs = IDC_MOTOR_REVS,
    FieldGearOutputRevs = IDC_GEAR_OUTPUT_REVS,
    FieldPulleyOutputRevs = IDC_PULLEY_OUTPUT_REVS,
    FieldLiftTorque = IDC_LIFT_TORQUE,
    FieldMeanMotorRevs = IDC_MEAN_MOTOR_REVS,
    FieldReport = IDC_REPORT,
    FieldEffectiveTorque = IDC_EFFECTIVE_TORQUE,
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
    // The report text (FieldReport), lines separated by "\r\n"; shown at once.
    virtual void SetReportText(const std::string& text) = 0;
    // The status text (FieldSelectionResult), shown at once.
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
    // Forgets every field and the report.
    void Clear()
    {
        m_Fields.clear();
        m_Report.clear();
    }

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

    // The decimal mark of every number the fields and the report get: '.'
    // unless the front end shows another (the window in its language).
    void SetDecimalMark(char mark) { m_decimalMark = mark; }
    char DecimalMark() const { return m_decimalMark; }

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
    char m_decimalMark = '.';
};

// "%.3f" of a result value, with the decimal mark given.
std::string FormatResult(float value, char decimalMark = '.');

} // namespace Veltrano::Torvana
