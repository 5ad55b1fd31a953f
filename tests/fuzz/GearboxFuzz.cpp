// A gearbox file from outside: read into the catalogue, every gearbox offered
// found by its type and turned into the numbers a project takes.

#include "catalogue/GearboxCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Veltrano::Torvana;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CGearboxCatalogue gearboxes;
    gearboxes.ParseText("fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (const CCatalogueGearbox& gearbox : gearboxes.Gearboxes())
        static_cast<void>(gearboxes.Find(gearbox.Type));
    for (const auto& [path, params] : gearboxes.Tables())
        static_cast<void>(ReadGearboxData(params));
    return 0;
}
