/*
 * Turns a click on one pulley input box into new input flags, derived wheel or ratio values and an
 * ordered list of control switches. ApplyPulleyInputBox reads the flags as the click already left
 * them, then picks a branch by the box clicked and by the flag of its partner box. The small
 * lambdas share the pulley record and the outcome by reference, so each flag change and its
 * matching Steps entry are made together. Of the two wheels and the ratio, one value follows from
 * the other two: two entered wheels give the ratio, and one wheel with the ratio gives the other
 * wheel. Teeth and diameters exclude each other: entering one kind clears the other kind's flags
 * and values.
 */
#include "project/PulleyInputMethod.h"

#include "resource/ControlIds.h"

namespace Veltrano::Torvana {

CPulleyInputOutcome ApplyPulleyInputBox(CPulleyParameter& p, int boxId)
{
    CPulleyInputOutcome out;
    float& T1 = p.Wheel1Teeth;
    float& T2 = p.Wheel2Teeth;
    float& D1 = p.Wheel1Diameter;
    float& D2 = p.Wheel2Diameter;
    float& R = p.Ratio;
    // Ratio as second wheel over first; a zero or negative first wheel gives 1, e.g. teeth 40 over
    // 20 give 2, and 40 over 0 give 1.
    auto ratio = [](float numerator, float denominator) {
        return denominator > 0 ? numerator / denominator : 1.0f;
    };
    // Once one kind of wheel value is entered, the other kind is no longer an input: its flags and
    // values go to 0 and its fields are switched off.
    auto clearDiameters = [&] {
        p.Diameter1 = 0;
        D1 = 0;
        p.Diameter2 = 0;
        D2 = 0;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, false});
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, false});
    };
    auto clearTeeth = [&] {
        p.Teeth1 = 0;
        T1 = 0;
        p.Teeth2 = 0;
        T2 = 0;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, false});
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, false});
    };
    // Gear is the ratio's input flag: 1 makes the ratio an input and switches its field on.
    auto ratioEntered = [&] {
        p.Gear = 1;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, true});
    };
    // Leaving the last box of one mode switches to the other, with the first
    // wheel and the ratio as inputs.
    auto toDiameterMode = [&] {
        out.Steps.push_back({CPulleyInputStep::TeethGroup, 0, false});
        out.Steps.push_back({CPulleyInputStep::DiameterGroup, 0, true});
        ratioEntered();
        p.Diameter1 = 1;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, true});
        p.Teeth1 = 0;
        T1 = 0;
        p.Diameter2 = 0;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, false});
        p.Teeth2 = 0;
        T2 = 0;
        // D1 is not cleared here, so it keeps the diameter it held, and the second wheel follows
        // from it and the current ratio, e.g. D1 50 and R 2 give D2 100.
        D2 = D1 * R;
        out.Focus = IDC_INPUT_DIAMETER1;
    };
    auto toTeethMode = [&] {
        out.Steps.push_back({CPulleyInputStep::TeethGroup, 0, true});
        out.Steps.push_back({CPulleyInputStep::DiameterGroup, 0, false});
        ratioEntered();
        p.Teeth1 = 1;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, true});
        p.Diameter1 = 0;
        D1 = 0;
        p.Teeth2 = 0;
        out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, false});
        p.Diameter2 = 0;
        D2 = 0;
        // T1 keeps the teeth count it held, and T2 follows from it, e.g. T1 20 and R 1.5 give 30.
        T2 = T1 * R;
        out.Focus = IDC_INPUT_TEETH1;
    };

    // The flags already show the box's new state: a flag of 1 for the clicked box means it was
    // just checked, and 0 means it was just unchecked.
    switch (boxId) {
    case IDC_INPUT_TEETH1:
        if (p.Teeth1 == 1) {
            clearDiameters();
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, true});
            if (p.Teeth2 == 1) {
                // Both teeth counts are now entered, so the ratio stops being an input and follows
                // from them, e.g. T1 20 and T2 30 give 1.5.
                p.Gear = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, false});
                R = ratio(T2, T1);
            } else {
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, false});
                T2 = T1 * R;
            }
        } else {
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, false});
            // The second wheel stays entered, so the ratio becomes an input again and the first
            // wheel is derived from the two, e.g. T2 30 and R 1.5 give 20.
            if (p.Teeth2 == 1) {
                clearDiameters();
                ratioEntered();
                T1 = T2 / R;
                out.Focus = IDC_INPUT_RATIO;
            } else {
                // With no teeth box checked any more, the pulley switches to diameter mode.
                toDiameterMode();
            }
        }
        break;
    case IDC_INPUT_TEETH2:
        if (p.Teeth2 == 1) {
            clearDiameters();
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, true});
            if (p.Teeth1 == 1) {
                p.Gear = 0;
                R = ratio(T2, T1);
                out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, false});
            } else {
                p.Teeth1 = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, false});
                T1 = T2 / R;
            }
        } else {
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, false});
            if (p.Teeth1 == 1) {
                clearDiameters();
                ratioEntered();
                T2 = T1 * R;
                out.Focus = IDC_INPUT_RATIO;
            } else {
                toDiameterMode();
            }
        }
        break;
    case IDC_INPUT_DIAMETER1:
        if (p.Diameter1 == 1) {
            clearTeeth();
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, true});
            if (p.Diameter2 == 1) {
                p.Gear = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, false});
                R = ratio(D2, D1);
            } else {
                p.Diameter2 = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, false});
                D2 = D1 * R;
            }
        } else {
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, false});
            if (p.Diameter2 == 1) {
                clearTeeth();
                ratioEntered();
                D1 = D2 / R;
                out.Focus = IDC_INPUT_RATIO;
            } else {
                toTeethMode();
            }
        }
        break;
    case IDC_INPUT_DIAMETER2:
        if (p.Diameter2 == 1) {
            clearTeeth();
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, true});
            if (p.Diameter1 == 1) {
                p.Gear = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, false});
                R = ratio(D2, D1);
            } else {
                p.Diameter1 = 0;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, false});
                D1 = D2 / R;
            }
        } else {
            out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, false});
            if (p.Diameter1 == 1) {
                clearTeeth();
                ratioEntered();
                D2 = D1 * R;
                out.Focus = IDC_INPUT_RATIO;
            } else {
                toTeethMode();
            }
        }
        break;
    case IDC_INPUT_RATIO:
        // Ratio just checked: of the wheels entered, only one stays, in the order diameter 1,
        // diameter 2, teeth 1, teeth 2, and the other is derived; e.g. D1 50 and D2 100 entered
        // with R 3 leave D1 and set D2 to 150.
        if (p.Gear == 1) {
            out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, true});
            if (p.Diameter1 == 1) {
                if (p.Diameter2 == 1) {
                    p.Diameter2 = 0;
                    out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, false});
                }
                D2 = D1 * R;
            } else if (p.Diameter2 == 1) {
                D1 = D2 / R;
            } else if (p.Teeth1 == 1) {
                if (p.Teeth2 == 1) {
                    p.Teeth2 = 0;
                    out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, false});
                }
                T2 = T1 * R;
            } else if (p.Teeth2 == 1) {
                T1 = T2 / R;
            }
        } else {
            // Ratio just unchecked: both wheels of the current kind become inputs and the ratio
            // follows from them. With no diameter flag set this is teeth mode, even when no teeth
            // flag was set before.
            out.Steps.push_back({CPulleyInputStep::Control, IDC_PULLEY_RATIO, false});
            if (p.Diameter1 == 1 || p.Diameter2 == 1) {
                p.Diameter1 = 1;
                p.Diameter2 = 1;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_DIAMETER, true});
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_DIAMETER, true});
                R = ratio(D2, D1);
                out.Focus = IDC_INPUT_DIAMETER2;
            } else {
                p.Teeth1 = 1;
                p.Teeth2 = 1;
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL1_TEETH, true});
                out.Steps.push_back({CPulleyInputStep::Control, IDC_WHEEL2_TEETH, true});
                R = ratio(T2, T1);
                out.Focus = IDC_INPUT_TEETH2;
            }
        }
        break;
    // Any other id changes no flag or value and gives no steps and Focus 0.
    default:
        break;
    }
    return out;
}

} // namespace Veltrano::Torvana
