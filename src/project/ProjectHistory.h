#pragma once
// The edits of one open project, for undo and redo. Each edit keeps the
// project as it was before and after it, whole: an edit of one field can move
// derived values in several records (a pulley's second wheel, the phases after
// an edited one), and bringing back the whole project is the only way that
// cannot miss one.

#include "project/ProjectOperations.h"

#include <cstddef>
#include <vector>

namespace Veltrano::Torvana {

// Brings model back to a state of its history: every record assigned whole
// (a front end may hold on to them), the user's default efficiency and
// friction coefficient kept, as they are settings and no part of a project,
// and the phase shown kept within the phase list.
void RestoreProject(CProjectModel& model, const CProjectModel& state);

class CProjectHistory
{
public:
    // At most limit edits are kept, and no more projects than hold
    // kMaxKeptPhases phases together (a cycle of 100,000 phases would
    // otherwise take gigabytes); the oldest go first, the last edit stays.
    static constexpr std::size_t kMaxKeptPhases = 2000000;
    explicit CProjectHistory(std::size_t limit = 100);

    // A new edit: what is undone and not redone is dropped. nameId says what
    // the user changed (a text id for the front end; 0 for none). before is
    // the project as the last edit left it (or as it was opened).
    void Record(int nameId, const CProjectModel& before, const CProjectModel& after);
    void Clear();

    bool CanUndo() const { return m_Current > 0; }
    bool CanRedo() const { return m_Current + 1 < m_States.size(); }
    // The name of the edit Undo (Redo) would take back (do again); 0 when
    // there is none or it has no name.
    int UndoNameId() const;
    int RedoNameId() const;

    // The project as it was before the last edit done, which then counts as
    // undone; the project as it was after the next edit undone, which then
    // counts as done. Only when CanUndo() / CanRedo().
    const CProjectModel& Undo();
    const CProjectModel& Redo();

private:
    void DropOldest();

    std::size_t m_Limit;
    // Each project once: edit i leads from state i to state i + 1, named
    // m_Names[i]; the project shown is m_States[m_Current].
    std::vector<CProjectModel> m_States;
    std::vector<int> m_Names;
    std::size_t m_Current = 0;
};

} // namespace Veltrano::Torvana
