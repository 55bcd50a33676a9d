/*
 * Drives TestableKV260 with attribute changes and checks the requests it records in device.rule,
 * each described as W or R, group.code and the payload in hex. A change is written only while the
 * link is connected, the value is not being applied from the amplifier and the attribute is not
 * send-blocked; a connect goes out while disconnected too. Reads carry the current value. The
 * scene-modified flag follows changes to scene attributes, sent or not. Joint and free-link
 * settings block the follower channels' attributes, except their own routing, mute, phase and
 * delay, and a reply steps a block count down.
 */
#include "devicetestsupport.h"

#include <QtTest>

#include <cstring>

// From attribute changes to requests: the send and read paths, the
// scene-modified flag and the blocking of channels that follow a link.

namespace {

// QVariant::fromValue keeps the float type, so the userType check in writes() compares float with
// float.
QVariant floatValue(float f)
{
    return QVariant::fromValue(f);
}

// Fills relations[i] for channel i + 1 from a hex literal; the text must give at least eight
// bytes.
FreeLinkBit8Channel masks(const char *text)
{
    FreeLinkBit8Channel m;
    const QByteArray bytes = hex(text);
    for (int i = 0; i < 8; ++i)
        m.relations[i] = quint8(bytes.at(i));
    return m;
}

} // namespace

class TestSendPath : public QObject
{
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
    void reads_data();
    void reads();
    void sceneModified_data();
    void sceneModified();
    void linkBlocks_data();
    void linkBlocks();
    void linkBlocksAreInPlaceBeforeTheLinkIsSent();
    void readAgainStepsTheBlockCountersDown();
};

void TestSendPath::writes_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("applying");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("sent");

    const int up = LinkState_Connected;
    const int down = LinkState_Disconnected;
    const quint16 ch1Gain = channelId(1, AttributeID_KV260_ChannelGain);
    // A channel attribute goes out with the channel as its group and its command code, here gain
    // as code 3 with the float's bytes.
    QTest::newRow("a change while connected") << up << false << false << int(ch1Gain) << floatValue(-3.0f)
                                              << QStringList{"W1.3:000040c0"};
    // While data from the amplifier is being applied, nothing is echoed back to it.
    QTest::newRow("a value from the amplifier") << up << true << false << int(ch1Gain) << floatValue(-3.0f)
                                                << QStringList{};
    // Only the connected state sends; connecting, disconnecting and disconnected all keep the
    // change in the model alone.
    QTest::newRow("while connecting") << int(LinkState_Connecting) << false << false << int(ch1Gain)
                                      << floatValue(-3.0f) << QStringList{};
    QTest::newRow("while disconnecting") << int(LinkState_Disconnecting) << false << false << int(ch1Gain)
                                         << floatValue(-3.0f) << QStringList{};
    QTest::newRow("while disconnected") << down << false << false << int(ch1Gain) << floatValue(-3.0f)
                                        << QStringList{};
    // The connection attribute works the other way round: 0 asks to connect and sends code 3 with
    // 11 even while disconnected, while 1 sends nothing there.
    QTest::newRow("connect while disconnected") << down << false << false << int(AttributeID_KV260_Connection)
                                                << QVariant(0) << QStringList{"W0.3:11"};
    QTest::newRow("disconnect while disconnected") << down << false << false << int(AttributeID_KV260_Connection)
                                                   << QVariant(1) << QStringList{};
    // A send block stops even the connect request.
    QTest::newRow("a blocked connect") << down << false << true << int(AttributeID_KV260_Connection) << QVariant(0)
                                       << QStringList{};
    QTest::newRow("a blocked attribute") << up << false << true << int(ch1Gain) << floatValue(-3.0f)
                                         << QStringList{};
    // This row uses CH6's code 47 with a default EQPointValue packed as 14 zero bytes. CH7 and CH8
    // exist in the model, but nothing of theirs reaches the line.
    QTest::newRow("the last channel id with a command")
        << up << false << false << 330 << QVariant::fromValue(EQPointValue()) << QStringList{"W6.47:0000000000000000000000000000"};
    QTest::newRow("CH7 sends nothing") << up << false << false << int(channelId(7, AttributeID_KV260_ChannelGain))
                                       << floatValue(-3.0f) << QStringList{};
    QTest::newRow("CH8's last id sends nothing") << up << false << false << 426 << QVariant::fromValue(EQPointValue())
                                                 << QStringList{};
    QTest::newRow("source high level") << up << false << false << int(AttributeID_KV260_SourceHighLevel)
                                       << QVariant(true) << QStringList{"W0.25:01"};
    // Both level attributes share code 25, each sending its own value as the single byte.
    QTest::newRow("level select shares its command") << up << false << false << int(AttributeID_KV260_LevelSelect)
                                                     << QVariant(2) << QStringList{"W0.25:02"};
    // The block of all preset names is not written. A single name goes out as code 95: the slot
    // byte, then the name padded with zeros to 20 bytes.
    QTest::newRow("the preset names are never written") << up << false << false
                                                        << int(AttributeID_KV260_LoadModeName)
                                                        << QVariant::fromValue(RequestKV730ModeAllNameData())
                                                        << QStringList{};
    RequestKV730ModeNameData name;
    name.index = 2;
    std::memcpy(name.name, "Rock", 4);
    QTest::newRow("one preset name") << up << false << false << int(AttributeID_KV260_SaveModeName)
                                     << QVariant::fromValue(name)
                                     << QStringList{"W0.95:02526f636b00000000000000000000000000000000"};
}

void TestSendPath::writes()
{
    QFETCH(int, state);
    QFETCH(bool, applying);
    QFETCH(bool, blocked);
    QFETCH(int, id);
    QFETCH(QVariant, value);
    QFETCH(QStringList, sent);

    TestableKV260 device;
    // Link state and the applying flag are set before the change, because the send decision is
    // made when the value is set.
    device.setLinkState(state);
    device.setApplyingDeviceData(applying);
    MZDeviceAttribute *attribute = device.findAttribute(quint16(id));
    attribute->setSendBlocked(blocked);
    // mSetValue stores the value and, when sending is allowed, adds the write to device.rule.
    attribute->mSetValue(value);
    QCOMPARE(device.rule.describe(), sent);
    QCOMPARE(attribute->value().userType(), value.userType()); // the model keeps what was not sent
}

void TestSendPath::reads_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("sent");

    const int up = LinkState_Connected;
    const quint16 ch1Gain = channelId(1, AttributeID_KV260_ChannelGain);
    // A read carries the attribute's current value as its payload, here 2.5 as a float.
    QTest::newRow("carries the current value") << up << false << int(ch1Gain) << floatValue(2.5f)
                                               << QStringList{"R1.3:00002040"};
    // A text attribute's read carries no payload.
    QTest::newRow("text carries nothing") << up << false << int(AttributeID_KV260_FirmwareVersion)
                                          << QVariant(QStringLiteral("x")) << QStringList{"R0.9:"};
    // A send block stops writes only; reads of the same attribute still go out.
    QTest::newRow("a blocked attribute is still read") << up << true << int(ch1Gain) << floatValue(2.5f)
                                                       << QStringList{"R1.3:00002040"};
    QTest::newRow("while connecting") << int(LinkState_Connecting) << false << int(ch1Gain) << floatValue(2.5f)
                                      << QStringList{};
    QTest::newRow("one preset name is never read") << up << false << int(AttributeID_KV260_SaveModeName)
                                                   << QVariant() << QStringList{};
    QTest::newRow("CH7 reads nothing") << up << false << int(channelId(7, AttributeID_KV260_ChannelGain))
                                       << floatValue(2.5f) << QStringList{};
}

void TestSendPath::reads()
{
    QFETCH(int, state);
    QFETCH(bool, blocked);
    QFETCH(int, id);
    QFETCH(QVariant, value);
    QFETCH(QStringList, sent);

    TestableKV260 device;
    MZDeviceAttribute *attribute = device.findAttribute(quint16(id));
    attribute->mSetValue(value); // while disconnected: not sent
    // The link comes up only after the value is set, so the set sends nothing and the read is the
    // only request recorded.
    device.setLinkState(state);
    attribute->setSendBlocked(blocked);
    attribute->mUpdateAttribute();
    QCOMPARE(device.rule.describe(), sent);
}

void TestSendPath::sceneModified_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("modified");

    // CH1 routing (43) and CH6's last EQ band (321) mark the scene. The next id, 322, the CH6
    // dynamic-EQ switch, does not, and neither do CH7 gain and main volume.
    QTest::newRow("CH1 routing") << 43 << QVariant(3) << true;
    QTest::newRow("CH6 last EQ band") << 321 << QVariant::fromValue(EQPointValue()) << true;
    QTest::newRow("CH6 dynamic EQ") << 322 << QVariant(1) << false;
    QTest::newRow("CH7 gain") << int(channelId(7, 3)) << floatValue(-1.0f) << false;
    QTest::newRow("main volume") << int(AttributeID_KV260_MainVolume) << floatValue(-1.0f) << false;
}

// Every change marks it, also one that is not sent; an equal value does not.
void TestSendPath::sceneModified()
{
    QFETCH(int, id);
    QFETCH(QVariant, value);
    QFETCH(bool, modified);

    TestableKV260 device;
    // With device data being applied nothing is sent, so the flag shows the change alone.
    device.setApplyingDeviceData(true);
    device.set(quint16(id), value);
    QCOMPARE(device.isSceneModified(), modified);
    device.clearSceneModified();
    // Setting the same value again must leave the cleared flag clear.
    device.set(quint16(id), value);
    QVERIFY(!device.isSceneModified());
}

// Steps "id=value" (34 takes eight mask bytes, or "none" for a value that
// is no mask); the channels then blocked.
void TestSendPath::linkBlocks_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("blocked");

    // Any nonzero front joint value blocks CH2, 31=3 blocks CH4, 32 blocks CH6, and 33 blocks CH2
    // to CH4. Switching 33 off leaves the front joint's CH2 blocked.
    QTest::newRow("front joint on") << "30=1" << QList<int>{2};
    QTest::newRow("front joint to another reference") << "30=1 30=2" << QList<int>{2};
    QTest::newRow("front joint off") << "30=1 30=0" << QList<int>{};
    QTest::newRow("all four joint") << "33=1" << QList<int>{2, 3, 4};
    QTest::newRow("rear and centre joint") << "31=3 32=5" << QList<int>{4, 6};
    QTest::newRow("all off while front stays on") << "30=1 33=1 33=0" << QList<int>{2};
    // Each mask byte lists the channels one channel takes with it. CH1's 03 takes in CH2 and CH3's
    // 0C takes in CH4, so 2 and 4 follow; 0102040810204080 leaves every channel alone.
    QTest::newRow("free link pairs") << "34=03020C0810204080" << QList<int>{2, 4};
    QTest::newRow("free link keeps a joint's follower") << "32=1 34=03020C0810204080" << QList<int>{2, 4, 6};
    QTest::newRow("free link undone") << "34=03020C0810204080 34=0102040810204080" << QList<int>{};
    QTest::newRow("joint off keeps a free link's follower") << "34=03020C0810204080 30=1 30=0" << QList<int>{2, 4};
    // A C0 byte for CH8 blocks nothing, while CH3's 84 takes in CH8 and blocks it.
    QTest::newRow("follower bits in CH7 and CH8 only") << "34=01020408102040C0" << QList<int>{};
    QTest::newRow("CH3 leads CH8") << "34=0102840810204080" << QList<int>{8};
    // A value that is no FreeLinkBit8Channel clears the free link, so only the later front joint's
    // CH2 remains blocked.
    QTest::newRow("masks that are no masks count as unlinked") << "34=03020C0810204080 34=none 30=1"
                                                                << QList<int>{2};
}

void TestSendPath::linkBlocks()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, blocked);

    TestableKV260 device;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const QStringList f = step.split(QLatin1Char('='));
        const auto id = quint16(f.at(0).toInt());
        if (id != AttributeID_KV260_FreeLink)
            device.set(id, f.at(1).toInt());
        else if (f.at(1) == QLatin1String("none"))
            device.set(id, QVariant(5));
        else
            device.set(id, QVariant::fromValue(masks(f.at(1).toLatin1().constData())));
    }
    for (int channel = 1; channel <= kKV260ChannelCount; ++channel) {
        for (int offset = 0; offset < kKV260ChannelBlockSize; ++offset) {
            // Routing, mute, phase and delay stay sendable on a follower. Every other offset of a
            // listed channel must be blocked, and nothing on an unlisted one.
            const bool own = offset == AttributeID_KV260_InputRouting || offset == AttributeID_KV260_ChannelMute
                || offset == AttributeID_KV260_ChannelPhase || offset == AttributeID_KV260_ChannelDelay;
            const bool expected = blocked.contains(channel) && !own;
            QVERIFY2(device.findAttribute(channelId(channel, offset))->isSendBlocked() == expected,
                     qPrintable(QStringLiteral("CH%1 offset %2").arg(channel).arg(offset)));
        }
    }
    // None of the link steps may block a system attribute.
    for (quint16 id = 0; id < kKV260SystemAttributeCount; ++id)
        QVERIFY(!device.findAttribute(id)->isSendBlocked());
}

// The link's own command goes out after its followers are blocked, and a
// follower's own settings keep flowing.
void TestSendPath::linkBlocksAreInPlaceBeforeTheLinkIsSent()
{
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    // The joint is set while connected, so its own command is the first request, and CH2 is
    // blocked from then on.
    device.set(AttributeID_KV260_JointAdjustFront, 1);
    device.set(channelId(2, AttributeID_KV260_ChannelGain), floatValue(-6.0f));
    device.set(channelId(2, AttributeID_KV260_ChannelMute), true);
    device.set(channelId(2, AttributeID_KV260_ChannelDelay), floatValue(1.5f));
    device.set(channelId(1, AttributeID_KV260_ChannelGain), floatValue(-6.0f));
    device.set(AttributeID_KV260_JointAdjustFront, 0);
    device.set(channelId(2, AttributeID_KV260_ChannelGain), floatValue(-7.0f));
    // CH2's first gain is held back while its mute and delay go out, CH1 as leader still sends,
    // and once W0.29:00 lifts the block CH2's gain flows again.
    QCOMPARE(device.rule.describe(),
             (QStringList{"W0.29:01", "W2.1:01", "W2.4:0000c03f", "W1.3:0000c0c0", "W0.29:00", "W2.3:0000e0c0"}));
}

void TestSendPath::readAgainStepsTheBlockCountersDown()
{
    TestableKV260 device;
    MZDeviceAttribute *mute = device.findAttribute(channelId(4, AttributeID_KV260_ChannelMute));
    // One added block makes the mute blocked. The empty write reply passed to device.reply lowers
    // the count from 1 to 0 and lifts the block.
    mute->addSendBlock(true);
    device.reply(0, 0, QVariant(), RequestMode_Write, ReplyStatus_None, QByteArray());
    QVERIFY(!mute->isSendBlocked());
    QCOMPARE(mute->sendBlockCount(), 0);
}

QTEST_GUILESS_MAIN(TestSendPath)
#include "tst_sendpath.moc"
