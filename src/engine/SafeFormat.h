#pragma once
// Fills numbers into a text that comes from a language file. Such a text is
// outside input, so it never reaches the C library's printf family as a
// format: only floating conversions are honoured, everything else is copied.

#include <initializer_list>
#include <span>
#include <string>

namespace Veltrano::Torvana {

// Conversions honoured: %f %F %e %E %g %G with flags "-+ #0", a decimal width
// and a decimal precision (each capped at SafeFormatMaxWidth), and an optional
// 'l' length modifier, which has no effect on these conversions. Each one takes
// the next argument; when none is left it is copied as written. "%%" gives
// "%". Anything else after a '%' (%s, %n, %d, %*f, ...) is copied as written
// and takes no argument. Numbers are written with decimalMark ('.' or ',')
// whatever the process locale; the text around them is copied as it is, so a
// version or a date in the format keeps its points.
std::string SafeFormat(const std::string& format, std::span<const double> args,
                       char decimalMark = '.');
std::string SafeFormat(const std::string& format, std::initializer_list<double> args,
                       char decimalMark = '.');

inline constexpr int SafeFormatMaxWidth = 100;

} // namespace Veltrano::Torvana
