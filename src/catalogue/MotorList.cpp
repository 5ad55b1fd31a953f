#include "catalogue/MotorList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Veltrano::Torvana {

namespace {

// False for a voltage text that truncates to no int (overflow, NaN).
bool VoltageClass(const std::string& text, int& volts)
{
    double value = std::trunc(MotorValue(text));
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        return false;
    }
    volts = static_cast<int>(value);
    return true;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number that starts at text[at], with a decimal point when a digit
// follows it ("1.5k" reads as 1.5, "DS_60." as 60); at moves past it.
double ReadNumber(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    if (at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1])) {
        ++at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
    }
    return std::strtod(text.substr(start, at - start).c_str(), nullptr);
}

} // namespace

bool NaturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const double x = ReadNumber(a, i);
            const double y = ReadNumber(b, j);
            if (x != y)
                return x < y;
            continue;
        }
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[j]);
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // Equal so far: the shorter first, and equal numbers written differently
    // ("5" and "05") in text order, so that the order is strict.
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

MotorListContent FilterMotorList(const IMotorManager& catalogue, bool volt48, bool volt230,
                                 bool volt400, const std::string& motorName)
{
    MotorListContent content;
    std::vector<std::string> names;
    catalogue.GetMotorNames(names);
    std::vector<std::pair<int, std::string>> listed;
    for (const std::string& name : names) {
        MotorParameterTable params;
        catalogue.GetMotor(name, params);
        auto voltage = params.find(MOTOR_VOLTAGE);
        int volts = 0;
        if (voltage == params.end() || !VoltageClass(voltage->second, volts)) {
            continue;
        }
        if ((volts == 230 && volt230) || (volts == 400 && volt400) || (volts == 48 && volt48)) {
            listed.emplace_back(volts, name);
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return NaturalLess(a.second, b.second);
    });
    for (auto& entry : listed)
        content.Names.push_back(std::move(entry.second));
    if (!content.Names.empty()) {
        content.Selected = 0;
        for (std::size_t i = 0; i < content.Names.size(); ++i) {
            if (content.Names[i] == motorName) {
                content.Selected = static_cast<int>(i);
                break;
            }
        }
    }
    return content;
}

} // namespace Veltrano::Torvana
