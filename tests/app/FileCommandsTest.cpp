// The File menu's commands, the recent files, closing, the comment and the
// default values, driven through the main window with the questions, messages
// and file dialogs answered by a script.

#include "WindowTestSupport.h"
#include "app/AboutDlg.h"
#include "app/RecentFileList.h"
#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "app/UserPrompts.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgComment.h"
#include "dialogs/DlgDefaultVariables.h"
#include "dialogs/MechanismPage.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/ProjectOperations.h"
#include "resource/CommandIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

using namespace Veltrano::Torvana;

namespace {

class CScriptedPrompts final : public IUserPrompts
{
public:
    // The test sets one answer for each Yes/No/Cancel question it expects, before the command that
    // asks it. An answer left unused stays at the front and is given to the next such question,
    // even in a later step of the same test.
    QList<EAnswer> Answers; // taken in order; Cancel when none is left
    // Both kinds of question are appended here in the order they are asked, so a test can check
    // the exact sequence, for example that closing asked the save question once and nothing else.
    QStringList Questions;
    QStringList Messages;
    QStringList Errors;
    QString OpenName;
    QString SaveName;
    QList<QUrl> Opened;
    // This is the answer to every Yes/No question, and it is not used up. The tests set it for the
    // overwrite question of Save As and for the question about removing a missing recent file.
    bool OverwriteAnswer = true;
    // This is what OpenWithDesktop reports back; the help tests set it to false to get the
    // window's error about having no viewer.
    bool DesktopOpens = true; // false: no program takes the file

    // Records the question and takes the next scripted answer. An empty queue gives Cancel, so an
    // unexpected question stops the command instead of saving or discarding.
    EAnswer AskYesNoCancel(QWidget*, const QString& text) override
    {
        Questions.append(text);
        return Answers.isEmpty() ? AnswerCancel : Answers.takeFirst();
    }
    // Records the question and always returns OverwriteAnswer, however often it is asked.
    bool AskYesNo(QWidget*, const QString& text) override
    {
        Questions.append(text);
        return OverwriteAnswer;
    }
    void Inform(QWidget*, const QString& text) override { Messages.append(text); }
    void ShowError(QWidget*, const QString& text) override { Errors.append(text); }
    // The dialog title is ignored and OpenName comes back as it is, so Open() only has to set this
    // field before it triggers the command.
    QString OpenFileName(QWidget*, const QString&) override { return OpenName; }
    // An empty SaveName acts as a cancelled file dialog; newProjectSavesThroughSaveAs relies on
    // this.
    QString SaveFileName(QWidget*, const QString&) override { return SaveName; }
    // Each URL the window asks the desktop to open is recorded, so the help tests can compare the
    // exact page even when DesktopOpens is false.
    bool OpenWithDesktop(const QUrl& url) override
    {
        Opened.append(url);
        return DesktopOpens;
    }
};

// Settings kept in a std::map, for the recent file list and the default values dialog, which take
// an ISettingsStore, so those tests never touch the real settings.
class CMapSettings final : public ISettingsStore
{
public:
    std::map<std::string, std::string> Values;
    // A name that was never written reads as an empty string, so an absent entry and an entry
    // stored empty look the same to the code under test.
    std::string Read(const std::string& name) const override
    {
        const auto it = Values.find(name);
        return it == Values.end() ? std::string() : it->second;
    }
    // Write replaces any earlier value under the same name, so the map always holds the last value
    // written for each name.
    void Write(const std::string& name, const std::string& value) override { Values[name] = value; }
};

// A language switch to English and back to German, as one action.
constexpr int kLanguageThereAndBack = -1;

// The text is looked up in the language currently in force. A test that switches language must
// build its expected strings after the switch, as failedSaveGivesItsReason and helpWithoutViewer
// do.
QString Text(unsigned id)
{
    return CWindowTextService::WindowText(id);
}

// The message of a project that does not open: the language's words, then the
// reader's reason for the file.
QString Unreadable(const QString& path, const QString& reason)
{
    // For the path "/d/a.xml" and the reason "no phase (Route)" this gives the language's text, a
    // line break, then File:'/d/a.xml': no phase (Route). A file that cannot be opened at all gets
    // only the first part; see fileWithoutProjectSaysWhy.
    return Text(IDS_PROJECT_UNREADABLE) + QStringLiteral("\nFile:'") + path +
           QStringLiteral("': ") + reason;
}

// A file that cannot be opened reads as empty. Tests that compare contents therefore check for
// non-empty where it matters, as saveMatchesConvert does.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs action once the next modal dialog is up.
template <class Dialog, class Action> void WhenShown(Action action)
{
    // The zero timer fires only once an event loop runs, which here is the modal dialog's own loop
    // after the command has opened it. So WhenShown must be called before the command, because
    // exec blocks. A failing QVERIFY returns only from this lambda, so callers also keep a flag to
    // prove the action ran.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        action(dialog);
    });
}

} // namespace

// Each test gets a new main window from init(), with the user settings cleared and the prompts
// reset. The window shows no real dialog for questions or file names; every answer comes from
// m_prompts.
class FileCommandsTest : public QObject
{
    Q_OBJECT

private:
    // m_settings holds the shipped configuration loaded once in initTestCase; m_files receives
    // every project, CSV and report the tests write, and is removed with the fixture.
    QTemporaryDir m_settings;
    QTemporaryDir m_files;
    // The window is held by pointer so a test can replace it mid-way and check what a new window
    // reads back from the stored settings, as openAndRecentFiles does.
    std::unique_ptr<CTorvanaDlg> m_window;
    // The window keeps a pointer to this object through SetPrompts. A window created inside a test
    // must get SetPrompts again, or it would show real dialogs.
    CScriptedPrompts m_prompts;
    CAppSettingsStore m_settingsStore;

    QString File(const QString& name) const { return m_files.filePath(name); }
    // Builds a path into the examples folder. The command line tests hand the same path to the
    // separate program, so both read the identical file.
    QString Example(const char* name) const
    {
        return QStringLiteral(TORVANA_EXAMPLES_DIR "/") + QLatin1String(name);
    }
    // Triggers the menu action, so the command takes the same path as a user's menu choice,
    // including any save question it asks first.
    void Command(int id) { m_window->MenuAction(id)->trigger(); }
    // Sets the name the file dialog will return, then runs Open. If the project is marked, the
    // save question comes first and needs an answer already queued in m_prompts.Answers.
    void Open(const QString& path)
    {
        m_prompts.OpenName = path;
        Command(ID_FILE_OPEN);
    }
    // The window marks unsaved changes with a trailing '*' in its title; this is the only marker
    // the tests read.
    bool Marked() const { return m_window->windowTitle().endsWith(QLatin1Char('*')); }
    // Raises the conveyor's band mass by 1 and re-evaluates, which is the tests' standard way of
    // leaving unsaved edits in the model.
    void MakeChange()
    {
        m_window->Model().Conveyor.MassBand += 1.0f;
        m_window->ShowEvaluation();
    }
    // Walks every recent file command id and keeps only those that have a menu action, so the
    // result lists just the shown items in menu order. Each item's text is compared as the full
    // path.
    QStringList MenuPaths() const
    {
        QStringList paths;
        for (int id = ID_FILE_MRU_FIRST; id <= ID_FILE_MRU_LAST; ++id)
            if (QAction* action = m_window->MenuAction(id))
                paths.append(action->text());
        return paths;
    }
    std::vector<std::string> Recent() const { return m_window->RecentFiles().Entries(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Every test writes into m_files, so an invalid temporary folder would make all later
        // results meaningless.
        QVERIFY(m_files.isValid());
        QVERIFY(Test::LoadShippedConfiguration(m_settings));
    }

    // The user-scope INI settings are cleared first, so recent files and the language stored by an
    // earlier test do not reach this one. The prompts are reset before the window is built and
    // then attached to it.
    void init()
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Veltrano"),
                  CTorvanaApp::ProgramName())
            .clear();
        m_prompts = CScriptedPrompts();
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->SetPrompts(&m_prompts);
        m_window->show();
    }

    // Destroying the window here means the next test's init() always builds a new one from the
    // cleared settings.
    void cleanup() { m_window.reset(); }

    // A motion profile replaces the cycle as one edit: the lines it could take
    // become phases, those it could not are named together, Undo brings the
    // cycle back. An export of the cycle reads back as the same phases.
    void importCycleFromCsv()
    {
        Open(Example("conveyor.xml"));
        // Kept so that Undo and the round trip through the export can be checked against the cycle
        // as it was opened.
        const std::vector<CRouteParameter> before = m_window->Model().Phases;
        QVERIFY(!Marked());
        QVERIFY(!m_window->CanUndo());

        const QString csv = File(QStringLiteral("profile.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A header and six rows of time in seconds and speed in m/s. The last row, at 0.5 s
            // after a row at 2 s, is the one the error must name: it is the file's seventh line,
            // counting the header.
            file.write("Time [s];Speed [m/s]\n0;0\n0.2;1\n1.2;1\n1.4;0\n2;0\n0.5;3\n");
        }
        QVERIFY(m_window->ImportCycleCsv(csv));
        // 0 -> 1 m/s in 200 ms covers 100 mm at 5 m/s2; 1 s at 1 m/s is 1000 mm.
        const std::vector<CRouteParameter>& phases = m_window->Model().Phases;
        QCOMPARE(phases.size(), std::size_t(4));
        // Each row gives start speed, end speed, time in ms, distance in mm and acceleration in
        // m/s². The last phase is the dwell from 1.4 s to 2 s: 600 ms at 0 m/s, with no distance
        // and no acceleration.
        const float expected[4][5] = {
            {0, 1, 200, 100, 5}, {1, 1, 1000, 1000, 0}, {1, 0, 200, 100, 5}, {0, 0, 600, 0, 0}};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(phases[i].PreviousSpeed, expected[i][0]);
            QCOMPARE(phases[i].MaxSpeed, expected[i][1]);
            QCOMPARE(phases[i].MotionTime, expected[i][2]);
            QCOMPARE(phases[i].Distance, expected[i][3]);
            QCOMPARE(phases[i].Acceleration, expected[i][4]);
        }
        // One error collects all refused lines: the heading first, then a line naming the line
        // number and its time.
        QCOMPARE(m_prompts.Errors.size(), 1);
        const QStringList lines = m_prompts.Errors.constFirst().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], Text(IDS_PROFILE_REFUSED));
        QVERIFY2(lines[1].contains(QStringLiteral("7")) && lines[1].contains(QStringLiteral("0.5")),
                 qPrintable(lines[1]));
        QVERIFY(Marked());
        // The Undo item names the import. The menu text is compared without its '&' accelerator
        // mark and without the trailing "...".
        QVERIFY(m_window->MenuAction(ID_EDIT_UNDO)
                    ->text()
                    .contains(Text(IDS_MENU_IMPORT_CSV)
                                  .remove(QLatin1Char('&'))
                                  .remove(QStringLiteral("..."))));

        // A single Undo restores the opened cycle and leaves nothing else to undo, which shows the
        // import was recorded as one edit.
        Command(ID_EDIT_UNDO);
        QVERIFY(!PhaseListsDiffer(m_window->Model().Phases, before));
        QVERIFY(!m_window->CanUndo());

        // Both forms of the export, and nothing left to name.
        m_prompts.Errors.clear();
        // For each export form the test exports, imports the CSV (which changes the cycle), then
        // imports the export (which restores it), and finally undoes both imports to return to the
        // start.
        for (const bool spreadsheet : {false, true}) {
            const QString exported = File(QStringLiteral("cycle.csv"));
            QVERIFY(m_window->ExportCycleCsv(exported, spreadsheet));
            QVERIFY(m_window->ImportCycleCsv(csv));
            QVERIFY(PhaseListsDiffer(m_window->Model().Phases, before));
            QVERIFY(m_window->ImportCycleCsv(exported));
            QVERIFY(!PhaseListsDiffer(m_window->Model().Phases, before));
            Command(ID_EDIT_UNDO);
            Command(ID_EDIT_UNDO);
            QVERIFY(!m_window->CanUndo());
        }
        // Each loop imports the CSV with its refused seventh line once, so two loops give exactly
        // two errors; the exports themselves are read without any error.
        QCOMPARE(m_prompts.Errors.size(), 2); // the refused line of each import of csv

        // A file refusing line after line names the first ones and counts the rest.
        m_prompts.Errors.clear();
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Twenty-five unreadable rows lie between the two readable ones. Only the move from 0
            // to 1 s becomes a phase, and the message has the heading, the first 20 refused lines
            // and a count of the 5 left: 22 lines.
            file.write("Time [s];Speed [m/s]\n0;0\n");
            for (int i = 0; i < 25; ++i)
                file.write("x;1\n");
            file.write("1;0\n");
        }
        QVERIFY(m_window->ImportCycleCsv(csv));
        QCOMPARE(m_window->Model().Phases.size(), std::size_t(1));
        QCOMPARE(m_prompts.Errors.size(), 1);
        const QStringList named = m_prompts.Errors.constFirst().split(QLatin1Char('\n'));
        QCOMPARE(named.size(), 22);
        QCOMPARE(named.back(), Text(IDS_PROFILE_MORE).arg(5));
        Command(ID_EDIT_UNDO);

        // A file that cannot be read changes nothing.
        m_prompts.Errors.clear();
        // A file that cannot be read returns false, shows one error that begins with the
        // unreadable text, and records no undo step.
        QVERIFY(!m_window->ImportCycleCsv(File(QStringLiteral("none.csv"))));
        QCOMPARE(m_prompts.Errors.size(), 1);
        QVERIFY(m_prompts.Errors.constFirst().startsWith(Text(IDS_PROFILE_UNREADABLE)));
        QVERIFY(!PhaseListsDiffer(m_window->Model().Phases, before));
        QVERIFY(!m_window->CanUndo());
    }

    // The list's own rules, without a window. An entry whose file is gone
    // stays, with its own menu item, until it is taken off.
    void recentFileList_data()
    {
        QTest::addColumn<QStringList>("stored"); // slots 1 ... as stored
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("vanishing");   // removed after loading
        QTest::addColumn<QString>("added");       // "" adds nothing
        QTest::addColumn<QString>("taken");       // taken off the list after adding; "" none
        QTest::addColumn<QStringList>("entries"); // the list afterwards
        QTest::addColumn<QStringList>("items");   // "position:path" of the menu items
        QTest::addColumn<QString>("slot15");      // the stored slot 15 afterwards

        // A slot that holds no file appears in Entries() as "MRU<slot>:empty file". The empty
        // store therefore yields fifteen such entries and no menu items.
        QStringList placeholders;
        for (int slot = 1; slot <= 15; ++slot)
            placeholders << QStringLiteral("MRU%1:empty file").arg(slot);
        QStringList fifteen;
        for (int i = 1; i <= 15; ++i)
            fifteen << QStringLiteral("/p/%1.xml").arg(i);

        const QString a = QStringLiteral("/p/a.xml");
        const QString b = QStringLiteral("/p/b.xml");
        const QString gone = QStringLiteral("/p/gone.xml");

        QTest::newRow("empty store") << QStringList() << QStringList() << QString() << QString()
                                     << QString() << placeholders << QStringList() << QString();
        // Adding a path already listed does not list it twice; the expected entries are a followed
        // by the empty entries of slots 2 through 14.
        QTest::newRow("same file twice") << QStringList{a} << QStringList{a} << QString() << a
                                         << QString() << (QStringList{a} + placeholders.mid(1, 13))
                                         << QStringList{QStringLiteral("0:") + a} << QString();
        // The listed /p/7.xml moves to the front and the entries before it move down one; the
        // expected entries are 7, then 1–6, then 8–14, and slot 15 still holds /p/15.xml.
        QTest::newRow("15 entries, a listed one again")
            << fifteen << fifteen << QString() << QStringLiteral("/p/7.xml") << QString()
            << (QStringList{QStringLiteral("/p/7.xml")} + fifteen.mid(0, 6) + fifteen.mid(7, 7))
            << QStringList() << QStringLiteral("/p/15.xml");
        // A sixteenth path goes to the front and the fifteenth entry drops off, so slot 15 is
        // expected to hold /p/14.xml.
        QTest::newRow("15 entries, a new one")
            << fifteen << (fifteen + QStringList{QStringLiteral("/p/new.xml")}) << QString()
            << QStringLiteral("/p/new.xml") << QString()
            << (QStringList{QStringLiteral("/p/new.xml")} + fifteen.mid(0, 14)) << QStringList()
            << QStringLiteral("/p/14.xml");
        // Two missing files in a row: neither hides the other, nor the file
        // after them.
        QTest::newRow("missing at start")
            << QStringList{a, gone, QStringLiteral("/p/gone2.xml"), b} << QStringList{a, b}
            << QString() << QString() << QString()
            << (QStringList{a, gone, QStringLiteral("/p/gone2.xml"), b} + placeholders.mid(4))
            << QStringList{QStringLiteral("0:") + a, QStringLiteral("1:") + gone,
                           QStringLiteral("2:/p/gone2.xml"), QStringLiteral("3:") + b}
            << QString();
        // gone.xml exists when the list loads but not when n.xml is added. The row expects it to
        // stay listed and to keep its own menu item.
        QTest::newRow("vanished before adding")
            << QStringList{a, gone} << QStringList{a, gone, QStringLiteral("/p/n.xml")} << gone
            << QStringLiteral("/p/n.xml") << QString()
            << (QStringList{QStringLiteral("/p/n.xml"), a, gone} + placeholders.mid(2, 12))
            << QStringList{QStringLiteral("0:/p/n.xml"), QStringLiteral("1:") + a,
                           QStringLiteral("2:") + gone}
            << QStringLiteral("MRU14:empty file");
        // Taking an entry off moves the later ones up and empties the slot
        // the list no longer reaches.
        QTest::newRow("taken off")
            << QStringList{a, gone, b} << QStringList{a, b} << QString() << QString() << gone
            << (QStringList{a, b} + placeholders.mid(3))
            << QStringList{QStringLiteral("0:") + a, QStringLiteral("1:") + b} << QString();
        // Taking off a path that is not listed changes nothing and is not an error.
        QTest::newRow("taking off what is not listed")
            << QStringList{a} << QStringList{a} << QString() << QString() << gone
            << (QStringList{a} + placeholders.mid(1)) << QStringList{QStringLiteral("0:") + a}
            << QString();
    }

    void recentFileList()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, existing);
        QFETCH(QString, vanishing);
        QFETCH(QString, added);
        QFETCH(QString, taken);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, items);
        QFETCH(QString, slot15);

        CMapSettings settings;
        // Slot names are counted from 1, so the first stored path goes to SlotName(1).
        for (int i = 0; i < stored.size(); ++i)
            settings.Values[CRecentFileList::SlotName(i + 1)] = stored[i].toStdString();
        std::set<std::string> files;
        for (const QString& file : existing)
            files.insert(file.toStdString());
        // Existence is looked up in the set on every call, so the files erased after Load count as
        // missing from then on.
        CRecentFileList list(settings,
                             [&](const std::string& path) { return files.count(path) > 0; });
        std::vector<CRecentFileList::SItem> shown = list.Load();
        // This happens after Load, so that only Add and Remove see the file as gone.
        files.erase(vanishing.toStdString());
        if (!added.isEmpty())
            shown = list.Add(added.toStdString());
        if (!taken.isEmpty())
            shown = list.Remove(taken.toStdString());

        QStringList gotEntries;
        for (const std::string& entry : list.Entries())
            gotEntries << QString::fromStdString(entry);
        QCOMPARE(gotEntries, entries);
        // Rows that add or take off a path but give no items skip this comparison; rows that only
        // load always compare, even when no item is expected.
        if (!items.isEmpty() || (added.isEmpty() && taken.isEmpty())) {
            QStringList gotItems;
            for (const CRecentFileList::SItem& item : shown)
                gotItems << QStringLiteral("%1:%2")
                                .arg(item.Position)
                                .arg(QString::fromStdString(item.Path));
            QCOMPARE(gotItems, items);
        }
        // The name is read directly; a slot that was never written reads as an empty string
        // through CMapSettings.
        QCOMPARE(QString::fromStdString(settings.Read("MRU15")), slot15);
        // Every item opens the file it names.
        for (const CRecentFileList::SItem& item : shown)
            QCOMPARE(list.PathAt(item.Position), item.Path);
        // What is stored comes back as it was left.
        CRecentFileList reloaded(settings, [](const std::string&) { return true; });
        reloaded.Load();
        const std::size_t compared = std::min(reloaded.Entries().size(), list.Entries().size());
        for (std::size_t i = 0; i < compared; ++i)
            QCOMPARE(reloaded.Entries()[i], list.Entries()[i]);
    }

    void openAndRecentFiles()
    {
        QVERIFY(MenuPaths().isEmpty());
        const QString first = File(QStringLiteral("first.xml"));
        const QString second = File(QStringLiteral("second.xml"));
        QVERIFY(QFile::copy(Example("conveyor.xml"), first));
        QVERIFY(QFile::copy(Example("rack_pulley.xml"), second));
        // Opening first, then second, then first again lists first only once, at the front: the
        // menu ends as first, second.
        Open(first);
        Open(second);
        Open(first);
        QCOMPARE(MenuPaths(), (QStringList{first, second}));
        QCOMPARE(m_window->windowTitle(),
                 CTorvanaApp::ProgramName() + QStringLiteral(" - ") + first);
        QVERIFY(m_prompts.Messages.isEmpty());

        // A new window finds them in the settings.
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->SetPrompts(&m_prompts);
        QCOMPARE(MenuPaths(), (QStringList{first, second}));

        // A file that vanished keeps its entry and hides no other: the entry
        // after it still opens its own file, completely.
        const QString third = File(QStringLiteral("third.xml"));
        QVERIFY(QFile::copy(Example("ballscrew_vertical.xml"), third));
        Open(third);
        QVERIFY(QFile::remove(first));
        QCOMPARE(MenuPaths(), (QStringList{third, first, second}));
        // The third item is second.xml. Opening it moves it to the front, and the missing
        // first.xml remains listed behind third.xml.
        Command(ID_FILE_MRU_FIRST + 2); // second.xml
        QVERIFY(m_prompts.Messages.isEmpty());
        QCOMPARE(MenuPaths(), (QStringList{second, third, first}));
        QCOMPARE(m_window->ProjectPath(), second);
        QCOMPARE(m_window->Model().Calculation.Machine, EMechanism::SteeringRack);
        QVERIFY(!Marked());

        // Choosing the missing one names it and offers to take it off: No
        // keeps it, Yes takes it off; the project stays open either way.
        MakeChange();
        const QString missingQuestion =
            Text(IDS_RECENT_FILE_MISSING) + first + Text(IDS_RECENT_FILE_MISSING_END);
        for (bool remove : {false, true}) {
            m_prompts.Questions.clear();
            // The question about removing a missing entry is a Yes/No question, so OverwriteAnswer
            // decides it: false keeps the entry, true takes it off.
            m_prompts.OverwriteAnswer = remove;
            Command(ID_FILE_MRU_FIRST + 2);
            QCOMPARE(m_prompts.Questions, QStringList{missingQuestion});
            QCOMPARE(MenuPaths(),
                     remove ? (QStringList{second, third}) : (QStringList{second, third, first}));
            QCOMPARE(m_window->ProjectPath(), second);
            QVERIFY(Marked());
        }
        QVERIFY(m_prompts.Messages.isEmpty());
        // Set back to true so that later Yes/No questions in this test are answered Yes.
        m_prompts.OverwriteAnswer = true;
        // Gone from the settings too.
        m_window = std::make_unique<CTorvanaDlg>();
        m_window->SetPrompts(&m_prompts);
        QCOMPARE(MenuPaths(), (QStringList{second, third}));
        Command(ID_FILE_MRU_FIRST); // second.xml
        QCOMPARE(m_window->ProjectPath(), second);

        // A recent file that no longer holds a project: message 5023, and the
        // project open before comes back whole.
        {
            QFile broken(third);
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // An unterminated XML fragment, so that third.xml is still listed but no longer holds
            // a project.
            broken.write("<Parameter><Gearbox");
        }
        // The mass is kept so the test can check that the failed open restored the rack project's
        // values exactly, not just its path.
        const float mass = m_window->Model().SteeringRack.MassBand;
        Command(ID_FILE_MRU_FIRST + 1); // third.xml
        QCOMPARE(m_prompts.Messages.last(),
                 Unreadable(third, QStringLiteral("unclosed token (line 1, column 12)")));
        QCOMPARE(m_window->ProjectPath(), second);
        QCOMPARE(m_window->Model().Calculation.Machine, EMechanism::SteeringRack);
        QCOMPARE(m_window->Model().SteeringRack.MassBand, mass);
        QVERIFY(!Marked());
    }

    void openBadFileRestoresProject()
    {
        Open(Example("conveyor.xml"));
        MakeChange();
        QVERIFY(Marked());
        const QString title = m_window->windowTitle();
        const float mass = m_window->Model().Conveyor.MassBand;
        const std::string motor = m_window->Model().Calculation.MotorName;
        const std::size_t phases = m_window->Model().Phases.size();

        // The question is answered No and the file fails: the edits are
        // still on screen, and still changed.
        m_prompts.Answers = {IUserPrompts::AnswerNo};
        const QString broken = QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/broken.xml");
        Open(broken);
        QCOMPARE(m_prompts.Questions, QStringList{Text(IDS_SAVE_CHANGES)});
        QCOMPARE(
            m_prompts.Messages,
            QStringList{Unreadable(broken, QStringLiteral("unclosed token (line 4, column 1)"))});
        QCOMPARE(m_window->Model().Conveyor.MassBand, mass);
        QCOMPARE(m_window->Model().Calculation.MotorName, motor);
        QCOMPARE(m_window->Model().Phases.size(), phases);
        QCOMPARE(m_window->ProjectPath(), Example("conveyor.xml"));
        QCOMPARE(m_window->windowTitle(), title);
        // A file that failed to open is not added to the recent files.
        QCOMPARE(MenuPaths(), QStringList{Example("conveyor.xml")});

        // Cancel keeps everything, and the file dialog is not shown.
        MakeChange();
        // Cancel at the save question ends Open before the file dialog is asked, so the name set
        // next is never used.
        m_prompts.Answers = {IUserPrompts::AnswerCancel};
        m_prompts.OpenName = Example("rack_pulley.xml");
        Command(ID_FILE_OPEN);
        QCOMPARE(m_window->ProjectPath(), Example("conveyor.xml"));
        QVERIFY(Marked());
    }

    // The project given on the command line: opened as Open opens it; a bad
    // one leaves the empty project with message 5023.
    void startupProject()
    {
        const QString broken = QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/broken.xml");
        // With no project open before, a broken file at start-up leaves the unnamed project with a
        // single phase, called "Noname.xml" in the title.
        m_window->OpenStartupProject(broken);
        QCOMPARE(
            m_prompts.Messages,
            QStringList{Unreadable(broken, QStringLiteral("unclosed token (line 4, column 1)"))});
        QVERIFY(!m_window->IsProjectNamed());
        QVERIFY(m_window->windowTitle().endsWith(QStringLiteral("Noname.xml")));
        QCOMPARE(m_window->Model().Phases.size(), std::size_t(1));
        m_window->OpenStartupProject(Example("rack_pulley.xml"));
        QCOMPARE(m_window->ProjectPath(), Example("rack_pulley.xml"));
        QCOMPARE(MenuPaths(), QStringList{Example("rack_pulley.xml")});
    }

    // Well-formed XML that is no project says what it lacks, in the words the
    // command line uses, with the file named as the file dialog names it. A
    // file the window cannot open at all has no reader's reason to add.
    void fileWithoutProjectSaysWhy()
    {
        const QString missing = File(QStringLiteral("missing.xml"));
        // Each case is well-formed XML that the reader turns down for its own reason. The third
        // name has a non-ASCII letter, so that the path in the message can be compared in its full
        // form.
        const struct
        {
            QString Name;
            QByteArray Content;
            QString Reason;
        } cases[] = {
            {QStringLiteral("motor.xml"), "<Drive><MotorParams/></Drive>",
             QStringLiteral("root element is 'Drive', expected 'Parameter'")},
            {QStringLiteral("no-phase.xml"), "<Parameter><Gearbox Ratio=\"2\"/></Parameter>",
             QStringLiteral("no phase (Route)")},
            {QStringLiteral("F\u00F6rderband.xml"), "<Parameter/>",
             QStringLiteral("no phase (Route)")},
        };
        for (const auto& c : cases) {
            const QString path = File(c.Name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.Content);
            file.close();
            m_prompts.Messages.clear();
            Open(path);
            QCOMPARE(m_prompts.Messages, QStringList{Unreadable(path, c.Reason)});
            QVERIFY(!m_window->IsProjectNamed());
        }
        m_prompts.Messages.clear();
        Open(missing);
        // A path that does not exist gives the bare unreadable text, with no file line and no
        // reason added.
        QCOMPARE(m_prompts.Messages, QStringList{Text(IDS_PROJECT_UNREADABLE)});
    }

    void otherVersionIsReported()
    {
        // The legacy file produces two messages, first the old-version notice, then the list of
        // repaired values.
        Open(QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/legacy.xml"));
        // The old file's efficiency of 0 is also replaced, and said so after.
        QCOMPARE(m_prompts.Messages.size(), 2);
        QCOMPARE(m_prompts.Messages[0], Text(IDS_PROJECT_OLD_VERSION));
        QVERIFY(m_prompts.Messages[1].startsWith(Text(IDS_PROJECT_REPAIRED)));
        // The version is raised to kProjectVersion when the file is opened. The project then
        // differs from its file and is marked.
        QCOMPARE(m_window->Model().Calculation.Version, kProjectVersion);
        // Save would write the current version: a change.
        QVERIFY(Marked());
        m_prompts.Messages.clear();
        // The legacy project is marked, so opening the next file asks the save question first; No
        // discards it.
        m_prompts.Answers = {IUserPrompts::AnswerNo};
        Open(Example("conveyor.xml"));
        QVERIFY(m_prompts.Messages.isEmpty());
        QVERIFY(!Marked());
    }

    void signChangeIsSplitOnOpen()
    {
        // 1 m/s to -0.5 m/s in 300 ms over 90 mm.
        CProjectModel model;
        model.Phases.assign(2, CRouteParameter());
        model.Phases[0].MaxSpeed = 1.0f;
        model.Phases[0].MotionTime = 200.0f;
        model.Phases[0].Distance = 100.0f;
        model.Phases[1].PreviousSpeed = 1.0f;
        model.Phases[1].MaxSpeed = -0.5f;
        model.Phases[1].MotionTime = 300.0f;
        model.Phases[1].Distance = 90.0f;
        const QString path = File(QStringLiteral("reversal.xml"));
        // The two phases are written to the file directly, so the reversal is split only when the
        // window opens the file.
        QVERIFY(SaveProject(QFile::encodeName(path).toStdString(), model.FileRecords()));
        Open(path);
        const std::vector<CRouteParameter>& phases = m_window->Model().Phases;
        QCOMPARE(phases.size(), std::size_t(3));
        // Times shared 2 : 1 by the speeds; the move completion that follows
        // the split then derives each half's distance from its speeds.
        QCOMPARE(phases[1].MotionTime, 200.0f);
        QCOMPARE(phases[1].PreviousSpeed, 1.0f);
        QCOMPARE(phases[1].MaxSpeed, 0.0f);
        QCOMPARE(phases[2].MotionTime, 100.0f);
        QCOMPARE(phases[2].PreviousSpeed, 0.0f);
        QCOMPARE(phases[2].MaxSpeed, -0.5f);
        QCOMPARE(m_window->PhaseCount(), 3);
    }

    void saveAsAppendsExtension()
    {
        Open(Example("conveyor.xml"));
        MakeChange();
        // The name is given without an extension; the window adds ".xml" before it writes anything
        // or asks about overwriting.
        m_prompts.SaveName = File(QStringLiteral("named"));
        Command(ID_FILE_SAVE_AS);
        const QString saved = File(QStringLiteral("named.xml"));
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(m_window->ProjectPath(), saved);
        QVERIFY(!Marked());
        QCOMPARE(MenuPaths().value(0), saved);
        QVERIFY(m_prompts.Questions.isEmpty());

        // The completed name exists: the user is asked, and No writes nothing.
        MakeChange();
        // The completed name now exists, so Save As asks whether to overwrite. The answer No must
        // leave the file's bytes and the change marker as they were.
        m_prompts.OverwriteAnswer = false;
        const QByteArray before = ReadAll(saved);
        Command(ID_FILE_SAVE_AS);
        QCOMPARE(m_prompts.Questions.size(), 1);
        QCOMPARE(ReadAll(saved), before);
        QVERIFY(Marked());
    }

    void failedSaveKeepsEverything()
    {
        // The project's own directory goes away while it is open.
        QDir(m_files.path()).mkdir(QStringLiteral("vanishing"));
        const QString own = File(QStringLiteral("vanishing/project.xml"));
        QVERIFY(QFile::copy(Example("conveyor.xml"), own));
        Open(own);
        QVERIFY(QDir(File(QStringLiteral("vanishing"))).removeRecursively());
        MakeChange();
        const QString unwritable = File(QStringLiteral("missing-directory/project.xml"));
        m_prompts.SaveName = unwritable;
        Command(ID_FILE_SAVE_AS);
        QCOMPARE(m_prompts.Errors.size(), 1);
        QVERIFY(m_prompts.Errors[0].contains(unwritable));
        QVERIFY(Marked());
        QVERIFY(!m_window->IsProjectUnchanged());
        QCOMPARE(m_window->ProjectPath(), own);
        QCOMPARE(MenuPaths(), QStringList{own});

        // Save to its own file fails too, and so does the Yes before New,
        // Open and closing: each command stops with the project as it is.
        const float mass = m_window->Model().Conveyor.MassBand;
        // Save into the removed folder fails too: the second error.
        Command(ID_FILE_SAVE);
        QCOMPARE(m_prompts.Errors.size(), 2);
        m_prompts.OpenName = Example("rack_pulley.xml");
        // In each command the Yes to the save question triggers a save, which fails; that adds an
        // error and stops the command. OpenName is set, so a wrongly continued Open would show up
        // as a changed path.
        for (int command : {ID_FILE_NEW, ID_FILE_OPEN}) {
            m_prompts.Answers = {IUserPrompts::AnswerYes};
            Command(command);
        }
        m_prompts.Answers = {IUserPrompts::AnswerYes};
        QVERIFY(!m_window->close());
        // One error each from Save As, Save, New, Open and closing: five in all. Throughout, the
        // model, the path and the marker stay as they were.
        QCOMPARE(m_prompts.Errors.size(), 5);
        QCOMPARE(m_window->Model().Conveyor.MassBand, mass);
        QCOMPARE(m_window->ProjectPath(), own);
        QVERIFY(Marked());
    }

    // The reason of a failed save speaks the window's language, not the
    // system's English.
    void failedSaveGivesItsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<unsigned>("reason");
        QTest::newRow("folder missing")
            << "missing-folder/project.xml" << false << IDS_SAVE_REASON_NO_FOLDER;
        QTest::newRow("a folder of the name") << "taken.xml" << true << IDS_SAVE_REASON_IS_FOLDER;
        // A 304-character file name, longer than the 255 bytes that common file systems allow for
        // a single name, so the save fails without any folder being involved.
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) + QStringLiteral(".xml")
                                       << false << IDS_SAVE_REASON_NAME_TOO_LONG;
    }
    void failedSaveGivesItsReason()
    {
        QFETCH(QString, name);
        QFETCH(bool, folderExists);
        QFETCH(unsigned, reason);
        const QString path = File(name);
        // For this row a folder is created where the file would go, so the save fails because the
        // path names a folder.
        if (folderExists)
            QVERIFY(QDir(m_files.path()).mkpath(name));
        QStringList shown;
        for (int language : {ID_LANGUAGE_FIRST, ID_LANGUAGE_SECOND}) {
            // The expected text is built after the switch, and the two languages' messages must
            // differ, which proves the reason is translated and not the system's own text.
            m_window->ApplyLanguage(language);
            m_prompts.Errors.clear();
            m_prompts.SaveName = path;
            Command(ID_FILE_SAVE_AS);
            QCOMPARE(m_prompts.Errors, QStringList{Text(IDS_SAVE_FAILED) + path +
                                                   Text(IDS_SAVE_FAILED_END) + Text(reason)});
            shown << m_prompts.Errors;
        }
        QVERIFY(shown[0] != shown[1]);
        // The failed save neither created the file nor removed the folder that stood in its place.
        QVERIFY(QFileInfo(path).isDir() == folderExists);
    }

    void newProjectSavesThroughSaveAs()
    {
        MakeChange();
        // Save on an unnamed project opens Save As. An empty name cancels it, and the project
        // stays marked and unnamed.
        m_prompts.SaveName = QString(); // the file dialog is cancelled
        Command(ID_FILE_SAVE);
        QVERIFY(Marked());
        QVERIFY(!m_window->IsProjectNamed());
        m_prompts.SaveName = File(QStringLiteral("fresh.xml"));
        Command(ID_FILE_SAVE);
        QVERIFY(QFileInfo::exists(File(QStringLiteral("fresh.xml"))));
        QVERIFY(!Marked());
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes") << int(IUserPrompts::AnswerYes) << true << true;
        QTest::newRow("No") << int(IUserPrompts::AnswerNo) << true << false;
        QTest::newRow("Cancel") << int(IUserPrompts::AnswerCancel) << false << false;
    }

    // Each row answers the save question once and checks whether the window closed and whether the
    // project was written to the scripted name.
    void closeQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        const QString path = File(QStringLiteral("close.xml"));
        QFile::remove(path);
        MakeChange();
        m_window->ApplyLanguage(ID_LANGUAGE_FIRST);
        // The window's language is English, but "German" is written into the settings behind its
        // back. Only a close that goes ahead writes the settings again, so the stored value shows
        // whether any were written.
        CAppSettings::Write(QStringLiteral("Sprachen"), QStringLiteral("German"));
        m_prompts.Answers = {IUserPrompts::EAnswer(answer)};
        m_prompts.SaveName = path;
        QCOMPARE(m_window->close(), closed);
        QCOMPARE(m_window->isVisible(), !closed);
        QCOMPARE(QFileInfo::exists(path), saved);
        // A cancelled close writes no settings.
        QCOMPARE(CAppSettings::Read(QStringLiteral("Sprachen")),
                 closed ? QStringLiteral("English") : QStringLiteral("German"));
    }

    // Edits that once went without a question: each marks the project and
    // makes closing ask. The file is a copy with a belt stage, so that the
    // pulley's inputs are there to edit.
    void editsAskBeforeClosing_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("brake") << int(IDC_BRAKE);
        QTest::newRow("pulley input method") << int(IDC_INPUT_TEETH1);
        QTest::newRow("centre distance") << int(IDC_PULLEY_SPACING);
        QTest::newRow("wheel diameter") << int(IDC_WHEEL1_DIAMETER);
    }

    // Each row opens a copy of the rack example, saves it to get an unmarked starting point, makes
    // one edit, and checks that closing asks. It then checks that saving writes the edit and makes
    // closing silent again.
    void editsAskBeforeClosing()
    {
        QFETCH(int, edit);
        const QString path = File(QStringLiteral("edited.xml"));
        QFile::remove(path);
        QVERIFY(QFile::copy(Example("rack_pulley.xml"), path));
        Open(path);
        QVERIFY(!Marked());
        auto* motors = FindControlAs<QComboBox>(m_window.get(), IDC_MOTOR_LIST);
        auto* brake = FindControlAs<QCheckBox>(m_window.get(), IDC_BRAKE);
        // Motors are selected in turn until the brake box becomes enabled; the loop ends at the
        // first motor with a brake variant, and that choice is saved as part of the starting
        // point.
        if (edit == IDC_BRAKE) {
            // A motor with a brake variant, saved as the file's state.
            for (int i = 0; i < motors->count() && !brake->isEnabled(); ++i)
                motors->setCurrentIndex(i);
            QVERIFY(brake->isEnabled());
        }
        // The wheel's diameter is an input once the first wheel's teeth are
        // not: the stage goes over to diameters.
        if (edit == IDC_WHEEL1_DIAMETER)
            FindControlAs<QCheckBox>(m_window.get(), IDC_INPUT_TEETH1)->click();
        // Saving here makes the brake or diameter setting part of the file, so the only change
        // afterwards is the edit under test.
        Command(ID_FILE_SAVE);
        QVERIFY(!Marked());

        // A number field gets its value plus 7, committed with Return. Controls that are not
        // number fields, such as the check boxes, are clicked instead.
        if (auto* field = FindControlAs<CEditNegativeNumbers>(m_window.get(), edit)) {
            QVERIFY(field->isEnabled());
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            QTest::keyClicks(field, QString::number(field->text().toDouble() + 7.0));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            auto* box = FindControlAs<QAbstractButton>(m_window.get(), edit);
            QVERIFY(box->isEnabled());
            box->click();
        }
        QVERIFY(Marked());
        // Cancel keeps the window open; the single question asked proves that the edit was counted
        // as a change.
        m_prompts.Answers = {IUserPrompts::AnswerCancel};
        QVERIFY(!m_window->close());
        QCOMPARE(m_prompts.Questions, QStringList{Text(IDS_SAVE_CHANGES)});

        // Saved, the file holds the edit and the project is unchanged again.
        const QByteArray before = ReadAll(path);
        Command(ID_FILE_SAVE);
        QVERIFY(ReadAll(path) != before);
        QVERIFY(!Marked());
        m_prompts.Questions.clear();
        QVERIFY(m_window->close());
        QVERIFY(m_prompts.Questions.isEmpty());
    }

    // What leaves the project as its file has it marks nothing and asks
    // nothing on closing, in a new project as in an opened one.
    void untouchedStaysUnchanged_data()
    {
        QTest::addColumn<QString>("file"); // "" a new project
        QTest::addColumn<int>("action");
        const QString rack = Example("rack_pulley.xml");
        const QString screw = Example("ballscrew_vertical.xml");
        // A new project and an opened file each go through English, German and a switch there and
        // back; none of these may mark the project.
        for (const QString& file : {QString(), rack}) {
            const QString name =
                file.isEmpty() ? QStringLiteral("new, ") : QStringLiteral("file, ");
            QTest::newRow(qPrintable(name + "English")) << file << int(ID_LANGUAGE_FIRST);
            QTest::newRow(qPrintable(name + "German")) << file << int(ID_LANGUAGE_SECOND);
            QTest::newRow(qPrintable(name + "there and back"))
                << file << int(kLanguageThereAndBack);
        }
        QTest::newRow("New after a file") << rack << int(ID_FILE_NEW);
        // The density dialogs are opened and cancelled; a cancelled dialog must leave the project
        // as its file has it.
        QTest::newRow("wheel density, Cancel") << rack << int(IDC_WHEEL1_CHANGE_DENSITY);
        QTest::newRow("screw density, Cancel") << screw << int(IDC_SCREW_CHANGE_DENSITY);
    }

    // After the action the project must be unmarked, and closing must succeed without any question
    // being asked.
    void untouchedStaysUnchanged()
    {
        QFETCH(QString, file);
        QFETCH(int, action);
        if (!file.isEmpty())
            Open(file);
        QVERIFY(!Marked());
        switch (action) {
        case kLanguageThereAndBack:
            Command(ID_LANGUAGE_FIRST);
            Command(ID_LANGUAGE_SECOND);
            break;
        case ID_LANGUAGE_FIRST:
        case ID_LANGUAGE_SECOND:
        case ID_FILE_NEW:
            Command(action);
            break;
        default: {
            // The file is a ball screw's, so the page is in front already.
            QCOMPARE(m_window->TabControl()->currentIndex(),
                     action == IDC_SCREW_CHANGE_DENSITY ? 2 : 1);
            // The screw's density button sits on the third page, while the wheel's is found from
            // the window itself.
            QWidget* host = action == IDC_SCREW_CHANGE_DENSITY
                                ? static_cast<QWidget*>(m_window->Page(2))
                                : m_window.get();
            auto* button = FindControlAs<QPushButton>(host, action);
            QVERIFY(button);
            bool shown = false;
            // The handler is queued before the click, because the click blocks in the dialog's
            // event loop until it is closed.
            WhenShown<QDialog>([&shown](QDialog* dialog) {
                shown = true;
                FindControlAs<QPushButton>(dialog, IDCANCEL)->click();
            });
            button->click();
            QVERIFY(shown);
            break;
        }
        }
        // Pending events are processed first, so that any change the action queued would show in
        // the title before it is checked.
        QCoreApplication::processEvents();
        QVERIFY(!Marked());
        QVERIFY(m_window->close());
        QVERIFY(m_prompts.Questions.isEmpty());
    }

    // Opening a project disables fields of the one before, the focused one
    // among them; the focus moves on and the window goes on working, from
    // whichever field it was in.
    void openMovesFocusOn_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QStringList files{Example("rack_pulley.xml"), Example("conveyor.xml"),
                                Example("ballscrew_vertical.xml")};
        // Every ordered pair of two different examples: six rows.
        for (const QString& before : files)
            for (const QString& after : files)
                if (before != after)
                    QTest::newRow(qPrintable(QFileInfo(before).baseName() + " to " +
                                             QFileInfo(after).baseName()))
                        << before << after;
    }

    // For each field that is enabled and visible in the first project, the test reopens that
    // project, puts the focus in the field and opens the second project. The window must go on and
    // reach the new path.
    void openMovesFocusOn()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Open(before);
        QList<CEditNegativeNumbers*> fields;
        for (CEditNegativeNumbers* field : m_window->findChildren<CEditNegativeNumbers*>())
            if (field->isEnabled() && field->isVisible())
                fields.append(field);
        QVERIFY(!fields.isEmpty());
        for (CEditNegativeNumbers* field : fields) {
            Open(before);
            // A field found in the first pass may be disabled or hidden after reopening; such a
            // field is skipped.
            if (!field->isEnabled() || !field->isVisible())
                continue;
            field->setFocus(Qt::OtherFocusReason);
            Open(after);
            QCOMPARE(m_window->ProjectPath(), after);
        }
    }

    // The values opening replaced are listed in one message, in the words of
    // the command line's warnings, and the project counts as changed.
    void repairsAreListed()
    {
        const QString file = QStringLiteral(TORVANA_TEST_DATA_DIR "/cli/bad_values.xml");
        Open(file);
        QCOMPARE(m_window->ProjectPath(), file);
        QVERIFY(Marked());
        const QString heading = Text(IDS_PROJECT_REPAIRED);
        // Only messages starting with the repair heading are collected, so any other notice is
        // left out, and exactly one repair message is expected.
        QStringList repairMessages;
        for (const QString& message : m_prompts.Messages)
            if (message.startsWith(heading))
                repairMessages << message;
        QCOMPARE(repairMessages.size(), 1);

        QProcess cli;
        // The command line evaluates the same file. Its warnings, without their prefix, must equal
        // the repair message's lines after the heading, in the same order.
        cli.start(QStringLiteral(TORVANA_CLI_PATH),
                  {QStringLiteral("evaluate"), file, QStringLiteral("--config"),
                   QStringLiteral(TORVANA_CONFIG_DIR)});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QStringList warnings;
        const QString prefix = QStringLiteral("torvana-cli: warning: ");
        for (const QString& line : QString::fromUtf8(cli.readAllStandardError()).split('\n'))
            if (line.startsWith(prefix))
                warnings << line.mid(prefix.size());
        // The motor, a friction coefficient out of range and a number in
        // another form are among them.
        QVERIFY(warnings.size() >= 3);
        QCOMPARE(repairMessages[0].split(QLatin1Char('\n')), QStringList{heading} + warnings);

        // A file that needs no repair says nothing of the kind.
        m_prompts.Messages.clear();
        // The repaired project is marked, so the next Open first asks the save question; No
        // discards it.
        m_prompts.Answers = {IUserPrompts::AnswerNo};
        Open(Example("conveyor.xml"));
        QVERIFY(m_prompts.Messages.isEmpty());
        QVERIFY(!Marked());
    }

    void commentMarksChange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("marked");
        // An empty text means the dialog is closed with OK untouched, so nothing is marked.
        QTest::newRow("unchanged, saved") << QString() << true << false;
        QTest::newRow("changed, saved") << QStringLiteral("line one\nline two") << true << true;
        QTest::newRow("changed, cancelled") << QStringLiteral("other") << false << false;
    }

    void commentMarksChange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(bool, marked);
        Open(Example("conveyor.xml"));
        const std::string before = m_window->Model().Calculation.Comment;
        // Each line is typed with Return between the lines; the dialog must still be visible
        // afterwards, since Return adds a line and does not press OK.
        WhenShown<CDlgComment>([typed, save](CDlgComment* dialog) {
            auto* text = FindControlAs<QPlainTextEdit>(dialog, IDC_COMMENT);
            if (!typed.isEmpty()) {
                text->selectAll();
                // Enter makes a new line and closes nothing.
                const QStringList lines = typed.split(QLatin1Char('\n'));
                for (int i = 0; i < lines.size(); ++i) {
                    if (i > 0)
                        QTest::keyClick(text, Qt::Key_Return);
                    QTest::keyClicks(text, lines[i]);
                }
                QVERIFY(dialog->isVisible());
            }
            FindControlAs<QPushButton>(dialog, save ? IDOK : IDCANCEL)->click();
        });
        Command(ID_FILE_COMMENT);
        QCOMPARE(Marked(), marked);
        // The comment changes only when text was typed and OK was pressed; otherwise it stays as
        // the file had it.
        QCOMPARE(m_window->Model().Calculation.Comment,
                 save && !typed.isEmpty() ? typed.toStdString() : before);
    }

    void defaultVariables_data()
    {
        QTest::addColumn<QString>("efficiency"); // stored before opening
        QTest::addColumn<QString>("friction");
        QTest::addColumn<QString>("storedEfficiency"); // stored after opening
        QTest::addColumn<QString>("storedFriction");
        QTest::addColumn<QString>("shownEfficiency");
        QTest::addColumn<QString>("shownFriction");
        // An efficiency of 150 is out of range: the store gets "90.00" and the field shows 90,
        // while the friction of 0.3 is kept.
        QTest::newRow("efficiency 150") << "150"
                                        << "0.3"
                                        << "90.00"
                                        << "0.3"
                                        << "90"
                                        << "0.3";
        QTest::newRow("friction 0 stays") << "80"
                                          << "0"
                                          << "80"
                                          << "0"
                                          << "80"
                                          << "0";
        // An empty or non-numeric friction is replaced by 0.30 in the store; a friction of 0 is
        // kept as it is.
        QTest::newRow("friction empty") << "80"
                                        << ""
                                        << "80"
                                        << "0.30"
                                        << "80"
                                        << "0.3";
        QTest::newRow("friction a letter") << "80"
                                           << "x1"
                                           << "80"
                                           << "0.30"
                                           << "80"
                                           << "0.3";
        // An efficiency of 0 is replaced just as 150 is, giving 90.00 in the store.
        QTest::newRow("efficiency 0") << "0"
                                      << "0.5"
                                      << "90.00"
                                      << "0.5"
                                      << "90"
                                      << "0.5";
    }

    void defaultVariables()
    {
        QFETCH(QString, efficiency);
        QFETCH(QString, friction);
        QFETCH(QString, storedEfficiency);
        QFETCH(QString, storedFriction);
        QFETCH(QString, shownEfficiency);
        QFETCH(QString, shownFriction);
        CMapSettings settings;
        settings.Values["Default Efficiency"] = efficiency.toStdString();
        settings.Values["Default Friction Coefficient"] = friction.toStdString();
        // The stored values are checked and repaired when the dialog is built, before it is ever
        // shown.
        CDlgDefaultVariables dialog(CCalculationParameter(), settings);
        QCOMPARE(QString::fromStdString(settings.Values["Default Efficiency"]), storedEfficiency);
        QCOMPARE(QString::fromStdString(settings.Values["Default Friction Coefficient"]),
                 storedFriction);
        QCOMPARE(Test::WithPoint(FindControlAs<QLineEdit>(&dialog, IDC_DEFAULT_EFFICIENCY)->text()),
                 shownEfficiency);
        QCOMPARE(Test::WithPoint(FindControlAs<QLineEdit>(&dialog, IDC_DEFAULT_FRICTION)->text()),
                 shownFriction);
        QVERIFY(FindControlAs<QPushButton>(&dialog, IDOK)->isEnabled());
    }

    void defaultVariablesChecks()
    {
        CMapSettings settings;
        settings.Values["Default Efficiency"] = "85";
        settings.Values["Default Friction Coefficient"] = "0.2";
        CDlgDefaultVariables dialog(CCalculationParameter(), settings);
        dialog.show();
        auto* ok = FindControlAs<QPushButton>(&dialog, IDOK);
        auto commit = [&](int id, const char* text) {
            auto* edit = FindControlAs<CEditNegativeNumbers>(&dialog, id);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(text));
            QTest::keyClick(edit, Qt::Key_Return);
            QVERIFY(dialog.isVisible()); // Enter never presses OK
        };
        const struct
        {
            int Id;
            const char* Typed;
            bool OkEnabled;
            const char* Shown;
        } steps[] = {
            {IDC_DEFAULT_EFFICIENCY, "0", false, "0"},
            {IDC_DEFAULT_EFFICIENCY, "100", true, "100"},
            {IDC_DEFAULT_EFFICIENCY, "101", false, "101"},
            {IDC_DEFAULT_EFFICIENCY, "95", true, "95"},
            {IDC_DEFAULT_FRICTION, "1,5", false, "1.5"},
            {IDC_DEFAULT_FRICTION, "0,25", true, "0.25"},
        };
        for (const auto& step : steps) {
            commit(step.Id, step.Typed);
            QCOMPARE(ok->isEnabled(), step.OkEnabled);
            QCOMPARE(Test::WithPoint(FindControlAs<QLineEdit>(&dialog, step.Id)->text()),
                     QString::fromLatin1(step.Shown));
        }
        // Set defaults, then Cancel: store and values as at opening.
        FindControlAs<QPushButton>(&dialog, IDC_SET_DEFAULTS)->click();
        // Set defaults changes only the dialog's values; the following reject restores 85 and 0.2
        // and leaves the store untouched.
        QCOMPARE(dialog.Calculation().DefaultEfficiency, 90.0f);
        dialog.reject();
        QCOMPARE(dialog.Calculation().DefaultEfficiency, 85.0f);
        QCOMPARE(dialog.Calculation().DefaultFrictionCoeff, 0.2f);
        QCOMPARE(settings.Values["Default Efficiency"], std::string("85"));
        QCOMPARE(settings.Values["Default Friction Coefficient"], std::string("0.2"));

        // OK stores three decimals.
        CDlgDefaultVariables second(CCalculationParameter(), settings);
        second.show();
        FindControlAs<QPushButton>(&second, IDC_SET_DEFAULTS)->click();
        FindControlAs<QPushButton>(&second, IDOK)->click();
        QCOMPARE(second.result(), int(QDialog::Accepted));
        // Set defaults followed by OK writes both values with three decimals: 90 becomes "90.000"
        // and 0.3 becomes "0.300".
        QCOMPARE(settings.Values["Default Efficiency"], std::string("90.000"));
        QCOMPARE(settings.Values["Default Friction Coefficient"], std::string("0.300"));
    }

    void defaultVariablesInTheWindow()
    {
        WhenShown<CDlgDefaultVariables>([](CDlgDefaultVariables* dialog) {
            auto* edit = FindControlAs<CEditNegativeNumbers>(dialog, IDC_DEFAULT_EFFICIENCY);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("80"));
            QTest::keyClick(edit, Qt::Key_Return);
            FindControlAs<QPushButton>(dialog, IDOK)->click();
        });
        // Opened through the menu, the dialog's OK updates the model and also the application's
        // own settings.
        Command(ID_FILE_DEFAULT_VARIABLES);
        QCOMPARE(m_window->Model().Calculation.DefaultEfficiency, 80.0f);
        QCOMPARE(CAppSettings::Read(QStringLiteral("Default Efficiency")),
                 QStringLiteral("80.000"));
    }

    // The standard keys of the file commands, pressed as a user presses them.
    void fileCommandKeys()
    {
        m_window->activateWindow();
        // Key presses reach the window's shortcuts only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(m_window->MenuAction(ID_FILE_OPEN)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(m_window->MenuAction(ID_FILE_SAVE)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(m_window->MenuAction(ID_FILE_SAVE_AS)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")));

        // Save on a project without a file of its own asks for a name first.
        const QString first = File(QStringLiteral("keys.xml"));
        m_prompts.SaveName = first;
        // Ctrl+S on the unnamed project behaves like Save As, so the scripted name becomes the
        // project's path.
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFile::exists(first));
        QCOMPARE(m_window->ProjectPath(), first);

        const QString second = File(QStringLiteral("keys-copy.xml"));
        m_prompts.SaveName = second;
        // Ctrl+Shift+S writes a copy with the same bytes and makes the copy the project's path.
        QTest::keyClick(m_window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ReadAll(second), ReadAll(first));
        QCOMPARE(m_window->ProjectPath(), second);

        m_prompts.OpenName = Example("conveyor.xml");
        QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_window->ProjectPath(), Example("conveyor.xml"));
        QCOMPARE(m_prompts.Errors, QStringList());
    }

    // The about box only informs: it is closed with OK, and has no Cancel.
    void aboutClosesWithOk()
    {
        bool shown = false;
        WhenShown<CAboutDlg>([&](CAboutDlg* about) {
            shown = true;
            QVERIFY(!FindControl(about, IDCANCEL));
            auto* ok = FindControlAs<QPushButton>(about, IDOK);
            QVERIFY(ok);
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QVERIFY(ok->isDefault());
            // Return must trigger the default OK button, which accepts the dialog and closes it;
            // after the command no modal dialog is left.
            QTest::keyClick(about, Qt::Key_Return);
            QCOMPARE(about->result(), int(QDialog::Accepted));
        });
        Command(ID_HELP_ABOUT);
        QVERIFY(shown);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Each command opens its HTML page, also where compiled help lies beside
    // it: few desktops can show that.
    void helpAndHistory_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("page");
        QTest::newRow("help en") << ID_HELP_ENGLISH << "VORTA_Torvana_EN";
        QTest::newRow("help de") << ID_HELP_GERMAN << "VORTA_Torvana_DE";
        QTest::newRow("changes en")
            << ID_HELP_CHANGES_ENGLISH << "Changes_VORTA_Torvana_01_00_043_EN";
        QTest::newRow("changes de")
            << ID_HELP_CHANGES_GERMAN << "Changes_VORTA_Torvana_01_00_043_DE";
    }
    void helpAndHistory()
    {
        QFETCH(int, command);
        QFETCH(QString, page);
        // The page name is joined to the help folder. The same base with ".html" added is the only
        // URL that may be opened.
        const QString base = QDir::cleanPath(CTorvanaApp::HelpDirectory() + page);
        QFile chm(base + QStringLiteral(".chm"));
        // An empty compiled help file is created when none is there, and removed afterwards only
        // if the test made it. The HTML page must still be chosen when the .chm is present.
        const bool madeChm = !chm.exists();
        if (madeChm)
            QVERIFY(chm.open(QIODevice::WriteOnly));
        Command(command);
        if (madeChm)
            chm.remove();
        QCOMPARE(m_prompts.Errors, QStringList());
        QCOMPARE(m_prompts.Opened,
                 QList<QUrl>{QUrl::fromLocalFile(base + QStringLiteral(".html"))});
    }

    // With no program to show the page, the message says where it lies, in
    // the window's language.
    void helpWithoutViewer()
    {
        m_prompts.DesktopOpens = false;
        const QString page =
            QDir::cleanPath(CTorvanaApp::HelpDirectory() + QStringLiteral("VORTA_Torvana_DE.html"));
        QStringList shown;
        for (int language : {ID_LANGUAGE_FIRST, ID_LANGUAGE_SECOND}) {
            m_window->ApplyLanguage(language);
            m_prompts.Errors.clear();
            // The path in the message is the German help page's, using the platform's separators
            // after a blank line, and the wording must change with the language.
            Command(ID_HELP_GERMAN);
            QCOMPARE(m_prompts.Errors,
                     QStringList{Text(IDS_HELP_NO_VIEWER) + QStringLiteral("\n\n") +
                                 QDir::toNativeSeparators(page)});
            shown << m_prompts.Errors;
        }
        QVERIFY(shown[0] != shown[1]);
    }

    void missingHistory()
    {
        // A history that is not there: the message names the file.
        const QString base = QDir::cleanPath(CTorvanaApp::HelpDirectory() +
                                             QStringLiteral("Changes_VORTA_Torvana_01_00_043_DE"));
        QStringList moved;
        // Both files are moved aside, and only those that really moved are put back.
        for (const char* suffix : {".html", ".chm"}) {
            const QString file = base + QLatin1String(suffix);
            if (QFile::rename(file, file + QStringLiteral(".away")))
                moved << file;
        }
        Command(ID_HELP_CHANGES_GERMAN);
        // They are put back before the comparison, because a failing QCOMPARE returns at once and
        // would leave them renamed.
        for (const QString& file : moved)
            QFile::rename(file + QStringLiteral(".away"), file);
        QCOMPARE(m_prompts.Errors,
                 QStringList{Text(IDS_HISTORY_NOT_FOUND) + base + QStringLiteral(".html") +
                             Text(IDS_HISTORY_NOT_FOUND_END)});
    }

    // The window's Open and Save write what the command line's convert
    // writes for the same file, byte for byte.
    void saveMatchesConvert_data()
    {
        QTest::addColumn<QString>("file");
        // One row for each XML file in the examples folder.
        for (const QString& name : QDir(QStringLiteral(TORVANA_EXAMPLES_DIR))
                                       .entryList({QStringLiteral("*.xml")}, QDir::Files))
            QTest::newRow(qPrintable(name)) << Example(qPrintable(name));
    }

    void saveMatchesConvert()
    {
        QFETCH(QString, file);
        Open(file);
        const QString saved = File(QStringLiteral("window-") + QFileInfo(file).fileName());
        const QString converted = File(QStringLiteral("cli-") + QFileInfo(file).fileName());
        m_prompts.SaveName = saved;
        Command(ID_FILE_SAVE_AS);
        QVERIFY(m_prompts.Errors.isEmpty());

        QProcess cli;
        cli.start(QStringLiteral(TORVANA_CLI_PATH),
                  {QStringLiteral("convert"), file, converted, QStringLiteral("--config"),
                   QStringLiteral(TORVANA_CONFIG_DIR)});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray window = ReadAll(saved);
        QVERIFY(!window.isEmpty());
        const QList<QByteArray> ours = window.split('\n');
        const QList<QByteArray> theirs = ReadAll(converted).split('\n');
        // Comparing line by line first reports the first line that differs; the whole comparison
        // afterwards also catches a difference in the number of lines.
        for (int i = 0; i < std::min(ours.size(), theirs.size()); ++i)
            QVERIFY2(ours[i] == theirs[i], (ours[i] + " | " + theirs[i]).constData());
        QCOMPARE(window, ReadAll(converted));
        // The marker said whether Save would rewrite the file.
        Open(file);
        QCOMPARE(Marked(), ReadAll(file) != window);
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
