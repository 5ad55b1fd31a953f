#include "controls/Latin1Field.h"

#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace Veltrano::Torvana {

namespace {

void Tell(QWidget* field, const QString& refused)
{
    const QString message = BeyondLatin1Message(refused);
    // Read by tests and screen readers; the tip is gone after a while.
    field->setProperty("torvanaRefusedText", message);
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), message, field);
}

// What a field held last when it was all Latin-1, with its caret.
struct SAccepted
{
    QString Text;
    int Cursor = 0;
};

} // namespace

QString BeyondLatin1(const QString& text)
{
    QString refused;
    // Surrogate pairs stay together, so that a refused emoji is named whole.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() <= 0xFF)
            continue;
        QString character(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            character += text[++i];
        if (!refused.contains(character))
            refused += character;
    }
    return refused;
}

QString BeyondLatin1Message(const QString& refused)
{
    const IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(
               strings->GetText(strings->CurrentLanguage(), IDS_TEXT_NOT_LATIN1, false))
        .arg(refused);
}

void RefuseBeyondLatin1(QLineEdit* field)
{
    auto accepted = std::make_shared<SAccepted>();
    accepted->Text = field->text();
    QObject::connect(field, &QLineEdit::textChanged, field, [field, accepted](const QString& text) {
        const QString refused = BeyondLatin1(text);
        if (refused.isEmpty()) {
            accepted->Text = text;
            accepted->Cursor = field->cursorPosition();
            return;
        }
        // Writing the text back moves the caret; it goes where it was.
        const int cursor = accepted->Cursor;
        field->setText(accepted->Text);
        field->setCursorPosition(cursor);
        Tell(field, refused);
    });
    QObject::connect(field, &QLineEdit::cursorPositionChanged, field,
                     [field, accepted](int, int at) {
                         if (field->text() == accepted->Text)
                             accepted->Cursor = at;
                     });
}

void RefuseBeyondLatin1(QPlainTextEdit* field)
{
    auto accepted = std::make_shared<SAccepted>();
    accepted->Text = field->toPlainText();
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, accepted] {
        const QString text = field->toPlainText();
        const QString refused = BeyondLatin1(text);
        if (refused.isEmpty()) {
            accepted->Text = text;
            accepted->Cursor = field->textCursor().position();
            return;
        }
        // Taking the change back is itself a change; it is all Latin-1.
        const int position = std::min<int>(accepted->Cursor, int(accepted->Text.size()));
        field->setPlainText(accepted->Text);
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(position);
        field->setTextCursor(cursor);
        Tell(field, refused);
    });
    QObject::connect(field, &QPlainTextEdit::cursorPositionChanged, field, [field, accepted] {
        if (field->toPlainText() == accepted->Text)
            accepted->Cursor = field->textCursor().position();
    });
}

} // namespace Veltrano::Torvana
