/*
 * Shows rows of texts and per-cell colours in a table view backed by CGridModel, which is filled
 * either row by row or through a refill handed over in one step the next time rows are read.
 * Editing never goes through Qt's own triggers: keys, double clicks and pastes open a
 * CListEditCtrl over a cell or write values directly. Every edit asks the request target first
 * (GridRequestBeginEdit) and tells it afterwards (GridRequestCommitted), through a message sent
 * synchronously whose Allow field carries the answer. A refused entry marks one cell with a red
 * background and a tooltip until the next edit or refill. Row inserts and deletes from keys, the
 * menu and double clicks are only requested of the target.
 */
#include "controls/ListCtrlEditType.h"

#include "controls/ListEditCtrl.h"
#include "controls/Messages.h"
#include "resource/CommandIds.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace Veltrano::Torvana {

namespace {

// Item data roles of the colour slots.
constexpr int ColourRole = Qt::UserRole;

} // namespace

// Both vectors start with one entry per column and the setters grow them together, so a column
// valid for one is valid for the other.
CItemInfo::CItemInfo(int columns) : m_texts(std::size_t(columns)), m_colours(std::size_t(columns))
{}

void CItemInfo::SetItemText(int column, const QString& text)
{
    if (column < 0)
        return;
    // Writing past the end grows both vectors: on a row of 2 columns, column 4 leaves 5 entries,
    // with columns 2 and 3 empty and colourless.
    if (std::size_t(column) >= m_texts.size()) {
        m_texts.resize(std::size_t(column) + 1);
        m_colours.resize(std::size_t(column) + 1);
    }
    m_texts[std::size_t(column)] = text;
}

QString CItemInfo::GetItemText(int column) const
{
    // Out of range, negative included, reads as an empty text, so rows built with fewer columns
    // than the grid show blank cells.
    return column >= 0 && std::size_t(column) < m_texts.size() ? m_texts[std::size_t(column)]
                                                               : QString();
}

void CItemInfo::SetColor(int column, int slot, const QColor& colour)
{
    // Only slots 0 to 3 exist per cell; other slots and negative columns are ignored.
    if (column < 0 || slot < 0 || slot > 3)
        return;
    if (std::size_t(column) >= m_colours.size()) {
        m_texts.resize(std::size_t(column) + 1);
        m_colours.resize(std::size_t(column) + 1);
    }
    m_colours[std::size_t(column)][std::size_t(slot)] = colour;
}

QColor CItemInfo::GetColor(int column, int slot) const
{
    // An unknown cell or slot gives an invalid colour, which the delegate treats as the system's.
    if (column < 0 || slot < 0 || slot > 3 || std::size_t(column) >= m_colours.size())
        return {};
    return m_colours[std::size_t(column)][std::size_t(slot)];
}

// The rows as the grid holds them; the view asks only for the cells it paints.
class CGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat: only the invisible root has children.
        return parent.isValid() ? 0 : int(Rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // The column count is the header count, however many texts a row holds.
        return parent.isValid() ? 0 : int(Headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only Rows is read here, never NewRows, so during a refill the view keeps showing the old
        // rows.
        if (!index.isValid() || std::size_t(index.row()) >= Rows.size())
            return {};
        const CItemInfo& row = Rows[std::size_t(index.row())];
        if (role == Qt::DisplayRole)
            return row.GetItemText(index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        // Only the one marked cell answers the tooltip and background roles; every other cell
        // leaves them to the delegate and style.
        const bool refused = index.row() == RefusedRow && index.column() == RefusedColumn;
        if (role == Qt::ToolTipRole && refused)
            return RefusedReason;
        if (role == Qt::BackgroundRole && refused)
            return QColor(255, 200, 200);
        // Roles ColourRole to ColourRole + 3 map to slots 0 to 3; ColourRole + 2, for example,
        // gives slot 2, the background. An unset slot gives no value, so the delegate keeps the
        // palette's colour.
        if (role >= ColourRole && role < ColourRole + 4) {
            const QColor colour = row.GetColor(index.column(), role - ColourRole);
            return colour.isValid() ? QVariant(colour) : QVariant();
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal headers have texts; the hidden vertical header falls back to the base
        // class.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            std::size_t(section) < Headers.size())
            return Headers[std::size_t(section)];
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // A refill collects the new rows aside and hands them over in one step:
    // rows beyond the old count are inserted, surplus ones removed, and the
    // rows both share are reported changed. A view keeps its scroll position
    // and repaints only what is on screen, where a model reset would make it
    // rebuild everything.
    void BeginRefill()
    {
        Refilling = true;
        NewRows.clear();
    }
    void EndRefill()
    {
        // Without a pending BeginRefill this does nothing, which is what lets FinishReset call it
        // before every read.
        if (!Refilling)
            return;
        Refilling = false;
        const int oldCount = int(Rows.size());
        const int newCount = int(NewRows.size());
        // Rows is resized inside the begin/end pair so the view's count matches the notice, then
        // the new contents are swapped in. Old 5, new 3: rows 3 and 4 are removed, Rows shrinks to
        // 3 and is swapped with the 3 new rows. Old 2, new 4: rows 2 and 3 are inserted.
        if (newCount < oldCount) {
            beginRemoveRows({}, newCount, oldCount - 1);
            Rows.resize(std::size_t(newCount));
            endRemoveRows();
        } else if (newCount > oldCount) {
            beginInsertRows({}, oldCount, newCount - 1);
            Rows.resize(std::size_t(newCount));
            endInsertRows();
        }
        Rows.swap(NewRows);
        NewRows.clear();
        // One dataChanged over the whole block covers the shared rows and the new ones; with no
        // rows or no columns there is no valid range to report.
        if (newCount > 0 && !Headers.empty())
            Q_EMIT dataChanged(index(0, 0), index(newCount - 1, int(Headers.size()) - 1));
    }
    void Append(CItemInfo row)
    {
        // During a refill rows only gather aside, and the view hears nothing until EndRefill.
        if (Refilling) {
            NewRows.push_back(std::move(row));
            return;
        }
        const int at = int(Rows.size());
        beginInsertRows({}, at, at);
        Rows.push_back(std::move(row));
        endInsertRows();
    }
    void SetText(int row, int column, const QString& text)
    {
        // No bounds check on the row here; CListCtrlEditType::SetItemText checks it first.
        Rows[std::size_t(row)].SetItemText(column, text);
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }
    void AddHeader(const QString& text)
    {
        const int at = int(Headers.size());
        beginInsertColumns({}, at, at);
        Headers.push_back(text);
        endInsertColumns();
    }
    void SetHeader(int column, const QString& text)
    {
        // The column must exist; SetColumnHeader checks it before calling.
        Headers[std::size_t(column)] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    std::vector<CItemInfo> Rows;
    std::vector<CItemInfo> NewRows; // while refilling
    std::vector<QString> Headers;
    bool Refilling = false;
    int RefusedRow = -1;
    int RefusedColumn = -1;
    QString RefusedReason;
};

namespace {

// Paints each cell with its own text colours, the selected row's from slot 1.
class CCellColourDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant text = index.data(ColourRole + 0);
        if (text.isValid())
            option->palette.setColor(QPalette::Text, text.value<QColor>());
        const QVariant selectedText = index.data(ColourRole + 1);
        // The selected text colour comes from slot 1, else slot 0, else stays the palette's, so a
        // coloured cell keeps its colour in a selected row.
        option->palette.setColor(QPalette::HighlightedText,
                                 selectedText.isValid() ? selectedText.value<QColor>()
                                 : text.isValid()
                                     ? text.value<QColor>()
                                     : option->palette.color(QPalette::HighlightedText));
        const QVariant background = index.data(ColourRole + 2);
        if (background.isValid())
            option->backgroundBrush = background.value<QColor>();
        // The refused cell's red is applied after slot 2, so it wins over the cell's own
        // background.
        const QVariant refused = index.data(Qt::BackgroundRole);
        if (refused.isValid())
            option->backgroundBrush = refused.value<QColor>();
        const QVariant selectedBackground = index.data(ColourRole + 3);
        if (selectedBackground.isValid())
            option->palette.setColor(QPalette::Highlight, selectedBackground.value<QColor>());
    }
};

// Digits, period, comma and minus open the editor with the key as first input; other keys go to
// the view.
bool StartsEdit(const QKeyEvent* event)
{
    const int key = event->key();
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period ||
           key == Qt::Key_Comma || key == Qt::Key_Minus;
}

} // namespace

CListCtrlEditType::CListCtrlEditType(QWidget* parent) : QTableView(parent)
{
    m_model = new CGridModel(this);
    setModel(m_model);
    setItemDelegate(new CCellColourDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own editors are off; cells are edited only through EditCell's CListEditCtrl.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // With tab navigation off, Tab reaches focusNextPrevChild, which moves between cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The cell the user clicked, or moved to, is the cell that keys edit.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // A hidden column is never taken as current, so key edits go to a shown cell.
                if (current.isValid() && IsVisibleColumn(current.column()))
                    m_currentColumn = current.column();
            });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty())
                    Q_EMIT RowSelected(selected.indexes().first().row());
            });
}

CListCtrlEditType::~CListCtrlEditType() = default;

void CListCtrlEditType::SetColumnEditType(int column, int type)
{
    // Entries stay until overwritten; an unset column reads back as type 0.
    m_editTypes[column] = type;
}

int CListCtrlEditType::GetColumnEditType(int column) const
{
    const auto it = m_editTypes.find(column);
    return it == m_editTypes.end() ? 0 : it->second;
}

void CListCtrlEditType::InsertColumn(const QString& header, int width)
{
    FinishReset();
    m_model->AddHeader(header);
    const int column = m_model->columnCount() - 1;
    // A width of 0 or less hides the column; it still counts in GetColumnCount, so later column
    // indexes do not shift.
    if (width <= 0)
        setColumnHidden(column, true);
    else
        setColumnWidth(column, width);
}

void CListCtrlEditType::SetColumnHeader(int column, const QString& header)
{
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_model->SetHeader(column, header);
    // A header longer in one language than in another still shows whole.
    const int needed = horizontalHeader()->fontMetrics().horizontalAdvance(header) + 12;
    // Widths only grow: a header 80 pixels wide needs 92, which widens a 60 pixel column and
    // leaves a 120 pixel one as it is.
    if (!isColumnHidden(column) && columnWidth(column) < needed)
        setColumnWidth(column, needed);
}

int CListCtrlEditType::GetColumnCount() const
{
    return m_model->columnCount();
}

void CListCtrlEditType::DeleteAllItems()
{
    // The mark is cleared before the refill starts, since its row may be gone afterwards; the old
    // rows stay visible until the next read calls FinishReset.
    ClearRefusedCell();
    m_model->BeginRefill();
}

void CListCtrlEditType::AddRow(CItemInfo row)
{
    // With the switch on, its default, the row argument is dropped and the parent is asked to
    // insert after the selected row, else the last; with no rows that row is -1.
    if (m_insertThroughParent) {
        const int selected = GetSelectedItem();
        SendRequest(GridRequestInsert, selected >= 0 ? selected : GetItemCount() - 1, 0);
        return;
    }
    m_model->Append(std::move(row));
}

void CListCtrlEditType::FinishReset() const
{
    // Every reader calls this first, so a refill begun by DeleteAllItems and filled by AddRow
    // reaches the view once, on first use.
    m_model->EndRefill();
}

int CListCtrlEditType::GetItemCount() const
{
    FinishReset();
    return int(m_model->Rows.size());
}

const CItemInfo* CListCtrlEditType::GetData(int row) const
{
    // The pointer is into the model's row vector and stays valid only until rows are added,
    // removed or refilled.
    return row >= 0 && row < GetItemCount() ? &m_model->Rows[std::size_t(row)] : nullptr;
}

QString CListCtrlEditType::GetItemText(int row, int column) const
{
    const CItemInfo* info = GetData(row);
    return info ? info->GetItemText(column) : QString();
}

void CListCtrlEditType::SetItemText(int row, int column, const QString& text)
{
    // Rows beyond the count are ignored; a column beyond a row's texts grows that row.
    if (row >= 0 && row < GetItemCount())
        m_model->SetText(row, column, text);
}

void CListCtrlEditType::SelectRow(int row)
{
    FinishReset();
    if (row < 0 || row >= GetItemCount())
        return;
    // The current index goes to the current column, so the current cell keeps its column when the
    // row changes.
    const QModelIndex index = m_model->index(row, m_currentColumn);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void CListCtrlEditType::EnsureVisible(int row)
{
    FinishReset();
    if (row >= 0 && row < GetItemCount())
        scrollTo(m_model->index(row, 0));
}

int CListCtrlEditType::GetSelectedItem() const
{
    FinishReset();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool CListCtrlEditType::IsVisibleColumn(int column) const
{
    return column >= 0 && column < m_model->columnCount() && !isColumnHidden(column);
}

void CListCtrlEditType::SetCurrentColumn(int column)
{
    if (!IsVisibleColumn(column))
        return;
    m_currentColumn = column;
    const int row = GetSelectedItem();
    // NoUpdate moves the current cell without touching the row selection.
    if (row >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row, column),
                                          QItemSelectionModel::NoUpdate);
}

bool CListCtrlEditType::SendRequest(int code, int row, int column)
{
    // Requests go to the set target while it lives, else to the parent; with neither, every
    // request counts as refused.
    QWidget* target = m_requestTarget ? m_requestTarget.data() : parentWidget();
    if (!target)
        return false;
    SGridRequest request;
    request.Grid = this;
    request.Row = row;
    request.Column = column;
    // Allow starts at 1, so a target that ignores the message allows the request.
    request.Allow = 1;
    CTorvanaMessage message(WM_GRID_REQUEST, code, reinterpret_cast<qintptr>(&request));
    // sendEvent delivers synchronously, so the target's answer is in request.Allow when it
    // returns.
    QCoreApplication::sendEvent(target, &message);
    return request.Allow != 0;
}

bool CListCtrlEditType::EditCell(int row, int column, const QKeyEvent* firstKey)
{
    FinishReset();
    // Only one editor at a time; a call while one is open does nothing.
    if (row < 0 || row >= GetItemCount() || !IsVisibleColumn(column) || m_editor)
        return false;
    // The parent is asked before anything changes, so a refusal leaves the grid as it was.
    if (!SendRequest(GridRequestBeginEdit, row, column))
        return false;
    ClearRefusedCell();
    const QModelIndex index = m_model->index(row, column);
    scrollTo(index);
    auto* editor =
        new CListEditCtrl(GetColumnEditType(column), row, column, GetItemText(row, column), this);
    m_editor = editor;
    editor->setGeometry(visualRect(index));
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // Selecting all lets the first key replace the text: typing 5 on a cell holding 12 leaves 5 in
    // the editor.
    editor->selectAll();
    if (firstKey) {
        QKeyEvent key(firstKey->type(), firstKey->key(), firstKey->modifiers(), firstKey->text());
        QCoreApplication::sendEvent(editor, &key);
    }
    return true;
}

void CListCtrlEditType::EndEdit(CListEditCtrl* editor)
{
    if (editor != m_editor)
        return;
    // Cleared first, so the code below and any new EditCell see no open editor.
    m_editor = nullptr;
    const int row = editor->GetRow();
    const int column = editor->GetColumn();
    // A cancelled edit, or one whose row was removed meanwhile, commits nothing.
    if (editor->IsCancelled() || row < 0 || row >= GetItemCount())
        return;
    const QString text = editor->text();
    if (!CListEditCtrl::IsCompleteNumber(text, editor->GetEditType())) {
        // Left unchanged, there is nothing to commit and nothing to refuse.
        if (text != editor->GetInitialText())
            MarkRefusedCell(row, column, CListEditCtrl::RefusalText(text, editor->GetEditType()));
        return;
    }
    SetItemText(row, column, text);
    // The text is written before the committed request so the parent reads the new value from the
    // cell; on refusal the initial text is put back unless the parent has removed the row
    // meanwhile.
    if (!SendRequest(GridRequestCommitted, row, column)) {
        if (row < GetItemCount()) {
            SetItemText(row, column, editor->GetInitialText());
            MarkRefusedCell(row, column, CListEditCtrl::RefusalText(text, editor->GetEditType()));
        }
        return;
    }
    // Moves follow only an accepted commit; a refused entry leaves the current cell where it is.
    switch (editor->GetMove()) {
    case CListEditCtrl::MoveDown:
        // MoveDown selects and shows the next row when there is one; on the last row nothing
        // moves.
        if (GetSelectedItem() >= 0 && GetSelectedItem() + 1 < GetItemCount()) {
            SelectRow(GetSelectedItem() + 1);
            EnsureVisible(GetSelectedItem());
        }
        break;
    case CListEditCtrl::MoveNext:
    case CListEditCtrl::MovePrevious:
        MoveToEditableCell(editor->GetMove() == CListEditCtrl::MoveNext);
        break;
    case CListEditCtrl::MoveNone:
        break;
    }
}

void CListCtrlEditType::MarkRefusedCell(int row, int column, const QString& reason)
{
    // Only one cell is marked at a time; the previous one is unmarked and repainted first.
    ClearRefusedCell();
    m_model->RefusedRow = row;
    m_model->RefusedColumn = column;
    m_model->RefusedReason = reason;
    const QModelIndex index = m_model->index(row, column);
    Q_EMIT m_model->dataChanged(index, index);
    // Said at once, where the user looks, as a numeric field says it.
    if (isVisible())
        QToolTip::showText(viewport()->mapToGlobal(visualRect(index).bottomLeft()), reason,
                           viewport(), visualRect(index));
}

void CListCtrlEditType::ClearRefusedCell()
{
    if (m_model->RefusedRow < 0)
        return;
    const int row = m_model->RefusedRow;
    const int column = m_model->RefusedColumn;
    m_model->RefusedRow = -1;
    m_model->RefusedColumn = -1;
    m_model->RefusedReason.clear();
    // No repaint for a row that no longer exists or while a refill is pending; EndRefill then
    // reports every row changed.
    if (row < int(m_model->Rows.size()) && !m_model->Refilling) {
        const QModelIndex index = m_model->index(row, column);
        Q_EMIT m_model->dataChanged(index, index);
    }
}

QPoint CListCtrlEditType::RefusedCell() const
{
    // x is the column and y the row, so no marked cell reads as (-1, -1).
    return {m_model->RefusedColumn, m_model->RefusedRow};
}

QString CListCtrlEditType::RefusedReason() const
{
    return m_model->RefusedReason;
}

bool CListCtrlEditType::IsEditableCell(int row, int column)
{
    // Each call sends the parent a begin-edit request, so probing cells also sends those requests.
    return row >= 0 && row < GetItemCount() && IsVisibleColumn(column) &&
           SendRequest(GridRequestBeginEdit, row, column);
}

bool CListCtrlEditType::MoveToEditableCell(bool forward)
{
    const int rows = GetItemCount();
    const int columns = GetColumnCount();
    // The search starts from the selected row, row 0 when none is, at the current column.
    int row = std::max(GetSelectedItem(), 0);
    int column = m_currentColumn;
    for (;;) {
        // Steps wrap across row ends: with 3 columns, forward from row 1, column 2 tries row 2,
        // column 0; backward from column 0 tries the last column of the row before.
        column += forward ? 1 : -1;
        if (column >= columns) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = columns - 1;
            --row;
        }
        // Running past the first or last row ends the search with nothing moved.
        if (row < 0 || row >= rows)
            return false;
        if (IsEditableCell(row, column))
            break;
    }
    SelectRow(row);
    SetCurrentColumn(column);
    scrollTo(m_model->index(row, column));
    return true;
}

bool CListCtrlEditType::focusNextPrevChild(bool next)
{
    // While editing, without focus or with no rows, Tab moves between widgets as usual.
    if (m_editor || !hasFocus() || GetItemCount() == 0)
        return QTableView::focusNextPrevChild(next);
    if (MoveToEditableCell(next))
        return true;
    // Past the last (first) editable cell, Tab leaves the grid.
    return QTableView::focusNextPrevChild(next);
}

SPasteOutcome CListCtrlEditType::PasteText(const QString& block)
{
    FinishReset();
    SPasteOutcome outcome;
    std::vector<SPasteRefusal>& refusals = outcome.Refusals;
    // Nothing is pasted while an in-place editor is open.
    if (m_editor)
        return outcome;
    ClearRefusedCell();
    m_pasting = true;
    QString text = block;
    // Carriage returns are dropped so CR LF line ends split like newlines: "1", tab, "2", CR LF,
    // "3", tab, CR LF gives the lines "1 tab 2" and "3 tab" once the empty last line is removed.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A spreadsheet ends its copy with a line break.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();

    std::vector<int> columns; // the visible columns from the current one on
    // Hidden columns are skipped: with current column 1 and column 2 hidden, a line's first two
    // values go to columns 1 and 3.
    for (int column = m_currentColumn; column < GetColumnCount(); ++column)
        if (IsVisibleColumn(column))
            columns.push_back(column);
    const int firstRow = std::max(GetSelectedItem(), 0);

    for (int line = 0; line < lines.size(); ++line) {
        const int row = firstRow + line;
        const QStringList values = lines[line].split(QLatin1Char('\t'));
        // A line below the last row asks the parent to insert after the last row; with no rows at
        // all nothing is asked, and every value of the line is refused as NoCell.
        if (row >= GetItemCount() && GetItemCount() > 0)
            SendRequest(GridRequestInsert, GetItemCount() - 1, 0);
        // Read after the request, since the parent may or may not have added the row.
        const bool rowExists = row < GetItemCount();
        for (int v = 0; v < values.size(); ++v) {
            const QString value = values[v].trimmed();
            // Empty values, such as the second one of "3 tab", leave their cell unchanged and are
            // not reported.
            if (value.isEmpty())
                continue;
            const int column = std::size_t(v) < columns.size() ? columns[std::size_t(v)] : -1;
            if (!rowExists || column < 0) {
                refusals.push_back({row, column, value, EPasteRefusal::NoCell});
                continue;
            }
            // Each value passes the checks typing would: the begin-edit request, the editor's
            // number rules for the column's edit type, then the committed request.
            if (!SendRequest(GridRequestBeginEdit, row, column)) {
                refusals.push_back({row, column, value, EPasteRefusal::ReadOnly});
                continue;
            }
            if (!CListEditCtrl::IsCompleteNumber(value, GetColumnEditType(column))) {
                refusals.push_back({row, column, value, EPasteRefusal::NotANumber});
                continue;
            }
            const QString before = GetItemText(row, column);
            SetItemText(row, column, value);
            if (!SendRequest(GridRequestCommitted, row, column)) {
                // The old text is restored unless the parent removed the row while handling the
                // commit.
                if (row < GetItemCount())
                    SetItemText(row, column, before);
                refusals.push_back({row, column, value, EPasteRefusal::NotANumber});
            } else {
                outcome.Taken.push_back({row, column, value});
            }
        }
    }
    m_pasting = false;
    SelectRow(firstRow);
    EnsureVisible(firstRow);
    return outcome;
}

void CListCtrlEditType::SetMenuTexts(const QString& insert, const QString& remove)
{
    m_insertText = insert;
    m_deleteText = remove;
}

void CListCtrlEditType::RunMenuCommand(int command)
{
    const int selected = GetSelectedItem();
    // The selected row is passed as it is, -1 when none; any other command does nothing.
    if (command == ID_GRID_INSERT_ROW)
        SendRequest(GridRequestInsert, selected, 0);
    else if (command == ID_GRID_DELETE_ROW)
        SendRequest(GridRequestDelete, selected, 0);
}

void CListCtrlEditType::keyPressEvent(QKeyEvent* event)
{
    FinishReset();
    // Paste is matched before the key switch, and its outcome goes to listeners through Pasted.
    if (event->matches(QKeySequence::Paste)) {
        const SPasteOutcome outcome = PasteText(QApplication::clipboard()->text());
        Q_EMIT Pasted(outcome);
        event->accept();
        return;
    }
    const int selected = GetSelectedItem();
    switch (event->key()) {
    case Qt::Key_Delete:
        // Delete sends a request only when delete requests are on; the key is consumed either way.
        if (m_deleteRequests && selected >= 0)
            SendRequest(GridRequestDelete, selected, 0);
        event->accept();
        return;
    case Qt::Key_Insert:
        if (selected >= 0)
            SendRequest(GridRequestInsert, selected, 0);
        event->accept();
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected >= 0)
            EditCell(selected, m_currentColumn);
        // Enter in the grid edits; it never presses the dialog's OK.
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        // The current column moves to the nearest visible column in that direction, and stays at
        // the first or last one.
        for (int column = m_currentColumn + step; column >= 0 && column < GetColumnCount();
             column += step)
            if (IsVisibleColumn(column)) {
                SetCurrentColumn(column);
                break;
            }
        event->accept();
        return;
    }
    default:
        break;
    }
    // Ctrl with such a key is left to the view and opens no editor.
    if (StartsEdit(event) && !(event->modifiers() & Qt::ControlModifier)) {
        if (selected >= 0)
            EditCell(selected, m_currentColumn, event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CListCtrlEditType::contextMenuEvent(QContextMenuEvent* event)
{
    FinishReset();
    QPoint where;
    // From the keyboard the menu needs a selected row and opens 16 pixels below the top left of
    // the current cell.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const int selected = GetSelectedItem();
        if (selected < 0)
            return;
        const QRect cell = visualRect(m_model->index(selected, m_currentColumn));
        where = viewport()->mapToGlobal(cell.topLeft() + QPoint(0, 16));
    } else {
        // From the mouse it opens only over a cell, not over empty space below the rows.
        if (!indexAt(viewport()->mapFromGlobal(event->globalPos())).isValid())
            return;
        where = event->globalPos();
    }
    QMenu menu(this);
    QAction* insert = menu.addAction(m_insertText);
    // Each action carries its command id, which RunMenuCommand reads back from the chosen action.
    insert->setData(ID_GRID_INSERT_ROW);
    QAction* remove = menu.addAction(m_deleteText);
    remove->setData(ID_GRID_DELETE_ROW);
    Q_EMIT MenuAboutToShow(&menu);
    if (QAction* chosen = menu.exec(where))
        RunMenuCommand(chosen->data().toInt());
}

void CListCtrlEditType::mouseDoubleClickEvent(QMouseEvent* event)
{
    FinishReset();
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click below the rows asks to insert after the selected row, or the last row.
    if (!index.isValid()) {
        const int selected = GetSelectedItem();
        SendRequest(GridRequestInsert, selected >= 0 ? selected : GetItemCount() - 1, 0);
        return;
    }
    // The clicked column becomes current first, so later key edits go to the same column.
    SetCurrentColumn(index.column());
    EditCell(index.row(), index.column());
}

} // namespace Veltrano::Torvana
