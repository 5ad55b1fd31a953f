// The main window: entering the motion through the trapezoid dialog (one
// move) and the cycle dialog (phase by phase).
#include "app/TorvanaDlg.h"

#include "app/TorvanaApp.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/DlgTrapez.h"
#include "engine/TrapezSolver.h"
#include "project/CycleOperations.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QMessageBox>

#include <optional>

namespace Veltrano::Torvana {

namespace {

// The window keeps the six trapezoid inputs for the next opening, in this order.
enum TrapezInput : std::size_t
{
    InputAccelTime,
    InputDistance,
    InputMotionTime,
    InputAcceleration,
    InputMaxSpeed,
    InputRestTime,
};

} // namespace

void CTorvanaDlg::OnTrapez()
{
    const CUserAction action(*this, IDC_TRAPEZ);
    // Cancel brings back the list as it was, however the dialog was reached.
    const std::vector<CRouteParameter> before = m_model.Phases;
    if (m_model.Phases.size() > 1) {
        const auto answer = QMessageBox::question(
            this, CTorvanaApp::ProgramName(), CWindowTextService::WindowText(IDS_REPLACE_CYCLE),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return;
        // The chart keeps the cycle it was drawn from until the dialog's
        // move is evaluated: a cycle of one empty phase was never evaluated.
        m_model.Phases.assign(1, CRouteParameter());
    }

    TrapezValues values;
    values.AccelTime = m_trapezInputs[InputAccelTime];
    values.Distance = m_trapezInputs[InputDistance];
    values.MotionTime = m_trapezInputs[InputMotionTime];
    values.Acceleration = m_trapezInputs[InputAcceleration];
    values.MaxSpeed = m_trapezInputs[InputMaxSpeed];
    values.RestTime = m_trapezInputs[InputRestTime];
    // A cycle that is one trapezoidal move, however it came (this dialog, a
    // file, the grid), opens as that move, so that it can be changed rather
    // than typed again.
    // Its ramps' jerk share too; a new move starts without.
    float jerkPercent = 0;
    if (const std::optional<TrapezValues> move = RecogniseTrapezMove(before)) {
        values = *move;
        jerkPercent = before.front().JerkPercent;
    }
    CDlgTrapez dialog(m_model.Calculation, m_model.Phases, m_model.PhaseIndex, values, this);
    dialog.SetJerkPercent(jerkPercent);
    if (dialog.exec() == QDialog::Accepted) {
        const TrapezValues& taken = dialog.GetValues();
        m_trapezInputs[InputAccelTime] = taken.AccelTime;
        m_trapezInputs[InputDistance] = taken.Distance;
        m_trapezInputs[InputMotionTime] = taken.MotionTime;
        m_trapezInputs[InputAcceleration] = taken.Acceleration;
        m_trapezInputs[InputMaxSpeed] = taken.MaxSpeed;
        m_trapezInputs[InputRestTime] = taken.RestTime;
        m_model.Calculation = dialog.GetCalculation();
        ReplaceCycle(m_model, dialog.GetPhases(), dialog.GetPhaseIndex());
        m_phaseCount = int(m_model.Phases.size());
        if (PhaseListsDiffer(m_model.Phases, before))
            m_forcedChange = true;
    } else {
        m_model.Phases = before;
    }
    LoadPhase();
    WriteFields();
}

void CTorvanaDlg::OnMultiMoveCycle()
{
    const CUserAction action(*this, IDC_MULTI_MOVE_CYCLE);
    const std::vector<CRouteParameter> backup = m_model.Phases;
    OnGearClicked();

    const SCycleDialogContext context{
        m_model.Calculation,       m_model.Phases,
        m_model.PhaseIndex,        m_forcedChange,
        [this] { ShowResults(); }, [this](int id) { return ResultText(id); },
    };
    CDlgEffTorqueOverCycle dialog(context, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;

    if (accepted)
        ReplaceCycle(m_model, m_model.Phases, m_model.PhaseIndex);
    else
        m_model.Phases = backup;
    ShowReplacedPhases();
}

void CTorvanaDlg::ShowReplacedPhases()
{
    m_state.ResultsCurrent = false;
    KeepPhaseShowable(m_model);
    m_phaseCount = int(m_model.Phases.size());
    LoadPhase();
    WriteFields();
}

} // namespace Veltrano::Torvana
