// The amplifier device, its protocol and its transport against the simulated
// amplifier made a kernel HID device: the system's hidraw backend, the read
// thread, the kernel's HID core and udev stand between the device model and
// the amplifier, as they do with the amplifier on USB. Runs in the virtual
// machine of tools/vmtest.sh; elsewhere (no /dev/uhid, not root) it skips.

#include "devicemonitor.h"
#include "devicetestsupport.h"
#include "framedescription.h"
#include "hidrawbackend.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "qhid.h"
#include "uhidamplifier.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kvplatform::DeviceMonitor;
using kvplatform::HidInterfaceInfo;
using kvtest::UhidAmplifier;
using kvtest::UhidDevice;
using simamp::describeFrame;
using simamp::Fault;
using simamp::KV260Amplifier;
using simamp::ReceivedFrame;

namespace {

// How long the kernel, udev and the amplifier get for anything to happen.
// Generous: the guest may run under software emulation.
constexpr int kSettleMs = 10000;
constexpr quint16 kVendorId = 0x8888;
constexpr quint16 kProductId = 0x1234;

QStringList paths(const QList<HidInterfaceInfo> &interfaces)
{
    QStringList out;
    for (const HidInterfaceInfo &i : interfaces)
        out << i.path;
    return out;
}

// The factory scene with channel k's gain at -1.5 k dB and CH1's high-pass
// at 80 Hz, 36 dB/oct Butterworth: values the amplifier's records carry back.
QByteArray sceneToPush()
{
    QByteArray scene = KV260Amplifier::factoryScene();
    for (int k = 1; k <= KV260Amplifier::ChannelCount; ++k)
        scene.replace(5 + (k - 1) * KV260Amplifier::ChannelRecordSize + 3, 4, floatBytes(-1.5f * float(k)));
    scene.replace(5 + 11, 6, floatBytes(80.0f) + QByteArray::fromHex("0502"));
    return scene;
}

// A scene file in dir holding bytes; empty when it can't be written.
QString sceneFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile f(dir.filePath(QStringLiteral("push.sce")));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return f.fileName();
}

// The simulated amplifier in the kernel, and the device model on the system's
// own HID backend, as the program runs it.
struct Rig
{
    KV260Amplifier amp;
    UhidAmplifier front{&amp};
    std::unique_ptr<MZVirtualDeviceKV260> device = std::make_unique<MZVirtualDeviceKV260>();
    ResultSink results{device.get()};
    QString node;

    // The model first: its transport closes while the amplifier is still
    // plugged in, and its results still have their receiver.
    ~Rig() { device.reset(); }

    bool plugIn(QString *why)
    {
        if (!front.plugIn(why))
            return false;
        node = front.waitForHidraw(kSettleMs);
        if (node.isEmpty())
            *why = QStringLiteral("the kernel made no hidraw node for the amplifier");
        return !node.isEmpty();
    }

    // The amplifier as the window's search finds it.
    QList<HidInterfaceInfo> search() { return device->hid()->findDevices(kVendorId, kProductId); }

    bool idle() const
    {
        const CommunicationRule *rule = device->communicationRule();
        return !rule->requestInFlight() && rule->queuedRequests().isEmpty();
    }
    // The frames the amplifier received from `from` on.
    QStringList wire(int from = 0) const
    {
        QStringList out;
        const QList<ReceivedFrame> log = amp.log();
        for (int i = from; i < log.size(); ++i)
            out << describeFrame(log.at(i));
        return out;
    }
    int frames() const { return amp.log().size(); }

    // Picks the one amplifier the search lists, connects, and waits until
    // every record is read.
    bool connect()
    {
        const QList<HidInterfaceInfo> found = search();
        if (found.size() != 1 || found.first().path != node)
            return false;
        device->setHidInterface(found.first());
        const int from = frames();
        device->mSlotConnect();
        return waitFor(
            [&] {
                return device->linkState() == LinkState_Connected && idle()
                    && wire(from).count(QStringLiteral("R0.4:06")) == 1;
            },
            kSettleMs);
    }

    QVariant value(quint16 id) const { return device->attributeValue(id); }
};

#define PLUG_IN(rig)                                                                                \
    do {                                                                                           \
        QString why_;                                                                              \
        QVERIFY2((rig).plugIn(&why_), qPrintable(why_));                                           \
    } while (false)

// The longest time the GUI thread went without running its event loop while
// one of these lives.
class StallWatch
{
public:
    StallWatch()
    {
        m_since.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_since.restart());
        });
        m_tick.start(10);
    }
    qint64 longestMs() const { return qMax(m_longest, m_since.elapsed()); }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestAmplifierKernel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { kvplatform::resetIntervals(); }

    // First, while no earlier test's devices are still on their way out
    // through udev.
    void arrivalAndRemovalAreAnnounced();

    void searchListsOnlyTheAmplifier();
    void bootLoaderInterfaceCanBePlugged();
    void connectIdentifyAndReadAll();
    void scenePushArrivesByteIdentical();
    void lateAnswerStillCompletesTheExchange();
    void silentAmplifierEndsInTheTimeOut();
    void unplugMidExchangeThenPlugInAgain_data();
    void unplugMidExchangeThenPlugInAgain();
};

void TestAmplifierKernel::initTestCase()
{
    QString why;
    if (!UhidDevice::available(&why))
        QSKIP(qPrintable(QStringLiteral("no simulated HID devices here (%1); run it with tools/vmtest.sh").arg(why)));
}

void TestAmplifierKernel::init()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().hidReadPause = 1;
    kvplatform::intervals().keepAlive = 600000;
    kvplatform::intervals().statusPoll = 600000;
    kvplatform::intervals().responseTimeout = 3000;
}

// The window rescans on every notice: at the arrival the amplifier can
// already be opened, at the removal it is no longer listed.
void TestAmplifierKernel::arrivalAndRemovalAreAnnounced()
{
    if (!QFile::exists(QStringLiteral("/run/udev/control")))
        QSKIP("no udev daemon runs here");
    DeviceMonitor monitor;
    QVERIFY(monitor.isListening());
    QHID hid;
    using Notice = QList<QVariant>;
    QList<Notice> arrived, removed;
    QList<QStringList> foundAtArrival, foundAtRemoval;
    connect(&monitor, &DeviceMonitor::interfaceArrived, [&](quint16 v, quint16 p, const QString &path) {
        arrived << Notice{v, p, path};
        foundAtArrival << paths(hid.findDevices(kVendorId, kProductId));
    });
    connect(&monitor, &DeviceMonitor::interfaceRemoved, [&](quint16 v, quint16 p, const QString &path) {
        removed << Notice{v, p, path};
        foundAtRemoval << paths(hid.findDevices(kVendorId, kProductId));
    });

    Rig rig;
    PLUG_IN(rig);
    const QString first = rig.node;
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, kSettleMs);
    QCOMPARE(arrived.first(), (Notice{kVendorId, kProductId, first}));
    QCOMPARE(foundAtArrival.first(), QStringList{first});

    rig.front.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(removed.size(), 1, kSettleMs);
    QCOMPARE(removed.first(), (Notice{kVendorId, kProductId, first}));
    QCOMPARE(foundAtRemoval.first(), QStringList());

    PLUG_IN(rig);
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 2, kSettleMs);
    QCOMPARE(arrived.last(), (Notice{kVendorId, kProductId, rig.node}));
    QCOMPARE(foundAtArrival.last(), QStringList{rig.node});
    QCOMPARE(removed.size(), 1);
}

void TestAmplifierKernel::searchListsOnlyTheAmplifier()
{
    // Devices that share one of the amplifier's ids, or have both swapped.
    const struct
    {
        quint16 vendorId, productId;
    } decoyIds[] = {{0x8889, 0x1234}, {0x8888, 0x1235}, {0x1234, 0x8888}};
    std::vector<std::unique_ptr<UhidDevice>> decoys;
    QStringList decoyNodes;
    for (const auto &ids : decoyIds) {
        UhidDevice::Config c = kvtest::amplifierApplicationInterface();
        c.name = "decoy";
        c.vendorId = ids.vendorId;
        c.productId = ids.productId;
        decoys.push_back(std::make_unique<UhidDevice>(c));
        QString error;
        QVERIFY2(decoys.back()->plugIn(&error), qPrintable(error));
        decoyNodes << decoys.back()->waitForHidraw(kSettleMs);
        QVERIFY(!decoyNodes.last().isEmpty());
    }
    Rig rig;
    PLUG_IN(rig);

    QHID hid;
    const QList<HidInterfaceInfo> found = hid.findDevices(kVendorId, kProductId);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().path, rig.node);
    QCOMPARE(found.first().usagePage, quint16(0xFF00));
    QCOMPARE(found.first().usage, quint16(0x0001));
    QCOMPARE(found.first().inputReportLength, 257);
    QCOMPARE(found.first().outputReportLength, 257);
    QCOMPARE(found.first().featureReportLength, 2);
    for (const QString &decoy : qAsConst(decoyNodes))
        QVERIFY2(paths(hid.interfaces()).contains(decoy), "the decoys were enumerated and left out");
    QVERIFY(!hid.isOpen());
}

// The firmware update finds the boot loader by its usage. Nothing answers
// behind it yet: what it is sent is only recorded.
void TestAmplifierKernel::bootLoaderInterfaceCanBePlugged()
{
    UhidAmplifier loader(nullptr, kvtest::amplifierBootLoaderInterface());
    QString error;
    QVERIFY2(loader.plugIn(&error), qPrintable(error));
    const QString node = loader.waitForHidraw(kSettleMs);
    QVERIFY(!node.isEmpty());

    kvplatform::HidrawBackend backend;
    HidInterfaceInfo listed;
    for (const HidInterfaceInfo &i : backend.interfaces())
        if (i.path == node)
            listed = i;
    QCOMPARE(listed.usagePage, quint16(0xFF00));
    QCOMPARE(listed.usage, quint16(0xAA55));
    QCOMPARE(listed.outputReportLength, 257);

    std::unique_ptr<kvplatform::HidConnection> c = backend.open(node, QIODevice::ReadWrite);
    QVERIFY(c);
    const QByteArray report = QByteArray(1, '\0') + QByteArray("cxxx").leftJustified(256, '\0');
    QVERIFY(c->sendOutputReport(report));
    QByteArray reply;
    QVERIFY(!c->getInputReport(&reply, 257));
    const QList<UhidDevice::Event> events = loader.device().events();
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.first().data, report);
    QCOMPARE(events.last().kind, UhidDevice::Event::GetReport);
}

void TestAmplifierKernel::connectIdentifyAndReadAll()
{
    // Every channel's record says something of its own: channel k's gain is
    // -(k + 0.5) dB.
    const auto gainOf = [](int k) { return -0.5f - float(k); };
    Rig rig;
    for (int k = 1; k <= KV260Amplifier::ChannelCount; ++k) {
        QByteArray record = rig.amp.channelRecord(k);
        record.replace(3, 4, floatBytes(gainOf(k)));
        rig.amp.setChannelRecord(k, record);
    }
    rig.amp.setIdentification("KV260 B305-C-QKV417 V2.13 hidraw");
    QSignalSpy deviceType(rig.device.get(), &MZVirtualDeviceKV260::mDeviceType);
    PLUG_IN(rig);

    QVERIFY(rig.connect());

    // Connect, the keep-alive the link layer queues first, identify, then
    // channel 1, the system record and channels 2 to 6.
    QCOMPARE(rig.wire(), QStringList({"W0.3:11", "W0.3:66", "R0.9:", "R0.4:01", "R0.4:00"}) + kReadChannels.mid(1));

    // Each frame crossed as one whole output report (report id 0, the frame,
    // zeros) and was answered by exactly one input report: nothing failed
    // and nothing was sent twice.
    const QList<ReceivedFrame> log = rig.amp.log();
    const QList<UhidDevice::Event> events = rig.front.device().events();
    QCOMPARE(events.size(), 2 * log.size());
    for (int i = 0; i < log.size(); ++i) {
        QVERIFY(log.at(i).valid);
        const UhidDevice::Event &out = events.at(2 * i);
        QCOMPARE(out.kind, UhidDevice::Event::Output);
        QCOMPARE(out.data.toHex(), (QByteArray(1, '\0') + log.at(i).bytes.leftJustified(256, '\0')).toHex());
        QCOMPARE(events.at(2 * i + 1).kind, UhidDevice::Event::GetReport);
        QCOMPARE(events.at(2 * i + 1).reportType, UhidDevice::ReportType::Input);
    }

    QCOMPARE(rig.results.describe(), QStringList{"3:0:0"});
    QCOMPARE(deviceType.count(), 1);
    QVERIFY(rig.amp.isLinked());
    QCOMPARE(rig.value(AttributeID_KV260_FirmwareVersion).toString(), QStringLiteral("KV260 B305-C-QKV417 V2.13 hidraw"));
    for (int k = 1; k <= KV260Amplifier::ChannelCount; ++k)
        QCOMPARE(rig.value(channelId(k, AttributeID_KV260_ChannelGain)).toFloat(), gainOf(k));
}

void TestAmplifierKernel::scenePushArrivesByteIdentical()
{
    QTemporaryDir dir;
    const QByteArray scene = sceneToPush();
    const QString file = sceneFile(dir, scene);
    QVERIFY(!file.isEmpty());
    Rig rig;
    PLUG_IN(rig);
    QVERIFY(rig.connect());
    const int from = rig.frames();

    QVERIFY(rig.device->loadSceneFile(file));
    QVERIFY(waitFor([&] { return rig.wire(from).size() == 24 && rig.idle(); }, kSettleMs));

    const QStringList wire = rig.wire(from);
    QCOMPARE(wire.first(), QStringLiteral("W0.5:170c0000")); // the header: 3095 bytes
    QByteArray joined;
    for (int i = 1; i <= 17; ++i) {
        QVERIFY(wire.at(i).startsWith(QLatin1String("W0.5:")));
        const QByteArray piece = QByteArray::fromHex(wire.at(i).mid(5).toLatin1());
        QCOMPARE(int(piece.at(0)), i == 17 ? 1 : 0);
        joined += piece.mid(1);
    }
    QCOMPARE(joined, scene);
    QCOMPARE(wire.mid(18), kReadChannels);
    QCOMPARE(rig.amp.completedTransfers(), 1);
    QCOMPARE(rig.amp.scene(), scene);

    for (int k = 1; k <= KV260Amplifier::ChannelCount; ++k)
        QCOMPARE(rig.value(channelId(k, AttributeID_KV260_ChannelGain)).toFloat(), -1.5f * float(k));
    EQPointValueSlope highPass;
    highPass.frequency = 80.0f;
    highPass.slopeType = 5;
    highPass.curveType = 2;
    QCOMPARE(rig.value(channelId(1, AttributeID_KV260_ChannelHPF)).value<EQPointValueSlope>(), highPass);
    QCOMPARE(rig.results.describe(), QStringList{"3:0:0"});
}

// The amplifier keeps the read waiting in the kernel and then answers: the
// exchange goes on as if it had answered at once.
void TestAmplifierKernel::lateAnswerStillCompletesTheExchange()
{
    constexpr int lateMs = 300;
    Rig rig;
    rig.amp.failCommand(0, 9, Fault::LateAnswer, 1, lateMs);
    PLUG_IN(rig);

    QVERIFY(rig.connect());
    QCOMPARE(rig.results.describe(), QStringList{"3:0:0"});
    const QList<ReceivedFrame> log = rig.amp.log();
    QCOMPARE(rig.wire().mid(0, 4), (QStringList{"W0.3:11", "W0.3:66", "R0.9:", "R0.4:01"}));
    QVERIFY2(log.at(3).timeMs - log.at(2).timeMs >= lateMs, "the identification was not held back");
    QCOMPARE(rig.value(AttributeID_KV260_FirmwareVersion).toString(), QString::fromLatin1(rig.amp.identification()));
}

// An amplifier that gives no input report: the read fails, the request goes
// out once more, and the response time-out ends the exchange. The next
// connect works.
void TestAmplifierKernel::silentAmplifierEndsInTheTimeOut()
{
    kvplatform::intervals().responseTimeout = 500;
    Rig rig;
    rig.amp.failNext(Fault::Silence);
    PLUG_IN(rig);
    const QList<HidInterfaceInfo> found = rig.search();
    QCOMPARE(paths(found), QStringList{rig.node});
    rig.device->setHidInterface(found.first());

    rig.device->mSlotConnect();
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }, kSettleMs));
    QCOMPARE(rig.results.describe(), QStringList{"3:2:0"});
    QCOMPARE(rig.wire(), (QStringList{"W0.3:11", "W0.3:11"}));
    QVERIFY(!rig.device->hid()->isOpen());

    QVERIFY(rig.connect());
    QCOMPARE(rig.results.describe(), (QStringList{"3:2:0", "3:0:0"}));
}

void TestAmplifierKernel::unplugMidExchangeThenPlugInAgain_data()
{
    QTest::addColumn<Fault>("fault");
    // The test pulls the plug while the amplifier keeps the sixth piece's
    // answer back, so the read waits in the kernel when the device goes.
    QTest::newRow("while the answer is held back") << Fault::LateAnswer;
    // The amplifier drops off the bus as the sixth piece arrives.
    QTest::newRow("as the request arrives") << Fault::Unplug;
}

// A scene push cut off by the unplug: one time-out result, the link down,
// the model's settings kept, and the GUI thread never stalls. Plugged in
// again, the amplifier is found and connects.
void TestAmplifierKernel::unplugMidExchangeThenPlugInAgain()
{
    QFETCH(Fault, fault);
    kvplatform::intervals().responseTimeout = 1000;
    QTemporaryDir dir;
    const QString file = sceneFile(dir, sceneToPush());
    QVERIFY(!file.isEmpty());
    Rig rig;
    PLUG_IN(rig);
    QVERIFY(rig.connect());
    QStringList before = snapshot(*rig.device);
    rig.amp.failCommand(0, 5, fault, 6, 600000);

    StallWatch stalls;
    QVERIFY(rig.device->loadSceneFile(file));
    if (fault == Fault::LateAnswer) {
        QVERIFY(waitFor([&] { return rig.front.isHoldingAnswer(); }, kSettleMs));
        QVERIFY2(rig.device->linkState() == LinkState_Connected, "the exchange ended before the unplug");
        rig.front.unplug();
    }
    QVERIFY(waitFor([&] { return rig.device->linkState() == LinkState_Disconnected; }, kSettleMs));
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:2:0"}));
    QVERIFY(!rig.device->hid()->isOpen());
    QCOMPARE(rig.amp.log(0, 5).size(), 6);
    QCOMPARE(rig.amp.completedTransfers(), 0);
    QStringList after = snapshot(*rig.device);
    // Id 5 holds the scene that was on its way; the settings are untouched.
    QVERIFY(after.takeAt(AttributeID_KV260_SceneData).endsWith(sceneToPush().toHex()));
    before.removeAt(AttributeID_KV260_SceneData);
    QCOMPARE(after, before);
    QVERIFY2(stalls.longestMs() < 2000,
             qPrintable(QStringLiteral("the GUI thread stood still for %1 ms").arg(stalls.longestMs())));
    QVERIFY(rig.search().isEmpty());

    const int frames = rig.frames();
    PLUG_IN(rig);
    QVERIFY(rig.connect());
    QCOMPARE(rig.results.describe(), (QStringList{"3:0:0", "3:2:0", "3:0:0"}));
    QCOMPARE(rig.wire(frames).mid(0, 3), (QStringList{"W0.3:11", "W0.3:66", "R0.9:"}));
}

QTEST_GUILESS_MAIN(TestAmplifierKernel)
#include "tst_amplifierkernel.moc"
