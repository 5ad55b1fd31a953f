/*
 * Renders a CRankResult in two forms: a fixed-width text table and a JSON document. Both walk
 * ranking.Motors in the order held and share one column list, so they show the same utilisation
 * checks in the same order. The gear-ratio and gearbox fields appear only when RatiosSearched or
 * GearboxesSearched is set, and that holds for both forms. A non-finite value prints as "-" in the
 * table and null in JSON, except drive-check shares, where positive infinity prints as "beyond".
 */
#include "cli/RankOutput.h"

#include "cli/CliOutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Veltrano::Torvana {

namespace {

// One utilisation check: Limit indexes motor.Utilisation, and Header and Key name it in the table
// and in JSON.
struct CColumn
{
    ERankLimit Limit;
    const char* Header; // table
    const char* Key;    // JSON
};

// The order of these entries fixes the column order of the table and the member order of the JSON
// "utilisation" object; adding one entry adds to both.
constexpr CColumn kColumns[] = {
    {RankEffectiveTorque, "Trms%", "EffectiveTorque"},
    {RankPeakTorque, "Tmax%", "PeakTorque"},
    {RankMotorSpeed, "Speed%", "MotorSpeed"},
    {RankInertiaRatio, "Ratio%", "InertiaRatio"},
    {RankGearTorque, "GbT%", "GearboxMaxTorque"},
    {RankGearRatedTorque, "GbTr%", "GearboxRatedTorque"},
    {RankGearInputRevs, "GbN%", "GearboxInputSpeed"},
};

std::string Fixed(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Pad(std::string text, std::size_t width, bool right)
{
    // Text as long as the width or longer is returned whole, so an over-long cell pushes later
    // columns right rather than being cut.
    if (text.size() >= width)
        return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

void AppendJsonNumber(std::string& out, double value)
{
    // JSON has no literal for NaN or infinity, so these become null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    // Six significant digits in the shorter of fixed or scientific form, e.g. 0.123456789 gives
    // "0.123457" and 1234567 gives "1.23457e+06".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    out.append(buffer, result.ptr);
}

// A share of a limit that may lie beyond it without bound: a point beyond a
// speed-torque curve's last speed, where the curve allows no torque.
void AppendJsonPercent(std::string& out, float value)
{
    // Only positive infinity becomes "beyond"; negative infinity and NaN fall through to
    // AppendJsonNumber and come out as null.
    if (std::isinf(value) && value > 0.0f)
        out += "\"beyond\"";
    else
        AppendJsonNumber(out, value);
}

// A ratio as short as it reads exactly: 10, 3.5.
std::string Ratio(float ratio)
{
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same float:
    // 3.5f gives "3.5", 10.0f gives "10".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ratio);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string FormatRankTable(const CRankResult& ranking)
{
    // Five is the length of the "Motor" header, so the name column is never narrower than its
    // title.
    std::size_t nameWidth = 5;
    for (const CMotorRank& motor : ranking.Motors)
        nameWidth = std::max(nameWidth, motor.Name.size());
    // The count is the number of motors held, which is printed even when the ranking was
    // cancelled.
    std::string out = "Motors ranked: " + std::to_string(ranking.Motors.size()) +
                      (ranking.Cancelled ? " (cancelled)" : "") + "\n\n";
    out +=
        Pad("#", 4, true) + "  " + Pad("Motor", nameWidth, false) + "  " + Pad("Status", 17, false);
    for (const CColumn& column : kColumns)
        out += Pad(column.Header, 8, true);
    out += Pad("P [kW]", 9, true) + Pad("lambda", 9, true);
    if (ranking.RatiosSearched)
        out += Pad("i", 8, true) + Pad("i_J", 8, true);
    if (ranking.GearboxesSearched)
        out += "  Gearbox";
    out += "\n";
    std::size_t position = 0;
    for (const CMotorRank& motor : ranking.Motors) {
        // The pre-increment numbers the rows from 1 in the order Motors holds them.
        out += Pad(std::to_string(++position), 4, true) + "  " + Pad(motor.Name, nameWidth, false) +
               "  " + Pad(motor.Status, 17, false);
        for (const CColumn& column : kColumns) {
            const double value = motor.Utilisation[column.Limit];
            // Utilisations are shown to one decimal, with "-" for a check that yields no finite
            // value.
            out += Pad(std::isfinite(value) ? Fixed(value, 1) : "-", 8, true);
        }
        out += Pad(Fixed(motor.RatedPower, 3), 9, true) +
               Pad(std::isfinite(motor.InertiaRatio) ? Fixed(motor.InertiaRatio, 3) : "-", 9, true);
        if (ranking.RatiosSearched)
            out += Pad(Ratio(motor.GearRatio), 8, true) +
                   Pad(std::isfinite(motor.InertiaMatchRatio) ? Fixed(motor.InertiaMatchRatio, 1)
                                                              : "-",
                       8, true);
        if (ranking.GearboxesSearched)
            out += "  " + (motor.GearboxType.empty() ? std::string("-") : motor.GearboxType);
        out += "\n";
    }
    out += "\nUtilisations in % of the limit each check uses: Trms 90 % of the rated load torque, "
           "Tmax 90 % of the max load torque, Speed the rated speed, Ratio an inertia ratio of 5, "
           "Gb the gearbox's max torque, rated load torque and max input speed.\n";
    if (ranking.RatiosSearched)
        out += "i is the gearbox ratio each motor is ranked with, the one that suits it best of "
               "those tried; i_J the ratio at which the load's inertia matches the rotor's.\n";
    if (ranking.GearboxesSearched)
        out += "Gearbox is the catalogue gearbox the ratio belongs to; - where no catalogue "
               "gearbox takes the motor's flange, ranked with the project's gearbox as it is.\n";
    return out;
}

std::string FormatRankJson(const CRankResult& ranking)
{
    std::string out = "{\n  \"cancelled\": ";
    out += ranking.Cancelled ? "true" : "false";
    out += ",\n  \"motors\": [";
    // The separator starts as a bare newline and becomes ",\n" after the first motor, so objects
    // are comma-separated with no trailing comma.
    const char* separator = "\n";
    for (const CMotorRank& motor : ranking.Motors) {
        out += separator;
        out += "    {\"name\": " + JsonString(motor.Name) +
               ", \"status\": " + JsonString(motor.Status) + ", \"codes\": [";
        for (std::size_t i = 0; i < motor.Codes.size(); ++i)
            out += (i == 0 ? "" : ", ") + std::to_string(motor.Codes[i]);
        out += "], \"utilisation\": {";
        const char* inner = "";
        for (const CColumn& column : kColumns) {
            out += inner;
            out += "\"";
            out += column.Key;
            out += "\": ";
            AppendJsonNumber(out, motor.Utilisation[column.Limit]);
            inner = ", ";
        }
        out += "}, \"ratedPower\": ";
        AppendJsonNumber(out, motor.RatedPower);
        out += ", \"rotorInertia\": ";
        AppendJsonNumber(out, motor.RotorInertia);
        out += ", \"inertiaRatio\": ";
        AppendJsonNumber(out, motor.InertiaRatio);
        if (ranking.RatiosSearched) {
            out += ", \"gearRatio\": ";
            AppendJsonNumber(out, motor.GearRatio);
            out += ", \"inertiaMatchRatio\": ";
            AppendJsonNumber(out, motor.InertiaMatchRatio);
        }
        if (ranking.GearboxesSearched)
            out += ", \"gearbox\": " + (motor.GearboxType.empty() ? std::string("null")
                                                                  : JsonString(motor.GearboxType));
        out += ", \"driveChecks\": {\"rmsCurrent\": ";
        AppendJsonPercent(out, motor.RmsCurrentPercent);
        out += ", \"peakCurrent\": ";
        AppendJsonPercent(out, motor.PeakCurrentPercent);
        out += ", \"peakCurve\": ";
        AppendJsonPercent(out, motor.PeakCurvePercent);
        out += ", \"s1Curve\": ";
        AppendJsonPercent(out, motor.ContinuousCurvePercent);
        out += "}}";
        separator = ",\n";
    }
    // With no motors the array closes right after its bracket, giving "[]"; otherwise it closes on
    // its own indented line.
    out += ranking.Motors.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace Veltrano::Torvana
