#pragma once
// What the window tests share: the shipped configuration with a settings
// store of the test's own, and the main window as a first start opens it.

#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/DriveCatalogue.h"
#include "catalogue/MotorManager.h"
#include "controls/EditNegativeNumbers.h"
#include "dialogs/DlgTrapez.h"
#include "localisation/StringManager.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace Veltrano::Torvana::Test {

// The settings go to the directory given; the shipped motors, drives and
// languages are loaded.
inline bool LoadShippedConfiguration(const QTemporaryDir& settings)
{
    if (!settings.isValid())
        return false;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien") &&
           CDriveCatalogue::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Reglerdateien") &&
           IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen");
}

// The main window from an empty settings store, as on a first start, shown
// and active, with Enter handled as the application handles it; null when it
// did not become active.
inline std::unique_ptr<CTorvanaDlg> OpenFirstStartWindow(CEnterKeyFilter& enterFilter)
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
              CTorvanaApp::ProgramName())
        .clear();
    auto window = std::make_unique<CTorvanaDlg>();
    enterFilter.SetTarget(window.get());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// A number as the window shows it, with a point for a decimal comma: a
// first-start window shows German, and the figures of the tests are written
// with points.
inline QString WithPoint(QString shown)
{
    return shown.replace(QLatin1Char(','), QLatin1Char('.'));
}

// Types into a field of the trapezoid dialog and finishes with Enter.
inline void TypeIntoTrapez(CDlgTrapez* dialog, int id, const QString& text)
{
    CEditNegativeNumbers* field = dialog->Field(id);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// For a test class whose every test starts from a first-start window: the
// settings store, the window and its Enter handling, set up and taken down
// by the test class's initTestCase, init and cleanup.
class CFirstStartWindowFixture
{
protected:
    bool SetUpConfiguration()
    {
        if (!LoadShippedConfiguration(m_settings))
            return false;
        qApp->installEventFilter(&m_enterFilter);
        return true;
    }
    bool OpenWindow()
    {
        m_window = OpenFirstStartWindow(m_enterFilter);
        return m_window != nullptr;
    }
    void CloseWindow()
    {
        m_enterFilter.SetTarget(nullptr);
        m_window.reset();
    }

    // A project into the window as the Open command brings it.
    void LoadProject(const char* path)
    {
        QVERIFY(m_window->OpenProjectFile(path));
        QCoreApplication::processEvents();
        QCOMPARE(m_window->PhaseCount(), int(m_window->Model().Phases.size()));
    }

    QTemporaryDir m_settings;
    std::unique_ptr<CTorvanaDlg> m_window;
    CEnterKeyFilter m_enterFilter;
};

} // namespace Veltrano::Torvana::Test
