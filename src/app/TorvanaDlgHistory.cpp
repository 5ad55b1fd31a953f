// The main window: undo and redo. Every user action that changes what Save
// would write is one edit; undoing it brings back the whole project as the
// action found it, redoing it the project as the action left it.
#include "app/TorvanaDlg.h"

#include "app/MainWindowControls.h"
#include "app/MechanismTabs.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/ExTabCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPage.h"
#include "resource/CommandIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

namespace Veltrano::Torvana {

void CTorvanaDlg::BuildEditMenu()
{
    m_editMenu = menuBar()->addMenu(CWindowTextService::WindowText(IDS_EDIT_MENU));
    m_editMenu->menuAction()->setData(int(IDS_EDIT_MENU));
    QAction* undo = m_editMenu->addAction(CWindowTextService::WindowText(ID_EDIT_UNDO));
    undo->setData(ID_EDIT_UNDO);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_actions.insert(ID_EDIT_UNDO, undo);
    connect(undo, &QAction::triggered, this, &CTorvanaDlg::UndoEdit);
    QAction* redo = m_editMenu->addAction(CWindowTextService::WindowText(ID_EDIT_REDO));
    redo->setData(ID_EDIT_REDO);
    // Ctrl+Y as on the desktops the users come from, Ctrl+Shift+Z as on others.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_actions.insert(ID_EDIT_REDO, redo);
    connect(redo, &QAction::triggered, this, &CTorvanaDlg::RedoEdit);
    UpdateEditMenu();
}

QString CTorvanaDlg::EditName(int nameId) const
{
    if (nameId == 0)
        return {};
    QString name = CWindowTextService::WindowText(unsigned(nameId));
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // A leading "*" marks a field that must be filled in, not part of its name.
    while (name.startsWith(QLatin1Char('*')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.trimmed();
}

int CTorvanaDlg::FieldLabelId(int fieldId) const
{
    for (const SFieldGroup* group :
         {&PulleyInputs, &PulleyResults, &GearboxFields, &MotorFields, &ResultTorques,
          &ResultInertia, &ResultPower, &ResultRevolutions, &HiddenMotion})
        for (const SFieldRow& row : group->Rows)
            if (row.FieldId == fieldId)
                return row.LabelId;
    for (int machine = 0; machine < 3; ++machine)
        if (const CDlgMechanismPage* page = Page(machine))
            if (const int label = page->LabelIdOf(fieldId))
                return label;
    return 0;
}

void CTorvanaDlg::UpdateEditMenu()
{
    const auto caption = [this](int command, bool enabled, int nameId) {
        QAction* action = m_actions.value(command);
        if (!action)
            return;
        QString text = CWindowTextService::WindowText(unsigned(command));
        const QString name = EditName(nameId);
        if (enabled && !name.isEmpty())
            text += QLatin1Char(' ') + name;
        action->setText(text);
        action->setEnabled(enabled);
    };
    const CProjectHistory& history = m_document.History();
    caption(ID_EDIT_UNDO, history.CanUndo(), history.UndoNameId());
    caption(ID_EDIT_REDO, history.CanRedo(), history.RedoNameId());
}

void CTorvanaDlg::SettleEdit()
{
    // What the evaluation just before made of the records.
    std::string text = m_evaluatedText.empty() ? m_document.FileText() : std::move(m_evaluatedText);
    m_evaluatedText.clear();
    if (m_projectReplaced)
        m_document.StartHistory(std::move(text));
    else if (m_restoringEdit)
        m_document.Rebase(std::move(text));
    else
        m_document.Settle(m_actionNameId, std::move(text));
    m_projectReplaced = false;
    m_restoringEdit = false;
    UpdateEditMenu();
}

void CTorvanaDlg::ShowReplacedModel(const MotorListContent& motors)
{
    m_phaseCount = int(m_model.Phases.size());
    FillMotorList(motors);
    for (int machine = 0; machine < 3; ++machine)
        Page(machine)->WriteFields();
    {
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(MechanismTab(m_model.Calculation.Machine));
    }
    m_tabs->ShowCurrentPage();
    // The switches are set from the records, not clicked: nothing may run
    // their handlers, which would change the records.
    m_state.ResultsCurrent = true;
    WriteFields();
    SyncDriveTrainWidgets();
    OnTimeMethod(m_model.Calculation.Method == EInputMethod::Time);
}

void CTorvanaDlg::UndoEdit()
{
    if (!CanUndo())
        return;
    const CUserAction action(*this);
    m_restoringEdit = true;
    m_document.Undo();
    ShowReplacedModel(m_document.Motors());
}

void CTorvanaDlg::RedoEdit()
{
    if (!CanRedo())
        return;
    const CUserAction action(*this);
    m_restoringEdit = true;
    m_document.Redo();
    ShowReplacedModel(m_document.Motors());
}

} // namespace Veltrano::Torvana
