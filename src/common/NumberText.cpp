/*
 * Checks that a typed text is exactly one decimal number and returns its value, or why it was
 * refused. ReadNumberText trims the text, takes off a sign, scans for digits and at most one mark,
 * and sets aside a possible thousands group with its two readings. Otherwise it turns the mark
 * into a point and leaves the conversion to std::from_chars. ParseNumberText keeps only the value.
 */
#include "common/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Veltrano::Common {

namespace {

// Only these four ASCII blanks are trimmed, whatever the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Value stays empty, so a refused reading never carries a number.
SNumberReading Refused(ENumberRefusal why)
{
    SNumberReading reading;
    reading.Refusal = why;
    return reading;
}

} // namespace

SNumberReading ReadNumberText(std::string_view text, char decimalMark)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // The sign is applied after conversion, so from_chars only ever sees digits and a point.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    std::size_t digits = 0;
    std::size_t mark = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
        } else if ((c == '.' || c == ',') && mark == std::string_view::npos) {
            mark = i;
        } else {
            return Refused(ENumberRefusal::NotANumber);
        }
    }
    // Blanks only, a lone sign or a lone mark has no digits and is refused.
    if (digits == 0)
        return Refused(ENumberRefusal::NotANumber);

    std::string plain(text);
    if (mark != std::string_view::npos) {
        const char readerMark = decimalMark == ',' ? ',' : '.';
        const std::size_t before = mark;
        const std::size_t after = text.size() - mark - 1;
        // With decimalMark '.', "1,200" yields GroupReading "1200" and DecimalReading "1.2", and
        // "1,000" gives DecimalReading "1". "0,200", "1,20" and "1.200" go on to be read as
        // decimals.
        if (text[mark] != readerMark && before >= 1 && before <= 3 && text.front() != '0' &&
            after == 3) {
            SNumberReading reading = Refused(ENumberRefusal::ThousandsGroup);
            const std::string sign = negative ? "-" : "";
            reading.GroupReading =
                sign + std::string(text.substr(0, mark)) + std::string(text.substr(mark + 1));
            std::string fraction(text.substr(mark + 1));
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
            reading.DecimalReading = sign + std::string(text.substr(0, mark));
            if (!fraction.empty())
                reading.DecimalReading += readerMark + fraction;
            return reading;
        }
        // A comma taken as a decimal mark must become a point for from_chars.
        plain[mark] = '.';
    }

    // from_chars reads '.' whatever the process locale says.
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return Refused(ENumberRefusal::NotANumber);
    // A value beyond the float range is refused, not clamped.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()) ||
        !std::isfinite(static_cast<float>(value)))
        return Refused(ENumberRefusal::NotANumber);
    SNumberReading reading;
    // "-0" is 0: a minus zero would show as "-0.000" and read as a direction.
    reading.Value = negative && value != 0 ? -value : value;
    return reading;
}

std::optional<double> ParseNumberText(std::string_view text, char decimalMark)
{
    return ReadNumberText(text, decimalMark).Value;
}

} // namespace Veltrano::Common
