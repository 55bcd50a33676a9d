/*
 * Runs the main window's EQ page against the simulated amplifier through windowrig::Rig. Channel
 * records are patched before connecting, so the window reads the patched crossover and band values
 * when it connects. The tests then click strips or set edits and compare the EQ panel's points,
 * curves and limits, the filter widgets and the write frames from rig.wire(). disabledOf and
 * lockedOut compare what DSP-off disables with the fixed kLockedOut list, both in that list's
 * order. The scene test writes a file with non-finite values and loads it into the device.
 */
#include "windowrig.h"

#include "kvresources.h"

#include "coordinateserial.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzcombinationwidgetch.h"
#include "mzradiobutton.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzfreelinkwidget.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "sceneimage.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

// The EQ page in the whole window against the simulated amplifier: channel
// switching, the crossover limits, the EQ reset, the curve switches, the DSP
// lock-out and the graphic/parametric lock.

using windowrig::Rig;

namespace {

// Byte offsets within a channel record of the high-pass filter, the low-pass filter and the first
// EQ band; the scene test uses them shifted by CH1's start.
constexpr int kHighPassAt = 11, kLowPassAt = 17, kBandsAt = 24;

// Reads the channel's record from the amplifier, overwrites bytes.size() bytes at offset at, and
// stores the record back; it must run before rig.connect() for the window to read the change.
void patchChannel(simamp::KV260Amplifier &amp, int channel, int at, const QByteArray &bytes)
{
    QByteArray record = amp.channelRecord(channel);
    record.replace(at, bytes.size(), bytes);
    amp.setChannelRecord(channel, record);
}

QByteArray filterBytes(float frequency)
{
    // A filter's bytes: the frequency float followed by two fixed bytes, the form that crossovers
    // writes at kHighPassAt and kLowPassAt.
    return floatBytes(frequency) + QByteArray::fromHex("0100");
}

// CH1 1000..5000 Hz, CH2 50..300 Hz, CH3 with its high-pass above its low-pass.
void crossovers(simamp::KV260Amplifier &amp)
{
    // hp[c - 1] and lp[c - 1] belong to channel c; CH3's pair is inverted, 5000 over 1000, so the
    // limits are also checked with a high-pass above the low-pass.
    const float hp[3] = {1000, 50, 5000}, lp[3] = {5000, 300, 1000};
    for (int c = 1; c <= 3; ++c) {
        patchChannel(amp, c, kHighPassAt, filterBytes(hp[c - 1]));
        patchChannel(amp, c, kLowPassAt, filterBytes(lp[c - 1]));
    }
}

MZCombinationWidgetCH *strip(Rig &rig, int channel)
{
    return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)));
}

// What DSP-off disables, and what it leaves alone.
const char *const kLockedOut[] = {
    "main_widget_eqParams", "main_widget_mainVolume", "main_widget_ch1", "main_widget_ch2", "main_widget_ch3",
    "main_widget_ch4", "main_widget_ch5", "main_widget_ch6", "main_widget_ch7", "main_widget_ch8",
    "main_btn_resetOutput", "main_checkbox_configLock", "main_widget_chcontrol", "title_combo_ss",
    "title_combo_mode", "title_label_mode", "title_combo_level", "title_btn_option", "title_btn_save",
    "title_btn_load", "title_ck_mode", "label_10", "label_11", "main_widget_freellink", "title_label_modeSelect",
    "label_5", "eqParam_label_eqpass"};

// The names from kLockedOut whose widget is disabled, in the list's order; empty when nothing is
// locked.
QStringList disabledOf(Rig &rig)
{
    QStringList out;
    for (const char *name : kLockedOut)
        if (!rig.find<QWidget>(name)->isEnabled())
            out << QLatin1String(name);
    return out;
}

// The whole kLockedOut list in its order, which is what disabledOf returns when DSP-off locks
// everything.
QStringList lockedOut()
{
    QStringList out;
    for (const char *name : kLockedOut)
        out << QLatin1String(name);
    return out;
}

} // namespace

class TestEQPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void channelSwitchSendsNothingAndMovesTheLimits_data();
    void channelSwitchSendsNothingAndMovesTheLimits();
    void highPassIsTheLowPassFloor_data();
    void highPassIsTheLowPassFloor();
    void movingTheHighPassMovesTheFloorOnly();
    void channelValuesReachTheirOwnCurve();
    void eqReset_data();
    void eqReset();
    void curveSwitchShowsOneChannelCurve();
    void frequencyLock();
    void dspOffLocksEditing();
    void nonFiniteSceneValuesNeverReachTheGraph();
};

void TestEQPage::channelSwitchSendsNothingAndMovesTheLimits_data()
{
    // Rows: the channel shown last and its high-pass and low-pass frequencies as crossovers set
    // them.
    QTest::addColumn<int>("channel");
    QTest::addColumn<float>("highPass");
    QTest::addColumn<float>("lowPass");

    QTest::newRow("CH2") << 2 << 50.0f << 300.0f;
    QTest::newRow("CH3, high-pass above low-pass") << 3 << 5000.0f << 1000.0f;
    QTest::newRow("back to CH1") << 1 << 1000.0f << 5000.0f;
}

void TestEQPage::channelSwitchSendsNothingAndMovesTheLimits()
{
    QFETCH(int, channel);
    QFETCH(float, highPass);
    QFETCH(float, lowPass);
    Rig rig;
    crossovers(rig.amp);
    QVERIFY(rig.connect());
    const int from = rig.frames();
    // Through every other channel first, so the page comes from somewhere else.
    for (int c : {3, 2, 1, 3, channel == 1 ? 2 : 1, channel})
        strip(rig, c)->getChannelButton()->click();
    QVERIFY(rig.settle());
    // Switching channels reads and writes nothing: after connect the wire stays empty.
    QCOMPARE(rig.wire(from), QStringList());

    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    // In series 0, point 31 is the low-pass and point 32 the high-pass, as the comparisons with
    // lowPass and highPass below show.
    GraphicsEQPoint *lp = panel->point(0, 31), *hp = panel->point(0, 32);
    auto *hf = rig.find<MZCombinationWidgetFilter>("main_widget_HFilter");
    auto *lf = rig.find<MZCombinationWidgetFilter>("main_widget_LFilter");
    // The panels show the channel's own filters, unclamped by the limits of another.
    QCOMPARE(hp->xValue(), highPass);
    QCOMPARE(lp->xValue(), lowPass);
    QCOMPARE(hf->getFreqEdit()->value(), highPass);
    QCOMPARE(lf->getFreqEdit()->value(), lowPass);
    // Each side stops at the other.
    QCOMPARE(lp->limits.left(), double(highPass));
    // The outer ends are fixed: 20600 on the low-pass's right, 19.6 on the high-pass's left.
    QCOMPARE(lp->limits.right(), 20600.0);
    QCOMPARE(hp->limits.right(), double(lowPass));
    QCOMPARE(hp->limits.left(), 19.6);
    QCOMPARE(lf->getFreqEdit()->minimum(), highPass);
    QCOMPARE(hf->getFreqEdit()->maximum(), lowPass);
    // Slider positions are in tenths of a hertz: CH2's 50 Hz high-pass puts the low-pass slider's
    // minimum at 500.
    QCOMPARE(lf->getFreqSlider()->positionLimitMin(), int(highPass * 10));
    QCOMPARE(hf->getFreqSlider()->positionLimitMax(), int(lowPass * 10));
    // Curve 0 in the channel's colour.
    static const QRgb colours[] = {0xD8B56A, 0x56A510, 0x10A595};
    // Curve 0 takes the pen colour of the shown channel, colours[channel - 1].
    QCOMPARE(panel->curve(0)->penColor, QColor(colours[channel - 1]));
    // The free-link widget's current channel is zero-based.
    QCOMPARE(rig.find<MZFreeLinkWidget>("main_widget_freellink")->currentChannel(), channel - 1);
}

void TestEQPage::highPassIsTheLowPassFloor_data()
{
    // Rows: the high-pass given to mDealHPF and the low-pass edit's minimum that must follow. 19.3
    // lies below the edit's range and its floor comes out as 19.7, while the panel point's left
    // limit takes 19.3 itself.
    QTest::addColumn<float>("highPass");
    QTest::addColumn<float>("floor");

    QTest::newRow("below the lowest filter frequency") << 19.3f << 19.7f;
    QTest::newRow("at the lowest filter frequency") << 19.6f << 19.6f;
    QTest::newRow("1 kHz") << 1000.0f << 1000.0f;
}

void TestEQPage::highPassIsTheLowPassFloor()
{
    QFETCH(float, highPass);
    QFETCH(float, floor);
    Rig rig;
    QVERIFY(QMetaObject::invokeMethod(rig.window.get(), "mDealHPF", Q_ARG(float, highPass)));
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_LFilter")->getFreqEdit()->minimum(), floor);
    QCOMPARE(rig.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 31)->limits.left(), double(highPass));
}

void TestEQPage::movingTheHighPassMovesTheFloorOnly()
{
    Rig rig;
    crossovers(rig.amp);
    QVERIFY(rig.connect());
    const int from = rig.frames();
    auto *lf = rig.find<MZCombinationWidgetFilter>("main_widget_LFilter");
    rig.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getFreqEdit()->mSetValue(2000.0f);
    QVERIFY(rig.settle());
    // One request for the high-pass; the low-pass keeps its value, only its floor moved.
    QCOMPARE(rig.wire(from), QStringList{"W1.5:" + QString::fromLatin1(filterBytes(2000.0f).toHex())});
    // The low-pass floor moved to the new high-pass, but its value stayed at 5000.
    QCOMPARE(lf->getFreqEdit()->minimum(), 2000.0f);
    QCOMPARE(lf->getFreqEdit()->value(), 5000.0f);
    // The floor is the channel's own: CH2's is 50 Hz, and CH1's 2000 Hz again after.
    strip(rig, 2)->getChannelButton()->click();
    QCOMPARE(lf->getFreqEdit()->minimum(), 50.0f);
    strip(rig, 1)->getChannelButton()->click();
    QCOMPARE(lf->getFreqEdit()->minimum(), 2000.0f);
    QVERIFY(rig.settle());
    // Switching channels back and forth added no frame: the wire still holds only the high-pass
    // write.
    QCOMPARE(rig.wire(from).size(), 1);
}

void TestEQPage::channelValuesReachTheirOwnCurve()
{
    Rig rig;
    // CH2's band index 3, with bands 14 bytes apart: two zero bytes, then frequency 500, gain -6
    // and Q 2 as floats, matching EQPointValue::make(0, 500, -6, 2).
    patchChannel(rig.amp, 2, kBandsAt + 14 * 3, QByteArray(2, '\0') + floatBytes(500) + floatBytes(-6) + floatBytes(2));
    QVERIFY(rig.connect());
    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    // CH1 shown; CH2's band 4 is on CH2's own series all the same.
    QCOMPARE(panel->point(2, 3)->eqPointValue(), EQPointValue::make(0, 500, -6, 2));
    // eq4 edits band index 3 of the shown CH1, so CH1's own series 1 takes the 5 while CH2's
    // series 2 keeps -6.
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(5.0f);
    QCOMPARE(panel->point(1, 3)->yValue(), 5.0f);
    QCOMPARE(panel->point(2, 3)->yValue(), -6.0f);
    strip(rig, 2)->getChannelButton()->click();
    // After the switch series 0 shows CH2, and eq4 reads CH2's -6; CH1's series 1 keeps its 5.
    QCOMPARE(panel->point(0, 3)->eqPointValue(), EQPointValue::make(0, 500, -6, 2));
    QCOMPARE(rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->value(), -6.0f);
    QCOMPARE(panel->point(1, 3)->yValue(), 5.0f);
}

void TestEQPage::eqReset_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("wire");

    // Rows: the channel made current, the reset's object name, whether mResetAll resets all, and
    // the two writes expected. For the current channel the payload is the channel in hex, so CH8
    // gives "08"; the second button uses code 23 instead of 7.
    QTest::newRow("current channel") << 3 << "eqParams_btn_reset" << false << QStringList{"W0.7:03", "W0.7:03"};
    QTest::newRow("all channels") << 3 << "eqParams_btn_reset" << true << QStringList{"W0.7:ff", "W0.7:ff"};
    QTest::newRow("second button") << 2 << "eqParams_btn_m1" << false << QStringList{"W0.23:02", "W0.23:02"};
    QTest::newRow("CH8 current") << 8 << "eqParams_btn_reset" << false << QStringList{"W0.7:08", "W0.7:08"};
}

void TestEQPage::eqReset()
{
    QFETCH(int, channel);
    QFETCH(QString, button);
    QFETCH(bool, all);
    QFETCH(QStringList, wire);
    Rig rig;
    QVERIFY(rig.connect());
    strip(rig, channel)->getChannelButton()->setChecked(true);
    QVERIFY(rig.settle());
    const int from = rig.frames();
    QObject *reset = rig.window->findChild<QObject *>(button);
    QVERIFY(reset);
    // Pressed twice: the reset is sent each time.
    for (int i = 0; i < 2; ++i) {
        // mResetAll is invoked by name with the row's flag; a repeated reset must send its write
        // again.
        QVERIFY(QMetaObject::invokeMethod(reset, "mResetAll", Q_ARG(bool, all)));
        QVERIFY(rig.settle());
    }
    const QStringList writes = rig.wire(from).filter(QRegularExpression("^W"));
    QCOMPARE(writes, wire);
}

void TestEQPage::curveSwitchShowsOneChannelCurve()
{
    Rig rig;
    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    QAbstractButton *ch3 = rig.find<QAbstractButton>("pp_ck_curveCH3");
    ch3->click();
    // Curve 0 follows the shown channel and curves 1 to 8 are the channels; after the click only 0
    // and 3 are visible.
    for (int c = 0; c <= 8; ++c)
        QCOMPARE(panel->curve(c)->visible, c == 0 || c == 3);
    // Only CH3's curve shows; its point series stays hidden.
    QCOMPARE(panel->pointSeries(3)->visible, false);
    ch3->click();
    QCOMPARE(panel->curve(3)->visible, false);
    QCOMPARE(panel->curve(0)->visible, true);
}

void TestEQPage::frequencyLock()
{
    Rig rig;
    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    auto *eq7 = rig.find<MZCombinationWidgetEQParams>("eq7");
    rig.find<QAbstractButton>("eqs_checkBox_lockfq")->setChecked(true);
    QCOMPARE(rig.find<QLabel>("label_4")->text(), QStringLiteral("图示\n均衡"));
    // The 31 band points lock their frequency; the two filter points, 31 and 32, don't.
    for (int k = 0; k < 31; ++k)
        QVERIFY(panel->point(0, k)->isFrequencyLocked());
    QVERIFY(!panel->point(0, 31)->isFrequencyLocked());
    QVERIFY(!panel->point(0, 32)->isFrequencyLocked());
    QVERIFY(eq7->getFreqEdit()->isReadOnly() && eq7->getQEdit()->isReadOnly());
    QVERIFY(!eq7->getGainEdit()->isReadOnly());
    // A locked band still takes a gain.
    eq7->getGainEdit()->mSetValue(2.0f);
    // eq7 drives band index 6 of series 0.
    QCOMPARE(panel->point(0, 6)->yValue(), 2.0f);

    rig.find<QAbstractButton>("eqs_checkBox_lockfq")->setChecked(false);
    QCOMPARE(rig.find<QLabel>("label_4")->text(), QStringLiteral("参量\n均衡"));
    QVERIFY(!panel->point(0, 6)->isFrequencyLocked());
    QVERIFY(!eq7->getFreqEdit()->isReadOnly() && !eq7->getQEdit()->isReadOnly());
}

void TestEQPage::dspOffLocksEditing()
{
    // Short enough to keep the test quick, long enough for a sanitizer build
    // on a busy machine: the line must fall quiet between polls, and no
    // answer may time out but the ones after the unplug.
    kvplatform::intervals().statusPoll = 100;
    kvplatform::intervals().responseTimeout = 2000;
    Rig rig;
    QVERIFY(rig.connect());
    QCOMPARE(disabledOf(rig), QStringList());
    auto *editing = rig.find<QWidget>("main_widget_eqParams");
    // The connection controls are the link's business, not the DSP's.
    const QStringList connection = {"title_btn_disconnect", "title_btn_close", "main_widget_title"};
    // Reads whether each connection widget is enabled, in the order of the connection list.
    const auto connectionEnabled = [&] {
        QList<bool> out;
        for (const QString &name : connection)
            out << rig.find<QWidget>(qPrintable(name))->isEnabled();
        return out;
    };
    const QList<bool> linked = connectionEnabled();
    QCOMPARE(linked, (QList<bool>{true, true, true}));

    // setStatus(false, 0) reports DSP off; waitFor keeps polling until a status poll has carried
    // it to the window.
    rig.amp.setStatus(false, 0);
    QVERIFY(waitFor([&] { return !editing->isEnabled(); }));
    QCOMPARE(disabledOf(rig), lockedOut());
    QCOMPARE(connectionEnabled(), linked);
    rig.amp.setStatus(true, 0);
    QVERIFY(waitFor([&] { return editing->isEnabled(); }));
    QCOMPARE(disabledOf(rig), QStringList());

    // Off, then the amplifier goes away: nothing is connected, so nothing stays locked.
    rig.amp.setStatus(false, 0);
    QVERIFY(waitFor([&] { return !editing->isEnabled(); }));
    rig.amp.unplug();
    QVERIFY(waitFor([&] { return rig.device()->linkState() == LinkState_Disconnected; }));
    QVERIFY(waitFor([&] { return editing->isEnabled(); }));
    QCOMPARE(disabledOf(rig), QStringList());

    // Back, still off: locked again, and the reset itself sent nothing.
    rig.amp.plug();
    const int from = rig.frames();
    // The reconnect finds the DSP still off and must lock the same widgets again.
    QVERIFY(rig.connect());
    QVERIFY(waitFor([&] { return !editing->isEnabled(); }));
    QCOMPARE(disabledOf(rig), lockedOut());
    const QStringList writes = rig.wire(from).filter(QRegularExpression("^W"));
    QCOMPARE(writes, QStringList{"W0.3:11"});
}

void TestEQPage::nonFiniteSceneValuesNeverReachTheGraph()
{
    Rig rig;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    QByteArray scene = simamp::KV260Amplifier::factoryScene();
    // CH1's data start 5 bytes into the scene, so every record offset is shifted by ch1.
    const int ch1 = 5;
    // Band index 2 plus the two leading bytes reaches frequency, gain and Q, which are replaced by
    // NaN, +inf and NaN.
    scene.replace(ch1 + kBandsAt + 14 * 2 + 2, 12, floatBytes(nan) + floatBytes(inf) + floatBytes(nan));
    // The high-pass frequency becomes -inf and the low-pass frequency NaN.
    scene.replace(ch1 + kHighPassAt, 4, floatBytes(-inf));
    scene.replace(ch1 + kLowPassAt, 4, floatBytes(nan));
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.sce");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scene);
    file.close();
    // The file must be accepted, or there would be no graph to check.
    QVERIFY(rig.device()->loadSceneFile(path));

    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    for (int s : {0, 1}) {
        // Each of series 0 and 1 has 33 points, the 31 bands and the two filters, and none may
        // show a non-finite frequency, gain or Q.
        for (int k = 0; k < 33; ++k) {
            const GraphicsEQPoint *p = panel->point(s, k);
            QVERIFY2(std::isfinite(p->xValue()) && std::isfinite(p->yValue()) && std::isfinite(p->qValue()),
                     qPrintable(QStringLiteral("series %1 point %2").arg(s).arg(k)));
        }
        // (A low-pass at its lowest frequency may take the curve to -inf far
        // above it; that is a value, not a broken one.)
        for (const CoordinatePoint &c : panel->curve(s)->points())
            QVERIFY2(!std::isnan(c.yValue()), qPrintable(QStringLiteral("curve %1 at %2 Hz").arg(s).arg(c.xValue())));
    }
}

QTEST_MAIN(TestEQPage)
#include "tst_eqpage.moc"
