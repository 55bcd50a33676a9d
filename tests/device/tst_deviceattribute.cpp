/*
 * Exercises MZDeviceAttribute and its link and mode subclasses by feeding values in through
 * mSetValue and the other setters, then counting signals with QSignalSpy. changeRule is table
 * driven: each row gives a stored value, an incoming value and the alwaysNotify flag, and checks
 * the generic mValueChanged(MZDeviceAttribute *) signal plus which entry of typedSignals, if any,
 * fired. The other tests cover how the previous value moves, the send-block counter and flag, raw
 * byte input, update requests, link enabling, mode save, load and report, and two attributes wired
 * both ways by signature text.
 */
#include "mzdeviceattribute.h"

#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// Quiet NaN shared by the rows that check NaN against NaN is treated as no change, so a repeated
// NaN raises no signal.
const float NaN = std::numeric_limits<float>::quiet_NaN();

template <typename T>
QVariant var(const T &v)
{
    return QVariant::fromValue(v);
}

// Fixes the type, frequency and Q so that rows vary only the reserved byte and the gain, showing
// that reserved is ignored by the change test while gain is not.
EQPointValue band(quint8 reserved, float gain)
{
    return EQPointValue::make(NormalEQPointType_Peak, 1000.0f, gain, 1.0f, reserved);
}

// Which typed signal fired, by its signature.
const char *const typedSignals[] = {
    SIGNAL(mValueChanged(float)),
    SIGNAL(mValueChanged(int)),
    SIGNAL(mValueChanged(bool)),
    SIGNAL(mValueChanged(EQPointValue)),
    SIGNAL(mValueChanged(EQPointValueSlope)),
    SIGNAL(mValueChanged(FreeLinkBit8Channel)),
    SIGNAL(mValueChanged(RequestKV730ModeNameData)),
    SIGNAL(mValueChanged(RequestKV730ModeAllNameData)),
    SIGNAL(mValueChanged(QString)),
};

} // namespace

class TestDeviceAttribute : public QObject
{
    Q_OBJECT
private slots:
    void changeRule_data();
    void changeRule();
    void previousValueFollowsChanges();
    void sendBlockCounter_data();
    void sendBlockCounter();
    void rawBytes();
    void rawBytesRefusesBadInput();
    void updateRequest();
    void linkAttribute();
    void modeAttribute();
    void signatureConnectionsSettleOnNaN();
};

// typedSignal is built with SIGNAL() just like the entries of typedSignals, so changeRule can
// match the two texts exactly; an empty string means no typed spy may fire.
void TestDeviceAttribute::changeRule_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("incoming");
    QTest::addColumn<bool>("alwaysNotify");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("typedSignal"); // empty: no typed signal

    const QString f = QStringLiteral(SIGNAL(mValueChanged(float)));
    const QString i = QStringLiteral(SIGNAL(mValueChanged(int)));
    const QString b = QStringLiteral(SIGNAL(mValueChanged(bool)));
    const QString s = QStringLiteral(SIGNAL(mValueChanged(QString)));
    const QString eq = QStringLiteral(SIGNAL(mValueChanged(EQPointValue)));
    const QString sl = QStringLiteral(SIGNAL(mValueChanged(EQPointValueSlope)));
    const QString fl = QStringLiteral(SIGNAL(mValueChanged(FreeLinkBit8Channel)));
    const QString nm = QStringLiteral(SIGNAL(mValueChanged(RequestKV730ModeNameData)));
    const QString an = QStringLiteral(SIGNAL(mValueChanged(RequestKV730ModeAllNameData)));

    // An invalid stored value makes changeRule skip the first mSetValue, so the attribute starts
    // empty and the first float counts as a change.
    QTest::newRow("first value always changes") << QVariant() << var(3.5f) << false << true << f;
    QTest::newRow("same float") << var(3.5f) << var(3.5f) << false << false << QString();
    QTest::newRow("same float, always notify") << var(3.5f) << var(3.5f) << true << true << f;
    QTest::newRow("other float") << var(3.5f) << var(-3.5f) << false << true << f;
    QTest::newRow("NaN after NaN is no change") << var(NaN) << var(NaN) << false << false << QString();
    QTest::newRow("NaN after NaN, always notify") << var(NaN) << var(NaN) << true << true << f;
    QTest::newRow("number after NaN") << var(NaN) << var(0.0f) << false << true << f;
    QTest::newRow("same int") << var(4) << var(4) << false << false << QString();
    QTest::newRow("other int") << var(4) << var(5) << false << true << i;
    QTest::newRow("same bool") << var(true) << var(true) << false << false << QString();
    QTest::newRow("other bool") << var(true) << var(false) << false << true << b;
    QTest::newRow("same text") << var(QStringLiteral("a")) << var(QStringLiteral("a")) << false << false << QString();
    QTest::newRow("other text") << var(QStringLiteral("a")) << var(QStringLiteral("b")) << false << true << s;
    // Only the reserved byte differs, and the band comparison ignores it, so this row reports no
    // change.
    QTest::newRow("band differing in reserved only") << var(band(0, 1)) << var(band(9, 1)) << false << false << QString();
    QTest::newRow("band with NaN gain twice") << var(band(0, NaN)) << var(band(0, NaN)) << false << false << QString();
    QTest::newRow("band gain") << var(band(0, 1)) << var(band(0, 2)) << false << true << eq;
    EQPointValueSlope s1, s2;
    s2.slopeType = 3;
    QTest::newRow("slope code") << var(s1) << var(s2) << false << true << sl;
    QTest::newRow("slope same") << var(s1) << var(s1) << false << false << QString();
    FreeLinkBit8Channel linked;
    linked.relations[0] = 0x03;
    // The default record differs from one whose first relation byte is 0x03, so the typed free
    // link signal fires.
    QTest::newRow("free link change") << var(FreeLinkBit8Channel()) << var(linked) << false << true << fl;
    // A value that doesn't convert is taken as the record's default.
    QTest::newRow("free link vs foreign value: unlinked default")
        << var(FreeLinkBit8Channel()) << var(QByteArray("zz")) << false << false << QString();
    // The byte array again reads as the unlinked default, which differs from linked, so the
    // generic signal fires; the stored value stays a byte array, and no typed signal is listed for
    // that type.
    QTest::newRow("linked vs foreign value") << var(linked) << var(QByteArray("zz")) << false << true << QString();
    RequestKV730ModeNameData n;
    n.index = 1;
    QTest::newRow("name change") << var(RequestKV730ModeNameData()) << var(n) << false << true << nm;
    QTest::newRow("all names same") << var(RequestKV730ModeAllNameData()) << var(RequestKV730ModeAllNameData())
                                    << false << false << QString();
    RequestKV730ModeAllNameData all;
    all.names[0][0] = 'P';
    QTest::newRow("all names change") << var(RequestKV730ModeAllNameData()) << var(all) << false << true << an;
    QTest::newRow("same bytes") << var(QByteArray("abc")) << var(QByteArray("abc")) << false << false << QString();
    // Byte arrays are compared by content; a change fires only the generic signal because
    // typedSignals holds no byte array entry.
    QTest::newRow("other bytes: no typed signal") << var(QByteArray("abc")) << var(QByteArray("abd")) << false << true
                                                  << QString();
    // A float replaced by a double counts as a change even though the numbers could be compared,
    // and a double maps to no typed signal.
    QTest::newRow("double: no typed signal") << var(1.0f) << var(2.0) << false << true << QString();
    // Two invalid values are equal, so nothing fires and changeRule never touches previousValue.
    QTest::newRow("invalid after invalid") << QVariant() << QVariant() << false << false << QString();
}

// Spies are attached only after the optional first value and setAlwaysNotify, so they count just
// the effect of the incoming value.
void TestDeviceAttribute::changeRule()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, incoming);
    QFETCH(bool, alwaysNotify);
    QFETCH(bool, changes);
    QFETCH(QString, typedSignal);

    MZDeviceAttribute a(7);
    if (stored.isValid())
        a.mSetValue(stored);
    a.setAlwaysNotify(alwaysNotify);

    QSignalSpy whole(&a, SIGNAL(mValueChanged(MZDeviceAttribute *)));
    QList<QSignalSpy *> spies;
    for (const char *sig : typedSignals)
        spies.append(new QSignalSpy(&a, sig));

    a.mSetValue(incoming);

    QCOMPARE(whole.count(), changes ? 1 : 0);
    if (changes) {
        // The generic signal carries the attribute itself as its only argument.
        QCOMPARE(whole.first().first().value<MZDeviceAttribute *>(), &a);
        QCOMPARE(a.value().userType(), incoming.userType());
        // previousValue holds the value that was replaced; in the first row that is invalid, so
        // its type matches the invalid stored column.
        QCOMPARE(a.previousValue().userType(), stored.userType());
    }
    for (int k = 0; k < spies.size(); ++k) {
        // At most one typed spy may fire: the one whose text equals typedSignal, and only when the
        // row expects a change.
        const bool expected = changes && QString::fromLatin1(typedSignals[k]) == typedSignal;
        QCOMPARE(spies[k]->count(), expected ? 1 : 0);
    }
    qDeleteAll(spies);
}

// previousValue moves only when a value is accepted, either as a real change or because
// alwaysNotify is set; both start invalid.
void TestDeviceAttribute::previousValueFollowsChanges()
{
    MZDeviceAttribute a(1);
    QVERIFY(!a.value().isValid());
    QVERIFY(!a.previousValue().isValid());
    a.mSetValue(1.0f);
    a.mSetValue(3.5f);
    a.mSetValue(3.5f); // no change: previous stays 1.0
    QCOMPARE(a.previousValue().toFloat(), 1.0f);
    a.setAlwaysNotify(true);
    a.mSetValue(3.5f); // stored again: previous is now 3.5
    QCOMPARE(a.previousValue().toFloat(), 3.5f);
    QCOMPARE(a.value().toFloat(), 3.5f);
}

// One character per step in each string; the test checks the flag and the counter after every
// step.
void TestDeviceAttribute::sendBlockCounter_data()
{
    QTest::addColumn<QString>("steps");     // + add, - remove, S set blocked, U set unblocked
    QTest::addColumn<QString>("blocked");   // flag after each step: 1 or 0
    QTest::addColumn<QString>("counters");  // counter after each step
    QTest::newRow("nested adds") << "++---" << "11100" << "12100";
    // Removing at zero leaves the counter at zero and the flag clear; the final add then blocks
    // with a count of 1.
    QTest::newRow("remove below zero stays at zero") << "--+" << "001" << "001";
    // Setting the flag leaves the counter at 0, and a remove at zero still clears the flag.
    QTest::newRow("set then remove clears") << "S-" << "10" << "00";
    // The add gives count 1 and blocks; S keeps count 1; the remove drops to 0 and unblocks.
    QTest::newRow("set leaves counter alone") << "+S-" << "110" << "110";
    // Two adds give count 2 and block; U clears the flag while the count stays 2; the next add
    // raises it to 3 and blocks again.
    QTest::newRow("unset under a count") << "++U+" << "1101" << "1223";
}

// counters are read with digitValue, so each step's expected count must be a single digit.
void TestDeviceAttribute::sendBlockCounter()
{
    QFETCH(QString, steps);
    QFETCH(QString, blocked);
    QFETCH(QString, counters);
    MZDeviceAttribute a(3);
    QVERIFY(!a.isSendBlocked());
    for (int k = 0; k < steps.size(); ++k) {
        switch (steps[k].toLatin1()) {
        case '+': a.addSendBlock(true); break;
        case '-': a.addSendBlock(false); break;
        case 'S': a.setSendBlocked(true); break;
        case 'U': a.setSendBlocked(false); break;
        }
        QCOMPARE(a.isSendBlocked(), blocked[k] == QLatin1Char('1'));
        QCOMPARE(a.sendBlockCount(), counters[k].digitValue());
    }
}

// The pointer-and-length overload stores the bytes as a byte array and applies the same change
// rule as any other value.
void TestDeviceAttribute::rawBytes()
{
    MZDeviceAttribute a(9);
    char data[4] = {1, 2, 3, 4};
    a.mSetValue(data, 4);
    QCOMPARE(a.value().toByteArray(), QByteArray(data, 4));

    QSignalSpy whole(&a, SIGNAL(mValueChanged(MZDeviceAttribute *)));
    QSignalSpy text(&a, SIGNAL(mValueChanged(QString)));
    a.mSetValue(data, 4);
    QCOMPARE(whole.count(), 0); // same bytes
    data[3] = 9;
    a.mSetValue(data, 4);
    QCOMPARE(whole.count(), 1);
    // A byte change fires only the generic signal, never the text one.
    QCOMPARE(text.count(), 0);
    // A length of zero stores an empty byte array.
    a.mSetValue(data, 0);
    QCOMPARE(a.value().toByteArray(), QByteArray());
}

// A null pointer with a positive length and a negative length are both refused: no signal fires
// and the earlier float is kept.
void TestDeviceAttribute::rawBytesRefusesBadInput()
{
    MZDeviceAttribute a(9);
    a.mSetValue(2.0f);
    QSignalSpy whole(&a, SIGNAL(mValueChanged(MZDeviceAttribute *)));
    a.mSetValue(static_cast<void *>(nullptr), 10);
    char data[2] = {1, 2};
    a.mSetValue(data, -1);
    QCOMPARE(whole.count(), 0);
    QCOMPARE(a.value().toFloat(), 2.0f);
}

// mUpdateAttribute asks for a refresh by emitting mUpdateRequest with the attribute, without
// emitting a change or altering the value.
void TestDeviceAttribute::updateRequest()
{
    MZDeviceAttribute a(12);
    a.mSetValue(1);
    QSignalSpy req(&a, SIGNAL(mUpdateRequest(MZDeviceAttribute *)));
    QSignalSpy whole(&a, SIGNAL(mValueChanged(MZDeviceAttribute *)));
    a.mUpdateAttribute();
    QCOMPARE(req.count(), 1);
    QCOMPARE(req.first().first().value<MZDeviceAttribute *>(), &a);
    QCOMPARE(whole.count(), 0);
    QCOMPARE(a.value().toInt(), 1);
}

// mEnableLink fires only when the value crosses between zero and non-zero, with true on leaving
// zero and false on returning to it.
void TestDeviceAttribute::linkAttribute()
{
    MZDeviceAttributeLink a(30);
    QSignalSpy enable(&a, SIGNAL(mEnableLink(bool)));
    a.mSetValue(0);
    QCOMPARE(enable.count(), 0); // invalid -> 0: previous reads as 0, new is 0
    a.mSetValue(2);
    QCOMPARE(enable.count(), 1);
    QCOMPARE(enable.takeFirst().first().toBool(), true);
    a.mSetValue(1); // one reference channel to another
    QCOMPARE(enable.count(), 0);
    a.mSetValue(0);
    QCOMPARE(enable.count(), 1);
    QCOMPARE(enable.takeFirst().first().toBool(), false);
}

void TestDeviceAttribute::modeAttribute()
{
    MZDeviceAttributeMode mode(6);
    mode.setAlwaysNotify(true);
    QSignalSpy changed(&mode, SIGNAL(mModeChanged(int)));
    QSignalSpy sent(&mode, SIGNAL(mValueChanged(MZDeviceAttribute *)));

    // Saving mode 3 stores it with the top bit set: as a byte that is 0x83, which the stored value
    // reads back as -125; saving announces no mode change.
    mode.mSaveMode(3);
    QCOMPARE(mode.value().toInt(), -125);
    QCOMPARE(quint8(mode.value().toInt()), quint8(0x83));
    QCOMPARE(changed.count(), 0);

    mode.mLoadMode(3);
    mode.mLoadMode(3);
    QCOMPARE(sent.count(), 3); // save, load, load: always notify sends each
    // Only the first load of 3 changes the mode; the second matches the current mode and is not
    // announced.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 3);
    QCOMPARE(mode.value().toInt(), 3);

    // Load stores n & 0x7F but compares the mode with n itself.
    mode.mLoadMode(0x83);
    QCOMPARE(mode.value().toInt(), 3);
    // 0x83 differs from the current mode 3, so it is announced and becomes the current mode even
    // though the stored value is 3.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(mode.currentMode(), 0x83);

    const int before = sent.count();
    // Reporting the same mode twice announces it once: the second call matches the current mode.
    mode.mSetCurrentMode(5);
    mode.mSetCurrentMode(5);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(sent.count(), before); // reporting sets and sends nothing

    MZDeviceAttributeMode fresh(6);
    QSignalSpy first(&fresh, SIGNAL(mModeChanged(int)));
    fresh.mSetCurrentMode(0);
    QCOMPARE(first.count(), 1); // the first report is always announced
}

// The SIGNAL and SLOT texts contain extra spaces, and connect still succeeds because Qt normalises
// signatures before matching them.
void TestDeviceAttribute::signatureConnectionsSettleOnNaN()
{
    // Two attributes bound both ways by signature text, as controls are bound.
    MZDeviceAttribute a(1), b(2);
    QVERIFY(connect(&a, SIGNAL(mValueChanged( float )), &b, SLOT(mSetValue( float ))));
    QVERIFY(connect(&b, SIGNAL(mValueChanged( float )), &a, SLOT(mSetValue( float ))));
    QVERIFY(connect(&a, SIGNAL(mValueChanged( EQPointValue )), &b, SLOT(mSetValue( EQPointValue ))));
    QVERIFY(connect(&b, SIGNAL(mValueChanged( EQPointValue )), &a, SLOT(mSetValue( EQPointValue ))));
    QVERIFY(connect(&a, SIGNAL(mValueChanged( FreeLinkBit8Channel )), &b, SLOT(mSetValue( FreeLinkBit8Channel ))));
    QSignalSpy bChanges(&b, SIGNAL(mValueChanged(MZDeviceAttribute *)));

    a.mSetValue(NaN); // would recurse for ever if NaN were a change every time
    QVERIFY(std::isnan(b.value().toFloat()));
    // b changes once; its echo back to a is another NaN, which a sees as no change, so the loop
    // stops.
    QCOMPARE(bChanges.count(), 1);

    a.mSetValue(band(0, NaN));
    // A band whose gain is NaN settles the same way, adding exactly one change on b.
    QCOMPARE(bChanges.count(), 2);

    FreeLinkBit8Channel linked;
    linked.relations[2] = 0x0C;
    // The free link connection runs only from a to b, so b ends up holding an equal record.
    a.mSetValue(linked);
    QVERIFY(b.value().value<FreeLinkBit8Channel>() == linked);
}

QTEST_GUILESS_MAIN(TestDeviceAttribute)
#include "tst_deviceattribute.moc"
