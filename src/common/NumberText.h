#pragma once
// Numbers as a user types them into a field or a grid cell. Only a whole,
// unambiguous number is taken: a prefix that happens to read as a number
// ("2o"), a text with two decimal marks ("20.5.3") or one that may be a
// thousands group ("1,200" in English, "1.200" in German) is refused, never
// guessed, because a guessed value would reach the calculation and the
// project file unseen.

#include <optional>
#include <string>
#include <string_view>

namespace Veltrano::Common {

// Why a text was not taken as a number.
enum class ENumberRefusal
{
    None,
    NotANumber,     // not one whole number, or beyond a float
    ThousandsGroup, // the mark may be a thousands separator as well as a decimal mark
};

struct SNumberReading
{
    std::optional<double> Value; // set exactly when Refusal is None
    ENumberRefusal Refusal = ENumberRefusal::None;
    // For a possible thousands group, the text's two readings as the reader
    // writes them: the mark dropped ("1200") and the mark taken as the
    // reader's decimal mark, without trailing zeros ("1,2" for a reader whose
    // mark is ',').
    std::string GroupReading;
    std::string DecimalReading;
};

// The value of text when it is one number: blanks around it, an optional sign,
// digits with at most one decimal mark. The reader's own decimal mark
// (decimalMark, '.' or ',') is always a decimal mark. The other mark is taken
// as one too, as files and many users write a point in any language, except
// where it may group thousands: after one to three digits (not starting with
// 0) and before exactly three digits, as in "1.200" for a reader whose mark is
// ',', or "1,200" for one whose mark is '.'. No exponent. The value must be
// finite as a float, since the records hold floats.
SNumberReading ReadNumberText(std::string_view text, char decimalMark = '.');

// ReadNumberText's value; nothing for any refusal.
std::optional<double> ParseNumberText(std::string_view text, char decimalMark = '.');

} // namespace Veltrano::Common
