// The main window: the drive-train groups (pulley stage, gearbox, motor), their
// switches, the pulley input method, the density dialog and the motor list.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "app/MainWindowControls.h"
#include "catalogue/MotorManager.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgDensityChange.h"
#include "engine/ErrorList.h"
#include "localisation/StringManager.h"
#include "project/PulleyInputMethod.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QComboBox>
#include <QLabel>

namespace Veltrano::Torvana {

namespace {

// Compares every listed gearbox field with exact equality, floats included. A gearbox equal to the
// neutral one is taken as one the user has not yet filled in.
bool SameGearbox(const CGearboxParameter& a, const CGearboxParameter& b)
{
    return a.Type == b.Type && a.Ratio == b.Ratio && a.MaxTorque == b.MaxTorque &&
           a.RatedLoadTorque == b.RatedLoadTorque && a.NoLoadTorque == b.NoLoadTorque &&
           a.Inertia == b.Inertia && a.MaxInputRevs == b.MaxInputRevs &&
           a.Efficiency == b.Efficiency && a.Flange == b.Flange &&
           a.CatalogueType == b.CatalogueType;
}

// Same test for the pulley stage: the user pulley counts as untouched only while all of these
// fields match the neutral pulley exactly.
bool SamePulley(const CPulleyParameter& a, const CPulleyParameter& b)
{
    return a.Ratio == b.Ratio && a.Stitch == b.Stitch && a.Width == b.Width &&
           a.MassProM == b.MassProM && a.Wheel1Density == b.Wheel1Density &&
           a.Wheel1DensityName == b.Wheel1DensityName && a.Wheel2Density == b.Wheel2Density &&
           a.Wheel2DensityName == b.Wheel2DensityName && a.Wheel1Teeth == b.Wheel1Teeth &&
           a.Wheel2Teeth == b.Wheel2Teeth && a.Wheel1Diameter == b.Wheel1Diameter &&
           a.Wheel2Diameter == b.Wheel2Diameter && a.Spacing == b.Spacing &&
           a.Efficiency == b.Efficiency && a.Teeth1 == b.Teeth1 && a.Teeth2 == b.Teeth2 &&
           a.Diameter1 == b.Diameter1 && a.Diameter2 == b.Diameter2 && a.Gear == b.Gear;
}

} // namespace

// Sets the speed captions with each stage's ratio to three decimals. With gearOn false the gear
// caption is left as it was, since callers hide it then.
void CTorvanaDlg::SetSpeedCaptions(bool gearOn)
{
    const CCalculationParameter& c = m_model.Calculation;
    if (auto* gear = qobject_cast<QLabel*>(Control(IDC_GEAR_SPEED_LABEL)); gear && gearOn)
        gear->setText(
            CWindowTextService::WindowText(IDC_GEAR_SPEED_LABEL) +
            QStringLiteral(" (i=%1)").arg(FormatDecimal(m_model.ActiveGearbox().Ratio, 3)));
    // Picks the pulley caption text from the recorded gearbox switch, not from gearOn.
    // OnPulleyClicked passes false here and then has OnGearClicked write the captions again with
    // the real state.
    if (auto* pulley = qobject_cast<QLabel*>(Control(IDC_PULLEY_SPEED_LABEL)))
        pulley->setText(
            CWindowTextService::WindowText(IDC_PULLEY_SPEED_LABEL) + QLatin1Char(' ') +
            CWindowTextService::WindowText(c.Gearbox == ESwitch::On
                                               ? IDS_PULLEY_SPEED_WITH_GEAR
                                               : IDS_PULLEY_SPEED_WITHOUT_GEAR) +
            QStringLiteral(" (i=%1)").arg(FormatDecimal(m_model.ActivePulley().Ratio, 3)));
}

// Switches the gearbox stage from its check box: the group's fields are enabled, the switch is
// recorded and the fields are written. It then shows or hides the gear speed display and caption
// and the pulley caption.
void CTorvanaDlg::OnGearClicked()
{
    const CUserAction action(*this, IDC_GEAR_CHECK);
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(IDC_GEAR_CHECK);
    EnableGroup(GearboxGroup, checked);
    c.Gearbox = ToSwitch(checked);
    WriteFields();
    // Gives the default efficiency only to a gearbox still equal to the neutral one, and only once
    // m_gearTitleSet is true. A gearbox the user has edited keeps its own efficiency.
    if (checked && SameGearbox(m_model.UserGearbox, m_model.NeutralGearbox) && m_gearTitleSet)
        m_model.UserGearbox.Efficiency = c.DefaultEfficiency;
    SetSpeedCaptions(checked);
    ShowControl(IDC_PULLEY_SPEED_LABEL, IsChecked(IDC_PULLEY_CHECK));
    ShowControl(IDC_GEAR_OUTPUT_REVS, checked);
    ShowControl(IDC_GEAR_SPEED_LABEL, checked);
    m_stepMessage = true;
}

// Switches the pulley stage, then re-applies the input method and ends in OnGearClicked, which
// writes the fields and sets every caption for the current gear state.
void CTorvanaDlg::OnPulleyClicked()
{
    const CUserAction action(*this, IDC_PULLEY_CHECK);
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(IDC_PULLEY_CHECK);
    EnableGroup(PulleyGroup, checked);
    SwitchPulley(m_model, checked);
    if (checked) {
        // As for the gearbox: an untouched pulley takes the default efficiency when switched on.
        if (SamePulley(m_model.UserPulley, m_model.NeutralPulley) && m_pulleyTitleSet)
            m_model.UserPulley.Efficiency = c.DefaultEfficiency;
        ShowControl(IDC_PULLEY_OUTPUT_REVS, true);
        SetSpeedCaptions(false);
        ShowControl(IDC_PULLEY_SPEED_LABEL, true);
    } else {
        ShowControl(IDC_PULLEY_OUTPUT_REVS, false);
        ShowControl(IDC_PULLEY_SPEED_LABEL, false);
    }
    m_stepMessage = true;
    ApplyInputMethod();
    OnGearClicked();
}

// Reads the fields, refreshes, recalculates, then runs OnGearClicked so that the fields and
// captions are written again after the calculation.
void CTorvanaDlg::OnBrakeClicked()
{
    const CUserAction action(*this, IDC_BRAKE);
    ReadFields();
    RefreshDisplay();
    Recalculate();
    OnGearClicked();
}

void CTorvanaDlg::ApplyInputMethod()
{
    // Only an active pulley stage has an input method. With ModeNone the boxes keep their current
    // enabled states.
    if (m_model.Calculation.Pulley != ESwitch::On)
        return;
    const CPulleyInputFields fields = ApplyPulleyInputMethod(m_model.ActivePulley());
    if (fields.Mode == CPulleyInputFields::ModeNone)
        return;
    const bool teeth = fields.Mode == CPulleyInputFields::ModeTeeth;
    // The boxes of the other mode are off; those of this mode must stay
    // usable, or a pulley switched between modes could not switch back.
    EnableControl(IDC_INPUT_DIAMETER1, !teeth);
    EnableControl(IDC_INPUT_DIAMETER2, !teeth);
    EnableControl(IDC_INPUT_TEETH1, teeth);
    EnableControl(IDC_INPUT_TEETH2, teeth);
    EnableControl(IDC_PULLEY_RATIO, fields.Ratio);
    EnableControl(IDC_WHEEL1_TEETH, fields.Teeth1);
    EnableControl(IDC_WHEEL2_TEETH, fields.Teeth2);
    EnableControl(IDC_WHEEL1_DIAMETER, fields.Diameter1);
    EnableControl(IDC_WHEEL2_DIAMETER, fields.Diameter2);
    // The star marks the belt pitch as required, which only teeth need.
    if (auto* label = qobject_cast<QLabel*>(Control(IDC_PULLEY_STITCH_LABEL)))
        label->setText((teeth ? QStringLiteral("*") : QString()) +
                       CWindowTextService::WindowText(IDC_PULLEY_STITCH_LABEL));
}

void CTorvanaDlg::CheckPulleyComplete()
{
    const CPulleyParameter& p = m_model.ActivePulley();
    // A teeth count counts only for a wheel whose teeth flag is 1 and whose count is above zero.
    // Diameters follow the same rule.
    const bool teethGiven =
        (p.Teeth1 == 1 && p.Wheel1Teeth > 0) || (p.Teeth2 == 1 && p.Wheel2Teeth > 0);
    const bool diameterGiven =
        (p.Diameter1 == 1 && p.Wheel1Diameter > 0) || (p.Diameter2 == 1 && p.Wheel2Diameter > 0);
    // Ratio 2, pitch 0, wheel 1 with 20 teeth and no diameter: teethGiven is true, but the pitch
    // is missing and no diameter is given, so the stage is incomplete.
    const bool complete = p.Ratio > 0 && ((p.Stitch > 0 && teethGiven) || diameterGiven);
    if (!complete) {
        // Removing first keeps a single entry when the check runs again. A pulley that is complete
        // does not clear an entry already listed.
        m_model.Errors.Remove(ERR_PULLEY_INCOMPLETE);
        m_model.Errors.Add(ERR_PULLEY_INCOMPLETE);
    }
}

// Order matters: the fields are read before the method decides which boxes are usable. They are
// written back before the completeness check and the calculation.
void CTorvanaDlg::RecalculatePulley()
{
    if (m_model.Calculation.Pulley != ESwitch::On)
        return;
    ReadFields();
    ApplyInputMethod();
    WriteFields();
    CheckPulleyComplete();
    Recalculate();
}

// Applies the outcome's enable steps in their listed order, then moves the focus if a control is
// named. The fields are written back afterwards.
void CTorvanaDlg::OnInputMethodClicked(int id)
{
    const CUserAction action(*this, id);
    ReadFields();
    const CPulleyInputOutcome outcome = ApplyPulleyInputBox(m_model.ActivePulley(), id);
    for (const CPulleyInputStep& step : outcome.Steps) {
        switch (step.Kind) {
        case CPulleyInputStep::Control:
            EnableControl(step.ControlId, step.Enable);
            break;
        case CPulleyInputStep::TeethGroup:
            EnableGroup(TeethFields, step.Enable);
            break;
        case CPulleyInputStep::DiameterGroup:
            EnableGroup(DiameterFields, step.Enable);
            break;
        }
    }
    if (outcome.Focus != 0)
        FocusControl(outcome.Focus);
    WriteFields();
    // The ratio box is left out of the completeness check, unlike the other input boxes.
    if (id != IDC_INPUT_RATIO)
        CheckPulleyComplete();
}

void CTorvanaDlg::OnDensityClicked(int wheel)
{
    const CUserAction action(*this,
                             FieldLabelId(wheel == 1 ? IDC_WHEEL1_DENSITY : IDC_WHEEL2_DENSITY));
    // The dialog gets the user pulley and the ball screw. Its result is not looked at: the fields
    // are written and the cycle recalculated however it closes.
    CDlgDensityChange dialog(m_model.UserPulley, m_model.BallScrew, wheel, this);
    dialog.exec();
    WriteFields();
    Recalculate();
}

void CTorvanaDlg::RefillMotorList()
{
    // The document chooses the list and its selection. OnMotorSelected runs even when the index is
    // unchanged, because the fill blocks the list's signals.
    const MotorListContent list = m_document.RefillMotors();
    FillMotorList(list);
    OnMotorSelected(list.Selected);
}

void CTorvanaDlg::FillMotorList(const MotorListContent& list)
{
    // Blocked so that clearing and adding items does not select a motor midway. A Selected of -1
    // leaves no current item.
    const QSignalBlocker blocker(m_motorList);
    m_motorList->clear();
    for (const std::string& name : list.Names)
        m_motorList->addItem(Latin1(name));
    m_motorList->setCurrentIndex(list.Selected);
}

void CTorvanaDlg::SyncDriveTrainWidgets()
{
    const CCalculationParameter& c = m_model.Calculation;
    const bool gear = c.Gearbox == ESwitch::On;
    const bool pulley = c.Pulley == ESwitch::On;
    // The field exchange leaves the switches alone while results are current;
    // they must show the records, or the next read would switch a stage off.
    SetChecked(IDC_GEAR_CHECK, gear);
    SetChecked(IDC_PULLEY_CHECK, pulley);
    SetChecked(IDC_BRAKE, c.CheckBrake != ESwitch::Off);
    EnableGroup(GearboxGroup, gear);
    EnableGroup(PulleyGroup, pulley);
    if (pulley)
        ApplyInputMethod();
    SetSpeedCaptions(gear);
    ShowControl(IDC_GEAR_OUTPUT_REVS, gear);
    ShowControl(IDC_GEAR_SPEED_LABEL, gear);
    ShowControl(IDC_PULLEY_OUTPUT_REVS, pulley);
    ShowControl(IDC_PULLEY_SPEED_LABEL, pulley);
    // The brake box is usable only for a motor whose brake rotor inertia is not zero.
    EnableControl(IDC_BRAKE, m_model.Motor.BrakeRotorInertia != 0);
}

void CTorvanaDlg::OnMotorSelected(int index)
{
    const CUserAction action(*this, IDC_MOTOR_LIST_LABEL);
    CCalculationParameter& c = m_model.Calculation;
    MotorData& m = m_model.Motor;
    // Results are marked stale and the motor as changed before the new one is taken, so that the
    // calculation below starts from the new motor.
    m_state.ResultsCurrent = false;
    m_motorChanged = true;
    // With nothing listed there is no motor: its values read 0 and the name
    // the project had stays for the next refill.
    const std::string name =
        index >= 0 ? m_motorList->itemText(index).toLatin1().toStdString() : std::string();
    const bool brakeVariant = SelectMotor(m_model, *IMotorManager::Instance(), name);
    WriteFields();
    EnableControl(IDC_BRAKE, brakeVariant);
    if (!brakeVariant)
        SetChecked(IDC_BRAKE, false);
    // Shows the brake rotor's inertia only when the motor has a brake variant and the brake check
    // is not off; otherwise the plain rotor inertia is shown.
    if (auto* inertia = qobject_cast<CEditNegativeNumbers*>(Control(IDC_ROTOR_INERTIA)))
        inertia->setText(QString::fromLatin1(FormatResult(
            brakeVariant && c.CheckBrake != ESwitch::Off ? m.BrakeRotorInertia : m.RotorInertia,
            DecimalMark())));
    Recalculate();
}

void CTorvanaDlg::OnVoltageClicked(int id)
{
    const CUserAction action(*this, id);
    CCalculationParameter& c = m_model.Calculation;
    // A box that is not in the supply table is ignored.
    const SSupplyVoltage* supply = FindSupplyVoltage(&SSupplyVoltage::BoxId, id);
    if (supply == nullptr)
        return;
    // A reference to the project's switch for this voltage, so every assignment below changes the
    // project.
    ESwitch& flag = SupplySwitch(c, supply->Voltage);
    bool otherChecked = false;
    for (int other : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
        if (other != id && IsChecked(other))
            otherChecked = true;
    // With another box checked, a set flag is cleared and its box unchecked; a clear flag is set
    // and its box checked. With no other box checked and the flag set, neither branch runs and the
    // box keeps its state.
    if (otherChecked && flag == ESwitch::On) {
        SetChecked(id, false);
        flag = ESwitch::Off;
    } else if (flag == ESwitch::Off) {
        SetChecked(id, true);
        flag = ESwitch::On;
    }
    // The last box can be unchecked. The flag follows the box before the
    // list is refilled, so that the list (empty then, and no motor) is the
    // one the saved project shows when it is opened again. The refill's own
    // field exchange must not check the box again.
    const bool state = IsChecked(id);
    flag = ToSwitch(state);
    if (!m_refillSuppressed)
        RefillMotorList();
    // The box and flag are set a second time because the refill's field exchange may have changed
    // them.
    SetChecked(id, state);
    flag = ToSwitch(state);
    Recalculate();
}

} // namespace Veltrano::Torvana
