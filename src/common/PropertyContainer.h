#pragma once
// Named, typed, enumerable access to the members of a record class. Each record
// class T derives from CPropertyContainer<T>; the class keeps one property
// table, built by the first object constructed, shared by all objects.

#include "common/Property.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Veltrano::Common {

class IPropertyContainer
{
public:
    virtual ~IPropertyContainer() = default;
    virtual int GetCount() const = 0;
    virtual int FindId(const std::string& key) const = 0;
    virtual int GetIdAt(int index) const = 0;
    virtual const IProperty* GetProperty(int id) const = 0;
    virtual bool GetValue(int id, CAny& out) const = 0;
    virtual bool GetValueText(int id, std::string& text) const = 0;
    virtual bool SetValue(int id, const CAny& value) = 0;
    virtual bool SetValueText(int id, const std::string& text) = 0;
    virtual bool GetFlags(int id, int& flags) const = 0;
};

template <typename T> class IAccessor
{
public:
    virtual ~IAccessor() = default;
    virtual CAny& Get(CAny& out, const T& object) const = 0;
    virtual bool Set(T& object, const CAny& value) const = 0;
};

template <typename T, typename V> class CAccessor final : public IAccessor<T>
{
public:
    using Getter = V (T::*)() const;
    using Setter = void (T::*)(V);

    CAccessor(Getter getter, Setter setter) : m_Getter(getter), m_Setter(setter) {}

    CAny& Get(CAny& out, const T& object) const override
    {
        out = CAny((object.*m_Getter)());
        return out;
    }
    bool Set(T& object, const CAny& value) const override
    {
        const V* v = AnyCast<V>(&value);
        if (v == nullptr || m_Setter == nullptr)
            return false;
        (object.*m_Setter)(*v);
        return true;
    }

private:
    Getter m_Getter;
    Setter m_Setter;
};

// The table lives in the class, not in the objects: a record object carries
// nothing of this machinery but its virtual table pointer, which matters for
// the phase lists of long cycles.
template <typename T> class CPropertyContainer : public IPropertyContainer
{
public:
    struct CEntry
    {
        int Id;
        std::unique_ptr<IProperty> Property;
        std::unique_ptr<IAccessor<T>> Accessor;
    };
    // In ascending id order, which is the order of enumeration; the readers
    // and writers walk it by index for every record, so an index must not
    // cost a walk.
    using CPropertyTable = std::vector<CEntry>;

    int GetCount() const override { return static_cast<int>(PropertyTable().size()); }

    int FindId(const std::string& key) const override
    {
        for (const CEntry& entry : PropertyTable())
            if (entry.Property && entry.Property->GetKey() == key)
                return entry.Id;
        return -1;
    }

    int GetIdAt(int index) const override
    {
        const CPropertyTable& table = PropertyTable();
        if (index < 0 || index >= static_cast<int>(table.size()))
            return -1;
        return table[static_cast<std::size_t>(index)].Id;
    }

    const IProperty* GetProperty(int id) const override
    {
        const CEntry* entry = Find(id);
        return entry ? entry->Property.get() : nullptr;
    }

    bool GetValue(int id, CAny& out) const override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Accessor)
            return false;
        entry->Accessor->Get(out, Self());
        return true;
    }

    bool GetValueText(int id, std::string& text) const override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Accessor)
            return false;
        CAny value;
        entry->Accessor->Get(value, Self());
        return AnyToText(text, value, entry->Property ? entry->Property->GetConverter() : nullptr);
    }

    bool SetValue(int id, const CAny& value) override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Accessor)
            return false;
        return entry->Accessor->Set(Self(), value);
    }

    bool SetValueText(int id, const std::string& text) override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Property || !entry->Accessor)
            return false;
        CAny current;
        entry->Accessor->Get(current, Self());
        if (!AnyFromText(current, text, entry->Property->GetConverter()))
            return false;
        return entry->Accessor->Set(Self(), current);
    }

    bool GetFlags(int id, int& flags) const override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Property)
            return false;
        flags = entry->Property->GetFlags();
        return true;
    }

    // Adds a property to the class's table; the table takes the accessor.
    // With a default value, the property is left out of a file while it
    // holds that value.
    static bool RegisterProperty(int id, const std::string& key, const std::string& displayName,
                                 const std::string& description, IAccessor<T>* accessor,
                                 int flags = PROP_STANDARD,
                                 const IValueConverter* converter = nullptr,
                                 const CAny* defaultValue = nullptr)
    {
        std::unique_ptr<IAccessor<T>> owned(accessor);
        std::unique_ptr<IProperty> property(
            new CProperty(key, displayName, description, flags, converter, defaultValue));
        CPropertyTable& table = PropertyTable();
        auto at = LowerBound(table, id);
        if (at != table.end() && at->Id == id)
            return false;
        table.insert(at, CEntry{id, std::move(property), std::move(owned)});
        return true;
    }

    // Convenience for the records' tables: a float, int, unsigned or text member
    // reached through its getter and setter.
    template <typename V> static bool Register(int id, const char* key, const char* displayName,
                                               const char* description, V (T::*getter)() const,
                                               void (T::*setter)(V))
    {
        return RegisterProperty(id, key, displayName, description,
                                new CAccessor<T, V>(getter, setter), PROP_STANDARD, nullptr);
    }

    // The same for a member that a file holds only when it is not
    // defaultValue: files written before the member existed stay as they are.
    template <typename V>
    static bool RegisterOptional(int id, const char* key, const char* displayName,
                                 const char* description, V (T::*getter)() const,
                                 void (T::*setter)(V), V defaultValue)
    {
        const CAny value(defaultValue);
        return RegisterProperty(id, key, displayName, description,
                                new CAccessor<T, V>(getter, setter), PROP_STANDARD, nullptr,
                                &value);
    }

    // Runs the class's table construction once per process; a failed
    // construction leaves the class without properties.
    template <typename Fill> static bool BuildPropertyTable(Fill&& fill)
    {
        static std::once_flag once;
        static bool result = false;
        std::call_once(once, [&] {
            result = fill();
            if (!result)
                PropertyTable().clear();
        });
        return result;
    }

private:
    static CPropertyTable& PropertyTable()
    {
        static CPropertyTable table;
        return table;
    }

    template <typename Table> static auto LowerBound(Table& table, int id)
    {
        return std::lower_bound(table.begin(), table.end(), id,
                                [](const CEntry& entry, int key) { return entry.Id < key; });
    }

    const CEntry* Find(int id) const
    {
        const CPropertyTable& table = PropertyTable();
        auto it = LowerBound(table, id);
        return it == table.end() || it->Id != id ? nullptr : &*it;
    }

    const T& Self() const { return static_cast<const T&>(*this); }
    T& Self() { return static_cast<T&>(*this); }
};

} // namespace Veltrano::Common
