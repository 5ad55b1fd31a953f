#pragma once
// The description of one property of a record class: its persistent key, the
// names shown to people, its flags and its optional converter and default.

#include "common/Any.h"

#include <string>

namespace Veltrano::Common {

enum : int
{
    PROP_PERSISTENT = 2,
    PROP_NOT_LOADED = 0x20000,
    // Every property of the records is registered with this flag word.
    PROP_STANDARD = 3,
};

class IProperty
{
public:
    virtual ~IProperty() = default;
    virtual const std::string& GetKey() const = 0;
    virtual const std::string& GetDisplayName() const = 0;
    virtual const std::string& GetDescription() const = 0;
    virtual int GetFlags() const = 0;
    virtual const IValueConverter* GetConverter() const = 0;
    virtual const CAny& GetDefault() const = 0;
};

class CProperty final : public IProperty
{
public:
    CProperty(std::string key, std::string displayName, std::string description, int flags,
              const IValueConverter* converter, const CAny* defaultValue)
        : m_Key(std::move(key)), m_DisplayName(std::move(displayName)),
          m_Description(std::move(description)), m_Flags(flags), m_Converter(converter),
          m_Default(defaultValue ? *defaultValue : CAny())
    {}

    const std::string& GetKey() const override { return m_Key; }
    const std::string& GetDisplayName() const override { return m_DisplayName; }
    const std::string& GetDescription() const override { return m_Description; }
    int GetFlags() const override { return m_Flags; }
    const IValueConverter* GetConverter() const override { return m_Converter; }
    const CAny& GetDefault() const override { return m_Default; }

private:
    std::string m_Key;
    std::string m_DisplayName;
    std::string m_Description;
    int m_Flags;
    const IValueConverter* m_Converter; // not owned
    CAny m_Default;
};

} // namespace Veltrano::Common
