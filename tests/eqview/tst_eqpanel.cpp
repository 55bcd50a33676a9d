#include "../widgets/exactfloat.h"
#include "coordinateserial.h"
#include "eqpanel.h"
#include "eqpanelsupport.h"
#include "graphicseqpoint.h"
#include "mzball.h"
#include "mzstatevalue.h"
#include "mztwowayregulator.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The EQ page's graph, shown at 1200 x 404, channel 1 current.
struct Page
{
    Page()
    {
        panel.resize(1200, 404);
        eqpage::build(panel, mirrors);
        panel.show();
        ok = QTest::qWaitForWindowExposed(&panel);
        paint();
    }

    // One repaint: places the point widgets (and a bound regulator beside its band).
    void paint()
    {
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&image);
    }

    GraphicsEQPoint *shared(int k) const { return panel.point(0, k); }

    QPoint pixelOf(float frequency, float gain) const
    {
        return QPoint(int(panel.xAxis.toPixel(frequency)), int(panel.yAxis.toPixel(gain)));
    }

    // A mouse gesture on a widget of the panel, with the cursor given in panel
    // coordinates: the events go to the widget under the press, wherever it
    // has moved since, as the window system's mouse grab does.
    void press(QWidget *w, const QPoint &at) { mouse::press(w, at - w->pos()); }
    // Without a repaint between moves, as when the mouse sends moves faster
    // than the view paints.
    void move(QWidget *w, const QPoint &at, bool repaint = true)
    {
        mouse::move(w, at - w->pos());
        if (repaint)
            paint();
    }
    void release(QWidget *w, const QPoint &at) { mouse::release(w, at - w->pos()); }

    // A click on a point's centre, so that the next drag has a band to leave the regulator on.
    void pressAndRelease(GraphicsEQPoint *p)
    {
        const QPoint at = p->pixelPos().toPoint();
        press(p, at);
        release(p, at);
    }

    // Band 2 moved to 150 Hz, where no other band's widget lies, with the given
    // Q and gain; pressed, so that the Q regulator is bound to it and placed.
    GraphicsEQPoint *regulatedBand(float q, float gain = 0.0f, bool locked = false)
    {
        GraphicsEQPoint *band = shared(1);
        band->state(0)->mSetValue(eqpage::band(150, gain, q));
        band->setFrequencyLocked(locked);
        paint();
        pressAndRelease(band);
        paint();
        return band;
    }

    EQPanel panel;
    MZWSSList mirrors;
    bool ok = false;
};

QPoint centreOf(const QWidget *w)
{
    return w->geometry().topLeft() + QPoint(w->width() / 2, w->height() / 2);
}

} // namespace

class TestEQPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void dragMovesPointWithinLimits_data();
    void dragMovesPointWithinLimits();
    void pressOnEmptySpaceGrabsNothing();
    void regulatorStandsBesideItsBand_data();
    void regulatorStandsBesideItsBand();
    void handleDragSetsQ_data();
    void handleDragSetsQ();
    void handleClickLowersQ_data();
    void handleClickLowersQ();
    void bindingTheRegulatorKeepsTheBandsQ_data();
    void bindingTheRegulatorKeepsTheBandsQ();
    void oneBandSelectedAtATime();
    void resizeScalesMarginsAndKeepsFrequencies();
};

void TestEQPanel::initTestCase()
{
    kvRegisterValueTypes();
}

void TestEQPanel::dragMovesPointWithinLimits_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<QRectF>("limits");       // replaces the point's limits when valid
    QTest::addColumn<QPointF>("target");      // frequency and gain the cursor is taken to
    QTest::addColumn<QPoint>("beyond");       // further pixels past that
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("gain");
    QTest::addColumn<double>("tolerance");    // relative, for the frequency; 0 for exact

    const QRectF keep;
    QTest::newRow("band to 1 kHz, +6 dB") << 0 << keep << QPointF(1000, 6) << QPoint() << 1000.0f << 6.0f << 0.01;
    QTest::newRow("band up past the gain axis")
        << 0 << keep << QPointF(1000, 12) << QPoint(0, -150) << 1000.0f << 12.0f << 0.01;
    QTest::newRow("band down past the gain axis, not to its own -24 dB")
        << 0 << keep << QPointF(1000, -12) << QPoint(0, 150) << 1000.0f << -12.0f << 0.01;
    QTest::newRow("band left past the frequency axis")
        << 0 << keep << QPointF(20, 0) << QPoint(-200, 0) << 19.7f << 0.0f << 0.0;
    QTest::newRow("band right past the frequency axis")
        << 0 << keep << QPointF(21000, 0) << QPoint(200, 0) << 20600.0f << 0.0f << 0.0;
    QTest::newRow("high pass to 80 Hz, its gain pinned")
        << eqpage::kHighPass << keep << QPointF(80, 6) << QPoint() << 80.0f << 0.0f << 0.01;
    QTest::newRow("high pass stops below the low pass")
        << eqpage::kHighPass << QRectF(19.6, 0, 5000 - 19.6, 0) << QPointF(10000, 0) << QPoint() << 5000.0f << 0.0f
        << 0.0;
    QTest::newRow("low pass to 8 kHz") << eqpage::kLowPass << keep << QPointF(8000, -6) << QPoint() << 8000.0f
                                       << 0.0f << 0.01;
    QTest::newRow("low pass stops above the high pass")
        << eqpage::kLowPass << QRectF(1000, 0, 20600 - 1000, 0) << QPointF(200, 0) << QPoint() << 1000.0f << 0.0f
        << 0.0;
}

void TestEQPanel::dragMovesPointWithinLimits()
{
    QFETCH(int, point);
    QFETCH(QRectF, limits);
    QFETCH(QPointF, target);
    QFETCH(QPoint, beyond);
    QFETCH(float, frequency);
    QFETCH(float, gain);
    QFETCH(double, tolerance);
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *previousBand = page.shared(2);
    page.pressAndRelease(previousBand);
    QCOMPARE(page.panel.regulator()->point(), previousBand);

    GraphicsEQPoint *p = page.shared(point);
    if (!limits.isNull())
        p->limits = limits;
    const bool isBand = p->pointKind() == EQPointKind_Band;
    // Pressed off its centre: the point keeps that offset to the cursor.
    const QPoint grip(3, -2);
    const QPoint start = p->pixelPos().toPoint() + grip;
    QPoint end = page.pixelOf(float(target.x()), float(target.y())) + beyond + grip;
    if (!isBand)
        end.setY(start.y() + end.y() - page.pixelOf(0, 0).y() - grip.y());
    QSignalSpy pressed(p, &GraphicsEQPoint::mousePressed);
    page.press(p, start);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(page.panel.grabbedPoint(), static_cast<CoordinatePointMoveable *>(p));
    page.move(p, (start + end) / 2);
    page.move(p, end);
    page.release(p, end);

    if (tolerance > 0)
        QVERIFY2(std::abs(p->xValue() / frequency - 1) <= tolerance, qPrintable(QString::number(p->xValue())));
    else
        KV_COMPARE_FLOAT(p->xValue(), frequency);
    KV_COMPARE_FLOAT(p->yValue(), gain);

    // A band takes the Q regulator; a crossover leaves it on the band before.
    QCOMPARE(page.panel.regulator()->point(), isBand ? p : previousBand);
    QVERIFY(page.panel.regulator()->isVisible());

    // The channel's holder has the point's value, the channel's own point follows,
    // and both curves show it.
    GraphicsEQPoint *own = page.panel.point(1, point);
    if (isBand) {
        QCOMPARE(p->state(0)->toEQPointValue(), p->eqPointValue());
        QCOMPARE(own->eqPointValue(), p->eqPointValue());
        for (int c = 0; c <= 1; ++c) {
            const CoordinateSerialCurve *curve = page.panel.curve(c);
            const int centre = curve->indexOfX(p->xValue());
            QVERIFY(std::abs(curve->points()[size_t(centre)].yValue() - gain) < 0.01f);
        }
    } else {
        QCOMPARE(p->state(0)->toEQPointValueSlope(), p->eqPointValueSlope());
        QCOMPARE(own->eqPointValueSlope(), p->eqPointValueSlope());
    }

    // After the release the cursor moves the point no more.
    const EQPointValue before = p->eqPointValue();
    mouse::move(&page.panel, end + QPoint(-40, 30));
    QCOMPARE(p->eqPointValue(), before);
}

void TestEQPanel::pressOnEmptySpaceGrabsNothing()
{
    Page page;
    QVERIFY(page.ok);
    QVector<EQPointValue> values;
    for (int k = 0; k < eqpage::kChannelPoints; ++k)
        values.append(page.shared(k)->eqPointValue());
    const std::vector<CoordinatePoint> curve = page.panel.curve(0)->points();
    const QPoint empty = page.pixelOf(1000, 9); // all points sit at 0 dB or below it
    mouse::press(&page.panel, empty);
    QCOMPARE(page.panel.grabbedPoint(), static_cast<CoordinatePointMoveable *>(nullptr));
    mouse::move(&page.panel, empty + QPoint(-100, 100));
    mouse::release(&page.panel, empty + QPoint(-100, 100));
    for (int k = 0; k < eqpage::kChannelPoints; ++k)
        QCOMPARE(page.shared(k)->eqPointValue(), values.at(k));
    const std::vector<CoordinatePoint> after = page.panel.curve(0)->points();
    for (size_t i = 0; i < curve.size(); ++i)
        QCOMPARE(after[i].yValue(), curve[i].yValue());
    QVERIFY(!page.panel.regulator()->isVisible());
}

void TestEQPanel::regulatorStandsBesideItsBand_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("handleDistance"); // from the band's centre to each handle's centre
    QTest::addColumn<int>("labelOffset");    // the label's centre below the band's
    QTest::addColumn<QString>("label");

    QTest::newRow("largest Q, boost") << 20.0f << 3.0f << 20 << 15 << "F:150.0Hz,G:3.0dB,Q:20.0";
    QTest::newRow("smallest Q, flat") << 0.4f << 0.0f << 140 << -15 << "F:150.0Hz,G:0.0dB,Q:0.4";
    QTest::newRow("Q 5.3, cut") << 5.3f << -3.0f << 110 << -15 << "F:150.0Hz,G:-3.0dB,Q:5.3";
}

void TestEQPanel::regulatorStandsBesideItsBand()
{
    QFETCH(float, q);
    QFETCH(float, gain);
    QFETCH(int, handleDistance);
    QFETCH(int, labelOffset);
    QFETCH(QString, label);
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *band = page.regulatedBand(q, gain);

    const MZTwoWayRegulator *regulator = page.panel.regulator();
    const QPoint c = band->pixelPos().toPoint();
    QCOMPARE(centreOf(regulator->leftHandle()), c - QPoint(handleDistance, 0));
    QCOMPARE(centreOf(regulator->rightHandle()), c + QPoint(handleDistance, 0));
    QCOMPARE(centreOf(regulator->label()), c + QPoint(0, labelOffset));
    QCOMPARE(regulator->label()->text(), label);
    QCOMPARE(regulator->leftHandle()->size(), QSize(13, 14));
    QCOMPARE(regulator->label()->size(), QSize(250, 20));
    QCOMPARE(regulator->leftHandle()->property("class").toStringList(), QStringList{"twoWayRegulatorLeft"});
    QCOMPARE(regulator->rightHandle()->property("class").toStringList(), QStringList{"twoWayRegulatorRight"});
    QCOMPARE(regulator->label()->property("class").toStringList(), QStringList{"twoWayRegulatorLabel"});
}

void TestEQPanel::handleDragSetsQ_data()
{
    QTest::addColumn<float>("startQ");
    QTest::addColumn<bool>("leftHandle");
    QTest::addColumn<QVector<int>>("steps"); // the cursor's horizontal travel since the press, per move
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("pos");
    QTest::addColumn<double>("q");
    QTest::addColumn<bool>("repaints"); // a repaint after every move, or only after the release

    QTest::newRow("left handle towards the band") << 0.4f << true << QVector<int>{10} << false << 10 << 2.0333333 << true;
    QTest::newRow("two moves before a repaint") << 0.4f << true << QVector<int>{10, 20} << false << 20 << 3.6666667
                                                << false;
    QTest::newRow("right handle, three moves before a repaint")
        << 0.4f << false << QVector<int>{-10, -20, -30} << false << 30 << 5.3 << false;
    QTest::newRow("left handle in two moves") << 0.4f << true << QVector<int>{60, 70} << false << 70 << 11.833333 << true;
    QTest::newRow("right handle towards the band") << 0.4f << false << QVector<int>{-10} << false << 10 << 2.0333333 << true;
    QTest::newRow("left handle away") << 20.0f << true << QVector<int>{-10} << false << 110 << 18.366667 << true;
    QTest::newRow("right handle away") << 20.0f << false << QVector<int>{10} << false << 110 << 18.366667 << true;
    QTest::newRow("there and back") << 0.4f << true << QVector<int>{30, 0} << false << 0 << 0.4 << true;
    QTest::newRow("left handle past the band") << 20.0f << true << QVector<int>{30} << false << 120 << 20.0 << true;
    QTest::newRow("right handle far out") << 20.0f << false << QVector<int>{500} << false << 0 << 0.4 << true;
    QTest::newRow("graphic EQ band") << 20.0f << true << QVector<int>{-10} << true << 120 << 20.0 << true;
}

void TestEQPanel::handleDragSetsQ()
{
    QFETCH(float, startQ);
    QFETCH(bool, leftHandle);
    QFETCH(QVector<int>, steps);
    QFETCH(bool, locked);
    QFETCH(int, pos);
    QFETCH(double, q);
    QFETCH(bool, repaints);
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *band = page.regulatedBand(startQ, 0.0f, locked);
    MZTwoWayRegulator *regulator = page.panel.regulator();
    MZBall *handle = leftHandle ? regulator->leftHandle() : regulator->rightHandle();
    QSignalSpy clicks(handle, &MZBall::mBallClicked);

    const QPoint start = handle->pos() + QPoint(6, 7);
    page.press(handle, start);
    QPoint cursor = start;
    for (int travel : steps) {
        cursor = start + QPoint(travel, 0);
        page.move(handle, cursor, repaints);
    }
    page.release(handle, cursor);
    page.paint();

    QCOMPARE(regulator->pos(), pos);
    QVERIFY2(qAbs(regulator->value() - q) < 1e-5, qPrintable(QString::number(regulator->value())));
    QVERIFY(qAbs(double(band->qValue()) - q) < 1e-5);
    KV_COMPARE_FLOAT(band->state(0)->toEQPointValue().q, band->qValue());
    // The handle followed the cursor, so the release lands where it was pressed:
    // still a drag, not a click that takes Q down another step.
    QCOMPARE(clicks.size(), 0);
    // And the handles stand where the new Q puts them.
    const int distance = MZTwoWayRegulator::kHandleGap + regulator->range() - pos;
    QCOMPARE(centreOf(handle).x(), band->pixelPos().toPoint().x() + (leftHandle ? -distance : distance));
}

void TestEQPanel::handleClickLowersQ_data()
{
    QTest::addColumn<float>("startQ");
    QTest::addColumn<bool>("leftHandle");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<float>("q");

    QTest::newRow("one step down") << 1.0f << true << false << 0.5f;
    QTest::newRow("right handle the same") << 3.0f << false << false << 2.5f;
    QTest::newRow("not below the smallest Q") << 0.6f << true << false << 0.4f;
    QTest::newRow("graphic EQ band") << 5.0f << true << true << 5.0f;
}

void TestEQPanel::handleClickLowersQ()
{
    QFETCH(float, startQ);
    QFETCH(bool, leftHandle);
    QFETCH(bool, locked);
    QFETCH(float, q);
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *band = page.regulatedBand(startQ, 0.0f, locked);
    MZBall *handle = leftHandle ? page.panel.regulator()->leftHandle() : page.panel.regulator()->rightHandle();
    QSignalSpy clicks(handle, &MZBall::mBallClicked);
    const QPoint at = handle->pos() + QPoint(6, 7);
    page.press(handle, at);
    page.release(handle, at);
    QCOMPARE(clicks.size(), 1);
    KV_COMPARE_FLOAT(band->qValue(), q);
    KV_COMPARE_FLOAT(band->state(0)->toEQPointValue().q, q);
}

void TestEQPanel::bindingTheRegulatorKeepsTheBandsQ_data()
{
    QTest::addColumn<bool>("byPress"); // else selected through its check flag
    QTest::addColumn<float>("q");
    QTest::addColumn<double>("regulatorValue");
    QTest::addColumn<QString>("label");

    const struct
    {
        float q;
        double value;
        const char *label;
    } cases[] = {
        {0.3f, 0.4, "F:620.0Hz,G:-3.0dB,Q:0.3"},
        {25.0f, 20.0, "F:620.0Hz,G:-3.0dB,Q:25.0"},
        {5.3f, double(5.3f), "F:620.0Hz,G:-3.0dB,Q:5.3"},
        {1.0f, 1.0, "F:620.0Hz,G:-3.0dB,Q:1.0"}, // the same Q as the band before
        {kNaN, 0.4, "F:620.0Hz,G:-3.0dB,Q:nan"},
    };
    for (bool byPress : {false, true}) {
        for (const auto &c : cases) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Q %2").arg(byPress ? "pressed" : "selected").arg(double(c.q))))
                << byPress << c.q << c.value << QString::fromLatin1(c.label);
        }
    }
}

void TestEQPanel::bindingTheRegulatorKeepsTheBandsQ()
{
    QFETCH(bool, byPress);
    QFETCH(float, q);
    QFETCH(double, regulatorValue);
    QFETCH(QString, label);
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *first = page.shared(0);
    GraphicsEQPoint *second = page.shared(2);
    first->state(0)->mSetValue(eqpage::band(220, 6, 1.0f));
    second->state(0)->mSetValue(eqpage::band(620, -3, q));
    page.paint();
    if (byPress)
        page.pressAndRelease(first);
    else
        first->setChecked(true);

    QSignalSpy held(second->state(0), QOverload<QVariant>::of(&MZStateValue::mValueChanged));
    QSignalSpy announced(second, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));
    if (byPress)
        page.pressAndRelease(second);
    else
        second->setChecked(true);

    MZTwoWayRegulator *regulator = page.panel.regulator();
    QCOMPARE(regulator->point(), second);
    QVERIFY(regulator->isVisible());
    // Showing a band's Q does not write it: not clamped into the regulator's range, not sent.
    if (std::isnan(q))
        QVERIFY(std::isnan(second->qValue()));
    else
        KV_COMPARE_FLOAT(second->qValue(), q);
    QCOMPARE(held.size(), 0);
    QCOMPARE(announced.size(), 0);
    QCOMPARE(regulator->value(), regulatorValue);
    // The label shows the band now bound, whatever the Q of the one before.
    QCOMPARE(regulator->label()->text(), label);
}

void TestEQPanel::oneBandSelectedAtATime()
{
    Page page;
    QVERIFY(page.ok);
    GraphicsEQPoint *a = page.shared(0);
    GraphicsEQPoint *b = page.shared(5);
    QVERIFY(!page.panel.regulator()->isVisible());
    a->setChecked(true);
    QCOMPARE(page.panel.selectedPoint(), a);
    QCOMPARE(page.panel.regulator()->point(), a);
    QVERIFY(page.panel.regulator()->isVisible());

    QSignalSpy aChecked(a, &GraphicsEQPoint::mChecked);
    b->setChecked(true);
    QVERIFY(!a->isChecked());
    QVERIFY(b->isChecked());
    QCOMPARE(aChecked.size(), 1);
    QCOMPARE(page.panel.selectedPoint(), b);
    QCOMPARE(page.panel.regulator()->point(), b);

    // Pressing a band binds the regulator but selects nothing.
    page.pressAndRelease(a);
    QCOMPARE(page.panel.regulator()->point(), a);
    QCOMPARE(page.panel.selectedPoint(), b);
    QVERIFY(!a->isChecked());

    // Checking the selected band again changes nothing.
    QSignalSpy bChecked(b, &GraphicsEQPoint::mChecked);
    b->setChecked(true);
    QCOMPARE(bChecked.size(), 0);
    QCOMPARE(page.panel.regulator()->point(), a);
}

void TestEQPanel::resizeScalesMarginsAndKeepsFrequencies()
{
    // The view at its place in the main form, 980 x 180, later twice as wide.
    MZWidget host;
    host.resize(980, 180);
    auto *panel = new EQPanel(&host);
    panel->setGeometry(0, 0, 980, 180);
    MZWSSList mirrors;
    eqpage::build(*panel, mirrors);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(panel->plotMargins(), QMargins(43, 10, 5, 26));
    QCOMPARE(panel->xAxis.length, 980.0f - 48);
    const std::vector<CoordinatePoint> grid = panel->curve(0)->points();

    host.resize(1960, 360);
    QTRY_COMPARE(panel->width(), 1960);
    QCOMPARE(panel->plotMargins(), QMargins(86, 20, 10, 52));
    QCOMPARE(panel->xAxis.length, 1960.0f - 96);
    QCOMPARE(panel->yAxis.length, 360.0f - 72);
    QCOMPARE(panel->yAxis.origin, QPointF(86, 20 + 288));
    // The axes still cross at the plot's lower left corner.
    QCOMPARE(panel->xAxis.toPixel(0), 86.0f);
    QCOMPARE(panel->yAxis.toPixel(-12), 308.0f);
    const std::vector<CoordinatePoint> &after = panel->curve(0)->points();
    QCOMPARE(after.size(), grid.size());
    for (size_t i = 0; i < grid.size(); ++i)
        QCOMPARE(after[i].xValue(), grid[i].xValue());
}

QTEST_MAIN(TestEQPanel)
#include "tst_eqpanel.moc"
