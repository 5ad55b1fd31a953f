// The main window: the help and change-history commands, the about box, the
// project comment and the default values.
#include "app/TorvanaDlg.h"

#include "app/AboutDlg.h"
#include "app/WindowTextService.h"
#include "dialogs/DlgComment.h"
#include "dialogs/DlgDefaultVariables.h"
#include "resource/CommandIds.h"
#include "resource/TextIds.h"

#include <QFileInfo>
#include <QUrl>

namespace Veltrano::Torvana {

namespace {

// The file a help command names, without its extension: the compiled help
// (".chm") where it was built, else the HTML pages it is built from.
QString HelpFileBase(int command)
{
    QString changes = QStringLiteral("Changes_VORTA_Torvana_") + CTorvanaApp::Version();
    changes.replace(QLatin1Char('.'), QLatin1Char('_'));
    switch (command) {
    case ID_HELP_ENGLISH:
        return QStringLiteral("VORTA_Torvana_EN");
    case ID_HELP_GERMAN:
        return QStringLiteral("VORTA_Torvana_DE");
    case ID_HELP_CHANGES_ENGLISH:
        return changes + QStringLiteral("_EN");
    default:
        return changes + QStringLiteral("_DE");
    }
}

} // namespace

void CTorvanaDlg::OpenHelp(int command)
{
    const CUserAction action(*this);
    if (command == ID_HELP_ABOUT) {
        CAboutDlg about(QStringLiteral("Torvana"), CTorvanaApp::VersionLine(), this);
        about.exec();
        return;
    }
    const QString base = CTorvanaApp::HelpDirectory() + HelpFileBase(command);
    const QString chm = base + QStringLiteral(".chm");
    const QString html = base + QStringLiteral(".html");
    // Few desktops have a viewer for compiled help; the pages are the fallback.
    if (QFileInfo(chm).isFile() && Prompts().OpenWithDesktop(QUrl::fromLocalFile(chm)))
        return;
    const QString shown = QFileInfo(chm).isFile() ? chm : html;
    auto text = [](unsigned id) { return CWindowTextService::WindowText(id); };
    if (!QFileInfo(html).isFile()) {
        Prompts().ShowError(this,
                            text(IDS_HISTORY_NOT_FOUND) + shown + text(IDS_HISTORY_NOT_FOUND_END));
        return;
    }
    if (!QFileInfo(html).isReadable()) {
        Prompts().ShowError(this, text(IDS_HISTORY_ACCESS_DENIED) + html +
                                      text(IDS_HISTORY_ACCESS_DENIED_END));
        return;
    }
    if (!Prompts().OpenWithDesktop(QUrl::fromLocalFile(html)))
        Prompts().ShowError(this, text(IDS_HISTORY_OTHER_ERROR) + html +
                                      text(IDS_HISTORY_OTHER_ERROR_END));
}

void CTorvanaDlg::EditComment()
{
    const CUserAction action(*this);
    CDlgComment dialog(this);
    dialog.m_comment = m_model.Calculation.Comment;
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.m_comment != m_model.Calculation.Comment) {
        m_model.Calculation.Comment = dialog.m_comment;
        Recalculate();
    }
    m_model.Calculation.Comment = dialog.m_comment;
}

void CTorvanaDlg::EditDefaultVariables()
{
    const CUserAction action(*this);
    CDlgDefaultVariables dialog(m_model.Calculation, m_settingsStore, this);
    if (dialog.exec() == QDialog::Accepted)
        m_model.Calculation = dialog.Calculation();
    WriteFields();
    Recalculate();
}

} // namespace Veltrano::Torvana
