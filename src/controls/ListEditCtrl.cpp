#include "controls/ListEditCtrl.h"

#include "common/NumberText.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ListCtrlEditType.h"
#include "localisation/StringManager.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <optional>

namespace Veltrano::Torvana {

namespace {

bool IsRefusedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    // Umlauts and sharp s, then the symbols, as Unicode code points.
    static const char16_t refused[] = {
        0x00E4, 0x00F6, 0x00FC, 0x00DF, 0x00C4, 0x00D6, 0x00DC, // äöüßÄÖÜ
        ':',    ';',    '_',    '=',    '?',    ')',    '(',    '/',    '&', '%',
        '$',    0x00A7, '"',    '!',    '`',    0x00B4, '\'',   '+',    '*', '~',
        '#',    '\\',   '}',    ']',    '[',    '{',    0x00B3, 0x00B2, '@', '|',
        '<',    '>',    '^',    0x00B0, 0x20AC, 0x00B5, ' ', // ° € µ space
    };
    for (char16_t r : refused)
        if (u == r)
            return true;
    return false;
}

} // namespace

CListEditCtrl::CListEditCtrl(int editType, int row, int column, const QString& text,
                             CListCtrlEditType* grid)
    : QLineEdit(grid->viewport()), m_grid(grid), m_editType(editType), m_row(row), m_column(column),
      m_initialText(text)
{
    setFont(grid->font());
    setFrame(true);
    setText(text);
    m_acceptedText = text;
    m_acceptedCursor = 0;
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, &CListEditCtrl::OnTextEdited);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (this->text() == m_acceptedText)
            m_acceptedCursor = position;
    });
}

bool CListEditCtrl::IsValidText(const QString& text, int editType)
{
    const qsizetype minus = text.count(QLatin1Char('-'));
    if (editType == GridEditSigned && (minus > 1 || (minus == 1 && !text.startsWith('-'))))
        return false;
    if ((editType == GridEditPositive || editType == GridEditPercent) && minus > 0)
        return false;
    for (QChar c : text)
        if (IsRefusedCharacter(c))
            return false;
    const qsizetype points = text.count(QLatin1Char('.'));
    const qsizetype commas = text.count(QLatin1Char(','));
    return points <= 1 && commas <= 1 && points + commas <= 1;
}

bool CListEditCtrl::IsCompleteNumber(const QString& text, int editType)
{
    if (!IsValidText(text, editType))
        return false;
    const std::optional<double> value =
        Common::ParseNumberText(text.toLatin1().toStdString(), DecimalMark());
    if (!value)
        return false;
    if (editType == GridEditPercent)
        return *value >= 0 && *value <= 100;
    return editType != GridEditPositive || *value >= 0;
}

QString CListEditCtrl::FormText(int editType)
{
    if (editType == GridEditPercent)
        return PercentFormText();
    return NumberFormText(editType != GridEditPositive);
}

void CListEditCtrl::OnTextEdited()
{
    ClearInvalidMark(*this);
    if (!IsValidText(text(), m_editType)) {
        setText(m_acceptedText);
        setCursorPosition(m_acceptedCursor);
    } else {
        m_acceptedText = text();
        m_acceptedCursor = cursorPosition();
    }
    Widen();
}

void CListEditCtrl::Widen()
{
    const int needed = fontMetrics().horizontalAdvance(text()) + 5;
    if (needed <= width())
        return;
    const int right = qMin(x() + needed, parentWidget()->width());
    resize(qMax(width(), right - x()), height());
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes only a whole number; anything else stays in the
        // editor, marked, until it is one or Escape takes it back.
        if (!IsCompleteNumber(text(), m_editType)) {
            MarkInvalidNumber(*this, FormText(m_editType));
            event->accept();
            return;
        }
        m_grid->setFocus(Qt::OtherFocusReason);
        Finish();
        event->accept();
        return;
    case Qt::Key_Escape:
        m_cancelled = true;
        m_grid->setFocus(Qt::OtherFocusReason);
        Finish();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
        // The dialog sees none of the editor's keys: Enter must not press OK.
        event->accept();
    }
}

void CListEditCtrl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu, or another program in front, does not
    // end the edit.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    Finish();
}

void CListEditCtrl::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    hide();
    deleteLater();
    m_grid->EndEdit(this);
}

} // namespace Veltrano::Torvana
