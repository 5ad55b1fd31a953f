#pragma once
// Which motor fits: every catalogue motor of the chosen voltages evaluated
// with the project, best first, as a sortable table with the utilisation of
// each limit drawn as a bar. The ranking runs beside the dialog, which stays
// responsive and shows how far it got.

#include "project/MotorRanking.h"
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace Veltrano::Torvana {

// The ranking as table rows, in ranking order; sorting and filtering are the
// proxy's. Qt::UserRole gives the number a column sorts by.
class CMotorRankModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EColumn : int
    {
        ColumnPosition,
        ColumnMotor,
        ColumnStatus,
        ColumnFirstUtilisation, // RankEffectiveTorque ... RankGearInputRevs follow
        ColumnDriveCurrent = ColumnFirstUtilisation + RankLimitCount, // RMS of the drive's rated
        ColumnCurves, // the larger share of the peak and the S1 curve
        ColumnRatedPower,
        ColumnInertiaRatio,
        ColumnGearRatio,         // the ratio a search chose
        ColumnInertiaMatchRatio, // the ratio that suits the load's inertia best
        ColumnGearboxType,       // the catalogue gearbox a search chose
        ColumnCount
    };

    explicit CMotorRankModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetRanking(CRankResult ranking);
    const CRankResult& Ranking() const { return m_ranking; }
    // Whether a utilisation column holds any figure (the gearbox's do not
    // while the gearbox is off, the drive's without a drive or curves); the
    // ratio columns hold figures only when the
    // ranking searched gear ratios, the gearbox column only when it searched
    // the catalogue's gearboxes.
    bool HasFigures(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CRankResult m_ranking;
};

class CDlgMotorRanking : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogId = IDD_MOTOR_RANKING;

    // The motor the user takes, and the gear ratio to go with it: 0 to leave
    // the drive train as it is; gearboxType names the catalogue gearbox to
    // take with the ratio, empty for the project's own.
    using ChooseFunction = std::function<void(const std::string& motor, float gearRatio,
                                              const std::string& gearboxType)>;

    // project is copied; catalogue must outlive the dialog. choose is called
    // with the motor the user takes (and the dialog then closes). Gear ratios
    // are searched from the start when the project has its gearbox on.
    // gearboxes are the catalogue's, offered for a search when there are any.
    CDlgMotorRanking(const CProjectModel& project, const IMotorManager& catalogue,
                     ChooseFunction choose, QWidget* parent = nullptr,
                     std::vector<CCatalogueGearbox> gearboxes = {});
    ~CDlgMotorRanking() override;

    // Starts a ranking with the voltages of the check boxes, searching gear
    // ratios of the project's gearbox or the catalogue's gearboxes when those
    // boxes are checked; one that runs is cancelled first.
    void StartRanking();
    bool IsRanking() const { return m_worker.joinable() && !m_finished; }
    CMotorRankModel* Model() const { return m_model; }
    QSortFilterProxyModel* Proxy() const { return m_proxy; }
    QTableView* Table() const { return m_table; }
    // The motor of the current row, empty when there is none.
    std::string CurrentMotor() const;
    // The gear ratio the current row was ranked with; 0 without a search.
    float CurrentGearRatio() const;
    // The catalogue gearbox the current row was ranked with, if any.
    std::string CurrentGearboxType() const;
    void UseCurrentMotor();
    // The motor of the current row with the gear ratio it was ranked with.
    void UseCurrentMotorAndRatio();
    // As wide as all columns need, up to room pixels; the ranking does this
    // with the width of its screen.
    void WidenToColumns(int room);

private:
    void StopRanking();
    // The parts of the dialog from top to bottom: the search and its filters,
    // the table, the progress and the buttons.
    QLayout* BuildFilters();
    QWidget* BuildTable();
    QLayout* BuildButtons();
    void ApplyTexts();
    void ShowRanking(CRankResult ranking);
    void ShowCount();
    void EnableUseButtons();
    const CMotorRank* CurrentRank() const;

    CProjectModel m_project;
    const IMotorManager& m_catalogue;
    ChooseFunction m_choose;

    CMotorRankModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_search = nullptr;
    QCheckBox* m_volts[3] = {};
    QCheckBox* m_searchRatios = nullptr;
    QCheckBox* m_searchGearboxes = nullptr;
    std::vector<CCatalogueGearbox> m_gearboxes;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_useRatio = nullptr;
    QPushButton* m_close = nullptr;

    // The running ranking and how to stop it; each run gets its own flag, so
    // that a late report of a cancelled run is recognised and dropped.
    std::jthread m_worker;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_finished = true;
    unsigned m_run = 0;
};

} // namespace Veltrano::Torvana
