#include "catalogue/GearboxCatalogue.h"

#include "catalogue/MotorData.h"
#include "persistence/MetaInfoParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Veltrano::Torvana {

using Persistence::CXmlElement;
using Persistence::CXmlElementStack;

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A gearbox is offered with a type to list it by and a ratio to use it with.
bool IsOffered(const GearboxParameterTable& params)
{
    const auto type = params.find(GEARBOX_TYPE);
    const auto ratios = params.find(GEARBOX_RATIOS);
    return type != params.end() && ratios != params.end() && !GearboxRatios(ratios->second).empty();
}

} // namespace

std::vector<float> GearboxRatios(const std::string& text)
{
    std::vector<float> ratios;
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        while (at != end && IsBlank(*at))
            ++at;
        if (at == end)
            break;
        const char* tokenEnd = at;
        while (tokenEnd != end && !IsBlank(*tokenEnd))
            ++tokenEnd;
        // The whole word must be the number: "7:1" or "7x" is not a ratio.
        double value = 0.0;
        const auto [stop, error] = std::from_chars(at, tokenEnd, value);
        if (error != std::errc() || stop != tokenEnd || !std::isfinite(value) || !(value > 0.0) ||
            value > double(std::numeric_limits<float>::max()))
            return {};
        ratios.push_back(static_cast<float>(value));
        at = tokenEnd;
    }
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    return ratios;
}

CCatalogueGearbox ReadGearboxData(const GearboxParameterTable& params)
{
    CCatalogueGearbox gearbox;
    for (const auto& [id, text] : params) {
        const float value = static_cast<float>(MotorValue(text));
        switch (id) {
        case GEARBOX_TYPE:
            gearbox.Type = text;
            break;
        case GEARBOX_RATIOS:
            gearbox.Ratios = GearboxRatios(text);
            break;
        case GEARBOX_MAX_TORQUE:
            gearbox.MaxTorque = value;
            break;
        case GEARBOX_RATED_TORQUE:
            gearbox.RatedLoadTorque = value;
            break;
        case GEARBOX_NO_LOAD_TORQUE:
            gearbox.NoLoadTorque = value;
            break;
        case GEARBOX_INERTIA:
            gearbox.Inertia = value;
            break;
        case GEARBOX_MAX_INPUT_REVS:
            gearbox.MaxInputRevs = value;
            break;
        case GEARBOX_EFFICIENCY:
            gearbox.Efficiency = value;
            break;
        case GEARBOX_FLANGE:
            gearbox.Flange = value;
            break;
        default:
            break;
        }
    }
    return gearbox;
}

CGearboxCatalogue* CGearboxCatalogue::Instance()
{
    static CGearboxCatalogue instance;
    return &instance;
}

bool CGearboxCatalogue::Load(const std::string& directory)
{
    Clear();
    return ForEachXmlFile(
        directory,
        [this](const std::string& path) {
            ReadFile(path, [&](Persistence::CMetaInfoParser& parser) {
                return parser.ParseFile(path, *this, false);
            });
        },
        [this](const CSkippedFile& file) { AddProblem(file); });
}

void CGearboxCatalogue::Clear()
{
    m_Problems.clear();
    m_Skipped.clear();
    m_CurrentTable = nullptr;
    m_Gearboxes.clear();
}

void CGearboxCatalogue::AddProblem(const CSkippedFile& file)
{
    m_Skipped.push_back(file);
    m_Problems.push_back(SkippedFileLine(file));
}

void CGearboxCatalogue::ParseText(const std::string& path, const std::string& text)
{
    ReadFile(path,
             [&](Persistence::CMetaInfoParser& parser) { return parser.ParseText(text, *this); });
}

template <typename TParse> void CGearboxCatalogue::ReadFile(const std::string& path, TParse parse)
{
    m_CurrentTable = nullptr;
    m_CurrentFile = path;
    std::string reason;
    // A broken file keeps the parameters read before the fault.
    if (!parse(*Persistence::CMetaInfoParser::Instance()))
        reason = Persistence::LastParseReason();
    m_CurrentTable = nullptr;
    // A value that is no number a float can hold would turn every figure
    // computed with the gearbox into nonsense, a ratio list with a word that
    // is no ratio would offer ratios the file does not mean: such a gearbox
    // is not offered.
    const auto gearbox = m_Gearboxes.find(path);
    if (gearbox != m_Gearboxes.end()) {
        std::string invalid = NonFiniteParameter(gearbox->second);
        const auto ratios = gearbox->second.find(GEARBOX_RATIOS);
        if (invalid.empty() && ratios != gearbox->second.end() &&
            GearboxRatios(ratios->second).empty())
            invalid = "Param Id " + std::to_string(GEARBOX_RATIOS) + " ('" +
                      ratios->second.substr(0, 40) + (ratios->second.size() > 40 ? "..." : "") +
                      "') is no list of ratios above 0";
        if (!invalid.empty()) {
            m_Gearboxes.erase(gearbox);
            reason += (reason.empty() ? "" : "; ") + ("left out: " + invalid);
        }
    }
    // One line per file, whatever went wrong with it.
    if (!reason.empty())
        AddProblem({path, reason});
}

std::vector<CCatalogueGearbox> CGearboxCatalogue::Gearboxes() const
{
    std::vector<CCatalogueGearbox> gearboxes;
    for (const auto& [path, params] : m_Gearboxes)
        if (IsOffered(params))
            gearboxes.push_back(ReadGearboxData(params));
    return gearboxes;
}

std::optional<CCatalogueGearbox> CGearboxCatalogue::Find(const std::string& type) const
{
    for (const auto& [path, params] : m_Gearboxes) {
        const auto found = params.find(GEARBOX_TYPE);
        if (found != params.end() && found->second == type && IsOffered(params))
            return ReadGearboxData(params);
    }
    return std::nullopt;
}

Persistence::IPersistXML* CGearboxCatalogue::OnStartElement(const CXmlElementStack& stack)
{
    const CXmlElement& current = stack[0];
    if (stack.size() == 2) {
        if (current.GetName() == "GearboxParams" && stack[1].GetName() == "Drive") {
            // A second GearboxParams in the same file starts the gearbox afresh.
            m_CurrentTable = &m_Gearboxes[m_CurrentFile];
            m_CurrentTable->clear();
        }
    } else if (stack.size() == 3) {
        if (current.GetName() == "Param" && m_CurrentTable != nullptr) {
            int id = 0;
            std::string value;
            if (current.FindAttributeInt("Id", id) && current.FindAttribute("Va", value))
                m_CurrentTable->emplace(id, std::move(value));
        }
    }
    return nullptr;
}

} // namespace Veltrano::Torvana
