// The main window driven through its widgets, with the shipped motor and
// language files and a settings store of its own.

#include "WindowTestSupport.h"
#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "app/UserPrompts.h"
#include "catalogue/DriveCatalogue.h"
#include "catalogue/GearboxCatalogue.h"
#include "catalogue/MotorList.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/Messages.h"
#include "controls/MyChartCtrl.h"
#include "controls/StaticTransparentBitmap.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/DlgMotorRanking.h"
#include "dialogs/DlgTrapez.h"
#include "dialogs/MechanismPage.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/DriveChoice.h"
#include "project/ProjectOperations.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace Veltrano::Torvana;
using Test::TypeIntoTrapez;
using Test::WithPoint;

namespace {

// Counts the Enter messages that reach the window.
class CEnterCounter : public QObject
{
public:
    // Starts at zero for each counter object; the tests compare it with the number of Enter
    // commits they have made so far.
    int Count = 0;
    // Returns false, so every event still reaches the window as before and the counter only
    // watches. Installed on the window itself, it sees events sent to the window, not those that
    // stay inside a child field.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == WM_TORVANA_EDIT_ENTER)
            ++Count;
        return false;
    }
};

// Gives the entries of a combo box in list order as Latin-1 strings so they can be compared with
// the std::string lists of the catalogue filters. An empty box gives an empty vector.
std::vector<std::string> Names(const QComboBox* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        names.push_back(list->itemText(i).toLatin1().toStdString());
    return names;
}

} // namespace

// Qt Test drives this object. The private fixture base supplies m_window and the setup and
// teardown helpers. Because init and cleanup run around every test function and every data row,
// each case starts from a freshly opened first-start window.
class MainWindowTest : public QObject, private Test::CFirstStartWindowFixture
{
    Q_OBJECT

private:
    // The drive list's entry of that name, picked as a user picks it.
    void ChooseDrive(const QString& name)
    {
        // Index 0 of the drive list is the "no drive" entry, and findText gives -1 for an unknown
        // name. Requiring an index above 0 means a real drive was found.
        auto* list = Find<QComboBox>(IDC_DRIVE_LIST);
        const int index = list->findText(name);
        QVERIFY(index > 0);
        // setCurrentIndex alone does not emit activated. Emitting it afterwards runs the window's
        // handling exactly as a user's pick from the list would. The processEvents call lets
        // queued follow-up work finish before the caller looks at the figures.
        list->setCurrentIndex(index);
        emit list->activated(index);
        QCoreApplication::processEvents();
    }

    // Searches the window for the control with that id and casts it to the wanted type, QWidget by
    // default. qFatal ends the whole test run when the id is absent or the widget has another
    // type, so later steps never dereference a null pointer.
    template <class T = QWidget> T* Find(int id) const
    {
        auto* control = qobject_cast<T*>(FindControl(m_window.get(), id));
        if (!control)
            qFatal("control %d missing", id);
        return control;
    }
    CEditNegativeNumbers* Edit(int id) const { return Find<CEditNegativeNumbers>(id); }
    // Returns a reference into the window's live project model, not a copy. Reads see the current
    // record, and writes through it change the project without going through any field.
    CCalculationParameter& Calc() const { return m_window->Model().Calculation; }

    // Types text into a numeric field and finishes the entry with Enter.
    void Commit(int id, const QString& text)
    {
        // Focus with TabFocusReason makes the field behave as if the user had tabbed into it.
        // selectAll makes the typed text replace the old contents instead of being inserted into
        // them.
        CEditNegativeNumbers* edit = Edit(id);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Return finishes the entry. processEvents then delivers whatever the field posted to the
        // window, such as the Enter message counted in enterAndEscape, before the caller checks
        // the model.
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void Click(int id)
    {
        auto* button = Find<QAbstractButton>(id);
        // Clicks eight pixels from the left edge at half height. That point lies inside every
        // button however long its caption, and for check boxes and radio buttons it is near the
        // indicator.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        QCoreApplication::processEvents();
    }
    // WithPoint turns the field's decimal comma into a point before parsing. A text that does not
    // parse gives 0.0, which the callers that expect zeros also accept.
    double Shown(int id) const { return WithPoint(Edit(id)->text()).toDouble(); }

    // Clicks the button that opens a modal dialog and runs work in the
    // dialog's own event loop; work ends the dialog.
    template <class Dialog> void RunDialog(int button, const std::function<void(Dialog*)>& work)
    {
        // The zero-delay timer is queued before the click, so it fires inside the event loop of
        // the modal dialog that the click opens. Click does not return until that dialog ends, so
        // capturing locals by reference is sound here.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The flag is set only after the dialog has been found. If no modal dialog of that
            // type was active, the QVERIFY(ran) after the click fails.
            ran = true;
            work(dialog);
            // Closes the dialog when work left it open. Otherwise the modal loop started by Click
            // would never end and the test would hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        Click(button);
        QVERIFY(ran);
    }

    // Types into a cell of the cycle grid and commits it with Enter.
    static void TypeIntoCell(CListCtrlEditType* grid, int row, int column, const QString& text)
    {
        // Selecting the row and column first places the grid's current cell on the target.
        // EditCell must then open an editor, which is filled and committed with Return just as the
        // numeric fields are.
        grid->SelectRow(row);
        grid->SetCurrentColumn(column);
        QVERIFY(grid->EditCell(row, column));
        grid->GetEditor()->selectAll();
        QTest::keyClicks(grid->GetEditor(), text);
        QTest::keyClick(grid->GetEditor(), Qt::Key_Return);
    }

    // A new project starts with the pulley off, so one click turns it on. Committing belt pitch 5,
    // T1 = 20 and R = 2 gives the starting state that the pulleyInputMethod rows describe, with T2
    // derived as 20 × 2 = 40.
    void SwitchPulleyOn()
    {
        Click(IDC_PULLEY_CHECK);
        QVERIFY(Find<QCheckBox>(IDC_PULLEY_CHECK)->isChecked());
        Commit(IDC_PULLEY_STITCH, QStringLiteral("5"));
        Commit(IDC_WHEEL1_TEETH, QStringLiteral("20"));
        Commit(IDC_PULLEY_RATIO, QStringLiteral("2"));
    }

private Q_SLOTS:
    // Writes the test's own configuration once for the whole run. A failure here stops before any
    // window opens.
    void initTestCase() { QVERIFY(SetUpConfiguration()); }
    // Opens a new window before each test function and each data row, so no state carries over
    // from one case to the next.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void openingState()
    {
        // A new project holds exactly one phase.
        QCOMPARE(m_window->Model().Phases.size(), std::size_t(1));
        for (int id : {IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V})
            QVERIFY(Find<QCheckBox>(id)->isChecked());
        // With all three voltages allowed and no preferred name, the filtered catalogue list is
        // what the window must show. It must also select the first entry and put that entry's name
        // into the record.
        const MotorListContent expected =
            FilterMotorList(*IMotorManager::Instance(), true, true, true, std::string());
        auto* motors = Find<QComboBox>(IDC_MOTOR_LIST);
        QCOMPARE(Names(motors), expected.Names);
        QCOMPARE(motors->currentIndex(), 0);
        QCOMPARE(Calc().MotorName, expected.Names.front());

        QVERIFY(!Find<QCheckBox>(IDC_GEAR_CHECK)->isChecked());
        QVERIFY(!Find<QCheckBox>(IDC_PULLEY_CHECK)->isChecked());
        // Every gear and pulley input stays disabled while both switches are off. QVERIFY2 prints
        // the id of the first field that is enabled.
        for (int id : {IDC_GEAR_RATIO, IDC_GEAR_EFFICIENCY, IDC_PULLEY_RATIO, IDC_PULLEY_EFFICIENCY,
                       IDC_INPUT_TEETH1, IDC_WHEEL1_CHANGE_DENSITY})
            QVERIFY2(!Find(id)->isEnabled(), qPrintable(QString::number(id)));
        QCOMPARE(m_window->TabControl()->currentIndex(), 0);
        // A new project waits in the user's documents, not beside the program.
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Where the platform reports no documents folder, the home folder is the expected place
        // for the new project.
        if (documents.isEmpty())
            documents = QDir::homePath();
        // The title is built as program name, " - ", and the full path of Noname.xml in that
        // folder. It carries no change marker, because nothing has been edited yet.
        QCOMPARE(m_window->windowTitle(),
                 CTorvanaApp::ProgramName() + QStringLiteral(" - ") +
                     QDir(documents).filePath(QStringLiteral("Noname.xml")));

        // The motion fields and speed captions exist for the exchange but
        // stay out of sight.
        for (int id :
             {IDC_CALCULATION_GROUP, IDC_ENTER_TIME, IDC_ENTER_DISTANCE, IDC_MAX_SPEED,
              IDC_MOTION_TIME, IDC_DISTANCE, IDC_PREVIOUS_SPEED, IDC_ACCELERATION, IDC_ACCEL_TIME,
              IDC_PHASE_FORCE, IDC_INSERT_PHASE, IDC_DELETE_PHASE, IDC_GEAR_OUTPUT_REVS,
              IDC_GEAR_SPEED_LABEL, IDC_PULLEY_OUTPUT_REVS, IDC_PULLEY_SPEED_LABEL})
            QVERIFY2(!Find(id)->isVisible(), qPrintable(QString::number(id)));

        // A first start writes the defaults and runs with them.
        QCOMPARE(CAppSettings::Read(QStringLiteral("Sprachen")), QStringLiteral("German"));
        // The settings store holds these values as text, while the model holds them as floats.
        // Both sides are checked so that reading the defaults back into the model is covered too.
        QCOMPARE(CAppSettings::Read(QStringLiteral("Default Efficiency")), QStringLiteral("90"));
        QCOMPARE(CAppSettings::Read(QStringLiteral("Default Friction Coefficient")),
                 QStringLiteral("0.3"));
        QCOMPARE(Calc().DefaultEfficiency, 90.0f);
        QCOMPARE(Calc().DefaultFrictionCoeff, 0.3f);
        QCOMPARE(m_window->LanguageName(), std::string("German"));
    }

    // What counts as a change of the project: whatever Save would write
    // differently, and nothing else (results and settings are not saved).
    void changeDetection_data()
    {
        // Each row picks one case of the switch in changeDetection by number and states whether
        // that edit must count as a change.
        QTest::addColumn<int>("edit");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("pulley spacing") << 1 << true;
        QTest::newRow("pulley ratio") << 2 << true;
        // The test first sets the saved efficiency to 100. Setting it to the default of 90
        // therefore differs from the saved value, so even the default counts as a change.
        QTest::newRow("gearbox off, efficiency at default") << 3 << true;
        QTest::newRow("gearbox off, other efficiency") << 4 << true;
        QTest::newRow("conveyor load mass") << 5 << true;
        QTest::newRow("phase list only") << 6 << true;
        // The effective torque is a computed result and is not written by Save, so changing it
        // leaves the project unchanged.
        QTest::newRow("a result only") << 7 << false;
        QTest::newRow("default efficiency, a setting") << 8 << false;
        QTest::newRow("brake") << 9 << true;
    }

    // A field the window fills from the records between evaluations shows
    // what the evaluation shows: the rest current with three decimals, not
    // six digits while a dialog is open.
    void restCurrentShowsAsTheEvaluationShowsIt()
    {
        // Loads the example and compares the rest current as first shown with what WriteFields
        // shows afterwards. WriteFields refills the fields from the records, so both must use the
        // same three decimals.
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        auto* field = qobject_cast<QLineEdit*>(m_window->Control(IDC_MOTOR_REST_CURRENT));
        QVERIFY(field);
        const QString shown = field->text();
        QCOMPARE(WithPoint(shown), QStringLiteral("3.776"));
        m_window->WriteFields();
        QCOMPARE(field->text(), shown);
    }

    void changeDetection()
    {
        QFETCH(int, edit);
        QFETCH(bool, changed);
        CProjectModel& model = m_window->Model();
        // Sets the efficiency to 100 before taking the saved copies. This makes 100 the saved
        // value, so that rows 3 and 4 both compare against a value different from theirs.
        model.UserGearbox.Efficiency = 100.0f;
        // TakeSavedCopies makes the current model the baseline that IsProjectUnchanged compares
        // against. UpdateTitleMarker then has to remove any asterisk from the title.
        m_window->TakeSavedCopies();
        m_window->UpdateTitleMarker();
        const QString cleanTitle = m_window->windowTitle();
        QVERIFY(!cleanTitle.endsWith(QLatin1Char('*')));

        switch (edit) {
        case 1:
            model.UserPulley.Spacing += 10.0f;
            break;
        case 2:
            model.UserPulley.Ratio = 2.5f;
            break;
        case 3:
            model.UserGearbox.Efficiency = Calc().DefaultEfficiency;
            break;
        case 4:
            model.UserGearbox.Efficiency = 80.0f;
            break;
        case 5:
            model.Conveyor.MassBand += 1.0f;
            break;
        case 6:
            model.Phases.push_back(CRouteParameter());
            break;
        case 7:
            model.Calculation.EffectiveTorque += 1.0f;
            break;
        case 8:
            model.Calculation.DefaultEfficiency = 75.0f;
            break;
        case 9:
            // Flips the brake switch whatever its starting value, so this row changes the project
            // in either case.
            model.Calculation.CheckBrake =
                model.Calculation.CheckBrake != ESwitch::Off ? ESwitch::Off : ESwitch::On;
            break;
        default:
            break;
        }
        QCOMPARE(m_window->IsProjectUnchanged(), !changed);
        m_window->UpdateTitleMarker();
        QCOMPARE(m_window->windowTitle().endsWith(QLatin1Char('*')), changed);
        // Calling UpdateTitleMarker a second time must not add a second asterisk: the marker
        // reflects the state, and repeated calls do not accumulate.
        m_window->UpdateTitleMarker();
        QCOMPARE(m_window->windowTitle().count(QLatin1Char('*')), changed ? 1 : 0);

        // A failed load goes back to the saved state, phases included.
        m_window->RestoreSavedCopies();
        QVERIFY(m_window->IsProjectUnchanged());
        QCOMPARE(model.Phases.size(), std::size_t(1));
        m_window->UpdateTitleMarker();
        QCOMPARE(m_window->windowTitle(), cleanTitle);
    }

    // The counter watches the window itself. A commit only counts when the field forwards its
    // Enter to the window.
    void enterAndEscape()
    {
        CEnterCounter counter;
        m_window->installEventFilter(&counter);

        // Enter commits a decimal comma and leaves the window open.
        Commit(IDC_EXTRA_MOTOR_INERTIA, QStringLiteral("1,5"));
        // The German window reads "1,5" as 1.5, and the field then shows it with three decimals.
        QCOMPARE(Calc().ExtraMotorInertia, 1.5f);
        QCOMPARE(WithPoint(Edit(IDC_EXTRA_MOTOR_INERTIA)->text()), QStringLiteral("1.500"));
        QVERIFY(m_window->isVisible());
        QCOMPARE(counter.Count, 1);

        // A field of a mechanism page reaches the window as well.
        auto* pageField = qobject_cast<CEditNegativeNumbers*>(
            FindControl(m_window->Page(0), IDC_CONVEYOR_LOAD_MASS));
        QVERIFY(pageField);
        pageField->setFocus();
        QTest::keyClick(pageField, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(counter.Count, 2);

        // Escape takes back what was typed since the field got the focus.
        CEditNegativeNumbers* edit = Edit(IDC_EXTRA_MOTOR_INERTIA);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(WithPoint(edit->text()), QStringLiteral("1.500"));
        QCOMPARE(Calc().ExtraMotorInertia, 1.5f);
        QVERIFY(m_window->isVisible());

        // Escape anywhere else changes nothing and closes nothing.
        auto* brake = Find<QCheckBox>(IDC_MOTOR_48V);
        brake->setFocus();
        QTest::keyClick(brake, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(m_window->isVisible());
        QCOMPARE(counter.Count, 2);
        // The counter lives on this function's stack, while the window lives until cleanup.
        // Removing the filter here keeps the window from calling into a destroyed object.
        m_window->removeEventFilter(&counter);
    }

    void pulleyInputMethod_data()
    {
        // Start: pulley on with belt pitch 5, T1 = 20 and R = 2 ({T1, R}).
        // Actions: a number clicks that box, "id=value" commits a field.
        // Values of -1 are not compared (diameters in teeth mode are results).
        auto Box = [](int id) { return QString::number(id); };
        // "id=value" marks a field to commit and a bare id marks a box to click. pulleyInputMethod
        // tells the two apart by splitting on '='.
        auto Set = [](int id, const char* value) {
            return QStringLiteral("%1=%2").arg(id).arg(QLatin1String(value));
        };
        QTest::addColumn<QStringList>("actions");
        // Flags are compared in this order against the record's Teeth1, Teeth2, Diameter1,
        // Diameter2 and Gear switches.
        QTest::addColumn<QList<int>>("flags");     // fT1 fT2 fD1 fD2 fR
        QTest::addColumn<QList<double>>("values"); // R T1 T2 D1 D2
        QTest::addColumn<QList<int>>("enabled");   // fields R T1 T2 D1 D2

        // Only the two entered quantities, R and T1, are editable. T2 = 20 × 2 = 40 is derived,
        // and the diameters are not compared.
        QTest::newRow("start: T2 follows")
            << QStringList{} << QList<int>{1, 0, 0, 0, 1} << QList<double>{2, 20, 40, -1, -1}
            << QList<int>{1, 1, 0, 0, 0};
        // With both tooth counts entered, the ratio becomes the result 40 / 20 = 2, and its field
        // is disabled.
        QTest::newRow("Teeth2 on: ratio derived")
            << QStringList{Box(IDC_INPUT_TEETH2)} << QList<int>{1, 1, 0, 0, 0}
            << QList<double>{2, 20, 40, -1, -1} << QList<int>{0, 1, 1, 0, 0};
        QTest::newRow("Teeth2 on, Teeth1 off: {T2, R}")
            << QStringList{Box(IDC_INPUT_TEETH2), Box(IDC_INPUT_TEETH1)}
            << QList<int>{0, 1, 0, 0, 1} << QList<double>{2, 20, 40, -1, -1}
            << QList<int>{1, 0, 1, 0, 0};
        // Leaving teeth mode zeroes both tooth counts. D1 and the ratio become the inputs, so only
        // their fields are enabled.
        QTest::newRow("Teeth1 off: diameter mode {D1, R}")
            << QStringList{Box(IDC_INPUT_TEETH1)} << QList<int>{0, 0, 1, 0, 1}
            << QList<double>{2, 0, 0, -1, -1} << QList<int>{1, 0, 0, 1, 0};
        // With D1 committed as 0 and the ratio box cleared, both diameters become the inputs.
        // Since they are 0, the ratio falls back to 1 instead of being divided out.
        QTest::newRow("Gear ratio off in diameter mode with D1 = 0")
            << QStringList{Box(IDC_INPUT_TEETH1), Set(IDC_WHEEL1_DIAMETER, "0"),
                           Box(IDC_INPUT_RATIO)}
            << QList<int>{0, 0, 1, 1, 0} << QList<double>{1, 0, 0, 0, 0}
            << QList<int>{0, 0, 0, 1, 1};
        // The expected D2 of 40 is D1 × R = 20 × 2. The 50 aimed at the disabled D2 field is not
        // taken, and the ratio stays 2.
        QTest::newRow("Diameter2 on: ratio from diameters")
            << QStringList{Box(IDC_INPUT_TEETH1), Set(IDC_WHEEL1_DIAMETER, "20"),
                           Set(IDC_WHEEL2_DIAMETER, "50")}
            << QList<int>{0, 0, 1, 0, 1} << QList<double>{2, 0, 0, 20, 40}
            << QList<int>{1, 0, 0, 1, 0};
        // Turning D1 off returns to {T1, R}. The teeth that diameter mode zeroed stay 0, and so do
        // the diameters.
        QTest::newRow("Diameter1 off: back to teeth mode")
            << QStringList{Box(IDC_INPUT_TEETH1), Box(IDC_INPUT_DIAMETER1)}
            << QList<int>{1, 0, 0, 0, 1} << QList<double>{2, 0, 0, 0, 0}
            << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("Gear ratio off in teeth mode: {T1, T2}")
            << QStringList{Box(IDC_INPUT_RATIO)} << QList<int>{1, 1, 0, 0, 0}
            << QList<double>{2, 20, 40, -1, -1} << QList<int>{0, 1, 1, 0, 0};
        // Two clicks on the ratio box turn it off and on again. The end state equals the start
        // row, so the toggle leaves no trace.
        QTest::newRow("Gear ratio back on: {T1, R}")
            << QStringList{Box(IDC_INPUT_RATIO), Box(IDC_INPUT_RATIO)} << QList<int>{1, 0, 0, 0, 1}
            << QList<double>{2, 20, 40, -1, -1} << QList<int>{1, 1, 0, 0, 0};
    }

    void pulleyInputMethod()
    {
        QFETCH(QStringList, actions);
        QFETCH(QList<int>, flags);
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, enabled);
        SwitchPulleyOn();
        // Runs the row's actions in order on top of SwitchPulleyOn, committing or clicking as the
        // action's form says.
        for (const QString& action : actions) {
            const QStringList parts = action.split(QLatin1Char('='));
            if (parts.size() == 2)
                Commit(parts[0].toInt(), parts[1]);
            else
                Click(action.toInt());
        }
        const CPulleyParameter& p = m_window->Model().UserPulley;
        QCOMPARE((QList<int>{int(p.Teeth1), int(p.Teeth2), int(p.Diameter1), int(p.Diameter2),
                             int(p.Gear)}),
                 flags);
        // The ratio and the wheel values are floats widened to double, so the fuzzy comparison
        // below tolerates float rounding.
        const QList<double> actual{p.Ratio, p.Wheel1Teeth, p.Wheel2Teeth, p.Wheel1Diameter,
                                   p.Wheel2Diameter};
        // A negative expected value skips the check. Adding 1 to both sides lets qFuzzyCompare
        // handle the expected zeros, which it cannot compare directly.
        for (int i = 0; i < values.size(); ++i)
            if (values[i] >= 0)
                QVERIFY2(qFuzzyCompare(1 + actual[i], 1 + values[i]),
                         qPrintable(QStringLiteral("value %1: %2").arg(i).arg(actual[i])));
        QList<int> state;
        for (int id : {IDC_PULLEY_RATIO, IDC_WHEEL1_TEETH, IDC_WHEEL2_TEETH, IDC_WHEEL1_DIAMETER,
                       IDC_WHEEL2_DIAMETER})
            state << (Find(id)->isEnabled() ? 1 : 0);
        QCOMPARE(state, enabled);
        // The two check boxes must agree with the record's flags, so the screen and the model
        // cannot drift apart.
        QCOMPARE(Find<QCheckBox>(IDC_INPUT_TEETH1)->isChecked(), flags[0] == 1);
        QCOMPARE(Find<QCheckBox>(IDC_INPUT_RATIO)->isChecked(), flags[4] == 1);
    }

    void gearPulleyAndBrake()
    {
        // The first Pulley check of a fresh project takes the default efficiency.
        Click(IDC_PULLEY_CHECK);
        // The first pulley check of a new project copies the default efficiency of 90 into the
        // record and shows it in the field.
        QCOMPARE(m_window->Model().UserPulley.Efficiency, 90.0f);
        QCOMPARE(Shown(IDC_PULLEY_EFFICIENCY), 90.0);
        QVERIFY(Find(IDC_PULLEY_OUTPUT_REVS)->isVisible());
        QVERIFY(Find(IDC_PULLEY_RATIO)->isEnabled());

        Click(IDC_GEAR_CHECK);
        QCOMPARE(Calc().Gearbox, ESwitch::On);
        QVERIFY(Find(IDC_GEAR_RATIO)->isEnabled());
        QVERIFY(Find(IDC_GEAR_OUTPUT_REVS)->isVisible());
        Commit(IDC_GEAR_RATIO, QStringLiteral("2.5"));
        // Switching the gearbox off and on again rebuilds the speed caption. The ratio 2.5
        // committed earlier must then appear in it as "(i=2.500)".
        Click(IDC_GEAR_CHECK);
        Click(IDC_GEAR_CHECK);
        const QString gearCaption = Find<QLabel>(IDC_GEAR_SPEED_LABEL)->text();
        QCOMPARE(WithPoint(gearCaption),
                 WithPoint(CWindowTextService::WindowText(IDC_GEAR_SPEED_LABEL)) +
                     QStringLiteral(" (i=2.500)"));
        // With the gearbox on, the pulley speed caption includes the wording for speed behind a
        // gear.
        QVERIFY(Find<QLabel>(IDC_PULLEY_SPEED_LABEL)
                    ->text()
                    .contains(CWindowTextService::WindowText(IDS_PULLEY_SPEED_WITH_GEAR)));

        // Switching the pulley off clears the belt results.
        Commit(IDC_PULLEY_STITCH, QStringLiteral("5"));
        Commit(IDC_WHEEL1_TEETH, QStringLiteral("20"));
        QVERIFY(m_window->Model().UserPulley.BeltSpeed >= 0.0f);
        // Unchecking the pulley zeroes each belt result field and hides the pulley output speed.
        Click(IDC_PULLEY_CHECK);
        QVERIFY(!Find<QCheckBox>(IDC_PULLEY_CHECK)->isChecked());
        for (int id : {IDC_PULLEY_INERTIA, IDC_PULLEY_EFFECTIVE_TEETH, IDC_BELT_LENGTH,
                       IDC_MAX_BELT_SPEED, IDC_MAX_BELT_FORCE})
            QCOMPARE(Shown(id), 0.0);
        QVERIFY(!Find(IDC_PULLEY_OUTPUT_REVS)->isVisible());

        // The brake needs a motor with a brake variant.
        auto* motors = Find<QComboBox>(IDC_MOTOR_LIST);
        // Each motor is looked up in the manager and sorted by whether its brake rotor inertia is
        // nonzero. The last motor of each kind is kept.
        int withBrake = -1;
        int withoutBrake = -1;
        for (int i = 0; i < motors->count(); ++i) {
            MotorParameterTable params;
            IMotorManager::Instance()->GetMotor(motors->itemText(i).toStdString(), params);
            MotorData data;
            ReadMotorData(params, data);
            (data.BrakeRotorInertia != 0 ? withBrake : withoutBrake) = i;
        }
        QVERIFY(withBrake >= 0);
        // A programmatic index change, not a user's activation. The window is expected to follow
        // it and enable the brake box for a motor with a brake variant.
        motors->setCurrentIndex(withBrake);
        QVERIFY(Find(IDC_BRAKE)->isEnabled());
        Click(IDC_BRAKE);
        QCOMPARE(Calc().CheckBrake, ESwitch::On);
        // With the brake checked, the rotor inertia field shows the motor's brake rotor inertia.
        // The parsed text is cast to float to match the record's type.
        QCOMPARE(float(Shown(IDC_ROTOR_INERTIA)), m_window->Model().Motor.BrakeRotorInertia);
        // This part is skipped when every listed motor has a brake variant. Otherwise picking a
        // motor without one must disable the brake box and clear its check.
        if (withoutBrake >= 0) {
            motors->setCurrentIndex(withoutBrake);
            QVERIFY(!Find(IDC_BRAKE)->isEnabled());
            QVERIFY(!Find<QCheckBox>(IDC_BRAKE)->isChecked());
        }
    }

    void voltageFilters_data()
    {
        // Each row lists boxes to click in order, starting from all three checked, and the three
        // states expected afterwards.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<bool>("v48");
        QTest::addColumn<bool>("v230");
        QTest::addColumn<bool>("v400");
        QTest::newRow("48 V off") << QList<int>{IDC_MOTOR_48V} << false << true << true;
        QTest::newRow("only 400 V")
            << QList<int>{IDC_MOTOR_48V, IDC_MOTOR_230V} << false << false << true;
        // All three boxes are unchecked first and then 48 V is checked again, so only 48 V ends up
        // allowed.
        QTest::newRow("none, then 48 V")
            << QList<int>{IDC_MOTOR_48V, IDC_MOTOR_230V, IDC_MOTOR_400V, IDC_MOTOR_48V} << true
            << false << false;
        QTest::newRow("48 V off and on")
            << QList<int>{IDC_MOTOR_48V, IDC_MOTOR_48V} << true << true << true;
    }

    void voltageFilters()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, v48);
        QFETCH(bool, v230);
        QFETCH(bool, v400);
        for (int id : clicks)
            Click(id);
        // ToSwitch maps each expected bool to the switch value the record stores.
        QCOMPARE(Calc().MotorCurrent48V, ToSwitch(v48));
        QCOMPARE(Calc().MotorCurrent230V, ToSwitch(v230));
        QCOMPARE(Calc().MotorCurrent400V, ToSwitch(v400));
        // The current motor name is passed as the preferred entry. The list must equal the
        // filter's names, select the filter's chosen index and hold that entry's name in the
        // record.
        const MotorListContent expected =
            FilterMotorList(*IMotorManager::Instance(), v48, v230, v400, Calc().MotorName);
        auto* motors = Find<QComboBox>(IDC_MOTOR_LIST);
        QCOMPARE(Names(motors), expected.Names);
        QCOMPARE(motors->currentIndex(), expected.Selected);
        QCOMPARE(Calc().MotorName, expected.Names[std::size_t(expected.Selected)]);
    }

    void uncheckingLastVoltageEmptiesList()
    {
        // The list shows what opening the saved project shows: no voltage,
        // no motor; the name stays for the next voltage chosen.
        Click(IDC_MOTOR_48V);
        Click(IDC_MOTOR_230V);
        // After 48 V and 230 V are off, only 400 V is left. The name taken here is the one that
        // must outlive the empty list.
        const std::string name = Calc().MotorName;
        Click(IDC_MOTOR_400V);
        QVERIFY(!Find<QCheckBox>(IDC_MOTOR_400V)->isChecked());
        QCOMPARE(Calc().MotorCurrent400V, ESwitch::Off);
        // With no voltage checked the list is empty and the motor figures read 0. The record still
        // keeps the motor name.
        QCOMPARE(Find<QComboBox>(IDC_MOTOR_LIST)->count(), 0);
        QCOMPARE(m_window->Model().Motor.RatedLoadTorque, 0.0f);
        QCOMPARE(Calc().MotorName, name);
        // Checking 400 V again refills the list and keeps the name that was stored.
        Click(IDC_MOTOR_400V);
        QCOMPARE(Calc().MotorName, name);
        QVERIFY(Find<QComboBox>(IDC_MOTOR_LIST)->count() > 0);
    }

    void emptyMotorList()
    {
        // A catalogue without any motor of the chosen voltages.
        const std::string before = Calc().MotorName;
        // The motor manager is one instance for the whole run. It is emptied only while the 48 V
        // click rebuilds the list, then reloaded from the shipped files so later tests find their
        // motors.
        IMotorManager::Instance()->Clear();
        Click(IDC_MOTOR_48V);
        IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien");
        auto* motors = Find<QComboBox>(IDC_MOTOR_LIST);
        QCOMPARE(motors->count(), 0);
        // An empty combo box reports index -1. The window must accept it without clearing the
        // stored motor name and must disable the brake box.
        QCOMPARE(motors->currentIndex(), -1);
        QCOMPARE(m_window->Model().Motor.RatedLoadTorque, 0.0f);
        QCOMPARE(Calc().MotorName, before);
        QVERIFY(!Find(IDC_BRAKE)->isEnabled());
        // The window goes on working.
        Commit(IDC_EXTRA_MOTOR_INERTIA, QStringLiteral("2"));
        QCOMPARE(Calc().ExtraMotorInertia, 2.0f);
        Click(IDC_GEAR_CHECK);
        QCOMPARE(Calc().Gearbox, ESwitch::On);
    }

    // A new project typed in: the gear ratio reaches the load inertia and the
    // speed caption at once, not after the next click of the Gear box.
    void gearRatioReachesTheFigures()
    {
        auto* page = m_window->Page(0);
        // Works like Commit but searches the mechanism page, where the conveyor fields live.
        auto commitOnPage = [&](int id, const QString& text) {
            auto* edit = qobject_cast<CEditNegativeNumbers*>(FindControl(page, id));
            QVERIFY(edit);
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        commitOnPage(IDC_CONVEYOR_LOAD_MASS, QStringLiteral("40"));
        commitOnPage(IDC_CONVEYOR_WHEEL_DIAMETER, QStringLiteral("100"));
        Click(IDC_GEAR_CHECK);
        // Read right after the gearbox is switched on, before any ratio is entered. This is the
        // load inertia at ratio 1.
        const double direct = Shown(IDC_LOAD_INERTIA);
        QVERIFY(direct > 0);
        Commit(IDC_GEAR_RATIO, QStringLiteral("10"));
        // The reflected inertia falls with the square of the ratio. For i = 10 that is direct /
        // 100, rounded to the field's three decimals; for i = 5 below it is direct / 25.
        QCOMPARE(Shown(IDC_LOAD_INERTIA), std::round(direct / 100 * 1000) / 1000);
        QVERIFY(WithPoint(Find<QLabel>(IDC_GEAR_SPEED_LABEL)->text())
                    .endsWith(QStringLiteral("(i=10.000)")));
        Commit(IDC_GEAR_RATIO, QStringLiteral("5"));
        QVERIFY(WithPoint(Find<QLabel>(IDC_GEAR_SPEED_LABEL)->text())
                    .endsWith(QStringLiteral("(i=5.000)")));
        QCOMPARE(Shown(IDC_LOAD_INERTIA), std::round(direct / 25 * 1000) / 1000);
    }

    // A number field takes one whole number; anything else is marked in the
    // field, and the project keeps the value it had (20 kg).
    void numberFieldsTakeOnlyNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        // A negative mass marks a row the field must refuse. The other rows give the float the
        // record must hold.
        QTest::addColumn<double>("mass"); // -1: refused
        QTest::newRow("decimal comma") << "1,5" << 1.5;
        QTest::newRow("decimal point") << "12.25" << 12.25;
        // The window starts German, which writes no thousands groups.
        QTest::newRow("comma before three digits") << "1,200" << 1.2;
        // Letters, a mixed or doubled decimal sign, an exponent form, an empty entry and a
        // negative mass are all refused. An empty text gets the row name "empty", since Qt Test
        // needs a name.
        for (const char* refused : {"abc", "2o", "1.200,5", "20.5.3", "1e39", "", "-5"})
            QTest::newRow(refused[0] ? refused : "empty") << QString::fromLatin1(refused) << -1.0;
    }
    void numberFieldsTakeOnlyNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, mass);
        auto* page = m_window->Page(0);
        auto* edit = qobject_cast<CEditNegativeNumbers*>(FindControl(page, IDC_CONVEYOR_LOAD_MASS));
        QVERIFY(edit);
        // keyClicks with an empty string types nothing. For that case Delete removes the selected
        // text, so Return commits an empty field.
        auto commit = [edit](const QString& text) {
            edit->setFocus(Qt::TabFocusReason);
            edit->selectAll();
            if (text.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        // Committing 20, then 100, then 20 shows that commits reach the record. The 20 expected
        // after a refusal is therefore the record's value, not just the field's first contents.
        commit(QStringLiteral("20"));
        commit(QStringLiteral("100"));
        QCOMPARE(m_window->Model().Conveyor.MassBand, 100.0f);
        commit(QStringLiteral("20"));
        // The load inertia for 20 kg. A refused entry must leave it as it is.
        const double inertia = Shown(IDC_LOAD_INERTIA);

        commit(typed);
        const bool refused = mass < 0;
        QCOMPARE(m_window->Model().Conveyor.MassBand, refused ? 20.0f : float(mass));
        QCOMPARE(IsMarkedInvalid(*edit), refused);
        if (refused) {
            // A refused entry stays in the field as typed, marked invalid, so the user can correct
            // it.
            QCOMPARE(edit->text(), typed);
            QCOMPARE(Shown(IDC_LOAD_INERTIA), inertia);
            // Leaving the field changes nothing either; the page written
            // back shows the record's value again, unmarked.
            Find(IDC_EXTRA_MOTOR_INERTIA)->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(m_window->Model().Conveyor.MassBand, 20.0f);
            QVERIFY(IsMarkedInvalid(*edit));
            // Only rewriting the page from the records clears the mark and shows the record's
            // 20.000 again.
            page->WriteFields();
            QVERIFY(!IsMarkedInvalid(*edit));
            QCOMPARE(WithPoint(edit->text()), QStringLiteral("20.000"));
        }
    }

    void gearRatioBelowMinimum()
    {
        Click(IDC_GEAR_CHECK);
        // A ratio below the smallest allowed is replaced by 1.0 in both the record and the field.
        // The focus stays in the field for a new entry.
        Commit(IDC_GEAR_RATIO, QStringLiteral("0,0005"));
        QCOMPARE(m_window->Model().UserGearbox.Ratio, 1.0f);
        QCOMPARE(WithPoint(Edit(IDC_GEAR_RATIO)->text()), QStringLiteral("1.000"));
        QCOMPARE(QApplication::focusWidget(), Find(IDC_GEAR_RATIO));
    }

    void efficiencyOutOfRange()
    {
        Click(IDC_GEAR_CHECK);
        // Efficiency 150 is out of range. The record and field keep 90, the window flags the
        // efficiency as invalid and keeps the focus in the field. A valid 80 then clears the flag.
        Commit(IDC_GEAR_EFFICIENCY, QStringLiteral("150"));
        QCOMPARE(m_window->Model().UserGearbox.Efficiency, 90.0f);
        QCOMPARE(Shown(IDC_GEAR_EFFICIENCY), 90.0);
        QVERIFY(Calc().EfficiencyInvalid);
        QCOMPARE(QApplication::focusWidget(), Find(IDC_GEAR_EFFICIENCY));
        Commit(IDC_GEAR_EFFICIENCY, QStringLiteral("80"));
        QCOMPARE(m_window->Model().UserGearbox.Efficiency, 80.0f);
        QVERIFY(!Calc().EfficiencyInvalid);
    }

    void pulleySpacingTooSmall()
    {
        Click(IDC_PULLEY_CHECK);
        Click(IDC_INPUT_TEETH1); // diameter mode: D1 and ratio entered
        // In diameter mode with ratio 1, D2 follows D1 as 20 × 1 = 20. The minimum spacing below
        // is worked out from these two diameters.
        Commit(IDC_PULLEY_RATIO, QStringLiteral("1"));
        Commit(IDC_WHEEL1_DIAMETER, QStringLiteral("20"));
        QCOMPARE(m_window->Model().UserPulley.Wheel2Diameter, 20.0f);
        // (20 + 20) / 2 * 1.19 = 23.8 does not fit into 10: leaving the field
        // with Tab brings the focus back to it; 24 lets it go.
        CEditNegativeNumbers* spacing = Edit(IDC_PULLEY_SPACING);
        // For each entry, true means the focus is expected back on the spacing field after Tab,
        // false means it may leave.
        for (auto [text, kept] : {std::pair{"10", true}, {"24", false}}) {
            spacing->setFocus();
            spacing->selectAll();
            QTest::keyClicks(spacing, QString::fromLatin1(text));
            QTest::keyClick(spacing, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget() == spacing, kept);
        }
        // The refused 10 never reaches the record. The accepted 24 is what it holds at the end.
        QCOMPARE(m_window->Model().UserPulley.Spacing, 24.0f);
    }

    void languageSwitch()
    {
        auto* wheel1 = Find<QLabel>(IDC_WHEEL1_MATERIAL);
        auto* wheel2 = Find<QLabel>(IDC_WHEEL2_MATERIAL);
        // A first start runs in German, so the first wheel shows the German text of the default
        // material.
        QCOMPARE(wheel1->text(), CWindowTextService::WindowText("German", DefaultMaterialTextId));
        Click(IDC_PULLEY_CHECK);
        // A material of the user's own keeps its name in every language.
        m_window->Model().UserPulley.Wheel2DensityName = "Bronze";
        m_window->WriteFields();

        // The first language command is English and the second German. In German the second one
        // carries the check mark.
        QAction* english = m_window->MenuAction(ID_LANGUAGE_FIRST);
        QAction* german = m_window->MenuAction(ID_LANGUAGE_SECOND);
        QVERIFY(english && german);
        QCOMPARE(english->text(), QStringLiteral("English"));
        QVERIFY(german->isChecked() && !english->isChecked());

        // The record's name before the switch. Switching must not rewrite it in the new language.
        const std::string stored = m_window->Model().UserPulley.Wheel1DensityName;
        // trigger runs the menu command. The window, the string manager and the checked menu item
        // must all move to English together.
        english->trigger();
        QCOMPARE(m_window->LanguageName(), std::string("English"));
        QCOMPARE(IStringManager::Instance()->CurrentLanguage(), std::string("English"));
        QCOMPARE(wheel1->text(), CWindowTextService::WindowText("English", DefaultMaterialTextId));
        QCOMPARE(wheel2->text(), QStringLiteral("Bronze"));
        QVERIFY(english->isChecked() && !german->isChecked());
        // The first tab's caption must come from the string manager's English text for the
        // conveyor tab.
        QCOMPARE(m_window->TabControl()->tabText(0),
                 QString::fromLatin1(
                     IStringManager::Instance()->GetText("English", IDS_TAB_CONVEYOR, false)));
        // Only the screen speaks the language: the project keeps the name its
        // file has, so that the switch alone changes nothing Save would write.
        QCOMPARE(m_window->Model().UserPulley.Wheel1DensityName, stored);

        // Switching back restores the German default text. The user's own material stays unchanged
        // in both directions.
        german->trigger();
        QCOMPARE(wheel1->text(), CWindowTextService::WindowText("German", DefaultMaterialTextId));
        QCOMPARE(wheel2->text(), QStringLiteral("Bronze"));
        QVERIFY(german->isChecked() && !english->isChecked());
    }

    // The chosen language is on disk as soon as it is chosen: a crash or a
    // logout before the window closes keeps it. The window stays open here;
    // the file is read as bytes, past any cache of the settings object.
    void languageKeptWhenSwitched()
    {
        // Builds the file name from the same format, scope and names the application uses, so the
        // check reads the very file the window writes.
        const QString file = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Veltrano"), CTorvanaApp::ProgramName())
                                 .fileName();
        // Reads the file as raw bytes. An unreadable file gives an empty string, which fails the
        // check and prints nothing useful, but does not crash.
        auto onDisk = [&file] {
            QFile ini(file);
            return ini.open(QIODevice::ReadOnly) ? QString::fromLatin1(ini.readAll()) : QString();
        };
        // Switching English, German and English again ensures that each switch writes its own
        // value, not a leftover from before.
        for (auto [command, name] : {std::pair{ID_LANGUAGE_FIRST, "English"},
                                     {ID_LANGUAGE_SECOND, "German"},
                                     {ID_LANGUAGE_FIRST, "English"}}) {
            m_window->MenuAction(command)->trigger();
            QVERIFY2(onDisk().contains(QStringLiteral("Sprachen=") + QLatin1String(name)),
                     qPrintable(onDisk()));
        }
        QVERIFY(m_window->isVisible());
    }

    // The status words and the default gearbox type show in the language of
    // the window, while the records keep the words the files, the report and
    // the command line use, also across reading the fields back.
    void wordsShownInTheLanguage_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // For each row: the record's word, and the text expected on screen in English and in
        // German. Unknown words and names of the user's own show unchanged.
        QTest::newRow("ok") << int(IDC_SELECTION_RESULT) << "OK"
                            << "OK"
                            << "OK";
        QTest::newRow("not optimal") << int(IDC_SELECTION_RESULT) << "NOT OPTIMAL"
                                     << "NOT OPTIMAL"
                                     << "NICHT OPTIMAL";
        QTest::newRow("parameter error") << int(IDC_SELECTION_RESULT) << "PARAMETER ERROR"
                                         << "PARAMETER ERROR"
                                         << "PARAMETERFEHLER";
        QTest::newRow("only dwell phases") << int(IDC_SELECTION_RESULT) << "ONLY_DWELL_PHASES"
                                           << "ONLY_DWELL_PHASES"
                                           << "NUR RUHEPHASEN";
        QTest::newRow("other text as it is") << int(IDC_SELECTION_RESULT) << "Unknown"
                                             << "Unknown"
                                             << "Unknown";
        QTest::newRow("default gearbox type") << int(IDC_GEAR_TYPE) << "Gearbox Type"
                                              << "Gearbox type"
                                              << "Getriebetyp";
        QTest::newRow("gearbox of the user's own") << int(IDC_GEAR_TYPE) << "PLE 60"
                                                   << "PLE 60"
                                                   << "PLE 60";
    }

    void wordsShownInTheLanguage()
    {
        QFETCH(int, field);
        QFETCH(QString, stored);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // The gearbox is switched on so that its type field is part of the window's exchange with
        // the records.
        Click(IDC_GEAR_CHECK);
        // A reference to whichever record the row tests. The loop writes that record and then
        // reads it back.
        std::string& record = field == IDC_SELECTION_RESULT
                                  ? m_window->Model().Motor.SelectionResult
                                  : m_window->Model().UserGearbox.Type;
        for (auto [command, shown] :
             {std::pair{ID_LANGUAGE_SECOND, german}, {ID_LANGUAGE_FIRST, english}}) {
            m_window->MenuAction(command)->trigger();
            // The stored word is set after the language switch, so the switch itself cannot have
            // translated it.
            record = stored.toStdString();
            m_window->WriteFields();
            QCOMPARE(Find<QLineEdit>(field)->text(), shown);
            // ReadFields takes the translated screen text back. It must map that text to the
            // stored word, not copy the shown one.
            m_window->ReadFields();
            QCOMPARE(QString::fromStdString(record), stored);
        }
    }

    // The gearbox type is free text for the project file: a paste with a
    // character the file cannot hold is refused, the type stays whole.
    void gearboxTypeKeepsToWhatAFileHolds()
    {
        Click(IDC_GEAR_CHECK);
        auto* type = Find<QLineEdit>(IDC_GEAR_TYPE);
        type->setFocus(Qt::TabFocusReason);
        type->selectAll();
        QTest::keyClicks(type, QStringLiteral("PLE 60"));
        // The first pasted text contains a character the project file cannot hold. The whole paste
        // is refused, and the field keeps exactly what was typed.
        QApplication::clipboard()->setText(QString::fromUtf8(" \xE2\x80\x93 i=5"));
        QTest::keySequence(type, QKeySequence::Paste);
        QCOMPARE(type->text(), QStringLiteral("PLE 60"));
        // This paste is accepted and committed with Return. After ReadFields the record holds the
        // type as the single-byte string given below.
        QApplication::clipboard()->setText(QString::fromUtf8(" \xC2\xB5"));
        QTest::keySequence(type, QKeySequence::Paste);
        QTest::keyClick(type, Qt::Key_Return);
        QCoreApplication::processEvents();
        m_window->ReadFields();
        QCOMPARE(m_window->Model().UserGearbox.Type, std::string("PLE 60 \xB5"));
    }

    // Each language is offered in its own words.
    void languageMenuInOwnWords()
    {
        // Both menu items must keep their own-language names whichever language is active.
        for (int command : {ID_LANGUAGE_FIRST, ID_LANGUAGE_SECOND}) {
            m_window->MenuAction(command)->trigger();
            QCOMPARE(m_window->MenuAction(ID_LANGUAGE_FIRST)->text(), QStringLiteral("English"));
            QCOMPARE(m_window->MenuAction(ID_LANGUAGE_SECOND)->text(), QStringLiteral("Deutsch"));
        }
    }

    void ballScrewMaterialFollowsLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::newRow("default material") << "Stahl"
                                          << "Steel";
        QTest::newRow("user's material") << "Bronze"
                                         << "Bronze";
    }

    void ballScrewMaterialFollowsLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        // Page 2 is the ball screw page. WriteFields shows the row's material name on it before
        // any language switch.
        CDlgMechanismPage* page = m_window->Page(2);
        m_window->Model().BallScrew.DensityName = name.toStdString();
        page->WriteFields();
        auto* label = qobject_cast<QLabel*>(FindControl(page, IDC_SCREW_MATERIAL));
        QVERIFY(label);

        m_window->MenuAction(ID_LANGUAGE_FIRST)->trigger();
        QCOMPARE(label->text(), english);
        // The record keeps the name as its file has it.
        QCOMPARE(QString::fromStdString(m_window->Model().BallScrew.DensityName), name);
        m_window->MenuAction(ID_LANGUAGE_SECOND)->trigger();
        QCOMPARE(label->text(), name);
        QCOMPARE(QString::fromStdString(m_window->Model().BallScrew.DensityName), name);

        // The text service, should it ever text the page, treats the label
        // like the pulley's material labels.
        CWindowTextService& service = CWindowTextService::Instance();
        service.SetLanguage("English");
        service.ApplyToDialog(page);
        QCOMPARE(label->text(), english);
        // Ends with the service set to German, which is the language the window is still in.
        service.SetLanguage("German");
        service.ApplyToDialog(page);
        QCOMPARE(label->text(), name);
    }

    // Every text a user can see, in both shipped languages, on every page:
    // a missing id shows "Kein Text", a missing language "Keine Language", an
    // empty text "------".
    void noMissingTexts()
    {
        QStringList missing;
        // Collects each hit with language, place and text. A text with none of the markers,
        // including an empty one, passes.
        auto check = [&](const char* language, const QString& where, const QString& text) {
            for (const char* marker : {"Kein Text", "Keine Language", "------"})
                if (text.contains(QLatin1String(marker)))
                    missing << QStringLiteral("%1 %2: %3").arg(language, where, text);
        };
        // A lambda cannot name itself, so it takes itself as the self argument to descend into
        // submenus. Separators and hidden actions are skipped.
        auto checkMenu = [&](const char* language, const QMenu* menu, auto& self) -> void {
            for (const QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                check(language, QStringLiteral("menu item %1").arg(action->data().toInt()),
                      action->text());
                if (action->menu())
                    self(language, action->menu(), self);
            }
        };
        // Results, selection result and report carry language texts too.
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        for (auto [command, language] :
             {std::pair{ID_LANGUAGE_SECOND, "German"}, {ID_LANGUAGE_FIRST, "English"}}) {
            m_window->MenuAction(command)->trigger();
            check(language, QStringLiteral("title"), m_window->windowTitle());
            check(language, QStringLiteral("speed axis"), m_window->Chart()->yAxis->label());
            check(language, QStringLiteral("time axis"), m_window->Chart()->xAxis->label());
            for (const QAction* top : m_window->menuBar()->actions()) {
                check(language, QStringLiteral("menu %1").arg(top->data().toInt()), top->text());
                checkMenu(language, top->menu(), checkMenu);
            }
            // Each tab is made current and events are processed. Only then do that page's widgets
            // become visible to the window, and hidden widgets are skipped below.
            for (int tab = 0; tab < m_window->TabControl()->count(); ++tab) {
                m_window->TabControl()->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                check(language, QStringLiteral("tab %1").arg(tab),
                      m_window->TabControl()->tabText(tab));
                for (const QWidget* widget : m_window->findChildren<QWidget*>()) {
                    if (!widget->isVisibleTo(m_window.get()))
                        continue;
                    const QString where = QStringLiteral("%1 %2").arg(
                        QString::fromLatin1(widget->metaObject()->className()),
                        QString::number(ControlId(widget)));
                    // The casts are not exclusive: a numeric field is also a QLineEdit. Each
                    // widget is therefore checked for every kind of text it has.
                    if (auto* label = qobject_cast<const QLabel*>(widget))
                        check(language, where, label->text());
                    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
                        check(language, where, button->text());
                    if (auto* group = qobject_cast<const QGroupBox*>(widget))
                        check(language, where, group->title());
                    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
                        check(language, where, edit->text());
                    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
                        check(language, where, text->toPlainText());
                    check(language, where + QStringLiteral(" tooltip"), widget->toolTip());
                    check(language, where + QStringLiteral(" name"), widget->accessibleName());
                }
            }
        }
        // Widgets outside the tab control are seen once per tab. Removing duplicates lists each
        // hit only once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // Qt's own texts speak the window's language from the start and after
    // every switch: the standard buttons of its message boxes and its file
    // dialog (German from Qt's translations, which the setup installs).
    void qtTextsFollowTheLanguage()
    {
        // Builds a message box with three standard buttons and reads their captions, plus
        // QFileDialog's translation of one caption. Both go through Qt's installed translators, so
        // they show which translation is in force.
        const auto shown = [] {
            QMessageBox box(QMessageBox::Question, QString(), QString(),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            return QStringList{
                box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                box.button(QMessageBox::Cancel)->text(), QFileDialog::tr("File &name:")};
        };
        const QStringList german{QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                 QStringLiteral("Abbrechen"), QStringLiteral("Datei&name:")};
        const QStringList english{QStringLiteral("&Yes"), QStringLiteral("&No"),
                                  QStringLiteral("Cancel"), QStringLiteral("File &name:")};
        // A first-start window is German, so Qt's texts must be German before any switch.
        QCOMPARE(shown(), german);
        m_window->ApplyLanguage(ID_LANGUAGE_FIRST);
        QCOMPARE(shown(), english);
        m_window->ApplyLanguage(ID_LANGUAGE_SECOND);
        QCOMPARE(shown(), german);
    }

    // The project file dialogs in the window's language: Qt's own buttons and
    // the filters.
    void projectFileDialogInTheWindowsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << ID_LANGUAGE_SECOND
                                << QStringList{"XML-Dateien (*.xml)", "Alle Dateien (*)"}
                                << "Abbrechen";
        QTest::newRow("English") << ID_LANGUAGE_FIRST
                                 << QStringList{"XML files (*.xml)", "All files (*)"} << "Cancel";
    }
    void projectFileDialogInTheWindowsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, filters);
        QFETCH(QString, cancel);
        m_window->ApplyLanguage(language);
        // Checks both the open dialog and the save dialog in turn.
        for (bool open : {true, false}) {
            QStringList shownFilters;
            QString shownCancel;
            // Runs inside the file dialog's loop. It needs the prompts to open Qt's own
            // widget-based QFileDialog with a button box, then reads the filters and the Cancel
            // caption and rejects.
            QTimer::singleShot(0, this, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                shownFilters = dialog->nameFilters();
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
                shownCancel = buttons->button(QDialogButtonBox::Cancel)->text();
                dialog->reject();
            });
            CStandardPrompts& prompts = CStandardPrompts::Instance();
            const QString chosen = open ? prompts.OpenFileName(m_window.get(), QString())
                                        : prompts.SaveFileName(m_window.get(), QString());
            // Rejecting the dialog must give an empty file name back to the caller.
            QCOMPARE(chosen, QString());
            QCOMPARE(shownFilters, filters);
            QCOMPARE(shownCancel, cancel);
        }
    }

    // A project saved under English names the default material "Steel": the
    // German window shows its own word for it; a name of the user's own
    // stays as it is.
    void defaultMaterialInTheWindowsLanguage()
    {
        QFile example(QStringLiteral(TORVANA_EXAMPLES_DIR "/rack_pulley.xml"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QByteArray bytes = example.readAll();
        // Steel on both wheels of the pulley stage (the ball screw has it already).
        bytes.replace("Wheel1DensityName = \"Aluminium\"", "Wheel1DensityName = \"Steel\"");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("steel.xml"));
        QFile copy(path);
        // Writes the whole content and closes the copy before loading it. The temporary folder and
        // the copy are removed when dir goes out of scope.
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
        copy.close();
        // encodeName gives the path in the local 8-bit encoding, for the char pointer the loader
        // takes.
        LoadProject(QFile::encodeName(path).constData());
        const CProjectModel& model = m_window->Model();
        QCOMPARE(model.Calculation.Pulley, ESwitch::On);

        const auto shown = [&](int id) { return Find<QLabel>(id)->text(); };
        QCOMPARE(shown(IDC_SCREW_MATERIAL), QStringLiteral("Stahl"));
        QCOMPARE(shown(IDC_WHEEL1_MATERIAL), QStringLiteral("Stahl"));
        QCOMPARE(shown(IDC_WHEEL2_MATERIAL), QStringLiteral("Aluminium"));
        // The window reads its fields back with every entry: that keeps the
        // file's word.
        Commit(IDC_PULLEY_EFFICIENCY, Edit(IDC_PULLEY_EFFICIENCY)->text());
        QCOMPARE(model.UserPulley.Wheel1DensityName, std::string("Steel"));

        m_window->ApplyLanguage(ID_LANGUAGE_FIRST);
        QCOMPARE(shown(IDC_SCREW_MATERIAL), QStringLiteral("Steel"));
        QCOMPARE(shown(IDC_WHEEL1_MATERIAL), QStringLiteral("Steel"));
        QCOMPARE(shown(IDC_WHEEL2_MATERIAL), QStringLiteral("Aluminium"));
    }

    void trapezOkAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void trapezOkAndCancel()
    {
        QFETCH(bool, ok);
        // A conveyor with wheel and load, so the trapezoidal move has something to move.
        Commit(IDC_CONVEYOR_WHEEL_DIAMETER, QStringLiteral("50"));
        Commit(IDC_CONVEYOR_LOAD_MASS, QStringLiteral("10"));
        const CProjectModel& model = m_window->Model();
        const QString cleanTitle = m_window->windowTitle();
        // In enter-time mode: maximum speed 1, distance 200, acceleration 10 and rest time 100. OK
        // or Cancel then ends the dialog, as the row says.
        RunDialog<CDlgTrapez>(IDC_TRAPEZ, [&](CDlgTrapez* dialog) {
            qobject_cast<QRadioButton*>(FindControl(dialog, IDC_TRAPEZ_ENTER_TIME))->click();
            TypeIntoTrapez(dialog, IDC_TRAPEZ_MAX_SPEED, QStringLiteral("1"));
            TypeIntoTrapez(dialog, IDC_TRAPEZ_DISTANCE, QStringLiteral("200"));
            TypeIntoTrapez(dialog, IDC_TRAPEZ_ACCELERATION, QStringLiteral("10"));
            TypeIntoTrapez(dialog, IDC_TRAPEZ_REST_TIME, QStringLiteral("100"));
            auto* button = qobject_cast<QPushButton*>(FindControl(dialog, ok ? IDOK : IDCANCEL));
            QVERIFY(button->isEnabled());
            button->click();
        });
        // Cancel leaves the single phase and the clean title.
        if (!ok) {
            QCOMPARE(model.Phases.size(), std::size_t(1));
            QCOMPARE(m_window->windowTitle(), cleanTitle);
            return;
        }
        // Acceleration, constant speed, deceleration and rest; the rest is current.
        QCOMPARE(model.Phases.size(), std::size_t(4));
        QCOMPARE(model.PhaseIndex, std::size_t(3));
        QCOMPARE(m_window->PhaseCount(), 4);
        // The second phase, the constant-speed part, covers 100 of the 200 entered.
        QCOMPARE(model.Phases[1].Distance, 100.0f);
        QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
        QCOMPARE(m_window->Chart()->GetPoints().size(), 6);
        QVERIFY(!Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text().isEmpty());
        QVERIFY(WithPoint(Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text()).toDouble() > 0);

        // With several phases the dialog asks first; No leaves everything.
        QString question;
        // With four phases the window asks before replacing the cycle. The timer answers No inside
        // the message box's own loop.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        Click(IDC_TRAPEZ);
        QCOMPARE(question, CWindowTextService::WindowText(IDS_REPLACE_CYCLE));
        QCOMPARE(model.Phases.size(), std::size_t(4));
    }

    // A cycle that is one trapezoidal move opens the dialog with that move;
    // any other cycle with the dialog's last values (none in a new window).
    void trapezOpensWithTheCurrentMove_data()
    {
        QTest::addColumn<QString>("project");
        // The six fields are read in this order. One stored move gives its own figures; several
        // moves give zeros in a new window.
        QTest::addColumn<QStringList>("shown"); // max speed, acceleration, distance,
                                                // accel time, motion time, rest time
        QTest::newRow("one move") << "conveyor.xml"
                                  << QStringList{"0.500",   "2.000",    "625.000",
                                                 "250.000", "1500.000", "500.000"};
        QTest::newRow("a cycle of several moves")
            << "multi_phase_cycle.xml"
            << QStringList{"0.000", "0.000", "0.000", "0.000", "0.000", "0.000"};
    }
    void trapezOpensWithTheCurrentMove()
    {
        QFETCH(QString, project);
        QFETCH(QStringList, shown);
        LoadProject(
            QFile::encodeName(QStringLiteral(TORVANA_EXAMPLES_DIR "/") + project).constData());
        const std::vector<CRouteParameter> phases = m_window->Model().Phases;
        QStringList fields;
        // Yes to replacing the cycle, then the dialog as it opens.
        QTimer poll;
        // A repeating timer is used because the modal windows appear in turn: first the replace
        // question, if any, answered Yes, then the dialog, whose fields are read before it is
        // rejected.
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->button(QMessageBox::Yes)->click();
            } else if (auto* dialog = qobject_cast<CDlgTrapez*>(modal)) {
                poll.stop();
                for (int id : {IDC_TRAPEZ_MAX_SPEED, IDC_TRAPEZ_ACCELERATION, IDC_TRAPEZ_DISTANCE,
                               IDC_TRAPEZ_ACCEL_TIME, IDC_TRAPEZ_MOTION_TIME, IDC_TRAPEZ_REST_TIME})
                    fields << WithPoint(dialog->Field(id)->text());
                dialog->reject();
            }
        });
        poll.start(10);
        Click(IDC_TRAPEZ);
        // Stops the timer even if the dialog never appeared, so it cannot fire into later tests.
        poll.stop();
        QCOMPARE(fields, shown);
        // Cancel leaves the cycle as it was.
        QVERIFY(!PhaseListsDiffer(m_window->Model().Phases, phases));
    }

    // The cycle grid of a German window reads "100,500" as 100.5 (no thousands
    // groups there) and shows its figures with the comma.
    void cycleGridTakesTheGermanDecimalComma()
    {
        Commit(IDC_CONVEYOR_WHEEL_DIAMETER, QStringLiteral("50"));
        Commit(IDC_CONVEYOR_LOAD_MASS, QStringLiteral("10"));
        RunDialog<CDlgEffTorqueOverCycle>(
            IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                CListCtrlEditType* grid = dialog->GetGrid();
                TypeIntoCell(grid, 0, CycleColumnMaxSpeed, QStringLiteral("1"));
                // The German grid reads "100,500" as 100.5, not as thousands, and shows it back
                // with the comma. The speed 1 shows as "1,000".
                TypeIntoCell(grid, 0, CycleColumnDistance, QStringLiteral("100,500"));
                QCOMPARE(grid->GetItemText(0, CycleColumnDistance), QStringLiteral("100,500"));
                QCOMPARE(grid->GetItemText(0, CycleColumnMaxSpeed), QStringLiteral("1,000"));
                qobject_cast<QPushButton*>(FindControl(dialog, IDOK))->click();
            });
        QCOMPARE(m_window->Model().Phases.at(0).Distance, 100.5f);
        QCOMPARE(m_window->Model().Phases.at(0).MaxSpeed, 1.0f);
    }

    // The cycle dialog's report is the window's, live: a move too fast for
    // the motor names its faults in both.
    void cycleDialogShowsTheReport()
    {
        Commit(IDC_CONVEYOR_WHEEL_DIAMETER, QStringLiteral("50"));
        Commit(IDC_CONVEYOR_LOAD_MASS, QStringLiteral("10"));
        RunDialog<CDlgEffTorqueOverCycle>(
            IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                CListCtrlEditType* grid = dialog->GetGrid();
                // A speed of 20 over 100 is a move too fast for the motor. The dialog's report
                // must be non-empty and equal to the window's report while the dialog is still
                // open.
                TypeIntoCell(grid, 0, CycleColumnMaxSpeed, QStringLiteral("20"));
                TypeIntoCell(grid, 0, CycleColumnDistance, QStringLiteral("100"));
                const QString shown =
                    FindControlAs<QPlainTextEdit>(dialog, IDC_CYCLE_REPORT)->toPlainText();
                QVERIFY(!shown.isEmpty());
                QCOMPARE(shown, Find<QPlainTextEdit>(IDC_REPORT)->toPlainText());
            });
    }

    // An empty project, a cycle of three phases typed into the grid, OK: the
    // window's effective torque is the command-line tool's for the same file.
    void cycleMatchesCommandLine()
    {
        // The conveyor needs its wheel and a load before anything turns.
        Commit(IDC_CONVEYOR_WHEEL_DIAMETER, QStringLiteral("50"));
        Commit(IDC_CONVEYOR_LOAD_MASS, QStringLiteral("10"));
        RunDialog<CDlgEffTorqueOverCycle>(
            IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                CListCtrlEditType* grid = dialog->GetGrid();
                TypeIntoCell(grid, 0, CycleColumnMaxSpeed, QStringLiteral("1"));
                TypeIntoCell(grid, 0, CycleColumnDistance, QStringLiteral("100"));
                grid->setFocus(Qt::OtherFocusReason);
                // With the grid focused, Insert adds a row. The second row runs at speed 1 for
                // motion time 300, and the third row reaches speed 0 over distance 100.
                QTest::keyClick(grid, Qt::Key_Insert);
                TypeIntoCell(grid, 1, CycleColumnMaxSpeed, QStringLiteral("1"));
                TypeIntoCell(grid, 1, CycleColumnMotionTime, QStringLiteral("300"));
                QTest::keyClick(grid, Qt::Key_Insert);
                TypeIntoCell(grid, 2, CycleColumnMaxSpeed, QStringLiteral("0"));
                TypeIntoCell(grid, 2, CycleColumnDistance, QStringLiteral("100"));
                QCOMPARE(grid->GetItemCount(), 3);
                // The last row's position is the sum of the distances: 100, then 1 × 300 = 300,
                // then 100, giving 500.
                QCOMPARE(WithPoint(grid->GetItemText(2, CycleColumnPosition)),
                         QStringLiteral("500.000"));
                // The dialog shows what the window computed.
                QCOMPARE(FindControlAs<QLineEdit>(dialog, IDC_CYCLE_EFFECTIVE_TORQUE)->text(),
                         Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text());
                qobject_cast<QPushButton*>(FindControl(dialog, IDOK))->click();
            });
        const CProjectModel& model = m_window->Model();
        QCOMPARE(model.Phases.size(), std::size_t(3));
        // Closing the cycle dialog with OK marks the project as changed by force, and the title
        // gets its asterisk.
        QVERIFY(m_window->IsForcedChange());
        QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
        const QString shown = Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text();
        QVERIFY(WithPoint(shown).toDouble() > 0);

        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("cycle.xml"));
        // The project is saved to a temporary file so the command-line tool can evaluate exactly
        // the same records.
        QVERIFY(SaveProject(path.toStdString(), m_window->Model().FileRecords()));
        QProcess cli;
        cli.start(QStringLiteral(TORVANA_CLI_PATH),
                  {QStringLiteral("evaluate"), path, QStringLiteral("--config"),
                   QStringLiteral(TORVANA_CONFIG_DIR), QStringLiteral("--json")});
        // Waits up to 30 seconds for the tool, which must exit with 0. Its JSON keys each field by
        // the control id written as a number.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject fields =
            QJsonDocument::fromJson(cli.readAllStandardOutput()).object()["fields"].toObject();
        // The tool writes a decimal point, so the window's text is compared after WithPoint.
        QCOMPARE(fields[QString::number(IDC_EFFECTIVE_TORQUE)].toString(), WithPoint(shown));
    }

    void cycleCancelKeepsProject()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        // Takes the loaded project as the clean baseline, so the checks after Cancel compare
        // against it.
        m_window->TakeSavedCopies();
        m_window->UpdateTitleMarker();
        const QString title = m_window->windowTitle();
        const std::vector<CRouteParameter> phases = m_window->Model().Phases;
        const QString torque = Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text();
        RunDialog<CDlgEffTorqueOverCycle>(
            IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                CListCtrlEditType* grid = dialog->GetGrid();
                grid->setFocus(Qt::OtherFocusReason);
                grid->SelectRow(0);
                // Deleting a row changes the window's phases at once, while the dialog is still
                // open. This is what Cancel has to undo.
                QTest::keyClick(grid, Qt::Key_Delete);
                QCOMPARE(int(m_window->Model().Phases.size()), int(phases.size()) - 1);
                qobject_cast<QPushButton*>(FindControl(dialog, IDCANCEL))->click();
            });
        // After Cancel the phases, the change flag, the title and the effective torque must all be
        // back to what they were.
        QVERIFY(!PhaseListsDiffer(m_window->Model().Phases, phases));
        QVERIFY(!m_window->IsForcedChange());
        QCOMPARE(m_window->windowTitle(), title);
        QCOMPARE(Find<QLineEdit>(IDC_EFFECTIVE_TORQUE)->text(), torque);
    }

    // Every text of the two motion dialogs in both languages, as noMissingTexts
    // checks the window's.
    void motionDialogsHaveTexts()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        QStringList missing;
        auto check = [&](const QString& where, const QString& text) {
            // Unlike noMissingTexts, an empty text counts as a hit here too.
            for (const char* marker : {"Kein Text", "Keine Language", "------"})
                if (text.contains(QLatin1String(marker)) || text.isEmpty())
                    missing << QStringLiteral("%1: '%2'").arg(where, text);
        };
        auto checkDialog = [&](QDialog* dialog, const char* language) {
            const QString name = QString::fromLatin1(language) + QLatin1Char(' ') +
                                 QString::fromLatin1(dialog->metaObject()->className());
            check(name + QStringLiteral(" title"), dialog->windowTitle());
            for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
                // Widgets hidden in the dialog or without a control id are skipped.
                if (!widget->isVisibleTo(dialog) || ControlId(widget) == NoControlId)
                    continue;
                const QString where = name + QLatin1Char(' ') + QString::number(ControlId(widget));
                if (auto* label = qobject_cast<const QLabel*>(widget))
                    check(where, label->text());
                if (auto* button = qobject_cast<const QAbstractButton*>(widget))
                    check(where, button->text());
                // OK, Cancel, the report, the grid and the chart are not required to carry a
                // tooltip. Every other control is.
                if (ControlId(widget) != IDOK && ControlId(widget) != IDCANCEL &&
                    !qobject_cast<const QPlainTextEdit*>(widget) &&
                    !qobject_cast<const CListCtrlEditType*>(widget) &&
                    !qobject_cast<const CMyChartCtrl*>(widget))
                    check(where + QStringLiteral(" tooltip"), widget->toolTip());
            }
        };
        for (auto [command, language] :
             {std::pair{ID_LANGUAGE_SECOND, "German"}, {ID_LANGUAGE_FIRST, "English"}}) {
            m_window->MenuAction(command)->trigger();
            {
                // Opened directly: with the example's cycle the window asks first.
                CDlgTrapez dialog(m_window->Model().Calculation, m_window->Model().Phases, 0,
                                  TrapezValues{}, m_window.get());
                dialog.show();
                checkDialog(&dialog, language);
            }
            RunDialog<CDlgEffTorqueOverCycle>(
                IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                    checkDialog(dialog, language);
                    const QAbstractItemModel* grid = dialog->GetGrid()->model();
                    // Each column header of the cycle grid and the chart's speed axis label must
                    // carry a real text too.
                    for (int column = 0; column < grid->columnCount(); ++column)
                        check(QStringLiteral("%1 column %2").arg(language).arg(column),
                              grid->headerData(column, Qt::Horizontal).toString());
                    check(QStringLiteral("%1 speed axis").arg(language),
                          dialog->GetChart()->yAxis->label());
                    dialog->reject();
                });
        }
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // On the smallest screen the dialogs are meant for, they fit.
    void motionDialogsFitSmallScreen()
    {
        RunDialog<CDlgEffTorqueOverCycle>(
            IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle* dialog) {
                // Checks against 1366 wide and 728 high, the space left below a title bar and the
                // frame. The trapezoidal dialog is checked for height only.
                const QSize needed = dialog->minimumSizeHint();
                QVERIFY2(
                    needed.width() <= 1366 && needed.height() <= 728,
                    qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
                QVERIFY(dialog->size().width() <= 1366 && dialog->size().height() <= 728);
                dialog->reject();
            });
        RunDialog<CDlgTrapez>(IDC_TRAPEZ, [&](CDlgTrapez* dialog) {
            QVERIFY(dialog->minimumSizeHint().height() <= 728);
            dialog->reject();
        });
    }

    // On the smallest screen the window is meant for, every picture is drawn
    // whole: the tallest page and the groups leave their pictures the room.
    void picturesWholeOnSmallScreen()
    {
        // Sizes the window to the small screen. On each tab, every visible picture widget must be
        // at least as large as its picture.
        m_window->resize(1366, 728);
        for (int tab = 0; tab < m_window->TabControl()->count(); ++tab) {
            m_window->TabControl()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (const auto* picture : m_window->findChildren<CStaticTransparentBitmap*>()) {
                if (!picture->isVisibleTo(m_window.get()))
                    continue;
                const QSize size = picture->GetPicture().size();
                QVERIFY2(picture->width() >= size.width() && picture->height() >= size.height(),
                         qPrintable(QStringLiteral("picture %1 is %2 x %3 of %4 x %5")
                                        .arg(ControlId(picture))
                                        .arg(picture->width())
                                        .arg(picture->height())
                                        .arg(size.width())
                                        .arg(size.height())));
            }
        }
    }

    // The window and the command line open the same file to the same figures.
    // Teeth are counted: the window shows the rounded teeth in mesh without
    // decimals, like the teeth of the wheels, while the command line keeps
    // the result's three decimals.
    void teethInMeshShowAsCount()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        // The record holds the rounded count 11, and the field shows it without decimals, like the
        // wheel tooth counts.
        QCOMPARE(m_window->Model().UserPulley.EffectiveTeeth, 11.0f);
        QCOMPARE(Find<QLineEdit>(IDC_PULLEY_EFFECTIVE_TEETH)->text(), QStringLiteral("11"));
        for (int id : {IDC_WHEEL1_TEETH, IDC_WHEEL2_TEETH})
            QVERIFY(!Find<QLineEdit>(id)->text().contains(QLatin1Char('.')));
        // Passing the command line's 11.500 through ShownFieldText and WithPoint gives 11.500
        // back. Only the window's own field shows the count rounded.
        QCOMPARE(WithPoint(ShownFieldText(IDC_PULLEY_EFFECTIVE_TEETH, "11.500")),
                 QStringLiteral("11.500"));
    }

    void sameFiguresAsTheCommandLine_data()
    {
        // Test files for the command line first, then the shipped examples. Each row is named
        // after its file.
        QTest::addColumn<QString>("file");
        for (const char* file : {"brake_without_variant.xml", "negative_acceleration.xml",
                                 "status_without_motion.xml", "bad_values.xml", "legacy.xml"})
            QTest::newRow(file) << QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/") +
                                       QLatin1String(file);
        for (const char* file :
             {"conveyor.xml", "ballscrew_vertical.xml", "multi_phase_cycle.xml", "rack_pulley.xml"})
            QTest::newRow(file) << QStringLiteral(TORVANA_EXAMPLES_DIR "/") + QLatin1String(file);
    }

    void sameFiguresAsTheCommandLine()
    {
        QFETCH(QString, file);
        // Switches to English first, because the tool's words and the window's must match.
        m_window->MenuAction(ID_LANGUAGE_FIRST)
            ->trigger(); // the command line speaks English by default
        LoadProject(QFile::encodeName(file).constData());
        // Stepping forth and back reads every field into the records: what the
        // file opened to must survive that.
        if (m_window->Model().Phases.size() > 1) {
            QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
            QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
        QCOMPARE(int(m_window->Model().PhaseIndex), 0);

        QProcess cli;
        cli.start(QStringLiteral(TORVANA_CLI_PATH),
                  {QStringLiteral("evaluate"), file, QStringLiteral("--json"),
                   QStringLiteral("--config"), QStringLiteral(TORVANA_CONFIG_DIR)});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        const QJsonObject fields = json.value(QStringLiteral("fields")).toObject();
        // The tool's status must equal the selection result field. Each field the tool lists must
        // equal the window's field once its text is put into the window's form.
        QCOMPARE(Find<QLineEdit>(IDC_SELECTION_RESULT)->text(),
                 json.value(QStringLiteral("status")).toString());
        for (auto it = fields.begin(); it != fields.end(); ++it)
            QCOMPARE(
                Find<QLineEdit>(it.key().toInt())->text(),
                ShownFieldText(it.key().toInt(), it.value().toString().toLatin1().toStdString()));
        QString report = json.value(QStringLiteral("report")).toString();
        // The tool ends report lines with CR LF, while the text box uses LF only, so these are
        // unified before comparing.
        report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(Find<QPlainTextEdit>(IDC_REPORT)->toPlainText(), report);
        QCOMPARE(int(m_window->Model().Phases.size()),
                 int(json.value(QStringLiteral("phases")).toArray().size()));
    }

    // Which motor fits: the ranking dialog sorts, filters and hands its
    // choice to the window as a pick from the motor list would.
    void whichMotorFits()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        const std::string before = Calc().MotorName;
        std::string chosen;
        bool checked = false;
        // The timer runs inside the ranking dialog. QTRY_VERIFY waits, processing events, until
        // the ranking has finished.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CDlgMotorRanking*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTRY_VERIFY(!dialog->IsRanking());
            QSortFilterProxyModel* proxy = dialog->Proxy();
            QVERIFY(proxy->rowCount() > 3);
            // Best first: the first row fits.
            QCOMPARE(proxy->index(0, CMotorRankModel::ColumnStatus).data(Qt::UserRole).toInt(), 0);
            // By name, then only the motors whose name holds the search text.
            dialog->Table()->sortByColumn(CMotorRankModel::ColumnMotor, Qt::AscendingOrder);
            QStringList names;
            for (int row = 0; row < proxy->rowCount(); ++row)
                names << proxy->index(row, CMotorRankModel::ColumnMotor).data().toString();
            // The names after the sort must already be in sorted order.
            QStringList sorted = names;
            sorted.sort();
            QCOMPARE(names, sorted);
            auto* search = qobject_cast<QLineEdit*>(FindControl(dialog, IDC_RANKING_SEARCH));
            // The search is typed in lower case, while the matching names start in upper case, so
            // the filter must ignore case.
            QTest::keyClicks(search, QStringLiteral("kelvaro"));
            QVERIFY(proxy->rowCount() > 0);
            for (int row = 0; row < proxy->rowCount(); ++row)
                QVERIFY(proxy->index(row, CMotorRankModel::ColumnMotor)
                            .data()
                            .toString()
                            .startsWith(QStringLiteral("Kelvaro")));
            // Selects the first filtered row and takes it with the use button. The window must
            // adopt it as if chosen from the motor list, marking the title changed.
            dialog->Table()->setCurrentIndex(proxy->index(0, CMotorRankModel::ColumnMotor));
            chosen = dialog->CurrentMotor();
            auto* use = qobject_cast<QPushButton*>(FindControl(dialog, IDC_RANKING_USE));
            QVERIFY(use->isEnabled());
            QTest::mouseClick(use, Qt::LeftButton);
            checked = true;
        });
        Click(IDC_SUGGEST_MOTOR);
        QVERIFY(checked);
        QVERIFY(chosen != before);
        QCOMPARE(Calc().MotorName, chosen);
        QCOMPARE(Find<QComboBox>(IDC_MOTOR_LIST)->currentText().toStdString(), chosen);
        QVERIFY(m_window->windowTitle().endsWith(QLatin1Char('*')));
    }

    // The drive list follows the checked supply voltages, "no drive" first;
    // a pick from it is one edit that undo takes back, and a drive of a
    // voltage no longer checked stays the project's choice.
    void driveChoiceFollowsVoltagesAndUndoes()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        auto* list = Find<QComboBox>(IDC_DRIVE_LIST);
        QCOMPARE(Calc().DriveName, std::string());
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->itemText(0), CWindowTextService::WindowText(IDS_CAPTION_NO_DRIVE));
        const std::vector<std::string> at230{"Tavisto TA-2", "Tavisto TA-5", "Tavisto TA-10"};
        std::vector<std::string> listed = Names(list);
        listed.erase(listed.begin());
        QCOMPARE(listed, at230);
        // Without a drive the figures say nothing about a resistor.
        QVERIFY(!Find<QLabel>(IDC_DRIVE_RESISTOR_STATE)->isVisible());

        // Whether undo was possible before the pick. After every step is undone it must be so
        // again.
        const bool couldUndo = m_window->CanUndo();
        list->setFocus(Qt::TabFocusReason);
        // The Down key moves from "no drive" to the first drive, the way a keyboard user picks
        // one.
        QTest::keyClick(list, Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(Calc().DriveName, std::string("Tavisto TA-2"));
        QVERIFY(m_window->DriveFigures().HasDrive);
        auto* state = Find<QLabel>(IDC_DRIVE_RESISTOR_STATE);
        QVERIFY(state->isVisible());
        QCOMPARE(state->text(), CWindowTextService::WindowText(IDS_INTERNAL_RESISTOR_SUFFICES));
        QAction* undo = m_window->MenuAction(ID_EDIT_UNDO);
        QString caption = CWindowTextService::WindowText(IDC_DRIVE_LIST_LABEL);
        caption.remove(QLatin1Char('&'));
        // The undo item's text ends with the drive list caption, without its '&' mnemonic.
        QVERIFY2(undo->text().endsWith(caption), qPrintable(undo->text()));

        // 400 V instead of 230 V: other drives, the chosen one kept at the end.
        Click(IDC_MOTOR_400V);
        Click(IDC_MOTOR_230V);
        QCOMPARE(Calc().DriveName, std::string("Tavisto TA-2"));
        listed = Names(list);
        QCOMPARE(listed.back(), std::string("Tavisto TA-2"));
        QCOMPARE(list->currentIndex(), list->count() - 1);
        // Every entry between "no drive" and the kept drive must start with the other series'
        // prefix. rfind with position 0 tests for that prefix.
        for (std::size_t i = 1; i + 1 < listed.size(); ++i)
            QVERIFY2(listed[i].rfind("Tavisto TB-", 0) == 0, listed[i].c_str());
        // Restores the original voltages so the undo loop below only has to take back the drive
        // choice and the clicks.
        Click(IDC_MOTOR_230V);
        Click(IDC_MOTOR_400V);

        // Undoes step by step until the drive is gone. The loop stops early if nothing is left to
        // undo.
        while (!Calc().DriveName.empty() && m_window->CanUndo())
            undo->trigger();
        QCOMPARE(Calc().DriveName, std::string());
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(!state->isVisible());
        QCOMPARE(m_window->CanUndo(), couldUndo);
    }

    // The figures beside the chart and the report are the command line's for
    // the project saved with its drive: the same currents, braking energy
    // and resistor figures.
    void sameDriveFiguresAsTheCommandLine()
    {
        m_window->MenuAction(ID_LANGUAGE_FIRST)->trigger();
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        ChooseDrive(QStringLiteral("Tavisto TA-2"));
        const SDriveFigures& figures = m_window->DriveFigures();
        // Known means the figures have been computed, and HasDrive that a drive is chosen.
        QVERIFY(figures.Known && figures.HasDrive);
        // Braking energy is left for the resistor: every figure counts.
        QVERIFY(figures.ResistorEnergy > 0.0f);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("drive.xml"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // ProjectFileText gives the project file's content from the records. The block closes
            // the file before the tool reads it.
            out.write(QByteArray::fromStdString(ProjectFileText(m_window->Model().FileRecords())));
        }
        QProcess cli;
        cli.start(QStringLiteral(TORVANA_CLI_PATH),
                  {QStringLiteral("evaluate"), file, QStringLiteral("--json"),
                   QStringLiteral("--config"), QStringLiteral(TORVANA_CONFIG_DIR)});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
        const QJsonObject drive = json.value(QStringLiteral("drive")).toObject();
        QCOMPARE(drive.value(QStringLiteral("DriveName")).toString(),
                 QStringLiteral("Tavisto TA-2"));
        // A value the drive cannot take is marked, not changed.
        QString shown = Find<QLabel>(IDC_DRIVE_FIGURES)->text();
        QVERIFY(figures.RmsCurrentExceeded);
        // A value beyond what the drive allows is wrapped in a span, so it is marked but not
        // changed. Removing the span tags leaves the bare figures for comparison.
        QVERIFY(shown.contains(QStringLiteral("<span")));
        shown.remove(QRegularExpression(QStringLiteral("</?span[^>]*>")));
        const std::pair<const char*, int> numbers[] = {
            {"RmsCurrent", 3}, {"PeakCurrent", 3},    {"RegenEnergy", 3},   {"PeakBrakingPower", 1},
            {"BusEnergy", 3},  {"ResistorEnergy", 3}, {"ResistorPower", 1}, {"MaxResistance", 1}};
        // Formats each of the tool's drive figures with its decimals and expects it after a
        // non-breaking space and before a tag. An RMS current of 2.5, for example, must appear as
        // "&nbsp;2.500<".
        for (const auto& [key, decimals] : numbers) {
            const QString value =
                QString::number(drive.value(QLatin1String(key)).toDouble(), 'f', decimals);
            QVERIFY2(
                shown.contains(QStringLiteral("&nbsp;") + value + QStringLiteral("<")),
                qPrintable(QStringLiteral("%1 %2 in %3").arg(QLatin1String(key), value, shown)));
        }
        QString report = json.value(QStringLiteral("report")).toString();
        report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(Find<QPlainTextEdit>(IDC_REPORT)->toPlainText(), report);
    }

    // A dialog that opens texts every window anew; the figures beside the
    // chart and the result fields keep what the last evaluation showed,
    // neither a placeholder of a missing text nor a zero.
    void figuresStayWhileADialogIsOpen()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        ChooseDrive(QStringLiteral("Tavisto TA-2"));
        const QString figures = Find<QLabel>(IDC_DRIVE_FIGURES)->text();
        const QString verdict = Find<QLabel>(IDC_DRIVE_RESISTOR_STATE)->text();
        QVERIFY(!figures.isEmpty() && !verdict.isEmpty());
        // The result fields whose texts must stay the same while the dialog is open.
        const int results[] = {IDC_MECHANICAL_POWER, IDC_MAX_GEAR_RATIO, IDC_EFFECTIVE_TORQUE,
                               IDC_MAX_TORQUE, IDC_LOAD_INERTIA};
        QStringList before;
        for (int id : results)
            before << Find<QLineEdit>(id)->text();
        // Reads the window from inside the open cycle dialog's loop and compares with what was
        // shown before it opened.
        RunDialog<CDlgEffTorqueOverCycle>(IDC_MULTI_MOVE_CYCLE, [&](CDlgEffTorqueOverCycle*) {
            QCOMPARE(Find<QLabel>(IDC_DRIVE_FIGURES)->text(), figures);
            QCOMPARE(Find<QLabel>(IDC_DRIVE_RESISTOR_STATE)->text(), verdict);
            QStringList during;
            for (int id : results)
                during << Find<QLineEdit>(id)->text();
            QCOMPARE(during, before);
        });
    }

    // A figure wider than its field is shown whole in scientific form, never
    // cut off at one end; one that fits stays as it is.
    void largeFiguresShowWhole()
    {
        auto* field = Find<CEditNegativeNumbers>(IDC_MECHANICAL_POWER);
        QVERIFY(field->isReadOnly());
        const QFontMetrics metrics = field->fontMetrics();
        // A short number fits and is shown unchanged.
        field->ShowText(QStringLiteral("12.345"));
        QCOMPARE(field->text(), QStringLiteral("12.345"));
        const QString huge = QStringLiteral("123456789012345.000");
        field->ShowText(huge);
        // The full text stays available through GetFullText, while the field shows a shorter form.
        QCOMPARE(field->GetFullText(), huge);
        QVERIFY(field->text() != huge);
        bool number = false;
        // The shown form, with any comma made a point, must parse as a number within 1% of the
        // full value, fit the field's width and be shown from its first character.
        const double shown =
            QString(field->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
        QVERIFY(number);
        QVERIFY(std::abs(shown - 123456789012345.0) / 123456789012345.0 < 0.01);
        QVERIFY(metrics.horizontalAdvance(field->text()) < field->width());
        QCOMPARE(field->cursorPosition(), 0);
    }

    // A motor and the gear ratio the ranking found for it are taken as one
    // edit: the gearbox of a project without one is switched on, and a single
    // undo brings back the motor, the ratio and the switch.
    void motorAndRatioAreOneEdit()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        QCOMPARE(Calc().Gearbox, ESwitch::Off);
        const std::string motorBefore = Calc().MotorName;
        const float ratioBefore = m_window->Model().UserGearbox.Ratio;
        const bool couldUndo = m_window->CanUndo();
        std::string chosen;
        float ratio = 0.0f;
        RunDialog<CDlgMotorRanking>(IDC_SUGGEST_MOTOR, [&](CDlgMotorRanking* dialog) {
            auto* search = qobject_cast<QCheckBox*>(FindControl(dialog, IDC_RANKING_SEARCH_RATIOS));
            auto* useRatio = qobject_cast<QPushButton*>(FindControl(dialog, IDC_RANKING_USE_RATIO));
            // Without a gearbox the project ranks as it is: no ratio to take.
            QVERIFY(!search->isChecked());
            QTRY_VERIFY(!dialog->IsRanking());
            QVERIFY(dialog->Table()->isColumnHidden(CMotorRankModel::ColumnGearRatio));
            QVERIFY(!useRatio->isEnabled());
            // Checking the box starts a new ranking. After it the ratio and inertia match columns
            // are shown.
            search->setChecked(true);
            QTRY_VERIFY(!dialog->IsRanking());
            QVERIFY(!dialog->Table()->isColumnHidden(CMotorRankModel::ColumnGearRatio));
            QVERIFY(!dialog->Table()->isColumnHidden(CMotorRankModel::ColumnInertiaMatchRatio));
            // A row whose motor and ratio both differ from the project's.
            QSortFilterProxyModel* proxy = dialog->Proxy();
            // Steps through the rows until one differs from the project in both motor and ratio,
            // so that each part of the later undo is visible.
            for (int row = 0; row < proxy->rowCount() && chosen.empty(); ++row) {
                dialog->Table()->setCurrentIndex(proxy->index(row, CMotorRankModel::ColumnMotor));
                if (dialog->CurrentMotor() != motorBefore &&
                    dialog->CurrentGearRatio() != ratioBefore)
                    chosen = dialog->CurrentMotor();
            }
            QVERIFY(!chosen.empty());
            ratio = dialog->CurrentGearRatio();
            // The ratio column shows the chosen ratio with three decimals.
            QCOMPARE(WithPoint(proxy
                                   ->index(dialog->Table()->currentIndex().row(),
                                           CMotorRankModel::ColumnGearRatio)
                                   .data()
                                   .toString()),
                     QString::number(ratio, 'f', 3));
            QVERIFY(useRatio->isEnabled());
            QTest::mouseClick(useRatio, Qt::LeftButton);
        });
        QCOMPARE(Calc().MotorName, chosen);
        QCOMPARE(Calc().Gearbox, ESwitch::On);
        QVERIFY(Find<QAbstractButton>(IDC_GEAR_CHECK)->isChecked());
        QCOMPARE(m_window->Model().UserGearbox.Ratio, ratio);
        QCOMPARE(Shown(IDC_GEAR_RATIO), double(ratio));
        QCOMPARE(Find<QComboBox>(IDC_MOTOR_LIST)->currentText().toStdString(), chosen);

        QAction* undo = m_window->MenuAction(ID_EDIT_UNDO);
        QString caption = CWindowTextService::WindowText(IDC_RANKING_USE_RATIO);
        caption.remove(QLatin1Char('&'));
        QVERIFY2(undo->text().endsWith(caption), qPrintable(undo->text()));
        // One undo restores the motor, the gearbox switch and the ratio together. Undo
        // availability returns to what it was, and redo applies all three again.
        undo->trigger();
        QCOMPARE(Calc().MotorName, motorBefore);
        QCOMPARE(Calc().Gearbox, ESwitch::Off);
        QCOMPARE(m_window->Model().UserGearbox.Ratio, ratioBefore);
        QCOMPARE(m_window->CanUndo(), couldUndo);
        m_window->MenuAction(ID_EDIT_REDO)->trigger();
        QCOMPARE(Calc().MotorName, chosen);
        QCOMPARE(Calc().Gearbox, ESwitch::On);
        QCOMPARE(m_window->Model().UserGearbox.Ratio, ratio);
    }

    // A gearbox from the catalogue fills the gearbox fields, which stay
    // editable, switches the gearbox on and is one edit. Its flange is the
    // input flange: the project's 80 mm motor does not fit the 60 mm
    // gearbox, and the report says so; it fits the 80 mm one.
    void gearboxFromTheCatalogue()
    {
        QVERIFY(CGearboxCatalogue::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Getriebedateien"));
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        QCOMPARE(Calc().Gearbox, ESwitch::Off);
        QCOMPARE(m_window->Model().Motor.Flange, 80.0f);
        const std::string typeBefore = m_window->Model().UserGearbox.Type;
        // aboutToShow is emitted by hand so the catalogue menu fills its gearbox submenus before
        // they are searched. Then the action whose text matches the ratio is triggered.
        const auto choose = [this](const QString& type, const QString& ratio) {
            QMenu* menu = Find<QPushButton>(IDC_GEAR_CATALOGUE)->menu();
            QVERIFY(menu);
            Q_EMIT menu->aboutToShow();
            QAction* chosen = nullptr;
            for (QAction* gearbox : menu->actions())
                if (gearbox->menu() != nullptr && gearbox->text() == type)
                    for (QAction* action : gearbox->menu()->actions())
                        if (action->text() == ratio)
                            chosen = action;
            QVERIFY(chosen);
            chosen->trigger();
        };
        // The note in the window's language, with 80 and 60 mm.
        QString note = CWindowTextService::WindowText(IDS_MOTOR_FLANGE_TOO_LARGE);
        const QString number = QStringLiteral("%.0f");
        note.replace(note.indexOf(number), number.size(), QStringLiteral("80"));
        note.replace(note.indexOf(number), number.size(), QStringLiteral("60"));
        QVERIFY(!note.contains(QLatin1Char('%')));

        choose(QStringLiteral("Tessmar TP1 060"), QStringLiteral("i = 7"));
        const CGearboxParameter& g = m_window->Model().UserGearbox;
        QCOMPARE(Calc().Gearbox, ESwitch::On);
        QVERIFY(Find<QAbstractButton>(IDC_GEAR_CHECK)->isChecked());
        QCOMPARE(g.Type, std::string("Tessmar TP1 060"));
        QCOMPARE(g.CatalogueType, std::string("Tessmar TP1 060"));
        QCOMPARE(g.Ratio, 7.0f);
        QCOMPARE(g.MaxTorque, 44.0f);
        QCOMPARE(g.RatedLoadTorque, 20.0f);
        QCOMPARE(g.NoLoadTorque, 0.05f);
        QCOMPARE(g.Inertia, 0.13f);
        QCOMPARE(g.MaxInputRevs, 6000.0f);
        QCOMPARE(g.Efficiency, 97.0f);
        QCOMPARE(g.Flange, 60.0f);
        QCOMPARE(Shown(IDC_GEAR_RATIO), 7.0);
        QCOMPARE(Find<QLineEdit>(IDC_GEAR_TYPE)->text(), QStringLiteral("Tessmar TP1 060"));
        // Fields filled from the catalogue stay editable.
        QVERIFY(Edit(IDC_GEAR_MAX_TORQUE)->isEnabled());
        QVERIFY2(Find<QPlainTextEdit>(IDC_REPORT)->toPlainText().contains(note),
                 qPrintable(Find<QPlainTextEdit>(IDC_REPORT)->toPlainText()));
        QString caption = CWindowTextService::WindowText(IDC_GEAR_CATALOGUE);
        caption.remove(QLatin1Char('&'));
        QVERIFY(m_window->MenuAction(ID_EDIT_UNDO)->text().endsWith(caption));

        // Edited by hand afterwards, the values stay the user's.
        Commit(IDC_GEAR_MAX_TORQUE, QStringLiteral("50"));
        QCOMPARE(g.MaxTorque, 50.0f);

        choose(QStringLiteral("Tessmar TP1 080"), QStringLiteral("i = 5"));
        QCOMPARE(g.Flange, 80.0f);
        QCOMPARE(g.Ratio, 5.0f);
        // With the 80 mm gearbox the flanges fit, so the start of the note must be absent from the
        // report.
        QVERIFY(!Find<QPlainTextEdit>(IDC_REPORT)->toPlainText().contains(note.left(12)));

        // The first undo takes back the second catalogue pick, and the second takes back the hand
        // edit, so the maximum torque returns to 44.
        m_window->MenuAction(ID_EDIT_UNDO)->trigger();
        m_window->MenuAction(ID_EDIT_UNDO)->trigger();
        QCOMPARE(g.MaxTorque, 44.0f);
        // The third undo takes back the first catalogue pick with its switch. The type returns to
        // what it was before, and the catalogue type is empty again.
        m_window->MenuAction(ID_EDIT_UNDO)->trigger();
        QCOMPARE(Calc().Gearbox, ESwitch::Off);
        QCOMPARE(g.Type, typeBefore);
        QVERIFY(g.CatalogueType.empty());
    }

    void fitsSmallScreen()
    {
        // 1366 x 768 less a title bar and the window frame, in both languages.
        for (int language : {ID_LANGUAGE_SECOND, ID_LANGUAGE_FIRST}) {
            m_window->MenuAction(language)->trigger();
            const QSize needed = m_window->minimumSizeHint();
            QVERIFY2(
                needed.width() <= 1366 && needed.height() <= 728,
                qPrintable(QStringLiteral("%1 x %2").arg(needed.width()).arg(needed.height())));
        }
    }
};

// QTEST_MAIN creates the application object and runs this test class. The moc include is needed
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
