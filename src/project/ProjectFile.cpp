/*
 * Turns a set of project records into file text and back, using the same parameter writer in both
 * directions. Saving stamps the first phase and the current version into the calculation record
 * itself, while the text used for comparison is built from a stamped copy, so the records stay as
 * they are. Loading parses into the records, then judges from the root name and the phases read
 * whether the file was a project.
 */
#include "project/ProjectFile.h"

#include "engine/ReportBuilder.h"
#include "persistence/MetaInfoParser.h"
#include "persistence/Writer.h"
#include "project/ParameterWriter.h"

namespace Veltrano::Torvana {

namespace {

CParameterWriter MakeWriter(const CProjectRecords& records)
{
    return CParameterWriter(records.Gearbox, records.Pulley, records.Calculation, records.Conveyor,
                            records.BallScrew, records.SteeringRack, records.Phases);
}

void StampForSaving(const std::vector<CRouteParameter>& phases, CCalculationParameter& calculation)
{
    // With no phases the calculation record keeps its own motion; only the version is stamped.
    if (!phases.empty())
        CReportBuilder::ApplyPhase(phases.front(), calculation);
    calculation.Version = kProjectVersion;
}

} // namespace

std::string ProjectFileText(const CProjectRecords& records)
{
    CCalculationParameter calculation = records.Calculation;
    StampForSaving(records.Phases, calculation);
    const CParameterWriter writer(records.Gearbox, records.Pulley, calculation, records.Conveyor,
                                  records.BallScrew, records.SteeringRack, records.Phases);
    std::string text;
    Persistence::CWriter out(text);
    out.WriteHeader();
    writer.Write(out);
    return text;
}

bool ProjectFileHolds(const std::string& fileBytes, const CProjectRecords& records)
{
    return Persistence::FileHoldsContent(fileBytes, ProjectFileText(records));
}

bool SaveProject(const std::string& path, const CProjectRecords& records)
{
    // Stamps the caller's calculation record through the reference, then builds the text, which
    // stamps its own copy the same way again.
    StampForSaving(records.Phases, records.Calculation);
    return Persistence::WriteFileIfChanged(path, ProjectFileText(records), false);
}

bool LoadProject(const std::string& path, const CProjectRecords& records, bool& versionChanged)
{
    versionChanged = false;
    // Emptied first because each Route read is appended.
    records.Phases.clear();
    CParameterWriter writer = MakeWriter(records);
    if (!Persistence::CMetaInfoParser::Instance()->ParseFile(path, writer, false))
        return false;
    if (!writer.RoutesRead) {
        // Another root is taken when it holds phases; without any, it is the
        // likelier reason: the file is some other XML.
        if (writer.RootName != "Parameter")
            Persistence::SetParseDiagnostic(path, "root element is '" + writer.RootName +
                                                      "', expected 'Parameter'");
        else
            Persistence::SetParseDiagnostic(path, "no phase (Route)");
        return false;
    }
    // Any other version, older or newer, is set to the current one and reported through
    // versionChanged.
    if (records.Calculation.Version != kProjectVersion) {
        records.Calculation.Version = kProjectVersion;
        versionChanged = true;
    }
    return true;
}

} // namespace Veltrano::Torvana
