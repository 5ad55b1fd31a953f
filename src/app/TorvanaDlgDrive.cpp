// The main window: the drive chosen for the motor and the figures of its
// currents and braking, beside the motor. The figures come from the core after
// each evaluation; the window only lists them.
#include "app/TorvanaDlg.h"

#include "app/Latin1Text.h"
#include "app/MainWindowControls.h"
#include "catalogue/DriveCatalogue.h"
#include "controls/ControlId.h"
#include "controls/WindowTextService.h"
#include "localisation/StringManager.h"
#include "project/DriveChoice.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Veltrano::Torvana {

namespace {

// Green and red that read on the grey of the groups.
const char* const SufficesStyle = "color: #1b6e1b; font-weight: bold;";
const char* const NeededStyle = "color: #b01010; font-weight: bold;";

QString EscapedLatin1(const std::string& text)
{
    return Latin1(text).toHtmlEscaped();
}

// Room for the longest caption of the language and a value of six digits.
int FiguresWidth(const QFontMetrics& metrics)
{
    int caption = 0;
    for (unsigned id :
         {IDS_CAPTION_RMS_CURRENT, IDS_CAPTION_PEAK_CURRENT, IDS_CAPTION_REGEN_ENERGY,
          IDS_CAPTION_PEAK_BRAKING_POWER, IDS_CAPTION_BUS_ENERGY, IDS_CAPTION_RESISTOR_ENERGY,
          IDS_CAPTION_RESISTOR_POWER, IDS_CAPTION_MAX_RESISTANCE})
        caption = std::max(caption, metrics.horizontalAdvance(CWindowTextService::WindowText(id)));
    return caption + metrics.horizontalAdvance(QStringLiteral("  000000.000")) + 4;
}

} // namespace

QLayout* CTorvanaDlg::BuildDriveChoice(QWidget* group)
{
    auto* row = new QHBoxLayout;
    auto* label = MakeControl<QLabel>(IDC_DRIVE_LIST_LABEL, "Drive", group);
    m_driveList = new QComboBox(group);
    SetControlId(m_driveList, IDC_DRIVE_LIST);
    m_driveList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_driveList->setMinimumContentsLength(14);
    label->setBuddy(m_driveList);
    row->addWidget(label);
    row->addWidget(m_driveList, 1);
    connect(m_driveList, &QComboBox::activated, this, &CTorvanaDlg::OnDriveSelected);
    return row;
}

QWidget* CTorvanaDlg::BuildDriveFigures(QWidget* group)
{
    auto* block = new QWidget(group);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(1);
    auto* figures = new QLabel(block);
    SetControlId(figures, IDC_DRIVE_FIGURES);
    CWindowTextService::MarkAsFigures(figures);
    figures->setTextFormat(Qt::RichText);
    auto* state = new QLabel(block);
    SetControlId(state, IDC_DRIVE_RESISTOR_STATE);
    CWindowTextService::MarkAsFigures(state);
    state->setWordWrap(true);
    // The verdict first: whether the drive's own resistor suffices is what
    // a glance looks for.
    layout->addWidget(state);
    layout->addWidget(figures);
    layout->addStretch(1);
    figures->setWordWrap(true);
    block->hide();
    return block;
}

void CTorvanaDlg::OnDriveSelected(int index)
{
    // The first entry is "no drive"; a name the catalogue lacks stays listed
    // while the project names it, so choosing it again changes nothing.
    const CUserAction action(*this, IDC_DRIVE_LIST_LABEL);
    m_model.Calculation.DriveName =
        index <= 0 ? std::string() : m_driveList->itemText(index).toLatin1().toStdString();
}

void CTorvanaDlg::RefillDriveList()
{
    if (!m_driveList)
        return;
    std::vector<std::string> names = ListDrives(*CDriveCatalogue::Instance(), m_model.Calculation);
    const std::string& chosen = m_model.Calculation.DriveName;
    // A drive of another voltage class, or one missing from the catalogue,
    // is still the project's choice: shown, not silently dropped.
    if (!chosen.empty() && std::find(names.begin(), names.end(), chosen) == names.end())
        names.push_back(chosen);
    QStringList items{CWindowTextService::WindowText(IDS_CAPTION_NO_DRIVE)};
    for (const std::string& name : names)
        items.push_back(Latin1(name));
    const int selected = chosen.empty() ? 0 : int(items.indexOf(Latin1(chosen)));
    QStringList shown;
    for (int i = 0; i < m_driveList->count(); ++i)
        shown.push_back(m_driveList->itemText(i));
    const QSignalBlocker blocker(m_driveList);
    if (shown != items) {
        m_driveList->clear();
        m_driveList->addItems(items);
    }
    m_driveList->setCurrentIndex(selected);
}

QString CTorvanaDlg::ResistorVerdict(const SDriveFigures& f, bool& warning)
{
    warning = false;
    if (!f.Shown)
        return {};
    if (!f.MissingDrive.empty()) {
        warning = true;
        return CWindowTextService::WindowText(IDS_DRIVE_NOT_IN_CATALOGUE) + QLatin1Char(' ') +
               Latin1(f.MissingDrive);
    }
    if (!f.Known || !f.HasDrive)
        return {};
    if (f.ExternalResistorNeeded) {
        warning = true;
        return CWindowTextService::WindowText(IDS_EXTERNAL_RESISTOR_NEEDED);
    }
    return CWindowTextService::WindowText(
        f.ResistorEnergy <= 0.0f ? IDS_NO_BRAKING_ENERGY : IDS_INTERNAL_RESISTOR_SUFFICES);
}

void CTorvanaDlg::ShowDriveFigures()
{
    RefillDriveList();
    auto* figures = qobject_cast<QLabel*>(Control(IDC_DRIVE_FIGURES));
    auto* state = qobject_cast<QLabel*>(Control(IDC_DRIVE_RESISTOR_STATE));
    if (!figures || !state)
        return;
    const SDriveFigures& f = m_document.DriveFigures();
    QWidget* block = figures->parentWidget();
    // Shown for a motor or project with the data, and then the same width
    // whatever the cycle gives, so that the chart beside it keeps its place.
    block->setVisible(f.Shown);
    if (!f.Shown)
        return;
    block->setFixedWidth(FiguresWidth(figures->fontMetrics()));
    QString table;
    for (const SDriveFigureRow& row : DriveFigureRows(f, DecimalMark())) {
        // The drive stands in the list beside the motor.
        if (row.CaptionId == IDS_CAPTION_DRIVE)
            continue;
        // A current above the drive's stands out as the resistor verdict does.
        const bool exceeded = (row.CaptionId == IDS_CAPTION_RMS_CURRENT && f.RmsCurrentExceeded) ||
                              (row.CaptionId == IDS_CAPTION_PEAK_CURRENT && f.PeakCurrentExceeded);
        QString value = EscapedLatin1(row.Value);
        if (exceeded)
            value = QStringLiteral("<span style=\"%1\">%2</span>")
                        .arg(QString::fromLatin1(NeededStyle), value);
        table += QStringLiteral("<tr><td>%1</td><td align=\"right\">&nbsp;%2</td></tr>")
                     .arg(CWindowTextService::WindowText(row.CaptionId).toHtmlEscaped(), value);
    }
    // The failed checks in full where the figures only mark them.
    QStringList checks;
    for (const std::string& line : DriveCheckLines(f, DecimalMark()))
        checks << Latin1(line);
    figures->setToolTip(checks.join(QLatin1Char('\n')));
    figures->setText(table.isEmpty()
                         ? CWindowTextService::WindowText(IDS_DRIVE_FIGURES_UNKNOWN).toHtmlEscaped()
                         : QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\">") + table +
                               QStringLiteral("</table>"));
    // At a glance: does the drive's own resistor take the braking energy?
    bool warning = false;
    const QString verdict = ResistorVerdict(f, warning);
    const char* style = warning ? NeededStyle : SufficesStyle;
    state->setStyleSheet(QString::fromLatin1(style));
    state->setText(verdict);
    state->setVisible(!verdict.isEmpty());
}

} // namespace Veltrano::Torvana
