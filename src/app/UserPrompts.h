#pragma once
// Every question, message and file dialog of the main window's commands goes
// through this seam, so that the commands can be driven without a person.

#include <QString>

class QUrl;
class QWidget;

namespace Veltrano::Torvana {

class IUserPrompts
{
public:
    enum EAnswer
    {
        AnswerYes,
        AnswerNo,
        AnswerCancel
    };

    virtual EAnswer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // The chosen file, "" when the user cancelled. initial is the path the
    // dialog starts from.
    virtual QString OpenFileName(QWidget* parent, const QString& initial) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& initial) = 0;
    // Hands a file to the desktop's default handler; false when none took it.
    virtual bool OpenWithDesktop(const QUrl& url) = 0;

protected:
    ~IUserPrompts() = default;
};

// The standard message boxes and file dialogs.
class CStandardPrompts final : public IUserPrompts
{
public:
    static CStandardPrompts& Instance();

    EAnswer AskYesNoCancel(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    void Inform(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& initial) override;
    QString SaveFileName(QWidget* parent, const QString& initial) override;
    bool OpenWithDesktop(const QUrl& url) override;
};

} // namespace Veltrano::Torvana
