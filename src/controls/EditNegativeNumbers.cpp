#include "controls/EditNegativeNumbers.h"

#include "common/NumberText.h"
#include "controls/ControlId.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolTip>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Veltrano::Torvana {

namespace {

// Qt sets the process locale from the environment, so plain strtod would read
// "1.5" as 1 under a German locale. The fields always use a decimal point.
locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsReadOnlyEdit(const QWidget* widget)
{
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->isReadOnly();
    return false;
}

bool IsTabStop(const QWidget* widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisibleTo(widget->window());
}

// The tab stop after (before) `from` among the descendants of container, in
// focus-chain order with wrap-around; `from` itself qualifies last. With
// skipInside, the descendants of `from` are passed over, which is what leaving
// an embedded page needs.
QWidget* NextTabItem(QWidget* container, QWidget* from, bool forward, bool skipInside)
{
    QWidget* widget = from;
    for (;;) {
        widget = forward ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == from)
            break;
        if (skipInside && from->isAncestorOf(widget))
            continue;
        if (widget != container && container->isAncestorOf(widget) && IsTabStop(widget))
            return widget;
    }
    return container->isAncestorOf(from) && IsTabStop(from) ? from : nullptr;
}

// Group boxes are plain decoration here: navigation treats their fields as
// fields of the dialog or page that holds the group.
QWidget* NavigationParent(const QWidget* control)
{
    QWidget* parent = control->parentWidget();
    while (parent && !parent->isWindow() && qobject_cast<QGroupBox*>(parent))
        parent = parent->parentWidget();
    return parent;
}

QWidget* FirstChildWidget(const QWidget* parent)
{
    for (QObject* child : parent->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            return widget;
    return nullptr;
}

// A NaN never equals anything, which is what the changed flag wants.
bool SameValue(double a, double b)
{
    return a == b;
}

} // namespace

CEditNegativeNumbers::CEditNegativeNumbers(bool negativesAllowed, QWidget* parent)
    : QLineEdit(parent), m_negativesAllowed(negativesAllowed)
{}

int CEditNegativeNumbers::GetControlId() const
{
    return ControlId(this);
}

double CEditNegativeNumbers::ParseText(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace(',', '.');
    return strtod_l(bytes.constData(), nullptr, CLocale());
}

QString CEditNegativeNumbers::FormatNumber(double value)
{
    return FormatDecimal(value, 3);
}

QString CEditNegativeNumbers::FormatCount(double value)
{
    const bool whole = std::isfinite(value) && std::abs(value) < 1e9 && value == std::round(value);
    return whole ? QString::asprintf("%.0f", value) : FormatNumber(value);
}

int CEditNegativeNumbers::NumberWidth(const QLineEdit& field)
{
    // Room for the largest values the fields show whole, such as a
    // gearbox's 50000.000 Nm. Qt's line edit keeps 2 pixels of margin on
    // either side of its text and one for the cursor, inside the style's frame.
    constexpr int innerMargins = 2 * 2 + 1;
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
    const QMargins text = field.textMargins();
    return field.fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) + innerMargins +
           2 * frame + text.left() + text.right();
}

std::optional<double> CEditNegativeNumbers::AcceptedNumber() const
{
    const std::optional<double> value =
        Common::ParseNumberText(text().toLatin1().toStdString(), DecimalMark());
    if (!value || (!m_negativesAllowed && *value < 0) || (m_percent && *value > 100))
        return std::nullopt;
    return value;
}

double CEditNegativeNumbers::ParseNumber() const
{
    return AcceptedNumber().value_or(m_currentValue);
}

void CEditNegativeNumbers::SetNumber(double value)
{
    ClearInvalidMark(*this);
    if (m_negativesAllowed)
        m_currentValue = value;
    else
        m_currentValue = value > 0 ? value : 0; // NaN fails the test too
    if (m_percent && m_currentValue > 100)
        m_currentValue = 100;
    const QString text = m_counts ? FormatCount(m_currentValue) : FormatNumber(m_currentValue);
    if (isReadOnly())
        ShowText(text);
    else
        setText(text);
    if (m_hasFocus)
        selectAll();
}

void CEditNegativeNumbers::ShowText(const QString& text)
{
    m_fullText = text;
    m_shownText = FittedNumberText(text, fontMetrics(), TextRoom());
    setText(m_shownText);
    // The beginning of a figure is where its magnitude is.
    setCursorPosition(0);
}

int CEditNegativeNumbers::TextRoom() const
{
    // Qt's line edit keeps 2 pixels of margin on either side of its text and
    // one for the cursor, inside the style's frame.
    constexpr int innerMargins = 2 * 2 + 1;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QMargins margins = textMargins();
    return width() - innerMargins - 2 * frame - margins.left() - margins.right();
}

QString CEditNegativeNumbers::FittedNumberText(const QString& text, const QFontMetrics& metrics,
                                               int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QByteArray bytes = text.trimmed().toLatin1();
    bytes.replace(',', '.');
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, CLocale());
    if (bytes.isEmpty() || end != bytes.constData() + bytes.size() || !std::isfinite(value))
        return text;
    QString fitted;
    for (int decimals = 3; decimals >= 0; --decimals) {
        fitted = QString::asprintf("%.*e", decimals, value);
        fitted.replace(QLatin1Char('.'), QLatin1Char(DecimalMark()));
        if (metrics.horizontalAdvance(fitted) <= width)
            break;
    }
    return fitted;
}

void CEditNegativeNumbers::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // Only what ShowText showed is fitted anew; a text set otherwise stays.
    if (isReadOnly() && !m_fullText.isEmpty() && text() == m_shownText)
        ShowText(m_fullText);
}

QString CEditNegativeNumbers::FormText() const
{
    return NumberRefusalText(text(),
                             m_percent ? PercentFormText() : NumberFormText(m_negativesAllowed));
}

float CEditNegativeNumbers::RevertNumber()
{
    SetNumber(m_focusValue);
    return static_cast<float>(m_focusValue);
}

void CEditNegativeNumbers::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A context menu of the field borrows the focus; coming back from it is
    // not a new entry.
    if (event->reason() == Qt::PopupFocusReason && m_hasFocus)
        return;
    m_hasFocus = true;
    selectAll();
    m_focusValue = ParseNumber();
    m_changed = false;
}

void CEditNegativeNumbers::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    m_hasFocus = false;
    // A window that is being closed or destroyed takes the focus with it; its
    // owner may already be half torn down, and closing is no finished entry.
    const bool closing = window()->isHidden();
    const std::optional<double> accepted = AcceptedNumber();
    if (!accepted) {
        // Nothing is computed from a text that is no number; the field keeps
        // its value and shows why until the text is mended or taken back.
        if (!closing)
            MarkInvalidNumber(*this, FormText());
        QLineEdit::focusOutEvent(event);
        return;
    }
    ClearInvalidMark(*this);
    m_currentValue = *accepted;
    if (!SameValue(m_currentValue, m_focusValue))
        m_changed = true;
    if (m_owner && !closing)
        m_owner->OnNumberCommitted(this, GetControlId());
    QLineEdit::focusOutEvent(event);
    if (!closing)
        Q_EMIT FocusLost(GetControlId());
}

void CEditNegativeNumbers::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const std::optional<double> accepted = AcceptedNumber();
        if (!accepted) {
            MarkInvalidNumber(*this, FormText());
            event->accept();
            return;
        }
        ClearInvalidMark(*this);
        const double value = *accepted;
        m_changed = true;
        m_focusValue = value;
        m_currentValue = value;
        if (m_owner)
            m_owner->OnNumberCommitted(this, GetControlId());
        QLineEdit::keyPressEvent(event);
        // The field wants Enter for itself: it must not reach a dialog's
        // default button.
        event->accept();
        return;
    }
    case Qt::Key_Escape:
        // Taking the value back is the owner's decision (RevertNumber); the
        // key must not close the dialog either way.
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

bool CEditNegativeNumbers::focusNextPrevChild(bool next)
{
    QWidget* parent = NavigationParent(this);
    if (!parent)
        return QLineEdit::focusNextPrevChild(next);

    // Read-only fields are passed over. Once the walk comes round to where it
    // began, there is nothing else to go to: this field itself may no longer
    // be a tab stop (it is being disabled), and the read-only ones would
    // otherwise be walked round for ever.
    QWidget* candidate = this;
    QWidget* first = nullptr;
    do {
        candidate = NextTabItem(parent, candidate, next, false);
        if (candidate && candidate == first) {
            candidate = nullptr;
            break;
        }
        if (!first)
            first = candidate;
    } while (candidate && candidate != this && IsReadOnlyEdit(candidate));

    // Wrapping around inside an embedded page would trap the keyboard in it:
    // passing the page's last (first) tab stop continues in the window that
    // holds the page instead.
    if (candidate && !parent->isWindow()) {
        QWidget* firstChild = FirstChildWidget(parent);
        QWidget* wrapTarget = firstChild ? NextTabItem(parent, firstChild, next, false) : nullptr;
        QWidget* outer = parent->parentWidget();
        if (candidate == wrapTarget && outer) {
            if (QWidget* outside = NextTabItem(outer, parent, next, true))
                candidate = outside;
        }
    }
    if (candidate && candidate != this)
        candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ReplaceDecimalComma(QLineEdit& field)
{
    QString text = field.text();
    if (!text.contains(QLatin1Char(',')))
        return;
    const std::optional<double> typed =
        Common::ParseNumberText(text.toLatin1().toStdString(), DecimalMark());
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> replaced =
        Common::ParseNumberText(text.toLatin1().toStdString(), DecimalMark());
    if (typed == replaced)
        field.setText(text);
}

QString FormatDecimal(double value, int decimals)
{
    // QString::asprintf formats in the C locale whatever the process locale;
    // the reader's mark replaces its point.
    QString text = QString::asprintf("%.*f", decimals, value);
    text.replace(QLatin1Char('.'), QLatin1Char(DecimalMark()));
    return text;
}

QLocale DecimalLocale()
{
    QLocale locale =
        DecimalMark() == ',' ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

void ExchangeNumber(QWidget* dialog, int controlId, float& value, EExchange direction)
{
    auto* edit = FindControlAs<CEditNegativeNumbers>(dialog, controlId);
    if (!edit)
        return;
    if (direction == EExchange::ReadFields)
        value = static_cast<float>(edit->GetNumber());
    else
        edit->SetNumber(value);
}

namespace {

constexpr const char* InvalidProperty = "torvanaInvalidNumber";
constexpr const char* OwnTooltipProperty = "torvanaOwnTooltip";
constexpr const char* OwnStyleProperty = "torvanaOwnStyle";
constexpr const char* MarkTooltipProperty = "torvanaMarkTooltip";

} // namespace

QString NumberFormText(bool negativesAllowed)
{
    const IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(strings->GetText(
        strings->CurrentLanguage(),
        negativesAllowed ? IDS_NUMBER_FORM_SIGNED : IDS_NUMBER_FORM_NOT_NEGATIVE, false));
}

QString NumberRefusalText(const QString& text, const QString& formText)
{
    const Common::SNumberReading reading =
        Common::ReadNumberText(text.toLatin1().toStdString(), DecimalMark());
    if (reading.Refusal != Common::ENumberRefusal::ThousandsGroup)
        return formText;
    const IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(
               strings->GetText(strings->CurrentLanguage(), IDS_NUMBER_THOUSANDS_GROUP, false))
        .arg(text.trimmed(), QString::fromLatin1(reading.GroupReading),
             QString::fromLatin1(reading.DecimalReading));
}

QString PercentFormText()
{
    const IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(
        strings->GetText(strings->CurrentLanguage(), IDS_NUMBER_FORM_PERCENT, false));
}

void MarkInvalidNumber(QLineEdit& field, bool negativesAllowed)
{
    MarkInvalidNumber(field, NumberFormText(negativesAllowed));
}

void MarkInvalidNumber(QLineEdit& field, const QString& tip)
{
    if (!IsMarkedInvalid(field)) {
        field.setProperty(OwnTooltipProperty, field.toolTip());
        field.setProperty(OwnStyleProperty, field.styleSheet());
        field.setProperty(InvalidProperty, true);
        field.setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d00000; }"));
    }
    field.setProperty(MarkTooltipProperty, tip);
    field.setToolTip(tip);
    if (field.isVisible())
        QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), tip, &field);
}

void ClearInvalidMark(QLineEdit& field)
{
    if (!IsMarkedInvalid(field))
        return;
    field.setProperty(InvalidProperty, QVariant());
    // A language switch may have given the field its tooltip anew meanwhile;
    // that one stays.
    if (field.toolTip() == field.property(MarkTooltipProperty).toString())
        field.setToolTip(field.property(OwnTooltipProperty).toString());
    field.setStyleSheet(field.property(OwnStyleProperty).toString());
    if (QToolTip::isVisible())
        QToolTip::hideText();
}

bool IsMarkedInvalid(const QLineEdit& field)
{
    return field.property(InvalidProperty).toBool();
}

} // namespace Veltrano::Torvana
