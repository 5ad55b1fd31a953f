#include "app/TorvanaApp.h"

#include "app/Latin1Text.h"
#include "app/TorvanaDlg.h"
#include "catalogue/DriveCatalogue.h"
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorManager.h"
#include "common/ProgramVersion.h"
#include "controls/ControlId.h"
#include "controls/Messages.h"
#include "controls/WindowTextService.h"
#include "localisation/StringManager.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextEdit>

#include <algorithm>
#include <clocale>
#include <cstdio>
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

// The two start-up failures in words, for when no language file could be
// read; the language files word them alike.
std::string BuiltInStartFailureText(unsigned textId)
{
    return textId == IDS_MOTOR_DIRECTORY_MISSING
               ? "The motor directory could not be read. The program cannot run without the "
                 "motor files."
               : "The language directory could not be read. The program cannot run without the "
                 "language files.";
}

// A data directory or file as the user would look for it: the data directory
// lies beside the program's as "bin/../config".
QString ShownPath(const std::string& path)
{
    return QDir::toNativeSeparators(
        QDir::cleanPath(QDir(QFile::decodeName(QByteArray::fromStdString(path))).absolutePath()));
}

// The message in the language the user chose last (German on a first start),
// else in English, naming the directory so that it can be found and mended.
QString StartFailureText(unsigned textId, const std::string& directory)
{
    IStringManager* strings = IStringManager::Instance();
    std::vector<std::string> languages;
    strings->GetLanguageNames(languages);
    std::string language = CAppSettings::Read(QStringLiteral("Sprachen")).toStdString();
    if (language.empty())
        language = "German";
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
        language = "English";
    std::string text = BuiltInStartFailureText(textId);
    if (std::find(languages.begin(), languages.end(), language) != languages.end())
        text = strings->GetText(language, textId, false);
    return QString::fromLatin1(text) + QStringLiteral("\n\n") + ShownPath(directory);
}

// A directory without a single language file would leave every caption of
// the window a placeholder: it counts as missing.
bool LoadLanguages(const std::string& directory)
{
    IStringManager* strings = IStringManager::Instance();
    std::vector<std::string> languages;
    if (strings->Load(directory))
        strings->GetLanguageNames(languages);
    return !languages.empty();
}

// Also for a start from a terminal or a desktop log, where a box may not be
// seen, or for a start without any window.
void PrintNotice(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        std::fprintf(stderr, "%s: %s\n", qPrintable(CTorvanaApp::ProgramName()), qPrintable(line));
}

// The data notice over the main window. A long list of files would make the
// box taller than the screen: the first lines are shown, all of them behind
// the box's details.
void ShowDataNotice(QWidget* window, const QString& text)
{
    constexpr int kShownLines = 16;
    QMessageBox box(QMessageBox::Warning, CTorvanaApp::ProgramName(), text, QMessageBox::Ok,
                    window);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > kShownLines) {
        box.setText(lines.mid(0, kShownLines).join(QLatin1Char('\n')) + QStringLiteral("\n\u2026"));
        box.setDetailedText(text);
    }
    box.exec();
}

void ShowStartFailure(unsigned textId, const std::string& directory)
{
    const QString text = StartFailureText(textId, directory);
    // Also for a start from a terminal or a desktop log, where a box may not
    // be seen.
    std::fprintf(stderr, "%s: %s\n", qPrintable(CTorvanaApp::ProgramName()),
                 qPrintable(QString(text).replace(QStringLiteral("\n\n"), QStringLiteral(": "))));
    QMessageBox box(QMessageBox::Warning, CTorvanaApp::ProgramName(), text, QMessageBox::Ok);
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
    // On disk before this returns, not when the object happens to go.
    settings.sync();
}

std::string CAppSettingsStore::Read(const std::string& name) const
{
    return CAppSettings::Read(QString::fromUtf8(name)).toUtf8().toStdString();
}

void CAppSettingsStore::Write(const std::string& name, const std::string& value)
{
    CAppSettings::Write(QString::fromUtf8(name), QString::fromUtf8(value));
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
    setApplicationVersion(VersionLine());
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

namespace {

// share/torvana/<name> beside bin/ when installed, else <name> beside bin/.
QString ShippedDirectory(const QString& name)
{
    const QString installed = CTorvanaApp::ProgramDirectory() + QStringLiteral("../share/torvana/");
    if (QFileInfo(installed + name).isDir())
        return installed + name + QLatin1Char('/');
    return CTorvanaApp::ProgramDirectory() + QStringLiteral("../") + name + QLatin1Char('/');
}

} // namespace

QString CTorvanaApp::DataDirectory()
{
    static const QString directory = ShippedDirectory(QStringLiteral("config"));
    return directory;
}

QString CTorvanaApp::HelpDirectory()
{
    static const QString directory = ShippedDirectory(QStringLiteral("help"));
    return directory;
}

std::string CTorvanaApp::MotorDirectory()
{
    return QFile::encodeName(DataDirectory() + QStringLiteral("ZEL-Motorendateien")).toStdString();
}

std::string CTorvanaApp::GearboxDirectory()
{
    return QFile::encodeName(DataDirectory() + QStringLiteral("ZEL-Getriebedateien")).toStdString();
}

std::string CTorvanaApp::DriveDirectory()
{
    return QFile::encodeName(DataDirectory() + QString::fromLatin1(kDriveDirectoryName))
        .toStdString();
}

void CTorvanaApp::LoadDrives()
{
    // Optional: without the directory no project can name a drive, and the
    // drive a project names is reported as missing.
    CDriveCatalogue* drives = CDriveCatalogue::Instance();
    drives->Clear();
    if (QFileInfo(DataDirectory() + QString::fromLatin1(kDriveDirectoryName)).isDir())
        drives->Load(DriveDirectory());
}

std::string CTorvanaApp::LanguageDirectory()
{
    return QFile::encodeName(DataDirectory() + QStringLiteral("Sprachen")).toStdString();
}

QString CTorvanaApp::Version()
{
    return QString::fromLatin1(Common::kProgramVersion);
}

QString CTorvanaApp::Build()
{
    return QString::fromLatin1(Common::kProgramBuild);
}

QString CTorvanaApp::VersionLine()
{
    return QString::fromLatin1(Common::ProgramVersionLine().c_str());
}

std::optional<int> CTorvanaApp::ParseCommandLine(int argc, char** argv, QString& project,
                                                 QString* exportPdf)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString name =
        QFileInfo(arguments.value(0, QStringLiteral("Torvana"))).completeBaseName();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sizes a servo drive for one machine axis."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PROJECT"),
                                 QStringLiteral("A project file to open after start-up."),
                                 QStringLiteral("[PROJECT]"));
    const QCommandLineOption pdf(
        QStringLiteral("export-pdf"),
        QStringLiteral("Writes the sizing report of PROJECT to FILE and exits, no window shown."),
        QStringLiteral("FILE"));
    parser.addOption(pdf);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 64;
    }
    if (parser.isSet(help)) {
        std::printf("Usage: %s [options] [PROJECT]\n%s\n\n", qPrintable(name),
                    qPrintable(parser.applicationDescription()));
        std::printf("Options:\n  -h, --help     Displays this help.\n"
                    "  -v, --version  Displays version information.\n"
                    "  --export-pdf FILE  Writes the sizing report of PROJECT to FILE\n"
                    "                 and exits, no window shown.\n\n"
                    "Arguments:\n  PROJECT        A project file to open after start-up.\n");
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(name), qPrintable(VersionLine()));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        std::fprintf(stderr, "%s: one project at most\n", qPrintable(name));
        return 64;
    }
    if (!positional.isEmpty())
        project = QFileInfo(positional.constFirst()).absoluteFilePath();
    if (parser.isSet(pdf)) {
        if (!exportPdf || project.isEmpty()) {
            std::fprintf(stderr, "%s: --export-pdf needs a project\n", qPrintable(name));
            return 64;
        }
        *exportPdf = QFileInfo(parser.value(pdf)).absoluteFilePath();
    }
    return std::nullopt;
}

QString CTorvanaApp::DataNotice(const IMotorManager& motors, const IStringManager& strings,
                                const std::string& motorDirectory,
                                const CGearboxCatalogue* gearboxes)
{
    QStringList parts;
    if (!HasNamedMotor(motors))
        parts.append(CWindowTextService::WindowText(IDS_NO_USABLE_MOTOR) + QLatin1Char('\n') +
                     ShownPath(motorDirectory));
    std::vector<CSkippedFile> skipped = strings.SkippedFiles();
    const std::vector<CSkippedFile> motorFiles = motors.SkippedFiles();
    skipped.insert(skipped.end(), motorFiles.begin(), motorFiles.end());
    if (gearboxes != nullptr)
        skipped.insert(skipped.end(), gearboxes->SkippedFiles().begin(),
                       gearboxes->SkippedFiles().end());
    if (!skipped.empty()) {
        QString list = CWindowTextService::WindowText(IDS_DATA_FILES_SKIPPED);
        for (const CSkippedFile& file : skipped)
            list += QLatin1Char('\n') + FileProblemText(ShownPath(file.Path), file.Reason);
        parts.append(list);
    }
    return parts.join(QStringLiteral("\n\n"));
}

int CTorvanaApp::InitInstance(const QString& project)
{
    // Both directories are read before either failure is shown, so that the
    // message about the motors can speak the user's language.
    const bool motorsRead = IMotorManager::Instance()->Load(MotorDirectory());
    const bool languagesRead = LoadLanguages(LanguageDirectory());
    CGearboxCatalogue::Instance()->Load(GearboxDirectory());
    LoadDrives();
    if (!motorsRead) {
        ShowStartFailure(IDS_MOTOR_DIRECTORY_MISSING, MotorDirectory());
        return 1;
    }
    if (!languagesRead) {
        ShowStartFailure(IDS_LANGUAGE_DIRECTORY_MISSING, LanguageDirectory());
        return 2;
    }
    auto window = std::make_unique<CTorvanaDlg>();
    m_enterFilter.SetTarget(window.get());
    window->show();
    // In the window's language, so only once the window has set it; over the
    // window, so only once the window's loop runs.
    const QString notice = DataNotice(*IMotorManager::Instance(), *IStringManager::Instance(),
                                      MotorDirectory(), CGearboxCatalogue::Instance());
    if (!notice.isEmpty()) {
        PrintNotice(notice);
        QMetaObject::invokeMethod(
            window.get(), [target = window.get(), notice] { ShowDataNotice(target, notice); },
            Qt::QueuedConnection);
    }
    if (!project.isEmpty())
        window->OpenStartupProject(project);
    const int result = exec();
    m_enterFilter.SetTarget(nullptr);
    return result;
}

int CTorvanaApp::ExportReport(const QString& project, const QString& pdf)
{
    // Nobody would see a message box here: everything goes to standard error.
    if (!IMotorManager::Instance()->Load(MotorDirectory()) ||
        !IStringManager::Instance()->Load(LanguageDirectory())) {
        std::fprintf(stderr, "%s: cannot read %s or %s\n", qPrintable(ProgramName()),
                     MotorDirectory().c_str(), LanguageDirectory().c_str());
        return 3;
    }
    CGearboxCatalogue::Instance()->Load(GearboxDirectory());
    LoadDrives();
    CTorvanaDlg window;
    PrintNotice(DataNotice(*IMotorManager::Instance(), *IStringManager::Instance(),
                           MotorDirectory(), CGearboxCatalogue::Instance()));
    // A report sized with a motor of nothing but zeros would mislead.
    if (!HasNamedMotor(*IMotorManager::Instance()))
        return 3;
    if (!window.OpenProjectFile(QFile::encodeName(project).toStdString())) {
        std::fprintf(stderr, "%s: cannot read the project %s\n", qPrintable(ProgramName()),
                     qPrintable(project));
        return 2;
    }
    window.SetProjectPath(project);
    if (!window.ExportReportPdf(pdf)) {
        std::fprintf(stderr, "%s: cannot write %s\n", qPrintable(ProgramName()), qPrintable(pdf));
        return 74;
    }
    return 0;
}

} // namespace Veltrano::Torvana
