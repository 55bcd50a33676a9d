/*
 * Checks how MZRequestKV260 turns a command group, code, value and mode into a frame. It covers
 * exact byte vectors for common commands, the payload each kind of QVariant gives, how some system
 * commands re-encode their value, that the payload is fixed at its first use, command matching,
 * and the reply checksum. The helpers build sample structured values for the payload rows.
 * initTestCase runs kvRegisterValueTypes once before any test.
 */
#include "mzrequest.h"
#include "protocoltestsupport.h"
#include "valuetypes.h"

#include <QtTest>

#include <cstring>
#include <limits>

namespace {

// fromValue keeps the exact C++ type, so var(1.0f) stays a float, whereas QVariant(1.5) is a
// double and encodes to no payload.
template <typename T>
QVariant var(const T &v)
{
    return QVariant::fromValue(v);
}

EQPointValue band()
{
    // Row 813 expects two leading bytes followed by three little-endian floats, the first being
    // 1000.0f as 00 00 7A 44.
    return EQPointValue::make(NormalEQPointType_LowShelf, 1000.0f, -3.0f, 2.0f);
}

EQPointValueSlope slope()
{
    // Row 814 expects the 100.0f float, then one byte for the slope type and one for the curve
    // type.
    return EQPointValueSlope::make(100.0f, SlopeType_24dB, CurveType_Bessel);
}

RequestKV730ModeNameData presetName()
{
    RequestKV730ModeNameData v;
    v.index = 2;
    std::memcpy(v.name, "AB", 2);
    return v;
}

RequestKV730ModeAllNameData allNames()
{
    RequestKV730ModeAllNameData v;
    v.names[0][0] = 'X';
    return v;
}

} // namespace

class TestRequestFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvRegisterValueTypes(); }
    void frameVectors_data();
    void frameVectors();
    void payloadByType_data();
    void payloadByType();
    void valueAdjustment_data();
    void valueAdjustment();
    void payloadIsKeptFromFirstUse();
    void commandMatching();
    void replyChecksum_data();
    void replyChecksum();
};

// Frames as the amplifier must receive them, byte for byte.
void TestRequestFrames::frameVectors_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("frame");

    // The frame layout is E0 A2, a little-endian length, a mode byte (B7 for a write, B0 for a
    // read), group, code, payload and checksum. In this row the model's 0 becomes the connect byte
    // 11. Checksum: E0+B7+00+03+11 = 0x1AB, and keeping the low byte gives AB.
    QTest::newRow("connect") << 0 << 3 << QVariant(0) << int(RequestMode_Write) << hex("E0A20500B7000311AB");
    QTest::newRow("disconnect") << 0 << 3 << QVariant(1) << int(RequestMode_Write) << hex("E0A20500B70003AA44");
    QTest::newRow("keep-alive") << 0 << 3 << QVariant(0x66) << int(RequestMode_Write) << hex("E0A20500B700036600");
    QTest::newRow("status poll") << 0 << 21 << QVariant() << int(RequestMode_Read) << hex("E0A20400B00015A5");
    QTest::newRow("read record 1") << 0 << 4 << QVariant(1) << int(RequestMode_Read) << hex("E0A20500B000040195");
    QTest::newRow("save preset 3") << 0 << 6 << QVariant(0x83) << int(RequestMode_Write) << hex("E0A20500B700068320");
    QTest::newRow("channel 1 gain -6.5 dB")
        << 1 << 3 << var(-6.5f) << int(RequestMode_Write) << hex("E0A20800B701030000D0C02B");
    QTest::newRow("read of a text attribute has no payload")
        << 0 << 9 << QVariant(QStringLiteral("B305")) << int(RequestMode_Read) << hex("E0A20400B0000999");
}

void TestRequestFrames::frameVectors()
{
    QFETCH(int, group);
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(int, mode);
    QFETCH(QByteArray, frame);

    MZRequestKV260 request;
    request.setCommand(quint8(group), quint8(code));
    request.setValue(value);
    request.setMode(mode);
    QCOMPARE(request.serialise().toHex(' '), frame.toHex(' '));
    // Serialising a second time must give the same bytes, so a re-send repeats the frame exactly.
    QCOMPARE(request.serialise(), frame); // a re-send carries the same bytes
    // For the connect frame: 9 bytes minus the 8 bytes of overhead leaves a 1-byte payload.
    QCOMPARE(request.payloadSize(), frame.size() - KV260Frame::Overhead);
}

void TestRequestFrames::payloadByType_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("bool true") << QVariant(true) << hex("01");
    QTest::newRow("bool false") << QVariant(false) << hex("00");
    // An int keeps only its low byte: 300 is 0x12C, giving 2C, and -1 gives FF.
    QTest::newRow("int keeps its low byte") << QVariant(300) << hex("2C");
    QTest::newRow("negative int") << QVariant(-1) << hex("FF");
    QTest::newRow("float") << var(1.0f) << hex("0000803F");
    QTest::newRow("byte array unchanged") << QVariant(hex("010203")) << hex("010203");
    QTest::newRow("EQ band") << var(band()) << hex("0001" "00007A44" "000040C0" "00000040");
    QTest::newRow("crossover") << var(slope()) << hex("0000C842" "03" "01");
    // A default-built value is expected to give eight bytes, each with a single bit set.
    QTest::newRow("free link") << var(FreeLinkBit8Channel()) << hex("0102040810204080");
    QTest::newRow("preset name") << var(presetName()) << hex("02" "4142") + QByteArray(18, '\0');
    // The first name starts with 'X' (0x58), followed by 119 zero bytes: 120 in all.
    QTest::newRow("all preset names") << var(allNames()) << hex("58") + QByteArray(119, '\0');
    QTest::newRow("empty byte array has none") << QVariant(QByteArray()) << QByteArray();
    QTest::newRow("text has none") << QVariant(QStringLiteral("abc")) << QByteArray();
    QTest::newRow("double has none") << QVariant(1.5) << QByteArray();
    QTest::newRow("invalid has none") << QVariant() << QByteArray();
}

void TestRequestFrames::payloadByType()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, payload);

    // Group 1 is used because the value re-encoding in valueAdjustment applies only to group 0.
    MZRequestKV260 request(1, 8, value); // a channel command: nothing is adjusted
    QCOMPARE(request.payload().toHex(' '), payload.toHex(' '));
    // An empty payload is an empty array, never a null one.
    QVERIFY(!request.payload().isNull());
    const QByteArray frame = request.serialise();
    QCOMPARE(frame.size(), payload.size() + KV260Frame::Overhead);
    QCOMPARE(frame.mid(KV260Frame::HeaderSize, payload.size()), payload);
    // The length field is little-endian in bytes 2 and 3 and equals the payload size plus 4. For
    // the connect frame, 05 00 gives 5 = 1 + 4.
    const int length = quint8(frame.at(2)) | (quint8(frame.at(3)) << 8);
    QCOMPARE(length, payload.size() + 4);
}

// A few system commands carry their value in another form on the wire.
void TestRequestFrames::valueAdjustment_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("payload");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Connection code 3 maps the model's 0 to 11 and 1 to AA; any other byte, keep-alive 66
    // included, passes unchanged.
    QTest::newRow("connect from the model's 0") << 0 << 3 << QVariant(0) << hex("11");
    QTest::newRow("disconnect from the model's 1") << 0 << 3 << QVariant(1) << hex("AA");
    QTest::newRow("keep-alive passes") << 0 << 3 << QVariant(0x66) << hex("66");
    QTest::newRow("other connection byte passes") << 0 << 3 << QVariant(5) << hex("05");
    // Code 20 truncates toward zero into one byte: 55.9 gives 55 (37), and -3.7 gives -3 (FD).
    QTest::newRow("high-priority action truncates") << 0 << 20 << var(55.9f) << hex("37");
    QTest::newRow("high-priority action toward zero") << 0 << 20 << var(-3.7f) << hex("FD");
    QTest::newRow("high-priority action from a double") << 0 << 20 << QVariant(55.9) << hex("37");
    // Code 35 sends ten times the value, truncated, as 16-bit little-endian. 0.3f gives 3, but
    // 0.7f is held as about 0.69999999, so it gives 6.
    QTest::newRow("response time 0.3") << 0 << 35 << var(0.3f) << hex("0300");
    QTest::newRow("response time 0.7 as held in single precision") << 0 << 35 << var(0.7f) << hex("0600");
    // Code 34 sends ten times the value as signed 16-bit little-endian: -12.5 gives -125, which is
    // FF83 and goes out as 83 FF. Values out of range saturate to 7FFF or 8000, and NaN gives 0.
    QTest::newRow("limiting level -12.5") << 0 << 34 << var(-12.5f) << hex("83FF");
    QTest::newRow("limiting level saturates high") << 0 << 34 << var(1e9f) << hex("FF7F");
    QTest::newRow("limiting level saturates low") << 0 << 34 << var(-1e9f) << hex("0080");
    QTest::newRow("limiting level NaN") << 0 << 34 << var(nan) << hex("0000");
    // Other codes, and a code-20 command outside group 0, keep the plain float: 55.9f is
    // 0x425F999A, sent little-endian.
    QTest::newRow("other system command unchanged") << 0 << 12 << var(55.9f) << hex("9A995F42");
    QTest::newRow("channel command with a system code unchanged") << 1 << 20 << var(55.9f) << hex("9A995F42");
}

void TestRequestFrames::valueAdjustment()
{
    QFETCH(int, group);
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, payload);

    MZRequestKV260 request(quint8(group), quint8(code), value);
    QCOMPARE(request.payload().toHex(' '), payload.toHex(' '));
}

void TestRequestFrames::payloadIsKeptFromFirstUse()
{
    MZRequestKV260 request(1, 3, var(-6.5f));
    // The first serialise fixes the payload. A later setValue changes valueRef, but the frame
    // keeps the old bytes, so a re-send stays identical.
    const QByteArray first = request.serialise();
    request.setValue(var(2.0f));
    QCOMPARE(request.serialise(), first);
    QCOMPARE(request.valueRef(), var(2.0f));

    // Before its first use the payload follows the value.
    MZRequestKV260 fresh(1, 3, var(-6.5f));
    fresh.setValue(var(2.0f));
    // No frame was built yet, so the payload follows the new value: 2.0f gives 00 00 00 40.
    QCOMPARE(fresh.payload(), hex("00000040"));
}

void TestRequestFrames::commandMatching()
{
    const MZRequestCMDKV260 gain1(1, 3), gain1b(1, 3), gain2(2, 3), mute1(1, 1);
    // Matching compares group and code, and a null request never matches.
    QVERIFY(gain1.matches(&gain1b));
    QVERIFY(!gain1.matches(&gain2));
    QVERIFY(!gain1.matches(&mute1));
    QVERIFY(!gain1.matches(nullptr));

    // A base request with no command serialises to an empty array and reports a zero payload size.
    MZRequest plain; // no command, no frame
    QVERIFY(plain.serialise().isEmpty());
    QCOMPARE(plain.payloadSize(), 0);
}

void TestRequestFrames::replyChecksum_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("checksum");

    // Bytes 1 to 3 are not summed.
    QTest::newRow("acknowledged write echo") << hex("E0A20500B7000311AB") << 0xAB;
    QTest::newRow("second byte and length ignored") << hex("E0FF0500B7000311AB") << 0xAB;
    QTest::newRow("reply with payload") << hex("E0A20600B0000CAABB00") << int((0xE0 + 0xB0 + 0x0C + 0xAA + 0xBB) & 0xFF);
    QTest::newRow("length beyond the bytes held") << hex("E0A2FF00B00000") << int((0xE0 + 0xB0) & 0xFF);
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestRequestFrames::replyChecksum()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, checksum);
    QCOMPARE(int(MZRequestKV260::frameChecksum(frame)), checksum);
}

QTEST_GUILESS_MAIN(TestRequestFrames)
#include "tst_requestframes.moc"
