#pragma once
// What the window tests share: the shipped configuration with a settings
// store of the test's own, and the main window as a first start opens it.

#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "localisation/StringManager.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace Veltrano::Torvana::Test {

// The settings go to the directory given; the shipped motors and languages
// are loaded.
inline bool LoadShippedConfiguration(const QTemporaryDir& settings)
{
    if (!settings.isValid())
        return false;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien") &&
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

} // namespace Veltrano::Torvana::Test
