#pragma once
// Puts the window texts of one language into every open window of the program:
// each control shows the text whose id is its control id.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QTranslator;

namespace Veltrano::Torvana {

class CWindowTextService
{
public:
    // The process-wide service, created on first use with language "German".
    static CWindowTextService& Instance();

    // Qt's own texts (standard buttons, file dialogs) follow the language too,
    // from Qt's translations for it where installed.
    void SetLanguage(const std::string& language);
    const std::string& Language() const { return m_language; }

    // A window is listed once per registration and texted again with all
    // others, so that a window opened later never misses a language switch.
    void Register(QWidget* dialog);
    // Removes the first entry of dialog; every window that registers calls
    // this before it goes away.
    void Unregister(QWidget* dialog);

    void ApplyAll();
    // The dialog itself and its controls. A control inside another window
    // (an embedded page, a child dialog) belongs to that window, which
    // registers on its own.
    void ApplyToDialog(QWidget* dialog);
    void ApplyToWindow(QWidget* window);

    // Texts for message boxes, captions and tooltips: "------" for an empty
    // text, so that a missing translation shows.
    static QString WindowText(const std::string& language, unsigned id);
    static QString TooltipText(const std::string& language, unsigned id);
    // The same in the current language of the string manager.
    static QString WindowText(unsigned id);
    static QString TooltipText(unsigned id);

    // Marks a widget as a window of its own: the texts of its controls are
    // not applied through its parent.
    static void MarkAsDialog(QWidget* widget);
    static bool IsDialog(const QWidget* widget);
    // Marks a control that shows figures its window writes (the drive's
    // currents and resistor verdict), not a text of the language: texting
    // the windows anew, as every dialog that opens does, leaves it alone.
    static void MarkAsFigures(QWidget* widget);
    static bool ShowsFigures(const QWidget* widget);

private:
    CWindowTextService();
    ~CWindowTextService();
    void ApplyToChildren(QWidget* parent);
    void LoadQtTranslations();

    std::string m_language = "German";
    QList<QPointer<QWidget>> m_dialogs;
    std::unique_ptr<QTranslator> m_qtTranslations;
};

} // namespace Veltrano::Torvana
