/*
 * Checks Axis, which maps values to pixel offsets through a piecewise linear tick table. Each tick
 * holds a value and the fraction of the axis length taken by the segment ending at it. After
 * setTicks, and after any change of length, updateTickLengths must run so the segments match the
 * new length. The tests cover the eqGainAxis and eqFrequencyAxis factories, degenerate tables and
 * out-of-range values, and the frequency grid that CoordinateSerialCurve spreads over an axis.
 * They also check indexOfX against a reference linear walk, and the axis line, grid and labels
 * drawn into a QImage.
 */
#include "axis.h"
#include "coordinateserial.h"
#include "eqgraphsupport.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Ticks 0, 20, 30 splitting 100 px in halves.
Axis unequalAxis()
{
    Axis a;
    a.horizontal = true;
    a.length = 100;
    QVector<AxisTick> ticks(3);
    ticks[0].value = 0;
    ticks[1].value = 20;
    ticks[1].fraction = 0.5f;
    ticks[2].value = 30;
    ticks[2].fraction = 0.5f;
    a.setTicks(ticks);
    a.updateTickLengths();
    return a;
}

QString hertzLabel(const AxisTick &tick)
{
    // Values from 1000 up are shown in thousands, so 2000 gives "2K" and 500 gives "500".
    return tick.value >= 1000 ? QStringLiteral("%1K").arg(tick.value / 1000) : QStringLiteral("%1").arg(tick.value);
}

// The literal walk over a curve's points: first enclosing pair, tie to the upper.
int walkIndexOfX(const std::vector<CoordinatePoint> &points, float x)
{
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float lo = points[i].xValue();
        const float hi = points[i + 1].xValue();
        if (lo <= x && x <= hi)
            return hi - x <= x - lo ? int(i) + 1 : int(i);
    }
    return -1;
}

} // namespace

class TestAxis : public QObject
{
    Q_OBJECT
private slots:
    void valueToOffset_data();
    void valueToOffset();
    void offsetToValue_data();
    void offsetToValue();
    void pixels_data();
    void pixels();
    void linearTicks();
    void degenerateTickTables();
    void zeroLengthAxisGivesNoNaN();
    void frequencyGrid();
    void indexOfX_data();
    void indexOfX();
    void indexOfXOnTheGridMatchesTheWalk();
    void drawing();
};

void TestAxis::valueToOffset_data()
{
    QTest::addColumn<int>("axis"); // 0 gain 240 px, 1 unequal segments, 2 frequency 901 px, 3 no ticks
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("offset");

    // The gain axis has 9 ticks from -12 to 12 in 3 dB steps over 240 px, so one dB is 10 px. For
    // example, -10.5 dB lies 1.5 dB past the first tick, giving 15 px.
    QTest::newRow("gain 0 dB") << 0 << 0.0f << 120.0f;
    QTest::newRow("gain first tick") << 0 << -12.0f << 0.0f;
    QTest::newRow("gain last tick") << 0 << 12.0f << 240.0f;
    QTest::newRow("gain between ticks") << 0 << -10.5f << 15.0f;
    // Values below or above the range, and -infinity, sit 3 px beyond the nearest end: -3 px, and
    // 243 px on a 240 px axis. NaN lands on the first tick.
    QTest::newRow("gain below the axis") << 0 << -24.0f << -3.0f;
    QTest::newRow("gain above the axis") << 0 << 12.5f << 243.0f;
    QTest::newRow("gain -infinity") << 0 << -std::numeric_limits<float>::infinity() << -3.0f;
    QTest::newRow("gain NaN") << 0 << kNaN << 0.0f;
    QTest::newRow("unequal 10") << 1 << 10.0f << 25.0f;
    QTest::newRow("unequal 25") << 1 << 25.0f << 75.0f;
    QTest::newRow("unequal 20") << 1 << 20.0f << 50.0f;
    // The frequency axis is 901 px long with 21000 as its last tick, so 30000 lands at 904, again
    // 3 px past the end.
    QTest::newRow("frequency 15 Hz") << 2 << 15.0f << 59.25f;
    QTest::newRow("frequency 20 Hz") << 2 << 20.0f << 79.0f;
    QTest::newRow("frequency 100 Hz") << 2 << 100.0f << 269.0f;
    QTest::newRow("frequency 1 kHz") << 2 << 1000.0f << 538.0f;
    QTest::newRow("frequency 1.5 kHz") << 2 << 1500.0f << 577.5f;
    QTest::newRow("frequency 10 kHz") << 2 << 10000.0f << 807.0f;
    QTest::newRow("frequency 20 kHz") << 2 << 20000.0f << 886.0f;
    QTest::newRow("frequency 21 kHz") << 2 << 21000.0f << 901.0f;
    QTest::newRow("frequency beyond") << 2 << 30000.0f << 904.0f;
    // Axis() has no ticks, and a value on it gives -1.
    QTest::newRow("no ticks") << 3 << 5.0f << -1.0f;
}

void TestAxis::valueToOffset()
{
    QFETCH(int, axis);
    QFETCH(float, value);
    QFETCH(float, offset);
    // Index 3 is a default Axis with an empty tick table.
    const Axis a = axis == 0 ? eqGainAxis(240) : axis == 1 ? unequalAxis() : axis == 2 ? eqFrequencyAxis(901) : Axis();
    QVERIFY2(std::fabs(a.valueToOffset(value) - offset) < 1e-3f, qPrintable(QString::number(a.valueToOffset(value))));
}

void TestAxis::offsetToValue_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("value");

    QTest::newRow("gain middle") << 0 << 120.0f << 0.0f;
    QTest::newRow("gain 15 px") << 0 << 15.0f << -10.5f;
    // Offsets outside the axis clamp to its end values, so -50 px gives -12 and 500 px gives 12. A
    // NaN offset gives the first tick's value.
    QTest::newRow("gain before the start") << 0 << -50.0f << -12.0f;
    QTest::newRow("gain past the end") << 0 << 500.0f << 12.0f;
    QTest::newRow("unequal 25 px") << 1 << 25.0f << 10.0f;
    QTest::newRow("unequal 75 px") << 1 << 75.0f << 25.0f;
    QTest::newRow("frequency 269 px") << 2 << 269.0f << 100.0f;
    QTest::newRow("frequency 577.5 px") << 2 << 577.5f << 1500.0f;
    QTest::newRow("frequency past the end") << 2 << 2000.0f << 21000.0f;
    // With no ticks every offset maps to 0.
    QTest::newRow("no ticks") << 3 << 10.0f << 0.0f;
    QTest::newRow("NaN offset") << 0 << kNaN << -12.0f;
}

void TestAxis::offsetToValue()
{
    QFETCH(int, axis);
    QFETCH(float, offset);
    QFETCH(float, value);
    const Axis a = axis == 0 ? eqGainAxis(240) : axis == 1 ? unequalAxis() : axis == 2 ? eqFrequencyAxis(901) : Axis();
    QVERIFY2(std::fabs(a.offsetToValue(offset) - value) < 1e-2f, qPrintable(QString::number(a.offsetToValue(offset))));
}

void TestAxis::pixels_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("pixel");

    // Origin (43, 378): a horizontal axis grows right, a vertical one upward.
    QTest::newRow("x first tick") << true << -12.0f << 43.0f;
    QTest::newRow("x 0") << true << 0.0f << 163.0f;
    QTest::newRow("x last tick") << true << 12.0f << 283.0f;
    QTest::newRow("y first tick") << false << -12.0f << 378.0f;
    QTest::newRow("y 0") << false << 0.0f << 258.0f;
    // 6 dB is 180 px from the first tick. On the vertical axis that is 378 - 180 = 198, since
    // pixels grow downward.
    QTest::newRow("y 6") << false << 6.0f << 198.0f;
    QTest::newRow("y last tick") << false << 12.0f << 138.0f;
}

void TestAxis::pixels()
{
    QFETCH(bool, horizontal);
    QFETCH(float, value);
    QFETCH(float, pixel);
    Axis a = eqGainAxis(240);
    a.horizontal = horizontal;
    a.origin = QPointF(43, 378);
    QCOMPARE(a.toPixel(value), pixel);
    QCOMPARE(a.fromPixel(pixel), value);
    // Pixels beyond the plot give the end values.
    QCOMPARE(a.fromPixel(horizontal ? 0.0f : 1000.0f), -12.0f);
    QCOMPARE(a.fromPixel(horizontal ? 1000.0f : 0.0f), 12.0f);
    // ticks[4] is the 0 dB tick (-12, -9, -6, -3, 0), at 120 px from the origin.
    const QPointF tick = a.tickPosition(a.ticks[4]);
    QCOMPARE(tick, horizontal ? QPointF(163, 378) : QPointF(43, 258));
}

void TestAxis::linearTicks()
{
    Axis a = eqGainAxis(240);
    // The table runs from -12 to 12 in 3 dB steps, both ends included.
    QCOMPARE(a.tickCount(), 9);
    QStringList labels;
    for (const AxisTick &t : qAsConst(a.ticks))
        labels << t.label;
    QCOMPARE(labels, QString("-12 -9 -6 -3 0 3 6 9 12").split(' '));
    // The first tick has no segment. Each of the other 8 gets 240 / 8 = 30 px, which is the
    // fraction 0.125.
    QCOMPARE(a.ticks[0].segmentLength, 0.0f);
    QCOMPARE(a.ticks[1].segmentLength, 30.0f);
    QCOMPARE(a.ticks[8].fraction, 0.125f);

    // A new length reaches the segments through updateTickLengths.
    a.length = 480;
    a.updateTickLengths();
    // At 480 px each segment is 60 px, and 3 dB is five segments from -12, so 300 px.
    QCOMPARE(a.valueToOffset(3), 300.0f);
    QCOMPARE(a.totalLength(), 480.0f);

    a.labelFormat = QStringLiteral("%.0fdB");
    a.setLinearTicks(-12, 12, 6);
    // setLinearTicks(-12, 12, 6) makes 5 ticks, so ticks[4] is the 12 dB tick. Each label is
    // formatted from labelFormat.
    QCOMPARE(a.ticks[0].label, QStringLiteral("-12dB"));
    QCOMPARE(a.ticks[4].label, QStringLiteral("12dB"));

    a.labelCallback = hertzLabel;
    a.setLinearTicks(0, 2000, 1000);
    // With both labelCallback and labelFormat set, the label comes from the callback: "0" has no
    // dB suffix.
    QCOMPARE(a.ticks[0].label, QStringLiteral("0"));
    QCOMPARE(a.ticks[2].label, QStringLiteral("2K"));

    // Caller-made ticks keep their labels.
    Axis f = eqFrequencyAxis(901);
    QCOMPARE(f.ticks[18].label, QStringLiteral("1KHz"));
    QVERIFY(f.ticks[17].label.isEmpty());
}

void TestAxis::degenerateTickTables()
{
    Axis a;
    a.length = 100;
    // A zero step still leaves a single tick at 0. An offset then maps to that tick's value, and a
    // value past it lands 3 px out.
    a.setLinearTicks(0, 10, 0); // no step
    QCOMPARE(a.tickCount(), 1);
    QCOMPARE(a.valueToOffset(0), 0.0f);
    QCOMPARE(a.valueToOffset(5), 3.0f);
    QCOMPARE(a.offsetToValue(50), 0.0f);
    a.setLinearTicks(10, 0, 1); // backwards
    QCOMPARE(a.tickCount(), 1);
    // Backwards ranges, ranges that would need about 10^18 ticks, and a NaN step all fall back to
    // one tick.
    a.setLinearTicks(0, 1e9f, 1e-9f); // far too many
    QCOMPARE(a.tickCount(), 1);
    a.setLinearTicks(0, 10, kNaN);
    QCOMPARE(a.tickCount(), 1);

    // Two ticks with the same value.
    QVector<AxisTick> same(2);
    same[0].value = 5;
    same[1].value = 5;
    same[1].fraction = 1;
    a.setTicks(same);
    a.updateTickLengths();
    // Two ticks with the same value put that value at offset 0, and every offset maps back to 5.
    QCOMPARE(a.valueToOffset(5), 0.0f);
    QCOMPARE(a.offsetToValue(50), 5.0f);
}

// A view narrower than its margins gives its axes no (or a negative) length: values
// then sit at the first tick, and the curve's frequency grid is still spread over
// the ticks rather than being NaN.
void TestAxis::zeroLengthAxisGivesNoNaN()
{
    for (float length : {0.0f, -48.0f}) {
        Axis x = eqFrequencyAxis(length);
        // totalLength reports 0 for a negative length too.
        QCOMPARE(x.totalLength(), 0.0f);
        for (float o : {-5.0f, 0.0f, 10.0f}) {
            // The frequency axis's first tick is 0, so every offset and pixel maps to 0.
            QCOMPARE(x.offsetToValue(o), 0.0f);
            QCOMPARE(x.fromPixel(o), 0.0f);
        }
        QCOMPARE(x.valueToOffset(1000), 0.0f);

        Axis y = eqGainAxis(length);
        QCOMPARE(y.offsetToValue(10), -12.0f);

        CoordinateSerialCurve curve(&x, &y, QString());
        curve.createPoints(512);
        Axis sized = eqFrequencyAxis(901);
        CoordinateSerialCurve reference(&sized, &y, QString());
        reference.createPoints(512);
        for (int j = 0; j < 512; ++j) {
            const float fx = curve.points()[size_t(j)].xValue();
            QVERIFY(std::isfinite(fx));
            // Grid points must match those of a 901 px axis within a relative 1e-3, so the grid
            // depends only on the tick table.
            QVERIFY(std::fabs(fx - reference.points()[size_t(j)].xValue()) <= 1e-3f * std::max(1.0f, fx));
        }
    }
}

// 512 frequencies spread evenly over the axis from its first tick to its last,
// the same whatever the axis's length.
void TestAxis::frequencyGrid()
{
    Axis x = eqFrequencyAxis(1152);
    Axis y = eqGainAxis(368);
    CoordinateSerialCurve curve(&x, &y, QStringLiteral("CH1"));
    curve.createPoints(512);
    QCOMPARE(curve.pointCount(), 512);
    const auto &p = curve.points();
    // The grid starts at the first tick, 0, and ends within 0.01 of the last tick, 21000.
    QCOMPARE(p[0].xValue(), 0.0f);
    QVERIFY(std::fabs(p[511].xValue() - 21000.0f) < 0.01f);
    for (int j = 0; j < 512; ++j) {
        QCOMPARE(p[size_t(j)].yValue(), 0.0f);
        // Point j lies at j / 511 of the axis's length.
        QVERIFY(std::fabs(x.valueToOffset(p[size_t(j)].xValue()) - j * 1152.0f / 511.0f) < 0.01f);
        if (j > 0)
            QVERIFY(p[size_t(j)].xValue() > p[size_t(j) - 1].xValue());
    }
    // The decades take the same number of points.
    QCOMPARE(curve.indexOfX(1000) - curve.indexOfX(100), curve.indexOfX(10000) - curve.indexOfX(1000));

    Axis small = eqFrequencyAxis(600);
    CoordinateSerialCurve other(&small, &y, QString());
    other.createPoints(512);
    for (int j = 0; j < 512; ++j)
        QVERIFY(std::fabs(other.points()[size_t(j)].xValue() - p[size_t(j)].xValue()) <= 1e-3f * std::max(1.0f, p[size_t(j)].xValue()));

    float ys[512];
    for (int j = 0; j < 512; ++j)
        ys[j] = float(j) / 10;
    curve.setYValues(ys, 512);
    // setYValues stores ys[j] on point j, so point 100 gets 100 / 10 = 10.
    QCOMPARE(curve.points()[100].yValue(), 10.0f);
}

void TestAxis::indexOfX_data()
{
    QTest::addColumn<QVector<float>>("xs");
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("index");

    const QVector<float> grid{0, 10, 20, 30};
    QTest::newRow("first point") << grid << 0.0f << 0;
    QTest::newRow("nearer the lower") << grid << 4.0f << 0;
    QTest::newRow("tie goes up") << grid << 5.0f << 1;
    QTest::newRow("nearer the upper") << grid << 6.0f << 1;
    QTest::newRow("on a point") << grid << 20.0f << 2;
    QTest::newRow("tie in the last pair") << grid << 25.0f << 3;
    QTest::newRow("last point") << grid << 30.0f << 3;
    QTest::newRow("beyond the last point") << grid << 31.0f << 3;
    QTest::newRow("far beyond") << grid << 1e30f << 3;
    QTest::newRow("infinity") << grid << std::numeric_limits<float>::infinity() << 3;
    QTest::newRow("below the first point") << grid << -1.0f << 0;
    QTest::newRow("NaN") << grid << kNaN << 0;
    // {0,10,10,20} at 10: the first enclosing pair is (0,10) and the tie goes up, giving 1.
    // {5,5,10} at 5 gives 1 by the same rule.
    QTest::newRow("repeated point") << QVector<float>{0, 10, 10, 20} << 10.0f << 1;
    QTest::newRow("repeated first point") << QVector<float>{5, 5, 10} << 5.0f << 1;
    // For {0,20,10,30} and 15, the pair (0,20) already encloses it: 20-15 < 15-0, so the result is
    // 1. For 25, only the pair (10,30) encloses it, giving 3.
    QTest::newRow("unsorted: first enclosing pair") << QVector<float>{0, 20, 10, 30} << 15.0f << 1;
    QTest::newRow("unsorted: later pair") << QVector<float>{0, 20, 10, 30} << 25.0f << 3;
    // Beyond the last point, infinity included, the result is the last index. Below the first
    // point, NaN included, and on an empty or single-point curve, the result is 0. This is where
    // indexOfX differs from the walk's -1.
    QTest::newRow("unsorted: beyond") << QVector<float>{0, 20, 10, 30} << 40.0f << 3;
    QTest::newRow("one point") << QVector<float>{5} << 5.0f << 0;
    QTest::newRow("no points") << QVector<float>{} << 5.0f << 0;
}

void TestAxis::indexOfX()
{
    QFETCH(QVector<float>, xs);
    QFETCH(float, x);
    QFETCH(int, index);
    Axis a, b;
    CoordinateSerialCurve curve(&a, &b, QString());
    // setXValues replaces the curve's points with these x values. The two axes are never used for
    // mapping here.
    curve.setXValues(xs);
    QCOMPARE(curve.indexOfX(x), index);
}

void TestAxis::indexOfXOnTheGridMatchesTheWalk()
{
    Axis x = eqFrequencyAxis(1152);
    Axis y = eqGainAxis(368);
    CoordinateSerialCurve curve(&x, &y, QString());
    curve.createPoints(512);
    const auto &p = curve.points();
    // The fixed probes all lie inside the grid's 0 to 21000 range, so the walk never returns -1
    // for them.
    QVector<float> probes{19.6f, 19.7f, 23.0f, 61.3f, 167.0f, 445.0f, 1210.0f, 3240.0f, 8810.0f, 20600.0f};
    for (size_t j = 0; j + 1 < p.size(); ++j) {
        const float lo = p[j].xValue();
        const float hi = p[j + 1].xValue();
        // Each pair adds its two ends, its midpoint, and the floats one step either side of the
        // midpoint. These catch any difference in the tie rule.
        probes << lo << hi << (lo + hi) / 2 << std::nextafter((lo + hi) / 2, hi) << std::nextafter((lo + hi) / 2, lo);
    }
    for (float f : qAsConst(probes))
        QCOMPARE(curve.indexOfX(f), walkIndexOfX(p, f));
}

void TestAxis::drawing()
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::black);
    Axis x;
    x.horizontal = true;
    x.length = 200;
    // The .5 origin puts each one-pixel line through pixel centres, so a line covers exactly one
    // row or column. For example, the axis line at y 150.5 fills row 150.
    x.origin = QPointF(50.5, 150.5);
    // Ticks at 0, 50 and 100 fall at x 50.5, 150.5 and 250.5.
    x.setLinearTicks(0, 100, 50);
    x.labelColor = Qt::white;
    Axis y = eqGainAxis(100);
    y.origin = QPointF(50.5, 150.5);
    y.setColor(QColor(0, 0, 255));
    {
        QPainter painter(&image);
        x.drawAxis(&painter);
        x.drawGrid(100, &painter);
        y.drawGrid(200, &painter);
    }
    // The default axis colour, used by x since only y has setColor called on it.
    const QRgb axis = QColor(0x6D, 0x75, 0x7A).rgb();
    QCOMPARE(image.pixel(120, 150), axis);       // the axis line
    QCOMPARE(image.pixel(150, 95), axis);        // grid line at 50, going up
    QCOMPARE(image.pixel(250, 60), axis);        // grid line at 100
    QCOMPARE(image.pixel(150, 40), QColor(Qt::black).rgb()); // the grid ends at the extent
    // The gain axis is 100 px long, so each 3 dB tick is 12.5 px. The -6 dB line sits 25 px up, at
    // y 125.5, and drawGrid(200) runs it 200 px to the right.
    QCOMPARE(image.pixel(200, 125), QColor(0, 0, 255).rgb()); // the gain axis's grid, in its colour
    // A label under the axis, in the label colour.
    bool labelled = false;
    // The label for tick 50 is looked for in a 20x22 box under x 150.5. A white label makes qGray
    // exceed 200.
    for (int px = 140; px < 160 && !labelled; ++px) {
        for (int py = 158; py < 180 && !labelled; ++py)
            labelled = qGray(image.pixel(px, py)) > 200;
    }
    QVERIFY(labelled);
}

QTEST_MAIN(TestAxis)
#include "tst_axis.moc"
