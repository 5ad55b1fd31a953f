#include "persistence/PersistXML.h"

#include "common/PropertyContainer.h"

namespace Veltrano::Persistence {

void ReadProperties(Common::IPropertyContainer& container, const CXmlElement& element)
{
    const int count = container.GetCount();
    std::string value;
    for (int i = 0; i < count; ++i) {
        const int id = container.GetIdAt(i);
        int flags = 0;
        if (!container.GetFlags(id, flags))
            flags = 0;
        if ((flags & Common::PROP_PERSISTENT) == 0 || (flags & Common::PROP_NOT_LOADED) != 0)
            continue;
        const Common::IProperty* property = container.GetProperty(id);
        if (property == nullptr || !element.FindAttribute(property->GetKey(), value))
            continue;
        // A value that does not convert leaves the member as it was.
        static_cast<void>(container.SetValueText(id, value));
    }
}

bool WriteProperties(const Common::IPropertyContainer& container, CXmlElement& element)
{
    bool added = false;
    const int count = container.GetCount();
    for (int i = 0; i < count; ++i) {
        const int id = container.GetIdAt(i);
        int flags = 0;
        if (!container.GetFlags(id, flags) || (flags & Common::PROP_PERSISTENT) == 0)
            continue;
        const Common::IProperty* property = container.GetProperty(id);
        if (property == nullptr)
            continue;
        const Common::CAny& defaultValue = property->GetDefault();
        if (!defaultValue.Empty()) {
            Common::CAny current;
            if (container.GetValue(id, current) && current == defaultValue)
                continue;
        }
        std::string text;
        if (!container.GetValueText(id, text) || text.empty())
            continue;
        element.AddAttribute(property->GetKey(), std::move(text));
        added = true;
    }
    return added;
}

} // namespace Veltrano::Persistence
