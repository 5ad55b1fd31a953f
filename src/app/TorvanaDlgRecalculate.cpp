// The main window: the recalculation that every change ends in, and what a
// committed numeric field sets off (OnEditCommitted).
#include "app/TorvanaDlg.h"

#include "app/MechanismTabs.h"
#include "catalogue/MotorManager.h"
#include "controls/ExTabCtrl.h"

#include "controls/ChartGeometry.h"
#include "controls/MyChartCtrl.h"
#include "dialogs/MechanismPage.h"
#include "engine/DriveCalculator.h"
#include "engine/ErrorList.h"
#include "localisation/StringManager.h"
#include "resource/ControlIds.h"

namespace Veltrano::Torvana {

// Does nothing to the fields while SuspendCalculation is set, yet still draws and marks the
// results current. Otherwise it reads the fields back into the records and applies the pulley
// rules. It then writes the fields and redraws.
void CTorvanaDlg::Recalculate()
{
    // The figures themselves come from the evaluation that ends the action;
    // here the records take what the fields hold, and the fields the rules'
    // replacements.
    CCalculationParameter& c = m_model.Calculation;
    if (!m_state.SuspendCalculation) {
        ReadFields();
        m_motorChanged = false;
        float totalTime = 0;
        for (const CRouteParameter& phase : m_model.Phases)
            totalTime += phase.MotionTime;
        // When every phase's MotionTime sums to zero (for example, two phases of 0 s, or no
        // phases), only the chart is drawn. ResultsCurrent keeps its value and the step message is
        // cleared.
        if (totalTime == 0) {
            DrawPhaseProfile();
            m_stepMessage = false;
            return;
        }
        // A PhaseIndex at or past m_phaseCount returns with nothing drawn, ResultsCurrent
        // untouched and m_stepMessage still set. m_phaseCount is the count that StepPhase and
        // ShowReplacedPhases last stored.
        if (m_model.PhaseIndex >= std::size_t(m_phaseCount))
            return;
        if (c.Pulley == ESwitch::On) {
            ApplyInputMethod();
            CheckPulleyComplete();
        }
        WriteFields();
        UpdateTitleMarkerOutsideAction();
    }
    DrawPhaseProfile();
    m_state.ResultsCurrent = true;
    // StepPhase shows its first or last phase message only while this is set. A recalculation
    // clears it; StepPhase and OpenProjectFile set it again.
    m_stepMessage = false;
}

void CTorvanaDlg::ShowEvaluation()
{
    // The file text is taken after the evaluation, so the title marker compares against the
    // records as evaluated.
    ShowResults();
    // Made once for the marker and for the history of edits at the end of
    // the action: the text of a large project takes its time.
    m_evaluatedText = m_document.FileText();
    UpdateTitleMarker(m_evaluatedText);
}

void CTorvanaDlg::ShowResults()
{
    // Whatever the handlers left in the records, the screen shows what they
    // mean: the same routine as opening the project.
    m_document.SetDecimalMark(DecimalMark());
    m_document.Evaluate();
    ShowDocumentResult();
}

void CTorvanaDlg::ShowDocumentResult()
{
    // Fields are written from the records first, so the result's own texts below overwrite any
    // field they share an id with.
    WriteFields();
    const CResultCapture& results = m_document.Result();
    for (const auto& [id, text] : results.Fields())
        SetFieldText(id, text);
    SetReportText(results.Report());
    ShowDriveFigures();
    if (CDlgMechanismPage* page = Page(MechanismTab(m_model.Calculation.Machine)))
        page->WriteFields();
    SetSpeedCaptions(m_model.Calculation.Gearbox == ESwitch::On);
    DrawPhaseProfile();
}

bool CTorvanaDlg::OpenProjectFile(const std::string& path, CRepairList* repairs,
                                  bool* versionChanged)
{
    const CUserAction action(*this);
    m_document.SetDecimalMark(DecimalMark());
    // On failure nothing shown changes and m_projectReplaced stays as it was.
    if (!m_document.Open(path, repairs, versionChanged))
        return false;
    ShowReplacedModel(m_document.Motors());
    // Another project: the edits of the one before cannot be undone in it.
    m_projectReplaced = true;
    m_stepMessage = true;
    return true;
}

void CTorvanaDlg::LoadPhase()
{
    // Copies the current phase into the calculation record before anything is shown.
    Torvana::LoadPhase(m_model.Phases, m_model.PhaseIndex, m_model.Calculation);
    // StepPhase sets SuspendCalculation, so stepping through phases only redraws and skips the
    // write-read round trip of Recalculate.
    if (m_state.SuspendCalculation) {
        DrawPhaseProfile();
        return;
    }
    // Written first because Recalculate starts by reading the fields back; without this it would
    // read the previous phase's values.
    WriteFields();
    Recalculate();
}

void CTorvanaDlg::EvaluateCycle()
{
    LoadPhase();
}

void CTorvanaDlg::RefreshDisplay()
{
    const CGearboxParameter& g = m_model.ActiveGearbox();
    const CPulleyParameter& p = m_model.ActivePulley();
    const CCalculationParameter& c = m_model.Calculation;
    const MotorData& m = m_model.Motor;
    auto set = [this](int id, float value) {
        // Ids whose control is missing or is not a CEditNegativeNumbers are skipped silently.
        if (auto* edit = qobject_cast<CEditNegativeNumbers*>(Control(id)))
            edit->SetNumber(value);
    };
    set(IDC_GEAR_RATIO, g.Ratio > 0 ? g.Ratio : 1.0f);
    set(IDC_GEAR_INERTIA, g.Inertia);
    set(IDC_GEAR_EFFICIENCY, g.Efficiency);
    set(IDC_GEAR_MAX_INPUT_REVS, g.MaxInputRevs);
    set(IDC_GEAR_MAX_TORQUE, g.MaxTorque);
    set(IDC_GEAR_RATED_TORQUE, g.RatedLoadTorque);
    set(IDC_GEAR_NO_LOAD_TORQUE, g.NoLoadTorque);
    set(IDC_GEAR_FLANGE, g.Flange);
    set(IDC_PULLEY_RATIO, p.Ratio > 0 ? p.Ratio : 1.0f);
    set(IDC_PULLEY_MASS_PER_M, p.MassProM);
    set(IDC_PULLEY_EFFICIENCY, p.Efficiency);
    set(IDC_PULLEY_INERTIA, p.TotalInertia);
    set(IDC_PULLEY_STITCH, p.Stitch);
    set(IDC_PULLEY_WIDTH, p.Width);
    set(IDC_PULLEY_SPACING, p.Spacing);
    set(IDC_WHEEL1_TEETH, p.Wheel1Teeth);
    set(IDC_WHEEL2_TEETH, p.Wheel2Teeth);
    set(IDC_PULLEY_EFFECTIVE_TEETH, p.EffectiveTeeth);
    set(IDC_WHEEL1_DIAMETER, p.Wheel1Diameter);
    set(IDC_WHEEL2_DIAMETER, p.Wheel2Diameter);
    set(IDC_BELT_LENGTH, p.BeltLength);
    set(IDC_MAX_BELT_FORCE, c.MaxBeltForce);
    set(IDC_MAX_BELT_SPEED, c.MaxBeltSpeed);
    set(IDC_MOTOR_REVS, c.MaxMotorRevs);
    set(IDC_GEAR_OUTPUT_REVS, c.MaxGearOutputRevs);
    set(IDC_PULLEY_OUTPUT_REVS, c.MaxPulleyOutputRevs);
    set(IDC_ROTOR_INERTIA, m.BrakeRotorInertia != 0 && c.CheckBrake != ESwitch::Off
                               ? m.BrakeRotorInertia
                               : m.RotorInertia);
    set(IDC_LOAD_INERTIA, c.ReflectedInertia);
    set(IDC_INERTIA_RATIO, c.InertiaRatio);
    SetFieldText(IDC_SELECTION_RESULT, m.SelectionResult);
    UpdateTitleMarkerOutsideAction();
    if (c.Pulley == ESwitch::On)
        CheckPulleyComplete();
}

namespace {

// Exactly the same figures: the chart must follow a change in the last digit.
bool SameProfile(const SPhaseProfile& a, const SPhaseProfile& b)
{
    // Exact comparisons on purpose. A speed differing only in its last digit counts as a different
    // profile and is redrawn.
    if (!(a.Speed == b.Speed) || !(a.Time == b.Time) || a.Points.size() != b.Points.size())
        return false;
    for (qsizetype i = 0; i < a.Points.size(); ++i)
        if (a.Points[i].x() != b.Points[i].x() || a.Points[i].y() != b.Points[i].y())
            return false;
    return true;
}

} // namespace

void CTorvanaDlg::DrawPhaseProfile()
{
    // The torques change with the motor while the speeds stay: drawn always
    // (only the diagram in front draws at all).
    DrawTorqueDiagrams();
    SPhaseProfile profile = ComputePhaseProfile(m_model.Phases);
    // The chart's highlight is one-based: PhaseIndex 0 highlights 1.
    const int highlight = int(m_model.PhaseIndex) + 1;
    std::optional<SPhaseProfile>& shown = m_shownInAction.Profile;
    // Inside a user action, a profile and highlight identical to the last one drawn in that action
    // skip the redraw. Outside an action every call draws.
    if (m_actionDepth > 0 && shown && m_shownInAction.Highlight == highlight &&
        SameProfile(*shown, profile))
        return;
    m_chart->ShowProfile(profile, highlight);
    if (m_actionDepth > 0) {
        // Moved only after ShowProfile has used it, so the cache holds exactly what is on the
        // chart.
        shown = std::move(profile);
        m_shownInAction.Highlight = highlight;
    }
}

void CTorvanaDlg::OnNumberCommitted(CEditNegativeNumbers*, int controlId)
{
    // The undo entry is named after the field's label, not the edit control.
    const CUserAction action(*this, FieldLabelId(controlId));
    m_state.ResultsCurrent = false;
    OnEditCommitted(controlId);
}

bool CTorvanaDlg::CheckEfficiency(float& efficiency, float previous, bool& titleSetFlag,
                                  int fieldId)
{
    CCalculationParameter& c = m_model.Calculation;
    // Valid is above 0 up to and including 100. NaN fails both comparisons and counts as outside,
    // as do 0 and 150.
    auto outside = [](float e) { return !(e > 0.0f && e <= 100.0f); };
    if (outside(efficiency)) {
        c.EfficiencyInvalid = true;
        // When Enter was not used and the title flag is set, the value before the edit comes back
        // once and the flag is cleared. A previous value that is itself outside still falls
        // through to DefaultEfficiency.
        if (!m_enterFlag && titleSetFlag) {
            efficiency = previous;
            titleSetFlag = false;
        }
        if (outside(efficiency))
            efficiency = c.DefaultEfficiency;
        WriteFields();
        m_model.Errors.Add(ERR_EFFICIENCY_REPLACED);
        FocusControl(fieldId);
        // False tells the caller to skip recalculation; the replaced value is already written and
        // focused.
        return false;
    }
    c.EfficiencyInvalid = false;
    m_model.Errors.Remove(ERR_EFFICIENCY_REPLACED);
    // ERR_NONE is added only when removing the efficiency error left the list empty.
    if (m_model.Errors.IsEmpty())
        m_model.Errors.Add(ERR_NONE);
    titleSetFlag = false;
    return true;
}

void CTorvanaDlg::OnEditCommitted(int id)
{
    m_state.SuspendCalculation = false;
    // The gearbox handler claims its ids by returning true; only ids it rejects reach the pulley
    // handler, which ignores any it does not know.
    if (!OnGearboxFieldCommitted(id))
        OnPulleyFieldCommitted(id);
}

bool CTorvanaDlg::OnGearboxFieldCommitted(int id)
{
    // Taken before ReadFields overwrites the record with the typed value, so CheckEfficiency can
    // restore it.
    const float previousEfficiency = m_model.ActiveGearbox().Efficiency;
    // Recalculates, then the current mechanism's page shows its record again.
    auto recalculateWithPage = [this] {
        Recalculate();
        if (CDlgMechanismPage* page = Page(MechanismTab(m_model.Calculation.Machine)))
            page->WriteFields();
    };
    switch (id) {
    // These fields recalculate without refreshing the mechanism page.
    case IDC_EXTRA_MOTOR_INERTIA:
    case IDC_GEAR_MAX_TORQUE:
    case IDC_GEAR_RATED_TORQUE:
    case IDC_GEAR_MAX_INPUT_REVS:
        NormaliseField(id);
        Recalculate();
        return true;
    case IDC_GEAR_NO_LOAD_TORQUE:
    case IDC_GEAR_INERTIA:
        NormaliseField(id);
        recalculateWithPage();
        return true;
    case IDC_GEAR_RATIO:
        NormaliseField(id);
        ReadFields();
        // Any ratio below 0.001 (for example 0, a negative value or 0.0005) becomes 1 and is
        // focused; no recalculation follows.
        if (m_model.ActiveGearbox().Ratio < 0.001f) {
            m_model.ActiveGearbox().Ratio = 1.0f;
            WriteFields();
            FocusControl(IDC_GEAR_RATIO);
            return true;
        }
        recalculateWithPage();
        return true;
    case IDC_GEAR_EFFICIENCY:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActiveGearbox().Efficiency, previousEfficiency, m_gearTitleSet,
                            IDC_GEAR_EFFICIENCY))
            recalculateWithPage();
        return true;
    case IDC_GEAR_FLANGE:
        // Unlike the other fields, the flange is read into the record before NormaliseField and
        // written back before recalculating.
        ReadFields();
        NormaliseField(id);
        WriteFields();
        Recalculate();
        return true;
    default:
        return false;
    }
}

void CTorvanaDlg::OnPulleyFieldCommitted(int id)
{
    const float previousEfficiency = m_model.ActivePulley().Efficiency;
    // The pulley stage first, then the cycle through it.
    auto recalculatePulleyAndCycle = [this] {
        RecalculatePulley();
        EvaluateCycle();
    };
    switch (id) {
    case IDC_PULLEY_RATIO:
        NormaliseField(id);
        ReadFields();
        // Same 0.001 floor as the gear ratio, with no recalculation on replacement.
        if (m_model.ActivePulley().Ratio < 0.001f) {
            m_model.ActivePulley().Ratio = 1.0f;
            WriteFields();
            FocusControl(IDC_PULLEY_RATIO);
            return;
        }
        recalculatePulleyAndCycle();
        break;
    case IDC_PULLEY_STITCH:
    case IDC_PULLEY_WIDTH:
    case IDC_PULLEY_MASS_PER_M:
    case IDC_WHEEL1_TEETH:
    case IDC_WHEEL2_TEETH:
    case IDC_WHEEL1_DIAMETER:
    case IDC_WHEEL2_DIAMETER:
        NormaliseField(id);
        recalculatePulleyAndCycle();
        break;
    case IDC_PULLEY_EFFICIENCY:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActivePulley().Efficiency, previousEfficiency, m_pulleyTitleSet,
                            IDC_PULLEY_EFFICIENCY))
            recalculatePulleyAndCycle();
        break;
    case IDC_PULLEY_SPACING: {
        NormaliseField(id);
        ReadFields();
        // A refused spacing records ERR_PULLEY_SPACING and keeps focus without evaluating. An
        // accepted one evaluates the cycle with no RecalculatePulley step.
        if (PulleySpacingRefused(m_model.ActivePulley())) {
            m_model.Errors.Add(ERR_PULLEY_SPACING);
            FocusControl(IDC_PULLEY_SPACING);
            return;
        }
        EvaluateCycle();
        WriteFields();
        break;
    }
    default:
        break;
    }
}

} // namespace Veltrano::Torvana
