#pragma once
// Free-text fields whose text goes into the project file, which holds Latin-1
// only. A character beyond it would be written as "?", so the field refuses
// it where it is typed or pasted: the change is taken back and the user is
// told which characters could not be taken.

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace Veltrano::Torvana {

void RefuseBeyondLatin1(QLineEdit* field);
void RefuseBeyondLatin1(QPlainTextEdit* field);

// The characters of text that Latin-1 cannot hold, each once, in order.
QString BeyondLatin1(const QString& text);
// What the user is told about them, in the current language.
QString BeyondLatin1Message(const QString& refused);

} // namespace Veltrano::Torvana
