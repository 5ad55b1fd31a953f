// Random sequences of user actions through the main window's widgets. After
// every action the window must show what the shared opening routine shows for
// a copy of its records, as if saved and opened again at the same phase: every
// result field, the status, the report and the chart. And the title's change
// marker must be on exactly when Save would write other bytes than the file
// holds (for a project never saved: than a new project's file).
//
// TORVANA_INVARIANT_SEQUENCES sets how many random sequences run (a few by
// default, from seed 1000); TORVANA_INVARIANT_SEED the first seed. Seeds that once found a
// fault stay in kRegressionSeeds.

#include "app/MechanismTabs.h"
#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "app/UserPrompts.h"
#include "catalogue/DriveCatalogue.h"
#include "catalogue/MotorManager.h"
#include "controls/ChartGeometry.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/MyChartCtrl.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/DlgTrapez.h"
#include "dialogs/MechanismPage.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/DriveChoice.h"
#include "project/ProjectOperations.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <random>

using namespace Veltrano::Torvana;

namespace {

// Seeds of sequences that found a fault once.
constexpr unsigned kRegressionSeeds[] = {5005};
constexpr int kActionsPerSequence = 40;

const char* const kStartProjects[] = {
    nullptr, // a new project
    TORVANA_EXAMPLES_DIR "/conveyor.xml",
    TORVANA_EXAMPLES_DIR "/ballscrew_vertical.xml",
    TORVANA_EXAMPLES_DIR "/multi_phase_cycle.xml",
    TORVANA_EXAMPLES_DIR "/rack_pulley.xml",
};

// The window's own numeric inputs.
constexpr int kWindowInputs[] = {
    IDC_EXTRA_MOTOR_INERTIA, IDC_GEAR_RATIO,        IDC_GEAR_MAX_TORQUE, IDC_GEAR_RATED_TORQUE,
    IDC_GEAR_NO_LOAD_TORQUE, IDC_GEAR_EFFICIENCY,   IDC_GEAR_INERTIA,    IDC_GEAR_MAX_INPUT_REVS,
    IDC_GEAR_FLANGE,         IDC_PULLEY_RATIO,      IDC_PULLEY_STITCH,   IDC_PULLEY_WIDTH,
    IDC_PULLEY_MASS_PER_M,   IDC_PULLEY_EFFICIENCY, IDC_WHEEL1_TEETH,    IDC_WHEEL2_TEETH,
    IDC_PULLEY_SPACING,      IDC_WHEEL1_DIAMETER,   IDC_WHEEL2_DIAMETER};
// Switches a user clicks; the Brake box only while the motor has a brake variant.
constexpr int kCheckBoxes[] = {IDC_GEAR_CHECK,      IDC_PULLEY_CHECK, IDC_BRAKE,
                               IDC_MOTOR_48V,       IDC_MOTOR_230V,   IDC_MOTOR_400V,
                               IDC_INPUT_TEETH1,    IDC_INPUT_TEETH2, IDC_INPUT_DIAMETER1,
                               IDC_INPUT_DIAMETER2, IDC_INPUT_RATIO};

// What the motion dialogs are given: some values leave repeating decimals
// (1000 mm over 11 ms), some make the trapezoid dialog refuse the move.
const char* const kMotionValues[] = {"0",  "0.5", "0,7", "1",   "2.5", "3",    "7",     "11",
                                     "20", "33",  "90",  "110", "250", "1000", "0.0005"};

const char* const kValues[] = {"0",  "1",   "2,5", "10", "0.0005", "40",   "100",  "150",
                               "-3", "0.3", "1.5", "20", "80",     "5000", "0.05", "30"};

// The buttons that open the density dialog: the pulley's two wheels in the
// window, the screw on the ball-screw page.
constexpr int kDensityButtons[] = {IDC_WHEEL1_CHANGE_DENSITY, IDC_WHEEL2_CHANGE_DENSITY,
                                   IDC_SCREW_CHANGE_DENSITY};

// Questions answered No (so an edited project is left unsaved when another is
// opened), messages taken note of, file dialogs answered by the test.
class CAnsweringNo final : public IUserPrompts
{
public:
    QString OpenName;
    QString SaveName;
    EAnswer AskYesNoCancel(QWidget*, const QString&) override { return AnswerNo; }
    bool AskYesNo(QWidget*, const QString&) override { return false; }
    void Inform(QWidget*, const QString&) override {}
    void ShowError(QWidget*, const QString&) override {}
    QString OpenFileName(QWidget*, const QString&) override { return OpenName; }
    QString SaveFileName(QWidget*, const QString&) override { return SaveName; }
    bool OpenWithDesktop(const QUrl&) override { return true; }
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a file and the text Save would write part: the lines that differ
// (the file's line ends are CR LF), the first few.
QString Differences(QByteArray file, const std::string& text)
{
    file.replace("\r\n", "\n");
    const QList<QByteArray> have = file.split('\n');
    const QList<QByteArray> would = QByteArray::fromStdString(text).split('\n');
    QStringList lines;
    for (qsizetype i = 0; i < std::max(have.size(), would.size()) && lines.size() < 4; ++i) {
        const QByteArray a = i < have.size() ? have[i] : QByteArray();
        const QByteArray b = i < would.size() ? would[i] : QByteArray();
        if (a != b)
            lines << QStringLiteral("line %1: '%2', opened '%3'")
                         .arg(i + 1)
                         .arg(QString::fromLatin1(a.simplified()),
                              QString::fromLatin1(b.simplified()));
    }
    return lines.join(QLatin1Char('\n'));
}

// Closes whatever message box an action opens (the end-of-list messages of
// the phase steps).
void CloseModalsLater()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Answers a message box with button, or closes it should it not have one.
void Answer(QMessageBox* box, QMessageBox::StandardButton button)
{
    if (QAbstractButton* answer = box->button(button))
        answer->click();
    else
        box->reject();
}

// Runs work in the modal dialog that clicking button opens, in the dialog's
// own event loop; work ends the dialog (it is cancelled should it not). A
// question before the dialog (whether to replace the cycle) is answered
// Yes, the dialog's own questions (whether to split a reversal) No. False
// when the dialog did not open.
template <class Dialog>
bool RunModal(QAbstractButton* button, const std::function<void(Dialog*)>& work)
{
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&ran, &work] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Answer(box, QMessageBox::Yes);
            return;
        }
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (!dialog || ran)
            return;
        ran = true;
        // A timer does not fire again while its own handler runs.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                Answer(box, QMessageBox::No);
        });
        answering.start(0);
        work(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(0);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    return ran;
}

// Types into a field of the trapezoid dialog and finishes with Enter.
void TypeIntoTrapez(CDlgTrapez* dialog, int id, const QString& text)
{
    CEditNegativeNumbers* field = dialog->Field(id);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Types into a cell of the cycle grid and commits it with Enter.
void TypeIntoCell(CListCtrlEditType* grid, int row, int column, const QString& text)
{
    grid->SelectRow(row);
    grid->SetCurrentColumn(column);
    if (!grid->EditCell(row, column))
        return;
    grid->GetEditor()->selectAll();
    QTest::keyClicks(grid->GetEditor(), text);
    QTest::keyClick(grid->GetEditor(), Qt::Key_Return);
}

// The offscreen platform warns at every window shown that it cannot pass size
// hints on; thousands of windows would bury a real message.
QtMessageHandler g_previousHandler = nullptr;
void QuietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

class MainWindowInvariantTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_directory;
    std::unique_ptr<CTorvanaDlg> m_window;
    CAnsweringNo m_prompts;
    std::mt19937 m_random;
    QStringList m_log;
    // A new project's file, as the window saves it right after the start.
    QByteArray m_newProjectFile;
    int m_copies = 0;

    // A copy of a project file in the test's own directory: the sequence may
    // save over it.
    QString CopyOf(const char* path)
    {
        const QString copy = m_directory.filePath(QStringLiteral("copy-%1.xml").arg(++m_copies));
        QFile::remove(copy);
        return QFile::copy(QLatin1String(path), copy) ? copy : QString();
    }

    // What Save makes of the file the project is compared with: the window's
    // records saved over a copy of that file, through the file routine Save
    // uses. True when the bytes change; nothing when the check's own files
    // fail.
    std::optional<bool> SaveWouldChangeFile()
    {
        const QByteArray file =
            m_window->IsProjectNamed() ? ReadAll(m_window->ProjectPath()) : m_newProjectFile;
        const QString scratch = m_directory.filePath(QStringLiteral("scratch.xml"));
        {
            QFile out(scratch);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                out.write(file) != file.size())
                return std::nullopt;
        }
        CProjectModel copy = m_window->Model();
        if (!SaveProject(QFile::encodeName(scratch).toStdString(), copy.FileRecords()))
            return std::nullopt;
        return ReadAll(scratch) != file;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    template <class T = QWidget> T* Find(int id) const
    {
        return qobject_cast<T*>(FindControl(m_window.get(), id));
    }

    void Commit(CEditNegativeNumbers* edit, const QString& text)
    {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        CloseModalsLater();
        QTest::keyClick(edit, Qt::Key_Return);
    }

    void Click(QAbstractButton* button)
    {
        CloseModalsLater();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    // One random action; returns what it did, for the failure message. With
    // the motion dialogs, also a move through the trapezoid dialog, edits in
    // the cycle grid, and a save followed by opening what was saved.
    QString Act(bool motionDialogs)
    {
        switch (motionDialogs ? Pick(14) : Pick(11)) {
        case 0:
        case 1: {
            const int id = kWindowInputs[Pick(int(std::size(kWindowInputs)))];
            auto* edit = Find<CEditNegativeNumbers>(id);
            const char* value = kValues[Pick(int(std::size(kValues)))];
            if (!edit || !edit->isEnabled() || !edit->isVisible())
                return {};
            Commit(edit, QString::fromLatin1(value));
            return QStringLiteral("field %1 := %2").arg(id).arg(QLatin1String(value));
        }
        case 2: {
            CDlgMechanismPage* page =
                m_window->Page(MechanismTab(m_window->Model().Calculation.Machine));
            QList<CEditNegativeNumbers*> fields;
            for (CEditNegativeNumbers* edit : page->findChildren<CEditNegativeNumbers*>())
                if (edit->isEnabled() && edit->isVisible() && !edit->isReadOnly())
                    fields.push_back(edit);
            if (fields.isEmpty())
                return {};
            CEditNegativeNumbers* edit = fields[Pick(int(fields.size()))];
            const char* value = kValues[Pick(int(std::size(kValues)))];
            Commit(edit, QString::fromLatin1(value));
            return QStringLiteral("page field %1 := %2")
                .arg(ControlId(edit))
                .arg(QLatin1String(value));
        }
        case 3: {
            const int id = kCheckBoxes[Pick(int(std::size(kCheckBoxes)))];
            auto* box = Find<QCheckBox>(id);
            if (!box || !box->isEnabled() || !box->isVisible())
                return {};
            Click(box);
            return QStringLiteral("click %1").arg(id);
        }
        case 4: {
            auto* list = Find<QComboBox>(IDC_MOTOR_LIST);
            if (list->count() == 0)
                return {};
            const int index = Pick(list->count());
            list->setCurrentIndex(index);
            return QStringLiteral("motor %1").arg(index);
        }
        case 5: {
            const int tab = Pick(3);
            m_window->TabControl()->setCurrentIndex(tab);
            return QStringLiteral("tab %1").arg(tab);
        }
        case 6: {
            const int command = ID_LANGUAGE_FIRST + Pick(2);
            m_window->MenuAction(command)->trigger();
            return QStringLiteral("language %1").arg(command);
        }
        case 8:
            return ChangeDensity();
        case 9: {
            // Another project, the edits answered No: a file that fails, or
            // a copy of an example.
            const char* const files[] = {TORVANA_TEST_DATA_DIR "/cli/broken.xml",
                                         TORVANA_EXAMPLES_DIR "/conveyor.xml",
                                         TORVANA_EXAMPLES_DIR "/rack_pulley.xml"};
            const char* file = files[Pick(int(std::size(files)))];
            m_prompts.OpenName = file == files[0] ? QLatin1String(file) : CopyOf(file);
            CloseModalsLater();
            m_window->MenuAction(ID_FILE_OPEN)->trigger();
            return QStringLiteral("open %1, No to saving").arg(QLatin1String(file));
        }
        case 10:
            m_prompts.SaveName =
                m_directory.filePath(QStringLiteral("saved-%1.xml").arg(++m_copies));
            m_window->MenuAction(ID_FILE_SAVE)->trigger();
            return QStringLiteral("save");
        case 11:
            return EnterTrapezMove();
        case 12:
            return EditCycleGrid();
        case 13:
            SaveAndReopen();
            return QStringLiteral("save, open again");
        default: {
            const bool forward = Pick(2) == 0;
            CloseModalsLater();
            QTest::keyClick(m_window.get(), forward ? Qt::Key_N : Qt::Key_P, Qt::ControlModifier);
            return forward ? QStringLiteral("next phase") : QStringLiteral("previous phase");
        }
        }
    }

    // A move entered in the trapezoid dialog, by speed and acceleration or by
    // times; OK where the dialog takes it, else Cancel.
    QString EnterTrapezMove()
    {
        const bool byTimes = Pick(2) == 0;
        const int bySpeed[] = {IDC_TRAPEZ_MAX_SPEED, IDC_TRAPEZ_ACCELERATION, IDC_TRAPEZ_DISTANCE,
                               IDC_TRAPEZ_REST_TIME};
        const int timed[] = {IDC_TRAPEZ_ACCEL_TIME, IDC_TRAPEZ_MOTION_TIME, IDC_TRAPEZ_DISTANCE,
                             IDC_TRAPEZ_REST_TIME};
        QStringList typed;
        bool accepted = false;
        const bool opened =
            RunModal<CDlgTrapez>(Find<QAbstractButton>(IDC_TRAPEZ), [&](CDlgTrapez* dialog) {
                qobject_cast<QRadioButton*>(FindControl(dialog, byTimes ? IDC_TRAPEZ_ENTER_DISTANCE
                                                                        : IDC_TRAPEZ_ENTER_TIME))
                    ->click();
                for (int id : byTimes ? timed : bySpeed) {
                    const char* value = kMotionValues[Pick(int(std::size(kMotionValues)))];
                    TypeIntoTrapez(dialog, id, QString::fromLatin1(value));
                    typed << QStringLiteral("%1 := %2").arg(id).arg(QLatin1String(value));
                }
                auto* ok = qobject_cast<QPushButton*>(FindControl(dialog, IDOK));
                accepted = ok->isEnabled();
                if (accepted)
                    ok->click();
                else
                    dialog->reject();
            });
        if (!opened)
            return {};
        return QStringLiteral("trapezoid %1, %2")
            .arg(typed.join(QStringLiteral(", ")),
                 accepted ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    }

    // A few cells of the cycle grid typed into, or a phase inserted; mostly
    // OK, sometimes Cancel.
    QString EditCycleGrid()
    {
        QStringList done;
        const bool accept = Pick(4) != 0;
        const bool opened = RunModal<CDlgEffTorqueOverCycle>(
            Find<QAbstractButton>(IDC_MULTI_MOVE_CYCLE), [&](CDlgEffTorqueOverCycle* dialog) {
                CListCtrlEditType* grid = dialog->GetGrid();
                for (int edits = 1 + Pick(3); edits > 0; --edits) {
                    const int row = Pick(std::max(grid->GetItemCount(), 1));
                    if (Pick(5) == 0) {
                        grid->setFocus(Qt::OtherFocusReason);
                        grid->SelectRow(row);
                        QTest::keyClick(grid, Qt::Key_Insert);
                        done << QStringLiteral("insert after %1").arg(row);
                        continue;
                    }
                    const int column = CycleColumnMaxSpeed + Pick(4);
                    const char* value = kMotionValues[Pick(int(std::size(kMotionValues)))];
                    TypeIntoCell(grid, row, column, QString::fromLatin1(value));
                    done << QStringLiteral("(%1, %2) := %3")
                                .arg(row)
                                .arg(column)
                                .arg(QLatin1String(value));
                }
                qobject_cast<QPushButton*>(FindControl(dialog, accept ? IDOK : IDCANCEL))->click();
            });
        if (!opened)
            return {};
        return QStringLiteral("cycle grid %1, %2")
            .arg(done.join(QStringLiteral(", ")),
                 accept ? QStringLiteral("OK") : QStringLiteral("Cancel"));
    }

    // The density dialog of a wheel or of the screw: left with Cancel, with
    // Cancel after a click on a material (which stores it at once), or with
    // OK.
    QString ChangeDensity()
    {
        const int id = kDensityButtons[Pick(int(std::size(kDensityButtons)))];
        QWidget* host = id == IDC_SCREW_CHANGE_DENSITY ? static_cast<QWidget*>(m_window->Page(2))
                                                       : m_window.get();
        auto* button = qobject_cast<QPushButton*>(FindControl(host, id));
        if (!button || !button->isEnabled() || !button->isVisible())
            return {};
        const int way = Pick(3);
        const int material = Pick(2) == 0 ? IDC_ALUMINIUM : IDC_STEEL;
        QTimer::singleShot(0, [way, material] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (way == 1)
                if (auto* radio = qobject_cast<QAbstractButton*>(FindControl(dialog, material)))
                    radio->click();
            if (auto* close =
                    qobject_cast<QPushButton*>(FindControl(dialog, way == 2 ? IDOK : IDCANCEL)))
                close->click();
            else
                dialog->reject();
        });
        button->click();
        const char* const ways[] = {"Cancel", "material, Cancel", "OK"};
        return QStringLiteral("density %1: %2").arg(id).arg(QLatin1String(ways[way]));
    }

    // The window against a copy of its records taken through the opening
    // routine, as if saved and opened again at the same phase. (A file keeps
    // six significant digits, so the copy is not taken through a file.)
    void CheckInvariant()
    {
        CProjectModel reopened = m_window->Model();
        CDriveCalculator calculator;
        CTorqueProfileRecorder recorder;
        const CTorqueProfileScope recording(calculator, recorder);
        CResultCapture expected;
        CReportBuilder report(calculator, expected);
        report.SetDecimalMark(DecimalMark());
        RepairProject(reopened);
        SelectProjectMotor(reopened, *IMotorManager::Instance());
        EvaluateProject(reopened, calculator, report, m_window->Model().PhaseIndex);
        const SDriveFigures figures =
            EvaluateDriveFigures(reopened, recorder.Profile(), *CDriveCatalogue::Instance());
        expected.SetReportText(WithDriveFigureLines(expected.Report(), figures, DecimalMark()));

        const QString context = m_log.join(QStringLiteral("\n  "));
        for (const auto& [id, text] : expected.Fields()) {
            auto* field = Find<QLineEdit>(id);
            QVERIFY2(field, qPrintable(QStringLiteral("field %1 missing").arg(id)));
            // Status words show in the language of the window.
            const QString shown = ShownFieldText(id, text);
            // A figure wider than its field shows in scientific form; the
            // field holds it whole.
            auto* figure = qobject_cast<CEditNegativeNumbers*>(field);
            const QString held =
                figure && figure->isReadOnly() ? figure->GetFullText() : field->text();
            QVERIFY2(held == shown,
                     qPrintable(QStringLiteral("after\n  %1\nfield %2 shows '%3', reopened '%4'")
                                    .arg(context)
                                    .arg(id)
                                    .arg(held, shown)));
        }
        QString report_text = QString::fromLatin1(expected.Report());
        report_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QString shown = Find<QPlainTextEdit>(IDC_REPORT)->toPlainText();
        if (shown != report_text) {
            // Where they part, as a failure message is cut after a few lines.
            qsizetype at = 0;
            while (at < shown.size() && at < report_text.size() && shown[at] == report_text[at])
                ++at;
            QFAIL(qPrintable(QStringLiteral("after\n  %1\nreport from %2: '%3', reopened '%4'")
                                 .arg(context)
                                 .arg(at)
                                 .arg(shown.mid(at, 120), report_text.mid(at, 120))));
        }

        const SPhaseProfile profile = ComputePhaseProfile(reopened.Phases);
        QVERIFY2(m_window->Chart()->GetPoints() == profile.Points,
                 qPrintable(QStringLiteral("chart differs after\n  %1").arg(context)));
        QVERIFY2(m_window->Chart()->GetHighlight() == int(reopened.PhaseIndex) + 1,
                 qPrintable(QStringLiteral("chart marker differs after\n  %1").arg(context)));

        const bool marked = m_window->windowTitle().endsWith(QLatin1Char('*'));
        const std::optional<bool> saveChanges = SaveWouldChangeFile();
        QVERIFY2(saveChanges, "the scratch file for the change check could not be written");
        QVERIFY2(marked == *saveChanges,
                 qPrintable(QStringLiteral("after\n  %1\nthe title is %2marked, but Save would "
                                           "%3change the file")
                                .arg(context)
                                .arg(marked ? QString() : QStringLiteral("not "))
                                .arg(marked ? QStringLiteral("not ") : QString())));
    }

    std::string WindowProjectText() const
    {
        CProjectModel copy = m_window->Model();
        return ProjectFileText(copy.FileRecords());
    }

    // Undoing every edit of the sequence brings back the bytes the project
    // started with, redoing them the bytes it ended with; the window shows
    // what reopening shows at every step.
    void UndoAndRedoEverything(const std::string& startBytes)
    {
        const std::string endBytes = WindowProjectText();
        QAction* undo = m_window->MenuAction(ID_EDIT_UNDO);
        QAction* redo = m_window->MenuAction(ID_EDIT_REDO);
        QVERIFY(undo && redo);
        int undone = 0;
        while (undo->isEnabled() && undone < 1000 && !QTest::currentTestFailed()) {
            undo->trigger();
            QCoreApplication::processEvents();
            m_log << QStringLiteral("undo");
            ++undone;
            CheckInvariant();
        }
        QVERIFY2(WindowProjectText() == startBytes,
                 qPrintable(QStringLiteral("after undoing %1 edits of\n  %2\nthe project is not "
                                           "the one the sequence started with")
                                .arg(undone)
                                .arg(m_log.join(QStringLiteral("\n  ")))));
        int redone = 0;
        while (redo->isEnabled() && redone < undone && !QTest::currentTestFailed()) {
            redo->trigger();
            QCoreApplication::processEvents();
            m_log << QStringLiteral("redo");
            ++redone;
            CheckInvariant();
        }
        QCOMPARE(redone, undone);
        QVERIFY2(WindowProjectText() == endBytes,
                 qPrintable(QStringLiteral("after redoing every edit of\n  %1\nthe project is not "
                                           "the one the sequence ended with")
                                .arg(m_log.join(QStringLiteral("\n  ")))));
    }

    // A window as a first start opens it, with a new project.
    void OpenNewWindow()
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
                  CTorvanaApp::ProgramName())
            .clear();
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->SetPrompts(&m_prompts);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // A new project is unchanged; what it saves is what it compares with.
        QVERIFY(!m_window->windowTitle().endsWith(QLatin1Char('*')));
        {
            const QString file = m_directory.filePath(QStringLiteral("new.xml"));
            QFile::remove(file);
            CProjectModel copy = m_window->Model();
            QVERIFY(SaveProject(QFile::encodeName(file).toStdString(), copy.FileRecords()));
            m_newProjectFile = ReadAll(file);
        }
    }

    bool Marked() const { return m_window->windowTitle().endsWith(QLatin1Char('*')); }

    // Save, then Open of the file just saved: the project opens unchanged,
    // and Save again writes the very same bytes.
    void SaveAndReopen()
    {
        m_prompts.SaveName = m_directory.filePath(QStringLiteral("saved-%1.xml").arg(++m_copies));
        m_window->MenuAction(ID_FILE_SAVE)->trigger();
        QCoreApplication::processEvents();
        const QString path = m_window->ProjectPath();
        const QByteArray saved = ReadAll(path);
        const QString context = m_log.join(QStringLiteral("\n  "));
        QVERIFY2(!saved.isEmpty() && !Marked(),
                 qPrintable(QStringLiteral("after\n  %1\nSave left a '*'").arg(context)));
        m_prompts.OpenName = path;
        CloseModalsLater();
        m_window->MenuAction(ID_FILE_OPEN)->trigger();
        QCoreApplication::processEvents();
        QVERIFY2(!Marked(), qPrintable(QStringLiteral("after\n  %1\nthe project just saved "
                                                      "opens changed:\n%2")
                                           .arg(context, Differences(saved, WindowProjectText()))));
        m_window->MenuAction(ID_FILE_SAVE)->trigger();
        QCoreApplication::processEvents();
        QVERIFY2(ReadAll(path) == saved,
                 qPrintable(QStringLiteral("after\n  %1\nthe project saved, opened and saved "
                                           "again is not the same file")
                                .arg(context)));
    }

    void RunSequence(unsigned seed, bool motionDialogs = false)
    {
        m_random.seed(seed);
        m_log.clear();
        OpenNewWindow();
        if (const char* start = kStartProjects[Pick(int(std::size(kStartProjects)))]) {
            m_window->OpenStartupProject(CopyOf(start));
            QVERIFY(m_window->IsProjectNamed());
            m_log << QStringLiteral("seed %1, open %2").arg(seed).arg(QLatin1String(start));
        } else {
            m_log << QStringLiteral("seed %1, new project").arg(seed);
        }
        QCoreApplication::processEvents();
        CheckInvariant();
        // Where undoing every edit leads: the project opened last (an open
        // that fails keeps the project and its edits).
        std::string startBytes = WindowProjectText();
        for (int step = 0; step < kActionsPerSequence && !QTest::currentTestFailed(); ++step) {
            const QString path = m_window->ProjectPath();
            const QString action = Act(motionDialogs);
            if (action.isEmpty())
                continue;
            m_log << action;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            CheckInvariant();
            if ((action.startsWith(QLatin1String("open")) && m_window->ProjectPath() != path) ||
                action.startsWith(QLatin1String("save, open"))) {
                QVERIFY2(!m_window->CanUndo(), "an opened project has edits to undo");
                startBytes = WindowProjectText();
            }
        }
        if (!QTest::currentTestFailed())
            UndoAndRedoEverything(startBytes);
        m_window.reset();
    }

    // TORVANA_INVARIANT_SEQUENCES sequences (5 by default) from the seed
    // TORVANA_INVARIANT_SEED (first by default).
    void RunRandomSequences(unsigned first, bool motionDialogs)
    {
        const int count = qEnvironmentVariableIsSet("TORVANA_INVARIANT_SEQUENCES")
                              ? qEnvironmentVariableIntValue("TORVANA_INVARIANT_SEQUENCES")
                              : 5;
        if (qEnvironmentVariableIsSet("TORVANA_INVARIANT_SEED"))
            first = unsigned(qEnvironmentVariableIntValue("TORVANA_INVARIANT_SEED"));
        for (int i = 0; i < count && !QTest::currentTestFailed(); ++i)
            RunSequence(first + unsigned(i), motionDialogs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(QuietSizeHints);
        QVERIFY(m_directory.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_directory.path());
        QVERIFY(IMotorManager::Instance()->Load(TORVANA_CONFIG_DIR "/ZEL-Motorendateien"));
        QVERIFY(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    }

    // A triangle move from the trapezoid dialog (1000 mm at 20 m/s2 reach
    // sqrt(1000 / 1000 * 20) = 4.47214 m/s) whose deceleration the grid makes
    // 110 m/s2: 4.47214^2 / (2 * 110) * 1000 = 90.909 mm, a distance the file
    // keeps to six digits. What Save writes is what Open reads back.
    void motionFromTheDialogsOpensAsSaved()
    {
        m_log = {QStringLiteral("new project")};
        OpenNewWindow();
        RunModal<CDlgTrapez>(Find<QAbstractButton>(IDC_TRAPEZ), [](CDlgTrapez* dialog) {
            qobject_cast<QRadioButton*>(FindControl(dialog, IDC_TRAPEZ_ENTER_TIME))->click();
            TypeIntoTrapez(dialog, IDC_TRAPEZ_MAX_SPEED, QStringLiteral("1000"));
            TypeIntoTrapez(dialog, IDC_TRAPEZ_DISTANCE, QStringLiteral("1000"));
            TypeIntoTrapez(dialog, IDC_TRAPEZ_ACCELERATION, QStringLiteral("20"));
            qobject_cast<QPushButton*>(FindControl(dialog, IDOK))->click();
        });
        QCOMPARE(m_window->Model().Phases.size(), std::size_t(2));
        RunModal<CDlgEffTorqueOverCycle>(
            Find<QAbstractButton>(IDC_MULTI_MOVE_CYCLE), [](CDlgEffTorqueOverCycle* dialog) {
                TypeIntoCell(dialog->GetGrid(), 1, CycleColumnAcceleration, QStringLiteral("110"));
                qobject_cast<QPushButton*>(FindControl(dialog, IDOK))->click();
            });
        QCOMPARE(m_window->Model().Phases.at(1).Acceleration, 110.0f);
        QVERIFY(std::fabs(m_window->Model().Phases.at(1).Distance - 90.909f) < 0.001f);
        m_log << QStringLiteral("trapezoid, grid");
        CheckInvariant();
        SaveAndReopen();
        CheckInvariant();
        m_window.reset();
    }

    void regressionSeeds_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : kRegressionSeeds)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void regressionSeeds()
    {
        QFETCH(unsigned, seed);
        RunSequence(seed);
    }

    void randomSequences() { RunRandomSequences(1000u, false); }

    // The same with the trapezoid dialog, the cycle grid and saves opened
    // again among the actions.
    void randomSequencesWithMotionDialogs() { RunRandomSequences(2000u, true); }
};

QTEST_MAIN(MainWindowInvariantTest)
#include "MainWindowInvariantTest.moc"
