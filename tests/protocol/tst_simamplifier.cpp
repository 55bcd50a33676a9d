/*
 * Tests the simulated amplifier on its own, feeding it raw 257-byte output reports through
 * outputReport and reading its answers back through takeInputReport. An answer report carries a
 * little-endian byte count at bytes 1 and 2 and the answer bytes from byte 3, which dataOf
 * extracts. The tests check stored values and read-backs, the log of received frames with
 * ManualClock times, (0,5) transfers built from a header and flagged pieces, one-shot and
 * per-command faults, handlers that replace the default answer, and unplugging waking a blocked
 * waiter. Each test builds its own SimAmplifier.
 */
#include "monotonicclock.h"
#include "simamplifier.h"

#include <QThread>
#include <QtTest>

#include <atomic>

using simamp::Answer;
using simamp::Fault;
using simamp::ReceivedFrame;
using simamp::SimAmplifier;

// Needed so Fault can be a QTest data column in faults_data and be read back with QFETCH.
Q_DECLARE_METATYPE(simamp::Fault)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// An output report carrying a request frame, built by hand.
QByteArray request(quint8 access, quint8 group, quint8 code, const QByteArray &payload)
{
    // The frame goes in at offset 1 and the remaining bytes stay zero; replyFrame adds the
    // checksum, so the same helper also builds a request frame for the given access.
    QByteArray report(257, '\0');
    const QByteArray f = SimAmplifier::replyFrame(access, group, code, payload);
    report.replace(1, f.size(), f);
    return report;
}

QByteArray write(quint8 group, quint8 code, const QByteArray &payload)
{
    return request(simamp::AccessWrite, group, code, payload);
}

// The count is little-endian: bytes 02 00 give 2. It is capped at 254 because data starts at byte
// 3 of a 257-byte report, and the over-long fault announces 300.
QByteArray dataOf(const SimAmplifier::InputReport &in)
{
    const int count = quint8(in.report.at(1)) | (quint8(in.report.at(2)) << 8);
    return in.report.mid(3, qMin(count, 254));
}

} // namespace

class TestSimAmplifier : public QObject
{
    Q_OBJECT
private slots:
    void storesWritesAndAnswersReads();
    void garbledFrameIsRefusedAndLogged();
    void transfers_data();
    void transfers();
    void faults_data();
    void faults();
    void faultOnTheNthFrameOfACommand();
    void handlerTakesOverACommand();
    void unplugWakesAWaitingAnswer();
};

void TestSimAmplifier::storesWritesAndAnswersReads()
{
    kvplatform::ManualClock clock(100);
    SimAmplifier amp;
    // A write stores its payload and is answered with the two-byte acknowledgement EEBB.
    QVERIFY(amp.outputReport(write(1, 3, hex("0000D0C0"))));
    SimAmplifier::InputReport in = amp.takeInputReport();
    QVERIFY(in.ok);
    QCOMPARE(in.report.size(), 257);
    QCOMPARE(dataOf(in), hex("EEBB"));
    QVERIFY(!amp.takeInputReport().ok); // each answer is handed out once

    // A second clock value, so each log entry can be checked against the time its frame arrived.
    clock.set(150);
    QVERIFY(amp.outputReport(request(simamp::AccessRead, 1, 3, hex("00"))));
    QCOMPARE(dataOf(amp.takeInputReport()), SimAmplifier::replyFrame(simamp::AccessRead, 1, 3, hex("0000D0C0")));

    const QList<ReceivedFrame> log = amp.log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.at(0).timeMs, qint64(100));
    QCOMPARE(log.at(1).timeMs, qint64(150));
    QVERIFY(log.at(0).valid && log.at(0).isWrite() && log.at(0).is(1, 3));
    QCOMPARE(log.at(0).payload, hex("0000D0C0"));
    // The whole logged frame, including its checksum byte, is compared, not just the payload.
    QCOMPARE(log.at(0).bytes, hex("E0A20800B701030000D0C02B"));
    QVERIFY(log.at(1).isRead());
}

void TestSimAmplifier::garbledFrameIsRefusedAndLogged()
{
    SimAmplifier amp;
    QByteArray report = write(1, 3, hex("01"));
    // A one-byte payload makes a 9-byte frame (7 header bytes, 1 payload byte, 1 checksum) at
    // report offsets 1 to 9, so index 9 holds the checksum.
    report[9] = char(report.at(9) + 1); // the checksum
    QVERIFY(amp.outputReport(report));
    QCOMPARE(dataOf(amp.takeInputReport()), hex("EE55"));
    QVERIFY(!amp.hasValue(1, 3));
    QCOMPARE(amp.log().size(), 1);
    QVERIFY(!amp.log().first().valid);
}

// Payloads of (0,5) writes in order, the answers (A accepted, R refused) and
// what ends up stored.
void TestSimAmplifier::transfers_data()
{
    QTest::addColumn<QStringList>("payloads");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QByteArray>("stored"); // empty: nothing

    // The header payload is the little-endian total, here 0A000000 = 10. Each piece begins with a
    // flag (0 more to come, 1 last): 6 data bytes plus 4 data bytes make the 10.
    QTest::newRow("whole transfer") << QStringList{"0A000000", "00010203040506", "0107080910"} << "AAA"
                                    << hex("01020304050607080910");
    QTest::newRow("piece without a header") << QStringList{"0101"} << "R" << QByteArray();
    // The header announces 5 bytes, but the first piece already carries 6, so that piece is
    // refused and nothing is stored.
    QTest::newRow("more data than announced") << QStringList{"05000000", "00010203040506"} << "AR" << QByteArray();
    QTest::newRow("last piece short of the total")
        << QStringList{"0A000000", "0101020304"} << "AR" << QByteArray();
    QTest::newRow("flag other than 0 or 1") << QStringList{"0A000000", "0201020304"} << "AR" << QByteArray();
    // The second header drops the 6 bytes already held and starts over, so only AABBCC, the 3
    // announced bytes, is stored.
    QTest::newRow("a new header drops an unfinished transfer")
        << QStringList{"0A000000", "00010203040506", "03000000", "01AABBCC"} << "AAAA" << hex("AABBCC");
}

void TestSimAmplifier::transfers()
{
    QFETCH(QStringList, payloads);
    QFETCH(QString, answers);
    QFETCH(QByteArray, stored);

    SimAmplifier amp;
    QString got;
    for (const QString &p : payloads) {
        QVERIFY(amp.outputReport(write(0, 5, QByteArray::fromHex(p.toLatin1()))));
        got += dataOf(amp.takeInputReport()) == hex("EEBB") ? QLatin1Char('A') : QLatin1Char('R');
    }
    QCOMPARE(got, answers);
    QCOMPARE(amp.value(0, 5), stored);
    // Exactly one completed transfer is expected whenever something was stored.
    QCOMPARE(amp.completedTransfers(), stored.isEmpty() ? 0 : 1);
}

void TestSimAmplifier::faults_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("arrives");  // outputReport's result
    QTest::addColumn<bool>("logged");
    QTest::addColumn<bool>("actedOn");  // the write was stored
    QTest::addColumn<bool>("answered"); // an input report is there
    QTest::addColumn<int>("count");     // its count field
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("plugged");

    const QByteArray ack = hex("EEBB");
    // replyFrame for (0,0) with no payload is 8 bytes, so index 7 is the checksum; the XOR spoils
    // it, and this 8-byte frame is what the BadChecksum row expects as the answer.
    QByteArray garbled = SimAmplifier::replyFrame(simamp::AccessWrite, 0, 0, {});
    garbled[7] = char(quint8(garbled.at(7)) ^ 0x5A);

    QTest::newRow("none") << Fault::None << true << true << true << true << 2 << ack << true;
    QTest::newRow("refuse") << Fault::Refuse << true << true << false << true << 2 << hex("EE55") << true;
    QTest::newRow("silence") << Fault::Silence << true << true << false << false << 0 << QByteArray() << true;
    QTest::newRow("bad checksum") << Fault::BadChecksum << true << true << true << true << 8 << garbled << true;
    QTest::newRow("short report") << Fault::ShortReport << true << true << true << true << 2 << hex("EE") << true;
    QTest::newRow("padded report") << Fault::PaddedReport << true << true << true << true << 6
                                   << hex("EEBB00000000") << true;
    // The answer claims 300 bytes, but dataOf and this test read only 254 of them: EEBB followed
    // by 252 zeros.
    QTest::newRow("over-long report") << Fault::OverlongReport << true << true << true << true << 300
                                      << ack + QByteArray(252, '\0') << true;
    QTest::newRow("output fails") << Fault::OutputFails << false << false << false << false << 0 << QByteArray()
                                  << true;
    QTest::newRow("input fails") << Fault::InputFails << true << true << true << false << 0 << QByteArray() << true;
    QTest::newRow("late answer") << Fault::LateAnswer << true << true << true << true << 2 << ack << true;
    QTest::newRow("unplug") << Fault::Unplug << true << true << true << false << 0 << QByteArray() << false;
}

void TestSimAmplifier::faults()
{
    QFETCH(Fault, fault);
    QFETCH(bool, arrives);
    QFETCH(bool, logged);
    QFETCH(bool, actedOn);
    QFETCH(bool, answered);
    QFETCH(int, count);
    QFETCH(QByteArray, data);
    QFETCH(bool, plugged);

    SimAmplifier amp;
    // The 40 appears as the answer's delayMs only in the LateAnswer row; every other answered row
    // expects 0.
    amp.failNext(fault, 1, 40);
    QCOMPARE(amp.outputReport(write(1, 3, hex("01"))), arrives);
    QCOMPARE(amp.log().size(), logged ? 1 : 0);
    QCOMPARE(amp.hasValue(1, 3), actedOn);
    QCOMPARE(amp.isPlugged(), plugged);
    const SimAmplifier::InputReport in = amp.takeInputReport();
    QCOMPARE(in.ok, answered);
    if (answered) {
        QCOMPARE(quint8(in.report.at(1)) | (quint8(in.report.at(2)) << 8), count);
        QCOMPARE(in.report.mid(3, qMin(count, 254)), data);
        QCOMPARE(in.delayMs, fault == Fault::LateAnswer ? 40 : 0);
    }

    // The fault was for one exchange only (unless the amplifier is gone).
    if (plugged) {
        QVERIFY(amp.outputReport(write(1, 3, hex("02"))));
        QCOMPARE(dataOf(amp.takeInputReport()), hex("EEBB"));
    }
}

void TestSimAmplifier::faultOnTheNthFrameOfACommand()
{
    SimAmplifier amp;
    // Only the third (0,5) frame is refused. Tracing the reports: the header, (1,3), 00AA and
    // (1,3) are accepted; 00BB is the third (0,5) frame and is refused; 00CC is accepted again.
    // That gives AAAARA, and the (1,3) writes do not advance the count.
    amp.failCommand(0, 5, Fault::Refuse, 3);
    amp.failNext(Fault::None); // a rule ahead of it does not stop its count
    QString got;
    const QList<QByteArray> reports{write(0, 5, hex("0A000000")), write(1, 3, hex("01")),
                                    write(0, 5, hex("00AA")), write(1, 3, hex("02")), write(0, 5, hex("00BB")),
                                    write(0, 5, hex("00CC"))};
    for (const QByteArray &r : reports) {
        amp.outputReport(r);
        got += dataOf(amp.takeInputReport()) == hex("EEBB") ? QLatin1Char('A') : QLatin1Char('R');
    }
    QCOMPARE(got, QStringLiteral("AAAARA"));
}

void TestSimAmplifier::handlerTakesOverACommand()
{
    SimAmplifier amp;
    // The handler's reply replaces the default answer, and its side effect on (0,99) shows that a
    // handler can call back into the amplifier.
    amp.setHandler(0, 9, [&amp](const ReceivedFrame &f) {
        amp.setValue(0, 99, f.payload); // handlers may use the amplifier
        return Answer::reply(QByteArray("B305-C-QKV417"));
    });
    amp.outputReport(request(simamp::AccessRead, 0, 9, QByteArray()));
    QCOMPARE(dataOf(amp.takeInputReport()),
             SimAmplifier::replyFrame(simamp::AccessRead, 0, 9, QByteArray("B305-C-QKV417")));
    QVERIFY(amp.hasValue(0, 99));

    // With the handler removed, the default read answer for (0,9) carries an empty payload.
    amp.setHandler(0, 9, nullptr);
    amp.outputReport(request(simamp::AccessRead, 0, 9, QByteArray()));
    QCOMPARE(dataOf(amp.takeInputReport()), SimAmplifier::replyFrame(simamp::AccessRead, 0, 9, QByteArray()));
}

void TestSimAmplifier::unplugWakesAWaitingAnswer()
{
    SimAmplifier amp;
    std::atomic<int> result{-1};
    // The wait would last ten minutes, so only unplug can end it in time; a wait that returns
    // false because of the unplug makes result 0.
    std::unique_ptr<QThread> waiter(QThread::create([&] { result = amp.waitUnlessUnplugged(600000) ? 1 : 0; }));
    waiter->start();
    QTest::qWait(10);
    amp.unplug();
    // The 10-second limit on joining keeps the test from hanging if unplug fails to wake the
    // waiter.
    QVERIFY(waiter->wait(10000));
    QCOMPARE(result.load(), 0);
    // While unplugged, output reports are rejected; plug restores them, and a short wait then
    // returns true.
    QVERIFY(!amp.outputReport(write(1, 3, hex("01"))));
    amp.plug();
    QVERIFY(amp.outputReport(write(1, 3, hex("01"))));
    QVERIFY(amp.waitUnlessUnplugged(1));
}

QTEST_GUILESS_MAIN(TestSimAmplifier)
#include "tst_simamplifier.moc"
