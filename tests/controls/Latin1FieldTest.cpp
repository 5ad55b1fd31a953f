// Free-text fields refuse what a project file cannot hold, typed or pasted,
// and keep everything it can.

#include "controls/Latin1Field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Veltrano::Torvana;

namespace {

// Chooses how a row delivers its text: key by key through TypeText, or all at once through the
// system clipboard and the platform Paste shortcut.
enum class EInput
{
    Typed,
    Pasted
};

// Types each character as its own key, characters beyond ASCII included.
void TypeText(QWidget* field, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString character(text[i]);
        // A high surrogate is joined with the unit after it, so a character outside the Basic
        // Multilingual Plane goes out as one key event carrying both units, not as two halves.
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            character += text[++i];
        // ASCII characters get their upper-case code as the key ('a' gives 65, which is
        // Qt::Key_A). Anything else, such as 'ö' or '€', is sent as Qt::Key_unknown, with the
        // character only in the event text.
        const int key = character.size() == 1 && character[0].unicode() < 128
                            ? character[0].toUpper().unicode()
                            : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), character, Qt::NoModifier);
    }
}

} // namespace

// Registers EInput with the meta-type system so QTest::addColumn<EInput> and QFETCH can carry it.
Q_DECLARE_METATYPE(EInput)

class CLatin1FieldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void RefusesWhatAFileCannotHold_data();
    void RefusesWhatAFileCannotHold();
    void SurrogatePairsAreNamedWhole();
};

// Each of the five cases runs on a single-line field and again on a multi-line one, so rows are
// named "line, …" and "comment, …". Typed characters outside Latin-1 are dropped one by one while
// their neighbours stay ("a–b" leaves "ab"). A paste holding any such character leaves nothing
// after "Band ".
void CLatin1FieldTest::RefusesWhatAFileCannotHold_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<EInput>("input");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("kept");    // the field's text afterwards, after "Band "
    QTest::addColumn<QString>("refused"); // named in the message; empty: no message

    for (bool multiLine : {false, true}) {
        const char* kind = multiLine ? "comment" : "line";
        // Adds the named row with its multiLine column already filled in, so each case below
        // supplies only input, entered, kept and refused.
        auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", kind, name) << multiLine;
        };
        row("umlauts and accents") << EInput::Typed << QString::fromUtf8("Förder Ærø ñ ß µ")
                                   << QString::fromUtf8("Förder Ærø ñ ß µ") << QString();
        // '€' (U+20AC) lies outside Latin-1 (U+0000 to U+00FF), so only "12 " survives and '€'
        // alone is named.
        row("euro sign typed") << EInput::Typed << QString::fromUtf8("12 €") << "12 "
                               << QString::fromUtf8("€");
        row("dash typed among letters")
            << EInput::Typed << QString::fromUtf8("a–b") << "ab" << QString::fromUtf8("–");
        // A paste is taken back whole, not filtered into something else.
        row("quotes pasted") << EInput::Pasted << QString::fromUtf8("„PLE 60“") << ""
                             << QString::fromUtf8("„“");
        // '½' and '°' are inside Latin-1, so the whole paste is kept and no message is set.
        row("Latin-1 pasted") << EInput::Pasted << QString::fromUtf8("Stahl ½ °C")
                              << QString::fromUtf8("Stahl ½ °C") << QString();
    }
}

void CLatin1FieldTest::RefusesWhatAFileCannotHold()
{
    QFETCH(bool, multiLine);
    QFETCH(EInput, input);
    QFETCH(QString, entered);
    QFETCH(QString, kept);
    QFETCH(QString, refused);

    // Each field is seeded with "Band " and its caret is put at the end, so every expected text is
    // "Band " followed by kept.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* field = nullptr;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(&window);
        RefuseBeyondLatin1(edit);
        edit->setPlainText(QStringLiteral("Band "));
        edit->moveCursor(QTextCursor::End);
        field = edit;
    } else {
        auto* edit = new QLineEdit(&window);
        RefuseBeyondLatin1(edit);
        edit->setText(QStringLiteral("Band "));
        field = edit;
    }
    layout->addWidget(field);
    // The window is shown, exposed and focused so that the key clicks and the Paste shortcut act
    // on a visible field that has focus.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus(Qt::OtherFocusReason);
    // The caret is placed explicitly after the seed. The multi-line field already did this with
    // moveCursor above.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setCursorPosition(int(line->text().size()));

    if (input == EInput::Typed) {
        TypeText(field, entered);
    } else {
        // Pasting reads the system clipboard, so the test overwrites whatever the clipboard held.
        QApplication::clipboard()->setText(entered);
        QTest::keySequence(field, QKeySequence::Paste);
    }

    const QString text = multiLine ? qobject_cast<QPlainTextEdit*>(field)->toPlainText()
                                   : qobject_cast<QLineEdit*>(field)->text();
    QCOMPARE(text, QStringLiteral("Band ") + kept);
    // Beyond the exact text, BeyondLatin1 must find nothing left in the field.
    QVERIFY(BeyondLatin1(text).isEmpty());
    // The refusal message is read from the field's dynamic property "torvanaRefusedText". An empty
    // refused column expects a null QString; otherwise it expects BeyondLatin1Message of the
    // refused characters, for example "„“" for the quote paste.
    const QString message = field->property("torvanaRefusedText").toString();
    QCOMPARE(message, refused.isEmpty() ? QString() : BeyondLatin1Message(refused));
    // Typing goes on where it stopped.
    TypeText(field, QStringLiteral("x"));
    // The appended "x" must land at the very end, which shows that the caret was left after the
    // kept text.
    const QString after = multiLine ? qobject_cast<QPlainTextEdit*>(field)->toPlainText()
                                    : qobject_cast<QLineEdit*>(field)->text();
    QCOMPARE(after, QStringLiteral("Band ") + kept + QStringLiteral("x"));
}

// BeyondLatin1 lists each disallowed character once, in order of first appearance. So "a", rocket,
// "€", rocket gives rocket then "€", with the rocket's surrogate pair kept together. 'ÿ', the last
// Latin-1 code point (U+00FF), gives an empty string.
void CLatin1FieldTest::SurrogatePairsAreNamedWhole()
{
    const QString rocket = QString::fromUtf8("\xF0\x9F\x9A\x80");
    QCOMPARE(BeyondLatin1(QStringLiteral("a") + rocket + QString::fromUtf8("€") + rocket),
             rocket + QString::fromUtf8("€"));
    QCOMPARE(BeyondLatin1(QString::fromUtf8("ÿ")), QString());
}

QTEST_MAIN(CLatin1FieldTest)
#include "Latin1FieldTest.moc"
