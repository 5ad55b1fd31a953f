#include "persistence/MetaInfoParser.h"

#include "persistence/FileAccess.h"

#include <expat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Veltrano::Persistence {

static_assert(std::is_same_v<XML_Char, char>, "expat must deliver UTF-8 as char");

namespace {

thread_local std::string g_LastDiagnostic;
thread_local std::string g_LastReason;

// No file of this system nests more than a few levels; the limit only keeps a
// hostile document from growing the element stack without bound.
constexpr std::size_t kMaxDepth = 10000;

// One piece of markup (a tag with its attribute values, a comment) is held
// whole until it ends, and expat 2.5 scans it again for every chunk that
// arrives meanwhile: a quadratic cost. No file of this system comes near.
constexpr std::size_t kMaxMarkupBytes = std::size_t{16} << 20;

constexpr std::size_t kPackageHeaderSize = 36;
constexpr std::uint32_t kPackageMagic = 0x6F4A624F;
constexpr std::uint32_t kPackageMagic2 = 0x2F0A220F;

bool HasHighByte(const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return true;
    return false;
}

// Decodes UTF-8 into single bytes. A malformed sequence is replaced as a whole
// (its longest valid-looking start, as Unicode recommends) by one 0x80 byte.
void AppendSingleByte(const char* text, std::size_t size, std::string& out)
{
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        int needed = 0;
        unsigned codePoint = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            codePoint = lead & 0x0Fu;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            codePoint = lead & 0x07u;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            out += '\x80';
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        int taken = 0;
        for (; taken < needed && next < size; ++taken, ++next) {
            const unsigned char byte = static_cast<unsigned char>(text[next]);
            if (byte < low || byte > high)
                break;
            codePoint = (codePoint << 6) | (byte & 0x3Fu);
            low = 0x80;
            high = 0xBF;
        }
        if (taken < needed)
            out += '\x80';
        else
            out += codePoint < 256 ? static_cast<char>(codePoint) : '?';
        i = next;
    }
}

// Expat hands over UTF-8; the objects get Latin-1. Pure ASCII, by far the
// common case, is copied as it is.
void AssignSingleByte(std::string& out, const char* text, std::size_t size)
{
    if (!HasHighByte(text, size)) {
        out.assign(text, size);
        return;
    }
    out.clear();
    AppendSingleByte(text, size, out);
}

int ClampToInt(XML_Size value)
{
    return value > static_cast<XML_Size>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

struct CParserDeleter
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using CParserPtr = std::unique_ptr<std::remove_pointer_t<XML_Parser>, CParserDeleter>;

// Turns expat's callbacks into elements on a stack and passes the stack to the
// object currently receiving the content. Nothing may unwind through expat's
// C frames, so every callback catches and stops the parser instead.
class CHandler
{
public:
    CHandler(XML_Parser parser, IPersistXML& target, const std::string& systemId)
        : m_Parser(parser), m_SystemId(systemId)
    {
        m_Handlers.push_back({&target, std::string(), target.KeepsCharacterData()});
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &CHandler::StartThunk, &CHandler::EndThunk);
        XML_SetCharacterDataHandler(parser, &CHandler::CharactersThunk);
    }

    bool Failed() const { return m_Failed; }
    const std::string& Reason() const { return m_Reason; }

private:
    static void XMLCALL StartThunk(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        CHandler& self = *static_cast<CHandler*>(data);
        if (self.m_Failed)
            return;
        try {
            self.Start(name, attributes);
        } catch (const std::exception& e) {
            self.Stop(e.what());
        } catch (...) {
            self.Stop("unknown exception");
        }
    }

    static void XMLCALL EndThunk(void* data, const XML_Char* name)
    {
        CHandler& self = *static_cast<CHandler*>(data);
        if (self.m_Failed)
            return;
        try {
            self.End(name);
        } catch (const std::exception& e) {
            self.Stop(e.what());
        } catch (...) {
            self.Stop("unknown exception");
        }
    }

    static void XMLCALL CharactersThunk(void* data, const XML_Char* text, int size)
    {
        CHandler& self = *static_cast<CHandler*>(data);
        if (self.m_Failed || self.m_Elements.empty() || size <= 0 ||
            !self.m_Handlers.back().KeepsText)
            return;
        try {
            const std::size_t length = static_cast<std::size_t>(size);
            std::string& target = self.m_Elements.Innermost().MutableText();
            if (HasHighByte(text, length))
                AppendSingleByte(text, length, target);
            else
                target.append(text, length);
        } catch (const std::exception& e) {
            self.Stop(e.what());
        } catch (...) {
            self.Stop("unknown exception");
        }
    }

    void Start(const char* name, const char** attributes)
    {
        if (m_Elements.size() >= kMaxDepth) {
            Stop("elements nested too deeply");
            return;
        }
        // The slot keeps the storage of the previous element at this depth;
        // in a file of many similar elements nothing is allocated here.
        CXmlElement& element = m_Elements.PushSlot();
        element.MutableName().assign(name);
        element.MutableText().clear();
        std::size_t count = 0;
        while (attributes[2 * count] != nullptr)
            ++count;
        std::vector<CXmlElement::CAttribute>& list = element.MutableAttributes();
        list.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            list[i].first.assign(attributes[2 * i]);
            const char* value = attributes[2 * i + 1];
            AssignSingleByte(list[i].second, value, std::strlen(value));
        }
        // SAX reports columns from 1, expat from 0.
        element.SetLocation(ClampToInt(XML_GetCurrentLineNumber(m_Parser)),
                            ClampToInt(XML_GetCurrentColumnNumber(m_Parser) + 1), m_SystemId);

        IPersistXML* next = m_Handlers.back().Target->OnStartElement(m_Elements);
        if (next != nullptr)
            m_Handlers.push_back({next, element.GetName(), next->KeepsCharacterData()});
    }

    void End(const char* name)
    {
        if (m_Elements.empty())
            return;
        // A handler returned for an element does not see that element's end;
        // the handler below it does. The bottom entry's name is empty and so
        // never matches.
        if (m_Handlers.size() > 1 && m_Handlers.back().Name == name)
            m_Handlers.pop_back();
        m_Handlers.back().Target->OnEndElement(m_Elements);
        m_Elements.Pop();
    }

    void Stop(const char* reason)
    {
        m_Failed = true;
        try {
            m_Reason = reason;
        } catch (...) {
        }
        XML_StopParser(m_Parser, XML_FALSE);
    }

    XML_Parser m_Parser;
    const std::string& m_SystemId;
    CXmlElementStack m_Elements;
    struct CHandlerEntry
    {
        IPersistXML* Target;
        std::string Name; // of the element whose content it receives
        bool KeepsText;
    };
    std::vector<CHandlerEntry> m_Handlers;
    bool m_Failed = false;
    std::string m_Reason;
};

// Creating a parser allocates its tables and buffer afresh; loading a
// catalogue of thousands of small files spends a good share of its time on
// that. So each thread keeps the parser of its last parse and resets it for
// the next. A parse holds its parser exclusively: one started from inside a
// callback simply creates another.
thread_local CParserPtr t_SpareParser;

// A parser that has buffered a large file keeps that buffer; don't hold on to it.
constexpr std::size_t kSpareParserMaxInput = std::size_t{1} << 20;

class CParserLease
{
public:
    explicit CParserLease(std::size_t inputSize) : m_Keep(inputSize <= kSpareParserMaxInput)
    {
        m_Parser = std::move(t_SpareParser);
        // Every file of the system is Latin-1; an encoding given here
        // overrides whatever the document declares.
        if (m_Parser && XML_ParserReset(m_Parser.get(), "ISO-8859-1") != XML_TRUE)
            m_Parser.reset();
        if (!m_Parser)
            m_Parser.reset(XML_ParserCreate("ISO-8859-1"));
        if (m_Parser) {
            // External entities are never read: no external entity handler is
            // installed, and parameter entities (the external DTD subset
            // included) are not parsed. Entity expansion in the internal
            // subset stays under expat's amplification limit.
            XML_SetParamEntityParsing(m_Parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
        }
    }
    ~CParserLease()
    {
        if (m_Keep && m_Parser && !t_SpareParser)
            t_SpareParser = std::move(m_Parser);
    }
    CParserLease(const CParserLease&) = delete;
    CParserLease& operator=(const CParserLease&) = delete;

    XML_Parser get() const { return m_Parser.get(); }
    explicit operator bool() const { return m_Parser != nullptr; }

private:
    CParserPtr m_Parser;
    bool m_Keep;
};

void NoteFailure(bool quiet, const std::string& systemId, const std::string& what)
{
    if (quiet)
        return;
    const std::string source = systemId.empty() ? "Unknown" : "File:'" + systemId + "'";
    g_LastDiagnostic = source + ": " + what;
    g_LastReason = what;
}

void ClearDiagnostic()
{
    g_LastDiagnostic.clear();
    g_LastReason.clear();
}

void NoteParseFailure(bool quiet, XML_Parser parser, const CHandler& handler,
                      const std::string& systemId)
{
    if (quiet)
        return;
    std::string what = handler.Failed() ? handler.Reason()
                                        : std::string(XML_ErrorString(XML_GetErrorCode(parser)));
    what += " (line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
            std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ")";
    NoteFailure(quiet, systemId, what);
}

std::string DescribeBytes(std::size_t bytes)
{
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    if (bytes >= kMiB && bytes % kMiB == 0)
        return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// size 0: the file grew past the limit while it was read.
void NoteTooLarge(bool quiet, const std::string& systemId, std::size_t size, std::size_t limit)
{
    const std::string what = systemId.empty() ? "the text" : "the file";
    const std::string bound = "the limit of " + DescribeBytes(limit) + " for this kind of file";
    NoteFailure(quiet, systemId,
                size == 0
                    ? "refused: " + what + " grew above " + bound + " while it was read"
                    : "refused: " + what + " holds " + DescribeBytes(size) + ", above " + bound);
}

bool ParseFileCore(const std::string& path, IPersistXML& target, bool quiet)
{
    ClearDiagnostic();
    Detail::CFile file;
    std::size_t size = 0;
    if (!Detail::OpenRegularFile(path, file, size)) {
        NoteFailure(quiet, path, "cannot open as a regular file");
        return false;
    }
    // Judged by the open file itself, before a byte is parsed; reading also
    // stops at the limit, should the file grow meanwhile.
    const std::size_t limit = target.MaxDocumentBytes();
    if (size > limit) {
        NoteTooLarge(quiet, path, size, limit);
        return false;
    }
    CParserLease parser(size);
    if (!parser) {
        NoteFailure(quiet, path, "out of memory");
        return false;
    }
    CHandler handler(parser.get(), target, path);

    // Read straight into expat's buffer: one read for a usual file, large
    // chunks for a big one.
    constexpr std::size_t kMinChunk = 4096;
    constexpr std::size_t kMaxChunk = std::size_t{4} << 20;
    const int chunk = static_cast<int>(std::clamp(size + 1, kMinChunk, kMaxChunk));
    std::size_t total = 0;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), chunk);
        if (buffer == nullptr) {
            NoteFailure(quiet, path, "out of memory");
            return false;
        }
        std::size_t got = 0;
        if (!Detail::ReadFully(file.Get(), static_cast<char*>(buffer),
                               static_cast<std::size_t>(chunk), got)) {
            NoteFailure(quiet, path, "read error");
            return false;
        }
        total += got;
        if (total > limit) {
            NoteTooLarge(quiet, path, 0, limit);
            return false;
        }
        const bool last = got < static_cast<std::size_t>(chunk);
        if (XML_ParseBuffer(parser.get(), static_cast<int>(got), last ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK ||
            handler.Failed()) {
            NoteParseFailure(quiet, parser.get(), handler, path);
            return false;
        }
        if (last)
            return true;
        // What expat holds back is one unfinished piece of markup.
        const XML_Index done = XML_GetCurrentByteIndex(parser.get());
        if (done >= 0 && total - static_cast<std::size_t>(done) > kMaxMarkupBytes) {
            NoteFailure(quiet, path,
                        "refused: markup of more than " + DescribeBytes(kMaxMarkupBytes) +
                            " in one piece (from line " +
                            std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")");
            return false;
        }
    }
}

bool ParseTextCore(const char* data, std::size_t size, IPersistXML& target, bool quiet)
{
    ClearDiagnostic();
    static const std::string kNoSystemId;
    if (size > target.MaxDocumentBytes()) {
        NoteTooLarge(quiet, kNoSystemId, size, target.MaxDocumentBytes());
        return false;
    }
    CParserLease parser(size);
    if (!parser) {
        NoteFailure(quiet, kNoSystemId, "out of memory");
        return false;
    }
    CHandler handler(parser.get(), target, kNoSystemId);
    constexpr std::size_t kMaxPiece = std::size_t{1} << 30;
    do {
        const std::size_t piece = std::min(size, kMaxPiece);
        const bool last = piece == size;
        if (XML_Parse(parser.get(), data, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK ||
            handler.Failed()) {
            NoteParseFailure(quiet, parser.get(), handler, kNoSystemId);
            return false;
        }
        data += piece;
        size -= piece;
    } while (size > 0);
    return true;
}

std::uint32_t ReadLittleEndian32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct CPackageHeader
{
    std::uint32_t TextLength = 0;
    std::size_t DataOffset = kPackageHeaderSize;
};

// True when the file starts with a package header of the requested type
// (any type when packageType is 0).
bool ReadPackageHeader(const std::string& path, unsigned int packageType, CPackageHeader& header)
{
    Detail::CFile file;
    std::size_t size = 0;
    if (!Detail::OpenRegularFile(path, file, size))
        return false;
    unsigned char bytes[kPackageHeaderSize];
    std::size_t got = 0;
    if (!Detail::ReadFully(file.Get(), reinterpret_cast<char*>(bytes), sizeof bytes, got) ||
        got != sizeof bytes)
        return false;
    if (ReadLittleEndian32(bytes) != kPackageMagic || ReadLittleEndian32(bytes + 4) != 1 ||
        ReadLittleEndian32(bytes + 32) != kPackageMagic2)
        return false;
    if (packageType != 0 && ReadLittleEndian32(bytes + 12) != packageType)
        return false;
    header.TextLength = ReadLittleEndian32(bytes + 8);
    header.DataOffset = kPackageHeaderSize;
    if (ReadLittleEndian32(bytes + 20) != 0)
        header.DataOffset += ReadLittleEndian32(bytes + 16);
    return true;
}

// The package's text, or false when the file cannot be read, states an
// implausible length or does not decompress.
bool ReadPackageText(const std::string& path, const CPackageHeader& header, std::string& text)
{
    if (header.TextLength > kMaxPackageTextBytes)
        return false;
    // Compressed data hardly ever exceeds its text; allow some slack for the
    // zlib framing and the skipped bytes before the data.
    std::string file;
    if (!Detail::ReadRegularFile(path, file, header.DataOffset + kMaxPackageTextBytes + (1u << 20)))
        return false;
    if (header.DataOffset > file.size())
        return false;
    std::string out(header.TextLength, '\0');
    uLongf outLength = static_cast<uLongf>(out.size());
    const Bytef* source = reinterpret_cast<const Bytef*>(file.data() + header.DataOffset);
    const uLong sourceLength = static_cast<uLong>(file.size() - header.DataOffset);
    // uncompress() wants a non-null destination even for an empty text.
    Bytef dummy = 0;
    Bytef* destination = out.empty() ? &dummy : reinterpret_cast<Bytef*>(out.data());
    if (::uncompress(destination, &outLength, source, sourceLength) != Z_OK)
        return false;
    out.resize(outLength);
    text = std::move(out);
    return true;
}

std::uint32_t Crc32(const char* data, std::size_t size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const uInt piece = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(data), piece);
        data += piece;
        size -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

bool ParseCrcText(const std::string& text, IPersistXML& target)
{
    ClearDiagnostic();
    const std::size_t open = text.find('<');
    if (open == std::string::npos || open == 0)
        return false;
    // The literal ends one separator character before the "<".
    const long long stated = ParseInteger(text.substr(0, open - 1));
    const char* xml = text.data() + open;
    const std::size_t xmlSize = text.size() - open;
    // The checksum is 32 bits; compare in 32 bits, so a literal written as a
    // signed number matches too.
    if (static_cast<std::uint32_t>(stated) != Crc32(xml, xmlSize))
        return false;
    return ParseTextCore(xml, xmlSize, target, false);
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Digits of the base from p on; the magnitude saturates instead of wrapping.
unsigned long long ReadDigits(const char* p, int base)
{
    unsigned long long value = 0;
    for (int digit = DigitValue(*p); digit < base; digit = DigitValue(*++p)) {
        if (value > (ULLONG_MAX - static_cast<unsigned>(digit)) / static_cast<unsigned>(base))
            return ULLONG_MAX;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    return value;
}

bool StartsWith(const char* p, const char* prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// Digits with an optional point, then "e+" or "e-".
bool HasSignedExponent(const char* p)
{
    bool digits = false;
    for (; (*p >= '0' && *p <= '9') || *p == '.'; ++p)
        digits = digits || *p != '.';
    return digits && (*p == 'e' || *p == 'E') && (p[1] == '+' || p[1] == '-');
}

} // namespace

std::string Utf8ToSingleByte(const std::string& text)
{
    if (!HasHighByte(text.data(), text.size()))
        return text;
    std::string out;
    out.reserve(text.size());
    AppendSingleByte(text.data(), text.size(), out);
    return out;
}

long long ParseInteger(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (*p++ == '-');

    unsigned long long magnitude = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2])) {
        magnitude = ReadDigits(p + 2, 16);
    } else if ((p[0] == 'x' || p[0] == 'X') && IsHexDigit(p[1])) {
        magnitude = ReadDigits(p + 1, 16);
    } else if (StartsWith(p, "16#")) {
        magnitude = ReadDigits(p + 3, 16);
    } else if (StartsWith(p, "10#")) {
        magnitude = ReadDigits(p + 3, 10);
    } else if (StartsWith(p, "2#")) {
        magnitude = ReadDigits(p + 2, 2);
    } else if (p[0] == 'b' || p[0] == 'B') {
        magnitude = ReadDigits(p + 1, 2);
    } else if ((p[0] == '\'' || p[0] == '"') && p[1] != '\0') {
        magnitude = static_cast<unsigned char>(p[1]);
    } else if (HasSignedExponent(p)) {
        const double value = std::strtod(p, nullptr);
        if (!(value < 9.3e18)) // also NaN
            magnitude = ULLONG_MAX;
        else
            magnitude = static_cast<unsigned long long>(std::trunc(value));
    } else {
        magnitude = ReadDigits(p, 10);
    }

    const unsigned long long positiveLimit = static_cast<unsigned long long>(LLONG_MAX);
    if (negative)
        return magnitude > positiveLimit ? LLONG_MIN : -static_cast<long long>(magnitude);
    return magnitude > positiveLimit ? LLONG_MAX : static_cast<long long>(magnitude);
}

const std::string& LastParseDiagnostic()
{
    return g_LastDiagnostic;
}

const std::string& LastParseReason()
{
    return g_LastReason;
}

void SetParseDiagnostic(const std::string& path, const std::string& what)
{
    NoteFailure(false, path, what);
}

CMetaInfoParser* CMetaInfoParser::Instance()
{
    static CMetaInfoParser instance;
    return &instance;
}

bool CMetaInfoParser::ParseFileOrPackage(const std::string& path, IPersistXML& target,
                                         unsigned int packageType)
{
    CPackageHeader header;
    if (!ReadPackageHeader(path, packageType, header))
        return ParseFile(path, target, false);
    std::string text;
    if (!ReadPackageText(path, header, text))
        return false;
    return ParseText(text, target);
}

bool CMetaInfoParser::ParseFile(const std::string& path, IPersistXML& target, bool quiet)
{
    return ParseFileCore(path, target, quiet);
}

bool CMetaInfoParser::ParseCrcFileOrPackage(const std::string& path, IPersistXML& target,
                                            unsigned int packageType)
{
    CPackageHeader header;
    if (!ReadPackageHeader(path, packageType, header))
        return ParseCrcFile(path, target);
    std::string text;
    if (!ReadPackageText(path, header, text))
        return false;
    return ParseCrcText(text, target);
}

bool CMetaInfoParser::ParseCrcFile(const std::string& path, IPersistXML& target)
{
    std::string text;
    if (!Detail::ReadRegularFile(path, text, kMaxPackageTextBytes))
        return false;
    return ParseCrcText(text, target);
}

bool CMetaInfoParser::ParseText(const std::string& text, IPersistXML& target)
{
    return ParseTextCore(text.data(), text.size(), target, false);
}

bool CMetaInfoParser::WriteFile(const std::string& path, const IPersistXML& object)
{
    std::string text;
    CWriter writer(text);
    writer.WriteHeader();
    object.Write(writer);
    return WriteFileIfChanged(path, text, false);
}

bool CMetaInfoParser::WriteText(std::string& text, const IPersistXML& object)
{
    std::string out;
    CWriter writer(out);
    object.Write(writer);
    text = std::move(out);
    return true;
}

bool CMetaInfoParser::WriteStream(std::ostream& stream, const IPersistXML& object)
{
    std::string out;
    CWriter writer(out);
    object.Write(writer);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    return stream.good();
}

} // namespace Veltrano::Persistence
