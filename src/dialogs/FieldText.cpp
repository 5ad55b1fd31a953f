#include "dialogs/FieldText.h"

#include "localisation/StringManager.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace Veltrano::Torvana {

bool ParseWholeNumber(const QString& text, double& value)
{
    // QString::toDouble reads in the C locale whatever the process locale and
    // ignores surrounding blanks.
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (ok)
        value = parsed;
    return ok;
}

QString FormatShortFloat(float value)
{
    return QString::asprintf("%.6g", static_cast<double>(value));
}

QString InvalidNumberText()
{
    return QStringLiteral("Please enter a number.");
}

void ShowInvalidNumber(QWidget* field)
{
    QPointer<QWidget> guard(field);
    QMessageBox::warning(field ? field->window() : nullptr, QString(), InvalidNumberText());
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
    if (!IsDefaultMaterialName(stored))
        return QString::fromLatin1(stored);
    IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(
        strings->GetText(strings->CurrentLanguage(), DefaultMaterialTextId, false));
}

std::string StoredMaterialName(const QString& shown, const std::string& stored)
{
    std::string name = shown.toLatin1().toStdString();
    if (shown == ShownMaterialName(stored) ||
        (IsDefaultMaterialName(name) && IsDefaultMaterialName(stored)))
        return stored;
    return name;
}

} // namespace Veltrano::Torvana
