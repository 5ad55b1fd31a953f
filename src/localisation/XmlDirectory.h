#pragma once
// Finding the XML data files (motor files, language files) below a data
// directory.

#include <functional>
#include <string>

namespace Veltrano::Torvana {

// One data file that a load left out, or read only in part, and why.
struct CSkippedFile
{
    std::string Path;   // native bytes
    std::string Reason; // Latin-1
};

// "File:'path': reason", the form of the reader's own diagnostics.
std::string SkippedFileLine(const CSkippedFile& file);

// Calls visit with the path of every regular file below directory, sub-directories
// included, whose name ends in ".xml" in any letter case. Entries of one
// directory are taken in byte order of their names, so the sequence is the same
// on every machine. False only when directory itself cannot be listed.
// skip (when given) hears of every entry named so that is no regular file
// and no directory (a FIFO, a device, a dangling link) and of every
// sub-directory that cannot be listed: their files are not read.
bool ForEachXmlFile(const std::string& directory,
                    const std::function<void(const std::string& path)>& visit,
                    const std::function<void(const CSkippedFile& skipped)>& skip = {});

// The last four characters of name (all of it when shorter) equal ".xml" in
// any letter case.
bool HasXmlSuffix(const std::string& name);

} // namespace Veltrano::Torvana
