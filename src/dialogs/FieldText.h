#pragma once
// Fields that are exchanged as text rather than through a numeric field: the
// angle fields, the density fields. They read the whole text as a number and
// complain about anything else, where a numeric field would take any prefix.

#include <QString>

#include <string>

class QWidget;

namespace Veltrano::Torvana {

// The whole text read as one number, blanks around it allowed, the
// language's decimal mark or a point (a comma in an English window only where
// it cannot be a thousands group); false when it is not one or is beyond a
// float.
bool ParseWholeNumber(const QString& text, double& value);

// A float shown with six significant digits ("%g") and the language's
// decimal mark, as density fields show it.
QString FormatShortFloat(float value);

// Tells the user that field does not hold a number, then puts the focus on
// the field with its text selected. Shown once the current event has been
// handled, so that a field losing the focus is not interrupted by a modal box.
void ShowInvalidNumberLater(QWidget* field);
// The same at once, for a dialog that stays open.
void ShowInvalidNumber(QWidget* field);

// The text of that message.
QString InvalidNumberText();

// A material name as its field shows it: the default material in the current
// language, any other name as it is.
QString ShownMaterialName(const std::string& stored);
// What a material field's text stores over the stored name: the stored name
// stays while the field shows it (in any language, for the default material),
// so that a language switch alone leaves the project as its file has it.
std::string StoredMaterialName(const QString& shown, const std::string& stored);

} // namespace Veltrano::Torvana
