#pragma once
// A desktop session may run with a numeric locale whose decimal separator is
// a comma (the Qt front end adopts it from the environment). This switches
// LC_NUMERIC to such a locale for one scope, if the system has one installed.

#include <clocale>
#include <string>

class CCommaLocale
{
public:
    CCommaLocale()
    {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = current != nullptr ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "fr_FR", "nl_NL.UTF-8", "es_ES.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                m_active = *std::localeconv()->decimal_point == ',';
                if (m_active)
                    return;
            }
        }
        std::setlocale(LC_NUMERIC, m_previous.c_str());
    }
    ~CCommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};
