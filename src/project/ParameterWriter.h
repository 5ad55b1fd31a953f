#pragma once
// The whole project as one XML document: writes the records under a root
// element in a fixed order, and on reading hands each element to the record
// of the same name, wherever it sits in the document.

#include "persistence/PersistXML.h"
#include "records/CalculationParameter.h"
#include "records/GearboxParameter.h"
#include "records/MechanismParameters.h"
#include "records/PulleyParameter.h"
#include "records/RouteParameter.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Veltrano::Torvana {

// A real cycle has tens of phases; the limit is far above any, and keeps a
// file of nothing but empty "Route" elements from filling the memory.
inline constexpr std::size_t kMaxPhases = 1000000;

// Lives for one save or one load; the records must outlive it.
class CParameterWriter : public Persistence::IPersistXML
{
public:
    CParameterWriter(CGearboxParameter& gearbox, CPulleyParameter& pulley,
                     CCalculationParameter& calculation, CConveyorParameter& conveyor,
                     CBallScrewParameter& ballScrew, CSteeringRackParameter& steeringRack,
                     std::vector<CRouteParameter>& phases);

    // Always null: the writer handles the whole document itself.
    Persistence::IPersistXML* OnStartElement(const Persistence::CXmlElementStack& stack) override;
    void OnEndElement(const Persistence::CXmlElementStack& stack) override;
    void Write(Persistence::IWriter& writer) const override;
    // The records are all attributes; the default size limit applies.
    bool KeepsCharacterData() const override { return false; }

    // Set by the first "Route" element read; a file without one is no project.
    bool RoutesRead = false;
    // The name of the document's root element, to say what a file that is no
    // project holds instead.
    std::string RootName;
    // A "Route" beyond this many stops the load with a reason.
    std::size_t MaxPhases = kMaxPhases;

private:
    CGearboxParameter& m_Gearbox;
    CPulleyParameter& m_Pulley;
    CCalculationParameter& m_Calculation;
    CConveyorParameter& m_Conveyor;
    CBallScrewParameter& m_BallScrew;
    CSteeringRackParameter& m_SteeringRack;
    std::vector<CRouteParameter>& m_Phases;
    // Every "Route" is read into this one phase and appended as a copy. It is
    // deliberately not reset in between: an attribute missing from a phase
    // keeps the value of the phase before, as files of earlier versions expect.
    CRouteParameter m_Phase;
};

} // namespace Veltrano::Torvana
