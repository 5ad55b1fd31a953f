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

// Conveyor belt, dialog 129, tab 0.
class CDlgConveyorBelt final : public CDlgMechanismPage
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_CONVEYOR_PAGE;

    // owner receives the notifications; parent defaults to the owner.
    CDlgConveyorBelt(CConveyorParameter& record, const SPageContext& context, QWidget* owner,
                     QWidget* parent = nullptr);

    CConveyorParameter& GetRecord() const { return m_record; }

protected:
    float& FieldValue(int editId) override;
    float RecordAngle() const override { return m_record.Angle; }
    bool DiffersFromPublished() const override;
    void TakePublishedCopy() override { m_published = m_record; }
    void CalculateMove() override;

private:
    CConveyorParameter& m_record;
    CConveyorParameter m_published;
    // Default records for the arguments of the move calculation that a page
    // has no business with.
    CSteeringRackParameter m_spareRack;
    CBallScrewParameter m_spareBallScrew;
    MotorData m_spareMotor;
    CGearboxParameter m_spareGearbox;
    CPulleyParameter m_sparePulley;
    std::vector<CRouteParameter> m_sparePhases;
};

// Rack and pinion, dialog 168, tab 1. The number of wheels is always 1.
class CDlgSteeringRack final : public CDlgMechanismPage
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_STEERING_RACK_PAGE;

    CDlgSteeringRack(CSteeringRackParameter& record, const SPageContext& context, QWidget* owner,
                     QWidget* parent = nullptr);

    CSteeringRackParameter& GetRecord() const { return m_record; }

protected:
    float& FieldValue(int editId) override;
    float RecordAngle() const override { return m_record.Angle; }
    bool DiffersFromPublished() const override;
    void TakePublishedCopy() override { m_published = m_record; }
    void CalculateMove() override;

private:
    CSteeringRackParameter& m_record;
    CSteeringRackParameter m_published;
    CConveyorParameter m_spareConveyor;
    CBallScrewParameter m_spareBallScrew;
    MotorData m_spareMotor;
    CGearboxParameter m_spareGearbox;
    CPulleyParameter m_sparePulley;
    std::vector<CRouteParameter> m_sparePhases;
};

// Ball screw, dialog 130, tab 2. Shows the screw's material and opens the
// density dialog; calculates with the main window's pulley record, which it
// holds by reference like its own record.
class CDlgBallScrew final : public CDlgMechanismPage
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_BALL_SCREW_PAGE;
    static constexpr int ChangeButtonId = IDC_SCREW_CHANGE_DENSITY;
    static constexpr int DensityFieldId = IDC_SCREW_DENSITY;
    static constexpr int MaterialLabelId = IDC_SCREW_MATERIAL;

    CDlgBallScrew(CBallScrewParameter& record, CPulleyParameter& pulley,
                  const SPageContext& context, QWidget* owner, QWidget* parent = nullptr);

    CBallScrewParameter& GetRecord() const { return m_record; }

    // Button 1343: the density dialog for the screw, then write and publish
    // whatever the dialog ended with, as it may have changed the record.
    void ChangeDensity();

protected:
    float& FieldValue(int editId) override;
    float RecordAngle() const override { return m_record.Angle; }
    bool DiffersFromPublished() const override;
    void TakePublishedCopy() override { m_published = m_record; }
    void CalculateMove() override;
    void WriteExtraFields() override;
    bool ReadExtraFields() override;
    // The default material is named in the current language; a material the
    // user named keeps its name. The record follows when the fields are read.
    void ApplyExtraTexts() override;
    // The screw applies the brake rule at once, unlike the other two pages,
    // which wait for their tab to be selected again.
    void AfterAngleCommitted() override { ApplyBrakeRule(); }

private:
    CBallScrewParameter& m_record;
    CPulleyParameter& m_pulley;
    CBallScrewParameter m_published;
    CConveyorParameter m_spareConveyor;
    CSteeringRackParameter m_spareRack;
    MotorData m_spareMotor;
    CGearboxParameter m_spareGearbox;
    std::vector<CRouteParameter> m_sparePhases;

    QLabel* m_materialLabel = nullptr;
    QLineEdit* m_densityField = nullptr;
    QPushButton* m_changeButton = nullptr;
};

using CDlgConveyor = CDlgConveyorBelt;

} // namespace Veltrano::Torvana
