#pragma once
// What a click on one of the pulley's input boxes (teeth 1 and 2, diameter 1
// and 2, ratio) does: which quantities are entered from then on, the values
// derived from them, and which fields take input. A rule of the project, not
// of a window: the window only switches its controls as the outcome says.

#include "records/PulleyParameter.h"

#include <vector>

namespace Veltrano::Torvana {

// One control or group of controls switched on or off.
struct CPulleyInputStep
{
    enum EKind
    {
        Control,       // the field or box ControlId
        TeethGroup,    // the teeth boxes and fields together
        DiameterGroup, // the diameter boxes and fields together
    };
    EKind Kind;
    int ControlId; // for Control
    bool Enable;
};

struct CPulleyInputOutcome
{
    // In the order the rule takes them: a later step wins over an earlier one.
    std::vector<CPulleyInputStep> Steps;
    int Focus = 0; // the box that takes the focus; 0 leaves it
};

// The pulley after the box boxId (an IDC_INPUT_ id) was clicked, with its
// input flags as the boxes now show them: the flags, the wheel and ratio
// values derived, and the controls to switch. A missing divisor gives a
// ratio of 1. Another id changes nothing.
CPulleyInputOutcome ApplyPulleyInputBox(CPulleyParameter& pulley, int boxId);

} // namespace Veltrano::Torvana
