/*
 * CStandardPrompts answers the IUserPrompts questions with Qt's modal message boxes and one shared
 * file dialog, each message box titled with the program name. Open and save differ only in the
 * dialog's accept and file modes, and both return an empty string on cancel. Instance hands out
 * one function-local object, created on first call.
 */
#include "app/UserPrompts.h"

#include "app/TorvanaApp.h"
#include "controls/WindowTextService.h"
#include "resource/TextIds.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace Veltrano::Torvana {

namespace {

// The filters name the project files first, in the window's language; the
// dialog adds ".xml" to a name typed without an extension while that filter
// is chosen.
QString RunFileDialog(QWidget* parent, const QString& initial, QFileDialog::AcceptMode mode)
{
    // A stack object: exec runs the dialog modally, and it is destroyed when the helper returns.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Opening insists on a file that exists; saving takes any name, so a new file can be named.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters({CWindowTextService::WindowText(IDS_XML_FILES),
                           CWindowTextService::WindowText(IDS_ALL_FILES)});
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Preselects the starting path; in save mode its name fills the name field.
    dialog.selectFile(initial);
    // Cancelling or accepting with nothing chosen both yield an empty QString, which callers read
    // as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

CStandardPrompts& CStandardPrompts::Instance()
{
    // Constructed once on the first call; C++ makes that initialisation thread-safe.
    static CStandardPrompts prompts;
    return prompts;
}

IUserPrompts::EAnswer CStandardPrompts::AskYesNoCancel(QWidget* parent, const QString& text)
{
    switch (QMessageBox::question(parent, CTorvanaApp::ProgramName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    // Cancel, and any other result such as closing the box, is treated as a cancel.
    default:
        return AnswerCancel;
    }
}

bool CStandardPrompts::AskYesNo(QWidget* parent, const QString& text)
{
    // Any result other than Yes counts as No.
    return QMessageBox::question(parent, CTorvanaApp::ProgramName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void CStandardPrompts::Inform(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, CTorvanaApp::ProgramName(), text);
}

void CStandardPrompts::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, CTorvanaApp::ProgramName(), text);
}

QString CStandardPrompts::OpenFileName(QWidget* parent, const QString& initial)
{
    return RunFileDialog(parent, initial, QFileDialog::AcceptOpen);
}

QString CStandardPrompts::SaveFileName(QWidget* parent, const QString& initial)
{
    return RunFileDialog(parent, initial, QFileDialog::AcceptSave);
}

bool CStandardPrompts::OpenWithDesktop(const QUrl& url)
{
    // The result of QDesktopServices is passed through unchanged.
    return QDesktopServices::openUrl(url);
}

} // namespace Veltrano::Torvana
