// The main window: its private messages, the keyboard (accelerators, Enter,
// Escape), the mechanism tabs and the hidden choice of time or distance.
#include "app/TorvanaDlg.h"

#include "app/MainWindowControls.h"
#include "app/MechanismTabs.h"
#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/Messages.h"
#include "dialogs/MechanismPage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace Veltrano::Torvana {

bool CTorvanaDlg::event(QEvent* event)
{
    if (event->type() == WM_TORVANA_EDIT_ENTER) {
        auto* message = static_cast<CTorvanaMessage*>(event);
        // The field may have gone while the message waited.
        QWidget* field = nullptr;
        for (QLineEdit* edit : findChildren<QLineEdit*>())
            if (reinterpret_cast<qintptr>(edit) == message->WParam())
                field = edit;
        OnEditEnter(field);
        message->SetResult(0);
        return true;
    }
    if (event->type() == WM_TORVANA_PAGE_CHANGED) {
        OnPageChanged();
        static_cast<CTorvanaMessage*>(event)->SetResult(1);
        return true;
    }
    return QMainWindow::event(event);
}

void CTorvanaDlg::OnEditEnter(QWidget* field)
{
    auto* edit = qobject_cast<QLineEdit*>(field);
    // A field that refused its text keeps it on screen, marked, for the user
    // to mend: nothing is computed, and no field is written over it.
    if (edit && IsMarkedInvalid(*edit))
        return;
    const CUserAction action(*this);
    if (edit)
        ReplaceDecimalComma(*edit);
    Recalculate();
}

void CTorvanaDlg::OnPageChanged()
{
    // The page's field that was committed has the focus, or lost it to the
    // click that committed it.
    const CUserAction action(*this, FieldLabelId(ControlId(QApplication::focusWidget())));
    CCalculationParameter& c = m_model.Calculation;
    c.MaxBeltSpeed = 0;
    c.MaxBeltForce = 0;
    LoadPhase();
    Recalculate();
}

bool CTorvanaDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A page that tells its parent instead of its owner still reaches us.
    if (event->type() == WM_TORVANA_PAGE_CHANGED && watched == m_pageHost) {
        OnPageChanged();
        static_cast<CTorvanaMessage*>(event)->SetResult(1);
        return true;
    }
    if (!IsInWindow(watched))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's accelerators come before any other shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        const auto combo = key->keyCombination();
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_N) ||
            combo == QKeyCombination(Qt::ControlModifier, Qt::Key_P) ||
            combo == QKeyCombination(Qt::AltModifier, Qt::Key_T) ||
            combo == QKeyCombination(Qt::AltModifier, Qt::Key_M)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto combo = key->keyCombination();
        m_enterFlag = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_N)) {
            StepPhase(true);
            return true;
        }
        if (combo == QKeyCombination(Qt::ControlModifier, Qt::Key_P)) {
            StepPhase(false);
            return true;
        }
        if (combo == QKeyCombination(Qt::AltModifier, Qt::Key_T)) {
            OnTrapez();
            return true;
        }
        if (combo == QKeyCombination(Qt::AltModifier, Qt::Key_M)) {
            OnMultiMoveCycle();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (auto* edit = qobject_cast<CEditNegativeNumbers*>(QApplication::focusWidget()))
                if (IsInWindow(edit))
                    edit->RevertNumber();
            return false;
        }
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_enterFlag = false;
        break;
    default:
        break;
    }
    return false;
}

void CTorvanaDlg::OnTabSelected(int index)
{
    const CUserAction action(*this);
    CCalculationParameter& c = m_model.Calculation;
    m_state.ResultsCurrent = false;
    m_stepMessage = true;
    if (index < 0)
        return;
    c.Machine = TabMechanism(index);
    if (CDlgMechanismPage* page = Page(index)) {
        page->ApplyBrakeRule();
        page->WriteFields();
    }
    Recalculate();
    c.MaxBeltForce = 0;
    c.MaxBeltSpeed = 0;
    c.LoadRevs = 0;
    WriteFields();
    RecalculatePulley();
}

void CTorvanaDlg::OnTimeMethod(bool time)
{
    const CUserAction action(*this);
    EnableGroup(TimeFields, time);
    EnableGroup(DistanceFields, !time);
    m_model.Calculation.Method = time ? EInputMethod::Time : EInputMethod::Distance;
    WriteFields();
}

} // namespace Veltrano::Torvana
