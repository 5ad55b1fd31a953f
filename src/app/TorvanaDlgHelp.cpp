// The main window: the help and change-history commands, the about box, the
// project comment and the default values.
#include "app/TorvanaDlg.h"

#include "app/AboutDlg.h"
#include "controls/WindowTextService.h"
#include "dialogs/DlgComment.h"
#include "dialogs/DlgDefaultVariables.h"
#include "resource/CommandIds.h"
#include "resource/TextIds.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Veltrano::Torvana {

namespace {

// The page a help command names, without its extension.
QString HelpPageBase(int command)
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
    // The HTML pages, which every desktop's browser shows; the compiled help
    // that may lie beside them needs a viewer few desktops have.
    const QString page = QDir::cleanPath(CTorvanaApp::HelpDirectory() + HelpPageBase(command) +
                                         QStringLiteral(".html"));
    auto text = [](unsigned id) { return CWindowTextService::WindowText(id); };
    if (!QFileInfo(page).isFile()) {
        Prompts().ShowError(this,
                            text(IDS_HISTORY_NOT_FOUND) + page + text(IDS_HISTORY_NOT_FOUND_END));
        return;
    }
    if (!QFileInfo(page).isReadable()) {
        Prompts().ShowError(this, text(IDS_HISTORY_ACCESS_DENIED) + page +
                                      text(IDS_HISTORY_ACCESS_DENIED_END));
        return;
    }
    // Without a browser the user can still open the page by hand.
    if (!Prompts().OpenWithDesktop(QUrl::fromLocalFile(page)))
        Prompts().ShowError(this, text(IDS_HELP_NO_VIEWER) + QStringLiteral("\n\n") +
                                      QDir::toNativeSeparators(page));
}

void CTorvanaDlg::EditComment()
{
    const CUserAction action(*this, ID_FILE_COMMENT);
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
