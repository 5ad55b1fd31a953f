/*
 * Holds one open project and sends every change through the same path: the change is applied to
 * the model, the motor list is refilled, the project is evaluated, drive figures are added to the
 * report, and the new file text is compared with the last settled text to decide whether a history
 * step is recorded. Undo and redo bring a whole model back from the history and rebase on it
 * without recording. The settled model and its text are the state that links Edit, Settle, Rebase
 * and the history.
 */
#include "project/ProjectDocument.h"

#include "project/CycleOperations.h"
#include "project/DriveChoice.h"
#include "project/InputFields.h"
#include "project/ProjectFile.h"
#include "resource/ControlIds.h"

#include <algorithm>
#include <span>

namespace Veltrano::Torvana {

namespace {

// The member an input field is bound to, in whichever record holds it; the
// user's stages, as the file keeps them.
float* InputMember(CProjectModel& model, int fieldId)
{
    // The bindings are searched in this order and the first match wins; the calculation record
    // comes last, and a null from it means no table knows the field.
    if (float* member = BoundInput<CConveyorParameter>(ConveyorBindings, model.Conveyor, fieldId))
        return member;
    if (float* member =
            BoundInput<CSteeringRackParameter>(SteeringRackBindings, model.SteeringRack, fieldId))
        return member;
    if (float* member =
            BoundInput<CBallScrewParameter>(BallScrewBindings, model.BallScrew, fieldId))
        return member;
    if (float* member = BoundInput<CGearboxParameter>(GearboxBindings, model.UserGearbox, fieldId))
        return member;
    if (float* member = BoundInput<CPulleyParameter>(PulleyBindings, model.UserPulley, fieldId))
        return member;
    return BoundInput<CCalculationParameter>(CalculationBindings, model.Calculation, fieldId);
}

} // namespace

CProjectDocument::CProjectDocument(const IMotorManager& catalogue) : m_Catalogue(catalogue) {}

void CProjectDocument::SetDefaults(float efficiency, float frictionCoeff)
{
    m_Model.Calculation.DefaultEfficiency = efficiency;
    m_Model.Calculation.DefaultFrictionCoeff = frictionCoeff;
}

bool CProjectDocument::Open(const std::string& path, CRepairList* repairs, bool* versionChanged)
{
    // Cleared before opening so that a failed open shows no result text of the project before.
    m_Result.Clear();
    const bool opened = OpenProject(path, m_Model, m_Calculator, m_Report, m_Catalogue, 0, repairs,
                                    &m_Motors, versionChanged);
    if (!opened) {
        // Only the drive figures are reset here; the model may still hold what the failed read
        // left in it.
        m_DriveFigures = SDriveFigures();
        return false;
    }
    AddDriveFigures();
    // The text of the model as opened is what the first edit is compared with, and no earlier step
    // survives.
    StartHistory(FileText());
    return true;
}

void CProjectDocument::SetDriveCatalogue(const CDriveCatalogue& drives)
{
    m_Drives = &drives;
    // Without phases there is no cycle to evaluate, so only the pointer changes.
    if (!m_Model.Phases.empty())
        Evaluate();
}

std::vector<std::string> CProjectDocument::DriveNames() const
{
    return ListDrives(*m_Drives, m_Model.Calculation);
}

bool CProjectDocument::SetDrive(int nameId, const std::string& name)
{
    return Edit(nameId, [&name](CProjectModel& model) { model.Calculation.DriveName = name; });
}

// After the evaluation and apart from it: the figures read the profile it
// recorded, and their lines only ever follow the report it wrote.
void CProjectDocument::AddDriveFigures()
{
    m_DriveFigures = EvaluateDriveFigures(m_Model, m_Profile.Profile(), *m_Drives);
    const std::string report =
        WithDriveFigureLines(m_Result.Report(), m_DriveFigures, m_Report.DecimalMark());
    if (report != m_Result.Report())
        m_Result.SetReportText(report);
}

std::string CProjectDocument::FileText()
{
    return ProjectFileText(m_Model.FileRecords());
}

bool CProjectDocument::Save(const std::string& path)
{
    // The file's calculation record must carry phase 0, so the shown phase is swapped out for the
    // save and loaded back afterwards; with phase 3 shown, phase 0 is loaded and written, then
    // phase 3 is loaded again whether or not the save succeeded.
    const std::size_t shown = m_Model.PhaseIndex;
    m_Model.PhaseIndex = 0;
    LoadPhase(m_Model.Phases, 0, m_Model.Calculation);
    const bool saved = SaveProject(path, m_Model.FileRecords());
    m_Model.PhaseIndex = shown;
    LoadPhase(m_Model.Phases, shown, m_Model.Calculation);
    return saved;
}

void CProjectDocument::Evaluate()
{
    // A field the evaluation does not write this time shows nothing of an
    // evaluation before.
    m_Result.Clear();
    EvaluateProject(m_Model, m_Calculator, m_Report, m_Model.PhaseIndex);
    AddDriveFigures();
}

const MotorListContent& CProjectDocument::RefillMotors()
{
    m_Motors = RefillMotorList(m_Catalogue, m_Model.Calculation, m_Model.Motor);
    return m_Motors;
}

bool CProjectDocument::Settle(int nameId, std::string fileText)
{
    // No step is recorded before any text has been settled, nor when the new text equals the
    // settled one; either way the current model becomes the new base.
    const bool changed = !m_SettledText.empty() && fileText != m_SettledText;
    if (changed)
        m_History.Record(nameId, m_Settled, m_Model);
    Rebase(std::move(fileText));
    return changed;
}

void CProjectDocument::Rebase(std::string fileText)
{
    m_Settled = m_Model;
    m_SettledText = std::move(fileText);
}

void CProjectDocument::StartHistory(std::string fileText)
{
    m_History.Clear();
    Rebase(std::move(fileText));
}

bool CProjectDocument::Edit(int nameId, const std::function<void(CProjectModel&)>& change)
{
    // Records filled without an action before (a document never opened)
    // are where this edit starts.
    if (m_SettledText.empty())
        Rebase(FileText());
    // The motor list is refilled before evaluating so the evaluation uses the motor that matches
    // the changed voltages or name, and the text is taken after evaluating so that values the
    // evaluation derives count in the comparison.
    change(m_Model);
    RefillMotors();
    Evaluate();
    return Settle(nameId, FileText());
}

bool CProjectDocument::SetInput(int fieldId, float value)
{
    // Motion fields go first; a field bound to no record is refused without evaluating or touching
    // the history.
    if (const CMotionBinding* motion = FindMotionBinding(fieldId))
        return SetMotion(*motion, value);
    if (InputMember(m_Model, fieldId) == nullptr)
        return false;
    return Edit(fieldId,
                [fieldId, value](CProjectModel& model) { *InputMember(model, fieldId) = value; });
}

// The phase shown takes the value as the cycle grid takes its cell, and the
// phases are completed from it as the grid completes them.
bool CProjectDocument::SetMotion(const CMotionBinding& motion, float value)
{
    if (m_Model.Phases.empty())
        return false;
    const std::size_t row = m_Model.PhaseIndex;
    // The completion works on copies of the phases and the calculation record, so a refused value
    // leaves the model untouched.
    CPhaseList phases = m_Model.Phases;
    if (StoreCheckedCellValue(phases[row], motion.Column, value) != ECellRefusal::None)
        return false;
    // The grid asks where a motion that now reverses is to stop or be split;
    // a document has no one to ask.
    if (ReversesWithin(phases, row) || ReversesToNext(phases, row))
        return false;
    CCalculationParameter calculation = m_Model.Calculation;
    CompletePhasesFrom(phases, row, motion.Column, calculation);
    PrepareCycleRows(phases, [](std::size_t) { return false; });
    // The completed phases replace the cycle through Edit, keeping the phase shown, so the change
    // is evaluated and settled like any other edit.
    return Edit(motion.FieldId, [&phases](CProjectModel& model) {
        Torvana::ReplaceCycle(model, phases, model.PhaseIndex);
    });
}

bool CProjectDocument::ChooseMotor(const std::string& name)
{
    return Edit(IDC_MOTOR_LIST_LABEL,
                [this, &name](CProjectModel& model) { SelectMotor(model, m_Catalogue, name); });
}

bool CProjectDocument::SwitchGearbox(bool on)
{
    return Edit(IDC_GEAR_CHECK,
                [on](CProjectModel& model) { model.Calculation.Gearbox = ToSwitch(on); });
}

bool CProjectDocument::SwitchPulley(bool on)
{
    return Edit(IDC_PULLEY_CHECK, [on](CProjectModel& model) {
        Torvana::SwitchPulley(model, on);
        if (on)
            ApplyPulleyInputMethod(model.ActivePulley());
    });
}

bool CProjectDocument::SwitchBrake(bool on)
{
    return Edit(IDC_BRAKE, [on](CProjectModel& model) { Torvana::SwitchBrake(model, on); });
}

bool CProjectDocument::SwitchVoltage(ESupplyVoltage voltage, bool on)
{
    // The check box of the voltage names the history step.
    const int box = FindSupplyVoltage(&SSupplyVoltage::Voltage, voltage)->BoxId;
    // The motor list follows in the refill of every edit.
    return Edit(box, [voltage, on](CProjectModel& model) {
        SupplySwitch(model.Calculation, voltage) = ToSwitch(on);
    });
}

bool CProjectDocument::ChooseMechanism(EMechanism mechanism)
{
    return Edit(0, [mechanism](CProjectModel& model) { model.Calculation.Machine = mechanism; });
}

bool CProjectDocument::ReplaceCycle(int nameId, std::vector<CRouteParameter> phases)
{
    return Edit(nameId, [&phases](CProjectModel& model) {
        Torvana::ReplaceCycle(model, std::move(phases));
    });
}

void CProjectDocument::ShowPhase(std::size_t index)
{
    // Clamped into the list: with 5 phases an index of 9 shows the last phase (index 4), and an
    // empty list shows 0; the history is not touched.
    m_Model.PhaseIndex = m_Model.Phases.empty() ? 0 : std::min(index, m_Model.Phases.size() - 1);
    Evaluate();
}

void CProjectDocument::Restore(const CProjectModel& model)
{
    RestoreProject(m_Model, model);
    RefillMotors();
    Evaluate();
    // Rebased, not settled, so bringing a state back never becomes a history step of its own.
    Rebase(FileText());
}

bool CProjectDocument::Undo()
{
    if (!m_History.CanUndo())
        return false;
    Restore(m_History.Undo());
    return true;
}

bool CProjectDocument::Redo()
{
    if (!m_History.CanRedo())
        return false;
    Restore(m_History.Redo());
    return true;
}

CUtilisationTable CProjectDocument::Utilisation() const
{
    // Reads the last evaluation's result and the calculator's gearbox loads; nothing is evaluated
    // here.
    return Torvana::Utilisation(m_Model, m_Result, m_Calculator.GearboxLoads());
}

} // namespace Veltrano::Torvana
