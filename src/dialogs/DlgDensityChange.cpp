/*
 * Builds the material dialog from a table of controls and edits, by reference, one density and
 * name pair of the pulley or ball-screw record, chosen by the target given at construction.
 * WriteFields copies the record into the fields and sets radio and enabling from the name;
 * ChooseFixedMaterial writes aluminium or steel into the record at once; ReadFields, run by
 * accept, copies the typed density and name into the record. Enter never closes the dialog,
 * neither in keyPressEvent nor, through an event filter, on the default OK button; Alt+Enter
 * accepts.
 */
#include "dialogs/DlgDensityChange.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/Latin1Field.h"
#include "dialogs/FieldText.h"
#include "localisation/StringManager.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "resource/TextIds.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace Veltrano::Torvana {

namespace {

// Chooses the widget class in the constructor's loop, and whether ApplyTexts gives the control a
// text: edits get none.
enum class EKind
{
    Radio,
    Edit,
    Label
};

// One table row: the control id, its kind and its grid cell with column span.
struct SControl
{
    int Id;
    EKind Kind;
    int Row;
    int Column;
    int ColumnSpan;
};

// Tab order is table order.
constexpr std::array<SControl, 7> Controls{{
    {CDlgDensityChange::AluminiumId, EKind::Radio, 0, 0, 3},
    {CDlgDensityChange::SteelId, EKind::Radio, 1, 0, 3},
    {CDlgDensityChange::OtherMaterialId, EKind::Radio, 2, 0, 1},
    {CDlgDensityChange::NameFieldId, EKind::Edit, 2, 1, 2},
    {IDC_MATERIAL_DENSITY_LABEL, EKind::Label, 3, 0, 1},
    {CDlgDensityChange::DensityFieldId, EKind::Edit, 3, 1, 1},
    {IDC_MATERIAL_DENSITY_UNIT, EKind::Label, 3, 2, 1},
}};

// The name field has a tooltip; the density field has none.
constexpr std::array<int, 6> TooltipIds{
    CDlgDensityChange::AluminiumId, CDlgDensityChange::SteelId, CDlgDensityChange::OtherMaterialId,
    IDC_MATERIAL_DENSITY_LABEL,     IDC_MATERIAL_DENSITY_UNIT,  CDlgDensityChange::NameFieldId};

// Asked anew on each call, so ApplyTexts follows a language switch.
std::string CurrentLanguage()
{
    return IStringManager::Instance()->CurrentLanguage();
}

// Both the main Return key and the keypad Enter count.
bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

CDlgDensityChange::CDlgDensityChange(CPulleyParameter& pulley, CBallScrewParameter& ballScrew,
                                     int densityTarget, QWidget* parent)
    : QDialog(parent), m_pulley(pulley), m_ballScrew(ballScrew), m_target(densityTarget)
{
    SetControlId(this, DialogId);
    auto* grid = new QGridLayout(this);
    // The buttons are added under their control ids, so checkedId in ReadFields returns
    // AluminiumId, SteelId or OtherMaterialId.
    m_materials = new QButtonGroup(this);
    m_materials->setExclusive(true);

    for (const SControl& control : Controls) {
        QWidget* widget = nullptr;
        switch (control.Kind) {
        case EKind::Radio: {
            auto* radio = new QRadioButton(this);
            // Each radio joins the group that makes the three exclusive.
            m_materials->addButton(radio, control.Id);
            widget = radio;
            break;
        }
        case EKind::Edit: {
            auto* edit = new QLineEdit(this);
            // Room for a material's name or a density, however narrow the dialog.
            edit->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*edit));
            widget = edit;
            break;
        }
        case EKind::Label:
            widget = new QLabel(this);
            break;
        }
        // The id is set before the widgets are looked up below by FindControlAs.
        SetControlId(widget, control.Id);
        grid->addWidget(widget, control.Row, control.Column, 1, control.ColumnSpan);
    }
    m_aluminium = FindControlAs<QRadioButton>(this, AluminiumId);
    m_steel = FindControlAs<QRadioButton>(this, SteelId);
    m_other = FindControlAs<QRadioButton>(this, OtherMaterialId);
    m_name = FindControlAs<QLineEdit>(this, NameFieldId);
    // The material's name is stored in the project file.
    RefuseBeyondLatin1(m_name);
    m_density = FindControlAs<QLineEdit>(this, DensityFieldId);
    m_density->setAlignment(Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(m_ok, IDOK);
    m_cancel = new QPushButton(this);
    SetControlId(m_cancel, IDCANCEL);
    // Enter belongs to the focused field, never to a button: the dialog is
    // left with OK, Cancel, Escape or Alt+Enter only.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // OK stays the default button; the event filter and keyPressEvent keep Enter from pressing it.
    m_ok->setDefault(true);
    m_ok->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Aluminium and steel write the record on the click itself, not on OK.
    connect(m_aluminium, &QRadioButton::clicked, this,
            [this] { ChooseFixedMaterial(IDS_ALUMINIUM, AluminiumDensity); });
    connect(m_steel, &QRadioButton::clicked, this,
            [this] { ChooseFixedMaterial(DefaultMaterialTextId, SteelDensity); });
    // Other only enables the two fields; the record changes when ReadFields runs on OK.
    connect(m_other, &QRadioButton::clicked, this, [this] { EnableOwnMaterial(true); });
    connect(m_ok, &QPushButton::clicked, this, &CDlgDensityChange::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgDensityChange::reject);

    // WriteFields recomputes this from the same name straight after.
    m_material = MaterialOfName(TargetName());
    WriteFields();
    ApplyTexts();
}

CDlgDensityChange::EMaterial CDlgDensityChange::MaterialOfName(const std::string& name)
{
    // Exact comparison: "steel" or "STAHL" count as another material.
    if (name == "Steel" || name == "Stahl")
        return MaterialSteel;
    if (name == "Aluminium")
        return MaterialAluminium;
    return MaterialOther;
}

std::string& CDlgDensityChange::TargetName()
{
    // Any target other than the two wheels edits the ball screw.
    switch (m_target) {
    case DensityWheel1:
        return m_pulley.Wheel1DensityName;
    case DensityWheel2:
        return m_pulley.Wheel2DensityName;
    default:
        return m_ballScrew.DensityName;
    }
}

float& CDlgDensityChange::TargetDensity()
{
    switch (m_target) {
    case DensityWheel1:
        return m_pulley.Wheel1Density;
    case DensityWheel2:
        return m_pulley.Wheel2Density;
    default:
        return m_ballScrew.DensityValue;
    }
}

void CDlgDensityChange::EnableOwnMaterial(bool enable)
{
    m_name->setEnabled(enable);
    m_density->setEnabled(enable);
}

void CDlgDensityChange::WriteFields()
{
    // The name is remembered before the fields show it, for ReadFields to compare against later.
    m_nameBeforeExchange = TargetName();
    m_density->setText(FormatShortFloat(TargetDensity()));
    m_name->setText(QString::fromLatin1(TargetName()));
    m_material = MaterialOfName(m_nameBeforeExchange);
    EnableOwnMaterial(m_material == MaterialOther);
    const int radioIds[] = {AluminiumId, SteelId, OtherMaterialId};
    // radioIds is indexed by EMaterial, so its order must follow the enum's values 0, 1 and 2.
    m_materials->button(radioIds[m_material])->setChecked(true);
}

bool CDlgDensityChange::ReadFields()
{
    // Taken before the record's name is overwritten below.
    m_nameBeforeExchange = TargetName();
    double density = 0;
    // A negative density is refused like text that is no number; in both cases nothing is written
    // to the record.
    if (!ParseWholeNumber(m_density->text(), density) || density < 0) {
        ShowInvalidNumber(m_density);
        return false;
    }
    TargetDensity() = static_cast<float>(density);
    // The Latin-1 restriction on the name field keeps this conversion in step with what was typed.
    TargetName() = m_name->text().toLatin1().toStdString();
    // The enabling follows the name the exchange started from; the choice
    // itself is what the radio buttons say.
    m_material = MaterialOfName(m_nameBeforeExchange);
    EnableOwnMaterial(m_material == MaterialOther);
    // With no radio checked, checkedId is -1 and the default case makes it another material.
    switch (m_materials->checkedId()) {
    case AluminiumId:
        m_material = MaterialAluminium;
        break;
    case SteelId:
        m_material = MaterialSteel;
        break;
    default:
        m_material = MaterialOther;
        break;
    }
    return true;
}

void CDlgDensityChange::ChooseFixedMaterial(std::uint32_t nameTextId, float density)
{
    // The name stored is the window text in the current language, so the same click stores a
    // different name in another language.
    TargetName() = WindowText(CurrentLanguage(), nameTextId);
    TargetDensity() = density;
    WriteFields();
    // Whatever the name compares as, a fixed material is not typed in.
    EnableOwnMaterial(false);
}

void CDlgDensityChange::ApplyTexts()
{
    const std::string language = CurrentLanguage();
    const IStringManager& strings = *IStringManager::Instance();
    // The caption and every other text here come as Latin-1.
    setWindowTitle(QString::fromLatin1(WindowText(language, DialogId)));
    for (const SControl& control : Controls) {
        // Only radios and labels take a text from the table.
        if (control.Kind == EKind::Edit)
            continue;
        const QString text = QString::fromLatin1(strings.GetText(language, control.Id, false));
        // A label is tried first, then any button.
        if (auto* label = FindControlAs<QLabel>(this, control.Id))
            label->setText(text);
        else if (auto* button = FindControlAs<QAbstractButton>(this, control.Id))
            button->setText(text);
    }
    // OK keeps the fixed "OK" it got in the constructor.
    m_cancel->setText(QString::fromLatin1(WindowText(language, IDS_CANCEL)));
    for (int id : TooltipIds)
        if (QWidget* control = FindControl(this, id))
            control->setToolTip(QString::fromLatin1(TooltipText(language, id)));
}

void CDlgDensityChange::accept()
{
    // A density that is no number keeps the dialog open, with the message already shown.
    if (!ReadFields())
        return;
    QDialog::accept();
}

void CDlgDensityChange::keyPressEvent(QKeyEvent* event)
{
    // Plain Enter is swallowed; with Alt it accepts.
    if (IsEnter(event)) {
        if (event->modifiers() & Qt::AltModifier)
            accept();
        // Marked as handled so the key does not travel on to the parent.
        event->accept();
        return;
    }
    // Other keys, Escape among them, get the dialog's usual handling.
    QDialog::keyPressEvent(event);
}

bool CDlgDensityChange::eventFilter(QObject* watched, QEvent* event)
{
    // The default button would take a plain Enter for a click.
    if (watched == m_ok && event->type() == QEvent::KeyPress) {
        // The type check above makes this a key event.
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsEnter(key)) {
            // Sent to keyPressEvent so that Alt+Enter on a focused OK still accepts and plain
            // Enter does nothing; returning true keeps the key from OK.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Veltrano::Torvana
