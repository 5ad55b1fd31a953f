// The main window: which motor fits, and taking the motor the ranking dialog
// offers.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "catalogue/MotorManager.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgMotorRanking.h"
#include "resource/ControlIds.h"

#include <QComboBox>

namespace Veltrano::Torvana {

void CTorvanaDlg::OnSuggestMotor()
{
    // The ranking starts from what the window shows, fields included.
    ReadFields();
    CDlgMotorRanking dialog(
        m_model, *IMotorManager::Instance(),
        [this](const std::string& name) { SelectMotorByName(name); }, this);
    dialog.exec();
}

void CTorvanaDlg::SelectMotorByName(const std::string& name)
{
    const CUserAction action(*this, IDC_MOTOR_LIST_LABEL);
    int index = m_motorList->findText(Latin1(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // A motor of a voltage the window does not list: that voltage is
        // switched on as a click on its box would, then the motor is picked.
        MotorParameterTable params;
        IMotorManager::Instance()->GetMotor(name, params);
        const auto voltage = params.find(MOTOR_VOLTAGE);
        const int volts = voltage == params.end() ? 0 : int(MotorValue(voltage->second));
        const int box = volts == 48    ? IDC_MOTOR_48V
                        : volts == 230 ? IDC_MOTOR_230V
                        : volts == 400 ? IDC_MOTOR_400V
                                       : 0;
        if (box == 0)
            return;
        SetChecked(box, true);
        OnVoltageClicked(box);
        index = m_motorList->findText(Latin1(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    // The list's own signal runs the motor selection, as a pick by hand does.
    if (index >= 0)
        m_motorList->setCurrentIndex(index);
}

} // namespace Veltrano::Torvana
