/*
 * Reads catalogue XML files through the shared meta-info parser, which calls OnStartElement for
 * each element with *this as the handler. OnStartElement fills the table of the file being read
 * through m_CurrentTable. ReadFile then keeps, refuses or annotates that table. Load and ParseText
 * both go through ReadFile, so a file and a text are judged by the same rules. Each problem is
 * kept twice, as a record and as a formatted line.
 */
#include "catalogue/ParameterFiles.h"

#include "persistence/MetaInfoParser.h"

namespace Veltrano::Torvana {

using Persistence::CXmlElement;
using Persistence::CXmlElementStack;

bool CParameterFiles::Load(const std::string& directory)
{
    // Clearing first stops a reload from mixing new tables with those of files that no longer
    // exist.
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

void CParameterFiles::Clear()
{
    m_Problems.clear();
    m_Skipped.clear();
    // m_CurrentTable points into m_Tables, so it is reset before the map it points into is
    // emptied.
    m_CurrentTable = nullptr;
    m_Tables.clear();
}

void CParameterFiles::ParseText(const std::string& path, const std::string& text)
{
    ReadFile(path,
             [&](Persistence::CMetaInfoParser& parser) { return parser.ParseText(text, *this); });
}

void CParameterFiles::AddProblem(const CSkippedFile& file)
{
    m_Skipped.push_back(file);
    m_Problems.push_back(SkippedFileLine(file));
}

template <typename TParse> void CParameterFiles::ReadFile(const std::string& path, TParse parse)
{
    // Param elements only land in a table once this file's own root and params pair has been seen.
    // Params outside that pair are ignored while the pointer is null.
    m_CurrentTable = nullptr;
    m_CurrentFile = path;
    std::string reason;
    // A broken file keeps the parameters read before the fault.
    if (!parse(*Persistence::CMetaInfoParser::Instance()))
        reason = Persistence::LastParseReason();
    // The erase below may remove the table, and a later parse must not write into this file's
    // entry, so the pointer is dropped before either happens.
    m_CurrentTable = nullptr;
    // A file with no matching root and params pair has no entry here. Only its parse reason, if it
    // has one, is recorded.
    const auto read = m_Tables.find(path);
    if (read != m_Tables.end()) {
        const std::string refusal = Refusal(read->second);
        if (!refusal.empty()) {
            m_Tables.erase(read);
            // Reasons are joined with "; ". A parse fault "bad tag" and a refusal "Param Id 5
            // ('1e39') is not a finite number" give "bad tag; left out: Param Id 5 ('1e39') is not
            // a finite number".
            reason += (reason.empty() ? "" : "; ") + ("left out: " + refusal);
        } else {
            const std::string remark = Remark(read->second);
            if (!remark.empty())
                reason += (reason.empty() ? "" : "; ") + remark;
        }
    }
    // One line per file, whatever went wrong with it.
    if (!reason.empty())
        AddProblem({path, reason});
}

Persistence::IPersistXML* CParameterFiles::OnStartElement(const CXmlElementStack& stack)
{
    const CXmlElement& current = stack[0];
    // stack[0] is the element just opened and stack[1] its parent. Depth 2 is the params element
    // under the root, and depth 3 a Param under it.
    if (stack.size() == 2) {
        if (current.GetName() == m_ParamsElement && stack[1].GetName() == m_RootElement) {
            // A second parameter element in the same file starts afresh.
            m_CurrentTable = &m_Tables[m_CurrentFile];
            m_CurrentTable->clear();
        }
    } else if (stack.size() == 3 && current.GetName() == "Param" && m_CurrentTable != nullptr) {
        int id = 0;
        std::string value;
        // A Param without an integer Id or without Va is skipped. emplace does not overwrite, so a
        // repeated Id keeps its first value.
        if (current.FindAttributeInt("Id", id) && current.FindAttribute("Va", value))
            m_CurrentTable->emplace(id, std::move(value));
    }
    return nullptr;
}

} // namespace Veltrano::Torvana
