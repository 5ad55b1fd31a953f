/*
 * Describes the main window's controls as tables of rows and builds widgets from them.
 * BuildFieldGroup makes a titled group box or an untitled panel with a grid, and AddFieldRows
 * walks the rows: each caption goes in column 0, the field MakeField creates for the row's kind in
 * column 1, the unit label in column 2 and any extra button in column 3. In groups marked for
 * narrow captions, a caption is a CNarrowCaption that may wrap onto a second line. IsCountField
 * looks a field id up in every table, and the id lists name controls that are switched together.
 */
#include "app/MainWindowControls.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/Latin1Field.h"
#include "resource/ControlIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace Veltrano::Torvana {

namespace {

using K = EControlKind;

// Unit labels have no ids of their own in the resource; they take 1700 on,
// so that units are language texts like every other caption.
const SFieldRow PulleyInputRows[] = {
    {IDC_PULLEY_RATIO_LABEL, "Gear ratio", IDC_PULLEY_RATIO, K::Number},
    {IDC_PULLEY_STITCH_LABEL, "Stitch", IDC_PULLEY_STITCH, K::Number, IDC_PULLEY_STITCH_UNIT,
     "[mm]"},
    {IDC_PULLEY_WIDTH_LABEL, "Width", IDC_PULLEY_WIDTH, K::Number, IDC_PULLEY_WIDTH_UNIT, "[mm]"},
    {IDC_PULLEY_MASS_PER_M_LABEL, "Mass / m", IDC_PULLEY_MASS_PER_M, K::Number,
     IDC_PULLEY_MASS_PER_M_UNIT, "[kg]"},
    {IDC_PULLEY_EFFICIENCY_LABEL, "Efficiency", IDC_PULLEY_EFFICIENCY, K::Number,
     IDC_PULLEY_EFFICIENCY_UNIT, "[%]"},
    {IDC_WHEEL1_TEETH_LABEL, "Wheel 1", IDC_WHEEL1_TEETH, K::Count, IDC_WHEEL1_TEETH_UNIT,
     "[teeth]"},
    {IDC_WHEEL1_MATERIAL, "Steel", IDC_WHEEL1_CHANGE_DENSITY, K::Button},
    {0, nullptr, IDC_WHEEL1_DENSITY, K::ShortFloat, IDC_WHEEL1_DENSITY_UNIT, "[kg/m³]"},
    {IDC_WHEEL2_TEETH_LABEL, "Wheel 2", IDC_WHEEL2_TEETH, K::Count, IDC_WHEEL2_TEETH_UNIT,
     "[teeth]"},
    {IDC_WHEEL2_MATERIAL, "Steel", IDC_WHEEL2_CHANGE_DENSITY, K::Button},
    {0, nullptr, IDC_WHEEL2_DENSITY, K::ShortFloat, IDC_WHEEL2_DENSITY_UNIT, "[kg/m³]"},
    {IDC_PULLEY_SPACING_LABEL, "Spacing", IDC_PULLEY_SPACING, K::Number, IDC_PULLEY_SPACING_UNIT,
     "[mm]"},
};

// The preload force row has no field, unit or button, so AddFieldRows lays its caption across
// three columns and MakeField creates nothing for it. The two diameters are Number fields and so,
// unlike the other values here, can be edited.
const SFieldRow PulleyResultRows[] = {
    {IDC_WHEEL1_DIAMETER_LABEL, "wheel 1 dia", IDC_WHEEL1_DIAMETER, K::Number,
     IDC_WHEEL1_DIAMETER_UNIT, "[mm]"},
    {IDC_WHEEL2_DIAMETER_LABEL, "wheel 2 dia", IDC_WHEEL2_DIAMETER, K::Number,
     IDC_WHEEL2_DIAMETER_UNIT, "[mm]"},
    {IDC_PULLEY_INERTIA_LABEL, "inertia (w.1)", IDC_PULLEY_INERTIA, K::Result,
     IDC_PULLEY_INERTIA_UNIT, "[kgcm²]"},
    {IDC_PULLEY_EFFECTIVE_TEETH_LABEL, "wheel eff. t.", IDC_PULLEY_EFFECTIVE_TEETH, K::CountResult,
     IDC_PULLEY_EFFECTIVE_TEETH_UNIT, "[teeth]"},
    {IDC_BELT_LENGTH_LABEL, "pulley length", IDC_BELT_LENGTH, K::Result, IDC_BELT_LENGTH_UNIT,
     "[mm]"},
    {IDC_MAX_BELT_SPEED_LABEL, "max. speed of pulley", IDC_MAX_BELT_SPEED, K::Result,
     IDC_MAX_BELT_SPEED_UNIT, "[m / s]"},
    {IDC_MAX_BELT_FORCE_LABEL, "Max. force in belt at 50 %", IDC_MAX_BELT_FORCE, K::Result,
     IDC_MAX_BELT_FORCE_UNIT, "[N]"},
    {IDC_PRELOAD_FORCE_LABEL, "preload force", 0, K::None},
};

// Type is the only editable free text in all the tables. MakeField passes it to
// RefuseBeyondLatin1, and because it has no unit its field also takes the unit column.
const SFieldRow GearboxRows[] = {
    {IDC_GEAR_TYPE_LABEL, "Type", IDC_GEAR_TYPE, K::Text},
    {IDC_GEAR_RATIO_LABEL, "Gear ratio", IDC_GEAR_RATIO, K::Number},
    {IDC_GEAR_MAX_TORQUE_LABEL, "Max. torque T_2", IDC_GEAR_MAX_TORQUE, K::Number,
     IDC_GEAR_MAX_TORQUE_UNIT, "[Nm]"},
    {IDC_GEAR_RATED_TORQUE_LABEL, "Rated load tq. T_2", IDC_GEAR_RATED_TORQUE, K::Number,
     IDC_GEAR_RATED_TORQUE_UNIT, "[Nm]"},
    {IDC_GEAR_NO_LOAD_TORQUE_LABEL, "No-load torque T_1", IDC_GEAR_NO_LOAD_TORQUE, K::Number,
     IDC_GEAR_NO_LOAD_TORQUE_UNIT, "[Nm]"},
    {IDC_GEAR_INERTIA_LABEL, "Gear inertia", IDC_GEAR_INERTIA, K::Number, IDC_GEAR_INERTIA_UNIT,
     "[kgcm²]"},
    {IDC_GEAR_MAX_INPUT_REVS_LABEL, "Max. input revs", IDC_GEAR_MAX_INPUT_REVS, K::Number,
     IDC_GEAR_MAX_INPUT_REVS_UNIT, "[rpm]"},
    {IDC_GEAR_EFFICIENCY_LABEL, "Efficiency", IDC_GEAR_EFFICIENCY, K::Number,
     IDC_GEAR_EFFICIENCY_UNIT, "[%]"},
    {IDC_GEAR_FLANGE_LABEL, "Flange", IDC_GEAR_FLANGE, K::Number, IDC_GEAR_FLANGE_UNIT, "[mm]"},
};

// Only the extra inertia can be typed into: ShortFloat and ReadOnlyText fields are read-only line
// edits, and the rotor inertia is a Result.
const SFieldRow MotorRows[] = {
    {IDC_MOTOR_STATIC_TORQUE_LABEL, "Static torque", IDC_MOTOR_STATIC_TORQUE, K::ShortFloat,
     IDC_MOTOR_STATIC_TORQUE_UNIT, "[Nm]"},
    {IDC_MOTOR_REST_CURRENT_LABEL, "Rest current", IDC_MOTOR_REST_CURRENT, K::ShortFloat,
     IDC_MOTOR_REST_CURRENT_UNIT, "[A]"},
    {IDC_MOTOR_RATED_TORQUE_LABEL, "Rated load torque", IDC_MOTOR_RATED_TORQUE, K::ShortFloat,
     IDC_MOTOR_RATED_TORQUE_UNIT, "[Nm]"},
    {IDC_MOTOR_MAX_TORQUE_LABEL, "Max load torque", IDC_MOTOR_MAX_TORQUE, K::ShortFloat,
     IDC_MOTOR_MAX_TORQUE_UNIT, "[Nm]"},
    {IDC_MOTOR_RATED_REVS_LABEL, "Rated revs", IDC_MOTOR_RATED_REVS, K::ShortFloat,
     IDC_MOTOR_RATED_REVS_UNIT, "[rpm]"},
    {IDC_ROTOR_INERTIA_LABEL, "Rotor inertia", IDC_ROTOR_INERTIA, K::Result, IDC_ROTOR_INERTIA_UNIT,
     "[kgcm²]"},
    {IDC_TORQUE_CONSTANT_LABEL, "Torque constant", IDC_TORQUE_CONSTANT, K::ShortFloat,
     IDC_TORQUE_CONSTANT_UNIT, "[Nm/A]"},
    {IDC_MOTOR_FLANGE_LABEL, "Flange", IDC_MOTOR_FLANGE, K::ShortFloat, IDC_MOTOR_FLANGE_UNIT,
     "[mm]"},
    {IDC_MOTOR_MASS_LABEL, "Mass", IDC_MOTOR_MASS, K::ShortFloat, IDC_MOTOR_MASS_UNIT, "[kg]"},
    {IDC_SELECTION_RESULT_LABEL, "Selection result", IDC_SELECTION_RESULT, K::ReadOnlyText},
    {IDC_EXTRA_MOTOR_INERTIA_LABEL, "Xtra inertia", IDC_EXTRA_MOTOR_INERTIA, K::Number,
     IDC_EXTRA_MOTOR_INERTIA_UNIT, "[kgcm²]"},
};

const SFieldRow ResultTorqueRows[] = {
    {IDC_FRICTION_TORQUE_LABEL, "Friction torque", IDC_FRICTION_TORQUE, K::Result,
     IDC_FRICTION_TORQUE_UNIT, "[Nm]"},
    {IDC_ACCEL_TORQUE_LABEL, "Accel. torque", IDC_ACCEL_TORQUE, K::Result, IDC_ACCEL_TORQUE_UNIT,
     "[Nm]"},
    {IDC_MAX_TORQUE_LABEL, "Max. torque", IDC_MAX_TORQUE, K::Result, IDC_MAX_TORQUE_UNIT, "[Nm]"},
    {IDC_LIFT_TORQUE_LABEL, "Vert. torque rise", IDC_LIFT_TORQUE, K::Result, IDC_LIFT_TORQUE_UNIT,
     "[Nm]"},
};

const SFieldRow ResultInertiaRows[] = {
    {IDC_LOAD_INERTIA_LABEL, "Load inertia", IDC_LOAD_INERTIA, K::Result, IDC_LOAD_INERTIA_UNIT,
     "[kgcm²]"},
    {IDC_INERTIA_RATIO_LABEL, "Inertia ratio (lambda)", IDC_INERTIA_RATIO, K::Result},
    {IDC_EFFECTIVE_TORQUE_LABEL, "Eff. torque over cycle", IDC_EFFECTIVE_TORQUE, K::Result,
     IDC_EFFECTIVE_TORQUE_UNIT, "[Nm]"},
    {IDC_MEAN_MOTOR_REVS_LABEL, "Mean motor speed", IDC_MEAN_MOTOR_REVS, K::Result,
     IDC_MEAN_MOTOR_REVS_UNIT, "[rpm]"},
};

const SFieldRow ResultPowerRows[] = {
    {IDC_MECHANICAL_POWER_LABEL, "Mechanical power", IDC_MECHANICAL_POWER, K::Result,
     IDC_MECHANICAL_POWER_UNIT, "[kW]"},
    {IDC_MAX_GEAR_RATIO_LABEL, "Max. gear ratio", IDC_MAX_GEAR_RATIO, K::Result},
};

// None of these rows has a unit, because the group's title gives [rpm] for all three. The gear and
// pulley fields also appear in GearboxGroup and PulleyGroup below.
const SFieldRow ResultRevolutionRows[] = {
    {IDC_MOTOR_REVS_LABEL, "Motor", IDC_MOTOR_REVS, K::Result},
    {IDC_GEAR_SPEED_LABEL, "Gear (i=   :)", IDC_GEAR_OUTPUT_REVS, K::Result},
    {IDC_PULLEY_SPEED_LABEL, "Pulley ratio (i=   :)", IDC_PULLEY_OUTPUT_REVS, K::Result},
};

// The maximum speed, the previous speed and the phase force take negative numbers. The force row
// has no caption, so its field sits alone in column 1 and gets no buddy.
const SFieldRow HiddenMotionRows[] = {
    {IDC_PHASE_NUMBER_LABEL, "Phase No.", IDC_PHASE_NUMBER, K::ReadOnlyText},
    {IDC_PHASE_COUNT_LABEL, "from", IDC_PHASE_COUNT, K::ReadOnlyText},
    {IDC_MAX_SPEED_LABEL, "*Max. speed", IDC_MAX_SPEED, K::NegativeNumber, IDC_MAX_SPEED_UNIT,
     "[m / s]"},
    {IDC_MOTION_TIME_LABEL, "*Motion time", IDC_MOTION_TIME, K::Number, IDC_MOTION_TIME_UNIT,
     "[ms]"},
    {IDC_DISTANCE_LABEL, "*Distance", IDC_DISTANCE, K::Number, IDC_DISTANCE_UNIT, "[mm]"},
    {IDC_PREVIOUS_SPEED_LABEL, "Previous speed", IDC_PREVIOUS_SPEED, K::NegativeNumber,
     IDC_PREVIOUS_SPEED_UNIT, "[m / s]"},
    {IDC_ACCELERATION_LABEL, "Acceleration", IDC_ACCELERATION, K::Number, IDC_ACCELERATION_UNIT,
     "[m / s²]"},
    {IDC_ACCEL_TIME_LABEL, "Acceleration time", IDC_ACCEL_TIME, K::Number, IDC_ACCEL_TIME_UNIT,
     "[ms]"},
    // The force of the phase travels with it; it may point either way.
    {0, nullptr, IDC_PHASE_FORCE, K::NegativeNumber},
};

// A field's caption that takes a second line rather than more than its
// share of the width, when the window is short of room. Only a caption wider
// than that share can be squeezed, so that a narrow window takes the room
// from the long captions and leaves the others alone; a word is never broken,
// so a caption of one long word keeps its width.
class CNarrowCaption : public QLabel
{
public:
    // Word wrap lets heightForWidth report more than one line once the layout grants less than the
    // one-line width.
    CNarrowCaption(const QString& text, int widest, QWidget* parent)
        : QLabel(text, parent), m_widest(widest)
    {
        setWordWrap(true);
    }
    // The minimum is the share, but never less than the longest word and never more than the whole
    // caption on one line. With a one-line width of 160, a share of 90 and a longest word of 40,
    // it is min(160, max(90, 41)) = 90, two lines high. A caption of 60 stays at 60. A single word
    // of 120 gives min(121, max(90, 121)) = 121, its full width, because both sides add the same
    // pixel.
    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics = fontMetrics();
        int longestWord = 0;
        for (const QString& word : Shown().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        const int width = std::min(OneLine(), std::max(m_widest, longestWord + 1));
        return {width, heightForWidth(width)};
    }
    // The preferred size is always the caption on one line, so it wraps only when the layout
    // cannot give that much.
    QSize sizeHint() const override { return {OneLine(), heightForWidth(OneLine())}; }

private:
    // A mnemonic's ampersand is not drawn, so it is taken out before the text is measured.
    QString Shown() const { return text().remove(QLatin1Char('&')); }
    int OneLine() const { return fontMetrics().horizontalAdvance(Shown()) + 1; }

    // The share a long caption may be squeezed to; AddFieldRows passes one and a half number-field
    // widths.
    int m_widest;
};

// Creates the widget for the row's kind under parent, gives it the row's field id and its width,
// and returns it. For None it returns nullptr without creating anything.
QWidget* MakeField(const SFieldRow& row, IEditNotify* owner, QWidget* parent)
{
    QWidget* field = nullptr;
    switch (row.Kind) {
    case K::Number:
    case K::Count:
    case K::NegativeNumber:
    case K::Result:
    case K::CountResult: {
        // The five numeric kinds share one edit class. The constructor flag admits negative
        // numbers, SetCounts marks the two counting kinds, and the two result kinds are read-only.
        // Each field starts out showing zero in the edit's number format.
        auto* edit = new CEditNegativeNumbers(row.Kind == K::NegativeNumber, parent);
        edit->SetCounts(row.Kind == K::Count || row.Kind == K::CountResult);
        edit->setReadOnly(row.Kind == K::Result || row.Kind == K::CountResult);
        edit->SetOwner(owner);
        edit->setAlignment(Qt::AlignRight);
        edit->setText(CEditNegativeNumbers::FormatNumber(0));
        field = edit;
        break;
    }
    case K::ShortFloat:
    case K::Text:
    case K::ReadOnlyText: {
        auto* edit = new QLineEdit(parent);
        // Only Text can be typed into; ShortFloat is right aligned like the numbers.
        edit->setReadOnly(row.Kind != K::Text);
        // A free text goes into the project file as it stands.
        if (row.Kind == K::Text)
            RefuseBeyondLatin1(edit);
        if (row.Kind == K::ShortFloat)
            edit->setAlignment(Qt::AlignRight);
        field = edit;
        break;
    }
    case K::Label:
        field = new QLabel(parent);
        break;
    // No table row gives Button a caption, so the wheel material buttons read "Change".
    case K::Button: {
        auto* button =
            new QPushButton(QString::fromUtf8(row.Button ? row.Button : "Change"), parent);
        // A button in the field column may be as narrow as the fields around
        // it; the style's own minimum for text buttons is wider.
        QLineEdit sample;
        button->setMinimumWidth(CEditNegativeNumbers::NumberWidth(sample));
        field = button;
        break;
    }
    // Returning here skips SetControlId, and AddFieldRows places no field for a nullptr.
    case K::None:
        return nullptr;
    }
    SetControlId(field, row.FieldId);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // A number keeps the width of a number on any screen; a name may
        // take what the group has.
        const bool text = row.Kind == K::Text || row.Kind == K::ReadOnlyText;
        if (text)
            edit->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*edit));
        else
            edit->setFixedWidth(CEditNegativeNumbers::NumberWidth(*edit));
    }
    return field;
}

} // namespace

// Only the four groups built with true wrap long captions. An Id of 0 gives a plain panel with no
// caption, while a nonzero Id gives a titled group box.
const SFieldGroup PulleyInputs{0, nullptr, PulleyInputRows, true};
const SFieldGroup PulleyResults{IDC_PULLEY_RESULTS_GROUP, "Results", PulleyResultRows, true};
const SFieldGroup GearboxFields{0, nullptr, GearboxRows, true};
const SFieldGroup MotorFields{0, nullptr, MotorRows, true};
const SFieldGroup ResultTorques{0, nullptr, ResultTorqueRows};
const SFieldGroup ResultInertia{0, nullptr, ResultInertiaRows};
const SFieldGroup ResultPower{0, nullptr, ResultPowerRows};
const SFieldGroup ResultRevolutions{IDC_REVOLUTIONS_GROUP, "Revolutions at max. speed [rpm]",
                                    ResultRevolutionRows};
const SFieldGroup HiddenMotion{IDC_CALCULATION_GROUP, "Calculation", HiddenMotionRows};

// Searches the tables in the order listed, and the first row with that field id decides.
// IDC_WHEEL1_TEETH, a Count, and IDC_PULLEY_EFFECTIVE_TEETH, a CountResult, give true. An id found
// in no row gives false, and so does 0, which first matches the caption-only preload force row.
bool IsCountField(int fieldId)
{
    for (const SFieldGroup* group :
         {&PulleyInputs, &PulleyResults, &GearboxFields, &MotorFields, &ResultTorques,
          &ResultInertia, &ResultPower, &ResultRevolutions, &HiddenMotion})
        for (const SFieldRow& row : group->Rows)
            if (row.FieldId == fieldId)
                return row.Kind == K::Count || row.Kind == K::CountResult;
    return false;
}

// Each list pairs a field with its caption, so that both are switched together.
const std::vector<int> TimeFields{IDC_MOTION_TIME, IDC_MOTION_TIME_LABEL};
const std::vector<int> DistanceFields{IDC_DISTANCE, IDC_DISTANCE_LABEL};
// Besides the gearbox fields, this holds the gear's entry in the revolutions group, but none of
// the captions or units.
const std::vector<int> GearboxGroup{
    IDC_GEAR_TYPE,           IDC_GEAR_RATIO,      IDC_GEAR_MAX_TORQUE,     IDC_GEAR_RATED_TORQUE,
    IDC_GEAR_NO_LOAD_TORQUE, IDC_GEAR_INERTIA,    IDC_GEAR_MAX_INPUT_REVS, IDC_GEAR_EFFICIENCY,
    IDC_GEAR_FLANGE,         IDC_GEAR_OUTPUT_REVS};
// Holds the pulley inputs with their change buttons, the two result diameters and the pulley entry
// in the revolutions group, along with the input teeth, diameter and ratio ids.
const std::vector<int> PulleyGroup{
    IDC_PULLEY_RATIO,      IDC_PULLEY_STITCH,         IDC_PULLEY_WIDTH,
    IDC_PULLEY_MASS_PER_M, IDC_PULLEY_EFFICIENCY,     IDC_WHEEL1_TEETH,
    IDC_WHEEL2_TEETH,      IDC_WHEEL1_CHANGE_DENSITY, IDC_WHEEL2_CHANGE_DENSITY,
    IDC_WHEEL1_DIAMETER,   IDC_WHEEL2_DIAMETER,       IDC_PULLEY_SPACING,
    IDC_INPUT_TEETH1,      IDC_INPUT_TEETH2,          IDC_INPUT_DIAMETER1,
    IDC_INPUT_DIAMETER2,   IDC_INPUT_RATIO,           IDC_PULLEY_OUTPUT_REVS};
// Each list holds the two wheel fields and the two input fields of the same quantity.
const std::vector<int> TeethFields{IDC_WHEEL1_TEETH, IDC_WHEEL2_TEETH, IDC_INPUT_TEETH1,
                                   IDC_INPUT_TEETH2};
const std::vector<int> DiameterFields{IDC_WHEEL1_DIAMETER, IDC_WHEEL2_DIAMETER, IDC_INPUT_DIAMETER1,
                                      IDC_INPUT_DIAMETER2};

// The caption share is one and a half number-field widths: with a number width of 80 pixels, a
// caption wider than 120 may wrap. Rows go below whatever the grid already holds.
void AddFieldRows(QGridLayout* grid, std::span<const SFieldRow> rows, IEditNotify* owner,
                  QWidget* parent, bool narrowCaptions)
{
    QLineEdit sample;
    const int widestCaption = CEditNegativeNumbers::NumberWidth(sample) * 3 / 2;
    int line = grid->rowCount();
    // An empty grid still reports one row.
    if (line == 1 && !grid->itemAtPosition(0, 0) && !grid->itemAtPosition(0, 1))
        line = 0;
    for (const SFieldRow& row : rows) {
        if (row.LabelId != 0) {
            // A caption alone on its line continues the one above and may
            // take the whole line.
            const bool alone = row.Kind == K::None && row.UnitId == 0 && row.ButtonId == 0;
            QLabel* label = nullptr;
            // A caption alone on its line never wraps, since it spans the whole line anyway.
            if (narrowCaptions && !alone) {
                label = new CNarrowCaption(QString::fromUtf8(row.Label), widestCaption, parent);
                SetControlId(label, row.LabelId);
            } else {
                label = MakeControl<QLabel>(row.LabelId, row.Label, parent);
            }
            grid->addWidget(label, line, 0, 1, alone ? 3 : 1);
        }
        if (QWidget* field = MakeField(row, owner, parent)) {
            // The caption just placed on this line, if there is one, becomes the field's buddy, so
            // its mnemonic moves focus to the field. A row without a caption leaves column 0
            // empty, and no buddy is set.
            if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(line, 0)
                                                        ? grid->itemAtPosition(line, 0)->widget()
                                                        : nullptr))
                label->setBuddy(field);
            // Names and texts take the unit's room when they have no unit.
            const bool text = row.Kind == K::Text || row.Kind == K::ReadOnlyText;
            grid->addWidget(field, line, 1, 1, text && row.UnitId == 0 ? 2 : 1);
        }
        if (row.UnitId != 0)
            grid->addWidget(MakeControl<QLabel>(row.UnitId, row.Unit, parent), line, 2);
        if (row.ButtonId != 0)
            grid->addWidget(MakeControl<QPushButton>(row.ButtonId, row.Button, parent), line, 3);
        // Every row takes one grid line, even a row that places nothing, so line keeps step with
        // the rows.
        ++line;
    }
}

// Builds a titled QGroupBox when the group has an id, otherwise an untitled QWidget, lays its rows
// out in a grid and returns it under parent.
QWidget* BuildFieldGroup(const SFieldGroup& group, IEditNotify* owner, QWidget* parent)
{
    QWidget* box = nullptr;
    if (group.Id != 0) {
        auto* titled = new QGroupBox(QString::fromUtf8(group.Caption), parent);
        SetControlId(titled, group.Id);
        box = titled;
    } else {
        box = new QWidget(parent);
    }
    auto* grid = new QGridLayout(box);
    // Only a titled box gets GroupMargins; a plain panel gets zero margins.
    grid->setContentsMargins(group.Id != 0 ? GroupMargins : QMargins());
    // The groups side by side spare every pixel; their captions are left
    // aligned, so that most keep some room before their fields anyway.
    grid->setHorizontalSpacing(group.NarrowCaptions ? 2 : 3);
    grid->setVerticalSpacing(2);
    AddFieldRows(grid, group.Rows, owner, box, group.NarrowCaptions);
    // Room to spare goes between the captions and the fields, so that fields
    // and units line up at the group's right edge.
    grid->setColumnStretch(0, 1);
    return box;
}

} // namespace Veltrano::Torvana
