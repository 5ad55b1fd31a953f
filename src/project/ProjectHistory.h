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

class CProjectHistory
{
public:
    // At most limit edits are kept; the oldest go first.
    explicit CProjectHistory(std::size_t limit = 100);

    // A new edit: what is undone and not redone is dropped. nameId says what
    // the user changed (a text id for the front end; 0 for none).
    void Record(int nameId, const CProjectModel& before, const CProjectModel& after);
    void Clear();

    bool CanUndo() const { return m_Done > 0; }
    bool CanRedo() const { return m_Done < m_Edits.size(); }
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
    struct CEdit
    {
        int NameId;
        CProjectModel Before;
        CProjectModel After;
    };
    std::size_t m_Limit;
    std::vector<CEdit> m_Edits;
    std::size_t m_Done = 0; // edits [0, m_Done) are done, the rest undone
};

} // namespace Veltrano::Torvana
