/*
 * Drives the three mechanism pages with real keystrokes, focus moves and clicks, and checks what
 * reaches the records, the fields and the owner window. A typical test builds an SPageFixture,
 * seeds a record, calls WriteFields and often PublishPage so that the page's last announcement
 * matches the seeded state, resets the notification count, and then acts. Each _data slot fills
 * named columns that its test fetches by the same names and types. The language files are written
 * once per run, and English is selected again before every test because some tests switch
 * language.
 */
#include "DialogTestSupport.h"

#include "controls/StaticTransparentBitmap.h"
#include "dialogs/FieldText.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Veltrano::Torvana;
using namespace Veltrano::Torvana::Test;

// Lets QTest data columns carry ESwitch values, which BrakeRule_data needs.
Q_DECLARE_METATYPE(ESwitch)

namespace {

// The machine values SPageFixture maps to the conveyor belt, rack and ball screw pages.
constexpr int Conveyor = 0;
constexpr int Rack = 1;
constexpr int Screw = 2;

// The record member behind a field of the table tests.
float& Member(SPageFixture& f, int machine, int editId)
{
    // Returns a reference, so the same call both seeds the record before typing and reads it
    // afterwards. Only the fields used by the table tests are mapped; any other machine and field
    // pair ends the run through qFatal.
    if (machine == Conveyor) {
        switch (editId) {
        case IDC_CONVEYOR_LOAD_MASS:
            return f.Conveyor.MassBand;
        case IDC_CONVEYOR_FRICTION:
            return f.Conveyor.FrictionCoeff;
        case IDC_CONVEYOR_WHEEL_MASS:
            return f.Conveyor.WheelMass;
        case IDC_CONVEYOR_ANGLE:
            return f.Conveyor.Angle;
        }
    } else if (machine == Rack) {
        switch (editId) {
        case IDC_RACK_STEERING_MASS:
            return f.Rack.SteeringMass;
        case IDC_RACK_FRICTION:
            return f.Rack.FrictionCoeff;
        case IDC_RACK_ANGLE:
            return f.Rack.Angle;
        }
    } else {
        switch (editId) {
        case IDC_SCREW_LOAD_MASS:
            return f.Screw.LoadMass;
        case IDC_SCREW_FRICTION:
            return f.Screw.FrictionCoeff;
        case IDC_SCREW_EFFICIENCY:
            return f.Screw.Efficiency;
        case IDC_SCREW_ANGLE:
            return f.Screw.Angle;
        }
    }
    qFatal("no member for field %d", editId);
}

} // namespace

// Each private slot is one test that QTEST_MAIN runs; a slot ending in _data supplies the rows for
// the slot of the same name.
class CMechanismPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The language files are written once for the whole run and kept by the unique_ptr until the
    // test object goes away.
    void initTestCase() { m_languages = std::make_unique<CTestLanguages>(); }
    // Runs before every test and every data row, so a test that switches to "Odd" does not affect
    // the next one.
    void init() { IStringManager::Instance()->SetCurrentLanguage("English"); }

    void CommitRules_data();
    void CommitRules();
    void InvalidEntryKeepsFocus_data();
    void InvalidEntryKeepsFocus();
    void PublishingTellsOwnerWhatChanged();
    void OpeningResetsPartOfRecord();
    void BrakeRule_data();
    void BrakeRule();
    void EscapeRevertsField();
    void ExchangeReadsFinishedEntriesOnly();
    void AngleThatIsNotANumber();
    void TabLeavesPage_data();
    void TabLeavesPage();
    void TextsFollowLanguage();
    void MaterialNameFollowsLanguage_data();
    void MaterialNameFollowsLanguage();
    void ChangeDensityRewritesMaterial();
    void PaintsGroupColour_data();
    void PaintsGroupColour();

private:
    std::unique_ptr<CTestLanguages> m_languages;
};

void CMechanismPagesTest::CommitRules_data()
{
    // Rows must stream values in this column order and with these types; the float columns are
    // compared with QCOMPARE, which compares floats fuzzily.
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("editId");
    QTest::addColumn<float>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("notifications");
    QTest::addColumn<QString>("invalidFlag");

    // Not negative: a change notifies twice (record changed, then calculated),
    // an unchanged value once. What the field does not take (a negative, a
    // text that is not one number) notifies not at all and stays on screen,
    // marked, while the record keeps its value.
    QTest::newRow("mass, decimal comma")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "12,5" << 12.5f << "12.500" << 2 << "";
    // Typed "4" equals the stored 4, so the commit notifies once, not twice.
    QTest::newRow("mass unchanged")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "4" << 4.0f << "4.000" << 1 << "";
    QTest::newRow("mass negative")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "-3" << 4.0f << "-3" << 0 << "";
    QTest::newRow("mass zero") << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "0" << 0.0f
                               << "0.000" << 2 << "";
    QTest::newRow("rack mass negative")
        << Rack << IDC_RACK_STEERING_MASS << 2.0f << "-0.001" << 2.0f << "-0.001" << 0 << "";
    QTest::newRow("screw mass digits then letters")
        << Screw << IDC_SCREW_LOAD_MASS << 1.0f << "7kg" << 1.0f << "7kg" << 0 << "";
    // 1e39 is larger than the largest float, so the field refuses the entry like any other text it
    // cannot read.
    QTest::newRow("mass beyond a float")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "1e39" << 4.0f << "1e39" << 0 << "";
    QTest::newRow("mass with a thousands group")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << 4.0f << "1,200" << 4.0f << "1,200" << 0 << "";

    // Friction: 0 ... 1 inclusive; outside gives the default.
    QTest::newRow("friction 1") << Conveyor << IDC_CONVEYOR_FRICTION << 0.3f << "1" << 1.0f
                                << "1.000" << 1 << "";
    QTest::newRow("friction 0") << Rack << IDC_RACK_FRICTION << 0.3f << "0" << 0.0f << "0.000" << 1
                                << "";
    // Out of range: the record gets DefaultFriction, shown as "0.250", and the row expects
    // FrictionInvalid to stay set.
    QTest::newRow("friction 1.5") << Conveyor << IDC_CONVEYOR_FRICTION << 0.3f << "1.5"
                                  << DefaultFriction << "0.250" << 1 << "FrictionInvalid";
    QTest::newRow("friction negative")
        << Rack << IDC_RACK_FRICTION << 0.3f << "-0.1" << 0.3f << "-0.1" << 0 << "";
    QTest::newRow("screw friction comma")
        << Screw << IDC_SCREW_FRICTION << 0.3f << "0,5" << 0.5f << "0.500" << 1 << "";

    // Efficiency: above 0 up to 100.
    QTest::newRow("efficiency 100")
        << Screw << IDC_SCREW_EFFICIENCY << 90.0f << "100" << 100.0f << "100.000" << 1 << "";
    QTest::newRow("efficiency 0") << Screw << IDC_SCREW_EFFICIENCY << 90.0f << "0"
                                  << DefaultEfficiency << "85.000" << 1 << "EfficiencyInvalid";
    QTest::newRow("efficiency 100.5") << Screw << IDC_SCREW_EFFICIENCY << 90.0f << "100.5"
                                      << DefaultEfficiency << "85.000" << 1 << "EfficiencyInvalid";

    // Angle: typed in degrees, stored in radians with pi taken as 3.14.
    QTest::newRow("angle 45") << Conveyor << IDC_CONVEYOR_ANGLE << 0.0f << "45"
                              << float(45 / 180.0 * 3.14) << "45" << 1 << "";
    QTest::newRow("angle 360") << Rack << IDC_RACK_ANGLE << 0.0f << "360" << 6.28f << "360" << 1
                               << "";
    // The ball screw's brake rule switches the brake on after the page has
    // told the window: a second notification brings the window up to date.
    QTest::newRow("angle 360.18") << Screw << IDC_SCREW_ANGLE << 0.0f << "360,18"
                                  << float(360.18 / 180.0 * 3.14) << "360" << 2 << "";
    // The accepted limit lies between 360.18 and 360.2: above it the record gets 0, the field
    // shows "0", and AngleInvalid is expected to stay set.
    QTest::newRow("angle 360.2") << Screw << IDC_SCREW_ANGLE << 1.0f << "360.2" << 0.0f << "0" << 1
                                 << "AngleInvalid";
    QTest::newRow("angle 361") << Conveyor << IDC_CONVEYOR_ANGLE << 1.0f << "361" << 0.0f << "0"
                               << 1 << "AngleInvalid";
    // Refused: the angle stays as the record has it, although the page showed
    // it as 57 whole degrees before.
    QTest::newRow("angle negative")
        << Rack << IDC_RACK_ANGLE << 1.0f << "-10" << 1.0f << "-10" << 0 << "";
}

// Seeds one record member, types an entry finished with Return, and then checks the record, the
// field text, the number of notifications, the invalid mark, the three invalid flags and whether
// the results were left current.
void CMechanismPagesTest::CommitRules()
{
    QFETCH(int, machine);
    QFETCH(int, editId);
    QFETCH(float, before);
    QFETCH(QString, typed);
    QFETCH(float, stored);
    QFETCH(QString, shown);
    QFETCH(int, notifications);
    QFETCH(QString, invalidFlag);

    SPageFixture f(machine);
    // The previous value comes in through the record, as a loaded project's.
    Member(f, machine, editId) = before;
    f.Page->WriteFields();
    // The page's last announcement is the opening state; make the previous
    // value the announced one so that only the typed entry counts.
    f.Page->PublishPage();
    // In a row without a flag, all three flags start false and must stay false. In a row that
    // names a flag, all three start true and only the named one is checked afterwards, so the row
    // shows the page leaves that flag set.
    f.Calculation.FrictionInvalid = f.Calculation.EfficiencyInvalid = f.Calculation.AngleInvalid =
        !invalidFlag.isEmpty();
    // Marked current so the last check can tell whether the commit cleared it.
    f.Window.ResultsCurrent = true;
    // Cleared after the PublishPage above, so only notifications from the typed entry are counted.
    f.Owner.PageChanged = 0;

    TypeInto(f.Edit(editId), typed);

    QCOMPARE(Member(f, machine, editId), stored);
    QCOMPARE(f.Edit(editId)->text(), shown);
    QCOMPARE(f.Owner.PageChanged, notifications);
    // In every row the invalid mark goes with zero notifications: only refused entries are marked.
    QCOMPARE(IsMarkedInvalid(*f.Edit(editId)), notifications == 0);
    if (invalidFlag == "FrictionInvalid" || invalidFlag.isEmpty())
        QCOMPARE(f.Calculation.FrictionInvalid, invalidFlag == "FrictionInvalid");
    if (invalidFlag == "EfficiencyInvalid" || invalidFlag.isEmpty())
        QCOMPARE(f.Calculation.EfficiencyInvalid, invalidFlag == "EfficiencyInvalid");
    if (invalidFlag == "AngleInvalid" || invalidFlag.isEmpty())
        QCOMPARE(f.Calculation.AngleInvalid, invalidFlag == "AngleInvalid");
    // Every commit leaves the results to be recalculated by the main window;
    // a refused entry is no commit and computes nothing.
    QCOMPARE(f.Window.ResultsCurrent, notifications == 0);
}

void CMechanismPagesTest::InvalidEntryKeepsFocus_data()
{
    // focusBack says whether the field must hold on to the focus after Tab.
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("editId");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("focusBack");

    QTest::newRow("friction") << Conveyor << IDC_CONVEYOR_FRICTION << "1.5" << true;
    QTest::newRow("efficiency") << Screw << IDC_SCREW_EFFICIENCY << "0" << true;
    QTest::newRow("angle") << Rack << IDC_RACK_ANGLE << "400" << true;
    QTest::newRow("valid friction") << Conveyor << IDC_CONVEYOR_FRICTION << "0.5" << false;
    // A negative entry is put back silently and the focus moves on.
    QTest::newRow("negative mass") << Conveyor << IDC_CONVEYOR_LOAD_MASS << "-1" << false;
}

// Types the entry, leaves with Tab, and checks where the focus ends up.
void CMechanismPagesTest::InvalidEntryKeepsFocus()
{
    QFETCH(int, machine);
    QFETCH(int, editId);
    QFETCH(QString, typed);
    QFETCH(bool, focusBack);

    SPageFixture f(machine);
    CEditNegativeNumbers* edit = f.Edit(editId);
    TypeInto(edit, typed, Qt::Key_Tab);
    // Passes at once when focus is expected back, and otherwise waits for focus to leave; the 20
    // ms wait then gives a deferred return of focus the chance to happen before the final check.
    QTRY_VERIFY(!edit->hasFocus() || focusBack);
    QTest::qWait(20);
    QCOMPARE(edit->hasFocus(), focusBack);
}

// Checks the order and number of notifications: an entry notifies twice, leaving a field without
// typing notifies once, and a record change the owner was never told of makes the next commit
// notify twice.
void CMechanismPagesTest::PublishingTellsOwnerWhatChanged()
{
    SPageFixture f(Conveyor);
    f.Conveyor.WheelDiameter = 100;
    f.Page->WriteFields();
    // Seeded with nonzero values so the test can see the calculation step reset them to 0.
    f.Calculation.MaxBeltSpeed = 3;
    f.Calculation.MaxBeltForce = 4;

    // The first notification announces the new record before the move is
    // calculated; the second follows the calculation.
    std::vector<float> massAtNotification;
    // Records the belt mass at each notification, to show the record is already updated at the
    // first one.
    f.Owner.OnPageChanged = [&] { massAtNotification.push_back(f.Conveyor.MassBand); };
    TypeInto(f.Edit(IDC_CONVEYOR_LOAD_MASS), QStringLiteral("20"));
    QCOMPARE(massAtNotification, (std::vector<float>{20.0f, 20.0f}));
    QCOMPARE(f.Calculation.MaxBeltSpeed, 0.0f);
    QCOMPARE(f.Calculation.MaxBeltForce, 0.0f);

    // Leaving the field without typing still runs the calculation step.
    f.Edit(IDC_CONVEYOR_WHEEL_MASS)->setFocus(Qt::OtherFocusReason); // commits 1200 on its way
    QTRY_VERIFY(f.Edit(IDC_CONVEYOR_WHEEL_MASS)->hasFocus());
    massAtNotification.clear();
    QTest::keyClick(f.Edit(IDC_CONVEYOR_WHEEL_MASS), Qt::Key_Tab);
    // Leaving a field whose text did not change gives only the calculation notification.
    QCOMPARE(massAtNotification.size(), size_t(1));

    // A page change the owner never heard of (a loaded project) counts as a
    // change at the next commit of any field.
    f.Conveyor.ExtraInertia = 5;
    f.Page->WriteFields();
    massAtNotification.clear();
    // Return in the unchanged wheel-count field still notifies twice, because the page's contents
    // differ from what was last announced.
    QTest::keyClick(f.Edit(IDC_CONVEYOR_WHEEL_COUNT), Qt::Key_Return);
    QCOMPARE(massAtNotification.size(), size_t(2));
}

// Builds each page without a fixture and checks what construction does to the record: masses,
// geometry, extra force and angle become 0, and friction (for the screw also efficiency) takes the
// default. Extra inertia, the rack's steering mass and the screw's density name and value survive.
void CMechanismPagesTest::OpeningResetsPartOfRecord()
{
    CCalculationParameter calc, direct;
    calc.DefaultFrictionCoeff = DefaultFriction;
    calc.DefaultEfficiency = DefaultEfficiency;
    CErrorList errors;
    SWindowState window;
    const SPageContext context{calc, direct, errors, window};
    QWidget owner;

    CConveyorParameter conveyor;
    // Each of these is set to 1, and the summed comparison below expects all of them to be 0 after
    // construction.
    conveyor.MassBand = conveyor.WheelDiameter = conveyor.NumberOfWheels = conveyor.WheelMass =
        conveyor.ExtraFrictionForce = conveyor.Angle = 1;
    conveyor.ExtraInertia = 7;
    CDlgConveyorBelt conveyorPage(conveyor, context, &owner);
    QCOMPARE(conveyor.MassBand + conveyor.WheelDiameter + conveyor.NumberOfWheels +
                 conveyor.WheelMass + conveyor.ExtraFrictionForce + conveyor.Angle,
             0.0f);
    QCOMPARE(conveyor.FrictionCoeff, DefaultFriction);
    QCOMPARE(conveyor.ExtraInertia, 7.0f);
    QCOMPARE(conveyorPage.GetNumericEdit(IDC_CONVEYOR_EXTRA_INERTIA)->text(),
             QStringLiteral("7.000"));
    // The reset angle is shown in whole degrees, so the field reads "0" rather than "0.000".
    QCOMPARE(conveyorPage.GetNumericEdit(IDC_CONVEYOR_ANGLE)->text(), QStringLiteral("0"));

    CSteeringRackParameter rack;
    rack.MassBand = rack.WheelDiameter = rack.WheelMass = rack.ExtraFrictionForce = rack.Angle = 1;
    // Expected to come back as 1, because the rack's number of wheels is fixed.
    rack.NumberOfWheels = 3;
    rack.SteeringMass = 6;
    rack.ExtraInertia = 7;
    CDlgSteeringRack rackPage(rack, context, &owner);
    QCOMPARE(rack.MassBand + rack.WheelDiameter + rack.WheelMass + rack.ExtraFrictionForce +
                 rack.Angle,
             0.0f);
    QCOMPARE(rack.NumberOfWheels, 1.0f);
    QCOMPARE(rack.FrictionCoeff, DefaultFriction);
    QCOMPARE(rack.SteeringMass, 6.0f);
    QCOMPARE(rack.ExtraInertia, 7.0f);
    // The number of wheels is fixed: shown, but neither editable nor a stop.
    QVERIFY(rackPage.GetNumericEdit(IDC_RACK_WHEEL_COUNT)->isReadOnly());
    QVERIFY(!rackPage.GetNumericEdit(IDC_RACK_WHEEL_COUNT)->isEnabled());

    CBallScrewParameter screw;
    CPulleyParameter pulley;
    screw.LoadMass = screw.Pitch = screw.Diameter = screw.Length = screw.ExtraFrictionForce =
        screw.Angle = 1;
    screw.Efficiency = 50;
    screw.ExtraInertia = 7;
    screw.DensityValue = 8800;
    // Not a default material name, so the label must show it exactly as stored.
    screw.DensityName = "Bronze";
    CDlgBallScrew screwPage(screw, pulley, context, &owner);
    QCOMPARE(screw.LoadMass + screw.Pitch + screw.Diameter + screw.Length +
                 screw.ExtraFrictionForce + screw.Angle,
             0.0f);
    QCOMPARE(screw.FrictionCoeff, DefaultFriction);
    QCOMPARE(screw.Efficiency, DefaultEfficiency);
    QCOMPARE(screw.ExtraInertia, 7.0f);
    QCOMPARE(screw.DensityValue, 8800.0f);
    QCOMPARE(screw.DensityName, std::string("Bronze"));
    QCOMPARE(FindControlAs<QLabel>(&screwPage, IDC_SCREW_MATERIAL)->text(),
             QStringLiteral("Bronze"));
    QCOMPARE(FindControlAs<QLineEdit>(&screwPage, IDC_SCREW_DENSITY)->text(),
             QStringLiteral("8800"));
}

void CMechanismPagesTest::BrakeRule_data()
{
    QTest::addColumn<int>("machine");
    // boxEnabled controls whether the window's Brake box may be changed at all; afterCommit is the
    // expected state right after the entry, and afterTabSelected is the state after
    // ApplyBrakeRule.
    QTest::addColumn<bool>("boxEnabled");
    QTest::addColumn<ESwitch>("brakeBefore");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<ESwitch>("afterCommit");
    QTest::addColumn<ESwitch>("afterTabSelected");

    constexpr ESwitch Off = ESwitch::Off;
    constexpr ESwitch On = ESwitch::On;

    // Conveyor belt and rack wait for their tab to be selected again; the ball
    // screw follows at once.
    QTest::newRow("conveyor inclined") << Conveyor << true << Off << "10" << Off << On;
    QTest::newRow("rack level") << Rack << true << On << "0" << On << Off;
    QTest::newRow("screw inclined") << Screw << true << Off << "10" << On << On;
    QTest::newRow("screw level") << Screw << true << On << "0" << Off << Off;
    // A disabled box keeps its state, whatever the angle.
    QTest::newRow("screw, box disabled") << Screw << false << Off << "10" << Off << Off;
    QTest::newRow("conveyor, box disabled") << Conveyor << false << On << "0" << On << On;
}

void CMechanismPagesTest::BrakeRule()
{
    QFETCH(int, machine);
    QFETCH(bool, boxEnabled);
    QFETCH(ESwitch, brakeBefore);
    QFETCH(QString, angle);
    QFETCH(ESwitch, afterCommit);
    QFETCH(ESwitch, afterTabSelected);

    SPageFixture f(machine);
    // The record and the box start in the same state, as the main window would keep them.
    f.Calculation.CheckBrake = brakeBefore;
    f.Brake->setChecked(brakeBefore == ESwitch::On);
    f.Brake->setEnabled(boxEnabled);
    int clicks = 0;
    // Connected after the initial setChecked, so only changes made by the page are counted.
    // toggled fires on every state change, so the final check requires the page to set the mark
    // without the box emitting it.
    QObject::connect(f.Brake, &QCheckBox::toggled, [&clicks] { ++clicks; });
    const int angleId = machine == Conveyor ? IDC_CONVEYOR_ANGLE
                        : machine == Rack   ? IDC_RACK_ANGLE
                                            : IDC_SCREW_ANGLE;

    TypeInto(f.Edit(angleId), angle);
    QCOMPARE(f.Calculation.CheckBrake, afterCommit);
    QCOMPARE(f.Brake->isChecked(), afterCommit == ESwitch::On);

    // Stands in for the page's tab being selected again.
    f.Page->ApplyBrakeRule();
    QCOMPARE(f.Calculation.CheckBrake, afterTabSelected);
    QCOMPARE(f.Brake->isChecked(), afterTabSelected == ESwitch::On);
    // The rule sets the check mark; it is not a click on the box.
    QCOMPARE(clicks, 0);
}

// Escape must restore the last shown value and keep the focus; leaving afterwards commits the
// unchanged value with a single notification.
void CMechanismPagesTest::EscapeRevertsField()
{
    SPageFixture f(Conveyor);
    f.Conveyor.WheelMass = 4;
    f.Page->WriteFields();
    f.Page->PublishPage();
    f.Owner.PageChanged = 0;

    CEditNegativeNumbers* edit = f.Edit(IDC_CONVEYOR_WHEEL_MASS);
    // The typed "9" is never committed: Escape puts back "4.000".
    TypeInto(edit, QStringLiteral("9"), Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("4.000"));
    QVERIFY(edit->hasFocus());
    // Leaving the field afterwards commits the value it went back to.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(f.Conveyor.WheelMass, 4.0f);
    QCOMPARE(f.Owner.PageChanged, 1);
}

// Typed "5" without Return or leaving the field; ReadFields still succeeds but keeps 2, and the
// owner is not notified.
void CMechanismPagesTest::ExchangeReadsFinishedEntriesOnly()
{
    SPageFixture f(Rack);
    f.Rack.WheelMass = 2;
    f.Page->WriteFields();
    TypeInto(f.Edit(IDC_RACK_WHEEL_MASS), QStringLiteral("5"), Qt::Key_unknown);
    QVERIFY(f.Page->ReadFields());
    QCOMPARE(f.Rack.WheelMass, 2.0f);
    QCOMPARE(f.Owner.PageChanged, 0);
}

void CMechanismPagesTest::AngleThatIsNotANumber()
{
    SPageFixture f(Screw);
    // Stored in radians, as the record holds angles, so the field shows "30".
    f.Screw.Angle = AngleFromDegrees(30);
    f.Page->WriteFields();
    // A copy of the whole record, taken so the angle can be compared after the refused entry.
    const CBallScrewParameter before = f.Screw;

    // The field refuses the text like any numeric field: marked, nothing read.
    TypeInto(f.Edit(IDC_SCREW_ANGLE), QStringLiteral("abc"));
    QCOMPARE(f.Screw.Angle, before.Angle);
    QVERIFY(IsMarkedInvalid(*f.Edit(IDC_SCREW_ANGLE)));
    QCOMPARE(f.Owner.PageChanged, 0);
    // Another field of the page is read as usual; the page written back
    // shows the stored angle again, unmarked.
    TypeInto(f.Edit(IDC_SCREW_LOAD_MASS), QStringLiteral("5"));
    QCOMPARE(f.Screw.LoadMass, 5.0f);
    QCOMPARE(f.Screw.Angle, before.Angle);
    // Committing the mass writes the page back, which replaces "abc" with the stored angle.
    QCOMPARE(f.Edit(IDC_SCREW_ANGLE)->text(), QStringLiteral("30"));
    QVERIFY(!IsMarkedInvalid(*f.Edit(IDC_SCREW_ANGLE)));
}

void CMechanismPagesTest::TabLeavesPage_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("backwards");
    // Expected targets include the fields outside the page and the neighbours inside it, skipping
    // fields that are not tab stops.
    QTest::addColumn<int>("to"); // -1 the field before the page, -2 the one after

    QTest::newRow("conveyor last to after") << Conveyor << IDC_CONVEYOR_ANGLE << false << -2;
    QTest::newRow("conveyor first back to before")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << true << -1;
    QTest::newRow("conveyor next field")
        << Conveyor << IDC_CONVEYOR_LOAD_MASS << false << IDC_CONVEYOR_FRICTION;
    QTest::newRow("rack skips fixed field")
        << Rack << IDC_RACK_WHEEL_MASS << false << IDC_RACK_EXTRA_INERTIA;
    QTest::newRow("rack skips fixed field back")
        << Rack << IDC_RACK_EXTRA_INERTIA << true << IDC_RACK_WHEEL_MASS;
    // The density field is read-only: Tab goes on to the Change button.
    QTest::newRow("screw angle to button")
        << Screw << IDC_SCREW_ANGLE << false << IDC_SCREW_CHANGE_DENSITY;
}

// Focuses the field, presses Tab (with Shift when going backwards) and expects the focus on the
// mapped widget.
void CMechanismPagesTest::TabLeavesPage()
{
    QFETCH(int, machine);
    QFETCH(int, from);
    QFETCH(bool, backwards);
    QFETCH(int, to);

    SPageFixture f(machine);
    CEditNegativeNumbers* edit = f.Edit(from);
    edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    // Maps the row's -1 and -2 to the line edits placed before and after the page; any other value
    // is a control id looked up on the page.
    QWidget* expected = to == -1 ? f.Before : to == -2 ? f.After : FindControl(f.Page, to);
    // QTRY_COMPARE polls, because the focus change may be processed after keyClick returns.
    QTRY_COMPARE(QApplication::focusWidget(), expected);
}

// Reading texts needs no visible window, so the fixture leaves it hidden.
void CMechanismPagesTest::TextsFollowLanguage()
{
    SPageFixture f(Screw, false);
    f.Screw.DensityName = "Bronze";
    f.Page->WriteFields();
    // Reads a control's caption according to its kind: the text for a label, the title for a group
    // box, and the button text otherwise.
    auto text = [&](int id) {
        QWidget* w = FindControl(f.Page, id);
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return group->title();
        return qobject_cast<QAbstractButton*>(w)->text();
    };
    QCOMPARE(text(IDC_SCREW_GROUP), QStringLiteral("Ball Screw"));
    QCOMPARE(text(IDC_SCREW_LOAD_MASS_LABEL), QStringLiteral("Weight of the load"));
    QCOMPARE(text(IDC_SCREW_EXTRA_INERTIA_UNIT), QString::fromLatin1("[kgcm\xB2]"));
    QCOMPARE(text(IDC_SCREW_CHANGE_DENSITY), QStringLiteral("Change"));
    // Each tooltip literal is "Tip " followed by that control's id, in the form CTestLanguages
    // writes.
    QCOMPARE(FindControl(f.Page, IDC_SCREW_LOAD_MASS)->toolTip(), QStringLiteral("Tip 1222"));
    QCOMPARE(FindControl(f.Page, IDC_SCREW_DENSITY)->toolTip(), QStringLiteral("Tip 1454"));
    QCOMPARE(FindControl(f.Page, IDC_SCREW_MATERIAL)->toolTip(), QStringLiteral("Tip 1351"));
    QCOMPARE(FindControl(f.Page, IDC_SCREW_CHANGE_DENSITY)->toolTip(), QStringLiteral("Tip 1343"));

    IStringManager::Instance()->SetCurrentLanguage("Odd");
    // Switching the language alone is not enough: ApplyTexts makes the page read its captions
    // again.
    f.Page->ApplyTexts();
    QCOMPARE(text(IDC_SCREW_LOAD_MASS_LABEL), QStringLiteral("Odd Weight of the load"));
    // The material label shows the screw's material, not a caption.
    QCOMPARE(text(IDC_SCREW_MATERIAL), QStringLiteral("Bronze"));
}

void CMechanismPagesTest::MaterialNameFollowsLanguage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");

    // A stored name is translated only when it matches a default material name exactly; the rows
    // show "Stahl" is also taken as the default, while "steel" in lower case is not.
    QTest::newRow("German default to English") << "Stahl"
                                               << "English"
                                               << "Steel";
    QTest::newRow("English default to another language") << "Steel"
                                                         << "Odd"
                                                         << "Odd Steel";
    QTest::newRow("default in its own language") << "Steel"
                                                 << "English"
                                                 << "Steel";
    QTest::newRow("user's material") << "Bronze"
                                     << "Odd"
                                     << "Bronze";
    QTest::newRow("only the exact spelling is the default") << "steel"
                                                            << "Odd"
                                                            << "steel";
}

// Shows a stored material name in another language and checks that reading the fields back leaves
// the stored name unchanged.
void CMechanismPagesTest::MaterialNameFollowsLanguage()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, shown);
    SPageFixture f(Screw, false);
    f.Screw.DensityName = name.toStdString();
    f.Page->WriteFields();

    IStringManager::Instance()->SetCurrentLanguage(language.toStdString());
    f.Page->ApplyTexts();
    QCOMPARE(FindControlAs<QLabel>(f.Page, IDC_SCREW_MATERIAL)->text(), shown);
    // Reading the fields leaves the record's name as it was: the language
    // changes what is shown, not the project.
    QVERIFY(f.Page->ReadFields());
    QCOMPARE(QString::fromStdString(f.Screw.DensityName), name);
}

void CMechanismPagesTest::ChangeDensityRewritesMaterial()
{
    SPageFixture f(Screw);
    f.Screw.DensityName = "Bronze";
    f.Screw.DensityValue = 8800;
    f.Page->WriteFields();
    f.Page->PublishPage();
    f.Owner.PageChanged = 0;

    // The dialog runs modally: pick steel and leave with Cancel, which keeps
    // the click.
    QTimer::singleShot(50, [] {
        auto* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Change density"));
        ClickButton(FindControlAs<QRadioButton>(dialog, IDC_STEEL));
        ClickButton(FindControlAs<QPushButton>(dialog, 2));
    });
    // Returns only after the lambda has closed the dialog.
    QTest::mouseClick(FindControlAs<QPushButton>(f.Page, IDC_SCREW_CHANGE_DENSITY), Qt::LeftButton);

    // Choosing steel replaces both the name and the value of the user's material, and the label
    // and field show the new pair.
    QCOMPARE(f.Screw.DensityName, std::string("Steel"));
    QCOMPARE(f.Screw.DensityValue, 7870.0f);
    QCOMPARE(FindControlAs<QLabel>(f.Page, IDC_SCREW_MATERIAL)->text(), QStringLiteral("Steel"));
    QCOMPARE(FindControlAs<QLineEdit>(f.Page, IDC_SCREW_DENSITY)->text(), QStringLiteral("7870"));
    // Two notifications, as for a typed change.
    QCOMPARE(f.Owner.PageChanged, 2);
}

void CMechanismPagesTest::PaintsGroupColour_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("pictureId");
    QTest::newRow("conveyor belt") << Conveyor << IDC_CONVEYOR_PICTURE;
    QTest::newRow("rack and pinion") << Rack << IDC_RACK_PICTURE;
    QTest::newRow("ball screw") << Screw << IDC_SCREW_PICTURE;
}

// Takes a screenshot of the page and checks that the group colour shows beside the group box and
// under the labels, where the picture's transparent pixels reveal the background.
void CMechanismPagesTest::PaintsGroupColour()
{
    QFETCH(int, machine);
    QFETCH(int, pictureId);

    SPageFixture f(machine);
    // A fixed size keeps the layout, and with it the pixel positions checked below, the same from
    // run to run.
    f.Owner.resize(320, 560);
    // The conveyor also gets visible values before the screenshot; the page writes them into its
    // fields.
    if (machine == Conveyor) {
        f.Conveyor.MassBand = 12.5f;
        f.Conveyor.WheelDiameter = 80;
        f.Conveyor.NumberOfWheels = 2;
        f.Conveyor.Angle = AngleFromDegrees(15);
    }
    f.Page->WriteFields();
    // Lets layout and painting settle before the page is grabbed.
    QTest::qWait(20);
    const QImage shot = f.Page->grab().toImage();
    // The screenshot is saved to the temporary directory under the dialog id, for inspection only;
    // no check reads it back.
    const QString dir = QDir::temp().filePath(QStringLiteral("torvana-dialogs"));
    QDir().mkpath(dir);
    shot.save(QStringLiteral("%1/page-%2.png").arg(dir).arg(f.Page->GetDialogId()));

    const QColor group = QColor::fromRgb(CDlgMechanismPage::GroupColour);
    const QRect groupRect = f.Page->GetGroupRect();
    // The colour reaches 3 pixels beyond the group box at the sides.
    QCOMPARE(shot.pixelColor(groupRect.left() - 2, groupRect.center().y()), group);
    QCOMPARE(shot.pixelColor(groupRect.right() + 2, groupRect.center().y()), group);

    auto* picture = FindControlAs<CStaticTransparentBitmap>(f.Page, pictureId);
    QVERIFY(picture);
    // Converted to RGB32 so that each pixel compares on its colour channels alone through
    // RGB_MASK.
    const QImage bitmap = picture->GetPicture().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!bitmap.isNull());
    QPoint magenta(-1, -1);
    // Scans the rows for the first pixel whose colour equals the transparent key; the inner break
    // ends a row and the outer condition stops the scan once one has been found.
    for (int y = 0; y < bitmap.height() && magenta.x() < 0; ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if ((bitmap.pixel(x, y) & RGB_MASK) ==
                (CStaticTransparentBitmap::DefaultTransparent & RGB_MASK)) {
                magenta = QPoint(x, y);
                break;
            }
    QVERIFY(magenta.x() >= 0);
    // The picture's magenta shows what the labels stand on: the group colour,
    // under whatever shade the style gives the inside of a group box.
    const QPoint transparent = picture->geometry().topLeft() +
                               PicturePlacement(bitmap.size(), picture->size()).topLeft() + magenta;
    // One pixel below and to the right of the first label's corner, a point of background with no
    // label drawn on it.
    const QPoint besideLabel =
        FindControl(f.Page, machine == Conveyor ? IDC_CONVEYOR_LOAD_MASS_LABEL
                            : machine == Rack   ? IDC_RACK_STEERING_MASS_LABEL
                                                : IDC_SCREW_LOAD_MASS_LABEL)
            ->geometry()
            .bottomRight() +
        QPoint(1, 1);
    QCOMPARE(shot.pixelColor(transparent), shot.pixelColor(besideLabel));
    // The red channel may differ from the group colour by less than 8, allowing for the style's
    // shading.
    QVERIFY(qAbs(shot.pixelColor(transparent).red() - group.red()) < 8);
}

// Creates the application the widgets need and runs every test slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CMechanismPagesTest)
#include "MechanismPagesTest.moc"
