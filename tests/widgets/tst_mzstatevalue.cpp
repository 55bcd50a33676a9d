/*
 * Qt Test cases for MZStateValue, a holder of one QVariant that, when an incoming value differs
 * from the stored one, emits a QVariant mValueChanged plus a typed overload for float, int, bool,
 * EQPointValue or EQPointValueSlope. The holder also keeps a button apart from its value and
 * reports the kind of value it holds. Later cases cover MZWidgetSysnchronizerStateValue, which
 * mirrors changes among its member holders once connected, MZWSSList, which creates synchronizers
 * and switches them together, and MZWidgetSynchronizerRadioButton, which keeps paired radio
 * buttons checked together. The helpers in the anonymous namespace build test values and log
 * signals by name in order of arrival.
 */
#include "mzradiobutton.h"
#include "mzstatevalue.h"

#include <QButtonGroup>
#include <QPushButton>
#include "exactfloat.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Used to check that a NaN stored over a NaN counts as no change.
const float NaN = std::numeric_limits<float>::quiet_NaN();

template <typename T>
QVariant var(const T &v)
{
    return QVariant::fromValue(v);
}

// Takes the reserved byte first, although EQPointValue::make takes it last, so rows can set it up
// front.
EQPointValue band(quint8 reserved, quint8 type, float freq, float gain, float q)
{
    return EQPointValue::make(type, freq, gain, q, reserved);
}

EQPointValueSlope slope(float freq, quint8 slopeType, quint8 curveType)
{
    return EQPointValueSlope::make(freq, slopeType, curveType);
}

// Records every signal of a holder by name, in the order they come.
class Recorder : public QObject
{
public:
    // mValueChanged is overloaded, so each overload is picked with qOverload and connected on its
    // own; the lambdas ignore the argument and log only the overload's name.
    explicit Recorder(MZStateValue *s)
    {
        connect(s, qOverload<QVariant>(&MZStateValue::mValueChanged), this, [this] { log << "variant"; });
        connect(s, qOverload<float>(&MZStateValue::mValueChanged), this, [this] { log << "float"; });
        connect(s, qOverload<int>(&MZStateValue::mValueChanged), this, [this] { log << "int"; });
        connect(s, qOverload<bool>(&MZStateValue::mValueChanged), this, [this] { log << "bool"; });
        connect(s, qOverload<EQPointValue>(&MZStateValue::mValueChanged), this, [this] { log << "band"; });
        connect(s, qOverload<EQPointValueSlope>(&MZStateValue::mValueChanged), this, [this] { log << "slope"; });
        connect(s, qOverload<QAbstractButton *>(&MZStateValue::mValueChanged), this, [this] { log << "button"; });
    }
    // Names of the overloads that fired, in order; the QVariant signal comes before the typed one.
    QStringList log;
};

} // namespace

class TestMZStateValue : public QObject
{
    Q_OBJECT
private slots:
    void changeRule_data();
    void changeRule();
    void floatsKeepFourDecimals_data();
    void floatsKeepFourDecimals();
    void signatureConnectionsReachTheHolder();
    void recordGettersRememberTheLastRecord();
    void valueKind_data();
    void valueKind();
    void buttonIsKeptApartFromTheValue();

    void stateSynchronizerMirrorsOnce();
    void stateSynchronizerDisconnectedMirrorsNothing();
    void syncFromConnectsAndCopies();
    void syncFromOutsideTheMembersDoesNothing();
    void destroyedMemberLeavesTheSynchronizer();
    void synchronizerListSwitchesTogether();

    void radioAddWidgetFollowsAnyChecked();
    void radioSynchronizersOverTwoExclusiveGroups_data();
    void radioSynchronizersOverTwoExclusiveGroups();
};

void TestMZStateValue::changeRule_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: a fresh holder
    QTest::addColumn<QVariant>("incoming");
    QTest::addColumn<QStringList>("emitted"); // empty: no change

    const QStringList none;
    QTest::newRow("fresh to float 0") << QVariant() << var(0.0f) << QStringList{"variant", "float"};
    // An invalid value over an invalid value is no change.
    QTest::newRow("fresh to invalid") << QVariant() << QVariant() << none;
    QTest::newRow("same float") << var(2.5f) << var(2.5f) << none;
    QTest::newRow("other float") << var(2.5f) << var(2.4f) << QStringList{"variant", "float"};
    // Numbers are compared by value, so int 3 over float 3.0 is no change and nothing is stored.
    QTest::newRow("float 3 equals int 3") << var(3.0f) << var(3) << none;
    // A change stores the incoming type, here float over int.
    QTest::newRow("int to float") << var(3) << var(3.5f) << QStringList{"variant", "float"};
    QTest::newRow("same int") << var(7) << var(7) << none;
    QTest::newRow("other int") << var(7) << var(8) << QStringList{"variant", "int"};
    QTest::newRow("bool flips") << var(false) << var(true) << QStringList{"variant", "bool"};
    QTest::newRow("NaN stays NaN") << var(NaN) << var(NaN) << none;
    QTest::newRow("NaN to number") << var(NaN) << var(1.0f) << QStringList{"variant", "float"};
    // Bands that differ only in the reserved byte count as equal.
    QTest::newRow("band, reserved byte only") << var(band(0, 0, 1000, 3, 1)) << var(band(9, 0, 1000, 3, 1))
                                              << none;
    QTest::newRow("band, gain") << var(band(0, 0, 1000, 3, 1)) << var(band(0, 0, 1000, 3.5f, 1))
                                << QStringList{"variant", "band"};
    QTest::newRow("band, type") << var(band(0, 0, 1000, 3, 1)) << var(band(0, 2, 1000, 3, 1))
                                << QStringList{"variant", "band"};
    // Compared as the stored type: an int is no band and counts as an all-zero one.
    QTest::newRow("band against int") << var(band(0, 0, 1000, 3, 1)) << var(7) << QStringList{"variant", "int"};
    // Under the rule above, an all-zero band against any int is no change.
    QTest::newRow("zero band against int") << var(EQPointValue()) << var(7) << none;
    QTest::newRow("same slope") << var(slope(80, 3, 1)) << var(slope(80, 3, 1)) << none;
    QTest::newRow("slope, curve") << var(slope(80, 3, 1)) << var(slope(80, 3, 2))
                                  << QStringList{"variant", "slope"};
    QTest::newRow("slope, frequency") << var(slope(80, 3, 1)) << var(slope(81, 3, 1))
                                      << QStringList{"variant", "slope"};
    // A double and a string get no typed overload, so only the QVariant signal fires.
    QTest::newRow("double has no typed signal") << var(1.0f) << var(2.0) << QStringList{"variant"};
    QTest::newRow("string has no typed signal") << QVariant() << var(QStringLiteral("x")) << QStringList{"variant"};
}

void TestMZStateValue::changeRule()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, incoming);
    QFETCH(QStringList, emitted);

    MZStateValue s;
    // Stored before the recorder connects, so the set-up change is not logged.
    s.mSetValue(stored);
    Recorder rec(&s);
    s.mSetValue(incoming);
    QCOMPARE(rec.log, emitted);
    // With no change the stored value must stay the old one: same type, and for a band the old
    // reserved byte.
    if (emitted.isEmpty()) {
        // Nothing is stored either (a band keeps its own reserved byte).
        if (stored.userType() == qMetaTypeId<EQPointValue>())
            QCOMPARE(s.value().value<EQPointValue>().reserved, stored.value<EQPointValue>().reserved);
        else
            QCOMPARE(s.value().userType(), stored.userType());
    } else {
        // On a change the stored type becomes the incoming one.
        QCOMPARE(s.value().userType(), incoming.userType());
    }
}

void TestMZStateValue::floatsKeepFourDecimals_data()
{
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("second");
    QTest::addColumn<float>("stored");
    QTest::addColumn<bool>("secondChanges");

    // Both round to 1.2346 at four decimals, so the second is no change.
    QTest::newRow("1.23456 then 1.23461") << 1.23456f << 1.23461f << 1.2346f << false;
    // 1.23466 rounds to 1.2347, which differs from 1.2346.
    QTest::newRow("1.23456 then 1.23464") << 1.23456f << 1.23466f << 1.2347f << true;
    // -59.70004 rounds to -59.7000 and equals the stored -59.7.
    QTest::newRow("-59.7") << -59.7f << -59.70004f << -59.7f << false;
}

void TestMZStateValue::floatsKeepFourDecimals()
{
    QFETCH(float, first);
    QFETCH(float, second);
    QFETCH(float, stored);
    QFETCH(bool, secondChanges);

    MZStateValue s;
    s.mSetValue(first);
    QSignalSpy spy(&s, qOverload<float>(&MZStateValue::mValueChanged));
    s.mSetValue(second);
    QCOMPARE(spy.count(), secondChanges ? 1 : 0);
    KV_COMPARE_FLOAT(s.toFloat(), stored);
    // The stored value stays a Float after rounding.
    QCOMPARE(s.value().userType(), int(QMetaType::Float));
}

void TestMZStateValue::signatureConnectionsReachTheHolder()
{
    // Callers connect by signature text; these are the names they use.
    MZStateValue a, b;
    // connect with SIGNAL and SLOT text returns true only when both signatures exist, so these
    // checks pin the names callers type.
    QVERIFY(connect(&a, SIGNAL(mValueChanged(EQPointValue)), &b, SLOT(mSetValue(EQPointValue))));
    QVERIFY(connect(&a, SIGNAL(mValueChanged(QAbstractButton*)), &b, SLOT(mSetValue(QAbstractButton*))));
    QVERIFY(connect(&a, SIGNAL(mValueChanged(float)), &b, SLOT(mSetValue(float))));
    a.mSetValue(band(0, 1, 500, -2, 0.7f));
    QCOMPARE(b.toEQPointValue(), band(0, 1, 500, -2, 0.7f));
    QPushButton button;
    // The arguments after the button are whether to send on an id and the id; nothing is sent
    // here, and b still receives the button.
    a.mSetValue(&button, false, 0);
    QCOMPARE(b.button(), &button);
}

void TestMZStateValue::recordGettersRememberTheLastRecord()
{
    MZStateValue s;
    // A fresh holder returns default-made records.
    QCOMPARE(s.toEQPointValue(), EQPointValue());
    KV_COMPARE_FLOAT(s.toEQPointValue().frequency, 0.0f);
    QCOMPARE(s.toEQPointValueSlope(), EQPointValueSlope());

    s.mSetValue(band(0, 2, 800, 4, 2));
    // Each setter replaces the current value, yet the band and slope getters still return the last
    // record of their type.
    s.mSetValue(slope(19.6f, 7, 2));
    s.mSetValue(5);
    QCOMPARE(s.toEQPointValue(), band(0, 2, 800, 4, 2));
    QCOMPARE(s.toEQPointValueSlope(), slope(19.6f, 7, 2));
    // The int 5 is read back as float 5.0 and as true.
    QCOMPARE(s.toInt(), 5);
    KV_COMPARE_FLOAT(s.toFloat(), 5.0f);
    QCOMPARE(s.toBool(), true);
}

void TestMZStateValue::valueKind_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");

    QTest::newRow("float") << var(1.5f) << int(MZStateValueKind_Float);
    QTest::newRow("int") << var(1) << int(MZStateValueKind_Int);
    QTest::newRow("bool") << var(true) << int(MZStateValueKind_Bool);
    QTest::newRow("band") << var(band(0, 0, 1, 1, 1)) << int(MZStateValueKind_EQPointValue);
    QTest::newRow("slope") << var(slope(1, 1, 1)) << int(MZStateValueKind_EQPointValueSlope);
    // Other values leave the kind as it was (a button here).
    QTest::newRow("invalid") << QVariant() << int(MZStateValueKind_Button);
    QTest::newRow("double") << var(1.5) << int(MZStateValueKind_Button);
}

void TestMZStateValue::valueKind()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);

    QPushButton button;
    MZStateValue s;
    // Sets a button first, so the kind starts as Button and the last two rows can show it left
    // alone.
    s.mSetValue(&button, false, 0);
    s.mSetValue(value);
    QCOMPARE(int(s.valueKind()), kind);
}

void TestMZStateValue::buttonIsKeptApartFromTheValue()
{
    QPushButton one, two;
    MZStateValue s;
    // Holds 4 before the recorder and spy connect.
    s.mSetValue(4);
    Recorder rec(&s);
    QSignalSpy ids(&s, qOverload<int>(&MZStateValue::mValueChanged));

    // A new button fires only the button signal.
    s.mSetValue(&one, false, 0);
    QCOMPARE(rec.log, QStringList{"button"});
    QCOMPARE(s.toInt(), 4); // a button set without sending leaves the value alone
    // The same button again fires nothing, even with sending on and an id.
    s.mSetValue(&one, true, 3); // the same button: nothing
    QCOMPARE(rec.log, QStringList{"button"});
    // A different button with sending on fires the button signal and then the int signal carrying
    // id 9.
    s.mSetValue(&two, true, 9);
    QCOMPARE(rec.log, (QStringList{"button", "button", "int"}));
    QCOMPARE(ids.takeFirst().at(0).toInt(), 9);
    QCOMPARE(s.button(), &two);
    QCOMPARE(s.toInt(), 9); // the id sent on is held, without a value signal of its own
    QCOMPARE(int(s.valueKind()), int(MZStateValueKind_Int));
    s.mSetValue(4); // so the earlier value counts as a change again
    QCOMPARE(ids.takeFirst().at(0).toInt(), 4);
}

void TestMZStateValue::stateSynchronizerMirrorsOnce()
{
    MZStateValue a, b, c;
    // b already holds something, so the mirror from a below is a real change for every holder.
    b.mSetValue(1.0f);
    MZWidgetSysnchronizerStateValue sync;
    for (MZStateValue *s : {&a, &b, &c})
        sync.addStateValue(s);
    // Members are added while disconnected; connectAll then starts the mirroring.
    sync.connectAll();

    QSignalSpy sa(&a, qOverload<float>(&MZStateValue::mValueChanged));
    QSignalSpy sb(&b, qOverload<float>(&MZStateValue::mValueChanged));
    QSignalSpy sc(&c, qOverload<float>(&MZStateValue::mValueChanged));
    // Each holder emits exactly once, so the mirror does not echo back to a.
    a.mSetValue(5.0f);
    KV_COMPARE_FLOAT(b.toFloat(), 5.0f);
    KV_COMPARE_FLOAT(c.toFloat(), 5.0f);
    QCOMPARE(sa.count(), 1);
    QCOMPARE(sb.count(), 1);
    QCOMPARE(sc.count(), 1);
    // isConnected reports the state set by connectAll.
    QVERIFY(sync.isConnected());

    // A member that already holds the value stays silent; the others follow.
    b.mSetValue(band(0, 1, 100, 2, 1));
    QCOMPARE(a.toEQPointValue(), band(0, 1, 100, 2, 1));
    QCOMPARE(c.toEQPointValue(), band(0, 1, 100, 2, 1));
}

void TestMZStateValue::stateSynchronizerDisconnectedMirrorsNothing()
{
    MZStateValue a, b;
    MZWidgetSysnchronizerStateValue sync;
    sync.addStateValue(&a);
    sync.addStateValue(&b);
    QVERIFY(!sync.isConnected()); // built disconnected
    a.mSetValue(3);
    // Nothing was mirrored, so b is still invalid.
    QVERIFY(!b.value().isValid());

    // ensureConnected starts the mirroring and ensureDisconnected stops it again.
    sync.ensureConnected();
    a.mSetValue(4);
    QCOMPARE(b.toInt(), 4);
    sync.ensureDisconnected();
    a.mSetValue(5);
    QCOMPARE(b.toInt(), 4);
}

void TestMZStateValue::syncFromConnectsAndCopies()
{
    MZStateValue a, b, c;
    a.mSetValue(1.0f);
    b.mSetValue(2.0f);
    c.mSetValue(3.0f);
    MZWidgetSysnchronizerStateValue sync;
    for (MZStateValue *s : {&a, &b, &c})
        sync.addStateValue(s);

    QSignalSpy sb(&b, qOverload<float>(&MZStateValue::mValueChanged));
    // Copies member 1's value to the others without member 1 emitting, and leaves the synchronizer
    // connected.
    sync.syncFrom(1);
    KV_COMPARE_FLOAT(a.toFloat(), 2.0f);
    KV_COMPARE_FLOAT(c.toFloat(), 2.0f);
    QCOMPARE(sb.count(), 0);
    QVERIFY(sync.isConnected());
    // Mirroring is now live in every direction, here from c.
    c.mSetValue(6.0f);
    KV_COMPARE_FLOAT(a.toFloat(), 6.0f);
}

void TestMZStateValue::syncFromOutsideTheMembersDoesNothing()
{
    MZStateValue a, b;
    a.mSetValue(1);
    b.mSetValue(2);
    MZWidgetSysnchronizerStateValue sync;
    sync.addStateValue(&a);
    sync.addStateValue(&b);
    // A null member is not added, so there are still two members.
    sync.addStateValue(nullptr);
    QCOMPARE(sync.members().size(), 2);
    // Indices outside 0..1 copy nothing and do not connect.
    for (int index : {-1, 2, 100})
        sync.syncFrom(index);
    QCOMPARE(a.toInt(), 1);
    QCOMPARE(b.toInt(), 2);
    QVERIFY(!sync.isConnected());
}

void TestMZStateValue::destroyedMemberLeavesTheSynchronizer()
{
    MZStateValue a;
    auto b = std::make_unique<MZStateValue>();
    MZStateValue c;
    MZWidgetSysnchronizerStateValue sync;
    sync.addStateValue(&a);
    sync.addStateValue(b.get());
    sync.addStateValue(&c);
    sync.connectAll();
    // Destroying a member removes it from the synchronizer.
    b.reset();
    QCOMPARE(sync.members().size(), 2);
    // Mirroring still works between the members that remain.
    a.mSetValue(8);
    QCOMPARE(c.toInt(), 8);
}

void TestMZStateValue::synchronizerListSwitchesTogether()
{
    // Two channels, two settings: one synchronizer per setting.
    MZStateValue gain1, gain2, pass1, pass2;
    gain1.mSetValue(-3.0f);
    gain2.mSetValue(-9.0f);
    pass1.mSetValue(true);
    pass2.mSetValue(false);

    auto list = std::make_unique<MZWSSList>();
    // A synchronizer made by the list starts disconnected, as checked below.
    MZWidgetSysnchronizerStateValue *g = list->createSynchronizer();
    g->addStateValue(&gain1);
    g->addStateValue(&gain2);
    MZWidgetSysnchronizerStateValue *p = list->createSynchronizer();
    p->addStateValue(&pass1);
    p->addStateValue(&pass2);
    QCOMPARE(list->count(), 2);
    QVERIFY(!g->isConnected());

    // Syncs each synchronizer from its member 0 and connects it: gain2 takes -3 and pass2 takes
    // true.
    list->syncFrom(0);
    KV_COMPARE_FLOAT(gain2.toFloat(), -3.0f);
    QCOMPARE(pass2.toBool(), true);

    // While disconnected, gain2 keeps -3.
    list->disconnectAll();
    gain1.mSetValue(-1.0f);
    KV_COMPARE_FLOAT(gain2.toFloat(), -3.0f);
    // After connectAll the mirror runs from either member, here from gain2 back to gain1.
    list->connectAll();
    gain2.mSetValue(-2.0f);
    KV_COMPARE_FLOAT(gain1.toFloat(), -2.0f);

    // Cleared (or destroyed) lists stop mirroring.
    list->clear();
    QCOMPARE(list->count(), 0);
    gain1.mSetValue(-7.0f);
    KV_COMPARE_FLOAT(gain2.toFloat(), -2.0f);
    p = list->createSynchronizer();
    p->addStateValue(&pass1);
    p->addStateValue(&pass2);
    list->connectAll();
    // Destroying the list also stops the new synchronizer: pass2 stays true.
    list.reset();
    pass1.mSetValue(false);
    QCOMPARE(pass2.toBool(), true);
}

void TestMZStateValue::radioAddWidgetFollowsAnyChecked()
{
    // Plain two-state buttons here: a lone exclusive radio cannot be unchecked.
    MZRadioButton first, second, third;
    for (MZRadioButton *b : {&first, &second, &third})
        b->setAutoExclusive(false);
    first.setChecked(true);
    MZWidgetSynchronizerRadioButton sync;
    // A radio synchronizer is connected as soon as it is built.
    QVERIFY(sync.isConnected());
    sync.addWidget(&first);
    // A widget added while any member is checked becomes checked too.
    sync.addWidget(&second);
    QVERIFY(second.isChecked());
    QVERIFY(sync.anyChecked());

    // Connected from the start: unchecking one unchecks the other.
    first.setChecked(false);
    QVERIFY(!second.isChecked());
    sync.addWidget(&third);
    // Added while none is checked, third stays unchecked.
    QVERIFY(!third.isChecked());
    // Checking any member checks all the others.
    third.setChecked(true);
    QVERIFY(first.isChecked() && second.isChecked());
}

void TestMZStateValue::radioSynchronizersOverTwoExclusiveGroups_data()
{
    // Clicks, "s" a channel strip's button and "d" a delay dot, with the channel.
    QTest::addColumn<QStringList>("clicks");

    QTest::newRow("strip 1, strip 2") << QStringList{"s1", "s2"};
    QTest::newRow("strip 1, strip 2, strip 1") << QStringList{"s1", "s2", "s1"};
    QTest::newRow("dot 1, dot 3") << QStringList{"d1", "d3"};
    QTest::newRow("strip, dot, strip") << QStringList{"s2", "d4", "s1"};
    QTest::newRow("dot, strip, dot") << QStringList{"d2", "s3", "d2"};
    QTest::newRow("same strip twice") << QStringList{"s3", "s3", "d1", "d1"};
    QTest::newRow("every channel") << QStringList{"s1", "s2", "s3", "s4", "d1", "d2", "d3", "d4", "s1"};
}

void TestMZStateValue::radioSynchronizersOverTwoExclusiveGroups()
{
    QFETCH(QStringList, clicks);

    // As in the main window: the strips' channel buttons form one exclusive
    // group, the delay panel's dots another, and synchronizer k pairs dot k
    // with strip k; each button sits in its own panel.
    const int channels = 4;
    // The groups are exclusive by default, so each group allows one checked button.
    QWidget window;
    QButtonGroup stripGroup, dotGroup;
    QVector<MZRadioButton *> strips, dots;
    // Declared after the window and groups, so the synchronizers are destroyed first, while their
    // buttons still exist.
    std::vector<std::unique_ptr<MZWidgetSynchronizerRadioButton>> syncs;
    for (int k = 0; k < channels; ++k) {
        auto *stripPanel = new QWidget(&window);
        stripPanel->setGeometry(k * 40, 0, 40, 40);
        strips << new MZRadioButton(stripPanel);
        auto *dotPanel = new QWidget(&window);
        dotPanel->setGeometry(k * 40, 50, 40, 40);
        dots << new MZRadioButton(dotPanel);
        stripGroup.addButton(strips.last());
        dotGroup.addButton(dots.last());
    }
    for (int k = 0; k < channels; ++k) {
        syncs.push_back(std::make_unique<MZWidgetSynchronizerRadioButton>());
        syncs.back()->addWidget(dots[k]);
        syncs.back()->addWidget(strips[k]);
        // Each pair is connected explicitly before any click.
        syncs.back()->ensureConnected();
    }
    window.resize(200, 100);
    window.show();
    // Waits until the window is shown so the clicks reach real widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QString &click : clicks) {
        // "s3" is strip index 2; the digit is one-based.
        const int channel = click.mid(1).toInt() - 1;
        MZRadioButton *target = click.startsWith(QLatin1Char('s')) ? strips[channel] : dots[channel];
        // Clicks the centre so the press lands inside the button.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // After each click exactly one strip and one dot, both on the clicked channel, must be
        // checked.
        for (int k = 0; k < channels; ++k) {
            QVERIFY2(strips[k]->isChecked() == (k == channel),
                     qPrintable(QStringLiteral("after %1: strip %2").arg(click).arg(k + 1)));
            QVERIFY2(dots[k]->isChecked() == (k == channel),
                     qPrintable(QStringLiteral("after %1: dot %2").arg(click).arg(k + 1)));
        }
    }
}

QTEST_MAIN(TestMZStateValue)
#include "tst_mzstatevalue.moc"
