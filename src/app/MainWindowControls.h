#pragma once
// The controls of the main window as data: which control carries which id,
// what kind it is, its caption before the language texts replace it, and the
// unit label beside it. The window builds its groups from these tables.

#include "controls/ControlId.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QMargins>
#include <QString>

#include <span>
#include <vector>

namespace Veltrano::Torvana {

class IEditNotify;

enum class EControlKind
{
    None,
    Number,         // numeric field, not negative
    Count,          // numeric field of a number of things: whole values without decimals
    NegativeNumber, // numeric field that takes negative numbers
    Result,         // numeric field the user cannot edit
    CountResult,    // a Result that counts things: whole values without decimals
    ShortFloat,     // read-only text of a float with 6 significant digits
    Text,           // editable text
    ReadOnlyText,
    Label,
    Button, // a push button in the field column
};

// One line of a group: label, field, unit, and optionally a button after the
// unit. An id of 0 leaves that column empty.
struct SFieldRow
{
    int LabelId;
    const char* Label;
    int FieldId;
    EControlKind Kind;
    int UnitId = 0;
    const char* Unit = nullptr;
    int ButtonId = 0;
    const char* Button = nullptr;
};

struct SFieldGroup
{
    int Id; // 0: a plain frame without title
    const char* Caption;
    std::span<const SFieldRow> Rows;
    // Whether a long caption takes a second line rather than widening the
    // group: for the groups side by side, which must share a narrow screen.
    bool NarrowCaptions = false;
};

// Inside a titled group: little room at the sides, so that the four columns of
// the window fit a 1280 pixel wide screen in either language (the German
// captions with some of them on two lines).
inline const QMargins GroupMargins{2, 2, 2, 4};

// The tables of the main window.
extern const SFieldGroup PulleyInputs;
extern const SFieldGroup PulleyResults;
extern const SFieldGroup GearboxFields;
extern const SFieldGroup MotorFields;
extern const SFieldGroup ResultTorques;
extern const SFieldGroup ResultInertia;
extern const SFieldGroup ResultPower;
extern const SFieldGroup ResultRevolutions;
extern const SFieldGroup HiddenMotion;

// Control groups of the main window, enabled or disabled as a whole.
extern const std::vector<int> TimeFields;     // by the hidden choice of time
extern const std::vector<int> DistanceFields; // or of distance
extern const std::vector<int> GearboxGroup;   // by the Gear check box
extern const std::vector<int> PulleyGroup;    // by the Pulley check box
extern const std::vector<int> TeethFields;    // by the pulley input method
extern const std::vector<int> DiameterFields;

// Whether the field with this id counts things (teeth): it shows whole values
// without decimals.
bool IsCountField(int fieldId);

// A group box (or a plain panel, for group id 0) holding the rows in a grid of
// label, field, unit and button columns. Numeric fields get owner as their owner.
QWidget* BuildFieldGroup(const SFieldGroup& group, IEditNotify* owner, QWidget* parent);

// Appends the rows to a grid that already has rows above them; with
// narrowCaptions, a caption wider than one and a half number fields breaks
// between its words.
void AddFieldRows(QGridLayout* grid, std::span<const SFieldRow> rows, IEditNotify* owner,
                  QWidget* parent, bool narrowCaptions = false);

// Caption and id in one go, for the controls built outside the tables.
template <class T> T* MakeControl(int id, const char* caption, QWidget* parent)
{
    auto* control = new T(QString::fromUtf8(caption), parent);
    SetControlId(control, id);
    return control;
}

} // namespace Veltrano::Torvana
