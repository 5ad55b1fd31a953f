#pragma once
// The application object: start-up, the program's directories, the per-user
// settings and the Enter-key filter that feeds the main window.

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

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

class CTorvanaApp : public QApplication
{
    Q_OBJECT

public:
    CTorvanaApp(int& argc, char** argv);
    ~CTorvanaApp() override;

    // The start routine; returns the process exit code: 0 after the main
    // window closed, non-zero when the motor or language data is missing.
    int InitInstance();

    // The directory of the program file, with a trailing separator.
    static QString ProgramDirectory();
    // The program file's name without extension.
    static QString ProgramName();
    // Where the motor files and the language files live.
    static std::string MotorDirectory();
    static std::string LanguageDirectory();
    // The program's icon, for the application and its windows.
    static QIcon ProgramIcon();

private:
    CEnterKeyFilter m_enterFilter;
    QIcon m_icon;
};

} // namespace Veltrano::Torvana
