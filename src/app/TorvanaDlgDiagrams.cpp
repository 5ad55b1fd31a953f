// The main window: the speed chart and the two torque diagrams on tabs, drawn
// from what the last cycle calculation recorded.
#include "app/TorvanaDlg.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/TorqueChartCtrl.h"
#include "controls/WindowTextService.h"
#include "localisation/StringManager.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QTabBar>
#include <QTabWidget>

#include <qcustomplot.h>

#include <utility>
#include <vector>

namespace Veltrano::Torvana {

namespace {

// Tab order, and the text of each tab.
const unsigned ChartTabTexts[] = {IDS_TAB_SPEED, IDS_TAB_TORQUE, IDS_TAB_TORQUE_SPEED};

} // namespace

QWidget* CTorvanaDlg::BuildChartTabs(QWidget* parent)
{
    m_chartTabs = new QTabWidget(parent);
    m_chartTabs->setDocumentMode(true);
    // Their height is taken from the chart, which has little to spare on a
    // low screen.
    if (auto* bar = m_chartTabs->findChild<QTabBar*>())
        MakeTabsCompact(bar);
    m_chart = new CMyChartCtrl(m_chartTabs);
    SetControlId(m_chart, IDC_PROFILE_CHART);
    m_torqueChart = new CTorqueChartCtrl(m_chartTabs);
    m_torqueSpeedChart = new CTorqueSpeedChartCtrl(m_chartTabs);
    for (QWidget* page : {static_cast<QWidget*>(m_chart), static_cast<QWidget*>(m_torqueChart),
                          static_cast<QWidget*>(m_torqueSpeedChart)})
        m_chartTabs->addTab(page, QString());
    // The document records every cycle it evaluates for the diagrams; a
    // diagram behind its tab is drawn when it comes to the front.
    // The speed chart collects its changes while behind its tab and draws
    // them once when it comes back.
    connect(m_chartTabs, &QTabWidget::currentChanged, this, [this] {
        const bool speedShown = m_chartTabs->currentWidget() == m_chart;
        if (speedShown == m_speedChartHeld) {
            m_chart->EnableRefresh(speedShown);
            m_speedChartHeld = !speedShown;
        }
        DrawTorqueDiagrams();
    });
    return m_chartTabs;
}

void CTorvanaDlg::ReleaseDiagrams()
{
    // The tabs lose their pages while the window's children go, and would
    // report a new current tab to a window that is gone.
    disconnect(m_chartTabs, nullptr, this, nullptr);
}

void CTorvanaDlg::ApplyDiagramTexts()
{
    for (int tab = 0; tab < m_chartTabs->count(); ++tab)
        m_chartTabs->setTabText(tab, CWindowTextService::WindowText(ChartTabTexts[tab]));
    const STorqueChartTexts texts = STorqueChartTexts::FromLanguage(*IStringManager::Instance());
    m_torqueChart->SetTexts(texts);
    m_torqueSpeedChart->SetTexts(texts);
    // The axis labels in the language's decimal mark, as the fields show it.
    const QLocale numbers = DecimalLocale();
    for (QCustomPlot* plot : findChildren<QCustomPlot*>()) {
        plot->setLocale(numbers);
        plot->replot();
    }
}

void CTorvanaDlg::DrawTorqueDiagrams()
{
    // Kept by the chart for every later drawing, the report's too.
    std::vector<float> jerkPercents;
    jerkPercents.reserve(m_model.Phases.size());
    for (const CRouteParameter& route : m_model.Phases)
        jerkPercents.push_back(route.JerkPercent);
    m_torqueChart->SetPhaseJerks(std::move(jerkPercents));
    // Kept as well, for the report's drawing of a diagram behind its tab.
    m_torqueSpeedChart->SetMotorCurves(m_model.Motor.ContinuousCurve, m_model.Motor.PeakCurve);
    const int phase = int(m_model.PhaseIndex);
    QWidget* shown = m_chartTabs->currentWidget();
    if (shown == m_torqueChart)
        m_torqueChart->ShowProfile(m_document.TorqueProfile(), phase);
    else if (shown == m_torqueSpeedChart)
        m_torqueSpeedChart->ShowProfile(m_document.TorqueProfile(), phase);
}

} // namespace Veltrano::Torvana
