// The main window: the language switch, the menu texts, the tooltips and the
// captions of the mechanism tabs.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPages.h"
#include "localisation/StringManager.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

#include <functional>

namespace Veltrano::Torvana {

namespace {

// Every control with a tooltip, in the order the tooltips are registered.
const int TooltipIds[] = {IDC_PREVIOUS_PHASE,
                          IDC_NEXT_PHASE,
                          IDC_INSERT_PHASE,
                          IDC_DELETE_PHASE,
                          IDC_MULTI_MOVE_CYCLE,
                          IDC_WHEEL1_CHANGE_DENSITY,
                          IDC_WHEEL2_CHANGE_DENSITY,
                          IDC_TRAPEZ,
                          IDC_MOTOR_48V,
                          IDC_MOTOR_230V,
                          IDC_MOTOR_400V,
                          IDC_INPUT_TEETH1,
                          IDC_INPUT_TEETH2,
                          IDC_INPUT_DIAMETER1,
                          IDC_INPUT_DIAMETER2,
                          IDC_INPUT_RATIO,
                          IDC_ENTER_TIME,
                          IDC_ENTER_DISTANCE,
                          IDC_BRAKE,
                          IDC_PULLEY_CHECK,
                          IDC_GEAR_CHECK,
                          IDC_PHASE_NUMBER,
                          IDC_PHASE_NUMBER_LABEL,
                          IDC_PHASE_COUNT,
                          IDC_PHASE_COUNT_LABEL,
                          IDC_MAX_SPEED,
                          IDC_MAX_SPEED_LABEL,
                          IDC_MOTION_TIME,
                          IDC_MOTION_TIME_LABEL,
                          IDC_DISTANCE,
                          IDC_DISTANCE_LABEL,
                          IDC_PREVIOUS_SPEED,
                          IDC_PREVIOUS_SPEED_LABEL,
                          IDC_ACCELERATION,
                          IDC_ACCELERATION_LABEL,
                          IDC_ACCEL_TIME,
                          IDC_ACCEL_TIME_LABEL,
                          IDC_PULLEY_RATIO,
                          IDC_PULLEY_RATIO_LABEL,
                          IDC_PULLEY_STITCH,
                          IDC_PULLEY_STITCH_LABEL,
                          IDC_PULLEY_WIDTH,
                          IDC_PULLEY_WIDTH_LABEL,
                          IDC_PULLEY_MASS_PER_M,
                          IDC_PULLEY_MASS_PER_M_LABEL,
                          IDC_PULLEY_EFFICIENCY,
                          IDC_PULLEY_EFFICIENCY_LABEL,
                          IDC_WHEEL1_TEETH,
                          IDC_WHEEL1_TEETH_LABEL,
                          IDC_WHEEL2_TEETH,
                          IDC_WHEEL2_TEETH_LABEL,
                          IDC_PULLEY_SPACING,
                          IDC_PULLEY_SPACING_LABEL,
                          IDC_WHEEL1_DENSITY,
                          IDC_WHEEL1_MATERIAL,
                          IDC_WHEEL2_DENSITY,
                          IDC_WHEEL2_MATERIAL,
                          IDC_WHEEL1_DIAMETER,
                          IDC_WHEEL1_DIAMETER_LABEL,
                          IDC_WHEEL2_DIAMETER,
                          IDC_WHEEL2_DIAMETER_LABEL,
                          IDC_PULLEY_INERTIA,
                          IDC_PULLEY_INERTIA_LABEL,
                          IDC_PULLEY_EFFECTIVE_TEETH,
                          IDC_PULLEY_EFFECTIVE_TEETH_LABEL,
                          IDC_BELT_LENGTH,
                          IDC_BELT_LENGTH_LABEL,
                          IDC_MAX_BELT_SPEED,
                          IDC_MAX_BELT_SPEED_LABEL,
                          IDC_MAX_BELT_FORCE,
                          IDC_MAX_BELT_FORCE_LABEL,
                          IDC_PRELOAD_FORCE_LABEL,
                          IDC_GEAR_TYPE,
                          IDC_GEAR_TYPE_LABEL,
                          IDC_GEAR_RATIO,
                          IDC_GEAR_RATIO_LABEL,
                          IDC_GEAR_MAX_TORQUE,
                          IDC_GEAR_MAX_TORQUE_LABEL,
                          IDC_GEAR_RATED_TORQUE,
                          IDC_GEAR_RATED_TORQUE_LABEL,
                          IDC_GEAR_NO_LOAD_TORQUE,
                          IDC_GEAR_NO_LOAD_TORQUE_LABEL,
                          IDC_GEAR_INERTIA,
                          IDC_GEAR_INERTIA_LABEL,
                          IDC_GEAR_MAX_INPUT_REVS,
                          IDC_GEAR_MAX_INPUT_REVS_LABEL,
                          IDC_GEAR_EFFICIENCY,
                          IDC_GEAR_EFFICIENCY_LABEL,
                          IDC_GEAR_FLANGE,
                          IDC_GEAR_FLANGE_LABEL,
                          IDC_MOTOR_LIST,
                          IDC_MOTOR_LIST_LABEL,
                          IDC_DRIVE_LIST,
                          IDC_DRIVE_LIST_LABEL,
                          IDC_MOTOR_STATIC_TORQUE,
                          IDC_MOTOR_STATIC_TORQUE_LABEL,
                          IDC_MOTOR_REST_CURRENT,
                          IDC_MOTOR_REST_CURRENT_LABEL,
                          IDC_MOTOR_RATED_TORQUE,
                          IDC_MOTOR_RATED_TORQUE_LABEL,
                          IDC_MOTOR_MAX_TORQUE,
                          IDC_MOTOR_MAX_TORQUE_LABEL,
                          IDC_MOTOR_RATED_REVS,
                          IDC_MOTOR_RATED_REVS_LABEL,
                          IDC_ROTOR_INERTIA,
                          IDC_ROTOR_INERTIA_LABEL,
                          IDC_TORQUE_CONSTANT,
                          IDC_TORQUE_CONSTANT_LABEL,
                          IDC_MOTOR_FLANGE,
                          IDC_MOTOR_FLANGE_LABEL,
                          IDC_MOTOR_MASS,
                          IDC_MOTOR_MASS_LABEL,
                          IDC_EXTRA_MOTOR_INERTIA,
                          IDC_EXTRA_MOTOR_INERTIA_LABEL,
                          IDC_SELECTION_RESULT,
                          IDC_SELECTION_RESULT_LABEL,
                          IDC_FRICTION_TORQUE,
                          IDC_FRICTION_TORQUE_LABEL,
                          IDC_ACCEL_TORQUE,
                          IDC_ACCEL_TORQUE_LABEL,
                          IDC_MAX_TORQUE,
                          IDC_MAX_TORQUE_LABEL,
                          IDC_LIFT_TORQUE,
                          IDC_LIFT_TORQUE_LABEL,
                          IDC_LOAD_INERTIA,
                          IDC_LOAD_INERTIA_LABEL,
                          IDC_MECHANICAL_POWER,
                          IDC_MECHANICAL_POWER_LABEL,
                          IDC_EFFECTIVE_TORQUE,
                          IDC_EFFECTIVE_TORQUE_LABEL,
                          IDC_INERTIA_RATIO,
                          IDC_INERTIA_RATIO_LABEL,
                          IDC_MAX_GEAR_RATIO,
                          IDC_MAX_GEAR_RATIO_LABEL,
                          IDC_MOTOR_REVS,
                          IDC_MOTOR_REVS_LABEL,
                          IDC_GEAR_OUTPUT_REVS,
                          IDC_GEAR_SPEED_LABEL,
                          IDC_PULLEY_OUTPUT_REVS,
                          IDC_PULLEY_SPEED_LABEL,
                          IDC_REPORT,
                          IDC_MEAN_MOTOR_REVS,
                          IDC_MEAN_MOTOR_REVS_LABEL};

QString ToolTipHtml(const QString& text)
{
    // Rich text wraps; the width keeps long tips readable.
    return QStringLiteral("<p style='max-width:400px'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

void CTorvanaDlg::TranslateMenu()
{
    // Undo and Redo name their edit, in the language shown.
    const auto nameEdits = qScopeGuard([this] { UpdateEditMenu(); });
    // A std::function rather than a plain lambda, because the walk calls itself for each submenu
    // and an auto lambda cannot name itself in its own initializer. It sets Undo and Redo to their
    // bare captions like any other item, and the scope guard above then appends the edit names
    // once the walk has finished.
    const std::function<void(QMenu*)> translate = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            // An action that was never given data converts to 0. Such an item keeps its caption
            // unless a branch below acts on it.
            const int id = action->data().toInt();
            // A submenu's own action is retitled from its id (Recent changes carries
            // IDS_RECENT_CHANGES_MENU), and then its items are walked. The continue keeps the
            // submenu action out of the language and text checks below.
            if (QMenu* sub = action->menu()) {
                if (id != 0)
                    action->setText(CWindowTextService::WindowText(unsigned(id)));
                translate(sub);
                continue;
            }
            // Only the first two language commands are made checkable when the language menu is
            // built. The tick follows m_language: exactly "German" ticks the second, and any other
            // name, including an empty one, ticks the first.
            if (id == ID_LANGUAGE_FIRST)
                action->setChecked(m_language != "German");
            else if (id == ID_LANGUAGE_SECOND)
                action->setChecked(m_language == "German");
            // Language names and recent files are shown as they are.
            const bool language = id >= ID_LANGUAGE_FIRST && id <= ID_LANGUAGE_LAST;
            // Any other nonzero id is retexted from its own id. For example, ID_FILE_SAVE becomes
            // WindowText(ID_FILE_SAVE) in the newly set language. Ids in the language or
            // recent-file ranges keep their captions.
            if (id != 0 && !language && (id < ID_FILE_MRU_FIRST || id > ID_FILE_MRU_LAST))
                action->setText(CWindowTextService::WindowText(unsigned(id)));
        }
    };
    // The menus' own actions carry IDS_ ids in their data, set where the menus are built, so File,
    // Edit, Language and Help get new titles here. Their items are then walked by translate.
    for (QAction* top : menuBar()->actions()) {
        const int id = top->data().toInt();
        if (id != 0)
            top->setText(CWindowTextService::WindowText(unsigned(id)));
        if (top->menu())
            translate(top->menu());
    }
}

void CTorvanaDlg::RegisterTooltips()
{
    // A table id that Control finds no widget for is skipped. The table may therefore list ids
    // this window does not hold, such as ones that belong to a page.
    for (int id : TooltipIds)
        if (QWidget* control = Control(id))
            control->setToolTip(ToolTipHtml(CWindowTextService::TooltipText(unsigned(id))));
}

void CTorvanaDlg::SetTabCaptions()
{
    IStringManager* strings = IStringManager::Instance();
    // The language is read back from the string manager rather than taken from m_language, so the
    // captions follow whatever the manager holds at this moment.
    const std::string language = strings->CurrentLanguage();
    // This is the same order as the AddTab calls that create the tabs: conveyor, steering rack,
    // ball screw.
    const unsigned ids[] = {IDS_TAB_CONVEYOR, IDS_TAB_STEERING_RACK, IDS_TAB_BALL_SCREW};
    // The loop stops at three or at the tab count, whichever is smaller, so a bar with fewer tabs
    // is left without an out-of-range setTabText.
    for (int tab = 0; tab < 3 && tab < m_tabs->count(); ++tab) {
        // The caption goes through a buffer of 60 bytes.
        const std::string caption = strings->GetText(language, ids[tab], false).substr(0, 59);
        m_tabs->setTabText(tab, Latin1(caption));
    }
}

void CTorvanaDlg::ApplyLanguage(int command)
{
    const CUserAction action(*this);
    // The command's offset from ID_LANGUAGE_FIRST indexes m_languageNames. ID_LANGUAGE_FIRST + 1
    // selects entry 1, and a command outside the list returns with nothing changed.
    const int position = command - ID_LANGUAGE_FIRST;
    if (position < 0 || std::size_t(position) >= m_languageNames.size())
        return;
    const std::string& name = m_languageNames[std::size_t(position)];
    IStringManager* strings = IStringManager::Instance();
    // Both the window texts and the string manager are switched before anything below is retexted,
    // since every later step reads its texts through one of them.
    CWindowTextService::Instance().SetLanguage(name);
    strings->SetCurrentLanguage(name);
    // m_language is taken from the manager after the switch, so it holds the name the manager
    // actually reports, not necessarily the one requested.
    m_language = strings->CurrentLanguage();
    // Kept at once rather than at the next close, which a crash or a logout
    // never reaches.
    CAppSettings::Write(QStringLiteral("Sprachen"), QString::fromLatin1(m_language));

    // The default material's name changes on screen only (the fields show it
    // in the language), so that a project stays as its file has it.
    m_model.Errors.LoadTexts();
    // Tooltip texts depend on the language, so every tooltip is set again from the table.
    RegisterTooltips();
    FitStatusField();
    // The tab captions are set here in the new language, so the tabs do not keep the text they
    // were created with.
    SetTabCaptions();
    OnGearClicked();
    OnPulleyClicked();
    // Each page sets its own texts, because the window's texts stop at a page's border (the pages
    // are marked as dialogs when created).
    for (CDlgMechanismPage* page :
         std::initializer_list<CDlgMechanismPage*>{m_conveyorPage, m_rackPage, m_ballScrewPage})
        page->ApplyTexts();
    m_ballScrewPage->ReadFields();
    // The menu is translated after the services switch, and its scope guard renames Undo and Redo
    // in the new language.
    TranslateMenu();
    // The chart is set up with the string manager only after that manager has been switched to the
    // new language.
    m_chart->SetUp(*strings);
    ApplyDiagramTexts();
    // Recalculate runs last, after every text and field above has been refreshed, so the results
    // are produced once the window is entirely in the new language.
    Recalculate();
}

} // namespace Veltrano::Torvana
