/*
 * Sets the texts of registered windows and their controls in the chosen language and keeps Qt's
 * own texts in that language too. SetLanguage stores the language, replaces Qt's translator and
 * re-texts every registered window. Register adds a window and also re-texts all of them.
 * ApplyToDialog texts the window itself and then walks its child widgets. ApplyToWindow looks up
 * each control's text by its control id, skipping edits, pictures, combo boxes, marked dialogs,
 * figure displays and ids that carry no fixed text. The marks are dynamic properties set by
 * MarkAsDialog and MarkAsFigures.
 */
#include "controls/WindowTextService.h"

#include "controls/ControlId.h"
#include "controls/StaticTransparentBitmap.h"
#include "localisation/StringManager.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>

#include <algorithm>
#include <iterator>
#include <optional>

namespace Veltrano::Torvana {

namespace {

// Names of the dynamic properties behind MarkAsDialog and MarkAsFigures.
constexpr const char* DialogProperty = "torvanaDialog";
constexpr const char* FiguresProperty = "torvanaFigures";

// The pulley wheels and the ball screw show the user's material name, which is
// no language text; only the default material follows the language.
constexpr int MaterialLabels[] = {IDC_WHEEL1_MATERIAL, IDC_WHEEL2_MATERIAL, IDC_SCREW_MATERIAL};

// Edits hold the user's input, so they never get a language text.
bool IsEdit(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

QString CurrentText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // Widgets of any other type report their window title.
    return widget->windowTitle();
}

void SetText(QWidget* widget, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A picture button keeps its picture; the text still names it for
        // screen readers.
        if (button->icon().isNull())
            button->setText(text);
        else
            button->setAccessibleName(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else {
        // Any other widget gets only an accessible name, so what it shows is not changed.
        widget->setAccessibleName(text);
    }
}

// The language files are named in English ("German"), as Qt names its
// languages; a name Qt does not know has no translations of Qt's texts.
std::optional<QLocale> LocaleOfLanguage(const std::string& language)
{
    const QString name = QString::fromLatin1(language);
    // Compares the English name of every QLocale language with the given name, ignoring case, and
    // returns the first match. For example, "german" finds German.
    for (int code = QLocale::AnyLanguage + 1; code <= QLocale::LastLanguage; ++code) {
        const auto candidate = static_cast<QLocale::Language>(code);
        if (QLocale::languageToString(candidate).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale(candidate);
    }
    return std::nullopt;
}

} // namespace

CWindowTextService::CWindowTextService() = default;

CWindowTextService::~CWindowTextService() = default;

CWindowTextService& CWindowTextService::Instance()
{
    // A function-local static, created on the first call and shared by every caller.
    static CWindowTextService service;
    return service;
}

void CWindowTextService::SetLanguage(const std::string& language)
{
    m_language = language;
    LoadQtTranslations();
    ApplyAll();
}

void CWindowTextService::LoadQtTranslations()
{
    if (m_qtTranslations) {
        // The old translator is removed from the application before it is deleted.
        QCoreApplication::removeTranslator(m_qtTranslations.get());
        m_qtTranslations.reset();
    }
    const std::optional<QLocale> locale = LocaleOfLanguage(m_language);
    // English is the language Qt's texts are written in.
    if (!locale || locale->language() == QLocale::English)
        return;
    auto translations = std::make_unique<QTranslator>();
    // Looks for a qtbase translation file for the locale in Qt's translations folder. When none is
    // found, no translator is installed and Qt's texts stay in English.
    if (!translations->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translations.get());
    // The service keeps ownership, so the installed translator lives until the next language
    // change.
    m_qtTranslations = std::move(translations);
}

void CWindowTextService::Register(QWidget* dialog)
{
    // The QPointer turns null when the window is destroyed. Registering the same window twice adds
    // it twice.
    m_dialogs.append(QPointer<QWidget>(dialog));
    // Re-texts every registered window, not only the one just added.
    ApplyAll();
}

void CWindowTextService::Unregister(QWidget* dialog)
{
    // Removes only the first matching entry; a window that was never registered is ignored.
    for (qsizetype i = 0; i < m_dialogs.size(); ++i) {
        if (m_dialogs[i].data() == dialog) {
            m_dialogs.removeAt(i);
            return;
        }
    }
}

void CWindowTextService::ApplyAll()
{
    // A window destroyed without unregistering leaves a null entry; it is
    // dropped rather than texted.
    m_dialogs.removeIf([](const QPointer<QWidget>& entry) { return entry.isNull(); });
    // Iterates over a copy, so a registration or unregistration that happens while texting does
    // not disturb the loop.
    const QList<QPointer<QWidget>> dialogs = m_dialogs;
    for (const QPointer<QWidget>& dialog : dialogs)
        if (dialog)
            ApplyToDialog(dialog.data());
}

void CWindowTextService::ApplyToDialog(QWidget* dialog)
{
    if (!dialog)
        return;
    ApplyToWindow(dialog);
    ApplyToChildren(dialog);
}

void CWindowTextService::ApplyToChildren(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Separate windows are skipped; they get their texts only if registered themselves.
        if (!widget || widget->isWindow())
            continue;
        ApplyToWindow(widget);
        // The walk stops at marked dialogs and QDialogs. ApplyToWindow also leaves those widgets
        // untouched.
        if (!IsDialog(widget) && !qobject_cast<QDialog*>(widget))
            ApplyToChildren(widget);
    }
}

void CWindowTextService::ApplyToWindow(QWidget* window)
{
    const int id = ControlId(window);
    // Controls without an id, with id 0, the OK and Cancel buttons, and the main dialog keep their
    // texts.
    if (id == NoControlId || id == 0 || id == IDOK || id == IDCANCEL || id == IDD_TORVANA_DIALOG)
        return;
    if (IsEdit(window) || IsDialog(window) || ShowsFigures(window) ||
        qobject_cast<QDialog*>(window))
        return;
    // Pictures and drop-down lists show no text of their own.
    if (qobject_cast<CStaticTransparentBitmap*>(window) || qobject_cast<QComboBox*>(window))
        return;
    // The speed captions carry the current ratios, built by the window itself.
    if (id == IDC_GEAR_SPEED_LABEL || id == IDC_PULLEY_SPEED_LABEL)
        return;

    IStringManager* strings = IStringManager::Instance();
    if (std::find(std::begin(MaterialLabels), std::end(MaterialLabels), id) !=
        std::end(MaterialLabels)) {
        // Only the default material name is translated. A name the user typed stays as it is.
        if (IsDefaultMaterialName(CurrentText(window).toStdString()))
            SetText(window, WindowText(m_language, DefaultMaterialTextId));
        return;
    }
    SetText(window, QString::fromLatin1(strings->GetText(m_language, unsigned(id), false)));
}

QString CWindowTextService::WindowText(const std::string& language, unsigned id)
{
    return QString::fromLatin1(Torvana::WindowText(*IStringManager::Instance(), language, id));
}

QString CWindowTextService::TooltipText(const std::string& language, unsigned id)
{
    return QString::fromLatin1(Torvana::TooltipText(*IStringManager::Instance(), language, id));
}

QString CWindowTextService::WindowText(unsigned id)
{
    // Takes the string manager's current language, which is not necessarily the language last
    // given to SetLanguage.
    return WindowText(IStringManager::Instance()->CurrentLanguage(), id);
}

QString CWindowTextService::TooltipText(unsigned id)
{
    return TooltipText(IStringManager::Instance()->CurrentLanguage(), id);
}

void CWindowTextService::MarkAsDialog(QWidget* widget)
{
    widget->setProperty(DialogProperty, true);
}

bool CWindowTextService::IsDialog(const QWidget* widget)
{
    // A widget never marked has no such property, and its empty value converts to false.
    return widget->property(DialogProperty).toBool();
}

void CWindowTextService::MarkAsFigures(QWidget* widget)
{
    widget->setProperty(FiguresProperty, true);
}

bool CWindowTextService::ShowsFigures(const QWidget* widget)
{
    return widget->property(FiguresProperty).toBool();
}

} // namespace Veltrano::Torvana
