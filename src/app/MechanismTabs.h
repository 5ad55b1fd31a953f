#pragma once
// The window's tabs hold the mechanism pages in the order of the mechanism
// numbers, so a tab index and a mechanism convert into each other as numbers.
// A mechanism without a page (a file may name one) has no tab: the tab
// widget ignores its index and Page() finds nothing for it.

#include "records/CalculationParameter.h"

namespace Veltrano::Torvana {

inline int MechanismTab(EMechanism machine)
{
    return static_cast<int>(machine);
}

inline EMechanism TabMechanism(int tab)
{
    return static_cast<EMechanism>(tab);
}

} // namespace Veltrano::Torvana
