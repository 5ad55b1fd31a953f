/*
 * Edits a motion cycle as a grid of phases, one row each, above a speed-over-time chart, a report
 * pane and the effective torque. The dialog works on its own phase list m_phases: each committed
 * cell is stored in its phase, reversals of direction are settled by asking whether to split, the
 * phases are completed from the edited row on, and RefreshGrid rebuilds the grid, evaluates the
 * context and redraws chart and report. The grid reaches the dialog through WM_GRID_REQUEST events
 * (begin edit, commit, delete, insert), and each settled change is recorded in m_history for undo
 * and redo. accept copies the list and its first phase into the context; reject puts back the list
 * the dialog opened with.
 */
#include "dialogs/DlgEffTorqueOverCycle.h"

#include "common/NumberText.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/Messages.h"
#include "controls/MyChartCtrl.h"
#include "controls/WindowTextService.h"
#include "localisation/StringManager.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace Veltrano::Torvana {

namespace {

// Pixels; the force is hidden, the jerk last, so that the columns before
// keep their places.
constexpr std::array<int, CycleColumnCount> ColumnWidths{70, 120, 120, 120, 120, 120, 120, 0, 90};

// What a cell takes, by the core's rule for the column.
int EditTypeOf(int column)
{
    // The jerk column takes a percentage; any other column takes signed or positive numbers,
    // whichever CycleColumnTakesNegative gives for it.
    if (column == CycleColumnJerk)
        return GridEditPercent;
    return CycleColumnTakesNegative(column) ? GridEditSigned : GridEditPositive;
}

// Read-only cells get this grey in both colour slots; the editable ones get SelectedText in slot
// 1.
const QColor ReadOnlyText(207, 207, 207);
const QColor SelectedText(0, 240, 0);

// Phase number, previous speed and position are derived: a begin-edit request in these columns is
// refused.
bool IsReadOnlyColumn(int column)
{
    return column == CycleColumnPhase || column == CycleColumnPreviousSpeed ||
           column == CycleColumnPosition;
}

// "%.3f" with the language's decimal mark whatever the locale; a refresh
// writes thousands of these.
QString Number(float value, char decimalMark)
{
    // Built with an explicit length, so no terminating zero is searched for.
    const std::string text = CycleCellText(value, decimalMark);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Keeps the chart from redrawing until the last of several refreshes is done.
class CChartBatch
{
public:
    // Refresh is turned off for the scope and on again when it ends, early returns included.
    explicit CChartBatch(CMyChartCtrl* chart) : m_chart(chart) { m_chart->EnableRefresh(false); }
    ~CChartBatch() { m_chart->EnableRefresh(true); }
    // Not copyable, so one object turns refresh back on exactly once.
    CChartBatch(const CChartBatch&) = delete;
    CChartBatch& operator=(const CChartBatch&) = delete;

private:
    CMyChartCtrl* m_chart;
};

} // namespace

// m_phases is the working list, m_backup the list reject restores, and the history starts from the
// opening list.
CDlgEffTorqueOverCycle::CDlgEffTorqueOverCycle(const SCycleDialogContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_phases(context.Phases), m_backup(context.Phases),
      m_history({context.Phases, context.PhaseIndex})
{
    SetControlId(this, DialogId);
    CWindowTextService::MarkAsDialog(this);
    // Updates stay off while the dialog is built and the grid filled, and come on again at the end
    // of the constructor.
    setUpdatesEnabled(false);
    BuildLayout();
    SetUpGrid();
    m_effectiveTorqueLabel->setText(
        CWindowTextService::WindowText(IDC_CYCLE_EFFECTIVE_TORQUE_LABEL));
    m_effectiveTorque->setToolTip(CWindowTextService::TooltipText(IDC_CYCLE_EFFECTIVE_TORQUE));
    m_effectiveTorqueLabel->setToolTip(
        CWindowTextService::TooltipText(IDC_CYCLE_EFFECTIVE_TORQUE_LABEL));
    SetUpChart();
    // Completes every phase from the first row as if the maximum speed had been edited, then
    // refreshes.
    ApplyFrom(0, CycleColumnMaxSpeed);
    RefreshGrid();
    // What opening completed is where Undo stops.
    m_history = CCycleHistory({m_phases, m_context.PhaseIndex});
    UpdateHistoryButtons();
    // Registered before ApplyTexts; the destructor unregisters it.
    CWindowTextService::Instance().Register(this);
    ApplyTexts();
    // A row is selected only when there are phases.
    if (!m_phases.empty()) {
        m_grid->SelectRow(int(m_context.PhaseIndex));
        m_grid->EnsureVisible(int(m_context.PhaseIndex));
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    setUpdatesEnabled(true);
}

CDlgEffTorqueOverCycle::~CDlgEffTorqueOverCycle()
{
    CWindowTextService::Instance().Unregister(this);
}

void CDlgEffTorqueOverCycle::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    // The grid and the lower pane share a vertical splitter, three parts to two.
    m_grid = new CListCtrlEditType(this);
    SetControlId(m_grid, IDC_CYCLE_GRID);
    m_grid->setMinimumHeight(120);
    splitter->addWidget(m_grid);

    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_chart = new CMyChartCtrl(lower);
    SetControlId(m_chart, IDC_CYCLE_CHART);
    // The height follows the axis title (the chart's own minimum).
    m_chart->setMinimumWidth(300);
    lowerLayout->addWidget(m_chart, 3);
    m_report = new QPlainTextEdit(lower);
    SetControlId(m_report, IDC_CYCLE_REPORT);
    m_report->setReadOnly(true);
    // Its messages are sentences: read whole in a narrow pane, as the
    // window's report shows them.
    m_report->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lowerLayout->addWidget(m_report, 2);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);
    // The grid's requests come to this dialog, not to the splitter that holds it.
    m_grid->SetRequestTarget(this);

    auto* bottom = new QHBoxLayout;
    // The grid's insert and delete, and the dialog's undo and redo, in sight,
    // not only behind keys and a menu. Typing goes on in the grid afterwards,
    // at the row the button left selected.
    const auto addButton = [this, bottom](int id, auto action) {
        auto* button = new QPushButton(this);
        SetControlId(button, id);
        button->setAutoDefault(false);
        bottom->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] {
            action();
            m_grid->setFocus(Qt::OtherFocusReason);
        });
        return button;
    };
    // Insert and delete go through the grid's own menu commands, the same path as its context
    // menu.
    m_insertPhase =
        addButton(IDC_CYCLE_INSERT_PHASE, [this] { m_grid->RunMenuCommand(ID_GRID_INSERT_ROW); });
    m_deletePhase =
        addButton(IDC_CYCLE_DELETE_PHASE, [this] { m_grid->RunMenuCommand(ID_GRID_DELETE_ROW); });
    m_undo = addButton(IDC_CYCLE_UNDO, [this] { Undo(); });
    m_redo = addButton(IDC_CYCLE_REDO, [this] { Redo(); });
    bottom->addSpacing(12);
    // An open cell editor takes these keys for its own text first. Ctrl+Y
    // redoes on every desktop; a key bound twice would trigger neither.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
    // Each undo binding of the platform gets a shortcut of its own.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Undo))
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &CDlgEffTorqueOverCycle::Undo);
    for (const QKeySequence& keys : redoKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &CDlgEffTorqueOverCycle::Redo);
    m_effectiveTorqueLabel = new QLabel(this);
    SetControlId(m_effectiveTorqueLabel, IDC_CYCLE_EFFECTIVE_TORQUE_LABEL);
    bottom->addWidget(m_effectiveTorqueLabel);
    m_effectiveTorque = new QLineEdit(this);
    SetControlId(m_effectiveTorque, IDC_CYCLE_EFFECTIVE_TORQUE);
    m_effectiveTorque->setReadOnly(true);
    // Click focus only, so the tab order skips the field while its text can still be selected.
    m_effectiveTorque->setFocusPolicy(Qt::ClickFocus);
    // A number's width at the least, however narrow the dialog.
    m_effectiveTorque->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*m_effectiveTorque));
    m_effectiveTorque->setMaximumWidth(140);
    bottom->addWidget(m_effectiveTorque);
    bottom->addStretch(1);
    // The ampersand gives OK the Alt+O mnemonic.
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    SetControlId(m_ok, IDOK);
    m_ok->setAutoDefault(false);
    // A click on OK leaves an open cell entry where it is, so that accept
    // can commit it or, when the cell does not take it, keep it in sight.
    m_ok->setFocusPolicy(Qt::TabFocus);
    m_cancel = new QPushButton(this);
    SetControlId(m_cancel, IDCANCEL);
    m_cancel->setAutoDefault(false);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_cancel);
    layout->addLayout(bottom);
    // What an edit did beyond what was typed (a phase split by a deletion).
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    connect(m_ok, &QPushButton::clicked, this, &CDlgEffTorqueOverCycle::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgEffTorqueOverCycle::reject);
    setSizeGripEnabled(true);
    resize(1000, 640);
}

void CDlgEffTorqueOverCycle::SetUpGrid()
{
    // Row deletion comes to event() as GridRequestDelete.
    m_grid->SetDeleteRequests(true);
    for (int column = 0; column < CycleColumnCount; ++column) {
        // Header ids are consecutive: column 3 takes IDS_CYCLE_COLUMN_FIRST + 3. The force
        // column's width of 0 hides it.
        m_grid->InsertColumn(
            CWindowTextService::WindowText(IDS_CYCLE_COLUMN_FIRST + unsigned(column)),
            ColumnWidths[std::size_t(column)]);
        m_grid->SetColumnEditType(column, EditTypeOf(column));
    }
    m_grid->SetCurrentColumn(CycleColumnMaxSpeed);
    // A selection moves the phase index and the chart highlight; a paste reports what was refused
    // or replaced.
    connect(m_grid, &CListCtrlEditType::RowSelected, this, &CDlgEffTorqueOverCycle::OnRowSelected);
    connect(m_grid, &CListCtrlEditType::Pasted, this, &CDlgEffTorqueOverCycle::OnPasted);
}

void CDlgEffTorqueOverCycle::SetUpChart()
{
    m_chart->SetUp(*IStringManager::Instance());
}

void CDlgEffTorqueOverCycle::ApplyTexts()
{
    // Run again on each language switch, so the column headers and grid menu texts follow too; OK
    // keeps its fixed text.
    setWindowTitle(CWindowTextService::WindowText(unsigned(DialogId)));
    m_cancel->setText(CWindowTextService::WindowText(IDS_CANCEL));
    for (QPushButton* button : {m_insertPhase, m_deletePhase, m_undo, m_redo}) {
        button->setText(CWindowTextService::WindowText(unsigned(ControlId(button))));
        button->setToolTip(CWindowTextService::TooltipText(unsigned(ControlId(button))));
    }
    for (int column = 0; column < CycleColumnCount; ++column)
        m_grid->SetColumnHeader(
            column, CWindowTextService::WindowText(IDS_CYCLE_COLUMN_FIRST + unsigned(column)));
    m_grid->SetMenuTexts(CWindowTextService::WindowText(IDS_GRID_INSERT_ROW),
                         CWindowTextService::WindowText(IDS_GRID_DELETE_ROW));
}

bool CDlgEffTorqueOverCycle::AskSplit()
{
    // Any answer but Yes, closing the box included, keeps the phase whole.
    return QMessageBox::question(this, windowTitle(),
                                 CWindowTextService::WindowText(IDS_SPLIT_AT_STANDSTILL),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CDlgEffTorqueOverCycle::CompletePhase(std::size_t row, int type)
{
    // Qualified, so the free function is called and not this member.
    Torvana::CompletePhase(m_phases, row, type, m_context.Calculation);
}

void CDlgEffTorqueOverCycle::ApplyFrom(std::size_t row, int type)
{
    // The report follows in RefreshGrid, once the window holds the new list.
    CompletePhasesFrom(m_phases, row, type, m_context.Calculation);
    // Refreshes at once after every completion.
    RefreshGrid();
}

void CDlgEffTorqueOverCycle::ClampPhaseIndex()
{
    // For example with 5 phases an index of 7 becomes 4; an empty list leaves the index as it is.
    if (!m_context.Phases.empty() && m_context.PhaseIndex + 1 > m_context.Phases.size())
        m_context.PhaseIndex = m_context.Phases.size() - 1;
}

void CDlgEffTorqueOverCycle::RefreshGrid()
{
    // The questions come before the rows go, so that no question is asked
    // over an empty grid.
    // One chart redraw for the whole refresh, however often the highlight moves.
    const CChartBatch batch(m_chart);
    // The callback asks about each reversal; FillGrid reads positions[r] for every row, so the
    // result has to hold one position per phase.
    const std::vector<float> positions =
        PrepareCycleRows(m_phases, [this](std::size_t) { return AskSplit(); });

    FillGrid(positions);
    // The context gets the list before Evaluate, and the effective torque and the report are read
    // from it afterwards.
    m_context.Phases = m_phases;
    m_context.Evaluate();
    m_effectiveTorque->setText(QString::fromLatin1(m_context.FieldText(IDC_EFFECTIVE_TORQUE)));
    // The report's lines end as the project file's do.
    m_report->setPlainText(QString::fromLatin1(m_context.FieldText(IDC_REPORT))
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    UpdateProfileChart();
}

void CDlgEffTorqueOverCycle::FillGrid(const std::vector<float>& positions)
{
    // Insertion through the parent is off while the rows are added and on again at the end.
    m_grid->DeleteAllItems();
    m_grid->SetInsertThroughParent(false);
    const char mark = DecimalMark();
    for (std::size_t r = 0; r < m_phases.size(); ++r) {
        const CRouteParameter& phase = m_phases[r];
        CItemInfo row(CycleColumnCount);
        // Phases are numbered from 1.
        row.SetItemText(CycleColumnPhase, QString::asprintf("%i", int(r + 1)));
        row.SetItemText(CycleColumnPreviousSpeed, Number(phase.PreviousSpeed, mark));
        row.SetItemText(CycleColumnMaxSpeed, Number(phase.MaxSpeed, mark));
        row.SetItemText(CycleColumnMotionTime, Number(phase.MotionTime, mark));
        row.SetItemText(CycleColumnDistance, Number(phase.Distance, mark));
        row.SetItemText(CycleColumnAcceleration, Number(phase.Acceleration, mark));
        row.SetItemText(CycleColumnPosition, Number(positions[r], mark));
        row.SetItemText(CycleColumnForce, Number(phase.Force, mark));
        row.SetItemText(CycleColumnJerk, Number(phase.JerkPercent, mark));
        for (int column = 0; column < CycleColumnCount; ++column) {
            if (IsReadOnlyColumn(column)) {
                row.SetColor(column, 0, ReadOnlyText);
                row.SetColor(column, 1, ReadOnlyText);
            } else {
                // Maximum speed and acceleration get no colour in slot 0 and keep the grid's.
                if (column != CycleColumnMaxSpeed && column != CycleColumnAcceleration)
                    row.SetColor(column, 0, Qt::black);
                row.SetColor(column, 1, SelectedText);
            }
        }
        m_grid->AddRow(std::move(row));
    }
    if (!m_phases.empty()) {
        // For example 3 phases with index 5 select row 2; an index equal to the count, as the
        // commits set it when nothing is selected, lands on the last row.
        m_context.PhaseIndex = std::min(m_context.PhaseIndex, m_phases.size() - 1);
        m_grid->SelectRow(int(m_context.PhaseIndex));
    }
    // The chart counts phases from 1; with no phases the index is left as it was.
    m_chart->SetHighlight(int(m_context.PhaseIndex) + 1);
    m_grid->SetInsertThroughParent(true);
}

void CDlgEffTorqueOverCycle::UpdateProfileChart()
{
    // Ends holds the indices of the points that end a phase, in rising order: the loop only ever
    // checks the next one. With Ends {2, 5}, points 2 and 5 are added as ends and 0, 1, 3 and 4 as
    // inner points.
    const SCycleProfile profile = ComputeCycleProfile(m_phases);
    m_chart->EnableRefresh(false);
    m_chart->ClearPoints();
    std::size_t nextEnd = 0;
    for (std::size_t i = 0; i < profile.Points.size(); ++i) {
        const auto& [time, speed] = profile.Points[i];
        if (nextEnd < profile.Ends.size() && profile.Ends[nextEnd] == i) {
            ++nextEnd;
            m_chart->AddPoint(time, speed);
        } else {
            m_chart->AddInnerPoint(time, speed);
        }
    }
    // The axes take the ranges the profile computed, not ranges derived from the points here.
    m_chart->SetAxisRange(CMyChartCtrl::LeftAxis, profile.SpeedLower, profile.SpeedUpper);
    m_chart->SetAxisRange(CMyChartCtrl::BottomAxis, profile.TimeLower, profile.TimeUpper);
    m_chart->EnableRefresh(true);
}

void CDlgEffTorqueOverCycle::OnRowSelected(int row)
{
    // A row of -1 means no selection and changes nothing.
    if (row < 0)
        return;
    m_context.PhaseIndex = std::size_t(row);
    m_chart->SetHighlight(row + 1);
}

void CDlgEffTorqueOverCycle::ApplySplitAtStandstill(std::size_t row)
{
    // Only a column above 0 means something was split and has to be completed from that row.
    const int column = SplitAtStandstill(m_phases, row);
    if (column > 0)
        ApplyFrom(row, column);
}

void CDlgEffTorqueOverCycle::SplitAndRefresh(std::size_t row, float startSpeed, std::size_t edited,
                                             int column)
{
    // Nothing is completed or refreshed when no split took place.
    if (!SplitTimed(m_phases, row, startSpeed))
        return;
    ApplyFrom(edited, column);
    // The index moves one row on after the split's completion, and the grid is refreshed again
    // with it.
    ++m_context.PhaseIndex;
    RefreshGrid();
    m_grid->EnsureVisible(int(edited));
}

bool CDlgEffTorqueOverCycle::CommitCell(std::size_t r, int c)
{
    // A false return tells the grid the text was not taken.
    if (r >= m_phases.size())
        return false;
    const CChartBatch batch(m_chart);
    // Only the jerk cell is stored; no completion runs and no reversal is looked for.
    if (c == CycleColumnJerk) {
        // The share shapes the ramps and their peak torque; the move itself,
        // and with it every other column, stays as it is.
        if (!StoreCellText(m_phases[r], c, m_grid->GetItemText(int(r), c).toLatin1().toStdString(),
                           DecimalMark()))
            return false;
        const int selected = m_grid->GetSelectedItem();
        // With no selection the index equals the count, which FillGrid clamps to the last row.
        m_context.PhaseIndex = selected >= 0 ? std::size_t(selected) : m_phases.size();
        RefreshGrid();
        m_grid->EnsureVisible(int(r));
        return true;
    }
    // Cells outside these columns skip storing and the reversal checks, but are still completed
    // below.
    const bool valueColumn = c == CycleColumnMaxSpeed || c == CycleColumnMotionTime ||
                             c == CycleColumnDistance || c == CycleColumnAcceleration ||
                             c == CycleColumnForce;
    if (valueColumn) {
        if (!StoreCellText(m_phases[r], c, m_grid->GetItemText(int(r), c).toLatin1().toStdString(),
                           DecimalMark()))
            return false;

        // A reversal inside the phase: with a time edited and no distance, the phase is completed
        // first so that MotionTime is current; a moving phase may be split on request, or else its
        // maximum speed is set to 0, and a phase at standstill is split without asking.
        if (ReversesWithin(m_phases, r)) {
            if (c == CycleColumnMotionTime && m_phases[r].Distance == 0)
                CompletePhase(r, CycleColumnMotionTime);
            if (m_phases[r].MotionTime > 0) {
                if (AskSplit())
                    SplitAndRefresh(r, m_phases[r].PreviousSpeed, r, c);
                else
                    m_phases[r].MaxSpeed = 0;
            } else {
                ApplySplitAtStandstill(r);
            }
        }
        // The same for a reversal into the next phase, which is only considered when that phase
        // moves; the split is done on the next row, starting from this row's maximum speed.
        if (ReversesToNext(m_phases, r) && m_phases[r + 1].MotionTime > 0) {
            if (m_phases[r].MotionTime > 0 || c == CycleColumnMotionTime) {
                if (AskSplit())
                    SplitAndRefresh(r + 1, m_phases[r].MaxSpeed, r, c);
                else
                    m_phases[r + 1].MaxSpeed = 0;
            } else {
                ApplySplitAtStandstill(r + 1);
            }
        }
        // Completes from the edited row on after the reversals are settled.
        ApplyFrom(r, c);
    }
    // When this phase moves, the next one starts from its maximum speed; the count check keeps
    // both the grid and the list in range.
    if (r + 1 < std::size_t(m_grid->GetItemCount()) && r + 1 < m_phases.size() &&
        m_phases[r].MotionTime > 0)
        m_phases[r + 1].PreviousSpeed = m_phases[r].MaxSpeed;
    CompletePhase(r, c);
    const int selected = m_grid->GetSelectedItem();
    m_context.PhaseIndex = selected >= 0 ? std::size_t(selected) : m_phases.size();
    RefreshGrid();
    m_grid->EnsureVisible(int(r));
    return true;
}

QStringList CDlgEffTorqueOverCycle::PasteRefusalLines(const SPasteOutcome& outcome) const
{
    QStringList lines;
    for (const SPasteRefusal& refusal : outcome.Refusals) {
        // The edit type of the column decides how a refused number is explained.
        const int editType = EditTypeOf(refusal.Column);
        QString why;
        switch (refusal.Reason) {
        case EPasteRefusal::ReadOnly:
            why = CWindowTextService::WindowText(IDS_PASTE_READ_ONLY);
            break;
        case EPasteRefusal::NotANumber:
            why = CListEditCtrl::RefusalText(refusal.Text, editType);
            break;
        case EPasteRefusal::NoCell:
            why = CWindowTextService::WindowText(IDS_PASTE_NO_CELL);
            break;
        }
        // A column below 0 shows as "-".
        const QString column =
            refusal.Column >= 0
                ? m_grid->model()->headerData(refusal.Column, Qt::Horizontal).toString()
                : QStringLiteral("-");
        // Rows are shown from 1; the column header, the pasted text and the reason fill the next
        // three arguments.
        lines << CWindowTextService::WindowText(IDS_PASTE_CELL)
                     .arg(refusal.Row + 1)
                     .arg(column, refusal.Text, why);
    }
    return lines;
}

QStringList CDlgEffTorqueOverCycle::DerivedPasteLines(const SPasteOutcome& outcome) const
{
    // A phase holds only so many of its quantities: each later value of a
    // row completes the phase anew and may replace one pasted before it.
    // Compared as the grid shows them, so that digits beyond its three
    // decimals are no replacement.
    QStringList lines;
    const char mark = DecimalMark();
    const auto header = [this](int column) {
        return m_grid->model()->headerData(column, Qt::Horizontal).toString();
    };
    // For example a pasted "2.0001" against a present 2 shows "2.000" on both sides, so no line is
    // written.
    for (std::size_t i = 0; i < outcome.Taken.size(); ++i) {
        const SPastedCell& cell = outcome.Taken[i];
        if (cell.Row < 0 || std::size_t(cell.Row) >= m_phases.size())
            continue;
        const std::optional<double> pasted =
            Common::ParseNumberText(cell.Text.toLatin1().toStdString(), mark);
        const std::optional<float> now = CellQuantity(m_phases[std::size_t(cell.Row)], cell.Column);
        if (!pasted || !now ||
            CycleCellText(static_cast<float>(*pasted), mark) == CycleCellText(*now, mark))
            continue;
        // The later cells of the same row are named as the cause; with none, a general text is
        // used.
        QStringList later;
        for (std::size_t j = i + 1; j < outcome.Taken.size(); ++j)
            if (outcome.Taken[j].Row == cell.Row)
                later << header(outcome.Taken[j].Column);
        const QString from = later.isEmpty()
                                 ? CWindowTextService::WindowText(IDS_PASTE_DERIVED_OTHERS)
                                 : later.join(QStringLiteral(", "));
        lines << CWindowTextService::WindowText(IDS_PASTE_DERIVED_CELL)
                     .arg(cell.Row + 1)
                     .arg(header(cell.Column), cell.Text, Number(*now, mark), from);
    }
    return lines;
}

void CDlgEffTorqueOverCycle::OnPasted(const SPasteOutcome& outcome)
{
    // The whole paste is one step of the history, recorded here, since event() records nothing
    // while a paste runs.
    RecordEdit();
    const QStringList refused = PasteRefusalLines(outcome);
    const QStringList derived = DerivedPasteLines(outcome);
    // No message box when nothing was refused or replaced.
    if (refused.isEmpty() && derived.isEmpty())
        return;
    QStringList lines;
    if (!refused.isEmpty())
        lines << CWindowTextService::WindowText(IDS_PASTE_REFUSED) << refused;
    if (!derived.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << CWindowTextService::WindowText(IDS_PASTE_DERIVED) << derived;
    }
    QMessageBox::warning(this, windowTitle(), lines.join(QLatin1Char('\n')));
    // Typing goes on in the grid, where the paste began.
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void CDlgEffTorqueOverCycle::RecordEdit()
{
    // The buttons are updated only when Record reports that it added a step.
    if (m_history.Record({m_phases, m_context.PhaseIndex}))
        UpdateHistoryButtons();
}

void CDlgEffTorqueOverCycle::RestoreState(const SCycleState& state)
{
    // Nothing is restored while a cell editor is open.
    if (m_grid->GetEditor())
        return;
    const CChartBatch batch(m_chart);
    m_phases = state.Phases;
    m_context.PhaseIndex = state.PhaseIndex;
    // Every state was recorded after a refresh had settled its reversals, so
    // this one asks nothing.
    RefreshGrid();
    m_grid->EnsureVisible(int(m_context.PhaseIndex));
    // A note belongs to the edit that made it, so it is cleared.
    SetNote(QString());
    UpdateHistoryButtons();
}

void CDlgEffTorqueOverCycle::Undo()
{
    // The buttons are disabled when there is nothing to do, but the shortcuts still call in, hence
    // the checks.
    if (m_history.CanUndo())
        RestoreState(m_history.Undo());
}

void CDlgEffTorqueOverCycle::Redo()
{
    if (m_history.CanRedo())
        RestoreState(m_history.Redo());
}

void CDlgEffTorqueOverCycle::UpdateHistoryButtons()
{
    m_undo->setEnabled(m_history.CanUndo());
    m_redo->setEnabled(m_history.CanRedo());
}

void CDlgEffTorqueOverCycle::SetNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

QString CDlgEffTorqueOverCycle::GetNote() const
{
    return m_note->text();
}

void CDlgEffTorqueOverCycle::InsertPhase(std::size_t row)
{
    const CChartBatch batch(m_chart);
    // The free function inserts the phase and returns the index to select.
    m_context.PhaseIndex = Torvana::InsertPhase(m_phases, row);
    RefreshGrid();
    m_grid->EnsureVisible(int(row));
}

void CDlgEffTorqueOverCycle::DeletePhase(std::size_t row, int column)
{
    const CChartBatch batch(m_chart);
    // The outcome names the phase to complete and to select, and whether the deletion split a
    // phase.
    const SDeleteOutcome outcome = Torvana::DeletePhase(m_phases, row, m_context.PhaseIndex);
    m_context.Phases = m_phases;
    CompletePhase(outcome.Target, column);
    m_context.PhaseIndex = outcome.Target;
    RefreshGrid();
    m_grid->EnsureVisible(int(outcome.Target));
    // The note names the split phase counted from 1, and is cleared when there was no split.
    SetNote(outcome.Split ? CWindowTextService::WindowText(IDS_DELETE_SPLIT).arg(outcome.Target + 1)
                          : QString());
}

bool CDlgEffTorqueOverCycle::event(QEvent* event)
{
    // Every other event gets the dialog's usual handling.
    if (event->type() != WM_GRID_REQUEST)
        return QDialog::event(event);
    auto* message = static_cast<CTorvanaMessage*>(event);
    // WParam carries the request code and LParam points to the request, whose Allow field goes
    // back to the grid.
    auto* request = reinterpret_cast<SGridRequest*>(message->LParam());
    const int code = int(message->WParam());
    // Any request but a begin-edit clears the note before it runs, except during a paste, so a
    // paste does not clear it cell by cell.
    if (code != GridRequestBeginEdit && !m_grid->IsPasting())
        SetNote(QString());
    switch (code) {
    case GridRequestBeginEdit:
        request->Allow = IsReadOnlyColumn(request->Column) ? 0 : 1;
        break;
    case GridRequestCommitted:
        request->Allow =
            request->Row >= 0 && CommitCell(std::size_t(request->Row), request->Column) ? 1 : 0;
        break;
    case GridRequestDelete:
        if (request->Row >= 0)
            DeletePhase(std::size_t(request->Row), request->Column);
        break;
    case GridRequestInsert:
        // A row of -1 appends the new phase at the end.
        InsertPhase(request->Row >= 0 ? std::size_t(request->Row) : m_phases.size());
        break;
    default:
        break;
    }
    // A paste is one step, recorded once it is done.
    if (code != GridRequestBeginEdit && !m_grid->IsPasting())
        RecordEdit();
    // Each grid request is reported handled, with a result of 1.
    message->SetResult(1);
    return true;
}

void CDlgEffTorqueOverCycle::accept()
{
    // An open cell entry is committed first; when the cell refuses it, the dialog stays open with
    // the entry in sight.
    if (CListEditCtrl* editor = m_grid->GetEditor())
        if (!editor->CommitAndMove(CListEditCtrl::MoveNone))
            return;
    const int selected = m_grid->GetSelectedItem();
    m_context.PhaseIndex = selected >= 0 ? std::size_t(selected) : m_phases.size();
    // The first phase's values go into the context's calculation; with no phases the calculation
    // is left as it was.
    if (!m_phases.empty()) {
        const CRouteParameter& first = m_phases.front();
        CCalculationParameter& c = m_context.Calculation;
        c.MaxSpeed = first.MaxSpeed;
        c.Distance = first.Distance;
        c.MotionTime = first.MotionTime;
        c.Acceleration = first.Acceleration;
        c.AccelTime = first.AccelerationTime;
        c.PreviousSpeed = first.PreviousSpeed;
        c.PhaseForce = first.Force;
        c.JerkPercent = first.JerkPercent;
    }
    // ForcedChange is set only when the list differs from the one at opening, and never cleared
    // here.
    if (PhaseListsDiffer(m_phases, m_backup))
        m_context.ForcedChange = true;
    m_context.Phases = m_phases;
    // The context's index is clamped to the list just stored.
    ClampPhaseIndex();
    QDialog::accept();
}

void CDlgEffTorqueOverCycle::reject()
{
    // The calculation takes the values of the backup phase at the current index, not of the first
    // phase, and only when that index lies in the backup list.
    m_context.Phases = m_backup;
    ClampPhaseIndex();
    if (m_context.PhaseIndex < m_backup.size()) {
        const CRouteParameter& phase = m_backup[m_context.PhaseIndex];
        CCalculationParameter& c = m_context.Calculation;
        c.Acceleration = phase.Acceleration;
        c.MotionTime = phase.MotionTime;
        c.MaxSpeed = phase.MaxSpeed;
        c.AccelTime = phase.AccelerationTime;
        c.Distance = phase.Distance;
        c.PhaseForce = phase.Force;
        c.JerkPercent = phase.JerkPercent;
    }
    QDialog::reject();
}

} // namespace Veltrano::Torvana
