// The motor ranking dialog counts the motors it shows.

#include "DialogTestSupport.h"
#include "MotorTables.h"
#include "catalogue/DriveCatalogue.h"
#include "dialogs/DlgMotorRanking.h"
#include "project/ProjectOperations.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <algorithm>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
using namespace Veltrano::Torvana::Test;

namespace {

// 40 motors of 230 V, 8 of them of the "Servo" line.
class CFortyMotors final : public CMotorTables
{
public:
    // Builds the forty rows once per test run, and every test that passes m_catalogue ranks these
    // same motors.
    CFortyMotors()
    {
        for (int i = 0; i < 40; ++i) {
            // Every fifth index gets the "Servo" prefix, so the Servo motors are 0, 5, 10 … 35.
            // That is 8 of them, and the filter counts depend on it: "Drive 10" does not exist,
            // because index 10 is "Servo 10".
            const std::string name = (i % 5 == 0 ? "Servo " : "Drive ") + std::to_string(i);
            // Torque rises by 0.1 per index, so i = 10 gives 1.5. The static torque is 1.1 times
            // that and the maximum is 3 times that, so the motors differ in strength while sharing
            // voltage, speed and inertia.
            const double torque = 0.5 + i * 0.1;
            Add({{MOTOR_ROTOR_INERTIA, "1.5"},
                 {MOTOR_NAME, name},
                 {MOTOR_VOLTAGE, "230"},
                 {MOTOR_RATED_REVS, "3000"},
                 {MOTOR_STATIC_TORQUE, std::to_string(torque * 1.1)},
                 {MOTOR_RATED_LOAD_TORQUE, std::to_string(torque)},
                 {MOTOR_TORQUE_CONSTANT, "0.8"},
                 {MOTOR_BRAKE_ROTOR_INERTIA, "0"},
                 {MOTOR_MAX_LOAD_TORQUE, std::to_string(torque * 3)}});
        }
    }
};

} // namespace

// The tests share one project and one catalogue, both set up in initTestCase. A test that changes
// the project works on a copy, so later tests still see the example project as read.
class CRankingDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Held in m_languages for the whole run, so it outlives every dialog the tests create.
        m_languages = std::make_unique<CTestLanguages>();
        // The defaults are placed on m_project before the example file is read into it.
        m_project.Calculation.DefaultEfficiency = DefaultEfficiency;
        m_project.Calculation.DefaultFrictionCoeff = DefaultFriction;
        // If this check fails, initTestCase fails and QtTest runs none of the test functions.
        QVERIFY(ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", m_project));
        // Chooses the project's motor against the forty-motor catalogue before any dialog is
        // built.
        SelectProjectMotor(m_project, m_catalogue);
    }

    // The counter under the table says how many rows the name filter shows,
    // whether the filter was typed before the ranking completed or after.
    void CounterCountsTheRowsShown()
    {
        // The empty callback means a click on a use button has nothing to report to.
        CDlgMotorRanking dialog(m_project, m_catalogue, {});
        auto* search = FindControlAs<QLineEdit>(&dialog, IDC_RANKING_SEARCH);
        auto* progress = FindControlAs<QProgressBar>(&dialog, IDC_RANKING_PROGRESS);
        // The filter is set before the ranking finishes. Lower-case "servo" is expected to match
        // "Servo", so the name filter ignores case.
        search->setText(QStringLiteral("servo"));
        // QTRY_VERIFY keeps processing events until the ranking ends or the default timeout
        // passes.
        QTRY_VERIFY(!dialog.IsRanking());
        QCOMPARE(dialog.Proxy()->rowCount(), 8);
        QCOMPARE(progress->text(), QStringLiteral("8 of 40 motors"));

        // An empty filter lets every row through. The counter changes as soon as the text is set,
        // with no event wait needed.
        search->setText(QString());
        QCOMPARE(progress->text(), QStringLiteral("40 of 40 motors"));
        // The filter matches substrings, so "Drive 1" also takes in "Drive 11" and the rest of the
        // teens.
        search->setText(QStringLiteral("Drive 1"));
        // Drive 1 and 11 to 19, less Servo 15.
        QCOMPARE(dialog.Proxy()->rowCount(), 9);
        QCOMPARE(progress->text(), QStringLiteral("9 of 40 motors"));
        // A filter that matches no name leaves zero rows, and the counter still shows the total of
        // 40.
        search->setText(QStringLiteral("nothing like it"));
        QCOMPARE(progress->text(), QStringLiteral("0 of 40 motors"));
    }

    // With its gearbox on the project is ranked over the gear ratios: each
    // row shows the ratio its motor was ranked with and the ratio that suits
    // the load's inertia, and the ratio goes with the motor to the window.
    // Unchecking the search ranks the project as it is, without those columns.
    void RatioColumnsFollowTheSearch()
    {
        // Works on a copy so that turning the gearbox on does not leak into the other tests.
        CProjectModel project = m_project;
        project.Calculation.Gearbox = ESwitch::On;
        std::string motor;
        float ratio = -1.0f;
        // The callback records the motor name and the ratio it is given, so the test can compare
        // them with the dialog's selection.
        CDlgMotorRanking dialog(project, m_catalogue,
                                [&](const std::string& name, float gear, const std::string&) {
                                    motor = name;
                                    ratio = gear;
                                });
        auto* search = FindControlAs<QCheckBox>(&dialog, IDC_RANKING_SEARCH_RATIOS);
        auto* useRatio = FindControlAs<QPushButton>(&dialog, IDC_RANKING_USE_RATIO);
        // With the gearbox on, the ratio search starts out checked.
        QVERIFY(search->isChecked());
        QTRY_VERIFY(!dialog.IsRanking());
        QTableView* table = dialog.Table();
        QSortFilterProxyModel* proxy = dialog.Proxy();
        QVERIFY(!table->isColumnHidden(CMotorRankModel::ColumnGearRatio));
        QVERIFY(!table->isColumnHidden(CMotorRankModel::ColumnInertiaMatchRatio));
        // Each ratio is read through Qt::UserRole as the stored float, not the display text. This
        // allows an exact comparison against the offered list.
        const std::vector<float>& offered = DefaultGearRatios();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const float gear =
                proxy->index(row, CMotorRankModel::ColumnGearRatio).data(Qt::UserRole).toFloat();
            QVERIFY(std::find(offered.begin(), offered.end(), gear) != offered.end());
        }
        // The hint beside each motor as the ranking worked it out.
        const CMotorRank& first = dialog.Model()->Ranking().Motors.front();
        QVERIFY(first.InertiaMatchRatio > 0.0f);
        // The display shows the ratio to three decimals; for example, a ratio of 2.5 reads
        // "2.500".
        QCOMPARE(proxy->index(0, CMotorRankModel::ColumnInertiaMatchRatio).data().toString(),
                 QString::number(first.InertiaMatchRatio, 'f', 3));

        // Both the motor and the ratio are read before the click, so the callback's arguments can
        // be checked against them.
        table->setCurrentIndex(proxy->index(2, CMotorRankModel::ColumnMotor));
        const std::string current = dialog.CurrentMotor();
        const float currentRatio = dialog.CurrentGearRatio();
        QVERIFY(useRatio->isEnabled());
        QTest::mouseClick(useRatio, Qt::LeftButton);
        QCOMPARE(motor, current);
        QCOMPARE(ratio, currentRatio);

        // Unchecking the box starts a new ranking without ratios. The ratio columns are hidden and
        // the current ratio reads 0. Only the plain use button stays enabled.
        CDlgMotorRanking plain(project, m_catalogue, {});
        auto* plainSearch = FindControlAs<QCheckBox>(&plain, IDC_RANKING_SEARCH_RATIOS);
        plainSearch->setChecked(false);
        QTRY_VERIFY(!plain.IsRanking());
        QVERIFY(plain.Table()->isColumnHidden(CMotorRankModel::ColumnGearRatio));
        QVERIFY(plain.Table()->isColumnHidden(CMotorRankModel::ColumnInertiaMatchRatio));
        QCOMPARE(plain.CurrentGearRatio(), 0.0f);
        QVERIFY(!FindControlAs<QPushButton>(&plain, IDC_RANKING_USE_RATIO)->isEnabled());
        QVERIFY(FindControlAs<QPushButton>(&plain, IDC_RANKING_USE)->isEnabled());
    }

    // With catalogue gearboxes to offer, a second box searches them in place
    // of the project's gearbox; the row names the gearbox, and the gearbox
    // goes with motor and ratio to the window.
    void CatalogueGearboxesAreSearchedOnRequest()
    {
        // Two gearboxes: "Small" offers ratios 3 and 5, and "Large" offers 4 and 10. The row check
        // below relies on these two lists.
        const std::vector<CCatalogueGearbox> gearboxes{
            {"Small", {3, 5}, 44, 20, 0.05f, 0.13f, 6000, 97, 60},
            {"Large", {4, 10}, 110, 50, 0.12f, 0.45f, 5000, 95, 80}};
        // Starts as "none" so the comparison shows that the callback really ran.
        std::string gearbox = "none";
        CDlgMotorRanking dialog(
            m_project, m_catalogue,
            [&](const std::string&, float, const std::string& type) { gearbox = type; }, nullptr,
            gearboxes);
        // Passing a list of gearboxes is what makes this box visible. It starts unchecked, so the
        // first ranking uses the project's own gearbox.
        auto* search = FindControlAs<QCheckBox>(&dialog, IDC_RANKING_SEARCH_GEARBOXES);
        auto* ratios = FindControlAs<QCheckBox>(&dialog, IDC_RANKING_SEARCH_RATIOS);
        QVERIFY(!search->isHidden());
        QVERIFY(!search->isChecked());
        QTRY_VERIFY(!dialog.IsRanking());
        QVERIFY(dialog.Table()->isColumnHidden(CMotorRankModel::ColumnGearboxType));
        search->setChecked(true);
        // While the gearbox search is checked, the ratio search is disabled.
        QVERIFY(!ratios->isEnabled());
        QTRY_VERIFY(!dialog.IsRanking());
        QVERIFY(!dialog.Table()->isColumnHidden(CMotorRankModel::ColumnGearboxType));
        QSortFilterProxyModel* proxy = dialog.Proxy();
        // Searching gearboxes still gives one row per motor, 40 in all.
        QCOMPARE(proxy->rowCount(), 40);
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QString type =
                proxy->index(row, CMotorRankModel::ColumnGearboxType).data().toString();
            const float ratio =
                proxy->index(row, CMotorRankModel::ColumnGearRatio).data(Qt::UserRole).toFloat();
            // Each row's ratio has to belong to the gearbox named on that row, never to the other
            // one.
            QVERIFY2((type == QStringLiteral("Small") && (ratio == 3.0f || ratio == 5.0f)) ||
                         (type == QStringLiteral("Large") && (ratio == 4.0f || ratio == 10.0f)),
                     qPrintable(type));
        }
        dialog.Table()->setCurrentIndex(proxy->index(0, CMotorRankModel::ColumnMotor));
        const std::string expected = dialog.CurrentGearboxType();
        // The gearbox type is passed on through the use-ratio button, together with the motor and
        // the ratio.
        QTest::mouseClick(FindControlAs<QPushButton>(&dialog, IDC_RANKING_USE_RATIO),
                          Qt::LeftButton);
        QCOMPARE(gearbox, expected);

        // Without gearboxes the box is not offered.
        CDlgMotorRanking plain(m_project, m_catalogue, {});
        QVERIFY(FindControlAs<QCheckBox>(&plain, IDC_RANKING_SEARCH_GEARBOXES)->isHidden());
    }

    // Beside the utilisations, the RMS current against the drive the project
    // names and the curve the cycle comes nearer, coloured as they are: "-"
    // where a check does not apply, "beyond" past a curve's last speed. A
    // column no motor has a figure for is hidden, as the gearbox's are.
    void DriveColumnsShowTheDriveChecks()
    {
        // The drive catalogue is a shared instance. It is loaded here and emptied at the end, so
        // the other tests see no drives.
        CDriveCatalogue* drives = CDriveCatalogue::Instance();
        QVERIFY(drives->Load(TORVANA_TEST_DATA_DIR "/drives/braking"));
        // An empty s1 or peak string leaves that curve out of the motor's table.
        const auto motor = [](const char* name, const char* s1, const char* peak) {
            MotorParameterTable params{
                {MOTOR_ROTOR_INERTIA, "1.5"},   {MOTOR_NAME, name},
                {MOTOR_VOLTAGE, "230"},         {MOTOR_RATED_REVS, "3000"},
                {MOTOR_STATIC_TORQUE, "2.2"},   {MOTOR_RATED_LOAD_TORQUE, "2"},
                {MOTOR_TORQUE_CONSTANT, "0.8"}, {MOTOR_BRAKE_ROTOR_INERTIA, "0"},
                {MOTOR_MAX_LOAD_TORQUE, "6"}};
            if (*s1 != 0)
                params[MOTOR_CONTINUOUS_CURVE] = s1;
            if (*peak != 0)
                params[MOTOR_PEAK_CURVE] = peak;
            return params;
        };
        CMotorTables catalogue;
        catalogue.Add(motor("Curves", "0:4;6000:4", "0:12;6000:12"));
        // Short's peak curve ends at 1, far below the 3000 rated revs. The test expects this motor
        // to show "beyond".
        catalogue.Add(motor("Short", "", "0:12;1:12"));
        catalogue.Add(motor("Plain", "", ""));
        CProjectModel project = m_project;
        // Naming a drive is what brings the current column into view.
        project.Calculation.DriveName = "Test amp";

        CDlgMotorRanking dialog(project, catalogue, {});
        // The window must be exposed before grab paints it with its bars.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(!dialog.IsRanking());
        // Drawn with the bars, "beyond" as a full one.
        dialog.grab();
        QTableView* table = dialog.Table();
        QVERIFY(!table->isColumnHidden(CMotorRankModel::ColumnDriveCurrent));
        QVERIFY(!table->isColumnHidden(CMotorRankModel::ColumnCurves));
        const CMotorRankModel* model = dialog.Model();
        QCOMPARE(
            model->headerData(CMotorRankModel::ColumnDriveCurrent, Qt::Horizontal, Qt::DisplayRole),
            QVariant(QStringLiteral("Current\n[%]")));
        // The expected tooltip is built from the column's string id.
        QCOMPARE(model->headerData(CMotorRankModel::ColumnCurves, Qt::Horizontal, Qt::ToolTipRole)
                     .toString(),
                 QStringLiteral("Tip %1").arg(IDS_RANKING_COLUMN_CURVES));
        std::map<std::string, QString> current;
        std::map<std::string, QString> curves;
        // Reads the source model, not the proxy, so that row i matches Ranking().Motors[i] by
        // name.
        for (int row = 0; row < model->rowCount(); ++row) {
            const std::string name = model->Ranking().Motors[std::size_t(row)].Name;
            current[name] =
                model->index(row, CMotorRankModel::ColumnDriveCurrent).data().toString();
            curves[name] = model->index(row, CMotorRankModel::ColumnCurves).data().toString();
        }
        QCOMPARE(curves["Short"], QStringLiteral("beyond"));
        QCOMPARE(curves["Plain"], QStringLiteral("-"));
        bool number = false;
        QVERIFY(curves["Curves"].toDouble(&number) > 0.0 && number);
        // With a drive named, every motor is expected to have a positive current figure, including
        // Plain.
        for (const auto& [name, text] : current)
            QVERIFY2(text.toDouble(&number) > 0.0 && number, name.c_str());

        // Uses m_project without the DriveName set above. The current column is hidden, but the
        // curve column stays because this catalogue has curves.
        CDlgMotorRanking undriven(m_project, catalogue, {});
        QTRY_VERIFY(!undriven.IsRanking());
        QVERIFY(undriven.Table()->isColumnHidden(CMotorRankModel::ColumnDriveCurrent));
        QVERIFY(!undriven.Table()->isColumnHidden(CMotorRankModel::ColumnCurves));
        CDlgMotorRanking plain(m_project, m_catalogue, {});
        QTRY_VERIFY(!plain.IsRanking());
        // None of the forty motors has a curve, so the curve column is hidden.
        QVERIFY(plain.Table()->isColumnHidden(CMotorRankModel::ColumnCurves));
        drives->Clear();
    }

private:
    std::unique_ptr<CTestLanguages> m_languages;
    CFortyMotors m_catalogue;
    CProjectModel m_project;
};

// QTEST_MAIN supplies main() and runs the private slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CRankingDialogTest)
#include "RankingDialogTest.moc"
