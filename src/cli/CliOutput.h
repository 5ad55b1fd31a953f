#pragma once
// What torvana-cli prints: the texts the report routine would put into the
// main window's fields, as a readable report or as JSON. The model's texts are
// Latin-1; everything printed is UTF-8.

#include "engine/ReportBuilder.h"
#include "project/ProjectOperations.h"
#include "project/Utilisation.h"

#include <map>
#include <string>

namespace Veltrano::Torvana {

// Stands in for the main window's fields.
using CCliResultSink = CResultCapture;

std::string Latin1ToUtf8(const std::string& text);

// A JSON string literal, quotes included, of a Latin-1 text.
std::string JsonString(const std::string& latin1);

// The evaluation as one JSON document (UTF-8): status, report text, the
// values the opening replaced, the results as numbers with units, field
// texts, the motor's data, the sizing result (see SizingJson.h) of the
// utilisation rows and every phase with its messages. Numbers are written as
// "%.9g", a value JSON cannot hold (infinite, NaN) as null.
std::string FormatJson(const CProjectModel& model, const CCliResultSink& sink,
                       const CRepairList& repairs, const CUtilisationTable& utilisation);

// The evaluation for a person to read (Latin-1): the project's inputs, the
// phases with their messages, the results with units, status and report. The
// project's name is left to the caller: a file name is bytes, not Latin-1.
std::string FormatTextReport(const CProjectModel& model, const CCliResultSink& sink);

} // namespace Veltrano::Torvana
