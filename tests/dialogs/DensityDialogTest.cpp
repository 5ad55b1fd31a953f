/*
 * Checks CDlgDensityChange opened on a pulley wheel or a ball screw. It checks which radio the
 * dialog opens on, that a fixed material's click writes name and density into the record at once,
 * and that an own material is written only when the dialog is left by OK or Alt+Enter. It also
 * checks number checks, Latin-1 refusal, Enter not closing the dialog, a language's material names
 * and the texts. STargets owns the records the dialog writes into, and SOpenDialog shows the
 * dialog active and finds its controls by id.
 */
#include "DialogTestSupport.h"
#include "controls/Latin1Field.h"

#include "dialogs/DlgDensityChange.h"
#include "dialogs/FieldText.h"

#include <QClipboard>
#include <QLabel>

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

using namespace Veltrano::Torvana;
using namespace Veltrano::Torvana::Test;

namespace {

// The records the dialog can be opened for, with the target's two members.
struct STargets
{
    // Both are default-constructed, so a test can compare an untouched member with a fresh
    // default.
    CPulleyParameter Pulley;
    CBallScrewParameter Screw;

    // Name and Density map a target to a member reference. DensityWheel1 and DensityWheel2 pick
    // the pulley's wheels, and any other value falls to the screw.
    std::string& Name(int target)
    {
        return target == DensityWheel1   ? Pulley.Wheel1DensityName
               : target == DensityWheel2 ? Pulley.Wheel2DensityName
                                         : Screw.DensityName;
    }
    float& Density(int target)
    {
        return target == DensityWheel1   ? Pulley.Wheel1Density
               : target == DensityWheel2 ? Pulley.Wheel2Density
                                         : Screw.DensityValue;
    }
};

struct SOpenDialog
{
    // The dialog gets both records and the target, and it writes straight into them. The
    // constructor waits for activation because the key clicks in the tests need the dialog to be
    // the active window.
    SOpenDialog(STargets& targets, int target) : Dialog(targets.Pulley, targets.Screw, target)
    {
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
        QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    }

    // Ids 1 and 2 are the OK and Cancel buttons, as the Texts test shows.
    template <class T> T* Control(int id) { return FindControlAs<T>(&Dialog, id); }
    QRadioButton* Radio(int id) { return Control<QRadioButton>(id); }
    QLineEdit* NameField() { return Control<QLineEdit>(CDlgDensityChange::NameFieldId); }
    QLineEdit* DensityField() { return Control<QLineEdit>(CDlgDensityChange::DensityFieldId); }
    void Click(int id) { ClickButton(Control<QAbstractButton>(id)); }

    CDlgDensityChange Dialog;
};

} // namespace

class CDensityDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_languages = std::make_unique<CTestLanguages>(); }
    // Runs before each test, because MaterialNameOfAnotherLanguage switches to "Odd" and the other
    // tests expect English texts and names.
    void init() { IStringManager::Instance()->SetCurrentLanguage("English"); }

    void OpensOnTargetMaterial_data();
    void OpensOnTargetMaterial();
    void FixedMaterialClickIsStoredAtOnce_data();
    void FixedMaterialClickIsStoredAtOnce();
    void OwnMaterial_data();
    void OwnMaterial();
    void DensityThatIsNotANumber();
    void NameKeepsToWhatAFileHolds();
    void EnterDoesNotClose();
    void MaterialNameOfAnotherLanguage();
    void Texts();

private:
    std::unique_ptr<CTestLanguages> m_languages;
};

// A name that matches exactly, either "Steel" or "Stahl" or "Aluminium", selects a fixed material
// with both fields disabled. Any other name, empty included, selects the own material with the
// fields enabled.
void CDensityDialogTest::OpensOnTargetMaterial_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("radio");
    QTest::addColumn<bool>("editsEnabled");

    QTest::newRow("screw Stahl") << int(DensityBallScrew) << "Stahl" << CDlgDensityChange::SteelId
                                 << false;
    QTest::newRow("wheel 1 Steel")
        << int(DensityWheel1) << "Steel" << CDlgDensityChange::SteelId << false;
    QTest::newRow("wheel 2 Aluminium")
        << int(DensityWheel2) << "Aluminium" << CDlgDensityChange::AluminiumId << false;
    QTest::newRow("wheel 1 Bronze")
        << int(DensityWheel1) << "Bronze" << CDlgDensityChange::OtherMaterialId << true;
    // Names compare exactly.
    QTest::newRow("screw steel lower case")
        << int(DensityBallScrew) << "steel" << CDlgDensityChange::OtherMaterialId << true;
    QTest::newRow("wheel 2 Aluminum")
        << int(DensityWheel2) << "Aluminum" << CDlgDensityChange::OtherMaterialId << true;
    QTest::newRow("screw no name")
        << int(DensityBallScrew) << "" << CDlgDensityChange::OtherMaterialId << true;
}

void CDensityDialogTest::OpensOnTargetMaterial()
{
    QFETCH(int, target);
    QFETCH(QString, name);
    QFETCH(int, radio);
    QFETCH(bool, editsEnabled);

    STargets targets;
    targets.Name(target) = name.toStdString();
    // 8800.5 is exact in a float, so the field's text can be compared as "8800.5".
    targets.Density(target) = 8800.5f;
    SOpenDialog open(targets, target);

    QVERIFY(open.Radio(radio)->isChecked());
    QCOMPARE(open.NameField()->isEnabled(), editsEnabled);
    QCOMPARE(open.DensityField()->isEnabled(), editsEnabled);
    QCOMPARE(open.NameField()->text(), name);
    QCOMPARE(open.DensityField()->text(), QStringLiteral("8800.5"));
}

// Steel stores 7870 and aluminium 2710. The cancel rows show that the click alone has already
// stored the values.
void CDensityDialogTest::FixedMaterialClickIsStoredAtOnce_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("density");
    QTest::addColumn<bool>("leaveWithOk");

    QTest::newRow("screw aluminium, cancel")
        << int(DensityBallScrew) << CDlgDensityChange::AluminiumId << "Aluminium" << 2710.0f
        << false;
    QTest::newRow("wheel 1 steel, cancel")
        << int(DensityWheel1) << CDlgDensityChange::SteelId << "Steel" << 7870.0f << false;
    QTest::newRow("wheel 2 aluminium, OK")
        << int(DensityWheel2) << CDlgDensityChange::AluminiumId << "Aluminium" << 2710.0f << true;
}

void CDensityDialogTest::FixedMaterialClickIsStoredAtOnce()
{
    QFETCH(int, target);
    QFETCH(int, radio);
    QFETCH(QString, name);
    QFETCH(float, density);
    QFETCH(bool, leaveWithOk);

    STargets targets;
    // Starting from Bronze at 8800 makes the click change both name and density visibly.
    targets.Name(target) = "Bronze";
    targets.Density(target) = 8800;
    SOpenDialog open(targets, target);

    open.Click(radio);
    QCOMPARE(QString::fromStdString(targets.Name(target)), name);
    QCOMPARE(targets.Density(target), density);
    QVERIFY(!open.NameField()->isEnabled());
    QCOMPARE(open.NameField()->text(), name);

    // Button 1 is OK and button 2 is Cancel. Either way the values stored by the click stay.
    open.Click(leaveWithOk ? 1 : 2);
    QCOMPARE(open.Dialog.result(), leaveWithOk ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(QString::fromStdString(targets.Name(target)), name);
    QCOMPARE(targets.Density(target), density);
    // The other stage's members are not the target.
    if (target != DensityWheel1)
        QCOMPARE(targets.Pulley.Wheel1Density, CPulleyParameter().Wheel1Density);
    if (target != DensityBallScrew)
        QCOMPARE(targets.Screw.DensityValue, CBallScrewParameter().DensityValue);
}

void CDensityDialogTest::OwnMaterial_data()
{
    QTest::addColumn<int>("leaveBy"); // 1 OK, 2 Cancel, 3 Escape, 4 Alt+Enter
    QTest::addColumn<QString>("name");
    QTest::addColumn<float>("density");

    QTest::newRow("OK") << 1 << "Messing" << 8500.0f;
    QTest::newRow("Alt+Enter") << 4 << "Messing" << 8500.0f;
    QTest::newRow("Cancel") << 2 << "Stahl" << 7870.0f;
    QTest::newRow("Escape") << 3 << "Stahl" << 7870.0f;
}

// Each way out closes the dialog. Only OK and Alt+Enter keep "Messing" and 8500, while Cancel and
// Escape leave "Stahl" and 7870.
void CDensityDialogTest::OwnMaterial()
{
    QFETCH(int, leaveBy);
    QFETCH(QString, name);
    QFETCH(float, density);

    STargets targets;
    targets.Screw.DensityName = "Stahl";
    targets.Screw.DensityValue = 7870;
    SOpenDialog open(targets, DensityBallScrew);

    open.Click(CDlgDensityChange::OtherMaterialId);
    QVERIFY(open.NameField()->isEnabled());
    QVERIFY(open.DensityField()->isEnabled());
    // Choosing the radio alone changes nothing.
    QCOMPARE(targets.Screw.DensityName, std::string("Stahl"));

    TypeInto(open.NameField(), QStringLiteral("Messing"), Qt::Key_unknown);
    TypeInto(open.DensityField(), QStringLiteral("8500"), Qt::Key_unknown);
    switch (leaveBy) {
    case 1:
        open.Click(1);
        break;
    case 2:
        open.Click(2);
        break;
    case 3:
        QTest::keyClick(open.DensityField(), Qt::Key_Escape);
        break;
    case 4:
        QTest::keyClick(open.DensityField(), Qt::Key_Return, Qt::AltModifier);
        break;
    }
    QVERIFY(!open.Dialog.isVisible());
    QCOMPARE(QString::fromStdString(targets.Screw.DensityName), name);
    QCOMPARE(targets.Screw.DensityValue, density);
}

// The typed name "Kunststoff" is not stored either, because a refused density keeps the whole
// entry out of the record.
void CDensityDialogTest::DensityThatIsNotANumber()
{
    STargets targets;
    targets.Pulley.Wheel2DensityName = "Bronze";
    targets.Pulley.Wheel2Density = 8800;
    SOpenDialog open(targets, DensityWheel2);

    TypeInto(open.NameField(), QStringLiteral("Kunststoff"), Qt::Key_unknown);
    TypeInto(open.DensityField(), QStringLiteral("12a"), Qt::Key_unknown);
    // Armed before the click, because the message box is modal and the click would otherwise not
    // return. The captured text is read after the box has closed.
    const auto message = CloseNextMessageBox();
    open.Click(1);
    QCOMPARE(*message, InvalidNumberText());
    QVERIFY(open.Dialog.isVisible());
    QCOMPARE(open.Dialog.focusWidget(), open.DensityField());
    // The offscreen platform does not hand activation back after the box.
    QApplication::setActiveWindow(&open.Dialog);
    QCOMPARE(targets.Pulley.Wheel2DensityName, std::string("Bronze"));
    QCOMPARE(targets.Pulley.Wheel2Density, 8800.0f);

    // Beyond a float, or below 0, is no density either.
    for (const char* refused : {"1e39", "-5", "1,200"}) {
        TypeInto(open.DensityField(), QString::fromLatin1(refused), Qt::Key_unknown);
        const auto again = CloseNextMessageBox();
        open.Click(1);
        QCOMPARE(*again, InvalidNumberText());
        QApplication::setActiveWindow(&open.Dialog);
        QCOMPARE(targets.Pulley.Wheel2Density, 8800.0f);
    }

    // Corrected, the entry goes through; blanks around the number are fine.
    TypeInto(open.DensityField(), QStringLiteral(" 1200.5 "), Qt::Key_unknown);
    open.Click(1);
    QVERIFY(!open.Dialog.isVisible());
    QCOMPARE(targets.Pulley.Wheel2DensityName, std::string("Kunststoff"));
    QCOMPARE(targets.Pulley.Wheel2Density, 1200.5f);
}

// The name goes into the project file, which holds Latin-1 only: what it
// cannot hold is refused where it is pasted, never stored as a substitute.
void CDensityDialogTest::NameKeepsToWhatAFileHolds()
{
    STargets targets;
    targets.Screw.DensityName = "Bronze";
    targets.Screw.DensityValue = 8800;
    SOpenDialog open(targets, DensityBallScrew);
    open.Click(CDlgDensityChange::OtherMaterialId);

    TypeInto(open.NameField(), QStringLiteral("Messing"), Qt::Key_unknown);
    // "ä" is Latin-1 and is pasted. The second paste carries a dash beyond Latin-1 and is dropped
    // whole, so its " 60 %" does not arrive either. The stored name is the Latin-1 byte 0xE4.
    QApplication::clipboard()->setText(QString::fromUtf8(" ä"));
    QTest::keySequence(open.NameField(), QKeySequence::Paste);
    QApplication::clipboard()->setText(QString::fromUtf8(" – 60 %"));
    QTest::keySequence(open.NameField(), QKeySequence::Paste);
    QCOMPARE(open.NameField()->text(), QString::fromUtf8("Messing ä"));
    QCOMPARE(open.NameField()->property("torvanaRefusedText").toString(),
             BeyondLatin1Message(QString::fromUtf8("–")));
    TypeInto(open.DensityField(), QStringLiteral("8500"), Qt::Key_unknown);
    open.Click(1);
    QVERIFY(!open.Dialog.isVisible());
    QCOMPARE(targets.Screw.DensityName, std::string("Messing \xE4"));
}

// Return in the name field, Return on the focused OK button and Enter on a radio all leave the
// dialog open and the name as it was.
void CDensityDialogTest::EnterDoesNotClose()
{
    STargets targets;
    targets.Screw.DensityName = "Bronze";
    SOpenDialog open(targets, DensityBallScrew);

    TypeInto(open.NameField(), QStringLiteral("Messing"));
    QVERIFY(open.Dialog.isVisible());
    // Not even on the OK button, although it is the default button.
    auto* ok = open.Control<QPushButton>(1);
    ok->setFocus(Qt::OtherFocusReason);
    // The focus change arrives as an event, so the test waits for it rather than checking at once.
    QTRY_VERIFY(ok->hasFocus());
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(open.Radio(CDlgDensityChange::OtherMaterialId), Qt::Key_Enter);
    QVERIFY(open.Dialog.isVisible());
    QCOMPARE(targets.Screw.DensityName, std::string("Bronze"));
}

void CDensityDialogTest::MaterialNameOfAnotherLanguage()
{
    // Under a language whose aluminium is not called "Aluminium", the stored
    // name reads as another material: that radio is shown, while the click
    // has left the fields disabled.
    IStringManager::Instance()->SetCurrentLanguage("Odd");
    STargets targets;
    targets.Pulley.Wheel1DensityName = "Bronze";
    SOpenDialog open(targets, DensityWheel1);

    open.Click(CDlgDensityChange::AluminiumId);
    // The click stores this language's name for aluminium and the fixed density. Because that name
    // is not "Aluminium", the dialog reads it back as an own material.
    QCOMPARE(targets.Pulley.Wheel1DensityName, std::string("Odd Aluminium"));
    QCOMPARE(targets.Pulley.Wheel1Density, 2710.0f);
    QVERIFY(open.Radio(CDlgDensityChange::OtherMaterialId)->isChecked());
    QVERIFY(!open.NameField()->isEnabled());
    QVERIFY(!open.DensityField()->isEnabled());
    QCOMPARE(open.Dialog.GetMaterial(), int(CDlgDensityChange::MaterialOther));
}

// The dialog's captions come from the English test language. The name field keeps the stored name,
// not a caption.
void CDensityDialogTest::Texts()
{
    STargets targets;
    targets.Screw.DensityName = "Stahl";
    SOpenDialog open(targets, DensityBallScrew);

    QCOMPARE(open.Dialog.windowTitle(), QStringLiteral("Change density"));
    QCOMPARE(open.Radio(CDlgDensityChange::SteelId)->text(), QStringLiteral("&Steel"));
    QCOMPARE(open.Control<QLabel>(IDC_MATERIAL_DENSITY_UNIT)->text(), QStringLiteral("kg / m3"));
    QCOMPARE(open.Control<QPushButton>(2)->text(), QStringLiteral("Cancel"));
    QCOMPARE(open.Control<QPushButton>(1)->text(), QStringLiteral("OK"));
    // The name is data, never replaced by a caption.
    QCOMPARE(open.NameField()->text(), QStringLiteral("Stahl"));
    QCOMPARE(open.NameField()->toolTip(), QStringLiteral("Tip 1351"));
    QCOMPARE(open.Radio(CDlgDensityChange::OtherMaterialId)->toolTip(), QStringLiteral("Tip 1349"));

    // The screenshot is taken with the own material chosen, so the enabled fields show in it.
    // Neither the directory nor the save result is checked.
    const QString dir = QDir::temp().filePath(QStringLiteral("torvana-dialogs"));
    QDir().mkpath(dir);
    open.Click(CDlgDensityChange::OtherMaterialId);
    open.Dialog.grab().save(dir + QStringLiteral("/density-161.png"));
}

// Runs with a QApplication, because the dialogs are widgets.
QTEST_MAIN(CDensityDialogTest)
#include "DensityDialogTest.moc"
