#include "project/MotionProfileCsv.h"

#include "common/Any.h"
#include "common/NumberText.h"
#include "engine/DriveCalculator.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/ProjectOperations.h"
#include "resource/TextIds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace Veltrano::Torvana {

namespace {

constexpr std::size_t kColumnCount = std::size(kMotionProfileColumns);
// The columns that hold the phase table; a file of this program has them all.
constexpr std::size_t kPhaseColumnCount = 12;

enum EColumn : std::size_t
{
    ColumnTime = 0,
    ColumnPosition = 1,
    ColumnSpeed = 2,
    ColumnSignedAcceleration = 3,
    ColumnPhase = 4,
    ColumnStartSpeed = 5,
    ColumnMotionTime = 6,
    ColumnDistance = 7,
    ColumnAcceleration = 8,
    ColumnJerk = 9,
    ColumnPeakAcceleration = 10,
    ColumnForce = 11,
};

// The headers of the older comma-separated phase table.
constexpr const char* kOlderColumns[] = {
    "phase",       "start_speed_m_s",   "end_speed_m_s", "motion_time_ms",
    "distance_mm", "acceleration_m_s2", "jerk_percent",  "peak_acceleration_m_s2",
    "force_n",
};

std::string Text(unsigned id)
{
    IStringManager* strings = IStringManager::Instance();
    return strings->GetText(strings->CurrentLanguage(), id, false);
}

std::string Codes(const CRouteParameter& phase)
{
    std::string codes;
    for (const ErrorEntry& entry : phase.Errors) {
        if (entry.code == 0)
            continue;
        if (!codes.empty())
            codes += ' ';
        codes += std::to_string(entry.code);
    }
    return codes;
}

// A value of the phase table, or a point's speed or acceleration: with the six
// significant digits of the project file, so that it reads back as the float
// that opening the project gives, and the phases of an export are those of
// the project. Written out in full, as a cell takes no exponent.
std::string PhaseCellText(float value)
{
    const std::string text = Common::FloatToText(value);
    if (text.find('e') == std::string::npos)
        return text;
    double written = 0;
    std::from_chars(text.data(), text.data() + text.size(), written);
    // The largest float written out has 39 digits, the smallest 45 decimals.
    char full[128];
    const auto end = std::to_chars(full, full + sizeof full, written, std::chars_format::fixed);
    return std::string(full, end.ptr);
}

// A point's time or position: a sum over the phases, added up in double so
// that a long cycle ends where its phases say, to the thousandth. A sum that
// comes back to 0 may land a hair below it; it is 0.
std::string PointText(double value)
{
    char text[64];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3).ptr;
    const std::string written(text, end);
    return written == "-0.000" ? "0.000" : written;
}

// The cells of every line, the header first, with a decimal point.
std::vector<std::vector<std::string>> Cells(const std::vector<CRouteParameter>& phases,
                                            const STorqueProfile& profile,
                                            const std::vector<std::string>& headers)
{
    std::vector<std::vector<std::string>> lines;
    lines.push_back(headers);
    std::vector<std::string> start(kColumnCount);
    start[ColumnTime] = PointText(0);
    start[ColumnPosition] = PointText(0);
    start[ColumnSpeed] = PhaseCellText(phases.empty() ? 0.0f : phases.front().PreviousSpeed);
    start[ColumnSignedAcceleration] = PhaseCellText(0.0f);
    lines.push_back(std::move(start));
    double time = 0;
    double position = 0;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const CRouteParameter& phase = phases[i];
        time += phase.MotionTime;
        position += PositionChange(phase);
        std::vector<std::string> line;
        line.reserve(kColumnCount);
        line.push_back(PointText(time));
        line.push_back(PointText(position));
        line.push_back(PhaseCellText(phase.MaxSpeed));
        const float change = phase.MaxSpeed - phase.PreviousSpeed;
        const bool ramp = change != 0.0f && phase.MotionTime != 0.0f && phase.Acceleration != 0.0f;
        line.push_back(PhaseCellText(!ramp           ? 0.0f
                                     : change > 0.0f ? phase.Acceleration
                                                     : -phase.Acceleration));
        line.push_back(std::to_string(i + 1));
        for (float value : {phase.PreviousSpeed, phase.MotionTime, phase.Distance,
                            phase.Acceleration, phase.JerkPercent})
            line.push_back(PhaseCellText(value));
        // A result of the phase, shown as the grid shows it.
        line.push_back(CycleCellText(
            CDriveCalculator::PeakAcceleration(phase.Acceleration, phase.JerkPercent)));
        line.push_back(PhaseCellText(phase.Force));
        if (i < profile.Phases.size()) {
            const STorquePhase& step = profile.Phases[i];
            for (float value : {step.StartRevs, step.EndRevs, step.MoveTorque, step.TotalTorque})
                line.push_back(CycleCellText(value));
        } else {
            line.resize(line.size() + 4);
        }
        line.push_back(Codes(phase));
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string Join(const std::vector<std::vector<std::string>>& lines, char separator,
                 char decimalMark, const char* lineEnd)
{
    std::string text;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        for (std::size_t c = 0; c < lines[l].size(); ++c) {
            if (c > 0)
                text += separator;
            std::string cell = lines[l][c];
            // The header keeps its '.'s: only numbers take the mark.
            if (l > 0)
                std::replace(cell.begin(), cell.end(), '.', decimalMark);
            text += cell;
        }
        text += lineEnd;
    }
    return text;
}

std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // A spreadsheet may quote any cell.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

std::vector<std::string> SplitCells(std::string_view line, char separator)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        cells.emplace_back(Trim(line.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return cells;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// "Speed [m/s]": the unit in brackets, lower case; empty without brackets.
std::string UnitOf(const std::string& header)
{
    const std::size_t open = header.rfind('[');
    const std::size_t close = header.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {};
    return Lower(std::string(Trim(std::string_view(header).substr(open + 1, close - open - 1))));
}

// Factors to ms and to m/s of the units a generic profile may use.
std::optional<double> TimeFactor(const std::string& unit)
{
    if (unit == "ms")
        return 1.0;
    if (unit == "s" || unit == "sec")
        return 1000.0;
    if (unit == "min")
        return 60000.0;
    return std::nullopt;
}

std::optional<double> SpeedFactor(const std::string& unit)
{
    if (unit == "m/s")
        return 1.0;
    if (unit == "mm/s")
        return 0.001;
    if (unit == "m/min")
        return 1.0 / 60.0;
    if (unit == "mm/min")
        return 1.0 / 60000.0;
    return std::nullopt;
}

EProfileRefusal ReasonOf(ECellRefusal refusal)
{
    switch (refusal) {
    case ECellRefusal::Negative:
        return EProfileRefusal::Negative;
    case ECellRefusal::OutOfRange:
        return EProfileRefusal::OutOfRange;
    default:
        return EProfileRefusal::NotANumber;
    }
}

// Reads the lines of one file; the cells of a line are checked by the grid's
// rules, their numbers read with the file's decimal mark.
class CProfileReader
{
public:
    CProfileReader(std::vector<std::string> headers, char separator, char decimalMark,
                   SMotionProfileRead& read)
        : m_headers(std::move(headers)), m_separator(separator), m_decimalMark(decimalMark),
          m_read(read)
    {}

    std::optional<std::vector<std::string>> LineCells(std::size_t number, std::string_view line,
                                                      std::size_t needed)
    {
        std::vector<std::string> cells = SplitCells(line, m_separator);
        if (cells.size() < needed) {
            m_read.Refused.push_back(
                {number, {}, std::string(Trim(line)), EProfileRefusal::TooFewCells});
            return std::nullopt;
        }
        return cells;
    }

    // The cell's value by the rule of the grid's column; false (the line
    // refused) when the grid would not take it.
    bool Store(std::size_t number, const std::vector<std::string>& cells, std::size_t cell,
               int gridColumn, CRouteParameter& phase)
    {
        const ECellRefusal refusal =
            StoreCheckedCellText(phase, gridColumn, cells[cell], m_decimalMark);
        if (refusal == ECellRefusal::None)
            return true;
        m_read.Refused.push_back({number, m_headers[cell], cells[cell], ReasonOf(refusal)});
        return false;
    }

    void Refuse(std::size_t number, std::size_t cell, const std::string& text,
                EProfileRefusal reason)
    {
        m_read.Refused.push_back({number, m_headers[cell], text, reason});
    }

    // A cell that Store took.
    double Number(const std::string& cell) const
    {
        return *Common::ParseNumberText(cell, m_decimalMark);
    }

private:
    std::vector<std::string> m_headers;
    char m_separator;
    char m_decimalMark;
    SMotionProfileRead& m_read;
};

struct SLine
{
    std::size_t Number;
    std::string_view Text;
};

// The cells of a phase in a file of this program (or of its older form).
struct SPhaseCells
{
    std::size_t Start, End, Time, Distance, Acceleration, Jerk, Force;
};

// The end speed of the nearest phase before that takes time, as the grid
// starts a phase; 0 for the first.
float SpeedBefore(const std::vector<CRouteParameter>& phases)
{
    for (auto phase = phases.rbegin(); phase != phases.rend(); ++phase)
        if (phase->MotionTime != 0.0f)
            return phase->MaxSpeed;
    return 0.0f;
}

// Each phase as written. An empty cell is a value not given: the start speed
// is then the end speed before, a jerk share or force 0, and the motion is
// completed as the grid completes a phase after an entry, from the motion
// time when there is one, else from the distance, else from the
// acceleration. A phase given whole is left to the opening's repairs, which
// keep a time and distance that fit its speeds and acceleration to the digits
// of the project file; completing it from one of them here would move the
// others by a bit.
void ReadPhaseTable(CProfileReader& reader, const std::vector<SLine>& lines, const SPhaseCells& at,
                    std::size_t needed, SMotionProfileRead& read)
{
    CCalculationParameter scratch;
    for (const SLine& line : lines) {
        const auto cells = reader.LineCells(line.Number, line.Text, needed);
        if (!cells)
            continue;
        const auto given = [&cells](std::size_t cell) { return !(*cells)[cell].empty(); };
        // The start point: a time and a speed, no phase.
        if (!given(at.Start) && !given(at.Time) && !given(at.Distance) && !given(at.Acceleration) &&
            !given(at.Jerk) && !given(at.Force))
            continue;
        CRouteParameter phase;
        CRouteParameter start;
        const struct
        {
            std::size_t Cell;
            int Column;
            CRouteParameter& Into;
        } values[] = {
            {at.Start, CycleColumnMaxSpeed, start},
            {at.End, CycleColumnMaxSpeed, phase},
            {at.Time, CycleColumnMotionTime, phase},
            {at.Distance, CycleColumnDistance, phase},
            {at.Acceleration, CycleColumnAcceleration, phase},
            {at.Jerk, CycleColumnJerk, phase},
            {at.Force, CycleColumnForce, phase},
        };
        const bool taken = std::all_of(std::begin(values), std::end(values), [&](const auto& v) {
            return !given(v.Cell) || reader.Store(line.Number, *cells, v.Cell, v.Column, v.Into);
        });
        if (!taken)
            continue;
        phase.PreviousSpeed = given(at.Start) ? start.MaxSpeed : SpeedBefore(read.Phases);
        // The file holds no ramp time: it follows the acceleration, as the
        // grid's completion sets it.
        phase.AccelerationTime = phase.Acceleration != 0.0f ? phase.MotionTime : 0.0f;
        read.Phases.push_back(phase);
        if (given(at.End) && given(at.Time) && given(at.Distance) && given(at.Acceleration))
            continue;
        const int from = given(at.Time)           ? CycleColumnMotionTime
                         : given(at.Distance)     ? CycleColumnDistance
                         : given(at.Acceleration) ? CycleColumnAcceleration
                                                  : CycleColumnMaxSpeed;
        CompletePhase(read.Phases, read.Phases.size() - 1, from, scratch);
    }
}

// A phase from point (t0 ms, v0 m/s) to (t1, v1) at constant acceleration.
CRouteParameter PhaseBetween(double t0, double v0, double t1, double v1)
{
    CRouteParameter phase;
    const double time = t1 - t0;
    phase.PreviousSpeed = float(v0);
    phase.MaxSpeed = float(v1);
    phase.MotionTime = float(time);
    phase.Acceleration = float(std::fabs(v1 - v0) / (time / 1000.0));
    phase.AccelerationTime = phase.Acceleration != 0.0f ? phase.MotionTime : 0.0f;
    // m/s times ms is mm. A reversing phase runs to standstill and back; the
    // opening's repairs split it by the two speeds.
    const double a = std::fabs(v0);
    const double b = std::fabs(v1);
    phase.Distance =
        float(v0 * v1 < 0 ? time * (a * a + b * b) / (2 * (a + b)) : time * (a + b) / 2);
    return phase;
}

void ReadPoints(CProfileReader& reader, const std::vector<SLine>& lines, std::size_t timeCell,
                double toMs, std::size_t speedCell, double toMetresPerSecond,
                SMotionProfileRead& read)
{
    const std::size_t needed = std::max(timeCell, speedCell) + 1;
    std::optional<std::pair<double, double>> last;
    for (const SLine& line : lines) {
        const auto cells = reader.LineCells(line.Number, line.Text, needed);
        if (!cells)
            continue;
        // A time is checked as a motion time is, a speed as an end speed.
        CRouteParameter point;
        if (!reader.Store(line.Number, *cells, timeCell, CycleColumnMotionTime, point) ||
            !reader.Store(line.Number, *cells, speedCell, CycleColumnMaxSpeed, point))
            continue;
        // The numbers as written, not as floats: a sum of float times would
        // leave a difference off by a bit.
        const double time = reader.Number((*cells)[timeCell]) * toMs;
        const double speed = reader.Number((*cells)[speedCell]) * toMetresPerSecond;
        if (last && time < last->first) {
            reader.Refuse(line.Number, timeCell, (*cells)[timeCell],
                          EProfileRefusal::TimeBackwards);
            continue;
        }
        // In units the records hold, a number a float takes may grow beyond
        // one, and a step of time too small for a float is none.
        if (!std::isfinite(float(time)) || !std::isfinite(float(speed))) {
            reader.Refuse(line.Number, timeCell, (*cells)[timeCell], EProfileRefusal::NotANumber);
            continue;
        }
        if (last && float(time - last->first) == 0.0f) {
            if (speed != last->second)
                reader.Refuse(line.Number, speedCell, (*cells)[speedCell],
                              EProfileRefusal::SpeedJump);
            continue;
        }
        if (last) {
            const CRouteParameter phase = PhaseBetween(last->first, last->second, time, speed);
            if (!std::isfinite(phase.Acceleration) || !std::isfinite(phase.Distance)) {
                reader.Refuse(line.Number, timeCell, (*cells)[timeCell],
                              EProfileRefusal::NotANumber);
                continue;
            }
            read.Phases.push_back(phase);
        }
        last.emplace(time, speed);
    }
}

bool IsOwnForm(const std::vector<std::string>& headers)
{
    if (headers.size() < kPhaseColumnCount)
        return false;
    for (std::size_t c = 0; c < kPhaseColumnCount; ++c)
        if (UnitOf(headers[c]) != Lower(kMotionProfileColumns[c].Unit))
            return false;
    return true;
}

// The exchange form by its headers, whatever program wrote or edited it.
bool IsExchangeForm(const std::vector<std::string>& headers)
{
    if (headers.size() < kPhaseColumnCount)
        return false;
    for (std::size_t c = 0; c < kPhaseColumnCount; ++c)
        if (headers[c] !=
            std::string(kMotionProfileColumns[c].Name) + " [" + kMotionProfileColumns[c].Unit + "]")
            return false;
    return true;
}

// The exchange form writes a decimal point, and so does every file parted by
// ","; the spreadsheet form parts its cells by ";" where the language writes a
// decimal comma, as spreadsheets of such a language do. Read with its mark, a
// number that the other mark would make a thousands group ("1,200" in a file
// of decimal points) is refused, not guessed.
char DecimalMarkOf(const std::vector<std::string>& headers, char separator)
{
    return separator == ',' || IsExchangeForm(headers) ? '.' : ',';
}

bool IsOlderForm(const std::vector<std::string>& headers)
{
    if (headers.size() < std::size(kOlderColumns))
        return false;
    for (std::size_t c = 0; c < std::size(kOlderColumns); ++c)
        if (Lower(headers[c]) != kOlderColumns[c])
            return false;
    return true;
}

std::string Fill(std::string text, const std::vector<std::string>& args)
{
    for (std::size_t i = args.size(); i-- > 0;) {
        std::string mark(1, '%');
        mark += std::to_string(i + 1);
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

} // namespace

std::string MotionProfileCsv(const std::vector<CRouteParameter>& phases,
                             const STorqueProfile& profile)
{
    std::vector<std::string> headers;
    for (const SMotionProfileColumn& column : kMotionProfileColumns)
        headers.push_back(std::string(column.Name) + " [" + column.Unit + "]");
    return Join(Cells(phases, profile, headers), ';', '.', "\n");
}

std::string MotionProfileSpreadsheetCsv(const std::vector<CRouteParameter>& phases,
                                        const STorqueProfile& profile, char decimalMark)
{
    std::vector<std::string> headers;
    for (std::size_t c = 0; c < kColumnCount; ++c)
        headers.push_back(Latin1ToUtf8(Text(IDS_PROFILE_COLUMN_FIRST + unsigned(c))) + " [" +
                          kMotionProfileColumns[c].Unit + "]");
    const char separator = decimalMark == ',' ? ';' : ',';
    return "\xEF\xBB\xBF" + Join(Cells(phases, profile, headers), separator, decimalMark, "\r\n");
}

SMotionProfileRead ReadMotionProfileCsv(const std::string& text)
{
    SMotionProfileRead read;
    std::string_view rest = text;
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);

    std::vector<SLine> lines;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (!Trim(line).empty() || lines.empty())
            lines.push_back({number, line});
    }
    if (lines.empty())
        return read;

    const std::string_view header = lines.front().Text;
    const char separator = header.find(';') != std::string_view::npos    ? ';'
                           : header.find('\t') != std::string_view::npos ? '\t'
                                                                         : ',';
    std::vector<std::string> headers = SplitCells(header, separator);
    const std::vector<SLine> body(lines.begin() + 1, lines.end());
    CProfileReader reader(headers, separator, DecimalMarkOf(headers, separator), read);

    if (IsOwnForm(headers)) {
        ReadPhaseTable(reader, body,
                       {ColumnStartSpeed, ColumnSpeed, ColumnMotionTime, ColumnDistance,
                        ColumnAcceleration, ColumnJerk, ColumnForce},
                       kPhaseColumnCount, read);
    } else if (IsOlderForm(headers)) {
        ReadPhaseTable(reader, body, {1, 2, 3, 4, 5, 6, 8}, std::size(kOlderColumns), read);
    } else {
        std::optional<std::size_t> timeCell;
        std::optional<std::size_t> speedCell;
        double toMs = 1;
        double toMetresPerSecond = 1;
        for (std::size_t c = 0; c < headers.size(); ++c) {
            const std::string unit = UnitOf(headers[c]);
            if (const auto factor = TimeFactor(unit); factor && !timeCell) {
                timeCell = c;
                toMs = *factor;
            } else if (const auto speed = SpeedFactor(unit); speed && !speedCell) {
                speedCell = c;
                toMetresPerSecond = *speed;
            }
        }
        if (!timeCell || !speedCell) {
            read.Refused.push_back(
                {lines.front().Number, {}, std::string(Trim(header)), EProfileRefusal::NoColumns});
            return read;
        }
        ReadPoints(reader, body, *timeCell, toMs, *speedCell, toMetresPerSecond, read);
    }
    // As opening a project file takes its phases, so that saving the project
    // and opening it again gives the phases read.
    CCalculationParameter scratch;
    TakePhasesAsOpened(read.Phases, scratch);
    return read;
}

std::string DescribeProfileRefusal(const SProfileRefusal& refusal)
{
    unsigned why = IDS_PROFILE_NOT_A_NUMBER;
    switch (refusal.Reason) {
    case EProfileRefusal::NoColumns:
        why = IDS_PROFILE_NO_COLUMNS;
        break;
    case EProfileRefusal::TooFewCells:
        why = IDS_PROFILE_TOO_FEW_CELLS;
        break;
    case EProfileRefusal::NotANumber:
        why = IDS_PROFILE_NOT_A_NUMBER;
        break;
    case EProfileRefusal::Negative:
        why = IDS_PROFILE_NEGATIVE;
        break;
    case EProfileRefusal::OutOfRange:
        why = IDS_PROFILE_OUT_OF_RANGE;
        break;
    case EProfileRefusal::TimeBackwards:
        why = IDS_PROFILE_TIME_BACKWARDS;
        break;
    case EProfileRefusal::SpeedJump:
        why = IDS_PROFILE_SPEED_JUMP;
        break;
    }
    // A line of any length would make the message unreadable.
    std::string shown = refusal.Text.substr(0, 60);
    if (shown.size() < refusal.Text.size())
        shown += "...";
    const std::string line = std::to_string(refusal.Line);
    if (refusal.Column.empty())
        return Fill(Text(IDS_PROFILE_LINE), {line, shown, Text(why)});
    return Fill(Text(IDS_PROFILE_CELL), {line, refusal.Column, shown, Text(why)});
}

} // namespace Veltrano::Torvana
