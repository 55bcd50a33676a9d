#include "communicationrule.h"
#include "intervals.h"
#include "protocoltestsupport.h"
#include "qhid.h"
#include "simamplifier.h"
#include "simhidbackend.h"

#include <QSet>
#include <QtTest>

using simamp::Fault;
using simamp::ReceivedFrame;
using simamp::SimAmplifier;
using simamp::SimHidBackend;

Q_DECLARE_METATYPE(simamp::Fault)

// The whole stack on the simulated amplifier: the link layer and request
// engine over QHID and its read thread, exactly as the program runs them.
namespace {

struct Stack
{
    SimHidBackend backend;
    SimAmplifier amp;
    QHID *hid = new QHID;
    std::unique_ptr<CommunicationRuleKV260> rule;
    std::unique_ptr<ReplySink> sink;

    Stack()
    {
        backend.attach(&amp);
        const QList<kvplatform::HidInterfaceInfo> found = hid->findDevices(0x8888, 0x1234);
        if (!found.isEmpty())
            hid->setInterface(found.first());
        hid->open(QIODevice::ReadWrite);
        rule = std::make_unique<CommunicationRuleKV260>(hid);
        sink = std::make_unique<ReplySink>(rule.get());
    }
    ~Stack()
    {
        // The engine closes the transport, which waits for its read thread.
        sink.reset();
        rule.reset();
    }

    void write(quint8 group, quint8 code, const QVariant &value)
    {
        rule->enqueue(new MZRequestKV260(group, code, value, RequestMode_Write));
    }
    void read(quint8 group, quint8 code, const QVariant &value = QVariant())
    {
        rule->enqueue(new MZRequestKV260(group, code, value, RequestMode_Read));
    }
    bool idle() const { return !rule->requestInFlight() && rule->queuedRequests().isEmpty(); }
    bool connect()
    {
        write(0, 3, 0);
        return QTest::qWaitFor([this] { return rule->linkState() == CommunicationRuleKV260::Linked && idle(); });
    }
};

// How many of the frames differ from each other: a piece sent twice counts once.
int distinctFrames(const QList<ReceivedFrame> &frames)
{
    QSet<QByteArray> distinct;
    for (const ReceivedFrame &f : frames)
        distinct.insert(f.bytes);
    return distinct.size();
}

QByteArray sceneBytes(char seed)
{
    QByteArray scene(3095, '\0');
    for (int i = 0; i < scene.size(); ++i)
        scene[i] = char(seed + i * 13);
    return scene;
}

QList<ReceivedFrame> keepAlives(const SimAmplifier &amp)
{
    QList<ReceivedFrame> out;
    for (const ReceivedFrame &f : amp.log(0, 3))
        if (f.payload == QByteArray(1, char(ConnectionCode_KeepAlive)))
            out.append(f);
    return out;
}

} // namespace

class TestProtocolStack : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        kvplatform::resetIntervals();
        kvplatform::intervals().hidReadPause = 1;
        kvplatform::intervals().responseTimeout = 2000;
    }
    void cleanup() { kvplatform::resetIntervals(); }

    void connectAndKeepAliveWhileIdle();
    void scenePushArrivesByteIdentical();
    void timeoutWithRequestsQueued();
    void failedPieceEndsTheTransfer_data();
    void failedPieceEndsTheTransfer();
    void unansweredPieceIsNotSentTwice_data();
    void unansweredPieceIsNotSentTwice();
    void garbledRepliesAreResentThenGivenUp();
    void lateAnswerAfterItsTimeoutIsIgnored();
    void unplugMidTransfer();
    void unplugDuringALateAnswer();
};

void TestProtocolStack::connectAndKeepAliveWhileIdle()
{
    kvplatform::intervals().keepAlive = 40;
    Stack stack;
    QVERIFY(stack.connect());
    QCOMPARE(stack.sink->status(0), quint16(ReplyStatus_None));
    QCOMPARE(stack.amp.log().first().bytes, hex("E0A20500B7000311AB"));
    QCOMPARE(stack.amp.log().at(1).bytes, hex("E0A20500B700036600")); // right behind the connect

    QTRY_VERIFY(keepAlives(stack.amp).size() >= 4);
    const QList<ReceivedFrame> beats = keepAlives(stack.amp);
    for (int i = 1; i < beats.size(); ++i)
        QVERIFY2(beats.at(i).timeMs - beats.at(i - 1).timeMs >= 39,
                 qPrintable(QStringLiteral("keep-alive %1 came %2 ms after the one before")
                                .arg(i)
                                .arg(beats.at(i).timeMs - beats.at(i - 1).timeMs)));
    QCOMPARE(stack.amp.log().size(), stack.amp.log(0, 3).size()); // nothing else on an idle line

    // A disconnect ends the keep-alives.
    stack.write(0, 3, 1);
    QTRY_COMPARE(stack.rule->linkState(), int(CommunicationRuleKV260::NotLinked));
    const int frames = stack.amp.log().size();
    QTest::qWait(100);
    QCOMPARE(stack.amp.log().size(), frames);
    QCOMPARE(stack.amp.log().last().bytes, hex("E0A20500B70003AA44"));
}

void TestProtocolStack::scenePushArrivesByteIdentical()
{
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    const QByteArray scene = sceneBytes(5);
    stack.write(0, 5, scene);
    QTRY_COMPARE_WITH_TIMEOUT(stack.sink->count(), before + 18, 20000);
    for (int i = before; i < stack.sink->count(); ++i)
        QCOMPARE(stack.sink->status(i), quint16(ReplyStatus_None));
    QCOMPARE(stack.sink->request(stack.sink->count() - 1)->segmentKind(), int(SegmentKind_Last));
    QCOMPARE(stack.amp.completedTransfers(), 1);
    QCOMPARE(stack.amp.value(0, 5), scene);
    QCOMPARE(stack.amp.log(0, 5).size(), 18);
}

// Silence with four requests waiting: one time-out reply for the request in
// flight, the others dropped unsent, the link down.
void TestProtocolStack::timeoutWithRequestsQueued()
{
    kvplatform::intervals().responseTimeout = 100;
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    stack.amp.failNext(Fault::Silence);
    stack.read(0, 12);
    stack.write(1, 3, 1.0f);
    stack.write(2, 3, 1.0f);
    stack.read(0, 4, 1);
    QCOMPARE(stack.rule->queuedRequests().size(), 3);

    QTRY_COMPARE(stack.sink->count(), before + 1);
    QCOMPARE(stack.sink->status(before), quint16(ReplyStatus_Timeout));
    QVERIFY(stack.sink->request(before)->isCommand(0, 12));
    QVERIFY(stack.idle());
    QCOMPARE(stack.rule->linkState(), int(CommunicationRuleKV260::NotLinked));
    QCOMPARE(stack.amp.log(1, 3).size(), 0);
    QCOMPARE(stack.amp.log(0, 4).size(), 0);
    QTRY_COMPARE(stack.amp.log(0, 12).size(), 2); // the read pass sent it once more
    QTest::qWait(50);
    QCOMPARE(stack.sink->count(), before + 1);
}

// A refused or garbled piece ends the transfer: no piece is sent twice or
// after it, the amplifier keeps nothing of it, and the next push goes through.
void TestProtocolStack::failedPieceEndsTheTransfer_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("failing"); // which (0,5) frame, 1 = the header
    QTest::newRow("refused piece") << Fault::Refuse << 5;
    QTest::newRow("garbled piece") << Fault::BadChecksum << 5;
    QTest::newRow("refused header") << Fault::Refuse << 1;
    QTest::newRow("garbled last piece") << Fault::BadChecksum << 18;
}

void TestProtocolStack::failedPieceEndsTheTransfer()
{
    QFETCH(Fault, fault);
    QFETCH(int, failing);

    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    stack.amp.failCommand(0, 5, fault, failing);
    stack.write(0, 5, sceneBytes(1));
    stack.read(0, 12); // queued behind the transfer
    QTRY_VERIFY_WITH_TIMEOUT(stack.idle(), 20000);

    QCOMPARE(stack.sink->count(), before + failing + 1);
    const quint16 expected = fault == Fault::Refuse ? ReplyStatus_Refused : ReplyStatus_ChecksumError;
    QCOMPARE(stack.sink->status(before + failing - 1), expected);
    QVERIFY(stack.sink->request(before + failing)->isCommand(0, 12));

    const QList<ReceivedFrame> pieces = stack.amp.log(0, 5);
    QCOMPARE(pieces.size(), failing);
    QCOMPARE(distinctFrames(pieces), pieces.size());
    // A garbled answer to the last piece comes after the amplifier took it.
    const bool taken = fault == Fault::BadChecksum && failing == 18;
    QCOMPARE(stack.amp.completedTransfers(), taken ? 1 : 0);

    const QByteArray scene = sceneBytes(9);
    stack.write(0, 5, scene);
    QTRY_VERIFY_WITH_TIMEOUT(stack.idle(), 20000);
    QCOMPARE(stack.amp.value(0, 5), scene);
    QCOMPARE(stack.amp.completedTransfers(), taken ? 2 : 1);
}

// A piece whose answer can't be read is not written again by the read pass
// (the amplifier may have taken it, and a second copy would corrupt what it
// puts together): the response time-out ends the transfer.
void TestProtocolStack::unansweredPieceIsNotSentTwice_data()
{
    QTest::addColumn<int>("failing"); // which (0,5) frame, 1 = the header
    QTest::newRow("header") << 1;
    QTest::newRow("middle piece") << 5;
    QTest::newRow("last piece") << 18;
}

void TestProtocolStack::unansweredPieceIsNotSentTwice()
{
    QFETCH(int, failing);
    kvplatform::intervals().responseTimeout = 300;
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    stack.amp.failCommand(0, 5, Fault::InputFails, failing);
    stack.write(0, 5, sceneBytes(1));
    QTRY_COMPARE_WITH_TIMEOUT(stack.sink->count(), before + failing, 20000);
    QCOMPARE(stack.sink->status(before + failing - 1), quint16(ReplyStatus_Timeout));
    QVERIFY(stack.idle());
    QTest::qWait(100); // a re-send would come a pause after the failed read

    const QList<ReceivedFrame> pieces = stack.amp.log(0, 5);
    QCOMPARE(pieces.size(), failing);
    QCOMPARE(distinctFrames(pieces), pieces.size());
}

// Garbage on every answer: three re-sends, then the request ends as timed
// out, without waiting for the response time-out.
void TestProtocolStack::garbledRepliesAreResentThenGivenUp()
{
    kvplatform::intervals().responseTimeout = 600000;
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    simamp::FaultRule rule;
    rule.fault = Fault::BadChecksum;
    rule.times = 0;
    rule.matches = [](const ReceivedFrame &f) { return f.is(1, 3); };
    stack.amp.addFault(rule);
    stack.write(1, 3, -6.5f);
    stack.write(1, 4, 2.0f);

    QTRY_COMPARE(stack.sink->count(), before + 1);
    QCOMPARE(stack.sink->status(before), quint16(ReplyStatus_Timeout));
    QCOMPARE(stack.amp.log(1, 3).size(), 1 + CommunicationRule::MaxResends);
    QCOMPARE(stack.amp.log(1, 4).size(), 0);
    QVERIFY(stack.idle());
}

// An answer that comes after its request timed out is never taken for the
// answer to the next request.
void TestProtocolStack::lateAnswerAfterItsTimeoutIsIgnored()
{
    kvplatform::intervals().responseTimeout = 60;
    Stack stack;
    stack.amp.setValue(0, 12, hex("0000A040"));
    stack.amp.setValue(0, 13, hex("01"));
    stack.amp.failNext(Fault::LateAnswer, 1, 400);
    stack.read(0, 12);
    QTRY_COMPARE(stack.sink->count(), 1);
    QCOMPARE(stack.sink->status(0), quint16(ReplyStatus_Timeout));

    stack.read(0, 13);
    QTRY_COMPARE(stack.sink->count(), 2);
    QCOMPARE(stack.sink->status(1), quint16(ReplyStatus_None));
    QVERIFY(stack.sink->request(1)->isCommand(0, 13));
    QCOMPARE(stack.sink->data(1)->payload(), hex("01"));
    QTest::qWait(50);
    QCOMPARE(stack.sink->count(), 2);
}

void TestProtocolStack::unplugMidTransfer()
{
    kvplatform::intervals().responseTimeout = 150;
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    stack.amp.failCommand(0, 5, Fault::Unplug, 4);
    stack.write(0, 5, sceneBytes(3));

    QTRY_COMPARE(stack.sink->count(), before + 4);
    QCOMPARE(stack.sink->status(before + 3), quint16(ReplyStatus_Timeout));
    QVERIFY(stack.idle());
    QCOMPARE(stack.rule->linkState(), int(CommunicationRuleKV260::NotLinked));
    QCOMPARE(stack.amp.log(0, 5).size(), 4);
    QVERIFY(!stack.amp.hasValue(0, 5));

    // The handle is dead: later requests end without an answer, and the
    // amplifier is no longer listed.
    stack.read(0, 12);
    QTRY_COMPARE(stack.sink->count(), before + 5);
    QCOMPARE(stack.sink->status(before + 4), quint16(ReplyStatus_Timeout));
    QVERIFY(stack.hid->findDevices(0x8888, 0x1234).isEmpty());
}

void TestProtocolStack::unplugDuringALateAnswer()
{
    kvplatform::intervals().responseTimeout = 100;
    Stack stack;
    QVERIFY(stack.connect());
    const int before = stack.sink->count();
    stack.amp.failNext(Fault::LateAnswer, 1, 600000);
    stack.read(0, 12);
    stack.write(1, 3, 1.0f);
    QTRY_COMPARE(stack.amp.log(0, 12).size(), 1);
    stack.amp.unplug();

    QTRY_COMPARE(stack.sink->count(), before + 1);
    QCOMPARE(stack.sink->status(before), quint16(ReplyStatus_Timeout));
    QVERIFY(stack.idle());
    stack.hid->close(); // what the device model does after a time-out; returns at once
    QVERIFY(!stack.hid->isOpen());
}

QTEST_GUILESS_MAIN(TestProtocolStack)
#include "tst_protocolstack.moc"
