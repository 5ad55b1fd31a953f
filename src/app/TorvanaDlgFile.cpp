// The main window: the File menu's commands, the title with its change marker
// and the file it compares against.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "app/TorvanaApp.h"
#include "controls/ExTabCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPage.h"
#include "engine/ErrorList.h"
#include "persistence/MetaInfoParser.h"
#include "persistence/Writer.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

namespace Veltrano::Torvana {

QString CTorvanaDlg::MakeWindowTitle(const QString& path) const
{
    const QString name = CTorvanaApp::ProgramName();
    if (path.startsWith(name))
        return path;
    return name + QStringLiteral(" - ") + path;
}

void CTorvanaDlg::SetTitle(const QString& title)
{
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CTorvanaDlg::changeEvent(QEvent* event)
{
    // Any new title, the change marker included, lets the next invalid
    // efficiency fall back to the value before it.
    if (event->type() == QEvent::WindowTitleChange) {
        m_gearTitleSet = true;
        m_pulleyTitleSet = true;
    }
    QMainWindow::changeEvent(event);
}

void CTorvanaDlg::UpdateTitleMarker()
{
    UpdateTitleMarker(ProjectFileText(m_model.FileRecords()));
}

void CTorvanaDlg::UpdateTitleMarker(const std::string& projectText)
{
    QString title = windowTitle();
    if (Persistence::FileHoldsContent(m_savedFile, projectText)) {
        if (title.endsWith(QLatin1Char('*')))
            title.chop(1);
    } else if (!title.endsWith(QLatin1Char('*'))) {
        title += QLatin1Char('*');
    }
    SetTitle(title);
}

// Within a user action the evaluation at its end sets the marker, once: the
// check makes the project's whole file text, which no step of a handler needs.
void CTorvanaDlg::UpdateTitleMarkerOutsideAction()
{
    if (m_actionDepth == 0)
        UpdateTitleMarker();
}

// The one rule for the marker and every question before the project goes: a
// project is changed exactly when Save would write other bytes than its file
// holds. A comparison of chosen values instead would miss what it does not
// list and flag what Save writes the same.
bool CTorvanaDlg::IsProjectUnchanged()
{
    return ProjectFileHolds(m_savedFile, m_model.FileRecords());
}

void CTorvanaDlg::TakeSavedCopies()
{
    m_savedFile = ProjectFileText(m_model.FileRecords());
    m_savedCalculation = m_model.Calculation;
    m_savedGearbox = m_model.UserGearbox;
    m_savedPulley = m_model.UserPulley;
    m_savedBallScrew = m_model.BallScrew;
    m_savedConveyor = m_model.Conveyor;
    m_savedRack = m_model.SteeringRack;
    m_savedPhases = m_model.Phases;
}

// Undoes a load that failed half-way: the project as it was last loaded,
// saved or created.
void CTorvanaDlg::RestoreSavedCopies()
{
    m_model.Calculation = m_savedCalculation;
    m_model.UserGearbox = m_savedGearbox;
    m_model.UserPulley = m_savedPulley;
    m_model.BallScrew = m_savedBallScrew;
    m_model.Conveyor = m_savedConveyor;
    m_model.SteeringRack = m_savedRack;
    m_model.Phases = m_savedPhases;
}

IUserPrompts& CTorvanaDlg::Prompts() const
{
    return m_prompts ? *m_prompts : CStandardPrompts::Instance();
}

// A new project is kept where the user may write, not beside the program:
// installed, that directory is read-only, and a name of its own would let two
// new projects overwrite each other there.
QString CTorvanaDlg::NewProjectPath()
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (directory.isEmpty())
        directory = QDir::homePath();
    return QDir(directory).filePath(QStringLiteral("Noname.xml"));
}

bool CTorvanaDlg::AskToSaveChanges()
{
    if (IsProjectUnchanged())
        return true;
    switch (Prompts().AskYesNoCancel(this, CWindowTextService::WindowText(IDS_SAVE_CHANGES))) {
    case IUserPrompts::AnswerYes:
        // A save that fails leaves the project open and changed.
        return SaveProjectCommand();
    case IUserPrompts::AnswerNo:
        // The edits stay on screen, and changed, until another project
        // replaces them; a load that fails brings them back as they were.
        return true;
    case IUserPrompts::AnswerCancel:
        break;
    }
    return false;
}

void CTorvanaDlg::WriteSettings()
{
    const CCalculationParameter& c = m_model.Calculation;
    CAppSettings::Write(QStringLiteral("Sprachen"), QString::fromLatin1(m_language));
    CAppSettings::Write(QStringLiteral("Default Efficiency"),
                        QString::asprintf("%.3f", double(c.DefaultEfficiency)));
    CAppSettings::Write(QStringLiteral("Default Friction Coefficient"),
                        QString::asprintf("%.3f", double(c.DefaultFrictionCoeff)));
}

void CTorvanaDlg::ShowRecentFiles(const std::vector<CRecentFileList::SItem>& items)
{
    for (QAction* action : m_fileMenu->actions()) {
        const int id = action->data().toInt();
        if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST) {
            m_actions.remove(id);
            m_fileMenu->removeAction(action);
            delete action;
        }
    }
    QAction* before = nullptr;
    for (QAction* action : m_fileMenu->actions())
        if (action->isSeparator() && action->data().toInt() == ID_FILE_MRU_SEPARATOR)
            before = action;
    for (const CRecentFileList::SItem& item : items) {
        const int id = ID_FILE_MRU_FIRST + int(item.Position);
        if (id > ID_FILE_MRU_LAST)
            continue;
        QString text = QString::fromUtf8(item.Path);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(text, m_fileMenu);
        action->setData(id);
        m_fileMenu->insertAction(before, action);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
    }
}

void CTorvanaDlg::AddRecentFile(const QString& path)
{
    ShowRecentFiles(m_recentList.Add(path.toUtf8().toStdString()));
    TranslateMenu();
}

// Status code 9 tells in the report that a file dialog was left with Cancel.
void CTorvanaDlg::ShowDialogCancelled()
{
    // The report that shows the code comes from the evaluation at the end of
    // the action; a dialog left outside one is an action of its own.
    const CUserAction action(*this);
    m_model.Errors.Add(ERR_FILE_DIALOG_CANCELLED);
    m_model.Errors.Remove(ERR_NONE);
}

void CTorvanaDlg::NewProject()
{
    const CUserAction action(*this);
    if (!AskToSaveChanges())
        return;
    m_projectReplaced = true;
    ResetProjectRecords();
    CCalculationParameter& c = m_model.Calculation;
    c.MotorCurrent48V = c.MotorCurrent230V = c.MotorCurrent400V = ESwitch::On;
    c.Version = kProjectVersion;
    c.Method = EInputMethod::Time;
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    m_tabs->ShowCurrentPage();
    for (int machine = 0; machine < 3; ++machine)
        Page(machine)->WriteFields();
    RefillMotorList();
    WriteFields();
    SyncDriveTrainWidgets();
    OnTimeMethod(true);
    m_forcedChange = false;
    m_projectPath = NewProjectPath();
    m_projectNamed = false;
    SetTitle(MakeWindowTitle(m_projectPath));
    m_stepMessage = true;
    FocusControl(IDC_PREVIOUS_PHASE);
    // The handlers above are part of making the project: what they leave is
    // what a new project saves.
    TakeSavedCopies();
}

// Every record of the project back to its defaults, with the user's default
// efficiency and friction coefficient where a record takes one.
void CTorvanaDlg::ResetProjectRecords()
{
    CCalculationParameter& c = m_model.Calculation;
    const float defaultEfficiency = c.DefaultEfficiency;
    const float defaultFriction = c.DefaultFrictionCoeff;
    m_model.Conveyor.SetDefaults();
    c.SetDefaults();
    m_model.BallScrew.SetDefaults();
    m_model.SteeringRack.SetDefaults();
    m_model.UserGearbox.SetDefaults();
    m_model.UserPulley.SetDefaults();
    c.DefaultEfficiency = defaultEfficiency;
    c.DefaultFrictionCoeff = defaultFriction;
    c.CheckBrake = ESwitch::Off;
    c.Machine = EMechanism::ConveyorBelt;
    m_model.Errors.Clear();
    m_model.BallScrew.Efficiency = defaultEfficiency;
    m_model.UserGearbox.Efficiency = defaultEfficiency;
    m_model.UserPulley.Efficiency = defaultEfficiency;
    m_model.BallScrew.FrictionCoeff = defaultFriction;
    m_model.Conveyor.FrictionCoeff = defaultFriction;
    m_model.SteeringRack.FrictionCoeff = defaultFriction;
    m_model.Phases.assign(1, CRouteParameter());
    m_model.PhaseIndex = 0;
    m_phaseCount = 1;
}

bool CTorvanaDlg::LoadProjectFromFile(const QString& path, bool fromRecentList)
{
    // What a failed load must bring back: the whole project as it stands,
    // changed or not.
    const QString title = windowTitle();
    const CProjectModel before = m_model;
    const int phaseCount = m_phaseCount;
    // A recent file takes what it does not set from a new project, not from
    // the project open before.
    if (fromRecentList)
        ResetProjectRecords();
    // The bytes the project is compared against later: the file as it is, so
    // that a repaired value, an older version or another layout shows as a
    // change that Save would make.
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = readable ? file.readAll() : QByteArray();
    bool versionChanged = false;
    CRepairList repairs;
    if (!readable ||
        !OpenProjectFile(QFile::encodeName(path).toStdString(), &repairs, &versionChanged)) {
        m_model = before;
        m_phaseCount = phaseCount;
        // Why, in the core's words, as the command line says it: a syntax
        // error's place, a size limit, a file that holds no project.
        QString text = CWindowTextService::WindowText(IDS_PROJECT_UNREADABLE);
        const std::string& reason = Persistence::LastParseReason();
        if (readable && !reason.empty())
            text += QLatin1Char('\n') + FileProblemText(path, reason);
        Prompts().Inform(this, text);
        SetTitle(title);
        return false;
    }
    AddRecentFile(path);
    m_forcedChange = false;
    m_projectPath = path;
    m_projectNamed = true;
    SetTitle(MakeWindowTitle(path));
    TakeSavedCopies();
    m_savedFile = bytes.toStdString();
    // What the messages speak of is on screen behind them: the project under
    // its name, with the figures its opening evaluated.
    ShowDocumentResult();
    UpdateTitleMarker();
    if (versionChanged)
        ShowMessage(IDS_PROJECT_OLD_VERSION);
    if (!repairs.empty())
        ShowRepairs(repairs);
    m_stepMessage = true;
    return true;
}

// Every value the opening replaced, in one message, in the words of the
// command line's warnings.
void CTorvanaDlg::ShowRepairs(const CRepairList& repairs)
{
    QString text = CWindowTextService::WindowText(IDS_PROJECT_REPAIRED);
    for (const CRepair& repair : repairs)
        text += QLatin1Char('\n') + Latin1(FormatRepair(repair));
    Prompts().Inform(this, text);
}

void CTorvanaDlg::OpenProjectCommand()
{
    const CUserAction action(*this);
    if (!AskToSaveChanges())
        return;
    const QString path = Prompts().OpenFileName(this, m_projectPath);
    if (path.isEmpty()) {
        ShowDialogCancelled();
        return;
    }
    LoadProjectFromFile(path, false);
}

void CTorvanaDlg::OpenRecentFile(std::size_t position)
{
    const CUserAction action(*this);
    const std::string entry = m_recentList.PathAt(position);
    if (entry.empty())
        return;
    const QString path = QString::fromUtf8(entry);
    // Nothing would open: the project stays and the question is only about
    // the entry.
    if (!m_recentList.FileExists(entry)) {
        if (Prompts().AskYesNo(this,
                               CWindowTextService::WindowText(IDS_RECENT_FILE_MISSING) + path +
                                   CWindowTextService::WindowText(IDS_RECENT_FILE_MISSING_END))) {
            ShowRecentFiles(m_recentList.Remove(entry));
            TranslateMenu();
        }
        return;
    }
    if (!AskToSaveChanges())
        return;
    LoadProjectFromFile(path, true);
}

void CTorvanaDlg::OpenStartupProject(const QString& path)
{
    const CUserAction action(*this);
    // A file that cannot be read leaves the empty project of the start.
    LoadProjectFromFile(path, false);
}

namespace {

// Why a save failed, in the window's language: the system's own words are
// English whatever language the user chose.
unsigned SaveFailureReason(const QString& path, int error)
{
    const QFileInfo target(path);
    if (!target.dir().exists())
        return IDS_SAVE_REASON_NO_FOLDER;
    if (target.isDir())
        return IDS_SAVE_REASON_IS_FOLDER;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return IDS_SAVE_REASON_NO_FOLDER;
    case EACCES:
    case EPERM:
        return IDS_SAVE_REASON_ACCESS_DENIED;
    case EROFS:
        return IDS_SAVE_REASON_READ_ONLY;
    case ENOSPC:
    case EDQUOT:
        return IDS_SAVE_REASON_DISK_FULL;
    case EISDIR:
        return IDS_SAVE_REASON_IS_FOLDER;
    case ENAMETOOLONG:
        return IDS_SAVE_REASON_NAME_TOO_LONG;
    default:
        return IDS_SAVE_REASON_OTHER;
    }
}

} // namespace

bool CTorvanaDlg::WriteProjectTo(const QString& path)
{
    errno = 0;
    if (!SaveProject(QFile::encodeName(path).toStdString(), m_model.FileRecords())) {
        const int error = errno;
        const unsigned reason = SaveFailureReason(path, error);
        QString text = CWindowTextService::WindowText(IDS_SAVE_FAILED) + path +
                       CWindowTextService::WindowText(IDS_SAVE_FAILED_END) +
                       CWindowTextService::WindowText(reason);
        // A cause without words of its own keeps the system's as a clue.
        if (reason == IDS_SAVE_REASON_OTHER && error != 0)
            text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
                    QLatin1Char(')');
        Prompts().ShowError(this, text);
        return false;
    }
    WriteSettings();
    AddRecentFile(path);
    m_forcedChange = false;
    m_projectPath = path;
    m_projectNamed = true;
    SetTitle(MakeWindowTitle(path));
    TakeSavedCopies();
    return true;
}

bool CTorvanaDlg::SaveProjectCommand()
{
    const CUserAction action(*this);
    // A project that has no file of the user's yet asks for one.
    if (!m_projectNamed)
        return SaveProjectAsCommand();
    LoadPhase();
    ReadFields();
    return WriteProjectTo(m_projectPath);
}

bool CTorvanaDlg::SaveProjectAsCommand()
{
    const CUserAction action(*this);
    LoadPhase();
    ReadFields();
    QString path = Prompts().SaveFileName(this, m_projectPath);
    if (path.isEmpty()) {
        ShowDialogCancelled();
        return false;
    }
    if (!path.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xml");
        // The dialog asked about the name it was given, not about this one.
        if (QFileInfo::exists(path) &&
            !Prompts().AskYesNo(this, CWindowTextService::WindowText(IDS_REPLACE_FILE) + path +
                                          CWindowTextService::WindowText(IDS_REPLACE_FILE_END)))
            return false;
    }
    return WriteProjectTo(path);
}

void CTorvanaDlg::closeEvent(QCloseEvent* event)
{
    if (!AskToSaveChanges()) {
        event->ignore();
        return;
    }
    WriteSettings();
    event->accept();
}

void CTorvanaDlg::OnMenuCommand(int command)
{
    if (command >= ID_FILE_MRU_FIRST && command <= ID_FILE_MRU_LAST) {
        OpenRecentFile(std::size_t(command - ID_FILE_MRU_FIRST));
        return;
    }
    switch (command) {
    case ID_FILE_EXIT:
        close();
        break;
    case ID_FILE_NEW:
        NewProject();
        break;
    case ID_FILE_OPEN:
        OpenProjectCommand();
        break;
    case ID_FILE_SAVE:
        SaveProjectCommand();
        break;
    case ID_FILE_SAVE_AS:
        SaveProjectAsCommand();
        break;
    case ID_FILE_COMMENT:
        EditComment();
        break;
    case ID_FILE_DEFAULT_VARIABLES:
        EditDefaultVariables();
        break;
    case ID_HELP_ABOUT:
    case ID_HELP_ENGLISH:
    case ID_HELP_GERMAN:
    case ID_HELP_CHANGES_ENGLISH:
    case ID_HELP_CHANGES_GERMAN:
        OpenHelp(command);
        break;
    default:
        break;
    }
}

} // namespace Veltrano::Torvana
