#include "dialogs/DlgMotorRanking.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"
#include "localisation/StringManager.h"
#include "resource/TextIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Veltrano::Torvana {

namespace {

// Room for a window manager's title bar and borders while the dialog has not
// been framed yet.
constexpr QMargins AssumedFrame(4, 32, 4, 8);

// The frame around a top-level window: the real one once the window manager
// has put it on, else the assumed one.
QMargins FrameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // While the window manager reparents the window the two rectangles can
    // disagree for a moment; a frame that does not enclose the window is not
    // one to measure by.
    if (!window.isVisible() || outer == inner || !outer.contains(inner))
        return AssumedFrame;
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QString Text(unsigned id)
{
    IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(strings->GetText(strings->CurrentLanguage(), id, false));
}

QString Tooltip(unsigned id)
{
    IStringManager* strings = IStringManager::Instance();
    return QString::fromLatin1(strings->GetText(strings->CurrentLanguage(), id, true));
}

// The columns drawn as a share of a limit: the utilisations and the drive's.
bool IsUtilisation(int column)
{
    return column >= CMotorRankModel::ColumnFirstUtilisation &&
           column <= CMotorRankModel::ColumnCurves;
}

// A column's percentage, NaN where its check does not apply.
double Percent(const CMotorRank& motor, int column)
{
    switch (column) {
    case CMotorRankModel::ColumnDriveCurrent:
        return motor.RmsCurrentPercent;
    case CMotorRankModel::ColumnCurves:
        return motor.CurvePercent();
    default:
        return motor.Utilisation[column - CMotorRankModel::ColumnFirstUtilisation];
    }
}

// The columns before the drive's have their texts in column order, those
// after them too, shifted by the two.
unsigned ColumnTextId(int column)
{
    switch (column) {
    case CMotorRankModel::ColumnDriveCurrent:
        return IDS_RANKING_COLUMN_CURRENT;
    case CMotorRankModel::ColumnCurves:
        return IDS_RANKING_COLUMN_CURVES;
    default:
        break;
    }
    const int drive = CMotorRankModel::ColumnCurves - CMotorRankModel::ColumnDriveCurrent + 1;
    return IDS_RANKING_COLUMN_FIRST +
           unsigned(column < CMotorRankModel::ColumnDriveCurrent ? column : column - drive);
}

// A utilisation as a bar against its limit: green up to 90 %, amber up to
// the limit, red above; the figure written over it.
class CUtilisationDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Beyond a curve's last speed the share is infinite: a full red bar.
        const QVariant value = index.data(Qt::UserRole);
        if (!IsUtilisation(index.column()) || !value.isValid() || std::isnan(value.toDouble()) ||
            value.toDouble() < 0.0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const double percent = value.toDouble();
        // The cell's background and selection as the style draws them, but
        // without its text: the figure is written over the bar below.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget* widget = plain.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

        const QRect area = option.rect.adjusted(2, 3, -2, -3);
        const double share = std::clamp(percent / 100.0, 0.0, 1.0);
        const QColor colour = percent <= 90.0    ? QColor(0x4c, 0xaf, 0x50)
                              : percent <= 100.0 ? QColor(0xff, 0xb3, 0x00)
                                                 : QColor(0xe5, 0x39, 0x35);
        painter->save();
        painter->fillRect(QRect(area.left(), area.top(), int(area.width() * share), area.height()),
                          colour.lighter(130));
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }
};

} // namespace

void CMotorRankModel::SetRanking(CRankResult ranking)
{
    beginResetModel();
    m_ranking = std::move(ranking);
    endResetModel();
}

bool CMotorRankModel::HasFigures(int column) const
{
    if (column == ColumnGearRatio || column == ColumnInertiaMatchRatio)
        return m_ranking.RatiosSearched;
    if (column == ColumnGearboxType)
        return m_ranking.GearboxesSearched;
    if (!IsUtilisation(column))
        return true;
    for (const CMotorRank& motor : m_ranking.Motors)
        if (!std::isnan(Percent(motor, column)))
            return true;
    return false;
}

int CMotorRankModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ranking.Motors.size());
}

int CMotorRankModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CMotorRankModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CMotorRank& motor = m_ranking.Motors[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return column == ColumnMotor || column == ColumnStatus || column == ColumnGearboxType
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && column == ColumnStatus)
        return QString::fromLatin1(motor.Status);
    if (role != Qt::DisplayRole && role != Qt::UserRole)
        return {};
    const bool sortKey = role == Qt::UserRole;
    switch (column) {
    case ColumnPosition:
        return index.row() + 1;
    case ColumnMotor:
        return QString::fromLatin1(motor.Name);
    case ColumnStatus:
        return sortKey ? QVariant(StatusRank(motor.Status))
                       : QVariant(Text(IDS_RANKING_STATUS_FIRST + StatusRank(motor.Status)));
    case ColumnRatedPower:
        return sortKey ? QVariant(double(motor.RatedPower))
                       : QVariant(FormatDecimal(motor.RatedPower, 3));
    case ColumnInertiaRatio:
        return sortKey ? QVariant(double(motor.InertiaRatio))
                       : QVariant(FormatDecimal(motor.InertiaRatio, 3));
    case ColumnGearRatio:
        return sortKey ? QVariant(double(motor.GearRatio))
                       : QVariant(FormatDecimal(motor.GearRatio, 3));
    case ColumnGearboxType:
        return motor.GearboxType.empty() ? QStringLiteral("-")
                                         : QString::fromLatin1(motor.GearboxType);
    case ColumnInertiaMatchRatio: {
        const double value = motor.InertiaMatchRatio;
        if (sortKey)
            return std::isfinite(value) ? value : -1.0;
        return std::isfinite(value) ? FormatDecimal(value, 3) : QStringLiteral("-");
    }
    default: {
        const double value = Percent(motor, column);
        if (sortKey)
            return std::isnan(value) ? -1.0 : value;
        if (std::isinf(value))
            return Text(IDS_RANKING_BEYOND_CURVE);
        return std::isfinite(value) ? FormatDecimal(value, 1) : QStringLiteral("-");
    }
    }
}

QVariant CMotorRankModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // The unit on a line of its own, so that a column is as wide as its
        // figures and the whole ranking fits a laptop's screen.
        QString text = Text(ColumnTextId(section));
        text.replace(QStringLiteral(" ["), QStringLiteral("\n["));
        return text;
    }
    if (role == Qt::ToolTipRole)
        return Tooltip(ColumnTextId(section));
    return {};
}

CDlgMotorRanking::CDlgMotorRanking(const CProjectModel& project, const IMotorManager& catalogue,
                                   ChooseFunction choose, QWidget* parent,
                                   std::vector<CCatalogueGearbox> gearboxes)
    : QDialog(parent), m_project(project), m_catalogue(catalogue), m_choose(std::move(choose)),
      m_gearboxes(std::move(gearboxes))
{
    SetControlId(this, DialogId);
    auto* layout = new QVBoxLayout(this);

    layout->addLayout(BuildFilters());
    layout->addWidget(BuildTable(), 1);
    layout->addLayout(BuildButtons());

    connect(m_search, &QLineEdit::textChanged, m_proxy,
            &QSortFilterProxyModel::setFilterFixedString);
    // Whatever changes the rows shown, the count follows.
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &CDlgMotorRanking::ShowCount);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &CDlgMotorRanking::ShowCount);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &CDlgMotorRanking::ShowCount);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &CDlgMotorRanking::ShowCount);
    connect(m_table, &QTableView::doubleClicked, this, [this] { UseCurrentMotor(); });
    connect(m_use, &QPushButton::clicked, this, &CDlgMotorRanking::UseCurrentMotor);
    connect(m_useRatio, &QPushButton::clicked, this, &CDlgMotorRanking::UseCurrentMotorAndRatio);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EnableUseButtons(); });

    ApplyTexts();
    // Frame included, the dialog opens inside the free part of its screen.
    QSize size(980, 520);
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size().shrunkBy(FrameOf(*this)));
    resize(size);
    StartRanking();
}

QLayout* CDlgMotorRanking::BuildFilters()
{
    auto* filters = new QHBoxLayout;
    auto* searchLabel = new QLabel(this);
    SetControlId(searchLabel, IDC_RANKING_SEARCH_LABEL);
    m_search = new QLineEdit(this);
    SetControlId(m_search, IDC_RANKING_SEARCH);
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    filters->addWidget(searchLabel);
    filters->addWidget(m_search, 1);
    const int voltIds[] = {IDC_RANKING_48V, IDC_RANKING_230V, IDC_RANKING_400V};
    const ESwitch voltFlags[] = {m_project.Calculation.MotorCurrent48V,
                                 m_project.Calculation.MotorCurrent230V,
                                 m_project.Calculation.MotorCurrent400V};
    for (int i = 0; i < 3; ++i) {
        m_volts[i] = new QCheckBox(this);
        SetControlId(m_volts[i], voltIds[i]);
        m_volts[i]->setChecked(voltFlags[i] == ESwitch::On);
        filters->addWidget(m_volts[i]);
        connect(m_volts[i], &QCheckBox::toggled, this, &CDlgMotorRanking::StartRanking);
    }
    // Without a gearbox the project ranks as it is unless asked: a search
    // would rank every motor with a gearbox the machine does not have.
    m_searchRatios = new QCheckBox(this);
    SetControlId(m_searchRatios, IDC_RANKING_SEARCH_RATIOS);
    m_searchRatios->setChecked(m_project.Calculation.Gearbox == ESwitch::On);
    filters->addWidget(m_searchRatios);
    connect(m_searchRatios, &QCheckBox::toggled, this, &CDlgMotorRanking::StartRanking);
    // The catalogue's gearboxes in place of the project's; only asked for.
    m_searchGearboxes = new QCheckBox(this);
    SetControlId(m_searchGearboxes, IDC_RANKING_SEARCH_GEARBOXES);
    m_searchGearboxes->setVisible(!m_gearboxes.empty());
    filters->addWidget(m_searchGearboxes);
    connect(m_searchGearboxes, &QCheckBox::toggled, this, &CDlgMotorRanking::StartRanking);

    return filters;
}

QWidget* CDlgMotorRanking::BuildTable()
{
    m_model = new CMotorRankModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(Qt::UserRole);
    m_proxy->setFilterKeyColumn(CMotorRankModel::ColumnMotor);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_table = new QTableView(this);
    SetControlId(m_table, IDC_RANKING_TABLE);
    m_table->setModel(m_proxy);
    m_table->setItemDelegate(new CUtilisationDelegate(m_table));
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(CMotorRankModel::ColumnPosition, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(false);

    return m_table;
}

QLayout* CDlgMotorRanking::BuildButtons()
{
    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    SetControlId(m_progress, IDC_RANKING_PROGRESS);
    bottom->addWidget(m_progress, 1);
    m_use = new QPushButton(this);
    SetControlId(m_use, IDC_RANKING_USE);
    m_use->setEnabled(false);
    m_useRatio = new QPushButton(this);
    SetControlId(m_useRatio, IDC_RANKING_USE_RATIO);
    m_useRatio->setEnabled(false);
    m_close = new QPushButton(this);
    SetControlId(m_close, IDC_RANKING_CLOSE);
    bottom->addWidget(m_use);
    bottom->addWidget(m_useRatio);
    bottom->addWidget(m_close);

    return bottom;
}

CDlgMotorRanking::~CDlgMotorRanking()
{
    StopRanking();
}

void CDlgMotorRanking::ApplyTexts()
{
    setWindowTitle(Text(DialogId));
    for (QWidget* widget : findChildren<QWidget*>()) {
        const int id = ControlId(widget);
        if (id == NoControlId)
            continue;
        widget->setToolTip(Tooltip(unsigned(id)));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(Text(unsigned(id)));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(Text(unsigned(id)));
    }
    m_progress->setFormat(Text(IDS_RANKING_PROGRESS));

    // The figure columns as wide as their two-line heading or a four-digit
    // figure, whichever is wider; fitting them to their cells would leave room
    // for the sort arrow in every one of them.
    QHeaderView* header = m_table->horizontalHeader();
    // Headings may be drawn bold; measured bold, they fit either way.
    QFont font = header->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 12;
    for (int column = CMotorRankModel::ColumnFirstUtilisation;
         column < CMotorRankModel::ColumnCount; ++column) {
        // The gearbox column holds names, as wide as they are.
        if (column == CMotorRankModel::ColumnGearboxType)
            continue;
        int wanted = metrics.horizontalAdvance(QStringLiteral("8888.8"));
        if (column == CMotorRankModel::ColumnCurves)
            wanted = std::max(wanted, metrics.horizontalAdvance(Text(IDS_RANKING_BEYOND_CURVE)));
        const QStringList lines =
            m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split('\n');
        for (const QString& line : lines)
            wanted = std::max(wanted, metrics.horizontalAdvance(line));
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, wanted + margin);
    }
}

void CDlgMotorRanking::StopRanking()
{
    if (m_cancel)
        m_cancel->store(true);
    if (m_worker.joinable())
        m_worker.join();
}

void CDlgMotorRanking::StartRanking()
{
    StopRanking();
    const unsigned run = ++m_run;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_finished = false;
    m_model->SetRanking({});
    EnableUseButtons();
    m_progress->setRange(0, 0);
    m_progress->setValue(0);

    CRankOptions options;
    options.UseProjectVoltages = false;
    options.Volt48 = m_volts[0]->isChecked();
    options.Volt230 = m_volts[1]->isChecked();
    options.Volt400 = m_volts[2]->isChecked();
    if (m_searchGearboxes->isChecked())
        options.Gearboxes = m_gearboxes;
    else if (m_searchRatios->isChecked())
        options.GearRatios = DefaultGearRatios();
    // One search at a time: the catalogue's gearboxes bring their own ratios.
    m_searchRatios->setEnabled(!m_searchGearboxes->isChecked());
    options.Cancel = m_cancel.get();
    // Reports come from the workers; the dialog takes them on its own thread
    // and only while they belong to the run it shows.
    options.Progress = [this, run](std::size_t done, std::size_t total) {
        QMetaObject::invokeMethod(
            this,
            [this, run, done, total] {
                if (run != m_run)
                    return;
                m_progress->setRange(0, int(total));
                m_progress->setValue(std::max(m_progress->value(), int(done)));
            },
            Qt::QueuedConnection);
    };
    auto cancel = m_cancel;
    m_worker = std::jthread([this, run, options, cancel] {
        CRankResult ranking = RankMotors(m_project, m_catalogue, options);
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, run, ranking = std::move(ranking)]() mutable {
                if (run == m_run)
                    ShowRanking(std::move(ranking));
            },
            Qt::QueuedConnection);
    });
}

void CDlgMotorRanking::ShowRanking(CRankResult ranking)
{
    m_finished = true;
    m_model->SetRanking(std::move(ranking));
    ShowCount();
    for (int column = 0; column < CMotorRankModel::ColumnCount; ++column)
        m_table->setColumnHidden(column, !m_model->HasFigures(column));
    if (m_proxy->rowCount() > 0)
        m_table->setCurrentIndex(m_proxy->index(0, CMotorRankModel::ColumnMotor));
    EnableUseButtons();

    const QScreen* shown = screen();
    if (shown == nullptr)
        return;
    const QRect available = shown->availableGeometry();
    const QMargins frame = FrameOf(*this);
    WidenToColumns(available.width() - frame.left() - frame.right());
    // Widened while shown, the dialog keeps its left edge; its frame must
    // still end on the screen.
    const QRect inner = geometry();
    const int beyond = inner.right() + frame.right() - available.right();
    if (isVisible() && beyond > 0)
        setGeometry(inner.translated(
            -std::min(beyond, std::max(0, inner.left() - frame.left() - available.left())), 0));
}

void CDlgMotorRanking::ShowCount()
{
    // While the ranking runs the bar counts the motors done; once it is
    // complete, the motors the name filter lets through of all ranked, so
    // that the count agrees with the rows in sight.
    if (!m_finished)
        return;
    m_progress->setRange(0, std::max(m_model->rowCount(), 1));
    m_progress->setValue(m_proxy->rowCount());
}

void CDlgMotorRanking::WidenToColumns(int room)
{
    // Every column in sight when the screen allows it: a ranking read through
    // a horizontal scroll bar hides the figures the choice depends on.
    const int missing = m_table->horizontalHeader()->length() +
                        m_table->verticalScrollBar()->sizeHint().width() -
                        m_table->viewport()->width();
    if (missing > 0 && width() < room)
        resize(std::min(width() + missing, room), height());
}

const CMotorRank* CDlgMotorRanking::CurrentRank() const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return nullptr;
    const QModelIndex source = m_proxy->mapToSource(current);
    const auto& motors = m_model->Ranking().Motors;
    if (source.row() < 0 || std::size_t(source.row()) >= motors.size())
        return nullptr;
    return &motors[std::size_t(source.row())];
}

std::string CDlgMotorRanking::CurrentMotor() const
{
    const CMotorRank* rank = CurrentRank();
    return rank != nullptr ? rank->Name : std::string();
}

float CDlgMotorRanking::CurrentGearRatio() const
{
    const CMotorRank* rank = CurrentRank();
    return rank != nullptr ? rank->GearRatio : 0.0f;
}

std::string CDlgMotorRanking::CurrentGearboxType() const
{
    const CMotorRank* rank = CurrentRank();
    return rank != nullptr ? rank->GearboxType : std::string();
}

void CDlgMotorRanking::EnableUseButtons()
{
    m_use->setEnabled(!CurrentMotor().empty());
    m_useRatio->setEnabled(CurrentGearRatio() > 0.0f);
}

void CDlgMotorRanking::UseCurrentMotor()
{
    const std::string motor = CurrentMotor();
    if (motor.empty())
        return;
    StopRanking();
    if (m_choose)
        m_choose(motor, 0.0f, std::string());
    accept();
}

void CDlgMotorRanking::UseCurrentMotorAndRatio()
{
    const std::string motor = CurrentMotor();
    const float ratio = CurrentGearRatio();
    if (motor.empty() || !(ratio > 0.0f))
        return;
    StopRanking();
    if (m_choose)
        m_choose(motor, ratio, CurrentGearboxType());
    accept();
}

} // namespace Veltrano::Torvana
