#pragma once
// The application object: start-up, the program's directories, the per-user
// settings and the Enter-key filter that feeds the main window.

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "dialogs/SettingsStore.h"

#include <optional>
#include <string>

namespace Veltrano::Torvana {

class CTorvanaDlg;

// The per-user settings: one section "Settings" of string values.
class CAppSettings
{
public:
    static QString Read(const QString& name);
    static void Write(const QString& name, const QString& value);
};

// The same settings for the windows and collaborators that take the store as
// an interface; values are UTF-8.
class CAppSettingsStore final : public ISettingsStore
{
public:
    std::string Read(const std::string& name) const override;
    void Write(const std::string& name, const std::string& value) override;
};

// Posts the Enter message to the main window for Enter in an edit field. It
// only ever posts: the field handles the key first, and the window hears of it
// afterwards.
class CEnterKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit CEnterKeyFilter(QObject* parent = nullptr) : QObject(parent) {}
    void SetTarget(QWidget* mainWindow) { m_target = mainWindow; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_target;
};

class CGearboxCatalogue;
class IMotorManager;
class IStringManager;

class CTorvanaApp : public QApplication
{
    Q_OBJECT

public:
    CTorvanaApp(int& argc, char** argv);
    ~CTorvanaApp() override;

    // The start routine; returns the process exit code: 0 after the main
    // window closed, non-zero when the motor or language data is missing.
    // project, when not empty, is opened after start-up as Open opens it.
    int InitInstance(const QString& project = QString());
    // Parses the command line before any window system is needed; returns an
    // exit code when the program is done (--help, --version, a bad option),
    // else nothing, with the project to open as an absolute path or "".
    // exportPdf, when given, receives the file of --export-pdf ("" without).
    static std::optional<int> ParseCommandLine(int argc, char** argv, QString& project,
                                               QString* exportPdf = nullptr);
    // Without showing a window: opens project and writes its sizing report to
    // pdf in the language of the settings. 0 when written; messages go to
    // standard error.
    int ExportReport(const QString& project, const QString& pdf);
    // What the start has to tell about the data it read, in the current
    // language: a catalogue without a usable motor (naming motorDirectory),
    // and every motor or language file left out, one "File:'path': reason"
    // line each. "" when all is well.
    // The gearbox files left out are named too when gearboxes are given.
    static QString DataNotice(const IMotorManager& motors, const IStringManager& strings,
                              const std::string& motorDirectory,
                              const CGearboxCatalogue* gearboxes = nullptr);

    // The directory of the program file, with a trailing separator.
    static QString ProgramDirectory();
    // The program file's name without extension.
    static QString ProgramName();
    // Where the motor files and the language files live.
    static std::string MotorDirectory();
    // The gearbox catalogue; without it the program runs, without a catalogue
    // to choose gearboxes from.
    static std::string GearboxDirectory();
    static std::string DriveDirectory();
    // The drive catalogue, read afresh.
    static void LoadDrives();
    static std::string LanguageDirectory();
    // The shipped data: share/torvana/config beside bin/ once installed,
    // config/ beside bin/ in the build tree. With a trailing separator.
    static QString DataDirectory();
    // The help and change-history files, found like the data.
    static QString HelpDirectory();
    // The program's version and build, and the about box's version line.
    static QString Version();
    static QString Build();
    static QString VersionLine();
    // The program's icon, for the application and its windows.
    static QIcon ProgramIcon();

private:
    CEnterKeyFilter m_enterFilter;
    QIcon m_icon;
};

} // namespace Veltrano::Torvana
