#include "app/TorvanaDlg.h"

#include "app/MainWindowControls.h"
#include "app/TorvanaApp.h"
#include "app/WindowTextService.h"
#include "catalogue/MotorManager.h"
#include "controls/ChartGeometry.h"
#include "controls/ControlId.h"
#include "controls/ExTabCtrl.h"
#include "controls/Messages.h"
#include "controls/MyChartCtrl.h"
#include "controls/StaticTransparentBitmap.h"
#include "dialogs/DlgDensityChange.h"
#include "dialogs/MechanismPages.h"
#include "localisation/StringManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

void InitTorvanaResources()
{
    Q_INIT_RESOURCE(artwork);
}

namespace Veltrano::Torvana {

namespace {

// Texts that are not control captions.
enum TextId : unsigned
{
    TextGearSpeedWithout = 1562,
    TextGearSpeedWith = 1563,
    TextPhaseFirst = 5027,
    TextPhaseLast = 5028,
    TextLanguageMenu = 4000,
    TextFileMenu = 4100,
    TextHelpMenu = 4200,
    TextConveyorTab = 1520,
    TextRackTab = 1521,
    TextBallScrewTab = 1522,
};

// Menu commands.
enum Command : int
{
    CmdSave = 32772,
    CmdExit = 32773,
    CmdAbout = 32774,
    CmdNew = 32775,
    CmdSaveAs = 32776,
    CmdComment = 32786,
    CmdOpen = 32787,
    CmdDefaultVariables = 32788,
    CmdHelpEnglish = 32789,
    CmdHelpGerman = 32791,
    CmdRecentFiles = 32793,
    CmdRecentFirst = 32794,
    CmdRecentLast = 32808,
    CmdRecentSeparator = 32809,
    CmdChangesEnglish = 32900,
    CmdChangesGerman = 32901,
    CmdLanguageFirst = 4001,
    CmdLanguageLast = 4099,
};

enum Machine : unsigned
{
    MachineConveyor = 0,
    MachineRack = 1,
    MachineBallScrew = 2,
};

// Control groups switched as a whole.
const std::vector<int> TimeFields{1047, 1441};
const std::vector<int> DistanceFields{1050, 1455};
const std::vector<int> GearboxGroup{1102, 1103, 1104, 1105, 1106, 1109, 1223, 1108, 1224, 1144};
const std::vector<int> PulleyGroup{1110, 1111, 1112, 1113, 1114, 1115, 1116, 1340, 1342,
                                   1122, 1123, 1121, 1449, 1450, 1451, 1452, 1453, 1145};
const std::vector<int> TeethFields{1115, 1116, 1449, 1450};
const std::vector<int> DiameterFields{1122, 1123, 1451, 1452};

// Every control with a tooltip, in the order the tooltips are registered.
const int TooltipIds[] = {
    1471, 1472, 1473, 1474, 1321, 1340, 1342, 1581, 1609, 1604, 1605, 1449, 1450, 1451, 1452, 1453,
    1043, 1044, 1042, 1056, 1055, 1350, 1560, 1519, 1561, 1045, 1445, 1047, 1441, 1050, 1455, 1049,
    1488, 1046, 1444, 1048, 1443, 1110, 1391, 1111, 1392, 1112, 1393, 1113, 1394, 1114, 1395, 1115,
    1396, 1116, 1397, 1121, 1398, 1329, 1335, 1332, 1338, 1122, 1408, 1123, 1409, 1124, 1410, 1125,
    1411, 1126, 1412, 1127, 1418, 1128, 1420, 1489, 1102, 1375, 1103, 1376, 1104, 1377, 1105, 1378,
    1106, 1379, 1109, 1380, 1223, 1381, 1108, 1382, 1224, 1383, 1092, 1358, 1093, 1357, 1094, 1359,
    1095, 1360, 1107, 1428, 1096, 1361, 1097, 1362, 1098, 1363, 1099, 1364, 1100, 1365, 1057, 1490,
    1101, 1366, 1136, 1422, 1137, 1423, 1138, 1424, 1146, 1480, 1140, 1429, 1142, 1430, 1475, 1483,
    1141, 1434, 1058, 1484, 1143, 1435, 1144, 1323, 1145, 1325, 1320, 1148, 1476};

const QColor GroupGrey(204, 204, 204);
const QColor GearboxGrey(216, 216, 208);

bool SameGearbox(const CGearboxParameter& a, const CGearboxParameter& b)
{
    return a.Type == b.Type && a.Ratio == b.Ratio && a.MaxTorque == b.MaxTorque &&
           a.RatedLoadTorque == b.RatedLoadTorque && a.NoLoadTorque == b.NoLoadTorque &&
           a.Inertia == b.Inertia && a.MaxInputRevs == b.MaxInputRevs &&
           a.Efficiency == b.Efficiency && a.Flange == b.Flange;
}

bool SamePulley(const CPulleyParameter& a, const CPulleyParameter& b)
{
    return a.Ratio == b.Ratio && a.Stitch == b.Stitch && a.Width == b.Width &&
           a.MassProM == b.MassProM && a.Wheel1Density == b.Wheel1Density &&
           a.Wheel1DensityName == b.Wheel1DensityName && a.Wheel2Density == b.Wheel2Density &&
           a.Wheel2DensityName == b.Wheel2DensityName && a.Wheel1Teeth == b.Wheel1Teeth &&
           a.Wheel2Teeth == b.Wheel2Teeth && a.Wheel1Diameter == b.Wheel1Diameter &&
           a.Wheel2Diameter == b.Wheel2Diameter && a.Spacing == b.Spacing &&
           a.Efficiency == b.Efficiency && a.Teeth1 == b.Teeth1 && a.Teeth2 == b.Teeth2 &&
           a.Diameter1 == b.Diameter1 && a.Diameter2 == b.Diameter2 && a.Gear == b.Gear;
}

// A saved efficiency of 100 (the neutral stage) and a live default efficiency
// are the same project while the stage is switched off in both states.
bool SameEfficiency(float live, float saved, bool offInBoth, float defaultEfficiency)
{
    return live == saved || (offInBoth && saved == 100.0f && live == defaultEfficiency);
}

double ParseDouble(const QString& text)
{
    return CEditNegativeNumbers::ParseText(text);
}

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text);
}

QString ToolTipHtml(const QString& text)
{
    // Rich text wraps; the width keeps long tips readable.
    return QStringLiteral("<p style='max-width:400px'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

CTorvanaDlg::CTorvanaDlg(QWidget* parent) : QMainWindow(parent), m_report(m_calculator, *this)
{
    InitTorvanaResources();
    SetControlId(this, 102);
    setWindowTitle(QStringLiteral("Torvana"));
    OpenWindow();
}

CTorvanaDlg::~CTorvanaDlg()
{
    qApp->removeEventFilter(this);
    CWindowTextService::Instance().Unregister(this);
}

CDlgMechanismPage* CTorvanaDlg::Page(int machine) const
{
    switch (machine) {
    case MachineConveyor:
        return m_conveyorPage;
    case MachineRack:
        return m_rackPage;
    case MachineBallScrew:
        return m_ballScrewPage;
    default:
        return nullptr;
    }
}

QAction* CTorvanaDlg::MenuAction(int commandId) const
{
    return m_actions.value(commandId);
}

// ---------------------------------------------------------------- building

QWidget* CTorvanaDlg::BuildTopRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* buttons = new QVBoxLayout;
    auto* steps = new QHBoxLayout;
    for (int id : {1471, 1472}) {
        auto* button = MakeControl<QPushButton>(id, "", row);
        button->setIcon(QIcon(BitmapResourcePath(id == 1471 ? 170 : 171)));
        button->setIconSize(QSize(20, 20));
        steps->addWidget(button);
    }
    buttons->addLayout(steps);
    buttons->addWidget(MakeControl<QPushButton>(1581, "&Trapez", row));
    buttons->addWidget(MakeControl<QPushButton>(1321, "&Multi move cycle", row));

    // The motion fields of the current phase: kept for the field exchange and
    // the move completion, never shown.
    QWidget* hidden = BuildFieldGroup(HiddenMotion, this, row);
    auto* hiddenGrid = static_cast<QGridLayout*>(hidden->layout());
    const int line = hiddenGrid->rowCount();
    hiddenGrid->addWidget(MakeControl<QRadioButton>(1043, "Enter &time", hidden), line, 0);
    hiddenGrid->addWidget(MakeControl<QRadioButton>(1044, "Enter dist&ance", hidden), line, 1);
    hiddenGrid->addWidget(MakeControl<QPushButton>(1473, "&I N S", hidden), line + 1, 0);
    hiddenGrid->addWidget(MakeControl<QPushButton>(1474, "&D E L", hidden), line + 1, 1);
    hidden->hide();
    buttons->addWidget(hidden);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_chart = new CMyChartCtrl(row);
    SetControlId(m_chart, 1603);
    m_chart->setMinimumHeight(140);
    layout->addWidget(m_chart, 1);
    return row;
}

QWidget* CTorvanaDlg::BuildMechanismColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new CExTabCtrl(column);
    SetControlId(m_tabs, 1000);
    m_tabs->setExpanding(false);
    // All three captions stay readable; the column takes their width.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(m_tabs);

    // The rectangle the pages are placed on; the pages themselves stack in
    // the host, and the tab control shows one of them.
    auto* placeholder = MakeControl<QLabel>(1231, "", column);
    placeholder->hide();
    m_pageHost = new QWidget(column);
    auto* stack = new QGridLayout(m_pageHost);
    stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageHost, 1);
    return column;
}

QWidget* CTorvanaDlg::BuildPulleyGroup()
{
    auto* group = MakeControl<QGroupBox>(1355, "Pulley", this);
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(GroupMargins);
    layout->setHorizontalSpacing(6);

    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, 1027);
    head->addWidget(picture);
    head->addWidget(MakeControl<QCheckBox>(1056, "Pulley", group));
    head->addStretch(1);
    layout->addLayout(head, 0, 0);
    layout->addWidget(BuildFieldGroup(PulleyInputs, this, group), 1, 0);

    auto* method = MakeControl<QGroupBox>(1515, "Input method", group);
    auto* methodLayout = new QGridLayout(method);
    methodLayout->setContentsMargins(GroupMargins);
    methodLayout->setVerticalSpacing(2);
    methodLayout->addWidget(MakeControl<QCheckBox>(1449, "Teeth1", method), 0, 0);
    methodLayout->addWidget(MakeControl<QCheckBox>(1450, "Teeth2", method), 0, 1);
    methodLayout->addWidget(MakeControl<QCheckBox>(1451, "Diameter1", method), 1, 0);
    methodLayout->addWidget(MakeControl<QCheckBox>(1452, "Diameter2", method), 1, 1);
    methodLayout->addWidget(MakeControl<QCheckBox>(1453, "Gear ratio", method), 2, 0);
    layout->addWidget(method, 0, 1, Qt::AlignBottom);
    layout->addWidget(BuildFieldGroup(PulleyResults, this, group), 1, 1, Qt::AlignTop);
    layout->setRowStretch(2, 1);
    return group;
}

QWidget* CTorvanaDlg::BuildGearboxGroup()
{
    auto* group = MakeControl<QGroupBox>(1354, "Gearbox", this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(GroupMargins);
    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, 1012);
    head->addWidget(picture);
    head->addWidget(MakeControl<QCheckBox>(1055, "Gear", group));
    head->addStretch(1);
    layout->addLayout(head);
    layout->addWidget(BuildFieldGroup(GearboxFields, this, group));
    layout->addStretch(1);
    return group;
}

QWidget* CTorvanaDlg::BuildMotorGroup()
{
    auto* group = MakeControl<QGroupBox>(1353, "Motor", this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(GroupMargins);
    // The filters stand beside the picture, so that the motor list below
    // gets the group's whole width for the long motor names.
    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, 1005);
    head->addWidget(picture);
    auto* filters = new QVBoxLayout;
    filters->setSpacing(2);
    for (auto [id, caption] :
         {std::pair{1609, "48 V"}, {1604, "230 V"}, {1605, "400 V"}, {1042, "Brake"}})
        filters->addWidget(MakeControl<QCheckBox>(id, caption, group));
    head->addLayout(filters);
    head->addStretch(1);
    layout->addLayout(head);
    auto* choice = new QHBoxLayout;
    auto* typeLabel = MakeControl<QLabel>(1358, "Type", group);
    m_motorList = new QComboBox(group);
    SetControlId(m_motorList, 1092);
    m_motorList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_motorList->setMinimumContentsLength(14);
    typeLabel->setBuddy(m_motorList);
    choice->addWidget(typeLabel);
    choice->addWidget(m_motorList, 1);
    layout->addLayout(choice);
    layout->addWidget(BuildFieldGroup(MotorFields, this, group));
    layout->addStretch(1);
    return group;
}

QWidget* CTorvanaDlg::BuildResultGroup()
{
    auto* group = MakeControl<QGroupBox>(1436, "Calculated results", this);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(GroupMargins);
    layout->setSpacing(14);
    layout->addWidget(BuildFieldGroup(ResultTorques, this, group), 0, Qt::AlignTop);
    layout->addWidget(BuildFieldGroup(ResultInertia, this, group), 0, Qt::AlignTop);
    layout->addWidget(BuildFieldGroup(ResultPower, this, group), 0, Qt::AlignTop);
    layout->addWidget(BuildFieldGroup(ResultRevolutions, this, group), 0, Qt::AlignTop);
    return group;
}

void CTorvanaDlg::BuildLayout()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(BuildTopRow(), 0, 0, 1, 4);
    grid->addWidget(BuildMechanismColumn(), 1, 0);
    grid->addWidget(BuildPulleyGroup(), 1, 1);
    grid->addWidget(BuildGearboxGroup(), 1, 2);
    grid->addWidget(BuildMotorGroup(), 1, 3);
    grid->addWidget(BuildResultGroup(), 2, 0, 1, 3);

    m_report_field = new QPlainTextEdit(central);
    SetControlId(m_report_field, 1320);
    m_report_field->setReadOnly(true);
    m_report_field->setMinimumHeight(60);
    grid->addWidget(m_report_field, 2, 3);
    grid->setRowStretch(0, 2);
    grid->setRowStretch(1, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    setCentralWidget(central);
    BuildMenu();
}

void CTorvanaDlg::PaintGroupColours()
{
    // The drive-train groups stand out from the window; their labels sit on
    // the group colour, the fields keep their own.
    const struct
    {
        int Id;
        QColor Colour;
    } groups[] = {{1353, GroupGrey}, {1354, GearboxGrey}, {1355, GroupGrey}, {1356, GroupGrey}};
    for (const auto& group : groups) {
        QWidget* box = Control(group.Id);
        if (!box)
            continue;
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, group.Colour);
        palette.setColor(QPalette::Button, group.Colour);
        box->setPalette(palette);
        box->setAutoFillBackground(true);
    }
}

void CTorvanaDlg::BuildMenu()
{
    auto addAction = [this](QMenu* menu, int id, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setData(id);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
        return action;
    };
    QMenuBar* bar = menuBar();
    m_fileMenu = bar->addMenu(QStringLiteral("File"));
    m_fileMenu->menuAction()->setData(int(TextFileMenu));
    addAction(m_fileMenu, CmdNew, "&New");
    addAction(m_fileMenu, CmdOpen, "&Open");
    addAction(m_fileMenu, CmdSave, "&Save");
    addAction(m_fileMenu, CmdSaveAs, "Save &as...");
    addAction(m_fileMenu, CmdDefaultVariables, "Default variables...");
    addAction(m_fileMenu, CmdComment, "Comment...");
    m_fileMenu->addSeparator();
    addAction(m_fileMenu, CmdRecentFiles, "Recent files")->setEnabled(false);
    QAction* separator = m_fileMenu->addSeparator();
    separator->setData(int(CmdRecentSeparator));
    addAction(m_fileMenu, CmdExit, "E&xit");

    m_helpMenu = bar->addMenu(QStringLiteral("Help"));
    m_helpMenu->menuAction()->setData(int(TextHelpMenu));
    addAction(m_helpMenu, CmdHelpEnglish, "Help Topics English");
    addAction(m_helpMenu, CmdHelpGerman, "Help Topics German");
    QMenu* changes = m_helpMenu->addMenu(QStringLiteral("&Recent Changes..."));
    addAction(changes, CmdChangesEnglish, "English");
    addAction(changes, CmdChangesGerman, "German");
    m_helpMenu->addSeparator();
    addAction(m_helpMenu, CmdAbout, "About...");
}

void CTorvanaDlg::BuildLanguageMenu()
{
    m_languageMenu = new QMenu(CWindowTextService::WindowText(TextLanguageMenu), this);
    m_languageMenu->menuAction()->setData(int(TextLanguageMenu));
    menuBar()->insertMenu(m_helpMenu->menuAction(), m_languageMenu);
    for (std::size_t i = 0; i < m_languageNames.size(); ++i) {
        const int id = CmdLanguageFirst + int(i);
        if (id > CmdLanguageLast)
            break;
        QAction* action = m_languageMenu->addAction(Latin1(m_languageNames[i]));
        action->setData(id);
        action->setCheckable(id == 4001 || id == 4002);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { ApplyLanguage(id); });
    }
}

void CTorvanaDlg::CreatePages()
{
    const SPageContext context{m_model.Calculation, m_model.DirectDrive, m_model.Errors,
                               m_calculator};
    m_conveyorPage = new CDlgConveyorBelt(m_model.Conveyor, context, this, m_pageHost);
    m_ballScrewPage =
        new CDlgBallScrew(m_model.BallScrew, m_model.UserPulley, context, this, m_pageHost);
    m_rackPage = new CDlgSteeringRack(m_model.SteeringRack, context, this, m_pageHost);
    auto* stack = static_cast<QGridLayout*>(m_pageHost->layout());
    for (CDlgMechanismPage* page :
         std::initializer_list<CDlgMechanismPage*>{m_conveyorPage, m_ballScrewPage, m_rackPage}) {
        // Each page texts itself; the window's texts stop at its border.
        CWindowTextService::MarkAsDialog(page);
        stack->addWidget(page, 0, 0);
        page->hide();
        // The page may tell its parent rather than its owner.
        page->installEventFilter(this);
    }
    m_pageHost->installEventFilter(this);
    m_tabs->AddTab(CWindowTextService::WindowText(TextConveyorTab), m_conveyorPage);
    m_tabs->AddTab(CWindowTextService::WindowText(TextRackTab), m_rackPage);
    m_tabs->AddTab(CWindowTextService::WindowText(TextBallScrewTab), m_ballScrewPage);
}

void CTorvanaDlg::CollectControls()
{
    m_controls.clear();
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const int id = ControlId(widget);
        // The pages' controls are the pages' business.
        if (id == NoControlId || m_controls.contains(id))
            continue;
        bool inPage = false;
        for (QWidget* parent = widget->parentWidget(); parent && parent != this;
             parent = parent->parentWidget())
            if (CWindowTextService::IsDialog(parent))
                inPage = true;
        if (!inPage)
            m_controls.insert(id, widget);
    }
}

void CTorvanaDlg::ConnectControls()
{
    auto button = [this](int id) { return qobject_cast<QAbstractButton*>(Control(id)); };
    connect(button(1471), &QAbstractButton::clicked, this, [this] { StepPhase(false); });
    connect(button(1472), &QAbstractButton::clicked, this, [this] { StepPhase(true); });
    // Trapez and Multi move cycle open their dialogs in a later version.
    connect(button(1043), &QAbstractButton::clicked, this, [this] { OnTimeMethod(true); });
    connect(button(1044), &QAbstractButton::clicked, this, [this] { OnTimeMethod(false); });
    connect(button(1055), &QAbstractButton::clicked, this, &CTorvanaDlg::OnGearClicked);
    connect(button(1056), &QAbstractButton::clicked, this, &CTorvanaDlg::OnPulleyClicked);
    connect(button(1042), &QAbstractButton::clicked, this, &CTorvanaDlg::OnBrakeClicked);
    for (int id : {1609, 1604, 1605})
        connect(button(id), &QAbstractButton::clicked, this, [this, id] { OnVoltageClicked(id); });
    for (int id : {1449, 1450, 1451, 1452, 1453})
        connect(button(id), &QAbstractButton::clicked, this,
                [this, id] { OnInputMethodClicked(id); });
    connect(button(1340), &QAbstractButton::clicked, this, [this] { OnDensityClicked(1); });
    connect(button(1342), &QAbstractButton::clicked, this, [this] { OnDensityClicked(2); });
    connect(m_motorList, &QComboBox::currentIndexChanged, this, &CTorvanaDlg::OnMotorSelected);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_model.Calculation.ResultsCurrent = false;
        OnTabSelected(index);
    });
    // A click on the tab already shown changes nothing but still re-applies it.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == m_tabs->currentIndex())
            OnTabSelected(index);
    });
}

void CTorvanaDlg::OpenWindow()
{
    CCalculationParameter& calc = m_model.Calculation;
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

    IStringManager* strings = IStringManager::Instance();
    m_languageNames.clear();
    strings->GetLanguageNames(m_languageNames);
    QString language = CAppSettings::Read(QStringLiteral("Sprachen"));
    if (language.isEmpty()) {
        CAppSettings::Write(QStringLiteral("Sprachen"), QStringLiteral("German"));
        language = QStringLiteral("German");
    }
    m_language = language.toLatin1().toStdString();
    CWindowTextService::Instance().SetLanguage(m_language);
    strings->SetCurrentLanguage(m_language);
    // The default material's name and the message texts are language texts;
    // the records were made before any language was chosen.
    m_model.Errors.LoadTexts();
    m_model.UserPulley.SetDefaults();
    m_model.NeutralPulley.SetDefaults();
    m_model.BallScrew.SetDefaults();

    for (int slot = 1; slot <= 15; ++slot) {
        const QString value = CAppSettings::Read(QStringLiteral("MRU%1").arg(slot));
        m_recentFiles.push_back(value.isEmpty() ? QStringLiteral("MRU%1:empty file").arg(slot)
                                                : value);
    }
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

    BuildLayout();
    CollectControls();
    ConnectControls();
    PaintGroupColours();
    m_chart->SetUp(*strings);
    calc.Version = kProjectVersion;
    m_forcedChange = false;
    setWindowIcon(CTorvanaApp::ProgramIcon());

    CWindowTextService::Instance().ApplyToDialog(this);

    // The stages start switched off.
    calc.Gearbox = 0;
    calc.Pulley = 0;

    for (auto [pictureId, bitmapId] : {std::pair{1005, 165}, {1012, 164}, {1027, 167}}) {
        auto* picture = static_cast<CStaticTransparentBitmap*>(Control(pictureId));
        picture->LoadPicture(bitmapId);
        // A picture is drawn whole or not at all.
        picture->setFixedSize(picture->sizeHint());
    }

    CreatePages();

    calc.MotorCurrent48V = calc.MotorCurrent230V = calc.MotorCurrent400V = 1;
    for (int id : {1609, 1604, 1605})
        SetChecked(id, true);
    RefillMotorList();

    BuildLanguageMenu();

    EnableGroup(TimeFields, true);
    EnableGroup(DistanceFields, false);
    EnableGroup(GearboxGroup, false);
    EnableGroup(PulleyGroup, false);
    EnableGroup(TeethFields, false);
    EnableGroup(DiameterFields, false);
    for (int id : {1144, 1323, 1145, 1325})
        ShowControl(id, false);

    m_tabs->setCurrentIndex(int(calc.Machine));
    m_tabs->ShowCurrentPage();
    m_model.Errors.Clear();
    BuildReport();
    WriteFields();

    m_projectPath = CTorvanaApp::ProgramDirectory() + QStringLiteral("Noname.xml");
    SetTitle(MakeWindowTitle(m_projectPath));
    TakeSavedCopies();

    TranslateMenu();
    RegisterTooltips();
    CWindowTextService::Instance().Register(this);
    m_stepMessage = true;
    calc.SuspendCalculation = false;

    qApp->installEventFilter(this);
    resize(1340, 700);
    ShowEvaluation();
}

// ---------------------------------------------------------------- helpers

bool CTorvanaDlg::IsChecked(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    return button && button->isChecked();
}

void CTorvanaDlg::SetChecked(int id, bool checked)
{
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
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id))) {
        QString text = edit->text();
        if (text.contains(QLatin1Char(','))) {
            text.replace(QLatin1Char(','), QLatin1Char('.'));
            edit->setText(text);
        }
    }
}

void CTorvanaDlg::ShowMessage(unsigned textId)
{
    QMessageBox::information(this, CTorvanaApp::ProgramName(),
                             CWindowTextService::WindowText(textId));
}

bool CTorvanaDlg::IsInWindow(const QObject* object) const
{
    auto* widget = qobject_cast<const QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

// ---------------------------------------------------------------- field exchange

void CTorvanaDlg::ExchangeNumber(int id, float& value, bool read)
{
    auto* edit = qobject_cast<CEditNegativeNumbers*>(Control(id));
    if (!edit)
        return;
    if (read)
        value = float(edit->GetNumber());
    else
        edit->SetNumber(value);
}

void CTorvanaDlg::ExchangeShortFloat(int id, float& value, bool read)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (!edit)
        return;
    if (read)
        value = float(ParseDouble(edit->text()));
    else
        edit->setText(QString::asprintf("%g", double(value)));
}

void CTorvanaDlg::ExchangeText(int id, std::string& value, bool read)
{
    QWidget* control = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (read) {
            value = edit->text().toLatin1().toStdString();
        } else {
            edit->setText(Latin1(value));
            // A name longer than the field reads from its beginning.
            edit->setCursorPosition(0);
        }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (read)
            value = label->text().toLatin1().toStdString();
        else
            label->setText(Latin1(value));
    }
}

void CTorvanaDlg::ExchangeCheck(int id, unsigned int& value, bool read)
{
    if (read)
        value = IsChecked(id) ? 1 : 0;
    else
        SetChecked(id, value != 0);
}

void CTorvanaDlg::ExchangeCheck(int id, int& value, bool read)
{
    if (read)
        value = IsChecked(id) ? 1 : 0;
    else
        SetChecked(id, value != 0);
}

void CTorvanaDlg::ExchangeDriveSwitch(int id, unsigned int& flag, bool read,
                                      void (CTorvanaDlg::*handler)())
{
    if (read) {
        flag = IsChecked(id) ? 1 : 0;
        return;
    }
    const CCalculationParameter& calc = m_model.Calculation;
    if (IsChecked(id) != (flag != 0) && !calc.SuspendCalculation && !calc.ResultsCurrent) {
        SetChecked(id, flag != 0);
        // The switch's handler brings groups and records in line, after the
        // exchange that found the difference has finished.
        QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
    }
}

void CTorvanaDlg::DoDataExchange(bool read)
{
    CCalculationParameter& c = m_model.Calculation;
    if (read)
        c.Method = IsChecked(1044) ? 1 : 0;
    else
        SetChecked(c.Method == 0 ? 1043 : 1044, true);
    ExchangeCheck(1609, c.MotorCurrent48V, read);
    ExchangeCheck(1604, c.MotorCurrent230V, read);
    ExchangeCheck(1605, c.MotorCurrent400V, read);
    ExchangeNumber(1049, c.PreviousSpeed, read);
    ExchangeNumber(1045, c.MaxSpeed, read);
    ExchangeNumber(1226, c.PhaseForce, read);
    ExchangeNumber(1047, c.MotionTime, read);
    ExchangeNumber(1046, c.Acceleration, read);
    ExchangeNumber(1048, c.AccelTime, read);
    ExchangeNumber(1050, c.Distance, read);
    ExchangeNumber(1058, c.GearRatioLimit, read);
    ExchangeDriveSwitch(1056, c.Pulley, read, &CTorvanaDlg::OnPulleyClicked);
    ExchangeDriveSwitch(1055, c.Gearbox, read, &CTorvanaDlg::OnGearClicked);
    ExchangeNumber(1057, c.ExtraMotorInertia, read);
    ExchangeCheck(1042, c.CheckBrake, read);

    MotorData& m = m_model.Motor;
    ExchangeShortFloat(1093, m.StaticTorque, read);
    ExchangeShortFloat(1094, m.RestCurrent, read);
    ExchangeShortFloat(1095, m.RatedLoadTorque, read);
    ExchangeShortFloat(1107, m.MaxLoadTorque, read);
    ExchangeShortFloat(1096, m.RatedRevs, read);
    ExchangeShortFloat(1098, m.TorqueConstant, read);
    ExchangeShortFloat(1099, m.Flange, read);
    ExchangeShortFloat(1100, m.Mass, read);
    ExchangeText(1101, m.SelectionResult, read);

    // A switched-off stage shows the neutral record, which keeps its defaults
    // for the window's life: what is read back from its fields goes nowhere.
    CGearboxParameter discardedGearbox = m_model.NeutralGearbox;
    CGearboxParameter& g = read && c.Gearbox != 1 ? discardedGearbox : m_model.ActiveGearbox();
    ExchangeText(1102, g.Type, read);
    ExchangeNumber(1103, g.Ratio, read);
    ExchangeNumber(1104, g.MaxTorque, read);
    ExchangeNumber(1105, g.RatedLoadTorque, read);
    ExchangeNumber(1106, g.NoLoadTorque, read);
    ExchangeNumber(1109, g.Inertia, read);
    ExchangeNumber(1223, g.MaxInputRevs, read);
    ExchangeNumber(1108, g.Efficiency, read);
    ExchangeNumber(1224, g.Flange, read);

    CPulleyParameter discardedPulley = m_model.NeutralPulley;
    CPulleyParameter& p = read && c.Pulley != 1 ? discardedPulley : m_model.ActivePulley();
    ExchangeNumber(1110, p.Ratio, read);
    ExchangeNumber(1111, p.Stitch, read);
    ExchangeNumber(1112, p.Width, read);
    ExchangeNumber(1113, p.MassProM, read);
    ExchangeNumber(1114, p.Efficiency, read);
    ExchangeNumber(1115, p.Wheel1Teeth, read);
    ExchangeNumber(1116, p.Wheel2Teeth, read);
    ExchangeNumber(1121, p.Spacing, read);
    ExchangeNumber(1122, p.Wheel1Diameter, read);
    ExchangeNumber(1123, p.Wheel2Diameter, read);
    ExchangeNumber(1124, p.TotalInertia, read);
    ExchangeNumber(1125, p.EffectiveTeeth, read);
    ExchangeNumber(1126, p.BeltLength, read);
    ExchangeShortFloat(1329, p.Wheel1Density, read);
    ExchangeShortFloat(1332, p.Wheel2Density, read);
    ExchangeText(1335, p.Wheel1DensityName, read);
    ExchangeText(1338, p.Wheel2DensityName, read);
    ExchangeCheck(1449, p.Teeth1, read);
    ExchangeCheck(1450, p.Teeth2, read);
    ExchangeCheck(1451, p.Diameter1, read);
    ExchangeCheck(1452, p.Diameter2, read);
    ExchangeCheck(1453, p.Gear, read);

    ExchangeNumber(1127, c.MaxBeltSpeed, read);
    ExchangeNumber(1128, c.MaxBeltForce, read);
    ExchangeNumber(1136, c.MaxFrictionTorque, read);
    ExchangeNumber(1137, c.MaxAccelTorque, read);
    ExchangeNumber(1138, c.MaxTotalTorque, read);
    ExchangeNumber(1146, c.MaxLiftTorque, read);
    ExchangeNumber(1140, c.ReflectedInertia, read);
    ExchangeNumber(1141, c.InertiaRatio, read);
    ExchangeNumber(1142, c.MechanicalPower, read);
    ExchangeNumber(1143, c.MaxMotorRevs, read);
    ExchangeNumber(1148, c.MeanMotorRevsShown, read);
    ExchangeNumber(1144, c.MaxGearOutputRevs, read);
    ExchangeNumber(1145, c.MaxPulleyOutputRevs, read);
    if (!read) {
        if (auto* phase = qobject_cast<QLineEdit*>(Control(1350)))
            phase->setText(QString::number(m_model.PhaseIndex + 1));
        if (auto* count = qobject_cast<QLineEdit*>(Control(1519)))
            count->setText(QString::number(m_phaseCount));
    }
}

void CTorvanaDlg::ReadFields()
{
    DoDataExchange(true);
}

void CTorvanaDlg::WriteFields()
{
    DoDataExchange(false);
}

// ---------------------------------------------------------------- recalculation

void CTorvanaDlg::Recalculate()
{
    CCalculationParameter& c = m_model.Calculation;
    if (!c.SuspendCalculation) {
        ReadFields();
        CReportBuilder::ClearCycleMaxima(c);
        if (m_motorChanged) {
            c.EffectiveTorque = m_calculator.CalculateCycle(DriveRecords());
            m_motorChanged = false;
        }
        float totalTime = 0;
        for (const CRouteParameter& phase : m_model.Phases)
            totalTime += phase.MotionTime;
        if (totalTime == 0) {
            CDriveCalculator::ClearResults(c, m_model.DirectDrive);
            DrawPhaseProfile();
            m_stepMessage = false;
            return;
        }
        m_calculator.CalculateMove(DriveRecords());
        m_calculator.UpdateCycleStatus(DriveRecords());
        if (QWidget* status = Control(1101))
            status->repaint();
        m_report.ShowResults(c);
        if (m_model.PhaseIndex >= std::size_t(m_phaseCount))
            return;
        if (c.Pulley == 1) {
            ApplyInputMethod();
            CheckPulleyComplete();
        }
        WriteFields();
        UpdateTitleMarker();
    }
    DrawPhaseProfile();
    c.ResultsCurrent = true;
    m_stepMessage = false;
}

void CTorvanaDlg::ShowEvaluation()
{
    // Whatever the handlers left in the results, the screen shows what the
    // records mean: the same routine as opening the project.
    CResultCapture results;
    CReportBuilder report(m_calculator, results);
    EvaluateProject(m_model, m_calculator, report, m_model.PhaseIndex);
    WriteFields();
    for (const auto& [id, text] : results.Fields())
        SetFieldText(id, text);
    SetReportText(results.Report());
    if (CDlgMechanismPage* page = Page(int(m_model.Calculation.Machine)))
        page->WriteFields();
    SetSpeedCaptions(m_model.Calculation.Gearbox == 1);
    DrawPhaseProfile();
    UpdateTitleMarker();
}

bool CTorvanaDlg::OpenProjectFile(const std::string& path, CRepairList* repairs)
{
    const CUserAction action(*this);
    CResultCapture results;
    CReportBuilder report(m_calculator, results);
    MotorListContent motors;
    if (!OpenProject(path, m_model, m_calculator, report, *IMotorManager::Instance(), 0, repairs,
                     &motors))
        return false;
    m_phaseCount = int(m_model.Phases.size());
    FillMotorList(motors);
    for (int machine = 0; machine < 3; ++machine)
        Page(machine)->WriteFields();
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(m_model.Calculation.Machine));
    }
    m_tabs->ShowCurrentPage();
    // The switches are set from the file, not clicked: nothing may run their
    // handlers, which would change the records the file gave.
    m_model.Calculation.ResultsCurrent = true;
    WriteFields();
    SyncDriveTrainWidgets();
    OnTimeMethod(m_model.Calculation.Method == 0);
    m_stepMessage = true;
    return true;
}

void CTorvanaDlg::SyncDriveTrainWidgets()
{
    const CCalculationParameter& c = m_model.Calculation;
    const bool gear = c.Gearbox == 1;
    const bool pulley = c.Pulley == 1;
    EnableGroup(GearboxGroup, gear);
    EnableGroup(PulleyGroup, pulley);
    if (pulley)
        ApplyInputMethod();
    SetSpeedCaptions(gear);
    ShowControl(1144, gear);
    ShowControl(1323, gear);
    ShowControl(1145, pulley);
    ShowControl(1325, pulley);
    const MotorData& m = m_model.Motor;
    EnableControl(1042, m.BrakeRotorInertia != 0);
}

void CTorvanaDlg::LoadPhase()
{
    Torvana::LoadPhase(m_model.Phases, m_model.PhaseIndex, m_model.Calculation);
    if (m_model.Calculation.SuspendCalculation) {
        DrawPhaseProfile();
        return;
    }
    WriteFields();
    Recalculate();
}

void CTorvanaDlg::EvaluateCycle()
{
    Torvana::EvaluateCycle(m_model, m_calculator, &m_report);
    LoadPhase();
}

void CTorvanaDlg::RefreshDisplay()
{
    const CGearboxParameter& g = m_model.ActiveGearbox();
    const CPulleyParameter& p = m_model.ActivePulley();
    const CCalculationParameter& c = m_model.Calculation;
    const MotorData& m = m_model.Motor;
    auto set = [this](int id, float value) {
        if (auto* edit = qobject_cast<CEditNegativeNumbers*>(Control(id)))
            edit->SetNumber(value);
    };
    set(1103, g.Ratio > 0 ? g.Ratio : 1.0f);
    set(1109, g.Inertia);
    set(1108, g.Efficiency);
    set(1223, g.MaxInputRevs);
    set(1104, g.MaxTorque);
    set(1105, g.RatedLoadTorque);
    set(1106, g.NoLoadTorque);
    set(1224, g.Flange);
    set(1110, p.Ratio > 0 ? p.Ratio : 1.0f);
    set(1113, p.MassProM);
    set(1114, p.Efficiency);
    set(1124, p.TotalInertia);
    set(1111, p.Stitch);
    set(1112, p.Width);
    set(1121, p.Spacing);
    set(1115, p.Wheel1Teeth);
    set(1116, p.Wheel2Teeth);
    set(1125, p.EffectiveTeeth);
    set(1122, p.Wheel1Diameter);
    set(1123, p.Wheel2Diameter);
    set(1126, p.BeltLength);
    set(1128, c.MaxBeltForce);
    set(1127, c.MaxBeltSpeed);
    set(1143, c.MaxMotorRevs);
    set(1144, c.MaxGearOutputRevs);
    set(1145, c.MaxPulleyOutputRevs);
    set(1097, m.BrakeRotorInertia != 0 && c.CheckBrake ? m.BrakeRotorInertia : m.RotorInertia);
    set(1140, c.ReflectedInertia);
    set(1141, c.InertiaRatio);
    SetFieldText(1101, m.SelectionResult);
    UpdateTitleMarker();
    if (c.Pulley == 1)
        CheckPulleyComplete();
}

void CTorvanaDlg::DrawPhaseProfile()
{
    m_chart->ShowProfile(ComputePhaseProfile(m_model.Phases), int(m_model.PhaseIndex) + 1);
}

void CTorvanaDlg::BuildReport()
{
    m_report.BuildReport(DriveRecords());
}

// ---------------------------------------------------------------- result sink

void CTorvanaDlg::SetFieldText(int controlId, const std::string& text)
{
    QWidget* control = Control(controlId);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Latin1(text));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(Latin1(text));
}

std::string CTorvanaDlg::GetFieldText(int controlId) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(controlId)))
        return edit->text().toLatin1().toStdString();
    return {};
}

void CTorvanaDlg::SetReportText(const std::string& text)
{
    QString report = Latin1(text);
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_report_field->setPlainText(report);
    m_report_field->repaint();
}

void CTorvanaDlg::ShowSelectionResult(const std::string& text)
{
    SetFieldText(1101, text);
    if (QWidget* status = Control(1101))
        status->repaint();
}

// ---------------------------------------------------------------- title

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
    QString title = windowTitle();
    if (IsProjectUnchanged() && !m_forcedChange) {
        if (title.endsWith(QLatin1Char('*')))
            title.chop(1);
    } else if (!title.endsWith(QLatin1Char('*'))) {
        title += QLatin1Char('*');
    }
    SetTitle(title);
}

bool CTorvanaDlg::IsProjectUnchanged() const
{
    const CCalculationParameter& c = m_model.Calculation;
    const CCalculationParameter& sc = m_savedCalculation;
    if (c.ExtraLoadInertia != sc.ExtraLoadInertia || c.ExtraMotorInertia != sc.ExtraMotorInertia ||
        c.Machine != sc.Machine || c.Gearbox != sc.Gearbox || c.Pulley != sc.Pulley ||
        c.Comment != sc.Comment || c.MotorCurrent230V != sc.MotorCurrent230V ||
        c.MotorName != sc.MotorName || c.MotorCurrent400V != sc.MotorCurrent400V ||
        c.MotorCurrent48V != sc.MotorCurrent48V)
        return false;

    const CGearboxParameter& g = m_model.UserGearbox;
    const CGearboxParameter& sg = m_savedGearbox;
    if (g.Ratio != sg.Ratio || g.Type != sg.Type || g.MaxTorque != sg.MaxTorque ||
        g.RatedLoadTorque != sg.RatedLoadTorque || g.NoLoadTorque != sg.NoLoadTorque ||
        g.Inertia != sg.Inertia || g.MaxInputRevs != sg.MaxInputRevs || g.Flange != sg.Flange ||
        !SameEfficiency(g.Efficiency, sg.Efficiency, c.Gearbox == 0 && sc.Gearbox == 0,
                        c.DefaultEfficiency))
        return false;

    const CPulleyParameter& p = m_model.UserPulley;
    const CPulleyParameter& sp = m_savedPulley;
    if (p.Ratio != sp.Ratio || p.Stitch != sp.Stitch || p.Width != sp.Width ||
        p.MassProM != sp.MassProM || p.Wheel1Teeth != sp.Wheel1Teeth ||
        p.Wheel2Teeth != sp.Wheel2Teeth || p.Wheel1Density != sp.Wheel1Density ||
        p.Wheel2Density != sp.Wheel2Density || p.Teeth1 != sp.Teeth1 || p.Teeth2 != sp.Teeth2 ||
        p.Diameter1 != sp.Diameter1 || p.Diameter2 != sp.Diameter2 || p.Gear != sp.Gear ||
        !SameEfficiency(p.Efficiency, sp.Efficiency, c.Pulley == 0 && sc.Pulley == 0,
                        c.DefaultEfficiency))
        return false;

    const CBallScrewParameter& b = m_model.BallScrew;
    const CBallScrewParameter& sb = m_savedBallScrew;
    if (b.Efficiency != sb.Efficiency || b.ExtraFrictionForce != sb.ExtraFrictionForce ||
        b.FrictionCoeff != sb.FrictionCoeff || b.LoadMass != sb.LoadMass ||
        b.Diameter != sb.Diameter || b.Pitch != sb.Pitch || b.Length != sb.Length ||
        b.DensityValue != sb.DensityValue || b.DensityName != sb.DensityName ||
        b.ExtraInertia != sb.ExtraInertia || b.Angle != sb.Angle)
        return false;

    const CConveyorParameter& v = m_model.Conveyor;
    const CConveyorParameter& sv = m_savedConveyor;
    if (v.ExtraFrictionForce != sv.ExtraFrictionForce || v.FrictionCoeff != sv.FrictionCoeff ||
        v.MassBand != sv.MassBand || v.WheelDiameter != sv.WheelDiameter ||
        v.WheelMass != sv.WheelMass || v.NumberOfWheels != sv.NumberOfWheels ||
        v.ExtraInertia != sv.ExtraInertia || v.Angle != sv.Angle)
        return false;

    const CSteeringRackParameter& r = m_model.SteeringRack;
    const CSteeringRackParameter& sr = m_savedRack;
    return r.ExtraFrictionForce == sr.ExtraFrictionForce && r.FrictionCoeff == sr.FrictionCoeff &&
           r.MassBand == sr.MassBand && r.WheelDiameter == sr.WheelDiameter &&
           r.WheelMass == sr.WheelMass && r.NumberOfWheels == sr.NumberOfWheels &&
           r.SteeringMass == sr.SteeringMass && r.ExtraInertia == sr.ExtraInertia &&
           r.Angle == sr.Angle;
}

void CTorvanaDlg::TakeSavedCopies()
{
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

// ---------------------------------------------------------------- committed fields

void CTorvanaDlg::OnNumberCommitted(CEditNegativeNumbers*, int controlId)
{
    const CUserAction action(*this);
    m_model.Calculation.ResultsCurrent = false;
    OnEditCommitted(controlId);
}

bool CTorvanaDlg::CheckEfficiency(float& efficiency, float previous, bool& titleSetFlag,
                                  int fieldId)
{
    CCalculationParameter& c = m_model.Calculation;
    auto outside = [](float e) { return !(e > 0.0f && e <= 100.0f); };
    if (outside(efficiency)) {
        c.EfficiencyInvalid = true;
        if (!m_enterFlag && titleSetFlag) {
            efficiency = previous;
            titleSetFlag = false;
        }
        if (outside(efficiency))
            efficiency = c.DefaultEfficiency;
        WriteFields();
        m_model.Errors.Add(ERR_EFFICIENCY_REPLACED);
        BuildReport();
        FocusControl(fieldId);
        return false;
    }
    c.EfficiencyInvalid = false;
    m_model.Errors.Remove(ERR_EFFICIENCY_REPLACED);
    if (m_model.Errors.IsEmpty())
        m_model.Errors.Add(ERR_NONE);
    BuildReport();
    titleSetFlag = false;
    return true;
}

void CTorvanaDlg::OnEditCommitted(int id)
{
    CCalculationParameter& c = m_model.Calculation;
    const float previousGearEfficiency = m_model.ActiveGearbox().Efficiency;
    const float previousPulleyEfficiency = m_model.ActivePulley().Efficiency;
    c.SuspendCalculation = false;

    auto stepA = [this] {
        Recalculate();
        if (CDlgMechanismPage* page = Page(int(m_model.Calculation.Machine)))
            page->WriteFields();
    };
    auto stepB = [this] {
        RecalculatePulley();
        EvaluateCycle();
    };

    switch (id) {
    case 1057:
    case 1104:
    case 1105:
    case 1223:
        NormaliseField(id);
        Recalculate();
        break;
    case 1106:
    case 1109:
        NormaliseField(id);
        stepA();
        break;
    case 1103:
        NormaliseField(id);
        ReadFields();
        if (m_model.ActiveGearbox().Ratio < 0.001f) {
            m_model.ActiveGearbox().Ratio = 1.0f;
            WriteFields();
            BuildReport();
            FocusControl(1103);
            return;
        }
        stepA();
        break;
    case 1108:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActiveGearbox().Efficiency, previousGearEfficiency,
                            m_gearTitleSet, 1108))
            stepA();
        break;
    case 1224:
        ReadFields();
        NormaliseField(id);
        WriteFields();
        Recalculate();
        BuildReport();
        break;
    case 1110:
        NormaliseField(id);
        ReadFields();
        if (m_model.ActivePulley().Ratio < 0.001f) {
            m_model.ActivePulley().Ratio = 1.0f;
            WriteFields();
            BuildReport();
            FocusControl(1110);
            return;
        }
        stepB();
        break;
    case 1111:
    case 1112:
    case 1113:
    case 1115:
    case 1116:
    case 1122:
    case 1123:
        NormaliseField(id);
        stepB();
        break;
    case 1114:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActivePulley().Efficiency, previousPulleyEfficiency,
                            m_pulleyTitleSet, 1114))
            stepB();
        break;
    case 1121: {
        NormaliseField(id);
        ReadFields();
        const CPulleyParameter& p = m_model.ActivePulley();
        if (p.Wheel1Diameter > 0 &&
            (p.Wheel1Diameter + p.Wheel2Diameter) * 0.5f * 1.19f > p.Spacing) {
            m_model.Errors.Add(ERR_PULLEY_SPACING);
            BuildReport();
            FocusControl(1121);
            return;
        }
        m_calculator.CalculatePulley(DriveRecords());
        m_calculator.CalculateMove(DriveRecords());
        m_report.ShowResults(c);
        EvaluateCycle();
        WriteFields();
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- messages

bool CTorvanaDlg::event(QEvent* event)
{
    if (event->type() == WM_TORVANA_EDIT_ENTER) {
        auto* message = static_cast<CTorvanaMessage*>(event);
        // The field may have gone while the message waited.
        QWidget* field = nullptr;
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            if (reinterpret_cast<qintptr>(edit) == message->WParam())
                field = edit;
        OnEditEnter(field);
        message->SetResult(0);
        return true;
    }
    if (event->type() == WM_TORVANA_PAGE_CHANGED) {
        OnPageChanged();
        static_cast<CTorvanaMessage*>(event)->SetResult(1);
        return true;
    }
    return QMainWindow::event(event);
}

void CTorvanaDlg::OnEditEnter(QWidget* field)
{
    const CUserAction action(*this);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        QString text = edit->text();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        edit->setText(text);
    }
    Recalculate();
}

void CTorvanaDlg::OnPageChanged()
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    c.MaxBeltSpeed = 0;
    c.MaxBeltForce = 0;
    c.EffectiveTorque = m_calculator.CalculateCycle(DriveRecords());
    m_report.ShowResults(c);
    LoadPhase();
    Recalculate();
}

bool CTorvanaDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A page that tells its parent instead of its owner still reaches us.
    if (event->type() == WM_TORVANA_PAGE_CHANGED && watched == m_pageHost) {
        OnPageChanged();
        static_cast<CTorvanaMessage*>(event)->SetResult(1);
        return true;
    }
    if (!IsInWindow(watched))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's accelerators come before any other shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        const auto combo = key->keyCombination();
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_N) ||
            combo == QKeyCombination(Qt::ControlModifier, Qt::Key_P) ||
            combo == QKeyCombination(Qt::AltModifier, Qt::Key_T) ||
            combo == QKeyCombination(Qt::AltModifier, Qt::Key_M)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto combo = key->keyCombination();
        m_enterFlag = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) {
            StepPhase(true);
            return true;
        }
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_P)) {
            StepPhase(false);
            return true;
        }
        if (combo == QKeyCombination(Qt::AltModifier, Qt::Key_T) ||
            combo == QKeyCombination(Qt::AltModifier, Qt::Key_M))
            return true; // Trapez and Multi move cycle come with their dialogs
        if (key->key() == Qt::Key_Escape) {
            if (auto* edit = qobject_cast<CEditNegativeNumbers*>(QApplication::focusWidget()))
                if (IsInWindow(edit))
                    edit->RevertNumber();
            return false;
        }
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_enterFlag = false;
        break;
    default:
        break;
    }
    return false;
}

void CTorvanaDlg::OnTabSelected(int index)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    c.ResultsCurrent = false;
    m_stepMessage = true;
    if (index < 0)
        return;
    c.Machine = unsigned(index);
    if (CDlgMechanismPage* page = Page(index)) {
        page->ApplyBrakeRule();
        page->WriteFields();
    }
    Recalculate();
    c.MaxBeltForce = 0;
    c.MaxBeltSpeed = 0;
    c.LoadRevs = 0;
    WriteFields();
    RecalculatePulley();
}

void CTorvanaDlg::StepPhase(bool forward)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    c.MaxBeltForce = 0;
    c.MaxBeltSpeed = 0;
    c.SuspendCalculation = true;
    m_phaseCount = int(m_model.Phases.size());
    if (!forward) {
        if (m_model.PhaseIndex > 0) {
            --m_model.PhaseIndex;
            LoadPhase();
        } else if (m_stepMessage) {
            ShowMessage(TextPhaseFirst);
        }
    } else {
        if (int(m_model.PhaseIndex) < m_phaseCount - 1) {
            ++m_model.PhaseIndex;
            LoadPhase();
        } else if (m_stepMessage) {
            ShowMessage(TextPhaseLast);
        }
    }
    m_stepMessage = true;
    c.SuspendCalculation = false;
}

void CTorvanaDlg::OnTimeMethod(bool time)
{
    const CUserAction action(*this);
    EnableGroup(TimeFields, time);
    EnableGroup(DistanceFields, !time);
    m_model.Calculation.Method = time ? 0 : 1;
    WriteFields();
}

void CTorvanaDlg::OnMenuCommand(int command)
{
    if (command == CmdExit) {
        close();
        return;
    }
    // The file commands, the recent files and the dialogs of the menu come
    // in a later version.
}

// ---------------------------------------------------------------- drive train

void CTorvanaDlg::SetSpeedCaptions(bool gearOn)
{
    const CCalculationParameter& c = m_model.Calculation;
    if (auto* gear = qobject_cast<QLabel*>(Control(1323)); gear && gearOn)
        gear->setText(CWindowTextService::WindowText(1323) +
                      QString::asprintf(" (i=%.3f)", double(m_model.ActiveGearbox().Ratio)));
    if (auto* pulley = qobject_cast<QLabel*>(Control(1325)))
        pulley->setText(CWindowTextService::WindowText(1325) + QLatin1Char(' ') +
                        CWindowTextService::WindowText(c.Gearbox == 1 ? TextGearSpeedWith
                                                                      : TextGearSpeedWithout) +
                        QString::asprintf(" (i=%.3f)", double(m_model.ActivePulley().Ratio)));
}

void CTorvanaDlg::OnGearClicked()
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(1055);
    EnableGroup(GearboxGroup, checked);
    c.Gearbox = checked ? 1 : 0;
    WriteFields();
    m_calculator.CalculateMove(DriveRecords());
    m_calculator.UpdateCycleStatus(DriveRecords());
    m_report.ShowResults(c);
    if (checked && SameGearbox(m_model.UserGearbox, m_model.NeutralGearbox) && m_gearTitleSet)
        m_model.UserGearbox.Efficiency = c.DefaultEfficiency;
    SetSpeedCaptions(checked);
    ShowControl(1325, IsChecked(1056));
    ShowControl(1144, checked);
    ShowControl(1323, checked);

    c.MaxGearOutputRevs = m_model.ActivePulley().Ratio * c.LoadRevs;
    m_stepMessage = true;
    c.EffectiveTorque = m_calculator.CalculateCycle(DriveRecords());
    m_report.ShowResults(c);
    c.EffTorqueExceeded = c.EffectiveTorque > m_model.Motor.RatedLoadTorque;
    BuildReport();
    BuildReport();
}

void CTorvanaDlg::OnPulleyClicked()
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(1056);
    EnableGroup(PulleyGroup, checked);
    if (checked) {
        c.Pulley = 1;
        if (SamePulley(m_model.UserPulley, m_model.NeutralPulley) && m_pulleyTitleSet)
            m_model.UserPulley.Efficiency = c.DefaultEfficiency;
        ShowControl(1145, true);
        SetSpeedCaptions(false);
        ShowControl(1325, true);
    } else {
        c.Pulley = 0;
        m_model.UserPulley.ClearResults();
        ShowControl(1145, false);
        ShowControl(1325, false);
    }
    if (c.Pulley == 1) {
        m_calculator.CalculatePulley(DriveRecords());
        m_calculator.CalculateMove(DriveRecords());
        m_report.ShowResults(c);
    }
    c.MaxGearOutputRevs = c.MaxMotorRevs / m_model.UserGearbox.Ratio;
    m_stepMessage = true;
    m_report.ShowResults(c);
    if (c.Pulley == 1) {
        ApplyInputMethod();
        m_calculator.CalculatePulley(DriveRecords());
        m_calculator.CalculateMove(DriveRecords());
        m_report.ShowResults(c);
        repaint();
    } else {
        c.MaxBeltSpeed = 0;
        c.MaxBeltForce = 0;
    }
    OnGearClicked();
}

void CTorvanaDlg::OnBrakeClicked()
{
    const CUserAction action(*this);
    ReadFields();
    RefreshDisplay();
    Recalculate();
    OnGearClicked();
}

void CTorvanaDlg::ApplyInputMethod()
{
    if (m_model.Calculation.Pulley != 1)
        return;
    const CPulleyInputFields fields = ApplyPulleyInputMethod(m_model.ActivePulley());
    if (fields.Mode == CPulleyInputFields::ModeNone)
        return;
    const bool teeth = fields.Mode == CPulleyInputFields::ModeTeeth;
    // The boxes of the other mode are off; those of this mode must stay
    // usable, or a pulley switched between modes could not switch back.
    EnableControl(1451, !teeth);
    EnableControl(1452, !teeth);
    EnableControl(1449, teeth);
    EnableControl(1450, teeth);
    EnableControl(1110, fields.Ratio);
    EnableControl(1115, fields.Teeth1);
    EnableControl(1116, fields.Teeth2);
    EnableControl(1122, fields.Diameter1);
    EnableControl(1123, fields.Diameter2);
    // The star marks the belt pitch as required, which only teeth need.
    if (auto* label = qobject_cast<QLabel*>(Control(1392)))
        label->setText((teeth ? QStringLiteral("*") : QString()) +
                       CWindowTextService::WindowText(1392));
}

void CTorvanaDlg::CheckPulleyComplete()
{
    const CPulleyParameter& p = m_model.ActivePulley();
    const bool teethGiven =
        (p.Teeth1 == 1 && p.Wheel1Teeth > 0) || (p.Teeth2 == 1 && p.Wheel2Teeth > 0);
    const bool diameterGiven =
        (p.Diameter1 == 1 && p.Wheel1Diameter > 0) || (p.Diameter2 == 1 && p.Wheel2Diameter > 0);
    const bool complete = p.Ratio > 0 && ((p.Stitch > 0 && teethGiven) || diameterGiven);
    if (!complete) {
        m_model.Errors.Remove(ERR_PULLEY_INCOMPLETE);
        m_model.Errors.Add(ERR_PULLEY_INCOMPLETE);
        BuildReport();
    }
}

void CTorvanaDlg::RecalculatePulley()
{
    if (m_model.Calculation.Pulley != 1)
        return;
    ReadFields();
    ApplyInputMethod();
    m_calculator.CalculatePulley(DriveRecords());
    m_calculator.CalculateMove(DriveRecords());
    WriteFields();
    CheckPulleyComplete();
    Recalculate();
}

void CTorvanaDlg::OnInputMethodClicked(int id)
{
    const CUserAction action(*this);
    ReadFields();
    CPulleyParameter& p = m_model.ActivePulley();
    float& T1 = p.Wheel1Teeth;
    float& T2 = p.Wheel2Teeth;
    float& D1 = p.Wheel1Diameter;
    float& D2 = p.Wheel2Diameter;
    float& R = p.Ratio;
    auto ratio = [](float numerator, float denominator) {
        return denominator > 0 ? numerator / denominator : 1.0f;
    };
    auto clearDiameters = [&] {
        p.Diameter1 = 0;
        D1 = 0;
        p.Diameter2 = 0;
        D2 = 0;
        EnableControl(1122, false);
        EnableControl(1123, false);
    };
    auto clearTeeth = [&] {
        p.Teeth1 = 0;
        T1 = 0;
        p.Teeth2 = 0;
        T2 = 0;
        EnableControl(1115, false);
        EnableControl(1116, false);
    };
    auto ratioEntered = [&] {
        p.Gear = 1;
        EnableControl(1110, true);
    };
    // Leaving the last box of one mode switches to the other, with the first
    // wheel and the ratio as inputs.
    auto toDiameterMode = [&] {
        EnableGroup(TeethFields, false);
        EnableGroup(DiameterFields, true);
        ratioEntered();
        p.Diameter1 = 1;
        EnableControl(1122, true);
        p.Teeth1 = 0;
        T1 = 0;
        p.Diameter2 = 0;
        EnableControl(1123, false);
        p.Teeth2 = 0;
        T2 = 0;
        D2 = D1 * R;
        FocusControl(1451);
    };
    auto toTeethMode = [&] {
        EnableGroup(TeethFields, true);
        EnableGroup(DiameterFields, false);
        ratioEntered();
        p.Teeth1 = 1;
        EnableControl(1115, true);
        p.Diameter1 = 0;
        D1 = 0;
        p.Teeth2 = 0;
        EnableControl(1116, false);
        p.Diameter2 = 0;
        D2 = 0;
        T2 = T1 * R;
        FocusControl(1449);
    };

    switch (id) {
    case 1449:
        if (p.Teeth1 == 1) {
            clearDiameters();
            EnableControl(1115, true);
            if (p.Teeth2 == 1) {
                p.Gear = 0;
                EnableControl(1110, false);
                R = ratio(T2, T1);
            } else {
                EnableControl(1116, false);
                T2 = T1 * R;
            }
        } else {
            EnableControl(1115, false);
            if (p.Teeth2 == 1) {
                clearDiameters();
                ratioEntered();
                T1 = T2 / R;
                FocusControl(1453);
            } else {
                toDiameterMode();
            }
        }
        break;
    case 1450:
        if (p.Teeth2 == 1) {
            clearDiameters();
            EnableControl(1116, true);
            if (p.Teeth1 == 1) {
                p.Gear = 0;
                R = ratio(T2, T1);
                EnableControl(1110, false);
            } else {
                p.Teeth1 = 0;
                EnableControl(1115, false);
                T1 = T2 / R;
            }
        } else {
            EnableControl(1116, false);
            if (p.Teeth1 == 1) {
                clearDiameters();
                ratioEntered();
                T2 = T1 * R;
                FocusControl(1453);
            } else {
                toDiameterMode();
            }
        }
        break;
    case 1451:
        if (p.Diameter1 == 1) {
            clearTeeth();
            EnableControl(1122, true);
            if (p.Diameter2 == 1) {
                p.Gear = 0;
                EnableControl(1110, false);
                R = ratio(D2, D1);
            } else {
                p.Diameter2 = 0;
                EnableControl(1123, false);
                D2 = D1 * R;
            }
        } else {
            EnableControl(1122, false);
            if (p.Diameter2 == 1) {
                clearTeeth();
                ratioEntered();
                D1 = D2 / R;
                FocusControl(1453);
            } else {
                toTeethMode();
            }
        }
        break;
    case 1452:
        if (p.Diameter2 == 1) {
            clearTeeth();
            EnableControl(1123, true);
            if (p.Diameter1 == 1) {
                p.Gear = 0;
                EnableControl(1110, false);
                R = ratio(D2, D1);
            } else {
                p.Diameter1 = 0;
                EnableControl(1122, false);
                D1 = D2 / R;
            }
        } else {
            EnableControl(1123, false);
            if (p.Diameter1 == 1) {
                clearTeeth();
                ratioEntered();
                D2 = D1 * R;
                FocusControl(1453);
            } else {
                toTeethMode();
            }
        }
        break;
    case 1453:
        if (p.Gear == 1) {
            EnableControl(1110, true);
            if (p.Diameter1 == 1) {
                if (p.Diameter2 == 1) {
                    p.Diameter2 = 0;
                    EnableControl(1123, false);
                }
                D2 = D1 * R;
            } else if (p.Diameter2 == 1) {
                D1 = D2 / R;
            } else if (p.Teeth1 == 1) {
                if (p.Teeth2 == 1) {
                    p.Teeth2 = 0;
                    EnableControl(1116, false);
                }
                T2 = T1 * R;
            } else if (p.Teeth2 == 1) {
                T1 = T2 / R;
            }
        } else {
            EnableControl(1110, false);
            if (p.Diameter1 == 1 || p.Diameter2 == 1) {
                p.Diameter1 = 1;
                p.Diameter2 = 1;
                EnableControl(1122, true);
                EnableControl(1123, true);
                R = ratio(D2, D1);
                FocusControl(1452);
            } else {
                p.Teeth1 = 1;
                p.Teeth2 = 1;
                EnableControl(1115, true);
                EnableControl(1116, true);
                R = ratio(T2, T1);
                FocusControl(1450);
            }
        }
        break;
    default:
        return;
    }
    WriteFields();
    if (id != 1453)
        CheckPulleyComplete();
}

void CTorvanaDlg::OnDensityClicked(int wheel)
{
    const CUserAction action(*this);
    CDlgDensityChange dialog(m_model.UserPulley, m_model.BallScrew, wheel, this);
    dialog.exec();
    WriteFields();
    Recalculate();
}

void CTorvanaDlg::RefillMotorList()
{
    const MotorListContent list =
        Torvana::RefillMotorList(*IMotorManager::Instance(), m_model.Calculation, m_model.Motor);
    FillMotorList(list);
    OnMotorSelected(list.Selected);
}

void CTorvanaDlg::FillMotorList(const MotorListContent& list)
{
    const QSignalBlocker blocker(m_motorList);
    m_motorList->clear();
    for (const std::string& name : list.Names)
        m_motorList->addItem(Latin1(name));
    m_motorList->setCurrentIndex(list.Selected);
}

void CTorvanaDlg::OnMotorSelected(int index)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    MotorData& m = m_model.Motor;
    c.ResultsCurrent = false;
    m_motorChanged = true;
    // With nothing listed there is no motor: its values read 0 and the name
    // the project had stays for the next refill.
    MotorParameterTable params;
    if (index >= 0) {
        c.MotorName = m_motorList->itemText(index).toLatin1().toStdString();
        IMotorManager::Instance()->GetMotor(c.MotorName, params);
    }
    ReadMotorData(params, m);
    WriteFields();
    SetFieldText(1094, FormatResult(m.RestCurrent));
    const bool brakeVariant = m.BrakeRotorInertia != 0;
    EnableControl(1042, brakeVariant);
    if (!brakeVariant) {
        SetChecked(1042, false);
        c.CheckBrake = 0;
    }
    if (auto* inertia = qobject_cast<CEditNegativeNumbers*>(Control(1097)))
        inertia->setText(QString::fromLatin1(
            FormatResult(brakeVariant && c.CheckBrake ? m.BrakeRotorInertia : m.RotorInertia)));
    Recalculate();
    BuildReport();
}

void CTorvanaDlg::OnVoltageClicked(int id)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    int& flag =
        id == 1609 ? c.MotorCurrent48V : (id == 1604 ? c.MotorCurrent230V : c.MotorCurrent400V);
    bool otherChecked = false;
    for (int other : {1609, 1604, 1605})
        if (other != id && IsChecked(other))
            otherChecked = true;
    if (otherChecked && flag == 1) {
        SetChecked(id, false);
        flag = 0;
    } else if (flag == 0) {
        SetChecked(id, true);
        flag = 1;
    }
    // The last box can be unchecked. The flag follows the box before the
    // list is refilled, so that the list (empty then, and no motor) is the
    // one the saved project shows when it is opened again. The refill's own
    // field exchange must not check the box again.
    const bool state = IsChecked(id);
    flag = state ? 1 : 0;
    if (!m_refillSuppressed)
        RefillMotorList();
    SetChecked(id, state);
    flag = state ? 1 : 0;
    Recalculate();
}

// ---------------------------------------------------------------- language

void CTorvanaDlg::TranslateMenu()
{
    const std::function<void(QMenu*)> translate = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const int id = action->data().toInt();
            if (QMenu* sub = action->menu()) {
                if (id != 0)
                    action->setText(CWindowTextService::WindowText(unsigned(id)));
                translate(sub);
                continue;
            }
            if (id == 4001)
                action->setChecked(m_language != "German");
            else if (id == 4002)
                action->setChecked(m_language == "German");
            // Language names and recent files are shown as they are.
            const bool language = id >= CmdLanguageFirst && id <= CmdLanguageLast;
            if (id != 0 && !language && (id < CmdRecentFirst || id > CmdRecentLast))
                action->setText(CWindowTextService::WindowText(unsigned(id)));
        }
    };
    for (QAction* top : menuBar()->actions()) {
        const int id = top->data().toInt();
        if (id != 0)
            top->setText(CWindowTextService::WindowText(unsigned(id)));
        if (top->menu())
            translate(top->menu());
    }
}

void CTorvanaDlg::RegisterTooltips()
{
    for (int id : TooltipIds)
        if (QWidget* control = Control(id))
            control->setToolTip(ToolTipHtml(CWindowTextService::TooltipText(unsigned(id))));
}

void CTorvanaDlg::SetTabCaptions()
{
    IStringManager* strings = IStringManager::Instance();
    const std::string language = strings->CurrentLanguage();
    const unsigned ids[] = {TextConveyorTab, TextRackTab, TextBallScrewTab};
    for (int tab = 0; tab < 3 && tab < m_tabs->count(); ++tab) {
        // The caption goes through a buffer of 60 bytes.
        const std::string caption = strings->GetText(language, ids[tab], false).substr(0, 59);
        m_tabs->setTabText(tab, Latin1(caption));
    }
}

void CTorvanaDlg::ApplyLanguage(int command)
{
    const CUserAction action(*this);
    m_forcedChange = true;
    const int position = command - CmdLanguageFirst;
    if (position < 0 || std::size_t(position) >= m_languageNames.size())
        return;
    const std::string& name = m_languageNames[std::size_t(position)];
    IStringManager* strings = IStringManager::Instance();
    CWindowTextService::Instance().SetLanguage(name);
    strings->SetCurrentLanguage(name);
    m_language = strings->CurrentLanguage();

    // The default material is named in the language; a material of the
    // user's own keeps its name.
    const std::string steel = strings->GetText(m_language, DefaultMaterialTextId, false);
    for (std::string* material :
         {&m_model.UserPulley.Wheel1DensityName, &m_model.UserPulley.Wheel2DensityName,
          &m_model.NeutralPulley.Wheel1DensityName, &m_model.NeutralPulley.Wheel2DensityName})
        if (IsDefaultMaterialName(*material))
            *material = steel;

    m_model.Errors.LoadTexts();
    RegisterTooltips();
    SetTabCaptions();
    OnGearClicked();
    OnPulleyClicked();
    for (CDlgMechanismPage* page :
         std::initializer_list<CDlgMechanismPage*>{m_conveyorPage, m_rackPage, m_ballScrewPage})
        page->ApplyTexts();
    m_ballScrewPage->ReadFields();
    TranslateMenu();
    m_chart->SetUp(*strings);
    Recalculate();
}

} // namespace Veltrano::Torvana
