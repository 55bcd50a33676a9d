// The window's side of the link: the list of amplifiers, the automatic
// connect, the connect buttons, the device's results with their notices, and
// hot-plug, against simulated amplifiers and a fake device list.

#include "connectiontestsupport.h"
#include "kvresources.h"
#include "monotonicclock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace conntest;
using simamp::Fault;

namespace {

// Records the order in which a device change reaches the firmware dialog's
// hook and the window's rescan.
class RecordingForm : public KV260Form
{
public:
    QStringList calls;

protected:
    void firmwareDeviceArrived(quint16 vendorId, quint16 productId, const QString &path) override
    {
        calls << QStringLiteral("firmware arrived %1:%2 %3").arg(vendorId, 0, 16).arg(productId, 0, 16).arg(path);
        KV260Form::firmwareDeviceArrived(vendorId, productId, path);
    }
    void firmwareDeviceRemoved(quint16 vendorId, quint16 productId, const QString &path) override
    {
        calls << QStringLiteral("firmware removed %1:%2 %3").arg(vendorId, 0, 16).arg(productId, 0, 16).arg(path);
        KV260Form::firmwareDeviceRemoved(vendorId, productId, path);
    }
    void hidInsert() override
    {
        calls << QStringLiteral("hidInsert");
        KV260Form::hidInsert();
    }
    void hidRemove() override
    {
        calls << QStringLiteral("hidRemove");
        KV260Form::hidRemove();
    }
};

// No more polls since `sinceMs` than one poll timer can make in that time.
// A busy machine delays polls (the read thread sends them after what is
// queued before them), so neither their gaps nor their span prove anything;
// a timer fires at most once per interval, plus one that was already due.
// A second timer would double the count.
bool onePollPerInterval(const QList<simamp::ReceivedFrame> &polls, qint64 sinceMs)
{
    const qint64 elapsed = kvplatform::MonotonicClock::nowMs() - sinceMs;
    return polls.size() <= elapsed / kvplatform::intervals().statusPoll + 2;
}

const QString kTimeOutText = QStringLiteral("连接超时!");
const QString kUnknownText = QStringLiteral("不能识别的设备！");

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init();
    void cleanup();

    void start_data();
    void start();
    void plugInConnectsByItself();
    void chosenAmplifierIsConnected();
    void unrelatedChangeKeepsTheLink_data();
    void unrelatedChangeKeepsTheLink();
    void unplugWhileConnectedThenPlugInAgain();
    void removalCancelsPendingConnect_data();
    void removalCancelsPendingConnect();
    void connectOnlyWhileDisconnected();
    void rescanWhileConnectingKeepsConnectOff();
    void connectThatFailsEndsIdle_data();
    void connectThatFailsEndsIdle();
    void twoTimeOutsLeaveOneNotice();
    void disconnectButton();
    void unrelatedDeviceDoesNotReconnect_data();
    void unrelatedDeviceDoesNotReconnect();
    void deviceChangesReachFirmwareFirst();
    void monitorThatCannotBeMadeIsReported();
    void linkControlsInTheirStates();
};

void TestConnection::init()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().hidReadPause = 1;
    kvplatform::intervals().autoConnectPause = 40;
    kvplatform::intervals().autoConnectDelay = 120;
    kvplatform::intervals().statusPoll = 150;
    kvplatform::intervals().keepAlive = 600000;
    // Long enough that a loaded machine never times out a live amplifier.
    kvplatform::intervals().responseTimeout = 2000;
}

void TestConnection::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w))
            w->close();
    kvplatform::resetIntervals();
}

void TestConnection::start_data()
{
    QTest::addColumn<int>("amplifiers");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("stateAtStart");
    QTest::addColumn<bool>("connects");

    QTest::newRow("none") << 0 << QStringList() << "no amplifier" << false;
    QTest::newRow("one") << 1 << QStringList{"USB1"} << "idle" << true;
    QTest::newRow("two") << 2 << QStringList{"USB1", "USB2"} << "idle" << true;
}

void TestConnection::start()
{
    QFETCH(int, amplifiers);
    QFETCH(QStringList, listed);
    QFETCH(QString, stateAtStart);
    QFETCH(bool, connects);

    Rig rig;
    for (int n = 1; n <= amplifiers; ++n)
        rig.amps[n - 1].plug();
    rig.start();

    QCOMPARE(rig.listed(), listed);
    QCOMPARE(rig.titleState(), stateAtStart);
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
    if (amplifiers > 0)
        QCOMPARE(rig.device()->hid()->selectedInterface().path, amplifierAt(1).path);

    if (!connects) {
        spin(2 * Rig::autoConnectTime());
        QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
        QCOMPARE(rig.titleState(), stateAtStart);
        return;
    }
    // The first amplifier, by itself, once.
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QCOMPARE(rig.connects(1), 1);
    QCOMPARE(rig.wire(2), QStringList());
}

// Plugged in after the start: the frames in order, then a status poll every
// poll interval; the records land in the model.
void TestConnection::plugInConnectsByItself()
{
    Rig rig;
    QByteArray ch2 = rig.amps[0].channelRecord(2);
    const float gain = -7.5f;
    ch2.replace(3, 4, floatBytes(gain));
    rig.amps[0].setChannelRecord(2, ch2);
    rig.amps[0].setIdentification("KV260 B305-C-QKV417 V1.07");
    rig.start();
    QCOMPARE(rig.titleState(), QStringLiteral("no amplifier"));

    rig.plug(1);
    QCOMPARE(rig.listed(), QStringList{"USB1"});
    QCOMPARE(rig.titleState(), QStringLiteral("idle"));
    QVERIFY(waitFor([&] { return rig.wire(1).count(QStringLiteral("R0.21:")) >= 3; }));

    const QStringList wire = rig.wireWithoutPolls(1);
    QVERIFY2(wire.mid(0, kConnectFrames.size()) == kConnectFrames, qPrintable(rig.wire(1).join(QLatin1Char(' '))));
    for (const QString &f : wire.mid(kConnectFrames.size()))
        QVERIFY2(f == QLatin1String("W0.3:66"), qPrintable(f));
    // The first frame is the connect: no poll can come before it.
    const QList<simamp::ReceivedFrame> polls = rig.amps[0].log(0, 21);
    QVERIFY2(onePollPerInterval(polls, rig.amps[0].log().first().timeMs), "one poll per interval");

    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QCOMPARE(rig.device()->attributeValue(AttributeID_KV260_FirmwareVersion).toString(),
             QStringLiteral("KV260 B305-C-QKV417 V1.07"));
    QCOMPARE(rig.device()->attributeValue(kvChannelAttributeId(2, AttributeID_KV260_ChannelGain)).toFloat(), gain);
    QVERIFY(rig.amps[0].isLinked());
}

// With two listed, the one chosen when the automatic connect fires is the
// one connected.
void TestConnection::chosenAmplifierIsConnected()
{
    Rig rig;
    rig.amps[0].plug();
    rig.amps[1].plug();
    rig.start();
    rig.list()->setCurrentIndex(1);
    QCOMPARE(rig.device()->hid()->selectedInterface().path, amplifierAt(2).path);

    QVERIFY(waitFor([&] { return rig.connectedAndPolled(2); }));
    QCOMPARE(rig.wire(1), QStringList());
    QCOMPARE(rig.list()->currentIndex(), 1);
}

// Any HID device that comes or goes makes a rescan; while connected it must
// leave the link, the chosen amplifier and the buttons alone, and connect
// nothing.
void TestConnection::unrelatedChangeKeepsTheLink_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("listedAfter");

    QTest::newRow("a mouse arrives") << "mouse arrives" << QStringList{"USB1", "USB2"};
    QTest::newRow("a mouse leaves") << "mouse leaves" << QStringList{"USB1", "USB2"};
    QTest::newRow("another amplifier arrives") << "amplifier 1 arrives" << QStringList{"USB1", "USB2"};
    QTest::newRow("the other amplifier leaves") << "amplifier 1 leaves" << QStringList{"USB1"};
}

void TestConnection::unrelatedChangeKeepsTheLink()
{
    QFETCH(QString, change);
    QFETCH(QStringList, listedAfter);

    // Connected to the second amplifier, chosen by the user.
    Rig rig;
    rig.amps[1].plug();
    if (change != QLatin1String("amplifier 1 arrives"))
        rig.amps[0].plug();
    rig.start();
    rig.list()->setCurrentIndex(rig.list()->count() - 1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(2); }));
    const int framesBefore = rig.wire(2).size();
    QSignalSpy results(rig.device(), &MZVirtualDevice::mDealResult);

    if (change == QLatin1String("mouse arrives"))
        rig.mouseArrives();
    else if (change == QLatin1String("mouse leaves"))
        rig.mouseLeaves();
    else if (change == QLatin1String("amplifier 1 arrives"))
        rig.plug(1);
    else
        rig.unplug(1);

    QCOMPARE(rig.listed(), listedAfter);
    QCOMPARE(rig.list()->currentText(), QStringLiteral("USB%1").arg(listedAfter.size()));
    QCOMPARE(rig.device()->hid()->selectedInterface().path, amplifierAt(2).path);
    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QVERIFY(!rig.connectButton()->isEnabled());

    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.linkState(), int(LinkState_Connected));
    QCOMPARE(rig.device()->hid()->openPath(), amplifierAt(2).path);
    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QCOMPARE(results.count(), 0);
    // Only polls went on; nothing was connected anew, on either amplifier.
    for (const QString &f : rig.wire(2).mid(framesBefore))
        QVERIFY2(f == QLatin1String("R0.21:") || f == QLatin1String("W0.3:66"), qPrintable(f));
    QVERIFY(rig.wire(2).mid(framesBefore).contains(QStringLiteral("R0.21:")));
    QCOMPARE(rig.connects(1), 0);
}

void TestConnection::unplugWhileConnectedThenPlugInAgain()
{
    Rig rig;
    rig.amps[0].plug();
    rig.start();
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));

    rig.unplug(1);
    QCOMPARE(rig.listed(), QStringList());
    QVERIFY(!rig.connectButton()->isEnabled());
    QVERIFY(!rig.emptyLabel()->isHidden());

    // The link ends in the time-out: the notice, and the window back to "no amplifier".
    QVERIFY(waitFor([&] { return !notices(kTimeOutText).isEmpty(); }));
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
    QCOMPARE(rig.titleState(), QStringLiteral("no amplifier"));
    QMessageBox *notice = notices(kTimeOutText).first();
    QCOMPARE(notice->windowTitle(), QStringLiteral("提示!"));
    QCOMPARE(notice->icon(), QMessageBox::Information);

    // No late connect.
    rig.amps[0].clearLog();
    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.wire(1), QStringList());

    // Plugged in again: connected again, by itself, and the notice goes.
    rig.plug(1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    QCOMPARE(rig.wireWithoutPolls(1).mid(0, kConnectFrames.size()), kConnectFrames);
    QCOMPARE(rig.connects(1), 1);
    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QVERIFY(notices(kTimeOutText).isEmpty());
}

// An amplifier that leaves before the automatic connect fires takes the
// connect with it, in the pause and in the wait after it.
void TestConnection::removalCancelsPendingConnect_data()
{
    QTest::addColumn<int>("leavesAfterMs");
    QTest::newRow("in the pause") << 0;
    QTest::newRow("in the wait after the pause") << 80;
}

void TestConnection::removalCancelsPendingConnect()
{
    QFETCH(int, leavesAfterMs);
    Rig rig;
    rig.start();
    rig.plug(1);
    spin(leavesAfterMs);
    QCOMPARE(rig.connects(1), 0);
    rig.unplug(1);

    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.connects(1), 0);
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
    QCOMPARE(rig.titleState(), QStringLiteral("no amplifier"));
    QVERIFY(notices(kTimeOutText).isEmpty());

    // The next appearance connects, once.
    rig.plug(1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    spin(Rig::autoConnectTime());
    QCOMPARE(rig.connects(1), 1);
}

// The automatic connect acts only with something listed and the link down;
// a second connect can't start while one is under way or up.
void TestConnection::connectOnlyWhileDisconnected()
{
    Rig rig;
    rig.start();
    QMetaObject::invokeMethod(rig.window.get(), "slot_Connect");
    QCOMPARE(rig.titleState(), QStringLiteral("no amplifier"));
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));

    rig.plug(1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    QMetaObject::invokeMethod(rig.window.get(), "slot_Connect");
    rig.mouseArrives();
    spin(Rig::autoConnectTime());
    QCOMPARE(rig.connects(1), 1);
    QCOMPARE(rig.titleState(), QStringLiteral("connected"));
    QVERIFY(!rig.connectButton()->isEnabled());

    // One poll timer: polls keep their interval.
    rig.amps[0].clearLog();
    const qint64 since = kvplatform::MonotonicClock::nowMs();
    spin(6 * kvplatform::intervals().statusPoll);
    const QList<simamp::ReceivedFrame> polls = rig.amps[0].log(0, 21);
    QVERIFY(polls.size() >= 3);
    QVERIFY2(onePollPerInterval(polls, since), "one poll per interval");
}

// A rescan while the connect is under way doesn't offer connect again.
void TestConnection::rescanWhileConnectingKeepsConnectOff()
{
    Rig rig;
    rig.amps[0].plug();
    // The amplifier takes its time with the connect answer.
    rig.amps[0].failCommand(0, 3, Fault::LateAnswer, 1, 300);
    rig.start();
    QVERIFY(waitFor([&] { return rig.linkState() == LinkState_Connecting; }));
    QCOMPARE(rig.titleState(), QStringLiteral("connecting"));

    rig.mouseArrives();
    QCOMPARE(rig.titleState(), QStringLiteral("connecting"));
    QVERIFY(!rig.connectButton()->isEnabled());
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    QCOMPARE(rig.connects(1), 1);
}

void TestConnection::connectThatFailsEndsIdle_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("notice");

    QTest::newRow("wrong identification") << "identification" << QStringList{"W0.3:11", "R0.9:", "W0.3:aa"}
                                          << kUnknownText;
    QTest::newRow("silent amplifier") << "silent" << QStringList() << kTimeOutText;
    QTest::newRow("transport can't be opened") << "open" << QStringList() << kTimeOutText;
}

void TestConnection::connectThatFailsEndsIdle()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, commands);
    QFETCH(QString, notice);

    Rig rig;
    rig.amps[0].plug();
    if (failure == QLatin1String("identification"))
        rig.amps[0].setIdentification("KV260 B305-C-QKV418 V1.00");
    else if (failure == QLatin1String("silent"))
        rig.amps[0].failNext(Fault::Silence, 0);
    rig.start();
    if (failure == QLatin1String("open"))
        rig.amps[0].unplug(); // still listed: no notice came

    QVERIFY(waitFor([&] { return !notices(notice).isEmpty(); }));
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("idle"); }, 3000));
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
    QVERIFY(!rig.device()->hid()->isOpen());
    if (failure != QLatin1String("silent"))
        QCOMPARE(rig.commands(1), commands);
    QVERIFY(!rig.amps[0].isLinked());

    QMessageBox *box = notices(notice).first();
    if (notice == kUnknownText) {
        QCOMPARE(box->windowTitle(), QStringLiteral("KV260R调音软件"));
        QVERIFY(box->button(QMessageBox::Ok));
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    }

    // Nothing more is tried by itself.
    const int frames = rig.wire(1).size();
    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.wire(1).size(), frames);
    QCOMPARE(rig.titleState(), QStringLiteral("idle"));
}

void TestConnection::twoTimeOutsLeaveOneNotice()
{
    Rig rig;
    rig.amps[0].plug();
    rig.amps[0].failNext(Fault::Silence, 0);
    rig.start();
    QVERIFY(waitFor([&] { return !notices(kTimeOutText).isEmpty(); }));
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("idle"); }, 3000));

    rig.connectButton()->click();
    QCOMPARE(rig.titleState(), QStringLiteral("connecting"));
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("idle"); }, 3000));
    QCOMPARE(notices(kTimeOutText).size(), 1);
}

// Pressing disconnect: "断开中..." until the answer, then idle; the amplifier
// stays listed, so nothing connects by itself.
void TestConnection::disconnectButton()
{
    Rig rig;
    rig.amps[0].plug();
    rig.start();
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));

    rig.disconnectButton()->click();
    QCOMPARE(rig.disconnectButton()->text(), QStringLiteral("断开中..."));
    QVERIFY(!rig.disconnectButton()->isEnabled());
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("idle"); }));
    QCOMPARE(rig.commands(1).last(), QStringLiteral("W0.3:aa"));
    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.connects(1), 1);

    // And connect again by hand.
    rig.connectButton()->click();
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("connected"); }));
    QCOMPARE(rig.connects(1), 2);
}

// The automatic connect is armed once per appearance of the amplifier: once
// the link is down (the user disconnected, or the amplifier fell silent), a
// HID device that comes or goes while the amplifier stays listed connects
// nothing; only the amplifier's next appearance does.
void TestConnection::unrelatedDeviceDoesNotReconnect_data()
{
    QTest::addColumn<QString>("linkEnds");
    QTest::addColumn<QString>("change");

    QTest::newRow("disconnected, a mouse arrives") << "disconnect" << "mouse arrives";
    QTest::newRow("disconnected, a mouse leaves") << "disconnect" << "mouse leaves";
    QTest::newRow("timed out, a mouse arrives") << "time-out" << "mouse arrives";
}

void TestConnection::unrelatedDeviceDoesNotReconnect()
{
    QFETCH(QString, linkEnds);
    QFETCH(QString, change);

    Rig rig;
    rig.amps[0].plug();
    if (linkEnds == QLatin1String("time-out"))
        rig.amps[0].failNext(Fault::Silence, 0);
    rig.start();
    if (linkEnds == QLatin1String("disconnect")) {
        QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
        rig.disconnectButton()->click();
    } else {
        QVERIFY(waitFor([&] { return !notices(kTimeOutText).isEmpty(); }));
    }
    QVERIFY(waitFor([&] { return rig.titleState() == QLatin1String("idle"); }, 3000));
    const int connects = rig.connects(1);
    QVERIFY(connects >= 1);

    const int frames = rig.wire(1).size();
    if (change == QLatin1String("mouse arrives"))
        rig.mouseArrives();
    else
        rig.mouseLeaves();
    QCOMPARE(rig.listed(), QStringList{"USB1"});
    spin(2 * Rig::autoConnectTime());
    QCOMPARE(rig.wire(1).mid(frames), QStringList());
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
    QCOMPARE(rig.titleState(), QStringLiteral("idle"));

    // The amplifier's next appearance connects by itself again.
    rig.unplug(1);
    rig.amps[0].clearFaults();
    rig.plug(1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    QCOMPARE(rig.connects(1), connects + 1);
}

void TestConnection::deviceChangesReachFirmwareFirst()
{
    Rig rig;
    RecordingForm *form = rig.start<RecordingForm>();
    rig.plug(1);
    rig.mouseLeaves();
    QCOMPARE(form->calls, (QStringList{"firmware arrived 8888:1234 /dev/simhid0", "hidInsert",
                                       "firmware removed 46d:c077 /dev/simmouse", "hidRemove"}));
}

// Without hot-plug notices the window says so once and works on: the first
// scan still finds the amplifier.
void TestConnection::monitorThatCannotBeMadeIsReported()
{
    Rig rig;
    KV260Form::setDeviceMonitorFactory([](QObject *) { return nullptr; });
    rig.amps[0].plug();
    rig.start();
    const QList<QMessageBox *> boxes = notices(QStringLiteral("注册USB设备通知失败"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
}

// Each state's link controls as the user sees them: the visible button's
// text fits it. With KV_SCREENSHOT_DIR set, the corner is kept as a picture
// per state.
void TestConnection::linkControlsInTheirStates()
{
    Rig rig;
    rig.amps[0].failCommand(0, 3, Fault::LateAnswer, 1, 300); // time to see "connecting"
    rig.start();
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");

    const auto look = [&](const QString &state) {
        QCOMPARE(rig.titleState(), state);
        QPushButton *shown = rig.connectButton()->isHidden() ? rig.disconnectButton() : rig.connectButton();
        const int textWidth = shown->fontMetrics().horizontalAdvance(shown->text());
        QVERIFY2(textWidth <= shown->width(), qPrintable(shown->text()));
        if (!dir.isEmpty()) {
            const QRect corner(rig.list()->x() - 160, rig.list()->y() - 40, 1200 - rig.list()->x() + 160, 120);
            QVERIFY(rig.window->grab(corner).save(dir + QStringLiteral("/link-%1.png").arg(QString(state).replace(' ', '-'))));
        }
    };
    look(QStringLiteral("no amplifier"));
    rig.plug(1);
    look(QStringLiteral("idle"));
    QVERIFY(waitFor([&] { return rig.linkState() == LinkState_Connecting; }));
    look(QStringLiteral("connecting"));
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    look(QStringLiteral("connected"));
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
