#pragma once
// The persistence interface of every object loaded from or saved to XML.

#include "persistence/Writer.h"
#include "persistence/XmlElement.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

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

// An attribute whose text did not convert: the member kept ValueKept.
struct CUnreadValue
{
    std::string Element; // element name
    int Ordinal = 0;     // 1 for the first element of that name read, 2 for the next ...
    std::string Key;
    std::string Text;      // as the file holds it
    std::string ValueKept; // the member's value afterwards, as text
};

// While one lives, ReadProperties on its thread reports into it what it could
// not convert, so that a front end can say what the file held and what was
// used instead. Scopes nest; the innermost one collects.
class CUnreadValueLog
{
public:
    CUnreadValueLog();
    ~CUnreadValueLog();
    CUnreadValueLog(const CUnreadValueLog&) = delete;
    CUnreadValueLog& operator=(const CUnreadValueLog&) = delete;

    const std::vector<CUnreadValue>& Values() const { return m_Values; }

    // The log of this thread, or null.
    static CUnreadValueLog* Current();
    // Counts an element read, for the ordinals.
    int CountElement(const std::string& name) { return ++m_Counts[name]; }
    void Add(CUnreadValue value) { m_Values.push_back(std::move(value)); }

private:
    CUnreadValueLog* m_Previous;
    std::vector<CUnreadValue> m_Values;
    std::map<std::string, int> m_Counts;
};

// Sets the persistent properties from the element's attributes of the same
// key; values that do not convert leave their members as they were.
void ReadProperties(Common::IPropertyContainer& container, const CXmlElement& element);
// Adds the persistent properties as attributes in ascending id order, leaving
// out empty texts; true when at least one was added.
bool WriteProperties(const Common::IPropertyContainer& container, CXmlElement& element);

} // namespace Veltrano::Persistence
