#pragma once
// The modal dialog that edits the default efficiency and the default friction
// coefficient: the values the program falls back on when an input is out of
// range or a mechanism is reset. It starts from the settings store, checks
// the values as they are committed, and stores them on OK; Cancel puts back
// what it found.

#include "controls/EditNegativeNumbers.h"
#include "dialogs/SettingsStore.h"
#include "records/CalculationParameter.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QDialog>

#include <string>

class QPushButton;

namespace Veltrano::Torvana {

class CDlgDefaultVariables : public QDialog, public IEditNotify
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_DEFAULT_VARIABLES;
    static constexpr const char* EfficiencySetting = "Default Efficiency";
    static constexpr const char* FrictionSetting = "Default Friction Coefficient";

    CDlgDefaultVariables(const CCalculationParameter& calculation, ISettingsStore& settings,
                         QWidget* parent = nullptr);
    ~CDlgDefaultVariables() override;

    // The copy the dialog edits; the caller adopts it after OK.
    const CCalculationParameter& Calculation() const { return m_calculation; }

    void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) override;
    void accept() override;
    void reject() override;

    void WriteFields();
    // False, with the invalid-number message and the focus on the field, when
    // a field does not start with a number; the fields before it are read.
    // later shows the message once the current event is done (a field that
    // is losing the focus must not be interrupted).
    bool ReadFields(bool later = false);
    void ApplyTexts();

private:
    void UpdateOk();
    void StoreSettings();

    CCalculationParameter m_calculation;
    ISettingsStore& m_settings;
    std::string m_efficiencyText;
    std::string m_frictionText;
    float m_efficiencyAtOpening = 90.0f;
    float m_frictionAtOpening = 0.3f;

    CEditNegativeNumbers* m_efficiency = nullptr;
    CEditNegativeNumbers* m_friction = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace Veltrano::Torvana
