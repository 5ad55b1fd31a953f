/*
 * An in-place cell editor that sits on the grid's viewport, widens as text is typed and ends the
 * edit through the grid's EndEdit. Enter and Tab commit only a number the column's edit type
 * takes, recording a move first. Escape ends the edit marked as cancelled, and a focus loss ends
 * it too. Finish runs once, however many of these paths reach it.
 */
#include "controls/ListEditCtrl.h"

#include "common/NumberText.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ListCtrlEditType.h"
#include "localisation/StringManager.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include <optional>

namespace Veltrano::Torvana {

CListEditCtrl::CListEditCtrl(int editType, int row, int column, const QString& text,
                             CListCtrlEditType* grid)
    : QLineEdit(grid->viewport()), m_grid(grid), m_editType(editType), m_row(row), m_column(column),
      m_initialText(text)
{
    setFont(grid->font());
    setFrame(true);
    setText(text);
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, [this] {
        ClearInvalidMark(*this);
        Widen();
    });
}

bool CListEditCtrl::IsCompleteNumber(const QString& text, int editType)
{
    const std::optional<double> value =
        Common::ParseNumberText(text.toLatin1().toStdString(), DecimalMark());
    // Text that does not parse as one number is refused, whatever the edit type.
    if (!value)
        return false;
    // Both bounds are inclusive, so "0" and "100" are taken and "100.5" is not.
    if (editType == GridEditPercent)
        return *value >= 0 && *value <= 100;
    // GridEditAny and GridEditSigned take any parsed value; GridEditPositive refuses "-3" but
    // takes "0".
    return editType != GridEditPositive || *value >= 0;
}

QString CListEditCtrl::RefusalText(const QString& text, int editType)
{
    return NumberRefusalText(text, FormText(editType));
}

QString CListEditCtrl::FormText(int editType)
{
    if (editType == GridEditPercent)
        return PercentFormText();
    return NumberFormText(editType != GridEditPositive);
}

void CListEditCtrl::Widen()
{
    // The editor only grows and stops at the parent's right edge: at x 200 in a 300-wide viewport,
    // needing 150 gives a width of at most 100.
    const int needed = fontMetrics().horizontalAdvance(text()) + 5;
    if (needed <= width())
        return;
    const int right = qMin(x() + needed, parentWidget()->width());
    resize(qMax(width(), right - x()), height());
}

bool CListEditCtrl::event(QEvent* event)
{
    // Tab would otherwise move the focus before the editor saw the key, and
    // the next value typed would land in a cell the user did not mean.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            CommitAndMove(back ? MovePrevious : MoveNext);
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool CListEditCtrl::CommitAndMove(EMove move)
{
    if (!IsCompleteNumber(text(), m_editType)) {
        MarkInvalidNumber(*this, RefusalText(text(), m_editType));
        // A refused commit leaves the editor open with the text marked, and the grid is not told.
        return false;
    }
    // Set before the focus moves, because moving it can already run Finish through focusOutEvent,
    // and the grid reads the move in EndEdit.
    m_move = move;
    m_grid->setFocus(Qt::OtherFocusReason);
    Finish();
    return true;
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitAndMove(MoveDown);
        event->accept();
        return;
    case Qt::Key_Escape:
        // Set before the focus moves, for the same reason as the move.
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
    // Reached twice on commit or Escape, through focusOutEvent and then directly, so EndEdit would
    // otherwise run twice.
    if (m_finished)
        return;
    m_finished = true;
    hide();
    // Deferred, since Finish runs inside this editor's own event handlers.
    deleteLater();
    m_grid->EndEdit(this);
}

} // namespace Veltrano::Torvana
