// Pictures of the dialogs for the documentation that the X-server run of
// scripts/screenshots does not open by mouse and keyboard: the trapezoidal
// move, the default values and the about box, each in English and German,
// with the conveyor example open, drawn on the offscreen platform into the
// directory TORVANA_SCREENSHOT_DIR names. A tool that scripts/screenshots
// runs, not a test: it checks nothing, and CTest does not know it.

#include "WindowTestSupport.h"
#include "app/AboutDlg.h"
#include "app/TorvanaApp.h"
#include "dialogs/DlgDefaultVariables.h"
#include "dialogs/DlgTrapez.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"

#include <QDir>
#include <QtTest>

using namespace Veltrano::Torvana;

class WindowPictures : public QObject, private Test::CFirstStartWindowFixture
{
    Q_OBJECT

private:
    QString m_directory;
    CAppSettingsStore m_settingsStore;

    void Save(QWidget& widget, const char* name, const QString& language)
    {
        QTest::qWait(100);
        const QString path =
            QStringLiteral("%1/%2-%3.png").arg(m_directory, QLatin1String(name), language);
        QVERIFY2(widget.grab().save(path), qPrintable(path));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_directory = qEnvironmentVariable("TORVANA_SCREENSHOT_DIR");
        QVERIFY2(!m_directory.isEmpty(), "TORVANA_SCREENSHOT_DIR names no directory");
        QVERIFY(QDir().mkpath(m_directory));
        QVERIFY(SetUpConfiguration());
        QVERIFY(OpenWindow());
        m_window->resize(1366, 728);
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
    }
    void cleanupTestCase() { CloseWindow(); }

    void dialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << ID_LANGUAGE_FIRST << QStringLiteral("en");
        QTest::newRow("German") << ID_LANGUAGE_SECOND << QStringLiteral("de");
    }
    void dialogs()
    {
        QFETCH(int, command);
        QFETCH(QString, language);
        m_window->MenuAction(command)->trigger();
        {
            // A move as the conveyor example's first phases make it; opened
            // directly, as the window would first ask to replace the cycle.
            CDlgTrapez dialog(m_window->Model().Calculation, m_window->Model().Phases, 0,
                              TrapezValues{}, m_window.get());
            dialog.show();
            Test::TypeIntoTrapez(&dialog, IDC_TRAPEZ_MAX_SPEED, QStringLiteral("0.4"));
            Test::TypeIntoTrapez(&dialog, IDC_TRAPEZ_DISTANCE, QStringLiteral("152"));
            Test::TypeIntoTrapez(&dialog, IDC_TRAPEZ_ACCELERATION, QStringLiteral("5"));
            Test::TypeIntoTrapez(&dialog, IDC_TRAPEZ_REST_TIME, QStringLiteral("250"));
            Save(dialog, "trapez-dialog", language);
        }
        {
            CDlgDefaultVariables dialog(m_window->Model().Calculation, m_settingsStore,
                                        m_window.get());
            dialog.show();
            Save(dialog, "default-variables", language);
        }
        {
            CAboutDlg dialog(QStringLiteral("Torvana"), CTorvanaApp::VersionLine(), m_window.get());
            dialog.show();
            Save(dialog, "about", language);
        }
    }
};

QTEST_MAIN(WindowPictures)
#include "WindowPictures.moc"
