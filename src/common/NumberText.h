#pragma once
// Numbers as a user types them into a field or a grid cell. Only a whole,
// unambiguous number is taken: a prefix that happens to read as a number
// ("2o"), a text with two decimal marks ("20.5.3") or one that may be a
// thousands group ("1,200") is refused, never guessed, because a guessed
// value would reach the calculation and the project file unseen.

#include <optional>
#include <string_view>

namespace Veltrano::Common {

// The value of text when it is one number: blanks around it, an optional sign,
// digits with at most one decimal mark. The mark is '.' or ','; a comma after
// one to three digits (not starting with 0) and before exactly three digits
// reads as a thousands group as well as a decimal mark and is refused. No
// exponent. The value must be finite as a float, since the records hold floats.
// Where the reader's decimal mark is ',' (decimalMark), no thousands groups are
// written or expected, so a comma is always the decimal mark; the point is
// taken as well, as files and many users write it.
std::optional<double> ParseNumberText(std::string_view text, char decimalMark = '.');

} // namespace Veltrano::Common
