#include "project/ProjectFile.h"

#include "engine/ReportBuilder.h"
#include "persistence/MetaInfoParser.h"
#include "project/ParameterWriter.h"

namespace Veltrano::Torvana {

namespace {

CParameterWriter MakeWriter(const CProjectRecords& records)
{
    return CParameterWriter(records.Gearbox, records.Pulley, records.Calculation, records.Conveyor,
                            records.BallScrew, records.SteeringRack, records.Phases);
}

} // namespace

bool SaveProject(const std::string& path, const CProjectRecords& records)
{
    CCalculationParameter& calculation = records.Calculation;
    if (!records.Phases.empty())
        CReportBuilder::ApplyPhase(records.Phases.front(), calculation);
    calculation.Version = kProjectVersion;
    const CParameterWriter writer = MakeWriter(records);
    return Persistence::CMetaInfoParser::Instance()->WriteFile(path, writer);
}

bool LoadProject(const std::string& path, const CProjectRecords& records, bool& versionChanged)
{
    versionChanged = false;
    records.Phases.clear();
    CParameterWriter writer = MakeWriter(records);
    if (!Persistence::CMetaInfoParser::Instance()->ParseFile(path, writer, false))
        return false;
    if (!writer.RoutesRead)
        return false;
    if (records.Calculation.Version != kProjectVersion) {
        records.Calculation.Version = kProjectVersion;
        versionChanged = true;
    }
    return true;
}

} // namespace Veltrano::Torvana
