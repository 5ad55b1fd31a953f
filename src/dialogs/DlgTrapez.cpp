/*
 * A dialog that edits one trapezoidal move, either by speed and acceleration or by ramp and motion
 * times, together with distance, rest time and a jerk share. Six number fields feed a solver that
 * holds the values and the chosen method; it checks, completes and rebuilds the values and queues
 * effects, which ApplyEffects turns into the error text, the OK state and a redisplay. A committed
 * field is checked, a field that loses focus with a change completes the set, and Enter completes
 * from the focused field and then checks the acceleration time. Accepting writes the move's phases
 * into the copied route and puts the jerk share on the phases whose speed changes.
 */
#include "dialogs/DlgTrapez.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/WindowTextService.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace Veltrano::Torvana {

namespace {

// One grid row: label, number field and unit, each found by its control id; the field id is also
// the key the solver's Set and Get use.
struct SFieldRow
{
    int Label;
    int Field;
    int Unit;
};

// Top to bottom as the dialog shows them.
constexpr std::array<SFieldRow, 6> FieldRows{{
    {IDC_TRAPEZ_ACCELERATION_LABEL, IDC_TRAPEZ_ACCELERATION, IDC_TRAPEZ_ACCELERATION_UNIT},
    {IDC_TRAPEZ_MAX_SPEED_LABEL, IDC_TRAPEZ_MAX_SPEED, IDC_TRAPEZ_MAX_SPEED_UNIT},
    {IDC_TRAPEZ_DISTANCE_LABEL, IDC_TRAPEZ_DISTANCE, IDC_TRAPEZ_DISTANCE_UNIT},
    {IDC_TRAPEZ_ACCEL_TIME_LABEL, IDC_TRAPEZ_ACCEL_TIME, IDC_TRAPEZ_ACCEL_TIME_UNIT},
    {IDC_TRAPEZ_MOTION_TIME_LABEL, IDC_TRAPEZ_MOTION_TIME, IDC_TRAPEZ_MOTION_TIME_UNIT},
    {IDC_TRAPEZ_REST_TIME_LABEL, IDC_TRAPEZ_REST_TIME, IDC_TRAPEZ_REST_TIME_UNIT},
}};

// Switched as a whole with the method.
constexpr std::array<int, 4> SpeedGroup{IDC_TRAPEZ_MAX_SPEED, IDC_TRAPEZ_MAX_SPEED_LABEL,
                                        IDC_TRAPEZ_ACCELERATION, IDC_TRAPEZ_ACCELERATION_LABEL};
// Enabled only with the Times method; EnableGroups turns each group on while the other is off, and
// it needs every one of these ids to exist.
constexpr std::array<int, 4> TimeGroup{IDC_TRAPEZ_ACCEL_TIME, IDC_TRAPEZ_ACCEL_TIME_LABEL,
                                       IDC_TRAPEZ_MOTION_TIME, IDC_TRAPEZ_MOTION_TIME_LABEL};

// Each of these controls gets the tooltip text stored under its own id; an id without a control is
// skipped.
constexpr std::array<int, 23> TooltipIds{
    IDC_TRAPEZ_ACCEL_TIME,     IDC_TRAPEZ_ACCEL_TIME_LABEL,   IDC_TRAPEZ_ACCEL_TIME_UNIT,
    IDC_TRAPEZ_MOTION_TIME,    IDC_TRAPEZ_MOTION_TIME_LABEL,  IDC_TRAPEZ_MOTION_TIME_UNIT,
    IDC_TRAPEZ_REST_TIME,      IDC_TRAPEZ_REST_TIME_LABEL,    IDC_TRAPEZ_REST_TIME_UNIT,
    IDC_TRAPEZ_DISTANCE,       IDC_TRAPEZ_DISTANCE_LABEL,     IDC_TRAPEZ_DISTANCE_UNIT,
    IDC_TRAPEZ_ACCELERATION,   IDC_TRAPEZ_ACCELERATION_LABEL, IDC_TRAPEZ_ACCELERATION_UNIT,
    IDC_TRAPEZ_MAX_SPEED,      IDC_TRAPEZ_MAX_SPEED_LABEL,    IDC_TRAPEZ_MAX_SPEED_UNIT,
    IDC_TRAPEZ_ENTER_DISTANCE, IDC_TRAPEZ_ENTER_TIME,         IDC_TRAPEZ_JERK,
    IDC_TRAPEZ_JERK_LABEL,     IDC_TRAPEZ_JERK_UNIT};

// Return on the main keyboard and Enter on the keypad count alike.
bool IsEnterKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// The solver starts from the given values, with the method derived from the calculation's input
// method.
CDlgTrapez::CDlgTrapez(const CCalculationParameter& calculation,
                       const std::vector<CRouteParameter>& phases, std::size_t phaseIndex,
                       const TrapezValues& values, QWidget* parent)
    : QDialog(parent), m_calculation(calculation), m_phases(phases), m_phaseIndex(phaseIndex),
      m_solver(values, TrapezMethodOf(calculation.Method))
{
    SetControlId(this, DialogId);
    CWindowTextService::MarkAsDialog(this);
    BuildLayout();

    // BuildLayout must come first, because the tooltips, the groups and the fields are all found
    // through the control ids it sets.
    m_enterFlag = false;
    for (int id : TooltipIds)
        if (QWidget* control = FindControl(this, id))
            control->setToolTip(CWindowTextService::TooltipText(unsigned(id)));
    EnableGroups();
    const TrapezValues& v = m_solver.Values();
    // Without max speed, acceleration and distance there is nothing to accept yet, so OK starts
    // disabled.
    if (v.MaxSpeed == 0 || v.Acceleration == 0 || v.Distance == 0)
        m_ok->setEnabled(false);
    WriteFields();
    // The jerk share is not among the solver's values; it starts at 0 until SetJerkPercent is
    // called.
    m_jerk->SetNumber(0);
    CWindowTextService::Instance().Register(this);
    ApplyTexts();
    // Every key of the dialog passes here first, for the Enter handling.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Pairs with the Register call in the constructor.
CDlgTrapez::~CDlgTrapez()
{
    CWindowTextService::Instance().Unregister(this);
}

void CDlgTrapez::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* methods = new QButtonGroup(this);
    m_speedMethod = new QRadioButton(this);
    SetControlId(m_speedMethod, IDC_TRAPEZ_ENTER_TIME);
    m_timeMethod = new QRadioButton(this);
    SetControlId(m_timeMethod, IDC_TRAPEZ_ENTER_DISTANCE);
    // An exclusive group, so only one method can be checked at a time.
    methods->addButton(m_speedMethod, 0);
    methods->addButton(m_timeMethod, 1);
    layout->addWidget(m_speedMethod);
    layout->addWidget(m_timeMethod);
    connect(m_speedMethod, &QRadioButton::clicked, this,
            [this] { SelectMethod(ETrapezMethod::SpeedAndAcceleration); });
    connect(m_timeMethod, &QRadioButton::clicked, this,
            [this] { SelectMethod(ETrapezMethod::Times); });

    auto* grid = new QGridLayout;
    int row = 0;
    for (const SFieldRow& r : FieldRows) {
        auto* label = new QLabel(this);
        SetControlId(label, r.Label);
        auto* field = new CEditNegativeNumbers(false, this);
        SetControlId(field, r.Field);
        field->SetOwner(this);
        field->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*field));
        connect(field, &CEditNegativeNumbers::FocusLost, this, &CDlgTrapez::OnFocusLost);
        // m_fields holds only the six rows in FieldRows order; the jerk field is never added, so
        // Field, ReadFields and WriteFields never touch it.
        m_fields.push_back(field);
        auto* unit = new QLabel(this);
        SetControlId(unit, r.Unit);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
    // The jerk share below the move: the solver neither reads nor completes it.
    auto* jerkLabel = new QLabel(this);
    SetControlId(jerkLabel, IDC_TRAPEZ_JERK_LABEL);
    m_jerk = new CEditNegativeNumbers(false, this);
    SetControlId(m_jerk, IDC_TRAPEZ_JERK);
    m_jerk->SetPercent(true);
    m_jerk->SetOwner(this);
    m_jerk->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*m_jerk));
    auto* jerkUnit = new QLabel(this);
    SetControlId(jerkUnit, IDC_TRAPEZ_JERK_UNIT);
    grid->addWidget(jerkLabel, row, 0);
    grid->addWidget(m_jerk, row, 1);
    grid->addWidget(jerkUnit, row, 2);
    // The field column takes the extra width when the dialog grows.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_error = new QLabel(this);
    SetControlId(m_error, IDC_TRAPEZ_ERROR);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    // Hidden until a ShowError effect sets its text.
    m_error->hide();
    layout->addWidget(m_error);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(m_ok, IDOK);
    // Enter never reaches the default button, because keyPressEvent accepts it first; OK is
    // pressed only when it has the focus.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    SetControlId(m_cancel, IDCANCEL);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CDlgTrapez::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgTrapez::reject);

    (m_solver.Method() == ETrapezMethod::SpeedAndAcceleration ? m_speedMethod : m_timeMethod)
        ->setChecked(true);
    setSizeGripEnabled(true);
}

void CDlgTrapez::ApplyTexts()
{
    setWindowTitle(CWindowTextService::WindowText(unsigned(DialogId)));
    m_cancel->setText(CWindowTextService::WindowText(IDS_CANCEL));
}

// A linear search over the six fields; it returns nullptr for any other id, the jerk field's
// included.
CEditNegativeNumbers* CDlgTrapez::Field(int id) const
{
    for (CEditNegativeNumbers* field : m_fields)
        if (field->GetControlId() == id)
            return field;
    return nullptr;
}

// Every field's number goes into the solver, then the method from the radio buttons, and the
// calculation's input method follows that method.
void CDlgTrapez::ReadFields()
{
    for (CEditNegativeNumbers* field : m_fields)
        m_solver.Set(field->GetControlId(), float(field->GetNumber()));
    m_solver.SetMethod(m_timeMethod->isChecked() ? ETrapezMethod::Times
                                                 : ETrapezMethod::SpeedAndAcceleration);
    m_calculation.Method = InputMethodOf(m_solver.Method());
}

// Overwrites all six fields from the solver, so typing that was not read first is lost.
void CDlgTrapez::WriteFields()
{
    for (CEditNegativeNumbers* field : m_fields)
        field->SetNumber(m_solver.Get(field->GetControlId()));
}

// Follows the solver's method, not the radio buttons, so SetMethod must come before this call.
void CDlgTrapez::EnableGroups()
{
    const bool speedMethod = m_solver.Method() == ETrapezMethod::SpeedAndAcceleration;
    for (int id : SpeedGroup)
        FindControl(this, id)->setEnabled(speedMethod);
    for (int id : TimeGroup)
        FindControl(this, id)->setEnabled(!speedMethod);
}

// Focus moves to the first field of the group that was just enabled, and the fields are redrawn
// from the solver's values.
void CDlgTrapez::SelectMethod(ETrapezMethod method)
{
    m_error->hide();
    m_solver.SetMethod(method);
    m_calculation.Method = InputMethodOf(method);
    EnableGroups();
    Field(method == ETrapezMethod::SpeedAndAcceleration ? IDC_TRAPEZ_ACCELERATION
                                                        : IDC_TRAPEZ_ACCEL_TIME)
        ->setFocus(Qt::OtherFocusReason);
    WriteFields();
}

void CDlgTrapez::ApplyEffects()
{
    // TakeEffects hands over the queued effects in their order, so a later effect overrides an
    // earlier one; for example, ShowError followed by EnableOk leaves OK enabled.
    for (const TrapezEffect& effect : m_solver.TakeEffects()) {
        switch (effect.kind) {
        case TrapezEffect::Kind::ShowError:
            m_ok->setEnabled(false);
            m_error->setText(CWindowTextService::WindowText(unsigned(effect.textId)));
            m_error->show();
            // A focusField of 0, or an id that is not one of the six fields, leaves the focus
            // where it is.
            if (effect.focusField != 0)
                if (CEditNegativeNumbers* field = Field(effect.focusField))
                    field->setFocus(Qt::OtherFocusReason);
            break;
        case TrapezEffect::Kind::HideError:
            m_error->hide();
            break;
        case TrapezEffect::Kind::EnableOk:
            m_ok->setEnabled(true);
            break;
        case TrapezEffect::Kind::DisableOk:
            m_ok->setEnabled(false);
            break;
        case TrapezEffect::Kind::Redisplay:
            WriteFields();
            break;
        }
    }
}

void CDlgTrapez::OnNumberCommitted(CEditNegativeNumbers* edit, int controlId)
{
    // The jerk share is only reformatted; the solver is never told about it.
    if (edit == m_jerk) {
        // Shown as the other fields show their numbers, a comma typed or not.
        m_jerk->SetNumber(m_jerk->GetNumber());
        return;
    }
    // A field whose text was not changed by the user triggers no check.
    if (!edit->isModified())
        return;
    // The comma is replaced before ReadFields, so GetNumber and ParseNumber read the text as a
    // number.
    ReplaceDecimalComma(*edit);
    ReadFields();
    // The field's own value is what was typed, even before the field took it.
    m_solver.Set(controlId, float(edit->ParseNumber()));
    m_solver.CheckField(controlId);
    ApplyEffects();
}

// Only a field that reports a change completes the set; leaving a field unchanged computes
// nothing.
void CDlgTrapez::OnFocusLost(int controlId)
{
    CEditNegativeNumbers* field = Field(controlId);
    if (!field || !field->IsChanged())
        return;
    m_solver.Complete();
    ApplyEffects();
}

// The return value is always false, so the key still reaches the focused widget and then
// keyPressEvent.
bool CDlgTrapez::HandleEnter(QObject* target)
{
    const TrapezValues& v = m_solver.Values();
    // These are the solver's values from before this key was read; OK is disabled if any of the
    // five is zero, and an EnableOk effect later in this call can turn it back on.
    if (v.MaxSpeed == 0 || v.Acceleration == 0 || v.MotionTime == 0 || v.Distance == 0 ||
        v.AccelTime == 0)
        m_ok->setEnabled(false);
    m_enterFlag = true;
    ReadFields();
    // The key goes to the focused control, which need not be the
    // application's focus widget while the dialog is not yet active.
    QObject* focus = target;
    if (focus == m_ok)
        return false; // OK is pressed by the normal key handling
    // A field whose text is no number has told the user so; nothing is
    // computed from it.
    if (auto* field = qobject_cast<CEditNegativeNumbers*>(focus);
        field && Field(field->GetControlId()) == field) {
        if (!field->AcceptedNumber())
            return false;
        // The typed text takes precedence over the value that ReadFields took from the field.
        m_solver.Set(field->GetControlId(), float(field->ParseNumber()));
        m_solver.Complete();
        ApplyEffects();
    }
    // Runs on every Enter, even when the focus is not in a number field; the fields are redrawn
    // only when the check reports an error.
    const bool error = m_solver.CheckAccelerationTime(IDC_TRAPEZ_DISTANCE);
    ApplyEffects();
    if (error)
        WriteFields();
    return false;
}

// Installed on every child, so each key press passes here before the widget handles it; the result
// of HandleEnter is ignored.
bool CDlgTrapez::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnterKey(key)) {
            HandleEnter(watched);
        } else {
            // Any key other than Enter clears the flag that the last key was Enter.
            m_enterFlag = false;
            // The field keeps Escape from the dialog; here it takes the typing back.
            if (key->key() == Qt::Key_Escape)
                if (auto* field = qobject_cast<CEditNegativeNumbers*>(watched);
                    field && Field(field->GetControlId()) == field) {
                    field->RevertNumber();
                    return true;
                }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter is always accepted here, so QDialog never presses the default button on its own; Escape
// rejects even when OK is disabled.
void CDlgTrapez::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (IsEnterKey(event)) {
        // Enter presses OK only where OK has the focus; in a field it completes.
        if (focus == m_ok && m_ok->isEnabled())
            m_ok->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDlgTrapez::SetJerkPercent(float percent)
{
    m_jerk->SetNumber(percent);
}

float CDlgTrapez::GetJerkPercent() const
{
    return float(m_jerk->GetNumber());
}

void CDlgTrapez::accept()
{
    // The phases are built from the solver's values as they stand, before the final ReadFields.
    m_solver.BuildPhases(m_phases, m_phaseIndex);
    // The move's phases come first; of them, the two whose speed changes are
    // the ramps. Constant speed and rest have no acceleration to shape.
    const std::size_t built =
        std::min(m_phases.size(), std::size_t(std::max(m_solver.TrapezPhaseCount(), 0)));
    for (std::size_t i = 0; i < built; ++i) {
        CRouteParameter& phase = m_phases[i];
        // A ramp from 0 to 1000 gets the jerk share, while a constant phase whose MaxSpeed equals
        // its PreviousSpeed gets 0.
        phase.JerkPercent = phase.MaxSpeed != phase.PreviousSpeed ? GetJerkPercent() : 0.0f;
    }
    // This updates the calculation's input method from the radio buttons after the phases are
    // written.
    ReadFields();
    QDialog::accept();
}

} // namespace Veltrano::Torvana
