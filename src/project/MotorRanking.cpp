#include "project/MotorRanking.h"

#include "catalogue/MotorList.h"
#include "engine/ReportBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace Veltrano::Torvana {

namespace {

constexpr double kNotApplicable = std::numeric_limits<double>::quiet_NaN();

// The figure a field shows, as the user reads it.
double Shown(const CResultCapture& fields, int id)
{
    const std::string text = fields.GetFieldText(id);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? kNotApplicable : value;
}

double Percent(double value, double limit)
{
    if (!(limit > 0.0) || std::isnan(value))
        return kNotApplicable;
    return value / limit * 100.0;
}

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

} // namespace

int StatusRank(const std::string& status)
{
    static const char* const order[] = {STATUS_OK, STATUS_NOT_OPTIMAL, STATUS_ERROR_EFF,
                                        STATUS_ERROR, STATUS_PARAMETER_ERROR};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (status == order[i])
            return i;
    return int(std::size(order));
}

CMotorRank EvaluateMotor(const CProjectModel& project, const IMotorManager& catalogue,
                         const std::string& motorName)
{
    CProjectModel model = project;
    model.Calculation.MotorName = motorName;
    MotorParameterTable params;
    catalogue.GetMotor(motorName, params);
    ReadMotorData(params, model.Motor);
    // As selecting it in the window: a motor without the brake variant
    // cannot have its brake counted.
    if (model.Motor.BrakeRotorInertia == 0.0f)
        model.Calculation.CheckBrake = 0;

    CDriveCalculator calculator;
    CResultCapture fields;
    CReportBuilder report(calculator, fields);
    EvaluateProject(model, calculator, report, 0);

    const MotorData& m = model.Motor;
    const CCalculationParameter& c = model.Calculation;
    CMotorRank rank;
    rank.Name = motorName;
    rank.Status = m.SelectionResult;
    for (const CRouteParameter& phase : model.Phases)
        for (const ErrorEntry& entry : phase.Errors)
            if (entry.code != ERR_NONE &&
                std::find(rank.Codes.begin(), rank.Codes.end(), entry.code) == rank.Codes.end())
                rank.Codes.push_back(entry.code);
    rank.RatedPower = m.RatedLoadTorque * m.RatedRevs * 6.283185f / 60.0f / 1000.0f;
    rank.RotorInertia =
        m.BrakeRotorInertia != 0.0f && c.CheckBrake != 0 ? m.BrakeRotorInertia : m.RotorInertia;
    rank.InertiaRatio = static_cast<float>(Shown(fields, FieldInertiaRatio));

    double* u = rank.Utilisation;
    u[RankEffectiveTorque] =
        Percent(Shown(fields, FieldEffectiveTorque), double(m.RatedLoadTorque * 0.9f));
    u[RankPeakTorque] = Percent(Shown(fields, FieldMaxTorque), double(m.MaxLoadTorque * 0.9f));
    u[RankMotorSpeed] = Percent(Shown(fields, FieldMotorRevs), double(m.RatedRevs));
    u[RankInertiaRatio] = Percent(Shown(fields, FieldInertiaRatio), 5.0);
    if (c.Gearbox == 1) {
        const CGearboxLoads& loads = calculator.GearboxLoads();
        const CGearboxParameter& g = model.UserGearbox;
        u[RankGearTorque] = Percent(loads.MaxTorque, g.MaxTorque);
        u[RankGearRatedTorque] = Percent(loads.EffectiveTorque, g.RatedLoadTorque);
        u[RankGearInputRevs] = Percent(loads.InputRevs, g.MaxInputRevs);
    } else {
        u[RankGearTorque] = u[RankGearRatedTorque] = u[RankGearInputRevs] = kNotApplicable;
    }
    return rank;
}

CRankResult RankMotors(const CProjectModel& project, const IMotorManager& catalogue,
                       const CRankOptions& options)
{
    const CCalculationParameter& c = project.Calculation;
    const bool all = options.UseProjectVoltages;
    const MotorListContent list =
        FilterMotorList(catalogue, all ? c.MotorCurrent48V == 1 : options.Volt48,
                        all ? c.MotorCurrent230V == 1 : options.Volt230,
                        all ? c.MotorCurrent400V == 1 : options.Volt400, std::string());
    const std::size_t total = list.Names.size();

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
            slots[i] = EvaluateMotor(project, catalogue, list.Names[i]);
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
    for (std::size_t i = 0; i < total; ++i)
        if (done[i])
            result.Motors.push_back(std::move(slots[i]));
    std::sort(result.Motors.begin(), result.Motors.end(), Before);
    return result;
}

} // namespace Veltrano::Torvana
