/*
 * Tests the HID transport on a simulated bus: listing devices by vendor and product id, cutting
 * the data out of an input report, and the cycle in which each write is followed by a read pass
 * that answers with readyRead. Each test builds a fresh simulated backend and amplifier, usually
 * through Line, opens the transport and writes a serialised request frame. It then checks the
 * readyRead spy, the amplifier's log of received frames and the backend's handle counts. Faults
 * injected into the amplifier (failed input or output, late answers, unplug) drive the error
 * paths.
 */
#include "intervals.h"
#include "mzrequest.h"
#include "qhid.h"
#include "simamplifier.h"
#include "simhidbackend.h"

#include <QSignalSpy>
#include <QtTest>

using simamp::Answer;
using simamp::Fault;
using simamp::SimAmplifier;
using simamp::SimHidBackend;

namespace {

// The amplifier sits at this path in Line, and a rescan is expected to list it before
// OtherAmpPath.
const QString AmpPath = QStringLiteral("/dev/simhid0");
const QString OtherAmpPath = QStringLiteral("/dev/simhid1");

// Starts from the simulator's full amplifier description and overrides only the ids, so an
// otherwise identical interface can be made to match or miss the filter in findDevices.
kvplatform::HidInterfaceInfo interfaceWith(const QString &path, quint16 vendorId, quint16 productId)
{
    kvplatform::HidInterfaceInfo info = SimHidBackend::amplifierInterface(path);
    info.vendorId = vendorId;
    info.productId = productId;
    return info;
}

// Gives the exact bytes a request carries on the wire, so the same array can be passed to write()
// and compared with what the amplifier logged.
QByteArray frame(quint8 group, quint8 code, const QVariant &value, int mode = RequestMode_Write)
{
    return MZRequestKV260(group, code, value, mode).serialise();
}

// An amplifier on the simulated bus and a transport opened on it.
struct Line
{
    // Members are destroyed in reverse order, so hid is torn down before the amplifier and backend
    // it talks to.
    SimHidBackend backend;
    SimAmplifier amp;
    QHID hid;
    std::unique_ptr<QSignalSpy> readyRead;

    Line()
    {
        // The amplifier is attached under an explicit interface, and the same description is
        // selected on the transport, so open() reaches it without a findDevices scan.
        backend.attach(&amp, SimHidBackend::amplifierInterface(AmpPath));
        hid.setInterface(SimHidBackend::amplifierInterface(AmpPath));
        // The spy exists before open(), so every announcement from the first read pass is counted.
        readyRead = std::make_unique<QSignalSpy>(&hid, &QIODevice::readyRead);
    }
    bool open() { return hid.open(QIODevice::ReadWrite); }
};

} // namespace

class TestQHID : public QObject
{
    Q_OBJECT
private slots:
    // A 1 ms read pause makes each pass start almost at once; closeWaitsAndLaterWritesFailAtOnce
    // raises it again to widen the window before a re-send.
    void init()
    {
        kvplatform::resetIntervals();
        kvplatform::intervals().hidReadPause = 1;
    }
    void cleanup() { kvplatform::resetIntervals(); }

    void findDevices_data();
    void findDevices();
    void searchLeavesTheOpenInterfaceAlone();
    void inputReportData_data();
    void inputReportData();
    void exchange();
    void emptyReportIsStillAnnounced();
    void writeSendsAtMost256Bytes();
    void secondWriteWaitsForTheReadPass();
    void reopenReleasesThePreviousHandle();
    void failedOpenKeepsTheOpenInterface();
    void closeWaitsAndLaterWritesFailAtOnce();
    void failedReadResendsOnceAndStaysSilent();
    void failedReadWithoutResendStaysSilent();
    void failedOutputReportStillReads();
    void answerOfAClosedPassIsDropped();
    void unplugEndsAPendingRead();
};

void TestQHID::findDevices_data()
{
    QTest::addColumn<quint16>("vendorId");
    QTest::addColumn<quint16>("productId");
    QTest::addColumn<bool>("openable");
    QTest::addColumn<bool>("listed");

    // Only the first row has matching ids and an interface that opens, so it is the only row that
    // expects the amplifier to be listed.
    QTest::newRow("amplifier") << quint16(0x8888) << quint16(0x1234) << true << true;
    QTest::newRow("product matches, vendor doesn't") << quint16(0x8889) << quint16(0x1234) << true << false;
    QTest::newRow("vendor matches, product doesn't") << quint16(0x8888) << quint16(0x1235) << true << false;
    QTest::newRow("amplifier that can't be opened") << quint16(0x8888) << quint16(0x1234) << false << false;
}

void TestQHID::findDevices()
{
    QFETCH(quint16, vendorId);
    QFETCH(quint16, productId);
    QFETCH(bool, openable);
    QFETCH(bool, listed);

    SimHidBackend backend;
    backend.addForeignInterface(interfaceWith(QStringLiteral("/dev/keyboard"), 0x046D, 0xC31C));
    backend.addForeignInterface(interfaceWith(AmpPath, vendorId, productId), openable);
    QHID hid;
    // The search is expected to see both interfaces while leaving the transport closed and no
    // backend handle open, even when it has to tell an openable amplifier from one that can't be
    // opened.
    const QList<kvplatform::HidInterfaceInfo> found = hid.findDevices(0x8888, 0x1234);
    QCOMPARE(found.size(), listed ? 1 : 0);
    if (listed)
        QCOMPARE(found.first().path, AmpPath);
    QCOMPARE(hid.interfaces().size(), 2);
    QVERIFY(!hid.isOpen());
    QCOMPARE(backend.openHandles(), 0);
}

// A rescan while connected (any HID device plugged in) must not disturb the
// amplifier's open handle, nor the interface chosen for the next open.
void TestQHID::searchLeavesTheOpenInterfaceAlone()
{
    Line line;
    SimAmplifier other;
    line.backend.attach(&other, SimHidBackend::amplifierInterface(OtherAmpPath));
    QVERIFY(line.open());
    // openCount counts every open of a path, so the value still being 1 after the rescan shows the
    // search did not reopen the interface in use.
    QCOMPARE(line.backend.openCount(AmpPath), 1);

    const QList<kvplatform::HidInterfaceInfo> found = line.hid.findDevices(0x8888, 0x1234);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).path, AmpPath);
    QCOMPARE(found.at(1).path, OtherAmpPath);
    QCOMPARE(line.backend.openCount(AmpPath), 1);
    QCOMPARE(line.backend.openHandles(), 1);
    QVERIFY(line.hid.isOpen());
    QCOMPARE(line.hid.selectedInterface().path, AmpPath);

    // 12 bytes is the whole frame: 8 bytes of framing plus a 4-byte float payload.
    QCOMPARE(line.hid.write(frame(1, 3, 1.0f)), qint64(12));
    QTRY_COMPARE(line.readyRead->count(), 1);
    // The answer arriving through read() after the rescan shows the original handle still carries
    // traffic.
    QCOMPARE(line.hid.read(1025), QByteArray("\xEE\xBB", 2));
}

void TestQHID::inputReportData_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("data");

    // Each report is built by the simulator from data and a count; the second column is what
    // inputReportData must return. The count is clipped to 254 bytes, and the report cut to 7
    // bytes yields only the 4 data bytes it still holds.
    const QByteArray nine = QByteArray::fromHex("E0A20500B000040195");
    QTest::newRow("count 9") << SimAmplifier::inputReport(nine, 9) << nine;
    QTest::newRow("count 300 gives 254 bytes")
        << SimAmplifier::inputReport(QByteArray(254, 'x'), 300) << QByteArray(254, 'x');
    QTest::newRow("count 0") << SimAmplifier::inputReport(nine, 0) << QByteArray();
    QTest::newRow("report shorter than its count") << SimAmplifier::inputReport(nine, 9).left(7) << nine.left(4);
    QTest::newRow("report without a whole count") << QByteArray::fromHex("0009") << QByteArray();
    QTest::newRow("empty report") << QByteArray() << QByteArray();
}

void TestQHID::inputReportData()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, data);
    // A static call on a raw report: no device or handle is involved.
    QCOMPARE(QHID::inputReportData(report), data);
}

// One write, one input report, one readyRead; the data stays readable.
void TestQHID::exchange()
{
    Line line;
    // The stored byte is what the read of code 4 should come back with in the reply frame.
    line.amp.setValue(0, 4, QByteArray::fromHex("01"));
    QVERIFY(line.open());
    QCOMPARE(line.hid.vendorId(), quint16(0x8888));
    QCOMPARE(line.hid.productId(), quint16(0x1234));

    const QByteArray request = frame(0, 4, 1, RequestMode_Read);
    QCOMPARE(line.hid.write(request), qint64(request.size()));
    QTRY_COMPARE(line.readyRead->count(), 1);
    const QByteArray expected = SimAmplifier::replyFrame(simamp::AccessRead, 0, 4, QByteArray::fromHex("01"));
    char buffer[1025];
    QCOMPARE(line.hid.read(buffer, sizeof buffer), qint64(expected.size()));
    QCOMPARE(QByteArray(buffer, expected.size()), expected);
    // A second read() returns the same answer, so reading does not consume the buffered data.
    QCOMPARE(line.hid.read(buffer, sizeof buffer), qint64(expected.size())); // not consumed
    // One logged frame shows nothing was re-sent once the answer arrived.
    QCOMPARE(line.amp.log().size(), 1);
    QCOMPARE(line.amp.log().first().bytes, request);
}

void TestQHID::emptyReportIsStillAnnounced()
{
    Line line;
    // The handler answers with an empty raw report; the pass must still emit readyRead once, and
    // read() then gives an empty array.
    line.amp.setHandler(1, 1, [](const simamp::ReceivedFrame &) { return Answer::raw(QByteArray()); });
    QVERIFY(line.open());
    line.hid.write(frame(1, 1, true));
    QTRY_COMPARE(line.readyRead->count(), 1);
    QCOMPARE(line.hid.read(1025), QByteArray());
}

void TestQHID::writeSendsAtMost256Bytes()
{
    Line line;
    QVERIFY(line.open());
    // A 256-byte frame (248 bytes of payload), then four bytes that don't fit.
    QByteArray data = frame(1, 8, QByteArray(248, 'p')) + QByteArray("tail");
    // The 256-byte frame is 248 payload bytes plus 8 of framing; "tail" brings the buffer to 260.
    QCOMPARE(data.size(), 260);
    // write() reports all 260 bytes taken, yet the amplifier logs a single valid frame of the
    // first 256 bytes; the tail is not sent as a second report.
    QCOMPARE(line.hid.write(data), qint64(260));
    QTRY_COMPARE(line.readyRead->count(), 1);
    QCOMPARE(line.amp.log().size(), 1);
    QVERIFY(line.amp.log().first().valid);
    QCOMPARE(line.amp.log().first().bytes, data.left(256));
}

// The line carries one exchange at a time: a second write waits until the
// read pass of the first is over, and the first answer, now stale, is not
// handed over.
void TestQHID::secondWriteWaitsForTheReadPass()
{
    Line line;
    QVERIFY(line.open());
    // Delays the answer to the first write by about 60 ms, which sets the gap checked below.
    line.amp.failNext(Fault::LateAnswer, 1, 60);
    line.hid.write(frame(1, 3, 1.0f));
    line.hid.write(frame(1, 4, 2.0f, RequestMode_Read));
    QTRY_COMPARE(line.readyRead->count(), 1);
    // Flushing events shows no second readyRead is queued for the stale first answer.
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 1);

    const QList<simamp::ReceivedFrame> log = line.amp.log();
    QCOMPARE(log.size(), 2);
    // The second frame reaches the amplifier no sooner than the late answer, so the write waited
    // for the first read pass.
    QVERIFY(log.at(1).timeMs - log.at(0).timeMs >= 59);
    // read() holds the answer to the second request, a read of (1, 4) with no payload, not the
    // first answer.
    QCOMPARE(line.hid.read(1025), SimAmplifier::replyFrame(simamp::AccessRead, 1, 4, QByteArray()));
}

void TestQHID::reopenReleasesThePreviousHandle()
{
    Line line;
    QVERIFY(line.open());
    QVERIFY(line.open());
    // Opening again opens the path a second time but leaves one handle, so the previous handle was
    // released before the new one was taken.
    QCOMPARE(line.backend.openCount(AmpPath), 2);
    QCOMPARE(line.backend.openHandles(), 1);
    line.hid.write(frame(1, 3, 1.0f));
    QTRY_COMPARE(line.readyRead->count(), 1);
    line.hid.close();
    QCOMPARE(line.backend.openHandles(), 0);
}

void TestQHID::failedOpenKeepsTheOpenInterface()
{
    Line line;
    // The second interface is registered as unopenable, so switching to it makes open() fail.
    line.backend.addForeignInterface(interfaceWith(OtherAmpPath, 0x8888, 0x1234), false);
    QVERIFY(line.open());
    line.hid.setInterface(interfaceWith(OtherAmpPath, 0x8888, 0x1234));
    QVERIFY(!line.open());
    // The failed open keeps the earlier handle on AmpPath, and a write through it is still
    // answered.
    QVERIFY(line.hid.isOpen());
    QCOMPARE(line.hid.openPath(), AmpPath);
    line.hid.write(frame(1, 3, 1.0f));
    QTRY_COMPARE(line.readyRead->count(), 1);
}

// close() waits for the read pass and lets the handle go; the pass does not
// send anything once the close has begun, and later writes fail at once.
void TestQHID::closeWaitsAndLaterWritesFailAtOnce()
{
    // With a 100 ms pause, a re-send after the failed read would come long after close() has
    // begun.
    kvplatform::intervals().hidReadPause = 100;
    Line line;
    QVERIFY(line.open());
    line.amp.failNext(Fault::InputFails);
    line.hid.write(frame(1, 3, 1.0f));
    line.hid.close();

    QVERIFY(!line.hid.isOpen());
    QCOMPARE(line.backend.openHandles(), 0);
    // Only the original frame was logged, so the pass sent nothing after the close began.
    QCOMPARE(line.amp.log().size(), 1); // no re-send after the close
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("device not open")));
    // A write after close() returns -1 with a "device not open" warning, while a failed output
    // report returns 0.
    QCOMPARE(line.hid.write(frame(1, 3, 2.0f)), qint64(-1));
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 0);
    QCOMPARE(line.amp.log().size(), 1);
}

// No input report: the pass sends the report once more and announces nothing.
void TestQHID::failedReadResendsOnceAndStaysSilent()
{
    Line line;
    QVERIFY(line.open());
    line.amp.failNext(Fault::InputFails);
    const QByteArray request = frame(1, 3, 1.0f);
    line.hid.write(request);
    // After the failed input read, the pass sends the same request bytes once more, as the check
    // on the second log entry confirms.
    QTRY_COMPARE(line.amp.log().size(), 2);
    line.hid.close(); // waits for the pass
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 0);
    // The count staying at 2 after the close shows the pass re-sends only once and never announces
    // the failed exchange.
    QCOMPARE(line.amp.log().size(), 2);
    QCOMPARE(line.amp.log().at(1).bytes, request);
}

// Re-sending turned off (a piece of a transfer): nothing goes out again.
void TestQHID::failedReadWithoutResendStaysSilent()
{
    Line line;
    QVERIFY(line.open());
    // Turns off the single re-send that a failed read otherwise triggers.
    line.hid.setResendOnFailedRead(false);
    line.amp.failNext(Fault::InputFails);
    line.hid.write(frame(0, 5, QByteArray(20, 'x')));
    QTRY_COMPARE(line.amp.log().size(), 1);
    QTest::qWait(50); // the pass reads, fails, and would send again a pause later
    line.hid.close();
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 0);
    QCOMPARE(line.amp.log().size(), 1);
}

void TestQHID::failedOutputReportStillReads()
{
    Line line;
    QVERIFY(line.open());
    line.amp.failNext(Fault::OutputFails);
    const QByteArray request = frame(1, 3, 1.0f);
    // A failed output report makes write() return 0: no bytes were taken.
    QCOMPARE(line.hid.write(request), qint64(0));
    // Nothing answers the lost report; the pass sends it once more.
    QTRY_COMPARE(line.amp.log().size(), 1);
    line.hid.close();
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 0);
}

// An answer that the read pass fetched just before a close never reaches
// the reopened device.
void TestQHID::answerOfAClosedPassIsDropped()
{
    Line line;
    QVERIFY(line.open());
    // Makes the answer come about 30 ms late, so it is still pending when close() and the reopen
    // happen.
    line.amp.failNext(Fault::LateAnswer, 1, 30);
    line.hid.write(frame(1, 3, 1.0f));
    line.hid.close();
    QVERIFY(line.open());
    QCoreApplication::processEvents();
    // The old pass's answer produces no readyRead and leaves nothing to read on the reopened
    // transport.
    QCOMPARE(line.readyRead->count(), 0);
    QCOMPARE(line.hid.read(1025), QByteArray());
}

void TestQHID::unplugEndsAPendingRead()
{
    Line line;
    QVERIFY(line.open());
    // The delay is far longer than the test, so only the unplug can end the pending read.
    line.amp.failNext(Fault::LateAnswer, 1, 600000);
    line.hid.write(frame(1, 3, 1.0f));
    // Waiting for the frame to be logged ensures the read pass is already blocked on the answer
    // when the unplug happens.
    QTRY_COMPARE(line.amp.log().size(), 1);
    line.amp.unplug();
    line.hid.close(); // returns: the pending read ended with the unplug
    QCoreApplication::processEvents();
    QCOMPARE(line.readyRead->count(), 0);
    // After the unplug the amplifier can't be opened and is no longer listed.
    QVERIFY(!line.open());
    QVERIFY(line.hid.findDevices(0x8888, 0x1234).isEmpty());
}

QTEST_GUILESS_MAIN(TestQHID)
#include "tst_qhid.moc"
