#pragma once
// The one entry point for reading XML files into objects and writing objects
// to XML files. Reading is SAX-style over expat with ISO-8859-1 as the
// default encoding; text reaches the objects as single-byte Latin-1.

#include "persistence/PersistXML.h"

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

} // namespace Veltrano::Persistence
