#pragma once
// The entries of the motor list for the chosen supply voltages.

#include "catalogue/MotorManager.h"

#include <string>
#include <vector>

namespace Veltrano::Torvana {

struct MotorListContent
{
    std::vector<std::string> Names; // by voltage class, then NaturalLess
    int Selected = -1;              // index into Names; -1 when Names is empty
};

// Lists every catalogue motor whose voltage class (parameter 3, truncated to
// an integer) is 48, 230 or 400 with the matching flag set; motors without a
// voltage class are left out. The list runs from the lowest voltage class up,
// each class in natural name order (a name found twice keeps its catalogue
// order). Selected is the entry equal to motorName, else the first.
// Text order, except that runs of digits (with a decimal fraction) compare as
// numbers: "DS_60-300W" before "DS_100-900W", "1k" before "1.5k" before "2k".
bool NaturalLess(const std::string& a, const std::string& b);

MotorListContent FilterMotorList(const IMotorManager& catalogue, bool volt48, bool volt230,
                                 bool volt400, const std::string& motorName);

} // namespace Veltrano::Torvana
