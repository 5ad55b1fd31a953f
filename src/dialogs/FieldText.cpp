#include "dialogs/FieldText.h"

#include "common/NumberText.h"
#include "controls/EditNegativeNumbers.h"
#include "localisation/StringManager.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace Veltrano::Torvana {

bool ParseWholeNumber(const QString& text, double& value)
{
    // The same whole numbers a numeric field takes: the language's decimal
    // mark or a point, finite as the float the record holds.
    const std::optional<double> parsed =
        Common::ParseNumberText(text.toLatin1().toStdString(), DecimalMark());
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

QString FormatShortFloat(float value)
{
    QString text = QString::asprintf("%.6g", static_cast<double>(value));
    text.replace(QLatin1Char('.'), QLatin1Char(DecimalMark()));
    return text;
}

QString InvalidNumberText()
{
    // Densities and angles are never negative; the text names the form in
    // the window's language, as the numeric fields' mark does.
    return NumberFormText(false);
}

void ShowInvalidNumber(QWidget* field)
{
    QPointer<QWidget> guard(field);
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    QMessageBox::warning(field ? field->window() : nullptr, QString(),
                         edit ? NumberRefusalText(edit->text(), InvalidNumberText())
                              : InvalidNumberText());
    if (!guard)
        return;
    guard->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(guard.data()))
        edit->selectAll();
}

void ShowInvalidNumberLater(QWidget* field)
{
    QTimer::singleShot(0, field, [field] { ShowInvalidNumber(field); });
}

QString ShownMaterialName(const std::string& stored)
{
    return QString::fromLatin1(
        ShownMaterialName(stored, IStringManager::Instance()->CurrentLanguage()));
}

std::string StoredMaterialName(const QString& shown, const std::string& stored)
{
    return StoredMaterialName(shown.toLatin1().toStdString(), stored,
                              IStringManager::Instance()->CurrentLanguage());
}

} // namespace Veltrano::Torvana
