#pragma once
// The persistence interface of every object loaded from or saved to XML.

#include "persistence/Writer.h"
#include "persistence/XmlElement.h"

namespace Veltrano::Common {
class IPropertyContainer;
}

namespace Veltrano::Persistence {

class IPersistXML
{
public:
    virtual ~IPersistXML() = default;
    // Called after a start tag, the new element innermost. A non-null result
    // receives the callbacks for the element's content (not owned).
    virtual IPersistXML* OnStartElement(const CXmlElementStack& stack) = 0;
    // Called before an end tag's element leaves the stack.
    virtual void OnEndElement(const CXmlElementStack& stack) = 0;
    virtual void Write(IWriter& writer) const = 0;
};

// Sets the persistent properties from the element's attributes of the same
// key; values that do not convert leave their members as they were.
void ReadProperties(Common::IPropertyContainer& container, const CXmlElement& element);
// Adds the persistent properties as attributes in ascending id order, leaving
// out empty texts; true when at least one was added.
bool WriteProperties(const Common::IPropertyContainer& container, CXmlElement& element);

} // namespace Veltrano::Persistence
