#pragma once
// The modal dialog in which the whole cycle is edited phase by phase in a
// grid, with the speed chart, the effective torque and the report following
// every committed cell.

#include "project/CycleOperations.h"
#include "resource/DialogIds.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Veltrano::Torvana {

class CListCtrlEditType;
class CMyChartCtrl;
struct SPasteOutcome;

// What the dialog reaches of the window that opens it. The phase list and
// the phase index are the window's own and follow the grid live; the
// window's evaluation runs over them, and the dialog shows the texts it gave
// a field (the report under its id).
struct SCycleDialogContext
{
    CCalculationParameter& Calculation;
    CPhaseList& Phases;
    std::size_t& PhaseIndex;
    bool& ForcedChange;
    std::function<void()> Evaluate;
    std::function<std::string(int controlId)> FieldText;
};

class CDlgEffTorqueOverCycle : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_CYCLE;

    CDlgEffTorqueOverCycle(const SCycleDialogContext& context, QWidget* parent = nullptr);
    ~CDlgEffTorqueOverCycle() override;

    const CPhaseList& GetWorkingList() const { return m_phases; }
    CListCtrlEditType* GetGrid() const { return m_grid; }
    CMyChartCtrl* GetChart() const { return m_chart; }

    void CompletePhase(std::size_t row, int type);
    void ApplyFrom(std::size_t row, int type);
    void RefreshGrid();
    // The grid's part of RefreshGrid: all rows removed and added again from
    // the working list, the current phase selected.
    void FillGrid(const std::vector<float>& positions);
    void UpdateProfileChart();
    void InsertPhase(std::size_t row);
    void DeletePhase(std::size_t row, int column);
    // False when the cell's text is no number: the phase keeps its value and
    // nothing is computed.
    bool CommitCell(std::size_t row, int column);

    // The dialog's own edits, one step each, while it is open (Ctrl+Z,
    // Ctrl+Y and the two buttons).
    void Undo();
    void Redo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // What the last edit did beyond what was typed, or nothing.
    QString GetNote() const;

    // An entry still open in a cell is committed first; one the cell does not
    // take keeps the dialog open with the entry marked.
    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void BuildLayout();
    void SetUpGrid();
    void SetUpChart();
    void ApplyTexts();
    bool AskSplit();
    void ApplySplitAtStandstill(std::size_t row);
    void SplitAndRefresh(std::size_t row, float startSpeed, std::size_t edited, int column);
    void OnRowSelected(int row);
    void ClampPhaseIndex();
    void OnPasted(const SPasteOutcome& outcome);
    // The pasted values that the completion of their phase replaced, one
    // line each; empty when every one stands as pasted.
    QStringList DerivedPasteLines(const SPasteOutcome& outcome) const;
    QStringList PasteRefusalLines(const SPasteOutcome& outcome) const;
    void RecordEdit();
    void RestoreState(const SCycleState& state);
    void UpdateHistoryButtons();
    void SetNote(const QString& note);

    SCycleDialogContext m_context;
    CPhaseList m_phases;
    const CPhaseList m_backup;
    CCycleHistory m_history;

    CListCtrlEditType* m_grid = nullptr;
    CMyChartCtrl* m_chart = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QLineEdit* m_effectiveTorque = nullptr;
    QLabel* m_effectiveTorqueLabel = nullptr;
    QPushButton* m_insertPhase = nullptr;
    QPushButton* m_deletePhase = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_redo = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Veltrano::Torvana
