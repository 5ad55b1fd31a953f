#include "app/MainWindowControls.h"

#include "controls/ControlId.h"
#include "controls/EditNegativeNumbers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Veltrano::Torvana {

namespace {

using K = EControlKind;

// Unit labels have no ids of their own in the resource; they take 1700 on,
// so that units are language texts like every other caption.
const SFieldRow PulleyInputRows[] = {
    {1391, "Gear ratio", 1110, K::Number},
    {1392, "Stitch", 1111, K::Number, 1700, "[mm]"},
    {1393, "Width", 1112, K::Number, 1701, "[mm]"},
    {1394, "Mass / m", 1113, K::Number, 1702, "[kg]"},
    {1395, "Efficiency", 1114, K::Number, 1703, "[%]"},
    {1396, "wheel 1 t.", 1115, K::Number, 1704, "[teeth]"},
    {1335, "Steel", 1340, K::Button},
    {0, nullptr, 1329, K::ShortFloat, 1705, "[kg/m³]"},
    {1397, "wheel 2 t.", 1116, K::Number, 1706, "[teeth]"},
    {1338, "Steel", 1342, K::Button},
    {0, nullptr, 1332, K::ShortFloat, 1707, "[kg/m³]"},
    {1398, "Spacing", 1121, K::Number, 1708, "[mm]"},
};

const SFieldRow PulleyResultRows[] = {
    {1408, "wheel 1 dia", 1122, K::Number, 1709, "[mm]"},
    {1409, "wheel 2 dia", 1123, K::Number, 1710, "[mm]"},
    {1410, "inertia (w.1)", 1124, K::Result, 1711, "[kgcm²]"},
    {1411, "wheel eff. t.", 1125, K::Result, 1712, "[teeth]"},
    {1412, "pulley length", 1126, K::Result, 1713, "[mm]"},
    {1418, "max. speed of pulley", 1127, K::Result, 1714, "[m / s]"},
    {1420, "Max. force in belt at 50 %", 1128, K::Result, 1715, "[N]"},
    {1489, "preload force", 0, K::None},
};

const SFieldRow GearboxRows[] = {
    {1375, "Type", 1102, K::Text},
    {1376, "Gear ratio", 1103, K::Number},
    {1377, "Max. torque T_2", 1104, K::Number, 1716, "[Nm]"},
    {1378, "Rated load tq. T_2", 1105, K::Number, 1717, "[Nm]"},
    {1379, "No-load torque T_1", 1106, K::Number, 1718, "[Nm]"},
    {1380, "Gear inertia", 1109, K::Number, 1719, "[kgcm²]"},
    {1381, "Max. input revs", 1223, K::Number, 1720, "[rpm]"},
    {1382, "Efficiency", 1108, K::Number, 1721, "[%]"},
    {1383, "Flange", 1224, K::Number, 1722, "[mm]"},
};

const SFieldRow MotorRows[] = {
    {1357, "Static torque", 1093, K::ShortFloat, 1723, "[Nm]"},
    {1359, "Rest current", 1094, K::ShortFloat, 1724, "[A]"},
    {1360, "Rated load torque", 1095, K::ShortFloat, 1725, "[Nm]"},
    {1428, "Max load torque", 1107, K::ShortFloat, 1726, "[Nm]"},
    {1361, "Rated revs", 1096, K::ShortFloat, 1727, "[rpm]"},
    {1362, "Rotor inertia", 1097, K::Result, 1728, "[kgcm²]"},
    {1363, "Torque constant", 1098, K::ShortFloat, 1729, "[Nm/A]"},
    {1364, "Flange", 1099, K::ShortFloat, 1730, "[mm]"},
    {1365, "Mass", 1100, K::ShortFloat, 1731, "[kg]"},
    {1366, "Selection result", 1101, K::ReadOnlyText},
    {1490, "Xtra inertia", 1057, K::Number, 1732, "[kgcm²]"},
};

const SFieldRow ResultTorqueRows[] = {
    {1422, "Friction torque", 1136, K::Result, 1733, "[Nm]"},
    {1423, "Accel. torque", 1137, K::Result, 1734, "[Nm]"},
    {1424, "Max. torque", 1138, K::Result, 1735, "[Nm]"},
    {1480, "Vert. torque rise", 1146, K::Result, 1736, "[Nm]"},
};

const SFieldRow ResultInertiaRows[] = {
    {1429, "Load inertia", 1140, K::Result, 1737, "[kgcm²]"},
    {1434, "Inertia ratio (lambda)", 1141, K::Result},
    {1483, "Eff. torque over cycle", 1475, K::Result, 1738, "[Nm]"},
    {1476, "Motor", 1148, K::Result},
};

const SFieldRow ResultPowerRows[] = {
    {1430, "Mechanical power", 1142, K::Result, 1739, "[kW]"},
    {1484, "Max. gear ratio", 1058, K::Result},
};

const SFieldRow ResultRevolutionRows[] = {
    {1435, "Motor", 1143, K::Result},
    {1323, "Gear (i=   :)", 1144, K::Result},
    {1325, "Pulley ratio (i=   :)", 1145, K::Result},
};

const SFieldRow HiddenMotionRows[] = {
    {1560, "Phase No.", 1350, K::ReadOnlyText},
    {1561, "from", 1519, K::ReadOnlyText},
    {1445, "*Max. speed", 1045, K::NegativeNumber, 1740, "[m / s]"},
    {1441, "*Motion time", 1047, K::Number, 1741, "[ms]"},
    {1455, "*Distance", 1050, K::Number, 1742, "[mm]"},
    {1488, "Previous speed", 1049, K::NegativeNumber, 1743, "[m / s]"},
    {1444, "Acceleration", 1046, K::Number, 1744, "[m / s²]"},
    {1443, "Acceleration time", 1048, K::Number, 1745, "[ms]"},
    // The force of the phase travels with it; it may point either way.
    {0, nullptr, 1226, K::NegativeNumber},
};

QWidget* MakeField(const SFieldRow& row, IEditNotify* owner, QWidget* parent)
{
    QWidget* field = nullptr;
    switch (row.Kind) {
    case K::Number:
    case K::NegativeNumber:
    case K::Result: {
        auto* edit = new CEditNegativeNumbers(row.Kind == K::NegativeNumber, parent);
        edit->setReadOnly(row.Kind == K::Result);
        edit->SetOwner(owner);
        edit->setAlignment(Qt::AlignRight);
        edit->setText(CEditNegativeNumbers::FormatNumber(0));
        field = edit;
        break;
    }
    case K::ShortFloat:
    case K::Text:
    case K::ReadOnlyText: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(row.Kind != K::Text);
        if (row.Kind == K::ShortFloat)
            edit->setAlignment(Qt::AlignRight);
        field = edit;
        break;
    }
    case K::Label:
        field = new QLabel(parent);
        break;
    case K::Button: {
        auto* button =
            new QPushButton(QString::fromUtf8(row.Button ? row.Button : "Change"), parent);
        // A button in the field column may be as narrow as the fields around
        // it; the style's own minimum for text buttons is wider.
        QLineEdit sample;
        button->setMinimumWidth(CEditNegativeNumbers::NumberWidth(sample));
        field = button;
        break;
    }
    case K::None:
        return nullptr;
    }
    SetControlId(field, row.FieldId);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setMinimumWidth(CEditNegativeNumbers::NumberWidth(*edit));
    return field;
}

} // namespace

const SFieldGroup PulleyInputs{0, nullptr, PulleyInputRows};
const SFieldGroup PulleyResults{1356, "Results", PulleyResultRows};
const SFieldGroup GearboxFields{0, nullptr, GearboxRows};
const SFieldGroup MotorFields{0, nullptr, MotorRows};
const SFieldGroup ResultTorques{0, nullptr, ResultTorqueRows};
const SFieldGroup ResultInertia{0, nullptr, ResultInertiaRows};
const SFieldGroup ResultPower{0, nullptr, ResultPowerRows};
const SFieldGroup ResultRevolutions{1517, "Revolutions at max. speed [rpm]", ResultRevolutionRows};
const SFieldGroup HiddenMotion{1516, "Calculation", HiddenMotionRows};

void AddFieldRows(QGridLayout* grid, std::span<const SFieldRow> rows, IEditNotify* owner,
                  QWidget* parent)
{
    int line = grid->rowCount();
    // An empty grid still reports one row.
    if (line == 1 && !grid->itemAtPosition(0, 0) && !grid->itemAtPosition(0, 1))
        line = 0;
    for (const SFieldRow& row : rows) {
        if (row.LabelId != 0) {
            auto* label = MakeControl<QLabel>(row.LabelId, row.Label, parent);
            grid->addWidget(label, line, 0);
        }
        if (QWidget* field = MakeField(row, owner, parent)) {
            if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(line, 0)
                                                        ? grid->itemAtPosition(line, 0)->widget()
                                                        : nullptr))
                label->setBuddy(field);
            // Names and texts take the unit's room when they have no unit.
            const bool text = row.Kind == K::Text || row.Kind == K::ReadOnlyText;
            grid->addWidget(field, line, 1, 1, text && row.UnitId == 0 ? 2 : 1);
        }
        if (row.UnitId != 0)
            grid->addWidget(MakeControl<QLabel>(row.UnitId, row.Unit, parent), line, 2);
        if (row.ButtonId != 0)
            grid->addWidget(MakeControl<QPushButton>(row.ButtonId, row.Button, parent), line, 3);
        ++line;
    }
}

QWidget* BuildFieldGroup(const SFieldGroup& group, IEditNotify* owner, QWidget* parent)
{
    QWidget* box = nullptr;
    if (group.Id != 0) {
        auto* titled = new QGroupBox(QString::fromUtf8(group.Caption), parent);
        SetControlId(titled, group.Id);
        box = titled;
    } else {
        box = new QWidget(parent);
    }
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(group.Id != 0 ? GroupMargins : QMargins());
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    AddFieldRows(grid, group.Rows, owner, box);
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace Veltrano::Torvana
