/*
 * Supplies the shared scaffolding for the mechanism-page tests. It holds a table of known
 * captions, a temporary language store built from that table, an owner window that counts page
 * notifications, a fixture that puts one page between two line edits above a Brake box, and input
 * helpers that drive real focus, key and mouse events through QTest. CTestLanguages has to exist
 * before any page reads its texts, because it loads the store and selects English. The page reads
 * and writes the fixture's own records, so tests seed record members, call WriteFields or
 * PublishPage, act, and read the same members back.
 */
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
#include "resource/ControlIds.h"
#include "resource/DialogIds.h"
#include "resource/TextIds.h"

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

// Copied into the calculation record by the fixture; the tests expect these values back wherever
// an opening or an out-of-range friction or efficiency entry falls back to the default.
constexpr float DefaultFriction = 0.25f;
constexpr float DefaultEfficiency = 85.0f;

// The captions of the pages and the density dialog, as the English file
// words them. Tooltips are "Tip <id>".
inline const std::vector<std::pair<int, const char*>>& EnglishTexts()
{
    // A function-local static, built once on first use and shared by both language files; only the
    // ids listed here are written, each with its text and a "Tip <id>" tooltip.
    static const std::vector<std::pair<int, const char*>> texts{
        {IDC_CONVEYOR_GROUP, "Conveyor belt"},
        {IDC_CONVEYOR_LOAD_MASS_LABEL, "Weight of the load"},
        {IDC_CONVEYOR_LOAD_MASS_UNIT, "[kg]"},
        {IDC_CONVEYOR_FRICTION_LABEL, "Friction coefficient"},
        {IDC_CONVEYOR_EXTRA_FORCE_LABEL, "Extra force"},
        {IDC_CONVEYOR_EXTRA_FORCE_UNIT, "[N]"},
        {IDC_CONVEYOR_WHEEL_DIAMETER_LABEL, "*Wheel diameter"},
        {IDC_CONVEYOR_WHEEL_DIAMETER_UNIT, "[mm]"},
        {IDC_CONVEYOR_WHEEL_MASS_LABEL, "Wheel mass"},
        {IDC_CONVEYOR_WHEEL_MASS_UNIT, "[kg]"},
        {IDC_CONVEYOR_WHEEL_COUNT_LABEL, "Number of wheels"},
        {IDC_CONVEYOR_EXTRA_INERTIA_LABEL, "Xtra inertia"},
        {IDC_CONVEYOR_EXTRA_INERTIA_UNIT, "[kgcm\xB2]"},
        {IDC_CONVEYOR_ANGLE_LABEL, "Motion angle"},
        {IDC_CONVEYOR_ANGLE_UNIT, "[\xB0]"},
        {IDC_RACK_GROUP, "Rack and pinion"},
        {IDC_RACK_STEERING_MASS_LABEL, "Weight steering r."},
        {IDC_RACK_STEERING_MASS_UNIT, "[kg]"},
        {IDC_RACK_LOAD_MASS_LABEL, "Weight of the load"},
        {IDC_RACK_LOAD_MASS_UNIT, "[kg]"},
        {IDC_RACK_FRICTION_LABEL, "Friction coefficient"},
        {IDC_RACK_EXTRA_FORCE_LABEL, "Extra force"},
        {IDC_RACK_EXTRA_FORCE_UNIT, "[N]"},
        {IDC_RACK_WHEEL_DIAMETER_LABEL, "*Wheel diameter"},
        {IDC_RACK_WHEEL_DIAMETER_UNIT, "[mm]"},
        {IDC_RACK_WHEEL_MASS_LABEL, "Wheel mass"},
        {IDC_RACK_WHEEL_MASS_UNIT, "[kg]"},
        {IDC_RACK_WHEEL_COUNT_LABEL, "Number of wheels"},
        {IDC_RACK_EXTRA_INERTIA_LABEL, "Xtra inertia"},
        {IDC_RACK_EXTRA_INERTIA_UNIT, "[kgcm\xB2]"},
        {IDC_RACK_ANGLE_LABEL, "Motion angle"},
        {IDC_RACK_ANGLE_UNIT, "[\xB0]"},
        {IDC_SCREW_GROUP, "Ball Screw"},
        {IDC_SCREW_LOAD_MASS_LABEL, "Weight of the load"},
        {IDC_SCREW_LOAD_MASS_UNIT, "[kg]"},
        {IDC_SCREW_FRICTION_LABEL, "Friction coefficient"},
        {IDC_SCREW_EXTRA_FORCE_LABEL, "Extra force"},
        {IDC_SCREW_EXTRA_FORCE_UNIT, "[N]"},
        {IDC_SCREW_PITCH_LABEL, "*Pitch"},
        {IDC_SCREW_PITCH_UNIT, "[mm]"},
        {IDC_SCREW_DIAMETER_LABEL, "Diameter"},
        {IDC_SCREW_DIAMETER_UNIT, "[mm]"},
        {IDC_SCREW_LENGTH_LABEL, "Length"},
        {IDC_SCREW_LENGTH_UNIT, "[mm]"},
        {IDC_SCREW_EFFICIENCY_LABEL, "Efficiency"},
        {IDC_SCREW_EFFICIENCY_UNIT, "[%]"},
        {IDC_SCREW_EXTRA_INERTIA_LABEL, "Xtra inertia"},
        {IDC_SCREW_EXTRA_INERTIA_UNIT, "[kgcm\xB2]"},
        {IDC_SCREW_ANGLE_LABEL, "Motion angle"},
        {IDC_SCREW_ANGLE_UNIT, "[\xB0]"},
        {IDC_SCREW_DENSITY_UNIT, "[kg/m3]"},
        {IDC_SCREW_CHANGE_DENSITY, "Change"},
        {IDC_SCREW_MATERIAL, "Material"},
        {IDD_DENSITY, "Change density"},
        {IDC_ALUMINIUM, "&Aluminium"},
        {IDC_STEEL, "&Steel"},
        {IDC_OTHER_MATERIAL, "&Other material:"},
        {IDC_MATERIAL_DENSITY_LABEL, "Density:"},
        {IDC_MATERIAL_DENSITY_UNIT, "kg / m3"},
        {IDS_CANCEL, "Cancel"},
        {DefaultMaterialTextId, "Steel"},
        {IDS_ALUMINIUM, "Aluminium"},
        {IDS_RANKING_PROGRESS, "%v of %m motors"},
        {IDS_RANKING_COLUMN_CURRENT, "Current [%]"},
        {IDS_RANKING_COLUMN_CURVES, "Curves [%]"},
        {IDS_RANKING_BEYOND_CURVE, "beyond"},
        // Fields have no window text, only a tooltip.
        // clang-format off
        {IDC_CONVEYOR_LOAD_MASS, ""}, {IDC_CONVEYOR_FRICTION, ""}, {IDC_CONVEYOR_EXTRA_FORCE, ""}, {IDC_CONVEYOR_WHEEL_DIAMETER, ""}, {IDC_CONVEYOR_WHEEL_MASS, ""}, {IDC_CONVEYOR_WHEEL_COUNT, ""}, {IDC_CONVEYOR_EXTRA_INERTIA, ""},
        {IDC_CONVEYOR_ANGLE, ""}, {IDC_RACK_STEERING_MASS, ""}, {IDC_RACK_LOAD_MASS, ""}, {IDC_RACK_FRICTION, ""}, {IDC_RACK_EXTRA_FORCE, ""}, {IDC_RACK_WHEEL_DIAMETER, ""}, {IDC_RACK_WHEEL_MASS, ""},
        {IDC_RACK_WHEEL_COUNT, ""}, {IDC_RACK_EXTRA_INERTIA, ""}, {IDC_RACK_ANGLE, ""}, {IDC_SCREW_LOAD_MASS, ""}, {IDC_SCREW_FRICTION, ""}, {IDC_SCREW_EXTRA_FORCE, ""}, {IDC_SCREW_PITCH, ""},
        {IDC_SCREW_DIAMETER, ""}, {IDC_SCREW_LENGTH, ""}, {IDC_SCREW_EFFICIENCY, ""}, {IDC_SCREW_EXTRA_INERTIA, ""}, {IDC_SCREW_ANGLE, ""}, {IDC_SCREW_DENSITY, ""}, {IDC_MATERIAL_DENSITY, ""},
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
    // Both files are written into the same temporary directory before Load reads it; the name
    // passed to Write becomes the LanguageName attribute, which is the name SetCurrentLanguage and
    // the tests use.
    CTestLanguages()
    {
        Write("English.xml", "English", "");
        Write("Odd.xml", "Odd", "Odd ");
        IStringManager* strings = IStringManager::Instance();
        strings->Load(m_dir.path().toStdString());
        strings->SetCurrentLanguage("English");
    }

private:
    // Builds the XML by hand with one Strings element per table entry. The window text is the
    // prefix followed by the English text, and the tooltip is "Tip " followed by the decimal id.
    // For example, the prefix "Odd " with "Steel" gives WindowText "Odd Steel".
    void Write(const char* file, const char* name, const char* prefix)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\n<Language "
                         "LanguageName=\"";
        xml += name;
        xml += "\">\n<LanguageStrings>\n";
        for (const auto& [id, text] : EnglishTexts()) {
            // Only the ampersand is escaped, which keeps attributes well formed because the
            // table's texts hold no quotes or angle brackets; a mnemonic such as "&Steel" is
            // written as "&amp;Steel" and reads back with its ampersand.
            QByteArray escaped = QByteArray(prefix) + text;
            escaped.replace("&", "&amp;");
            xml += "<Strings Id=\"" + QByteArray::number(id) + "\" WindowText=\"" + escaped +
                   "\" TooltipText=\"Tip " + QByteArray::number(id) + "\"/>\n";
        }
        xml += "</LanguageStrings>\n</Language>\n";
        QFile out(m_dir.filePath(QString::fromLatin1(file)));
        // On failure QVERIFY records a test failure and returns from Write, so the file is left
        // unwritten.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(xml);
    }

    // Removed with its files when the object is destroyed, so the files live exactly as long as
    // this object.
    QTemporaryDir m_dir;
};

// Counts the page notifications like the main window receives them.
class COwnerWindow : public QWidget
{
public:
    // Tests reset this to 0 after setup, so only the notifications caused by the step under test
    // are counted.
    int PageChanged = 0;
    // Runs at each notification, for tests that look at the records then.
    std::function<void()> OnPageChanged;

protected:
    // Handles only the page-changed message: it sets the result to 1, runs the hook, and returns
    // true so QWidget never sees the event; every other event goes to QWidget::event.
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
    // machine selects the page, with 0 for the conveyor belt, 1 for the rack, and any other value
    // for the ball screw; the same value is cast to EMechanism for the record. show=false leaves
    // the window hidden for tests that only read texts.
    explicit SPageFixture(int machine, bool show = true)
    {
        // Set before the page is built, because constructing a page resets friction (and, for the
        // screw, efficiency) to these defaults.
        Calculation.DefaultFrictionCoeff = DefaultFriction;
        Calculation.DefaultEfficiency = DefaultEfficiency;
        Calculation.Machine = static_cast<EMechanism>(machine);

        // Before, the page, After and Brake are created in this order, which is Qt's default tab
        // order, so Tab out of the page lands on Before or After.
        auto* layout = new QVBoxLayout(&Owner);
        Before = new QLineEdit(&Owner);
        layout->addWidget(Before);
        // The context refers to this fixture's records. The page is a child of Owner, and Owner is
        // declared after the records, so Owner and the page are destroyed before the records they
        // use.
        const SPageContext context{Calculation, DirectDrive, Errors, Window};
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
        // Tagged with IDC_BRAKE so the box can be found by control id, which the brake tests
        // depend on.
        SetControlId(Brake, IDC_BRAKE);
        layout->addWidget(Brake);
        // The fixture waits for activation because a widget in an inactive window does not get
        // focus, and the tests commit entries by moving focus.
        if (show) {
            Owner.show();
            QApplication::setActiveWindow(&Owner);
            QVERIFY(QTest::qWaitForWindowActive(&Owner));
        }
    }

    // Looks the numeric field up on the page by its control id.
    CEditNegativeNumbers* Edit(int id) const { return Page->GetNumericEdit(id); }

    CCalculationParameter Calculation;
    CCalculationParameter DirectDrive;
    CErrorList Errors;
    SWindowState Window;
    CDriveCalculator Calculator;
    CConveyorParameter Conveyor;
    CSteeringRackParameter Rack;
    CBallScrewParameter Screw;
    CPulleyParameter Pulley;
    COwnerWindow Owner;
    // Focus targets outside the page, used by the Tab tests to see where focus leaves to.
    QLineEdit* Before = nullptr;
    CDlgMechanismPage* Page = nullptr;
    QLineEdit* After = nullptr;
    QCheckBox* Brake = nullptr;
};

// Focuses field, replaces its text by typing and finishes with key.
inline void TypeInto(QLineEdit* field, const QString& text, Qt::Key key = Qt::Key_Return)
{
    // Focus may arrive late from the window system, so QTRY_VERIFY polls for it; if it never
    // arrives the helper returns before typing.
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    // Selecting everything first makes the typed text replace the old value rather than extend it.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Qt::Key_unknown types without finishing the entry, leaving it uncommitted in the field.
    if (key != Qt::Key_unknown)
        QTest::keyClick(field, key);
}

// A click where the button takes it: a radio button spread over a wide
// layout cell reacts to its indicator and caption, not to its middle.
inline void ClickButton(QAbstractButton* button)
{
    QVERIFY(button);
    // For example, a radio button 300 wide and 20 high is clicked at (8, 10), and one only 10 wide
    // is clicked at (5, 10); any other button is clicked at its centre.
    const QPoint where = qobject_cast<QRadioButton*>(button)
                             ? QPoint(qMin(8, button->width() / 2), button->height() / 2)
                             : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, where);
}

// Closes the next modal box once it appears and hands back its text.
inline std::shared_ptr<QString> CloseNextMessageBox()
{
    // Shared between the caller and the timer's lambda, so the string outlives this call and is
    // filled once a box has been found.
    auto text = std::make_shared<QString>();
    // The timer has no parent and polls every 10 ms; it deletes itself only after closing a box,
    // so the helper must be called before the action that opens one.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        // Only a QMessageBox is closed; any other modal widget is ignored and polling goes on.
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
