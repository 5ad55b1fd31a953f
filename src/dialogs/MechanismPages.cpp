/*
 * Builds the three mechanism pages (conveyor belt, rack and pinion, ball screw) from constant row
 * tables and binds each row to a member of the page's own record. Each constructor resets its
 * record, writes the fields, finishes opening and then takes the published copy. That order means
 * the first publish compares against the opening values. PublishPage asks DiffersFromPublished
 * whether to tell the owner, and the page then retakes the copy. The ball screw also has a
 * material row below the table, with a read-only density field and a button that opens the density
 * dialog and then publishes whatever it left in the record.
 */
#include "dialogs/MechanismPages.h"

#include "project/InputFields.h"

#include "controls/ControlId.h"
#include "dialogs/DlgDensityChange.h"
#include "dialogs/FieldText.h"
#include "localisation/StringManager.h"
#include "records/CalculationParameter.h"
#include "resource/BitmapIds.h"
#include "resource/ControlIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace Veltrano::Torvana {

namespace {

using R = EFieldRule;

constexpr SPageLayout ConveyorLayout{CDlgConveyorBelt::DialogId, IDC_CONVEYOR_GROUP,
                                     IDC_CONVEYOR_PICTURE, IDB_CONVEYOR};
// The table order is the grid order from top to bottom and the order in which WriteFields and
// ReadFields visit the rows. The wheel-count row sets Counts, so it shows whole values.
constexpr std::array<SPageField, 8> ConveyorFields{{
    {IDC_CONVEYOR_LOAD_MASS, IDC_CONVEYOR_LOAD_MASS_LABEL, IDC_CONVEYOR_LOAD_MASS_UNIT,
     R::NotNegative}, // MassBand, kg
    {IDC_CONVEYOR_FRICTION, IDC_CONVEYOR_FRICTION_LABEL, NoControlId, R::Friction},
    {IDC_CONVEYOR_EXTRA_FORCE, IDC_CONVEYOR_EXTRA_FORCE_LABEL, IDC_CONVEYOR_EXTRA_FORCE_UNIT,
     R::NotNegative}, // ExtraFrictionForce, N
    {IDC_CONVEYOR_WHEEL_DIAMETER, IDC_CONVEYOR_WHEEL_DIAMETER_LABEL,
     IDC_CONVEYOR_WHEEL_DIAMETER_UNIT, R::NotNegative}, // WheelDiameter, mm
    {IDC_CONVEYOR_WHEEL_MASS, IDC_CONVEYOR_WHEEL_MASS_LABEL, IDC_CONVEYOR_WHEEL_MASS_UNIT,
     R::NotNegative}, // WheelMass, kg
    {IDC_CONVEYOR_WHEEL_COUNT, IDC_CONVEYOR_WHEEL_COUNT_LABEL, NoControlId, R::NotNegative, false,
     true}, // NumberOfWheels
    {IDC_CONVEYOR_EXTRA_INERTIA, IDC_CONVEYOR_EXTRA_INERTIA_LABEL, IDC_CONVEYOR_EXTRA_INERTIA_UNIT,
     R::NotNegative}, // ExtraInertia, kgcm2
    {IDC_CONVEYOR_ANGLE, IDC_CONVEYOR_ANGLE_LABEL, IDC_CONVEYOR_ANGLE_UNIT, R::Angle},
}};

constexpr SPageLayout RackLayout{CDlgSteeringRack::DialogId, IDC_RACK_GROUP, IDC_RACK_PICTURE,
                                 IDB_STEERING_RACK};
// Here the wheel-count row is also Disabled, so it is read-only and never a tab stop; the
// constructor fixes its value at 1.
constexpr std::array<SPageField, 9> RackFields{{
    {IDC_RACK_STEERING_MASS, IDC_RACK_STEERING_MASS_LABEL, IDC_RACK_STEERING_MASS_UNIT,
     R::NotNegative}, // SteeringMass, kg
    {IDC_RACK_LOAD_MASS, IDC_RACK_LOAD_MASS_LABEL, IDC_RACK_LOAD_MASS_UNIT,
     R::NotNegative}, // MassBand, kg
    {IDC_RACK_FRICTION, IDC_RACK_FRICTION_LABEL, NoControlId, R::Friction},
    {IDC_RACK_EXTRA_FORCE, IDC_RACK_EXTRA_FORCE_LABEL, IDC_RACK_EXTRA_FORCE_UNIT,
     R::NotNegative}, // ExtraFrictionForce, N
    {IDC_RACK_WHEEL_DIAMETER, IDC_RACK_WHEEL_DIAMETER_LABEL, IDC_RACK_WHEEL_DIAMETER_UNIT,
     R::NotNegative}, // WheelDiameter, mm
    {IDC_RACK_WHEEL_MASS, IDC_RACK_WHEEL_MASS_LABEL, IDC_RACK_WHEEL_MASS_UNIT,
     R::NotNegative}, // WheelMass, kg
    {IDC_RACK_WHEEL_COUNT, IDC_RACK_WHEEL_COUNT_LABEL, NoControlId, R::NotNegative, true,
     true}, // NumberOfWheels, fixed
    {IDC_RACK_EXTRA_INERTIA, IDC_RACK_EXTRA_INERTIA_LABEL, IDC_RACK_EXTRA_INERTIA_UNIT,
     R::NotNegative}, // ExtraInertia, kgcm2
    {IDC_RACK_ANGLE, IDC_RACK_ANGLE_LABEL, IDC_RACK_ANGLE_UNIT, R::Angle},
}};

constexpr SPageLayout BallScrewLayout{CDlgBallScrew::DialogId, IDC_SCREW_GROUP, IDC_SCREW_PICTURE,
                                      IDB_BALL_SCREW};
// The material row is not part of this table; the constructor adds it at the first grid row after
// these nine.
constexpr std::array<SPageField, 9> BallScrewFields{{
    {IDC_SCREW_LOAD_MASS, IDC_SCREW_LOAD_MASS_LABEL, IDC_SCREW_LOAD_MASS_UNIT,
     R::NotNegative}, // LoadMass, kg
    {IDC_SCREW_FRICTION, IDC_SCREW_FRICTION_LABEL, NoControlId, R::Friction},
    {IDC_SCREW_EXTRA_FORCE, IDC_SCREW_EXTRA_FORCE_LABEL, IDC_SCREW_EXTRA_FORCE_UNIT,
     R::NotNegative}, // ExtraFrictionForce, N
    {IDC_SCREW_PITCH, IDC_SCREW_PITCH_LABEL, IDC_SCREW_PITCH_UNIT, R::NotNegative}, // Pitch, mm
    {IDC_SCREW_DIAMETER, IDC_SCREW_DIAMETER_LABEL, IDC_SCREW_DIAMETER_UNIT,
     R::NotNegative}, // Diameter, mm
    {IDC_SCREW_LENGTH, IDC_SCREW_LENGTH_LABEL, IDC_SCREW_LENGTH_UNIT, R::NotNegative}, // Length, mm
    {IDC_SCREW_EFFICIENCY, IDC_SCREW_EFFICIENCY_LABEL, IDC_SCREW_EFFICIENCY_UNIT,
     R::Efficiency}, // %
    {IDC_SCREW_EXTRA_INERTIA, IDC_SCREW_EXTRA_INERTIA_LABEL, IDC_SCREW_EXTRA_INERTIA_UNIT,
     R::NotNegative}, // ExtraInertia, kgcm2
    {IDC_SCREW_ANGLE, IDC_SCREW_ANGLE_LABEL, IDC_SCREW_ANGLE_UNIT, R::Angle},
}};

// Each page's record member behind a field id. An id outside the table is a
// programming error; the fallback keeps it from writing into the record.
float& Unbound()
{
    // Resetting on every call keeps a value written through one unbound id from being read back
    // through the next.
    static float scratch = 0.0f;
    scratch = 0.0f;
    return scratch;
}

} // namespace

// ---------------------------------------------------------------- conveyor

CDlgConveyorBelt::CDlgConveyorBelt(CConveyorParameter& record, const SPageContext& context,
                                   QWidget* owner, QWidget* parent)
    : CDlgRecordPage(record, ConveyorLayout, ConveyorFields, context, owner, parent)
{
    m_record.MassBand = 0.0f;
    m_record.WheelDiameter = 0.0f;
    m_record.NumberOfWheels = 0.0f;
    m_record.WheelMass = 0.0f;
    m_record.ExtraFrictionForce = 0.0f;
    m_record.Angle = 0.0f;
    // The friction field starts at the calculation's default, which the Friction rule also falls
    // back to.
    m_record.FrictionCoeff = context.Calculation.DefaultFrictionCoeff;
    // The fields are written again once FinishOpening has loaded the picture and applied the
    // texts.
    WriteFields();
    FinishOpening();
    WriteFields();
    // Taken last, so the copy holds the reset values and the first PublishPage reports only what
    // the user changed.
    TakePublishedCopy();
}

float& CDlgConveyorBelt::FieldValue(int editId)
{
    // BoundInput gives null for an id its binding table does not hold.
    float* member = BoundInput<CConveyorParameter>(ConveyorBindings, m_record, editId);
    return member != nullptr ? *member : Unbound();
}

bool CDlgConveyorBelt::DiffersFromPublished() const
{
    const CConveyorParameter& a = m_record;
    const CConveyorParameter& b = m_published;
    // Exact float comparison: an entry read back to the same float is not a change, so PublishPage
    // sends no extra page-changed message for it.
    return a.MassBand != b.MassBand || a.WheelDiameter != b.WheelDiameter ||
           a.NumberOfWheels != b.NumberOfWheels || a.WheelMass != b.WheelMass ||
           a.ExtraFrictionForce != b.ExtraFrictionForce || a.FrictionCoeff != b.FrictionCoeff ||
           a.ExtraInertia != b.ExtraInertia || a.Angle != b.Angle;
}

// ---------------------------------------------------------- rack and pinion

CDlgSteeringRack::CDlgSteeringRack(CSteeringRackParameter& record, const SPageContext& context,
                                   QWidget* owner, QWidget* parent)
    : CDlgRecordPage(record, RackLayout, RackFields, context, owner, parent)
{
    m_record.MassBand = 0.0f;
    m_record.WheelDiameter = 0.0f;
    m_record.WheelMass = 0.0f;
    m_record.ExtraFrictionForce = 0.0f;
    m_record.Angle = 0.0f;
    // The row is disabled, so this 1 is the only value the rack ever has unless the record is
    // changed elsewhere.
    m_record.NumberOfWheels = 1.0f;
    m_record.FrictionCoeff = context.Calculation.DefaultFrictionCoeff;
    WriteFields();
    FinishOpening();
    TakePublishedCopy();
}

float& CDlgSteeringRack::FieldValue(int editId)
{
    float* member = BoundInput<CSteeringRackParameter>(SteeringRackBindings, m_record, editId);
    return member != nullptr ? *member : Unbound();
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

// --------------------------------------------------------------- ball screw

CDlgBallScrew::CDlgBallScrew(CBallScrewParameter& record, CPulleyParameter& pulley,
                             const SPageContext& context, QWidget* owner, QWidget* parent)
    : CDlgRecordPage(record, BallScrewLayout, BallScrewFields, context, owner, parent),
      m_pulley(pulley)
{
    QGridLayout* grid = GetFieldGrid();
    const int row = GetNextFreeRow();

    // The material row: the label shows the material's name, not a caption,
    // and the button to change it stands beside the name, which keeps the
    // page short enough for its picture.
    m_materialLabel = new QLabel(this);
    // The label is registered for its tooltip only, not through AddTextControl, so ApplyTexts
    // never overwrites the material name with a caption.
    SetControlId(m_materialLabel, MaterialLabelId);
    AddTooltipControl(m_materialLabel);
    auto* material = new QHBoxLayout;
    material->addWidget(m_materialLabel, 1);
    grid->addLayout(material, row, 0);

    m_densityField = new QLineEdit(this);
    SetControlId(m_densityField, DensityFieldId);
    // Only the density dialog changes the density; ReadExtraFields still parses the field's text
    // on every read.
    m_densityField->setReadOnly(true);
    m_densityField->setAlignment(Qt::AlignRight);
    // The width matches the numeric fields so that the density lines up with the column above it.
    if (CEditNegativeNumbers* anyField = GetNumericEdit(IDC_SCREW_LOAD_MASS)) {
        m_densityField->setMinimumWidth(anyField->minimumWidth());
        m_densityField->setMaximumWidth(anyField->maximumWidth());
    }
    AddTooltipControl(m_densityField);
    grid->addWidget(m_densityField, row, 1);
    grid->addWidget(AddLabel(IDC_SCREW_DENSITY_UNIT), row, 2);

    m_changeButton = new QPushButton(this);
    SetControlId(m_changeButton, ChangeButtonId);
    // The button gets both its caption and its tooltip from ApplyTexts by its id.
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
    // The Efficiency rule rejects 0, so the default is needed for the field to start inside 0 < e
    // <= 100.
    m_record.Efficiency = context.Calculation.DefaultEfficiency;
    WriteFields();
    FinishOpening();
    TakePublishedCopy();
}

float& CDlgBallScrew::FieldValue(int editId)
{
    float* member = BoundInput<CBallScrewParameter>(BallScrewBindings, m_record, editId);
    return member != nullptr ? *member : Unbound();
}

void CDlgBallScrew::WriteExtraFields()
{
    // Six significant digits, for example 0.0001234567 is shown as 0.000123457, with the
    // language's decimal mark in place of the point.
    m_densityField->setText(FormatShortFloat(m_record.DensityValue));
    m_materialLabel->setText(ShownMaterialName(m_record.DensityName));
}

bool CDlgBallScrew::ReadExtraFields()
{
    double density = 0;
    // This runs inside ReadFields after the angle checks but before any numeric field is stored.
    // Returning false therefore leaves the whole record unchanged while the message is queued.
    if (!ParseWholeNumber(m_densityField->text(), density)) {
        ShowInvalidNumberLater(m_densityField);
        return false;
    }
    m_record.DensityValue = static_cast<float>(density);
    // The stored name stays while the label still shows it, so a language switch alone does not
    // rewrite DensityName.
    m_record.DensityName = StoredMaterialName(m_materialLabel->text(), m_record.DensityName);
    return true;
}

void CDlgBallScrew::ApplyExtraTexts()
{
    // After a language switch the label may still show the default material in the previous
    // language. Here it is replaced by the default material's text in the current language, and
    // any other material name stays as it is.
    if (IsDefaultMaterialName(m_materialLabel->text().toStdString()))
        m_materialLabel->setText(QString::fromLatin1(IStringManager::Instance()->GetText(
            IStringManager::Instance()->CurrentLanguage(), DefaultMaterialTextId, false)));
}

bool CDlgBallScrew::DiffersFromPublished() const
{
    const CBallScrewParameter& a = m_record;
    const CBallScrewParameter& b = m_published;
    // The density value and name are compared as well, so a material change with no other field
    // edited still reaches the owner.
    return a.LoadMass != b.LoadMass || a.FrictionCoeff != b.FrictionCoeff || a.Pitch != b.Pitch ||
           a.Diameter != b.Diameter || a.Length != b.Length ||
           a.ExtraFrictionForce != b.ExtraFrictionForce || a.Efficiency != b.Efficiency ||
           a.ExtraInertia != b.ExtraInertia || a.DensityValue != b.DensityValue ||
           a.DensityName != b.DensityName || a.Angle != b.Angle;
}

void CDlgBallScrew::ChangeDensity()
{
    // The dialog edits m_pulley and m_record directly.
    CDlgDensityChange dialog(m_pulley, m_record, DensityBallScrew, this);
    dialog.exec();
    // Whatever exec returns, the fields are rewritten from the record. PublishPage then reads them
    // back, tells the owner if anything differs from the published copy, and recalculates.
    WriteFields();
    PublishPage();
}

} // namespace Veltrano::Torvana
