#include "communicationrule.h"
#include "intervals.h"
#include "monotonicclock.h"
#include "protocoltestsupport.h"
#include "simamplifier.h"

#include <QtTest>

using simamp::SimAmplifier;

namespace {

const QByteArray Ack = hex("EEBB");
const QByteArray Refusal = hex("EE55");

// A reply frame with the right checksum, built by the simulated amplifier's
// own code rather than the program's.
QByteArray replyTo(quint8 group, quint8 code, const QByteArray &payload, quint8 access = simamp::AccessRead)
{
    return SimAmplifier::replyFrame(access, group, code, payload);
}

QByteArray garbled(QByteArray frame)
{
    frame[frame.size() - 1] = char(quint8(frame.at(frame.size() - 1)) ^ 0xFF);
    return frame;
}

// The request engine on a scripted line, with a receiver for its replies.
struct Bench
{
    FakeLine *line = new FakeLine;
    CommunicationRuleKV260 rule{line};
    ReplySink sink{&rule};

    // Runs the queued readyRead, and nothing else (no timers).
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }
    void answer(const QByteArray &bytes)
    {
        line->answer(bytes);
        settle();
    }
    void write(quint8 group, quint8 code, const QVariant &value)
    {
        rule.enqueue(new MZRequestKV260(group, code, value, RequestMode_Write));
    }
    void read(quint8 group, quint8 code, const QVariant &value = QVariant())
    {
        rule.enqueue(new MZRequestKV260(group, code, value, RequestMode_Read));
    }
    QByteArray lastFrame() const { return line->frames.isEmpty() ? QByteArray() : line->frames.last(); }
    // Brings the link up: connect, then the keep-alive it queues, both accepted.
    void link()
    {
        write(0, 3, 0);
        answer(Ack);
        answer(Ack);
    }
};

// "g.c=value@stamp" per queued request; reads are marked R, a missing stamp is "-".
QString describeQueue(const CommunicationRule &rule)
{
    QStringList out;
    for (const MZRequest *r : rule.queuedRequests()) {
        const auto *kv = dynamic_cast<const MZRequestKV260 *>(r);
        out << QStringLiteral("%1%2.%3=%4@%5")
                   .arg(r->mode() == RequestMode_Read ? "R" : "")
                   .arg(kv->group())
                   .arg(kv->code())
                   .arg(r->valueRef().toInt())
                   .arg(r->hasTimeStamp() ? QString::number(r->timeStamp()) : QStringLiteral("-"));
    }
    return out.join(QLatin1Char(' '));
}

int payloadLength(const QByteArray &frame)
{
    return frame.size() - KV260Frame::Overhead;
}

} // namespace

class TestRequestQueue : public QObject
{
    Q_OBJECT
private slots:
    void init() { kvplatform::resetIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void coalescing_data();
    void coalescing();
    void segmentation_data();
    void segmentation();
    void scenePushFrames();
    void replyChecks_data();
    void replyChecks();
    void checksumResendsAreBounded();
    void timeoutEndsEverything();
    void strayBytesDoNotSpoilTheNextReply();
    void connectQueuesKeepAliveFirst();
    void refusedConnectChangesNothing();
    void disconnectClearsQueue();
    void keepAliveFollowsTheLastSend();
    void closedDeviceQueuesNothing();
    void closedLineEndsExchangeAtOnce();
    void failedPieceEndsTransfer_data();
    void failedPieceEndsTransfer();
    void receiverMayDeleteAndEnqueue();
    void repliesWithoutReceiverAreFreed();
};

// Steps "t:K:g.c:v" (K: W write, R read, N no-merge write, S a write of 400
// bytes, which travels as a header and three pieces), optionally ":a" for the
// setting (attribute id) a write carries, on a busy line; the resulting queue
// as describeQueue writes it.
void TestRequestQueue::coalescing_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("queue");

    QTest::newRow("drag at 0, 50, 200, 201, 250 ms")
        << "0:W:1.3:1 50:W:1.3:2 200:W:1.3:3 201:W:1.3:4 250:W:1.3:5" << "1.3=3@0 1.3=5@201";
    QTest::newRow("three writes 50 ms apart keep the first stamp")
        << "0:W:1.3:1 50:W:1.3:2 100:W:1.3:3" << "1.3=3@0";
    QTest::newRow("250 ms later is appended") << "0:W:1.3:1 250:W:1.3:2" << "1.3=1@0 1.3=2@250";
    QTest::newRow("other commands never merge, and keep their place")
        << "0:W:1.3:1 10:W:2.3:2 20:W:1.3:3" << "1.3=3@0 2.3=2@10";
    QTest::newRow("a read is appended right after a write") << "0:W:1.3:1 10:R:1.3:2" << "1.3=1@0 R1.3=2@-";
    QTest::newRow("a write never replaces a read")
        << "0:W:1.3:1 10:R:1.3:2 20:W:1.3:3" << "1.3=1@0 R1.3=2@- 1.3=3@20";
    QTest::newRow("a write never replaces a no-merge request") << "0:N:1.3:1 10:W:1.3:2" << "1.3=1@- 1.3=2@10";
    QTest::newRow("a write never replaces a piece of a transfer")
        << "0:S:0.5:0 10:W:0.5:7" << "0.5=0@- 0.5=0@- 0.5=0@- 0.5=0@- 0.5=7@10";
    QTest::newRow("connect, keep-alive and disconnect all stay")
        << "0:W:0.3:0 10:W:0.3:102 20:W:0.3:1" << "0.3=17@- 0.3=102@- 0.3=170@-";
    QTest::newRow("a keep-alive never swallows a queued disconnect")
        << "0:W:0.3:1 5:W:0.3:102" << "0.3=170@- 0.3=102@-";
    QTest::newRow("two settings sharing a command never merge")
        << "0:W:0.25:1:25 10:W:0.25:2:28" << "0.25=1@0 0.25=2@10";
    QTest::newRow("one setting of a shared command still merges")
        << "0:W:0.25:1:28 10:W:0.25:3:28" << "0.25=3@0";
    QTest::newRow("the other setting's write in between keeps the order")
        << "0:W:0.25:1:25 10:W:0.25:2:28 20:W:0.25:0:25" << "0.25=1@0 0.25=2@10 0.25=0@20";
}

void TestRequestQueue::coalescing()
{
    QFETCH(QString, steps);
    QFETCH(QString, queue);

    kvplatform::ManualClock clock(0);
    Bench bench;
    bench.read(0, 21); // in flight and never answered: the line stays busy
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const QStringList f = step.split(QLatin1Char(':'));
        const QStringList cmd = f.at(2).split(QLatin1Char('.'));
        clock.set(f.at(0).toLongLong());
        const QVariant value = f.at(1) == QLatin1String("S") ? QVariant(QByteArray(400, 'x')) : QVariant(f.at(3).toInt());
        auto *r = new MZRequestKV260(quint8(cmd.at(0).toInt()), quint8(cmd.at(1).toInt()), value,
                                     f.at(1) == QLatin1String("R") ? RequestMode_Read : RequestMode_Write);
        r->setNoMerge(f.at(1) == QLatin1String("N"));
        if (f.size() > 4)
            r->setAttributeId(f.at(4).toInt());
        bench.rule.enqueue(r);
    }
    QCOMPARE(describeQueue(bench.rule), queue);
    QCOMPARE(bench.line->frames.size(), 1);
}

// Payloads larger than one frame travel as a header and pieces, each its own
// exchange; the pieces put together give the payload back.
void TestRequestQueue::segmentation_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("pieces"); // data bytes per piece; empty: one plain frame

    QTest::newRow("190 bytes fit one frame") << 190 << QList<int>();
    QTest::newRow("191 bytes") << 191 << QList<int>{189, 2};
    QTest::newRow("378 bytes") << 378 << QList<int>{189, 189};
    QList<int> scene;
    for (int i = 0; i < 16; ++i)
        scene << 189;
    scene << 71;
    QTest::newRow("a 3095-byte scene") << 3095 << scene;
}

void TestRequestQueue::segmentation()
{
    QFETCH(int, size);
    QFETCH(QList<int>, pieces);

    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + 3);

    Bench bench;
    bench.write(0, 5, data);
    for (int guard = 0; guard < 100 && bench.rule.requestInFlight(); ++guard)
        bench.answer(Ack);

    const QList<QByteArray> &frames = bench.line->frames;
    if (pieces.isEmpty()) {
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.at(0).mid(KV260Frame::HeaderSize, size), data);
        QCOMPARE(bench.sink.request(0)->segmentKind(), int(SegmentKind_None));
        return;
    }
    QCOMPARE(frames.size(), pieces.size() + 1);
    QCOMPARE(bench.sink.count(), pieces.size() + 1);
    QCOMPARE(frames.at(0).mid(KV260Frame::HeaderSize, 4), QByteArray::fromRawData(reinterpret_cast<const char *>(&size), 4));
    QCOMPARE(bench.sink.request(0)->segmentKind(), int(SegmentKind_Header));

    QByteArray joined;
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray &f = frames.at(i + 1);
        const bool last = i == pieces.size() - 1;
        QCOMPARE(payloadLength(f), pieces.at(i) + 1);
        QCOMPARE(int(f.at(KV260Frame::HeaderSize)), last ? 1 : 0);
        QCOMPARE(bench.sink.request(i + 1)->segmentKind(), int(last ? SegmentKind_Last : SegmentKind_Middle));
        QVERIFY(bench.sink.request(i + 1)->noMerge());
        QCOMPARE(bench.sink.status(i + 1), quint16(ReplyStatus_None));
        joined += f.mid(KV260Frame::HeaderSize + 1, pieces.at(i));
    }
    QCOMPARE(joined, data);
}

// The scene push byte for byte: header, sixteen full pieces, the last of 71.
void TestRequestQueue::scenePushFrames()
{
    QByteArray scene(3095, '\0');
    for (int i = 0; i < scene.size(); ++i)
        scene[i] = char(i % 251);

    Bench bench;
    bench.write(0, 5, scene);
    for (int guard = 0; guard < 100 && bench.rule.requestInFlight(); ++guard)
        bench.answer(Ack);
    const QList<QByteArray> &frames = bench.line->frames;
    QCOMPARE(frames.size(), 18);
    QCOMPARE(frames.at(0), hex("E0A20800B70005170C0000BF"));
    for (int i = 1; i < 18; ++i) {
        const QByteArray &f = frames.at(i);
        const bool last = i == 17;
        const QByteArray chunk = scene.mid((i - 1) * 189, 189);
        QByteArray expected = hex(last ? "E0A24C00B70005" : "E0A2C200B70005");
        expected.append(char(last ? 1 : 0));
        expected.append(chunk);
        expected.append('\0');
        expected[expected.size() - 1] = char(SimAmplifier::checksum(expected));
        QCOMPARE(f.toHex(), expected.toHex());
    }
    QCOMPARE(frames.last().size(), 80);
}

// What the engine makes of each kind of reply to a read of (0,12).
void TestRequestQueue::replyChecks_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("outcome"); // delivered, resent, waiting
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray good = replyTo(0, 12, hex("0000A040"));
    QTest::newRow("acknowledged") << Ack << "delivered" << int(ReplyStatus_None) << QByteArray();
    QTest::newRow("refused") << Refusal << "delivered" << int(ReplyStatus_Refused) << QByteArray();
    QTest::newRow("good frame") << good << "delivered" << int(ReplyStatus_None) << hex("0000A040");
    QTest::newRow("nine bytes, one of payload") << replyTo(0, 12, hex("7F")) << "delivered" << int(ReplyStatus_None)
                                                << hex("7F");
    QTest::newRow("empty payload") << replyTo(0, 12, QByteArray()) << "delivered" << int(ReplyStatus_None)
                                   << QByteArray();
    QTest::newRow("frame bytes 1 to 3 are not checked")
        << QByteArray(good).replace(1, 1, "\x00", 1) << "delivered" << int(ReplyStatus_None) << hex("0000A040");
    QTest::newRow("bad checksum") << garbled(good) << "resent" << 0 << QByteArray();
    QTest::newRow("length below 4") << hex("E0A20300B0000C") << "resent" << 0 << QByteArray();
    QTest::newRow("length 0") << hex("E0A20000") << "resent" << 0 << QByteArray();
    QTest::newRow("three bytes") << hex("E0A205") << "waiting" << 0 << QByteArray();
    QTest::newRow("two bytes, no acknowledgement") << hex("EE00") << "waiting" << 0 << QByteArray();
    QTest::newRow("more bytes than the frame claims") << good + hex("0000") << "waiting" << 0 << QByteArray();
    QTest::newRow("nothing") << QByteArray() << "waiting" << 0 << QByteArray();
}

void TestRequestQueue::replyChecks()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, payload);

    Bench bench;
    bench.read(0, 12);
    const QByteArray sent = bench.lastFrame();
    bench.answer(reply);

    if (outcome == QLatin1String("delivered")) {
        QCOMPARE(bench.sink.count(), 1);
        QCOMPARE(int(bench.sink.status(0)), status);
        QCOMPARE(bench.sink.data(0)->payload(), payload);
        QCOMPARE(bench.sink.data(0)->payloadLength(), payload.size());
        QVERIFY(!bench.rule.requestInFlight());
    } else if (outcome == QLatin1String("resent")) {
        QCOMPARE(bench.sink.count(), 0);
        QCOMPARE(bench.line->frames.size(), 2);
        QCOMPARE(bench.lastFrame(), sent);
    } else {
        QCOMPARE(bench.sink.count(), 0);
        QCOMPARE(bench.line->frames.size(), 1);
        QVERIFY(bench.rule.requestInFlight());
    }
}

// A line that keeps garbling replies: three re-sends, then the request ends
// as timed out, at once and with the queue emptied.
void TestRequestQueue::checksumResendsAreBounded()
{
    kvplatform::intervals().responseTimeout = 600000; // the end must not wait for it
    Bench bench;
    bench.link();
    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::Linked));
    bench.line->frames.clear();

    bench.read(0, 12);
    bench.read(0, 13);
    const QByteArray bad = garbled(replyTo(0, 12, hex("01")));
    for (int i = 0; i < CommunicationRule::MaxResends; ++i)
        bench.answer(bad);
    QCOMPARE(bench.line->frames.size(), 1 + CommunicationRule::MaxResends);
    QCOMPARE(bench.sink.count(), 2); // connect and keep-alive only

    bench.answer(bad);
    QCOMPARE(bench.sink.count(), 3);
    QCOMPARE(bench.sink.status(2), quint16(ReplyStatus_Timeout));
    QVERIFY(bench.sink.request(2)->isCommand(0, 12));
    QVERIFY(bench.rule.queuedRequests().isEmpty());
    QVERIFY(!bench.rule.requestInFlight());
    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::NotLinked));
    QCOMPARE(bench.line->frames.size(), 1 + CommunicationRule::MaxResends);

    // A later request starts with a fresh count.
    bench.read(0, 14);
    bench.answer(bad);
    QCOMPARE(bench.line->frames.size(), 1 + CommunicationRule::MaxResends + 2);
    QCOMPARE(bench.sink.count(), 3);
}

void TestRequestQueue::timeoutEndsEverything()
{
    kvplatform::intervals().responseTimeout = 20;
    Bench bench;
    bench.link();
    bench.line->frames.clear();

    bench.read(0, 12);
    for (int i = 0; i < 5; ++i)
        bench.write(1, quint8(i + 1), i);
    QCOMPARE(bench.rule.queuedRequests().size(), 5);

    QTRY_COMPARE(bench.sink.count(), 3);
    QCOMPARE(bench.sink.status(2), quint16(ReplyStatus_Timeout));
    QVERIFY(bench.sink.request(2)->isCommand(0, 12));
    QCOMPARE(bench.sink.data(2)->payloadLength(), 0);
    QVERIFY(bench.rule.queuedRequests().isEmpty());
    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::NotLinked));
    QCOMPARE(bench.line->frames.size(), 1);

    // The answer that comes too late answers nothing.
    bench.answer(replyTo(0, 12, hex("01")));
    QCOMPARE(bench.sink.count(), 3);
}

// Bytes that arrive while nothing is in flight are thrown away, whole or
// not, so the next reply is read from a clean buffer.
void TestRequestQueue::strayBytesDoNotSpoilTheNextReply()
{
    Bench bench;
    bench.answer(Ack);
    bench.answer(hex("E0A205")); // the start of a frame
    QCOMPARE(bench.sink.count(), 0);

    bench.read(0, 12);
    bench.answer(replyTo(0, 12, hex("0000A040")));
    QCOMPARE(bench.sink.count(), 1);
    QCOMPARE(bench.sink.status(0), quint16(ReplyStatus_None));
    QCOMPARE(bench.sink.data(0)->payload(), hex("0000A040"));
}

// The connect's acceptance queues a keep-alive right behind it, ahead of
// whatever the receiver of the connect reply asks for.
void TestRequestQueue::connectQueuesKeepAliveFirst()
{
    Bench bench;
    QObject::connect(&bench.rule, &CommunicationRule::mDistributtionReplayResult, [&bench](ReplayResult *r) {
        const auto *kv = dynamic_cast<const MZRequestKV260 *>(r->request());
        if (kv->isCommand(0, 3) && kv->valueRef().toInt() == ConnectionCode_Connect)
            bench.read(0, 9);
    });
    bench.write(0, 3, 0);
    QCOMPARE(bench.lastFrame(), hex("E0A20500B7000311AB"));
    bench.answer(Ack);

    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::Linked));
    QCOMPARE(bench.sink.status(0), quint16(ReplyStatus_None));
    QCOMPARE(bench.lastFrame(), hex("E0A20500B700036600"));
    QCOMPARE(bench.rule.queuedRequests().size(), 1);
    bench.answer(Ack);
    QCOMPARE(bench.lastFrame(), hex("E0A20400B0000999"));
    QVERIFY(bench.rule.isKeepAliveDue());
}

void TestRequestQueue::refusedConnectChangesNothing()
{
    Bench bench;
    bench.write(0, 3, 0);
    bench.answer(Refusal);
    QCOMPARE(bench.sink.status(0), quint16(ReplyStatus_Refused));
    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::NotLinked));
    QCOMPARE(bench.line->frames.size(), 1);
    QVERIFY(!bench.rule.isKeepAliveDue());
}

void TestRequestQueue::disconnectClearsQueue()
{
    Bench bench;
    bench.link();
    bench.write(0, 3, 1);
    bench.write(1, 3, 1.5f);
    bench.read(0, 12);
    QCOMPARE(bench.rule.queuedRequests().size(), 2);

    bench.answer(Ack);
    QCOMPARE(bench.rule.linkState(), int(CommunicationRuleKV260::NotLinked));
    QVERIFY(bench.rule.queuedRequests().isEmpty());
    QVERIFY(!bench.rule.requestInFlight());
    QVERIFY(!bench.rule.isKeepAliveDue());
    QCOMPARE(bench.sink.status(2), quint16(ReplyStatus_None));
}

// While linked, a keep-alive is due one interval after whatever was sent last.
void TestRequestQueue::keepAliveFollowsTheLastSend()
{
    kvplatform::intervals().keepAlive = 30;
    Bench bench;
    bench.write(1, 3, 1.0f);
    QVERIFY(!bench.rule.isKeepAliveDue()); // not linked: nothing is kept alive
    bench.answer(Ack);

    bench.link();
    const int before = bench.line->frames.size();
    QTRY_COMPARE(bench.line->frames.size(), before + 1);
    QCOMPARE(bench.lastFrame(), hex("E0A20500B700036600"));
    QCOMPARE(bench.rule.queuedRequests().size(), 0);
    bench.answer(Ack);
    QTRY_COMPARE(bench.line->frames.size(), before + 2);
    QCOMPARE(bench.lastFrame(), hex("E0A20500B700036600"));
    QVERIFY(bench.line->frameTimes.last() - bench.line->frameTimes.at(before) >= 29);
}

void TestRequestQueue::closedDeviceQueuesNothing()
{
    Bench bench;
    bench.line->close();
    bench.write(1, 3, 1.0f);
    bench.read(0, 12);
    bench.write(0, 5, QByteArray(400, 'x'));
    QVERIFY(bench.line->frames.isEmpty());
    QVERIFY(bench.rule.queuedRequests().isEmpty());
    QVERIFY(!bench.rule.requestInFlight());
    bench.settle();
    QCOMPARE(bench.sink.count(), 0);
}

// A request whose turn comes after the line was closed (the receiver of the
// previous reply closed it) ends at once, by the time-out path, rather than
// after the whole response time-out.
void TestRequestQueue::closedLineEndsExchangeAtOnce()
{
    kvplatform::intervals().responseTimeout = 600000;
    Bench bench;
    QObject::connect(&bench.rule, &CommunicationRule::mDistributtionReplayResult, [&bench](ReplayResult *r) {
        if (dynamic_cast<const MZRequestKV260 *>(r->request())->isCommand(0, 12))
            bench.line->close();
    });
    bench.read(0, 12);
    bench.read(0, 13);
    bench.answer(replyTo(0, 12, hex("01")));
    QCOMPARE(bench.sink.count(), 1);

    QTRY_COMPARE(bench.sink.count(), 2);
    QCOMPARE(bench.sink.status(1), quint16(ReplyStatus_Timeout));
    QVERIFY(bench.sink.request(1)->isCommand(0, 13));
    QCOMPARE(bench.line->frames.size(), 1);
    QVERIFY(bench.rule.queuedRequests().isEmpty());

    // Bytes that reach a closed line are not read.
    bench.answer(Ack);
    QCOMPARE(bench.sink.count(), 2);
}

// A piece that is refused or answered with garbage is never sent again, and
// the rest of its transfer is dropped; the queue then goes on.
void TestRequestQueue::failedPieceEndsTransfer_data()
{
    QTest::addColumn<int>("failing");  // exchange of the transfer that fails, 0 = header
    QTest::addColumn<bool>("refused"); // else garbled
    QTest::newRow("refused header") << 0 << true;
    QTest::newRow("refused second piece") << 2 << true;
    QTest::newRow("garbled second piece") << 2 << false;
    QTest::newRow("garbled header") << 0 << false;
}

void TestRequestQueue::failedPieceEndsTransfer()
{
    QFETCH(int, failing);
    QFETCH(bool, refused);

    Bench bench;
    bench.write(0, 5, QByteArray(600, 's')); // header and four pieces
    bench.write(1, 3, 2.0f);
    QCOMPARE(bench.rule.queuedRequests().size(), 5);
    for (int i = 0; i < failing; ++i)
        bench.answer(Ack);
    bench.answer(refused ? Refusal : garbled(replyTo(0, 5, {}, simamp::AccessWrite)));

    QCOMPARE(bench.sink.count(), failing + 1);
    QCOMPARE(bench.sink.status(failing), quint16(refused ? ReplyStatus_Refused : ReplyStatus_ChecksumError));
    QCOMPARE(bench.line->frames.size(), failing + 2); // no second copy; the next request is out
    QVERIFY(MZRequestKV260(1, 3, 2.0f).serialise() == bench.lastFrame());
    QVERIFY(bench.rule.queuedRequests().isEmpty());
}

// The receiver may delete a reply (and its request) at once and queue more:
// nothing of the answered request is touched afterwards.
void TestRequestQueue::receiverMayDeleteAndEnqueue()
{
    kvplatform::intervals().responseTimeout = 20;
    FakeLine *line = new FakeLine;
    CommunicationRuleKV260 rule(line);
    int seen = 0;
    QObject::connect(&rule, &CommunicationRule::mDistributtionReplayResult, [&](ReplayResult *r) {
        delete r;
        if (++seen < 4)
            rule.enqueue(new MZRequestKV260(0, 12, QVariant(), RequestMode_Read));
    });
    rule.enqueue(new MZRequestKV260(0, 3, 0, RequestMode_Write));
    line->answer(Ack); // connect: the link layer looks at the request before delivering
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    line->answer(Ack); // keep-alive
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(seen, 2);
    QTRY_COMPARE(seen, 4); // the reads time out, one after the other
}

void TestRequestQueue::repliesWithoutReceiverAreFreed()
{
    FakeLine *line = new FakeLine;
    CommunicationRuleKV260 rule(line);
    rule.enqueue(new MZRequestKV260(1, 3, 1.0f, RequestMode_Write));
    rule.enqueue(new MZRequestKV260(1, 4, 1.0f, RequestMode_Write));
    line->answer(Ack);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(line->frames.size(), 2);
    // The leak checker of the sanitizer build watches the rest; the one
    // still in flight goes with the engine.
}

QTEST_GUILESS_MAIN(TestRequestQueue)
#include "tst_requestqueue.moc"
