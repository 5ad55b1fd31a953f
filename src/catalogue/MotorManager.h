#pragma once
// The motor catalogue: every motor file below the motor directory, keyed by
// file path, each motor's parameters kept as the texts of its file.

#include "catalogue/MotorData.h"
#include "catalogue/ParameterFiles.h"
#include "localisation/XmlDirectory.h"

#include <map>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

class IMotorManager
{
public:
    virtual ~IMotorManager() = default;
    // Forgets all motors, then reads every *.xml below directory; false only
    // when directory cannot be listed.
    virtual bool Load(const std::string& directory) = 0;
    virtual void Clear() = 0;
    // Appends the name (parameter 2) of every motor that has one, in file
    // path order; a name given by two files is listed twice.
    virtual void GetMotorNames(std::vector<std::string>& list) const = 0;
    // The parameters of the first motor in file path order whose name equals
    // name exactly; params is left empty when there is none.
    virtual void GetMotor(const std::string& name, MotorParameterTable& params) const = 0;
    // The files the last Load left out or read only in part, each once with
    // its reason, in the order met; a catalogue not read from files has none.
    virtual std::vector<CSkippedFile> SkippedFiles() const { return {}; }

    // The process-wide catalogue, created on first use.
    static IMotorManager* Instance();
};

// True when the catalogue lists at least one motor by name: without one
// nothing can be sized, and the motor list would stay empty.
bool HasNamedMotor(const IMotorManager& catalogue);

class CMotorManager final : public IMotorManager, public CParameterFiles
{
public:
    CMotorManager() : CParameterFiles("Drive", "MotorParams") {}

    bool Load(const std::string& directory) override { return CParameterFiles::Load(directory); }
    void Clear() override { CParameterFiles::Clear(); }
    void GetMotorNames(std::vector<std::string>& list) const override;
    void GetMotor(const std::string& name, MotorParameterTable& params) const override;
    // A motor file refused for its size is named with the limit, a motor left
    // out for a value that is no finite number with the parameter's Id.
    std::vector<CSkippedFile> SkippedFiles() const override
    {
        return CParameterFiles::SkippedFiles();
    }

    // File path to parameters, in byte order of the paths.
    const std::map<std::string, MotorParameterTable>& Motors() const { return Tables(); }

private:
    // A value that is no number a float can hold would turn every figure
    // computed with the motor into nonsense: such a motor is not offered.
    std::string Refusal(const ParameterTable& params) const override;
    // A malformed speed-torque curve: the motor stays, only the curve is not
    // used.
    std::string Remark(const ParameterTable& params) const override;
};

} // namespace Veltrano::Torvana
