/*
 * Implements CXmlElement's copying and attribute lookup. The copy operations give the element its
 * own copy of the optional source location, and SetLocation fills an existing location or
 * allocates one. Both attribute lookups scan the list in order and stop at the first exact name
 * match.
 */
#include "persistence/XmlElement.h"

#include <climits>

namespace Veltrano::Persistence {

// The location is copied into a new allocation, so the copy never shares or frees the source's
// location; a source without a location gives a copy without one.
CXmlElement::CXmlElement(const CXmlElement& other)
    : m_Name(other.m_Name), m_Text(other.m_Text), m_Attributes(other.m_Attributes),
      m_Location(other.m_Location ? std::make_unique<CXmlLocation>(*other.m_Location) : nullptr)
{}

CXmlElement& CXmlElement::operator=(const CXmlElement& other)
{
    if (this != &other) {
        m_Name = other.m_Name;
        m_Text = other.m_Text;
        m_Attributes = other.m_Attributes;
        // Goes through SetLocation, which reuses a location object this element already owns
        // instead of allocating again.
        if (other.m_Location)
            SetLocation(*other.m_Location);
        else
            m_Location.reset();
    }
    return *this;
}

void CXmlElement::SetLocation(int line, int column, const std::string& systemId)
{
    if (!m_Location)
        m_Location = std::make_unique<CXmlLocation>();
    m_Location->Line = line;
    m_Location->Column = column;
    // Usually the same path for every element; assign() then reuses the buffer.
    m_Location->SystemId.assign(systemId);
}

bool CXmlElement::FindAttribute(const std::string& name, std::string& value) const
{
    for (const CAttribute& attribute : m_Attributes)
        if (attribute.first == name) {
            value = attribute.second;
            return true;
        }
    return false;
}

// Example: " -42x" gives -42; "+" or "abc" gives 0 and still returns true; "99999999999" stops at
// 2147483648 and clamps to INT_MAX, while "-99999999999" becomes INT_MIN.
bool CXmlElement::FindAttributeInt(const std::string& name, int& number) const
{
    for (const CAttribute& attribute : m_Attributes) {
        if (attribute.first != name)
            continue;
        const char* p = attribute.second.c_str();
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
            ++p;
        bool negative = false;
        if (*p == '+' || *p == '-')
            negative = (*p++ == '-');
        // Accumulate with a ceiling just past the int range so that long digit
        // runs cannot overflow; the clamp below does the rest.
        const long long ceiling = static_cast<long long>(INT_MAX) + 1;
        long long magnitude = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
            magnitude = magnitude * 10 + (*p - '0');
            if (magnitude > ceiling)
                magnitude = ceiling;
        }
        const long long value = negative ? -magnitude : magnitude;
        number = value > INT_MAX ? INT_MAX : static_cast<int>(value);
        return true;
    }
    return false;
}

} // namespace Veltrano::Persistence
