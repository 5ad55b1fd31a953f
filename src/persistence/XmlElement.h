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

    const std::vector<CAttribute>& GetAttributes() const { return m_Attributes; }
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
        m_Location = std::make_unique<CXmlLocation>(location);
    }

private:
    std::string m_Name;
    std::string m_Text;
    std::vector<CAttribute> m_Attributes;
    std::unique_ptr<CXmlLocation> m_Location;
};

// The open elements, innermost first: [0] is the element whose start tag came
// last, [1] its parent, and so on.
class CXmlElementStack
{
public:
    std::size_t size() const { return m_Elements.size(); }
    bool empty() const { return m_Elements.empty(); }
    const CXmlElement& operator[](std::size_t index) const
    {
        return m_Elements[m_Elements.size() - 1 - index];
    }
    CXmlElement& Innermost() { return m_Elements.back(); }
    void Push(CXmlElement element) { m_Elements.push_back(std::move(element)); }
    void Pop() { m_Elements.pop_back(); }

private:
    std::vector<CXmlElement> m_Elements; // outermost first
};

} // namespace Veltrano::Persistence
