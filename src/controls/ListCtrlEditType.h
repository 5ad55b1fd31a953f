#pragma once
// The editable grid of the cycle dialog: one row per phase, cells edited in
// place with an edit type per column, rows inserted and deleted on request of
// the parent window.

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <array>
#include <map>
#include <vector>

namespace Veltrano::Torvana {

class CGridModel;
class CListEditCtrl;
class CListCtrlEditType;

// The texts and colours of one row. Colour slots per cell: 0 text, 1 text
// while the row is selected, 2 background, 3 background while selected; an
// invalid colour is the system's.
class CItemInfo
{
public:
    explicit CItemInfo(int columns = 0);

    void SetItemText(int column, const QString& text);
    QString GetItemText(int column) const;
    void SetColor(int column, int slot, const QColor& colour);
    QColor GetColor(int column, int slot) const;

private:
    std::vector<QString> m_texts;
    std::vector<std::array<QColor, 4>> m_colours;
};

// Codes of the grid's requests to its parent (WM_GRID_REQUEST, first parameter).
enum EGridRequest : int
{
    GridRequestBeginEdit = 1, // the parent may clear Allow to refuse the edit
    GridRequestCommitted = 2, // the cell's text already holds the new text
    GridRequestCheck = 3,     // a check mark toggled
    GridRequestDelete = 4,    // delete the row
    GridRequestInsert = 5,    // insert after the row
};

// The record of a request (second parameter: its address). Sent, not posted,
// so the parent's answer in Allow is there when the send returns. The parent
// clears Allow to refuse an edit before it starts, and after a commit to say
// that it did not take the cell's text (the grid then shows the old text).
struct SGridRequest
{
    CListCtrlEditType* Grid = nullptr;
    int Row = -1;
    int Column = 0;
    int Allow = 1;
};

// Why a pasted value was not taken.
enum class EPasteRefusal
{
    ReadOnly,   // the parent refuses edits of the cell
    NotANumber, // not a number the column takes, by the editor's rules or the parent's
    NoCell,     // beyond the last column, or a row that could not be added
};

struct SPasteRefusal
{
    int Row;
    int Column; // -1 beyond the last column
    QString Text;
    EPasteRefusal Reason;
};

// A pasted value a cell took, in the order the paste committed them.
struct SPastedCell
{
    int Row;
    int Column;
    QString Text;
};

// What one paste did: the values taken and those left out.
struct SPasteOutcome
{
    std::vector<SPastedCell> Taken;
    std::vector<SPasteRefusal> Refusals;
};

class CListCtrlEditType : public QTableView
{
    Q_OBJECT

public:
    explicit CListCtrlEditType(QWidget* parent = nullptr);
    ~CListCtrlEditType() override;

    void SetColumnEditType(int column, int type);
    int GetColumnEditType(int column) const;

    // Appends a column: header text, width in pixels (0 hides it).
    void InsertColumn(const QString& header, int width);
    void SetColumnHeader(int column, const QString& header);
    int GetColumnCount() const;

    // Removing all rows and adding them again is handed to the view as one
    // change when the rows are next used, however many rows are added, so a
    // refresh costs only the rows on screen.
    void DeleteAllItems();
    // Appends a row, or, while the insert-through-parent switch is on, sends
    // an insert request for the selected (or last) row instead.
    void AddRow(CItemInfo row);
    int GetItemCount() const;
    const CItemInfo* GetData(int row) const;
    QString GetItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);

    void SelectRow(int row);
    void EnsureVisible(int row);
    // -1 when no row is selected.
    int GetSelectedItem() const;

    // Where the requests go; the parent widget unless set.
    void SetRequestTarget(QWidget* target) { m_requestTarget = target; }

    void SetDeleteRequests(bool on) { m_deleteRequests = on; }
    void SetInsertThroughParent(bool on) { m_insertThroughParent = on; }
    bool IsInsertThroughParent() const { return m_insertThroughParent; }

    // The column that keyboard edits go to; Left and Right move it.
    int GetCurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(int column);

    // Starts the in-place editor over a cell after asking the parent; the
    // key, when given, becomes the editor's first input.
    bool EditCell(int row, int column, const QKeyEvent* firstKey = nullptr);
    CListEditCtrl* GetEditor() const { return m_editor; }
    // Called by the editor when it loses the focus: a number the cell takes
    // is committed, any other text that differs from the cell's is refused
    // (the cell keeps its text and is marked with the reason), then the
    // current cell moves as the editor's ending asks.
    void EndEdit(CListEditCtrl* editor);

    // The cell whose entry was refused last, with the reason as its tooltip
    // and a red background, until the next edit or refill. -1, -1 for none.
    void MarkRefusedCell(int row, int column, const QString& reason);
    void ClearRefusedCell();
    QPoint RefusedCell() const;
    QString RefusedReason() const;

    // Whether the parent lets the cell be edited (it is a visible column of
    // a row and the parent does not refuse it).
    bool IsEditableCell(int row, int column);
    // The current cell moved to the next (previous) editable cell of the row,
    // or of the rows after (before) it; false when there is none.
    bool MoveToEditableCell(bool forward);

    // Fills cells from the selected row and the current column with a block
    // as a spreadsheet copies it: columns by tab, rows by line. Each value
    // goes through what typing it would do (the parent may refuse the edit,
    // the editor's rules, the commit); rows beyond the last are asked of the
    // parent as the insert request asks for them. Empty values leave their
    // cells alone. Returns what was taken and what was not.
    SPasteOutcome PasteText(const QString& block);
    // While PasteText commits its values one by one.
    bool IsPasting() const { return m_pasting; }

    // Texts of the context menu's two commands.
    void SetMenuTexts(const QString& insert, const QString& remove);
    // The context menu's command as chosen (ID_GRID_INSERT_ROW or
    // ID_GRID_DELETE_ROW).
    void RunMenuCommand(int command);

Q_SIGNALS:
    // A row became selected.
    void RowSelected(int row);
    // The context menu is about to open (for tests that drive it).
    void MenuAboutToShow(QMenu* menu);
    // A paste (Ctrl+V) is done; the parent tells the user what it left out
    // or replaced.
    void Pasted(const Veltrano::Torvana::SPasteOutcome& outcome);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Tab and Shift+Tab go from cell to cell as in a spreadsheet, and leave
    // the grid only past its first or last editable cell.
    bool focusNextPrevChild(bool next) override;

private:
    bool SendRequest(int code, int row, int column);
    void FinishReset() const;
    bool IsVisibleColumn(int column) const;

    CGridModel* m_model = nullptr;
    std::map<int, int> m_editTypes;
    bool m_deleteRequests = false;
    bool m_insertThroughParent = true;
    bool m_pasting = false;
    int m_currentColumn = 0;
    QPointer<CListEditCtrl> m_editor;
    QPointer<QWidget> m_requestTarget;
    QString m_insertText;
    QString m_deleteText;
};

} // namespace Veltrano::Torvana
