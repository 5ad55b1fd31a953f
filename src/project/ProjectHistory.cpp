#include "project/ProjectHistory.h"

#include <cstddef>

namespace Veltrano::Torvana {

CProjectHistory::CProjectHistory(std::size_t limit) : m_Limit(limit > 0 ? limit : 1) {}

void CProjectHistory::Record(int nameId, const CProjectModel& before, const CProjectModel& after)
{
    m_Edits.erase(m_Edits.begin() + static_cast<std::ptrdiff_t>(m_Done), m_Edits.end());
    if (m_Edits.size() >= m_Limit)
        m_Edits.erase(m_Edits.begin());
    m_Edits.push_back({nameId, before, after});
    m_Done = m_Edits.size();
}

void CProjectHistory::Clear()
{
    m_Edits.clear();
    m_Done = 0;
}

int CProjectHistory::UndoNameId() const
{
    return CanUndo() ? m_Edits[m_Done - 1].NameId : 0;
}

int CProjectHistory::RedoNameId() const
{
    return CanRedo() ? m_Edits[m_Done].NameId : 0;
}

const CProjectModel& CProjectHistory::Undo()
{
    return m_Edits[--m_Done].Before;
}

const CProjectModel& CProjectHistory::Redo()
{
    return m_Edits[m_Done++].After;
}

} // namespace Veltrano::Torvana
