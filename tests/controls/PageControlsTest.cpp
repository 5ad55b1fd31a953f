/*
 * Tests two page controls. CExTabCtrl selects a tab, shows that tab's page, hides the previously
 * current page and reports the change through currentChanged. CStaticTransparentBitmap draws a
 * picture centred in its area, with pixels of one key colour replaced by the parent's background
 * or the button face. SPagedWindow provides a window with a tab bar and three hidden pages; AddAll
 * attaches them and Shown reports which pages are visible. Free functions ComposeTransparent and
 * PicturePlacement are checked directly on small images built by Placeholder.
 */
#include "controls/ExTabCtrl.h"
#include "controls/StaticTransparentBitmap.h"

#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Veltrano::Torvana;

namespace {

// Magenta is the key colour used by default in these tests. Red marks a parent whose background
// has been coloured.
const QRgb Magenta = qRgb(255, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Blue = qRgb(0, 0, 200);
const QRgb Red = qRgb(200, 0, 0);

// A window with the tab control and three pages beside it, which is how the
// main window holds its mechanism pages.
struct SPagedWindow
{
    SPagedWindow()
    {
        Tabs = new CExTabCtrl(&Window);
        // The window creates its pages hidden.
        for (auto*& page : Pages) {
            // Pages start hidden, so any page that Shown reports was shown by the tab control or
            // by the test itself.
            page = new QWidget(&Window);
            page->hide();
        }
    }

    QString Shown() const
    {
        // Returns the indices of pages not explicitly hidden, in ascending order; pages 1 and 2
        // visible give "12". isHidden reads each page's own flag, so this works even though Window
        // is never shown.
        QString shown;
        for (int i = 0; i < 3; ++i)
            if (!Pages[i]->isHidden())
                shown += QString::number(i);
        return shown;
    }

    // The first AddTab makes tab 0 current and shows page 0, so tests that call this start from
    // "0".
    void AddAll()
    {
        Tabs->AddTab(QStringLiteral("Conveyor belt"), Pages[0]);
        Tabs->AddTab(QStringLiteral("Rack and pinion"), Pages[1]);
        Tabs->AddTab(QStringLiteral("Ball screw"), Pages[2]);
    }

    // Window owns the tab control and the pages as children, so they are deleted together with it.
    QWidget Window;
    CExTabCtrl* Tabs = nullptr;
    QWidget* Pages[3] = {};
};

// A 20 x 10 placeholder picture: blue, with the corner pixel and one inner
// pixel in the given colours.
QImage Placeholder(QRgb corner, QRgb inner = Magenta)
{
    // RGB32 has no alpha channel, so transparency can come only from the key colour. The image is
    // blue except at (0,0) and (5,5).
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Blue);
    image.setPixel(0, 0, corner);
    image.setPixel(5, 5, inner);
    return image;
}

} // namespace

class CPageControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void FirstTabShowsItsPageAtOnce();
    void Selection_data();
    void Selection();
    void WindowHearsSelectionAfterPageSwitched();
    void TabsTakeTheirHeightInALayout();
    void Picture_data();
    void Picture();
    void TransparencyIsExactColourMatch();
    void PlacementCentresSmallerAndCutsLarger_data();
    void PlacementCentresSmallerAndCutsLarger();
    void MissingResourceLeavesPlainLabel();
};

// The current page is -1 before any tab exists. The first AddTab selects and shows its page, and
// later tabs leave their pages hidden.
void CPageControlsTest::FirstTabShowsItsPageAtOnce()
{
    SPagedWindow window;
    QCOMPARE(window.Tabs->GetCurrentPage(), -1);
    window.Tabs->AddTab(QStringLiteral("Conveyor belt"), window.Pages[0]);
    QCOMPARE(window.Shown(), QStringLiteral("0"));
    QCOMPARE(window.Tabs->GetCurrentPage(), 0);
    window.Tabs->AddTab(QStringLiteral("Rack and pinion"), window.Pages[1]);
    window.Tabs->AddTab(QStringLiteral("Ball screw"), window.Pages[2]);
    QCOMPARE(window.Shown(), QStringLiteral("0"));
}

// Selections in turn, then which pages are shown. A page that someone else
// showed in between (page 1 here) keeps its state unless its tab is involved.
void CPageControlsTest::Selection_data()
{
    QTest::addColumn<QList<int>>("selections");
    QTest::addColumn<bool>("showPage1Meanwhile");
    QTest::addColumn<QString>("shown");

    // In "0 to 2, page 1 untouched" page 0 is hidden and page 2 shown while page 1 stays visible,
    // giving "12". Selecting the already current tab 0 hides nothing, giving "01".
    QTest::newRow("0 to 2") << QList<int>{2} << false << "2";
    QTest::newRow("0 to 2, page 1 untouched") << QList<int>{2} << true << "12";
    QTest::newRow("same tab again changes nothing") << QList<int>{0} << true << "01";
    QTest::newRow("2 to 1") << QList<int>{2, 1} << false << "1";
    QTest::newRow("back and forth") << QList<int>{1, 2, 0} << false << "0";
}

void CPageControlsTest::Selection()
{
    QFETCH(QList<int>, selections);
    QFETCH(bool, showPage1Meanwhile);
    QFETCH(QString, shown);

    SPagedWindow window;
    window.AddAll();
    if (showPage1Meanwhile)
        window.Pages[1]->show();
    for (int index : selections) {
        window.Tabs->setCurrentIndex(index);
        // The window calls it again after selecting a tab itself: no effect.
        window.Tabs->ShowCurrentPage();
    }
    QCOMPARE(window.Shown(), shown);
    // The current page follows the last selection in each row.
    QCOMPARE(window.Tabs->GetCurrentPage(), selections.last());
}

void CPageControlsTest::WindowHearsSelectionAfterPageSwitched()
{
    SPagedWindow window;
    window.AddAll();
    QString shownWhenNotified;
    // At the moment currentChanged fires, page 1 must already be visible and page 0 hidden, so
    // listeners see the finished switch.
    QObject::connect(window.Tabs, &QTabBar::currentChanged,
                     [&](int) { shownWhenNotified = window.Shown(); });
    window.Tabs->setCurrentIndex(1);
    QCOMPARE(shownWhenNotified, QStringLiteral("1"));
}

// The main window's layout asks for the sizes of its controls before the tabs
// exist; the bar must still get the height of its tabs when it is shown.
void CPageControlsTest::TabsTakeTheirHeightInALayout()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new CExTabCtrl(&window);
    layout->addWidget(tabs);
    layout->addStretch(1);
    QWidget page(&window);
    page.hide();
    // The size hint is requested while the bar has no tabs. The checks below then require the
    // shown bar to take the height of the tab added afterwards.
    static_cast<void>(window.sizeHint());
    tabs->AddTab(QStringLiteral("Conveyor belt"), &page);
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Requiring a positive height rules out the case where the height and the size hint are both
    // zero.
    QVERIFY(tabs->height() > 0);
    QCOMPARE(tabs->height(), tabs->sizeHint().height());
}

// Corner colour and parent background decide the margin around the picture;
// transparent pixels inside show the background too.
void CPageControlsTest::Picture_data()
{
    QTest::addColumn<QRgb>("corner");
    QTest::addColumn<bool>("parentColoured");
    QTest::addColumn<QRgb>("margin");
    QTest::addColumn<QRgb>("transparentShows");

    // The button face from the default palette is the background when the parent keeps its own
    // colour.
    const QRgb buttonFace = QPalette().color(QPalette::Button).rgb();
    // A key-coloured corner gives a margin and a corner that show the background. A white corner
    // is ordinary, so it fills the margin itself, while the magenta inner pixel still shows the
    // background.
    QTest::newRow("magenta corner, parent colour") << Magenta << true << Red << Red;
    QTest::newRow("magenta corner, button face") << Magenta << false << buttonFace << buttonFace;
    QTest::newRow("white corner, parent colour") << White << true << White << Red;
    QTest::newRow("white corner, button face") << White << false << White << buttonFace;
}

void CPageControlsTest::Picture()
{
    QFETCH(QRgb, corner);
    QFETCH(bool, parentColoured);
    QFETCH(QRgb, margin);
    QFETCH(QRgb, transparentShows);

    QWidget parent;
    if (parentColoured) {
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, QColor(Red));
        parent.setPalette(palette);
    }
    auto* picture = new CStaticTransparentBitmap(&parent);
    picture->LoadPicture(Placeholder(corner));
    // The odd sizes leave an odd amount of spare room, which exercises rounding when the picture
    // is centred.
    picture->resize(41, 31);

    const QImage shown = picture->Render();
    QCOMPARE(shown.size(), QSize(41, 31));
    // (41 - 20) / 2 = 10 and (31 - 10) / 2 = 10.
    const QPoint origin(10, 10);
    QCOMPARE(shown.pixel(0, 0), margin);
    QCOMPARE(shown.pixel(40, 30), margin);
    QCOMPARE(shown.pixel(origin), corner == Magenta ? transparentShows : corner);
    QCOMPARE(shown.pixel(origin + QPoint(5, 5)), transparentShows);
    // (19, 9) is the picture's last pixel and stays blue; one step right, at (20, 9), is margin.
    QCOMPARE(shown.pixel(origin + QPoint(19, 9)), Blue);
    QCOMPARE(shown.pixel(origin + QPoint(20, 9)), margin);

    // A paint shows the same thing.
    QCOMPARE(picture->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
}

void CPageControlsTest::TransparencyIsExactColourMatch()
{
    // Only exact matches with the key are replaced: (254,0,255) and (255,1,255) each differ from
    // magenta by one channel and come through unchanged.
    const QImage composed = ComposeTransparent(Placeholder(qRgb(254, 0, 255), qRgb(255, 1, 255)),
                                               Magenta, QSize(20, 10), QBrush(Qt::green));
    QCOMPARE(composed.pixel(0, 0), qRgb(254, 0, 255));
    QCOMPARE(composed.pixel(5, 5), qRgb(255, 1, 255));

    // Another transparent colour: magenta is then an ordinary colour.
    const QImage blueKeyed =
        ComposeTransparent(Placeholder(Magenta), Blue, QSize(20, 10), QBrush(Qt::green));
    // With blue as the key, the blue body turns green at (10,2) and the magenta corner is kept.
    QCOMPARE(blueKeyed.pixel(0, 0), Magenta);
    QCOMPARE(blueKeyed.pixel(10, 2), QColor(Qt::green).rgb());
}

void CPageControlsTest::PlacementCentresSmallerAndCutsLarger_data()
{
    QTest::addColumn<QSize>("bitmap");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("placed");

    // Spare room is halved and truncated: (41-20)/2 = 10 and (31-10)/2 = 10. A 50-wide picture in
    // a 40-wide control starts at x 0 and is cut to width 40, while its height of 10 is centred in
    // 30 at y 10.
    QTest::newRow("smaller, odd margin") << QSize(20, 10) << QSize(41, 31) << QRect(10, 10, 20, 10);
    QTest::newRow("same size") << QSize(20, 10) << QSize(20, 10) << QRect(0, 0, 20, 10);
    QTest::newRow("wider than control") << QSize(50, 10) << QSize(40, 30) << QRect(0, 10, 40, 10);
}

void CPageControlsTest::PlacementCentresSmallerAndCutsLarger()
{
    QFETCH(QSize, bitmap);
    QFETCH(QSize, client);
    QFETCH(QRect, placed);
    QCOMPARE(PicturePlacement(bitmap, client), placed);
}

void CPageControlsTest::MissingResourceLeavesPlainLabel()
{
    CStaticTransparentBitmap picture;
    picture.setText(QStringLiteral("no picture"));
    // A failed load returns false and leaves the picture null, but it still records the
    // transparent colour, and the label can still paint its text.
    QVERIFY(!picture.LoadPicture(99999, Blue));
    QVERIFY(picture.GetPicture().isNull());
    QCOMPARE(picture.GetTransparentColour(), Blue);
    picture.resize(80, 20);
    QVERIFY(!picture.grab().isNull());
}

QTEST_MAIN(CPageControlsTest)
#include "PageControlsTest.moc"
