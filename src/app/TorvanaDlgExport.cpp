// The main window: handing the sizing on. The report as a PDF file or on a
// printer (the same pages), and the cycle as a motion profile CSV file, which
// also brings a cycle in.
#include "app/TorvanaDlg.h"

#include "app/MechanismTabs.h"
#include "app/TorvanaApp.h"
#include "common/ProgramVersion.h"

#include "controls/ExTabCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/TorqueChartCtrl.h"
#include "controls/WindowTextService.h"
#include "dialogs/MechanismPage.h"
#include "engine/SafeFormat.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "project/MotionProfileCsv.h"
#include "project/Utilisation.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"
#include "resource/TextIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include <qcustomplot.h>

namespace Veltrano::Torvana {

namespace {

// Pages are laid out at the screen's 96 dots per inch, so that point sizes,
// pens and the charts' pixel sizes mean on paper what they mean on screen;
// PDF and printer keep text and diagrams as vector graphics anyway.
constexpr int kReportDpi = 96;
const QMarginsF kPageMargins(15, 12, 15, 12); // mm

QString Text(unsigned id)
{
    return CWindowTextService::WindowText(id);
}

QString Html(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

// A caption as shown, without the mnemonic marks.
QString Caption(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

// What a widget shows as text: a caption, a field, a list's choice; a check
// box is its caption when checked, nothing otherwise.
QString Shown(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return Caption(label->text());
    if (const auto* field = qobject_cast<const QLineEdit*>(widget))
        return field->text();
    if (const auto* list = qobject_cast<const QComboBox*>(widget))
        return list->currentText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isCheckable() && button->isChecked() ? Caption(button->text()) : QString();
    return QString();
}

// A column heading with its unit ("End speed [m/s]") on a line of its own
// that never breaks: a narrow column broke "[m/ s]" in the middle.
QString HeadingWithUnit(const QString& text)
{
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ["));
    if (open < 0 || !text.endsWith(QLatin1Char(']')))
        return Html(text);
    return Html(text.left(open)) + QStringLiteral("<br><span style=\"white-space:nowrap\">") +
           Html(text.mid(open + 1)) + QStringLiteral("</span>");
}

struct SValueRow
{
    QString Label;
    QString Value;
    QString Unit;
    // A line of its own that names the rows below it (Value and Unit empty).
    bool Heading = false;
};

// A group within a group whose title ends in a unit ("Shaft speeds at v_max
// [rpm]") gives its rows that unit: on paper a figure must not stand without
// the heading that says what it is.
void TakeSubgroupTitle(const QWidget* group, const QGridLayout* grid, std::vector<SValueRow>& rows,
                       std::size_t first)
{
    const auto* box = qobject_cast<const QGroupBox*>(grid->parentWidget());
    if (!box || box == group || rows.size() == first)
        return;
    QString title = Caption(box->title());
    QString unit;
    const qsizetype open = title.lastIndexOf(QLatin1Char('['));
    if (open > 0 && title.endsWith(QLatin1Char(']'))) {
        unit = title.mid(open);
        title = title.left(open).trimmed();
    }
    for (std::size_t i = first; i < rows.size(); ++i)
        if (rows[i].Unit.isEmpty())
            rows[i].Unit = unit;
    rows.insert(rows.begin() + std::ptrdiff_t(first), SValueRow{title, {}, {}, true});
}

// The lines of label, value and unit in the grids of a group, as the window
// shows them: a line counts when it has a field or a list; what stands before
// it is its label, what stands after its unit. Hidden lines are left out.
std::vector<SValueRow> ValueRows(const QWidget* group)
{
    std::vector<SValueRow> rows;
    for (const QGridLayout* grid : group->findChildren<QGridLayout*>()) {
        const std::size_t first = rows.size();
        for (int row = 0; row < grid->rowCount(); ++row) {
            SValueRow line;
            bool valueSeen = false;
            QSet<const QWidget*> seen;
            for (int column = 0; column < grid->columnCount(); ++column) {
                const QLayoutItem* item = grid->itemAtPosition(row, column);
                const QWidget* widget = item ? item->widget() : nullptr;
                if (!widget || seen.contains(widget) || !widget->isVisibleTo(group))
                    continue;
                seen.insert(widget);
                const bool value = qobject_cast<const QLineEdit*>(widget) ||
                                   qobject_cast<const QComboBox*>(widget);
                const QString text = Shown(widget);
                if (value && !valueSeen) {
                    line.Value = text;
                    valueSeen = true;
                } else if (!text.isEmpty()) {
                    QString& part = valueSeen ? line.Unit : line.Label;
                    part += (part.isEmpty() ? QString() : QStringLiteral(" ")) + text;
                }
            }
            if (valueSeen)
                rows.push_back(line);
        }
        TakeSubgroupTitle(group, grid, rows, first);
    }
    return rows;
}

QString GroupTitle(const QWidget* group)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(group))
        return Caption(box->title());
    return QString();
}

void AppendTable(QString& html, const QString& title, const std::vector<SValueRow>& rows)
{
    if (rows.empty())
        return;
    html += QStringLiteral("<h3>%1</h3><table cellspacing=0 cellpadding=1>").arg(Html(title));
    for (const SValueRow& row : rows)
        html += row.Heading
                    ? QStringLiteral("<tr><td colspan=3><i>%1</i></td></tr>").arg(Html(row.Label))
                    : QStringLiteral("<tr><td width=220>%1</td><td align=right width=170>%2</td>"
                                     "<td>&nbsp;%3</td></tr>")
                          .arg(Html(row.Label), Html(row.Value), Html(row.Unit));
    html += QStringLiteral("</table>");
}

// The figures of the drive's currents and braking as the window lists them,
// each caption's unit in brackets taken into a column of its own, then the
// verdict on the braking resistor and the checks that failed; nothing when
// the project and its motor have no such data.
void AppendDriveFigures(QString& html, const SDriveFigures& figures)
{
    if (!figures.Shown)
        return;
    std::vector<SValueRow> rows;
    for (const SDriveFigureRow& row : DriveFigureRows(figures, DecimalMark())) {
        QString caption = Text(row.CaptionId);
        QString unit;
        const qsizetype open = caption.lastIndexOf(QStringLiteral(" ["));
        if (open > 0 && caption.endsWith(QLatin1Char(']'))) {
            unit = caption.mid(open + 1);
            caption.truncate(open);
        }
        rows.push_back({caption, QString::fromLatin1(row.Value), unit});
    }
    QStringList messages;
    bool warning = false;
    const QString verdict = CTorvanaDlg::ResistorVerdict(figures, warning);
    if (!verdict.isEmpty() && figures.MissingDrive.empty())
        messages << verdict;
    for (const std::string& line : DriveCheckLines(figures, DecimalMark()))
        messages << QString::fromLatin1(line);
    if (rows.empty() && messages.isEmpty())
        return;
    const QString title = Text(IDS_REPORT_DRIVE_FIGURES);
    if (rows.empty())
        html += QStringLiteral("<h3>%1</h3>").arg(Html(title));
    else
        AppendTable(html, title, rows);
    for (const QString& message : messages)
        html += QStringLiteral("<p>%1</p>").arg(Html(message));
}

QString Number(double value, int decimals = 3)
{
    return FormatDecimal(value, decimals);
}

QString UnitText(EUtilisationUnit unit)
{
    switch (unit) {
    case EUtilisationUnit::Torque:
        return Text(IDS_UTILISATION_UNIT_TORQUE);
    case EUtilisationUnit::Speed:
        return Text(IDS_UTILISATION_UNIT_SPEED);
    case EUtilisationUnit::Ratio:
        break;
    }
    return QString();
}

// The status in words and in the colours of a traffic light, so that a
// limit near or beyond reach stands out also on a grey printout.
QString StatusCell(EUtilisationStatus status)
{
    const char* colour = "#1e7b34"; // green
    if (status == EUtilisationStatus::NearLimit)
        colour = "#b86e00"; // amber
    else if (status == EUtilisationStatus::Exceeded)
        colour = "#c0261d"; // red
    return QStringLiteral("<font color=\"%1\"><b>%2</b></font>")
        .arg(QLatin1String(colour), Html(Text(UtilisationStatusId(status))));
}

// How close the drive comes to each limit: the checks of the motor, and the
// gearbox's when the gearbox is on.
void AppendUtilisation(QString& html, const CUtilisationTable& rows)
{
    html += QStringLiteral("<h3>%1</h3><table border=1 cellspacing=0 cellpadding=1 "
                           "width=100% style=\"font-size:small\">")
                .arg(Html(Text(IDS_UTILISATION_TITLE)));
    html += QStringLiteral("<tr>");
    for (unsigned id : {IDS_UTILISATION_COLUMN_LIMIT, IDS_UTILISATION_COLUMN_REQUIRED,
                        IDS_UTILISATION_COLUMN_AVAILABLE, IDS_UTILISATION_COLUMN_PERCENT,
                        IDS_UTILISATION_COLUMN_RESERVE, IDS_UTILISATION_COLUMN_STATUS})
        html += QStringLiteral("<th>%1</th>").arg(HeadingWithUnit(Text(id)));
    html += QStringLiteral("</tr>");
    const QString none = QStringLiteral("\u2013");
    const QString nowrap = QStringLiteral("style=\"white-space:nowrap\"");
    for (const CUtilisationRow& row : rows) {
        if (!row.Listed)
            continue;
        const QString unit = UnitText(row.Unit);
        const auto withUnit = [&](double value) {
            if (!std::isfinite(value))
                return none;
            return unit.isEmpty() ? Number(value) : Number(value) + QLatin1Char(' ') + unit;
        };
        // Against a limit of 0 there is no share, only what is missing.
        const bool share = std::isfinite(row.Percent);
        const QString percent = share ? Number(row.Percent, 1) : none;
        QString reserve = row.Applies() ? withUnit(row.Reserve()) : none;
        if (share)
            reserve +=
                QStringLiteral(" (") + Number(row.ReservePercent(), 1) + QStringLiteral(" %)");
        const QString status = row.Applies() ? StatusCell(row.Status) : none;
        // A figure with its unit on one line: a number broken from its
        // unit is misread. The caption breaks where it must.
        html +=
            QStringLiteral("<tr><td>%1</td><td align=right %7>%2</td><td align=right %7>%3</td>"
                           "<td align=right %7>%4</td><td align=right %7>%5</td>"
                           "<td %7>%6</td></tr>")
                .arg(Html(Text(UtilisationCaptionId(row.Limit))), Html(withUnit(row.Required)),
                     Html(withUnit(row.Available)), Html(percent), Html(reserve), status, nowrap);
    }
    html += QStringLiteral("</table>");
}

} // namespace

void CTorvanaDlg::AddExportCommands(QMenu* menu)
{
    const struct
    {
        int Command;
        unsigned Text;
        const char* Caption;
        void (CTorvanaDlg::*Handler)();
    } commands[] = {
        {ID_FILE_EXPORT_REPORT, IDS_MENU_EXPORT_REPORT, "Export report...",
         &CTorvanaDlg::OnExportReport},
        {ID_FILE_PRINT, IDS_MENU_PRINT, "Print...", &CTorvanaDlg::OnPrintReport},
        {ID_FILE_EXPORT_CSV, IDS_MENU_EXPORT_CSV, "Export cycle as CSV...",
         &CTorvanaDlg::OnExportCycleCsv},
        {ID_FILE_IMPORT_CSV, IDS_MENU_IMPORT_CSV, "Import cycle from CSV...",
         &CTorvanaDlg::OnImportCycleCsv},
    };
    for (const auto& command : commands) {
        QAction* action = menu->addAction(QString::fromLatin1(command.Caption));
        // The menu's texts follow the language by the data of each action.
        action->setData(int(command.Text));
        m_actions.insert(command.Command, action);
        connect(action, &QAction::triggered, this, command.Handler);
    }
}

QString CTorvanaDlg::ReportProjectName() const
{
    return m_projectNamed ? QFileInfo(m_projectPath).fileName() : Text(IDS_REPORT_UNTITLED);
}

QString CTorvanaDlg::ReportDate() const
{
    const QLocale locale = m_language == "German"
                               ? QLocale(QLocale::German, QLocale::Germany)
                               : QLocale(QLocale::English, QLocale::UnitedKingdom);
    return locale.toString(QDate::currentDate(), QLocale::LongFormat);
}

QString CTorvanaDlg::ReportProgram() const
{
    return CTorvanaApp::ProgramName() + QLatin1Char(' ') +
           QString::fromLatin1(Common::kProgramVersion);
}

void CTorvanaDlg::AppendReportHead(QString& html) const
{
    const CCalculationParameter& c = m_model.Calculation;
    html += QStringLiteral("<h2>%1</h2>").arg(Html(Text(IDS_REPORT_TITLE)));
    html += QStringLiteral("<table cellspacing=0 cellpadding=1>");
    // The project by its name: a customer has no use for the folders of the
    // engineer's disk.
    const std::pair<unsigned, QString> head[] = {
        {IDS_REPORT_PROJECT, ReportProjectName()},
        {IDS_REPORT_DATE, ReportDate()},
        {IDS_REPORT_COMMENT, QString::fromLatin1(c.Comment)},
        {IDS_REPORT_PROGRAM, ReportProgram()},
    };
    for (const auto& [id, value] : head)
        html += QStringLiteral("<tr><td width=120><b>%1</b></td><td>%2</td></tr>")
                    .arg(Html(Text(id)), Html(value));
    html += QStringLiteral("</table>");

    // What the customer asks first: how much of each limit the drive uses.
    // Evaluated afresh from the records, as the ranking evaluates a motor.
    CProjectModel evaluated = m_model;
    AppendUtilisation(html, EvaluateUtilisation(evaluated));
}

void CTorvanaDlg::AppendDriveTrain(QString& html) const
{
    const CCalculationParameter& c = m_model.Calculation;
    // The drive train as the window shows it, stages switched off left out.
    const int tab = MechanismTab(c.Machine);
    if (QWidget* page = Page(tab))
        AppendTable(html, Caption(m_tabs->tabText(tab)), ValueRows(page));
    std::vector<int> groups{};
    if (c.Pulley == ESwitch::On)
        groups.push_back(IDC_PULLEY_GROUP);
    if (c.Gearbox == ESwitch::On)
        groups.push_back(IDC_GEARBOX_GROUP);
    groups.push_back(IDC_MOTOR_GROUP);
    for (int id : groups) {
        const QWidget* group = Control(id);
        if (!group)
            continue;
        std::vector<SValueRow> rows = ValueRows(group);
        // The motor list stands beside its label, outside the group's grid.
        if (id == IDC_MOTOR_GROUP)
            rows.insert(rows.begin(), SValueRow{Shown(Control(IDC_MOTOR_LIST_LABEL)),
                                                QString::fromLatin1(c.MotorName), QString()});
        AppendTable(html, GroupTitle(group), rows);
    }
}

void CTorvanaDlg::AppendPhaseTable(QString& html) const
{
    // The phases with what the cycle found for each.
    const STorqueProfile& profile = m_document.TorqueProfile();
    html += QStringLiteral("<h3>%1</h3><table border=1 cellspacing=0 cellpadding=1 "
                           "width=100% style=\"font-size:small\"><tr>")
                .arg(Html(Text(IDS_REPORT_PHASES)));
    // The jerk and the peak acceleration it gives only for a cycle that has
    // jerk: the table of a cycle of trapezoids stays as narrow as it was.
    const bool jerk = std::any_of(m_model.Phases.begin(), m_model.Phases.end(),
                                  [](const CRouteParameter& p) { return p.JerkPercent != 0.0f; });
    std::vector<unsigned> headings{IDS_CYCLE_COLUMN_PHASE, IDS_CYCLE_COLUMN_PREVIOUS_SPEED,
                                   IDS_CYCLE_COLUMN_MAX_SPEED, IDS_CYCLE_COLUMN_MOTION_TIME,
                                   IDS_CYCLE_COLUMN_DISTANCE};
    if (jerk)
        headings.insert(headings.end(), {IDS_CYCLE_COLUMN_JERK, IDS_REPORT_PEAK_ACCELERATION});
    headings.insert(headings.end(), {IDS_REPORT_MOTOR_SPEED, IDS_REPORT_MOTOR_TORQUE,
                                     IDS_REPORT_TOTAL_TORQUE, IDS_REPORT_MESSAGES});
    for (unsigned id : headings)
        // Widths from the contents: a fixed share for the messages broke the
        // longer German headings in the middle of a word.
        html += QStringLiteral("<th>%1</th>").arg(HeadingWithUnit(Text(id)));
    html += QStringLiteral("</tr>");
    for (std::size_t i = 0; i < m_model.Phases.size(); ++i) {
        const CRouteParameter& phase = m_model.Phases[i];
        QStringList cells{QString::number(i + 1), Number(phase.PreviousSpeed),
                          Number(phase.MaxSpeed), Number(phase.MotionTime, 1),
                          Number(phase.Distance)};
        if (jerk)
            cells << Number(phase.JerkPercent, 0)
                  << Number(
                         CDriveCalculator::PeakAcceleration(phase.Acceleration, phase.JerkPercent));
        if (i < profile.Phases.size()) {
            const STorquePhase& step = profile.Phases[i];
            cells << Number(step.StartRevs, 0) + QChar(0x2013) + Number(step.EndRevs, 0)
                  << Number(step.MoveTorque) << Number(step.TotalTorque);
        } else {
            cells << QString() << QString() << QString();
        }
        QStringList messages;
        for (const ErrorEntry& entry : phase.Errors) {
            if (entry.code == ERR_NONE)
                continue;
            const std::string text = m_model.Errors.Message(entry.code);
            messages << QString::fromLatin1(
                entry.hasValues ? SafeFormat(text, {entry.value1, entry.value2}, DecimalMark())
                                : text);
        }
        cells << messages.join(QLatin1Char('\n'));
        html += QStringLiteral("<tr>");
        for (int cell = 0; cell < cells.size(); ++cell)
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(cell + 1 < cells.size() ? QStringLiteral(" align=right") : QString(),
                             Html(cells[cell]));
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
}

QString CTorvanaDlg::ReportHtml() const
{
    QString html = QStringLiteral("<html><body>");
    AppendReportHead(html);
    AppendDriveTrain(html);
    AppendPhaseTable(html);
    // Results, status and the report text.
    if (const QWidget* results = Control(IDC_RESULTS_GROUP))
        AppendTable(html, Text(IDS_REPORT_RESULTS), ValueRows(results));
    AppendDriveFigures(html, m_document.DriveFigures());
    html += QStringLiteral("<h3>%1: %2</h3>")
                .arg(Html(Text(IDS_REPORT_STATUS)),
                     Html(QString::fromLatin1(m_model.Motor.SelectionResult)));
    const QString report = m_report_field->toPlainText().trimmed();
    if (!report.isEmpty())
        html +=
            QStringLiteral("<h3>%1</h3><p>%2</p>").arg(Html(Text(IDS_REPORT_TEXT)), Html(report));
    html += QStringLiteral("</body></html>");
    return html;
}

void CTorvanaDlg::PaintDiagrams(QCPPainter& painter, QPagedPaintDevice& device, QSize area,
                                const QFont& font)
{
    const QRect page(QPoint(0, 0), area);
    const int body = area.height();
    QFont title = font;
    title.setBold(true);
    title.setPointSizeF(13);
    painter.setPen(Qt::black);
    painter.setFont(title);
    const int titleHeight = QFontMetrics(title, &device).height() + 6;
    painter.drawText(QRect(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
                     Text(IDS_REPORT_DIAGRAMS));
    QFont heading = font;
    heading.setBold(true);
    heading.setPointSizeF(10);
    painter.setFont(heading);
    const int captionHeight = QFontMetrics(heading, &device).height() + 4;
    const int slot = (body - titleHeight) / 3;
    QCustomPlot* plots[] = {m_chart, m_torqueChart, m_torqueSpeedChart};
    for (int i = 0; i < 3; ++i) {
        painter.save();
        painter.translate(0, titleHeight + i * slot);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, page.width(), captionHeight), Qt::AlignLeft | Qt::AlignTop,
                         Caption(m_chartTabs->tabText(i)));
        painter.translate(0, captionHeight);
        plots[i]->toPainter(&painter, page.width(), slot - captionHeight - 8);
        painter.restore();
    }
}

bool CTorvanaDlg::PaintReport(QPagedPaintDevice& device)
{
    // Every diagram with the last evaluation, the hidden ones too.
    const int phase = int(m_model.PhaseIndex);
    m_torqueChart->ShowProfile(m_document.TorqueProfile(), phase);
    m_torqueSpeedChart->ShowProfile(m_document.TorqueProfile(), phase);

    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const QRect page = painter.viewport();
    QFont font = this->font();
    font.setPointSizeF(8.5);

    // A header and a footer on every page: the report and project named at
    // the top, the program and "Page n of m" at the bottom.
    QFont small = font;
    small.setPointSizeF(7.5);
    const int band = QFontMetrics(small, &device).height() + 10;
    const int body = page.height() - 2 * band;

    QTextDocument document;
    document.setDefaultFont(font);
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(QSizeF(page.width(), body));
    // Headings break between words, never inside one ("Motordreh-zahl").
    QTextOption wrapping = document.defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(wrapping);
    document.setHtml(ReportHtml());
    const int pages = document.pageCount();
    const int total = pages + 1; // and the page of diagrams
    const QString top = Text(IDS_REPORT_TITLE) + QStringLiteral(" \u2013 ") + ReportProjectName();
    const QString date = ReportDate();
    const QString program = ReportProgram();
    auto frame = [&](int number) {
        painter.save();
        painter.setFont(small);
        painter.setPen(Qt::darkGray);
        const QRect header(0, 0, page.width(), band - 4);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, top);
        painter.drawText(header, Qt::AlignRight | Qt::AlignTop, date);
        painter.drawLine(QLineF(0, band - 4, page.width(), band - 4));
        const QRect footer(0, page.height() - band + 4, page.width(), band - 4);
        painter.drawLine(QLineF(0, footer.top(), page.width(), footer.top()));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, program);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
                         Text(IDS_REPORT_PAGE_OF).arg(number).arg(total));
        painter.restore();
    };
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device.newPage();
        frame(p + 1);
        painter.save();
        painter.translate(0, band - p * body);
        document.drawContents(&painter, QRectF(0, p * body, page.width(), body));
        painter.restore();
    }

    // The three diagrams on a page of their own, under the tabs' captions.
    device.newPage();
    frame(total);
    painter.translate(0, band);
    PaintDiagrams(painter, device, QSize(page.width(), body), font);
    return painter.end();
}

void CTorvanaDlg::SetProjectPath(const QString& path)
{
    m_projectPath = path;
    m_projectNamed = true;
    SetTitle(MakeWindowTitle(path));
}

bool CTorvanaDlg::ExportReportPdf(const QString& path)
{
    // The PDF writer does not tell of a failed write (a full disk, a file
    // size limit); the file does, and only a complete file takes the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kReportDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
        writer.setTitle(Text(IDS_REPORT_TITLE));
        writer.setCreator(CTorvanaApp::ProgramName());
        if (!PaintReport(writer)) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit() && QFileInfo(path).size() > 0;
}

bool CTorvanaDlg::ExportCycleCsv(const QString& path, bool spreadsheet) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const STorqueProfile& profile = m_document.TorqueProfile();
    const std::string csv =
        spreadsheet ? MotionProfileSpreadsheetCsv(m_model.Phases, profile, DecimalMark())
                    : MotionProfileCsv(m_model.Phases, profile);
    file.write(csv.data(), qint64(csv.size()));
    return file.commit();
}

namespace {

// Where a file of the project goes by default: beside it, under its name.
QString DefaultExportPath(const QString& projectPath, bool named, const char* suffix)
{
    const QFileInfo project(named ? projectPath : QStringLiteral("Torvana.xml"));
    return project.absoluteDir().filePath(project.completeBaseName() + QLatin1String(suffix));
}

} // namespace

void CTorvanaDlg::OnExportReport()
{
    ExportWithDialog(IDS_MENU_EXPORT_REPORT, Text(IDS_PDF_FILES), ".pdf",
                     [this](const QString& path, const QString&) { return ExportReportPdf(path); });
}

void CTorvanaDlg::OnPrintReport()
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
    printer.setDocName(Text(IDS_REPORT_TITLE));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PaintReport(printer);
}

void CTorvanaDlg::OnExportCycleCsv()
{
    // The form goes by the filter chosen; both name the same files.
    const QString spreadsheet = Text(IDS_PROFILE_SPREADSHEET_FILES);
    ExportWithDialog(IDS_MENU_EXPORT_CSV,
                     Text(IDS_PROFILE_EXCHANGE_FILES) + QStringLiteral(";;") + spreadsheet, ".csv",
                     [this, spreadsheet](const QString& path, const QString& filter) {
                         return ExportCycleCsv(path, filter == spreadsheet);
                     });
}

void CTorvanaDlg::OnImportCycleCsv()
{
    const QString path = QFileDialog::getOpenFileName(
        this, Caption(Text(IDS_MENU_IMPORT_CSV)),
        DefaultExportPath(m_projectPath, m_projectNamed, ".csv"),
        Text(IDS_PROFILE_EXCHANGE_FILES) + QStringLiteral(";;") + Text(IDS_ALL_FILES));
    if (!path.isEmpty())
        ImportCycleCsv(path);
}

bool CTorvanaDlg::ImportCycleCsv(const QString& path)
{
    // A profile is text: a file far beyond any cycle is not read.
    constexpr qint64 kMaxProfileBytes = qint64(64) << 20;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProfileBytes) {
        Prompts().ShowError(this, Text(IDS_PROFILE_UNREADABLE) + QLatin1Char('\n') + path);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const SMotionProfileRead read =
        ReadMotionProfileCsv(std::string(bytes.constData(), std::size_t(bytes.size())));

    bool replaced = false;
    if (!read.Phases.empty()) {
        // As the grid takes a paste: what could be read is taken, the rest
        // named; Undo brings back the cycle before.
        const CUserAction action(*this, IDS_MENU_IMPORT_CSV);
        replaced = PhaseListsDiffer(read.Phases, m_model.Phases);
        ReplaceCycle(m_model, read.Phases);
        if (replaced)
            m_forcedChange = true;
        ShowReplacedPhases();
    }
    QStringList lines;
    if (!read.Refused.empty()) {
        // A file of another kind may refuse every line: the first ones tell why.
        constexpr std::size_t kListed = 20;
        lines << Text(IDS_PROFILE_REFUSED);
        for (std::size_t i = 0; i < std::min(read.Refused.size(), kListed); ++i)
            lines << QString::fromLatin1(DescribeProfileRefusal(read.Refused[i]));
        if (read.Refused.size() > kListed)
            lines << Text(IDS_PROFILE_MORE).arg(read.Refused.size() - kListed);
    }
    if (read.Phases.empty())
        lines << Text(IDS_PROFILE_NO_PHASE);
    if (!lines.isEmpty())
        Prompts().ShowError(this, lines.join(QLatin1Char('\n')));
    return replaced;
}

void CTorvanaDlg::ExportWithDialog(unsigned title, const QString& filters, const char* suffix,
                                   const std::function<bool(const QString&, const QString&)>& write)
{
    QString chosen;
    const QString path = QFileDialog::getSaveFileName(
        this, Caption(Text(title)), DefaultExportPath(m_projectPath, m_projectNamed, suffix),
        filters, &chosen);
    if (!path.isEmpty() && !write(path, chosen))
        Prompts().ShowError(this, Text(IDS_EXPORT_FAILED) + QLatin1Char('\n') + path);
}

} // namespace Veltrano::Torvana
