// A motor file from outside: read into the catalogue, every motor listed,
// selected and turned into the numbers the calculation reads.

#include "catalogue/MotorData.h"
#include "catalogue/MotorManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMotorManager motors;
    motors.ParseText("fuzz.xml", std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> names;
    motors.GetMotorNames(names);
    for (const std::string& name : names) {
        MotorParameterTable params;
        motors.GetMotor(name, params);
        MotorData motor;
        ReadMotorData(params, motor);
    }
    return 0;
}
