/*
 * Drives a TestableKV260 by handing reply() the parts of a reply (group, code, value, mode,
 * status, payload and sometimes a segment kind), then checks what it left behind: attribute
 * values, the requests recorded in device.rule, the results a ResultSink caught, signals seen by
 * QSignalSpy, the link state and polling. deviceRecord and systemRecordBytes build payloads with
 * known fields, and sameValue compares decoded values by their described text. The interval
 * settings are global state; init and cleanup reset them because statusPoll shortens the poll
 * interval. Most checks come in pairs, a _data slot giving rows to the test of the same name.
 */
#include "devicetestsupport.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "sceneimage.h"

#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <limits>

// The reply dispatcher, fed replies directly: what each reply does to the
// attributes, which reads it queues and which results it reports.

namespace {

// Non-finite floats fed into gain, delay, crossover, band and volume fields: the rows expect each
// to be replaced, by 0 or by a fixed default, never stored as given.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// A device record of channel 3 as the amplifier reports the factory scene,
// with `bytes` written at `at`.
QByteArray deviceRecord(int at = 0, const QByteArray &bytes = QByteArray())
{
    // Starts from the simulator's own encoding of the factory channel record, so every field the
    // row does not patch holds what the amplifier would send.
    QByteArray record = simamp::KV260Amplifier::deviceRecordOf(simamp::KV260Amplifier::factoryChannelRecord(3));
    // Replacing exactly bytes.size() bytes keeps the record length, which the dispatcher checks
    // exactly. For example, at 3 with the four bytes of -7.5f overwrites offsets 3 to 6. The
    // default empty bytes leaves the record unchanged.
    record.replace(at, bytes.size(), bytes);
    return record;
}

// The default freeLink bytes are those of the "unlinked" row of leftRightLink_data. Fields without
// a comment stay zero.
QByteArray systemRecordBytes(const QByteArray &freeLink = hex("0102040810204080"))
{
    // 83 bytes is the shortest system record that decodes: the 82-byte row of
    // badReplyDecodesNothing is rejected, while systemRecord shows that longer records are read.
    QByteArray r(83, '\0');
    r[6] = 4;                                // current mode
    r[39] = 1;                               // delay unit
    r.replace(40, 4, floatBytes(-12.5f));    // main volume
    r[44] = 1;                               // main mute
    r[45] = 2;                               // source input
    r[67] = 3;                               // level select
    r.replace(68, 8, freeLink);
    r[76] = 1;                               // bridge
    r[78] = 4;                               // release time
    r.replace(79, 2, hex("1900"));           // response time 25 tenths
    r.replace(81, 2, hex("83ff"));           // limiting level -125 tenths
    return r;
}

// Compares the text describeValue gives for each side, so floats and the EQ point structs wrapped
// by v() in channelRecord_data are judged by their described form rather than by QVariant
// equality.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return describeValue(a) == describeValue(b);
}

} // namespace

class TestDispatcher : public QObject
{
    Q_OBJECT
private slots:
    // Both resets run so that an interval changed by one test, as statusPoll does, cannot reach
    // the next test, whatever order the tests run in.
    void init() { kvplatform::resetIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void channelRecord_data();
    void channelRecord();
    void channelRecordLeavesDynamicEQAndResetsBandTypes();
    void badReplyDecodesNothing_data();
    void badReplyDecodesNothing();
    void systemRecord();
    void leftRightLink_data();
    void leftRightLink();
    void statusRecord_data();
    void statusRecord();
    void playSourceIsAnnouncedOnChange();
    void readValues_data();
    void readValues();
    void presetNames();
    void replyChain_data();
    void replyChain();
    void connectionReplies_data();
    void connectionReplies();
    void identification_data();
    void identification();
    void timeoutIsReportedOnce();
    void statusPoll();
};

// Fields of a device record and the attribute of channel 3 they reach.
void TestDispatcher::channelRecord_data()
{
    // at is the byte offset in the channel record, offset the attribute offset passed to
    // channelId, and expected the decoded value.
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QVariant>("expected");

    // Wraps each value in a QVariant of its own type, so rows give float, int, bool,
    // EQPointValueSlope or EQPointValue variants as needed.
    const auto v = [](auto x) { return QVariant::fromValue(x); };
    QTest::newRow("routing") << 0 << hex("0c") << 0 << v(12);
    QTest::newRow("mute") << 1 << hex("01") << 1 << v(true);
    QTest::newRow("phase 180") << 2 << hex("02") << 2 << v(true);
    QTest::newRow("gain") << 3 << floatBytes(-7.5f) << 3 << v(-7.5f);
    QTest::newRow("NaN gain") << 3 << floatBytes(NaN) << 3 << v(0.0f);
    QTest::newRow("infinite delay") << 7 << floatBytes(Inf) << 4 << v(0.0f);
    QTest::newRow("high-pass") << 11 << hex("0000a042" "0502") << 5 << v(EQPointValueSlope{80.0f, 5, 2});
    // A NaN crossover and one outside the accepted range both give the same default slope; the
    // high-pass and low-pass defaults differ in frequency and in their last field.
    QTest::newRow("NaN high-pass") << 11 << floatBytes(NaN) << 5 << v(EQPointValueSlope{19.6f, 3, 0});
    QTest::newRow("high-pass below range") << 11 << floatBytes(5.0f) << 5 << v(EQPointValueSlope{19.6f, 3, 0});
    QTest::newRow("NaN low-pass") << 17 << floatBytes(NaN) << 6 << v(EQPointValueSlope{19.7f, 3, 1});
    QTest::newRow("low-pass above range") << 17 << floatBytes(30000.0f) << 6 << v(EQPointValueSlope{20600.0f, 3, 1});
    QTest::newRow("EQ pass") << 23 << hex("01") << 7 << v(true);
    // Band gain is decoded as (code - 120) / 10: code 120 gives 0.0, code 0 gives -12.0 and code
    // 255 gives 13.5. Q is code / 10, so code 10 gives 1.0 and code 25 gives 2.5.
    QTest::newRow("gain code 120, Q code 10") << 24 << hex("0000a041" "780a") << 8 << v(EQPointValue{0, 0, 20.0f, 0.0f, 1.0f});
    QTest::newRow("gain code 0") << 24 << hex("0000a041" "000a") << 8 << v(EQPointValue{0, 0, 20.0f, -12.0f, 1.0f});
    QTest::newRow("gain code 255") << 24 << hex("0000a041" "ff0a") << 8 << v(EQPointValue{0, 0, 20.0f, 13.5f, 1.0f});
    QTest::newRow("Q code 25") << 24 << hex("0000a041" "7819") << 8 << v(EQPointValue{0, 0, 20.0f, 0.0f, 2.5f});
    // Q code 0 would give 0.0; the row expects 0.4, a floor on Q.
    QTest::newRow("Q code 0 kept drawable") << 24 << hex("0000a041" "7800") << 8 << v(EQPointValue{0, 0, 20.0f, 0.0f, 0.4f});
    // Bands take six bytes each from byte 24 and map to attribute offset 8 + band. Band 30 starts
    // at 24 + 180 = 204, the last six bytes of the 210-byte record, and lands on offset 38.
    QTest::newRow("NaN band frequency") << 24 + 6 * 30 << floatBytes(NaN) << 38 << v(EQPointValue{0, 0, 19.7f, 0.0f, 1.0f});
}

void TestDispatcher::channelRecord()
{
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(int, offset);
    QFETCH(QVariant, expected);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    // Code 4 read with value 3 is the channel record of channel 3; value 0 with the same code is
    // the system record, as systemRecord shows.
    device.reply(0, 4, 3, RequestMode_Read, ReplyStatus_None, deviceRecord(at, bytes));
    const QVariant got = device.attributeValue(channelId(3, offset));
    QVERIFY2(sameValue(got, expected), qPrintable(describeValue(got) + " != " + describeValue(expected)));
    // Channel 2 was never written, so its value staying null shows a record lands only on the
    // channel its value names.
    QVERIFY(device.attributeValue(channelId(2, offset)).isNull()); // only channel 3 is written
    QVERIFY(device.rule.requests.empty());                        // nothing is echoed back
    // Checked for every row, the NaN and infinite ones included: no decoded value is left
    // non-finite.
    QVERIFY(allFinite(device));
}

void TestDispatcher::channelRecordLeavesDynamicEQAndResetsBandTypes()
{
    TestableKV260 device;
    // Band 9 is given a high-shelf type and its own gain and Q before the record arrives. Offsets
    // 39 and 41 lie past offset 38, the last one the record reaches.
    device.set(channelId(3, 9), QVariant::fromValue(EQPointValue{0, NormalEQPointType_HighShelf, 25.0f, 2.0f, 3.0f}));
    device.set(channelId(3, 39), 2);
    device.set(channelId(3, 41), QVariant::fromValue(EQPointValue{0, 0, 1000.0f, -3.0f, 2.0f}));
    device.reply(0, 4, 3, RequestMode_Read, ReplyStatus_None, deviceRecord());
    // After the record, band 9 has type 0 again, gain 0 and Q 1, while offsets 39 and 41 keep what
    // was set.
    QCOMPARE(device.attributeValue(channelId(3, 9)).value<EQPointValue>(), (EQPointValue{0, 0, 25.0f, 0.0f, 1.0f}));
    QCOMPARE(device.attributeValue(channelId(3, 39)).toInt(), 2);
    QCOMPARE(device.attributeValue(channelId(3, 41)).value<EQPointValue>(), (EQPointValue{0, 0, 1000.0f, -3.0f, 2.0f}));
}

// Short, long, empty and refused replies: nothing decodes, nothing is
// queued, reported or announced.
void TestDispatcher::badReplyDecodesNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("payload");

    const int R = RequestMode_Read;
    const int ok = ReplyStatus_None;
    const int refused = ReplyStatus_Refused;
    // The channel record length must be exact: one byte short and one byte long are both rejected,
    // unlike the system record and main volume replies, which may be longer.
    QTest::newRow("channel record of 209 bytes") << 4 << 2 << R << ok << deviceRecord().left(209);
    QTest::newRow("channel record of 211 bytes") << 4 << 2 << R << ok << deviceRecord() + '\0';
    QTest::newRow("empty channel record") << 4 << 2 << R << ok << QByteArray();
    QTest::newRow("refused channel record") << 4 << 2 << R << refused << QByteArray();
    // A full-length record with channel value 7 still decodes nothing.
    QTest::newRow("record of channel 7") << 4 << 7 << R << ok << deviceRecord();
    QTest::newRow("system record of 82 bytes") << 4 << 0 << R << ok << systemRecordBytes().left(82);
    QTest::newRow("refused system record") << 4 << 0 << R << refused << QByteArray();
    QTest::newRow("status of 6 bytes") << 21 << 0 << R << ok << hex("000002000040");
    QTest::newRow("status of 8 bytes") << 21 << 0 << R << ok << hex("0000020000404000");
    QTest::newRow("refused status") << 21 << 0 << R << refused << QByteArray();
    QTest::newRow("main volume of 3 bytes") << 12 << 0 << R << ok << hex("000040");
    // Payloads that would decode as reads are ignored when the reply answers a write.
    QTest::newRow("main volume answered to a write") << 12 << 0 << int(RequestMode_Write) << ok << floatBytes(3.0f);
    QTest::newRow("noise gate of 5 bytes") << 18 << 0 << R << ok << hex("0000404000");
    QTest::newRow("noise gate answered to a write") << 18 << 0 << int(RequestMode_Write) << ok << floatBytes(-40.0f);
    // The preset-name block needs 120 bytes; presetNames shows that a longer one decodes.
    QTest::newRow("preset names of 119 bytes") << 94 << 0 << R << ok << QByteArray(119, 'a');
    QTest::newRow("refused preset names") << 94 << 0 << R << refused << QByteArray();
}

void TestDispatcher::badReplyDecodesNothing()
{
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(int, mode);
    QFETCH(int, status);
    QFETCH(QByteArray, payload);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    ResultSink results(&device);
    QSignalSpy lrLink(&device, &MZVirtualDeviceKV260::mOnLRLink);
    QSignalSpy playSource(&device, &MZVirtualDeviceKV260::mPlaySourceTypeChanged);
    // snapshot takes the text of every attribute, so comparing it after the reply shows that no
    // attribute changed at all.
    const QStringList before = snapshot(device);

    device.reply(0, quint8(code), value, mode, quint16(status), payload);
    QCOMPARE(snapshot(device), before);
    QVERIFY(results.results.empty());
    QCOMPARE(lrLink.count(), 0);
    QCOMPARE(playSource.count(), 0);
    QVERIFY(device.rule.requests.empty());
    // A bad reply leaves the link as it was, connected.
    QCOMPARE(device.linkState(), int(LinkState_Connected));
}

void TestDispatcher::systemRecord()
{
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    auto *mode = qobject_cast<MZDeviceAttributeMode *>(device.findAttribute(AttributeID_KV260_Mode));
    // mModeChanged is watched on the mode attribute itself, since the current mode is reported
    // through the attribute's mode and not through its value.
    QSignalSpy modeChanged(mode, &MZDeviceAttributeMode::mModeChanged);

    // A longer record is read up to the fields it needs.
    device.reply(0, 4, 0, RequestMode_Read, ReplyStatus_None, systemRecordBytes() + QByteArray(13, '\x7f'));
    QCOMPARE(modeChanged.count(), 1);
    QCOMPARE(mode->currentMode(), 4);
    QVERIFY(device.attributeValue(AttributeID_KV260_Mode).isNull()); // the current mode is not sent
    QCOMPARE(device.attributeValue(AttributeID_KV260_DelayUnit).toInt(), 1);
    QCOMPARE(device.attributeValue(AttributeID_KV260_MainVolume).toFloat(), -12.5f);
    QCOMPARE(device.attributeValue(AttributeID_KV260_MainMute).toBool(), true);
    QCOMPARE(device.attributeValue(AttributeID_KV260_SoundSourceInput).toInt(), 2);
    QCOMPARE(device.attributeValue(AttributeID_KV260_LevelSelect).toInt(), 3);
    QCOMPARE(device.attributeValue(AttributeID_KV260_Bridge).toBool(), true);
    QCOMPARE(device.attributeValue(AttributeID_KV260_ReleaseTime).toInt(), 4);
    // Response time and limiting level are stored as tenths, so they are divided by ten: 25 gives
    // 2.5 and -125 gives -12.5.
    QCOMPARE(device.attributeValue(AttributeID_KV260_ResponseTime).toFloat(), 2.5f);
    QCOMPARE(device.attributeValue(AttributeID_KV260_LimitingLevel).toFloat(), -12.5f);
    QVERIFY(device.rule.requests.empty());
}

void TestDispatcher::leftRightLink_data()
{
    QTest::addColumn<QByteArray>("freeLink");
    QTest::addColumn<bool>("leftRight");
    // blocked lists the channels whose gain attribute ends up send-blocked after the record. The
    // left/right flag is true only where every pair is linked: the row with one pair missing and
    // the CH1-leads-CH7 row give false, yet still block their followers.
    QTest::addColumn<QList<int>>("blocked");

    QTest::newRow("pairs linked") << hex("03020C083020C080") << true << QList<int>{2, 4, 6};
    QTest::newRow("unlinked") << hex("0102040810204080") << false << QList<int>{};
    QTest::newRow("pairs led by the right channel") << hex("01030C08103040C0") << true << QList<int>{1, 4, 5};
    QTest::newRow("one pair missing") << hex("03020C0810204080") << false << QList<int>{2, 4};
    QTest::newRow("CH1 leads CH7") << hex("4102040810204080") << false << QList<int>{7};
}

// The left/right flag is announced on every system record; the masks also
// block the follower channels.
void TestDispatcher::leftRightLink()
{
    QFETCH(QByteArray, freeLink);
    QFETCH(bool, leftRight);
    QFETCH(QList<int>, blocked);

    // The device is not moved to Connected first, so this test does not depend on the link state.
    TestableKV260 device;
    QSignalSpy lrLink(&device, &MZVirtualDeviceKV260::mOnLRLink);
    device.reply(0, 4, 0, RequestMode_Read, ReplyStatus_None, systemRecordBytes(freeLink));
    QCOMPARE(lrLink.count(), 1);
    QCOMPARE(lrLink.at(0).at(0).toBool(), leftRight);
    FreeLinkBit8Channel masks;
    // The expected attribute value is the eight mask bytes copied unchanged, one per channel, so
    // the free link is stored raw.
    std::memcpy(masks.relations, freeLink.constData(), 8);
    QCOMPARE(device.attributeValue(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), masks);
    // CH7 and CH8's own bytes name no followers; those of CH1 to CH6 may name them.
    for (int c = 1; c <= 8; ++c)
        QCOMPARE(device.findAttribute(channelId(c, AttributeID_KV260_ChannelGain))->isSendBlocked(),
                 blocked.contains(c));
}

void TestDispatcher::statusRecord_data()
{
    // As the rows show, the status is three bytes then a float volume: a DSP bypass flag (1 means
    // bypassed), a signed play-source byte, and the source value.
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<bool>("dspOn");
    QTest::addColumn<int>("sourceId");
    QTest::addColumn<int>("source");
    QTest::addColumn<float>("volume");
    QTest::addColumn<int>("playSource");

    // Play source 0 sends the source value to SoundSourceInput; play sources 1 and -1 send it to
    // LevelSelect.
    QTest::newRow("DSP bypassed, high-priority source")
        << hex("010002") + floatBytes(3.0f) << false << int(AttributeID_KV260_SoundSourceInput) << 2 << 3.0f << 0;
    QTest::newRow("DSP on, low-priority source")
        << hex("000103") + floatBytes(-10.5f) << true << int(AttributeID_KV260_LevelSelect) << 3 << -10.5f << 1;
    QTest::newRow("play source taken as a signed byte")
        << hex("00ff01") + floatBytes(0.0f) << true << int(AttributeID_KV260_LevelSelect) << 1 << 0.0f << -1;
    QTest::newRow("NaN volume")
        << hex("000000") + floatBytes(NaN) << true << int(AttributeID_KV260_SoundSourceInput) << 0 << 0.0f << 0;
}

void TestDispatcher::statusRecord()
{
    QFETCH(QByteArray, status);
    QFETCH(bool, dspOn);
    QFETCH(int, sourceId);
    QFETCH(int, source);
    QFETCH(float, volume);
    QFETCH(int, playSource);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    QSignalSpy eqPass(&device, &MZVirtualDeviceKV260::mEQPassStateChanged);
    QSignalSpy played(&device, &MZVirtualDeviceKV260::mPlaySourceTypeChanged);
    // A status read carries no value, so an empty QVariant is passed.
    device.reply(0, 21, QVariant(), RequestMode_Read, ReplyStatus_None, status);

    QCOMPARE(device.attributeValue(AttributeID_KV260_SystemEQPass).toBool(), dspOn);
    QCOMPARE(eqPass.count(), dspOn ? 0 : 1); // DSP counts as on from the start
    QCOMPARE(device.attributeValue(quint16(sourceId)).toInt(), source);
    const quint16 other = sourceId == AttributeID_KV260_LevelSelect ? AttributeID_KV260_SoundSourceInput
                                                                     : AttributeID_KV260_LevelSelect;
    // Only the attribute chosen by the play source is written; the other stays null.
    QVERIFY(device.attributeValue(other).isNull());
    QCOMPARE(device.attributeValue(AttributeID_KV260_MainVolume).toFloat(), volume);
    QCOMPARE(played.count(), 1); // the first report always differs from "none yet"
    QCOMPARE(played.at(0).at(0).toInt(), playSource);
    QCOMPARE(device.playSourceType(), playSource);
    QVERIFY(device.rule.requests.empty());
}

void TestDispatcher::playSourceIsAnnouncedOnChange()
{
    TestableKV260 device;
    QSignalSpy played(&device, &MZVirtualDeviceKV260::mPlaySourceTypeChanged);
    // The play sources of these four statuses are 0, 0, 1 and 1, so the signal fires on the first
    // report and when 1 first appears, and not on the repeats.
    for (const char *status : {"00000000000000", "00000100000000", "00010200000000", "00010200000000"})
        device.reply(0, 21, QVariant(), RequestMode_Read, ReplyStatus_None, hex(status));
    QCOMPARE(played.count(), 2);
    QCOMPARE(played.at(1).at(0).toInt(), 1);
}

void TestDispatcher::readValues_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("id");
    QTest::addColumn<float>("expected");

    // Code 12 answers main volume and code 18 the noise gate, each with a four-byte float; extra
    // bytes after it are ignored and non-finite floats become 0.
    QTest::newRow("main volume") << 12 << floatBytes(-20.5f) << int(AttributeID_KV260_MainVolume) << -20.5f;
    QTest::newRow("main volume, longer reply") << 12 << floatBytes(4.0f) + hex("ff") << int(AttributeID_KV260_MainVolume)
                                               << 4.0f;
    QTest::newRow("main volume NaN") << 12 << floatBytes(NaN) << int(AttributeID_KV260_MainVolume) << 0.0f;
    QTest::newRow("noise gate") << 18 << floatBytes(-47.25f) << int(AttributeID_KV260_NoiseGateThreshold) << -47.25f;
    QTest::newRow("noise gate infinite") << 18 << floatBytes(-Inf) << int(AttributeID_KV260_NoiseGateThreshold) << 0.0f;
}

void TestDispatcher::readValues()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    QFETCH(int, id);
    QFETCH(float, expected);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    device.reply(0, quint8(code), QVariant(), RequestMode_Read, ReplyStatus_None, payload);
    QCOMPARE(device.attributeValue(quint16(id)).toFloat(), expected);
    QVERIFY(device.rule.requests.empty()); // the noise gate notifies always, and still nothing is sent
}

void TestDispatcher::presetNames()
{
    TestableKV260 device;
    ResultSink results(&device);
    // Names sit in 20-byte slots, six of them in 120 bytes: name 0 at byte 0 and name 5 at bytes
    // 100 to 119.
    QByteArray names(120, '\0');
    names.replace(0, 5, "Front");
    names.replace(100, 20, QByteArray(20, 'z'));
    // The extra "tail" bytes after the 120 must be ignored.
    device.reply(0, 94, QVariant(), RequestMode_Read, ReplyStatus_None, names + "tail");

    const auto stored = device.attributeValue(AttributeID_KV260_LoadModeName).value<RequestKV730ModeAllNameData>();
    // Name 0 comes back without the zero padding of its slot, while name 5, which fills its whole
    // slot with no zero, keeps all 20 bytes.
    QCOMPARE(stored.nameBytes(0), QByteArray("Front"));
    QCOMPARE(stored.nameBytes(5), QByteArray(20, 'z'));
    // Decoding the names also reports exactly one result.
    QCOMPARE(results.describe(), QStringList{"40:0:0"});
}

// Which reads each reply queues, and what it reports.
void TestDispatcher::replyChain_data()
{
    // Group 0 holds system commands and groups 1 and 2 channel commands; every reply here answers
    // a write with an empty payload.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("segment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("results");

    const int ok = ReplyStatus_None;
    const QStringList none;
    QTest::newRow("EQ reset") << 0 << 7 << QVariant(255) << 0 << ok << kReadChannels << none;
    QTest::newRow("second EQ reset") << 0 << 23 << QVariant(3) << 0 << ok << kReadChannels << none;
    QTest::newRow("read again") << 0 << 0 << QVariant() << 0 << ok << kReadChannels << none;
    QTest::newRow("output reset") << 0 << 2 << QVariant(0xC1) << 0 << ok << kReadChannels << none;
    // A preset load re-reads the system record as well as the channels, and does so even when
    // refused, as the next rows show.
    QTest::newRow("preset 3 loaded") << 0 << 6 << QVariant(3) << 0 << ok << kReadChannelsWithSystem << none;
    QTest::newRow("built-in preset 9 loaded") << 0 << 6 << QVariant(9) << 0 << ok << kReadChannelsWithSystem << none;
    // A value of 3 - 128 = -125 marks a save into preset 3 rather than a load, and it queues
    // nothing.
    QTest::newRow("saved into preset 3") << 0 << 6 << QVariant(3 - 128) << 0 << ok << none << none;
    QTest::newRow("refused preset load still re-reads")
        << 0 << 6 << QVariant(3) << 0 << int(ReplyStatus_Refused) << kReadChannelsWithSystem << none;
    QTest::newRow("factory reset") << 0 << 1 << QVariant(204) << 0 << ok << kReadChannelsWithSystem
                                   << none;
    // Scene pushes arrive in segments; only the last segment, once accepted, queues the channel
    // reads.
    QTest::newRow("scene header") << 0 << 5 << QVariant(hex("170c0000")) << int(SegmentKind_Header) << ok << none << none;
    QTest::newRow("scene piece") << 0 << 5 << QVariant(QByteArray(190, 'x')) << int(SegmentKind_Middle) << ok << none
                                 << none;
    QTest::newRow("last scene piece") << 0 << 5 << QVariant(QByteArray(72, 'x')) << int(SegmentKind_Last) << ok
                                      << kReadChannels << none;
    // A push that the amplifier refused or garbled ends early: the window is
    // told, and the channels are read back, since the amplifier keeps its own.
    const QStringList refusedPush{"5:1:514"}, garbledPush{"5:1:516"};
    QTest::newRow("refused scene header") << 0 << 5 << QVariant(hex("170c0000")) << int(SegmentKind_Header)
                                          << int(ReplyStatus_Refused) << kReadChannels << refusedPush;
    QTest::newRow("refused scene piece") << 0 << 5 << QVariant(QByteArray(190, 'x')) << int(SegmentKind_Middle)
                                         << int(ReplyStatus_Refused) << kReadChannels << refusedPush;
    QTest::newRow("garbled scene piece") << 0 << 5 << QVariant(QByteArray(190, 'x')) << int(SegmentKind_Middle)
                                         << int(ReplyStatus_ChecksumError) << kReadChannels << garbledPush;
    QTest::newRow("refused last scene piece") << 0 << 5 << QVariant(QByteArray(72, 'x')) << int(SegmentKind_Last)
                                              << int(ReplyStatus_Refused) << kReadChannels << refusedPush;
    // Each progress segment reports a result, and the last one also queues the channel reads.
    QTest::newRow("progress piece") << 0 << 10 << QVariant(QByteArray(190, 'x')) << int(SegmentKind_Middle) << ok
                                    << none << QStringList{"10:0:189"};
    QTest::newRow("last progress piece") << 0 << 10 << QVariant(QByteArray(12, 'x')) << int(SegmentKind_Last) << ok
                                         << kReadChannels << QStringList{"10:0:11"};
    QTest::newRow("free link") << 0 << 33 << QVariant() << 0 << ok << kReadChannels << none;
    QTest::newRow("dynamic EQ activation") << 0 << 22 << QVariant(true) << 0 << ok << kReadChannels << none;
    // Each joint command queues reads for only two channels, and code 32 covers the channels of
    // codes 29 and 30 together.
    QTest::newRow("joint front") << 0 << 29 << QVariant(1) << 0 << ok << QStringList{"R0.4:01", "R0.4:02"} << none;
    QTest::newRow("joint rear") << 0 << 30 << QVariant(3) << 0 << ok << QStringList{"R0.4:03", "R0.4:04"} << none;
    QTest::newRow("joint centre and sub") << 0 << 31 << QVariant(5) << 0 << ok << QStringList{"R0.4:05", "R0.4:06"}
                                          << none;
    QTest::newRow("joint all") << 0 << 32 << QVariant(1) << 0 << ok
                               << QStringList{"R0.4:01", "R0.4:02", "R0.4:03", "R0.4:04"} << none;
    QTest::newRow("source level") << 0 << 25 << QVariant(2) << 0 << ok << none << none;
    QTest::newRow("keep-alive") << 0 << 3 << QVariant(0x66) << 0 << ok << none << none;
    QTest::newRow("channel gain") << 1 << 3 << QVariant(-3.0f) << 0 << ok << none << none;
    QTest::newRow("refused channel command") << 2 << 7 << QVariant(true) << 0 << int(ReplyStatus_Refused) << none
                                             << none;
    // Code 4 in a channel group is an ordinary channel command and triggers none of the reads that
    // code 4 of group 0 does.
    QTest::newRow("channel command named like the record read") << 1 << 4 << QVariant(1) << 0 << ok << none << none;
}

void TestDispatcher::replyChain()
{
    QFETCH(int, group);
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(int, segment);
    QFETCH(int, status);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, results);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    ResultSink sink(&device);
    // The segment kind is the last argument; rows that do not use it pass 0.
    device.reply(quint8(group), quint8(code), value, RequestMode_Write, quint16(status), QByteArray(), segment);
    QCOMPARE(device.rule.describe(), queued);
    QCOMPARE(sink.describe(), results);
    QCOMPARE(device.linkState(), int(LinkState_Connected));
}

void TestDispatcher::connectionReplies_data()
{
    QTest::addColumn<int>("stateBefore");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<bool>("polling");

    // Code 3 carries connection commands: 0x11 connects, 0xAA disconnects and 0x66 is the
    // keep-alive. An accepted connect queues the identification read (code 9) and starts polling.
    QTest::newRow("connect accepted") << int(LinkState_Connecting) << 0x11 << int(ReplyStatus_None)
                                      << int(LinkState_Connected) << QStringList{"R0.9:"} << QStringList{"3:0:0"}
                                      << true;
    // A refused connect drops straight to Disconnected, queues nothing and does not start polling.
    QTest::newRow("connect refused") << int(LinkState_Connecting) << 0x11 << int(ReplyStatus_Refused)
                                     << int(LinkState_Disconnected) << QStringList{} << QStringList{"3:2:0"} << false;
    QTest::newRow("disconnect accepted") << int(LinkState_Disconnecting) << 0xAA << int(ReplyStatus_None)
                                         << int(LinkState_Disconnected) << QStringList{} << QStringList{"3:0:0"}
                                         << false;
    QTest::newRow("keep-alive") << int(LinkState_Connected) << 0x66 << int(ReplyStatus_None)
                                << int(LinkState_Connected) << QStringList{} << QStringList{} << false;
}

void TestDispatcher::connectionReplies()
{
    QFETCH(int, stateBefore);
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(int, stateAfter);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, results);
    QFETCH(bool, polling);

    TestableKV260 device;
    // Each row starts from the state its command expects, set directly without any earlier
    // replies.
    device.setLinkState(stateBefore);
    ResultSink sink(&device);
    device.reply(0, 3, value, RequestMode_Write, quint16(status), QByteArray());
    QCOMPARE(device.linkState(), stateAfter);
    QCOMPARE(device.rule.describe(), queued);
    QCOMPARE(sink.describe(), results);
    QCOMPARE(device.isPolling(), polling);
}

void TestDispatcher::identification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("exactly the identifier") << QByteArray("B305-C-QKV417") << int(ReplyStatus_None) << true;
    // The explicit length 25 keeps the embedded zero byte and the 'x' after it in the text.
    QTest::newRow("with text around it") << QByteArray("V2.1 B305-C-QKV417 2019\0x", 25) << int(ReplyStatus_None)
                                         << true;
    // The identifier is matched anywhere in the text but with exact case, so the lower-case form
    // is rejected.
    QTest::newRow("in lower case") << QByteArray("b305-c-qkv417") << int(ReplyStatus_None) << false;
    QTest::newRow("another model") << QByteArray("B305-C-QKV418") << int(ReplyStatus_None) << false;
    QTest::newRow("refused") << QByteArray() << int(ReplyStatus_Refused) << false;
}

void TestDispatcher::identification()
{
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(bool, accepted);

    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    ResultSink results(&device);
    QSignalSpy type(&device, &MZVirtualDeviceKV260::mDeviceType);
    device.reply(0, 9, QVariant(), RequestMode_Read, quint16(status), text);

    // The firmware string keeps as many characters as the reply has bytes, even past an embedded
    // zero, whether or not the identifier is accepted.
    QCOMPARE(device.attributeValue(AttributeID_KV260_FirmwareVersion).toString().size(), text.size());
    if (accepted) {
        QCOMPARE(type.count(), 1);
        QCOMPARE(device.rule.describe(), kReadChannelsWithSystem);
        QVERIFY(results.results.empty());
        QCOMPARE(device.linkState(), int(LinkState_Connected));
    } else {
        QCOMPARE(type.count(), 0);
        // A rejected identification sends the disconnect command (code 3, value 0xAA) and leaves
        // the link Disconnecting until that command is answered.
        QCOMPARE(device.rule.describe(), QStringList{"W0.3:aa"});
        QCOMPARE(results.describe(), QStringList{"9:3:0"});
        QCOMPARE(device.linkState(), int(LinkState_Disconnecting));
    }
}

void TestDispatcher::timeoutIsReportedOnce()
{
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    // A connect answered as accepted starts polling, the state that the timeouts below must end.
    device.reply(0, 3, 0x11, RequestMode_Write, ReplyStatus_None, QByteArray());
    QVERIFY(device.isPolling());
    ResultSink results(&device);
    // Two timeouts in a row, one on a channel write and one on a status read, must give one result
    // between them, not one each.
    device.reply(1, 3, 1.0f, RequestMode_Write, ReplyStatus_Timeout, QByteArray());
    device.reply(0, 21, QVariant(), RequestMode_Read, ReplyStatus_Timeout, QByteArray());
    // The single result is the same one a refused connect gives.
    QCOMPARE(results.describe(), QStringList{"3:2:0"});
    QCOMPARE(device.linkState(), int(LinkState_Disconnected));
    QVERIFY(!device.isPolling());
}

void TestDispatcher::statusPoll()
{
    // A short status poll interval lets the poll timer fire several times within QTRY_VERIFY's
    // wait.
    kvplatform::intervals().statusPoll = 10;
    TestableKV260 device;
    device.setLinkState(LinkState_Connecting);
    device.reply(0, 3, 0x11, RequestMode_Write, ReplyStatus_None, QByteArray());
    // QTRY_VERIFY runs the event loop while it waits, which lets the poll timer queue reads.
    QTRY_VERIFY(device.rule.requests.size() >= 3);
    const QStringList queued = device.rule.describe();
    // The identification read is queued first by the accepted connect; the status reads (code 21)
    // that follow come from the poll timer.
    QCOMPARE(queued.at(0), QStringLiteral("R0.9:"));
    QCOMPARE(queued.mid(1, 2), (QStringList{"R0.21:", "R0.21:"}));
}

// The event loop of a plain core application is enough for QTRY_VERIFY and the poll timer.
QTEST_GUILESS_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
