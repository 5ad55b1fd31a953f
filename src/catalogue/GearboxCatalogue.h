#pragma once
// The gearbox catalogue: every gearbox file below the gearbox directory, in
// the style of the motor files and read and refused by the same rules (see
// MotorManager.h): the same size limit, the same parser, a file that breaks
// keeps what came before the fault, a value that is no finite number leaves
// its gearbox out. Each gearbox is offered in the ratios its file lists.

#include "catalogue/ParameterFiles.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// Parameter ids of the gearbox files (element GearboxParams under Drive).
enum GearboxParameterId : int
{
    GEARBOX_RATIOS = 1,         // the ratios offered, separated by blanks
    GEARBOX_TYPE = 2,           // catalogue key and list entry
    GEARBOX_MAX_TORQUE = 3,     // Nm at the output
    GEARBOX_RATED_TORQUE = 4,   // Nm at the output
    GEARBOX_NO_LOAD_TORQUE = 5, // Nm at the input
    GEARBOX_INERTIA = 6,        // kgcm², at the input
    GEARBOX_MAX_INPUT_REVS = 7, // rpm
    GEARBOX_EFFICIENCY = 8,     // %
    GEARBOX_FLANGE = 9,         // mm, the input flange: the largest motor flange it takes
};

// Parameter id to value text, as the gearbox file gives them.
using GearboxParameterTable = std::map<int, std::string>;

// One gearbox of the catalogue as numbers.
struct CCatalogueGearbox
{
    std::string Type;
    std::vector<float> Ratios; // ascending, each once
    float MaxTorque = 0.0f;
    float RatedLoadTorque = 0.0f;
    float NoLoadTorque = 0.0f;
    float Inertia = 0.0f;
    float MaxInputRevs = 0.0f;
    float Efficiency = 0.0f;
    float Flange = 0.0f;
};

// The ratios of a GEARBOX_RATIOS text, ascending and each once; empty when
// the text names none or one of them is no positive finite number.
std::vector<float> GearboxRatios(const std::string& text);

// The gearbox of params as numbers (0 for a value that is absent or does not
// read as a number, as for a motor).
CCatalogueGearbox ReadGearboxData(const GearboxParameterTable& params);

class CGearboxCatalogue final : public CParameterFiles
{
public:
    CGearboxCatalogue() : CParameterFiles("Drive", "GearboxParams") {}

    // The process-wide catalogue, created on first use.
    static CGearboxCatalogue* Instance();

    // The gearboxes offered, in file path order: those with a type name and
    // at least one ratio.
    std::vector<CCatalogueGearbox> Gearboxes() const;
    // The first gearbox offered in file path order whose type equals type
    // exactly.
    std::optional<CCatalogueGearbox> Find(const std::string& type) const;

private:
    // A value that is no number a float can hold would turn every figure
    // computed with the gearbox into nonsense, a ratio list with a word that
    // is no ratio would offer ratios the file does not mean: such a gearbox
    // is not offered.
    std::string Refusal(const ParameterTable& params) const override;
};

} // namespace Veltrano::Torvana
