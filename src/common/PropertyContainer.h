#pragma once
// Named, typed, enumerable access to the members of a record class. Each record
// class T derives from CPropertyContainer<T>; the class keeps one property
// table, built by the first object constructed, shared by all objects.

#include "common/Property.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Veltrano::Common {

class IPropertyContainer;

class IPropertyObserver
{
public:
    virtual ~IPropertyObserver() = default;
    virtual void OnContainerDestroyed(IPropertyContainer* container) = 0;
    virtual void OnContainerChanged(IPropertyContainer* container) = 0;
};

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
    virtual bool GetAuxValue(int id, CAny& out) const = 0;
    virtual void NotifyDestroyed() = 0;
    virtual void NotifyChanged() = 0;
    virtual void Attach(IPropertyObserver* observer) = 0;
    virtual void Detach(IPropertyObserver* observer) = 0;
};

template <typename T> class IAccessor
{
public:
    virtual ~IAccessor() = default;
    virtual CAny& Get(CAny& out, const T& object) const = 0;
    virtual bool GetAux(const T& object, CAny& out) const = 0;
    virtual bool Set(T& object, const CAny& value) const = 0;
    virtual IAccessor* Clone() const = 0;
};

template <typename T, typename V> class CAccessor final : public IAccessor<T>
{
public:
    using Getter = V (T::*)() const;
    using Setter = void (T::*)(V);
    using Aux = CAny (T::*)() const;

    CAccessor(Getter getter, Setter setter, Aux aux = nullptr)
        : m_Getter(getter), m_Setter(setter), m_Aux(aux)
    {}

    CAny& Get(CAny& out, const T& object) const override
    {
        out = CAny((object.*m_Getter)());
        return out;
    }
    bool GetAux(const T& object, CAny& out) const override
    {
        if (m_Aux == nullptr)
            return false;
        out = (object.*m_Aux)();
        return true;
    }
    bool Set(T& object, const CAny& value) const override
    {
        const V* v = AnyCast<V>(&value);
        if (v == nullptr || m_Setter == nullptr)
            return false;
        (object.*m_Setter)(*v);
        return true;
    }
    IAccessor<T>* Clone() const override { return new CAccessor(m_Getter, m_Setter, m_Aux); }

private:
    Getter m_Getter;
    Setter m_Setter;
    Aux m_Aux;
};

// The observer part, the same for every record class.
class CPropertyContainerBase : public IPropertyContainer
{
public:
    CPropertyContainerBase() = default;
    CPropertyContainerBase(const CPropertyContainerBase&) = default;
    CPropertyContainerBase& operator=(const CPropertyContainerBase&) = default;
    // A record moved within a container (a phase list growing or shifting)
    // takes its observers along instead of copying the set twice.
    CPropertyContainerBase(CPropertyContainerBase&&) noexcept = default;
    CPropertyContainerBase& operator=(CPropertyContainerBase&&) noexcept = default;
    ~CPropertyContainerBase() override { NotifyDestroyed(); }

    bool GetAuxValue(int, CAny&) const override { return false; }

    void NotifyDestroyed() override
    {
        IPropertyObserver* previous = nullptr;
        while (!m_Observers.empty()) {
            IPropertyObserver* first = *m_Observers.begin();
            // An observer that stays attached is told once; destruction goes on.
            if (first == previous)
                break;
            previous = first;
            first->OnContainerDestroyed(this);
        }
    }

    void NotifyChanged() override
    {
        const std::set<IPropertyObserver*> copy = m_Observers;
        for (IPropertyObserver* observer : copy)
            observer->OnContainerChanged(this);
    }

    void Attach(IPropertyObserver* observer) override { m_Observers.insert(observer); }
    void Detach(IPropertyObserver* observer) override { m_Observers.erase(observer); }

private:
    std::set<IPropertyObserver*> m_Observers;
};

template <typename T> class CPropertyContainer : public CPropertyContainerBase
{
public:
    struct CEntry
    {
        std::unique_ptr<IProperty> Property;
        std::unique_ptr<IAccessor<T>> Accessor;
    };
    using CPropertyMap = std::map<int, CEntry>;

    int GetCount() const override { return static_cast<int>(GetPropertyMap().size()); }

    int FindId(const std::string& key) const override
    {
        for (const auto& [id, entry] : GetPropertyMap())
            if (entry.Property && entry.Property->GetKey() == key)
                return id;
        return -1;
    }

    int GetIdAt(int index) const override
    {
        const CPropertyMap& map = GetPropertyMap();
        if (index < 0 || index >= static_cast<int>(map.size()))
            return -1;
        auto it = map.begin();
        std::advance(it, index);
        return it->first;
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

    bool GetAuxValue(int id, CAny& out) const override
    {
        const CEntry* entry = Find(id);
        if (entry == nullptr || !entry->Accessor)
            return false;
        return entry->Accessor->GetAux(Self(), out);
    }

    // Adds a property to the class's table; the table takes the accessor.
    static bool RegisterProperty(int id, const std::string& key, const std::string& displayName,
                                 const std::string& description, IAccessor<T>* accessor,
                                 int flags = PROP_STANDARD, int tag = 0,
                                 const IValueConverter* converter = nullptr)
    {
        std::unique_ptr<IAccessor<T>> owned(accessor);
        std::unique_ptr<IProperty> property(
            new CProperty(key, displayName, description, flags, tag, converter, nullptr));
        CPropertyMap& map = PropertyMap();
        if (map.count(id) != 0)
            return false;
        map.emplace(id, CEntry{std::move(property), std::move(owned)});
        return true;
    }

    // Convenience for the records' tables: a float, int, unsigned or text member
    // reached through its getter and setter.
    template <typename V> static bool Register(int id, const char* key, const char* displayName,
                                               const char* description, V (T::*getter)() const,
                                               void (T::*setter)(V))
    {
        return RegisterProperty(id, key, displayName, description,
                                new CAccessor<T, V>(getter, setter), PROP_STANDARD, 0, nullptr);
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
                PropertyMap().clear();
        });
        return result;
    }

protected:
    const CPropertyMap& GetPropertyMap() const { return PropertyMap(); }

private:
    static CPropertyMap& PropertyMap()
    {
        static CPropertyMap map;
        return map;
    }

    const CEntry* Find(int id) const
    {
        const CPropertyMap& map = PropertyMap();
        auto it = map.find(id);
        return it == map.end() ? nullptr : &it->second;
    }

    const T& Self() const { return static_cast<const T&>(*this); }
    T& Self() { return static_cast<T&>(*this); }
};

} // namespace Veltrano::Common
