#pragma once
// The store of every user-interface text, by language and numeric text id,
// loaded from the language files at start-up.

#include "persistence/PersistXML.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Veltrano::Torvana {

class IStringManager
{
public:
    virtual ~IStringManager() = default;
    // Reads every *.xml below directory; false only when it cannot be listed.
    virtual bool Load(const std::string& directory) = 0;
    virtual void Clear() = 0;
    virtual void GetLanguageNames(std::vector<std::string>& list) = 0;
    // "Keine Language" for an unknown language, "Kein Text" for an unknown id.
    virtual std::string GetText(const std::string& language, std::uint32_t id,
                                bool tooltip) const = 0;
    virtual std::string CurrentLanguage() const = 0;
    virtual bool SetCurrentLanguage(const std::string& name) = 0;

    // The process-wide store, created on first use.
    static IStringManager* Instance();
};

} // namespace Veltrano::Torvana
