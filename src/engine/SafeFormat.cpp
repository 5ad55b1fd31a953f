#include "engine/SafeFormat.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <locale.h>

namespace Veltrano::Torvana {

namespace {

// Reads a run of digits, saturating instead of overflowing.
int ReadNumber(const std::string& text, std::size_t& pos)
{
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = std::min(value * 10 + (text[pos] - '0'), 100000);
        ++pos;
    }
    return value;
}

// A GUI toolkit may take LC_NUMERIC from the environment; the numbers shown are
// read back with a decimal point, so they are always written with one.
class CClassicNumbers
{
public:
    CClassicNumbers() : m_previous(uselocale(Classic())) {}
    ~CClassicNumbers() { uselocale(m_previous); }
    CClassicNumbers(const CClassicNumbers&) = delete;
    CClassicNumbers& operator=(const CClassicNumbers&) = delete;

private:
    static locale_t Classic()
    {
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return classic;
    }

    locale_t m_previous;
};

void AppendNumber(std::string& out, const std::string& flags, int width, int precision,
                  char conversion, double value, char decimalMark)
{
    // The format handed to snprintf is built here from validated parts only.
    std::string pattern(1, '%');
    pattern += flags;
    if (width >= 0)
        pattern += std::to_string(std::min(width, SafeFormatMaxWidth));
    if (precision >= 0) {
        pattern += '.';
        pattern += std::to_string(std::min(precision, SafeFormatMaxWidth));
    }
    pattern += conversion;

    const CClassicNumbers classicNumbers;
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (length <= 0)
        return;
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), value);
    buffer.resize(static_cast<std::size_t>(length));
    // The C locale writes at most one '.', and only as the decimal point.
    if (decimalMark != '.')
        std::replace(buffer.begin(), buffer.end(), '.', decimalMark);
    out += buffer;
}

} // namespace

std::string SafeFormat(const std::string& format, std::span<const double> args, char decimalMark)
{
    std::string out;
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < format.size()) {
        const char c = format[pos];
        if (c != '%') {
            out += c;
            ++pos;
            continue;
        }
        const std::size_t start = pos++;
        if (pos < format.size() && format[pos] == '%') {
            out += '%';
            ++pos;
            continue;
        }

        std::string flags;
        while (pos < format.size() && std::strchr("-+ #0", format[pos]) != nullptr &&
               format[pos] != '\0') {
            if (flags.find(format[pos]) == std::string::npos)
                flags += format[pos];
            ++pos;
        }
        int width = -1;
        if (pos < format.size() && format[pos] >= '0' && format[pos] <= '9')
            width = ReadNumber(format, pos);
        int precision = -1;
        if (pos < format.size() && format[pos] == '.') {
            ++pos;
            precision = ReadNumber(format, pos);
        }
        if (pos < format.size() && format[pos] == 'l')
            ++pos;

        const char conversion = pos < format.size() ? format[pos] : '\0';
        if (conversion == '\0' || std::strchr("fFeEgG", conversion) == nullptr) {
            // Not a conversion we honour: copy the '%' and go on with what follows it,
            // which is then copied as plain text as well.
            out += '%';
            pos = start + 1;
            continue;
        }
        ++pos;
        if (next >= args.size()) {
            out.append(format, start, pos - start);
            continue;
        }
        AppendNumber(out, flags, width, precision, conversion, args[next++], decimalMark);
    }
    return out;
}

std::string SafeFormat(const std::string& format, std::initializer_list<double> args,
                       char decimalMark)
{
    return SafeFormat(format, std::span<const double>(args.begin(), args.size()), decimalMark);
}

} // namespace Veltrano::Torvana
