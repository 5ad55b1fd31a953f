#include "project/MotorRanking.h"

#include "catalogue/MotorList.h"
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/DriveChoice.h"
#include "project/GearboxChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Veltrano::Torvana {

namespace {

bool Before(const CMotorRank& a, const CMotorRank& b)
{
    const int statusA = StatusRank(a.Status);
    const int statusB = StatusRank(b.Status);
    if (statusA != statusB)
        return statusA < statusB;
    if (a.RatedPower != b.RatedPower)
        return a.RatedPower < b.RatedPower;
    if (a.RotorInertia != b.RotorInertia)
        return a.RotorInertia < b.RotorInertia;
    if (a.Name != b.Name)
        return a.Name < b.Name;
    return a.CatalogueIndex < b.CatalogueIndex;
}

// Evaluates model, whose motor is selected, in place and reads its figures.
CMotorRank Evaluate(CProjectModel& model, const CDriveCatalogue& drives)
{
    CTorqueProfileRecorder profile;
    const CUtilisationTable rows = EvaluateUtilisation(model, &profile);
    const MotorData& m = model.Motor;
    const CCalculationParameter& c = model.Calculation;
    CMotorRank rank;
    rank.Name = c.MotorName;
    rank.Status = m.SelectionResult;
    for (const CRouteParameter& phase : model.Phases)
        for (const ErrorEntry& entry : phase.Errors)
            if (entry.code != ERR_NONE &&
                std::find(rank.Codes.begin(), rank.Codes.end(), entry.code) == rank.Codes.end())
                rank.Codes.push_back(entry.code);
    rank.RatedPower = m.RatedLoadTorque * m.RatedRevs * 6.283185f / 60.0f / 1000.0f;
    rank.RotorInertia = m.BrakeRotorInertia != 0.0f && c.CheckBrake != ESwitch::Off
                            ? m.BrakeRotorInertia
                            : m.RotorInertia;
    for (const CUtilisationRow& row : rows)
        rank.Utilisation[row.Limit] = row.Percent;
    rank.InertiaRatio = static_cast<float>(rows[RankInertiaRatio].Required);

    // The load as the gearbox output meets it is the drive without the
    // gearbox stage, whether the stage is on or not.
    const float load = model.DirectDrive.ReflectedInertia;
    const float efficiency = model.UserGearbox.Efficiency / 100.0f;
    rank.InertiaMatchRatio =
        rank.RotorInertia > 0.0f && efficiency > 0.0f && load >= 0.0f
            ? static_cast<float>(std::sqrt(double(load / (efficiency * rank.RotorInertia))))
            : std::numeric_limits<float>::quiet_NaN();

    const SDriveFigures figures = EvaluateDriveFigures(model, profile.Profile(), drives);
    rank.RmsCurrentPercent = figures.RmsCurrentPercent;
    rank.PeakCurrentPercent = figures.PeakCurrentPercent;
    rank.PeakCurvePercent = figures.PeakCurvePercent;
    rank.ContinuousCurvePercent = figures.ContinuousCurvePercent;
    return rank;
}

// The ratios worth trying: positive, ascending, each once.
std::vector<float> UsableRatios(const std::vector<float>& ratios)
{
    std::vector<float> usable;
    for (float ratio : ratios)
        if (ratio > 0.0f && std::isfinite(ratio))
            usable.push_back(ratio);
    std::sort(usable.begin(), usable.end());
    usable.erase(std::unique(usable.begin(), usable.end()), usable.end());
    return usable;
}

// The utilisation nearest its limit, or beyond it the most, among the checks
// that apply.
double LargestUtilisation(const CMotorRank& rank)
{
    double largest = 0.0;
    for (double value : rank.Utilisation)
        if (!std::isnan(value))
            largest = std::max(largest, value);
    return largest;
}

// Whether the motor does better with a's ratio than with b's.
bool SuitsBetter(const CMotorRank& a, const CMotorRank& b)
{
    const int statusA = StatusRank(a.Status);
    const int statusB = StatusRank(b.Status);
    if (statusA != statusB)
        return statusA < statusB;
    const double largestA = LargestUtilisation(a);
    const double largestB = LargestUtilisation(b);
    if (largestA != largestB)
        return largestA < largestB;
    return a.GearRatio < b.GearRatio;
}

// The motor with the gearbox and ratio that suit it best: the project's
// gearbox with each of ratios (usable ones), or each catalogue gearbox of
// gearboxes with each of its own ratios. Nothing when cancelled on the way.
std::optional<CMotorRank>
SearchGearRatio(const CProjectModel& project, const IMotorManager& catalogue,
                const std::string& motorName, const std::vector<float>& ratios,
                const std::vector<CCatalogueGearbox>& gearboxes, const CDriveCatalogue& drives,
                const std::atomic<bool>* cancel)
{
    CProjectModel selected = project;
    SelectMotor(selected, catalogue, motorName);
    selected.Calculation.Gearbox = ESwitch::On;
    // The engine's limit is of the whole reduction, gearbox and pulley stage.
    const float pulley =
        selected.Calculation.Pulley == ESwitch::On ? selected.UserPulley.Ratio : 1.0f;
    std::optional<CMotorRank> best;
    float limit = 0.0f;
    bool limitKnown = false;
    // False when cancelled.
    const auto search = [&](const CCatalogueGearbox* from, const std::vector<float>& offered) {
        bool tried = false;
        for (const float ratio : offered) {
            if (cancel != nullptr && cancel->load())
                return false;
            // Beyond the limit the motor would turn faster than its rated
            // speed. The ratios ascend, so all that follow are beyond it too.
            if (tried && limit > 0.0f && ratio * pulley > limit)
                break;
            CProjectModel model = selected;
            if (from != nullptr)
                ApplyCatalogueGearbox(*from, ratio, model.UserGearbox);
            else
                model.UserGearbox.Ratio = ratio;
            CMotorRank rank = Evaluate(model, drives);
            rank.GearRatio = ratio;
            if (from != nullptr)
                rank.GearboxType = from->Type;
            tried = true;
            // The largest reduction within the rated speed at the cycle's
            // highest load speed; the gearbox plays no part in it, so the
            // first evaluation tells it for all. 0 when the cycle does not
            // move.
            if (!limitKnown) {
                limit = model.Calculation.MaxGearRatio;
                limitKnown = true;
            }
            if (!best || SuitsBetter(rank, *best))
                best = std::move(rank);
        }
        return true;
    };
    if (gearboxes.empty())
        return search(nullptr, ratios) ? best : std::nullopt;
    for (const CCatalogueGearbox& gearbox : gearboxes)
        if (MotorFitsGearbox(selected.Motor.Flange, gearbox) &&
            !search(&gearbox, UsableRatios(gearbox.Ratios)))
            return std::nullopt;
    if (!best)
        return EvaluateMotor(project, catalogue, motorName, drives);
    return best;
}

} // namespace

const std::vector<float>& DefaultGearRatios()
{
    static const std::vector<float> ratios{3, 4, 5, 7, 8, 10, 16, 20, 25, 28, 35, 40, 50, 70, 100};
    return ratios;
}

int StatusRank(const std::string& status)
{
    static const char* const order[] = {STATUS_OK, STATUS_NOT_OPTIMAL, STATUS_ERROR_EFF,
                                        STATUS_ERROR, STATUS_PARAMETER_ERROR};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (status == order[i])
            return i;
    return int(std::size(order));
}

float CMotorRank::CurvePercent() const
{
    if (std::isnan(PeakCurvePercent))
        return ContinuousCurvePercent;
    if (std::isnan(ContinuousCurvePercent))
        return PeakCurvePercent;
    return std::max(PeakCurvePercent, ContinuousCurvePercent);
}

CMotorRank EvaluateMotor(const CProjectModel& project, const IMotorManager& catalogue,
                         const std::string& motorName, const CDriveCatalogue& drives)
{
    CProjectModel model = project;
    SelectMotor(model, catalogue, motorName);
    return Evaluate(model, drives);
}

CRankResult RankMotors(const CProjectModel& project, const IMotorManager& catalogue,
                       const CRankOptions& options)
{
    const CCalculationParameter& c = project.Calculation;
    const bool all = options.UseProjectVoltages;
    const MotorListContent list =
        FilterMotorList(catalogue, all ? c.MotorCurrent48V == ESwitch::On : options.Volt48,
                        all ? c.MotorCurrent230V == ESwitch::On : options.Volt230,
                        all ? c.MotorCurrent400V == ESwitch::On : options.Volt400, std::string());
    const std::size_t total = list.Names.size();
    const std::vector<float> ratios = UsableRatios(options.GearRatios);
    const CDriveCatalogue& drives =
        options.Drives != nullptr ? *options.Drives : *CDriveCatalogue::Instance();

    // Each motor's result has its own slot, so the order of completion does
    // not matter; the workers share only the next index and the count done.
    std::vector<CMotorRank> slots(total);
    std::vector<char> done(total, 0);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    auto work = [&] {
        for (;;) {
            if (options.Cancel != nullptr && options.Cancel->load())
                return;
            const std::size_t i = next.fetch_add(1);
            if (i >= total)
                return;
            if (ratios.empty() && options.Gearboxes.empty()) {
                slots[i] = EvaluateMotor(project, catalogue, list.Names[i], drives);
            } else {
                std::optional<CMotorRank> found =
                    SearchGearRatio(project, catalogue, list.Names[i], ratios, options.Gearboxes,
                                    drives, options.Cancel);
                if (!found)
                    return;
                slots[i] = std::move(*found);
            }
            slots[i].CatalogueIndex = i;
            done[i] = 1;
            const std::size_t count = finished.fetch_add(1) + 1;
            if (options.Progress)
                options.Progress(count, total);
        }
    };

    unsigned threads = options.Threads != 0 ? options.Threads : std::thread::hardware_concurrency();
    threads = std::max(1u, std::min<unsigned>(threads, unsigned(std::max<std::size_t>(total, 1))));
    if (threads == 1) {
        work();
    } else {
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back(work);
    }

    CRankResult result;
    result.Cancelled = finished.load() < total;
    result.RatiosSearched = !ratios.empty() || !options.Gearboxes.empty();
    result.GearboxesSearched = !options.Gearboxes.empty();
    for (std::size_t i = 0; i < total; ++i)
        if (done[i])
            result.Motors.push_back(std::move(slots[i]));
    std::sort(result.Motors.begin(), result.Motors.end(), Before);
    return result;
}

} // namespace Veltrano::Torvana
