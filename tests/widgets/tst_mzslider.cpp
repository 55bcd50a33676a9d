/*
 * Qt Test cases for MZSlider, a slider whose integer positions stand for float values.
 * setRange(min, max, step) maps a float range onto positions 0 to N, mSetValue takes a float and
 * goes to the nearest position, and every position change is announced as a float through
 * mValueChanged. Other cases check that position limits hold back only drags and keys, that a
 * wheel event moves exactly one position, that holders added with addState keep a position per
 * bound holder, and that gaining focus emits mGetFocus. Each case builds its own slider, so no
 * state carries over between cases.
 */
#include "mzslider.h"
#include "mzstatevalue.h"

#include "exactfloat.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

class TestMZSlider : public QObject
{
    Q_OBJECT
private slots:
    void floatRange_data();
    void floatRange();
    void zeroStepLeavesTheSlider();
    void integerRangeStaysReachable();
    void valueGoesToTheNearestPosition_data();
    void valueGoesToTheNearestPosition();
    void everyPositionRoundTrips_data();
    void everyPositionRoundTrips();
    void positionsEmitTheirValue();
    void limitsHoldUserMovesOnly();
    void wheelMovesOnePositionPerEvent_data();
    void wheelMovesOnePositionPerEvent();
    void holdersKeepPositions();
    void focusIsAnnounced();
};

void TestMZSlider::floatRange_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("step");
    QTest::addColumn<int>("positions"); // the top position
    QTest::addColumn<float>("storedMin");
    QTest::addColumn<float>("storedStep");

    // From -60 to 0 in steps of 0.1 there are 60 / 0.1 = 600 positions above position 0.
    QTest::newRow("channel gain") << -60.0f << 0.0f << 0.1f << 600 << -60.0f << 0.1f;
    // (20600 - 19.6) / 0.1 = 205804.
    QTest::newRow("filter frequency") << 19.6f << 20600.0f << 0.1f << 205804 << 19.6f << 0.1f;
    // The min and step are expected to be stored rounded to one decimal, as 19.6 and 0.1, so the
    // top position matches the row above.
    QTest::newRow("rounded to one decimal") << 19.64f << 20600.0f << 0.12f << 205804 << 19.6f << 0.1f;
}

void TestMZSlider::floatRange()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, step);
    QFETCH(int, positions);
    QFETCH(float, storedMin);
    QFETCH(float, storedStep);

    MZSlider s;
    s.setRange(min, max, step);
    // In float mode the lowest position is always 0; the float minimum is kept apart in minValue.
    QCOMPARE(s.minimum(), 0);
    QCOMPARE(s.maximum(), positions);
    KV_COMPARE_FLOAT(s.minValue(), storedMin);
    KV_COMPARE_FLOAT(s.step(), storedStep);
}

void TestMZSlider::zeroStepLeavesTheSlider()
{
    MZSlider s;
    // Sets up a working -60..0 range first so the loop can show that a bad step leaves it in
    // place.
    s.setRange(-60, 0, 0.1f);
    s.setValue(300);
    // A step of 0, and steps that round to 0 at one decimal, are expected to be ignored along with
    // the whole call.
    for (float step : {0.0f, 0.04f, -0.04f}) {
        s.setRange(0, 10, step);
        QCOMPARE(s.maximum(), 600);
        KV_COMPARE_FLOAT(s.minValue(), -60.0f);
        KV_COMPARE_FLOAT(s.step(), 0.1f);
    }
    // Under the old mapping -30 is (-30 + 60) / 0.1 = 300; under 0..10 it would clamp to 0.
    s.mSetValue(-30);
    QCOMPARE(s.value(), 300);
}

void TestMZSlider::integerRangeStaysReachable()
{
    // The channel strip counts tenths of a dB directly.
    MZSlider s(Qt::Vertical);
    s.setRange(-60, 0, 0.1f);
    // The two-argument setRange returns the slider to plain integer positions after a float range.
    s.setRange(-600, 0);
    QCOMPARE(s.minimum(), -600);
    QCOMPARE(s.maximum(), 0);
    QCOMPARE(s.orientation(), Qt::Vertical);
}

void TestMZSlider::valueGoesToTheNearestPosition_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");

    QTest::newRow("-60") << -60.0f << 0;
    QTest::newRow("-59.7 (0.3 / 0.1 lies just below 3)") << -59.7f << 3;
    QTest::newRow("-59.74 rounds to -59.7") << -59.74f << 3;
    QTest::newRow("-59.66 rounds to -59.7") << -59.66f << 3;
    QTest::newRow("-0.1") << -0.1f << 599;
    QTest::newRow("0") << 0.0f << 600;
    // Values outside the range clamp to the nearest end.
    QTest::newRow("below the range") << -75.0f << 0;
    QTest::newRow("above the range") << 6.0f << 600;
    // 1e30 does not fit in an int, and it still clamps to the top position.
    QTest::newRow("far beyond int") << 1e30f << 600;
    // NaN leaves the slider where the test body put it, at 123.
    QTest::newRow("NaN stays") << std::numeric_limits<float>::quiet_NaN() << 123;
}

void TestMZSlider::valueGoesToTheNearestPosition()
{
    QFETCH(float, value);
    QFETCH(int, position);

    MZSlider s;
    s.setRange(-60, 0, 0.1f);
    // A known start position, so the NaN row can show that nothing moved.
    s.setValue(123);
    s.mSetValue(value);
    QCOMPARE(s.value(), position);
}

void TestMZSlider::everyPositionRoundTrips_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("step");

    QTest::newRow("channel gain") << -60.0f << 0.0f << 0.1f;
    QTest::newRow("main volume") << -60.0f << 6.0f << 0.1f;
    QTest::newRow("filter frequency") << 19.6f << 20600.0f << 0.1f;
    QTest::newRow("EQ gain") << -12.0f << 12.0f << 0.1f;
}

void TestMZSlider::everyPositionRoundTrips()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, step);

    MZSlider s;
    s.setRange(min, max, step);
    float emitted = 0;
    // The lambda keeps only the last float emitted, read back just after each setValue.
    connect(&s, &MZSlider::mValueChanged, this, [&emitted](float v) { emitted = v; });
    // The value a position announces leads back to that position.
    for (int p = s.minimum(); p <= s.maximum(); ++p) {
        // Moving away first makes setValue(p) a real change that emits; at the bottom the top end
        // is used instead.
        const int elsewhere = p == s.minimum() ? s.maximum() : s.minimum();
        s.setValue(elsewhere);
        s.setValue(p);
        const float v = emitted;
        // Leaves p again, so mSetValue(v) alone has to bring the slider back to p.
        s.setValue(elsewhere);
        s.mSetValue(v);
        if (s.value() != p)
            QFAIL(qPrintable(QStringLiteral("position %1 (value %2) came back as %3")
                                 .arg(p)
                                 .arg(double(v), 0, 'g', 9)
                                 .arg(s.value())));
    }
}

void TestMZSlider::positionsEmitTheirValue()
{
    MZSlider s;
    s.setRange(-60, 0, 0.1f);
    QSignalSpy spy(&s, &MZSlider::mValueChanged);
    // Position 600 maps to 0, position 0 to -60 and position 3 to -60 + 3 x 0.1 = -59.7.
    s.setValue(600);
    s.setValue(0);
    s.setValue(3);
    QCOMPARE(spy.count(), 3);
    KV_COMPARE_FLOAT(spy.at(0).at(0).toFloat(), 0.0f);
    KV_COMPARE_FLOAT(spy.at(1).at(0).toFloat(), -60.0f);
    KV_COMPARE_FLOAT(spy.at(2).at(0).toFloat(), -59.7f);
}

void TestMZSlider::limitsHoldUserMovesOnly()
{
    MZSlider s(Qt::Horizontal);
    s.setRange(0, 600);
    // Positions 100..200 become the only ones that a user move can reach.
    s.setPositionLimits(100, 200);
    QCOMPARE(s.positionLimitMin(), 100);
    QCOMPARE(s.positionLimitMax(), 200);
    s.setValue(150);

    // A drag past either limit stops at it.
    s.setSliderDown(true);
    s.setSliderPosition(250);
    QCOMPARE(s.value(), 200);
    s.setSliderPosition(50);
    QCOMPARE(s.value(), 100);
    s.setSliderDown(false);

    // Keys are user moves too.
    QTest::keyClick(&s, Qt::Key_End);
    QCOMPARE(s.value(), 200);
    QTest::keyClick(&s, Qt::Key_Home);
    QCOMPARE(s.value(), 100);

    // The program and the wheel are not held.
    s.setValue(250);
    QCOMPARE(s.value(), 250);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&s, &wheel);
    QCOMPARE(s.value(), 251);
}

void TestMZSlider::wheelMovesOnePositionPerEvent_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("position");

    QTest::newRow("one notch up") << QPoint(0, 120) << 11;
    // 1200 is ten notches, still one position.
    QTest::newRow("a big turn is one position") << QPoint(0, 1200) << 11;
    QTest::newRow("fine turn down") << QPoint(0, -8) << 9;
    // A horizontal turn with a negative delta counts as a move down.
    QTest::newRow("tilted wheel") << QPoint(-120, 0) << 9;
    QTest::newRow("no turn") << QPoint(0, 0) << 10;
}

void TestMZSlider::wheelMovesOnePositionPerEvent()
{
    QFETCH(QPoint, delta);
    QFETCH(int, position);

    MZSlider s;
    s.setRange(0, 100);
    // The single step of 5 plays no part: each expected result is one position away from 10.
    s.setSingleStep(5);
    s.setValue(10);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&s, &wheel);
    QCOMPARE(s.value(), position);
}

void TestMZSlider::holdersKeepPositions()
{
    // The crossover slider: six channels, positions in tenths of a hertz.
    MZSlider s(Qt::Horizontal);
    // Integer range 196..206000; each of the six holders starts below it at 193, and a seventh
    // holds a float.
    s.setRange(196, 206000);
    for (int i = 0; i < 6; ++i)
        s.addState(193);
    s.addState(-3.5f);
    QCOMPARE(s.stateCount(), 7);
    // Index 7 is one past the last holder, so no holder comes back.
    QVERIFY(!s.state(7));

    s.setValue(500); // nothing bound: nothing written
    QCOMPARE(s.state(0)->toInt(), 193);

    // Binding holder 0 loads its 193, clamps it to 196 and writes the clamped value back.
    s.mChangeState(0);
    QCOMPARE(s.value(), 196); // 193 lies below the range
    QCOMPARE(s.state(0)->toInt(), 196);
    // While holder 0 is bound, every setValue is written to it and to no other holder.
    s.setValue(12345);
    QCOMPARE(s.state(0)->toInt(), 12345);
    QCOMPARE(s.state(1)->toInt(), 193);

    s.mChangeState(1);
    QCOMPARE(s.value(), 196);
    // Switching back restores the position holder 0 kept, 12345.
    s.mChangeState(0);
    QCOMPARE(s.value(), 12345);

    // Indices outside 0..6 are ignored and the binding stays on holder 0, as the write below
    // shows.
    for (int bad : {-1, 7, 50})
        s.mChangeState(bad);
    s.setValue(777);
    QCOMPARE(s.state(0)->toInt(), 777);
}

void TestMZSlider::focusIsAnnounced()
{
    QWidget window;
    auto *other = new QSlider(&window);
    auto *s = new MZSlider(Qt::Vertical, &window);
    s->move(40, 0);
    s->setFocusPolicy(Qt::StrongFocus);
    window.show();
    // Waits for the window to become active so that setFocus delivers real focus changes.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on the other slider, so s->setFocus() is a change and is announced exactly
    // once.
    other->setFocus();
    QSignalSpy spy(s, &MZSlider::mGetFocus);
    s->setFocus();
    QVERIFY(s->hasFocus());
    QCOMPARE(spy.count(), 1);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(TestMZSlider)
#include "tst_mzslider.moc"
