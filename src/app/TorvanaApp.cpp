#include "app/TorvanaApp.h"

#include "app/TorvanaDlg.h"
#include "app/WindowTextService.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/Messages.h"
#include "localisation/StringManager.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextEdit>

#include <clocale>
#include <memory>

namespace Veltrano::Torvana {

namespace {

// Enter in these fields belongs to their own dialogs: the comment takes line
// breaks, the trapezoid dialog evaluates its fields itself.
bool IgnoresEnter(int controlId)
{
    switch (controlId) {
    case IDC_COMMENT:
    case IDC_TRAPEZ_ACCEL_TIME:
    case IDC_TRAPEZ_MOTION_TIME:
    case IDC_TRAPEZ_REST_TIME:
    case IDC_TRAPEZ_DISTANCE:
    case IDC_TRAPEZ_ACCELERATION:
    case IDC_TRAPEZ_MAX_SPEED:
        return true;
    default:
        return false;
    }
}

bool IsEditField(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QPlainTextEdit*>(object) ||
           qobject_cast<const QTextEdit*>(object);
}

QIcon LoadProgramIcon()
{
    return QIcon(QStringLiteral(":/icons/torvana-256.png"));
}

void ShowStartFailure(unsigned textId)
{
    // No language is loaded yet at this point, so the text is the fallback.
    QMessageBox box(QMessageBox::Warning, CTorvanaApp::ProgramName(),
                    CWindowTextService::WindowText(textId), QMessageBox::Ok);
    box.exec();
}

} // namespace

QString CAppSettings::Read(const QString& name)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
                       CTorvanaApp::ProgramName());
    settings.beginGroup(QStringLiteral("Settings"));
    return settings.value(name).toString();
}

void CAppSettings::Write(const QString& name, const QString& value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
                       CTorvanaApp::ProgramName());
    settings.beginGroup(QStringLiteral("Settings"));
    settings.setValue(name, value);
}

bool CEnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_target) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && IsEditField(watched)) {
            auto* field = static_cast<QWidget*>(watched);
            if (!IgnoresEnter(ControlId(field)))
                QCoreApplication::postEvent(
                    m_target.data(), new CTorvanaMessage(WM_TORVANA_EDIT_ENTER,
                                                         reinterpret_cast<qintptr>(field), 0));
        }
    }
    return false;
}

CTorvanaApp::CTorvanaApp(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has just adopted the locale of the environment. The core reads and
    // writes numbers with the C library and always means a decimal point, as
    // the project files and the language files do.
    std::setlocale(LC_NUMERIC, "C");
    setOrganizationName(QStringLiteral("Veltrano"));
    setApplicationName(ProgramName());
    m_icon = LoadProgramIcon();
    setWindowIcon(m_icon);
    installEventFilter(&m_enterFilter);
}

CTorvanaApp::~CTorvanaApp()
{
    removeEventFilter(&m_enterFilter);
}

QString CTorvanaApp::ProgramDirectory()
{
    static const QString directory = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return directory;
}

QString CTorvanaApp::ProgramName()
{
    static const QString name =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name;
}

QIcon CTorvanaApp::ProgramIcon()
{
    // Decoding the picture is a noticeable part of the start; the application
    // object decodes it once and its windows share that copy.
    if (auto* app = qobject_cast<CTorvanaApp*>(QCoreApplication::instance()))
        return app->m_icon;
    return LoadProgramIcon();
}

std::string CTorvanaApp::MotorDirectory()
{
    return QFile::encodeName(ProgramDirectory() + QStringLiteral("../config/ZEL-Motorendateien"))
        .toStdString();
}

std::string CTorvanaApp::LanguageDirectory()
{
    return QFile::encodeName(ProgramDirectory() + QStringLiteral("../config/Sprachen"))
        .toStdString();
}

int CTorvanaApp::InitInstance()
{
    // The catalogue loads first; a message it causes finds no language yet.
    if (!IMotorManager::Instance()->Load(MotorDirectory())) {
        ShowStartFailure(IDS_MOTOR_DIRECTORY_MISSING);
        return 1;
    }
    if (!IStringManager::Instance()->Load(LanguageDirectory())) {
        ShowStartFailure(IDS_LANGUAGE_DIRECTORY_MISSING);
        return 2;
    }
    auto window = std::make_unique<CTorvanaDlg>();
    m_enterFilter.SetTarget(window.get());
    window->show();
    const int result = exec();
    m_enterFilter.SetTarget(nullptr);
    return result;
}

} // namespace Veltrano::Torvana
