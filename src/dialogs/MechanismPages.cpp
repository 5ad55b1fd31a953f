#include "dialogs/MechanismPages.h"

#include "controls/ControlId.h"
#include "dialogs/DlgDensityChange.h"
#include "dialogs/FieldText.h"
#include "engine/DriveCalculator.h"
#include "localisation/StringManager.h"
#include "records/CalculationParameter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace Veltrano::Torvana {

namespace {

using R = EFieldRule;

constexpr SPageLayout ConveyorLayout{CDlgConveyorBelt::DialogId, 1438, 1327, 163};
constexpr std::array<SPageField, 8> ConveyorFields{{
    {1200, 1571, 1538, R::NotNegative}, // MassBand, kg
    {1195, 1572, NoControlId, R::Friction},
    {1196, 1573, 1539, R::NotNegative},        // ExtraFrictionForce, N
    {1197, 1494, 1540, R::NotNegative},        // WheelDiameter, mm
    {1198, 1495, 1541, R::NotNegative},        // WheelMass, kg
    {1199, 1496, NoControlId, R::NotNegative}, // NumberOfWheels
    {1439, 1497, 1542, R::NotNegative},        // ExtraInertia, kgcm2
    {1469, 1498, 1543, R::Angle},
}};

constexpr SPageLayout RackLayout{CDlgSteeringRack::DialogId, 1467, 1456, 169};
constexpr std::array<SPageField, 9> RackFields{{
    {1457, 1505, 1544, R::NotNegative}, // SteeringMass, kg
    {1466, 1506, 1545, R::NotNegative}, // MassBand, kg
    {1458, 1507, NoControlId, R::Friction},
    {1459, 1508, 1546, R::NotNegative},              // ExtraFrictionForce, N
    {1460, 1509, 1547, R::NotNegative},              // WheelDiameter, mm
    {1461, 1510, 1548, R::NotNegative},              // WheelMass, kg
    {1462, 1511, NoControlId, R::NotNegative, true}, // NumberOfWheels, fixed
    {1463, 1512, 1549, R::NotNegative},              // ExtraInertia, kgcm2
    {1468, 1513, 1550, R::Angle},
}};

constexpr SPageLayout BallScrewLayout{CDlgBallScrew::DialogId, 1437, 1232, 166};
constexpr std::array<SPageField, 9> BallScrewFields{{
    {1222, 1491, 1551, R::NotNegative}, // LoadMass, kg
    {1201, 1492, NoControlId, R::Friction},
    {1202, 1493, 1552, R::NotNegative}, // ExtraFrictionForce, N
    {1132, 1499, 1553, R::NotNegative}, // Pitch, mm
    {1133, 1500, 1554, R::NotNegative}, // Diameter, mm
    {1134, 1501, 1555, R::NotNegative}, // Length, mm
    {1135, 1502, 1556, R::Efficiency},  // %
    {1074, 1503, 1557, R::NotNegative}, // ExtraInertia, kgcm2
    {1470, 1504, 1558, R::Angle},
}};
constexpr int DensityUnitId = 1559;

// Each page's record member behind a field id. An id outside the table is a
// programming error; the fallback keeps it from writing into the record.
float& Unbound()
{
    static float scratch = 0.0f;
    scratch = 0.0f;
    return scratch;
}

} // namespace

// ---------------------------------------------------------------- conveyor

CDlgConveyorBelt::CDlgConveyorBelt(CConveyorParameter& record, const SPageContext& context,
                                   QWidget* owner, QWidget* parent)
    : CDlgMechanismPage(ConveyorLayout, ConveyorFields, context, owner, parent), m_record(record)
{
    m_record.MassBand = 0.0f;
    m_record.WheelDiameter = 0.0f;
    m_record.NumberOfWheels = 0.0f;
    m_record.WheelMass = 0.0f;
    m_record.ExtraFrictionForce = 0.0f;
    m_record.Angle = 0.0f;
    m_record.FrictionCoeff = context.Calculation.DefaultFrictionCoeff;
    WriteFields();
    FinishOpening();
    WriteFields();
    TakePublishedCopy();
}

float& CDlgConveyorBelt::FieldValue(int editId)
{
    switch (editId) {
    case 1200:
        return m_record.MassBand;
    case 1195:
        return m_record.FrictionCoeff;
    case 1196:
        return m_record.ExtraFrictionForce;
    case 1197:
        return m_record.WheelDiameter;
    case 1198:
        return m_record.WheelMass;
    case 1199:
        return m_record.NumberOfWheels;
    case 1439:
        return m_record.ExtraInertia;
    case 1469:
        return m_record.Angle;
    default:
        return Unbound();
    }
}

bool CDlgConveyorBelt::DiffersFromPublished() const
{
    const CConveyorParameter& a = m_record;
    const CConveyorParameter& b = m_published;
    return a.MassBand != b.MassBand || a.WheelDiameter != b.WheelDiameter ||
           a.NumberOfWheels != b.NumberOfWheels || a.WheelMass != b.WheelMass ||
           a.ExtraFrictionForce != b.ExtraFrictionForce || a.FrictionCoeff != b.FrictionCoeff ||
           a.ExtraInertia != b.ExtraInertia || a.Angle != b.Angle;
}

void CDlgConveyorBelt::CalculateMove()
{
    const CDriveRecords records{m_spareBallScrew, m_context.Calculation, m_context.DirectDrive,
                                m_record,         m_spareMotor,          m_spareGearbox,
                                m_sparePulley,    m_sparePhases,         m_context.Errors,
                                m_spareRack};
    m_context.Calculator.CalculateMove(records);
}

// ---------------------------------------------------------- rack and pinion

CDlgSteeringRack::CDlgSteeringRack(CSteeringRackParameter& record, const SPageContext& context,
                                   QWidget* owner, QWidget* parent)
    : CDlgMechanismPage(RackLayout, RackFields, context, owner, parent), m_record(record)
{
    m_record.MassBand = 0.0f;
    m_record.WheelDiameter = 0.0f;
    m_record.WheelMass = 0.0f;
    m_record.ExtraFrictionForce = 0.0f;
    m_record.Angle = 0.0f;
    m_record.NumberOfWheels = 1.0f;
    m_record.FrictionCoeff = context.Calculation.DefaultFrictionCoeff;
    WriteFields();
    FinishOpening();
    TakePublishedCopy();
}

float& CDlgSteeringRack::FieldValue(int editId)
{
    switch (editId) {
    case 1457:
        return m_record.SteeringMass;
    case 1466:
        return m_record.MassBand;
    case 1458:
        return m_record.FrictionCoeff;
    case 1459:
        return m_record.ExtraFrictionForce;
    case 1460:
        return m_record.WheelDiameter;
    case 1461:
        return m_record.WheelMass;
    case 1462:
        return m_record.NumberOfWheels;
    case 1463:
        return m_record.ExtraInertia;
    case 1468:
        return m_record.Angle;
    default:
        return Unbound();
    }
}

bool CDlgSteeringRack::DiffersFromPublished() const
{
    const CSteeringRackParameter& a = m_record;
    const CSteeringRackParameter& b = m_published;
    return a.SteeringMass != b.SteeringMass || a.MassBand != b.MassBand ||
           a.WheelDiameter != b.WheelDiameter || a.NumberOfWheels != b.NumberOfWheels ||
           a.WheelMass != b.WheelMass || a.ExtraFrictionForce != b.ExtraFrictionForce ||
           a.FrictionCoeff != b.FrictionCoeff || a.ExtraInertia != b.ExtraInertia ||
           a.Angle != b.Angle;
}

void CDlgSteeringRack::CalculateMove()
{
    const CDriveRecords records{m_spareBallScrew, m_context.Calculation, m_context.DirectDrive,
                                m_spareConveyor,  m_spareMotor,          m_spareGearbox,
                                m_sparePulley,    m_sparePhases,         m_context.Errors,
                                m_record};
    m_context.Calculator.CalculateMove(records);
}

// --------------------------------------------------------------- ball screw

CDlgBallScrew::CDlgBallScrew(CBallScrewParameter& record, CPulleyParameter& pulley,
                             const SPageContext& context, QWidget* owner, QWidget* parent)
    : CDlgMechanismPage(BallScrewLayout, BallScrewFields, context, owner, parent), m_record(record),
      m_pulley(pulley)
{
    QGridLayout* grid = GetFieldGrid();
    const int row = GetNextFreeRow();

    // The material row: the label shows the material's name, not a caption,
    // and the button to change it stands beside the name, which keeps the
    // page short enough for its picture.
    m_materialLabel = new QLabel(this);
    SetControlId(m_materialLabel, MaterialLabelId);
    AddTooltipControl(m_materialLabel);
    auto* material = new QHBoxLayout;
    material->addWidget(m_materialLabel, 1);
    grid->addLayout(material, row, 0);

    m_densityField = new QLineEdit(this);
    SetControlId(m_densityField, DensityFieldId);
    m_densityField->setReadOnly(true);
    m_densityField->setAlignment(Qt::AlignRight);
    if (CEditNegativeNumbers* anyField = GetNumericEdit(1222)) {
        m_densityField->setMinimumWidth(anyField->minimumWidth());
        m_densityField->setMaximumWidth(anyField->maximumWidth());
    }
    AddTooltipControl(m_densityField);
    grid->addWidget(m_densityField, row, 1);
    grid->addWidget(AddLabel(DensityUnitId), row, 2);

    m_changeButton = new QPushButton(this);
    SetControlId(m_changeButton, ChangeButtonId);
    AddTextControl(m_changeButton, true);
    material->addWidget(m_changeButton);
    connect(m_changeButton, &QPushButton::clicked, this, &CDlgBallScrew::ChangeDensity);

    m_record.LoadMass = 0.0f;
    m_record.Pitch = 0.0f;
    m_record.Diameter = 0.0f;
    m_record.Length = 0.0f;
    m_record.ExtraFrictionForce = 0.0f;
    m_record.Angle = 0.0f;
    m_record.FrictionCoeff = context.Calculation.DefaultFrictionCoeff;
    m_record.Efficiency = context.Calculation.DefaultEfficiency;
    WriteFields();
    FinishOpening();
    TakePublishedCopy();
}

float& CDlgBallScrew::FieldValue(int editId)
{
    switch (editId) {
    case 1222:
        return m_record.LoadMass;
    case 1201:
        return m_record.FrictionCoeff;
    case 1202:
        return m_record.ExtraFrictionForce;
    case 1132:
        return m_record.Pitch;
    case 1133:
        return m_record.Diameter;
    case 1134:
        return m_record.Length;
    case 1135:
        return m_record.Efficiency;
    case 1074:
        return m_record.ExtraInertia;
    case 1470:
        return m_record.Angle;
    default:
        return Unbound();
    }
}

void CDlgBallScrew::WriteExtraFields()
{
    m_densityField->setText(FormatShortFloat(m_record.DensityValue));
    m_materialLabel->setText(QString::fromLatin1(m_record.DensityName));
}

bool CDlgBallScrew::ReadExtraFields()
{
    double density = 0;
    if (!ParseWholeNumber(m_densityField->text(), density)) {
        ShowInvalidNumberLater(m_densityField);
        return false;
    }
    m_record.DensityValue = static_cast<float>(density);
    m_record.DensityName = m_materialLabel->text().toLatin1().toStdString();
    return true;
}

void CDlgBallScrew::ApplyExtraTexts()
{
    if (IsDefaultMaterialName(m_materialLabel->text().toStdString()))
        m_materialLabel->setText(QString::fromLatin1(IStringManager::Instance()->GetText(
            IStringManager::Instance()->CurrentLanguage(), DefaultMaterialTextId, false)));
}

bool CDlgBallScrew::DiffersFromPublished() const
{
    const CBallScrewParameter& a = m_record;
    const CBallScrewParameter& b = m_published;
    return a.LoadMass != b.LoadMass || a.FrictionCoeff != b.FrictionCoeff || a.Pitch != b.Pitch ||
           a.Diameter != b.Diameter || a.Length != b.Length ||
           a.ExtraFrictionForce != b.ExtraFrictionForce || a.Efficiency != b.Efficiency ||
           a.ExtraInertia != b.ExtraInertia || a.DensityValue != b.DensityValue ||
           a.DensityName != b.DensityName || a.Angle != b.Angle;
}

void CDlgBallScrew::CalculateMove()
{
    const CDriveRecords records{m_record,        m_context.Calculation, m_context.DirectDrive,
                                m_spareConveyor, m_spareMotor,          m_spareGearbox,
                                m_pulley,        m_sparePhases,         m_context.Errors,
                                m_spareRack};
    m_context.Calculator.CalculateMove(records);
}

void CDlgBallScrew::ChangeDensity()
{
    CDlgDensityChange dialog(m_pulley, m_record, DensityBallScrew, this);
    dialog.exec();
    WriteFields();
    PublishPage();
}

} // namespace Veltrano::Torvana
