/*
 * Drives the whole main window through a windowrig::Rig against its simulated amplifier and checks
 * both the widgets and the write frames the amplifier receives. Each test builds its own Rig and
 * usually connects it. It then notes rig.frames() as a starting mark, acts on a widget or a device
 * attribute, and lets rig.settle() drain the traffic. Finally it compares rig.wire(from) with
 * strings built by frame(). Each _data function fills the columns that its test then reads with
 * QFETCH, and attribute values are read back through rig.value(). Dialogs are answered by clicking
 * their buttons directly, or through a ModalDriver when the window runs them modally.
 */
#include "windowrig.h"

#include "dialogtestsupport.h"

#include "kvresources.h"

#include "attributecatalogue.h"
#include "freelinkdialog.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzcombinationwidgetscitem.h"
#include "mzdeviceattribute.h"
#include "mzfocusswitchmatrix.h"
#include "mzfreelinkwidget.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "mzslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The lower half of the window and its title bar: main volume, delay units,
// custom delay mode and reset, factory reset, the CH5/CH6 bridge, and the
// indicators that follow the amplifier, with the frames on the wire.

using windowrig::Rig;

namespace {

// Formats one write frame the way rig.wire() lists it: group, code, and the payload as lowercase
// hex, so frame(0, 12, QByteArray(1, '\x01')) gives "W0.12:01".
QString frame(int group, int code, const QByteArray &payload)
{
    return QStringLiteral("W%1.%2:%3").arg(group).arg(code).arg(QString::fromLatin1(payload.toHex()));
}

// Turns 16 hex digits into the eight relation bytes of a free-link value, one byte per channel in
// order; masksOf("0102040810204080") sets relations[0] to 0x01 and relations[7] to 0x80.
FreeLinkBit8Channel masksOf(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    FreeLinkBit8Channel m;
    for (int i = 0; i < 8; ++i)
        m.relations[i] = quint8(bytes.at(i));
    return m;
}

// Inverse of masksOf: the eight relation bytes as 16 lowercase hex digits, so the stored links can
// be compared with a row's literal.
QByteArray hexOf(const FreeLinkBit8Channel &m)
{
    return QByteArray(reinterpret_cast<const char *>(m.relations), 8).toHex();
}

// The channel is one-based and only picks the object name, so strip(rig, 6) looks up
// "main_widget_ch6".
MZCombinationWidgetCH *strip(const Rig &rig, int channel)
{
    return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)));
}

// Presses a button of a dialog that stands without exec(), as its owner sees it.
void answer(QDialog &dialog, const char *button)
{
    // Looks the button up by object name among the dialog's children; a failed QVERIFY here
    // returns from this helper only, and the caller goes on.
    auto *b = dialog.findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(b);
    b->click();
}

} // namespace

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    // Shortens the platform intervals before each test so polls and answer timeouts don't make the
    // tests slow.
    void init() { windowrig::shortenIntervals(); }
    // Puts the intervals back so the next test starts from the defaults and then shortens them
    // again itself.
    void cleanup() { kvplatform::resetIntervals(); }

    void mainVolumeSliderAndEditFollowEachOther_data();
    void mainVolumeSliderAndEditFollowEachOther();
    void delayUnitRefillsTheMatrixAndKeepsTheDelays_data();
    void delayUnitRefillsTheMatrixAndKeepsTheDelays();
    void customDelayModeTwiceRestoresThePanel();
    void delayResetWritesSixZeros_data();
    void delayResetWritesSixZeros();
    void factoryReset_data();
    void factoryReset();
    void bridgeOnTakesThePairOutOfOtherGroups_data();
    void bridgeOnTakesThePairOutOfOtherGroups();
    void bridgeOffEnablesCh6Again();
    void bridgeAndDspLockOutKeepCh6Disabled_data();
    void bridgeAndDspLockOutKeepCh6Disabled();
    void bridgeReportedByTheAmplifier_data();
    void bridgeReportedByTheAmplifier();
    void configLock_data();
    void configLock();
    void deviceType_data();
    void deviceType();
    void soundMode_data();
    void soundMode();
    void playSource_data();
    void playSource();
    void captionsFollowTheStatesAfterARetranslation_data();
    void captionsFollowTheStatesAfterARetranslation();
    void routingButtonRunsTheRoutingDialog();
    void freeLinkBoxes_data();
    void freeLinkBoxes();
};

// Rows: whether the slider or typed text sets the volume, the input, and the values the edit and
// the slider must end at. The slider counts tenths of the edit, so slider -37 shows -3.7 in the
// edit and typed -3.5 puts the slider at -35.
void TestControls::mainVolumeSliderAndEditFollowEachOther_data()
{
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<QString>("input");
    QTest::addColumn<float>("edit");
    QTest::addColumn<int>("slider");

    QTest::newRow("slider -37") << true << "-37" << -3.7f << -37;
    QTest::newRow("slider top") << true << "60" << 6.0f << 60;
    QTest::newRow("typed -3.5") << false << "-3.5" << -3.5f << -35;
    // Typed -0.05 is kept to one decimal and comes out as -0.1, which puts the slider at -1.
    QTest::newRow("typed -0.05 keeps one decimal") << false << "-0.05" << -0.1f << -1;
    // -70 lies below what the edit accepts and ends at -60.0, with the slider at -600.
    QTest::newRow("typed below the range") << false << "-70" << -60.0f << -600;
}

void TestControls::mainVolumeSliderAndEditFollowEachOther()
{
    QFETCH(bool, bySlider);
    QFETCH(QString, input);
    QFETCH(float, edit);
    QFETCH(int, slider);
    Rig rig;
    QVERIFY(rig.connect());
    auto *volumeEdit = rig.find<MZLineEdit>("mainVolume_lineedit_gain");
    auto *volumeSlider = rig.find<MZSlider>("mainVolume_vslider_mainVolume");
    // Frames before this mark belong to the connect; only what the volume change sends is compared
    // below.
    const int from = rig.frames();

    if (bySlider) {
        volumeSlider->setValue(input.toInt());
    } else {
        // Selecting all first makes the typed text replace the current value instead of being
        // added to it.
        volumeEdit->selectAll();
        QTest::keyClicks(volumeEdit, input);
        QTest::keyClick(volumeEdit, Qt::Key_Return);
    }
    QCOMPARE(volumeEdit->value(), edit);
    QCOMPARE(volumeSlider->value(), slider);
    // The attribute must hold exactly what the edit shows, and the single write carries that same
    // float, e.g. frame(0, 12, floatBytes(-3.7f)) for the first row.
    QCOMPARE(rig.value(AttributeID_KV260_MainVolume).toFloat(), edit);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList{frame(0, 12, floatBytes(edit))});
}

void TestControls::delayUnitRefillsTheMatrixAndKeepsTheDelays_data()
{
    QTest::addColumn<QString>("button"); // clicked, or empty: the amplifier reports `unit`
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<float>("shownFL"); // CH1 holds 2.507 ms, on the panel's 0.023 ms steps

    // Each row names the unit button that must end up checked and what the CH1 edit then shows for
    // the same delay.
    QTest::newRow("cm button") << "main_checkbox_cm" << 1 << "main_checkbox_cm" << 85.24f;
    QTest::newRow("inch button") << "main_checkbox_inch" << 2 << "main_checkbox_inch" << 33.56f;
    QTest::newRow("amplifier: ms") << "" << 0 << "main_checkbox_ms" << 2.507f;
    QTest::newRow("amplifier: cm") << "" << 1 << "main_checkbox_cm" << 85.24f;
    QTest::newRow("amplifier: inch") << "" << 2 << "main_checkbox_inch" << 33.56f;
    QTest::newRow("amplifier: out of range") << "" << 5 << "main_checkbox_inch" << 33.56f;
}

void TestControls::delayUnitRefillsTheMatrixAndKeepsTheDelays()
{
    QFETCH(QString, button);
    QFETCH(int, unit);
    QFETCH(QString, checked);
    QFETCH(float, shownFL);
    Rig rig;
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    QVERIFY(rig.connect());
    // Both delays are set through the edits while the panel is in ms; delay1 and delay8 keep the
    // stored values that the unit change must leave untouched.
    sc->getEditFL()->mSetValue(2.507f);
    sc->getEditSub2()->mSetValue(1.0f);
    const QVariant delay1 = rig.value(kvChannelAttributeId(1, AttributeID_KV260_ChannelDelay));
    const QVariant delay8 = rig.value(kvChannelAttributeId(8, AttributeID_KV260_ChannelDelay));
    QCOMPARE(delay1.toFloat(), 2.507f);
    // The out-of-range case starts from inches, which it must leave alone.
    if (unit == 5)
        rig.find<QAbstractButton>("main_checkbox_inch")->click();
    // Settling before the mark keeps the frame of the inch click out of the comparison.
    QVERIFY(rig.settle());
    const int from = rig.frames();

    if (!button.isEmpty())
        rig.find<QAbstractButton>(qPrintable(button))->click();
    else {
        // With no button named, the unit change comes from the amplifier: the system record is
        // patched at offset 39 and re-read with readChannel(0), as if the amplifier had reported
        // it.
        QByteArray system = rig.amp.systemRecord();
        system[39] = char(unit);
        rig.amp.setSystemRecord(system);
        rig.device()->readChannel(0);
        QVERIFY(rig.settle());
    }

    QVERIFY(rig.find<QAbstractButton>(qPrintable(checked))->isChecked());
    QCOMPARE(sc->getEditFL()->value(), shownFL);
    // After the matrix is refilled, the CH1 edit must still be visible within the panel.
    QVERIFY(sc->getEditFL()->isVisibleTo(sc));
    MZFocusSwitchMatrix *m = rig.window->delayFocusMatrix();
    const QList<QWidget *> expected = {sc->getEditFL(),     sc->getEditFR(),  sc->getEditRL(),
                                       sc->getEditRR(),     sc->getEditCenter(), sc->getEditSub(),
                                       sc->getEditCenter2(), sc->getEditSub2()};
    // The focus matrix is two columns wide and filled row by row: cell i sits at row i / 2, column
    // i % 2, so cell 5 is row 2, column 1, the Sub edit.
    for (int i = 0; i < 8; ++i)
        QVERIFY2(m->widget(i / 2, i % 2) == expected.at(i), qPrintable(QStringLiteral("cell %1").arg(i)));

    // The delays are the same milliseconds; only the unit button's own choice is sent.
    QCOMPARE(rig.value(kvChannelAttributeId(1, AttributeID_KV260_ChannelDelay)), delay1);
    QCOMPARE(rig.value(kvChannelAttributeId(8, AttributeID_KV260_ChannelDelay)), delay8);
    QVERIFY(rig.settle());
    // A unit button sends one write with the unit as its only byte, e.g. the inch button gives
    // frame(0, 11, "\x02") = "W0.11:02"; a unit reported by the amplifier sends no write.
    // Filtering on ^W drops the reads.
    const QStringList sent = button.isEmpty() ? QStringList() : QStringList{frame(0, 11, QByteArray(1, char(unit)))};
    QCOMPARE(rig.wire(from).filter(QRegularExpression(QStringLiteral("^W"))), sent);
}

void TestControls::customDelayModeTwiceRestoresThePanel()
{
    Rig rig;
    // The window is shown and exposed because isVisible() holds only for widgets in a shown
    // window, and label geometries are only laid out then.
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    auto *mode = rig.find<QAbstractButton>("main_checkbox_delayCustomMode");
    auto *caption = rig.find<QLabel>("label_3");
    auto *regulator = rig.find<QWidget>("main_widget_regulator");
    // Collects the geometry of every label in the first four items, so the layout can be compared
    // before and after the two toggles.
    const auto labelPlaces = [sc] {
        QList<QRect> places;
        for (int item = 0; item < 4; ++item) {
            for (QLabel *l : sc->getItem(item)->findChildren<QLabel *>())
                places << l->geometry();
        }
        return places;
    };
    const QList<QRect> before = labelPlaces();
    QCOMPARE(caption->text(), QStringLiteral("延时自定义"));
    QVERIFY(regulator->isHidden());

    // The first click switches to the speaker layout: new caption, regulator and horn/channel
    // labels shown, the first edits read-only, buttons and the car picture hidden.
    mode->click();
    QCOMPARE(caption->text(), QStringLiteral("延时扬声器"));
    QVERIFY(regulator->isVisible());
    for (const char *name : {"main_label_horn1", "main_label_horn4", "main_label_ch1", "main_label_ch4"})
        QVERIFY2(rig.find<QWidget>(name)->isVisible(), name);
    QVERIFY(sc->getEditFL()->isReadOnly());
    QVERIFY(sc->getEditRR()->isReadOnly());
    QVERIFY(!sc->getEditCenter()->isReadOnly());
    QVERIFY(sc->getButtonFL()->isHidden());
    QVERIFY(sc->getCarLabel()->isHidden());
    // The fifth item is hidden in this mode, and the labels of the first four move.
    QVERIFY(sc->getItem(4)->isHidden());
    QVERIFY(labelPlaces() != before);

    // The second click must undo every change of the first, down to the label positions.
    mode->click();
    QCOMPARE(caption->text(), QStringLiteral("延时自定义"));
    QVERIFY(regulator->isHidden());
    QVERIFY(rig.find<QWidget>("main_label_horn1")->isHidden());
    QVERIFY(!sc->getEditFL()->isReadOnly());
    QVERIFY(sc->getButtonFL()->isVisible());
    QVERIFY(sc->getCarLabel()->isVisible());
    QCOMPARE(labelPlaces(), before);
}

// Rows: which unit button is checked before the reset, so the reset is checked in each unit.
void TestControls::delayResetWritesSixZeros_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("ms") << "main_checkbox_ms";
    QTest::newRow("cm") << "main_checkbox_cm";
    QTest::newRow("inch") << "main_checkbox_inch";
}

void TestControls::delayResetWritesSixZeros()
{
    QFETCH(QString, unit);
    Rig rig;
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    // The unit is chosen before connecting.
    rig.find<QAbstractButton>(qPrintable(unit))->click();
    QVERIFY(rig.connect());
    // CH1 to CH6 each get a different non-zero delay, 1.0 to 6.0, so a reset that skipped one
    // channel would show.
    for (int c = 1; c <= 6; ++c)
        rig.device()->findAttribute(kvChannelAttributeId(c, AttributeID_KV260_ChannelDelay))->mSetValue(1.0f * c);
    QVERIFY(rig.settle());
    const int from = rig.frames();

    rig.find<QAbstractButton>("main_btn_delayReset")->click();
    QVERIFY(rig.settle());
    QStringList zeros;
    // One zero-float write per channel, "W1.4:..." to "W6.4:..."; sorting the sent list makes the
    // check independent of the order the frames leave in.
    for (int c = 1; c <= 6; ++c)
        zeros << frame(c, 4, floatBytes(0.0f));
    QStringList sent = rig.wire(from);
    sent.sort();
    QCOMPARE(sent, zeros);
    // The panel follows the reset too: the Sub edit shows 0.
    QCOMPARE(sc->getEditSub()->value(), 0.0f);
}

void TestControls::factoryReset_data()
{
    // Rows: the buttons clicked on the reset dialog, in order, and how many reset writes they must
    // produce.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<int>("frames");
    QTest::newRow("confirmed") << QStringList{"main_btn_ok"} << 1;
    QTest::newRow("confirmed twice") << QStringList{"main_btn_ok", "main_btn_ok"} << 2;
    QTest::newRow("refused") << QStringList{"main_btn_cancel"} << 0;
}

void TestControls::factoryReset()
{
    QFETCH(QStringList, answers);
    QFETCH(int, frames);
    Rig rig;
    QVERIFY(rig.connect());
    const int from = rig.frames();
    // The dialog is answered without exec(); settling after each answer lets that reset's frames
    // out before the next answer.
    for (const QString &a : answers) {
        answer(rig.window->resetDialog(), qPrintable(a));
        QVERIFY(rig.settle());
    }
    QStringList expected;
    // Each confirmed answer adds one identical reset write and a refusal adds none, so "confirmed
    // twice" expects two.
    for (int i = 0; i < frames; ++i)
        expected << frame(0, 1, QByteArray(1, char(204)));
    // Each reset is followed by the reads of what the amplifier now holds.
    QCOMPARE(rig.wire(from).filter(QRegularExpression(QStringLiteral("^W"))), expected);
}

void TestControls::bridgeOnTakesThePairOutOfOtherGroups_data()
{
    // Rows: the free-link masks before the bridge is switched on and those expected after, as 16
    // hex digits read by masksOf.
    QTest::addColumn<QByteArray>("masks");
    QTest::addColumn<QByteArray>("bridged");

    QTest::newRow("CH5, CH6 in CH1's group") << QByteArray("3302040810204080") << QByteArray("0302040810204080");
    QTest::newRow("CH5 leads CH5, CH6, CH1") << QByteArray("0102040831204080") << QByteArray("0102040811204080");
    QTest::newRow("unlinked") << QByteArray("0102040810204080") << QByteArray("0102040810204080");
}

void TestControls::bridgeOnTakesThePairOutOfOtherGroups()
{
    QFETCH(QByteArray, masks);
    QFETCH(QByteArray, bridged);
    Rig rig;
    // No connect here: the masks are set on the device attribute directly, and OK on the bridge
    // dialog applies the bridge to them.
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(masksOf(masks));
    DLGBridge &dialog = rig.window->bridgeDialog();
    dialog.findChild<QCheckBox *>(QStringLiteral("checkBox"))->setChecked(true);
    answer(dialog, "main_btn_ok");

    const auto links = rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>();
    QCOMPARE(hexOf(links), bridged);
    QCOMPARE(rig.value(AttributeID_KV260_Bridge).toBool(), true);
    // CH6's strip and its free-link box (index 5, zero-based) are disabled, while CH5's box (index
    // 4) stays enabled.
    QVERIFY(!strip(rig, 6)->isEnabled());
    QVERIFY(!rig.find<MZFreeLinkWidget>("main_widget_freellink")->box(5)->isEnabled());
    QVERIFY(rig.find<MZFreeLinkWidget>("main_widget_freellink")->box(4)->isEnabled());
    // CH5 is current, with a 100 Hz low-pass.
    QVERIFY(strip(rig, 5)->getChannelButton()->isChecked());
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_LFilter")->getFreqEdit()->value(), 100.0f);
    const auto lowPass = rig.value(kvChannelAttributeId(5, AttributeID_KV260_ChannelLPF)).value<EQPointValueSlope>();
    QCOMPARE(lowPass.frequency, 100.0f);
}

void TestControls::bridgeOffEnablesCh6Again()
{
    Rig rig;
    QVERIFY(rig.connect());
    DLGBridge &dialog = rig.window->bridgeDialog();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    // The bridge is switched on and settled first, so the mark below sees only the frames of
    // switching it off.
    box->setChecked(true);
    answer(dialog, "main_btn_ok");
    QVERIFY(rig.settle());
    const int from = rig.frames();
    box->setChecked(false);
    answer(dialog, "main_btn_ok");
    QVERIFY(rig.settle());
    QVERIFY(strip(rig, 6)->isEnabled());
    QVERIFY(rig.find<MZFreeLinkWidget>("main_widget_freellink")->box(5)->isEnabled());
    // Switching off sends one write with a zero byte: frame(0, 40, "\0") gives "W0.40:00".
    QCOMPARE(rig.wire(from), QStringList{frame(0, 40, QByteArray(1, '\0'))});
}

void TestControls::bridgeAndDspLockOutKeepCh6Disabled_data()
{
    // Steps: "bridge on/off" as the amplifier reports it, "dsp on/off" likewise.
    QTest::addColumn<QStringList>("steps");
    // usable: whether CH6's strip must end enabled; in the rows that holds only when the last
    // bridge state is off and the DSP is on.
    QTest::addColumn<bool>("usable");

    QTest::newRow("DSP comes on while bridged") << QStringList{"bridge on", "dsp off", "dsp on"} << false;
    QTest::newRow("bridge lifted while the DSP is off") << QStringList{"dsp off", "bridge on", "bridge off"} << false;
    QTest::newRow("both lifted") << QStringList{"dsp off", "bridge on", "dsp on", "bridge off"} << true;
}

void TestControls::bridgeAndDspLockOutKeepCh6Disabled()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, usable);
    Rig rig;
    for (const QString &step : steps) {
        // The step's words pick the attribute and the value: "dsp off" sets SystemEQPass to false,
        // and "bridge on" sets Bridge to true.
        const bool on = step.endsWith(QLatin1String(" on"));
        const quint16 id = step.startsWith(QLatin1String("dsp")) ? AttributeID_KV260_SystemEQPass
                                                                 : AttributeID_KV260_Bridge;
        rig.device()->findAttribute(id)->mSetValue(on);
    }
    QCOMPARE(strip(rig, 6)->isEnabled(), usable);
    // CH5 has no bridge lock; its strip follows the DSP state alone.
    QVERIFY(strip(rig, 5)->isEnabled() == rig.value(AttributeID_KV260_SystemEQPass).toBool());
}

void TestControls::bridgeReportedByTheAmplifier_data()
{
    QTest::addColumn<bool>("bridged");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestControls::bridgeReportedByTheAmplifier()
{
    QFETCH(bool, bridged);
    Rig rig;
    MZDeviceAttribute *bridge = rig.device()->findAttribute(AttributeID_KV260_Bridge);
    // Setting the opposite value first makes the second call a change in both rows, so the window
    // reacts whatever the value was at start.
    bridge->mSetValue(!bridged);
    bridge->mSetValue(bridged);
    QCOMPARE(strip(rig, 6)->isEnabled(), !bridged);
    QCOMPARE(rig.find<MZFreeLinkWidget>("main_widget_freellink")->box(5)->isEnabled(), !bridged);
    DLGBridge &dialog = rig.window->bridgeDialog();
    QCOMPARE(dialog.isBridged(), bridged);
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    QCOMPARE(box->isChecked(), bridged);
    // "否" puts back what the amplifier reported.
    box->setChecked(!bridged);
    answer(dialog, "main_btn_cancel");
    QCOMPARE(box->isChecked(), bridged);
}

void TestControls::configLock_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

void TestControls::configLock()
{
    QFETCH(bool, open);
    Rig rig;
    auto *lock = rig.find<QAbstractButton>("main_checkbox_configLock");
    // The lock starts checked.
    QVERIFY(lock->isChecked());
    // The opposite state first, so the second call is a change in both rows.
    lock->setChecked(!open);
    lock->setChecked(open);
    // All eight strips' source combo boxes follow the lock, and the caption shows the matching
    // text.
    for (int c = 1; c <= 8; ++c)
        QCOMPARE(strip(rig, c)->getSourceComboBox()->isEnabled(), open);
    QCOMPARE(rig.find<QLabel>("label_5")->text(), open ? QStringLiteral("配置开锁") : QStringLiteral("配置关锁"));
}

void TestControls::deviceType_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("standard") << 0;
    QTest::newRow("level select") << 1;
}

void TestControls::deviceType()
{
    QFETCH(int, type);
    Rig rig;
    // The construction told the standard type.
    QVERIFY(rig.find<QWidget>("title_rbtn_hl")->isHidden());
    QVERIFY(!rig.find<QWidget>("label")->isHidden());
    // Emits the device's signal directly, as if the amplifier had reported the type; type 1 must
    // show title_rbtn_hl and hide the level combo and "label".
    emit rig.device()->mDeviceType(MZVirtualDeviceKV260::DeviceType(type));
    QCOMPARE(rig.find<QWidget>("title_rbtn_hl")->isHidden(), type != 1);
    QCOMPARE(rig.find<QWidget>("title_combo_level")->isHidden(), type == 1);
    QCOMPARE(rig.find<QWidget>("label")->isHidden(), type == 1);
}

void TestControls::soundMode_data()
{
    QTest::addColumn<bool>("mixing");
    QTest::newRow("mixing") << true;
    QTest::newRow("switch") << false;
}

void TestControls::soundMode()
{
    QFETCH(bool, mixing);
    Rig rig;
    auto *mode = rig.find<QAbstractButton>("title_ck_mode");
    auto *label = rig.find<QLabel>("title_label_mode");
    // The caption starts in switch mode.
    QCOMPARE(label->text(), QStringLiteral("切换模式"));
    // The opposite state first, so the second call is a change in both rows.
    mode->setChecked(!mixing);
    mode->setChecked(mixing);
    QCOMPARE(label->text(), mixing ? QStringLiteral("混音模式") : QStringLiteral("切换模式"));
    QCOMPARE(rig.find<QWidget>("title_label_modeSelect")->isHidden(), !mixing);
    QCOMPARE(rig.find<QWidget>("title_combo_mode")->isHidden(), !mixing);
    QCOMPARE(rig.find<QWidget>("label_10")->isHidden(), mixing);
    QCOMPARE(rig.find<QWidget>("title_combo_level")->isHidden(), mixing);
    // The attribute follows the switch without a connect.
    QCOMPARE(rig.value(AttributeID_KV260_SoundMode).toBool(), mixing);
}

void TestControls::playSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("low");
    // Rows: the reported source, and which of the two priority buttons must then be checked.
    QTest::newRow("high priority") << 0 << true << false;
    QTest::newRow("low priority") << 1 << false << true;
    // A source other than 0 or 1 leaves the buttons as the first emission set them; for 7 that
    // emission was source 0, so the high-priority button stays checked.
    QTest::newRow("other leaves them") << 7 << true << false;
}

void TestControls::playSource()
{
    QFETCH(int, source);
    QFETCH(bool, high);
    QFETCH(bool, low);
    Rig rig;
    // The first emission always differs from the row's source, 1 before 0 and 0 otherwise, so the
    // second one is a change.
    emit rig.device()->mPlaySourceTypeChanged(source == 0 ? 1 : 0);
    emit rig.device()->mPlaySourceTypeChanged(source);
    QCOMPARE(rig.find<QAbstractButton>("title_rbtn_hs")->isChecked(), high);
    QCOMPARE(rig.find<QAbstractButton>("title_rbtn_ls")->isChecked(), low);
}

void TestControls::captionsFollowTheStatesAfterARetranslation_data()
{
    QTest::addColumn<bool>("on"); // custom delay mode, source lock, mixing mode
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("all on") << true << QStringList{"延时扬声器", "配置开锁", "混音模式"};
    QTest::newRow("all off") << false << QStringList{"延时自定义", "配置关锁", "切换模式"};
}

void TestControls::captionsFollowTheStatesAfterARetranslation()
{
    QFETCH(bool, on);
    QFETCH(QStringList, captions);
    Rig rig;
    // The three switches and their caption labels are paired by index; after
    // retranslateControlTexts each label must show the caption for its switch's state.
    const char *const switches[3] = {"main_checkbox_delayCustomMode", "main_checkbox_configLock", "title_ck_mode"};
    const char *const labels[3] = {"label_3", "label_5", "title_label_mode"};
    for (int i = 0; i < 3; ++i) {
        rig.find<QAbstractButton>(switches[i])->setChecked(on);
        // What the form's own retranslation leaves: one fixed text each.
        rig.find<QLabel>(labels[i])->setText(QStringLiteral("form text"));
    }
    // Called by name through the meta-object, so the method must be a slot or invokable; otherwise
    // invokeMethod returns false and the QVERIFY fails.
    QVERIFY(QMetaObject::invokeMethod(rig.window.get(), "retranslateControlTexts"));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rig.find<QLabel>(labels[i])->text(), captions.at(i));
}

void TestControls::routingButtonRunsTheRoutingDialog()
{
    Rig rig;
    rig.window->show();
    // The routing dialog runs modally, so the driver is armed before the click; it clicks
    // title_btn_close on the CombinedFrequencyDialog, which lets click() return.
    ModalDriver driver;
    driver.click("CombinedFrequencyDialog", "title_btn_close");
    driver.start();
    rig.find<QAbstractButton>("title_btn_rounting")->click();
    QVERIFY2(driver.finished(), qPrintable(driver.failure()));
    // After the close button, the routing dialog must be hidden again.
    QVERIFY(rig.window->routingDialog().isHidden());
}

void TestControls::freeLinkBoxes_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("check"); // true: the box opens the dialog, which is cancelled
    QTest::addColumn<QByteArray>("after");

    // Every row starts from these masks.
    const QByteArray linked("0302040810204080");
    QTest::newRow("cleared leader dissolves its group") << 1 << false << QByteArray("0102040810204080");
    QTest::newRow("cleared follower stays") << 2 << false << linked;
    QTest::newRow("cancelled dialog changes nothing") << 3 << true << linked;
}

void TestControls::freeLinkBoxes()
{
    QFETCH(int, channel);
    QFETCH(bool, check);
    QFETCH(QByteArray, after);
    Rig rig;
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(masksOf("0302040810204080"));
    auto *box = rig.find<QCheckBox>(qPrintable(QStringLiteral("main_checkbox_linkch%1").arg(channel)));
    // The box starts opposite to what the row needs, so the click below changes it: the cleared
    // rows click a checked box, and the cancelled row clicks an unchecked one, which opens the
    // FreeLinkDialog.
    box->setChecked(!check);
    ModalDriver driver;
    if (check) {
        driver.click("FreeLinkDialog", "main_btn_cancel");
        driver.start();
    }
    box->click();
    QVERIFY2(driver.finished(), qPrintable(driver.failure()));
    // Either way the box ends unchecked, and the stored masks must equal the row's after.
    QVERIFY(!box->isChecked());
    QCOMPARE(hexOf(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>()), after);
}

// QTEST_MAIN builds the application and runs every private slot; the moc include provides the
// meta-object those slots need.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
