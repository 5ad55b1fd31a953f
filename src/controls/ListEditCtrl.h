#pragma once
// The in-place editor of a grid cell: a single-line field that shows what was
// typed, as typed, and takes it on commit only when it is one number the
// column takes, by the same rule as every numeric field. A keystroke filter
// would build another number from what was typed ("1e39" without its "e" is
// 139), so nothing is filtered.

#include <QLineEdit>

namespace Veltrano::Torvana {

class CListCtrlEditType;

// Edit types of a grid column: which numbers a cell takes on commit.
enum EGridEditType : int
{
    GridEditAny = 0,      // any number, with or without a sign
    GridEditPositive = 1, // 0 or more
    GridEditSigned = 2,   // any number, a direction by its sign
    GridEditPercent = 3,  // a share from 0 to 100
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

    // Where the editor goes after a commit, as in a spreadsheet.
    enum EMove
    {
        MoveNone,     // the focus left the editor some other way
        MoveDown,     // Enter: the same column of the next row
        MoveNext,     // Tab: the next editable cell of the row, then of the next row
        MovePrevious, // Shift+Tab
    };
    EMove GetMove() const { return m_move; }

    // Whether the text is one whole number a cell of the edit type takes: the
    // numeric fields' rule (ParseNumberText in the window's language), not
    // negative unless the type takes a sign, 0 to 100 for a share.
    static bool IsCompleteNumber(const QString& text, int editType);
    // What a cell of the edit type takes, in the current language.
    static QString FormText(int editType);
    // Why text is not taken by a cell of the edit type, in the words of the
    // numeric fields: its two readings when it may group thousands, else
    // FormText.
    static QString RefusalText(const QString& text, int editType);

    // Enter and Tab, and a dialog's OK: a number the cell takes ends the
    // edit (false when it is not one: the text stays, marked with the reason,
    // to be mended or taken back).
    bool CommitAndMove(EMove move);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Widen();
    void Finish();

    CListCtrlEditType* m_grid;
    int m_editType;
    int m_row;
    int m_column;
    QString m_initialText;
    bool m_cancelled = false;
    bool m_finished = false;
    EMove m_move = MoveNone;
};

} // namespace Veltrano::Torvana
