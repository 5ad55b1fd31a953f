/*
 * Appends the "sizingResult" JSON object for an evaluated model and its utilisation rows to the
 * caller's string. It writes, in order, a "utilisation" object with one member per listed row, one
 * member per required figure (plus braking powers when the drive figures allow), and a "messages"
 * array of every non-empty error entry across all phases. Numbers go through AppendRounded, which
 * rounds to fixed decimals, writes them in the shortest form and turns non-finite values into
 * null. Message texts come from the string manager in English and German, whatever language is
 * active.
 */
#include "cli/SizingJson.h"

#include "cli/CliOutput.h"
#include "engine/ErrorList.h"
#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Veltrano::Torvana {

namespace {

// A figure to a fixed number of decimals, written with the fewest digits
// that give it back: the float a limit is held in would otherwise show its
// binary tail ("1.8899999").
void AppendRounded(std::string& out, double value, int decimals)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const double scale = std::pow(10.0, decimals);
    // For example, 1.8899999 at three decimals scales to 1889.9999, rounds to 1890 and scales back
    // to 1.89, which to_chars writes as "1.89".
    double rounded = std::round(value * scale) / scale;
    // A value such as -0.0004 at three decimals rounds to negative zero; it compares equal to 0.0,
    // so assigning positive zero drops the sign.
    if (rounded == 0.0)
        rounded = 0.0; // no "-0"
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    out.append(buffer, result.ptr);
}

// Limit values and figures to the window's three decimals, shares of a
// limit to hundredths of a percent.
constexpr int kValueDecimals = 3;
constexpr int kPercentDecimals = 2;

// RankLimitCount or any other value gives an empty key.
const char* CheckKey(ERankLimit limit)
{
    switch (limit) {
    case RankEffectiveTorque:
        return "rmsTorque";
    case RankPeakTorque:
        return "maximumTorque";
    case RankMotorSpeed:
        return "maximumSpeed";
    case RankInertiaRatio:
        return "inertiaRatio";
    case RankGearTorque:
        return "gearboxMaximumOutputTorque";
    case RankGearRatedTorque:
        return "gearboxRmsOutputTorque";
    case RankGearInputRevs:
        return "gearboxMaximumInputSpeed";
    case RankLimitCount:
        break;
    }
    return "";
}

// Ratios have no unit, so they get an empty string, as do values outside the enumeration.
const char* UnitText(EUtilisationUnit unit)
{
    switch (unit) {
    case EUtilisationUnit::Torque:
        return "Nm";
    case EUtilisationUnit::Speed:
        return "1/min";
    case EUtilisationUnit::Ratio:
        break;
    }
    return "";
}

// NotApplicable and any value outside the enumeration both give "notApplicable".
const char* StatusKey(EUtilisationStatus status)
{
    switch (status) {
    case EUtilisationStatus::Ok:
        return "ok";
    case EUtilisationStatus::NearLimit:
        return "nearLimit";
    case EUtilisationStatus::Exceeded:
        return "exceeded";
    case EUtilisationStatus::NotApplicable:
        break;
    }
    return "notApplicable";
}

// Error and any value outside the enumeration both give "error".
const char* CriticalityKey(EMessageCriticality criticality)
{
    switch (criticality) {
    case EMessageCriticality::Info:
        return "info";
    case EMessageCriticality::Warning:
        return "warning";
    case EMessageCriticality::Error:
        break;
    }
    return "error";
}

// A message of a phase in one language with its values filled in; null when
// the configuration has no such language.
std::string MessageJson(const std::vector<std::string>& languages, const std::string& language,
                        const ErrorEntry& entry)
{
    // The language name must match one of the names from GetLanguageNames exactly.
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        return "null";
    // The text id is IDS_STATUS_FIRST offset by the error code, so the status texts must lie in
    // code order from that id.
    const std::string text = IStringManager::Instance()->GetText(
        language, IDS_STATUS_FIRST + static_cast<std::uint32_t>(entry.code), false);
    // The two values are filled in only when the entry carries them; otherwise the text is written
    // as it stands.
    return JsonString(entry.hasValues ? SafeFormat(text, {static_cast<double>(entry.value1),
                                                          static_cast<double>(entry.value2)})
                                      : text);
}

} // namespace

void AppendSizingResult(std::string& out, const CProjectModel& model, const CUtilisationTable& rows,
                        const SDriveFigures* drive)
{
    out += "  \"sizingResult\": {\n";

    // The checks of this drive train: the gearbox's only with a gearbox.
    out += "    \"utilisation\": {";
    const char* separator = "\n";
    for (const CUtilisationRow& row : rows) {
        // Unlisted rows are skipped without advancing the separator, so the first member written
        // gets no leading comma.
        if (!row.Listed)
            continue;
        out += separator;
        out += "      \"";
        out += CheckKey(row.Limit);
        out += "\": {\"required\": ";
        AppendRounded(out, row.Required, kValueDecimals);
        out += ", \"available\": ";
        AppendRounded(out, row.Available, kValueDecimals);
        out += ", \"unit\": " + JsonString(UnitText(row.Unit)) + ", \"utilisation\": ";
        AppendRounded(out, row.Percent, kPercentDecimals);
        out += ", \"reserve\": ";
        // Reserve is asked for only on rows that apply; the others get NaN, which prints as null.
        AppendRounded(out, row.Applies() ? row.Reserve() : std::nan(""), kValueDecimals);
        out += ", \"reservePercent\": ";
        AppendRounded(out, row.ReservePercent(), kPercentDecimals);
        out += ", \"status\": ";
        out += JsonString(StatusKey(row.Status));
        out += '}';
        separator = ",\n";
    }
    out += "\n    },\n";

    // The figures the motor has to deliver, as the window shows them, then
    // what it feeds back on braking where the motor's data give it.
    struct CFigure
    {
        const char* Key;
        double Value;
        const char* Unit;
    };
    // This indexes rows by ERankLimit, so the table must hold a row at each of these four limits.
    const auto shown = [&](const char* key, ERankLimit limit) {
        return CFigure{key, rows[limit].Required, UnitText(rows[limit].Unit)};
    };
    std::vector<CFigure> figures{
        shown("rmsTorque", RankEffectiveTorque),
        shown("maximumTorque", RankPeakTorque),
        shown("maximumSpeed", RankMotorSpeed),
        shown("inertiaRatio", RankInertiaRatio),
    };
    // All three flags are needed for the regenerative power, and a chosen drive is needed in
    // addition for the resistor power.
    if (drive != nullptr && drive->Shown && drive->Known) {
        figures.push_back({"regenerativePower", drive->PeakBrakingPower, "W"});
        if (drive->HasDrive)
            figures.push_back({"brakingResistorPower", drive->ResistorPower, "W"});
    }
    for (const CFigure& figure : figures) {
        out += "    \"";
        out += figure.Key;
        out += "\": {\"value\": ";
        AppendRounded(out, figure.Value, kValueDecimals);
        // Each figure line ends in ",\n" because the "messages" member always follows.
        out += ", \"unit\": " + JsonString(figure.Unit) + "},\n";
    }

    std::vector<std::string> languages;
    IStringManager::Instance()->GetLanguageNames(languages);
    out += "    \"messages\": [";
    separator = "\n";
    std::size_t number = 0;
    for (const CRouteParameter& phase : model.Phases) {
        // Phases are numbered from 1 and counted even when they have no messages, so the number
        // matches the phase's position in model.Phases.
        ++number;
        for (const ErrorEntry& entry : phase.Errors) {
            if (entry.code == ERR_NONE)
                continue;
            out += separator;
            out += "      {\"phase\": " + std::to_string(number) +
                   ", \"code\": " + std::to_string(entry.code) + ", \"criticality\": " +
                   JsonString(CriticalityKey(CriticalityOfCode(entry.code))) +
                   ", \"text\": {\"en\": " + MessageJson(languages, "English", entry) +
                   ", \"de\": " + MessageJson(languages, "German", entry) + "}}";
            separator = ",\n";
        }
    }
    // The separator still begins with a newline only if no message was written, which closes an
    // empty "[]"; otherwise the bracket goes on its own line.
    out += separator[0] == '\n' ? "]\n" : "\n    ]\n";
    // The object ends without a comma or newline; the caller adds whatever follows.
    out += "  }";
}

} // namespace Veltrano::Torvana
