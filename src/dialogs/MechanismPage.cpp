#include "dialogs/MechanismPage.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/Messages.h"
#include "controls/StaticTransparentBitmap.h"
#include "dialogs/FieldText.h"
#include "engine/ErrorList.h"
#include "localisation/StringManager.h"
#include "records/CalculationParameter.h"
#include "resource/ControlIds.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace Veltrano::Torvana {

namespace {

// The pages take pi as 3.14 when they convert angles, unlike the engine.
constexpr double PagePi = 3.14;

QString LanguageText(std::uint32_t id)
{
    const IStringManager& strings = *IStringManager::Instance();
    return QString::fromLatin1(strings.GetText(strings.CurrentLanguage(), id, false));
}

QString LanguageTooltip(std::uint32_t id)
{
    const IStringManager& strings = *IStringManager::Instance();
    return QString::fromLatin1(TooltipText(strings, strings.CurrentLanguage(), id));
}

} // namespace

QString AngleText(float radians)
{
    return QString::asprintf("%.0f", static_cast<double>(radians) * 180.0 / PagePi);
}

float AngleFromDegrees(double degrees)
{
    return static_cast<float>(degrees / 180.0 * PagePi);
}

CDlgMechanismPage::CDlgMechanismPage(const SPageLayout& layout, std::span<const SPageField> fields,
                                     const SPageContext& context, QWidget* owner, QWidget* parent)
    : QWidget(parent ? parent : owner), m_context(context), m_layout(layout),
      m_fields(fields.begin(), fields.end()), m_owner(owner)
{
    SetControlId(this, layout.DialogId);

    // The picture must stay the first child: the numeric fields' Tab handling
    // recognises the end of the page by it, and it takes no focus.
    m_picture = new CStaticTransparentBitmap(this);
    SetControlId(m_picture, layout.PictureId);
    m_picture->setFocusPolicy(Qt::NoFocus);
    // The picture stands in the group, so its transparent parts show the group
    // colour like the labels around it.
    QPalette picturePalette = m_picture->palette();
    picturePalette.setColor(QPalette::Window, QColor::fromRgb(GroupColour));
    m_picture->setPalette(picturePalette);

    // Every control is a direct child of the page, the group box included, so
    // that a text service walking a page's children by id finds them all; the
    // group box is laid out behind the field grid instead of around it.
    m_group = new QGroupBox(this);
    SetControlId(m_group, layout.GroupId);
    m_textControls.emplace_back(m_group);

    auto* outer = new QGridLayout(this);
    // Room for the group colour, which reaches 3 pixels beyond the group box.
    outer->setContentsMargins(4, 2, 4, 4);
    outer->addWidget(m_group, 0, 0);
    m_grid = new QGridLayout;
    outer->addLayout(m_grid, 0, 0);
    UpdateGroupMargins();

    m_grid->addWidget(m_picture, 0, 0, 1, 3, Qt::AlignHCenter);
    m_grid->setColumnStretch(0, 1);
    m_grid->setHorizontalSpacing(6);
    // Rows as close as the main window's, so that the tallest page keeps its
    // picture whole beside the drive-train groups.
    m_grid->setVerticalSpacing(2);

    int editWidth = 0;
    int row = 1;
    for (const SPageField& field : m_fields) {
        QLabel* label = AddLabel(field.LabelId);
        m_grid->addWidget(label, row, 0);

        auto* edit = new CEditNegativeNumbers(false, this);
        SetControlId(edit, field.EditId);
        edit->SetOwner(this);
        edit->setAlignment(Qt::AlignRight);
        edit->SetCounts(field.Counts);
        if (editWidth == 0)
            editWidth = CEditNegativeNumbers::NumberWidth(*edit);
        edit->setMinimumWidth(editWidth);
        edit->setMaximumWidth(editWidth + editWidth / 2);
        edit->installEventFilter(this);
        if (field.Disabled) {
            edit->setReadOnly(true);
            edit->setEnabled(false);
        }
        m_edits.push_back(edit);
        m_tooltipControls.emplace_back(edit);
        m_grid->addWidget(edit, row, 1);

        if (field.UnitId != NoControlId)
            m_grid->addWidget(AddLabel(field.UnitId), row, 2);
        ++row;
    }
}

CDlgMechanismPage::~CDlgMechanismPage()
{
    // A field losing the focus while the page goes away must not call back
    // into a half-destroyed page.
    for (CEditNegativeNumbers* edit : m_edits)
        edit->SetOwner(nullptr);
}

QLabel* CDlgMechanismPage::AddLabel(int controlId)
{
    auto* label = new QLabel(this);
    SetControlId(label, controlId);
    m_textControls.emplace_back(label);
    m_tooltipControls.emplace_back(label);
    return label;
}

void CDlgMechanismPage::AddTextControl(QWidget* control, bool tooltip)
{
    m_textControls.emplace_back(control);
    if (tooltip)
        m_tooltipControls.emplace_back(control);
}

void CDlgMechanismPage::AddTooltipControl(QWidget* control)
{
    m_tooltipControls.emplace_back(control);
}

int CDlgMechanismPage::GetNextFreeRow() const
{
    return m_grid->rowCount();
}

void CDlgMechanismPage::FinishOpening()
{
    // A taller page keeps its rows together below the picture.
    m_grid->setRowStretch(m_grid->rowCount(), 1);
    m_picture->LoadPicture(m_layout.BitmapId, CStaticTransparentBitmap::DefaultTransparent);
    // A picture is drawn whole or not at all.
    m_picture->setMinimumSize(m_picture->sizeHint());
    ApplyTexts();
}

int CDlgMechanismPage::LabelIdOf(int editId) const
{
    for (const SPageField& field : m_fields)
        if (field.EditId == editId)
            return field.LabelId;
    return 0;
}

CEditNegativeNumbers* CDlgMechanismPage::GetNumericEdit(int controlId) const
{
    for (CEditNegativeNumbers* edit : m_edits)
        if (edit->GetControlId() == controlId)
            return edit;
    return nullptr;
}

QRect CDlgMechanismPage::GetGroupRect() const
{
    return m_group->geometry();
}

const SPageField* CDlgMechanismPage::FindField(int editId) const
{
    const auto it = std::find_if(m_fields.begin(), m_fields.end(),
                                 [editId](const SPageField& f) { return f.EditId == editId; });
    return it == m_fields.end() ? nullptr : &*it;
}

void CDlgMechanismPage::WriteFields()
{
    for (const SPageField& field : m_fields) {
        if (field.Rule == EFieldRule::Angle) {
            if (CEditNegativeNumbers* edit = GetNumericEdit(field.EditId)) {
                edit->setText(AngleText(FieldValue(field.EditId)));
                ClearInvalidMark(*edit);
            }
        } else {
            ExchangeNumber(this, field.EditId, FieldValue(field.EditId), EExchange::WriteFields);
        }
    }
    WriteExtraFields();
}

bool CDlgMechanismPage::ReadFields()
{
    // Angles are read from the text on screen, so they are checked before
    // anything is stored: a field that is not a number leaves the record whole.
    // A field still showing the record's angle keeps it: whole degrees back to
    // radians would not give the stored value again, and merely reading the
    // page would change the project.
    std::vector<std::pair<int, double>> degrees;
    for (const SPageField& field : m_fields) {
        if (field.Rule != EFieldRule::Angle)
            continue;
        CEditNegativeNumbers* edit = GetNumericEdit(field.EditId);
        // A text the field refused is marked there already, and a field that
        // still shows the stored angle was not edited: the record keeps its
        // angle either way, and the rest of the page is read as usual.
        if (IsMarkedInvalid(*edit) || edit->text() == AngleText(FieldValue(field.EditId)))
            continue;
        double value = 0;
        if (!ParseWholeNumber(edit->text(), value)) {
            ShowInvalidNumberLater(edit);
            return false;
        }
        degrees.emplace_back(field.EditId, value);
    }
    if (!ReadExtraFields())
        return false;

    for (const SPageField& field : m_fields)
        if (field.Rule != EFieldRule::Angle)
            ExchangeNumber(this, field.EditId, FieldValue(field.EditId), EExchange::ReadFields);
    for (const auto& [editId, value] : degrees)
        FieldValue(editId) = AngleFromDegrees(value);
    return true;
}

void CDlgMechanismPage::ApplyBrakeRule()
{
    auto* box = qobject_cast<QAbstractButton*>(FindControl(m_owner, IDC_BRAKE));
    // Disabled means disabled by the window's own rules, not because a modal
    // dialog happens to block the whole window.
    if (!box || !box->isEnabledTo(box->window()))
        return;
    CCalculationParameter& calc = m_context.Calculation;
    calc.CheckBrake = ToSwitch(RecordAngle() != 0.0f);
    // Only the check mark follows; the box's click handler is for the user.
    const QSignalBlocker blocker(box);
    box->setChecked(calc.CheckBrake != ESwitch::Off);
}

void CDlgMechanismPage::OnNumberCommitted(CEditNegativeNumbers* edit, int controlId)
{
    const SPageField* field = FindField(controlId);
    // A commit inside a commit comes from a focus change that the first one
    // caused; the first one writes all fields when it is done.
    if (!field || m_committing)
        return;
    const QScopedValueRollback<bool> guard(m_committing, true);

    CCalculationParameter& calc = m_context.Calculation;
    CErrorList& errors = m_context.Errors;
    m_context.Window.SuspendCalculation = false;
    m_context.Window.ResultsCurrent = false;

    ReplaceDecimalComma(*edit);
    float& value = FieldValue(controlId);
    const float before = value;
    ReadFields();

    switch (field->Rule) {
    case EFieldRule::NotNegative:
        if (value < 0.0f) {
            value = before;
            WriteFields();
            return;
        }
        PublishPage();
        return;

    case EFieldRule::Friction:
        if (value < 0.0f || value > 1.0f) {
            value = calc.DefaultFrictionCoeff;
            errors.Add(ERR_FRICTION_REPLACED);
            calc.FrictionInvalid = true;
            FocusBack(edit);
        } else {
            errors.Remove(ERR_FRICTION_REPLACED);
            calc.FrictionInvalid = false;
        }
        CalculationStep();
        return;

    case EFieldRule::Efficiency:
        if (value <= 0.0f || value > 100.0f) {
            value = calc.DefaultEfficiency;
            WriteFields();
            errors.Add(ERR_EFFICIENCY_REPLACED);
            calc.EfficiencyInvalid = true;
            FocusBack(edit);
        } else {
            errors.Remove(ERR_EFFICIENCY_REPLACED);
            calc.EfficiencyInvalid = false;
        }
        CalculationStep();
        return;

    case EFieldRule::Angle:
        if (value < 0.0f || value > MaxAngle) {
            value = 0.0f;
            errors.Add(ERR_ANGLE_REPLACED);
            calc.AngleInvalid = true;
            FocusBack(edit);
        } else {
            errors.Remove(ERR_ANGLE_REPLACED);
            calc.AngleInvalid = false;
        }
        {
            const ESwitch brakeBefore = calc.CheckBrake;
            CalculationStep();
            AfterAngleCommitted();
            // The brake rule runs after the window has evaluated the change;
            // a brake it switched must reach the window's figures too.
            if (calc.CheckBrake != brakeBefore)
                SendPageChanged();
        }
        return;
    }
}

void CDlgMechanismPage::PublishPage()
{
    ReadFields();
    CCalculationParameter& calc = m_context.Calculation;
    calc.MaxBeltSpeed = 0.0f;
    calc.MaxBeltForce = 0.0f;
    if (DiffersFromPublished()) {
        SendPageChanged();
        TakePublishedCopy();
    }
    CalculationStep();
}

void CDlgMechanismPage::CalculationStep()
{
    WriteFields();
    SendPageChanged();
}

void CDlgMechanismPage::SendPageChanged()
{
    if (!m_owner)
        return;
    CTorvanaMessage message(WM_TORVANA_PAGE_CHANGED, 0, 0);
    QCoreApplication::sendEvent(m_owner, &message);
}

void CDlgMechanismPage::FocusBack(CEditNegativeNumbers* edit)
{
    // The commit may come from the focus leaving the field; taking the focus
    // back inside that focus change would leave both fields half-focused.
    QTimer::singleShot(0, edit, [edit] {
        if (!edit->hasFocus())
            edit->setFocus(Qt::OtherFocusReason);
    });
}

void CDlgMechanismPage::ApplyTexts()
{
    for (const QPointer<QWidget>& control : m_textControls) {
        if (!control)
            continue;
        const QString text = LanguageText(ControlId(control));
        if (auto* label = qobject_cast<QLabel*>(control.data()))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(control.data()))
            group->setTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
            button->setText(text);
    }
    for (const QPointer<QWidget>& control : m_tooltipControls)
        if (control)
            control->setToolTip(LanguageTooltip(ControlId(control)));
    ApplyExtraTexts();
    // The group's title decides where its inside begins.
    UpdateGroupMargins();
}

void CDlgMechanismPage::UpdateGroupMargins()
{
    // The fields sit where the group box would put its own contents.
    m_group->ensurePolished();
    const QMargins frame = m_group->contentsMargins();
    m_grid->setContentsMargins(frame.left() + 6, frame.top() + 4, frame.right() + 6,
                               frame.bottom() + 6);
}

void CDlgMechanismPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(GetGroupRect().adjusted(-3, -1, 3, 3), QColor::fromRgb(GroupColour));
    QWidget::paintEvent(event);
}

void CDlgMechanismPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) && m_grid)
        UpdateGroupMargins();
}

bool CDlgMechanismPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (auto* edit = qobject_cast<CEditNegativeNumbers*>(watched); edit && edit->GetOwner())
            edit->RevertNumber();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Veltrano::Torvana
