#include "common/Any.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <type_traits>

namespace Veltrano::Common {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// long and unsigned long are 32-bit in the files' original platform; their
// texts must be read within those ranges wherever long is wider.
template <typename T> struct CTextRange
{
    using Type = T;
};
template <> struct CTextRange<long>
{
    using Type = std::int32_t;
};
template <> struct CTextRange<unsigned long>
{
    using Type = std::uint32_t;
};

// Reads a decimal integer the way formatted stream extraction does: leading
// white space, an optional sign, then digits up to the first other character.
// Overflow fails (the stream sets its fail state); for unsigned types a minus
// sign negates in the type, as extraction does.
template <typename T> bool ReadInteger(const std::string& in, T& out)
{
    using R = typename CTextRange<T>::Type;
    const char* p = in.c_str();
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (*p++ == '-');
    if (!IsDigit(*p))
        return false;
    unsigned long long magnitude = 0;
    bool overflow = false;
    for (; IsDigit(*p); ++p) {
        unsigned long long digit = static_cast<unsigned long long>(*p - '0');
        if (magnitude > (std::numeric_limits<unsigned long long>::max() - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    using U = std::make_unsigned_t<R>;
    if constexpr (std::is_signed_v<R>) {
        const unsigned long long limit =
            static_cast<unsigned long long>(std::numeric_limits<R>::max()) + (negative ? 1u : 0u);
        if (overflow || magnitude > limit) {
            out = negative ? std::numeric_limits<R>::min() : std::numeric_limits<R>::max();
            return false;
        }
        out = negative ? static_cast<R>(-static_cast<long long>(magnitude))
                       : static_cast<R>(magnitude);
    } else {
        if (overflow ||
            magnitude > static_cast<unsigned long long>(std::numeric_limits<U>::max())) {
            out = std::numeric_limits<R>::max();
            return false;
        }
        U value = static_cast<U>(magnitude);
        out = negative ? static_cast<R>(U(0) - value) : static_cast<R>(value);
    }
    return true;
}

bool StartsWithWord(const char* p, const char* word)
{
    for (; *word != '\0'; ++p, ++word)
        if ((*p | 0x20) != *word)
            return false;
    // "info" is no number.
    const char next = static_cast<char>(*p | 0x20);
    return !IsDigit(*p) && !(next >= 'a' && next <= 'z') && *p != '_';
}

// An optional sign, then "inf" or "nan" in any letter case, standing alone.
bool ReadNonFinite(const char* p, float& out)
{
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (StartsWithWord(p, "inf")) {
        out = negative ? -std::numeric_limits<float>::infinity()
                       : std::numeric_limits<float>::infinity();
        return true;
    }
    if (StartsWithWord(p, "nan")) {
        // The sign too comes back, so that "-nan" is written again as it was.
        out = std::copysign(std::numeric_limits<float>::quiet_NaN(), negative ? -1.0f : 1.0f);
        return true;
    }
    return false;
}

// Reads a float the way formatted stream extraction does: it collects the
// longest run of characters that looks like a number (sign, digits, one
// point, an exponent letter with an optional sign and digits), then converts
// that run whole; a run that does not convert completely ("1e", ".") fails.
// Unlike strtof it takes no hexadecimal forms; of the words it takes only
// "inf" and "nan" (what FloatToText writes for such values), so that every
// value written reads back.
bool ReadFloat(const std::string& in, float& out)
{
    const char* p = in.c_str();
    while (IsSpace(*p))
        ++p;
    if (ReadNonFinite(p, out))
        return true;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    while (IsDigit(*p))
        ++p;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        while (IsDigit(*p))
            ++p;
    }
    if (p == start)
        return false;
    // from_chars is correctly rounded like strtof, but independent of the
    // process locale (a GUI may have switched LC_NUMERIC to one with a
    // decimal comma) and much faster. It takes no leading plus sign.
    const char* first = (*start == '+') ? start + 1 : start;
    float value = 0.0f;
    auto [end, error] = std::from_chars(first, p, value);
    if (error == std::errc::result_out_of_range) {
        // Rare: tell overflow (which fails, as extraction does) from
        // underflow (which yields zero or a subnormal) with the C locale.
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
        std::string run(first, p);
        value = strtof_l(run.c_str(), nullptr, classic);
        if (std::isinf(value)) {
            out =
                value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
            return false;
        }
        end = p;
        error = std::errc();
    }
    if (error != std::errc() || end != p) {
        out = 0.0f;
        return false;
    }
    out = value;
    return true;
}

template <typename T> void WriteInteger(std::string& out, T value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

std::string FloatToText(float value)
{
    // General format with precision 6 is exactly what "%g" and the default
    // stream output produce, without the locale machinery.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

float FloatAsWritten(float value)
{
    float read = 0.0f;
    return ReadFloat(FloatToText(value), read) ? read : value;
}

template <> void CAny::CHolder<float>::Write(std::string& out) const
{
    out += FloatToText(m_Value);
}
template <> void CAny::CHolder<std::string>::Write(std::string& out) const
{
    out += m_Value;
}
template <> void CAny::CHolder<char>::Write(std::string& out) const
{
    out += m_Value;
}
template <> void CAny::CHolder<unsigned char>::Write(std::string& out) const
{
    out += static_cast<char>(m_Value);
}
template <> void CAny::CHolder<short>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}
template <> void CAny::CHolder<unsigned short>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}
template <> void CAny::CHolder<int>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}
template <> void CAny::CHolder<unsigned int>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}
template <> void CAny::CHolder<long>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}
template <> void CAny::CHolder<unsigned long>::Write(std::string& out) const
{
    WriteInteger(out, m_Value);
}

template <> bool CAny::CHolder<float>::Read(const std::string& in)
{
    return ReadFloat(in, m_Value);
}
template <> bool CAny::CHolder<std::string>::Read(const std::string& in)
{
    m_Value = in;
    return true;
}

namespace {
template <typename C> bool ReadCharacter(const std::string& in, C& out)
{
    for (char c : in)
        if (!IsSpace(c)) {
            out = static_cast<C>(c);
            return true;
        }
    return false;
}
} // namespace

template <> bool CAny::CHolder<char>::Read(const std::string& in)
{
    return ReadCharacter(in, m_Value);
}
template <> bool CAny::CHolder<unsigned char>::Read(const std::string& in)
{
    return ReadCharacter(in, m_Value);
}
template <> bool CAny::CHolder<short>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}
template <> bool CAny::CHolder<unsigned short>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}
template <> bool CAny::CHolder<int>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}
template <> bool CAny::CHolder<unsigned int>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}
template <> bool CAny::CHolder<long>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}
template <> bool CAny::CHolder<unsigned long>::Read(const std::string& in)
{
    return ReadInteger(in, m_Value);
}

bool AnyToText(std::string& text, const CAny& value, const IValueConverter* converter)
{
    if (value.Empty())
        return false;
    if (converter != nullptr)
        return converter->ToText(value, text);
    std::string out;
    value.Holder()->Write(out);
    text = std::move(out);
    return true;
}

namespace {

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <typename T> bool AssignHex(CAny& value, unsigned long number)
{
    if (T* target = AnyCast<T>(&value)) {
        *target = static_cast<T>(static_cast<typename CTextRange<T>::Type>(number));
        return true;
    }
    return false;
}

} // namespace

bool AnyFromText(CAny& value, const std::string& text, const IValueConverter* converter)
{
    if (value.Empty())
        return false;
    if (converter != nullptr)
        return converter->FromText(text, value);
    if (std::string* s = AnyCast<std::string>(&value)) {
        *s = text;
        return true;
    }
    // Flags and ids may be written as "0x" followed by hexadecimal digits.
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x' &&
        (text.size() == 2 || IsHexDigit(text[2]))) {
        // strtoul of a 32-bit unsigned long: larger numbers saturate.
        unsigned long number = std::strtoul(text.c_str() + 2, nullptr, 16);
        if (number > 0xFFFFFFFFul)
            number = 0xFFFFFFFFul;
        if (AssignHex<char>(value, number) || AssignHex<unsigned char>(value, number) ||
            AssignHex<short>(value, number) || AssignHex<unsigned short>(value, number) ||
            AssignHex<int>(value, number) || AssignHex<unsigned int>(value, number) ||
            AssignHex<long>(value, number) || AssignHex<unsigned long>(value, number))
            return true;
    }
    return value.Holder()->Read(text);
}

} // namespace Veltrano::Common
