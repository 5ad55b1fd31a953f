#pragma once
// The per-user settings as the windows see them: named text values of one
// section. The application stores them in its settings file; tests hand in a
// map.

#include <string>

namespace Veltrano::Torvana {

class ISettingsStore
{
public:
    // "" when the value is missing.
    virtual std::string Read(const std::string& name) const = 0;
    virtual void Write(const std::string& name, const std::string& value) = 0;

protected:
    ~ISettingsStore() = default;
};

} // namespace Veltrano::Torvana
