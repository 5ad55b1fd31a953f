/*
 * Routes each XML element to the referenced record of the same name and, on writing, emits those
 * records under a "Parameter" root in a fixed order. Every "Route" element is parsed into the one
 * reused phase m_Phase and appended as a copy, so the order of elements is the order of phases.
 * RootName and RoutesRead are left for the caller to judge, after the parse, whether the file held
 * a project.
 */
#include "project/ParameterWriter.h"

#include <stdexcept>
#include <string>

namespace Veltrano::Torvana {

CParameterWriter::CParameterWriter(CGearboxParameter& gearbox, CPulleyParameter& pulley,
                                   CCalculationParameter& calculation, CConveyorParameter& conveyor,
                                   CBallScrewParameter& ballScrew,
                                   CSteeringRackParameter& steeringRack,
                                   std::vector<CRouteParameter>& phases)
    : m_Gearbox(gearbox), m_Pulley(pulley), m_Calculation(calculation), m_Conveyor(conveyor),
      m_BallScrew(ballScrew), m_SteeringRack(steeringRack), m_Phases(phases)
{}

Persistence::IPersistXML*
CParameterWriter::OnStartElement(const Persistence::CXmlElementStack& stack)
{
    if (stack.empty())
        return nullptr;
    // The root's name is not checked, and records are recognised at any depth;
    // a record element that occurs twice is applied twice.
    const std::string& name = stack[0].GetName();
    // Only the outermost element is taken as the root; deeper elements leave RootName as it is.
    if (stack.size() == 1)
        RootName = name;
    if (name == "Gearbox") {
        m_Gearbox.OnStartElement(stack);
    } else if (name == "Pulley") {
        m_Pulley.OnStartElement(stack);
    } else if (name == "Calculation") {
        m_Calculation.OnStartElement(stack);
    } else if (name == "Conveyor") {
        m_Conveyor.OnStartElement(stack);
    } else if (name == "BallScrew") {
        m_BallScrew.OnStartElement(stack);
    } else if (name == "SteeringRack") {
        m_SteeringRack.OnStartElement(stack);
    } else if (name == "Route") {
        // Checked before appending: with the default limit of 1000000, the 1000001st Route throws
        // and the list keeps 1000000 phases.
        if (m_Phases.size() >= MaxPhases)
            throw std::length_error("refused: the file holds more than " +
                                    std::to_string(MaxPhases) + " phases");
        // A phase takes what its element leaves out from the phase before,
        // except what a file leaves out because it holds its default: that
        // is the default.
        for (int i = 0; i < m_Phase.GetCount(); ++i) {
            const int id = m_Phase.GetIdAt(i);
            const Common::IProperty* property = m_Phase.GetProperty(id);
            // A property without a default, or with an empty one, keeps the value of the phase
            // before.
            if (property != nullptr && !property->GetDefault().Empty())
                m_Phase.SetValue(id, property->GetDefault());
        }
        m_Phase.OnStartElement(stack);
        // The copy is taken after the element's attributes are applied, so m_Phase carries this
        // phase on into the next one.
        m_Phases.push_back(m_Phase);
        RoutesRead = true;
    }
    return nullptr;
}

void CParameterWriter::OnEndElement(const Persistence::CXmlElementStack&) {}

void CParameterWriter::Write(Persistence::IWriter& writer) const
{
    writer.StartElement(Persistence::CXmlElement("Parameter"));
    m_Gearbox.Write(writer);
    m_Pulley.Write(writer);
    m_Calculation.Write(writer);
    m_Conveyor.Write(writer);
    m_BallScrew.Write(writer);
    m_SteeringRack.Write(writer);
    for (const CRouteParameter& phase : m_Phases)
        phase.Write(writer);
    writer.EndElement();
}

} // namespace Veltrano::Torvana
