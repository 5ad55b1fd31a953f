#pragma once
// Prints elements in the project files' fixed layout: one tag a line, tab
// indentation, up to three attributes on the tag's line and more aligned one
// per line.

#include "persistence/XmlElement.h"

#include <string>
#include <vector>

namespace Veltrano::Persistence {

class IWriter
{
public:
    virtual ~IWriter() = default;
    virtual void WriteHeader() = 0;
    virtual void StartElement(const CXmlElement& element) = 0;
    virtual void EndElement() = 0;
    virtual void WriteEmptyElement(const CXmlElement& element) = 0;
    virtual void WriteComment(const std::string& text) = 0;
};

// Writes into a string with "\n" line ends; the file step turns them into CR LF.
class CWriter final : public IWriter
{
public:
    explicit CWriter(std::string& out) : m_Out(out) {}

    void WriteHeader() override;
    void StartElement(const CXmlElement& element) override;
    void EndElement() override;
    void WriteEmptyElement(const CXmlElement& element) override;
    void WriteComment(const std::string& text) override;

    std::size_t Depth() const { return m_Open.size(); }

private:
    void Indent(std::size_t depth);
    void WriteAttributesOnOneLine(const CXmlElement& element);

    std::string& m_Out;
    std::vector<std::string> m_Open;
};

// Attribute values only; element text, names and comments go out as they are.
void EscapeXml(const std::string& value, std::string& out);

// True when a file of these bytes needs no rewrite for content (with "\n"
// line ends): it holds the same lines, with CR LF or with LF line ends. The
// save below and whoever asks whether a save would change the file use this
// one test.
bool FileHoldsContent(const std::string& file, const std::string& content);

// Writes content (with "\n" line ends) to path with CR LF line ends, unless
// the file already holds exactly that. The new text goes to a temporary file
// in the same directory that is then renamed over the target, so a failure
// never leaves a half-written file; on failure the old file stays as it was.
// The temporary file has no name until it is complete where the file system
// allows; temporary files of the same target left by a killed save are
// removed by the next save.
// A file with LF line ends and the same lines counts as unchanged. changed
// (when given) is true only when the file was rewritten.
bool WriteFileIfChanged(const std::string& path, const std::string& content, bool force,
                        bool* changed = nullptr);

} // namespace Veltrano::Persistence
