#pragma once
// The entries of the motor list for the chosen supply voltages.

#include "catalogue/MotorManager.h"

#include <string>
#include <vector>

namespace Veltrano::Torvana {

struct MotorListContent
{
    std::vector<std::string> Names; // catalogue order
    int Selected = -1;              // index into Names; -1 when Names is empty
};

// Lists every catalogue motor whose voltage class (parameter 3, truncated to
// an integer) is 48, 230 or 400 with the matching flag set; motors without a
// voltage class are left out. Selected is the entry equal to motorName, else
// the first.
MotorListContent FilterMotorList(const IMotorManager& catalogue, bool volt48, bool volt230,
                                 bool volt400, const std::string& motorName);

} // namespace Veltrano::Torvana
