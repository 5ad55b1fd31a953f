/*
 * Turns a computed project into one of two outputs: a column-aligned text report for a terminal,
 * or a JSON document. The text report is built by section helpers appended in a fixed order to one
 * string, most of them laying out label, value and unit through Line. The JSON is written by hand:
 * texts go through JsonString, floats through AppendNumber, and a separator pointer switches from
 * "\n" to ",\n" after the first item so no trailing comma appears. Texts such as units carry
 * Latin-1 bytes (the superscript two is "\xB2"); the text report passes them through as they are,
 * while the JSON converts them to UTF-8.
 */
#include "cli/CliOutput.h"

#include "cli/SizingJson.h"
#include "engine/DriveCalculator.h"
#include "engine/ResultFields.h"
#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Veltrano::Torvana {

namespace {

// Results are shown as the main window shows them ("%.3f"); to_chars gives the
// same digits without the cost of printf, which matters for long cycles.
std::string Fixed(float value)
{
    // 64 bytes hold any finite float in fixed notation with three decimals: at most 39 integer
    // digits, a sign, the point and 3 decimals. to_chars ignores the locale, so the decimal point
    // is always '.'; 1.23456f gives "1.235".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

void AppendRight(std::string& out, const std::string& text, std::size_t width)
{
    // A text wider than width is not cut, so it pushes the rest of its row to the right.
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
}

const char* OnOff(ESwitch flag)
{
    return flag == ESwitch::On ? "on" : "off";
}

// One "label  value unit" line, the values aligned in one column.
void Line(std::string& out, const std::string& label, const std::string& value,
          const std::string& unit = std::string())
{
    // The label and its two leading blanks are padded to 30 columns, then come a blank and the
    // value right-aligned in 12. Label "Mass" with value "12.500" gives "  Mass", 24 blanks, one
    // blank, 6 blanks and "12.500".
    std::string line = "  " + label;
    if (line.size() < 30)
        line.append(30 - line.size(), ' ');
    line += ' ';
    if (value.size() < 12)
        line.append(12 - value.size(), ' ');
    line += value;
    if (!unit.empty())
        line += " " + unit;
    out += line + "\n";
}

void Line(std::string& out, const std::string& label, float value,
          const std::string& unit = std::string())
{
    Line(out, label, Fixed(value), unit);
}

// The language's message of an entry with its values filled in.
std::string MessageText(const CErrorList& errors, const ErrorEntry& entry)
{
    const std::string text = errors.Message(entry.code);
    // Entries without values return the language text untouched; only those flagged hasValues have
    // it formatted with value1 and value2.
    if (!entry.hasValues)
        return text;
    return SafeFormat(text, {static_cast<double>(entry.value1), static_cast<double>(entry.value2)});
}

// The report is laid out for the window's multi-line field ("\r\n" line
// ends, tabs after the phase numbers); a terminal wants plain lines.
std::vector<std::string> ReportLines(const std::string& report)
{
    std::vector<std::string> lines;
    std::string line;
    // '\r' is dropped, '\n' ends a line and a tab becomes one blank. "A\tb\r\n\r\n" yields "A b",
    // "" and "", and the trailing empty lines are then removed, leaving only "A b".
    for (char c : report) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c == '\t') {
            line += ' ';
        } else {
            line += c;
        }
    }
    // The text after the last '\n' is always pushed, even when empty, so an empty report first
    // gives one empty line that the loop below removes, and the caller sees no lines at all.
    lines.push_back(line);
    for (std::string& each : lines) {
        while (!each.empty() && (each.back() == ' ' || each.back() == '\t'))
            each.pop_back();
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

void MechanismSection(std::string& out, const CProjectModel& model)
{
    const std::string kgcm2 = "kgcm\xB2";
    // Only the fields of the selected mechanism are listed. Any other Machine value is printed as
    // the number GetMachine returns.
    switch (model.Calculation.Machine) {
    case EMechanism::ConveyorBelt: {
        const CConveyorParameter& c = model.Conveyor;
        out += "Mechanism: conveyor belt\n";
        Line(out, "Load mass", c.MassBand, "kg");
        Line(out, "Wheel diameter", c.WheelDiameter, "mm");
        Line(out, "Number of wheels", c.NumberOfWheels);
        Line(out, "Wheel mass", c.WheelMass, "kg");
        Line(out, "Extra friction force", c.ExtraFrictionForce, "N");
        Line(out, "Friction coefficient", c.FrictionCoeff);
        Line(out, "Extra inertia", c.ExtraInertia, kgcm2);
        Line(out, "Motion angle", c.Angle, "rad");
        break;
    }
    case EMechanism::SteeringRack: {
        const CSteeringRackParameter& r = model.SteeringRack;
        out += "Mechanism: rack and pinion\n";
        Line(out, "Rack mass", r.SteeringMass, "kg");
        Line(out, "Load mass", r.MassBand, "kg");
        Line(out, "Pinion diameter", r.WheelDiameter, "mm");
        Line(out, "Number of pinions", r.NumberOfWheels);
        Line(out, "Pinion mass", r.WheelMass, "kg");
        Line(out, "Extra friction force", r.ExtraFrictionForce, "N");
        Line(out, "Friction coefficient", r.FrictionCoeff);
        Line(out, "Extra inertia", r.ExtraInertia, kgcm2);
        Line(out, "Motion angle", r.Angle, "rad");
        break;
    }
    case EMechanism::BallScrew: {
        const CBallScrewParameter& b = model.BallScrew;
        out += "Mechanism: ball screw\n";
        Line(out, "Load mass", b.LoadMass, "kg");
        Line(out, "Screw diameter", b.Diameter, "mm");
        Line(out, "Pitch", b.Pitch, "mm");
        Line(out, "Screw length", b.Length, "mm");
        Line(out, "Screw material", b.DensityName);
        Line(out, "Density", b.DensityValue, "kg/m\xB3");
        Line(out, "Efficiency", b.Efficiency, "%");
        Line(out, "Extra friction force", b.ExtraFrictionForce, "N");
        Line(out, "Friction coefficient", b.FrictionCoeff);
        Line(out, "Extra inertia", b.ExtraInertia, kgcm2);
        Line(out, "Motion angle", b.Angle, "rad");
        break;
    }
    default:
        out += "Mechanism: unknown (" + std::to_string(model.Calculation.GetMachine()) + ")\n";
        break;
    }
}

void DriveTrainSection(std::string& out, const CProjectModel& model)
{
    const std::string kgcm2 = "kgcm\xB2";
    const CCalculationParameter& calc = model.Calculation;
    out += std::string("Gearbox: ") + OnOff(calc.Gearbox) + "\n";
    // The gearbox and pulley parameters are listed only when the calculation has them switched on,
    // while the On/Off line itself is always written.
    if (calc.Gearbox == ESwitch::On) {
        const CGearboxParameter& g = model.UserGearbox;
        Line(out, "Type", g.Type);
        Line(out, "Ratio", g.Ratio);
        Line(out, "Max. torque", g.MaxTorque, "Nm");
        Line(out, "Rated load torque", g.RatedLoadTorque, "Nm");
        Line(out, "No-load torque", g.NoLoadTorque, "Nm");
        Line(out, "Inertia", g.Inertia, kgcm2);
        Line(out, "Max. input revs", g.MaxInputRevs, "rpm");
        Line(out, "Efficiency", g.Efficiency, "%");
        Line(out, "Flange", g.Flange, "mm");
    }
    out += std::string("Pulley: ") + OnOff(calc.Pulley) + "\n";
    if (calc.Pulley == ESwitch::On) {
        const CPulleyParameter& p = model.UserPulley;
        Line(out, "Ratio", p.Ratio);
        Line(out, "Belt pitch", p.Stitch, "mm");
        Line(out, "Belt width", p.Width, "mm");
        Line(out, "Belt mass", p.MassProM, "kg/m");
        Line(out, "Efficiency", p.Efficiency, "%");
        Line(out, "Wheel 1 teeth", p.Wheel1Teeth);
        Line(out, "Wheel 2 teeth", p.Wheel2Teeth);
        Line(out, "Wheel 1 diameter", p.Wheel1Diameter, "mm");
        Line(out, "Wheel 2 diameter", p.Wheel2Diameter, "mm");
        Line(out, "Wheel 1 material", p.Wheel1DensityName);
        Line(out, "Wheel 2 material", p.Wheel2DensityName);
        Line(out, "Spacing", p.Spacing, "mm");
        Line(out, "Stage inertia", p.TotalInertia, kgcm2);
        Line(out, "Teeth in mesh", p.EffectiveTeeth);
        Line(out, "Belt length", p.BeltLength, "mm");
    }
}

void MotorSection(std::string& out, const CProjectModel& model)
{
    const std::string kgcm2 = "kgcm\xB2";
    const CCalculationParameter& calc = model.Calculation;
    const MotorData& m = model.Motor;
    // An empty motor name is shown as "(none)" so the line never ends after the colon.
    out += "Motor: " + (calc.MotorName.empty() ? std::string("(none)") : calc.MotorName) + "\n";
    std::string voltages;
    // Each voltage is added with a leading blank, and substr(1) removes the first one. 48 V and
    // 400 V on give " 48 V 400 V", shown as "48 V 400 V".
    if (calc.MotorCurrent48V == ESwitch::On)
        voltages += " 48 V";
    if (calc.MotorCurrent230V == ESwitch::On)
        voltages += " 230 V";
    if (calc.MotorCurrent400V == ESwitch::On)
        voltages += " 400 V";
    Line(out, "Supply voltages listed",
         voltages.empty() ? std::string("none") : voltages.substr(1));
    Line(out, "Brake", OnOff(calc.CheckBrake));
    Line(out, "Static torque", m.StaticTorque, "Nm");
    Line(out, "Rest current", m.RestCurrent, "A");
    Line(out, "Rated load torque", m.RatedLoadTorque, "Nm");
    Line(out, "Max. load torque", m.MaxLoadTorque, "Nm");
    Line(out, "Rated revs", m.RatedRevs, "rpm");
    Line(out, "Rotor inertia", m.RotorInertia, kgcm2);
    Line(out, "Brake rotor inertia", m.BrakeRotorInertia, kgcm2);
    Line(out, "Torque constant", m.TorqueConstant, "Nm/A");
    Line(out, "Flange", m.Flange, "mm");
    Line(out, "Mass", m.Mass, "kg");
    Line(out, "Extra motor inertia", calc.ExtraMotorInertia, kgcm2);
}

void PhaseSection(std::string& out, const CProjectModel& model)
{
    out += "Phases: " + std::to_string(model.Phases.size()) + "\n";
    char row[200];
    // The header widths match the AppendRight widths below: "%5s" for the number, then " %11s" (12
    // columns) for the distance and " %10s" (11 columns) for every other value, so headings stand
    // over their columns.
    std::snprintf(row, sizeof row, "  %5s %11s %10s %10s %10s %10s %10s %10s %10s %10s\n", "#",
                  "dist. mm", "time ms", "v m/s", "v0 m/s", "a m/s\xB2", "jerk %", "peak m/s\xB2",
                  "t_a ms", "force N");
    out += row;
    std::size_t number = 0;
    for (const CRouteParameter& phase : model.Phases) {
        ++number;
        out += "  ";
        AppendRight(out, std::to_string(number), 5);
        AppendRight(out, Fixed(phase.Distance), 12);
        // The peak acceleration is not kept in the phase; it is derived from the mean acceleration
        // and the jerk percentage, the same way the JSON output does it.
        const float peak =
            CDriveCalculator::PeakAcceleration(phase.Acceleration, phase.JerkPercent);
        for (float value :
             {phase.MotionTime, phase.MaxSpeed, phase.PreviousSpeed, phase.Acceleration,
              phase.JerkPercent, peak, phase.AccelerationTime, phase.Force})
            AppendRight(out, Fixed(value), 11);
        out += '\n';
        for (const ErrorEntry& entry : phase.Errors) {
            // Entries with ERR_NONE are left out. The others are indented under their phase with
            // the code in brackets before the message.
            if (entry.code == ERR_NONE)
                continue;
            out += "        [" + std::to_string(entry.code) + "] " +
                   MessageText(model.Errors, entry) + "\n";
        }
    }
}

void ResultSection(std::string& out, const CCliResultSink& sink)
{
    // The figures of the sizing first, then the speeds, then the mechanism's.
    static const int shown[] = {
        FieldEffectiveTorque,  FieldMaxTorque,    FieldAccelTorque,   FieldFrictionTorque,
        FieldLiftTorque,       FieldMotorRevs,    FieldMeanMotorRevs, FieldGearOutputRevs,
        FieldPulleyOutputRevs, FieldMaxGearRatio, FieldLoadInertia,   FieldInertiaRatio,
        FieldMechanicalPower,  FieldBeltSpeed,    FieldBeltForce,
    };
    out += "Results:\n";
    for (const int id : shown) {
        // The pointer is used without a check, so every id in shown must have an entry among the
        // result names.
        const CResultName& name = *FindResultName(id);
        auto it = sink.Fields().find(id);
        // A field the sink never received is shown as "-". The others are shown as the sink's
        // text, not reformatted.
        if (it == sink.Fields().end())
            Line(out, name.Caption, "-");
        else
            Line(out, name.Caption, it->second, name.Unit);
    }
}

void DriveSection(std::string& out, const SDriveFigures& figures)
{
    IStringManager* strings = IStringManager::Instance();
    out += "Drive figures:\n";
    // Captions come from the string manager in the current language, so this section follows the
    // selected language while the other labels stay in English.
    for (const SDriveFigureRow& row : DriveFigureRows(figures))
        Line(out, strings->GetText(strings->CurrentLanguage(), row.CaptionId, false), row.Value);
}

} // namespace

// Each byte from 0x80 up becomes two bytes, 0xC0 | (byte >> 6) and 0x80 | (byte & 0x3F). The
// superscript two 0xB2 becomes 0xC2 0xB2, and ASCII bytes pass unchanged, so reserve gives only
// the lower bound.
std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string JsonString(const std::string& latin1)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : latin1) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The switch is on the char, but the ranges below are tested on the unsigned byte, because
        // char may be signed and 0xB2 would then compare as negative.
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
            } else if (byte >= 0x80) {
                out += static_cast<char>(0xC0 | (byte >> 6));
                out += static_cast<char>(0x80 | (byte & 0x3F));
            } else {
                out += c;
            }
            break;
        }
    }
    return out + "\"";
}

namespace {

// A unit as the JSON names it: the superscript two written as a digit, so
// that a reader needs no more than ASCII for a unit.
std::string AsciiUnit(const std::string& unit)
{
    std::string ascii = unit;
    // Only the superscript two is replaced. Any other high byte in a unit stays and becomes UTF-8
    // in JsonString.
    std::replace(ascii.begin(), ascii.end(), '\xB2', '2');
    return ascii;
}

// "%.9g" of a float, or null for a value JSON cannot hold. to_chars with a
// precision gives the digits of printf in the C locale, without printf's
// multi-precision arithmetic, which would dominate the output of a long cycle.
void AppendNumber(std::string& out, float value)
{
    // JSON has no literal for NaN or infinity, so those become null rather than the "nan" or "inf"
    // that to_chars would write.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    // General format with 9 significant digits is enough to round-trip any float: 0.1f gives
    // "0.100000001". The longest output, such as "-1.23456789e+38", fits in the 32-byte buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 9);
    out.append(buffer, result.ptr);
}

// A field's text as the number it shows, in the C locale.
double ParseShownNumber(const std::string& text)
{
    double value = 0.0;
    const char* first = text.data();
    // from_chars accepts no leading blanks, so only blanks are skipped here. Any text after the
    // number is ignored, so "12.500 Nm" reads as 12.5.
    while (first != text.data() + text.size() && *first == ' ')
        ++first;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    // A text that does not start with a number (or starts with '+', which from_chars rejects)
    // gives NaN, which the caller writes as null.
    return result.ec == std::errc() ? value : std::nan("");
}

void AppendMember(std::string& out, const char* key, float value)
{
    out += '"';
    out += key;
    out += "\": ";
    AppendNumber(out, value);
}

void AppendDriveFigures(std::string& out, const SDriveFigures& f)
{
    out += "  \"drive\": {\n    \"DriveName\": ";
    // DriveName is the found drive's name, else the name of the drive that was asked for but is
    // missing, else null.
    out += f.HasDrive ? JsonString(f.Drive.Name)
                      : (f.MissingDrive.empty() ? "null" : JsonString(f.MissingDrive));
    out += ",\n    \"DriveFound\": ";
    out += f.HasDrive ? "true" : "false";
    // The cycle figures need only Known. The resistor figures and the three checks also need a
    // found drive, since they compare against its data.
    if (f.Known) {
        const std::pair<const char*, float> cycle[] = {
            {"RmsCurrent", f.RmsCurrent},
            {"PeakCurrent", f.PeakCurrent},
            {"RegenEnergy", f.RegenEnergy},
            {"PeakBrakingPower", f.PeakBrakingPower},
        };
        for (const auto& [key, value] : cycle) {
            out += ",\n    ";
            AppendMember(out, key, value);
        }
    }
    if (f.HasDrive && f.Known) {
        const std::pair<const char*, float> resistor[] = {
            {"BusEnergy", f.BusEnergy},
            {"ResistorEnergy", f.ResistorEnergy},
            {"ResistorPower", f.ResistorPower},
            {"MaxResistance", f.MaxResistance},
        };
        for (const auto& [key, value] : resistor) {
            out += ",\n    ";
            AppendMember(out, key, value);
        }
        const std::pair<const char*, bool> checks[] = {
            {"RmsCurrentExceeded", f.RmsCurrentExceeded},
            {"PeakCurrentExceeded", f.PeakCurrentExceeded},
            {"ExternalResistorNeeded", f.ExternalResistorNeeded},
        };
        for (const auto& [key, value] : checks) {
            out += ",\n    \"";
            out += key;
            out += value ? "\": true" : "\": false";
        }
    }
    out += ",\n    \"CurveExcesses\": [";
    const char* separator = "";
    for (const SCurveExcess& e : f.CurveExcesses) {
        out += separator;
        out += e.Continuous ? "{\"Curve\": \"S1\", " : "{\"Curve\": \"peak\", ";
        out += "\"Phase\": " + std::to_string(e.Phase) + ", ";
        AppendMember(out, "Revs", e.Revs);
        out += ", ";
        AppendMember(out, "Torque", e.Torque);
        out += ", \"Limit\": ";
        // Beyond the curve's last speed no torque is allowed at all.
        if (e.Limit < 0.0f)
            out += "null";
        else
            AppendNumber(out, e.Limit);
        out += "}";
        separator = ", ";
    }
    out += "]\n  },\n";
}

} // namespace

std::string FormatJson(const CProjectModel& model, const CCliResultSink& sink,
                       const CRepairList& repairs, const CUtilisationTable& utilisation,
                       const SDriveFigures* figures)
{
    // shown gates both the drive object and the per-phase currents, so a null figures pointer and
    // one with Shown off produce the same JSON.
    const bool shown = figures != nullptr && figures->Shown;
    std::string out;
    out.reserve(1024 + model.Phases.size() * 256);
    out += "{\n";
    out += "  \"status\": " + JsonString(model.Motor.SelectionResult) + ",\n";
    out += "  \"report\": " + JsonString(sink.Report()) + ",\n";

    out += "  \"warnings\": [";
    // The first item is preceded by a newline, every later one by ",\n". An empty list closes on
    // the same line as "[]".
    const char* warningSeparator = "\n";
    for (const CRepair& repair : repairs) {
        out += warningSeparator;
        out += "    {\"element\": " + JsonString(repair.Element) +
               ", \"attribute\": " + JsonString(repair.Attribute) +
               ", \"read\": " + JsonString(repair.ValueRead) +
               ", \"used\": " + JsonString(repair.ValueUsed) + "}";
        warningSeparator = ",\n";
    }
    out += repairs.empty() ? "],\n" : "\n  ],\n";

    // The results as the fields show them, as numbers with their units.
    out += "  \"results\": {";
    const char* resultSeparator = "\n";
    for (const CResultName& result : ResultNames) {
        out += resultSeparator;
        out += "    \"";
        out += result.Key;
        out += "\": {\"value\": ";
        const std::string text = sink.GetFieldText(result.FieldId);
        // Results come from the text the field shows, not from the float behind it, so the JSON
        // matches what the user sees. An empty field or one that does not read as a number becomes
        // null.
        const double value = ParseShownNumber(text);
        if (text.empty() || !std::isfinite(value)) {
            out += "null";
        } else {
            // The shortest digits of the number shown, not of its float.
            char buffer[32];
            // Without a precision, to_chars writes the shortest digits that read back as the same
            // double, so a field showing "12.500" is written as 12.5.
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
            out.append(buffer, written.ptr);
        }
        out += ", \"unit\": " + JsonString(AsciiUnit(result.Unit)) + "}";
        resultSeparator = ",\n";
    }
    out += "\n  },\n";

    out += "  \"fields\": {";
    const char* separator = "\n";
    for (const auto& [id, text] : sink.Fields()) {
        out += separator;
        out += "    \"" + std::to_string(id) + "\": " + JsonString(text);
        separator = ",\n";
    }
    out += sink.Fields().empty() ? "},\n" : "\n  },\n";

    const MotorData& m = model.Motor;
    const std::pair<const char*, float> motorValues[] = {
        {"RotorInertia", m.RotorInertia},
        {"RatedRevs", m.RatedRevs},
        {"StaticTorque", m.StaticTorque},
        {"RatedLoadTorque", m.RatedLoadTorque},
        {"TorqueConstant", m.TorqueConstant},
        {"Flange", m.Flange},
        {"Mass", m.Mass},
        {"BrakeRotorInertia", m.BrakeRotorInertia},
        {"MaxLoadTorque", m.MaxLoadTorque},
        {"RestCurrent", m.RestCurrent},
    };
    out += "  \"motor\": {\n";
    out += "    \"MotorName\": " + JsonString(model.Calculation.MotorName);
    for (const auto& [key, value] : motorValues) {
        out += ",\n    ";
        AppendMember(out, key, value);
    }
    out += "\n  },\n";
    AppendSizingResult(out, model, utilisation, figures);
    // The sizing result's closing gets its comma here, because either the drive object or the
    // phases array always follows.
    out += ",\n";

    // AppendDriveFigures ends with "},\n" itself, so the phases array can follow it directly.
    if (shown)
        AppendDriveFigures(out, *figures);

    out += "  \"phases\": [";
    separator = "\n";
    for (std::size_t index = 0; index < model.Phases.size(); ++index) {
        const CRouteParameter& phase = model.Phases[index];
        out += separator;
        out += "    {";
        AppendMember(out, "Distance", phase.Distance);
        out += ", ";
        AppendMember(out, "MotionTime", phase.MotionTime);
        out += ", ";
        AppendMember(out, "MaxSpeed", phase.MaxSpeed);
        out += ", ";
        AppendMember(out, "PreviousSpeed", phase.PreviousSpeed);
        out += ", ";
        AppendMember(out, "AccelerationTime", phase.AccelerationTime);
        out += ", ";
        AppendMember(out, "Acceleration", phase.Acceleration);
        out += ", ";
        AppendMember(out, "JerkPercent", phase.JerkPercent);
        out += ", ";
        AppendMember(out, "PeakAcceleration",
                     CDriveCalculator::PeakAcceleration(phase.Acceleration, phase.JerkPercent));
        out += ", ";
        AppendMember(out, "Force", phase.Force);
        // The currents are written only when the drive figures are known and have an entry for
        // this phase index, so a shorter Phases list in the figures cannot be read past its end.
        if (shown && figures->Known && index < figures->Phases.size()) {
            const SPhaseDriveFigures& drive = figures->Phases[index];
            out += ", ";
            AppendMember(out, "MotorCurrent", drive.MotorCurrent);
            out += ", ";
            AppendMember(out, "PeakCurrent", drive.PeakCurrent);
            out += ", ";
            AppendMember(out, "RegenEnergy", drive.RegenEnergy);
        }
        // Each entry is written as [code, 1 or 0 for hasValues, value1, value2]. Unlike the text
        // report, ERR_NONE entries are kept.
        out += ", \"codes\": [";
        const char* entrySeparator = "";
        for (const ErrorEntry& entry : phase.Errors) {
            out += entrySeparator;
            out += '[';
            out += std::to_string(entry.code);
            out += entry.hasValues ? ", 1, " : ", 0, ";
            AppendNumber(out, entry.value1);
            out += ", ";
            AppendNumber(out, entry.value2);
            out += ']';
            entrySeparator = ", ";
        }
        out += "]}";
        separator = ",\n";
    }
    out += model.Phases.empty() ? "]\n" : "\n  ]\n";
    out += "}\n";
    return out;
}

std::string FormatTextReport(const CProjectModel& model, const CCliResultSink& sink,
                             const SDriveFigures* figures)
{
    std::string out;
    // The comment line appears only when there is a comment. The blank line after it always
    // separates the sections.
    if (!model.Calculation.Comment.empty())
        out += "Comment: " + model.Calculation.Comment + "\n";
    out += "\n";
    MechanismSection(out, model);
    out += "\n";
    DriveTrainSection(out, model);
    out += "\n";
    MotorSection(out, model);
    out += "\n";
    PhaseSection(out, model);
    out += "\n";
    ResultSection(out, sink);
    // The drive section appears only when DriveFigureRows gives at least one row, so there is no
    // empty heading.
    if (figures != nullptr && !DriveFigureRows(*figures).empty()) {
        out += "\n";
        DriveSection(out, *figures);
    }
    out += "\nStatus: " + model.Motor.SelectionResult + "\n";
    const std::vector<std::string> lines = ReportLines(sink.Report());
    // A report holding nothing but blanks and line ends still counts as empty, because ReportLines
    // trims it to no lines.
    if (lines.empty()) {
        out += "Report: (no messages)\n";
    } else {
        out += "Report:\n";
        for (const std::string& line : lines)
            out += "  " + line + "\n";
    }
    return out;
}

} // namespace Veltrano::Torvana
