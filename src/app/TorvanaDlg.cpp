// The main window: construction, the opening sequence and the small helpers
// that reach a control by its id. The other concerns of the window live in
// the files TorvanaDlg<Concern>.cpp beside this one (see TorvanaDlg.h).
#include "app/TorvanaDlg.h"

#include "app/MainWindowControls.h"
#include "app/MechanismTabs.h"
#include "app/TorvanaApp.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/StaticTransparentBitmap.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPages.h"
#include "localisation/StringManager.h"
#include "resource/BitmapIds.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <cstdlib>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one. It registers the
// compiled artwork resources, which the pictures loaded in BuildWidgets need.
void InitTorvanaResources()
{
    Q_INIT_RESOURCE(artwork);
}

namespace Veltrano::Torvana {

// The whole opening sequence runs inside the constructor through OpenWindow, so the window is
// complete and evaluated once construction returns.
CTorvanaDlg::CTorvanaDlg(QWidget* parent) : QMainWindow(parent)
{
    InitTorvanaResources();
    SetControlId(this, IDD_TORVANA_DIALOG);
    setWindowTitle(QStringLiteral("Torvana"));
    OpenWindow();
}

// Undoes, in reverse, what OpenWindow set up at its end: the application-wide event filter and the
// registration with the window text service.
CTorvanaDlg::~CTorvanaDlg()
{
    ReleaseDiagrams();
    qApp->removeEventFilter(this);
    CWindowTextService::Instance().Unregister(this);
}

// Maps the machine to its mechanism through TabMechanism and returns one of the three pages. Any
// other mechanism gives nullptr, so callers must check the result.
CDlgMechanismPage* CTorvanaDlg::Page(int machine) const
{
    switch (TabMechanism(machine)) {
    case EMechanism::ConveyorBelt:
        return m_conveyorPage;
    case EMechanism::SteeringRack:
        return m_rackPage;
    case EMechanism::BallScrew:
        return m_ballScrewPage;
    default:
        return nullptr;
    }
}

// QHash::value gives nullptr for a command id that has no action.
QAction* CTorvanaDlg::MenuAction(int commandId) const
{
    return m_actions.value(commandId);
}

// The language and the default efficiency and friction coefficient from the
// settings, written there first when missing.
void CTorvanaDlg::TakeStartSettings()
{
    // A setting that is missing is written with its default and then used. std::atof stops at the
    // first character it cannot read, so a text such as "abc" gives 0.
    CCalculationParameter& calc = m_model.Calculation;
    IStringManager* strings = IStringManager::Instance();
    m_languageNames.clear();
    strings->GetLanguageNames(m_languageNames);
    QString language = CAppSettings::Read(QStringLiteral("Sprachen"));
    if (language.isEmpty()) {
        CAppSettings::Write(QStringLiteral("Sprachen"), QStringLiteral("German"));
        language = QStringLiteral("German");
    }
    m_language = language.toLatin1().toStdString();
    // The window texts and the string manager must agree on the language, so both are given the
    // same name.
    CWindowTextService::Instance().SetLanguage(m_language);
    strings->SetCurrentLanguage(m_language);
    // The default material's name and the message texts are language texts;
    // the records were made before any language was chosen.
    m_model.Errors.LoadTexts();
    m_model.UserPulley.SetDefaults();
    m_model.NeutralPulley.SetDefaults();
    m_model.BallScrew.SetDefaults();

    QString efficiency = CAppSettings::Read(QStringLiteral("Default Efficiency"));
    if (efficiency.isEmpty()) {
        CAppSettings::Write(QStringLiteral("Default Efficiency"), QStringLiteral("90"));
        efficiency = QStringLiteral("90.0");
    }
    QString friction = CAppSettings::Read(QStringLiteral("Default Friction Coefficient"));
    if (friction.isEmpty()) {
        CAppSettings::Write(QStringLiteral("Default Friction Coefficient"), QStringLiteral("0.3"));
        friction = QStringLiteral("0.3");
    }
    calc.DefaultEfficiency = float(std::atof(efficiency.toLatin1().constData()));
    calc.DefaultFrictionCoeff = float(std::atof(friction.toLatin1().constData()));
}

// Order matters here. BuildLayout makes the controls, CollectControls fills the id map that
// Control() reads, and only after that can the connections and pictures find their controls.
void CTorvanaDlg::BuildWidgets()
{
    BuildLayout();
    // A value the user cannot change looks it: flat, on the colour around it.
    // Dialogs opened from the window inherit the rule.
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: palette(window); "
                                 "border: 1px solid palette(mid); border-radius: 2px; }"));
    CollectControls();
    ConnectControls();
    PaintGroupColours();
    m_chart->SetUp(*IStringManager::Instance());
    ApplyDiagramTexts();
    for (auto [pictureId, bitmapId] : {std::pair{IDC_MOTOR_PICTURE, IDB_MOTOR},
                                       {IDC_GEARBOX_PICTURE, IDB_GEARBOX},
                                       {IDC_PULLEY_PICTURE, IDB_PULLEY}}) {
        // Each of these ids must belong to a CStaticTransparentBitmap made by BuildLayout, because
        // the cast does not check the type.
        auto* picture = static_cast<CStaticTransparentBitmap*>(Control(pictureId));
        picture->LoadPicture(bitmapId);
        // A picture is drawn whole or not at all.
        picture->setFixedSize(picture->sizeHint());
    }
}

void CTorvanaDlg::ShowStartGroups()
{
    // The time method, and the stages switched off.
    EnableGroup(TimeFields, true);
    EnableGroup(DistanceFields, false);
    EnableGroup(GearboxGroup, false);
    EnableGroup(PulleyGroup, false);
    EnableGroup(TeethFields, false);
    EnableGroup(DiameterFields, false);
    // The speed outputs of the gearbox and pulley stages stay hidden while both stages are off.
    for (int id : {IDC_GEAR_OUTPUT_REVS, IDC_GEAR_SPEED_LABEL, IDC_PULLEY_OUTPUT_REVS,
                   IDC_PULLEY_SPEED_LABEL})
        ShowControl(id, false);
}

void CTorvanaDlg::OpenWindow()
{
    CCalculationParameter& calc = m_model.Calculation;
    // The records start as a new project: one empty phase with the first phase shown, and the
    // invalid flags and trapezoid inputs cleared.
    m_model.Phases.assign(1, CRouteParameter());
    m_model.PhaseIndex = 0;
    m_phaseCount = 1;
    m_enterFlag = false;
    m_gearTitleSet = false;
    m_pulleyTitleSet = false;
    calc.EfficiencyInvalid = false;
    calc.FrictionInvalid = false;
    calc.AngleInvalid = false;
    m_trapezInputs.fill(0.0f);

    // Runs before BuildWidgets, so the chart set-up and the diagram texts already find the chosen
    // language.
    TakeStartSettings();

    BuildWidgets();
    calc.Version = kProjectVersion;
    m_forcedChange = false;
    setWindowIcon(CTorvanaApp::ProgramIcon());

    CWindowTextService::Instance().ApplyToDialog(this);
    FitStatusField();

    // The stages start switched off.
    calc.Gearbox = ESwitch::Off;
    calc.Pulley = ESwitch::Off;

    CreatePages();

    // The records and the three check boxes are set together, before the motor list is filled.
    calc.MotorCurrent48V = calc.MotorCurrent230V = calc.MotorCurrent400V = ESwitch::On;
    for (int id : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
        SetChecked(id, true);
    RefillMotorList();

    BuildLanguageMenu();
    ShowRecentFiles(m_recentList.Load());

    ShowStartGroups();

    m_tabs->setCurrentIndex(MechanismTab(calc.Machine));
    m_tabs->ShowCurrentPage();
    m_model.Errors.Clear();
    WriteFields();

    // TakeSavedCopies makes this new project the state that change detection compares against and
    // that a failed load goes back to.
    m_projectPath = NewProjectPath();
    SetTitle(MakeWindowTitle(m_projectPath));
    TakeSavedCopies();

    TranslateMenu();
    RegisterTooltips();
    CWindowTextService::Instance().Register(this);
    m_stepMessage = true;
    // Calculation is allowed only now that the widgets, pages and texts all exist. The evaluation
    // below is the first one.
    m_state.SuspendCalculation = false;

    // From here the window's eventFilter sees the events of the whole application. The destructor
    // removes it.
    qApp->installEventFilter(this);
    FitIntoScreen();
    ShowEvaluation();
    // The new project is where the edits start.
    m_projectReplaced = true;
    SettleEdit();
}

bool CTorvanaDlg::IsChecked(int id) const
{
    // False when the id has no control or the control is not a button.
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button && button->isChecked();
}

void CTorvanaDlg::SetChecked(int id, bool checked)
{
    // This and the helpers below do nothing when the id has no control of the fitting kind.
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id)))
        button->setChecked(checked);
}

void CTorvanaDlg::EnableControl(int id, bool enable)
{
    if (QWidget* control = Control(id))
        control->setEnabled(enable);
}

void CTorvanaDlg::EnableGroup(const std::vector<int>& ids, bool enable)
{
    for (int id : ids)
        EnableControl(id, enable);
}

void CTorvanaDlg::ShowControl(int id, bool show)
{
    if (QWidget* control = Control(id))
        control->setVisible(show);
}

void CTorvanaDlg::FocusControl(int id)
{
    if (QWidget* control = Control(id))
        control->setFocus(Qt::OtherFocusReason);
}

void CTorvanaDlg::NormaliseField(int id)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        ReplaceDecimalComma(*edit);
}

void CTorvanaDlg::ShowMessage(unsigned textId)
{
    // Goes through Prompts, so a replacement IUserPrompts set with SetPrompts receives the message
    // in place of the standard box.
    Prompts().Inform(this, CWindowTextService::WindowText(textId));
}

bool CTorvanaDlg::IsInWindow(const QObject* object) const
{
    // isAncestorOf counts only widgets within the same window. A widget of a dialog opened from
    // this window therefore gives false, and so does an object that is not a widget.
    auto* widget = qobject_cast<const QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

} // namespace Veltrano::Torvana
