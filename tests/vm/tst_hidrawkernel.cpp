// The hidraw backend and the device monitor against the kernel's own HID
// stack: simulated devices are made with /dev/uhid and reached through
// /dev/hidraw* and udev, exactly as the program reaches an amplifier. Runs in
// the virtual machine of tools/vmtest.sh; elsewhere (no /dev/uhid, not root)
// it skips.

#include "devicemonitor.h"
#include "hidrawbackend.h"
#include "uhiddevice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <future>
#include <memory>
#include <thread>

using kvplatform::DeviceMonitor;
using kvplatform::HidConnection;
using kvplatform::HidInterfaceInfo;
using kvplatform::HidrawBackend;
using kvtest::UhidDevice;

// Registers the answer type with Qt's meta-type system, so a QTest data column and QFETCH can
// carry it in the input-report rows.
Q_DECLARE_METATYPE(UhidDevice::Answer)

namespace {

// How long the simulated devices and the kernel get for anything to happen.
// Generous: the guest may run under software emulation.
constexpr int kSettleMs = 10000;
// The kernel gives up on an unanswered uhid request after 5 s; an unplug
// must end the wait well before that.
constexpr int kPromptMs = 3000;

// A whole report: report id 0, then bytes that differ from their neighbours.
QByteArray countingReport(int length, int seed)
{
    // Byte 0 stays zero as the report id. For example, length 4 with seed 13 gives 00 14 21 2E,
    // from 1*13+7=20, 2*13+7=33 and 3*13+7=46; the mask keeps each byte in range once i*seed
    // passes 255.
    QByteArray r(length, '\0');
    for (int i = 1; i < length; ++i)
        r[i] = char((i * seed + 7) & 0xFF);
    return r;
}

// Starts from the amplifier configuration, so the descriptor and all other settings match the
// amplifier and only the name and both ids change; a test can then replace the descriptor alone.
UhidDevice::Config deviceWithIds(quint16 vendorId, quint16 productId)
{
    UhidDevice::Config c = kvtest::amplifierApplicationInterface();
    c.name = "decoy";
    c.vendorId = vendorId;
    c.productId = productId;
    return c;
}

// Collects every entry with the path rather than stopping at the first, so a caller can check with
// size() that a node is listed exactly once; an empty result means the node is not enumerated.
QList<HidInterfaceInfo> listedAt(const QList<HidInterfaceInfo> &all, const QString &path)
{
    QList<HidInterfaceInfo> found;
    for (const HidInterfaceInfo &i : all)
        if (i.path == path)
            found.append(i);
    return found;
}

// Runs fn on a thread of its own: the future is ready once fn has returned.
// A call still blocked in the kernel when the test gives up on it is left
// behind, so fn owns whatever it uses.
template<typename Fn>
auto runDetached(Fn fn) -> std::future<decltype(fn())>
{
    // The task, and with it fn and its captures, is moved into the thread; detaching means nothing
    // joins it, so a test that stops waiting still ends.
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    return result;
}

// Waits at most timeoutMs; with 0 it only looks whether the result is already there, without
// blocking.
template<typename T>
bool isReady(const std::future<T> &f, int timeoutMs)
{
    return f.wait_for(std::chrono::milliseconds(timeoutMs)) == std::future_status::ready;
}

} // namespace

// A macro rather than a function because QVERIFY2 returns from the test function it stands in. The
// node name comes from the kernel, so after plugging in it waits up to kSettleMs for the hidraw
// node and fails when none appears; do/while(false) makes it one statement.
#define PLUG(device, node)                                                                         \
    do {                                                                                           \
        QString plugError_;                                                                        \
        QVERIFY2((device).plugIn(&plugError_), qPrintable(plugError_));                            \
        (node) = (device).waitForHidraw(kSettleMs);                                                \
        QVERIFY2(!(node).isEmpty(), "the kernel made no hidraw node for the device");              \
    } while (false)

// Qt Test runs the private slots in declaration order, which the hot-plug test relies on by coming
// first.
class TestHidrawKernel : public QObject
{
    Q_OBJECT

private slots:
    // Skips every test of the class when UhidDevice::available refuses, giving its reason in the
    // skip message.
    void initTestCase();

    // First, while no earlier test's devices are still on their way out
    // through udev.
    void hotPlugIsAnnouncedWithIdsAndPath();

    void enumerationListsEveryDeviceWithItsIds();
    void enumerationReadsTheReportDescriptor_data();
    void enumerationReadsTheReportDescriptor();
    void outputReportArrivesWhole_data();
    void outputReportArrivesWhole();
    void inputReportIsWhatTheDeviceAnswered_data();
    void inputReportIsWhatTheDeviceAnswered();
    void featureReportArrives_data();
    void featureReportArrives();
    void unplugDuringInputReportEndsTheCallAtOnce();
    void pluggedAgainIsFoundAgain();
};

void TestHidrawKernel::initTestCase()
{
    QString why;
    if (!UhidDevice::available(&why))
        QSKIP(qPrintable(QStringLiteral("no simulated HID devices here (%1); run it with tools/vmtest.sh").arg(why)));
}

void TestHidrawKernel::hotPlugIsAnnouncedWithIdsAndPath()
{
    // libudev only hands out udev's own events while its daemon runs.
    if (!QFile::exists(QStringLiteral("/run/udev/control")))
        QSKIP("no udev daemon runs here");
    // Created before any device is plugged in, so it can hear both arrivals; isListening checks
    // that it actually got hold of the events.
    DeviceMonitor monitor;
    QVERIFY(monitor.isListening());
    // Each spy entry is one signal's argument list, expected here as vendor id, product id and
    // node path, in that order.
    QSignalSpy arrived(&monitor, &DeviceMonitor::interfaceArrived);
    QSignalSpy removed(&monitor, &DeviceMonitor::interfaceRemoved);

    UhidDevice amplifier(kvtest::amplifierApplicationInterface());
    UhidDevice other(deviceWithIds(0x046D, 0xC31C));
    QString amplifierNode, otherNode;
    PLUG(amplifier, amplifierNode);
    PLUG(other, otherNode);

    using Notice = QList<QVariant>;
    // Built only after plugging in, since the node paths are known only then; comparing whole
    // lists checks ids and path together.
    const Notice amplifierNotice{quint16(0x8888), quint16(0x1234), amplifierNode};
    const Notice otherNotice{quint16(0x046D), quint16(0xC31C), otherNode};

    // One notice per hidraw node: the HID devices beneath them stay silent.
    QTRY_COMPARE_WITH_TIMEOUT(arrived.count(), 2, kSettleMs);
    // udev may finish two devices in either order.
    QVERIFY(arrived.contains(amplifierNotice));
    QVERIFY(arrived.contains(otherNotice));
    QCOMPARE(removed.count(), 0);

    // Unplugged one at a time, each waiting for its notice, so removed.at(0) and removed.at(1)
    // have a fixed order.
    other.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 1, kSettleMs);
    QCOMPARE(removed.at(0), otherNotice);
    amplifier.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(removed.count(), 2, kSettleMs);
    QCOMPARE(removed.at(1), amplifierNotice);
    // A removal must not have raised another arrival: still exactly two.
    QCOMPARE(arrived.count(), 2);
}

void TestHidrawKernel::enumerationListsEveryDeviceWithItsIds()
{
    // The amplifier among devices that share one of its ids, or both swapped.
    UhidDevice amplifier(kvtest::amplifierApplicationInterface());
    // These share the vendor, share the product, or have the two ids exchanged, so a match on one
    // id, or on the ids mixed up, would list a decoy as the amplifier.
    UhidDevice otherVendor(deviceWithIds(0x8889, 0x1234));
    UhidDevice otherProduct(deviceWithIds(0x8888, 0x1235));
    UhidDevice swapped(deviceWithIds(0x1234, 0x8888));
    // The array order ties each device to its node in nodes, so index i below compares node i with
    // device i's configuration.
    UhidDevice *all[] = {&amplifier, &otherVendor, &otherProduct, &swapped};
    QStringList nodes;
    for (UhidDevice *d : all) {
        QString node;
        PLUG(*d, node);
        nodes.append(node);
    }

    // Made after all four nodes exist, so one call to interfaces sees them all.
    HidrawBackend backend;
    const QList<HidInterfaceInfo> listed = backend.interfaces();
    for (int i = 0; i < nodes.size(); ++i) {
        const QList<HidInterfaceInfo> at = listedAt(listed, nodes.at(i));
        QCOMPARE(at.size(), 1);
        QCOMPARE(at.first().vendorId, all[i]->config().vendorId);
        QCOMPARE(at.first().productId, all[i]->config().productId);
    }
    // Exactly one listed entry may carry both amplifier ids, and it must be the first device's
    // node.
    QStringList amplifiers;
    for (const HidInterfaceInfo &i : listed)
        if (i.vendorId == 0x8888 && i.productId == 0x1234)
            amplifiers.append(i.path);
    QCOMPARE(amplifiers, QStringList{nodes.first()});

    // What the enumeration says agrees with the open interface.
    std::unique_ptr<HidConnection> c = backend.open(nodes.at(3), QIODevice::ReadOnly);
    QVERIFY(c);
    QCOMPARE(c->vendorId(), quint16(0x1234));
    QCOMPARE(c->productId(), quint16(0x8888));
}

void TestHidrawKernel::enumerationReadsTheReportDescriptor_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("feature");

    QTest::newRow("amplifier application interface")
        << kvtest::amplifierApplicationInterface().reportDescriptor << 0xFF00 << 0x0001 << 257 << 257 << 2;
    QTest::newRow("amplifier boot loader")
        << kvtest::amplifierBootLoaderInterface().reportDescriptor << 0xFF00 << 0xAA55 << 257 << 257 << 0;
    // Three numbered reports of different lengths: each kind has its own.
    QTest::newRow("numbered reports") << QByteArray::fromHex("0600FF0920A101150026FF007508"
                                                             "8501954009018102"
                                                             "8502952009019102"
                                                             "850395040901B102"
                                                             "C0")
                                      << 0xFF00 << 0x0020 << 65 << 33 << 5;
    // A three-button mouse: 3 bits, 5 bits of padding, two relative bytes.
    QTest::newRow("mouse") << QByteArray::fromHex("05010902A1010901A100050919012903150025019503750181029501"
                                                  "750581030501093009311581257F750895028106C0C0")
                           << 0x0001 << 0x0002 << 4 << 0 << 0;
}

void TestHidrawKernel::enumerationReadsTheReportDescriptor()
{
    QFETCH(QByteArray, descriptor);
    QFETCH(int, usagePage);
    QFETCH(int, usage);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(int, feature);

    // Keeps the amplifier ids and replaces only the descriptor, so any difference in usage or
    // lengths comes from the descriptor.
    UhidDevice::Config config = deviceWithIds(0x8888, 0x1234);
    config.reportDescriptor = descriptor;
    UhidDevice device(config);
    QString node;
    PLUG(device, node);

    // A fresh backend, made after the node exists, does the listing.
    const QList<HidInterfaceInfo> at = listedAt(HidrawBackend().interfaces(), node);
    QCOMPARE(at.size(), 1);
    QCOMPARE(int(at.first().usagePage), usagePage);
    QCOMPARE(int(at.first().usage), usage);
    QCOMPARE(at.first().inputReportLength, input);
    QCOMPARE(at.first().outputReportLength, output);
    QCOMPARE(at.first().featureReportLength, feature);
}

void TestHidrawKernel::outputReportArrivesWhole_data()
{
    QTest::addColumn<QByteArray>("report");

    // The bytes after the id vary with their index, so a shifted, shortened or reordered report
    // fails the comparison.
    QTest::newRow("every byte used") << countingReport(257, 13);
    // A short frame at the front: the zeros behind it are part of the report.
    QByteArray framed(257, '\0');
    // Six bytes from index 1, right behind the report id, leave 257 - 1 - 6 = 250 zero bytes at
    // the end, which must arrive too.
    framed.replace(1, 6, QByteArray::fromHex("A55A03000102"));
    QTest::newRow("frame then zeros") << framed;
}

void TestHidrawKernel::outputReportArrivesWhole()
{
    QFETCH(QByteArray, report);

    UhidDevice device(kvtest::amplifierApplicationInterface());
    QString node;
    PLUG(device, node);
    // ReadWrite because a report is written; the temporary backend is destroyed at the end of the
    // statement while c stays in use.
    std::unique_ptr<HidConnection> c = HidrawBackend().open(node, QIODevice::ReadWrite);
    QVERIFY(c);

    QVERIFY(c->sendOutputReport(report));
    // The device records what arrives on its own schedule, so the test waits for an event first;
    // exactly one event means the report came in one piece.
    QVERIFY(device.waitForEvents(1, kSettleMs));
    const QList<UhidDevice::Event> events = device.events();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().kind, UhidDevice::Event::Output);
    QCOMPARE(events.first().reportType, UhidDevice::ReportType::Output);
    QCOMPARE(events.first().data, report);
}

void TestHidrawKernel::inputReportIsWhatTheDeviceAnswered_data()
{
    QTest::addColumn<UhidDevice::Answer>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("expected");

    // 257 bytes, the input length the amplifier row expects; the short and long rows derive from
    // this one.
    const QByteArray full = countingReport(257, 29);
    QTest::newRow("whole report") << UhidDevice::Answer::withReport(full) << true << full;
    // 9 answered bytes plus 248 zeros make the 257 bytes asked for.
    QTest::newRow("short answer is padded with zeros")
        << UhidDevice::Answer::withReport(full.left(9)) << true << full.left(9) + QByteArray(248, '\0');
    // 300 bytes answered, of which only the first 257 come back; they equal full because both use
    // seed 29.
    QTest::newRow("long answer is cut to the report")
        << UhidDevice::Answer::withReport(countingReport(300, 29)) << true << full;
    // The call must return false and leave the buffer as it was, which is why it starts as
    // "untouched".
    QTest::newRow("device reports an error") << UhidDevice::Answer::withError(32 /* EPIPE */) << false
                                             << QByteArray("untouched");
}

void TestHidrawKernel::inputReportIsWhatTheDeviceAnswered()
{
    QFETCH(UhidDevice::Answer, answer);
    QFETCH(bool, ok);
    QFETCH(QByteArray, expected);

    UhidDevice device(kvtest::amplifierApplicationInterface());
    // The answer is captured by value, so every get-report request receives the row's answer,
    // whatever the report number and type.
    device.onGetReport = [answer](quint8, UhidDevice::ReportType) { return answer; };
    QString node;
    PLUG(device, node);
    std::unique_ptr<HidConnection> c = HidrawBackend().open(node, QIODevice::ReadWrite);
    QVERIFY(c);

    QByteArray report("untouched");
    // Asks for 257 bytes; the device must see a single get-report request for input report 0.
    QCOMPARE(c->getInputReport(&report, 257), ok);
    QCOMPARE(report, expected);
    const QList<UhidDevice::Event> events = device.events();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().kind, UhidDevice::Event::GetReport);
    QCOMPARE(events.first().reportType, UhidDevice::ReportType::Input);
    QCOMPARE(events.first().reportNumber, quint8(0));
}

void TestHidrawKernel::featureReportArrives_data()
{
    QTest::addColumn<quint16>("deviceError");
    QTest::addColumn<bool>("ok");

    QTest::newRow("accepted") << quint16(0) << true;
    QTest::newRow("refused") << quint16(32 /* EPIPE */) << false;
}

void TestHidrawKernel::featureReportArrives()
{
    QFETCH(quint16, deviceError);
    QFETCH(bool, ok);

    UhidDevice device(kvtest::amplifierApplicationInterface());
    // Returns the row's code for every set-report request; 0 accepts it.
    device.onSetReport = [deviceError](quint8, UhidDevice::ReportType, const QByteArray &) { return deviceError; };
    QString node;
    PLUG(device, node);
    std::unique_ptr<HidConnection> c = HidrawBackend().open(node, QIODevice::ReadWrite);
    QVERIFY(c);

    // The report that restarts the amplifier as its boot loader.
    const QByteArray report = QByteArray::fromHex("0055");
    // The result must follow the device's answer, and the device must receive the bytes unchanged
    // as a feature report.
    QCOMPARE(c->setFeatureReport(report), ok);
    const QList<UhidDevice::Event> events = device.events();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().kind, UhidDevice::Event::SetReport);
    QCOMPARE(events.first().reportType, UhidDevice::ReportType::Feature);
    QCOMPARE(events.first().data, report);
}

void TestHidrawKernel::unplugDuringInputReportEndsTheCallAtOnce()
{
    UhidDevice device(kvtest::amplifierApplicationInterface());
    // hold leaves the request unanswered, so the read blocks inside the kernel until something
    // else ends it.
    device.onGetReport = [](quint8, UhidDevice::ReportType) { return UhidDevice::Answer::hold(); };
    QString node;
    PLUG(device, node);
    HidrawBackend backend;
    // Shared so that the detached thread keeps the connection alive even if its read never returns
    // and the test moves on.
    std::shared_ptr<HidConnection> c = backend.open(node, QIODevice::ReadWrite);
    QVERIFY(c);

    // The report starts as "untouched" so the test can see whether the failed read wrote into it.
    struct Read
    {
        bool ok = true;
        QByteArray report = "untouched";
    };
    // On its own thread because getInputReport blocks its caller until the device answers or goes.
    std::future<Read> read = runDetached([c] {
        Read r;
        r.ok = c->getInputReport(&r.report, 257);
        return r;
    });
    // The request is with the device, which keeps it unanswered.
    QVERIFY(device.waitForEvents(1, kSettleMs));
    // A zero timeout only checks that the read is still blocked.
    QVERIFY2(!isReady(read, 0), "the read ended before the unplug");

    // Started just before the unplug, so ms counts only how long the read takes to end after it.
    QElapsedTimer sinceUnplug;
    sinceUnplug.start();
    device.unplug();
    QVERIFY2(isReady(read, kSettleMs), "the read hangs after the unplug");
    const qint64 ms = sinceUnplug.elapsed();
    // A read ended only by the kernel's own time-out would exceed kPromptMs and fail here.
    QVERIFY2(ms < kPromptMs, qPrintable(QStringLiteral("the read took %1 ms after the unplug").arg(ms)));
    const Read r = read.get();
    QVERIFY(!r.ok);
    QCOMPARE(r.report, QByteArray("untouched"));

    // The connection outlives its device: every call fails at once.
    std::future<QList<bool>> later = runDetached([c] {
        QByteArray report;
        return QList<bool>{c->sendOutputReport(countingReport(257, 3)), c->getInputReport(&report, 257),
                           c->setFeatureReport(QByteArray::fromHex("0055"))};
    });
    QVERIFY2(isReady(later, kPromptMs), "a call on the unplugged device hangs");
    QCOMPARE(later.get(), (QList<bool>{false, false, false}));
    // The same backend no longer lists the node and refuses to open it.
    QVERIFY(listedAt(backend.interfaces(), node).isEmpty());
    QVERIFY(!backend.open(node, QIODevice::ReadWrite));
}

// One backend is asked after the unplug and again after the replug, so its listing must follow
// each change.
void TestHidrawKernel::pluggedAgainIsFoundAgain()
{
    UhidDevice device(kvtest::amplifierApplicationInterface());
    QString node;
    PLUG(device, node);
    HidrawBackend backend;
    device.unplug();
    QVERIFY(listedAt(backend.interfaces(), node).isEmpty());

    // The same device is plugged in again and node is overwritten with whatever node the kernel
    // makes now.
    PLUG(device, node);
    const QList<HidInterfaceInfo> at = listedAt(backend.interfaces(), node);
    QCOMPARE(at.size(), 1);
    QCOMPARE(at.first().vendorId, quint16(0x8888));
    QCOMPARE(at.first().productId, quint16(0x1234));
    std::unique_ptr<HidConnection> c = backend.open(node, QIODevice::ReadWrite);
    QVERIFY(c);
    const QByteArray report = countingReport(257, 5);
    QVERIFY(c->sendOutputReport(report));
    QVERIFY(device.waitForEvents(1, kSettleMs));
    // The new connection reaches the replugged device: its first recorded event carries the
    // report.
    QCOMPARE(device.events().first().data, report);
}

// A main without widgets: nothing here draws.
QTEST_GUILESS_MAIN(TestHidrawKernel)
#include "tst_hidrawkernel.moc"
