#pragma once
// The persistence interface of every object loaded from or saved to XML.

#include "persistence/Writer.h"
#include "persistence/XmlElement.h"

#include <cstddef>

namespace Veltrano::Common {
class IPropertyContainer;
}

namespace Veltrano::Persistence {

// Limits of the documents this system reads: a project file, and the much
// smaller motor and language files.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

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

    // The largest document this object is read from; a larger file or text
    // is refused before it is parsed.
    virtual std::size_t MaxDocumentBytes() const { return kMaxDocumentBytes; }
    // Whether the elements whose content this object receives keep their
    // character data. An object that reads attributes only says no, so that
    // text in a hostile file costs no memory.
    virtual bool KeepsCharacterData() const { return true; }
};

// Sets the persistent properties from the element's attributes of the same
// key; values that do not convert leave their members as they were.
void ReadProperties(Common::IPropertyContainer& container, const CXmlElement& element);
// Adds the persistent properties as attributes in ascending id order, leaving
// out empty texts; true when at least one was added.
bool WriteProperties(const Common::IPropertyContainer& container, CXmlElement& element);

} // namespace Veltrano::Persistence
