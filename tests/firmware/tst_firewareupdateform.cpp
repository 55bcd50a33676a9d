/*
 * Tests the firmware update dialog against an amplifier and a boot loader simulated in process,
 * driving it only through its buttons, path field and device signals. Rig wires the parts
 * together: a simulated HID backend with the amplifier and boot loader attached at two paths, a
 * device monitor whose arrival and removal notices reach the dialog queued, and a device model
 * whose results the dialog receives. A test clicks Update, then checks the dialog's state, status
 * text and progress bar, the feature reports the backend recorded, the requests the device model
 * got, and what the boot loader received. The path checked is: read the file, ask a connected
 * amplifier to disconnect, send the switch, wait for or look for the boot loader, then send the
 * blocks. init() shortens every wait before each test, so tests that need longer waits raise them
 * after it.
 */
#include "devicetestsupport.h"
#include "devicemonitor.h"
#include "firewareupdateform.h"
#include "firmwaretransfer.h"
#include "kvresources.h"
#include "pipewatchdog.h"
#include "transfertestsupport.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

using simamp::SimAmplifier;
using simamp::SimBootLoader;
using simamp::SimHidBackend;

namespace {

// The amplifier's application interface is attached here; arrivals() checks that an arrival at
// this path starts no transfer.
const QString kAppPath = QStringLiteral("/dev/simhid0");
// The boot loader is attached here, and only an arrival at this path starts a transfer while the
// dialog waits.
const QString kLoaderPath = QStringLiteral("/dev/simhid9");
// The switch feature report: updateWhileDisconnected expects exactly this one report, to kAppPath,
// after a click, and switchesSent() counts reports equal to it.
const QByteArray kSwitch = QByteArray::fromHex("0055");

// The dialog with a file chooser the test controls.
class Form : public FirewareUpdateForm
{
public:
    // askForFile() returns this; an empty string stands for a cancelled chooser, which
    // fileChoice() shows leaves the path field unchanged.
    QString nextChoice;

protected:
    // Overridden so fileChoice() can pick a file without a real file dialog.
    QString askForFile() override { return nextChoice; }
};

// The amplifier (its application interface) and its boot loader in process,
// the device model on a recording line, and the dialog wired as the window
// wires it: device results and device changes forwarded.
struct Rig
{
    // Records the feature reports sent and the handles left open, both read by the tests.
    SimHidBackend backend;
    SimAmplifier amplifier;
    SimBootLoader loader;
    kvplatform::DeviceMonitor monitor{nullptr, false};
    // Records the requests the dialog makes in rule, and reply() feeds a result back to the
    // dialog.
    TestableKV260 device;
    Form form;
    // Holds the update file and the pipe and sparse files some tests make; all go when the rig
    // does.
    QTemporaryDir dir;
    // The valid firmware every test starts with; the boot loader is told to expect exactly this
    // file.
    fwtest::Firmware firmware = fwtest::firmware(3 * 4096 + 100, 100);

    // With switchWorks false the amplifier stays after the switch, so the test itself brings the
    // boot loader or lets it never come.
    explicit Rig(bool switchWorks = true)
    {
        backend.attach(&amplifier, SimHidBackend::amplifierInterface(kAppPath));
        backend.attach(&loader, SimHidBackend::bootLoaderInterface(kLoaderPath));
        backend.setMonitor(&monitor);
        // With this, the switch report takes the amplifier away (updateWhileDisconnected checks it
        // is unplugged) and lets the boot loader take over.
        if (switchWorks)
            backend.installBootLoaderSwitch(&amplifier, &loader);
        // The loader compares what it receives with this file's lengths, flag and blocks;
        // mismatches() lists any difference.
        loader.expect(expectedOn(firmware));
        form.setDevice(&device);
        // The rig deletes each result once the dialog has handled it, so the dialog must not keep
        // the pointer after mDealResult returns.
        QObject::connect(&device, &MZVirtualDevice::mDealResult, &form, [this](MZExeResult *r) {
            form.mDealResult(r);
            delete r;
        });
        // Queued, as udev's notices come through the event loop.
        QObject::connect(&monitor, &kvplatform::DeviceMonitor::interfaceArrived, &form,
                         &FirewareUpdateForm::deviceArrived, Qt::QueuedConnection);
        QObject::connect(&monitor, &kvplatform::DeviceMonitor::interfaceRemoved, &form,
                         &FirewareUpdateForm::deviceRemoved, Qt::QueuedConnection);
        // Every test starts with the valid firmware in the path field; tests that need another
        // file replace it.
        setFile(firmware.bytes());
    }

    // Writes to the same name each time, truncating, so a later call replaces the earlier file
    // rather than appending to it.
    void setFile(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("update.zpw"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        setPath(path);
    }
    // The dialog reads the file path from this field when Update is clicked.
    void setPath(const QString &path) { form.findChild<QLineEdit *>(QStringLiteral("main_edit_path"))->setText(path); }
    QPushButton *button(const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }
    // The tests check state right after this returns, so whatever Update does without the event
    // loop is done by then.
    void clickUpdate() { QTest::mouseClick(button("main_btn_ok"), Qt::LeftButton); }
    int progress() { return form.findChild<QProgressBar *>(QStringLiteral("main_prog_prog"))->value(); }
    // Counts reports to any path whose bytes equal kSwitch; one switched update gives 1, an update
    // that found the boot loader already there adds 0.
    int switchesSent() const
    {
        int n = 0;
        for (const auto &f : backend.featureReports())
            n += f.second == kSwitch ? 1 : 0;
        return n;
    }
    // Through waitFor: true once the dialog is Idle within ms, false if it is not.
    bool waitIdle(int ms = 10000)
    {
        return waitFor([this] { return form.state() == FirewareUpdateForm::Idle; }, ms);
    }
    // The boot loader comes when nobody waits for it: nothing is sent to it.
    bool lateBootLoaderIsIgnored()
    {
        // The loader is plugged and its notice sent by hand. The 50 ms lets the queued notice
        // reach the dialog, and zero writes means no transfer began.
        loader.plug();
        emit monitor.interfaceArrived(0x8888, 0x1234, kLoaderPath);
        QTest::qWait(50);
        return loader.writes() == 0;
    }
    // The amplifier answers the disconnect the dialog asked for.
    void answerDisconnect(quint16 status = 0)
    {
        // Answers the request the dialog sent, described as "W0.3:aa" in
        // updateWhileConnectedDisconnectsFirst; status 0 is success, and ReplyStatus_Timeout is
        // passed for a failed disconnect.
        device.reply(0, 3, int(ConnectionCode_Disconnect), RequestMode_Write, status, QByteArray());
    }
};

} // namespace

class TestFirewareUpdateForm : public QObject
{
    Q_OBJECT
private slots:
    // Standard paths in test mode keep the run away from the user's own locations; the resources
    // hold the translation file that later tests load.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        kvInitResources();
    }
    // Runs before each test, so a wait one test lengthens never carries over to the next.
    void init() { shortenFirmwareIntervals(); }
    void updateWhileDisconnected();
    void updateWhileConnectedDisconnectsFirst();
    void disconnectTimeOutEndsTheWaiting();
    void invalidFilesSwitchNothing_data();
    void invalidFilesSwitchNothing();
    void unreadablePathsSwitchNothing_data();
    void unreadablePathsSwitchNothing();
    void arrivals_data();
    void arrivals();
    void bootLoaderNeverAppears_data();
    void bootLoaderNeverAppears();
    void missedNoticeIsMadeUpByLooking_data();
    void missedNoticeIsMadeUpByLooking();
    void bootLoaderAlreadyPresent();
    void onlyTheAmplifierIsSwitched_data();
    void onlyTheAmplifierIsSwitched();
    void failuresAreShown_data();
    void failuresAreShown();
    void refusedBlocksThenUpdateAgain_data();
    void refusedBlocksThenUpdateAgain();
    void statusFollowsTheLanguage_data();
    void statusFollowsTheLanguage();
    void cancelIsRefusedWhileBlocksAreWritten();
    void cancelWhileArmedDisarms();
    void fileChoice();
    void look();
};

// The amplifier is not connected, so no disconnect is asked: Update switches at once and the boot
// loader, brought by the switch, takes the whole file.
void TestFirewareUpdateForm::updateWhileDisconnected()
{
    Rig rig;
    QSignalSpy active(&rig.form, &FirewareUpdateForm::updateActiveChanged);
    rig.clickUpdate();
    // Exactly one report, the switch, and only to the application interface.
    QCOMPARE(rig.backend.featureReports(), (QList<QPair<QString, QByteArray>>{{kAppPath, kSwitch}}));
    QVERIFY(!rig.amplifier.isPlugged());
    QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForBootLoader);
    QVERIFY(rig.device.rule.requests.empty());

    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.loader.mismatches(), QStringList());
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.receivedCode(), rig.firmware.expectedCode());
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(rig.progress(), 100);
    // updateActiveChanged fires once on start (true) and once on the end (false), never in
    // between.
    QCOMPARE(active.size(), 2);
    QCOMPARE(active.at(0).at(0).toBool(), true);
    QCOMPARE(active.at(1).at(0).toBool(), false);
    QVERIFY(rig.button("main_btn_ok")->isEnabled());
    // Every device handle opened for the transfer is closed again by the time the dialog is Idle.
    QCOMPARE(rig.backend.openHandles(), 0);

    // A file refused next leaves no full bar beside its reason.
    rig.setFile(QByteArray("ZPW"));
    // Three bytes are refused as too short before anything is sent, and the progress bar goes back
    // from 100 to 0.
    rig.clickUpdate();
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件未更新：固件文件太短。"));
    QCOMPARE(rig.progress(), 0);
}

// A connected amplifier is first asked to disconnect; the switch goes only when that disconnect is
// answered.
void TestFirewareUpdateForm::updateWhileConnectedDisconnectsFirst()
{
    Rig rig;
    rig.device.setLinkState(LinkState_Connected);
    rig.clickUpdate();
    QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForDisconnect);
    QCOMPARE(rig.device.rule.describe(), QStringList{QStringLiteral("W0.3:aa")});
    QCOMPARE(rig.switchesSent(), 0);

    // A result about something else, or a second Update, changes nothing.
    rig.device.reply(0, 4, 1, RequestMode_Read, 0, QByteArray());
    rig.clickUpdate();
    QCOMPARE(rig.switchesSent(), 0);
    QCOMPARE(rig.device.rule.requests.size(), size_t(1));

    // The switch is sent while the reply is handled, so the count is 1 at once, without waiting.
    rig.answerDisconnect();
    QCOMPARE(rig.switchesSent(), 1);
    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
}

// A disconnect that times out ends the update with a reason about the disconnect, and no switch is
// sent.
void TestFirewareUpdateForm::disconnectTimeOutEndsTheWaiting()
{
    Rig rig;
    rig.device.setLinkState(LinkState_Connected);
    rig.clickUpdate();
    rig.answerDisconnect(ReplyStatus_Timeout);
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(rig.form.statusText().contains(QStringLiteral("断开")));

    // A later disconnect, asked for by somebody else, switches nothing.
    rig.device.setLinkState(LinkState_Connected);
    // The dialog is Idle now, so this disconnect and its answer are not the dialog's own and must
    // not trigger a switch.
    rig.device.mSlotDisConnect();
    rig.answerDisconnect();
    QTest::qWait(20);
    QCOMPARE(rig.switchesSent(), 0);
    QVERIFY(rig.amplifier.isPlugged());
}

// The connected column follows the parity of the row name's length, so some malformed files are
// tried with the amplifier connected and some without; a four-letter name, for example, gives
// connected.
void TestFirewareUpdateForm::invalidFilesSwitchNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("connected");
    for (const auto &row : fwtest::malformedFiles())
        QTest::newRow(row.first) << row.second << (QByteArray(row.first).size() % 2 == 0);
}

// Also: the file is read before anything else, so a connected amplifier is
// not even disconnected for a file that can't be sent.
void TestFirewareUpdateForm::invalidFilesSwitchNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, connected);
    Rig rig;
    rig.loader.plug(); // a boot loader that is there would take it at once
    if (connected)
        rig.device.setLinkState(LinkState_Connected);
    rig.setFile(file);
    rig.clickUpdate();
    QTest::qWait(20);
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(rig.backend.featureReports().isEmpty());
    QCOMPARE(rig.loader.writes(), 0);
    QVERIFY(rig.device.rule.requests.empty());
    QVERIFY(rig.form.statusText().startsWith(QStringLiteral("固件未更新：")));
}

// Each row gives a path that can't be read to its end or is too large, and the exact status the
// dialog must show.
void TestFirewareUpdateForm::unreadablePathsSwitchNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    const QString notRegular =
        QStringLiteral("固件未更新：这不是普通文件，而是设备、管道或套接字。");
    QTest::newRow("named pipe") << "pipe" << notRegular;
    // The path is used as given: a device that never ends.
    QTest::newRow("device that never ends") << "/dev/zero" << notRegular;
    // The sparse file is 0x80000001 = 2147483649 bytes, the number the status must quote beside
    // the maximum of 16777216.
    QTest::newRow("2 GiB and 1 byte")
        << "huge" << QStringLiteral("固件未更新：固件文件太大（2147483649 字节，最大 16777216 字节）。");
}

// Refused at once, with the true reason: the window never waits on the path
// (a named pipe would keep an open for ever) nor reads what it can't send.
void TestFirewareUpdateForm::unreadablePathsSwitchNothing()
{
    QFETCH(QString, kind);
    Rig rig;
    rig.loader.plug(); // a boot loader that is there would take it at once
    rig.device.setLinkState(LinkState_Connected);
    QString path = kind;
    if (kind == QLatin1String("pipe")) {
        path = rig.dir.filePath(QStringLiteral("pipe.fw"));
        // A named pipe with no writer, which would block a plain open for reading.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("huge")) {
        path = rig.dir.filePath(QStringLiteral("huge.fw"));
        // Sparse, so the 2 GiB file takes almost no disk space.
        QVERIFY(fwtest::sparseFile(path, 0x80000001LL));
    }
    rig.setPath(path);

    // Watches the path for up to 10000 ms while Update runs and is released once the click
    // returns; fired() means the click had blocked on the path.
    fwtest::PipeWatchdog watchdog(path, 10000);
    rig.clickUpdate();
    watchdog.release();
    QVERIFY2(!watchdog.fired(), "the window waited on the path");
    QTEST(rig.form.statusText(), "status");
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(rig.device.rule.requests.empty());
    QVERIFY(rig.backend.featureReports().isEmpty());
    QCOMPARE(rig.loader.writes(), 0);
}

// Only the boot loader's path, while the dialog waits for it, starts a transfer; the other rows
// must start none.
void TestFirewareUpdateForm::arrivals_data()
{
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<int>("transfers");

    QTest::newRow("boot loader while armed") << true << kLoaderPath << 1;
    QTest::newRow("boot loader while not armed") << false << kLoaderPath << 0;
    QTest::newRow("another device while armed") << true << QStringLiteral("/dev/simhid5") << 0;
    QTest::newRow("the amplifier again while armed") << true << kAppPath << 0;
}

void TestFirewareUpdateForm::arrivals()
{
    QFETCH(bool, armed);
    QFETCH(QString, arriving);
    QFETCH(int, transfers);

    Rig rig(false); // the amplifier ignores the switch: the test brings the devices
    // A foreign interface at /dev/simhid5 with a different vendor and usage page, so an arrival
    // there is not the boot loader.
    kvplatform::HidInterfaceInfo other = SimHidBackend::amplifierInterface(QStringLiteral("/dev/simhid5"));
    other.vendorId = 0x046D;
    other.usagePage = 0x0001;
    rig.backend.addForeignInterface(other);
    // A long wait keeps the armed rows from giving up before the arrival is checked.
    kvplatform::intervals().bootLoaderWait = 10000;
    if (armed) {
        rig.clickUpdate();
        QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForBootLoader);
    }
    rig.loader.plug();
    // The ids are the same in every row, so the path alone decides whether a transfer starts.
    emit rig.monitor.interfaceArrived(0x8888, 0x1234, arriving);
    QTest::qWait(20);
    if (transfers)
        QVERIFY(rig.waitIdle());
    // Each transfer leaves one "cxxx" tag in the loader, so the count equals the number of
    // transfers.
    QCOMPARE(rig.loader.tags().count(QStringLiteral("cxxx")), transfers);
    // Armed without a transfer means the dialog is still waiting; every other row ends Idle.
    QCOMPARE(rig.form.state(), armed && !transfers ? FirewareUpdateForm::WaitingForBootLoader
                                                   : FirewareUpdateForm::Idle);
    if (transfers) {
        // A second arrival of the boot loader starts nothing more.
        emit rig.monitor.interfaceArrived(0x8888, 0x1234, kLoaderPath);
        QTest::qWait(50);
        QCOMPARE(rig.loader.tags().count(QStringLiteral("cxxx")), 1);
        // Still the 84 writes of the single transfer, so the second arrival wrote nothing.
        QCOMPARE(rig.loader.writes(), 1 + 65 + 17 + 1);
    }
}

// A taken switch with no boot loader ends on the wait running out; a refused switch gets its own
// reason.
void TestFirewareUpdateForm::bootLoaderNeverAppears_data()
{
    QTest::addColumn<bool>("switchTaken");
    QTest::addColumn<QString>("status");
    QTest::newRow("switch taken") << true << QStringLiteral("功放的升级接口在 1 秒内没有出现，固件未更新。");
    QTest::newRow("switch refused") << false << QStringLiteral("功放没有进入升级模式，固件未更新。");
}

void TestFirewareUpdateForm::bootLoaderNeverAppears()
{
    QFETCH(bool, switchTaken);
    Rig rig(false);
    // The handler's return value decides whether the amplifier takes the switch.
    rig.amplifier.setFeatureHandler([switchTaken](const QByteArray &) { return switchTaken; });
    rig.clickUpdate();
    QCOMPARE(rig.switchesSent(), 1);
    QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForBootLoader);
    // The wait was shortened to 300 ms, so 5000 ms is ample for giving up.
    QVERIFY(rig.waitIdle(5000));
    QTEST(rig.form.statusText(), "status");
    // Too late: it starts nothing now.
    QVERIFY(rig.lateBootLoaderIsIgnored());
}

// Row one: the loader appears 100 ms after the switch and a 20 ms look finds it long before the 60
// s wait ends. Row two: it appears at once, but the 60 s look interval never comes round, so the
// look made when the 300 ms wait gives up must find it.
void TestFirewareUpdateForm::missedNoticeIsMadeUpByLooking_data()
{
    QTest::addColumn<int>("appearsAfter");
    QTest::addColumn<int>("poll");
    QTest::addColumn<int>("wait");
    QTest::newRow("found while waiting") << 100 << 20 << 60000;
    QTest::newRow("found before giving up") << 0 << 60000 << 300;
}

// The boot loader comes without a notice (no udev daemon, say): the list of
// interfaces, looked at while waiting and before giving up, finds it.
void TestFirewareUpdateForm::missedNoticeIsMadeUpByLooking()
{
    QFETCH(int, appearsAfter);
    QFETCH(int, poll);
    QFETCH(int, wait);
    // Set after init() and before the rig; Rig's constructor leaves intervals alone.
    kvplatform::intervals().bootLoaderPoll = poll;
    kvplatform::intervals().bootLoaderWait = wait;
    Rig rig(false);
    // Captures the rig by reference; it outlives waitIdle, during which the timer fires.
    rig.amplifier.setFeatureHandler([&rig, appearsAfter](const QByteArray &) {
        rig.amplifier.unplug(); // silently, as the monitor would miss it
        QTimer::singleShot(appearsAfter, [&rig] { rig.loader.plug(); });
        return true;
    });
    rig.clickUpdate();
    QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForBootLoader);
    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(rig.loader.receivedCode(), rig.firmware.expectedCode());
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
}

// With the amplifier gone and the boot loader present, Update goes straight to Transferring and
// sends no switch.
void TestFirewareUpdateForm::bootLoaderAlreadyPresent()
{
    Rig rig;
    rig.backend.unplug(&rig.amplifier);
    rig.loader.plug();
    rig.clickUpdate();
    QCOMPARE(rig.switchesSent(), 0);
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Transferring);
    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
}

// Each decoy differs from the amplifier in one way: vendor, product, swapped ids, or usage.
void TestFirewareUpdateForm::onlyTheAmplifierIsSwitched_data()
{
    QTest::addColumn<quint16>("vendorId");
    QTest::addColumn<quint16>("productId");
    QTest::addColumn<quint16>("usage");
    QTest::newRow("other vendor") << quint16(0x8889) << quint16(0x1234) << quint16(1);
    QTest::newRow("other product") << quint16(0x8888) << quint16(0x1235) << quint16(1);
    QTest::newRow("ids swapped") << quint16(0x1234) << quint16(0x8888) << quint16(1);
    QTest::newRow("the amplifier's other usage") << quint16(0x8888) << quint16(0x1234) << quint16(2);
}

void TestFirewareUpdateForm::onlyTheAmplifierIsSwitched()
{
    QFETCH(quint16, vendorId);
    QFETCH(quint16, productId);
    QFETCH(quint16, usage);
    Rig rig;
    // The look-alike is listed first, and there without the amplifier.
    SimHidBackend backend;
    kvplatform::HidInterfaceInfo decoy = SimHidBackend::amplifierInterface(QStringLiteral("/dev/simhid3"));
    decoy.vendorId = vendorId;
    decoy.productId = productId;
    decoy.usage = usage;
    backend.addForeignInterface(decoy);
    rig.clickUpdate();
    QVERIFY(backend.featureReports().isEmpty());
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(rig.form.statusText().contains(QStringLiteral("没有找到功放")));

    // An amplifier that can't be opened is told apart from none.
    backend.addForeignInterface(SimHidBackend::amplifierInterface(QStringLiteral("/dev/simhid4")), false);
    rig.clickUpdate();
    QVERIFY(backend.featureReports().isEmpty());
    QCOMPARE(rig.form.statusText(), QStringLiteral("无法打开功放，固件未更新。"));

    // With the amplifier beside them, the amplifier alone is switched.
    backend.attach(&rig.amplifier, SimHidBackend::amplifierInterface(kAppPath));
    rig.clickUpdate();
    QCOMPARE(backend.featureReports(), (QList<QPair<QString, QByteArray>>{{kAppPath, kSwitch}}));
}

// Each row scripts one failure at a stage and block, and the status that names it; block numbers
// in the status come from the row.
void TestFirewareUpdateForm::failuresAreShown_data()
{
    QTest::addColumn<SimBootLoader::Stage>("stage");
    QTest::addColumn<int>("block");
    QTest::addColumn<SimBootLoader::Reaction>("reaction");
    QTest::addColumn<QString>("status");

    using S = SimBootLoader::Stage;
    using R = SimBootLoader::Reaction;
    QTest::newRow("header refused") << S::Header << 0 << R::Refuse << QStringLiteral("功放拒绝了固件更新，固件未更新。");
    QTest::newRow("header unanswered")
        << S::Header << 0 << R::Silence << QStringLiteral("功放的升级接口没有响应，固件未更新。");
    QTest::newRow("constant block 1 unanswered")
        << S::ConstantBlock << 1 << R::Silence
        << QStringLiteral("发送常量数据的第 1 块时通信失败，固件更新失败。");
    QTest::newRow("boot loader unplugged at code block 3")
        << S::CodeBlock << 3 << R::Unplug << QStringLiteral("发送程序代码的第 3 块时通信失败，固件更新失败。");
}

// Whatever fails, the dialog ends Idle with both buttons enabled again.
void TestFirewareUpdateForm::failuresAreShown()
{
    QFETCH(SimBootLoader::Stage, stage);
    QFETCH(int, block);
    QFETCH(SimBootLoader::Reaction, reaction);
    Rig rig;
    rig.loader.script(stage, block, reaction);
    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    QTEST(rig.form.statusText(), "status");
    QVERIFY(rig.loader.result() != "ok");
    QVERIFY(rig.button("main_btn_ok")->isEnabled());
    QVERIFY(rig.button("main_btn_cancel")->isEnabled());
}

// Refused blocks are counted: a single refusal names its block, several give the count and the
// first one.
void TestFirewareUpdateForm::refusedBlocksThenUpdateAgain_data()
{
    QTest::addColumn<QList<int>>("codeRefused");
    QTest::addColumn<QList<int>>("constantsRefused");
    QTest::addColumn<QString>("status");
    QTest::newRow("code block 2")
        << QList<int>{2} << QList<int>() << QStringLiteral("功放拒绝了程序代码的第 2 块，固件更新失败。");
    QTest::newRow("constant block 1")
        << QList<int>() << QList<int>{1} << QStringLiteral("功放拒绝了常量数据的第 1 块，固件更新失败。");
    QTest::newRow("code blocks 2 and 4, constant block 1")
        << QList<int>{2, 4} << QList<int>{1}
        << QStringLiteral("功放拒绝了 3 块，第一块是程序代码的第 2 块，固件更新失败。");
}

// The boot loader has every block and the result "er", so it waits for a
// new header: Update again sends the file to it, and this time it is taken.
void TestFirewareUpdateForm::refusedBlocksThenUpdateAgain()
{
    QFETCH(QList<int>, codeRefused);
    QFETCH(QList<int>, constantsRefused);
    Rig rig;
    for (int b : codeRefused)
        rig.loader.script(SimBootLoader::Stage::CodeBlock, b, SimBootLoader::Reaction::Refuse);
    for (int b : constantsRefused)
        rig.loader.script(SimBootLoader::Stage::ConstantBlock, b, SimBootLoader::Reaction::Refuse);
    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    QTEST(rig.form.statusText(), "status");
    // Refusals don't stop the transfer: every block still arrives, and the result is "er".
    QCOMPARE(rig.loader.result(), QByteArray("er"));
    QCOMPARE(rig.loader.receivedCode(), rig.firmware.expectedCode());
    QCOMPARE(rig.loader.receivedConstants(), rig.firmware.expectedConstants());

    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    // Still one switch: the second update found the boot loader already there.
    QCOMPARE(rig.switchesSent(), 1); // the boot loader was still there
    // Both transfers together leave eight tags, so the second adds no extra steps.
    QCOMPARE(rig.loader.tags().size(), 8);
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.receivedCode(), rig.firmware.expectedCode());
    QCOMPARE(rig.loader.receivedConstants(), rig.firmware.expectedConstants());
    QCOMPARE(rig.loader.mismatches(), QStringList());
}

// Each row gives one failure and its status in both languages, numbers included.
void TestFirewareUpdateForm::statusFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");
    QTest::newRow("incomplete file")
        << "incomplete" << QStringLiteral("固件未更新：固件文件不完整：第 2 个包超出文件末尾。")
        << "The firmware was not updated: The firmware file is incomplete: package 2 runs past the end of the file.";
    QTest::newRow("file too large")
        << "huge" << QStringLiteral("固件未更新：固件文件太大（2147483649 字节，最大 16777216 字节）。")
        << "The firmware was not updated: The firmware file is too large (2147483649 bytes; at most 16777216).";
    QTest::newRow("refused blocks")
        << "refused" << QStringLiteral("功放拒绝了 2 块，第一块是程序代码的第 2 块，固件更新失败。")
        << "The amplifier refused 2 blocks, the first being block 2 of the program code. The firmware update "
           "failed.";
    QTest::newRow("no boot loader")
        << "missing" << QStringLiteral("功放的升级接口在 1 秒内没有出现，固件未更新。")
        << "The amplifier's update interface did not appear within 1 seconds. The firmware was not updated.";
}

// Shown in Chinese, the status is all English after a switch, and all
// Chinese again after the switch back, reasons and their numbers included.
void TestFirewareUpdateForm::statusFollowsTheLanguage()
{
    QFETCH(QString, kind);
    // For "missing" the switch doesn't work, so the boot loader never appears.
    Rig rig(kind != QLatin1String("missing"));
    if (kind == QLatin1String("incomplete")) {
        const QByteArray file = rig.firmware.bytes();
        // One byte short, so the second package runs past the end of the file.
        rig.setFile(file.left(file.size() - 1));
    } else if (kind == QLatin1String("huge")) {
        const QString path = rig.dir.filePath(QStringLiteral("huge.fw"));
        QVERIFY(fwtest::sparseFile(path, 0x80000001LL));
        rig.setPath(path);
    } else if (kind == QLatin1String("refused")) {
        // Two refused code blocks, 2 and 3, give "2 blocks, the first block 2".
        rig.loader.script(SimBootLoader::Stage::CodeBlock, 2, SimBootLoader::Reaction::Refuse);
        rig.loader.script(SimBootLoader::Stage::CodeBlock, 3, SimBootLoader::Reaction::Refuse);
    }
    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    QTEST(rig.form.statusText(), "chinese");

    QTranslator english;
    // The English column expects the text this translator, loaded from cn.qm, gives.
    QVERIFY(english.load(QStringLiteral(":/Res_KV510/Globalization/cn.qm")));
    QCoreApplication::installTranslator(&english);
    // Retranslating rebuilds the status from its stored reason in the new language; it is read
    // before the translator is removed, after which a second retranslation restores the Chinese.
    rig.form.mRetranslateUi();
    const QString shown = rig.form.statusText();
    QCoreApplication::removeTranslator(&english);
    QTEST(shown, "english");

    rig.form.mRetranslateUi();
    QTEST(rig.form.statusText(), "chinese");
}

// The window stays responsive while the boot loader takes its time, and
// neither Cancel nor closing ends the update.
void TestFirewareUpdateForm::cancelIsRefusedWhileBlocksAreWritten()
{
    // Raised so answers 150 late don't count as missing.
    kvplatform::intervals().firmwareReply = 5000;
    Rig rig;
    for (int b = 1; b <= 4; ++b)
        rig.loader.script(SimBootLoader::Stage::CodeBlock, b, SimBootLoader::Reaction::Late, 150);
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    int ticks = 0;
    // Ticks every 5 ms only while the event loop runs; more than 10 ticks shows the loop was not
    // blocked by the transfer.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);

    rig.clickUpdate();
    QVERIFY(waitFor([&] { return rig.form.state() == FirewareUpdateForm::Transferring; }));
    QVERIFY(!rig.button("main_btn_cancel")->isEnabled());
    QVERIFY(!rig.button("title_btn_close")->isEnabled());
    QVERIFY(!rig.button("main_btn_ok")->isEnabled());
    // Both close() and reject() are tried mid-transfer; the dialog stays shown and keeps
    // transferring.
    rig.form.close();
    rig.form.reject();
    QVERIFY(rig.form.isVisible());
    // A third of the bar reached while still Transferring, so progress moves during the transfer
    // and not only at its end.
    QVERIFY(waitFor([&] { return rig.progress() >= 33; }));
    QVERIFY(rig.form.state() == FirewareUpdateForm::Transferring);

    QVERIFY(rig.waitIdle());
    QVERIFY2(ticks > 10, "the event loop ran during the transfer");
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QVERIFY(rig.button("main_btn_cancel")->isEnabled());
    QVERIFY(rig.form.isVisible());
}

// Cancel while waiting for the boot loader ends the wait, hides the dialog, and leaves a late boot
// loader untouched.
void TestFirewareUpdateForm::cancelWhileArmedDisarms()
{
    Rig rig(false);
    kvplatform::intervals().bootLoaderWait = 10000;
    rig.form.show();
    rig.clickUpdate();
    QCOMPARE(rig.form.state(), FirewareUpdateForm::WaitingForBootLoader);
    QVERIFY(rig.button("main_btn_cancel")->isEnabled());
    QTest::mouseClick(rig.button("main_btn_cancel"), Qt::LeftButton);
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(!rig.form.isVisible());
    QVERIFY(rig.lateBootLoaderIsIgnored());
}

// A cancelled choice keeps the old path; a chosen one replaces it as given, case kept.
void TestFirewareUpdateForm::fileChoice()
{
    Rig rig;
    QLineEdit *path = rig.form.findChild<QLineEdit *>(QStringLiteral("main_edit_path"));
    path->setText(QStringLiteral("/old/path.fw"));
    rig.form.nextChoice.clear();
    QTest::mouseClick(rig.button("main_btn_path"), Qt::LeftButton);
    QCOMPARE(path->text(), QStringLiteral("/old/path.fw"));
    rig.form.nextChoice = QStringLiteral("/new/PATH.ZPW");
    QTest::mouseClick(rig.button("main_btn_path"), Qt::LeftButton);
    QCOMPARE(path->text(), QStringLiteral("/new/PATH.ZPW"));

    // A path that is not there is told, and nothing happens.
    rig.clickUpdate();
    QCOMPARE(rig.form.state(), FirewareUpdateForm::Idle);
    QVERIFY(rig.form.statusText().startsWith(QStringLiteral("固件未更新：无法打开固件文件（")));
    QVERIFY(rig.backend.featureReports().isEmpty());
    // An empty path gets its own request to choose a file first.
    path->clear();
    rig.clickUpdate();
    QCOMPARE(rig.form.statusText(), QStringLiteral("请先选择固件文件。"));
}

// With KV_GRAB_DIR set, the dialog is saved as PNG there in both languages:
// idle, after a refused update, after a refused file and after an update.
void TestFirewareUpdateForm::look()
{
    // Skipped unless KV_GRAB_DIR names the directory for the images.
    const QString dir = qEnvironmentVariable("KV_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("set KV_GRAB_DIR to look at the dialog");
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/Res_KV510/Globalization/cn.qm")));
    // Saves the dialog in Chinese, then in English, then retranslates back so the next grab starts
    // in Chinese.
    const auto grabBoth = [&dir, &english](FirewareUpdateForm &form, const QString &name) {
        form.grab().save(dir + QStringLiteral("/firmware-%1-zh.png").arg(name));
        QCoreApplication::installTranslator(&english);
        form.mRetranslateUi();
        form.grab().save(dir + QStringLiteral("/firmware-%1-en.png").arg(name));
        QCoreApplication::removeTranslator(&english);
        form.mRetranslateUi();
    };
    Rig rig;
    rig.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.form));
    grabBoth(rig.form, QStringLiteral("idle"));
    // Code blocks 2 and 3 refused, so the first update fails and the second, unscripted,
    // completes.
    rig.loader.script(SimBootLoader::Stage::CodeBlock, 2, SimBootLoader::Reaction::Refuse);
    rig.loader.script(SimBootLoader::Stage::CodeBlock, 3, SimBootLoader::Reaction::Refuse);
    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    grabBoth(rig.form, QStringLiteral("refused"));
    rig.clickUpdate();
    QVERIFY(rig.waitIdle());
    grabBoth(rig.form, QStringLiteral("done"));
    const QString huge = rig.dir.filePath(QStringLiteral("huge.fw"));
    QVERIFY(fwtest::sparseFile(huge, 0x80000001LL));
    rig.setPath(huge);
    rig.clickUpdate();
    // No waitIdle: a file too large is refused during the click itself.
    grabBoth(rig.form, QStringLiteral("too-large"));
}

// Makes the application the widget tests need and runs the test class.
QTEST_MAIN(TestFirewareUpdateForm)
#include "tst_firewareupdateform.moc"
