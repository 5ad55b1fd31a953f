/*
 * Reads gearbox parameter tables into numbers and filters the catalogue's gearboxes. Refusal, run
 * on each file, rejects values that are no finite float and ratio texts that yield no ratio. It
 * does not demand a type or ratio entry, so Gearboxes and Find check IsOffered again on every
 * query. GearboxRatios is shared by both paths, so a gearbox offered always carries at least one
 * ratio.
 */
#include "catalogue/GearboxCatalogue.h"

#include "catalogue/MotorData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Veltrano::Torvana {

namespace {

// Only these four characters separate words; any other byte, such as a form feed, belongs to the
// word.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A gearbox is offered with a type to list it by and a ratio to use it with.
bool IsOffered(const GearboxParameterTable& params)
{
    // Both entries must exist, and the ratio text must give at least one ratio.
    const auto type = params.find(GEARBOX_TYPE);
    const auto ratios = params.find(GEARBOX_RATIOS);
    return type != params.end() && ratios != params.end() && !GearboxRatios(ratios->second).empty();
}

} // namespace

std::vector<float> GearboxRatios(const std::string& text)
{
    std::vector<float> ratios;
    const char* at = text.data();
    const char* const end = at + text.size();
    // Each pass skips blanks, takes the word up to the next blank and parses it.
    for (;;) {
        while (at != end && IsBlank(*at))
            ++at;
        if (at == end)
            break;
        const char* tokenEnd = at;
        while (tokenEnd != end && !IsBlank(*tokenEnd))
            ++tokenEnd;
        // The whole word must be the number: "7:1" or "7x" is not a ratio.
        double value = 0.0;
        // from_chars ignores the locale and rejects a leading '+'. It reads "inf" and "nan", which
        // the finiteness test then rejects.
        const auto [stop, error] = std::from_chars(at, tokenEnd, value);
        // One bad word empties the whole list rather than being skipped: "5 10 x" gives {}. Values
        // at or below 0, or above the float maximum, fail the same way.
        if (error != std::errc() || stop != tokenEnd || !std::isfinite(value) || !(value > 0.0) ||
            value > double(std::numeric_limits<float>::max()))
            return {};
        ratios.push_back(static_cast<float>(value));
        at = tokenEnd;
    }
    // Sorted, then duplicates are dropped: "10 5 10" gives {5, 10}. Text that is blank or empty
    // gives an empty list.
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    return ratios;
}

CCatalogueGearbox ReadGearboxData(const GearboxParameterTable& params)
{
    CCatalogueGearbox gearbox;
    // Unknown ids are ignored, and fields without an entry keep 0 or stay empty. The number is
    // read for every entry but stored only for the numeric ids.
    for (const auto& [id, text] : params) {
        const float value = static_cast<float>(MotorValue(text));
        switch (id) {
        case GEARBOX_TYPE:
            gearbox.Type = text;
            break;
        case GEARBOX_RATIOS:
            // Can be empty for a text with no valid ratio; the public queries call this only on
            // offered tables.
            gearbox.Ratios = GearboxRatios(text);
            break;
        case GEARBOX_MAX_TORQUE:
            gearbox.MaxTorque = value;
            break;
        case GEARBOX_RATED_TORQUE:
            gearbox.RatedLoadTorque = value;
            break;
        case GEARBOX_NO_LOAD_TORQUE:
            gearbox.NoLoadTorque = value;
            break;
        case GEARBOX_INERTIA:
            gearbox.Inertia = value;
            break;
        case GEARBOX_MAX_INPUT_REVS:
            gearbox.MaxInputRevs = value;
            break;
        case GEARBOX_EFFICIENCY:
            gearbox.Efficiency = value;
            break;
        case GEARBOX_FLANGE:
            gearbox.Flange = value;
            break;
        default:
            break;
        }
    }
    return gearbox;
}

CGearboxCatalogue* CGearboxCatalogue::Instance()
{
    static CGearboxCatalogue instance;
    return &instance;
}

std::string CGearboxCatalogue::Refusal(const ParameterTable& params) const
{
    // The non-finite check shared with the motor files runs first, and its message wins.
    const std::string invalid = NonFiniteParameter(params);
    if (!invalid.empty())
        return invalid;
    const auto ratios = params.find(GEARBOX_RATIOS);
    // A missing ratio entry passes here and is dropped later by IsOffered. A present one that
    // gives no ratio refuses the file, quoted to 40 characters with "..." when longer.
    if (ratios != params.end() && GearboxRatios(ratios->second).empty())
        return "Param Id " + std::to_string(GEARBOX_RATIOS) + " ('" + ratios->second.substr(0, 40) +
               (ratios->second.size() > 40 ? "..." : "") + "') is no list of ratios above 0";
    return std::string();
}

std::vector<CCatalogueGearbox> CGearboxCatalogue::Gearboxes() const
{
    std::vector<CCatalogueGearbox> gearboxes;
    // Listed in the order of Tables(); tables without a type or a ratio are skipped silently.
    for (const auto& [path, params] : Tables())
        if (IsOffered(params))
            gearboxes.push_back(ReadGearboxData(params));
    return gearboxes;
}

std::optional<CCatalogueGearbox> CGearboxCatalogue::Find(const std::string& type) const
{
    for (const auto& [path, params] : Tables()) {
        const auto found = params.find(GEARBOX_TYPE);
        // An exact, case-sensitive match; the first offered table with that type wins.
        if (found != params.end() && found->second == type && IsOffered(params))
            return ReadGearboxData(params);
    }
    return std::nullopt;
}

} // namespace Veltrano::Torvana
