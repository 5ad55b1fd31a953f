#pragma once
// A value of one of a fixed set of types behind one interface, with a text
// form of every value. The text forms are those of the classic C locale with
// default stream settings; they are what project files store, so they must not
// drift (six significant digits for floats, plain decimal integers).

#include <string>
#include <typeinfo>
#include <utility>

namespace Veltrano::Common {

class CAny;

// Optional per-property replacement of the default text conversion.
class IValueConverter
{
public:
    virtual ~IValueConverter() = default;
    virtual bool ToText(const CAny& value, std::string& text) const = 0;
    virtual bool FromText(const std::string& text, CAny& value) const = 0;
};

class CAny
{
public:
    class IPlaceholder
    {
    public:
        virtual ~IPlaceholder() = default;
        virtual const std::type_info& Type() const = 0;
        virtual IPlaceholder* Clone() const = 0;
        // Appends the text form of the value.
        virtual void Write(std::string& out) const = 0;
        // Reads the value from the start of the text; false when nothing of the
        // type could be read (the value may then be changed).
        virtual bool Read(const std::string& in) = 0;
        virtual bool Equals(const CAny& other) const = 0;
    };

    template <typename T> class CHolder final : public IPlaceholder
    {
    public:
        explicit CHolder(const T& value) : m_Value(value) {}
        const std::type_info& Type() const override { return typeid(T); }
        IPlaceholder* Clone() const override { return new CHolder(m_Value); }
        void Write(std::string& out) const override;
        bool Read(const std::string& in) override;
        bool Equals(const CAny& other) const override;

        T m_Value;
    };

    CAny() = default;
    CAny(char v) : m_Holder(Make(v)) {}
    CAny(unsigned char v) : m_Holder(Make(v)) {}
    CAny(short v) : m_Holder(Make(v)) {}
    CAny(unsigned short v) : m_Holder(Make(v)) {}
    CAny(int v) : m_Holder(Make(v)) {}
    CAny(unsigned int v) : m_Holder(Make(v)) {}
    CAny(long v) : m_Holder(Make(v)) {}
    CAny(unsigned long v) : m_Holder(Make(v)) {}
    CAny(float v) : m_Holder(Make(v)) {}
    CAny(const std::string& v) : m_Holder(Make(v)) {}
    CAny(const char* v) : m_Holder(Make(std::string(v))) {}

    CAny(const CAny& other) : m_Holder(other.m_Holder ? other.m_Holder->Clone() : nullptr) {}
    CAny(CAny&& other) noexcept : m_Holder(std::exchange(other.m_Holder, nullptr)) {}
    CAny& operator=(const CAny& other)
    {
        CAny copy(other);
        Swap(copy);
        return *this;
    }
    CAny& operator=(CAny&& other) noexcept
    {
        CAny moved(std::move(other));
        Swap(moved);
        return *this;
    }
    virtual ~CAny() { delete m_Holder; }

    bool Empty() const { return m_Holder == nullptr; }
    const std::type_info& Type() const { return m_Holder ? m_Holder->Type() : typeid(void); }
    CAny& Swap(CAny& other) noexcept
    {
        std::swap(m_Holder, other.m_Holder);
        return *this;
    }

    IPlaceholder* Holder() const { return m_Holder; }

    friend bool operator==(const CAny& a, const CAny& b)
    {
        if (a.Empty() || b.Empty())
            return a.Empty() && b.Empty();
        if (a.Type() != b.Type())
            return false;
        return a.m_Holder->Equals(b);
    }

private:
    template <typename T> static IPlaceholder* Make(const T& value) noexcept
    {
        try {
            return new CHolder<T>(value);
        } catch (...) {
            return nullptr;
        }
    }

    IPlaceholder* m_Holder = nullptr;
};

// Pointer to the held T, or null when the pointer is null or the held type is
// not exactly T.
template <typename T> T* AnyCast(CAny* any)
{
    if (any == nullptr || any->Empty() || any->Type() != typeid(T))
        return nullptr;
    return &static_cast<CAny::CHolder<T>*>(any->Holder())->m_Value;
}

template <typename T> const T* AnyCast(const CAny* any)
{
    return AnyCast<T>(const_cast<CAny*>(any));
}

template <typename T> bool CAny::CHolder<T>::Equals(const CAny& other) const
{
    const T* v = AnyCast<T>(&other);
    return v != nullptr && *v == m_Value;
}

// The conversions of every held type live in Any.cpp.
template <> void CAny::CHolder<char>::Write(std::string& out) const;
template <> bool CAny::CHolder<char>::Read(const std::string& in);
template <> void CAny::CHolder<unsigned char>::Write(std::string& out) const;
template <> bool CAny::CHolder<unsigned char>::Read(const std::string& in);
template <> void CAny::CHolder<short>::Write(std::string& out) const;
template <> bool CAny::CHolder<short>::Read(const std::string& in);
template <> void CAny::CHolder<unsigned short>::Write(std::string& out) const;
template <> bool CAny::CHolder<unsigned short>::Read(const std::string& in);
template <> void CAny::CHolder<int>::Write(std::string& out) const;
template <> bool CAny::CHolder<int>::Read(const std::string& in);
template <> void CAny::CHolder<unsigned int>::Write(std::string& out) const;
template <> bool CAny::CHolder<unsigned int>::Read(const std::string& in);
template <> void CAny::CHolder<long>::Write(std::string& out) const;
template <> bool CAny::CHolder<long>::Read(const std::string& in);
template <> void CAny::CHolder<unsigned long>::Write(std::string& out) const;
template <> bool CAny::CHolder<unsigned long>::Read(const std::string& in);
template <> void CAny::CHolder<float>::Write(std::string& out) const;
template <> bool CAny::CHolder<float>::Read(const std::string& in);
template <> void CAny::CHolder<std::string>::Write(std::string& out) const;
template <> bool CAny::CHolder<std::string>::Read(const std::string& in);

bool AnyToText(std::string& text, const CAny& value, const IValueConverter* converter);
bool AnyFromText(CAny& value, const std::string& text, const IValueConverter* converter);

// The text form of a float as project files hold it ("%g": 6 significant digits).
std::string FloatToText(float value);
// The float read back from that text, as a float member is read from a file;
// the value itself should the text not read back.
float FloatAsWritten(float value);

} // namespace Veltrano::Common
