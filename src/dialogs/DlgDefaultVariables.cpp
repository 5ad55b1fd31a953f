/*
 * Builds the default-values dialog, loads efficiency and friction as text from the settings store,
 * and repairs either one to its factory value (90 and 0.3) when it is out of range or unreadable,
 * writing the repair to the store at once. Each field reports a commit through OnNumberCommitted,
 * which reads both fields into the working copy m_calculation, enables OK only for an efficiency
 * in (0, 100] and a friction in [0, 1], and rewrites the fields in the short format. accept reads
 * the fields and writes both values with three decimals; reject restores the opening values and
 * the texts the store held at opening, repaired or not.
 */
#include "dialogs/DlgDefaultVariables.h"

#include "controls/ControlId.h"
#include "controls/WindowTextService.h"
#include "dialogs/FieldText.h"
#include "resource/TextIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace Veltrano::Torvana {

namespace {

// Controls that get a tooltip in ApplyTexts; an id with no control in the dialog is skipped there.
constexpr int TooltipIds[] = {IDC_DEFAULT_EFFICIENCY,   IDC_DEFAULT_EFFICIENCY_LABEL,
                              IDC_DEFAULT_FRICTION,     IDC_DEFAULT_FRICTION_LABEL,
                              IDC_SET_DEFAULTS,         IDC_DEFAULT_EFFICIENCY_UNIT,
                              IDC_DEFAULT_FRICTION_UNIT};

// Used by Set Defaults and to repair stored values that are missing, unreadable or out of range.
constexpr float FactoryEfficiency = 90.0f;
constexpr float FactoryFriction = 0.3f;

// The C library's "%lf" scanning: a leading number, whatever follows it.
bool ScanNumber(const QString& text, float& value)
{
    // The one rule of every field: a text that only begins with a number
    // ("2o") is no number, whatever a prefix parse would make of it.
    double number = 0;
    // On failure value is left as it was, so the record keeps its last good number.
    if (!ParseWholeNumber(text, number))
        return false;
    // The parse is double; the record holds float, so digits beyond float precision are lost.
    value = float(number);
    return true;
}

} // namespace

CDlgDefaultVariables::CDlgDefaultVariables(const CCalculationParameter& calculation,
                                           ISettingsStore& settings, QWidget* parent)
    : QDialog(parent), m_calculation(calculation), m_settings(settings)
{
    SetControlId(this, DialogId);
    auto* grid = new QGridLayout(this);
    // Labels take a grid cell of their own; the edits always go in column 1, the one that
    // stretches.
    auto addLabel = [this, grid](int id, int row, int column) {
        auto* label = new QLabel(this);
        SetControlId(label, id);
        grid->addWidget(label, row, column);
    };
    auto addEdit = [this, grid](int id, int row) {
        auto* edit = new CEditNegativeNumbers(false, this);
        SetControlId(edit, id);
        edit->setAlignment(Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    addLabel(IDC_DEFAULT_EFFICIENCY_LABEL, 0, 0);
    m_efficiency = addEdit(IDC_DEFAULT_EFFICIENCY, 0);
    addLabel(IDC_DEFAULT_EFFICIENCY_UNIT, 0, 2);
    addLabel(IDC_DEFAULT_FRICTION_LABEL, 1, 0);
    m_friction = addEdit(IDC_DEFAULT_FRICTION, 1);
    addLabel(IDC_DEFAULT_FRICTION_UNIT, 1, 2);

    auto* setDefaults = new QPushButton(this);
    SetControlId(setDefaults, IDC_SET_DEFAULTS);
    // The OK text is fixed, not taken from the language; ApplyTexts sets it to "OK" again after
    // the service has texted the dialog.
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(m_ok, IDOK);
    m_cancel = new QPushButton(this);
    SetControlId(m_cancel, IDCANCEL);
    // Enter commits the field it is typed in and never presses a button.
    for (QPushButton* button : {setDefaults, m_ok, m_cancel})
        button->setAutoDefault(false);
    // A click on Cancel leaves the focus where it is: a value typed just
    // before is neither committed nor checked.
    m_cancel->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setDefaults);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // Set Defaults changes only the working copy and the fields; the store is written on OK, and
    // Cancel still restores the opening values.
    connect(setDefaults, &QPushButton::clicked, this, [this] {
        m_calculation.DefaultEfficiency = FactoryEfficiency;
        m_calculation.DefaultFrictionCoeff = FactoryFriction;
        m_ok->setEnabled(true);
        WriteFields();
    });
    connect(m_ok, &QPushButton::clicked, this, &CDlgDefaultVariables::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgDefaultVariables::reject);

    // Both texts are kept as read so that reject can write back exactly what was found.
    m_efficiencyText = m_settings.Read(EfficiencySetting);
    m_frictionText = m_settings.Read(FrictionSetting);
    // atof gives 0 for text with no leading number; an efficiency of 0 fails the range test below
    // anyway, but a friction of 0 is in range, hence the extra test.
    const float efficiency = float(std::atof(m_efficiencyText.c_str()));
    const float friction = float(std::atof(m_frictionText.c_str()));
    // atof reads 0 from anything; a friction of 0 must be written as one.
    const bool frictionUnreadable =
        friction == 0.0f && (m_frictionText.empty() || m_frictionText[0] != '0');

    m_calculation.DefaultEfficiency = efficiency;
    // For example a stored "120" is out of range: the text becomes "90.00", is written back to the
    // store, and both the working value and the opening value become 90.
    if (efficiency > 0.0f && efficiency <= 100.0f && !m_efficiencyText.empty()) {
        m_efficiencyAtOpening = efficiency;
    } else {
        m_efficiencyText = "90.00";
        m_settings.Write(EfficiencySetting, m_efficiencyText);
        m_calculation.DefaultEfficiency = m_efficiencyAtOpening = FactoryEfficiency;
    }
    m_calculation.DefaultFrictionCoeff = friction;
    // Same pattern as the efficiency: the value assigned above is overwritten by the factory value
    // when any test fails.
    if (friction >= 0.0f && friction <= 1.0f && !m_frictionText.empty() && !frictionUnreadable) {
        m_frictionAtOpening = friction;
    } else {
        m_frictionText = "0.30";
        m_settings.Write(FrictionSetting, m_frictionText);
        m_calculation.DefaultFrictionCoeff = m_frictionAtOpening = FactoryFriction;
    }

    // Makes this dialog the fields' IEditNotify, so their commits arrive in OnNumberCommitted.
    m_efficiency->SetOwner(this);
    m_friction->SetOwner(this);
    WriteFields();
    ApplyTexts();
    // Marked as a window of its own and registered for language switches; the destructor
    // unregisters it.
    CWindowTextService::MarkAsDialog(this);
    CWindowTextService::Instance().Register(this);
}

CDlgDefaultVariables::~CDlgDefaultVariables()
{
    CWindowTextService::Instance().Unregister(this);
}

void CDlgDefaultVariables::ApplyTexts()
{
    // The service texts every control first; the lines after it override the caption, OK, Cancel
    // and the tooltips.
    CWindowTextService::Instance().ApplyToDialog(this);
    setWindowTitle(CWindowTextService::WindowText(DialogId));
    m_ok->setText(QStringLiteral("OK"));
    m_cancel->setText(CWindowTextService::WindowText(IDS_CANCEL));
    for (int id : TooltipIds)
        if (QWidget* control = FindControl(this, id))
            control->setToolTip(CWindowTextService::TooltipText(unsigned(id)));
}

void CDlgDefaultVariables::WriteFields()
{
    m_efficiency->setText(FormatShortFloat(m_calculation.DefaultEfficiency));
    m_friction->setText(FormatShortFloat(m_calculation.DefaultFrictionCoeff));
}

bool CDlgDefaultVariables::ReadFields(bool later)
{
    // Efficiency is read before friction; the loop stops at the first field that fails, so a bad
    // friction leaves a newly read efficiency in place.
    for (auto [field, value] : {std::pair{m_efficiency, &m_calculation.DefaultEfficiency},
                                {m_friction, &m_calculation.DefaultFrictionCoeff}}) {
        if (!ScanNumber(field->text(), *value)) {
            // A commit arrives while a field is losing the focus, so the message has to wait until
            // that event is done.
            if (later)
                ShowInvalidNumberLater(field);
            else
                ShowInvalidNumber(field);
            return false;
        }
    }
    return true;
}

void CDlgDefaultVariables::UpdateOk()
{
    const float e = m_calculation.DefaultEfficiency;
    const float f = m_calculation.DefaultFrictionCoeff;
    // Works on whatever ReadFields last stored, so a refused text leaves the button as the last
    // good values set it.
    m_ok->setEnabled(e > 0.0f && e <= 100.0f && f >= 0.0f && f <= 1.0f);
}

void CDlgDefaultVariables::OnNumberCommitted(CEditNegativeNumbers* edit, int controlId)
{
    // Commits from other controls are ignored.
    if (controlId != IDC_DEFAULT_EFFICIENCY && controlId != IDC_DEFAULT_FRICTION)
        return;
    // Runs on the field's text before ReadFields scans it.
    ReplaceDecimalComma(*edit);
    ReadFields(true);
    UpdateOk();
    // Both fields are rewritten from the record, so a refused text is replaced by the last value
    // read and an accepted one by its short form.
    WriteFields();
}

void CDlgDefaultVariables::StoreSettings()
{
    char buffer[64];
    // Three decimals, so a friction of 0.3 is stored as "0.300".
    std::snprintf(buffer, sizeof buffer, "%.3f", double(m_calculation.DefaultEfficiency));
    m_settings.Write(EfficiencySetting, buffer);
    std::snprintf(buffer, sizeof buffer, "%.3f", double(m_calculation.DefaultFrictionCoeff));
    m_settings.Write(FrictionSetting, buffer);
}

void CDlgDefaultVariables::accept()
{
    // An open field is read here as well, since a click on OK may come without a commit.
    const bool read = ReadFields();
    if (read)
        QDialog::accept();
    StoreSettings();
}

void CDlgDefaultVariables::reject()
{
    // Restores the values found at opening, after any repair the constructor made, and writes the
    // texts read at that time back to the store.
    m_calculation.DefaultEfficiency = m_efficiencyAtOpening;
    m_calculation.DefaultFrictionCoeff = m_frictionAtOpening;
    m_settings.Write(EfficiencySetting, m_efficiencyText);
    m_settings.Write(FrictionSetting, m_frictionText);
    QDialog::reject();
}

} // namespace Veltrano::Torvana
