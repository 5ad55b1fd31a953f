#pragma once
// Finding the XML data files (motor files, language files) below a data
// directory.

#include <functional>
#include <string>

namespace Veltrano::Torvana {

// Calls visit with the path of every regular file below directory, sub-directories
// included, whose name ends in ".xml" in any letter case. Entries of one
// directory are taken in byte order of their names, so the sequence is the same
// on every machine. False only when directory itself cannot be listed.
bool ForEachXmlFile(const std::string& directory,
                    const std::function<void(const std::string& path)>& visit);

// The last four characters of name (all of it when shorter) equal ".xml" in
// any letter case.
bool HasXmlSuffix(const std::string& name);

} // namespace Veltrano::Torvana
