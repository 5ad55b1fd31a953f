// The torque diagrams of the main window on the offscreen platform, with the
// shipped motor and language files.
#include "WindowTestSupport.h"
#include "app/TorvanaApp.h"
#include "app/TorvanaDlg.h"
#include "catalogue/MotorManager.h"
#include "controls/ControlId.h"
#include "controls/ListCtrlEditType.h"
#include "controls/ListEditCtrl.h"
#include "controls/MyChartCtrl.h"
#include "controls/TorqueChartCtrl.h"
#include "dialogs/DlgEffTorqueOverCycle.h"
#include "localisation/StringManager.h"
#include "project/CycleOperations.h"
#include "resource/CommandIds.h"
#include "resource/ControlIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

using namespace Veltrano::Torvana;

namespace {

QVector<QPointF> GraphPoints(const QCPGraph* graph)
{
    QVector<QPointF> points;
    for (const QCPGraphData& data : *graph->data())
        points.append(QPointF(data.key, data.value));
    return points;
}

bool Holds(const QCPRange& range, double value)
{
    return range.lower <= value && value <= range.upper;
}

} // namespace

class DiagramsTest : public QObject, private Test::CFirstStartWindowFixture
{
    Q_OBJECT

private:
    // The text of the report the window exports, as a reader's tool extracts
    // it; empty when the export or the extraction failed. In reading order on
    // one line, or with rows kept: a table's row on a line of its own, its
    // cells one space apart.
    QString ExportedReportText(const QString& pdftotext, bool rows = false)
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("report.pdf"));
        if (!m_window->ExportReportPdf(path))
            return QString();
        QProcess text;
        QStringList arguments{path, QStringLiteral("-")};
        if (rows)
            arguments.prepend(QStringLiteral("-layout"));
        text.start(pdftotext, arguments);
        if (!text.waitForFinished())
            return QString();
        const QString content = QString::fromUtf8(text.readAllStandardOutput())
                                    .normalized(QString::NormalizationForm_KC);
        if (!rows)
            return content.simplified();
        QStringList lines = content.split(QLatin1Char('\n'));
        for (QString& line : lines)
            line = line.simplified();
        return lines.join(QLatin1Char('\n'));
    }

    CTorqueChartCtrl* Torque() const { return m_window->TorqueChart(); }
    CTorqueSpeedChartCtrl* TorqueSpeed() const { return m_window->TorqueSpeedChart(); }

    void ShowTab(int tab)
    {
        m_window->ChartTabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(SetUpConfiguration()); }
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    // The conveyor example: accelerate 250 ms, travel 1000 ms, brake 250 ms,
    // dwell 500 ms.
    void torqueOverTimeOfASmallCycle()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        ShowTab(1);
        const STorqueProfile& profile = m_window->TorqueProfile();
        QCOMPARE(profile.Phases.size(), std::size_t(4));

        const QVector<QPointF> steps = GraphPoints(Torque()->Steps());
        QCOMPARE(steps.size(), 8);
        const double edges[] = {0, 250, 250, 1250, 1250, 1500, 1500, 2000};
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(steps[i].x(), edges[i]);
        // A step is level over its phase.
        for (int i = 0; i < steps.size(); i += 2)
            QCOMPARE(steps[i].y(), steps[i + 1].y());
        // The time axis frames the cycle with 1 %.
        QCOMPARE(Torque()->xAxis->range().lower, -20.0);
        QCOMPARE(Torque()->xAxis->range().upper, 2020.0);

        // The three lines run across the whole axis at their torques; the
        // torque axis holds them, every step and 0.
        const double levels[] = {profile.EffectiveTorque, profile.RatedLoadTorque,
                                 profile.MaxLoadTorque};
        const QCPRange torque = Torque()->yAxis->range();
        for (int line = 0; line < 3; ++line) {
            const QVector<QPointF> points = GraphPoints(Torque()->Line(line));
            QCOMPARE(points.size(), 2);
            QCOMPARE(points[0].x(), Torque()->xAxis->range().lower);
            QCOMPARE(points[1].x(), Torque()->xAxis->range().upper);
            QCOMPARE(points[0].y(), levels[line]);
            QVERIFY(Holds(torque, levels[line]));
        }
        QVERIFY(Holds(torque, 0));
        for (const QPointF& step : steps)
            QVERIFY(Holds(torque, step.y()));
        // The effective torque line is the field's figure.
        QCOMPARE(QString::asprintf("%.3f", levels[0]),
                 Test::WithPoint(
                     qobject_cast<QLineEdit*>(m_window->Control(IDC_EFFECTIVE_TORQUE))->text()));

        // The first phase is the current one and is shaded.
        QVERIFY(Torque()->PhaseShade()->visible());
        QCOMPARE(Torque()->PhaseShade()->topLeft->coords().x(), 0.0);
        QCOMPARE(Torque()->PhaseShade()->bottomRight->coords().x(), 250.0);
    }

    void torqueOverSpeedOfASmallCycle()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        ShowTab(2);
        const STorqueProfile& profile = m_window->TorqueProfile();
        QCOMPARE(TorqueSpeed()->PhasePeaks()->data()->size(), 4);
        QCOMPARE(TorqueSpeed()->EffectivePoint()->data()->size(), 1);
        QCOMPARE(TorqueSpeed()->EffectivePoint()->data()->at(0)->key, double(profile.MeanRevs));
        QCOMPARE(TorqueSpeed()->EffectivePoint()->data()->at(0)->value,
                 double(profile.EffectiveTorque));
        // The motor's curves from its file, "0:10;2000:10;3000:5" and
        // "0:3.21;2000:2.86;3000:2": the peak curve down to 0 at its end.
        const QList<QPointF> peak{{0, 10}, {2000, 10}, {3000, 5}, {3000, 0}};
        const QList<QPointF> s1{{0, 3.21}, {2000, 2.86}, {3000, 2}};
        const auto points = [](const QCPCurve* curve) {
            QList<QPointF> list;
            for (const QCPCurveData& point : *curve->data())
                list.append({point.key, double(float(point.value))});
            return list;
        };
        QCOMPARE(points(TorqueSpeed()->MaxLimit()), peak);
        QCOMPARE(points(TorqueSpeed()->RatedLimit()).size(), s1.size());
        for (qsizetype i = 0; i < s1.size(); ++i)
            QVERIFY(
                qFuzzyCompare(float(points(TorqueSpeed()->RatedLimit())[i].y()), float(s1[i].y())));
        const QCPRange speed = TorqueSpeed()->xAxis->range();
        const QCPRange torque = TorqueSpeed()->yAxis->range();
        QCOMPARE(speed.lower, 0.0);
        QCOMPARE(torque.lower, 0.0);
        QVERIFY(Holds(speed, profile.RatedRevs));
        QVERIFY(Holds(speed, profile.MaxRevs()));
        QVERIFY(Holds(torque, profile.MaxLoadTorque));
        QVERIFY(Holds(torque, profile.MaxTotalTorque));
        // The largest peak is "Max. torque".
        double largest = 0;
        for (const QCPGraphData& point : *TorqueSpeed()->PhasePeaks()->data())
            largest = std::max(largest, point.value);
        QCOMPARE(
            QString::asprintf("%.3f", largest),
            Test::WithPoint(qobject_cast<QLineEdit*>(m_window->Control(IDC_MAX_TORQUE))->text()));
    }

    // Stepping to another phase moves the shade and the ring with it; a
    // diagram behind its tab catches up when it is shown.
    void currentPhaseFollowsTheWindow()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        ShowTab(1);
        m_window->Model().PhaseIndex = 2;
        m_window->ShowEvaluation();
        QCOMPARE(Torque()->PhaseShade()->topLeft->coords().x(), 1250.0);
        QCOMPARE(Torque()->PhaseShade()->bottomRight->coords().x(), 1500.0);
        ShowTab(2);
        QCOMPARE(TorqueSpeed()->CurrentPeak()->data()->size(), 1);
        // The speed chart behind its tab waits, and catches up when shown.
        QVERIFY(m_window->Chart()->IsRefreshSuspended());
        ShowTab(0);
        QVERIFY(!m_window->Chart()->IsRefreshSuspended());
        QCOMPARE(m_window->Chart()->GetHighlight(), 3);
        ShowTab(2);
        const STorquePhase& braking = m_window->TorqueProfile().Phases[2];
        QCOMPARE(TorqueSpeed()->CurrentPeak()->data()->at(0)->key, double(braking.StartRevs));
        QCOMPARE(TorqueSpeed()->CurrentPeak()->data()->at(0)->value,
                 double(std::fabs(braking.TotalTorque)));
    }

    // Each cell committed in the cycle dialog recalculates the diagrams while
    // the dialog is still open.
    void cycleDialogUpdatesTheDiagrams()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        ShowTab(1);
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CDlgEffTorqueOverCycle*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ran = true;
            CListCtrlEditType* grid = dialog->GetGrid();
            grid->SelectRow(3);
            grid->SetCurrentColumn(CycleColumnMotionTime);
            QVERIFY(grid->EditCell(3, CycleColumnMotionTime));
            grid->GetEditor()->selectAll();
            QTest::keyClicks(grid->GetEditor(), QStringLiteral("1500"));
            QTest::keyClick(grid->GetEditor(), Qt::Key_Return);
            const QVector<QPointF> steps = GraphPoints(Torque()->Steps());
            QCOMPARE(steps.size(), 8);
            QCOMPARE(steps.last().x(), 3000.0);
            dialog->reject();
        });
        auto* button = qobject_cast<QAbstractButton*>(m_window->Control(IDC_MULTI_MOVE_CYCLE));
        QVERIFY(button);
        button->click();
        QVERIFY(ran);
        // Cancel brings back the cycle, and the diagrams with it.
        QCOMPARE(GraphPoints(Torque()->Steps()).last().x(), 2000.0);
    }

    // Tabs, axis titles and legend in both languages: a missing id shows
    // "Kein Text", a missing language "Keine Language", an empty text "------".
    void textsInBothLanguages()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        for (int command : {ID_LANGUAGE_SECOND, ID_LANGUAGE_FIRST}) {
            m_window->MenuAction(command)->trigger();
            QStringList texts;
            for (int tab = 0; tab < m_window->ChartTabs()->count(); ++tab)
                texts << m_window->ChartTabs()->tabText(tab);
            for (QCustomPlot* plot :
                 {static_cast<QCustomPlot*>(Torque()), static_cast<QCustomPlot*>(TorqueSpeed())}) {
                texts << plot->xAxis->label() << plot->yAxis->label();
                for (int item = 0; item < plot->legend->itemCount(); ++item)
                    if (auto* entry =
                            qobject_cast<QCPPlottableLegendItem*>(plot->legend->item(item)))
                        texts << entry->plottable()->name();
            }
            QCOMPARE(texts.size(), 3 + 2 + 4 + 2 + 4);
            for (const QString& text : texts) {
                QVERIFY2(!text.isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
                for (const char* marker : {"Kein Text", "Keine Language", "------"})
                    QVERIFY2(!text.contains(QLatin1String(marker)), qPrintable(text));
            }
        }
    }

    // The legend stands beside the plot on a laptop screen in either
    // language, whole: inside it hid the limit lines at the top.
    void legendBesideThePlot()
    {
        m_window->resize(1366, 728);
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        for (int command : {ID_LANGUAGE_SECOND, ID_LANGUAGE_FIRST}) {
            m_window->MenuAction(command)->trigger();
            for (int tab : {1, 2}) {
                ShowTab(tab);
                auto* plot = tab == 1 ? static_cast<QCustomPlot*>(Torque())
                                      : static_cast<QCustomPlot*>(TorqueSpeed());
                plot->replot();
                const QRect legend = plot->legend->outerRect();
                const QRect area = plot->axisRect()->outerRect();
                QVERIFY(!legend.intersects(plot->axisRect()->rect()));
                QVERIFY(legend.left() >= area.right());
                QVERIFY(plot->rect().contains(legend));
                QVERIFY(legend.height() >= plot->legend->minimumOuterSizeHint().height());
            }
        }
    }

    // The report as a PDF file, in English: a PDF, its pages (two of text,
    // the utilisation table on the first, and one of diagrams), and the status
    // and effective torque in its text.
    void reportAsPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftotext.isEmpty() || pdfinfo.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        m_window->MenuAction(ID_LANGUAGE_FIRST)->trigger();
        // Every diagram goes into the report, whichever tab is in front.
        ShowTab(1);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("report.pdf"));
        QVERIFY(m_window->ExportReportPdf(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));

        QProcess info;
        info.start(pdfinfo, {path});
        QVERIFY(info.waitForFinished());
        const QString pages = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(pages.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))),
                 qPrintable(pages));

        QProcess text;
        text.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // Compatibility form: the typesetter may join "ff" into one glyph.
        const QString content = QString::fromUtf8(text.readAllStandardOutput())
                                    .normalized(QString::NormalizationForm_KC);
        const QString effective =
            qobject_cast<QLineEdit*>(m_window->Control(IDC_EFFECTIVE_TORQUE))->text();
        QVERIFY(!effective.isEmpty());
        // Under the caption the window gives it.
        const QString caption =
            qobject_cast<QLabel*>(m_window->Control(IDC_EFFECTIVE_TORQUE_LABEL))->text();
        QVERIFY2(content.contains(QRegularExpression(QRegularExpression::escape(caption) +
                                                     QStringLiteral("\\s+") +
                                                     QRegularExpression::escape(effective))),
                 qPrintable(content));
        QVERIFY2(content.contains(QStringLiteral("Status: OK")), qPrintable(content));
        // The speed chart's axis, drawn though behind its tab.
        QVERIFY(content.contains(QStringLiteral("Speed [m/s]")));
        QVERIFY(content.contains(QStringLiteral("Drennick")));
        for (const char* heading : {"Phases", "Results", "Diagrams", "Torque-speed"})
            QVERIFY2(content.contains(QLatin1String(heading)), heading);
    }

    // Ten times the load: the drive cannot carry it, and the report's phase
    // table says so beside the phase, in the language shown.
    void reportShowsThePhasesMessages()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        m_window->Model().Conveyor.MassBand = 250;
        m_window->ShowEvaluation();
        const QString status = QString::fromLatin1(m_window->Model().Motor.SelectionResult);
        QVERIFY(status != QStringLiteral("OK"));
        for (int command : {ID_LANGUAGE_FIRST, ID_LANGUAGE_SECOND}) {
            m_window->MenuAction(command)->trigger();
            // The first message of the first phase, up to its first number.
            const CProjectModel& model = m_window->Model();
            const auto entry =
                std::find_if(model.Phases[0].Errors.begin(), model.Phases[0].Errors.end(),
                             [](const ErrorEntry& e) { return e.code != 0; });
            QVERIFY(entry != model.Phases[0].Errors.end());
            const std::string message = model.Errors.Message(entry->code);
            const QString expected =
                QString::fromLatin1(message.substr(0, message.find('%'))).simplified();
            QVERIFY(expected.size() > 5);

            const QString content = ExportedReportText(pdftotext);
            QVERIFY(!content.isEmpty());
            QVERIFY2(content.contains(expected), qPrintable(expected));
            QVERIFY2(content.contains(QStringLiteral(": ") + status), qPrintable(status));
        }
    }

    // The report opens with how much of each limit the drive uses, row by
    // row with its figures and units, in the language shown. The conveyor
    // example's motor turns 0.5 / (pi * 0.08 m) * 60 * 10 = 1193.662 rpm of
    // its 2000 rpm: 59.7 %, 806.338 rpm (40.3 %) left; the gearbox input the
    // same of 6000 rpm: 19.9 %. Ten times the load is beyond the motor.
    void reportOpensWithTheUtilisation()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        const struct
        {
            int Command;
            const char* Title;
            const char* Speed;
            const char* GearboxSpeed;
            const char* Unit;
            const char* Ok;
            const char* Exceeded;
        } languages[] = {
            {ID_LANGUAGE_FIRST, "Utilisation", "Motor speed", "Gearbox input speed", "rpm", "OK",
             "Exceeded"},
            {ID_LANGUAGE_SECOND, "Auslastung", "Motordrehzahl", "Getriebe-Eingangsdrehzahl",
             "1/min", "OK", "\u00dcberschritten"},
        };
        // Either decimal mark: the figures are what counts here.
        const auto number = [](const char* digits) {
            return QString::fromLatin1(digits).replace(QLatin1Char('.'), QStringLiteral("[.,]"));
        };
        for (const auto& language : languages) {
            LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
            m_window->MenuAction(language.Command)->trigger();
            QString content = ExportedReportText(pdftotext, true);
            QVERIFY(!content.isEmpty());
            const QString unit = QRegularExpression::escape(QString::fromUtf8(language.Unit));
            const QString speed = QString::fromUtf8(language.Speed) +
                                  QStringLiteral(" %1 %2 %3 %2 %4 %5 %2 \\(%6 %\\) ")
                                      .arg(number("1193.662"), unit, number("2000.000"),
                                           number("59.7"), number("806.338"), number("40.3")) +
                                  QString::fromUtf8(language.Ok);
            QVERIFY2(content.contains(QRegularExpression(speed)),
                     qPrintable(speed + "\n" + content));
            const QString gearbox =
                QString::fromUtf8(language.GearboxSpeed) +
                QStringLiteral(" %1 %2 %3 %2 %4 ")
                    .arg(number("1193.662"), unit, number("6000.000"), number("19.9"));
            QVERIFY2(content.contains(QRegularExpression(gearbox)), qPrintable(gearbox));
            // Before the details of the drive train.
            const int table = content.indexOf(QString::fromUtf8(language.Speed));
            QVERIFY(content.indexOf(QString::fromUtf8(language.Title)) < table);
            QVERIFY(table < content.indexOf(QStringLiteral("Drennick")));
            QVERIFY(!content.contains(QString::fromUtf8(language.Exceeded)));

            m_window->Model().Conveyor.MassBand = 250;
            m_window->ShowEvaluation();
            content = ExportedReportText(pdftotext, true);
            QVERIFY2(content.contains(QString::fromUtf8(language.Exceeded)), qPrintable(content));
        }
    }

    // The title block names the project by its file name, the date in the
    // language's words and the program; every page says which of how many
    // it is, in the language of the window.
    void reportHasATitleBlockAndNumberedPages()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        m_window->SetProjectPath(QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml"));
        const struct
        {
            int Command;
            const char* PageOne;
            QLocale Locale;
        } languages[] = {
            {ID_LANGUAGE_FIRST, "Page 1 of ", QLocale(QLocale::English, QLocale::UnitedKingdom)},
            {ID_LANGUAGE_SECOND, "Seite 1 von ", QLocale(QLocale::German, QLocale::Germany)},
        };
        for (const auto& language : languages) {
            m_window->MenuAction(language.Command)->trigger();
            const QString content = ExportedReportText(pdftotext);
            QVERIFY(!content.isEmpty());
            QVERIFY(content.contains(QStringLiteral("conveyor.xml")));
            QVERIFY2(!content.contains(QStringLiteral(TORVANA_EXAMPLES_DIR)),
                     "the report shows the project's folders");
            QVERIFY2(content.contains(QLatin1String(language.PageOne)), language.PageOne);
            QVERIFY(content.contains(
                language.Locale.toString(QDate::currentDate(), QLocale::LongFormat)));
            QVERIFY(content.contains(QStringLiteral("01.00.")));
        }
    }

    // The speed axis of the conveyor's cycle (up to 1 m/s) has fractional
    // ticks: written with the language's mark, without thousands groups.
    void axisLabelsUseTheLanguagesDecimalMark()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        for (const auto& [command, mark, other] :
             {std::tuple{ID_LANGUAGE_SECOND, ',', '.'}, std::tuple{ID_LANGUAGE_FIRST, '.', ','}}) {
            m_window->MenuAction(command)->trigger();
            CMyChartCtrl* chart = m_window->Chart();
            chart->replot();
            const QList<QString> labels = chart->yAxis->tickVectorLabels();
            const QString all = QStringList(labels).join(QLatin1Char(' '));
            QVERIFY2(all.contains(QLatin1Char(mark)), qPrintable(all));
            QVERIFY2(!all.contains(QLatin1Char(other)), qPrintable(all));
        }
    }

    // The conveyor's travel of 1000 ms reads "1000,0" to a German reader and
    // "1000.0" to an English one; the program's version keeps its points.
    void reportWritesNumbersWithTheLanguagesDecimalMark()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        const struct
        {
            int Command;
            const char* Travel;
            const char* OtherTravel;
            QChar Mark;
        } languages[] = {
            {ID_LANGUAGE_SECOND, "1000,0", "1000.0", QLatin1Char(',')},
            {ID_LANGUAGE_FIRST, "1000.0", "1000,0", QLatin1Char('.')},
        };
        for (const auto& language : languages) {
            m_window->MenuAction(language.Command)->trigger();
            const QString content = ExportedReportText(pdftotext);
            QVERIFY(!content.isEmpty());
            QVERIFY2(content.contains(QLatin1String(language.Travel)), language.Travel);
            QVERIFY2(!content.contains(QLatin1String(language.OtherTravel)), language.OtherTravel);
            // The effective torque as the window shows it, with three decimals.
            const QString effective =
                qobject_cast<QLineEdit*>(m_window->Control(IDC_EFFECTIVE_TORQUE))->text();
            QCOMPARE(effective.size() > 4 ? effective.at(effective.size() - 4) : QChar(),
                     language.Mark);
            QVERIFY2(content.contains(effective), qPrintable(effective));
            QVERIFY(content.contains(QStringLiteral("01.00.")));
        }
    }

    // A cycle with jerk shows each phase's share and peak acceleration; a
    // cycle of trapezoids keeps its table as it was.
    void reportShowsTheJerkOfACycleThatHasIt()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        m_window->MenuAction(ID_LANGUAGE_FIRST)->trigger();
        const auto reportText = [&] { return ExportedReportText(pdftotext); };
        LoadProject(TORVANA_TEST_DATA_DIR "/cli/jerk_conveyor.xml");
        // The ramp to 1 m/s in 200 ms with all of it jerk: 10 m/s2 at the peak.
        QString content = reportText();
        QVERIFY2(content.contains(QStringLiteral("Jerk")), qPrintable(content.left(400)));
        QVERIFY(content.contains(QStringLiteral("10.000")));
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        content = reportText();
        QVERIFY(!content.isEmpty());
        QVERIFY(!content.contains(QStringLiteral("Jerk")));
    }

    // With a drive chosen the report lists the figures of the window, each
    // with its unit, and says whether the drive's own resistor suffices.
    void reportListsTheDriveFigures()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("poppler-utils missing; scripts/setup installs them");
        m_window->MenuAction(ID_LANGUAGE_FIRST)->trigger();
        LoadProject(TORVANA_EXAMPLES_DIR "/rack_pulley.xml");
        auto* list = qobject_cast<QComboBox*>(m_window->Control(IDC_DRIVE_LIST));
        QVERIFY(list);
        const int index = list->findText(QStringLiteral("Tavisto TA-2"));
        QVERIFY(index > 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
        QCoreApplication::processEvents();
        const SDriveFigures& figures = m_window->DriveFigures();
        QVERIFY(figures.HasDrive && figures.Known && figures.ResistorEnergy > 0.0f);

        QString content = ExportedReportText(pdftotext, true);
        const struct
        {
            const char* Caption;
            float Value;
            const char* Form;
            const char* Unit;
        } rows[] = {
            {"Motor current (RMS)", figures.RmsCurrent, "%.3f", "[A]"},
            {"Peak current", figures.PeakCurrent, "%.3f", "[A]"},
            {"Braking energy per cycle", figures.RegenEnergy, "%.3f", "[J]"},
            {"Resistor mean power", figures.ResistorPower, "%.1f", "[W]"},
            {"Largest resistor", figures.MaxResistance, "%.1f", "[Ohm]"},
        };
        for (const auto& row : rows) {
            const QString line =
                QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(row.Caption), QString::asprintf(row.Form, double(row.Value)),
                         QLatin1String(row.Unit));
            QVERIFY2(content.contains(line), qPrintable(line + "\n" + content));
        }
        QVERIFY(content.contains(QStringLiteral("Drive Tavisto TA-2")));
        QVERIFY(content.contains(QStringLiteral("internal braking resistor suffices")));
    }

    // A file that cannot be written is a failure, not a report.
    void reportIntoAMissingDirectoryFails()
    {
        LoadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml");
        QTemporaryDir directory;
        QVERIFY(!m_window->ExportReportPdf(directory.filePath(QStringLiteral("no/such/r.pdf"))));
        QVERIFY(!m_window->ExportCycleCsv(directory.filePath(QStringLiteral("no/such/c.csv"))));
    }

    // The program writes the report without a window and exits.
    void reportFromTheCommandLine()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("headless.pdf"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TORVANA_PROGRAM_PATH),
                      {QStringLiteral("--export-pdf"), path,
                       QStringLiteral(TORVANA_EXAMPLES_DIR "/conveyor.xml")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));

        // Without a project there is nothing to report.
        program.start(QStringLiteral(TORVANA_PROGRAM_PATH), {QStringLiteral("--export-pdf"), path});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 64);
        // A project that cannot be read leaves no report.
        const QString missing = directory.filePath(QStringLiteral("missing.pdf"));
        program.start(QStringLiteral(TORVANA_PROGRAM_PATH),
                      {QStringLiteral("--export-pdf"), missing,
                       directory.filePath(QStringLiteral("none.xml"))});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_MAIN(DiagramsTest)
#include "DiagramsTest.moc"
