/*
 * Exercises one EQ graph point on its own: how its kind, band type and slope pick a curve code,
 * how a crossover's curve type fixes its Q, and how a value change is written to the bound holder
 * before it is announced. Frequency lock, the filter's fixed range and narrowed drag limits each
 * bound what is stored, and repeated or unchanged values must stay silent. An Announcements
 * recorder logs the name of every change signal in the order it arrives, so one refresh can be
 * compared whole against kOneRefresh. Many tests add holders with addState and bind one with
 * changeState before driving slots or the holder directly; nanValuesSettle builds a whole panel so
 * a NaN travels from the shared point through its holder and mirror to channel 1's own point and
 * both curves.
 */
#include "../widgets/exactfloat.h"
#include "coordinateserial.h"
#include "eqpanelsupport.h"
#include "eqresponseengine.h"
#include "graphicseqpoint.h"
#include "mzstatevalue.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Fed to a slot or holder in nanValuesSettle; NaN never equals itself, yet the second apply there
// expects a repeated NaN to count as no change.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The names of the point's announcements, in the order they came.
struct Announcements
{
    // Each lambda ignores the signal's arguments and appends a fixed name; the point is the
    // context object, so the connections end when the point is destroyed.
    explicit Announcements(GraphicsEQPoint *p)
    {
        // mValueChanged has three overloads here, told apart with QOverload: three floats log
        // "values", EQPointValue logs "band" and EQPointValueSlope logs "filter".
        QObject::connect(p, QOverload<float, float, float>::of(&GraphicsEQPoint::mValueChanged), p,
                         [this] { names << "values"; });
        QObject::connect(p, &GraphicsEQPoint::mValueChangedQ, p, [this] { names << "q"; });
        QObject::connect(p, &GraphicsEQPoint::mValueChangedGain, p, [this] { names << "gain"; });
        QObject::connect(p, &GraphicsEQPoint::mValueChangedFreq, p, [this] { names << "freq"; });
        QObject::connect(p, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged), p,
                         [this] { names << "band"; });
        QObject::connect(p, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged), p,
                         [this] { names << "filter"; });
        QObject::connect(p, &GraphicsEQPoint::mValueChangedType, p, [this] { names << "type"; });
        QObject::connect(p, &GraphicsEQPoint::mValueChangedSlopType, p, [this] { names << "code"; });
    }
    QStringList names;
};

// The exact sequence one refresh emits; tests compare the whole list, so an extra, missing or
// reordered signal fails the test.
const QStringList kOneRefresh = {"values", "q", "gain", "freq", "band", "filter", "type", "code"};

// True for an empty curve; returns false at the first non-finite gain, which shows whether a NaN
// in a point leaked into the computed response.
bool allFinite(const CoordinateSerialCurve *curve)
{
    for (const CoordinatePoint &p : curve->points()) {
        if (!std::isfinite(p.yValue()))
            return false;
    }
    return true;
}

} // namespace

class TestGraphicsEQPoint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void curveCodeFollowsKindAndTypes_data();
    void curveCodeFollowsKindAndTypes();
    void curveTypeGivesCrossoverQ_data();
    void curveTypeGivesCrossoverQ();
    void refreshWritesHolderThenAnnouncesOnce();
    void lockedPointKeepsFrequencyAndQ();
    void filterRangeAppliesToFilterValuesOnly_data();
    void filterRangeAppliesToFilterValuesOnly();
    void filterValuesIgnoreNarrowedDragLimits_data();
    void filterValuesIgnoreNarrowedDragLimits();
    void slopeWithoutTouchWaitsForRefresh();
    void unchangedValuesAreNoChange();
    void checkedFlagAnnouncesChanges();
    void widgetIsThePointsHitArea();
    void changeStateLoadsAndFollowsHolder();
    void clampedEchoSettlesPointAndHolder();
    void nanValuesSettle_data();
    void nanValuesSettle();
};

void TestGraphicsEQPoint::initTestCase()
{
    kvRegisterValueTypes();
}

void TestGraphicsEQPoint::curveCodeFollowsKindAndTypes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bandType");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("code");

    QTest::newRow("peak") << int(EQPointKind_Band) << 0 << 0 << 0;
    QTest::newRow("low shelf") << int(EQPointKind_Band) << 1 << 0 << 1;
    QTest::newRow("high shelf") << int(EQPointKind_Band) << 2 << 0 << 2;
    // Band type 7 yields the same code as a high shelf, and the slope does not matter for a band.
    QTest::newRow("unknown band type is a high shelf") << int(EQPointKind_Band) << 7 << 3 << 2;
    QTest::newRow("high pass 6 dB") << int(EQPointKind_HighPass) << 0 << 0 << 7;
    QTest::newRow("high pass 24 dB") << int(EQPointKind_HighPass) << 0 << 3 << 6;
    QTest::newRow("high pass 48 dB") << int(EQPointKind_HighPass) << 0 << 7 << 17;
    // Slope 9 yields the same code as slope 7: slopes past 48 dB share the 48 dB code.
    QTest::newRow("high pass beyond 48 dB") << int(EQPointKind_HighPass) << 0 << 9 << 17;
    QTest::newRow("low pass 6 dB") << int(EQPointKind_LowPass) << 0 << 0 << 8;
    // Band type 2 is set but ignored: a low pass picks its code from the slope alone.
    QTest::newRow("low pass 12 dB") << int(EQPointKind_LowPass) << 2 << 1 << 3;
    QTest::newRow("low pass 48 dB") << int(EQPointKind_LowPass) << 0 << 7 << 18;
    QTest::newRow("any other kind is a low pass") << 5 << 0 << 3 << 5;
}

void TestGraphicsEQPoint::curveCodeFollowsKindAndTypes()
{
    QFETCH(int, kind);
    QFETCH(int, bandType);
    QFETCH(int, slope);
    QFETCH(int, code);
    GraphicsEQPoint p;
    // Type and slope are set before the kind; the false argument holds the slope back from
    // refreshing, so only setPointKind emits.
    p.mSetNormalPointType(NormalEQPointType(bandType));
    p.mSetSlopType(SlopeType(slope), false);
    // The spy is attached after the setters, so the single emission it counts comes from
    // setPointKind and carries the new code.
    QSignalSpy codes(&p, &GraphicsEQPoint::mValueChangedSlopType);
    p.setPointKind(kind);
    QCOMPARE(p.curveCode(), code);
    QCOMPARE(codes.size(), 1);
    QCOMPARE(codes.at(0).at(0).toInt(), code);
}

void TestGraphicsEQPoint::curveTypeGivesCrossoverQ_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("curveType");
    QTest::addColumn<float>("q");

    QTest::newRow("Linkwitz") << int(EQPointKind_HighPass) << 0 << 0.64f;
    QTest::newRow("Bessel") << int(EQPointKind_LowPass) << 1 << 0.76f;
    QTest::newRow("Butterworth") << int(EQPointKind_LowPass) << 2 << 0.67f;
    QTest::newRow("unknown type") << int(EQPointKind_HighPass) << 5 << 0.67f;
}

void TestGraphicsEQPoint::curveTypeGivesCrossoverQ()
{
    QFETCH(int, kind);
    QFETCH(int, curveType);
    QFETCH(float, q);
    GraphicsEQPoint p;
    // The kind is set first, so the one mValueChangedQ counted comes from mSetCurverType and
    // carries the curve type's Q.
    p.setPointKind(kind);
    QSignalSpy qs(&p, &GraphicsEQPoint::mValueChangedQ);
    p.mSetCurverType(curveType);
    KV_COMPARE_FLOAT(p.qValue(), q);
    QCOMPARE(qs.size(), 1);
    KV_COMPARE_FLOAT(qs.at(0).at(0).toFloat(), q);

    // A crossover's Q always follows its curve type; a band keeps its own.
    p.mSetQValue(3.0f);
    // The crossover still reports its curve type's Q after mSetQValue(3.0f).
    KV_COMPARE_FLOAT(p.qValue(), q);
    GraphicsEQPoint bandPoint;
    // Q is set before the kind, so switching the point to a band must not overwrite that Q.
    bandPoint.mSetQValue(3.0f);
    bandPoint.setPointKind(EQPointKind_Band);
    KV_COMPARE_FLOAT(bandPoint.qValue(), 3.0f);
}

void TestGraphicsEQPoint::refreshWritesHolderThenAnnouncesOnce()
{
    GraphicsEQPoint bandPoint;
    bandPoint.addState(eqpage::band(1000, 0, 2));
    // Binds holder 0 and loads its value into the point before any spy is attached.
    bandPoint.changeState(0);
    MZStateValue *holder = bandPoint.state(0);
    QSignalSpy held(holder, QOverload<EQPointValue>::of(&MZStateValue::mValueChanged));
    Announcements said(&bandPoint);

    // A gain change gives one holder write of band(1000, 3, 2), with frequency and Q kept.
    bandPoint.mSetYValue(3.0f);
    QCOMPARE(holder->toEQPointValue(), eqpage::band(1000, 3, 2));
    QCOMPARE(held.size(), 1);
    // The holder hands the value back while it is written; that does not make a second round.
    QCOMPARE(said.names, kOneRefresh);

    GraphicsEQPoint lowPass;
    // Frequency runs from 19.7 to 19.7 + 20580.3 = 20600 Hz; the zero height allows no gain
    // travel.
    lowPass.limits = QRectF(19.7, 0, 20580.3, 0);
    lowPass.addState(eqpage::filter(20600, SlopeType_24dB, CurveType_Bessel));
    lowPass.changeState(0);
    lowPass.setPointKind(EQPointKind_LowPass);
    QSignalSpy filters(&lowPass, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged));
    // Only the frequency moves: the holder keeps the 24 dB slope and Bessel curve type, one filter
    // value is announced, and Q stays at Bessel's 0.76.
    lowPass.mSetXValue(1000.0f);
    QCOMPARE(lowPass.state(0)->toEQPointValueSlope(), eqpage::filter(1000, SlopeType_24dB, CurveType_Bessel));
    QCOMPARE(filters.size(), 1);
    QCOMPARE(lowPass.curveCode(), int(CurveCode_LowPass24));
    KV_COMPARE_FLOAT(lowPass.qValue(), 0.76f);
}

void TestGraphicsEQPoint::lockedPointKeepsFrequencyAndQ()
{
    GraphicsEQPoint p;
    p.limits = eqpage::bandLimits();
    p.addState(eqpage::band(1000, 0, 2));
    p.changeState(0);
    p.setFrequencyLocked(true);
    QSignalSpy changes(&p, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));

    // The lock keeps frequency 1000 and Q 2 from the incoming value, while gain 6 and the low
    // shelf type pass through; that is still one change.
    p.mSetEQPointValue(eqpage::band(500, 6, 5, NormalEQPointType_LowShelf));
    QCOMPARE(p.eqPointValue(), eqpage::band(1000, 6, 2, NormalEQPointType_LowShelf));
    QCOMPARE(changes.size(), 1);

    // The frequency and Q slots and a horizontal drag all leave the locked point unchanged, so
    // nothing is announced.
    p.mSetXValue(300.0f);
    p.mSetQValue(9.0f);
    p.setX(300.0f); // a drag
    QCOMPARE(changes.size(), 1);
    // A vertical drag still moves the gain, and the holder receives it with the locked frequency
    // and Q.
    p.setY(-3.0f);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(p.state(0)->toEQPointValue(), eqpage::band(1000, -3, 2, NormalEQPointType_LowShelf));
}

void TestGraphicsEQPoint::filterRangeAppliesToFilterValuesOnly_data()
{
    QTest::addColumn<bool>("asFilterValue");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("stored");

    // A filter value is clamped into 19.7 to 20600 Hz: 30000 becomes 20600 and 5 becomes 19.7.
    QTest::newRow("filter value above the range") << true << 30000.0f << 20600.0f;
    QTest::newRow("filter value below the range") << true << 5.0f << 19.7f;
    QTest::newRow("filter value inside") << true << 440.0f << 440.0f;
    // The frequency slot does not clamp: 30000 is stored as given.
    QTest::newRow("frequency slot, unclamped") << false << 30000.0f << 30000.0f;
}

void TestGraphicsEQPoint::filterRangeAppliesToFilterValuesOnly()
{
    QFETCH(bool, asFilterValue);
    QFETCH(float, frequency);
    QFETCH(float, stored);
    GraphicsEQPoint p;
    p.limits = QRectF(19.7, 0, 20580.3, 0);
    p.setPointKind(EQPointKind_LowPass);
    if (asFilterValue)
        p.mSetEQPointValue(eqpage::filter(frequency));
    else
        p.mSetXValue(frequency);
    KV_COMPARE_FLOAT(p.xValue(), stored);
}

// The EQ page narrows a crossover's drag limits to keep the low-pass above
// the high-pass. A value that comes from the holder (a scene, the amplifier)
// is not the user's drag: it keeps its frequency within the filter's fixed
// range, and the holder is never written back because a limit moved.
void TestGraphicsEQPoint::filterValuesIgnoreNarrowedDragLimits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("dragLimits");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("stored");

    // Spans 19.6 to 200 Hz; the next row's limits span 3000 to 20600 Hz.
    const QRectF belowLowPass(19.6, 0, 200 - 19.6, 0);   // the low-pass stands at 200 Hz
    const QRectF aboveHighPass(3000, 0, 20600 - 3000, 0); // the high-pass stands at 3 kHz
    const int hp = EQPointKind_HighPass, lp = EQPointKind_LowPass;
    // 3000 Hz lies outside the drag limits yet is kept, because a holder value only answers to the
    // filter range.
    QTest::newRow("high-pass beyond its drag limit") << hp << belowLowPass << 3000.0f << 3000.0f;
    QTest::newRow("low-pass below its drag limit") << lp << aboveHighPass << 200.0f << 200.0f;
    QTest::newRow("high-pass above the filter range") << hp << belowLowPass << 30000.0f << 20600.0f;
    // Here the high-pass clamps to 19.6 Hz, while the low-pass row below clamps to 19.7 Hz.
    QTest::newRow("high-pass below the filter range") << hp << belowLowPass << 5.0f << 19.6f;
    QTest::newRow("low-pass below the filter range") << lp << aboveHighPass << 5.0f << 19.7f;
}

void TestGraphicsEQPoint::filterValuesIgnoreNarrowedDragLimits()
{
    QFETCH(int, kind);
    QFETCH(QRectF, dragLimits);
    QFETCH(float, frequency);
    QFETCH(float, stored);

    GraphicsEQPoint p;
    // Spans 19.6 to 19.6 + 20580.4 = 20600 Hz while the holder is added and bound; the drag limits
    // replace it only after the kind is set.
    p.limits = QRectF(19.6, 0, 20580.4, 0);
    p.addState(eqpage::filter(1000, SlopeType_24dB));
    p.changeState(0);
    p.setPointKind(kind);
    p.limits = dragLimits;
    MZStateValue *holder = p.state(0);
    QSignalSpy held(holder, QOverload<EQPointValueSlope>::of(&MZStateValue::mValueChanged));

    // Written through the holder, as a scene or the amplifier would be.
    holder->mSetValue(eqpage::filter(frequency, SlopeType_24dB));
    KV_COMPARE_FLOAT(p.xValue(), stored);
    KV_COMPARE_FLOAT(holder->toEQPointValueSlope().frequency, stored);
    // Written back only when the value lay outside the filter's range.
    QCOMPARE(held.size(), stored == frequency ? 1 : 2);
}

void TestGraphicsEQPoint::slopeWithoutTouchWaitsForRefresh()
{
    GraphicsEQPoint p;
    p.addState(eqpage::filter(80, SlopeType_12dB));
    p.changeState(0);
    p.setPointKind(EQPointKind_HighPass);
    QCOMPARE(p.curveCode(), int(CurveCode_HighPass12));
    Announcements said(&p);

    // With false the slope is stored and reported at once, but the curve code, the holder and
    // every announcement wait for a refresh.
    p.mSetSlopType(SlopeType_24dB, false);
    QCOMPARE(p.slopeType(), int(SlopeType_24dB));
    QCOMPARE(p.curveCode(), int(CurveCode_HighPass12));
    QCOMPARE(p.state(0)->toEQPointValueSlope().slopeType, quint8(SlopeType_12dB));
    QVERIFY(said.names.isEmpty());

    p.mSetSlopType(SlopeType_24dB); // no change: nothing, not even the pending refresh
    QVERIFY(said.names.isEmpty());

    // The refresh applies the pending slope: the code becomes HighPass24, the holder gets 24 dB,
    // and one full sequence is announced.
    p.refresh(true);
    QCOMPARE(p.curveCode(), int(CurveCode_HighPass24));
    QCOMPARE(p.state(0)->toEQPointValueSlope().slopeType, quint8(SlopeType_24dB));
    QCOMPARE(said.names, kOneRefresh);
}

void TestGraphicsEQPoint::unchangedValuesAreNoChange()
{
    GraphicsEQPoint p;
    p.limits = eqpage::bandLimits();
    p.addState(eqpage::band(1000, 3, 2));
    p.changeState(0);
    Announcements said(&p);
    // Each slot and drag is given the value the point already has, so no signal of any kind may
    // fire.
    p.mSetXValue(1000.0f);
    p.mSetYValue(3.0f);
    p.setX(1000.0f);
    p.setY(3.0f);
    QVERIFY(said.names.isEmpty());
}

void TestGraphicsEQPoint::checkedFlagAnnouncesChanges()
{
    GraphicsEQPoint p;
    QSignalSpy checked(&p, &GraphicsEQPoint::mChecked);
    p.setChecked(true);
    // Repeating the current state emits nothing, so the two emissions carry true and then false.
    p.setChecked(true);
    p.setChecked(false);
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QCOMPARE(checked.at(1).at(0).toBool(), false);
}

void TestGraphicsEQPoint::widgetIsThePointsHitArea()
{
    QWidget view;
    auto *p = new GraphicsEQPoint(&view);
    // The point's centre is (100 + 20/2, 50 + 21/2) = (110, 60) after integer division; the hit
    // area is the widget's rectangle.
    p->setGeometry(100, 50, 20, 21);
    QObject *object = p;
    // The widget casts to both the movable-point base and its own class.
    QCOMPARE(qobject_cast<CoordinatePointMoveable *>(object), static_cast<CoordinatePointMoveable *>(p));
    QCOMPARE(qobject_cast<GraphicsEQPoint *>(object), p);
    QCOMPARE(p->pixelPos(), QPointF(110, 60));
    QVERIFY(p->contains(100, 50));
    // 119.9 and 70.9 lie in the last pixel column and row, while 120 lies past the right edge and
    // 99.5 before the left.
    QVERIFY(p->contains(119.9, 70.9)); // truncated to the last pixel
    QVERIFY(!p->contains(120, 60));
    QVERIFY(!p->contains(99.5, 60));
}

void TestGraphicsEQPoint::changeStateLoadsAndFollowsHolder()
{
    GraphicsEQPoint p;
    // Frequency spans 600 to 700 Hz, and gain runs from 12 down by 24 to -12 dB.
    p.limits = QRectF(600, 12, 100, -24); // narrower than both holders' frequencies
    p.addState(eqpage::band(1000, 3, 2));
    p.addState(eqpage::band(500, -6, 4, NormalEQPointType_HighShelf));
    p.changeState(0);
    p.setFrequencyLocked(true);
    QSignalSpy changes(&p, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));

    // Loading a holder is neither clamped nor held back by the lock.
    p.changeState(1);
    // Loading holder 1 brings in 500 Hz, below the 600 Hz limit and despite the lock, and is
    // announced once.
    QCOMPARE(p.eqPointValue(), eqpage::band(500, -6, 4, NormalEQPointType_HighShelf));
    QCOMPARE(p.curveCode(), int(CurveCode_HighShelf));
    QCOMPARE(changes.size(), 1);

    // Holder 0 is no longer bound, so its change leaves the point's gain at -6.
    p.state(0)->mSetValue(eqpage::band(800, 1, 1));
    QCOMPARE(p.yValue(), -6.0f);
    p.state(1)->mSetValue(eqpage::band(500, 2, 4, NormalEQPointType_HighShelf));
    // The bound holder's change reaches the point.
    QCOMPARE(p.yValue(), 2.0f);

    p.changeState(7); // no such holder: stays on holder 1
    QCOMPARE(p.boundState(), p.state(1));
    QCOMPARE(p.yValue(), 2.0f);
}

void TestGraphicsEQPoint::clampedEchoSettlesPointAndHolder()
{
    // The holder hands a filter value back through the slot that keeps it in
    // the filter's range: point and holder must end on the same frequency.
    GraphicsEQPoint p;
    // Spans 19.7 to 20600 Hz, the same filter range as the earlier low-pass tests.
    p.limits = QRectF(19.7, 0, 20580.3, 0);
    p.addState(eqpage::filter(1000));
    p.changeState(0);
    p.setPointKind(EQPointKind_LowPass);
    QSignalSpy freqs(&p, &GraphicsEQPoint::mValueChangedFreq);
    // 30000 Hz is clamped to 20600; the frequency is announced once, already clamped.
    p.mSetXValue(30000.0f);
    KV_COMPARE_FLOAT(p.xValue(), 20600.0f);
    KV_COMPARE_FLOAT(p.state(0)->toEQPointValueSlope().frequency, 20600.0f);
    QCOMPARE(freqs.size(), 1);
    KV_COMPARE_FLOAT(freqs.at(0).at(0).toFloat(), 20600.0f);
}

void TestGraphicsEQPoint::nanValuesSettle_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("fromHolder");

    // Six rows: each of the three fields, set once by the point's own slot and once through the
    // holder.
    for (const QString &field : {QStringLiteral("frequency"), QStringLiteral("gain"), QStringLiteral("q")}) {
        QTest::newRow(qPrintable(field + " by the point's slot")) << field << false;
        QTest::newRow(qPrintable(field + " from the amplifier's holder")) << field << true;
    }
}

void TestGraphicsEQPoint::nanValuesSettle()
{
    // A NaN reaches the shared point of channel 1, which writes its holder, which
    // the mirror copies into channel 1's own point, whose curve is recomputed.
    QFETCH(QString, field);
    QFETCH(bool, fromHolder);
    EQPanel panel;
    panel.resize(1200, 404);
    MZWSSList mirrors;
    eqpage::build(panel, mirrors);
    // Band index 4 of channel 0 is the shared point and band index 4 of channel 1 is channel 1's
    // own point.
    GraphicsEQPoint *shared = panel.point(0, 4);
    GraphicsEQPoint *own = panel.point(1, 4);
    QSignalSpy changes(shared, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));

    // Reads the field under test, so one check serves all three rows of a route.
    const auto fieldOf = [&field](const EQPointValue &v) {
        return field == "frequency" ? v.frequency : field == "gain" ? v.gain : v.q;
    };
    const auto apply = [&] {
        if (fromHolder) {
            EQPointValue v = shared->eqPointValue();
            (field == "frequency" ? v.frequency : field == "gain" ? v.gain : v.q) = kNaN;
            shared->state(0)->mSetValue(v);
        } else if (field == "frequency") {
            shared->mSetXValue(kNaN);
        } else if (field == "gain") {
            shared->mSetYValue(kNaN);
        } else {
            shared->mSetQValue(kNaN);
        }
    };

    apply();
    // One change: the shared point, its holder and channel 1's own point all hold the NaN, while
    // both curves stay finite.
    QCOMPARE(changes.size(), 1);
    QVERIFY(std::isnan(fieldOf(shared->eqPointValue())));
    QVERIFY(std::isnan(fieldOf(shared->state(0)->toEQPointValue())));
    QVERIFY(std::isnan(fieldOf(own->eqPointValue())));
    QVERIFY(allFinite(panel.curve(0)));
    QVERIFY(allFinite(panel.curve(1)));

    // The same NaN again is no change (the Q slot refreshes on every call, once).
    apply();
    QCOMPARE(changes.size(), (!fromHolder && field == "q") ? 2 : 1);
}

QTEST_MAIN(TestGraphicsEQPoint)
#include "tst_graphicseqpoint.moc"
