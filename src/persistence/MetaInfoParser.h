#pragma once
// The one entry point for reading XML files into objects and writing objects
// to XML files. Reading is SAX-style over expat with ISO-8859-1 as the
// default encoding; text reaches the objects as single-byte Latin-1.

#include "persistence/PersistXML.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace Veltrano::Persistence {

class IMetaInfoParser
{
public:
    virtual ~IMetaInfoParser() = default;
    virtual bool ParseFileOrPackage(const std::string& path, IPersistXML& target,
                                    unsigned int packageType) = 0;
    virtual bool ParseFile(const std::string& path, IPersistXML& target, bool quiet) = 0;
    virtual bool ParseCrcFileOrPackage(const std::string& path, IPersistXML& target,
                                       unsigned int packageType) = 0;
    virtual bool ParseCrcFile(const std::string& path, IPersistXML& target) = 0;
    virtual bool ParseText(const std::string& text, IPersistXML& target) = 0;
    virtual bool WriteFile(const std::string& path, const IPersistXML& object) = 0;
    virtual bool WriteText(std::string& text, const IPersistXML& object) = 0;
    virtual bool WriteStream(std::ostream& stream, const IPersistXML& object) = 0;
};

class CMetaInfoParser final : public IMetaInfoParser
{
public:
    static CMetaInfoParser* Instance();

    bool ParseFileOrPackage(const std::string& path, IPersistXML& target,
                            unsigned int packageType) override;
    bool ParseFile(const std::string& path, IPersistXML& target, bool quiet) override;
    bool ParseCrcFileOrPackage(const std::string& path, IPersistXML& target,
                               unsigned int packageType) override;
    bool ParseCrcFile(const std::string& path, IPersistXML& target) override;
    bool ParseText(const std::string& text, IPersistXML& target) override;
    bool WriteFile(const std::string& path, const IPersistXML& object) override;
    bool WriteText(std::string& text, const IPersistXML& object) override;
    bool WriteStream(std::ostream& stream, const IPersistXML& object) override;
};

// Code points below 256 become their byte, others "?", malformed sequences 0x80.
std::string Utf8ToSingleByte(const std::string& text);

// Reads the integer literal in front of CRC-prefixed text: after spaces and
// tabs and an optional sign, "0x"/"x" or "16#" hexadecimal, "2#"/"b" binary,
// "10#" decimal, a quoted character, a number with "e+"/"e-" (truncated), or
// else a plain decimal integer. Out-of-range values clamp.
long long ParseInteger(const std::string& text);

// A package header states the length of the text it holds; a larger stated
// length is refused rather than allocated.
inline constexpr std::size_t kMaxPackageTextBytes = std::size_t{256} << 20;

// The diagnostic of the last failed parse on this thread ("File:'path': what"),
// composed only by parses that are not quiet; empty after a success.
const std::string& LastParseDiagnostic();
// The "what" of that diagnostic alone, for a caller that names the file in
// its own way.
const std::string& LastParseReason();
// Sets the diagnostic for a file that parsed but that the caller cannot use,
// so that it is told as a parse failure would be.
void SetParseDiagnostic(const std::string& path, const std::string& what);

} // namespace Veltrano::Persistence
