#pragma once
// A main-window stand-in for the pages, and language files written for the
// tests, so that the pages show known texts whatever the shipped files hold.

#include "controls/ControlId.h"
#include "controls/Messages.h"
#include "dialogs/MechanismPages.h"
#include "engine/DriveCalculator.h"
#include "engine/ErrorList.h"
#include "localisation/StringManager.h"
#include "records/CalculationParameter.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Veltrano::Torvana::Test {

constexpr float DefaultFriction = 0.25f;
constexpr float DefaultEfficiency = 85.0f;

// The captions of the pages and the density dialog, as the English file
// words them. Tooltips are "Tip <id>".
inline const std::vector<std::pair<int, const char*>>& EnglishTexts()
{
    static const std::vector<std::pair<int, const char*>> texts{
        {1438, "Conveyor belt"},
        {1571, "Weight of the load"},
        {1538, "[kg]"},
        {1572, "Friction coefficient"},
        {1573, "Extra force"},
        {1539, "[N]"},
        {1494, "*Wheel diameter"},
        {1540, "[mm]"},
        {1495, "Wheel mass"},
        {1541, "[kg]"},
        {1496, "Number of wheels"},
        {1497, "Xtra inertia"},
        {1542, "[kgcm\xB2]"},
        {1498, "Motion angle"},
        {1543, "[\xB0]"},
        {1467, "Rack and pinion"},
        {1505, "Weight steering r."},
        {1544, "[kg]"},
        {1506, "Weight of the load"},
        {1545, "[kg]"},
        {1507, "Friction coefficient"},
        {1508, "Extra force"},
        {1546, "[N]"},
        {1509, "*Wheel diameter"},
        {1547, "[mm]"},
        {1510, "Wheel mass"},
        {1548, "[kg]"},
        {1511, "Number of wheels"},
        {1512, "Xtra inertia"},
        {1549, "[kgcm\xB2]"},
        {1513, "Motion angle"},
        {1550, "[\xB0]"},
        {1437, "Ball Screw"},
        {1491, "Weight of the load"},
        {1551, "[kg]"},
        {1492, "Friction coefficient"},
        {1493, "Extra force"},
        {1552, "[N]"},
        {1499, "*Pitch"},
        {1553, "[mm]"},
        {1500, "Diameter"},
        {1554, "[mm]"},
        {1501, "Length"},
        {1555, "[mm]"},
        {1502, "Efficiency"},
        {1556, "[%]"},
        {1503, "Xtra inertia"},
        {1557, "[kgcm\xB2]"},
        {1504, "Motion angle"},
        {1558, "[\xB0]"},
        {1559, "[kg/m3]"},
        {1343, "Change"},
        {1351, "Material"},
        {161, "Change density"},
        {1345, "&Aluminium"},
        {1347, "&Steel"},
        {1349, "&Other material:"},
        {1566, "Density:"},
        {1567, "kg / m3"},
        {1570, "Cancel"},
        {1565, "Steel"},
        {1568, "Aluminium"},
        // Fields have no window text, only a tooltip.
        // clang-format off
        {1200, ""}, {1195, ""}, {1196, ""}, {1197, ""}, {1198, ""}, {1199, ""}, {1439, ""},
        {1469, ""}, {1457, ""}, {1466, ""}, {1458, ""}, {1459, ""}, {1460, ""}, {1461, ""},
        {1462, ""}, {1463, ""}, {1468, ""}, {1222, ""}, {1201, ""}, {1202, ""}, {1132, ""},
        {1133, ""}, {1134, ""}, {1135, ""}, {1074, ""}, {1470, ""}, {1454, ""}, {1352, ""},
        // clang-format on
    };
    return texts;
}

// Writes English (the texts above) and "Odd" (every text prefixed "Odd ", so
// that its material names compare as neither aluminium nor steel) and loads
// them into the process-wide store with English current.
class CTestLanguages
{
public:
    CTestLanguages()
    {
        Write("English.xml", "English", "");
        Write("Odd.xml", "Odd", "Odd ");
        IStringManager* strings = IStringManager::Instance();
        strings->Load(m_dir.path().toStdString());
        strings->SetCurrentLanguage("English");
    }

private:
    void Write(const char* file, const char* name, const char* prefix)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Language "
                         "LanguageName=\"";
        xml += name;
        xml += "\">\n<LanguageStrings>\n";
        for (const auto& [id, text] : EnglishTexts()) {
            QByteArray escaped = QByteArray(prefix) + text;
            escaped.replace("&", "&amp;");
            xml += "<Strings Id=\"" + QByteArray::number(id) + "\" WindowText=\"" + escaped +
                   "\" TooltipText=\"Tip " + QByteArray::number(id) + "\"/>\n";
        }
        xml += "</LanguageStrings>\n</Language>\n";
        QFile out(m_dir.filePath(QString::fromLatin1(file)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(xml);
    }

    QTemporaryDir m_dir;
};

// Counts the page notifications like the main window receives them.
class COwnerWindow : public QWidget
{
public:
    int PageChanged = 0;
    // Runs at each notification, for tests that look at the records then.
    std::function<void()> OnPageChanged;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == WM_TORVANA_PAGE_CHANGED) {
            ++PageChanged;
            static_cast<CTorvanaMessage*>(event)->SetResult(1);
            if (OnPageChanged)
                OnPageChanged();
            return true;
        }
        return QWidget::event(event);
    }
};

// The main window's records, a window holding one page between two other
// fields, and the window's Brake box.
struct SPageFixture
{
    explicit SPageFixture(int machine, bool show = true)
    {
        Calculation.DefaultFrictionCoeff = DefaultFriction;
        Calculation.DefaultEfficiency = DefaultEfficiency;
        Calculation.Machine = static_cast<unsigned>(machine);

        auto* layout = new QVBoxLayout(&Owner);
        Before = new QLineEdit(&Owner);
        layout->addWidget(Before);
        const SPageContext context{Calculation, DirectDrive, Errors, Calculator};
        switch (machine) {
        case 0:
            Page = new CDlgConveyorBelt(Conveyor, context, &Owner);
            break;
        case 1:
            Page = new CDlgSteeringRack(Rack, context, &Owner);
            break;
        default:
            Page = new CDlgBallScrew(Screw, Pulley, context, &Owner);
            break;
        }
        layout->addWidget(Page);
        After = new QLineEdit(&Owner);
        layout->addWidget(After);
        Brake = new QCheckBox(QStringLiteral("Brake"), &Owner);
        SetControlId(Brake, 1042);
        layout->addWidget(Brake);
        if (show) {
            Owner.show();
            QApplication::setActiveWindow(&Owner);
            QVERIFY(QTest::qWaitForWindowActive(&Owner));
        }
    }

    CEditNegativeNumbers* Edit(int id) const { return Page->GetNumericEdit(id); }

    CCalculationParameter Calculation;
    CCalculationParameter DirectDrive;
    CErrorList Errors;
    CDriveCalculator Calculator;
    CConveyorParameter Conveyor;
    CSteeringRackParameter Rack;
    CBallScrewParameter Screw;
    CPulleyParameter Pulley;
    COwnerWindow Owner;
    QLineEdit* Before = nullptr;
    CDlgMechanismPage* Page = nullptr;
    QLineEdit* After = nullptr;
    QCheckBox* Brake = nullptr;
};

// Focuses field, replaces its text by typing and finishes with key.
inline void TypeInto(QLineEdit* field, const QString& text, Qt::Key key = Qt::Key_Return)
{
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, text);
    if (key != Qt::Key_unknown)
        QTest::keyClick(field, key);
}

// A click where the button takes it: a radio button spread over a wide
// layout cell reacts to its indicator and caption, not to its middle.
inline void ClickButton(QAbstractButton* button)
{
    QVERIFY(button);
    const QPoint where = qobject_cast<QRadioButton*>(button)
                             ? QPoint(qMin(8, button->width() / 2), button->height() / 2)
                             : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
}

// Closes the next modal box once it appears and hands back its text.
inline std::shared_ptr<QString> CloseNextMessageBox()
{
    auto text = std::make_shared<QString>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->close();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return text;
}

} // namespace Veltrano::Torvana::Test
