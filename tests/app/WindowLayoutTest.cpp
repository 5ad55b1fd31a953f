// Every window of the program in every shipped language: it fits a small
// screen, nothing in it overlaps or is cut off, and on a large screen the
// room goes to the chart and the report rather than to the number fields.

#include "WindowTestSupport.h"
#include "app/AboutDlg.h"
#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "dialogs/DlgComment.h"
#include "dialogs/DlgDefaultVariables.h"
#include "dialogs/DlgDensityChange.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/DlgMotorRanking.h"
#include "dialogs/DlgTrapez.h"
#include "dialogs/MechanismPage.h"
#include "localisation/StringManager.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Veltrano::Torvana;

namespace {

// A 1280 x 680 work area (a 1280 x 720 screen less a panel) less a title bar
// and the window frame.
constexpr QSize SmallClient(1280 - 2 * 4, 680 - 36 - 4);
constexpr QSize LaptopClient(1366 - 2 * 4, 768 - 40 - 36 - 4);
constexpr QSize LargeClient(1920 - 2 * 4, 1080 - 40 - 36 - 4);
// What a window manager puts around a window: a title bar and thin borders
// (openbox's measures).
constexpr QMargins WindowFrame(1, 20, 1, 5);

QString Plain(QString text)
{
    // A mnemonic's ampersand is not drawn; a doubled one is drawn once.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QString Name(const QWidget* widget)
{
    const int id = ControlId(widget);
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       id == NoControlId ? widget->objectName()
                                                         : QString::number(id));
}

int TextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(Plain(text));
}

// Whether the widget lies inside a scrolled area's content, where it may
// reach beyond what is shown.
bool IsScrolledContent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
           static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent;
}

// The text a widget shows that does not fit it, as lines of a failure report.
QStringList Clipped(const QWidget* widget)
{
    QStringList problems;
    auto report = [&](const QString& text, int needed, int has) {
        if (needed > has)
            problems << QStringLiteral("%1 \"%2\": needs %3, has %4")
                            .arg(Name(widget), text)
                            .arg(needed)
                            .arg(has);
    };
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return problems;
        report(label->text(), label->minimumSizeHint().width(), label->width());
        report(label->text() + QStringLiteral(" (height)"), label->minimumSizeHint().height(),
               label->height());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        const QString text = edit->displayText();
        if (text.isEmpty())
            return problems;
        // The style's frame, Qt's 2 pixels of margin each side and the cursor.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        report(text,
               edit->fontMetrics().horizontalAdvance(text) + 2 * frame + 5 + margins.left() +
                   margins.right(),
               edit->width());
    } else if (qobject_cast<const QCheckBox*>(widget) ||
               qobject_cast<const QRadioButton*>(widget)) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        report(button->text(), button->sizeHint().width(), button->width());
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        if (button->text().isEmpty())
            return problems;
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        report(button->text(), TextWidth(button, button->text()) + icon + 8, button->width());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (!group->title().isEmpty())
            report(group->title(), TextWidth(group, group->title()) + 12, group->width());
    } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            report(tabs->tabText(i), TextWidth(tabs, tabs->tabText(i)),
                   tabs->tabRect(i).width() - 8);
            report(tabs->tabText(i), tabs->tabRect(i).right() + 1, tabs->width());
        }
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
        if (header->orientation() != Qt::Horizontal)
            return problems;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            // A heading may take more than one line; its widest line counts.
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
            report(text, widest + 8, header->sectionSize(i));
        }
    } else if (const auto* chart = qobject_cast<const CMyChartCtrl*>(widget)) {
        const QRect plot = const_cast<CMyChartCtrl*>(chart)->axisRect()->rect();
        const QFontMetrics metrics(chart->yAxis->labelFont());
        // A title may take two lines; its longest counts.
        int longest = 0;
        for (const QString& line : chart->yAxis->label().split(QLatin1Char('\n')))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        report(chart->yAxis->label(), longest, plot.height());
        report(chart->xAxis->label(), metrics.horizontalAdvance(chart->xAxis->label()),
               plot.width());
    }
    return problems;
}

// Siblings that overlap, and children that reach beyond their parent.
QStringList Overlaps(const QWidget* parent)
{
    QStringList problems;
    QList<const QWidget*> shown;
    for (const QObject* object : parent->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // The size grip lies over the corner on purpose.
        if (!child || child->isWindow() || !child->isVisible() ||
            qobject_cast<const QSizeGrip*>(child))
            continue;
        shown << child;
        if (!IsScrolledContent(child) && !parent->rect().contains(child->geometry()))
            problems << QStringLiteral("%1 reaches beyond %2").arg(Name(child), Name(parent));
    }
    // A group box without a layout of its own is a frame drawn around its
    // siblings.
    auto frame = [](const QWidget* widget) {
        return qobject_cast<const QGroupBox*>(widget) && !widget->layout();
    };
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (!frame(shown[i]) && !frame(shown[j]) &&
                shown[i]->geometry().intersects(shown[j]->geometry()))
                problems << QStringLiteral("%1 overlaps %2").arg(Name(shown[i]), Name(shown[j]));
    return problems;
}

// The part of a widget the user sees: its rectangle in the window's
// coordinates, cut by every parent, so that what a scroll area has scrolled
// away or a parent has cut off is not counted.
QRect SeenPart(const QWidget* widget)
{
    const QWidget* window = widget->window();
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget())
        seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return seen & window->rect();
}

QStringList Problems(const QWidget* window)
{
    QStringList problems = Overlaps(window) + Clipped(window);
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisible())
            continue;
        // The frames Qt puts inside its own composite widgets are its business.
        if (qobject_cast<const QAbstractScrollArea*>(widget) == nullptr ||
            qobject_cast<const QScrollArea*>(widget))
            problems += Overlaps(widget);
        problems += Clipped(widget);
    }
    problems.removeDuplicates();
    return problems;
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_settings;
    std::unique_ptr<CTorvanaDlg> m_window;
    CAppSettingsStore m_store;
    bool m_forcedChange = false;

    struct SWindow
    {
        const char* Name;
        std::function<std::unique_ptr<QWidget>(CTorvanaDlg&)> Make;
    };

    std::vector<SWindow> Dialogs()
    {
        return {
            {"trapez",
             [](CTorvanaDlg& w) {
                 return std::make_unique<CDlgTrapez>(w.Model().Calculation, w.Model().Phases, 0,
                                                     TrapezValues{}, &w);
             }},
            {"cycle",
             [this](CTorvanaDlg& w) {
                 const SCycleDialogContext context{
                     w.Model().Calculation,
                     w.Model().Phases,
                     w.Model().PhaseIndex,
                     m_forcedChange,
                     [] {},
                     [&w](int id) {
                         auto* field = qobject_cast<QLineEdit*>(FindControl(&w, id));
                         return field ? field->text().toStdString() : std::string();
                     }};
                 return std::make_unique<CDlgEffTorqueOverCycle>(context, &w);
             }},
            {"default variables",
             [this](CTorvanaDlg& w) {
                 return std::make_unique<CDlgDefaultVariables>(w.Model().Calculation, m_store, &w);
             }},
            {"density",
             [](CTorvanaDlg& w) {
                 return std::make_unique<CDlgDensityChange>(w.Model().UserPulley,
                                                            w.Model().BallScrew, 1, &w);
             }},
            {"comment", [](CTorvanaDlg& w) { return std::make_unique<CDlgComment>(&w); }},
            {"motor ranking",
             [](CTorvanaDlg& w) {
                 return std::make_unique<CDlgMotorRanking>(
                     w.Model(), *IMotorManager::Instance(),
                     [](const std::string&, float, const std::string&) {}, &w);
             }},
            {"about",
             [](CTorvanaDlg& w) {
                 return std::make_unique<CAboutDlg>(QStringLiteral("Torvana"),
                                                    CTorvanaApp::VersionLine(), &w);
             }},
        };
    }

    // Shows the window with the example that fills the most fields: a
    // pulley stage and a gearbox, in the language of command.
    void Prepare(int command)
    {
        m_window->MenuAction(command)->trigger();
        QVERIFY(m_window->OpenProjectFile(TORVANA_EXAMPLES_DIR "/rack_pulley.xml"));
        auto* gear = qobject_cast<QCheckBox*>(FindControl(m_window.get(), IDC_GEAR_CHECK));
        if (!gear->isChecked())
            gear->click();
        // New captions resize the groups one nesting level per pass.
        QTest::qWait(50);
    }

    static void Settle() { QTest::qWait(50); }

    static bool OnRealDisplay()
    {
        return QGuiApplication::platformName() != QLatin1String("offscreen");
    }

    // The window as the program opens it: in the language of the settings,
    // shown, then given the project of the command line.
    void OpenAsTheProgramDoes(const QString& language, const QString& project)
    {
        m_window.reset();
        CAppSettings::Write(QStringLiteral("Sprachen"), language);
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->show();
        if (!project.isEmpty())
            m_window->OpenStartupProject(project);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A window manager frames the window a moment after it is mapped.
        if (OnRealDisplay())
            static_cast<void>(QTest::qWaitFor(
                [this] { return m_window->frameGeometry() != m_window->geometry(); }, 2000));
        // The window fits itself to the frame it got; on a busy machine that
        // takes a while, so wait for the outcome rather than a fixed time.
        if (OnRealDisplay())
            static_cast<void>(QTest::qWaitFor(
                [this] {
                    return m_window->screen()->availableGeometry().contains(
                        m_window->frameGeometry());
                },
                3000));
        QTest::qWait(150);
    }

    void startCases_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("project");
        for (const char* language : {"German", "English"}) {
            const QString name = QLatin1String(language);
            QTest::addRow("%s, new project", language) << name << QString();
            QTest::addRow("%s, conveyor", language)
                << name << QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml");
            QTest::addRow("%s, ball screw", language)
                << name << QStringLiteral(TORVANA_EXAMPLES_DIR "/ballscrew_vertical.xml");
        }
    }

private Q_SLOTS:

    void initTestCase() { QVERIFY(Test::LoadShippedConfiguration(m_settings)); }

    void init()
    {
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void languages_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("English") << int(ID_LANGUAGE_FIRST);
        QTest::newRow("German") << int(ID_LANGUAGE_SECOND);
    }

    // Every mechanism can be chosen right after the start: each tab in sight
    // with its caption, and a click on it shows its page.
    void mechanismTabsAtStart_data() { startCases_data(); }
    void mechanismTabsAtStart()
    {
        QFETCH(QString, language);
        QFETCH(QString, project);
        OpenAsTheProgramDoes(language, project);
        CExTabCtrl* tabs = m_window->TabControl();
        QCOMPARE(tabs->count(), 3);
        QVERIFY(tabs->isVisible());
        for (int tab : {1, 2, 0}) {
            QVERIFY(!tabs->tabText(tab).isEmpty());
            const QRect rect = tabs->tabRect(tab);
            const QRect inWindow(tabs->mapTo(m_window.get(), rect.topLeft()), rect.size());
            QVERIFY2(!rect.isEmpty() && SeenPart(tabs).contains(inWindow),
                     qPrintable(QStringLiteral("tab %1 at %2,%3 %4 x %5, bar %6 x %7")
                                    .arg(tab)
                                    .arg(inWindow.x())
                                    .arg(inWindow.y())
                                    .arg(inWindow.width())
                                    .arg(inWindow.height())
                                    .arg(tabs->width())
                                    .arg(tabs->height())));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, rect.center());
            QCOMPARE(tabs->currentIndex(), tab);
            QVERIFY(m_window->Page(tab)->isVisible());
        }
    }

    // The window, frame included, opens inside the part of the screen that
    // windows may take.
    void opensWithinTheScreen_data() { startCases_data(); }
    void opensWithinTheScreen()
    {
        QFETCH(QString, language);
        QFETCH(QString, project);
        OpenAsTheProgramDoes(language, project);
        const QRect available = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("window %1,%2 %3 x %4 on %5,%6 %7 x %8")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
    }

    // The ranking widens itself to show every column; frame included, it
    // still ends on the screen.
    void rankingWithinTheScreen_data() { languages_data(); }
    void rankingWithinTheScreen()
    {
        QFETCH(int, command);
        Prepare(command);
        CDlgMotorRanking dialog(
            m_window->Model(), *IMotorManager::Instance(),
            [](const std::string&, float, const std::string&) {}, m_window.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsRanking(), 20000);
        if (OnRealDisplay())
            static_cast<void>(QTest::qWaitFor(
                [&dialog] { return dialog.frameGeometry() != dialog.geometry(); }, 2000));
        Settle();
        const QRect available = dialog.screen()->availableGeometry();
        const QRect frame = dialog.frameGeometry();
        QVERIFY2(available.contains(frame),
                 qPrintable(QStringLiteral("dialog %1,%2 %3 x %4 on %5 x %6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(available.width())
                                .arg(available.height())));
    }

    // What decides a sizing is in sight without scrolling: the status, the
    // report (some lines of it), the inertia ratio and the torques. On a
    // screen of the row's size the window is taken as it opens, elsewhere it
    // is given the room such a screen would leave it.
    void decisiveResultsInSight_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<int>>("controls");
        const QList<int> all{IDC_SELECTION_RESULT, IDC_REPORT, IDC_INERTIA_RATIO,
                             IDC_EFFECTIVE_TORQUE, IDC_MAX_TORQUE};
        for (const char* language : {"German", "English"})
            for (const QSize screen : {QSize(1366, 768), QSize(1280, 720)})
                QTest::addRow("%s, %d x %d", language, screen.width(), screen.height())
                    << QString::fromLatin1(language) << screen << all;
    }
    void decisiveResultsInSight()
    {
        QFETCH(QString, language);
        QFETCH(QSize, screen);
        QFETCH(QList<int>, controls);
        OpenAsTheProgramDoes(language, QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
        if (m_window->screen()->size() != screen) {
            m_window->resize(screen.shrunkBy(WindowFrame));
            Settle();
        }
        // Scrolled sideways, a group's edge is cut off; scrolled down, the
        // results are.
        const auto* area = m_window->findChild<QScrollArea*>();
        QVERIFY(area);
        QVERIFY2(area->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("lower part %1 wide, needs %2")
                                .arg(area->viewport()->width())
                                .arg(area->widget()->minimumSizeHint().width())));
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        for (int id : controls) {
            const QWidget* control = FindControl(m_window.get(), id);
            QVERIFY(control);
            const QRect whole(control->mapTo(m_window.get(), QPoint(0, 0)), control->size());
            const QRect seen = SeenPart(control);
            // Of the report, its first lines are enough.
            const bool enough =
                id == IDC_REPORT
                    ? seen.width() == whole.width() && seen.top() == whole.top() &&
                          seen.height() >=
                              std::min(whole.height(), 3 * control->fontMetrics().lineSpacing() + 8)
                    : seen == whole;
            QVERIFY2(enough,
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels in sight, window %4 x %5")
                                    .arg(Name(control))
                                    .arg(seen.height())
                                    .arg(whole.height())
                                    .arg(m_window->width())
                                    .arg(m_window->height())));
        }
    }

    // A long caption of the groups side by side takes a second line only
    // where the window has no room for it on one: German on a 1280 pixel
    // wide screen, never English, never on a wider screen.
    void captionsBreakOnlyWhenShortOfRoom_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("broken");
        QTest::newRow("German, 1280 x 720") << QStringLiteral("German") << QSize(1280, 720) << true;
        QTest::newRow("German, 1366 x 768")
            << QStringLiteral("German") << QSize(1366, 768) << false;
        QTest::newRow("English, 1280 x 720")
            << QStringLiteral("English") << QSize(1280, 720) << false;
    }
    void captionsBreakOnlyWhenShortOfRoom()
    {
        QFETCH(QString, language);
        QFETCH(QSize, screen);
        QFETCH(bool, broken);
        OpenAsTheProgramDoes(language, QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
        if (m_window->screen()->size() != screen) {
            m_window->resize(screen.shrunkBy(WindowFrame));
            Settle();
        }
        QStringList twoLines;
        for (int id : {IDC_GEAR_NO_LOAD_TORQUE_LABEL, IDC_GEAR_MAX_INPUT_REVS_LABEL,
                       IDC_MAX_BELT_SPEED_LABEL, IDC_MOTOR_STATIC_TORQUE_LABEL,
                       IDC_PULLEY_MASS_PER_M_LABEL, IDC_GEAR_RATIO_LABEL}) {
            const auto* label = qobject_cast<const QLabel*>(FindControl(m_window.get(), id));
            QVERIFY(label);
            if (label->height() >= 2 * label->fontMetrics().lineSpacing())
                twoLines << label->text();
        }
        // The caption that is longest in German must break there; the short
        // ones and the one-word ones never do.
        const QString noLoad =
            qobject_cast<const QLabel*>(FindControl(m_window.get(), IDC_GEAR_NO_LOAD_TORQUE_LABEL))
                ->text();
        QVERIFY2(twoLines.contains(noLoad) == broken, qPrintable(twoLines.join(QLatin1Char('|'))));
        for (int id :
             {IDC_MOTOR_STATIC_TORQUE_LABEL, IDC_PULLEY_MASS_PER_M_LABEL, IDC_GEAR_RATIO_LABEL})
            QVERIFY2(!twoLines.contains(
                         qobject_cast<const QLabel*>(FindControl(m_window.get(), id))->text()),
                     qPrintable(twoLines.join(QLatin1Char('|'))));
        if (!broken)
            QVERIFY2(twoLines.isEmpty(), qPrintable(twoLines.join(QLatin1Char('|'))));
    }

    // The main window on the small screen, every mechanism page in turn.
    void mainWindowFitsAndShowsEverything_data() { languages_data(); }
    void mainWindowFitsAndShowsEverything()
    {
        QFETCH(int, command);
        Prepare(command);
        const QSize needed = m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
        QVERIFY2(
            needed.width() <= SmallClient.width() && needed.height() <= SmallClient.height(),
            qPrintable(QStringLiteral("needs %1 x %2").arg(needed.width()).arg(needed.height())));
        // On the small screen and squeezed to the least the window allows.
        for (const QSize size : {SmallClient, needed}) {
            m_window->resize(size);
            for (int tab = 0; tab < m_window->TabControl()->count(); ++tab) {
                m_window->TabControl()->setCurrentIndex(tab);
                Settle();
                const QStringList problems = Problems(m_window.get());
                QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 x %2, tab %3:\n")
                                                            .arg(size.width())
                                                            .arg(size.height())
                                                            .arg(tab) +
                                                        problems.join(QLatin1Char('\n'))));
            }
        }
    }

    // Each dialog on the small screen, at the size it opens with.
    void dialogsFitAndShowEverything_data() { languages_data(); }
    void dialogsFitAndShowEverything()
    {
        QFETCH(int, command);
        Prepare(command);
        for (const SWindow& entry : Dialogs()) {
            std::unique_ptr<QWidget> dialog = entry.Make(*m_window);
            dialog->show();
            Settle();
            const QSize needed = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
            QVERIFY2(needed.width() <= SmallClient.width() &&
                         needed.height() <= SmallClient.height(),
                     qPrintable(QStringLiteral("%1 needs %2 x %3")
                                    .arg(QLatin1String(entry.Name))
                                    .arg(needed.width())
                                    .arg(needed.height())));
            // As it opens, and squeezed to the least it allows.
            for (const QSize size : {dialog->size().boundedTo(SmallClient), needed}) {
                dialog->resize(size);
                Settle();
                const QStringList problems = Problems(dialog.get());
                QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 at %2 x %3:\n")
                                                            .arg(QLatin1String(entry.Name))
                                                            .arg(size.width())
                                                            .arg(size.height()) +
                                                        problems.join(QLatin1Char('\n'))));
            }
        }
    }

    // The groups side by side need no sideways scrolling on a 1280 pixel wide
    // screen in either language; the lower part scrolls up and down only.
    void noSidewaysScrolling_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QSize>("client");
        QTest::newRow("English, 1280 x 680") << int(ID_LANGUAGE_FIRST) << SmallClient;
        QTest::newRow("English, 1366 x 768") << int(ID_LANGUAGE_FIRST) << LaptopClient;
        QTest::newRow("German, 1280 x 680") << int(ID_LANGUAGE_SECOND) << SmallClient;
        QTest::newRow("German, 1366 x 768") << int(ID_LANGUAGE_SECOND) << LaptopClient;
    }
    void noSidewaysScrolling()
    {
        QFETCH(int, command);
        QFETCH(QSize, client);
        Prepare(command);
        m_window->resize(client);
        Settle();
        const auto* area = m_window->findChild<QScrollArea*>();
        QVERIFY(area);
        QVERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY2(area->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("lower part %1 wide, needs %2")
                                .arg(area->viewport()->width())
                                .arg(area->widget()->minimumSizeHint().width())));
    }

    // Switching tabs or stages moves nothing: the groups keep their places.
    void layoutStaysWhenTabsAndStagesChange()
    {
        Prepare(ID_LANGUAGE_SECOND);
        m_window->resize(1366, 728 - 40);
        Settle();
        auto places = [this] {
            QList<QRect> rects;
            for (int id : {IDC_PULLEY_GROUP, IDC_GEARBOX_GROUP, IDC_MOTOR_GROUP, IDC_RESULTS_GROUP,
                           IDC_PROFILE_CHART, IDC_REPORT, IDC_SELECTION_RESULT})
                rects << FindControl(m_window.get(), id)->geometry();
            return rects;
        };
        const QList<QRect> before = places();
        const std::vector<std::function<void()>> changes{
            [this] { m_window->TabControl()->setCurrentIndex(1); },
            [this] { m_window->TabControl()->setCurrentIndex(2); },
            [this] { m_window->TabControl()->setCurrentIndex(0); },
            [this] {
                qobject_cast<QCheckBox*>(FindControl(m_window.get(), IDC_GEAR_CHECK))->click();
            },
            [this] {
                qobject_cast<QCheckBox*>(FindControl(m_window.get(), IDC_PULLEY_CHECK))->click();
            },
            [this] {
                qobject_cast<QCheckBox*>(FindControl(m_window.get(), IDC_INPUT_TEETH1))->click();
            },
        };
        for (std::size_t i = 0; i < changes.size(); ++i) {
            changes[i]();
            Settle();
            QCOMPARE(places(), before);
        }
    }

    // On a large screen the number fields keep the width of their numbers;
    // the chart and the report take the room.
    void largeScreenGoesToChartAndReport()
    {
        Prepare(ID_LANGUAGE_SECOND);
        m_window->resize(SmallClient);
        Settle();
        const QSize chartSmall = FindControl(m_window.get(), IDC_PROFILE_CHART)->size();
        const QSize reportSmall = FindControl(m_window.get(), IDC_REPORT)->size();
        m_window->resize(LargeClient);
        Settle();
        const auto* chart = FindControl(m_window.get(), IDC_PROFILE_CHART);
        const auto* report = FindControl(m_window.get(), IDC_REPORT);
        const QString sizes =
            QStringLiteral("chart %1 x %2 from %3 x %4, report %5 x %6 from %7 x %8")
                .arg(chart->width())
                .arg(chart->height())
                .arg(chartSmall.width())
                .arg(chartSmall.height())
                .arg(report->width())
                .arg(report->height())
                .arg(reportSmall.width())
                .arg(reportSmall.height());
        QVERIFY2(chart->width() > chartSmall.width() + 500, qPrintable(sizes));
        QVERIFY2(chart->height() > chartSmall.height() + 100, qPrintable(sizes));
        QVERIFY2(report->width() > reportSmall.width() + 250, qPrintable(sizes));
        QVERIFY2(report->height() > reportSmall.height() + 300, qPrintable(sizes));
        QLineEdit sample;
        const int numberWidth = CEditNegativeNumbers::NumberWidth(sample);
        for (const auto* field : m_window->findChildren<CEditNegativeNumbers*>()) {
            if (!field->isVisible())
                continue;
            QVERIFY2(
                field->width() <= 2 * numberWidth,
                qPrintable(QStringLiteral("%1 is %2 wide").arg(Name(field)).arg(field->width())));
        }
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
