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
        // Every vertex of a curve, and between and beyond them.
        for (const SpeedTorqueCurve* curve : {&motor.ContinuousCurve, &motor.PeakCurve}) {
            for (const auto& [revs, torque] : *curve) {
                static_cast<void>(torque);
                CurveTorque(*curve, revs);
                CurveTorque(*curve, revs * 0.5f + 1.0f);
            }
        }
    }
    return 0;
}
