#pragma once
// The main window: owns every record of the project, shows inputs and
// results, and turns each user action into a recalculation of the drive.
//
// One class, its code in one file per concern:
//   TorvanaDlg.cpp             construction, opening sequence, control helpers
//   TorvanaDlgLayout.cpp       building the controls, menus and pages
//   TorvanaDlgExchange.cpp     field exchange and the result on screen
//   TorvanaDlgRecalculate.cpp  Recalculate and OnEditCommitted
//   TorvanaDlgEvents.cpp       private messages, keyboard, mechanism tabs
//   TorvanaDlgDriveTrain.cpp   pulley, gearbox and motor groups
//   TorvanaDlgPhases.cpp       phase stepping
//   TorvanaDlgMotion.cpp       the trapezoid and cycle dialogs
//   TorvanaDlgFile.cpp         File menu, recent files, closing, title and
//                              change detection
//   TorvanaDlgHelp.cpp         help, about, comment and default values
//   TorvanaDlgLanguage.cpp     language switch, menu texts, tooltips
//   TorvanaDlgDiagrams.cpp     the chart tabs and the torque diagrams

#include "app/RecentFileList.h"
#include "app/TorvanaApp.h"
#include "app/UserPrompts.h"
#include "catalogue/MotorManager.h"
#include "controls/ChartGeometry.h"
#include "controls/EditNegativeNumbers.h"
#include "dialogs/MechanismPage.h"
#include "engine/DriveFigures.h"
#include "engine/ReportBuilder.h"
#include "engine/TorqueProfile.h"
#include "project/ProjectDocument.h"
#include "project/ProjectOperations.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCPPainter;
class QAction;
class QCheckBox;
class QComboBox;
class QLayout;
class QLabel;
class QMenu;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace Veltrano::Torvana {

struct CCatalogueGearbox;
class CDlgBallScrew;
class CDlgConveyorBelt;
class CDlgMechanismPage;
class CDlgSteeringRack;
class CExTabCtrl;
class CMyChartCtrl;
class CStaticTransparentBitmap;
class CTorqueChartCtrl;
class CTorqueSpeedChartCtrl;

// What a field of the window shows for a text of the records: the status
// words and the default gearbox type in the current language, any other text
// as it is.
QString ShownFieldText(int controlId, const std::string& stored);

class CTorvanaDlg : public QMainWindow, public IEditNotify
{
    Q_OBJECT

public:
    explicit CTorvanaDlg(QWidget* parent = nullptr);
    ~CTorvanaDlg() override;

    // The records, for the commands of other windows and for tests.
    CProjectModel& Model() { return m_model; }
    const CProjectModel& Model() const { return m_model; }
    int PhaseCount() const { return m_phaseCount; }
    QWidget* Control(int id) const { return m_controls.value(id); }
    CDlgMechanismPage* Page(int machine) const;
    CExTabCtrl* TabControl() const { return m_tabs; }
    CMyChartCtrl* Chart() const { return m_chart; }
    QTabWidget* ChartTabs() const { return m_chartTabs; }
    CTorqueChartCtrl* TorqueChart() const { return m_torqueChart; }
    CTorqueSpeedChartCtrl* TorqueSpeedChart() const { return m_torqueSpeedChart; }
    // What the last cycle calculation found, phase by phase.
    const STorqueProfile& TorqueProfile() const { return m_document.TorqueProfile(); }
    // Currents, braking energy and the drive's checks of the last evaluation.
    const SDriveFigures& DriveFigures() const { return m_document.DriveFigures(); }
    // Whether the drive's own braking resistor suffices, in words; warning
    // when it does not or the drive is missing. Empty without a verdict.
    static QString ResistorVerdict(const SDriveFigures& figures, bool& warning);
    QAction* MenuAction(int commandId) const;
    const std::string& LanguageName() const { return m_language; }
    const QString& ProjectPath() const { return m_projectPath; }
    bool IsForcedChange() const { return m_forcedChange; }

    // TorvanaDlgRecalculate.cpp. Reads all fields, calculates the current
    // move, and refreshes results, report, chart and title.
    void Recalculate();
    // Shows what the records mean at the current phase, exactly as opening
    // the saved project there would: every result field, the status, the
    // report, the chart and the title. Every user action ends in it.
    void ShowEvaluation();
    // The evaluation of the records as they are, on screen; no edit is settled.
    void ShowResults();
    // The document's last evaluation on screen, as it is.
    void ShowDocumentResult();
    // Opens a project file as the Open command does after its questions:
    // records, repairs, motor, fields, groups and evaluation. False when the
    // file cannot be read; the records may then be partly overwritten.
    bool OpenProjectFile(const std::string& path, CRepairList* repairs = nullptr,
                         bool* versionChanged = nullptr);
    // TorvanaDlgRanking.cpp. Which motor fits: the ranking dialog, and taking
    // a motor from it as picking it from the motor list does.
    void OnSuggestMotor();
    void SelectMotorByName(const std::string& name);
    // The motor and the gear ratio the ranking found for it, as one edit;
    // with gearboxType, the catalogue gearbox the ratio belongs to.
    void SelectMotorAndGearRatio(const std::string& name, float gearRatio,
                                 const std::string& gearboxType = {});
    // The catalogue gearbox of type at ratio into the gearbox fields, which
    // stay editable; the gearbox is switched on. One edit.
    void ChooseCatalogueGearbox(const std::string& type, float ratio);
    // The gearbox group's catalogue menu: each gearbox with its ratios.
    void FillGearboxCatalogueMenu(QMenu* menu);
    // The cycle's effective torque, then the current phase.
    void EvaluateCycle();
    void LoadPhase();
    void RefreshDisplay();
    void DrawPhaseProfile();
    // TorvanaDlgDiagrams.cpp. The torque diagrams from the last cycle.
    void DrawTorqueDiagrams();
    // TorvanaDlgExport.cpp. The sizing report as HTML in the current
    // language, and on the pages of a PDF file or a printer (the diagrams as
    // vector graphics on a page of their own); the cycle as CSV. False when
    // the file or device cannot be written.
    QString ReportHtml() const;
    // The parts of the report, in order.
    void AppendReportHead(QString& html) const;
    void AppendDriveTrain(QString& html) const;
    void AppendPhaseTable(QString& html) const;
    // The report's title block: the project's file name (not its folders),
    // today in the language's long form, the program and its version.
    QString ReportProjectName() const;
    QString ReportDate() const;
    QString ReportProgram() const;
    bool PaintReport(QPagedPaintDevice& device);
    // The three diagrams in area, under a title and their tabs' captions.
    void PaintDiagrams(QCPPainter& painter, QPagedPaintDevice& device, QSize area,
                       const QFont& font);
    bool ExportReportPdf(const QString& path);
    // The cycle as a motion profile: the exchange form, or the spreadsheet
    // form in the window's language.
    bool ExportCycleCsv(const QString& path, bool spreadsheet = false) const;
    // Replaces the cycle by the phases of a motion profile CSV file as one
    // edit, and names the lines it refused in one message. False when the
    // cycle stayed as it was.
    bool ImportCycleCsv(const QString& path);
    // The file the project was read from, for a project opened without the
    // Open command.
    void SetProjectPath(const QString& path);

    // TorvanaDlgExchange.cpp. Field exchange of the window's own controls (the
    // pages exchange theirs).
    void ReadFields();
    void WriteFields();

    // TorvanaDlgFile.cpp. Title and change detection.
    QString MakeWindowTitle(const QString& path) const;
    void UpdateTitleMarker();
    // The same with the text Save would write, made by the caller.
    void UpdateTitleMarker(const std::string& projectText);
    bool IsProjectUnchanged();
    void TakeSavedCopies();
    void RestoreSavedCopies();

    // TorvanaDlgHistory.cpp. Undo and redo of the edits of the project:
    // every user action that changes what Save would write is one edit.
    void UndoEdit();
    void RedoEdit();
    bool CanUndo() const { return m_document.History().CanUndo(); }
    bool CanRedo() const { return m_document.History().CanRedo(); }

    // TorvanaDlgMotion.cpp. The motion entered in its dialogs (Trapez, Alt+T;
    // Multi move cycle, Alt+M).
    void OnTrapez();
    void OnMultiMoveCycle();
    // Shows the phases a dialog or an import left: the phase shown kept in
    // range, its motion in the fields, the report anew.
    void ShowReplacedPhases();
    // TorvanaDlgFile.cpp. The project commands of the File menu, the recent
    // files and the project given on the command line.
    void NewProject();
    void OpenProjectCommand();
    void OpenRecentFile(std::size_t position);
    bool SaveProjectCommand();
    bool SaveProjectAsCommand();
    void OpenStartupProject(const QString& path);
    void EditComment();
    void EditDefaultVariables();
    // The questions, messages and file dialogs; nullptr for the standard ones.
    void SetPrompts(IUserPrompts* prompts) { m_prompts = prompts; }
    const CRecentFileList& RecentFiles() const { return m_recentList; }
    // Whether the project was opened or saved under a name of the user's.
    bool IsProjectNamed() const { return m_projectNamed; }

    // TorvanaDlgLanguage.cpp. Language command ID_LANGUAGE_FIRST + position.
    void ApplyLanguage(int command);

    // IEditNotify (TorvanaDlgRecalculate.cpp)
    void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) override;
    void OnEditCommitted(int id);
    // The parts of OnEditCommitted for the gearbox (and the motor's extra
    // inertia; false for another field) and the pulley fields.
    bool OnGearboxFieldCommitted(int id);
    void OnPulleyFieldCommitted(int id);

    // What the last evaluation shows in a field, and the report under its id,
    // for a window that shows them beside this one's (TorvanaDlgExchange.cpp).
    std::string ResultText(int controlId) const;

    // A field's text and the report on screen, as the document's result
    // gives them (TorvanaDlgExchange.cpp).
    void SetFieldText(int controlId, const std::string& text);
    void SetReportText(const std::string& text);

protected:
    // TorvanaDlgEvents.cpp
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // TorvanaDlgFile.cpp
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // TorvanaDlgLayout.cpp
    void showEvent(QShowEvent* event) override;

private:
    // Marks a user action; the outermost one ends in ShowEvaluation, so that
    // handlers calling each other evaluate once.
    class CUserAction
    {
    public:
        // nameId names what the action edits, for the Edit menu: the id of
        // the control (its label for a field); the outermost named action
        // names the edit.
        explicit CUserAction(CTorvanaDlg& window, int nameId = 0) : m_window(window)
        {
            if (m_window.m_actionDepth++ == 0) {
                m_window.m_shownInAction = {};
                m_window.m_actionNameId = nameId;
            } else if (m_window.m_actionNameId == 0) {
                m_window.m_actionNameId = nameId;
            }
        }
        ~CUserAction()
        {
            // Still counted while the evaluation fills the widgets, so that
            // what it shows again is recognised and what it sets off does not
            // start a second evaluation.
            if (m_window.m_actionDepth == 1) {
                m_window.ShowEvaluation();
                m_window.SettleEdit();
            }
            --m_window.m_actionDepth;
        }
        CUserAction(const CUserAction&) = delete;
        CUserAction& operator=(const CUserAction&) = delete;

    private:
        CTorvanaDlg& m_window;
    };

    // TorvanaDlgLayout.cpp. Building the window.
    void BuildLayout();
    QWidget* BuildTopRow();
    QWidget* BuildChartTabs(QWidget* parent); // TorvanaDlgDiagrams.cpp
    void ApplyDiagramTexts();                 // TorvanaDlgDiagrams.cpp
    void ReleaseDiagrams();                   // TorvanaDlgDiagrams.cpp
    QWidget* BuildMechanismColumn();
    QWidget* BuildPulleyGroup();
    QWidget* BuildGearboxGroup();
    QWidget* BuildMotorGroup();
    QWidget* BuildResultGroup();
    void BuildMenu();
    void AddExportCommands(QMenu* menu); // TorvanaDlgExport.cpp
    void OnExportReport();
    void OnPrintReport();
    void OnExportCycleCsv();
    void OnImportCycleCsv();
    // Asks for the file (title is a text id, filters the dialog's ";;"-parted
    // list; suffix names the default beside the project) and writes it; tells
    // when that failed. write learns the filter chosen.
    void ExportWithDialog(unsigned title, const QString& filters, const char* suffix,
                          const std::function<bool(const QString&, const QString&)>& write);
    void BuildLanguageMenu();
    void CreatePages();
    void CollectControls();
    void ConnectControls();
    void PaintGroupColours();
    // Sizes and places the window inside the part of its screen that windows
    // may take, frame included.
    void FitIntoScreen();

    // TorvanaDlg.cpp. The opening sequence.
    void OpenWindow();
    // The widgets, their connections and pictures, before any project is shown.
    void BuildWidgets();
    void ShowStartGroups();
    void TakeStartSettings();

    // TorvanaDlgLanguage.cpp. Texts.
    void TranslateMenu();
    void RegisterTooltips();
    void SetTabCaptions();
    // The status field wide enough for every status word of every language.
    void FitStatusField();
    void SetTitle(const QString& title); // TorvanaDlgFile.cpp

    // TorvanaDlgDriveTrain.cpp. Drive train.
    void OnGearClicked();
    // The gearbox switched on and given ratio, with every value of gearbox
    // when it comes from the catalogue (nullptr: the project's gearbox).
    void SetGearbox(const CCatalogueGearbox* gearbox, float ratio); // TorvanaDlgRanking.cpp
    void OnPulleyClicked();
    void OnBrakeClicked();
    void OnVoltageClicked(int id);
    void OnInputMethodClicked(int id);
    void OnMotorSelected(int index);
    void OnDensityClicked(int wheel);
    void RefillMotorList();
    void ApplyInputMethod();
    void CheckPulleyComplete();
    void RecalculatePulley();
    bool CheckEfficiency(float& efficiency, float previous, bool& titleSetFlag, int fieldId);
    void SetSpeedCaptions(bool gearOn);
    // Groups, captions and the Brake box as the records' switches say.
    void SyncDriveTrainWidgets();
    void FillMotorList(const MotorListContent& list);
    // TorvanaDlgDrive.cpp. The drive: its choice and its figures.
    QLayout* BuildDriveChoice(QWidget* group);
    QWidget* BuildDriveFigures(QWidget* group);
    void OnDriveSelected(int index);
    void RefillDriveList();
    void ShowDriveFigures();

    // What the user does in the window: TorvanaDlgEvents.cpp, StepPhase in
    // TorvanaDlgPhases.cpp, OnMenuCommand in TorvanaDlgFile.cpp.
    void OnPageChanged();
    void OnEditEnter(QWidget* field);
    void OnTabSelected(int index);
    void StepPhase(bool forward);
    void OnMenuCommand(int command);
    void OnTimeMethod(bool time);

    // TorvanaDlg.cpp (control helpers), TorvanaDlgExchange.cpp (Exchange*).
    CDriveRecords DriveRecords() { return m_model.DriveRecords(); }
    void NormaliseField(int id);
    void EnableControl(int id, bool enable);
    void EnableGroup(const std::vector<int>& ids, bool enable);
    void ShowControl(int id, bool show);
    void FocusControl(int id);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    void ExchangeNumber(int id, float& value, bool read);
    void ExchangeShortFloat(int id, float& value, bool read);
    void ExchangeText(int id, std::string& value, bool read);
    void ExchangeCheck(int id, unsigned int& value, bool read);
    void ExchangeCheck(int id, ESwitch& value, bool read);
    void ExchangeDriveSwitch(int id, ESwitch& flag, bool read, void (CTorvanaDlg::*handler)());
    void DoDataExchange(bool read);
    void ExchangeMotionFields(bool read);
    void ExchangeMotorFields(bool read);
    void ExchangeStageFields(bool read);
    void WriteResultFields();
    void ShowMessage(unsigned textId);
    bool IsInWindow(const QObject* object) const;

    // TorvanaDlgHistory.cpp. The end of every user action: an action that
    // changed what Save would write becomes an edit of the history.
    void SettleEdit();
    // The window as the records say after they were replaced whole (an edit
    // undone or redone, a project opened): motor list, pages, tab, fields and
    // groups; the evaluation at the end of the action does the rest.
    void ShowReplacedModel(const MotorListContent& motors);
    void BuildEditMenu();
    void UpdateEditMenu();
    // The words that name an edit: the caption of the control or of a
    // field's label, without its mnemonic, colon and required-field star.
    QString EditName(int nameId) const;
    // The label of a field of the window or of a mechanism page; 0 for none.
    int FieldLabelId(int fieldId) const;

    // TorvanaDlgFile.cpp. File commands and recent files.
    IUserPrompts& Prompts() const;
    bool AskToSaveChanges();
    void UpdateTitleMarkerOutsideAction();
    bool LoadProjectFromFile(const QString& path, bool fromRecentList);
    bool WriteProjectTo(const QString& path);
    void WriteSettings();
    void AddRecentFile(const QString& path);
    void ShowRepairs(const CRepairList& repairs);
    void ShowRecentFiles(const std::vector<CRecentFileList::SItem>& items);
    void ShowDialogCancelled();
    void OpenHelp(int command);
    static QString NewProjectPath();
    void ResetProjectRecords();

    CAppSettingsStore m_settingsStore;
    CRecentFileList m_recentList{m_settingsStore};
    IUserPrompts* m_prompts = nullptr;
    bool m_projectNamed = false;

    // The project the window shows: its records, their evaluation and the
    // edits for undo and redo. The window's fields and pages write into the
    // records during a user action; the figures come from the document.
    CProjectDocument m_document{*IMotorManager::Instance()};
    CProjectModel& m_model = m_document.Records();
    SWindowState m_state;
    int m_phaseCount = 1;

    // The project as last opened, saved or created, to bring back after a
    // load that failed half-way.
    CCalculationParameter m_savedCalculation;
    CGearboxParameter m_savedGearbox;
    CPulleyParameter m_savedPulley;
    CConveyorParameter m_savedConveyor;
    CSteeringRackParameter m_savedRack;
    CBallScrewParameter m_savedBallScrew;
    std::vector<CRouteParameter> m_savedPhases;
    // What the change marker compares against: the bytes of the file as
    // opened or saved, or the text of a new project.
    std::string m_savedFile;

    std::string m_language;
    QString m_projectPath;
    std::vector<std::string> m_languageNames;
    std::array<float, 6> m_trapezInputs{};

    // The text Save would write, as the last evaluation left the records.
    // An action settles in the document against the state the action before
    // left (a mechanism page writes its record before it tells the window).
    std::string m_evaluatedText;
    int m_actionNameId = 0;
    bool m_restoringEdit = false;   // the action brings back an edit: no new one
    bool m_projectReplaced = false; // the action opened or made a project
    QMenu* m_editMenu = nullptr;

    // Set when a motion dialog changed the phases; the change marker goes by
    // the saved bytes alone.
    bool m_forcedChange = false;
    // The window was fitted to its screen once its frame was known.
    bool m_fittedToFrame = false;
    bool m_enterFlag = false;
    bool m_gearTitleSet = false;
    bool m_pulleyTitleSet = false;
    bool m_stepMessage = false;
    bool m_motorChanged = false;
    bool m_refillSuppressed = false;
    int m_actionDepth = 0;
    // What the chart and the report got during the current user action: the
    // handlers' steps draw them, and the evaluation at the end would draw the
    // same again. Only within one action, when nothing else can touch them.
    struct SShownInAction
    {
        std::optional<SPhaseProfile> Profile;
        int Highlight = -1;
        std::optional<std::string> Report;
    } m_shownInAction;

    QHash<int, QWidget*> m_controls;
    CExTabCtrl* m_tabs = nullptr;
    CMyChartCtrl* m_chart = nullptr;
    QTabWidget* m_chartTabs = nullptr;
    CTorqueChartCtrl* m_torqueChart = nullptr;
    CTorqueSpeedChartCtrl* m_torqueSpeedChart = nullptr;
    bool m_speedChartHeld = false; // its refresh suspended while another tab is in front
    QComboBox* m_motorList = nullptr;
    QComboBox* m_driveList = nullptr;
    QPlainTextEdit* m_report_field = nullptr;
    QWidget* m_pageHost = nullptr;
    CDlgConveyorBelt* m_conveyorPage = nullptr;
    CDlgSteeringRack* m_rackPage = nullptr;
    CDlgBallScrew* m_ballScrewPage = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QHash<int, QAction*> m_actions;
};

} // namespace Veltrano::Torvana
