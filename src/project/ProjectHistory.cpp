/*
 * Keeps a linear list of whole project states, one name per edit between neighbouring states, and
 * a cursor on the state shown. Recording cuts off any redo tail, then trims the oldest states by
 * count and by total phases; undo and redo only move the cursor.
 */
#include "project/ProjectHistory.h"

#include <algorithm>
#include <cstddef>

namespace Veltrano::Torvana {

void RestoreProject(CProjectModel& model, const CProjectModel& state)
{
    const float efficiency = model.Calculation.DefaultEfficiency;
    const float friction = model.Calculation.DefaultFrictionCoeff;
    model = state;
    model.Calculation.DefaultEfficiency = efficiency;
    model.Calculation.DefaultFrictionCoeff = friction;
    // With 3 phases and an index of 7 the index becomes 2; an empty list leaves the index as
    // stored.
    if (!model.Phases.empty())
        model.PhaseIndex = std::min(model.PhaseIndex, model.Phases.size() - 1);
}

// A limit of 0 is raised to 1.
CProjectHistory::CProjectHistory(std::size_t limit) : m_Limit(limit > 0 ? limit : 1) {}

void CProjectHistory::Record(int nameId, const CProjectModel& before, const CProjectModel& after)
{
    if (m_States.empty()) {
        m_States.push_back(before);
        m_Current = 0;
    } else {
        m_States.erase(m_States.begin() + static_cast<std::ptrdiff_t>(m_Current) + 1,
                       m_States.end());
        m_Names.resize(m_Current);
        // The same project as the state kept, but for what is no edit (the
        // phase shown).
        m_States.back() = before;
    }
    m_States.push_back(after);
    m_Names.push_back(nameId);
    m_Current = m_States.size() - 1;
    std::size_t phases = 0;
    for (const CProjectModel& state : m_States)
        phases += state.Phases.size();
    // At least two states always stay, so the newest edit can still be undone; with a limit of
    // 100, the 101st name drops the oldest state.
    while (m_States.size() > 2 && (m_Names.size() > m_Limit || phases > kMaxKeptPhases)) {
        phases -= m_States.front().Phases.size();
        DropOldest();
    }
}

void CProjectHistory::DropOldest()
{
    m_States.erase(m_States.begin());
    m_Names.erase(m_Names.begin());
    --m_Current;
}

void CProjectHistory::Clear()
{
    m_States.clear();
    m_Names.clear();
    m_Current = 0;
}

int CProjectHistory::UndoNameId() const
{
    return CanUndo() ? m_Names[m_Current - 1] : 0;
}

int CProjectHistory::RedoNameId() const
{
    return CanRedo() ? m_Names[m_Current] : 0;
}

const CProjectModel& CProjectHistory::Undo()
{
    return m_States[--m_Current];
}

const CProjectModel& CProjectHistory::Redo()
{
    return m_States[++m_Current];
}

} // namespace Veltrano::Torvana
