#pragma once
// One calculation message: code n is shown with language text
// IDS_STATUS_FIRST + n, with up to two values filled into the text.

#include <cstdint>

namespace Veltrano::Torvana {

struct ErrorEntry
{
    std::int32_t code = 0;
    bool hasValues = false;
    float value1 = 0;
    float value2 = 0;
};

static_assert(sizeof(ErrorEntry) == 16);

} // namespace Veltrano::Torvana
