// Random sequences of user actions through the main window's widgets. After
// every action the window must show what the shared opening routine shows for
// a copy of its records, as if saved and opened again at the same phase: every
// result field, the status, the report and the chart.
//
// TORVANA_INVARIANT_SEQUENCES sets how many random sequences run (a few by
// default, from seed 1000); TORVANA_INVARIANT_SEED the first seed. Seeds that once found a
// fault stay in kRegressionSeeds.

#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "controls/ChartGeometry.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "dialogs/MechanismPage.h"
#include "engine/ReportBuilder.h"
#include "localisation/StringManager.h"
#include "project/ProjectOperations.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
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

const char* const kValues[] = {"0",  "1",   "2,5", "10", "0.0005", "40",   "100",  "150",
                               "-3", "0.3", "1.5", "20", "80",     "5000", "0.05", "30"};

// Closes whatever message box an action opens (the end-of-list messages of
// the phase steps).
void CloseModalsLater()
{
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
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
    std::mt19937 m_random;
    QStringList m_log;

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

    // One random action; returns what it did, for the failure message.
    QString Act()
    {
        switch (Pick(8)) {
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
            CDlgMechanismPage* page = m_window->Page(int(m_window->Model().Calculation.Machine));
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
        default: {
            const bool forward = Pick(2) == 0;
            CloseModalsLater();
            QTest::keyClick(m_window.get(), forward ? Qt::Key_N : Qt::Key_P, Qt::ControlModifier);
            return forward ? QStringLiteral("next phase") : QStringLiteral("previous phase");
        }
        }
    }

    // The window against a copy of its records taken through the opening
    // routine, as if saved and opened again at the same phase. (A file keeps
    // six significant digits, so the copy is not taken through a file.)
    void CheckInvariant()
    {
        CProjectModel reopened = m_window->Model();
        CDriveCalculator calculator;
        CResultCapture expected;
        CReportBuilder report(calculator, expected);
        RepairProject(reopened);
        SelectProjectMotor(reopened, *IMotorManager::Instance());
        EvaluateProject(reopened, calculator, report, m_window->Model().PhaseIndex);

        const QString context = m_log.join(QStringLiteral("\n  "));
        for (const auto& [id, text] : expected.Fields()) {
            auto* field = Find<QLineEdit>(id);
            QVERIFY2(field, qPrintable(QStringLiteral("field %1 missing").arg(id)));
            // Status words show in the language of the window.
            const QString shown = ShownFieldText(id, text);
            QVERIFY2(field->text() == shown,
                     qPrintable(QStringLiteral("after\n  %1\nfield %2 shows '%3', reopened '%4'")
                                    .arg(context)
                                    .arg(id)
                                    .arg(field->text(), shown)));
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
    }

    void RunSequence(unsigned seed)
    {
        m_random.seed(seed);
        m_log.clear();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
                  CTorvanaApp::ProgramName())
            .clear();
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        if (const char* start = kStartProjects[Pick(int(std::size(kStartProjects)))]) {
            QVERIFY(m_window->OpenProjectFile(start));
            m_log << QStringLiteral("seed %1, open %2").arg(seed).arg(QLatin1String(start));
        } else {
            m_log << QStringLiteral("seed %1, new project").arg(seed);
        }
        QCoreApplication::processEvents();
        CheckInvariant();
        for (int step = 0; step < kActionsPerSequence && !QTest::currentTestFailed(); ++step) {
            const QString action = Act();
            if (action.isEmpty())
                continue;
            m_log << action;
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            CheckInvariant();
        }
        m_window.reset();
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

    void randomSequences()
    {
        const int count = qEnvironmentVariableIsSet("TORVANA_INVARIANT_SEQUENCES")
                              ? qEnvironmentVariableIntValue("TORVANA_INVARIANT_SEQUENCES")
                              : 5;
        const unsigned first =
            qEnvironmentVariableIsSet("TORVANA_INVARIANT_SEED")
                ? unsigned(qEnvironmentVariableIntValue("TORVANA_INVARIANT_SEED"))
                : 1000u;
        for (int i = 0; i < count && !QTest::currentTestFailed(); ++i)
            RunSequence(first + unsigned(i));
    }
};

QTEST_MAIN(MainWindowInvariantTest)
#include "MainWindowInvariantTest.moc"
