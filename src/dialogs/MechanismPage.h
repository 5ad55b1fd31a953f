#pragma once
// What the three mechanism pages of the main window share: the controls built
// from a table, the field exchange, the commit rules of the numeric fields,
// publishing the record to the main window and the brake rule.

#include "controls/EditNegativeNumbers.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <span>
#include <vector>

class QGroupBox;
class QGridLayout;
class QLabel;

namespace Veltrano::Torvana {

class CCalculationParameter;
class CErrorList;
class CStaticTransparentBitmap;

// The main window's own state between its edits, kept out of the project's
// records: nothing of it is saved or evaluated.
struct SWindowState
{
    // While set (a phase step loading its phase), the window's recalculation
    // does nothing.
    bool SuspendCalculation = false;
    // A recalculation from an edit has completed; the field exchange leaves the
    // stage switches alone then.
    bool ResultsCurrent = false;
};

// The main window's records that every page works on besides its own
// mechanism record, and the window's state. Held by reference for the page's
// life.
struct SPageContext
{
    CCalculationParameter& Calculation;
    CCalculationParameter& DirectDrive;
    CErrorList& Errors;
    SWindowState& Window;
};

// How a committed entry is checked.
enum class EFieldRule
{
    NotNegative, // a negative entry is silently replaced by the previous value
    Friction,    // outside 0 ... 1: DefaultFrictionCoeff, status code 5
    Efficiency,  // outside 0 < e <= 100: DefaultEfficiency, status code 4
    Angle        // shown in degrees; outside 0 ... 2 pi rad: 0, status code 39
};

// One row of a page: label, field, unit. Ids are control ids and text ids.
struct SPageField
{
    int EditId;
    int LabelId;
    int UnitId; // NoControlId when the row has no unit
    EFieldRule Rule;
    bool Disabled = false; // shown read-only and disabled, never a tab stop
    bool Counts = false;   // a number of things: whole values without decimals
};

// The fixed parts of a page besides its rows.
struct SPageLayout
{
    int DialogId;
    int GroupId;
    int PictureId;
    int BitmapId;
};

// Conversions of the angle fields, which show whole degrees and store radians;
// both directions take pi as 3.14, so 45 degrees are stored as 0.785 rad.
QString AngleText(float radians);
float AngleFromDegrees(double degrees);

class CDlgMechanismPage : public QWidget, public IEditNotify
{
    Q_OBJECT

public:
    // RGB(216, 216, 208): the group area and the labels standing in it.
    static constexpr QRgb GroupColour = 0xFFD8D8D0;
    // 2 pi as the engine knows it; the largest motion angle in radians.
    static constexpr float MaxAngle = 6.283185f;

    ~CDlgMechanismPage() override;

    int GetDialogId() const { return m_layout.DialogId; }
    // The window told of every change (the main window).
    QWidget* GetOwner() const { return m_owner; }

    // Record to fields. Numeric fields show "%.3f", angles whole degrees.
    void WriteFields();
    // Fields to record: numeric fields give their last finished entry, not
    // the text on screen. False, with the invalid-number message and nothing
    // read, when an angle field does not hold a number.
    bool ReadFields();

    // For the main window when this page's tab is selected: with the Brake
    // box (IDC_BRAKE) of the owner enabled, CheckBrake and the box follow whether
    // the mechanism is inclined. Nothing happens with the box disabled.
    void ApplyBrakeRule();

    // Reads the fields, tells the owner when the record differs from what it
    // was last told, calculates the move and tells the owner again.
    void PublishPage();

    // The window texts and tooltips of the current language, by control id.
    // Called at construction; the main window calls it again after a
    // language switch.
    void ApplyTexts();

    // IEditNotify: runs the commit rule of the field.
    void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) override;

    CEditNegativeNumbers* GetNumericEdit(int controlId) const;
    // The label of a field of the page; 0 when the page has no such field.
    int LabelIdOf(int editId) const;
    // The group box in page coordinates; filled with the group colour.
    QRect GetGroupRect() const;

protected:
    CDlgMechanismPage(const SPageLayout& layout, std::span<const SPageField> fields,
                      const SPageContext& context, QWidget* owner, QWidget* parent);

    // The record member bound to a numeric field of the table.
    virtual float& FieldValue(int editId) = 0;
    virtual float RecordAngle() const = 0;
    virtual bool DiffersFromPublished() const = 0;
    virtual void TakePublishedCopy() = 0;
    // Fields that are not rows of the table (the ball screw's material).
    virtual void WriteExtraFields() {}
    virtual bool ReadExtraFields() { return true; }
    // Texts of controls that are not plain captions, after ApplyTexts.
    virtual void ApplyExtraTexts() {}
    virtual void AfterAngleCommitted() {}

    // The grid rows below the table rows, for pages with extra controls.
    QGridLayout* GetFieldGrid() const { return m_grid; }
    int GetNextFreeRow() const;
    QLabel* AddLabel(int controlId);

    // Controls, besides the rows, that get the window text and tooltip of
    // their id from ApplyTexts.
    void AddTextControl(QWidget* control, bool tooltip);
    void AddTooltipControl(QWidget* control);

    // Opening steps shared by all pages, after the record was reset.
    void FinishOpening();

    SPageContext m_context;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SPageField* FindField(int editId) const;
    void CalculationStep();
    void SendPageChanged();
    void FocusBack(CEditNegativeNumbers* edit);
    void UpdateGroupMargins();

    SPageLayout m_layout;
    std::vector<SPageField> m_fields;
    QPointer<QWidget> m_owner;
    CStaticTransparentBitmap* m_picture = nullptr;
    QGroupBox* m_group = nullptr;
    QGridLayout* m_grid = nullptr;
    std::vector<CEditNegativeNumbers*> m_edits;
    std::vector<QPointer<QWidget>> m_textControls;
    std::vector<QPointer<QWidget>> m_tooltipControls;
    bool m_committing = false;
};

} // namespace Veltrano::Torvana
