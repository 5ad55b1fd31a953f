#pragma once
// The in-place editor of a grid cell: a single-line field that refuses every
// change (typed or pasted) that would leave a text the cycle cannot read.

#include <QLineEdit>

namespace Veltrano::Torvana {

class CListCtrlEditType;

// Edit types of a grid column.
enum EGridEditType : int
{
    GridEditAny = 0,      // only the common character rules
    GridEditPositive = 1, // no minus sign at all
    GridEditSigned = 2,   // one minus sign, as the first character
    GridEditPercent = 3,  // as GridEditPositive, and a number from 0 to 100
};

class CListEditCtrl : public QLineEdit
{
    Q_OBJECT

public:
    CListEditCtrl(int editType, int row, int column, const QString& text, CListCtrlEditType* grid);

    int GetEditType() const { return m_editType; }
    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    const QString& GetInitialText() const { return m_initialText; }
    bool IsCancelled() const { return m_cancelled; }

    // The rules every text of the editor keeps: the minus sign by edit type,
    // no letters, none of the listed symbols or the space, at most one '.' or
    // one ',' (not both). Everything else (digits among them) is accepted.
    static bool IsValidText(const QString& text, int editType);
    // Whether the text is a whole number a cell of the edit type takes: what
    // Enter may commit. The character rules above let partial numbers pass
    // ("", "-", "."), since every number is typed through them.
    static bool IsCompleteNumber(const QString& text, int editType);
    // What a cell of the edit type takes, in the current language: the
    // tooltip of a refused text and the reason a paste names.
    static QString FormText(int editType);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextEdited();
    void Widen();
    void Finish();

    CListCtrlEditType* m_grid;
    int m_editType;
    int m_row;
    int m_column;
    QString m_initialText;
    bool m_cancelled = false;
    bool m_finished = false;
    // The last accepted text and caret, written back over a refused change.
    QString m_acceptedText;
    int m_acceptedCursor = 0;
};

} // namespace Veltrano::Torvana
