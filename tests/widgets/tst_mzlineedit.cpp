/*
 * Tests MZLineEdit, a numeric line edit, through its value pipeline: a value set from code, or
 * typed and confirmed, is rounded to the decimals, snapped to the step when snapping is on,
 * clamped to the range and shown as text, with the special text at the special value and the
 * suffix otherwise. configure() applies the edit kinds the table tests share, and each table row
 * gives the start value, the input and the expected value, text and signal. Further tests cover
 * per-value decimals and step callbacks, focus handling, key and wheel stepping, and binding to
 * MZStateValue holders, whose value the edit shows and writes back.
 */
#include "mzlineedit.h"
#include "mzstatevalue.h"

#include "exactfloat.h"
#include "widgettesthelpers.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// The special text of ChannelGain, compared literally against the edit text.
const QString Muted = QStringLiteral("关闭");

// The kinds of edit the program builds.
enum EditKind {
    Plain,        // no range, one decimal
    ChannelGain,  // -60 .. 0, "关闭" at -60
    FilterFreq,   // 19.6 .. 20600, "OFF" at 19.6, suffix "Hz"
    EQGain,       // -12 .. 12
    DelayCm,      // 0 .. 680, two decimals, snapping to 0.782
    DelayMs,      // 0 .. 20, three decimals, snapping to 0.023
    HalfSteps,    // 0 .. 100, snapping to 0.5
    ZeroStep,     // 0 .. 10, snapping with a step of 0
};

// kind is an int because the data tables store int(EditKind). Plain and unknown kinds keep the
// defaults checked in startsAtZero: one decimal and a step of 0.1.
void configure(MZLineEdit &e, int kind)
{
    switch (kind) {
    case ChannelGain:
        e.setRange(-60, 0);
        // The special value is the range minimum, so anything below -60 is clamped onto it and
        // shows Muted.
        e.setSpecialValueText(-60, Muted);
        break;
    case FilterFreq:
        e.setRange(19.6f, 20600);
        e.setSpecialValueText(19.6f, QStringLiteral("OFF"));
        e.setSuffix(QStringLiteral("Hz"));
        break;
    case EQGain:
        e.setRange(-12, 12);
        break;
    case DelayCm:
        e.setDecimals(2);
        e.setRange(0, 680);
        // Snapping trace: 34 / 0.782 is about 43.48, the nearest multiple is 43 × 0.782 = 33.626,
        // shown with two decimals as 33.63.
        e.setStep(0.782f);
        e.setSnapToStep(true);
        break;
    case DelayMs:
        e.setDecimals(3);
        e.setRange(0, 20);
        // Snapping trace: 5 / 0.023 is about 217.39, so 217 × 0.023 = 4.991; and 33.63 / 34 ≈
        // 0.9891 is about 43.0 steps, giving 0.989.
        e.setStep(0.023f);
        e.setSnapToStep(true);
        break;
    case HalfSteps:
        e.setRange(0, 100);
        e.setStep(0.5f);
        e.setSnapToStep(true);
        break;
    case ZeroStep:
        e.setRange(0, 10);
        // The table expects a step of 0 to leave values unsnapped: 3.37 is only rounded, to 3.4.
        e.setStep(0.0f);
        e.setSnapToStep(true);
        break;
    default:
        break;
    }
}

} // namespace

class TestMZLineEdit : public QObject
{
    Q_OBJECT
private slots:
    void startsAtZero();
    void valuePipeline_data();
    void valuePipeline();
    void rangeEndsAreRounded();
    void callbacksFollowEachValue();
    void typingAcrossTheDecimalsBoundary_data();
    void typingAcrossTheDecimalsBoundary();
    void parsing_data();
    void parsing();
    void languageSwitchKeepsTheShownSpecialText();
    void focusInSelectsAll();
    void focusOutDropsUnconfirmedTyping();
    void keysAndWheelStep_data();
    void keysAndWheelStep();
    void bindingToHolders();
    void nanFromAHolderSettles();
};

void TestMZLineEdit::startsAtZero()
{
    MZLineEdit e;
    KV_COMPARE_FLOAT(e.value(), 0.0f);
    QCOMPARE(e.text(), QStringLiteral("0.0"));
    QCOMPARE(e.decimals(), 1);
    KV_COMPARE_FLOAT(e.step(), 0.1f);
}

void TestMZLineEdit::valuePipeline_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("input");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emits");

    QTest::newRow("rounds to one decimal") << int(Plain) << 0.0f << 1.23f << 1.2f << "1.2" << true;
    // 0.04 rounds to 0.0, the value already held, so nothing is emitted; the change is judged
    // after rounding.
    QTest::newRow("rounds to the current value") << int(Plain) << 0.0f << 0.04f << 0.0f << "0.0" << false;
    QTest::newRow("same value") << int(Plain) << 2.5f << 2.5f << 2.5f << "2.5" << false;
    QTest::newRow("negative half rounds away") << int(Plain) << 0.0f << -0.05f << -0.1f << "-0.1" << true;
    // -75 is clamped to -60, the special value, so the text is Muted rather than a number.
    QTest::newRow("below the range shows the special text")
        << int(ChannelGain) << -10.0f << -75.0f << -60.0f << Muted << true;
    QTest::newRow("special value itself") << int(ChannelGain) << -10.0f << -60.0f << -60.0f << Muted << true;
    // One decimal above the special value shows as an ordinary number.
    QTest::newRow("just above the special value")
        << int(ChannelGain) << -60.0f << -59.9f << -59.9f << "-59.9" << true;
    QTest::newRow("above the range") << int(EQGain) << 0.0f << 20.0f << 12.0f << "12.0" << true;
    QTest::newRow("suffix") << int(FilterFreq) << 1000.0f << 19.7f << 19.7f << "19.7Hz" << true;
    QTest::newRow("suffix, top") << int(FilterFreq) << 1000.0f << 25000.0f << 20600.0f << "20600.0Hz" << true;
    QTest::newRow("suffix, special") << int(FilterFreq) << 1000.0f << 19.6f << 19.6f << "OFF" << true;
    // 20.26 / 0.5 = 40.52 snaps to 41 steps, 20.5; 20.24 gives 40.48, so 40 steps, 20.0.
    QTest::newRow("snaps to the nearer multiple") << int(HalfSteps) << 0.0f << 20.26f << 20.5f << "20.5" << true;
    QTest::newRow("snaps down") << int(HalfSteps) << 0.0f << 20.24f << 20.0f << "20.0" << true;
    QTest::newRow("centimetres 34") << int(DelayCm) << 1.0f << 34.0f << 33.63f << "33.63" << true;
    QTest::newRow("milliseconds 5") << int(DelayMs) << 1.0f << 5.0f << 4.991f << "4.991" << true;
    QTest::newRow("milliseconds from 33.63 cm") << int(DelayMs) << 2.0f << 33.63f / 34.0f << 0.989f << "0.989"
                                                << true;
    // Clamping follows snapping: 25 ends at the top, 20, shown with three decimals.
    QTest::newRow("milliseconds clamp") << int(DelayMs) << 1.0f << 25.0f << 20.0f << "20.000" << true;
    QTest::newRow("milliseconds below zero") << int(DelayMs) << 1.0f << -3.0f << 0.0f << "0.000" << true;
    QTest::newRow("zero step does not snap") << int(ZeroStep) << 0.0f << 3.37f << 3.4f << "3.4" << true;
    QTest::newRow("zero step, ends still hold") << int(ZeroStep) << 5.0f << 11.0f << 10.0f << "10.0" << true;
}

void TestMZLineEdit::valuePipeline()
{
    QFETCH(int, kind);
    QFETCH(float, start);
    QFETCH(float, input);
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(bool, emits);

    MZLineEdit e;
    configure(e, kind);
    // The start value is set before the spy exists, so only the input's emission is counted.
    e.mSetValue(start);
    QSignalSpy spy(&e, &MZLineEdit::mValueChanged);
    e.mSetValue(input);
    KV_COMPARE_FLOAT(e.value(), value);
    QCOMPARE(e.text(), text);
    QCOMPARE(spy.count(), emits ? 1 : 0);
    if (emits)
        KV_COMPARE_FLOAT(spy.at(0).at(0).toFloat(), value);
}

void TestMZLineEdit::rangeEndsAreRounded()
{
    MZLineEdit e;
    e.setRange(19.66f, 20600.04f);
    // The range ends are rounded with the one default decimal: 19.66 becomes 19.7 and 20600.04
    // becomes 20600.0.
    KV_COMPARE_FLOAT(e.minimum(), 19.7f);
    KV_COMPARE_FLOAT(e.maximum(), 20600.0f);
    // The present value is not re-clamped by a new range.
    e.mSetValue(50);
    e.setRange(0, 10);
    KV_COMPARE_FLOAT(e.value(), 50.0f);
    // A step from 50 with a maximum of 10 lands on the top end instead of going on to 50.1.
    e.stepUp();
    KV_COMPARE_FLOAT(e.value(), 10.0f);
}

void TestMZLineEdit::callbacksFollowEachValue()
{
    // The EQ band frequency: one decimal and 0.1 Hz below 10 kHz, none and 1 Hz above.
    MZLineEdit e;
    e.setRange(19.7f, 21000);
    // Decimals and step follow the value: below 10000 one decimal and 0.1, from 10000 up no
    // decimals and 1.
    e.setDecimalsCallback([](float v) { return v < 10000 ? 1 : 0; });
    e.setStepCallback([](float v) { return v < 10000 ? 0.1f : 1.0f; });

    e.mSetValue(9999.9f);
    QCOMPARE(e.text(), QStringLiteral("9999.9"));
    KV_COMPARE_FLOAT(e.step(), 0.1f);
    e.mSetValue(12000);
    QCOMPARE(e.text(), QStringLiteral("12000"));
    KV_COMPARE_FLOAT(e.step(), 1.0f);
    QCOMPARE(e.decimals(), 0);
    // Rounded with the decimals in force before the new value.
    e.mSetValue(9999.9f);
    // With 0 decimals in force after 12000, 9999.9 rounds to 10000, which is not below 10000, so
    // the decimals stay 0.
    KV_COMPARE_FLOAT(e.value(), 10000.0f);
    QCOMPARE(e.text(), QStringLiteral("10000"));
    e.mSetValue(9000.04f);
    // 9000.04 is rounded with the 0 decimals still in force, giving 9000, which then switches the
    // display back to one decimal.
    KV_COMPARE_FLOAT(e.value(), 9000.0f);
    QCOMPARE(e.text(), QStringLiteral("9000.0"));
    QCOMPARE(e.decimals(), 1);
    // A value crossing upwards is rounded once more with the decimals it is
    // shown with: the value is what the text says.
    e.mSetValue(10000.36f);
    // Trace: 10000.36 is rounded with one decimal to 10000.4; the callback gives 0 decimals for
    // that value, so it is rounded again to 10000.
    KV_COMPARE_FLOAT(e.value(), 10000.0f);
    QCOMPARE(e.text(), QStringLiteral("10000"));
    QCOMPARE(e.decimals(), 0);
}

// Typing across the 10 kHz boundary of the band frequency: one value is
// emitted, the one the field shows, and the bound holder keeps it too.
void TestMZLineEdit::typingAcrossTheDecimalsBoundary_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("shown");

    // Typed from 9999, which has one decimal: 10000.4 keeps its decimal, then crosses to 0
    // decimals and becomes 10000.
    QTest::newRow("bound to a holder") << true << 9999.0f << "10000.4" << 10000.0f << "10000";
    QTest::newRow("unbound") << false << 9999.0f << "10000.4" << 10000.0f << "10000";
    // 12345.6 crosses to 0 decimals and rounds up to 12346.
    QTest::newRow("well above") << true << 9999.0f << "12345.6" << 12346.0f << "12346";
    // From 12000 the decimals are 0, so 9999.9 rounds to 10000 and stays at 0 decimals.
    QTest::newRow("below stays as typed") << true << 12000.0f << "9999.9" << 10000.0f << "10000";
}

void TestMZLineEdit::typingAcrossTheDecimalsBoundary()
{
    QFETCH(bool, bound);
    QFETCH(float, start);
    QFETCH(QString, typed);
    QFETCH(float, value);
    QFETCH(QString, shown);

    MZLineEdit e;
    e.setRange(19.7f, 21000);
    e.setDecimalsCallback([](float v) { return v < 10000 ? 1 : 0; });
    e.setStepCallback([](float v) { return v < 10000 ? 0.1f : 1.0f; });
    // The holder is created with the start value and bound before the start is set, so it follows
    // every later value.
    if (bound) {
        e.addState(start);
        e.changeState(0);
    }
    e.mSetValue(start);
    QSignalSpy emitted(&e, &MZLineEdit::mValueChanged);

    typeAndReturn(&e, typed);
    QCOMPARE(emitted.size(), 1);
    KV_COMPARE_FLOAT(emitted.at(0).at(0).toFloat(), value);
    KV_COMPARE_FLOAT(e.value(), value);
    QCOMPARE(e.text(), shown);
    if (bound)
        KV_COMPARE_FLOAT(e.state(0)->toFloat(), value);
}

void TestMZLineEdit::parsing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("emits");

    QTest::newRow("number") << int(Plain) << 0.0f << "12.5" << 12.5f << true;
    // -12.5 is below the EQGain range and clamps to -12; in ChannelGain -12.34 is inside the range
    // and rounds to -12.3.
    QTest::newRow("negative") << int(EQGain) << 0.0f << "-12.5" << -12.0f << true;
    QTest::newRow("negative inside") << int(ChannelGain) << 0.0f << "-12.34" << -12.3f << true;
    // Unreadable input, whether a comma, two dots, letters, nan, inf or an overflowing 1e40, is
    // expected to give 0, which is then kept inside the range.
    QTest::newRow("comma is unreadable") << int(Plain) << 5.0f << "12,5" << 0.0f << true;
    QTest::newRow("comma, clamped") << int(ChannelGain) << -30.0f << "12,5" << 0.0f << true;
    QTest::newRow("two dots") << int(Plain) << 5.0f << "1.2.3" << 0.0f << true;
    QTest::newRow("empty matches the empty special text") << int(Plain) << 5.0f << "" << 0.0f << true;
    QTest::newRow("empty with a special text") << int(ChannelGain) << -30.0f << "" << 0.0f << true;
    QTest::newRow("letters") << int(EQGain) << 3.0f << "abc" << 0.0f << true;
    QTest::newRow("nan") << int(Plain) << 5.0f << "nan" << 0.0f << true;
    QTest::newRow("NaN, range") << int(EQGain) << 5.0f << "NaN" << 0.0f << true;
    QTest::newRow("inf") << int(Plain) << 5.0f << "inf" << 0.0f << true;
    QTest::newRow("-inf, range") << int(ChannelGain) << -30.0f << "-inf" << 0.0f << true;
    QTest::newRow("overflow") << int(Plain) << 5.0f << "1e40" << 0.0f << true;
    QTest::newRow("special text") << int(ChannelGain) << -30.0f << Muted << -60.0f << true;
    // Typing the special text while already at -60 changes nothing and emits nothing.
    QTest::newRow("special text again") << int(ChannelGain) << -60.0f << Muted << -60.0f << false;
    QTest::newRow("with suffix") << int(FilterFreq) << 50.0f << "1000Hz" << 1000.0f << true;
    QTest::newRow("digits with suffix edit") << int(FilterFreq) << 50.0f << "1000" << 1000.0f << true;
    // The special text is recognised even though the edit has a suffix.
    QTest::newRow("suffix edit, special") << int(FilterFreq) << 50.0f << "OFF" << 19.6f << true;
    // 5 lies below the minimum of 19.6 and is clamped up to it, which is also the special value.
    QTest::newRow("suffix longer than the text") << int(FilterFreq) << 50.0f << "5" << 19.6f << true;
    QTest::newRow("too high") << int(FilterFreq) << 50.0f << "25000" << 20600.0f << true;
    // "2.50" parses to the value already held, so no signal.
    QTest::newRow("same number") << int(Plain) << 2.5f << "2.50" << 2.5f << false;
    QTest::newRow("snapped input") << int(DelayCm) << 1.0f << "34" << 33.63f << true;
}

void TestMZLineEdit::parsing()
{
    QFETCH(int, kind);
    QFETCH(float, start);
    QFETCH(QString, typed);
    QFETCH(float, value);
    QFETCH(bool, emits);

    MZLineEdit e;
    configure(e, kind);
    e.mSetValue(start);
    QSignalSpy spy(&e, &MZLineEdit::mValueChanged);
    typeAndReturn(&e, typed);
    KV_COMPARE_FLOAT(e.value(), value);
    QCOMPARE(spy.count(), emits ? 1 : 0);
    // Whatever was typed, the edit shows its value afterwards.
    QVERIFY(!e.text().contains(QLatin1String("nan"), Qt::CaseInsensitive));
    QVERIFY(!e.text().contains(QLatin1String("inf"), Qt::CaseInsensitive));
}

void TestMZLineEdit::languageSwitchKeepsTheShownSpecialText()
{
    QWidget window;
    auto *gain = new MZLineEdit(&window);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    configure(*gain, ChannelGain);
    gain->mSetValue(-60);
    QCOMPARE(gain->text(), Muted);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The language changes: the special text is now English, the edit still
    // shows the Chinese one until its next value.
    gain->setSpecialValueText(-60, QStringLiteral("Off"));
    // Changing the special text does not refresh the shown text, which keeps the old one.
    QCOMPARE(gain->text(), Muted);
    QSignalSpy spy(gain, &MZLineEdit::mValueChanged);

    gain->setFocus();
    QVERIFY(gain->hasFocus());
    other->setFocus(); // leave without typing
    KV_COMPARE_FLOAT(gain->value(), -60.0f);
    QCOMPARE(gain->text(), Muted);

    gain->setFocus();
    // The shown text no longer matches the special text, yet the test expects Return with
    // untouched text to keep -60, emit nothing and give up focus.
    QTest::keyClick(gain, Qt::Key_Return); // confirm without typing
    KV_COMPARE_FLOAT(gain->value(), -60.0f);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!gain->hasFocus());

    // The new text is understood, and shown from the next value on.
    typeAndReturn(gain, QStringLiteral("Off"));
    // The new special text maps to -60, the value already held, so again no signal.
    QCOMPARE(spy.count(), 0);
    gain->mSetValue(-30);
    // -30 then -80, clamped to -60, makes two changes, and the second now shows the new text.
    gain->mSetValue(-80);
    QCOMPARE(gain->text(), QStringLiteral("Off"));
    QCOMPARE(spy.count(), 2);
}

void TestMZLineEdit::focusInSelectsAll()
{
    QWidget window;
    auto *e = new MZLineEdit(&window);
    e->mSetValue(-12.5f);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    QSignalSpy focus(e, &MZLineEdit::mGetFocus);
    // The click lands inside the edit, near its left edge and halfway down.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, e->height() / 2));
    QVERIFY(e->hasFocus());
    QCOMPARE(focus.count(), 1);
    // QTRY_COMPARE polls, so a selection made after the click has been handled still passes.
    QTRY_COMPARE(e->selectedText(), QStringLiteral("-12.5"));
}

void TestMZLineEdit::focusOutDropsUnconfirmedTyping()
{
    QWidget window;
    auto *e = new MZLineEdit(&window);
    configure(*e, EQGain);
    e->mSetValue(3.5f);
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QSignalSpy spy(e, &MZLineEdit::mValueChanged);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("-7"));
    QCOMPARE(e->text(), QStringLiteral("-7"));
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(!e->hasFocus());
    // Leaving without confirming restores the text of the held value and emits nothing.
    QCOMPARE(e->text(), QStringLiteral("3.5"));
    KV_COMPARE_FLOAT(e->value(), 3.5f);
    QCOMPARE(spy.count(), 0);

    // Confirmed typing is taken and gives the focus up.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("-7"));
    QTest::keyClick(e, Qt::Key_Enter);
    KV_COMPARE_FLOAT(e->value(), -7.0f);
    // Confirmed -7 is shown with the one default decimal.
    QCOMPARE(e->text(), QStringLiteral("-7.0"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!e->hasFocus());
}

void TestMZLineEdit::keysAndWheelStep_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("action"); // up, down, wheel:<delta>
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted"); // a step is the edit's: the event goes no further

    // A step from 19.9 goes to 20.0, and at the top of the range the value stays at 12 while the
    // key still counts as handled.
    QTest::newRow("up") << int(Plain) << 19.9f << "up" << false << 20.0f << true;
    QTest::newRow("down") << int(Plain) << 19.9f << "down" << false << 19.8f << true;
    QTest::newRow("up at the top") << int(EQGain) << 12.0f << "up" << false << 12.0f << true;
    QTest::newRow("wheel forward") << int(Plain) << 1.0f << "wheel:120" << false << 1.1f << true;
    // Each wheel event is one step whatever its size: 960 moves by 0.1 just as 120 does, and -15
    // steps back.
    QTest::newRow("big wheel turn is one step") << int(Plain) << 1.0f << "wheel:960" << false << 1.1f << true;
    QTest::newRow("fine wheel back") << int(Plain) << 1.0f << "wheel:-15" << false << 0.9f << true;
    // With no turn there is no step and the event is left to propagate.
    QTest::newRow("no turn") << int(Plain) << 1.0f << "wheel:0" << false << 1.0f << false;
    // A read-only edit neither steps nor accepts the event.
    QTest::newRow("read-only key") << int(Plain) << 1.0f << "up" << true << 1.0f << false;
    QTest::newRow("read-only wheel") << int(Plain) << 1.0f << "wheel:120" << true << 1.0f << false;
}

void TestMZLineEdit::keysAndWheelStep()
{
    QFETCH(int, kind);
    QFETCH(float, start);
    QFETCH(QString, action);
    QFETCH(bool, readOnly);
    QFETCH(float, value);
    QFETCH(bool, accepted);

    // An event the edit leaves goes on to its parent, which ignores it too.
    QWidget parent;
    auto *e = new MZLineEdit(&parent);
    configure(*e, kind);
    e->mSetValue(start);
    e->setReadOnly(readOnly);
    bool wasAccepted = false;
    if (action == QLatin1String("up") || action == QLatin1String("down")) {
        // An event starts out accepted, so reading the flag after sendEvent shows whether the edit
        // and its parent ignored it.
        QKeyEvent key(QEvent::KeyPress, action == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(e, &key);
        wasAccepted = key.isAccepted();
    } else {
        // The delta is the part after the colon: "wheel:-15" gives -15, sent as the vertical
        // angle.
        const int delta = action.section(QLatin1Char(':'), 1).toInt();
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(e, &wheel);
        wasAccepted = wheel.isAccepted();
    }
    KV_COMPARE_FLOAT(e->value(), value);
    QCOMPARE(wasAccepted, accepted);
}

void TestMZLineEdit::bindingToHolders()
{
    MZLineEdit e;
    configure(e, EQGain);
    MZStateValue *ch1 = e.addState(3.0f);
    MZStateValue *ch2 = e.addState(1.2345f);
    QCOMPARE(e.stateCount(), 2);
    // state() returns null for any index outside the holders added, here 2 and -1.
    QVERIFY(!e.state(2));
    QVERIFY(!e.state(-1));
    KV_COMPARE_FLOAT(e.value(), 0.0f); // adding binds nothing

    QSignalSpy edits(&e, &MZLineEdit::mValueChanged);
    QSignalSpy holder2(ch2, qOverload<float>(&MZStateValue::mValueChanged));
    // Binding to the second holder shows its 1.2345 rounded to 1.2, writes that back to the holder
    // and emits once on each side.
    e.changeState(1);
    // The edit's rounding is written back into the holder it shows.
    KV_COMPARE_FLOAT(e.value(), 1.2f);
    KV_COMPARE_FLOAT(ch2->toFloat(), 1.2f);
    QCOMPARE(holder2.count(), 1);
    QCOMPARE(edits.count(), 1);

    // A holder change reaches the edit while bound; an edit change reaches only the bound holder,
    // leaving ch1 untouched.
    ch2->mSetValue(-4.0f); // from the device
    QCOMPARE(e.text(), QStringLiteral("-4.0"));
    e.mSetValue(5.0f); // from the user
    KV_COMPARE_FLOAT(ch2->toFloat(), 5.0f);
    KV_COMPARE_FLOAT(ch1->toFloat(), 3.0f);

    e.changeState(0);
    KV_COMPARE_FLOAT(e.value(), 3.0f);
    // After switching to ch1, changes to ch2 no longer reach the edit, and edit changes go only to
    // ch1.
    ch2->mSetValue(7.0f); // no longer shown
    KV_COMPARE_FLOAT(e.value(), 3.0f);
    e.mSetValue(-1.0f);
    KV_COMPARE_FLOAT(ch2->toFloat(), 7.0f);
    KV_COMPARE_FLOAT(ch1->toFloat(), -1.0f);

    // Binding to a holder at the shown value changes nothing at all.
    MZStateValue *ch3 = e.addState(-1.0f);
    edits.clear();
    // ch3 holds -1, already shown, so binding to it emits nothing.
    e.changeState(2);
    QCOMPARE(edits.count(), 0);
    ch3->mSetValue(2.0f);
    KV_COMPARE_FLOAT(e.value(), 2.0f);

    for (int bad : {-1, 3, 99})
        e.changeState(bad);
    ch3->mSetValue(4.0f);
    KV_COMPARE_FLOAT(e.value(), 4.0f); // still bound to the third
}

void TestMZLineEdit::nanFromAHolderSettles()
{
    // A NaN that reaches a bound edit from the device must not bounce
    // between edit and holder for ever.
    MZLineEdit e;
    MZStateValue *s = e.addState(1.0f);
    e.changeState(0);
    QSignalSpy spy(&e, &MZLineEdit::mValueChanged);
    s->mSetValue(std::numeric_limits<float>::quiet_NaN());
    // NaN compares unequal even to itself, so the count of one checks that the exchange between
    // edit and holder stops after a single pass.
    QCOMPARE(spy.count(), 1);
    QVERIFY(std::isnan(s->toFloat()));
    // After the NaN, a normal value set on the edit still reaches the holder.
    e.mSetValue(2.0f);
    KV_COMPARE_FLOAT(s->toFloat(), 2.0f);
}

QTEST_MAIN(TestMZLineEdit)
#include "tst_mzlineedit.moc"
