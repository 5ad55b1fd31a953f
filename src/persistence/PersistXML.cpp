#include "persistence/PersistXML.h"

#include "common/PropertyContainer.h"

namespace Veltrano::Persistence {

namespace {
thread_local CUnreadValueLog* t_UnreadValueLog = nullptr;
}

CUnreadValueLog::CUnreadValueLog() : m_Previous(t_UnreadValueLog)
{
    t_UnreadValueLog = this;
}

CUnreadValueLog::~CUnreadValueLog()
{
    t_UnreadValueLog = m_Previous;
}

CUnreadValueLog* CUnreadValueLog::Current()
{
    return t_UnreadValueLog;
}

void ReadProperties(Common::IPropertyContainer& container, const CXmlElement& element)
{
    CUnreadValueLog* log = CUnreadValueLog::Current();
    const int ordinal = log != nullptr ? log->CountElement(element.GetName()) : 0;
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
        if (!container.SetValueText(id, value) && log != nullptr) {
            CUnreadValue unread{element.GetName(), ordinal, property->GetKey(), value, {}};
            static_cast<void>(container.GetValueText(id, unread.ValueKept));
            log->Add(std::move(unread));
        }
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
