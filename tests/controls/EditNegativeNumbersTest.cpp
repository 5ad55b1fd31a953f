#include "controls/EditNegativeNumbers.h"
#include "controls/ControlId.h"
#include "localisation/StringManager.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Veltrano::Torvana;

namespace {

constexpr int FieldId = 1050;

class CRecordingOwner : public IEditNotify
{
public:
    struct SCall
    {
        int Id;
        double Value;
        bool Changed;
        QString Text;
    };

    void OnNumberCommitted(CEditNegativeNumbers* edit, int controlId) override
    {
        Calls.push_back({controlId, edit->GetNumber(), edit->IsChanged(), edit->text()});
        if (Log)
            Log->append(QStringLiteral("owner"));
    }

    std::vector<SCall> Calls;
    QStringList* Log = nullptr;
};

// A dialog with the field under test and a second field that takes the focus
// away from it, as in every window that uses numeric fields.
struct SDialog
{
    explicit SDialog(bool negativesAllowed)
    {
        auto* layout = new QVBoxLayout(&Dialog);
        Field = new CEditNegativeNumbers(negativesAllowed, &Dialog);
        SetControlId(Field, FieldId);
        Field->SetOwner(&Owner);
        Other = new QLineEdit(&Dialog);
        Default = new QPushButton(QStringLiteral("OK"), &Dialog);
        Default->setDefault(true);
        QObject::connect(Default, &QPushButton::clicked, &Dialog, &QDialog::accept);
        layout->addWidget(Field);
        layout->addWidget(Other);
        layout->addWidget(Default);
    }

    bool Show()
    {
        Dialog.show();
        Dialog.activateWindow();
        return QTest::qWaitForWindowActive(&Dialog);
    }

    void Enter() { QTest::keyClick(Field, Qt::Key_Return); }
    void Focus() { Field->setFocus(Qt::OtherFocusReason); }
    void Leave() { Other->setFocus(Qt::OtherFocusReason); }

    CRecordingOwner Owner; // declared first: it outlives the dialog
    QDialog Dialog;
    CEditNegativeNumbers* Field = nullptr;
    QLineEdit* Other = nullptr;
    QPushButton* Default = nullptr;
};

void SaveSnapshot(QWidget& widget, const QString& name)
{
    const QByteArray dir = qgetenv("TORVANA_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

enum class EFinish
{
    Enter,
    FocusLoss
};

} // namespace

Q_DECLARE_METATYPE(EFinish)

class CEditNegativeNumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void FinishedEntry_data();
    void FinishedEntry();
    void SetNumber_data();
    void SetNumber();
    void CountsShowWholeValues_data();
    void CountsShowWholeValues();
    void LeavingWithoutTypingStillTellsOwner();
    void OwnerHearsBeforeFocusLostSignal();
    void EnterMarksChangedAndStaysInDialog();
    void EscapeRevertsThroughOwnerAndKeepsDialogOpen();
    void ClosingTheWindowIsNoFinishedEntry();
    void FieldExchangeReadsLastFinishedEntry();
    void FieldExchangeLeavesOtherControlsAlone();
    void FocusSelectsAllAndTakesFocusValueFromText();
    void MarkGoesWithValidEntryOrRevert();
    void SetNumberWhileFocusedSelectsNewText();
    void TabSkipsReadOnlyFields();
    void TabLeavesEmbeddedPageAtItsEnds();
    void ReadsAndShowsTheLanguagesDecimalMark();
};

// Typed text, how the entry was finished, and what the owner then sees. Typing
// replaces the whole text because the field selects it on getting the focus.
// A text the field does not take reaches no owner: the field keeps its value
// and is marked.
void CEditNegativeNumbersTest::FinishedEntry_data()
{
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<double>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<EFinish>("finish");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("changed");

    const auto focusLoss = EFinish::FocusLoss;
    const auto enter = EFinish::Enter;
    // Decimal comma; the screen keeps showing what was typed (checked below).
    QTest::newRow("comma") << false << 0.0 << "1,5" << focusLoss << true << 1.5 << true;
    QTest::newRow("comma, Enter") << false << 0.0 << "1,5" << enter << true << 1.5 << true;
    QTest::newRow("leading blanks")
        << false << 0.0 << "  7.25" << focusLoss << true << 7.25 << true;
    QTest::newRow("negative field") << true << 0.0 << "-2,5" << enter << true << -2.5 << true;
    QTest::newRow("zero in a non-negative field")
        << false << 4.0 << "0" << focusLoss << true << 0.0 << true;
    QTest::newRow("largest float") << false << 0.0 << "340282346638528859811704183484516925440"
                                   << enter << true << 3.4028234663852886e38 << true;
    // Same value as on entry: only Enter counts as a change.
    QTest::newRow("same value, focus loss")
        << false << 2.0 << "2" << focusLoss << true << 2.0 << false;
    QTest::newRow("same value, Enter") << false << 2.0 << "2,0" << enter << true << 2.0 << true;

    // Refused, by focus loss and by Enter alike; the value stays the initial one.
    QTest::newRow("letters") << false << 20.0 << "abc" << focusLoss << false << 20.0 << false;
    QTest::newRow("letters, Enter") << false << 20.0 << "abc" << enter << false << 20.0 << false;
    QTest::newRow("emptied") << false << 4.0 << "" << focusLoss << false << 4.0 << false;
    QTest::newRow("emptied, Enter") << false << 4.0 << "" << enter << false << 4.0 << false;
    QTest::newRow("digit o for zero") << false << 4.0 << "2o" << focusLoss << false << 4.0 << false;
    QTest::newRow("digits then letters")
        << false << 4.0 << "12abc" << focusLoss << false << 4.0 << false;
    QTest::newRow("point and comma") << false << 4.0 << "1.200,5" << enter << false << 4.0 << false;
    QTest::newRow("two points") << false << 4.0 << "20.5.3" << focusLoss << false << 4.0 << false;
    QTest::newRow("two commas") << false << 4.0 << "1,2,3" << focusLoss << false << 4.0 << false;
    QTest::newRow("comma before three digits")
        << false << 4.0 << "2,000" << enter << false << 4.0 << false;
    QTest::newRow("exponent") << false << 4.0 << "1e3" << focusLoss << false << 4.0 << false;
    QTest::newRow("beyond a float") << true << 4.0 << "1e39" << enter << false << 4.0 << false;
    QTest::newRow("beyond a float, in digits")
        << true << 4.0 << "3402823466385288598117041834845169254400" << enter << false << 4.0
        << false;
    QTest::newRow("bare minus") << true << 4.0 << "-" << enter << false << 4.0 << false;
    QTest::newRow("negative in non-negative field")
        << false << 4.0 << "-3" << focusLoss << false << 4.0 << false;
}

void CEditNegativeNumbersTest::FinishedEntry()
{
    QFETCH(bool, negatives);
    QFETCH(double, initial);
    QFETCH(QString, typed);
    QFETCH(EFinish, finish);
    QFETCH(bool, taken);
    QFETCH(double, value);
    QFETCH(bool, changed);

    SDialog dialog(negatives);
    dialog.Field->SetNumber(initial);
    dialog.Field->setToolTip(QStringLiteral("own tip"));
    QVERIFY(dialog.Show());
    dialog.Focus();
    if (typed.isEmpty())
        QTest::keyClick(dialog.Field, Qt::Key_Delete);
    else
        QTest::keyClicks(dialog.Field, typed);
    QCOMPARE(dialog.Field->text(), typed);

    if (finish == EFinish::Enter)
        dialog.Enter();
    else
        dialog.Leave();

    QCOMPARE(dialog.Owner.Calls.size(), std::size_t(taken ? 1 : 0));
    if (taken) {
        const auto& call = dialog.Owner.Calls.front();
        QCOMPARE(call.Id, FieldId);
        QCOMPARE(call.Value, value);
        QCOMPARE(call.Changed, changed);
    }
    QCOMPARE(dialog.Field->GetNumber(), value);
    QCOMPARE(dialog.Field->IsChanged(), changed);
    // The field never rewrites the text itself; its window does that later.
    QCOMPARE(dialog.Field->text(), typed);
    QCOMPARE(IsMarkedInvalid(*dialog.Field), !taken);
    QCOMPARE(dialog.Field->toolTip(),
             taken ? QStringLiteral("own tip") : NumberFormText(negatives));
    // Enter on a refused text keeps the dialog open, as on a taken one.
    QVERIFY(dialog.Dialog.isVisible());
}

void CEditNegativeNumbersTest::SetNumber_data()
{
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<double>("given");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("held");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("positive") << false << 1.5 << "1.500" << 1.5;
    QTest::newRow("rounded to three decimals") << false << 1234.5678 << "1234.568" << 1234.5678;
    QTest::newRow("negative clamped") << false << -3.0 << "0.000" << 0.0;
    QTest::newRow("tiny negative clamped") << false << -0.0001 << "0.000" << 0.0;
    QTest::newRow("zero") << false << 0.0 << "0.000" << 0.0;
    QTest::newRow("not a number clamped") << false << nan << "0.000" << 0.0;
    QTest::newRow("negative allowed") << true << -2.5 << "-2.500" << -2.5;
    QTest::newRow("tiny negative shown as -0") << true << -0.0001 << "-0.000" << -0.0001;
}

void CEditNegativeNumbersTest::SetNumber()
{
    QFETCH(bool, negatives);
    QFETCH(double, given);
    QFETCH(QString, shown);
    QFETCH(double, held);

    CEditNegativeNumbers field(negatives);
    field.SetNumber(given);
    QCOMPARE(field.text(), shown);
    QCOMPARE(field.GetNumber(), held);
    QCOMPARE(field.IsChanged(), false);
    QCOMPARE(field.GetFocusValue(), 0.0);
}

void CEditNegativeNumbersTest::CountsShowWholeValues_data()
{
    QTest::addColumn<double>("given");
    QTest::addColumn<QString>("shown");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("large whole") << 50000.0 << "50000";
    QTest::newRow("a fraction keeps its decimals") << 2.5 << "2.500";
    QTest::newRow("almost whole keeps its decimals") << 19.9996 << "20.000";
    QTest::newRow("beyond what a count is") << 1e12 << "1000000000000.000";
    QTest::newRow("not a number clamped") << nan << "0";
    QTest::newRow("negative clamped") << -3.0 << "0";
}

void CEditNegativeNumbersTest::CountsShowWholeValues()
{
    QFETCH(double, given);
    QFETCH(QString, shown);

    CEditNegativeNumbers field(false);
    field.SetCounts(true);
    field.SetNumber(given);
    QCOMPARE(field.text(), shown);
    // What the field holds is the value given, whatever it shows.
    if (given > 0)
        QCOMPARE(field.GetNumber(), given);
}

void CEditNegativeNumbersTest::LeavingWithoutTypingStillTellsOwner()
{
    SDialog dialog(false);
    dialog.Field->SetNumber(3);
    QVERIFY(dialog.Show());
    dialog.Focus();
    dialog.Leave();
    dialog.Focus();
    dialog.Leave();

    QCOMPARE(dialog.Owner.Calls.size(), std::size_t(2));
    for (const auto& call : dialog.Owner.Calls) {
        QCOMPARE(call.Value, 3.0);
        QCOMPARE(call.Changed, false);
    }
}

void CEditNegativeNumbersTest::OwnerHearsBeforeFocusLostSignal()
{
    SDialog dialog(false);
    dialog.Field->SetNumber(1);
    QStringList log;
    dialog.Owner.Log = &log;
    QObject::connect(dialog.Field, &CEditNegativeNumbers::FocusLost,
                     [&log](int id) { log.append(QStringLiteral("signal %1").arg(id)); });
    QVERIFY(dialog.Show());
    dialog.Focus();
    dialog.Leave();
    QCOMPARE(log, QStringList({"owner", "signal 1050"}));
}

void CEditNegativeNumbersTest::EnterMarksChangedAndStaysInDialog()
{
    SDialog dialog(false);
    dialog.Field->SetNumber(5);
    QVERIFY(dialog.Show());
    dialog.Focus();
    QTest::keyClicks(dialog.Field, "6");
    dialog.Enter();

    QVERIFY(dialog.Field->IsChanged());
    QCOMPARE(dialog.Field->GetFocusValue(), 6.0);
    QVERIFY(dialog.Dialog.isVisible());
    QCOMPARE(dialog.Dialog.result(), 0);
    QVERIFY(dialog.Field->hasFocus());

    // After Enter the focus value is the entered one: leaving with the same
    // text is no change, yet the flag set by Enter stays until the next focus.
    dialog.Leave();
    QCOMPARE(dialog.Owner.Calls.size(), std::size_t(2));
    QVERIFY(dialog.Field->IsChanged());
    dialog.Focus();
    QVERIFY(!dialog.Field->IsChanged());
}

void CEditNegativeNumbersTest::EscapeRevertsThroughOwnerAndKeepsDialogOpen()
{
    SDialog dialog(false);
    dialog.Field->setText(QStringLiteral("-4"));
    QVERIFY(dialog.Show());
    dialog.Focus();
    QTest::keyClicks(dialog.Field, "9");
    dialog.Enter(); // changed flag set, focus value 9
    QTest::keyClicks(dialog.Field, "17");

    QTest::keyClick(dialog.Field, Qt::Key_Escape);
    QVERIFY(dialog.Dialog.isVisible());
    QCOMPARE(dialog.Field->text(), QStringLiteral("917"));

    // What a window does on Escape in one of its numeric fields.
    QCOMPARE(dialog.Field->RevertNumber(), 9.0f);
    QCOMPARE(dialog.Field->text(), QStringLiteral("9.000"));
    QCOMPARE(dialog.Field->GetNumber(), 9.0);
    QVERIFY(dialog.Field->IsChanged());
}

// The dialog that owns its fields is torn down while one has the focus: the
// focus loss must not reach the half-destroyed owner.
class COwningDialog : public QDialog, public IEditNotify
{
public:
    COwningDialog()
    {
        Field = new CEditNegativeNumbers(false, this);
        Field->SetOwner(this);
        new QVBoxLayout(this);
        layout()->addWidget(Field);
    }
    void OnNumberCommitted(CEditNegativeNumbers*, int) override { ++Commits; }

    CEditNegativeNumbers* Field;
    int Commits = 0;
};

void CEditNegativeNumbersTest::ClosingTheWindowIsNoFinishedEntry()
{
    auto* dialog = new COwningDialog;
    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->Field->setFocus();
    QTest::keyClicks(dialog->Field, "5");
    dialog->accept();
    QCOMPARE(dialog->Commits, 0);

    dialog->show();
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->Field->setFocus();
    delete dialog;
}

void CEditNegativeNumbersTest::FieldExchangeReadsLastFinishedEntry()
{
    SDialog dialog(false);
    dialog.Field->SetNumber(2);
    QVERIFY(dialog.Show());
    dialog.Focus();
    QTest::keyClicks(dialog.Field, "9,5");

    float value = -1;
    ExchangeNumber(&dialog.Dialog, FieldId, value, EExchange::ReadFields);
    QCOMPARE(value, 2.0f);

    dialog.Enter();
    ExchangeNumber(&dialog.Dialog, FieldId, value, EExchange::ReadFields);
    QCOMPARE(value, 9.5f);

    // A negative typed into a non-negative field never reaches the record;
    // writing the record back shows its value again and takes the mark away.
    dialog.Field->selectAll();
    QTest::keyClicks(dialog.Field, "-3");
    dialog.Leave();
    QVERIFY(IsMarkedInvalid(*dialog.Field));
    ExchangeNumber(&dialog.Dialog, FieldId, value, EExchange::ReadFields);
    QCOMPARE(value, 9.5f);
    ExchangeNumber(&dialog.Dialog, FieldId, value, EExchange::WriteFields);
    QCOMPARE(dialog.Field->text(), QStringLiteral("9.500"));
    QVERIFY(!IsMarkedInvalid(*dialog.Field));
}

void CEditNegativeNumbersTest::FieldExchangeLeavesOtherControlsAlone()
{
    SDialog dialog(false);
    SetControlId(dialog.Other, 1101);
    dialog.Other->setText(QStringLiteral("12"));

    for (int id : {1101, 4711}) {
        float value = 7;
        ExchangeNumber(&dialog.Dialog, id, value, EExchange::ReadFields);
        QCOMPARE(value, 7.0f);
        ExchangeNumber(&dialog.Dialog, id, value, EExchange::WriteFields);
    }
    QCOMPARE(dialog.Other->text(), QStringLiteral("12"));
}

void CEditNegativeNumbersTest::FocusSelectsAllAndTakesFocusValueFromText()
{
    SDialog dialog(false);
    dialog.Field->setText(QStringLiteral("4,5"));
    QVERIFY(dialog.Show());
    dialog.Focus();
    QCOMPARE(dialog.Field->GetFocusValue(), 4.5);
    QCOMPARE(dialog.Field->selectedText(), QStringLiteral("4,5"));
    // Getting the focus reads the text but commits nothing.
    QCOMPARE(dialog.Field->GetNumber(), 0.0);
    // A text that is no number gives the value the field holds.
    dialog.Leave();
    dialog.Field->SetNumber(2);
    dialog.Field->setText(QStringLiteral("4,5 mm"));
    dialog.Focus();
    QCOMPARE(dialog.Field->GetFocusValue(), 2.0);
}

// The mark lasts until a number is taken or the previous value comes back.
void CEditNegativeNumbersTest::MarkGoesWithValidEntryOrRevert()
{
    SDialog dialog(false);
    dialog.Field->SetNumber(20);
    QVERIFY(dialog.Show());
    auto refuse = [&dialog] {
        dialog.Focus();
        QTest::keyClicks(dialog.Field, "abc");
        dialog.Enter();
        QVERIFY(IsMarkedInvalid(*dialog.Field));
    };
    refuse();
    // Mended and taken with Enter.
    dialog.Field->selectAll();
    QTest::keyClicks(dialog.Field, "25");
    dialog.Enter();
    QVERIFY(!IsMarkedInvalid(*dialog.Field));
    QCOMPARE(dialog.Field->GetNumber(), 25.0);
    dialog.Leave();

    // Taken back: the value of the focus shows again.
    refuse();
    QCOMPARE(dialog.Field->RevertNumber(), 25.0f);
    QVERIFY(!IsMarkedInvalid(*dialog.Field));
    QCOMPARE(dialog.Field->text(), QStringLiteral("25.000"));

    // Left marked, then mended and left again.
    dialog.Field->selectAll();
    QTest::keyClicks(dialog.Field, "1.200,5");
    dialog.Leave();
    QVERIFY(IsMarkedInvalid(*dialog.Field));
    dialog.Focus();
    dialog.Field->selectAll();
    QTest::keyClicks(dialog.Field, "1200.5");
    dialog.Leave();
    QVERIFY(!IsMarkedInvalid(*dialog.Field));
    QCOMPARE(dialog.Field->GetNumber(), 1200.5);
    // A tooltip given while marked (a language switch) outlives the mark.
    dialog.Field->setToolTip(QStringLiteral("own tip"));
    refuse();
    QCOMPARE(dialog.Field->toolTip(), NumberFormText(false));
    dialog.Field->setToolTip(QStringLiteral("Eigener Tipp"));
    dialog.Field->RevertNumber();
    QCOMPARE(dialog.Field->toolTip(), QStringLiteral("Eigener Tipp"));
    dialog.Leave();

    // The owner heard of 25 (Enter and the focus loss after it) and of
    // 1200.5, of no refused text; the last focus loss took 1200.5 again.
    QCOMPARE(dialog.Owner.Calls.size(), std::size_t(4));
    QCOMPARE(dialog.Owner.Calls.back().Value, 1200.5);
}

void CEditNegativeNumbersTest::SetNumberWhileFocusedSelectsNewText()
{
    SDialog dialog(false);
    QVERIFY(dialog.Show());
    dialog.Focus();
    QTest::keyClicks(dialog.Field, "1");
    QVERIFY(!dialog.Field->hasSelectedText());
    dialog.Field->SetNumber(42);
    QCOMPARE(dialog.Field->selectedText(), QStringLiteral("42.000"));
    dialog.Other->setText(QStringLiteral("1,5"));
    SaveSnapshot(dialog.Dialog, QStringLiteral("numeric-field.png"));

    // Unfocused, it just shows the text.
    dialog.Leave();
    dialog.Field->SetNumber(43);
    QVERIFY(!dialog.Field->hasSelectedText());
}

void CEditNegativeNumbersTest::TabSkipsReadOnlyFields()
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new CEditNegativeNumbers(false, &dialog);
    auto* readOnly = new CEditNegativeNumbers(false, &dialog);
    readOnly->setReadOnly(true);
    auto* plainReadOnly = new QLineEdit(&dialog);
    plainReadOnly->setReadOnly(true);
    auto* last = new CEditNegativeNumbers(false, &dialog);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(readOnly),
                       static_cast<QWidget*>(plainReadOnly), static_cast<QWidget*>(last)})
        layout->addWidget(w);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), first);
    // Inside a top-level dialog the order wraps around.
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first);
}

// A page embedded in a window, whose first child is a picture that takes no
// focus: Tab past the page's last field goes on to the window's next control
// instead of wrapping inside the page, Shift+Tab before its first likewise.
void CEditNegativeNumbersTest::TabLeavesEmbeddedPageAtItsEnds()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* page = new QWidget(&window);
    auto* pageLayout = new QVBoxLayout(page);
    auto* picture = new QLabel(QStringLiteral("picture"), page);
    auto* pageFirst = new CEditNegativeNumbers(false, page);
    auto* density = new CEditNegativeNumbers(false, page);
    density->setReadOnly(true);
    auto* pageLast = new CEditNegativeNumbers(false, page);
    pageLayout->addWidget(picture);
    pageLayout->addWidget(pageFirst);
    pageLayout->addWidget(density);
    pageLayout->addWidget(pageLast);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    layout->addWidget(before);
    layout->addWidget(page);
    layout->addWidget(after);
    QWidget::setTabOrder(before, pageFirst);
    QWidget::setTabOrder(pageLast, after);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    pageFirst->setFocus();
    QTest::keyClick(pageFirst, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), pageLast);
    QTest::keyClick(pageLast, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);

    pageFirst->setFocus();
    QTest::keyClick(pageFirst, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
    pageLast->setFocus();
    QTest::keyClick(pageLast, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), pageFirst);
}

// A German reader sees "20,000" for twenty and types "2,000" for two (no
// thousands groups); the point is still taken. An English reader sees the
// point, and "2,000" stays ambiguous there.
void CEditNegativeNumbersTest::ReadsAndShowsTheLanguagesDecimalMark()
{
    IStringManager* strings = IStringManager::Instance();
    QVERIFY(strings->Load(TORVANA_CONFIG_DIR "/Sprachen"));
    const struct
    {
        const char* Language;
        const char* Twenty;
        const char* Typed;
        std::optional<double> Taken;
    } cases[] = {
        {"German", "20,000", "2,000", 2.0},   {"German", "20,000", "1.5", 1.5},
        {"German", "20,000", "-0,25", -0.25}, {"English", "20.000", "2,000", std::nullopt},
        {"English", "20.000", "1,5", 1.5},    {"English", "20.000", "1.5", 1.5},
    };
    for (const auto& c : cases) {
        QVERIFY(strings->SetCurrentLanguage(c.Language));
        CEditNegativeNumbers field(true);
        field.SetNumber(20);
        QCOMPARE(field.text(), QString::fromLatin1(c.Twenty));
        // A field of counts shows a whole number without a mark, a fraction
        // as any other field does.
        QCOMPARE(CEditNegativeNumbers::FormatCount(20.0), QStringLiteral("20"));
        QCOMPARE(
            CEditNegativeNumbers::FormatCount(20.0 + 1.0 / 1024),
            QString::fromLatin1(c.Twenty).replace(QStringLiteral("000"), QStringLiteral("001")));
        field.setText(QString::fromLatin1(c.Typed));
        QCOMPARE(field.AcceptedNumber(), c.Taken);
    }
    strings->Clear();
}

QTEST_MAIN(CEditNegativeNumbersTest)
#include "EditNegativeNumbersTest.moc"
