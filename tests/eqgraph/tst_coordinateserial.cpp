/*
 * Checks the points and series that draw a curve and its draggable points. A moveable point clamps
 * each new x and y to its limits rectangle, then passes them to an optional constrain hook, and
 * calls notifyChanged only when the stored value changes. CoordinateSerialGraphicsPoint maps each
 * point through its two axes when painted, places the point's widget, and hit-tests the widgets,
 * last added first. CoordinateSerialCurve draws a polyline in its pen colour unless hidden. The
 * file-level hookCalls list is shared across tests and is cleared by the test that uses it.
 */
#include "axis.h"
#include "coordinatepoint.h"
#include "coordinateserial.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A point widget as the EQ graph's points are: a label that is also a moveable point.
class PointLabel : public QLabel, public CoordinatePointWidget
{
    Q_OBJECT
    Q_INTERFACES(CoordinatePointMoveable)

public:
    // The widget starts at (0,0) until a series paint places it. It records each placement and
    // each notification so the tests can count them.
    PointLabel(QWidget *parent, int kind, int width, int height) : QLabel(parent), m_kind(kind)
    {
        setGeometry(0, 0, width, height);
    }

    QWidget *widget() override { return this; }
    int pointKind() const override { return m_kind; }
    void notifyPlaced(const QPoint &topLeft) override { placed.append(topLeft); }
    // QRect::contains includes the widget's edge pixels. The geometry is in the view's
    // coordinates, so hit tests use view pixels.
    bool contains(double x, double y) const override { return geometry().contains(int(x), int(y)); }
    void notifyChanged(bool emitSignals) override { notifications.append(emitSignals); }

    QVector<QPoint> placed;
    QVector<bool> notifications;

private:
    int m_kind;
};

// Counts notifications of a bare moveable point.
class CountingPoint : public CoordinatePointMoveable
{
public:
    void notifyChanged(bool emitSignals) override { notifications.append(emitSignals); }
    QVector<bool> notifications;
};

struct HookCall
{
    float x, y, currentX, currentY;
};
// Shared by every test in the file, so constrainHook clears it before use.
QVector<HookCall> hookCalls;

// Keeps x on whole multiples of 10.
void snapHook(float *x, float *y, float currentX, float currentY)
{
    hookCalls.append({*x, *y, currentX, currentY});
    *x = float(qRound(*x / 10) * 10);
}

} // namespace

class TestCoordinateSerial : public QObject
{
    Q_OBJECT
private slots:
    void moveableClampsToLimits_data();
    void moveableClampsToLimits();
    void changesNotifyOnce();
    void constrainHook();
    void pointSeriesPlacesWidgets();
    void hiddenPointSeries();
    void hitTestPrefersLastPoint();
    void curvePaints();
};

void TestCoordinateSerial::moveableClampsToLimits_data()
{
    QTest::addColumn<QRectF>("limits");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("expectedX");
    QTest::addColumn<float>("expectedY");

    // The negative height makes y run from 12 down to -24, while x runs from 19.7 to 20600.
    const QRectF band(19.7, 12, 20580.3, -36);
    QTest::newRow("band inside") << band << 1000.0f << -3.0f << 1000.0f << -3.0f;
    QTest::newRow("band below the range") << band << 10.0f << -30.0f << 19.7f << -24.0f;
    QTest::newRow("band above the range") << band << 30000.0f << 20.0f << 20600.0f << 12.0f;
    QTest::newRow("band on the edges") << band << 20600.0f << -24.0f << 20600.0f << -24.0f;
    // A zero height pins y at 0, whatever gain or cut is asked for.
    const QRectF crossover(19.6, 0, 20580.4, 0);
    QTest::newRow("crossover gain pinned") << crossover << 80.0f << 6.0f << 80.0f << 0.0f;
    QTest::newRow("crossover cut pinned") << crossover << 80.0f << -6.0f << 80.0f << 0.0f;
    QTest::newRow("crossover below its range") << crossover << 10.0f << 0.0f << 19.6f << 0.0f;
    // All-zero limits clamp both coordinates to 0.
    QTest::newRow("all zero") << QRectF(0, 0, 0, 0) << 100.0f << 100.0f << 0.0f << 0.0f;
}

void TestCoordinateSerial::moveableClampsToLimits()
{
    QFETCH(QRectF, limits);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, expectedX);
    QFETCH(float, expectedY);
    CoordinatePointMoveable p;
    p.limits = limits;
    p.setX(x);
    p.setY(y);
    QCOMPARE(p.xValue(), expectedX);
    QCOMPARE(p.yValue(), expectedY);
}

void TestCoordinateSerial::changesNotifyOnce()
{
    CountingPoint p;
    p.limits = QRectF(0, 12, 100, -24);
    // In these calls the first flag decides whether notifyChanged runs, the second is what it
    // receives, and the third skips the constrain hook. With no flags, notifyChanged runs and
    // receives true.
    p.setX(50, true, true, false);
    p.setX(50, true, true, false); // unchanged
    QCOMPARE(p.notifications, QVector<bool>{true});
    p.setY(3, true, false, false);
    QCOMPARE(p.notifications, (QVector<bool>{true, false}));
    p.setY(3);
    // 200 is clamped to 12, which is a change, so it notifies. The following setY(12) changes
    // nothing and does not notify.
    p.setY(200); // clamps to 12
    p.setY(12);  // already there
    QCOMPARE(p.notifications.size(), 3);
    p.setX(60, false, true, false); // stored, nobody told
    QCOMPARE(p.xValue(), 60.0f);
    QCOMPARE(p.notifications.size(), 3);

    // NaN is never equal to anything, so each NaN set counts as a change.
    CoordinatePoint plain;
    // A plain CoordinatePoint stores NaN as given.
    plain.setX(kNaN);
    QVERIFY(std::isnan(plain.xValue()));
    CountingPoint q;
    q.limits = QRectF(0, 0, 0, 0);
    q.setY(kNaN);
    q.setY(kNaN);
    QCOMPARE(q.notifications.size(), 2);
}

void TestCoordinateSerial::constrainHook()
{
    hookCalls.clear();
    CoordinatePointMoveable p;
    p.limits = QRectF(0, 12, 100, -24);
    p.constrainHook = snapHook;
    p.setX(500); // clamped to 100 first
    QCOMPARE(hookCalls.size(), 1);
    // The hook sees the already-clamped value, 100, and the previous value as currentX, 0.
    QCOMPARE(hookCalls[0].x, 100.0f);
    QCOMPARE(hookCalls[0].currentX, 0.0f);
    p.setX(42);
    QCOMPARE(p.xValue(), 40.0f);
    p.setX(47, true, true, true); // skipping the constrain step
    QCOMPARE(p.xValue(), 47.0f);
    QCOMPARE(hookCalls.size(), 2);
    // Setting y also runs the hook, which then sees the current x of 47.
    p.setY(5);
    QCOMPARE(hookCalls.size(), 3);
    QCOMPARE(hookCalls[2].y, 5.0f);
    QCOMPARE(hookCalls[2].currentX, 47.0f);
    QCOMPARE(p.yValue(), 5.0f);
}

namespace {

// A view with a point series on x: 0..100 Hz over 200 px from x = 10 and
// y: -12..12 dB over 240 px up from y = 260.
struct Plot
{
    QWidget view;
    Axis x;
    Axis y;
    // The series holds pointers to x and y. Both are declared before it, so they are built before
    // it and destroyed after it.
    CoordinateSerialGraphicsPoint series{&x, &y, QStringLiteral("CHTotal")};

    Plot()
    {
        view.resize(400, 300);
        x.horizontal = true;
        x.length = 200;
        x.origin = QPointF(10, 260);
        x.setLinearTicks(0, 100, 10);
        y.length = 240;
        y.origin = QPointF(10, 260);
        y.setLinearTicks(-12, 12, 3);
    }

    // The label is owned by the view. Values are set without notifying, within limits of 0 to 100
    // and -12 to 12.
    PointLabel *add(int kind, int width, int height, float xValue, float yValue)
    {
        auto *p = new PointLabel(&view, kind, width, height);
        p->limits = QRectF(0, 12, 100, -24);
        p->setX(xValue, false);
        p->setY(yValue, false);
        series.addPoint(p);
        return p;
    }
};

} // namespace

void TestCoordinateSerial::pointSeriesPlacesWidgets()
{
    Plot plot;
    PointLabel *bandPoint = plot.add(EQPointKind_Band, 20, 20, 50, 6);
    PointLabel *lowPass = plot.add(EQPointKind_LowPass, 33, 22, 50, 0);
    PointLabel *highPass = plot.add(EQPointKind_HighPass, 33, 22, 25, 0);
    // (50, 6) maps to x = 10 + 100 = 110 and y = 260 - 60 = 200 - ... that is, y = 260 - 180 = 80.
    QCOMPARE(plot.series.toPixel(*bandPoint), QPointF(110, 80));

    plot.view.show();
    // A point series places its widgets during paint, and needs no painter to do so.
    plot.series.paint(nullptr);
    // Centred on the point; the crossovers 35 px below theirs.
    QCOMPARE(bandPoint->geometry(), QRect(100, 70, 20, 20));
    // The lowPass point is at (110,140). Moving it 35 px down gives (110,175), and a 33x22 box
    // centred there has its left at 93 and its top at 175 - 11 = 164. highPass, at 25 → x 60, gets
    // a left of 43.
    QCOMPARE(lowPass->geometry(), QRect(93, 164, 33, 22));
    QCOMPARE(highPass->geometry(), QRect(43, 164, 33, 22));
    QCOMPARE(bandPoint->placed, QVector<QPoint>{QPoint(100, 70)});
    QCOMPARE(lowPass->placed, QVector<QPoint>{QPoint(93, 164)});
    QVERIFY(bandPoint->isVisible() && lowPass->isVisible() && highPass->isVisible());

    QCOMPARE(plot.series.pointAt(110, 80), static_cast<CoordinatePointMoveable *>(bandPoint));
    QCOMPARE(plot.series.pointAt(100, 70), static_cast<CoordinatePointMoveable *>(bandPoint)); // edges count
    // (60,170) is inside highPass's box, which spans x 43 to 75 and y 164 to 185.
    QCOMPARE(plot.series.pointAt(60, 170), static_cast<CoordinatePointMoveable *>(highPass));
    QCOMPARE(plot.series.pointAt(300, 20), nullptr);

    // The widget leads to its moveable part.
    QObject *asObject = lowPass;
    // qobject_cast reaches the interface because of Q_INTERFACES.
    QCOMPARE(qobject_cast<CoordinatePointMoveable *>(asObject), static_cast<CoordinatePointMoveable *>(lowPass));
}

void TestCoordinateSerial::hiddenPointSeries()
{
    Plot plot;
    PointLabel *p = plot.add(EQPointKind_Band, 20, 20, 50, 0);
    plot.view.show();
    plot.series.paint(nullptr);
    QVERIFY(p->isVisible());

    plot.series.visible = false;
    plot.series.paint(nullptr);
    QVERIFY(!p->isVisible());
    // A hidden series hides its widgets and hits nothing, even at the point's own pixel. It also
    // skips placing them, so placed stays at 1 until it is shown again.
    QCOMPARE(plot.series.pointAt(110, 140), nullptr);
    QCOMPARE(p->placed.size(), 1);

    plot.series.visible = true;
    plot.series.paint(nullptr);
    QVERIFY(p->isVisible());
    QCOMPARE(p->placed.size(), 2);
}

void TestCoordinateSerial::hitTestPrefersLastPoint()
{
    Plot plot;
    PointLabel *first = plot.add(EQPointKind_Band, 20, 20, 50, 0);
    PointLabel *second = plot.add(EQPointKind_Band, 20, 20, 52, 0);
    plot.series.paint(nullptr);
    // Points at 50 and 52 are centred at x 110 and 114. Their boxes span 100 to 119 and 104 to
    // 123, so (105,140) hits both and the later one wins. (101,140) hits only the first.
    QCOMPARE(plot.series.pointAt(105, 140), static_cast<CoordinatePointMoveable *>(second));
    QCOMPARE(plot.series.pointAt(101, 140), static_cast<CoordinatePointMoveable *>(first));

    // Curves are never hit.
    CoordinateSerialCurve curve(&plot.x, &plot.y, QString());
    curve.setXValues({50});
    // A curve never hits, even when a point lies exactly under the probe.
    QCOMPARE(curve.pointAt(110, 140), nullptr);
}

void TestCoordinateSerial::curvePaints()
{
    Plot plot;
    CoordinateSerialCurve curve(&plot.x, &plot.y, QStringLiteral("CH1"));
    curve.setXValues({0, 25, 50, 75, 100});
    // The x values land at pixels 10, 60, 110, 160 and 210. The y value 0 dB maps to y 140.
    const float ys[] = {0, 0, 0, -std::numeric_limits<float>::infinity(), kNaN};
    curve.setYValues(ys, 5);
    curve.penColor = QColor(0x3C, 0x85, 0xB3);
    // A curve's pen is 2 px wide unless set otherwise.
    QCOMPARE(curve.penWidth, 2.0f);

    // Each render paints onto a fresh black image, so the hidden render shows nothing left over
    // from the first.
    const auto render = [&curve]() {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        curve.paint(&painter);
        return image;
    };
    const auto hasColour = [](const QImage &image, int px, int fromY, int toY) {
        for (int py = fromY; py <= toY; ++py) {
            if (image.pixel(px, py) == QColor(0x3C, 0x85, 0xB3).rgb())
                return true;
        }
        return false;
    };
    const QImage shown = render();
    QVERIFY(hasColour(shown, 80, 138, 142)); // flat at 0 dB: y = 140
    // -infinity lands 3 px below the axis's first tick, NaN at its first tick.
    QVERIFY(hasColour(shown, 160, 262, 264));

    // A hidden curve paints nothing.
    curve.visible = false;
    const QImage hidden = render();
    QVERIFY(!hasColour(hidden, 80, 138, 142));
}

QTEST_MAIN(TestCoordinateSerial)
#include "tst_coordinateserial.moc"
