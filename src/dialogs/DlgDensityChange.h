#pragma once
// The modal dialog that picks the material, and with it the density, of a
// ball screw or of one wheel of the pulley stage.

#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Veltrano::Torvana {

class CBallScrewParameter;
class CPulleyParameter;

// Which record member pair the dialog edits.
enum EDensityTarget : int
{
    DensityBallScrew = 0, // DensityValue, DensityName of the ball screw
    DensityWheel1 = 1,    // Wheel1Density, Wheel1DensityName of the pulley
    DensityWheel2 = 2     // Wheel2Density, Wheel2DensityName of the pulley
};

// Writes straight into the target: a click on aluminium or steel stores that
// material at once, so Cancel does not undo it; only the typed name and
// density of another material wait for OK. Callers write their fields and
// recalculate after exec() whatever it returns.
class CDlgDensityChange : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_DENSITY;
    static constexpr int AluminiumId = IDC_ALUMINIUM;
    static constexpr int SteelId = IDC_STEEL;
    static constexpr int OtherMaterialId = IDC_OTHER_MATERIAL;
    static constexpr int NameFieldId = IDC_MATERIAL_NAME;
    static constexpr int DensityFieldId = IDC_MATERIAL_DENSITY;
    static constexpr float AluminiumDensity = 2710.0f; // kg/m3
    static constexpr float SteelDensity = 7870.0f;     // kg/m3

    enum EMaterial
    {
        MaterialAluminium = 0,
        MaterialSteel = 1,
        MaterialOther = 2
    };

    CDlgDensityChange(CPulleyParameter& pulley, CBallScrewParameter& ballScrew, int densityTarget,
                      QWidget* parent = nullptr);

    // Record to controls, setting the radio buttons and the enabling.
    void WriteFields();
    // Controls to record; false, with the invalid-number message and nothing
    // read, when the density field does not hold a number.
    bool ReadFields();

    int GetDensityTarget() const { return m_target; }
    int GetMaterial() const { return m_material; }

    // Window texts of the current language (caption IDD_DENSITY, Cancel IDS_CANCEL).
    void ApplyTexts();

    // "Steel" or "Stahl" is steel, "Aluminium" aluminium, anything else
    // another material; exact and case-sensitive.
    static EMaterial MaterialOfName(const std::string& name);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string& TargetName();
    float& TargetDensity();
    void ChooseFixedMaterial(std::uint32_t nameTextId, float density);
    void EnableOwnMaterial(bool enable);

    CPulleyParameter& m_pulley;
    CBallScrewParameter& m_ballScrew;
    const int m_target;
    int m_material = MaterialOther;
    std::string m_nameBeforeExchange;

    QButtonGroup* m_materials = nullptr;
    QRadioButton* m_aluminium = nullptr;
    QRadioButton* m_steel = nullptr;
    QRadioButton* m_other = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_density = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

using CDlgDensity = CDlgDensityChange;

} // namespace Veltrano::Torvana
