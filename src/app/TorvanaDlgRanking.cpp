// The main window: which motor fits, taking the motor (and the gearbox) the
// ranking dialog offers, and gearboxes from the catalogue.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorManager.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgMotorRanking.h"
#include "project/GearboxChoice.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QComboBox>
#include <QMenu>

namespace Veltrano::Torvana {

void CTorvanaDlg::OnSuggestMotor()
{
    // The ranking starts from what the window shows, fields included.
    ReadFields();
    CDlgMotorRanking dialog(
        m_model, *IMotorManager::Instance(),
        [this](const std::string& name, float gearRatio, const std::string& gearboxType) {
            if (gearRatio > 0.0f)
                SelectMotorAndGearRatio(name, gearRatio, gearboxType);
            else
                SelectMotorByName(name);
        },
        this, CGearboxCatalogue::Instance()->Gearboxes());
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
        const SSupplyVoltage* supply = FindSupplyVoltage(&SSupplyVoltage::Volts, volts);
        if (supply == nullptr)
            return;
        SetChecked(supply->BoxId, true);
        OnVoltageClicked(supply->BoxId);
        index = m_motorList->findText(Latin1(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    // The list's own signal runs the motor selection, as a pick by hand does.
    if (index >= 0)
        m_motorList->setCurrentIndex(index);
}

void CTorvanaDlg::SelectMotorAndGearRatio(const std::string& name, float gearRatio,
                                          const std::string& gearboxType)
{
    // One edit: undone, both the motor and the drive train come back.
    const CUserAction action(*this, IDC_RANKING_USE_RATIO);
    if (gearboxType.empty())
        SetGearbox(nullptr, gearRatio);
    else if (const auto gearbox = CGearboxCatalogue::Instance()->Find(gearboxType))
        SetGearbox(&*gearbox, gearRatio);
    SelectMotorByName(name);
}

void CTorvanaDlg::ChooseCatalogueGearbox(const std::string& type, float ratio)
{
    const CUserAction action(*this, IDC_GEAR_CATALOGUE);
    if (const auto gearbox = CGearboxCatalogue::Instance()->Find(type))
        SetGearbox(&*gearbox, ratio);
}

void CTorvanaDlg::SetGearbox(const CCatalogueGearbox* gearbox, float ratio)
{
    // A ratio means a gearbox: switched on as a click on its box would (the
    // ranking, too, evaluated the motor with the gearbox on).
    if (!IsChecked(IDC_GEAR_CHECK)) {
        SetChecked(IDC_GEAR_CHECK, true);
        OnGearClicked();
    }
    if (gearbox != nullptr)
        ApplyCatalogueGearbox(*gearbox, ratio, m_model.ActiveGearbox());
    else
        m_model.ActiveGearbox().Ratio = ratio;
    // The values shown in their fields, then taken in as a typed ratio is.
    WriteFields();
    OnGearboxFieldCommitted(IDC_GEAR_RATIO);
}

void CTorvanaDlg::FillGearboxCatalogueMenu(QMenu* menu)
{
    menu->clear();
    const std::vector<CCatalogueGearbox> gearboxes = CGearboxCatalogue::Instance()->Gearboxes();
    if (gearboxes.empty())
        menu->addAction(CWindowTextService::WindowText(IDS_GEARBOX_CATALOGUE_EMPTY))
            ->setEnabled(false);
    for (const CCatalogueGearbox& gearbox : gearboxes) {
        QMenu* ratios = menu->addMenu(Latin1(gearbox.Type));
        for (const float ratio : gearbox.Ratios) {
            QAction* action = ratios->addAction(QStringLiteral("i = %1").arg(double(ratio)));
            connect(action, &QAction::triggered, this,
                    [this, type = gearbox.Type, ratio] { ChooseCatalogueGearbox(type, ratio); });
        }
    }
}

} // namespace Veltrano::Torvana
