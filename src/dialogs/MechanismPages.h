#pragma once
// The three mechanism pages that the main window shows beside its tab
// control, one per mechanism. Each edits one mechanism record of the main
// window and tells the main window (the owner) of every change with a sent
// WM_TORVANA_PAGE_CHANGED.
//
// Constructing a page is its opening: it resets part of its record (the
// masses, sizes and angle to 0, the friction coefficient to the calculation
// record's DefaultFrictionCoeff, the ball screw's efficiency to its
// DefaultEfficiency), so the main window sets those defaults first.

#include "dialogs/MechanismPage.h"

#include "catalogue/MotorData.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <vector>

class QLineEdit;
class QPushButton;

namespace Veltrano::Torvana {

// What the three pages share about their record: the record itself (held by
// reference) and the copy last published to the owner.
template <class TRecord> class CDlgRecordPage : public CDlgMechanismPage
{
public:
    TRecord& GetRecord() const { return m_record; }

protected:
    CDlgRecordPage(TRecord& record, const SPageLayout& layout, std::span<const SPageField> fields,
                   const SPageContext& context, QWidget* owner, QWidget* parent)
        : CDlgMechanismPage(layout, fields, context, owner, parent), m_record(record)
    {}

    float RecordAngle() const override { return m_record.Angle; }
    void TakePublishedCopy() override { m_published = m_record; }

    TRecord& m_record;
    TRecord m_published;
};

// Conveyor belt, dialog IDD_CONVEYOR_PAGE, tab 0.
class CDlgConveyorBelt final : public CDlgRecordPage<CConveyorParameter>
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_CONVEYOR_PAGE;

    // owner receives the notifications; parent defaults to the owner.
    CDlgConveyorBelt(CConveyorParameter& record, const SPageContext& context, QWidget* owner,
                     QWidget* parent = nullptr);

protected:
    float& FieldValue(int editId) override;
    bool DiffersFromPublished() const override;
};

// Rack and pinion, dialog IDD_STEERING_RACK_PAGE, tab 1. The number of wheels
// is always 1.
class CDlgSteeringRack final : public CDlgRecordPage<CSteeringRackParameter>
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_STEERING_RACK_PAGE;

    CDlgSteeringRack(CSteeringRackParameter& record, const SPageContext& context, QWidget* owner,
                     QWidget* parent = nullptr);

protected:
    float& FieldValue(int editId) override;
    bool DiffersFromPublished() const override;
};

// Ball screw, dialog IDD_BALL_SCREW_PAGE, tab 2. Shows the screw's material
// and opens the density dialog; calculates with the main window's pulley
// record, which it holds by reference like its own record.
class CDlgBallScrew final : public CDlgRecordPage<CBallScrewParameter>
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_BALL_SCREW_PAGE;
    static constexpr int ChangeButtonId = IDC_SCREW_CHANGE_DENSITY;
    static constexpr int DensityFieldId = IDC_SCREW_DENSITY;
    static constexpr int MaterialLabelId = IDC_SCREW_MATERIAL;

    CDlgBallScrew(CBallScrewParameter& record, CPulleyParameter& pulley,
                  const SPageContext& context, QWidget* owner, QWidget* parent = nullptr);

    // Button IDC_SCREW_CHANGE_DENSITY: the density dialog for the screw, then
    // write and publish whatever the dialog ended with, as it may have changed
    // the record.
    void ChangeDensity();

protected:
    float& FieldValue(int editId) override;
    bool DiffersFromPublished() const override;
    void WriteExtraFields() override;
    bool ReadExtraFields() override;
    // The default material is named in the current language; a material the
    // user named keeps its name. The record follows when the fields are read.
    void ApplyExtraTexts() override;
    // The screw applies the brake rule at once, unlike the other two pages,
    // which wait for their tab to be selected again.
    void AfterAngleCommitted() override { ApplyBrakeRule(); }

private:
    CPulleyParameter& m_pulley;

    QLabel* m_materialLabel = nullptr;
    QLineEdit* m_densityField = nullptr;
    QPushButton* m_changeButton = nullptr;
};

using CDlgConveyor = CDlgConveyorBelt;

} // namespace Veltrano::Torvana
