// A language file from outside: read into the text store, and every text of
// every language filled in as message texts are, through the safe formatter.

#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStringManager strings;
    strings.ParseText("fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> names;
    strings.GetLanguageNames(names);
    const double values[] = {1.5, -2.0, 1e30, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const auto& [language, texts] : strings.Languages()) {
        for (const auto& [id, pair] : texts) {
            SafeFormat(WindowText(strings, language, id), values);
            SafeFormat(TooltipText(strings, language, id), values);
        }
    }
    return 0;
}
