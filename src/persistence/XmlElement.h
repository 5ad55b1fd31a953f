#pragma once
// One XML element as the writer prints it and the reader hands it to the
// objects being loaded.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veltrano::Persistence {

struct CXmlLocation
{
    int Line = 0;
    int Column = 0;
    std::string SystemId;
};

class CXmlElement
{
public:
    using CAttribute = std::pair<std::string, std::string>;

    CXmlElement() = default;
    explicit CXmlElement(std::string name) : m_Name(std::move(name)) {}
    CXmlElement(const CXmlElement& other);
    CXmlElement& operator=(const CXmlElement& other);
    CXmlElement(CXmlElement&&) noexcept = default;
    CXmlElement& operator=(CXmlElement&&) noexcept = default;

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    void AppendText(const std::string& text) { m_Text += text; }
    void AppendText(const char* data, std::size_t size) { m_Text.append(data, size); }

    const std::vector<CAttribute>& GetAttributes() const { return m_Attributes; }
    // For the reader, which refills elements in place to keep their storage.
    std::string& MutableName() { return m_Name; }
    std::string& MutableText() { return m_Text; }
    std::vector<CAttribute>& MutableAttributes() { return m_Attributes; }
    void AddAttribute(std::string name, std::string value)
    {
        m_Attributes.emplace_back(std::move(name), std::move(value));
    }
    // First attribute of that exact name; false (value unchanged) when absent.
    bool FindAttribute(const std::string& name, std::string& value) const;
    // As FindAttribute, the value read as a decimal integer clamped to 32 bits
    // (no digits read as 0); true whenever the attribute exists.
    bool FindAttributeInt(const std::string& name, int& number) const;

    const CXmlLocation* GetLocation() const { return m_Location.get(); }
    void SetLocation(const CXmlLocation& location)
    {
        if (m_Location)
            *m_Location = location;
        else
            m_Location = std::make_unique<CXmlLocation>(location);
    }
    void SetLocation(int line, int column, const std::string& systemId);

private:
    std::string m_Name;
    std::string m_Text;
    std::vector<CAttribute> m_Attributes;
    std::unique_ptr<CXmlLocation> m_Location;
};

// The open elements, innermost first: [0] is the element whose start tag came
// last, [1] its parent, and so on.
// Popped elements stay behind as storage for the next element at that depth,
// so a long document of similar elements parses without allocating per tag.
class CXmlElementStack
{
public:
    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    const CXmlElement& operator[](std::size_t index) const
    {
        return m_Elements[m_Size - 1 - index];
    }
    CXmlElement& Innermost() { return m_Elements[m_Size - 1]; }
    void Push(CXmlElement element) { PushSlot() = std::move(element); }
    // A new innermost element holding whatever an earlier element at this
    // depth left; the caller overwrites name, text, attributes and location.
    CXmlElement& PushSlot()
    {
        if (m_Size == m_Elements.size())
            m_Elements.emplace_back();
        return m_Elements[m_Size++];
    }
    void Pop() { --m_Size; }

private:
    std::vector<CXmlElement> m_Elements; // outermost first; [m_Size..] are spare
    std::size_t m_Size = 0;
};

} // namespace Veltrano::Persistence
