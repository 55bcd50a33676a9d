/*
 * Qt Test cases for MZWidget, a panel that on its first resize with a size records each child
 * widget's geometry as ratios of the panel size, in a RadioUSerData attached to the child. On
 * later resizes it places children from those ratios rather than from their current geometry, so
 * moves made by the program are undone unless registerChildren records them again. The cases cover
 * rounding, children added later, nested panels, zero-size panels, the non-proportional mode,
 * ratioRect, stylesheet painting, and MZCombinationWidget, which adopts widgets passed to
 * addWidget. showAt brings a panel up at a given size, and that counts as its first resize.
 */
#include "mzwidget.h"

#include "widgettesthelpers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestMZWidget : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void ratioRectRoundsEachEdgeByItself_data();
    void ratioRectRoundsEachEdgeByItself();
    void scalingDownAndUpReturnsToTheRecord();
    void childAddedLaterIsRecordedAtTheNextResize();
    void nonWidgetChildrenAreLeftAlone();
    void nestedPanelsReplaceTheirOwnChildren();
    void registerChildrenKeepsWhatTheProgramMoved();
    void programMovesAreUndoneWithoutRegistering();
    void zeroSizeParentRecordsNothing();
    void notProportionalLeavesChildren();
    void recordOfTheWidgetItself();
    void styleSheetBackgroundIsPainted_data();
    void styleSheetBackgroundIsPainted();
    void combinationWidgetAdoptsChildren();
};

void TestMZWidget::placement_data()
{
    QTest::addColumn<QSize>("designSize");
    QTest::addColumn<QRect>("child");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QVector<double>>("ratios");

    QTest::newRow("scaled by 1.5") << QSize(1000, 500) << QRect(100, 50, 200, 30) << QSize(1500, 750)
                                   << QRect(150, 75, 300, 45) << QVector<double>{0.1, 0.1, 0.2, 0.06};
    QTest::newRow("halved") << QSize(1000, 500) << QRect(100, 50, 200, 30) << QSize(500, 250)
                            << QRect(50, 25, 100, 15) << QVector<double>{0.1, 0.1, 0.2, 0.06};
    QTest::newRow("width only") << QSize(400, 200) << QRect(40, 20, 80, 40) << QSize(800, 200)
                                << QRect(80, 20, 160, 40) << QVector<double>{0.1, 0.1, 0.2, 0.2};
    // 35 x 0.5 = 17.5 rounds up; 13 x 1.5 = 19.5 rounds up too.
    QTest::newRow("halves round up") << QSize(100, 100) << QRect(50, 50, 10, 10) << QSize(35, 35)
                                     << QRect(18, 18, 4, 4) << QVector<double>{0.5, 0.5, 0.1, 0.1};
    // -40 + 0.5 truncates towards zero: a child above the top edge lands at -39.
    QTest::newRow("outside the parent") << QSize(200, 100) << QRect(250, -20, 40, 10) << QSize(400, 200)
                                        << QRect(500, -39, 80, 20) << QVector<double>{1.25, -0.2, 0.2, 0.1};
}

void TestMZWidget::placement()
{
    QFETCH(QSize, designSize);
    QFETCH(QRect, child);
    QFETCH(QSize, newSize);
    QFETCH(QRect, expected);
    QFETCH(QVector<double>, ratios);

    MZWidget parent;
    QWidget c(&parent);
    c.setGeometry(child);
    showAt(parent, designSize);

    // The first resize records and does not move.
    QCOMPARE(c.geometry(), child);
    // of returns the record attached to a widget, or null when there is none.
    const RadioUSerData *r = RadioUSerData::of(&c);
    QVERIFY(r);
    QCOMPARE(r->xRatio, ratios[0]);
    QCOMPARE(r->yRatio, ratios[1]);
    QCOMPARE(r->widthRatio, ratios[2]);
    QCOMPARE(r->heightRatio, ratios[3]);
    // The design size is the child's size when it was recorded.
    QCOMPARE(r->designWidth, child.width());
    QCOMPARE(r->designHeight, child.height());

    parent.resize(newSize);
    QCOMPARE(c.geometry(), expected);
}

void TestMZWidget::ratioRectRoundsEachEdgeByItself_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<double>>("ratios");
    QTest::addColumn<QRect>("expected");

    // 3 x 0.5 = 1.5 rounds to 2 for each edge.
    QTest::newRow("n.5 rounds up") << QSize(3, 3) << QVector<double>{0.5, 0.5, 0.5, 0.5} << QRect(2, 2, 2, 2);
    // 1.4, 2.4, 3.3 and 4.4 round down to 1, 2, 3 and 4.
    QTest::newRow("below .5 rounds down") << QSize(10, 10) << QVector<double>{0.14, 0.24, 0.33, 0.44}
                                          << QRect(1, 2, 3, 4);
    // Left 0.5 and width 1.5 round to 1 and 2: the right edge (2) is not
    // where rounding 0.5 + 1.5 = 2.0 would put it (1), so neighbours can overlap.
    QTest::newRow("right edge not rounded") << QSize(1, 1) << QVector<double>{0.5, 0.0, 1.5, 1.0}
                                            << QRect(1, 0, 2, 1);
    // Any ratio of a zero size is 0.
    QTest::newRow("zero size") << QSize(0, 0) << QVector<double>{0.5, 0.5, 0.5, 0.5} << QRect(0, 0, 0, 0);
}

void TestMZWidget::ratioRectRoundsEachEdgeByItself()
{
    QFETCH(QSize, size);
    QFETCH(QVector<double>, ratios);
    QFETCH(QRect, expected);

    MZWidget w;
    // Not proportional, so ratioRect is measured against the widget's own size with no children
    // involved.
    w.setProportional(false);
    w.resize(size);
    QCOMPARE(w.ratioRect(ratios[0], ratios[1], ratios[2], ratios[3]), expected);
}

void TestMZWidget::scalingDownAndUpReturnsToTheRecord()
{
    MZWidget parent;
    QWidget a(&parent), b(&parent);
    a.setGeometry(13, 7, 101, 33);
    b.setGeometry(114, 7, 99, 33);
    showAt(parent, QSize(997, 503));

    // Placement always starts from the record, so rounding at tiny sizes such as 17 x 9 does not
    // build up.
    for (const QSize s : {QSize(331, 167), QSize(17, 9), QSize(1999, 1001), QSize(640, 480)})
        parent.resize(s);
    parent.resize(997, 503);
    QCOMPARE(a.geometry(), QRect(13, 7, 101, 33));
    QCOMPARE(b.geometry(), QRect(114, 7, 99, 33));
}

void TestMZWidget::childAddedLaterIsRecordedAtTheNextResize()
{
    MZWidget parent;
    showAt(parent, QSize(100, 100));

    QWidget late(&parent);
    late.setGeometry(10, 20, 30, 40);
    // Added after the first resize, so it has no record yet.
    QVERIFY(!RadioUSerData::of(&late));

    parent.resize(200, 200); // records, relative to 200 x 200, without moving
    QCOMPARE(late.geometry(), QRect(10, 20, 30, 40));
    QVERIFY(RadioUSerData::of(&late));

    // Ratios 10/200, 20/200, 30/200 and 40/200, doubled to 400 x 400.
    parent.resize(400, 400);
    QCOMPARE(late.geometry(), QRect(20, 40, 60, 80));
}

void TestMZWidget::nonWidgetChildrenAreLeftAlone()
{
    MZWidget parent;
    auto *timer = new QTimer(&parent);
    auto *group = new QButtonGroup(&parent);
    QWidget hidden(&parent);
    hidden.setGeometry(10, 10, 10, 10);
    hidden.hide();
    showAt(parent, QSize(100, 100));
    parent.resize(200, 200);

    // A QTimer and a QButtonGroup are not widgets, so they get no record and keep their parent.
    QVERIFY(!RadioUSerData::of(timer));
    QVERIFY(!RadioUSerData::of(group));
    QCOMPARE(timer->parent(), &parent);
    // Hidden widgets are placed like the others.
    QCOMPARE(hidden.geometry(), QRect(20, 20, 20, 20));
}

void TestMZWidget::nestedPanelsReplaceTheirOwnChildren()
{
    MZWidget outer;
    auto *inner = new MZWidget(&outer);
    inner->setGeometry(100, 100, 200, 100);
    QWidget leaf(inner);
    leaf.setGeometry(20, 10, 40, 20);
    showAt(outer, QSize(1000, 500));

    // inner is scaled by outer, and leaf by inner: 20/200 x 400 = 40.
    outer.resize(2000, 1000);
    QCOMPARE(inner->geometry(), QRect(200, 200, 400, 200));
    QCOMPARE(leaf.geometry(), QRect(40, 20, 80, 40));
    // The inner panel's own record tells it the size its parent first gave it.
    const RadioUSerData *r = RadioUSerData::of(inner);
    QVERIFY(r);
    QCOMPARE(r->designWidth, 200);
    QCOMPARE(r->designHeight, 100);
}

void TestMZWidget::registerChildrenKeepsWhatTheProgramMoved()
{
    MZWidget outer;
    auto *inner = new MZWidget(&outer);
    inner->setGeometry(0, 0, 100, 100);
    QWidget ball(inner);
    ball.setGeometry(10, 10, 10, 10);
    showAt(outer, QSize(100, 100));

    ball.move(50, 60);
    // Re-records children at their current place, including those of the nested panel.
    outer.registerChildren(); // reaches into the inner panel
    outer.resize(200, 200);
    // Recorded at 50/100 and 60/100 of the 100 x 100 inner panel, then doubled with it.
    QCOMPARE(ball.geometry(), QRect(100, 120, 20, 20));
    QCOMPARE(RadioUSerData::of(&ball)->designWidth, 10);
}

void TestMZWidget::programMovesAreUndoneWithoutRegistering()
{
    MZWidget parent;
    QWidget c(&parent);
    c.setGeometry(10, 10, 10, 10);
    showAt(parent, QSize(100, 100));

    c.move(70, 70);
    // The move was never recorded, so the resize puts c back at 0.1 of 200.
    parent.resize(200, 200);
    QCOMPARE(c.geometry(), QRect(20, 20, 20, 20));
}

void TestMZWidget::zeroSizeParentRecordsNothing()
{
    QWidget host;
    auto *parent = new MZWidget(&host);
    parent->setGeometry(0, 0, 0, 0);
    QWidget c(parent);
    c.setGeometry(10, 20, 30, 40);
    // parent stays 0 x 0 inside the shown host.
    showAt(host, QSize(300, 300));

    // No size to measure against: the child stays as it is, unrecorded.
    QCOMPARE(c.geometry(), QRect(10, 20, 30, 40));
    QVERIFY(!RadioUSerData::of(&c));
    parent->registerChildren();
    QVERIFY(!RadioUSerData::of(&c));

    // The first non-zero size records: 10/100 = 0.1 and 40/200 = 0.2.
    parent->resize(100, 200);
    const RadioUSerData *r = RadioUSerData::of(&c);
    QVERIFY(r);
    QCOMPARE(r->xRatio, 0.1);
    QCOMPARE(r->heightRatio, 0.2);

    // Shrinking to nothing and back keeps the record intact.
    parent->resize(0, 0);
    QCOMPARE(c.geometry().size(), QSize(0, 0));
    // A zero width gives nothing to measure against, so the record is kept rather than replaced.
    parent->resize(0, 50);
    parent->resize(200, 400);
    // From the old record: 0.1 x 200, 0.1 x 400, 0.15 x 400, 0.2 x 400.
    QCOMPARE(c.geometry(), QRect(20, 40, 60, 80));
    QCOMPARE(RadioUSerData::of(&c)->designWidth, 30);
}

void TestMZWidget::notProportionalLeavesChildren()
{
    MZWidget parent;
    parent.setProportional(false);
    QWidget c(&parent);
    c.setGeometry(10, 10, 10, 10);
    showAt(parent, QSize(100, 100));
    // A non-proportional panel neither moves nor records its children.
    parent.resize(300, 300);
    QCOMPARE(c.geometry(), QRect(10, 10, 10, 10));
    QVERIFY(!RadioUSerData::of(&c));
}

void TestMZWidget::recordOfTheWidgetItself()
{
    // A window with no MZWidget parent records its own design size.
    auto w = std::make_unique<QWidget>();
    QVERIFY(!RadioUSerData::of(w.get()));
    // attach creates a record when there is none, with a design size of -1 by -1.
    RadioUSerData *r = RadioUSerData::attach(w.get());
    QVERIFY(r);
    QCOMPARE(r->designWidth, -1);
    QCOMPARE(r->designHeight, -1);
    r->designHeight = 700;
    // A second attach returns the same record, with the value written to it.
    QCOMPARE(RadioUSerData::attach(w.get()), r);
    QCOMPARE(RadioUSerData::of(w.get())->designHeight, 700);
    QVERIFY(!RadioUSerData::of(nullptr));
}

void TestMZWidget::styleSheetBackgroundIsPainted_data()
{
    QTest::addColumn<bool>("combination");
    QTest::newRow("MZWidget") << false;
    QTest::newRow("MZCombinationWidget") << true;
}

void TestMZWidget::styleSheetBackgroundIsPainted()
{
    QFETCH(bool, combination);
    std::unique_ptr<MZWidget> w(combination ? new MZCombinationWidget : new MZWidget);
    w->setStyleSheet(QStringLiteral("background-color: rgb(200, 10, 30);"));
    w->resize(40, 30);
    // grab renders the widget to a pixmap; its centre must show the stylesheet colour for both
    // classes.
    const QImage image = w->grab().toImage();
    QCOMPARE(image.pixelColor(20, 15), QColor(200, 10, 30));
}

void TestMZWidget::combinationWidgetAdoptsChildren()
{
    MZCombinationWidget panel;
    auto *a = new QLabel;
    auto *b = new QLabel;
    panel.addWidget(a);
    panel.addWidget(b);
    // Null is ignored: the adopted list holds a and b only, in the order they were added.
    panel.addWidget(nullptr);
    QCOMPARE(a->parentWidget(), &panel);
    QCOMPARE(panel.adoptedWidgets(), (QList<QWidget *>{a, b}));

    a->setGeometry(10, 0, 20, 10);
    showAt(panel, QSize(100, 50));
    QVERIFY(a->isVisible());
    // The adopted child scales like any other: 10/100 x 200 = 20, 20/100 x 200 = 40, 10/50 x 100 =
    // 20.
    panel.resize(200, 100);
    QCOMPARE(a->geometry(), QRect(20, 0, 40, 20));
}

QTEST_MAIN(TestMZWidget)
#include "tst_mzwidget.moc"
