// The main window: building its controls, groups, menus and mechanism pages,
// and connecting the controls to their handlers.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "app/MainWindowControls.h"
#include "controls/ControlId.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/StaticTransparentBitmap.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPages.h"
#include "localisation/StringManager.h"
#include "resource/BitmapIds.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Veltrano::Torvana {

namespace {

const QColor GroupGrey(204, 204, 204);

const QColor GearboxGrey(216, 216, 208);

// The lower part of the window: on a small screen it scrolls rather than
// squeezing its groups, and where there is room it asks for its whole size,
// which a plain scroll area caps at a few hundred pixels.
class CLowerPartArea : public QScrollArea
{
public:
    explicit CLowerPartArea(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        // With the scroll bar's room, so that a window opened at this size
        // does not scroll sideways when the screen is too low.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(bar, 0);
    }
    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        // Enough to work in: a group or two across, a few rows of fields.
        return widget()->minimumSizeHint().boundedTo(QSize(MinimumWidth, MinimumHeight));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // New captions change what the content needs; the window's layout
        // hears of it only through the area.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    static constexpr int MinimumWidth = 600;
    static constexpr int MinimumHeight = 220;
};

// The row of the chart: it asks for no more height than it needs, so that the
// inputs and results below get theirs first and the chart what is left.
class CChartRow : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override
    {
        return QSize(QWidget::sizeHint().width(), minimumSizeHint().height());
    }
};

// The size the window was laid out for: the groups side by side and a chart
// of some height.
constexpr QSize PreferredWindowSize(1340, 700);

// Room for a window manager's title bar and borders while the window has not
// been framed yet; generous, as a window a little too small is better than
// one whose edge is off the screen.
constexpr QMargins AssumedFrame(4, 32, 4, 8);

// How long the window waits for its frame: checks, milliseconds apart.
constexpr int FrameChecks = 50;
constexpr int FrameCheckInterval = 20;

// A language is offered in its own words ("Deutsch"), as the reader may not
// know the current one; the file's name of it stands in when the file has no
// text for the command.
QString LanguageCaption(const std::string& language, int command)
{
    IStringManager* strings = IStringManager::Instance();
    const std::string missing = strings->GetText(language, 0xFFFFFFFFu, false);
    const std::string own = strings->GetText(language, unsigned(command), false);
    if (own.empty() || own == missing)
        return Latin1(language);
    return Latin1(own).remove(QLatin1Char('&'));
}

// Where the report goes: below the motor group beside the results, or, when
// the window is wide enough to spare it a column of its own, to the right of
// all groups over their whole height.
class CReportPlacer : public QObject
{
public:
    CReportPlacer(QWidget* lower, QGridLayout* grid, QWidget* results, QWidget* report)
        : QObject(lower), m_grid(grid), m_results(results), m_report(report)
    {
        lower->installEventFilter(this);
        Place(false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const int groupsRight = m_grid->cellRect(0, 3).right();
            if (groupsRight > 0)
                Place(static_cast<QWidget*>(watched)->width() - groupsRight >= WideReport);
        }
        return false;
    }

private:
    static constexpr int WideReport = 400;

    void Place(bool aside)
    {
        if (m_placed && aside == m_aside)
            return;
        m_placed = true;
        m_aside = aside;
        m_grid->removeWidget(m_results);
        m_grid->removeWidget(m_report);
        if (aside) {
            m_grid->addWidget(m_results, 1, 0, 1, 4);
            m_grid->addWidget(m_report, 0, 4, 2, 1);
        } else {
            m_grid->addWidget(m_results, 1, 0, 1, 3);
            m_grid->addWidget(m_report, 1, 3, 1, 2);
        }
    }

    QGridLayout* m_grid;
    QWidget* m_results;
    QWidget* m_report;
    bool m_placed = false;
    bool m_aside = false;
};

} // namespace

QWidget* CTorvanaDlg::BuildTopRow()
{
    auto* row = new CChartRow(this);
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
    // Which motor fits, for the motion just entered.
    buttons->addWidget(MakeControl<QPushButton>(IDC_SUGGEST_MOTOR, "Suggest...", row));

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

    layout->addWidget(BuildChartTabs(row), 1);
    // Above the motor and its drive, where the groups below have no line
    // to spare on a low screen.
    layout->addWidget(BuildDriveFigures(row), 0, Qt::AlignTop);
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
    layout->setHorizontalSpacing(3);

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
    // Under the fields it fills, where the group has room to spare: beside
    // the switch it would widen the group beyond a small screen.
    auto* catalogue = MakeControl<QPushButton>(IDC_GEAR_CATALOGUE, "Catalogue", group);
    // The menu is filled as it opens, from the catalogue as loaded then.
    auto* menu = new QMenu(catalogue);
    catalogue->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillGearboxCatalogueMenu(menu); });
    auto* below = new QHBoxLayout;
    below->addStretch(1);
    below->addWidget(catalogue);
    layout->addLayout(below);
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
    layout->addLayout(BuildDriveChoice(group));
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
    // The speeds after the stages come and go with the stages; their room
    // stays, so that switching a stage moves nothing.
    for (QWidget* control : group->findChildren<QWidget*>()) {
        const int id = ControlId(control);
        if (id == IDC_GEAR_SPEED_LABEL || id == IDC_GEAR_OUTPUT_REVS ||
            id == IDC_PULLEY_SPEED_LABEL || id == IDC_PULLEY_OUTPUT_REVS) {
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
        }
    }
    return group;
}

void CTorvanaDlg::BuildLayout()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    // Thin margins: on a 768 pixel high screen the results below the groups
    // are in sight only with every line of height spared.
    column->setContentsMargins(6, 4, 0, 2);
    column->setSpacing(2);
    QWidget* top = BuildTopRow();
    top->setContentsMargins(0, 0, 6, 0);
    // The chart takes what the inputs and results leave.
    column->addWidget(top, 1);

    // Inputs, results and report scroll together below the chart, so that
    // a low screen shows all of them without squeezing any.
    auto* lowerArea = new CLowerPartArea(central);
    auto* lower = new QWidget(lowerArea);
    auto* grid = new QGridLayout(lower);
    // The scroll bar, or the window's edge, is the margin on the right.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    grid->addWidget(BuildMechanismColumn(), 0, 0);
    grid->addWidget(BuildPulleyGroup(), 0, 1);
    grid->addWidget(BuildGearboxGroup(), 0, 2);
    grid->addWidget(BuildMotorGroup(), 0, 3);
    QWidget* results = BuildResultGroup();

    m_report_field = new QPlainTextEdit(lower);
    SetControlId(m_report_field, IDC_REPORT);
    m_report_field->setReadOnly(true);
    m_report_field->setMinimumHeight(60);
    new CReportPlacer(lower, grid, results, m_report_field);
    grid->setRowStretch(0, 0);
    grid->setRowStretch(1, 1);
    // The groups keep their width; what is left widens the report.
    grid->setColumnStretch(4, 1);
    lowerArea->setWidget(lower);
    column->addWidget(lowerArea, 0);
    setCentralWidget(central);
    BuildMenu();
}

void CTorvanaDlg::FitIntoScreen()
{
    QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                   outer.right() - inner.right(), outer.bottom() - inner.bottom());
    // A frame that does not enclose the window (not yet framed, or caught
    // while the window manager reparents it) is not one to measure by.
    if (!isVisible() || !outer.contains(inner))
        frame = AssumedFrame;
    const QSize room = available.size().shrunkBy(frame);
    // Where the screen is too small even for the least the window needs, it
    // still opens at that least.
    const QSize size =
        PreferredWindowSize.expandedTo(sizeHint()).boundedTo(room).expandedTo(minimumSizeHint());
    resize(size);
    const QSize outerSize = size.grownBy(frame);
    move(available.left() + std::max(0, (available.width() - outerSize.width()) / 2),
         available.top() + std::max(0, (available.height() - outerSize.height()) / 2));
}

void CTorvanaDlg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_fittedToFrame)
        return;
    m_fittedToFrame = true;
    // The window manager puts its frame around the window a moment after it
    // is shown. Once the frame is known (or no frame came), the window is
    // fitted again with the real frame in place of the assumed one, unless
    // the user has resized it meanwhile.
    auto* timer = new QTimer(this);
    timer->setInterval(FrameCheckInterval);
    const QSize opened = size();
    connect(timer, &QTimer::timeout, this, [this, timer, opened, checks = 0]() mutable {
        if (frameGeometry() == geometry() && ++checks < FrameChecks)
            return;
        timer->stop();
        timer->deleteLater();
        if (size() == opened)
            FitIntoScreen();
    });
    timer->start();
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
    // The keys every desktop program answers; spelled out, as not every
    // platform's standard keys have one for Save as.
    addAction(m_fileMenu, ID_FILE_OPEN, "&Open")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addAction(m_fileMenu, ID_FILE_SAVE, "&Save")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addAction(m_fileMenu, ID_FILE_SAVE_AS, "Save &as...")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addAction(m_fileMenu, ID_FILE_DEFAULT_VARIABLES, "Default variables...");
    addAction(m_fileMenu, ID_FILE_COMMENT, "Comment...");
    {
        QAction* suggest = m_fileMenu->addAction(QStringLiteral("Suggest motor..."));
        suggest->setData(ID_SUGGEST_MOTOR);
        m_actions.insert(ID_SUGGEST_MOTOR, suggest);
        connect(suggest, &QAction::triggered, this, &CTorvanaDlg::OnSuggestMotor);
    }
    AddExportCommands(m_fileMenu);
    m_fileMenu->addSeparator();
    addAction(m_fileMenu, ID_FILE_RECENT_FILES, "Recent files")->setEnabled(false);
    QAction* separator = m_fileMenu->addSeparator();
    separator->setData(int(ID_FILE_MRU_SEPARATOR));
    addAction(m_fileMenu, ID_FILE_EXIT, "E&xit");
    // Opening the menu rebuilds the recent-file items from the list.
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] {
        const std::string first = m_recentList.First();
        if (!first.empty())
            AddRecentFile(QString::fromUtf8(first));
    });

    BuildEditMenu();

    m_helpMenu = bar->addMenu(QStringLiteral("Help"));
    m_helpMenu->menuAction()->setData(int(IDS_HELP_MENU));
    addAction(m_helpMenu, ID_HELP_ENGLISH, "Help Topics English");
    addAction(m_helpMenu, ID_HELP_GERMAN, "Help Topics German");
    QMenu* changes = m_helpMenu->addMenu(QStringLiteral("&Recent changes"));
    changes->menuAction()->setData(int(IDS_RECENT_CHANGES_MENU));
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
        QAction* action = m_languageMenu->addAction(LanguageCaption(m_languageNames[i], id));
        action->setData(id);
        action->setCheckable(id == ID_LANGUAGE_FIRST || id == ID_LANGUAGE_SECOND);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { ApplyLanguage(id); });
    }
}

void CTorvanaDlg::CreatePages()
{
    const SPageContext context{m_model.Calculation, m_model.DirectDrive, m_model.Errors, m_state};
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
        // The tallest and widest page sets the room, so that choosing
        // another mechanism moves nothing around it.
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        page->setSizePolicy(policy);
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
    connect(button(IDC_TRAPEZ), &QAbstractButton::clicked, this, &CTorvanaDlg::OnTrapez);
    connect(button(IDC_MULTI_MOVE_CYCLE), &QAbstractButton::clicked, this,
            &CTorvanaDlg::OnMultiMoveCycle);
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
    connect(qobject_cast<QPushButton*>(Control(IDC_SUGGEST_MOTOR)), &QPushButton::clicked, this,
            &CTorvanaDlg::OnSuggestMotor);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_state.ResultsCurrent = false;
        OnTabSelected(index);
    });
    // A click on the tab already shown changes nothing but still re-applies it.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == m_tabs->currentIndex())
            OnTabSelected(index);
    });
}

} // namespace Veltrano::Torvana
