// A drive file from outside: read into the drive catalogue, every drive
// listed by voltage class and turned into the numbers the figures read.

#include "catalogue/DriveCatalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Veltrano::Torvana;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDriveCatalogue drives;
    drives.ParseText("fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    for (const int volts : {48, 230, 400}) {
        for (const std::string& name : drives.DriveNames(volts)) {
            DriveData drive;
            drives.GetDrive(name, drive);
        }
    }
    return 0;
}
