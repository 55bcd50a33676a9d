// The amplifier's presets through the window: a preset chosen in the load
// dialog is one load after the links are cut, and the window then shows what
// the amplifier holds, links included; the save dialog saves; a preset named
// in the save name dialog reaches the amplifier GBK-coded in 20 bytes and
// comes back to both name dialogs.

#include "scenetestsupport.h"

#include "kvresources.h"
#include "mzdeviceattribute.h"
#include "presetnames.h"

#include <QRadioButton>
#include <QtTest>

using windowrig::Rig;
using namespace scenetest;

namespace {

MZDeviceAttributeMode *modeAttribute(Rig &rig)
{
    return static_cast<MZDeviceAttributeMode *>(rig.device()->findAttribute(AttributeID_KV260_Mode));
}

void setGain(Rig &rig, int channel, float value)
{
    rig.device()->findAttribute(channelId(channel, AttributeID_KV260_ChannelGain))->mSetValue(value);
}

float gain(const Rig &rig, int channel)
{
    return rig.value(channelId(channel, AttributeID_KV260_ChannelGain)).toFloat();
}

// The 21 bytes of a name record on the wire.
QString nameFrame(int number, const QByteArray &name)
{
    QByteArray bytes(1, char(number - 1));
    bytes += name;
    bytes += QByteArray(20 - name.size(), '\0');
    return QStringLiteral("W0.95:") + QString::fromLatin1(bytes.toHex());
}

// The load dialog's checked preset; 0 when none is.
int checkedInLoadDialog(Rig &rig)
{
    for (int k = 1; k <= 6; ++k)
        if (rig.window->loadDialog().findChild<QRadioButton *>(QStringLiteral("main_rbtn_m%1").arg(k))->isChecked())
            return k;
    return 0;
}

// The call name dialog's selected preset.
int selectedInCallDialog(Rig &rig)
{
    DialogMode *call = rig.window->callNameDialog();
    for (int k = 1; k <= 6; ++k)
        if (call->modeButton(k) == call->selectedButton())
            return k;
    return 0;
}

// Connects to an amplifier whose system record names this preset.
bool connectWithPreset(Rig &rig, int mode)
{
    QByteArray record = rig.amp.systemRecord();
    record[6] = char(mode);
    rig.amp.setSystemRecord(record);
    return rig.connect();
}

} // namespace

class TestWindowPresets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void loadFromTheLoadDialog_data();
    void loadFromTheLoadDialog();
    void loadOfflineUnlinksAndSendsNothing();
    void saveFromTheSaveDialog();
    void reportedPresetShowsInTheDialogs_data();
    void reportedPresetShowsInTheDialogs();
    void saveKeepsThePresetInUse();
    void namedPresetReachesAmplifierAndBothNameDialogs_data();
    void namedPresetReachesAmplifierAndBothNameDialogs();
};

void TestWindowPresets::loadFromTheLoadDialog_data()
{
    QTest::addColumn<bool>("busy"); // a request in flight when the preset is chosen
    QTest::newRow("line idle") << false;
    QTest::newRow("line busy") << true;
}

void TestWindowPresets::loadFromTheLoadDialog()
{
    QFETCH(bool, busy);

    Rig rig;
    QVERIFY(rig.connect());
    setGain(rig, 1, -3.0f);
    QVERIFY(rig.settle());
    modeAttribute(rig)->mSaveMode(3);
    setGain(rig, 1, -9.0f);
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(QVariant::fromValue(kLeftRight));
    QVERIFY(rig.settle());
    QCOMPARE(rig.amp.systemRecord().mid(68, 8), QByteArray(reinterpret_cast<const char *>(kLeftRight.relations), 8));
    const int from = rig.frames();

    ModalDriver driver;
    driver.then("MZSaveLoadDialog", [&](QDialog *dialog) {
        if (busy)
            rig.device()->readChannel(1);
        ModalDriver::clickButton(dialog, QStringLiteral("main_rbtn_m3"));
    });
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    QVERIFY(!rig.window->loadDialog().isVisible());
    QVERIFY2(waitFor([&] { return rig.wire(from).contains(QStringLiteral("R0.4:00")); }), qPrintable(rig.wire(from).join(QLatin1Char(' '))));
    QVERIFY(rig.settle());

    // One load, after the unlink; then the channels and the system record.
    const QStringList wire = rig.wire(from);
    QCOMPARE(wire.count(QStringLiteral("W0.6:03")), 1);
    const int unlink = wire.indexOf(QStringLiteral("W0.33:0102040810204080"));
    const int load = wire.indexOf(QStringLiteral("W0.6:03"));
    QVERIFY2(unlink >= 0 && unlink < load, qPrintable(wire.join(' ')));
    QCOMPARE(wire.mid(wire.size() - 7), kReadChannelsWithSystem);
    // What the amplifier holds now.
    QCOMPARE(gain(rig, 1), -3.0f);
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), FreeLinkBit8Channel());
    QCOMPARE(modeAttribute(rig)->currentMode(), 3);
    QVERIFY(rig.window->loadDialog().findChild<QRadioButton *>(QStringLiteral("main_rbtn_m3"))->isChecked());
}

void TestWindowPresets::loadOfflineUnlinksAndSendsNothing()
{
    Rig rig;
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(QVariant::fromValue(kLeftRight));
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_rbtn_m3");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), FreeLinkBit8Channel());
    QCOMPARE(rig.wire(), QStringList());
}

void TestWindowPresets::saveFromTheSaveDialog()
{
    Rig rig;
    QVERIFY(rig.connect());
    setGain(rig, 2, -6.5f);
    QVERIFY(rig.settle());
    const int from = rig.frames();

    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_rbtn_m3");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_save")->click());
    QVERIFY(!rig.window->saveDialog().isVisible());
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList{"W0.6:83"}); // a save reads nothing back
    QCOMPARE(rig.amp.presetScene(3).mid(5 + 515 + 3, 4), floatBytes(-6.5f));
}

void TestWindowPresets::reportedPresetShowsInTheDialogs_data()
{
    QTest::addColumn<int>("mode"); // the mode byte of the system record
    QTest::addColumn<int>("loadDialog");
    QTest::addColumn<int>("callDialog");
    QTest::newRow("M1") << 1 << 1 << 1;
    QTest::newRow("M4") << 4 << 4 << 4;
    QTest::newRow("M6") << 6 << 6 << 6;
    // A built-in preset is none of the six: the load dialog keeps its check,
    // the call dialog falls back to M1.
    QTest::newRow("built-in 8") << 8 << 2 << 1;
}

// Preset M2 is chosen offline first; connecting brings the amplifier's.
void TestWindowPresets::reportedPresetShowsInTheDialogs()
{
    QFETCH(int, mode);
    QFETCH(int, loadDialog);
    QFETCH(int, callDialog);
    Rig rig;
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_rbtn_m2");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    QCOMPARE(checkedInLoadDialog(rig), 2);
    QCOMPARE(selectedInCallDialog(rig), 2);

    QVERIFY(connectWithPreset(rig, mode));
    QCOMPARE(modeAttribute(rig)->currentMode(), mode);
    QCOMPARE(checkedInLoadDialog(rig), loadDialog);
    QCOMPARE(selectedInCallDialog(rig), callDialog);
}

// A save into preset 3 leaves M4, the preset the amplifier uses, shown in
// both dialogs; a load then shows the preset loaded.
void TestWindowPresets::saveKeepsThePresetInUse()
{
    Rig rig;
    QVERIFY(connectWithPreset(rig, 4));
    QCOMPARE(checkedInLoadDialog(rig), 4);
    QCOMPARE(selectedInCallDialog(rig), 4);

    ModalDriver save;
    save.click("MZSaveLoadDialog", "main_rbtn_m3");
    DRIVE(save, rig.find<QAbstractButton>("title_btn_save")->click());
    QVERIFY(rig.settle());
    QCOMPARE(rig.amp.currentMode(), 4);
    QCOMPARE(checkedInLoadDialog(rig), 4);
    QCOMPARE(selectedInCallDialog(rig), 4);

    ModalDriver load;
    load.click("MZSaveLoadDialog", "main_rbtn_m3");
    DRIVE(load, rig.find<QAbstractButton>("title_btn_load")->click());
    QVERIFY(rig.settle());
    QCOMPARE(rig.amp.currentMode(), 3);
    QCOMPARE(checkedInLoadDialog(rig), 3);
    QCOMPARE(selectedInCallDialog(rig), 3);
}

void TestWindowPresets::namedPresetReachesAmplifierAndBothNameDialogs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("sent"); // the name's bytes before the zeros
    QTest::addColumn<QString>("reported"); // the name that comes back

    QTest::newRow("3 characters, 17 zeros") << "Sub" << QByteArray("Sub") << "Sub";
    QTest::newRow("25 characters, cut to 20 bytes")
        << "ABCDEFGHIJKLMNOPQRSTUVWXY" << QByteArray("ABCDEFGHIJKLMNOPQRST") << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("spaces trimmed") << "  Bass " << QByteArray("Bass") << "Bass";
    // Two bytes a character in GBK: ten fit, the eleventh is not cut in half.
    const QString chinese = QStringLiteral("低音炮前声场后声场中置超低");
    QTest::newRow("Chinese, cut at a character") << chinese << kvEncodePresetName(chinese.left(10)) << chinese.left(10);
}

void TestWindowPresets::namedPresetReachesAmplifierAndBothNameDialogs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, sent);
    QFETCH(QString, reported);
    QVERIFY(kvPresetNameCodec());
    QVERIFY(sent.size() <= 20);

    Rig rig;
    QVERIFY(rig.connect());
    const int from = rig.frames();
    DialogMode *save = rig.window->saveNameDialog();
    DialogMode *call = rig.window->callNameDialog();
    save->setModeText(2, name); // as the rename box leaves it
    emit save->evt_modeClick(2);
    // The call dialog shows the name at once.
    QCOMPARE(call->getModeText(2), name);
    QVERIFY(waitFor([&] { return rig.wire(from).contains(QStringLiteral("W0.6:82")); }));
    QVERIFY(rig.settle());

    // The name, the names read back, the save into the preset.
    const QStringList wire = rig.wire(from);
    QCOMPARE(wire.size(), 3);
    QCOMPARE(wire.at(0), nameFrame(2, sent));
    QVERIFY2(wire.at(1).startsWith(QLatin1String("R0.94:")), qPrintable(wire.at(1)));
    QCOMPARE(wire.at(2), QStringLiteral("W0.6:82"));
    QCOMPARE(rig.amp.presetNames().mid(20, 20), sent + QByteArray(20 - sent.size(), '\0'));
    QCOMPARE(save->getModeText(2), reported);
    QCOMPARE(call->getModeText(2), reported);
}

QTEST_MAIN(TestWindowPresets)
#include "tst_windowpresets.moc"
