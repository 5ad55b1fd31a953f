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
#include "resource/BitmapIds.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"
#include "resource/TextIds.h"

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

enum Machine : unsigned
{
    MachineConveyor = 0,
    MachineRack = 1,
    MachineBallScrew = 2,
};

// Control groups switched as a whole.
const std::vector<int> TimeFields{IDC_MOTION_TIME, IDC_MOTION_TIME_LABEL};
const std::vector<int> DistanceFields{IDC_DISTANCE, IDC_DISTANCE_LABEL};
const std::vector<int> GearboxGroup{
    IDC_GEAR_TYPE,           IDC_GEAR_RATIO,      IDC_GEAR_MAX_TORQUE,     IDC_GEAR_RATED_TORQUE,
    IDC_GEAR_NO_LOAD_TORQUE, IDC_GEAR_INERTIA,    IDC_GEAR_MAX_INPUT_REVS, IDC_GEAR_EFFICIENCY,
    IDC_GEAR_FLANGE,         IDC_GEAR_OUTPUT_REVS};
const std::vector<int> PulleyGroup{
    IDC_PULLEY_RATIO,      IDC_PULLEY_STITCH,         IDC_PULLEY_WIDTH,
    IDC_PULLEY_MASS_PER_M, IDC_PULLEY_EFFICIENCY,     IDC_WHEEL1_TEETH,
    IDC_WHEEL2_TEETH,      IDC_WHEEL1_CHANGE_DENSITY, IDC_WHEEL2_CHANGE_DENSITY,
    IDC_WHEEL1_DIAMETER,   IDC_WHEEL2_DIAMETER,       IDC_PULLEY_SPACING,
    IDC_INPUT_TEETH1,      IDC_INPUT_TEETH2,          IDC_INPUT_DIAMETER1,
    IDC_INPUT_DIAMETER2,   IDC_INPUT_RATIO,           IDC_PULLEY_OUTPUT_REVS};
const std::vector<int> TeethFields{IDC_WHEEL1_TEETH, IDC_WHEEL2_TEETH, IDC_INPUT_TEETH1,
                                   IDC_INPUT_TEETH2};
const std::vector<int> DiameterFields{IDC_WHEEL1_DIAMETER, IDC_WHEEL2_DIAMETER, IDC_INPUT_DIAMETER1,
                                      IDC_INPUT_DIAMETER2};

// Every control with a tooltip, in the order the tooltips are registered.
const int TooltipIds[] = {IDC_PREVIOUS_PHASE,
                          IDC_NEXT_PHASE,
                          IDC_INSERT_PHASE,
                          IDC_DELETE_PHASE,
                          IDC_MULTI_MOVE_CYCLE,
                          IDC_WHEEL1_CHANGE_DENSITY,
                          IDC_WHEEL2_CHANGE_DENSITY,
                          IDC_TRAPEZ,
                          IDC_MOTOR_48V,
                          IDC_MOTOR_230V,
                          IDC_MOTOR_400V,
                          IDC_INPUT_TEETH1,
                          IDC_INPUT_TEETH2,
                          IDC_INPUT_DIAMETER1,
                          IDC_INPUT_DIAMETER2,
                          IDC_INPUT_RATIO,
                          IDC_ENTER_TIME,
                          IDC_ENTER_DISTANCE,
                          IDC_BRAKE,
                          IDC_PULLEY_CHECK,
                          IDC_GEAR_CHECK,
                          IDC_PHASE_NUMBER,
                          IDC_PHASE_NUMBER_LABEL,
                          IDC_PHASE_COUNT,
                          IDC_PHASE_COUNT_LABEL,
                          IDC_MAX_SPEED,
                          IDC_MAX_SPEED_LABEL,
                          IDC_MOTION_TIME,
                          IDC_MOTION_TIME_LABEL,
                          IDC_DISTANCE,
                          IDC_DISTANCE_LABEL,
                          IDC_PREVIOUS_SPEED,
                          IDC_PREVIOUS_SPEED_LABEL,
                          IDC_ACCELERATION,
                          IDC_ACCELERATION_LABEL,
                          IDC_ACCEL_TIME,
                          IDC_ACCEL_TIME_LABEL,
                          IDC_PULLEY_RATIO,
                          IDC_PULLEY_RATIO_LABEL,
                          IDC_PULLEY_STITCH,
                          IDC_PULLEY_STITCH_LABEL,
                          IDC_PULLEY_WIDTH,
                          IDC_PULLEY_WIDTH_LABEL,
                          IDC_PULLEY_MASS_PER_M,
                          IDC_PULLEY_MASS_PER_M_LABEL,
                          IDC_PULLEY_EFFICIENCY,
                          IDC_PULLEY_EFFICIENCY_LABEL,
                          IDC_WHEEL1_TEETH,
                          IDC_WHEEL1_TEETH_LABEL,
                          IDC_WHEEL2_TEETH,
                          IDC_WHEEL2_TEETH_LABEL,
                          IDC_PULLEY_SPACING,
                          IDC_PULLEY_SPACING_LABEL,
                          IDC_WHEEL1_DENSITY,
                          IDC_WHEEL1_MATERIAL,
                          IDC_WHEEL2_DENSITY,
                          IDC_WHEEL2_MATERIAL,
                          IDC_WHEEL1_DIAMETER,
                          IDC_WHEEL1_DIAMETER_LABEL,
                          IDC_WHEEL2_DIAMETER,
                          IDC_WHEEL2_DIAMETER_LABEL,
                          IDC_PULLEY_INERTIA,
                          IDC_PULLEY_INERTIA_LABEL,
                          IDC_PULLEY_EFFECTIVE_TEETH,
                          IDC_PULLEY_EFFECTIVE_TEETH_LABEL,
                          IDC_BELT_LENGTH,
                          IDC_BELT_LENGTH_LABEL,
                          IDC_MAX_BELT_SPEED,
                          IDC_MAX_BELT_SPEED_LABEL,
                          IDC_MAX_BELT_FORCE,
                          IDC_MAX_BELT_FORCE_LABEL,
                          IDC_PRELOAD_FORCE_LABEL,
                          IDC_GEAR_TYPE,
                          IDC_GEAR_TYPE_LABEL,
                          IDC_GEAR_RATIO,
                          IDC_GEAR_RATIO_LABEL,
                          IDC_GEAR_MAX_TORQUE,
                          IDC_GEAR_MAX_TORQUE_LABEL,
                          IDC_GEAR_RATED_TORQUE,
                          IDC_GEAR_RATED_TORQUE_LABEL,
                          IDC_GEAR_NO_LOAD_TORQUE,
                          IDC_GEAR_NO_LOAD_TORQUE_LABEL,
                          IDC_GEAR_INERTIA,
                          IDC_GEAR_INERTIA_LABEL,
                          IDC_GEAR_MAX_INPUT_REVS,
                          IDC_GEAR_MAX_INPUT_REVS_LABEL,
                          IDC_GEAR_EFFICIENCY,
                          IDC_GEAR_EFFICIENCY_LABEL,
                          IDC_GEAR_FLANGE,
                          IDC_GEAR_FLANGE_LABEL,
                          IDC_MOTOR_LIST,
                          IDC_MOTOR_LIST_LABEL,
                          IDC_MOTOR_STATIC_TORQUE,
                          IDC_MOTOR_STATIC_TORQUE_LABEL,
                          IDC_MOTOR_REST_CURRENT,
                          IDC_MOTOR_REST_CURRENT_LABEL,
                          IDC_MOTOR_RATED_TORQUE,
                          IDC_MOTOR_RATED_TORQUE_LABEL,
                          IDC_MOTOR_MAX_TORQUE,
                          IDC_MOTOR_MAX_TORQUE_LABEL,
                          IDC_MOTOR_RATED_REVS,
                          IDC_MOTOR_RATED_REVS_LABEL,
                          IDC_ROTOR_INERTIA,
                          IDC_ROTOR_INERTIA_LABEL,
                          IDC_TORQUE_CONSTANT,
                          IDC_TORQUE_CONSTANT_LABEL,
                          IDC_MOTOR_FLANGE,
                          IDC_MOTOR_FLANGE_LABEL,
                          IDC_MOTOR_MASS,
                          IDC_MOTOR_MASS_LABEL,
                          IDC_EXTRA_MOTOR_INERTIA,
                          IDC_EXTRA_MOTOR_INERTIA_LABEL,
                          IDC_SELECTION_RESULT,
                          IDC_SELECTION_RESULT_LABEL,
                          IDC_FRICTION_TORQUE,
                          IDC_FRICTION_TORQUE_LABEL,
                          IDC_ACCEL_TORQUE,
                          IDC_ACCEL_TORQUE_LABEL,
                          IDC_MAX_TORQUE,
                          IDC_MAX_TORQUE_LABEL,
                          IDC_LIFT_TORQUE,
                          IDC_LIFT_TORQUE_LABEL,
                          IDC_LOAD_INERTIA,
                          IDC_LOAD_INERTIA_LABEL,
                          IDC_MECHANICAL_POWER,
                          IDC_MECHANICAL_POWER_LABEL,
                          IDC_EFFECTIVE_TORQUE,
                          IDC_EFFECTIVE_TORQUE_LABEL,
                          IDC_INERTIA_RATIO,
                          IDC_INERTIA_RATIO_LABEL,
                          IDC_MAX_GEAR_RATIO,
                          IDC_MAX_GEAR_RATIO_LABEL,
                          IDC_MOTOR_REVS,
                          IDC_MOTOR_REVS_LABEL,
                          IDC_GEAR_OUTPUT_REVS,
                          IDC_GEAR_SPEED_LABEL,
                          IDC_PULLEY_OUTPUT_REVS,
                          IDC_PULLEY_SPEED_LABEL,
                          IDC_REPORT,
                          IDC_MEAN_MOTOR_REVS,
                          IDC_MEAN_MOTOR_REVS_LABEL};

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
    SetControlId(this, IDD_TORVANA_DIALOG);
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
    for (int id : {IDC_PREVIOUS_PHASE, IDC_NEXT_PHASE}) {
        auto* button = MakeControl<QPushButton>(id, "", row);
        button->setIcon(
            QIcon(BitmapResourcePath(id == IDC_PREVIOUS_PHASE ? IDB_ARROW_LEFT : IDB_ARROW_RIGHT)));
        button->setIconSize(QSize(20, 20));
        steps->addWidget(button);
    }
    buttons->addLayout(steps);
    buttons->addWidget(MakeControl<QPushButton>(IDC_TRAPEZ, "&Trapez", row));
    buttons->addWidget(MakeControl<QPushButton>(IDC_MULTI_MOVE_CYCLE, "&Multi move cycle", row));

    // The motion fields of the current phase: kept for the field exchange and
    // the move completion, never shown.
    QWidget* hidden = BuildFieldGroup(HiddenMotion, this, row);
    auto* hiddenGrid = static_cast<QGridLayout*>(hidden->layout());
    const int line = hiddenGrid->rowCount();
    hiddenGrid->addWidget(MakeControl<QRadioButton>(IDC_ENTER_TIME, "Enter &time", hidden), line,
                          0);
    hiddenGrid->addWidget(MakeControl<QRadioButton>(IDC_ENTER_DISTANCE, "Enter dist&ance", hidden),
                          line, 1);
    hiddenGrid->addWidget(MakeControl<QPushButton>(IDC_INSERT_PHASE, "&I N S", hidden), line + 1,
                          0);
    hiddenGrid->addWidget(MakeControl<QPushButton>(IDC_DELETE_PHASE, "&D E L", hidden), line + 1,
                          1);
    hidden->hide();
    buttons->addWidget(hidden);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_chart = new CMyChartCtrl(row);
    SetControlId(m_chart, IDC_PROFILE_CHART);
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
    SetControlId(m_tabs, IDC_MECHANISM_TABS);
    m_tabs->setExpanding(false);
    // All three captions stay readable; the column takes their width.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    layout->addWidget(m_tabs);

    // The rectangle the pages are placed on; the pages themselves stack in
    // the host, and the tab control shows one of them.
    auto* placeholder = MakeControl<QLabel>(IDC_PAGE_PLACEHOLDER, "", column);
    placeholder->hide();
    m_pageHost = new QWidget(column);
    auto* stack = new QGridLayout(m_pageHost);
    stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageHost, 1);
    return column;
}

QWidget* CTorvanaDlg::BuildPulleyGroup()
{
    auto* group = MakeControl<QGroupBox>(IDC_PULLEY_GROUP, "Pulley", this);
    auto* layout = new QGridLayout(group);
    layout->setContentsMargins(GroupMargins);
    layout->setHorizontalSpacing(6);

    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, IDC_PULLEY_PICTURE);
    head->addWidget(picture);
    head->addWidget(MakeControl<QCheckBox>(IDC_PULLEY_CHECK, "Pulley", group));
    head->addStretch(1);
    layout->addLayout(head, 0, 0);
    layout->addWidget(BuildFieldGroup(PulleyInputs, this, group), 1, 0);

    auto* method = MakeControl<QGroupBox>(IDC_INPUT_METHOD_GROUP, "Input method", group);
    auto* methodLayout = new QGridLayout(method);
    methodLayout->setContentsMargins(GroupMargins);
    methodLayout->setVerticalSpacing(2);
    methodLayout->addWidget(MakeControl<QCheckBox>(IDC_INPUT_TEETH1, "Teeth1", method), 0, 0);
    methodLayout->addWidget(MakeControl<QCheckBox>(IDC_INPUT_TEETH2, "Teeth2", method), 0, 1);
    methodLayout->addWidget(MakeControl<QCheckBox>(IDC_INPUT_DIAMETER1, "Diameter1", method), 1, 0);
    methodLayout->addWidget(MakeControl<QCheckBox>(IDC_INPUT_DIAMETER2, "Diameter2", method), 1, 1);
    methodLayout->addWidget(MakeControl<QCheckBox>(IDC_INPUT_RATIO, "Gear ratio", method), 2, 0);
    layout->addWidget(method, 0, 1, Qt::AlignBottom);
    layout->addWidget(BuildFieldGroup(PulleyResults, this, group), 1, 1, Qt::AlignTop);
    layout->setRowStretch(2, 1);
    return group;
}

QWidget* CTorvanaDlg::BuildGearboxGroup()
{
    auto* group = MakeControl<QGroupBox>(IDC_GEARBOX_GROUP, "Gearbox", this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(GroupMargins);
    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, IDC_GEARBOX_PICTURE);
    head->addWidget(picture);
    head->addWidget(MakeControl<QCheckBox>(IDC_GEAR_CHECK, "Gear", group));
    head->addStretch(1);
    layout->addLayout(head);
    layout->addWidget(BuildFieldGroup(GearboxFields, this, group));
    layout->addStretch(1);
    return group;
}

QWidget* CTorvanaDlg::BuildMotorGroup()
{
    auto* group = MakeControl<QGroupBox>(IDC_MOTOR_GROUP, "Motor", this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(GroupMargins);
    // The filters stand beside the picture, so that the motor list below
    // gets the group's whole width for the long motor names.
    auto* head = new QHBoxLayout;
    auto* picture = new CStaticTransparentBitmap(group);
    SetControlId(picture, IDC_MOTOR_PICTURE);
    head->addWidget(picture);
    auto* filters = new QVBoxLayout;
    filters->setSpacing(2);
    for (auto [id, caption] : {std::pair{IDC_MOTOR_48V, "48 V"},
                               {IDC_MOTOR_230V, "230 V"},
                               {IDC_MOTOR_400V, "400 V"},
                               {IDC_BRAKE, "Brake"}})
        filters->addWidget(MakeControl<QCheckBox>(id, caption, group));
    head->addLayout(filters);
    head->addStretch(1);
    layout->addLayout(head);
    auto* choice = new QHBoxLayout;
    auto* typeLabel = MakeControl<QLabel>(IDC_MOTOR_LIST_LABEL, "Type", group);
    m_motorList = new QComboBox(group);
    SetControlId(m_motorList, IDC_MOTOR_LIST);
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
    auto* group = MakeControl<QGroupBox>(IDC_RESULTS_GROUP, "Calculated results", this);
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
    SetControlId(m_report_field, IDC_REPORT);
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
    } groups[] = {{IDC_MOTOR_GROUP, GroupGrey},
                  {IDC_GEARBOX_GROUP, GearboxGrey},
                  {IDC_PULLEY_GROUP, GroupGrey},
                  {IDC_PULLEY_RESULTS_GROUP, GroupGrey}};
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
    m_fileMenu->menuAction()->setData(int(IDS_FILE_MENU));
    addAction(m_fileMenu, ID_FILE_NEW, "&New");
    addAction(m_fileMenu, ID_FILE_OPEN, "&Open");
    addAction(m_fileMenu, ID_FILE_SAVE, "&Save");
    addAction(m_fileMenu, ID_FILE_SAVE_AS, "Save &as...");
    addAction(m_fileMenu, ID_FILE_DEFAULT_VARIABLES, "Default variables...");
    addAction(m_fileMenu, ID_FILE_COMMENT, "Comment...");
    m_fileMenu->addSeparator();
    addAction(m_fileMenu, ID_FILE_RECENT_FILES, "Recent files")->setEnabled(false);
    QAction* separator = m_fileMenu->addSeparator();
    separator->setData(int(ID_FILE_MRU_SEPARATOR));
    addAction(m_fileMenu, ID_FILE_EXIT, "E&xit");

    m_helpMenu = bar->addMenu(QStringLiteral("Help"));
    m_helpMenu->menuAction()->setData(int(IDS_HELP_MENU));
    addAction(m_helpMenu, ID_HELP_ENGLISH, "Help Topics English");
    addAction(m_helpMenu, ID_HELP_GERMAN, "Help Topics German");
    QMenu* changes = m_helpMenu->addMenu(QStringLiteral("&Recent Changes..."));
    addAction(changes, ID_HELP_CHANGES_ENGLISH, "English");
    addAction(changes, ID_HELP_CHANGES_GERMAN, "German");
    m_helpMenu->addSeparator();
    addAction(m_helpMenu, ID_HELP_ABOUT, "About...");
}

void CTorvanaDlg::BuildLanguageMenu()
{
    m_languageMenu = new QMenu(CWindowTextService::WindowText(IDS_LANGUAGE_MENU), this);
    m_languageMenu->menuAction()->setData(int(IDS_LANGUAGE_MENU));
    menuBar()->insertMenu(m_helpMenu->menuAction(), m_languageMenu);
    for (std::size_t i = 0; i < m_languageNames.size(); ++i) {
        const int id = ID_LANGUAGE_FIRST + int(i);
        if (id > ID_LANGUAGE_LAST)
            break;
        QAction* action = m_languageMenu->addAction(Latin1(m_languageNames[i]));
        action->setData(id);
        action->setCheckable(id == ID_LANGUAGE_FIRST || id == ID_LANGUAGE_SECOND);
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
    m_tabs->AddTab(CWindowTextService::WindowText(IDS_TAB_CONVEYOR), m_conveyorPage);
    m_tabs->AddTab(CWindowTextService::WindowText(IDS_TAB_STEERING_RACK), m_rackPage);
    m_tabs->AddTab(CWindowTextService::WindowText(IDS_TAB_BALL_SCREW), m_ballScrewPage);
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
    connect(button(IDC_PREVIOUS_PHASE), &QAbstractButton::clicked, this,
            [this] { StepPhase(false); });
    connect(button(IDC_NEXT_PHASE), &QAbstractButton::clicked, this, [this] { StepPhase(true); });
    // Trapez and Multi move cycle open their dialogs in a later version.
    connect(button(IDC_ENTER_TIME), &QAbstractButton::clicked, this,
            [this] { OnTimeMethod(true); });
    connect(button(IDC_ENTER_DISTANCE), &QAbstractButton::clicked, this,
            [this] { OnTimeMethod(false); });
    connect(button(IDC_GEAR_CHECK), &QAbstractButton::clicked, this, &CTorvanaDlg::OnGearClicked);
    connect(button(IDC_PULLEY_CHECK), &QAbstractButton::clicked, this,
            &CTorvanaDlg::OnPulleyClicked);
    connect(button(IDC_BRAKE), &QAbstractButton::clicked, this, &CTorvanaDlg::OnBrakeClicked);
    for (int id : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
        connect(button(id), &QAbstractButton::clicked, this, [this, id] { OnVoltageClicked(id); });
    for (int id : {IDC_INPUT_TEETH1, IDC_INPUT_TEETH2, IDC_INPUT_DIAMETER1, IDC_INPUT_DIAMETER2,
                   IDC_INPUT_RATIO})
        connect(button(id), &QAbstractButton::clicked, this,
                [this, id] { OnInputMethodClicked(id); });
    connect(button(IDC_WHEEL1_CHANGE_DENSITY), &QAbstractButton::clicked, this,
            [this] { OnDensityClicked(1); });
    connect(button(IDC_WHEEL2_CHANGE_DENSITY), &QAbstractButton::clicked, this,
            [this] { OnDensityClicked(2); });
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
    // The default material's name is a language text; the records were made
    // before any language was chosen.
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

    for (auto [pictureId, bitmapId] : {std::pair{IDC_MOTOR_PICTURE, IDB_MOTOR},
                                       {IDC_GEARBOX_PICTURE, IDB_GEARBOX},
                                       {IDC_PULLEY_PICTURE, IDB_PULLEY}}) {
        auto* picture = static_cast<CStaticTransparentBitmap*>(Control(pictureId));
        picture->LoadPicture(bitmapId);
        // A picture is drawn whole or not at all.
        picture->setFixedSize(picture->sizeHint());
    }

    CreatePages();

    calc.MotorCurrent48V = calc.MotorCurrent230V = calc.MotorCurrent400V = 1;
    for (int id : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
        SetChecked(id, true);
    RefillMotorList();

    BuildLanguageMenu();

    EnableGroup(TimeFields, true);
    EnableGroup(DistanceFields, false);
    EnableGroup(GearboxGroup, false);
    EnableGroup(PulleyGroup, false);
    EnableGroup(TeethFields, false);
    EnableGroup(DiameterFields, false);
    for (int id : {IDC_GEAR_OUTPUT_REVS, IDC_GEAR_SPEED_LABEL, IDC_PULLEY_OUTPUT_REVS,
                   IDC_PULLEY_SPEED_LABEL})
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
        c.Method = IsChecked(IDC_ENTER_DISTANCE) ? 1 : 0;
    else
        SetChecked(c.Method == 0 ? IDC_ENTER_TIME : IDC_ENTER_DISTANCE, true);
    ExchangeCheck(IDC_MOTOR_48V, c.MotorCurrent48V, read);
    ExchangeCheck(IDC_MOTOR_230V, c.MotorCurrent230V, read);
    ExchangeCheck(IDC_MOTOR_400V, c.MotorCurrent400V, read);
    ExchangeNumber(IDC_PREVIOUS_SPEED, c.PreviousSpeed, read);
    ExchangeNumber(IDC_MAX_SPEED, c.MaxSpeed, read);
    ExchangeNumber(IDC_PHASE_FORCE, c.PhaseForce, read);
    ExchangeNumber(IDC_MOTION_TIME, c.MotionTime, read);
    ExchangeNumber(IDC_ACCELERATION, c.Acceleration, read);
    ExchangeNumber(IDC_ACCEL_TIME, c.AccelTime, read);
    ExchangeNumber(IDC_DISTANCE, c.Distance, read);
    ExchangeNumber(IDC_MAX_GEAR_RATIO, c.GearRatioLimit, read);
    ExchangeDriveSwitch(IDC_PULLEY_CHECK, c.Pulley, read, &CTorvanaDlg::OnPulleyClicked);
    ExchangeDriveSwitch(IDC_GEAR_CHECK, c.Gearbox, read, &CTorvanaDlg::OnGearClicked);
    ExchangeNumber(IDC_EXTRA_MOTOR_INERTIA, c.ExtraMotorInertia, read);
    ExchangeCheck(IDC_BRAKE, c.CheckBrake, read);

    MotorData& m = m_model.Motor;
    ExchangeShortFloat(IDC_MOTOR_STATIC_TORQUE, m.StaticTorque, read);
    ExchangeShortFloat(IDC_MOTOR_REST_CURRENT, m.RestCurrent, read);
    ExchangeShortFloat(IDC_MOTOR_RATED_TORQUE, m.RatedLoadTorque, read);
    ExchangeShortFloat(IDC_MOTOR_MAX_TORQUE, m.MaxLoadTorque, read);
    ExchangeShortFloat(IDC_MOTOR_RATED_REVS, m.RatedRevs, read);
    ExchangeShortFloat(IDC_TORQUE_CONSTANT, m.TorqueConstant, read);
    ExchangeShortFloat(IDC_MOTOR_FLANGE, m.Flange, read);
    ExchangeShortFloat(IDC_MOTOR_MASS, m.Mass, read);
    ExchangeText(IDC_SELECTION_RESULT, m.SelectionResult, read);

    // A switched-off stage shows the neutral record, which keeps its defaults
    // for the window's life: what is read back from its fields goes nowhere.
    CGearboxParameter discardedGearbox = m_model.NeutralGearbox;
    CGearboxParameter& g = read && c.Gearbox != 1 ? discardedGearbox : m_model.ActiveGearbox();
    ExchangeText(IDC_GEAR_TYPE, g.Type, read);
    ExchangeNumber(IDC_GEAR_RATIO, g.Ratio, read);
    ExchangeNumber(IDC_GEAR_MAX_TORQUE, g.MaxTorque, read);
    ExchangeNumber(IDC_GEAR_RATED_TORQUE, g.RatedLoadTorque, read);
    ExchangeNumber(IDC_GEAR_NO_LOAD_TORQUE, g.NoLoadTorque, read);
    ExchangeNumber(IDC_GEAR_INERTIA, g.Inertia, read);
    ExchangeNumber(IDC_GEAR_MAX_INPUT_REVS, g.MaxInputRevs, read);
    ExchangeNumber(IDC_GEAR_EFFICIENCY, g.Efficiency, read);
    ExchangeNumber(IDC_GEAR_FLANGE, g.Flange, read);

    CPulleyParameter discardedPulley = m_model.NeutralPulley;
    CPulleyParameter& p = read && c.Pulley != 1 ? discardedPulley : m_model.ActivePulley();
    ExchangeNumber(IDC_PULLEY_RATIO, p.Ratio, read);
    ExchangeNumber(IDC_PULLEY_STITCH, p.Stitch, read);
    ExchangeNumber(IDC_PULLEY_WIDTH, p.Width, read);
    ExchangeNumber(IDC_PULLEY_MASS_PER_M, p.MassProM, read);
    ExchangeNumber(IDC_PULLEY_EFFICIENCY, p.Efficiency, read);
    ExchangeNumber(IDC_WHEEL1_TEETH, p.Wheel1Teeth, read);
    ExchangeNumber(IDC_WHEEL2_TEETH, p.Wheel2Teeth, read);
    ExchangeNumber(IDC_PULLEY_SPACING, p.Spacing, read);
    ExchangeNumber(IDC_WHEEL1_DIAMETER, p.Wheel1Diameter, read);
    ExchangeNumber(IDC_WHEEL2_DIAMETER, p.Wheel2Diameter, read);
    ExchangeNumber(IDC_PULLEY_INERTIA, p.TotalInertia, read);
    ExchangeNumber(IDC_PULLEY_EFFECTIVE_TEETH, p.EffectiveTeeth, read);
    ExchangeNumber(IDC_BELT_LENGTH, p.BeltLength, read);
    ExchangeShortFloat(IDC_WHEEL1_DENSITY, p.Wheel1Density, read);
    ExchangeShortFloat(IDC_WHEEL2_DENSITY, p.Wheel2Density, read);
    ExchangeText(IDC_WHEEL1_MATERIAL, p.Wheel1DensityName, read);
    ExchangeText(IDC_WHEEL2_MATERIAL, p.Wheel2DensityName, read);
    ExchangeCheck(IDC_INPUT_TEETH1, p.Teeth1, read);
    ExchangeCheck(IDC_INPUT_TEETH2, p.Teeth2, read);
    ExchangeCheck(IDC_INPUT_DIAMETER1, p.Diameter1, read);
    ExchangeCheck(IDC_INPUT_DIAMETER2, p.Diameter2, read);
    ExchangeCheck(IDC_INPUT_RATIO, p.Gear, read);

    ExchangeNumber(IDC_MAX_BELT_SPEED, c.MaxBeltSpeed, read);
    ExchangeNumber(IDC_MAX_BELT_FORCE, c.MaxBeltForce, read);
    ExchangeNumber(IDC_FRICTION_TORQUE, c.MaxFrictionTorque, read);
    ExchangeNumber(IDC_ACCEL_TORQUE, c.MaxAccelTorque, read);
    ExchangeNumber(IDC_MAX_TORQUE, c.MaxTotalTorque, read);
    ExchangeNumber(IDC_LIFT_TORQUE, c.MaxLiftTorque, read);
    ExchangeNumber(IDC_LOAD_INERTIA, c.ReflectedInertia, read);
    ExchangeNumber(IDC_INERTIA_RATIO, c.InertiaRatio, read);
    ExchangeNumber(IDC_MECHANICAL_POWER, c.MechanicalPower, read);
    ExchangeNumber(IDC_MOTOR_REVS, c.MaxMotorRevs, read);
    ExchangeNumber(IDC_MEAN_MOTOR_REVS, c.MeanMotorRevsShown, read);
    ExchangeNumber(IDC_GEAR_OUTPUT_REVS, c.MaxGearOutputRevs, read);
    ExchangeNumber(IDC_PULLEY_OUTPUT_REVS, c.MaxPulleyOutputRevs, read);
    if (!read) {
        if (auto* phase = qobject_cast<QLineEdit*>(Control(IDC_PHASE_NUMBER)))
            phase->setText(QString::number(m_model.PhaseIndex + 1));
        if (auto* count = qobject_cast<QLineEdit*>(Control(IDC_PHASE_COUNT)))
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
        if (QWidget* status = Control(IDC_SELECTION_RESULT))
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
    set(IDC_GEAR_RATIO, g.Ratio > 0 ? g.Ratio : 1.0f);
    set(IDC_GEAR_INERTIA, g.Inertia);
    set(IDC_GEAR_EFFICIENCY, g.Efficiency);
    set(IDC_GEAR_MAX_INPUT_REVS, g.MaxInputRevs);
    set(IDC_GEAR_MAX_TORQUE, g.MaxTorque);
    set(IDC_GEAR_RATED_TORQUE, g.RatedLoadTorque);
    set(IDC_GEAR_NO_LOAD_TORQUE, g.NoLoadTorque);
    set(IDC_GEAR_FLANGE, g.Flange);
    set(IDC_PULLEY_RATIO, p.Ratio > 0 ? p.Ratio : 1.0f);
    set(IDC_PULLEY_MASS_PER_M, p.MassProM);
    set(IDC_PULLEY_EFFICIENCY, p.Efficiency);
    set(IDC_PULLEY_INERTIA, p.TotalInertia);
    set(IDC_PULLEY_STITCH, p.Stitch);
    set(IDC_PULLEY_WIDTH, p.Width);
    set(IDC_PULLEY_SPACING, p.Spacing);
    set(IDC_WHEEL1_TEETH, p.Wheel1Teeth);
    set(IDC_WHEEL2_TEETH, p.Wheel2Teeth);
    set(IDC_PULLEY_EFFECTIVE_TEETH, p.EffectiveTeeth);
    set(IDC_WHEEL1_DIAMETER, p.Wheel1Diameter);
    set(IDC_WHEEL2_DIAMETER, p.Wheel2Diameter);
    set(IDC_BELT_LENGTH, p.BeltLength);
    set(IDC_MAX_BELT_FORCE, c.MaxBeltForce);
    set(IDC_MAX_BELT_SPEED, c.MaxBeltSpeed);
    set(IDC_MOTOR_REVS, c.MaxMotorRevs);
    set(IDC_GEAR_OUTPUT_REVS, c.MaxGearOutputRevs);
    set(IDC_PULLEY_OUTPUT_REVS, c.MaxPulleyOutputRevs);
    set(IDC_ROTOR_INERTIA,
        m.BrakeRotorInertia != 0 && c.CheckBrake ? m.BrakeRotorInertia : m.RotorInertia);
    set(IDC_LOAD_INERTIA, c.ReflectedInertia);
    set(IDC_INERTIA_RATIO, c.InertiaRatio);
    SetFieldText(IDC_SELECTION_RESULT, m.SelectionResult);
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
    SetFieldText(IDC_SELECTION_RESULT, text);
    if (QWidget* status = Control(IDC_SELECTION_RESULT))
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
    case IDC_EXTRA_MOTOR_INERTIA:
    case IDC_GEAR_MAX_TORQUE:
    case IDC_GEAR_RATED_TORQUE:
    case IDC_GEAR_MAX_INPUT_REVS:
        NormaliseField(id);
        Recalculate();
        break;
    case IDC_GEAR_NO_LOAD_TORQUE:
    case IDC_GEAR_INERTIA:
        NormaliseField(id);
        stepA();
        break;
    case IDC_GEAR_RATIO:
        NormaliseField(id);
        ReadFields();
        if (m_model.ActiveGearbox().Ratio < 0.001f) {
            m_model.ActiveGearbox().Ratio = 1.0f;
            WriteFields();
            BuildReport();
            FocusControl(IDC_GEAR_RATIO);
            return;
        }
        stepA();
        break;
    case IDC_GEAR_EFFICIENCY:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActiveGearbox().Efficiency, previousGearEfficiency,
                            m_gearTitleSet, IDC_GEAR_EFFICIENCY))
            stepA();
        break;
    case IDC_GEAR_FLANGE:
        ReadFields();
        NormaliseField(id);
        WriteFields();
        Recalculate();
        BuildReport();
        break;
    case IDC_PULLEY_RATIO:
        NormaliseField(id);
        ReadFields();
        if (m_model.ActivePulley().Ratio < 0.001f) {
            m_model.ActivePulley().Ratio = 1.0f;
            WriteFields();
            BuildReport();
            FocusControl(IDC_PULLEY_RATIO);
            return;
        }
        stepB();
        break;
    case IDC_PULLEY_STITCH:
    case IDC_PULLEY_WIDTH:
    case IDC_PULLEY_MASS_PER_M:
    case IDC_WHEEL1_TEETH:
    case IDC_WHEEL2_TEETH:
    case IDC_WHEEL1_DIAMETER:
    case IDC_WHEEL2_DIAMETER:
        NormaliseField(id);
        stepB();
        break;
    case IDC_PULLEY_EFFICIENCY:
        NormaliseField(id);
        ReadFields();
        if (CheckEfficiency(m_model.ActivePulley().Efficiency, previousPulleyEfficiency,
                            m_pulleyTitleSet, IDC_PULLEY_EFFICIENCY))
            stepB();
        break;
    case IDC_PULLEY_SPACING: {
        NormaliseField(id);
        ReadFields();
        const CPulleyParameter& p = m_model.ActivePulley();
        if (p.Wheel1Diameter > 0 &&
            (p.Wheel1Diameter + p.Wheel2Diameter) * 0.5f * 1.19f > p.Spacing) {
            m_model.Errors.Add(ERR_PULLEY_SPACING);
            BuildReport();
            FocusControl(IDC_PULLEY_SPACING);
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
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        QString text = edit->text();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        edit->setText(text);
    }
    Recalculate();
}

void CTorvanaDlg::OnPageChanged()
{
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
            ShowMessage(IDS_FIRST_PHASE_REACHED);
        }
    } else {
        if (int(m_model.PhaseIndex) < m_phaseCount - 1) {
            ++m_model.PhaseIndex;
            LoadPhase();
        } else if (m_stepMessage) {
            ShowMessage(IDS_LAST_PHASE_REACHED);
        }
    }
    m_stepMessage = true;
    c.SuspendCalculation = false;
}

void CTorvanaDlg::OnTimeMethod(bool time)
{
    EnableGroup(TimeFields, time);
    EnableGroup(DistanceFields, !time);
    m_model.Calculation.Method = time ? 0 : 1;
    WriteFields();
}

void CTorvanaDlg::OnMenuCommand(int command)
{
    if (command == ID_FILE_EXIT) {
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
    if (auto* gear = qobject_cast<QLabel*>(Control(IDC_GEAR_SPEED_LABEL)); gear && gearOn)
        gear->setText(CWindowTextService::WindowText(IDC_GEAR_SPEED_LABEL) +
                      QString::asprintf(" (i=%.3f)", double(m_model.ActiveGearbox().Ratio)));
    if (auto* pulley = qobject_cast<QLabel*>(Control(IDC_PULLEY_SPEED_LABEL)))
        pulley->setText(CWindowTextService::WindowText(IDC_PULLEY_SPEED_LABEL) + QLatin1Char(' ') +
                        CWindowTextService::WindowText(c.Gearbox == 1
                                                           ? IDS_PULLEY_SPEED_WITH_GEAR
                                                           : IDS_PULLEY_SPEED_WITHOUT_GEAR) +
                        QString::asprintf(" (i=%.3f)", double(m_model.ActivePulley().Ratio)));
}

void CTorvanaDlg::OnGearClicked()
{
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(IDC_GEAR_CHECK);
    EnableGroup(GearboxGroup, checked);
    c.Gearbox = checked ? 1 : 0;
    WriteFields();
    m_calculator.CalculateMove(DriveRecords());
    m_calculator.UpdateCycleStatus(DriveRecords());
    m_report.ShowResults(c);
    if (checked && SameGearbox(m_model.UserGearbox, m_model.NeutralGearbox) && m_gearTitleSet)
        m_model.UserGearbox.Efficiency = c.DefaultEfficiency;
    SetSpeedCaptions(checked);
    ShowControl(IDC_PULLEY_SPEED_LABEL, IsChecked(IDC_PULLEY_CHECK));
    ShowControl(IDC_GEAR_OUTPUT_REVS, checked);
    ShowControl(IDC_GEAR_SPEED_LABEL, checked);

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
    CCalculationParameter& c = m_model.Calculation;
    const bool checked = IsChecked(IDC_PULLEY_CHECK);
    EnableGroup(PulleyGroup, checked);
    if (checked) {
        c.Pulley = 1;
        if (SamePulley(m_model.UserPulley, m_model.NeutralPulley) && m_pulleyTitleSet)
            m_model.UserPulley.Efficiency = c.DefaultEfficiency;
        ShowControl(IDC_PULLEY_OUTPUT_REVS, true);
        SetSpeedCaptions(false);
        ShowControl(IDC_PULLEY_SPEED_LABEL, true);
    } else {
        c.Pulley = 0;
        m_model.UserPulley.ClearResults();
        ShowControl(IDC_PULLEY_OUTPUT_REVS, false);
        ShowControl(IDC_PULLEY_SPEED_LABEL, false);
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
    EnableControl(IDC_INPUT_DIAMETER1, !teeth);
    EnableControl(IDC_INPUT_DIAMETER2, !teeth);
    EnableControl(IDC_INPUT_TEETH1, teeth);
    EnableControl(IDC_INPUT_TEETH2, teeth);
    EnableControl(IDC_PULLEY_RATIO, fields.Ratio);
    EnableControl(IDC_WHEEL1_TEETH, fields.Teeth1);
    EnableControl(IDC_WHEEL2_TEETH, fields.Teeth2);
    EnableControl(IDC_WHEEL1_DIAMETER, fields.Diameter1);
    EnableControl(IDC_WHEEL2_DIAMETER, fields.Diameter2);
    // The star marks the belt pitch as required, which only teeth need.
    if (auto* label = qobject_cast<QLabel*>(Control(IDC_PULLEY_STITCH_LABEL)))
        label->setText((teeth ? QStringLiteral("*") : QString()) +
                       CWindowTextService::WindowText(IDC_PULLEY_STITCH_LABEL));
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
        EnableControl(IDC_WHEEL1_DIAMETER, false);
        EnableControl(IDC_WHEEL2_DIAMETER, false);
    };
    auto clearTeeth = [&] {
        p.Teeth1 = 0;
        T1 = 0;
        p.Teeth2 = 0;
        T2 = 0;
        EnableControl(IDC_WHEEL1_TEETH, false);
        EnableControl(IDC_WHEEL2_TEETH, false);
    };
    auto ratioEntered = [&] {
        p.Gear = 1;
        EnableControl(IDC_PULLEY_RATIO, true);
    };
    // Leaving the last box of one mode switches to the other, with the first
    // wheel and the ratio as inputs.
    auto toDiameterMode = [&] {
        EnableGroup(TeethFields, false);
        EnableGroup(DiameterFields, true);
        ratioEntered();
        p.Diameter1 = 1;
        EnableControl(IDC_WHEEL1_DIAMETER, true);
        p.Teeth1 = 0;
        T1 = 0;
        p.Diameter2 = 0;
        EnableControl(IDC_WHEEL2_DIAMETER, false);
        p.Teeth2 = 0;
        T2 = 0;
        D2 = D1 * R;
        FocusControl(IDC_INPUT_DIAMETER1);
    };
    auto toTeethMode = [&] {
        EnableGroup(TeethFields, true);
        EnableGroup(DiameterFields, false);
        ratioEntered();
        p.Teeth1 = 1;
        EnableControl(IDC_WHEEL1_TEETH, true);
        p.Diameter1 = 0;
        D1 = 0;
        p.Teeth2 = 0;
        EnableControl(IDC_WHEEL2_TEETH, false);
        p.Diameter2 = 0;
        D2 = 0;
        T2 = T1 * R;
        FocusControl(IDC_INPUT_TEETH1);
    };

    switch (id) {
    case IDC_INPUT_TEETH1:
        if (p.Teeth1 == 1) {
            clearDiameters();
            EnableControl(IDC_WHEEL1_TEETH, true);
            if (p.Teeth2 == 1) {
                p.Gear = 0;
                EnableControl(IDC_PULLEY_RATIO, false);
                R = ratio(T2, T1);
            } else {
                EnableControl(IDC_WHEEL2_TEETH, false);
                T2 = T1 * R;
            }
        } else {
            EnableControl(IDC_WHEEL1_TEETH, false);
            if (p.Teeth2 == 1) {
                clearDiameters();
                ratioEntered();
                T1 = T2 / R;
                FocusControl(IDC_INPUT_RATIO);
            } else {
                toDiameterMode();
            }
        }
        break;
    case IDC_INPUT_TEETH2:
        if (p.Teeth2 == 1) {
            clearDiameters();
            EnableControl(IDC_WHEEL2_TEETH, true);
            if (p.Teeth1 == 1) {
                p.Gear = 0;
                R = ratio(T2, T1);
                EnableControl(IDC_PULLEY_RATIO, false);
            } else {
                p.Teeth1 = 0;
                EnableControl(IDC_WHEEL1_TEETH, false);
                T1 = T2 / R;
            }
        } else {
            EnableControl(IDC_WHEEL2_TEETH, false);
            if (p.Teeth1 == 1) {
                clearDiameters();
                ratioEntered();
                T2 = T1 * R;
                FocusControl(IDC_INPUT_RATIO);
            } else {
                toDiameterMode();
            }
        }
        break;
    case IDC_INPUT_DIAMETER1:
        if (p.Diameter1 == 1) {
            clearTeeth();
            EnableControl(IDC_WHEEL1_DIAMETER, true);
            if (p.Diameter2 == 1) {
                p.Gear = 0;
                EnableControl(IDC_PULLEY_RATIO, false);
                R = ratio(D2, D1);
            } else {
                p.Diameter2 = 0;
                EnableControl(IDC_WHEEL2_DIAMETER, false);
                D2 = D1 * R;
            }
        } else {
            EnableControl(IDC_WHEEL1_DIAMETER, false);
            if (p.Diameter2 == 1) {
                clearTeeth();
                ratioEntered();
                D1 = D2 / R;
                FocusControl(IDC_INPUT_RATIO);
            } else {
                toTeethMode();
            }
        }
        break;
    case IDC_INPUT_DIAMETER2:
        if (p.Diameter2 == 1) {
            clearTeeth();
            EnableControl(IDC_WHEEL2_DIAMETER, true);
            if (p.Diameter1 == 1) {
                p.Gear = 0;
                EnableControl(IDC_PULLEY_RATIO, false);
                R = ratio(D2, D1);
            } else {
                p.Diameter1 = 0;
                EnableControl(IDC_WHEEL1_DIAMETER, false);
                D1 = D2 / R;
            }
        } else {
            EnableControl(IDC_WHEEL2_DIAMETER, false);
            if (p.Diameter1 == 1) {
                clearTeeth();
                ratioEntered();
                D2 = D1 * R;
                FocusControl(IDC_INPUT_RATIO);
            } else {
                toTeethMode();
            }
        }
        break;
    case IDC_INPUT_RATIO:
        if (p.Gear == 1) {
            EnableControl(IDC_PULLEY_RATIO, true);
            if (p.Diameter1 == 1) {
                if (p.Diameter2 == 1) {
                    p.Diameter2 = 0;
                    EnableControl(IDC_WHEEL2_DIAMETER, false);
                }
                D2 = D1 * R;
            } else if (p.Diameter2 == 1) {
                D1 = D2 / R;
            } else if (p.Teeth1 == 1) {
                if (p.Teeth2 == 1) {
                    p.Teeth2 = 0;
                    EnableControl(IDC_WHEEL2_TEETH, false);
                }
                T2 = T1 * R;
            } else if (p.Teeth2 == 1) {
                T1 = T2 / R;
            }
        } else {
            EnableControl(IDC_PULLEY_RATIO, false);
            if (p.Diameter1 == 1 || p.Diameter2 == 1) {
                p.Diameter1 = 1;
                p.Diameter2 = 1;
                EnableControl(IDC_WHEEL1_DIAMETER, true);
                EnableControl(IDC_WHEEL2_DIAMETER, true);
                R = ratio(D2, D1);
                FocusControl(IDC_INPUT_DIAMETER2);
            } else {
                p.Teeth1 = 1;
                p.Teeth2 = 1;
                EnableControl(IDC_WHEEL1_TEETH, true);
                EnableControl(IDC_WHEEL2_TEETH, true);
                R = ratio(T2, T1);
                FocusControl(IDC_INPUT_TEETH2);
            }
        }
        break;
    default:
        return;
    }
    WriteFields();
    if (id != IDC_INPUT_RATIO)
        CheckPulleyComplete();
}

void CTorvanaDlg::OnDensityClicked(int wheel)
{
    CDlgDensityChange dialog(m_model.UserPulley, m_model.BallScrew, wheel, this);
    dialog.exec();
    WriteFields();
    Recalculate();
}

void CTorvanaDlg::RefillMotorList()
{
    const MotorListContent list =
        Torvana::RefillMotorList(*IMotorManager::Instance(), m_model.Calculation, m_model.Motor);
    const QSignalBlocker blocker(m_motorList);
    m_motorList->clear();
    for (const std::string& name : list.Names)
        m_motorList->addItem(Latin1(name));
    m_motorList->setCurrentIndex(list.Selected);
    OnMotorSelected(list.Selected);
}

void CTorvanaDlg::OnMotorSelected(int index)
{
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
    SetFieldText(IDC_MOTOR_REST_CURRENT, FormatResult(m.RestCurrent));
    const bool brakeVariant = m.BrakeRotorInertia != 0;
    EnableControl(IDC_BRAKE, brakeVariant);
    if (!brakeVariant) {
        SetChecked(IDC_BRAKE, false);
        c.CheckBrake = 0;
    }
    if (auto* inertia = qobject_cast<CEditNegativeNumbers*>(Control(IDC_ROTOR_INERTIA)))
        inertia->setText(QString::fromLatin1(
            FormatResult(brakeVariant && c.CheckBrake ? m.BrakeRotorInertia : m.RotorInertia)));
    Recalculate();
    BuildReport();
}

void CTorvanaDlg::OnVoltageClicked(int id)
{
    CCalculationParameter& c = m_model.Calculation;
    int& flag = id == IDC_MOTOR_48V
                    ? c.MotorCurrent48V
                    : (id == IDC_MOTOR_230V ? c.MotorCurrent230V : c.MotorCurrent400V);
    bool otherChecked = false;
    for (int other : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
        if (other != id && IsChecked(other))
            otherChecked = true;
    if (otherChecked && flag == 1) {
        SetChecked(id, false);
        flag = 0;
    } else if (flag == 0) {
        SetChecked(id, true);
        flag = 1;
    }
    // The last box can be unchecked: the list keeps the motors it had until
    // the next refill, and the flag follows the box. The refill's own field
    // exchange must not check the box again.
    const bool state = IsChecked(id);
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
            if (id == ID_LANGUAGE_FIRST)
                action->setChecked(m_language != "German");
            else if (id == ID_LANGUAGE_SECOND)
                action->setChecked(m_language == "German");
            // Language names and recent files are shown as they are.
            const bool language = id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST;
            if (id != 0 && !language && (id < ID_FILE_MRU_FIRST || id > ID_FILE_MRU_LAST))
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
    const unsigned ids[] = {IDS_TAB_CONVEYOR, IDS_TAB_STEERING_RACK, IDS_TAB_BALL_SCREW};
    for (int tab = 0; tab < 3 && tab < m_tabs->count(); ++tab) {
        // The caption goes through a buffer of 60 bytes.
        const std::string caption = strings->GetText(language, ids[tab], false).substr(0, 59);
        m_tabs->setTabText(tab, Latin1(caption));
    }
}

void CTorvanaDlg::ApplyLanguage(int command)
{
    m_forcedChange = true;
    const int position = command - ID_LANGUAGE_FIRST;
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
