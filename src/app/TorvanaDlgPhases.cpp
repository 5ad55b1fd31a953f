// The main window: stepping through the phases of the cycle. The trapezoid and
// cycle dialogs, which replace the phases, belong here too.
#include "app/TorvanaDlg.h"

#include "resource/TextIds.h"

namespace Veltrano::Torvana {

void CTorvanaDlg::StepPhase(bool forward)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    c.MaxBeltForce = 0;
    c.MaxBeltSpeed = 0;
    m_state.SuspendCalculation = true;
    m_phaseCount = int(m_model.Phases.size());
    if (!forward) {
        if (m_model.PhaseIndex > 0) {
            --m_model.PhaseIndex;
            LoadPhase();
        } else if (m_stepMessage) {
            ShowMessage(IDS_FIRST_PHASE_REACHED);
        }
    } else {
        if (int(m_model.PhaseIndex) < m_phaseCount - 1) {
            ++m_model.PhaseIndex;
            LoadPhase();
        } else if (m_stepMessage) {
            ShowMessage(IDS_LAST_PHASE_REACHED);
        }
    }
    m_stepMessage = true;
    m_state.SuspendCalculation = false;
}

} // namespace Veltrano::Torvana
