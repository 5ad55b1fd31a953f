// The cycle grid with its in-place editor, the cycle dialog and the trapezoid
// dialog, driven through their widgets with the shipped language files.

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/Messages.h"
#include "controls/MyChartCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "dialogs/DlgTrapez.h"
#include "localisation/StringManager.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

// A parent that records the grid's requests and may refuse edits.
class CRequestHost : public QWidget
{
public:
    struct SRecord
    {
        int Code;
        int Row;
        int Column;
    };
    std::vector<SRecord> Requests;
    bool RefuseEdits = false;
    CListCtrlEditType* Grid = nullptr;

    CRequestHost()
    {
        auto* layout = new QVBoxLayout(this);
        Grid = new CListCtrlEditType(this);
        layout->addWidget(Grid);
        const int types[] = {GridEditAny, GridEditPositive, GridEditSigned, GridEditAny};
        for (int column = 0; column < 4; ++column) {
            Grid->InsertColumn(QStringLiteral("C%1").arg(column), column == 3 ? 0 : 80);
            Grid->SetColumnEditType(column, types[column]);
        }
        Grid->SetDeleteRequests(true);
        Grid->SetInsertThroughParent(false);
        for (int row = 0; row < 2; ++row) {
            CItemInfo info(4);
            for (int column = 0; column < 4; ++column)
                info.SetItemText(column, QString());
            Grid->AddRow(info);
        }
        Grid->SelectRow(0);
        resize(400, 200);
    }

    int Count(int code) const
    {
        return int(std::count_if(Requests.begin(), Requests.end(),
                                 [code](const SRecord& r) { return r.Code == code; }));
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != WM_GRID_REQUEST)
            return QWidget::event(event);
        auto* message = static_cast<CTorvanaMessage*>(event);
        auto* request = reinterpret_cast<SGridRequest*>(message->LParam());
        Requests.push_back({int(message->WParam()), request->Row, request->Column});
        if (message->WParam() == GridRequestBeginEdit && RefuseEdits)
            request->Allow = 0;
        return true;
    }
};

// Answers every message box that appears with the given button and counts them.
class CMessageBoxAnswerer
{
public:
    explicit CMessageBoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts << box->text();
                box->button(m_answer)->click();
            }
        });
        m_timer.start(5);
    }
    QStringList Texts;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// Types text character by character, also characters outside ASCII.
void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        const int key = c.unicode() < 128 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), QString(c), Qt::NoModifier);
    }
}

CRouteParameter Phase(float distance, float time, float speed, float previous = 0,
                      float acceleration = 0)
{
    CRouteParameter p;
    p.Acceleration = acceleration;
    p.AccelerationTime = acceleration != 0 ? time : 0;
    p.Distance = distance;
    p.MotionTime = time;
    p.MaxSpeed = speed;
    p.PreviousSpeed = previous;
    return p;
}

// Types into cell (row, column) of the grid and finishes with key.
void TypeIntoCell(CListCtrlEditType* grid, int row, int column, const QString& text,
                  Qt::Key key = Qt::Key_Return)
{
    grid->SelectRow(row);
    grid->SetCurrentColumn(column);
    grid->setFocus(Qt::OtherFocusReason);
    QVERIFY(grid->EditCell(row, column));
    CListEditCtrl* editor = grid->GetEditor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
    QCoreApplication::processEvents();
}

// Types text as keys into whatever has the focus, as a user's keyboard does:
// the first digit opens the cell's editor, which takes the rest.
void TypeIntoFocus(const QString& text)
{
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(QChar(c).toUpper().unicode()), QString(c),
                            Qt::NoModifier);
    }
}

void KeyIntoFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
    QCoreApplication::processEvents();
}

void ClickCell(CListCtrlEditType* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QVERIFY(cell.isValid());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The cycle dialog over records of its own, with a report that counts its runs.
struct SCycleFixture
{
    CCalculationParameter Calculation;
    CPhaseList Phases;
    std::size_t PhaseIndex = 0;
    bool ForcedChange = false;
    int Reports = 0;
    std::unique_ptr<CDlgEffTorqueOverCycle> Dialog;

    explicit SCycleFixture(CPhaseList phases) : Phases(std::move(phases)) {}

    void Open()
    {
        Dialog = std::make_unique<CDlgEffTorqueOverCycle>(SCycleDialogContext{
            Calculation, Phases, PhaseIndex, ForcedChange, [this] { ++Reports; },
            [this](int id) {
                return id == IDC_EFFECTIVE_TORQUE ? std::to_string(Reports) : std::string("r");
            }});
        Dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(Dialog.get()));
        // Keys go to the focus, which a window manager gives only to the
        // active window, and on a busy machine only a while after showing it.
        Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog.get()));
    }
    CListCtrlEditType* Grid() const { return Dialog->GetGrid(); }
    QString Cell(int row, int column) const { return Grid()->GetItemText(row, column); }
};

#define ASSERT_PHASES(fixture, count)                                                              \
    QCOMPARE((fixture).Phases.size(), std::size_t(count));                                         \
    QCOMPARE((fixture).Grid()->GetItemCount(), int(count))

} // namespace

class MotionDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(IStringManager::Instance()->Load(TORVANA_CONFIG_DIR "/Sprachen"));
        IStringManager::Instance()->SetCurrentLanguage("English");
        CWindowTextService::Instance().SetLanguage("English");
    }

    // The editor shows what was typed, as typed; Enter takes only one whole
    // number the column takes and keeps anything else, marked with the reason.
    void editorTyping_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Column 0 has no edit type, 1 is type 1 (no minus), 2 is type 2.
        QTest::newRow("leading minus, type 2") << 2 << "-5" << true;
        QTest::newRow("minus after a digit, type 2") << 2 << "5-" << false;
        QTest::newRow("second minus, type 2") << 2 << "--5" << false;
        QTest::newRow("any minus, type 1") << 1 << "-5" << false;
        QTest::newRow("minus zero, type 1") << 1 << "-0" << true;
        QTest::newRow("plus sign") << 1 << "+3" << true;
        QTest::newRow("minus anywhere, no type") << 0 << "5-5-" << false;
        QTest::newRow("comma after point") << 1 << "1.2,3" << false;
        QTest::newRow("two commas") << 1 << "1,2,3" << false;
        QTest::newRow("second point") << 1 << "1..2" << false;
        QTest::newRow("exponent") << 1 << "1e39" << false;
        QTest::newRow("letters") << 0 << "1a2Z" << false;
        QTest::newRow("umlaut and sharp s") << 0 << QString::fromUtf8("1ä2ß") << false;
        QTest::newRow("symbols") << 0 << QString::fromUtf8("1+2*3€µ°4") << false;
        QTest::newRow("space") << 0 << "1 2" << false;
        QTest::newRow("thousands group") << 0 << "1,200" << false;
        QTest::newRow("digits") << 1 << "0123456789" << true;
        QTest::newRow("decimal comma") << 1 << "12,5" << true;
    }
    void editorTyping()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        host.Grid->SetItemText(0, column, QStringLiteral("700"));
        QVERIFY(host.Grid->EditCell(0, column));
        CListEditCtrl* editor = host.Grid->GetEditor();
        editor->selectAll();
        TypeText(editor, typed);
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        if (taken) {
            QVERIFY(!host.Grid->GetEditor());
            QCOMPARE(host.Grid->GetItemText(0, column), typed);
            QCOMPARE(host.Count(GridRequestCommitted), 1);
        } else {
            QCOMPARE(host.Grid->GetEditor(), editor);
            QVERIFY(IsMarkedInvalid(*editor));
            QCOMPARE(editor->toolTip(),
                     CListEditCtrl::RefusalText(typed, host.Grid->GetColumnEditType(column)));
            QCOMPARE(host.Count(GridRequestCommitted), 0);
            QCOMPARE(host.Grid->GetItemText(0, column), QStringLiteral("700"));
        }
    }

    // A paste into the editor is text like any other: shown whole, judged on
    // commit.
    void editorPaste_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        QTest::newRow("space between digits") << 1 << "1 2" << false;
        QTest::newRow("one comma") << 1 << "12,5" << true;
        QTest::newRow("leading minus, type 2") << 2 << "-3.5" << true;
        QTest::newRow("minus, type 1") << 1 << "-3" << false;
        QTest::newRow("trailing minus, type 2") << 2 << "3-" << false;
    }
    void editorPaste()
    {
        QFETCH(int, column);
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QApplication::clipboard()->setText(pasted);
        QVERIFY(host.Grid->EditCell(0, column));
        CListEditCtrl* editor = host.Grid->GetEditor();
        QTest::keySequence(editor, QKeySequence::Paste);
        QCOMPARE(editor->text(), pasted);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(host.Count(GridRequestCommitted), taken ? 1 : 0);
    }

    // Typing "-5" over a cell that shows 700 is -5, refused in a column
    // without direction; never 700 with a digit appended.
    void editorFirstKeyReplacesTheCell()
    {
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        host.Grid->setFocus(Qt::OtherFocusReason);
        host.Grid->SetItemText(0, 1, QStringLiteral("700.000"));
        host.Grid->SetCurrentColumn(1);
        host.Grid->SelectRow(0);
        TypeIntoFocus(QStringLiteral("-5"));
        QVERIFY(host.Grid->GetEditor());
        QCOMPARE(host.Grid->GetEditor()->text(), QStringLiteral("-5"));
        KeyIntoFocus(Qt::Key_Return);
        QVERIFY(host.Grid->GetEditor());
        QCOMPARE(host.Grid->GetItemText(0, 1), QStringLiteral("700.000"));
    }

    // Leaving the editor by a click elsewhere commits what the cell takes and
    // refuses the rest: the cell keeps its text, red, the reason its tooltip.
    void editorFocusLossCommitsOrRefuses()
    {
        CRequestHost host;
        auto* elsewhere = new QLineEdit(&host);
        host.layout()->addWidget(elsewhere);
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        host.Grid->SetItemText(0, 1, QStringLiteral("4"));
        QVERIFY(host.Grid->EditCell(0, 1));
        host.Grid->GetEditor()->selectAll();
        QTest::keyClicks(host.Grid->GetEditor(), QStringLiteral("1e39"));
        elsewhere->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(!host.Grid->GetEditor());
        QCOMPARE(host.Grid->GetItemText(0, 1), QStringLiteral("4"));
        QCOMPARE(host.Count(GridRequestCommitted), 0);
        QCOMPARE(host.Grid->RefusedCell(), QPoint(1, 0));
        const QModelIndex cell = host.Grid->model()->index(0, 1);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), NumberFormText(false));
        QVERIFY(cell.data(Qt::BackgroundRole).isValid());

        // A number the cell takes is committed the same way, and the mark goes.
        QVERIFY(host.Grid->EditCell(0, 1));
        QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
        host.Grid->GetEditor()->selectAll();
        QTest::keyClicks(host.Grid->GetEditor(), QStringLiteral("8,25"));
        elsewhere->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(host.Grid->GetItemText(0, 1), QStringLiteral("8,25"));
        QCOMPARE(host.Count(GridRequestCommitted), 1);
        QCOMPARE(host.Grid->RefusedCell(), QPoint(-1, -1));
    }

    // As in a spreadsheet: Enter takes the entry and goes down, Tab and
    // Shift+Tab to the next and previous editable cell, row after row.
    void editorEnterAndTabMove()
    {
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        CListCtrlEditType* grid = host.Grid;
        grid->setFocus(Qt::OtherFocusReason);
        grid->SelectRow(0);
        grid->SetCurrentColumn(0);
        TypeIntoFocus(QStringLiteral("1"));
        KeyIntoFocus(Qt::Key_Tab);
        QCOMPARE(grid->GetItemText(0, 0), QStringLiteral("1"));
        QCOMPARE(grid->GetCurrentColumn(), 1);
        TypeIntoFocus(QStringLiteral("2"));
        KeyIntoFocus(Qt::Key_Tab);
        TypeIntoFocus(QStringLiteral("3"));
        // Past the last visible column (3 is hidden): the first of the next row.
        KeyIntoFocus(Qt::Key_Tab);
        QCOMPARE(grid->GetItemText(0, 1), QStringLiteral("2"));
        QCOMPARE(grid->GetItemText(0, 2), QStringLiteral("3"));
        QCOMPARE(grid->GetSelectedItem(), 1);
        QCOMPARE(grid->GetCurrentColumn(), 0);
        KeyIntoFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(grid->GetSelectedItem(), 0);
        QCOMPARE(grid->GetCurrentColumn(), 2);
        // Enter goes down the same column.
        TypeIntoFocus(QStringLiteral("4"));
        KeyIntoFocus(Qt::Key_Return);
        QCOMPARE(grid->GetItemText(0, 2), QStringLiteral("4"));
        QCOMPARE(grid->GetSelectedItem(), 1);
        QCOMPARE(grid->GetCurrentColumn(), 2);
        // A refused entry goes nowhere.
        TypeIntoFocus(QStringLiteral("5-"));
        KeyIntoFocus(Qt::Key_Tab);
        QVERIFY(grid->GetEditor());
        QVERIFY(IsMarkedInvalid(*grid->GetEditor()));
        QCOMPARE(grid->GetCurrentColumn(), 2);
        KeyIntoFocus(Qt::Key_Escape);
        // Cells the parent refuses are passed by.
        host.RefuseEdits = true;
        QVERIFY(!grid->MoveToEditableCell(true));
    }

    void editorEndings()
    {
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        host.Grid->SetItemText(0, 1, QStringLiteral("4"));
        // Escape after typing: the cell keeps its text and nothing is committed.
        TypeIntoCell(host.Grid, 0, 1, QStringLiteral("7"), Qt::Key_Escape);
        QCOMPARE(host.Grid->GetItemText(0, 1), QStringLiteral("4"));
        QCOMPARE(host.Count(GridRequestCommitted), 0);
        QVERIFY(host.Grid->hasFocus());
        // Enter: the cell holds the new text when the commit request comes.
        TypeIntoCell(host.Grid, 0, 1, QStringLiteral("7"));
        QCOMPARE(host.Grid->GetItemText(0, 1), QStringLiteral("7"));
        QCOMPARE(host.Count(GridRequestCommitted), 1);
        QCOMPARE(host.Requests.back().Column, 1);
        // A refused edit opens no editor.
        host.RefuseEdits = true;
        QVERIFY(!host.Grid->EditCell(0, 1));
        QVERIFY(!host.Grid->GetEditor());
    }

    void gridKeys()
    {
        CRequestHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        CListCtrlEditType* grid = host.Grid;
        grid->setFocus(Qt::OtherFocusReason);
        grid->SelectRow(1);
        QTest::keyClick(grid, Qt::Key_Delete);
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(host.Count(GridRequestDelete), 1);
        QCOMPARE(host.Count(GridRequestInsert), 1);
        QCOMPARE(host.Requests[host.Requests.size() - 2].Row, 1);
        // Left and Right move the current column, passing the hidden one by.
        grid->SetCurrentColumn(0);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->GetCurrentColumn(), 2);
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->GetCurrentColumn(), 1);
        // A digit starts an edit of the current cell and is its first input.
        grid->SetItemText(1, 1, QStringLiteral("123"));
        QTest::keyClick(grid, Qt::Key_5);
        QVERIFY(grid->GetEditor());
        QCOMPARE(grid->GetEditor()->text(), QStringLiteral("5"));
        QTest::keyClick(grid->GetEditor(), Qt::Key_Return);
        QCOMPARE(grid->GetItemText(1, 1), QStringLiteral("5"));
        // F2 edits without changing the text.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->GetEditor());
        QCOMPARE(grid->GetEditor()->text(), QStringLiteral("5"));
        QTest::keyClick(grid->GetEditor(), Qt::Key_Escape);
        // Without the delete switch Delete asks for nothing.
        grid->SetDeleteRequests(false);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(host.Count(GridRequestDelete), 1);
    }

    void gridContextMenu_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::newRow("insert") << 0 << int(GridRequestInsert);
        QTest::newRow("delete") << 1 << int(GridRequestDelete);
    }
    void gridContextMenu()
    {
        QFETCH(int, item);
        QFETCH(int, code);
        CRequestHost host;
        host.Grid->SetMenuTexts(QStringLiteral("Insert"), QStringLiteral("Delete"));
        host.show();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QStringList texts;
        connect(host.Grid, &CListCtrlEditType::MenuAboutToShow, this, [&](QMenu* menu) {
            for (QAction* action : menu->actions())
                texts << action->text();
            QTimer::singleShot(0, menu, [menu, item] {
                menu->setActiveAction(menu->actions().at(item));
                QTest::keyClick(menu, Qt::Key_Return);
            });
        });
        const QRect cell = host.Grid->visualRect(host.Grid->model()->index(1, 1));
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                                host.Grid->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(host.Grid->viewport(), &event);
        QCOMPARE(texts, (QStringList{QStringLiteral("Insert"), QStringLiteral("Delete")}));
        QCOMPARE(host.Count(code), 1);
        QCOMPARE(host.Requests.back().Column, 0);
    }

    void cyclePositionsAndColumns()
    {
        // Three consistent moves: 0 to 1 m/s, back to 0, then 0 to -1 m/s.
        SCycleFixture f(
            {Phase(100, 200, 1, 0, 5), Phase(100, 200, 0, 1, 5), Phase(40, 80, -1, 0, 12.5f)});
        CMessageBoxAnswerer answerer(QMessageBox::No);
        f.Open();
        QCOMPARE(f.Grid()->GetItemCount(), 3);
        for (auto [row, position] : {std::pair{0, "100.000"}, {1, "200.000"}, {2, "160.000"}})
            QCOMPARE(f.Cell(row, CycleColumnPosition), QLatin1String(position));
        QCOMPARE(f.Cell(2, CycleColumnPhase), QStringLiteral("3"));
        QCOMPARE(f.Cell(1, CycleColumnPreviousSpeed), QStringLiteral("1.000"));
        QVERIFY(answerer.Texts.isEmpty());
        // The read-only columns refuse editing; the others allow it.
        for (int column : {CycleColumnPhase, CycleColumnPreviousSpeed, CycleColumnPosition})
            QVERIFY(!f.Grid()->EditCell(0, column));
        QVERIFY(f.Grid()->EditCell(0, CycleColumnDistance));
        QTest::keyClick(f.Grid()->GetEditor(), Qt::Key_Escape);
        // Headers are the language's.
        QCOMPARE(f.Grid()->model()->headerData(CycleColumnMotionTime, Qt::Horizontal).toString(),
                 CWindowTextService::WindowText(IDS_CYCLE_COLUMN_MOTION_TIME));
        // The chart: (0, 0), one point per phase, the last one twice.
        QCOMPARE(f.Dialog->GetChart()->GetPoints().size(), 5);
    }

    void cycleReversalQuestion_data()
    {
        QTest::addColumn<bool>("split");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void cycleReversalQuestion()
    {
        QFETCH(bool, split);
        CRouteParameter second = Phase(100, 200, 0.5f, 1);
        SCycleFixture f({Phase(100, 200, 1), second});
        f.Open();
        CMessageBoxAnswerer answerer(split ? QMessageBox::Yes : QMessageBox::No);
        TypeIntoCell(f.Grid(), 1, CycleColumnMaxSpeed, QStringLiteral("-1"));
        QCOMPARE(answerer.Texts,
                 QStringList{CWindowTextService::WindowText(IDS_SPLIT_AT_STANDSTILL)});
        if (split) {
            QCOMPARE(f.Phases.size(), std::size_t(3));
            QCOMPARE(f.Cell(1, CycleColumnMaxSpeed), QStringLiteral("0.000"));
            QCOMPARE(f.Cell(1, CycleColumnDistance), QStringLiteral("50.000"));
            QCOMPARE(f.Cell(2, CycleColumnMaxSpeed), QStringLiteral("-1.000"));
            QCOMPARE(f.Cell(2, CycleColumnPosition), QStringLiteral("100.000"));
        } else {
            QCOMPARE(f.Phases.size(), std::size_t(2));
            QCOMPARE(f.Cell(1, CycleColumnMaxSpeed), QStringLiteral("0.000"));
        }
        // The window's list follows the grid.
        QCOMPARE(int(f.Phases.size()), f.Grid()->GetItemCount());
    }

    void cycleDecimalComma()
    {
        SCycleFixture f({Phase(0, 0, 1)});
        f.Open();
        TypeIntoCell(f.Grid(), 0, CycleColumnDistance, QStringLiteral("5,5"));
        QCOMPARE(f.Phases[0].Distance, 5.5f);
        QCOMPARE(f.Cell(0, CycleColumnDistance), QStringLiteral("5.500"));
        QVERIFY(f.Phases[0].MotionTime > 0);
    }

    void cycleInsertDelete()
    {
        SCycleFixture f({Phase(100, 100, 1, 0)});
        f.Open();
        f.Grid()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.Grid(), Qt::Key_Insert);
        QCOMPARE(f.Grid()->GetItemCount(), 2);
        QCOMPARE(f.PhaseIndex, std::size_t(1));
        QCOMPARE(f.Grid()->GetSelectedItem(), 1);
        QTest::keyClick(f.Grid(), Qt::Key_Delete);
        QCOMPARE(f.Grid()->GetItemCount(), 1);
        // The only phase is emptied, not removed.
        QTest::keyClick(f.Grid(), Qt::Key_Delete);
        QCOMPARE(f.Grid()->GetItemCount(), 1);
        QVERIFY(!PhaseListsDiffer(f.Phases, CPhaseList(1)));
        QCOMPARE(f.Cell(0, CycleColumnDistance), QStringLiteral("0.000"));
    }

    // A single click picks the cell that typing edits; the arrow keys move it.
    void cycleClickedCellIsEdited()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5), Phase(100, 200, 0, 1, 5)});
        f.Open();
        const QString endSpeed = f.Cell(1, CycleColumnMaxSpeed);
        ClickCell(f.Grid(), 1, CycleColumnDistance);
        TypeIntoFocus(QStringLiteral("300"));
        KeyIntoFocus(Qt::Key_Return);
        QCOMPARE(f.Phases[1].Distance, 300.0f);
        QCOMPARE(f.Cell(1, CycleColumnDistance), QStringLiteral("300.000"));
        QCOMPARE(f.Cell(1, CycleColumnMaxSpeed), endSpeed);

        // Left to the time, Up to the first phase.
        QVERIFY(f.Grid()->hasFocus());
        KeyIntoFocus(Qt::Key_Left);
        KeyIntoFocus(Qt::Key_Up);
        TypeIntoFocus(QStringLiteral("250"));
        KeyIntoFocus(Qt::Key_Return);
        QCOMPARE(f.Phases[0].MotionTime, 250.0f);
        QCOMPARE(f.Phases[1].Distance, 300.0f);

        // A click on a calculated column edits nothing, not the column before.
        const CPhaseList before = f.Phases;
        ClickCell(f.Grid(), 0, CycleColumnPosition);
        TypeIntoFocus(QStringLiteral("5"));
        QVERIFY(!f.Grid()->GetEditor());
        QVERIFY(!PhaseListsDiffer(f.Phases, before));
    }

    // What Enter does not take stays in the editor, marked; Escape takes it back.
    void cycleEditorKeepsIncompleteNumbers_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("bare minus") << int(CycleColumnMaxSpeed) << "-";
        QTest::newRow("bare point") << int(CycleColumnDistance) << ".";
        QTest::newRow("comma before three digits") << int(CycleColumnDistance) << "1,500";
        QTest::newRow("beyond a float")
            << int(CycleColumnDistance) << QString(40, QLatin1Char('9'));
    }
    void cycleEditorKeepsIncompleteNumbers()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        const CPhaseList before = f.Phases;
        const int reports = f.Reports;
        ClickCell(f.Grid(), 0, column);
        TypeIntoFocus(typed);
        CListEditCtrl* editor = f.Grid()->GetEditor();
        QVERIFY(editor);
        KeyIntoFocus(Qt::Key_Return);
        QCOMPARE(f.Grid()->GetEditor(), editor);
        QVERIFY(IsMarkedInvalid(*editor));
        QCOMPARE(editor->text(), typed);
        KeyIntoFocus(Qt::Key_Escape);
        QVERIFY(!f.Grid()->GetEditor());
        QVERIFY(!PhaseListsDiffer(f.Phases, before));
        QCOMPARE(f.Reports, reports);
    }

    // A block from a spreadsheet fills cells from the current one and adds
    // the rows it needs.
    void cyclePasteBlock()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        CMessageBoxAnswerer answerer(QMessageBox::Ok);
        ClickCell(f.Grid(), 0, CycleColumnMotionTime);
        QApplication::clipboard()->setText(QStringLiteral("200\t100\r\n400\t300\r\n"));
        KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Phases.size(), std::size_t(2));
        // The new phase holds the 1 m/s the first ends at: 400 ms would be
        // 400 mm, so the 300 mm pasted after it make it 300 ms, and the
        // message says so. The first phase's 200 ms and 100 mm stand together.
        const auto header = [&f](int column) {
            return f.Grid()->model()->headerData(column, Qt::Horizontal).toString();
        };
        QCOMPARE(answerer.Texts,
                 QStringList{CWindowTextService::WindowText(IDS_PASTE_DERIVED) + QLatin1Char('\n') +
                             CWindowTextService::WindowText(IDS_PASTE_DERIVED_CELL)
                                 .arg(2)
                                 .arg(header(CycleColumnMotionTime), QStringLiteral("400"),
                                      QStringLiteral("300.000"), header(CycleColumnDistance))});
        QCOMPARE(f.Phases[1].MotionTime, 300.0f);
        QCOMPARE(f.Grid()->GetItemCount(), 2);
        QCOMPARE(f.Cell(1, CycleColumnDistance), QStringLiteral("300.000"));
        QCOMPARE(f.Grid()->GetSelectedItem(), 0);

        // The same as typing the values cell by cell, with Insert for the row.
        SCycleFixture typed({Phase(100, 200, 1, 0, 5)});
        typed.Open();
        TypeIntoCell(typed.Grid(), 0, CycleColumnMotionTime, QStringLiteral("200"));
        TypeIntoCell(typed.Grid(), 0, CycleColumnDistance, QStringLiteral("100"));
        QTest::keyClick(typed.Grid(), Qt::Key_Insert);
        TypeIntoCell(typed.Grid(), 1, CycleColumnMotionTime, QStringLiteral("400"));
        TypeIntoCell(typed.Grid(), 1, CycleColumnDistance, QStringLiteral("300"));
        QVERIFY(!PhaseListsDiffer(f.Phases, typed.Phases));
        QCOMPARE(f.Phases[0].Distance, 100.0f);
        QCOMPARE(f.Phases[1].Distance, 300.0f);
    }

    // Each value goes through the cell's own rules; what they refuse is named
    // in one message, cell by cell, and those cells keep their values.
    void cyclePasteRefusals()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        const CPhaseList before = f.Phases;
        CMessageBoxAnswerer answerer(QMessageBox::Ok);
        ClickCell(f.Grid(), 0, CycleColumnMaxSpeed);
        // End speed, time, distance, acceleration, position, jerk (the
        // hidden force passed by), then past the end.
        QApplication::clipboard()->setText(QStringLiteral("1\tabc\t-5\t\t7\t101\t8\n"));
        KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(answerer.Texts.size(), 1);
        const QStringList lines = answerer.Texts.front().split(QLatin1Char('\n'));
        auto header = [&f](int column) {
            return f.Grid()->model()->headerData(column, Qt::Horizontal).toString();
        };
        auto line = [](const QString& name, const QString& text, const QString& why) {
            return CWindowTextService::WindowText(IDS_PASTE_CELL).arg(1).arg(name, text, why);
        };
        const QStringList expected{
            CWindowTextService::WindowText(IDS_PASTE_REFUSED),
            line(header(CycleColumnMotionTime), QStringLiteral("abc"), NumberFormText(false)),
            line(header(CycleColumnDistance), QStringLiteral("-5"), NumberFormText(false)),
            line(header(CycleColumnPosition), QStringLiteral("7"),
                 CWindowTextService::WindowText(IDS_PASTE_READ_ONLY)),
            line(header(CycleColumnJerk), QStringLiteral("101"), PercentFormText()),
            line(QStringLiteral("-"), QStringLiteral("8"),
                 CWindowTextService::WindowText(IDS_PASTE_NO_CELL)),
        };
        QCOMPARE(lines, expected);
        // The end speed was taken; time and distance are the completion's.
        QCOMPARE(f.Phases.size(), std::size_t(1));
        QCOMPARE(f.Phases[0].MaxSpeed, 1.0f);
        QCOMPARE(f.Phases[0].MotionTime, before[0].MotionTime);
        QCOMPARE(f.Phases[0].JerkPercent, 0.0f);
    }

    // The jerk share is the last column: it takes 0 to 100 and changes no
    // other column; what it refuses stays in the editor, named.
    void cycleJerkColumn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused"); // by Enter, marked in the editor
        QTest::addColumn<float>("jerk");
        QTest::newRow("half") << "50" << false << 50.0f;
        QTest::newRow("decimal comma") << "12,5" << false << 12.5f;
        QTest::newRow("all") << "100" << false << 100.0f;
        QTest::newRow("none") << "0" << false << 0.0f;
        QTest::newRow("above 100") << "101" << true << 20.0f;
        QTest::newRow("letters") << "abc" << true << 20.0f;
    }
    void cycleJerkColumn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(float, jerk);
        CRouteParameter ramp = Phase(100, 200, 1, 0, 5);
        ramp.JerkPercent = 20;
        SCycleFixture f({ramp, Phase(100, 200, 0, 1, 5)});
        f.Open();
        QCOMPARE(f.Grid()->GetColumnCount(), int(CycleColumnJerk) + 1);
        QCOMPARE(f.Grid()->model()->headerData(CycleColumnJerk, Qt::Horizontal).toString(),
                 CWindowTextService::WindowText(IDS_CYCLE_COLUMN_JERK));
        QCOMPARE(f.Cell(0, CycleColumnJerk), QStringLiteral("20.000"));
        const CPhaseList before = f.Phases;
        QStringList cellsBefore;
        for (int column = 0; column < CycleColumnJerk; ++column)
            cellsBefore << f.Cell(0, column) << f.Cell(1, column);

        TypeIntoCell(f.Grid(), 0, CycleColumnJerk, typed);
        if (refused) {
            CListEditCtrl* editor = f.Grid()->GetEditor();
            QVERIFY(editor);
            QVERIFY(IsMarkedInvalid(*editor));
            QCOMPARE(editor->toolTip(), PercentFormText());
            KeyIntoFocus(Qt::Key_Escape);
        }
        QVERIFY(!f.Grid()->GetEditor());
        QCOMPARE(f.Phases[0].JerkPercent, jerk);
        QCOMPARE(f.Cell(0, CycleColumnJerk), CEditNegativeNumbers::FormatNumber(double(jerk)));
        // Nothing else moved: no completion ran over the phases.
        CRouteParameter expected = before[0];
        expected.JerkPercent = jerk;
        QVERIFY(!PhaseListsDiffer(f.Phases, CPhaseList{expected, before[1]}));
        QStringList cellsAfter;
        for (int column = 0; column < CycleColumnJerk; ++column)
            cellsAfter << f.Cell(0, column) << f.Cell(1, column);
        QCOMPARE(cellsAfter, cellsBefore);
        // The ramp's S-shape: the chart keeps one end point per phase.
        QCOMPARE(f.Dialog->GetChart()->GetEnds().size(), 4);
        const qsizetype inner = jerk == 0 ? 0 : jerk < 100 ? 16 : 15;
        QCOMPARE(f.Dialog->GetChart()->GetPoints().size(), 4 + inner);
        // A changed share alone is a change of the project.
        f.Dialog->accept();
        QCOMPARE(f.ForcedChange, jerk != 20.0f);
    }

    // Insert and delete have buttons of their own, in the language's words.
    void cycleInsertDeleteButtons()
    {
        SCycleFixture f({Phase(100, 100, 1, 0)});
        f.Open();
        auto* insert =
            qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), IDC_CYCLE_INSERT_PHASE));
        auto* remove =
            qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), IDC_CYCLE_DELETE_PHASE));
        QVERIFY(insert && remove);
        QVERIFY(insert->isVisible() && remove->isVisible());
        QCOMPARE(insert->text(), CWindowTextService::WindowText(IDC_CYCLE_INSERT_PHASE));
        QCOMPARE(remove->text(), CWindowTextService::WindowText(IDC_CYCLE_DELETE_PHASE));
        QTest::mouseClick(insert, Qt::LeftButton);
        QTest::mouseClick(insert, Qt::LeftButton);
        QCOMPARE(f.Grid()->GetItemCount(), 3);
        QCOMPARE(f.Grid()->GetSelectedItem(), 2);
        // The keyboard stays with the grid.
        QVERIFY(f.Grid()->hasFocus());
        ClickCell(f.Grid(), 0, CycleColumnDistance);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(f.Grid()->GetItemCount(), 2);
        QCOMPARE(int(f.Phases.size()), 2);
    }

    // German readers group thousands with a point: "1.200" is refused with
    // both readings named, the decimal comma always taken.
    void cycleGermanThousandsGroup()
    {
        IStringManager::Instance()->SetCurrentLanguage("German");
        CWindowTextService::Instance().SetLanguage("German");
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        TypeIntoCell(f.Grid(), 0, CycleColumnDistance, QStringLiteral("1.200"));
        CListEditCtrl* editor = f.Grid()->GetEditor();
        QVERIFY(editor);
        QVERIFY(IsMarkedInvalid(*editor));
        const QString tip = editor->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("1200")) && tip.contains(QStringLiteral("1,2")),
                 qPrintable(tip));
        QCOMPARE(f.Phases[0].Distance, 100.0f);
        KeyIntoFocus(Qt::Key_Escape);
        TypeIntoCell(f.Grid(), 0, CycleColumnDistance, QStringLiteral("1,200"));
        QCOMPARE(f.Phases[0].Distance, 1.2f);
        QCOMPARE(f.Cell(0, CycleColumnDistance), QStringLiteral("1,200"));
        f.Dialog.reset();
        IStringManager::Instance()->SetCurrentLanguage("English");
        CWindowTextService::Instance().SetLanguage("English");
    }

    // Each edit of the table is one step back and forth while the dialog is
    // open; Cancel still returns to the list it was opened with.
    void cycleUndoRedo()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5), Phase(100, 200, 0, 1, 5)});
        f.Open();
        const CPhaseList opened = f.Phases;
        auto* undo = qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), IDC_CYCLE_UNDO));
        auto* redo = qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), IDC_CYCLE_REDO));
        QVERIFY(undo && redo);
        QCOMPARE(undo->text(), CWindowTextService::WindowText(IDC_CYCLE_UNDO));
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        TypeIntoCell(f.Grid(), 0, CycleColumnDistance, QStringLiteral("150"));
        const CPhaseList typed = f.Phases;
        QTest::keyClick(f.Grid(), Qt::Key_Delete);
        QCOMPARE(f.Phases.size(), std::size_t(1));
        QVERIFY(undo->isEnabled());

        KeyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!PhaseListsDiffer(f.Phases, typed));
        QCOMPARE(f.Grid()->GetItemCount(), 2);
        KeyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!PhaseListsDiffer(f.Phases, opened));
        QCOMPARE(f.Cell(0, CycleColumnDistance), QStringLiteral("100.000"));
        QVERIFY(!undo->isEnabled());
        KeyIntoFocus(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!PhaseListsDiffer(f.Phases, typed));
        QTest::mouseClick(redo, Qt::LeftButton);
        QCOMPARE(f.Phases.size(), std::size_t(1));
        QVERIFY(!redo->isEnabled());
        // A paste is one step, however many cells it fills.
        CMessageBoxAnswerer answerer(QMessageBox::Ok);
        ClickCell(f.Grid(), 0, CycleColumnMotionTime);
        const CPhaseList beforePaste = f.Phases;
        QApplication::clipboard()->setText(QStringLiteral("300\t90\n400\t80\n"));
        KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Phases.size(), std::size_t(2));
        KeyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!PhaseListsDiffer(f.Phases, beforePaste));
        f.Dialog->reject();
        QVERIFY(!PhaseListsDiffer(f.Phases, opened));
    }

    // A deletion asks nothing: the move that now reverses against the one
    // before is split at standstill, as the table splits any reversal, and
    // the dialog says so.
    void cycleDeleteSplitsWithoutQuestion()
    {
        SCycleFixture f({Phase(50, 100, 1), Phase(50, 100, 0, 1), Phase(50, 100, -1, 0)});
        f.Open();
        CMessageBoxAnswerer answerer(QMessageBox::Yes);
        f.Grid()->setFocus(Qt::OtherFocusReason);
        f.Grid()->SelectRow(1);
        QTest::keyClick(f.Grid(), Qt::Key_Delete);
        QVERIFY(answerer.Texts.isEmpty());
        ASSERT_PHASES(f, 3);
        // 50 ms and 25 mm to rest, 50 ms and 25 mm on to -1 m/s.
        QCOMPARE(f.Phases[1].MaxSpeed, 0.0f);
        QCOMPARE(f.Phases[1].MotionTime, 50.0f);
        QCOMPARE(f.Phases[2].MaxSpeed, -1.0f);
        QCOMPARE(f.Phases[2].Distance, 25.0f);
        QCOMPARE(f.Dialog->GetNote(), CWindowTextService::WindowText(IDS_DELETE_SPLIT).arg(2));
        KeyIntoFocus(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_PHASES(f, 3);
        QCOMPARE(f.Phases[1].MaxSpeed, 0.0f);
        QCOMPARE(f.Phases[1].PreviousSpeed, 1.0f);
        QCOMPARE(f.Phases[1].MotionTime, 100.0f);
        QVERIFY(f.Dialog->GetNote().isEmpty());
    }

    // More values pasted into a phase than it can hold: the later ones
    // complete the phase anew, and the message names each pasted value that
    // was replaced, with the value it became.
    void cyclePasteNamesDerivedValues()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        CMessageBoxAnswerer answerer(QMessageBox::Ok);
        ClickCell(f.Grid(), 0, CycleColumnMotionTime);
        // Time, (distance left alone), acceleration.
        QApplication::clipboard()->setText(QStringLiteral("300\t\t1.5"));
        KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Phases[0].Acceleration, 1.5f);
        QVERIFY(f.Phases[0].MotionTime != 300.0f);
        QCOMPARE(answerer.Texts.size(), 1);
        const QString header =
            f.Grid()->model()->headerData(CycleColumnMotionTime, Qt::Horizontal).toString();
        const QString from =
            f.Grid()->model()->headerData(CycleColumnAcceleration, Qt::Horizontal).toString();
        const QStringList expected{
            CWindowTextService::WindowText(IDS_PASTE_DERIVED),
            CWindowTextService::WindowText(IDS_PASTE_DERIVED_CELL)
                .arg(1)
                .arg(header, QStringLiteral("300"),
                     CEditNegativeNumbers::FormatNumber(f.Phases[0].MotionTime), from)};
        QCOMPARE(answerer.Texts.front().split(QLatin1Char('\n')), expected);

        // Values that stand together say nothing.
        answerer.Texts.clear();
        ClickCell(f.Grid(), 0, CycleColumnMotionTime);
        QApplication::clipboard()->setText(QStringLiteral("250"));
        KeyIntoFocus(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.Phases[0].MotionTime, 250.0f);
        QVERIFY(answerer.Texts.isEmpty());
    }

    // OK takes an entry still open in a cell, or stays with it when the cell
    // does not take it.
    void cycleOkCommitsOpenEntry()
    {
        SCycleFixture f({Phase(100, 200, 1, 0, 5)});
        f.Open();
        auto* ok = qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), IDOK));
        ClickCell(f.Grid(), 0, CycleColumnDistance);
        TypeIntoFocus(QStringLiteral("1e3"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(f.Dialog->isVisible());
        QVERIFY(f.Grid()->GetEditor());
        QVERIFY(IsMarkedInvalid(*f.Grid()->GetEditor()));
        QCOMPARE(f.Phases[0].Distance, 100.0f);
        f.Grid()->GetEditor()->selectAll();
        TypeIntoFocus(QStringLiteral("140"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(f.Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.Phases[0].Distance, 140.0f);
    }

    void cycleOkAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void cycleOkAndCancel()
    {
        QFETCH(bool, ok);
        const CPhaseList original{Phase(100, 100, 1, 0), Phase(100, 100, 0, 1)};
        SCycleFixture f(original);
        CompletePhasesFrom(f.Phases, 0, CycleColumnMaxSpeed, f.Calculation);
        const CPhaseList completed = f.Phases;
        f.Open();
        TypeIntoCell(f.Grid(), 0, CycleColumnMotionTime, QStringLiteral("200"));
        QCOMPARE(f.Phases[0].MotionTime, 200.0f);
        QPushButton* button =
            qobject_cast<QPushButton*>(FindControl(f.Dialog.get(), ok ? IDOK : IDCANCEL));
        QVERIFY(button);
        button->click();
        QCOMPARE(f.Dialog->result(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(f.ForcedChange, ok);
        if (ok) {
            QCOMPARE(f.Phases[0].MotionTime, 200.0f);
            QCOMPARE(f.Calculation.MotionTime, 200.0f);
        } else {
            QVERIFY(!PhaseListsDiffer(f.Phases, completed));
        }
    }

    void trapezOpening()
    {
        CCalculationParameter calculation;
        calculation.Method = EInputMethod::Distance;
        TrapezValues values;
        values.AccelTime = 100;
        values.MotionTime = 300;
        values.Distance = 200;
        CDlgTrapez dialog(calculation, CPhaseList(1), 0, values);
        dialog.show();
        auto* ok = qobject_cast<QPushButton*>(FindControl(&dialog, IDOK));
        // Maximum speed 0 keeps OK off even in the time method.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!dialog.Field(IDC_TRAPEZ_MAX_SPEED)->isEnabled());
        QVERIFY(dialog.Field(IDC_TRAPEZ_ACCEL_TIME)->isEnabled());
        QCOMPARE(dialog.windowTitle(), CWindowTextService::WindowText(IDD_TRAPEZ));
        QVERIFY(!FindControl(&dialog, IDC_TRAPEZ_ERROR)->isVisible());
    }

    void trapezEnterCompletesAndOkBuildsPhases()
    {
        CCalculationParameter calculation;
        calculation.Method = EInputMethod::Time;
        CDlgTrapez dialog(calculation, CPhaseList(1), 0, TrapezValues{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto type = [&](int id, const char* text, Qt::Key key) {
            CEditNegativeNumbers* field = dialog.Field(id);
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(text));
            QTest::keyClick(field, key);
        };
        type(IDC_TRAPEZ_MAX_SPEED, "1", Qt::Key_Tab);
        // A decimal comma counts as a point.
        type(IDC_TRAPEZ_DISTANCE, "200,0", Qt::Key_Tab);
        QCOMPARE(dialog.GetValues().Distance, 200.0f);
        type(IDC_TRAPEZ_ACCELERATION, "10", Qt::Key_Return);
        // Enter completed the move without closing or leaving the field.
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.Field(IDC_TRAPEZ_ACCELERATION)->hasFocus());
        QCOMPARE(dialog.Field(IDC_TRAPEZ_ACCEL_TIME)->text(), QStringLiteral("100.000"));
        QCOMPARE(dialog.Field(IDC_TRAPEZ_MOTION_TIME)->text(), QStringLiteral("300.000"));
        auto* ok = qobject_cast<QPushButton*>(FindControl(&dialog, IDOK));
        QVERIFY(ok->isEnabled());
        // Switching the method keeps the derived times, now editable.
        QTest::mouseClick(
            qobject_cast<QRadioButton*>(FindControl(&dialog, IDC_TRAPEZ_ENTER_DISTANCE)),
            Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(dialog.Field(IDC_TRAPEZ_ACCEL_TIME)->isEnabled());
        QCOMPARE(dialog.Field(IDC_TRAPEZ_ACCEL_TIME)->text(), QStringLiteral("100.000"));
        QCOMPARE(dialog.GetCalculation().Method, EInputMethod::Distance);
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetPhases().size(), std::size_t(3));
        QCOMPARE(dialog.GetPhaseIndex(), std::size_t(2));
        QCOMPARE(dialog.GetPhases()[1].Distance, 100.0f);
    }

    // One share for both ramps; the phase at constant speed and the rest
    // have none. Opened with the current move's share.
    void trapezJerkOnTheRamps()
    {
        CCalculationParameter calculation;
        calculation.Method = EInputMethod::Time;
        TrapezValues values;
        values.AccelTime = 100;
        values.MotionTime = 300;
        values.RestTime = 50;
        values.Distance = 200;
        values.Acceleration = 10;
        values.MaxSpeed = 1;
        CDlgTrapez dialog(calculation, CPhaseList(1), 0, values);
        dialog.SetJerkPercent(30);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* jerk = qobject_cast<CEditNegativeNumbers*>(FindControl(&dialog, IDC_TRAPEZ_JERK));
        QVERIFY(jerk);
        QCOMPARE(jerk->text(), QStringLiteral("30.000"));
        QCOMPARE(FindControl(&dialog, IDC_TRAPEZ_JERK_UNIT)->property("text").toString(),
                 CWindowTextService::WindowText(IDC_TRAPEZ_JERK_UNIT));

        // Above 100 is refused and named; the share stays.
        jerk->setFocus(Qt::OtherFocusReason);
        jerk->selectAll();
        QTest::keyClicks(jerk, QStringLiteral("101"));
        QTest::keyClick(jerk, Qt::Key_Tab);
        QVERIFY(IsMarkedInvalid(*jerk));
        QCOMPARE(jerk->toolTip(), PercentFormText());
        QCOMPARE(dialog.GetJerkPercent(), 30.0f);
        // 42,5 is taken and shown as the other fields show numbers.
        jerk->setFocus(Qt::OtherFocusReason);
        jerk->selectAll();
        QTest::keyClicks(jerk, QStringLiteral("42,5"));
        QTest::keyClick(jerk, Qt::Key_Tab);
        QVERIFY(!IsMarkedInvalid(*jerk));
        QCOMPARE(jerk->text(), QStringLiteral("42.500"));
        // The move is not touched.
        QCOMPARE(dialog.GetValues().AccelTime, 100.0f);

        auto* ok = qobject_cast<QPushButton*>(FindControl(&dialog, IDOK));
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const CPhaseList& phases = dialog.GetPhases();
        QCOMPARE(phases.size(), std::size_t(4));
        const float expected[] = {42.5f, 0, 42.5f, 0}; // up, constant, down, rest
        for (std::size_t i = 0; i < phases.size(); ++i)
            QCOMPARE(phases[i].JerkPercent, expected[i]);
        QCOMPARE(phases[1].MaxSpeed, phases[1].PreviousSpeed);
        QCOMPARE(phases[3].MotionTime, 50.0f);
    }

    void trapezNegativeValueAndEscape()
    {
        CCalculationParameter calculation;
        TrapezValues values;
        values.Distance = 50;
        CDlgTrapez dialog(calculation, CPhaseList(1), 0, values);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        CEditNegativeNumbers* speed = dialog.Field(IDC_TRAPEZ_MAX_SPEED);
        speed->setFocus(Qt::OtherFocusReason);
        speed->selectAll();
        QTest::keyClicks(speed, QStringLiteral("-2"));
        QTest::keyClick(speed, Qt::Key_Tab);
        // The field takes no negative number: it is marked and the move is
        // computed from nothing it holds.
        QVERIFY(IsMarkedInvalid(*speed));
        QCOMPARE(dialog.GetValues().MaxSpeed, 0.0f);
        auto* error = qobject_cast<QLabel*>(FindControl(&dialog, IDC_TRAPEZ_ERROR));
        QVERIFY(!error->isVisible() || error->text() != CWindowTextService::WindowText(5035));
        // Nor does Enter on a text that is no number.
        CEditNegativeNumbers* distance = dialog.Field(IDC_TRAPEZ_DISTANCE);
        distance->setFocus(Qt::OtherFocusReason);
        distance->selectAll();
        QTest::keyClicks(distance, QStringLiteral("7o"));
        QTest::keyClick(distance, Qt::Key_Return);
        QVERIFY(IsMarkedInvalid(*distance));
        QCOMPARE(dialog.GetValues().Distance, 50.0f);
        QVERIFY(dialog.isVisible());
        // Escape in a field takes the typing back and keeps the dialog open.
        distance->setFocus(Qt::OtherFocusReason);
        distance->selectAll();
        QTest::keyClicks(distance, QStringLiteral("77"));
        QTest::keyClick(distance, Qt::Key_Escape);
        QCOMPARE(distance->text(), QStringLiteral("50.000"));
        QVERIFY(!IsMarkedInvalid(*distance));
        QVERIFY(dialog.isVisible());
        // Escape elsewhere cancels.
        FindControl(&dialog, IDC_TRAPEZ_ENTER_TIME)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(FindControl(&dialog, IDC_TRAPEZ_ENTER_TIME), Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(MotionDialogsTest)
#include "MotionDialogsTest.moc"
