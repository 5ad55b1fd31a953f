// The application object started from a desktop whose locale writes numbers
// with a decimal comma.

#include "app/TorvanaApp.h"

#include <QtTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace Veltrano::Torvana;

namespace {

// An installed locale with a decimal comma, or nullptr.
const char* FindCommaLocale()
{
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "nl_NL.UTF-8", "es_ES.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
            found = name;
            break;
        }
    }
    std::setlocale(LC_NUMERIC, "C");
    return found;
}

} // namespace

class AppLocaleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersKeepDecimalPoint()
    {
        const char* comma = FindCommaLocale();
        if (!comma)
            QSKIP("no locale with a decimal comma installed");
        qputenv("LC_ALL", comma);
        int argc = 1;
        char program[] = "Torvana";
        char* argv[] = {program, nullptr};
        CTorvanaApp app(argc, argv);

        char text[16];
        std::snprintf(text, sizeof text, "%.3f", 8.472);
        QCOMPARE(QByteArray(text), QByteArray("8.472"));
        // The defaults of the settings are read with atof.
        QCOMPARE(std::atof("0.3"), 0.3);
        // Only the numbers are pinned; the rest of the user's locale stays.
        QCOMPARE(QByteArray(std::setlocale(LC_CTYPE, nullptr)), QByteArray(comma));
    }
};

QTEST_APPLESS_MAIN(AppLocaleTest)
#include "AppLocaleTest.moc"
