/*
 * Copies persistent properties between a property container and an element's attributes, both ways
 * in the container's index order. ReadProperties sets each value from the attribute of the same
 * key and, while a CUnreadValueLog lives on the thread, reports to the innermost one each text
 * that did not convert or that a number only partly took. WriteProperties leaves out values equal
 * to a non-empty default and empty texts. Logs chain through m_Previous, so they must end in
 * reverse order of their creation.
 */
#include "persistence/PersistXML.h"

#include "common/PropertyContainer.h"

#include <algorithm>
#include <typeinfo>

namespace Veltrano::Persistence {

namespace {
// Innermost log of this thread; each log keeps the one it hides.
thread_local CUnreadValueLog* t_UnreadValueLog = nullptr;

bool IsNumberType(const Common::CAny& value)
{
    const std::type_info& type = value.Type();
    return type == typeid(float) || type == typeid(double) || type == typeid(int) ||
           type == typeid(unsigned int);
}

// Blanks, a sign, digits with one point, an exponent, blanks: nothing else.
// The reader takes the longest leading number of a text ("0,25" reads as 0);
// such a text is worth telling the user about.
bool IsWholeNumber(const std::string& text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto digits = [&] {
        const std::size_t start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // What the writer writes for values that are not finite, in any case.
    const std::string rest = text.substr(i);
    // Compares case-blind and only against the whole rest, so "-NaN" and "Inf" pass but "infinity"
    // does not.
    for (const char* word : {"inf", "nan"}) {
        if (rest.size() == 3 && std::equal(rest.begin(), rest.end(), word, [](char a, char b) {
                return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
            }))
            return true;
    }
    std::size_t mantissa = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A lone "." or an empty text has no digits and fails here.
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    while (i < n && text[i] == ' ')
        ++i;
    // Only a text consumed to its end passes: for "0,25" the digits stop at ',', i is 1 of 4, so
    // false.
    return i == n;
}
} // namespace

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
    // Counted once per element, failures or not, so the first "Motor" read is 1 and the next 2,
    // matching the file's order.
    const int ordinal = log != nullptr ? log->CountElement(element.GetName()) : 0;
    const int count = container.GetCount();
    std::string value;
    for (int i = 0; i < count; ++i) {
        const int id = container.GetIdAt(i);
        int flags = 0;
        // A failed flag lookup counts as not persistent, so the property is skipped.
        if (!container.GetFlags(id, flags))
            flags = 0;
        if ((flags & Common::PROP_PERSISTENT) == 0 || (flags & Common::PROP_NOT_LOADED) != 0)
            continue;
        const Common::IProperty* property = container.GetProperty(id);
        if (property == nullptr || !element.FindAttribute(property->GetKey(), value))
            continue;
        // A value that does not convert leaves the member as it was.
        const bool read = container.SetValueText(id, value);
        if (log == nullptr)
            continue;
        // The text is looked at first: fetching the value costs an allocation,
        // and nearly every text is a whole number.
        Common::CAny current;
        // Catches texts the number reader took only in part, e.g. "0,25" into a double: read is
        // true, the member holds 0, and it is logged.
        const bool partly = read && !IsWholeNumber(value) && container.GetValue(id, current) &&
                            IsNumberType(current);
        if (!read || partly) {
            CUnreadValue unread{element.GetName(), ordinal, property->GetKey(), value, {}};
            // An empty ValueKept remains when the member cannot be shown as text.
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
        // With no default every property is written; one equal to its default is left out and so,
        // read back, keeps whatever the member already holds.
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
