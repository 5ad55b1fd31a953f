// The motor ranking dialog counts the motors it shows.

#include "DialogTestSupport.h"
#include "dialogs/DlgMotorRanking.h"
#include "project/ProjectOperations.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QSortFilterProxyModel>

#include <map>
#include <string>
#include <vector>

using namespace Veltrano::Torvana;
using namespace Veltrano::Torvana::Test;

namespace {

// 40 motors of 230 V, 8 of them of the "Servo" line.
class CFortyMotors final : public IMotorManager
{
public:
    CFortyMotors()
    {
        for (int i = 0; i < 40; ++i) {
            const std::string name = (i % 5 == 0 ? "Servo " : "Drive ") + std::to_string(i);
            const double torque = 0.5 + i * 0.1;
            m_Names.push_back(name);
            m_Motors[name] = {{MOTOR_ROTOR_INERTIA, "1.5"},
                              {MOTOR_NAME, name},
                              {MOTOR_VOLTAGE, "230"},
                              {MOTOR_RATED_REVS, "3000"},
                              {MOTOR_STATIC_TORQUE, std::to_string(torque * 1.1)},
                              {MOTOR_RATED_LOAD_TORQUE, std::to_string(torque)},
                              {MOTOR_TORQUE_CONSTANT, "0.8"},
                              {MOTOR_BRAKE_ROTOR_INERTIA, "0"},
                              {MOTOR_MAX_LOAD_TORQUE, std::to_string(torque * 3)}};
        }
    }
    bool Load(const std::string&) override { return true; }
    void Clear() override {}
    void GetMotorNames(std::vector<std::string>& list) const override
    {
        list.insert(list.end(), m_Names.begin(), m_Names.end());
    }
    void GetMotor(const std::string& name, MotorParameterTable& params) const override
    {
        auto it = m_Motors.find(name);
        if (it != m_Motors.end())
            params = it->second;
    }

private:
    std::vector<std::string> m_Names;
    std::map<std::string, MotorParameterTable> m_Motors;
};

} // namespace

class CRankingDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_languages = std::make_unique<CTestLanguages>();
        m_project.Calculation.DefaultEfficiency = DefaultEfficiency;
        m_project.Calculation.DefaultFrictionCoeff = DefaultFriction;
        QVERIFY(ReadProject(TORVANA_EXAMPLES_DIR "/conveyor.xml", m_project));
        SelectProjectMotor(m_project, m_catalogue);
    }

    // The counter under the table says how many rows the name filter shows,
    // whether the filter was typed before the ranking completed or after.
    void CounterCountsTheRowsShown()
    {
        CDlgMotorRanking dialog(m_project, m_catalogue, {});
        auto* search = FindControlAs<QLineEdit>(&dialog, IDC_RANKING_SEARCH);
        auto* progress = FindControlAs<QProgressBar>(&dialog, IDC_RANKING_PROGRESS);
        search->setText(QStringLiteral("servo"));
        QTRY_VERIFY(!dialog.IsRanking());
        QCOMPARE(dialog.Proxy()->rowCount(), 8);
        QCOMPARE(progress->text(), QStringLiteral("8 of 40 motors"));

        search->setText(QString());
        QCOMPARE(progress->text(), QStringLiteral("40 of 40 motors"));
        search->setText(QStringLiteral("Drive 1"));
        // Drive 1 and 11 to 19, less Servo 15.
        QCOMPARE(dialog.Proxy()->rowCount(), 9);
        QCOMPARE(progress->text(), QStringLiteral("9 of 40 motors"));
        search->setText(QStringLiteral("nothing like it"));
        QCOMPARE(progress->text(), QStringLiteral("0 of 40 motors"));
    }

private:
    std::unique_ptr<CTestLanguages> m_languages;
    CFortyMotors m_catalogue;
    CProjectModel m_project;
};

QTEST_MAIN(CRankingDialogTest)
#include "RankingDialogTest.moc"
