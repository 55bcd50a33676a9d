/*
 * Drives the simulated amplifier only through outputReport and takeInputReport. exchange packs one
 * request frame into a report, reads the answer back and reduces it to "EEBB", "EE55" or a reply
 * payload. Each slot then checks the state a write leaves behind through inspection calls such as
 * channelRecord, scene and systemRecord. Every test builds its own KV260Amplifier, so no state
 * carries from one row to the next. The rows pin down the record layouts, the code mapping of the
 * EQ bands, presets, resets and the chunked scene push.
 */
#include "kv260amplifier.h"

#include <QtTest>

#include <cstring>
#include <limits>

// The simulated KV260 on its own, through the two calls of the line: the
// state it keeps and the records it answers with.

using simamp::Answer;
using simamp::KV260Amplifier;
using simamp::SimAmplifier;

namespace {

// Payloads and expected answers are written as hex literals; adjacent literals such as "0000"
// "00409c45" join into one string first.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Copies the float's four bytes in the host's memory order, the form the tests compare record
// bytes against.
QByteArray floatBytes(float v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// Sends one request frame; returns the data of the answer ("EEBB", "EE55"
// or a reply frame's payload).
QByteArray exchange(KV260Amplifier &amp, quint8 access, quint8 group, quint8 code, const QByteArray &payload)
{
    // The frame goes in from byte 1 of a zeroed 257-byte report. replace keeps the size as long as
    // the frame fits, so byte 0 and the tail stay zero.
    QByteArray report(257, '\0');
    const QByteArray frame = SimAmplifier::replyFrame(access, group, code, payload);
    report.replace(1, frame.size(), frame);
    // "lost" and "silent" are not hex answers, so any comparison with "EEBB" or a payload fails
    // visibly when no answer comes.
    if (!amp.outputReport(report))
        return "lost";
    const SimAmplifier::InputReport in = amp.takeInputReport();
    if (!in.ok)
        return "silent";
    // The answer's length is little-endian in bytes 1 and 2, and its data starts at byte 3.
    const int count = quint8(in.report.at(1)) | (quint8(in.report.at(2)) << 8);
    const QByteArray data = in.report.mid(3, count);
    // A two-byte answer starting with 0xEE is an acknowledgement; as upper-case hex it compares
    // directly with "EEBB" for accepted or "EE55" for refused.
    if (data.size() == 2 && quint8(data.at(0)) == 0xEE)
        return data.toHex().toUpper();
    // Otherwise the answer is a reply frame, and its payload lies between the first seven bytes
    // and the last one.
    return data.mid(7, data.size() - 8);
}

QByteArray write(KV260Amplifier &amp, quint8 group, quint8 code, const QByteArray &payload)
{
    return exchange(amp, simamp::AccessWrite, group, code, payload);
}

QByteArray read(KV260Amplifier &amp, quint8 group, quint8 code, const QByteArray &payload = QByteArray())
{
    return exchange(amp, simamp::AccessRead, group, code, payload);
}

} // namespace

class TestKV260Amplifier : public QObject
{
    Q_OBJECT
private slots:
    void recordReads_data();
    void recordReads();
    void channelWrites_data();
    void channelWrites();
    void deviceRecordCodes_data();
    void deviceRecordCodes();
    void systemWrites();
    void presets_data();
    void presets();
    void resets();
    void statusNamesAndIdentification();
    void scenePush();
};

// Group 0, code 4 takes a record selector: 0 gives the system record, 1 to 6 a channel's device
// record, and 7 or no byte at all is refused.
void TestKV260Amplifier::recordReads_data()
{
    QTest::addColumn<QByteArray>("which");
    QTest::addColumn<int>("size"); // 0: refused

    QTest::newRow("system record") << hex("00") << 83;
    QTest::newRow("channel 1") << hex("01") << 210;
    QTest::newRow("channel 6") << hex("06") << 210;
    QTest::newRow("channel 7") << hex("07") << 0;
    QTest::newRow("no record named") << QByteArray() << 0;
}

void TestKV260Amplifier::recordReads()
{
    QFETCH(QByteArray, which);
    QFETCH(int, size);
    KV260Amplifier amp;
    const QByteArray answer = read(amp, 0, 4, which);
    // A refused read reduces to the four characters EE55; an accepted one must come back exactly
    // the record's length.
    QCOMPARE(answer, size ? answer.left(size) : QByteArray("EE55"));
    QCOMPARE(answer.size(), size ? size : 4);
    if (size == 210) {
        const int k = which.at(0);
        // The line answers with the device form of the channel, not its 515-byte scene record. The
        // first 24 bytes match, and each of the 31 EQ bands shrinks from 14 to 6 bytes: 24 + 31 ×
        // 6 = 210.
        QCOMPARE(answer, KV260Amplifier::deviceRecordOf(amp.channelRecord(k)));
        QCOMPARE(answer.left(24), amp.channelRecord(k).left(24));
        QCOMPARE(answer.mid(24, 6), floatBytes(20.0f) + hex("780a")); // band 1: 20 Hz, 0 dB, Q 1
    }
}

void TestKV260Amplifier::channelWrites_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("at"); // in the scene channel record; -1: refused

    QTest::newRow("routing") << 1 << 0 << hex("0f") << 0;
    QTest::newRow("gain") << 2 << 3 << floatBytes(-6.0f) << 3;
    QTest::newRow("delay") << 3 << 4 << floatBytes(2.5f) << 7;
    QTest::newRow("low-pass") << 4 << 6 << hex("00004044" "0201") << 17;
    // EQ bands are 14 bytes each from offset 24, so band n sits at 24 + 14 × (n − 1); code 38 is
    // band 31 and code 8 is band 1.
    QTest::newRow("band 31") << 5 << 38 << hex("0002" "00409c45" "00004040" "00000040") << 24 + 14 * 30;
    // The dynamic-EQ section follows the 31 bands, at 458 = 24 + 14 × 31.
    QTest::newRow("dynamic-EQ band 3 point") << 6 << 47 << hex("0000" "00007a44" "0000a0c0" "0000c03f") << 458 + 38 + 5;
    QTest::newRow("dynamic-EQ band 2 level") << 6 << 43 << floatBytes(-20.0f) << 458 + 19 + 1;
    // A one-byte payload for the four-byte gain is refused and must leave the record untouched.
    QTest::newRow("gain of the wrong size") << 2 << 3 << hex("00") << -1;
}

void TestKV260Amplifier::channelWrites()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    QFETCH(int, at);

    KV260Amplifier amp;
    const QByteArray before = amp.channelRecord(channel);
    QCOMPARE(write(amp, quint8(channel), quint8(code), payload), QByteArray(at < 0 ? "EE55" : "EEBB"));
    QByteArray expected = before;
    if (at >= 0) {
        expected.replace(at, payload.size(), payload);
        // Reading the same code with no payload must return exactly the stored bytes.
        QCOMPARE(read(amp, quint8(channel), quint8(code)), payload);
    }
    // The record is compared whole, so an accepted write may change no byte outside its payload,
    // and a refused one may change none.
    QCOMPARE(amp.channelRecord(channel), expected);
}

void TestKV260Amplifier::deviceRecordCodes_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<QByteArray>("codes");

    const float NaN = std::numeric_limits<float>::quiet_NaN();
    // The rows fit gain code = 120 + 10 × dB and Q code = 10 × Q, clamped to 0..255. For example,
    // 13.5 dB gives 255 and Q 2.5 gives 25 (0x19). NaN gives the 0 dB code 120 and Q code 0.
    QTest::newRow("0 dB, Q 1") << 0.0f << 1.0f << hex("780a");
    QTest::newRow("-12 dB, Q 0.4") << -12.0f << 0.4f << hex("0004");
    QTest::newRow("13.5 dB, Q 2.5") << 13.5f << 2.5f << hex("ff19");
    QTest::newRow("beyond the codes") << 20.0f << 30.0f << hex("ffff");
    QTest::newRow("below the codes") << -30.0f << -1.0f << hex("0000");
    QTest::newRow("NaN") << NaN << NaN << hex("7800");
}

void TestKV260Amplifier::deviceRecordCodes()
{
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(QByteArray, codes);

    QByteArray record = KV260Amplifier::factoryChannelRecord(1);
    // Band 4 starts at 24 + 14 × 3; its gain and Q floats sit 6 bytes in, after two leading bytes
    // and the frequency.
    record.replace(24 + 14 * 3 + 6, 8, floatBytes(gain) + floatBytes(q)); // band 4
    const QByteArray device = KV260Amplifier::deviceRecordOf(record);
    QCOMPARE(device.size(), 210);
    // In the device record, band 4 is at 24 + 6 × 3: the frequency float, 40 Hz in the factory
    // record, then the gain code and the Q code.
    QCOMPARE(device.mid(24 + 6 * 3, 6), floatBytes(40.0f) + codes);
}

void TestKV260Amplifier::systemWrites()
{
    KV260Amplifier amp;
    // Each system code lands at a fixed offset of the 83-byte record: code 12 at 40, code 25 at
    // 67, code 33's eight mask bytes at 68, and code 34's two bytes at 81, the last two.
    QCOMPARE(write(amp, 0, 12, floatBytes(-8.5f)), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 33, hex("03020c0810204080")), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 34, hex("83ff")), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 25, hex("02")), QByteArray("EEBB"));
    // Code 33 takes exactly eight bytes; two are refused and leave the masks written just before
    // in place.
    QCOMPARE(write(amp, 0, 33, hex("0302")), QByteArray("EE55")); // masks of the wrong size
    const QByteArray record = read(amp, 0, 4, hex("00"));
    QCOMPARE(record.mid(40, 4), floatBytes(-8.5f));
    QCOMPARE(record.mid(68, 8), hex("03020c0810204080"));
    QCOMPARE(record.mid(81, 2), hex("83ff"));
    QCOMPARE(record.at(67), char(2));
    QCOMPARE(read(amp, 0, 12), floatBytes(-8.5f));
}

void TestKV260Amplifier::presets_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("save into 3") << 0x83 << true;
    QTest::newRow("load 3") << 3 << true;
    QTest::newRow("load built-in 9") << 9 << true;
    QTest::newRow("load 0") << 0 << false;
    QTest::newRow("load 7") << 7 << false;
    QTest::newRow("load 16") << 16 << false;
    QTest::newRow("save into 7") << 0x87 << false;
}

void TestKV260Amplifier::presets()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);

    KV260Amplifier amp;
    // Changing CH1's routing first makes the saved preset differ from the factory scene, so a load
    // of slot 3 can be told apart from one of 9.
    QCOMPARE(write(amp, 1, 0, hex("0f")), QByteArray("EEBB"));
    // Mode byte 0x83 has the high bit set, which saves the live scene into the slot in the low
    // bits, here 3.
    QCOMPARE(write(amp, 0, 6, hex("83")), QByteArray("EEBB"));
    const QByteArray preset3 = amp.presetScene(3);
    QVERIFY(preset3 != KV260Amplifier::factoryScene());
    // The live scene now differs from preset 3 as well, so a save, a load and a refusal each leave
    // something different behind.
    QCOMPARE(write(amp, 2, 3, floatBytes(-5.0f)), QByteArray("EEBB"));
    const QByteArray live = amp.scene();
    QCOMPARE(write(amp, 0, 6, QByteArray(1, char(mode))), QByteArray(accepted ? "EEBB" : "EE55"));
    if (!accepted) {
        QCOMPARE(amp.scene(), live);
        // A new amplifier reports mode 1, and neither a refusal nor a save changes it.
        QCOMPARE(amp.currentMode(), 1);
    } else if (mode & 0x80) {
        QCOMPARE(amp.presetScene(3), live);
        QCOMPARE(amp.currentMode(), 1);
    } else {
        QCOMPARE(amp.scene(), mode == 3 ? preset3 : KV260Amplifier::factoryScene());
        QCOMPARE(amp.currentMode(), mode);
    }
}

void TestKV260Amplifier::resets()
{
    KV260Amplifier amp;
    QCOMPARE(write(amp, 1, 0, hex("03")), QByteArray("EEBB"));
    QCOMPARE(write(amp, 1, 8, hex("00" "00" "0000a041" "0000c040" "00000040")), QByteArray("EEBB"));
    // Code 7 with 02 resets another channel's EQ, so CH1's band 1 keeps the 6 dB just written.
    QCOMPARE(write(amp, 0, 7, hex("02")), QByteArray("EEBB")); // another channel's EQ
    QCOMPARE(amp.channelRecord(1).mid(24 + 6, 4), floatBytes(6.0f));
    QCOMPARE(write(amp, 0, 23, hex("ff")), QByteArray("EEBB")); // every channel's EQ
    QCOMPARE(amp.channelRecord(1).mid(24, 14), KV260Amplifier::factoryChannelRecord(1).mid(24, 14));
    QCOMPARE(amp.channelRecord(1).at(0), char(3));

    // c0 resets every channel record to factory, but with the routing byte 0; c1 resets the whole
    // scene; c2 is refused.
    QCOMPARE(write(amp, 0, 2, hex("c0")), QByteArray("EEBB"));
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(amp.channelRecord(k), QByteArray(1, '\0') + KV260Amplifier::factoryChannelRecord(k).mid(1));
    QCOMPARE(write(amp, 0, 2, hex("c1")), QByteArray("EEBB"));
    QCOMPARE(amp.scene(), KV260Amplifier::factoryScene());
    QCOMPARE(write(amp, 0, 2, hex("c2")), QByteArray("EE55"));

    // A name and a system value are set first so that code 1 has something to clear. Code 1
    // accepts only cc, which zeroes all 120 name bytes and the float at 40.
    QCOMPARE(write(amp, 0, 95, hex("01") + QByteArray(20, 'n')), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 12, floatBytes(-3.0f)), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 1, hex("cd")), QByteArray("EE55"));
    QCOMPARE(write(amp, 0, 1, hex("cc")), QByteArray("EEBB"));
    QCOMPARE(amp.presetNames(), QByteArray(120, '\0'));
    QCOMPARE(amp.systemRecord().mid(40, 4), floatBytes(0.0f));
}

void TestKV260Amplifier::statusNamesAndIdentification()
{
    KV260Amplifier amp;
    QVERIFY(amp.identification().contains("B305-C-QKV417"));
    amp.setIdentification("other");
    QCOMPARE(read(amp, 0, 9), QByteArray("other"));

    QCOMPARE(write(amp, 0, 14, hex("02")), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 25, hex("04")), QByteArray("EEBB"));
    // Code 21 answers three status bytes, then a float. After setStatus(false, 1) the bytes read
    // 01 01 04, and writing 01 to code 21 sets the first byte back to 00.
    QCOMPARE(read(amp, 0, 21), hex("000002") + floatBytes(0.0f));
    amp.setStatus(false, 1);
    QCOMPARE(read(amp, 0, 21), hex("010104") + floatBytes(0.0f));
    QCOMPARE(write(amp, 0, 21, hex("01")), QByteArray("EEBB")); // DSP on again
    QCOMPARE(read(amp, 0, 21).left(1), hex("00"));

    amp.setNoiseGateLevel(-47.5f);
    QCOMPARE(read(amp, 0, 18), floatBytes(-47.5f));

    // Code 95 takes a slot byte and a 20-byte name. Slot 5 lands at 5 × 20 = 100 of the 120 bytes
    // code 94 reads, and slot 6 is refused.
    QCOMPARE(write(amp, 0, 95, hex("05") + QByteArray("Club").leftJustified(20, '\0')), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 95, hex("06") + QByteArray(20, 'x')), QByteArray("EE55"));
    const QByteArray names = read(amp, 0, 94);
    QCOMPARE(names.size(), 120);
    QCOMPARE(names.mid(100, 20), QByteArray("Club").leftJustified(20, '\0'));

    QCOMPARE(write(amp, 0, 3, hex("11")), QByteArray("EEBB"));
    QVERIFY(amp.isLinked());
    QCOMPARE(write(amp, 0, 3, hex("66")), QByteArray("EEBB"));
    QCOMPARE(write(amp, 0, 3, hex("aa")), QByteArray("EEBB"));
    QVERIFY(!amp.isLinked());
}

// A scene pushed in pieces replaces the channels; one of another size is
// kept as a transfer but changes no channel.
void TestKV260Amplifier::scenePush()
{
    KV260Amplifier amp;
    QByteArray scene = KV260Amplifier::factoryScene();
    // Scene channel records are 515 bytes after a 5-byte header, so CH6's gain is at 5 + 515 × 5 +
    // 3.
    scene.replace(5 + 515 * 5 + 3, 4, floatBytes(-9.0f)); // CH6 gain
    const auto push = [&amp](const QByteArray &data) {
        const quint32 total = quint32(data.size());
        // The first write on code 5 gives the total size as four bytes in host order.
        QByteArray header(4, '\0');
        std::memcpy(header.data(), &total, 4);
        QByteArray answers = write(amp, 0, 5, header);
        // The data follows in 189-byte pieces, each prefixed with 1 if it is the last piece and 0
        // otherwise. A 3095-byte scene takes 17 pieces, the last at 3024 carrying 71 bytes.
        for (int at = 0; at < data.size(); at += 189) {
            const bool last = at + 189 >= data.size();
            answers += write(amp, 0, 5, QByteArray(1, char(last ? 1 : 0)) + data.mid(at, 189));
        }
        return answers;
    };
    QVERIFY(!push(scene).contains("EE55"));
    QCOMPARE(amp.scene(), scene);
    QCOMPARE(amp.channelRecord(6).mid(3, 4), floatBytes(-9.0f));

    // 3000 bytes go out as 16 pieces, the last holding 165. Every piece is acknowledged, yet the
    // channels keep the earlier scene, and the short push still counts as a completed transfer.
    QVERIFY(!push(KV260Amplifier::factoryScene().left(3000)).contains("EE55"));
    QCOMPARE(amp.scene(), scene);
    QCOMPARE(amp.completedTransfers(), 2);
}

QTEST_GUILESS_MAIN(TestKV260Amplifier)
#include "tst_kv260amplifier.moc"
