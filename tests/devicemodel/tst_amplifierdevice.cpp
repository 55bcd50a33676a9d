/*
 * Drives the amplifier device model against the simulated amplifier through the in-process HID
 * backend, then checks the frames the amplifier logged and the values and results the model ends
 * with. Each test builds a Rig, which attaches the simulated amplifier to the backend, points the
 * device at its interface and collects every result the device reports. The interval overrides in
 * init() keep keep-alives and status polls out of most tests, so the wire shows only the exchanges
 * under test. Tests that need those timers shorten them before building the Rig. Faults are armed
 * on the simulated amplifier before the action, and waitFor() runs the event loop until the
 * expected state appears.
 */
#include "devicetestsupport.h"
#include "framedescription.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "qhid.h"
#include "sceneimage.h"
#include "simhidbackend.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <limits>

// The amplifier device against the simulated amplifier, over the program's
// own transport and protocol: the frames on the wire and what the model
// makes of the answers.

using simamp::describeFrame;
using simamp::Fault;
using simamp::KV260Amplifier;
using simamp::ReceivedFrame;
using simamp::SimHidBackend;

// Needed so Fault can be a column in failedScenePush_data and read back with QFETCH.
Q_DECLARE_METATYPE(simamp::Fault)

namespace {

// A scene whose values survive the amplifier's record (band gain and Q in
// tenths, no band types): CH1 high-pass 80 Hz, CH2 gain -6.5 dB, CH3 band 5
// at 3.5 dB with Q 2.5.
QByteArray pushScene()
{
    // Starts from the factory scene so every byte not edited stays valid. The offsets assume a
    // 5-byte head and channel records of 515 bytes, which gives the 3095-byte size (5 + 6 × 515)
    // that the push header and the size rows of badFilesOnline_data rely on.
    QByteArray scene = KV260Amplifier::factoryScene();
    const int ch1 = 5, ch2 = 5 + 515, ch3 = 5 + 2 * 515;
    // Six bytes at offset 11 of channel 1: the 80 Hz frequency, then the two bytes that
    // scenePushedOnline reads back as slope type 5 and curve type 2.
    scene.replace(ch1 + 11, 6, floatBytes(80.0f) + QByteArray::fromHex("0502"));
    // Offset 3 of a channel record is its gain; connectSequence, failedScenePush and
    // presetSaveAndLoad edit the same four bytes.
    scene.replace(ch2 + 3, 4, floatBytes(-6.5f));
    // Offset 24 plus four 14-byte steps lands on band 5 of channel 3; six bytes further in, gain
    // and Q are written back to back, 3.5 and 2.5.
    scene.replace(ch3 + 24 + 14 * 4 + 6, 8, floatBytes(3.5f) + floatBytes(2.5f));
    return scene;
}

// pushScene() as the file "push.sce" in dir.
bool writePushScene(const QTemporaryDir &dir)
{
    QFile f(dir.filePath("push.sce"));
    const QByteArray scene = pushScene();
    // False if the file can't be opened or not every byte was written; f closes on return, before
    // the caller loads the file.
    return f.open(QIODevice::WriteOnly) && f.write(scene) == scene.size();
}

// The amplifier on the in-process HID backend, the device model on top.
struct Rig
{
    SimHidBackend backend;
    KV260Amplifier amp;
    // Held by pointer so the destructor can drop it ahead of the other members.
    std::unique_ptr<MZVirtualDeviceKV260> device = std::make_unique<MZVirtualDeviceKV260>();
    // Declared after device, so it can connect to the device's result signal as it is built.
    ResultSink results{device.get()};

    Rig()
    {
        // The amplifier has to be attached before a connect opens the interface.
        backend.attach(&amp);
        device->setHidInterface(SimHidBackend::amplifierInterface());
    }
    // The body runs before any member is destroyed, so the device also goes before results and
    // amp.
    ~Rig() { device.reset(); } // before the backend it holds a handle of

    bool idle() const { return lineIdle(device->communicationRule()); }
    // Nothing on the line but status polls.
    bool quiet() const { return lineQuiet(device->communicationRule()); }
    // Waits up to waitFor's 10 s default for no request queued or in flight, status polls
    // included.
    bool settle() { return waitFor([this] { return idle(); }); }
    // Connects and waits until the records are read.
    bool connect()
    {
        device->mSlotConnect();
        // Seven logged reads of group 0 code 4 are channels 1 to 6 plus the system record; quiet()
        // then means every reply has come back.
        return waitFor(
            [this] { return device->linkState() == LinkState_Connected && amp.log(0, 4).size() >= 7 && quiet(); });
    }
    // The frames from `from` on, keep-alives and status polls left out.
    QStringList wire(int from = 0) const
    {
        QStringList out;
        // Copied once, so frames arriving during the loop are not seen.
        const QList<ReceivedFrame> log = amp.log();
        for (int i = from; i < log.size(); ++i) {
            const QString f = describeFrame(log.at(i));
            // Filtering by description drops keep-alives and polls wherever they fall, while the
            // other frames keep their order.
            if (f != QLatin1String("W0.3:66") && f != QLatin1String("R0.21:"))
                out << f;
        }
        return out;
    }
    int frames() const { return amp.log().size(); }
    // Goes through the attribute's setter, so the device queues whatever that write sends.
    void set(quint16 id, const QVariant &value) { device->findAttribute(id)->mSetValue(value); }
    QVariant value(quint16 id) const { return device->attributeValue(id); }
};

} // namespace

class TestAmplifierDevice : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Reset first, so an interval one test changed cannot carry into the next.
        kvplatform::resetIntervals();
        kvplatform::intervals().hidReadPause = 1;
        // 600000 ms keep-alive and poll intervals mean neither fires during a test unless the test
        // shortens it.
        kvplatform::intervals().keepAlive = 600000;
        kvplatform::intervals().statusPoll = 600000;
        kvplatform::intervals().responseTimeout = 2000;
    }
    // Tests change intervals mid-way, so they are reset after each as well as before.
    void cleanup() { kvplatform::resetIntervals(); }

    void connectSequence();
    void unknownIdentification_data();
    void unknownIdentification();
    void silentAmplifier();
    void amplifierFallsSilentWhileConnected();
    void refusedConnect();
    void transportThatCannotBeOpened_data();
    void transportThatCannotBeOpened();
    void connectOnlyFromDisconnected();
    void scenePushedOnline();
    void badFilesOnline_data();
    void badFilesOnline();
    void failedScenePush_data();
    void failedScenePush();
    void unplugDuringScenePush();
    void presetSaveAndLoad();
    void resets_data();
    void resets();
    void blockedFollowersDoNotSend();
    void settingsSharingACommandBothArrive();
};

void TestAmplifierDevice::connectSequence()
{
    // At 150 ms the first poll falls after the reads that follow the connect, so the fixed frame
    // order checked below holds.
    kvplatform::intervals().statusPoll = 150; // longer than the reads after the connect take
    Rig rig;
    // Channel 2's gain on the amplifier becomes -6.5 before connecting, so reading -6.5 from the
    // model later shows it came from the record read.
    QByteArray ch2 = rig.amp.channelRecord(2);
    ch2.replace(3, 4, floatBytes(-6.5f));
    rig.amp.setChannelRecord(2, ch2);
    QSignalSpy deviceType(rig.device.get(), &MZVirtualDeviceKV260::mDeviceType);

    rig.device->mSlotConnect();
    // The call only starts the connect; before any event runs the state is already Connecting.
    QCOMPARE(rig.device->linkState(), int(LinkState_Connecting));
    // Three polls give at least two gaps for the timing loop below.
    QVERIFY(waitFor([&] { return rig.amp.log(0, 21).size() >= 3; }));

    const QList<ReceivedFrame> log = rig.amp.log();
    const QList<QByteArray> expected = {
        hex("E0A20500B7000311AB"), // connect
        hex("E0A20500B700036600"), // keep-alive, queued by the link layer first
        hex("E0A20400B0000999"),   // identify
        hex("E0A20500B000040195"), // channel 1
        hex("E0A20500B000040094"), // system record
        hex("E0A20500B000040296"), hex("E0A20500B000040397"), hex("E0A20500B000040498"),
        hex("E0A20500B000040599"), hex("E0A20500B00004069A"),
    };
    // Checks the ten leading frames byte for byte, including the keep-alive queued ahead of the
    // identify.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(log.at(i).bytes.toHex(), expected.at(i).toHex());
    // Anything after the ten may only be the status poll.
    for (int i = expected.size(); i < log.size(); ++i)
        QCOMPARE(log.at(i).bytes.toHex(), QByteArray("e0a20400b00015a5")); // then only the status poll

    const QList<ReceivedFrame> polls = rig.amp.log(0, 21);
    // The first poll comes about one poll interval after the connect frame, one millisecond short
    // allowed.
    QVERIFY(polls.first().timeMs - log.first().timeMs >= 149);
    for (int i = 1; i < polls.size(); ++i)
        QVERIFY2(polls.at(i).timeMs - polls.at(i - 1).timeMs >= 100, "one poll per interval");

    // One result only: id 3 with code 0, from the completed connect.
    QCOMPARE(rig.results.describe(), QStringList{"3:0:0"});
    QCOMPARE(rig.device->linkState(), int(LinkState_Connected));
    QCOMPARE(deviceType.count(), 1);
    QVERIFY(rig.amp.isLinked());
    QCOMPARE(rig.value(AttributeID_KV260_FirmwareVersion).toString(), QString::fromLatin1(rig.amp.identification()));
    QCOMPARE(qobject_cast<MZDeviceAttributeMode *>(rig.device->findAttribute(AttributeID_KV260_Mode))->currentMode(), 1);
    QCOMPARE(rig.value(channelId(2, AttributeID_KV260_ChannelGain)).toFloat(), -6.5f);
    QCOMPARE(rig.value(channelId(4, AttributeID_KV260_InputRouting)).toInt(), 8);
    QCOMPARE(float(rig.value(channelId(6, AttributeID_KV260_ChannelEQBand + 30)).value<EQPointValue>().frequency), 20000.0f);
    QVERIFY(rig.value(AttributeID_KV260_SystemEQPass).toBool());
    QCOMPARE(rig.device->playSourceType(), 0);
    // The model held nothing before, so taking the amplifier's values counts as a change.
    QVERIFY(rig.device->isSceneModified()); // the amplifier's values replaced the empty model
}

void TestAmplifierDevice::unknownIdentification_data()
{
    // Identifications the device turns down: another model, a lower-case one and an empty reply.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("another model") << QByteArray("KV260 B305-C-QKV418 V1.00");
    QTest::newRow("in lower case") << QByteArray("b305-c-qkv417");
    QTest::newRow("nothing") << QByteArray();
}

void TestAmplifierDevice::unknownIdentification()
{
    QFETCH(QByteArray, text);
    Rig rig;
    rig.amp.setIdentification(text);
    rig.device->mSlotConnect();
    // Three results: the connect answered (3:0:0), the identify failing on id 9 with code 3, then
    // id 3 again as the device disconnects.
    QVERIFY(waitFor([&] { return rig.results.results.size() >= 3; }));
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "9:3:0", "3:0:0"}));
    // No record is read after the refused identify; the disconnect frame follows it directly.
    QCOMPARE(rig.wire(), (QStringList{"W0.3:11", "R0.9:", "W0.3:aa"}));
    QCOMPARE(rig.device->linkState(), int(LinkState_Disconnected));
    QCOMPARE(rig.value(AttributeID_KV260_Connection).toInt(), 1); // tells the window it was a disconnect
    QVERIFY(!rig.device->hid()->isOpen());
    QVERIFY(!rig.device->isPolling());
    QVERIFY(!rig.amp.isLinked());
}

void TestAmplifierDevice::silentAmplifier()
{
    // 80 ms lets the one unanswered frame time out quickly.
    kvplatform::intervals().responseTimeout = 80;
    Rig rig;
    // Only the next frame, the connect, goes unanswered.
    rig.amp.failNext(Fault::Silence);
    rig.device->mSlotConnect();
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }));
    QCOMPARE(rig.results.describe(), QStringList{"3:2:0"});
    QVERIFY(!rig.device->hid()->isOpen());
    // 200 ms, over two time-outs, shows the failure is neither retried nor reported twice.
    QTest::qWait(200);
    QCOMPARE(rig.results.describe(), QStringList{"3:2:0"});

    // The next press connects (with a time-out that a loaded machine, or a
    // sanitized build, can't miss on the dozen exchanges of a connect).
    kvplatform::intervals().responseTimeout = 2000;
    QVERIFY(rig.connect());
    QCOMPARE(rig.results.describe(), (QStringList{"3:2:0", "3:0:0"}));
}

void TestAmplifierDevice::amplifierFallsSilentWhileConnected()
{
    kvplatform::intervals().responseTimeout = 80;
    // With 30 ms polls, any poll after the disconnect would show in the frame count below.
    kvplatform::intervals().statusPoll = 30;
    Rig rig;
    QVERIFY(rig.connect());
    simamp::FaultRule silent;
    silent.fault = Fault::Silence;
    silent.times = 0; // from now on
    rig.amp.addFault(silent);
    // Queues a write that the silent amplifier will never answer.
    rig.set(channelId(1, AttributeID_KV260_ChannelGain), -1.0f);
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }));
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:2:0"}));
    QVERIFY(!rig.device->isPolling());
    const int frames = rig.frames();
    // About five polls would fall in 150 ms at 30 ms; an unchanged count shows polling and
    // keep-alives stopped.
    QTest::qWait(150);
    QCOMPARE(rig.frames(), frames); // no more polls, no more keep-alives
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:2:0"}));
}

void TestAmplifierDevice::refusedConnect()
{
    Rig rig;
    // Refuses the frame for group 0 code 3, the connect, which describeFrame shows as W0.3:11.
    rig.amp.failCommand(0, 3, Fault::Refuse);
    rig.device->mSlotConnect();
    QVERIFY(waitFor([&] { return !rig.results.results.empty(); }));
    // A refused connect reports id 3 with code 2, as the silent one did.
    QCOMPARE(rig.results.describe(), QStringList{"3:2:0"});
    QCOMPARE(rig.device->linkState(), int(LinkState_Disconnected));
    QVERIFY(!rig.device->hid()->isOpen());
    QVERIFY(!rig.device->isPolling());
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(), QStringList{"W0.3:11"});
    QCOMPARE(rig.amp.log().size(), 1); // no keep-alive either

    // The refusal does not outlast that frame: the next connect succeeds.
    QVERIFY(rig.connect());
}

void TestAmplifierDevice::transportThatCannotBeOpened_data()
{
    // Three ways the interface cannot be opened, all expected to fail before any frame is written.
    QTest::addColumn<QString>("why");
    QTest::newRow("no amplifier chosen") << "none";
    QTest::newRow("amplifier unplugged") << "unplugged";
    QTest::newRow("interface refuses to open") << "refused";
}

void TestAmplifierDevice::transportThatCannotBeOpened()
{
    QFETCH(QString, why);
    Rig rig;
    // A second interface at another path, added with false; the third row points the device at it.
    kvplatform::HidInterfaceInfo locked = SimHidBackend::amplifierInterface(QStringLiteral("/dev/simhid9"));
    rig.backend.addForeignInterface(locked, false);
    if (why == QLatin1String("none"))
        rig.device->setHidInterface(kvplatform::HidInterfaceInfo());
    else if (why == QLatin1String("unplugged"))
        rig.amp.unplug();
    else
        rig.device->setHidInterface(locked);

    rig.device->mSlotConnect(); // reported at once
    QCOMPARE(rig.results.describe(), QStringList{"3:2:0"});
    QCOMPARE(rig.device->linkState(), int(LinkState_Disconnected));
    // In every row not one frame reaches the amplifier.
    QVERIFY(rig.amp.log().isEmpty());

    // Restores both the plug and the interface so each row ends with a normal connect.
    rig.amp.plug();
    rig.device->setHidInterface(SimHidBackend::amplifierInterface());
    QVERIFY(rig.connect());
}

void TestAmplifierDevice::connectOnlyFromDisconnected()
{
    Rig rig;
    rig.device->mSlotConnect();
    rig.device->mSlotConnect(); // while connecting
    QVERIFY(rig.connect());     // and once more while connected
    QVERIFY(rig.settle());
    // Three connect calls, one connect frame and one result.
    QCOMPARE(rig.wire().count(QStringLiteral("W0.3:11")), 1);
    QCOMPARE(rig.results.describe(), QStringList{"3:0:0"});

    rig.device->mSlotDisConnect();
    rig.device->mSlotDisConnect(); // while disconnecting
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }));
    rig.device->mSlotDisConnect(); // and while disconnected
    QCOMPARE(rig.device->linkState(), int(LinkState_Disconnected));
    // Three disconnect calls, one disconnect frame; the second 3:0:0 comes from it.
    QCOMPARE(rig.wire().count(QStringLiteral("W0.3:aa")), 1);
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:0:0"}));
    QVERIFY(!rig.device->isPolling());

    QVERIFY(rig.connect()); // and connects again
}

void TestAmplifierDevice::scenePushedOnline()
{
    QTemporaryDir dir;
    const QByteArray scene = pushScene();
    QVERIFY(writePushScene(dir));
    Rig rig;
    QVERIFY(rig.connect());
    // Set before the push; the last check shows the push leaves it alone.
    rig.set(channelId(3, AttributeID_KV260_ChannelDEQMode), 2);
    QVERIFY(rig.settle());
    const int from = rig.frames();

    QVERIFY(rig.device->loadSceneFile(dir.filePath("push.sce")));
    // 24 = the header, 17 pieces and the six channel reads; idle() adds that the last read was
    // answered.
    QVERIFY(waitFor([&] { return rig.wire(from).size() == 24 && rig.idle(); }));

    const QStringList wire = rig.wire(from);
    QCOMPARE(wire.first(), QStringLiteral("W0.5:170c0000")); // the header: 3095 bytes
    QByteArray joined;
    for (int i = 1; i <= 17; ++i) {
        // mid(5) drops the "W0.5:" prefix, leaving the payload hex.
        const QByteArray piece = QByteArray::fromHex(wire.at(i).mid(5).toLatin1());
        // The first byte of each piece is 0, and 1 only on the seventeenth and last.
        QCOMPARE(int(piece.at(0)), i == 17 ? 1 : 0);
        // With that flag byte dropped, the joined pieces must equal the file byte for byte.
        joined += piece.mid(1);
    }
    QCOMPARE(joined, scene);
    // Frames after the header and 17 pieces are the six channel reads.
    QCOMPARE(wire.mid(18), kReadChannels); // then the amplifier's channels are read back
    QCOMPARE(rig.amp.scene(), scene);

    EQPointValueSlope highPass;
    highPass.frequency = 80.0f;
    highPass.slopeType = 5;
    highPass.curveType = 2;
    QCOMPARE(rig.value(channelId(1, AttributeID_KV260_ChannelHPF)).value<EQPointValueSlope>(), highPass);
    QCOMPARE(rig.value(channelId(2, AttributeID_KV260_ChannelGain)).toFloat(), -6.5f);
    const EQPointValue band5 = rig.value(channelId(3, AttributeID_KV260_ChannelEQBand + 4)).value<EQPointValue>();
    QCOMPARE(float(band5.gain), 3.5f); // copied out: the record is packed
    QCOMPARE(float(band5.q), 2.5f);
    QCOMPARE(rig.value(channelId(3, AttributeID_KV260_ChannelDEQMode)).toInt(), 2); // not in the amplifier's record
}

// Online, a file of the wrong size is refused as well: nothing goes to the
// amplifier and the model keeps its values.
void TestAmplifierDevice::badFilesOnline_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QByteArray>("pushed"); // what the amplifier gets

    const QByteArray scene = pushScene();
    // One byte short, one byte long, empty: each refused, with no frame sent.
    QTest::newRow("3094 bytes") << scene.left(3094) << false << QByteArray();
    QTest::newRow("3096 bytes") << scene + '\0' << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    QByteArray foreign = scene;
    // Only the first five bytes differ; the file still goes and arrives unchanged.
    foreign.replace(0, 5, "UV510");
    QTest::newRow("another magic") << foreign << true << foreign;
    // Numbers that are not finite go as the factory scene's.
    QByteArray broken = scene;
    broken.replace(5 + 11, 4, floatBytes(std::numeric_limits<float>::quiet_NaN())); // CH1 high-pass
    broken.replace(5 + 3, 4, floatBytes(std::numeric_limits<float>::infinity()));  // CH1 gain
    QByteArray limited = broken;
    // The expected push: the two bad numbers replaced, every other byte as in the file.
    limited.replace(5 + 11, 4, floatBytes(19.6f));
    limited.replace(5 + 3, 4, floatBytes(0.0f));
    QTest::newRow("NaN fields") << broken << true << limited;
}

void TestAmplifierDevice::badFilesOnline()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sent);
    QFETCH(QByteArray, pushed);

    QTemporaryDir dir;
    {
        QFile f(dir.filePath("bad.sce"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Rig rig;
    QVERIFY(rig.connect());
    const QStringList before = snapshot(*rig.device);
    const int from = rig.frames();

    // loadSceneFile returns whether the file was taken, so the refused rows expect false.
    QCOMPARE(rig.device->loadSceneFile(dir.filePath("bad.sce")), sent);
    QVERIFY(rig.settle());
    // A refused file leaves the wire empty, the model identical and no transfer completed.
    if (!sent) {
        QVERIFY(rig.wire(from).isEmpty());
        QCOMPARE(snapshot(*rig.device), before);
        QCOMPARE(rig.amp.completedTransfers(), 0);
        return;
    }
    QCOMPARE(rig.amp.completedTransfers(), 1);
    // The amplifier must end up holding exactly the expected bytes, limited or not.
    QCOMPARE(rig.amp.value(0, 5), pushed);
    // True only where limiting changed the bytes, the NaN row here.
    QCOMPARE(rig.device->sceneValuesLimited(), pushed != bytes);
    // Skips the header and 17 pieces; the reads follow.
    QCOMPARE(rig.wire(from).mid(18), kReadChannels);
    QString where;
    // Even after the NaN row the model must hold no NaN or infinity; where names the first id that
    // does.
    QVERIFY2(allFinite(*rig.device, &where), qPrintable(where));
}

// A push whose header or a piece the amplifier refuses or garbles ends
// there: the window hears of it, the link stays up, and the channels are read
// back, so the model shows the scene the amplifier kept.
void TestAmplifierDevice::failedScenePush_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("failing"); // which (0,5) frame, 1 = the header
    QTest::addColumn<QString>("result");
    // Each row's result text is compared as given.
    QTest::newRow("refused header") << Fault::Refuse << 1 << "5:1:514";
    QTest::newRow("refused piece") << Fault::Refuse << 6 << "5:1:514";
    QTest::newRow("garbled piece") << Fault::BadChecksum << 6 << "5:1:516";
}

void TestAmplifierDevice::failedScenePush()
{
    QFETCH(Fault, fault);
    QFETCH(int, failing);
    QFETCH(QString, result);

    QTemporaryDir dir;
    QVERIFY(writePushScene(dir));
    Rig rig;
    QVERIFY(rig.connect());
    const quint16 gain = channelId(2, AttributeID_KV260_ChannelGain);
    rig.set(gain, -20.0f); // the window's value, which the amplifier's record will replace
    QVERIFY(rig.settle());
    QByteArray ch2 = rig.amp.channelRecord(2);
    ch2.replace(3, 4, floatBytes(-1.5f)); // what the amplifier really holds
    rig.amp.setChannelRecord(2, ch2);
    // The amplifier's scene before the push; a failed push must leave it as it is.
    const QByteArray kept = rig.amp.scene();
    // Drops the connect result so only the push's report is compared.
    rig.results.clear();
    const int from = rig.frames();
    // Arms the fault on the failing-th frame of group 0 code 5: 1 hits the header, 6 the fifth
    // piece.
    rig.amp.failCommand(0, 5, fault, failing);

    QVERIFY(rig.device->loadSceneFile(dir.filePath("push.sce")));
    // Waits for the report and an empty line, which includes the read-back.
    QVERIFY(waitFor([&] { return rig.results.results.size() >= 1 && rig.idle(); }));

    QCOMPARE(rig.results.describe(), QStringList{result});
    QCOMPARE(rig.device->linkState(), int(LinkState_Connected));
    const QStringList wire = rig.wire(from);
    // Frames up to and including the failing one went, then the six reads; no later piece was
    // sent.
    QCOMPARE(wire.size(), failing + kReadChannels.size());
    QCOMPARE(wire.mid(failing), kReadChannels);
    QCOMPARE(rig.amp.completedTransfers(), 0);
    QCOMPARE(rig.amp.scene(), kept);
    // -1.5, not -20: the model took the value from the record read back.
    QCOMPARE(rig.value(gain).toFloat(), -1.5f);
}

// The amplifier goes away in the middle of a push: one time-out, the link
// down, and the model keeps the values it had.
void TestAmplifierDevice::unplugDuringScenePush()
{
    // 100 ms bounds the wait for the one time-out.
    kvplatform::intervals().responseTimeout = 100;
    QTemporaryDir dir;
    QVERIFY(writePushScene(dir));
    Rig rig;
    QVERIFY(rig.connect());
    QStringList before = snapshot(*rig.device);
    // Unplugs on the sixth frame of group 0 code 5, so the header and five pieces got there.
    rig.amp.failCommand(0, 5, Fault::Unplug, 6);

    QVERIFY(rig.device->loadSceneFile(dir.filePath("push.sce")));
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }));
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:2:0"}));
    QStringList after = snapshot(*rig.device);
    // Id 5 holds the scene that was on its way; the settings are untouched.
    QVERIFY(after.takeAt(AttributeID_KV260_SceneData).endsWith(pushScene().toHex()));
    // Removed from both lists so the rest compare line by line; positions match ids because
    // snapshot lists attributes in id order.
    before.removeAt(AttributeID_KV260_SceneData);
    QCOMPARE(after, before);
    // The header and five pieces are logged, nothing after.
    QCOMPARE(rig.amp.log(0, 5).size(), 6);
    QCOMPARE(rig.amp.completedTransfers(), 0);
    QVERIFY(!rig.device->hid()->isOpen());
}

void TestAmplifierDevice::presetSaveAndLoad()
{
    Rig rig;
    QVERIFY(rig.connect());
    auto *mode = qobject_cast<MZDeviceAttributeMode *>(rig.device->findAttribute(AttributeID_KV260_Mode));
    const quint16 gain = channelId(1, AttributeID_KV260_ChannelGain);

    rig.set(gain, -3.0f);
    QVERIFY(rig.settle());
    int from = rig.frames();
    // Stores the amplifier's present scene as preset 2.
    mode->mSaveMode(2);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList{"W0.6:82"}); // a save reads nothing back
    // Preset 2's channel 1 gain, offset 5 + 3, holds -3, the value at the save.
    QCOMPARE(rig.amp.presetScene(2).mid(5 + 3, 4), floatBytes(-3.0f));

    rig.set(gain, -9.0f);
    QVERIFY(rig.settle());
    // The amplifier now holds -9, so only the load can bring -3 back.
    QCOMPARE(rig.amp.channelRecord(1).mid(3, 4), floatBytes(-9.0f));
    from = rig.frames();
    mode->mLoadMode(2);
    // Eight = the load frame plus seven record reads.
    QVERIFY(waitFor([&] { return rig.wire(from).size() == 8; }));
    QVERIFY(rig.settle());
    // The system record too: it holds the links the preset brought.
    QCOMPARE(rig.wire(from), QStringList{"W0.6:02"} + kReadChannelsWithSystem);
    QCOMPARE(rig.value(gain).toFloat(), -3.0f);
    QCOMPARE(rig.amp.currentMode(), 2);
    QCOMPARE(mode->currentMode(), 2);
}

void TestAmplifierDevice::resets_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("wire");
    QTest::addColumn<int>("routingCh2");
    QTest::addColumn<float>("gainCh2");
    QTest::addColumn<float>("band1GainCh2");

    // A factory reset is followed by the system record read as well.
    QTest::newRow("factory reset") << int(AttributeID_KV260_FactoryReset) << 204
                                   << QStringList{"W0.1:cc"} + kReadChannelsWithSystem << 2 << 0.0f << 0.0f;
    QTest::newRow("output default") << int(AttributeID_KV260_ResetOutput) << 0xC1
                                    << QStringList{"W0.2:c1"} + kReadChannels << 2 << 0.0f << 0.0f;
    QTest::newRow("output cleared") << int(AttributeID_KV260_ResetOutput) << 0xC0
                                    << QStringList{"W0.2:c0"} + kReadChannels << 0 << 0.0f << 0.0f;
    // Clears channel 2's band gain but keeps its routing and gain.
    QTest::newRow("EQ of CH2") << int(AttributeID_KV260_EQReset) << 2 << QStringList{"W0.7:02"} + kReadChannels << 7
                               << -4.0f << 0.0f;
    // Targets channel 3, so channel 2 keeps all three values set above.
    QTest::newRow("EQ of CH3") << int(AttributeID_KV260_EQResetM1) << 3 << QStringList{"W0.23:03"} + kReadChannels
                               << 7 << -4.0f << 6.0f;
}

// Each reset changes the amplifier; the model follows the records read back.
void TestAmplifierDevice::resets()
{
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(QStringList, wire);
    QFETCH(int, routingCh2);
    QFETCH(float, gainCh2);
    QFETCH(float, band1GainCh2);

    Rig rig;
    QVERIFY(rig.connect());
    // Gives channel 2 values of its own, so each row shows which of them its reset replaced.
    rig.set(channelId(2, AttributeID_KV260_InputRouting), 7);
    rig.set(channelId(2, AttributeID_KV260_ChannelGain), -4.0f);
    EQPointValue band;
    band.frequency = 20.0f;
    band.gain = 6.0f;
    band.q = 1.0f;
    rig.set(channelId(2, AttributeID_KV260_ChannelEQBand), QVariant::fromValue(band));
    QVERIFY(rig.settle());

    const int from = rig.frames();
    // The reset is a plain attribute write; the device follows it with the reads listed in the
    // row.
    rig.set(quint16(id), value);
    // Waits for every listed frame before settle(), which alone could pass before the reads are
    // queued.
    QVERIFY(waitFor([&] { return rig.wire(from).size() == wire.size(); }));
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), wire);
    QCOMPARE(rig.value(channelId(2, AttributeID_KV260_InputRouting)).toInt(), routingCh2);
    QCOMPARE(rig.value(channelId(2, AttributeID_KV260_ChannelGain)).toFloat(), gainCh2);
    QCOMPARE(float(rig.value(channelId(2, AttributeID_KV260_ChannelEQBand)).value<EQPointValue>().gain), band1GainCh2);
}

void TestAmplifierDevice::blockedFollowersDoNotSend()
{
    Rig rig;
    QVERIFY(rig.connect());
    const auto ch = [](int channel, int offset) { return channelId(channel, offset); };
    const int gain = AttributeID_KV260_ChannelGain;
    FreeLinkBit8Channel pairs;
    // The free-link table is built from eight raw bytes and compared on the wire as sent.
    std::memcpy(pairs.relations, "\x03\x02\x0C\x08\x10\x20\x40\x80", 8);

    int from = rig.frames();
    // With joint adjustment on, channel 2 is handled as a follower of channel 1.
    rig.set(AttributeID_KV260_JointAdjustFront, 1);
    rig.set(ch(2, gain), -2.0f);                              // follower: stays here
    rig.set(ch(2, AttributeID_KV260_ChannelMute), true);      // its own: sent
    rig.set(ch(1, gain), -2.0f);                              // the reference: sent
    rig.set(ch(7, gain), -2.0f);                              // no command at all
    QVERIFY(rig.settle());
    // Channel 1's gain write is followed by reads of channels 1 and 2; the follower's own gain
    // write never appears.
    QCOMPARE(rig.wire(from), (QStringList{"W0.29:01", "W2.1:01", "W1.3:000000c0", "R0.4:01", "R0.4:02"}));

    from = rig.frames();
    rig.set(AttributeID_KV260_FreeLink, QVariant::fromValue(pairs));
    rig.set(AttributeID_KV260_JointAdjustFront, 0);
    rig.set(ch(2, gain), -3.0f);                              // still a follower by the free link
    rig.set(ch(4, gain), -3.0f);
    rig.set(ch(3, gain), -3.0f);
    QVERIFY(rig.settle());
    // The free link and the switch-off go first, then only channel 3's gain is written, followed
    // by all six channel reads and channels 1 and 2 again.
    QCOMPARE(rig.wire(from), (QStringList{"W0.33:03020c0810204080", "W0.29:00", "W3.3:000040c0"} + kReadChannels
                              + QStringList{"R0.4:01", "R0.4:02"}));

    from = rig.frames();
    // An empty table goes out as its own default bytes, after which channel 2's gain is sent like
    // any other.
    rig.set(AttributeID_KV260_FreeLink, QVariant::fromValue(FreeLinkBit8Channel()));
    rig.set(ch(2, gain), -4.0f);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), (QStringList{"W0.33:0102040810204080", "W2.3:000080c0"} + kReadChannels));
}

// Ids 25 and 28 share a command: both writes reach the amplifier, in order,
// while repeated writes of one of them still merge.
void TestAmplifierDevice::settingsSharingACommandBothArrive()
{
    Rig rig;
    QVERIFY(rig.connect());
    const int from = rig.frames();
    // Delays the next answer by 80 ms, so the writes below queue behind the mute.
    rig.amp.failNext(Fault::LateAnswer, 1, 80); // keeps the line busy
    rig.set(channelId(1, AttributeID_KV260_ChannelMute), true);
    rig.set(AttributeID_KV260_SourceHighLevel, true);
    rig.set(AttributeID_KV260_LevelSelect, 2);
    rig.set(AttributeID_KV260_LevelSelect, 3);
    QVERIFY(rig.settle());
    // W0.25:01 from SourceHighLevel, then a single W0.25:03: the LevelSelect value 2 never went
    // out.
    QCOMPARE(rig.wire(from), (QStringList{"W1.1:01", "W0.25:01", "W0.25:03"}));
    // Byte 67 of the amplifier's system record ends as 3, the last value written.
    QCOMPARE(rig.amp.systemRecord().at(67), char(3));
}

// Runs on a QCoreApplication, whose event loop waitFor drives.
QTEST_GUILESS_MAIN(TestAmplifierDevice)
#include "tst_amplifierdevice.moc"
