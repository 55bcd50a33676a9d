#include "windowrig.h"

#include "kvresources.h"

#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzradiobutton.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzlineedit.h"
#include "mzslider.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QtTest>

#include <functional>

// The window's controls and the amplifier's settings, both ways, with the
// frames on the wire: what the amplifier reports shows without being sent
// back, and one change made in the window is one request.

using windowrig::Rig;

namespace {

QByteArray bandBytes(float frequency, float gain, float q, quint8 type = 0)
{
    return QByteArray(1, '\0') + QByteArray(1, char(type)) + floatBytes(frequency) + floatBytes(gain)
        + floatBytes(q);
}

QString hexOf(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

// A channel record of the amplifier with its fields changed (scene layout).
void patchChannel(simamp::KV260Amplifier &amp, int channel, int at, const QByteArray &bytes)
{
    QByteArray record = amp.channelRecord(channel);
    record.replace(at, bytes.size(), bytes);
    amp.setChannelRecord(channel, record);
}

constexpr int kGainAt = 3, kDelayAt = 7, kHighPassAt = 11, kLowPassAt = 17, kBandsAt = 24;

void mouseAt(QWidget *w, QEvent::Type type, const QPoint &local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapTo(w->window(), local)), QPointF(w->mapToGlobal(local)),
                  button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Drags a point of the graph by (dx, dy) pixels in one move.
void drag(GraphicsEQPoint *p, const QPoint &by)
{
    const QPoint start(p->width() / 2, p->height() / 2);
    mouseAt(p, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouseAt(p, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
    mouseAt(p, QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
}

using Edit = std::function<QString(Rig &)>; // makes the change, returns the frame it must give

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestBindings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void recordsReadAtConnectShowWithoutWrites();
    void userEditMakesOneRequest_data();
    void userEditMakesOneRequest();
    void quickChangesOnABusyLineMakeOneRequest();
    void valueFromTheAmplifierIsNotSentBack_data();
    void valueFromTheAmplifierIsNotSentBack();
    void routingShowsOnlyWhatTheComboHas_data();
    void routingShowsOnlyWhatTheComboHas();
    void levelComboRenamedWithoutWrite();
};

void TestBindings::recordsReadAtConnectShowWithoutWrites()
{
    Rig rig;
    patchChannel(rig.amp, 3, kGainAt, floatBytes(-6.5f));
    patchChannel(rig.amp, 1, 1, QByteArray::fromHex("0101")); // mute, phase 180
    patchChannel(rig.amp, 4, kDelayAt, floatBytes(2.5f));
    patchChannel(rig.amp, 1, kHighPassAt, floatBytes(80.0f) + QByteArray::fromHex("0302"));
    patchChannel(rig.amp, 1, kLowPassAt, floatBytes(5000.0f) + QByteArray::fromHex("0501"));
    patchChannel(rig.amp, 1, kBandsAt + 14 * 4, bandBytes(1000.0f, 3.5f, 2.5f));
    patchChannel(rig.amp, 2, kBandsAt + 14 * 6, bandBytes(2000.0f, -4.0f, 1.5f));
    QByteArray system = rig.amp.systemRecord();
    system.replace(40, 4, floatBytes(-20.5f)); // main volume
    system[44] = 1;                            // main mute
    system[39] = 1;                            // delay unit: cm
    rig.amp.setSystemRecord(system);
    QVERIFY(rig.connect());
    QVERIFY(rig.settle());

    const QStringList wire = rig.wire();
    QVERIFY2(wire.filter(QRegularExpression("^W")) == QStringList{"W0.3:11"}, qPrintable(wire.join(' ')));

    auto *ch3 = rig.find<MZCombinationWidgetCH>("main_widget_ch3");
    QCOMPARE(ch3->getGainEdit()->value(), -6.5f);
    QCOMPARE(ch3->findChild<MZSlider *>()->value(), -65);
    auto *ch1 = rig.find<MZCombinationWidgetCH>("main_widget_ch1");
    QVERIFY(ch1->getMuteCheckBox()->isChecked());
    QVERIFY(ch1->getPhaseCheckBox()->isChecked());
    QVERIFY(!rig.find<MZCombinationWidgetCH>("main_widget_ch2")->getMuteCheckBox()->isChecked());
    // The delay unit comes back as the unit button; the delay shows in cm, in
    // the panel's steps of 0.023 ms (2.507 ms), while the model keeps the
    // amplifier's 2.5 ms (nothing is sent).
    QCOMPARE(rig.find<QAbstractButton>("main_checkbox_cm")->isChecked(), true);
    QCOMPARE(rig.find<MZCombinationWidgetSC>("main_widget_chcontrol")->getEditRR()->value(), 85.24f);
    QCOMPARE(rig.value(kvChannelAttributeId(4, AttributeID_KV260_ChannelDelay)).toFloat(), 2.5f);

    // CH1 is shown: its filters and band 5 on the graph and in the editors.
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getFreqEdit()->value(), 80.0f);
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getTypeComboBox()->currentIndex(), 2);
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_LFilter")->getFreqEdit()->value(), 5000.0f);
    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    QCOMPARE(panel->point(0, 4)->xValue(), 1000.0f);
    QCOMPARE(panel->point(0, 4)->yValue(), 3.5f);
    auto *eq5 = rig.find<MZCombinationWidgetEQParams>("eq5");
    QCOMPARE(eq5->getGainEdit()->value(), 3.5f);
    QCOMPARE(eq5->getQEdit()->value(), 2.5f);
    QCOMPARE(eq5->getFreqEdit()->value(), 1000.0f);
    // CH2 is not shown, but its own curve series holds its band 7.
    QCOMPARE(panel->point(2, 6)->eqPointValue(), EQPointValue::make(0, 2000.0f, -4.0f, 1.5f));

    QCOMPARE(rig.find<MZLineEdit>("mainVolume_lineedit_gain")->value(), -20.5f);
    QVERIFY(rig.find<QAbstractButton>("mainVolume_checkbox_mute")->isChecked());
    QVERIFY(rig.find<QWidget>("main_widget_eqParams")->isEnabled());
}

void TestBindings::userEditMakesOneRequest_data()
{
    QTest::addColumn<Edit>("edit");

    QTest::newRow("gain typed") << Edit([](Rig &r) {
        auto *edit = r.find<MZCombinationWidgetCH>("main_widget_ch2")->getGainEdit();
        edit->setText("-3.14159");
        edit->mDealInput();
        return "W2.3:" + hexOf(floatBytes(-3.1f));
    });
    QTest::newRow("gain by slider") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetCH>("main_widget_ch2")->findChild<MZSlider *>()->setValue(-123);
        return "W2.3:" + hexOf(floatBytes(-12.3f));
    });
    QTest::newRow("mute") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetCH>("main_widget_ch5")->getMuteCheckBox()->click();
        return QStringLiteral("W5.1:01");
    });
    QTest::newRow("phase") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetCH>("main_widget_ch6")->getPhaseCheckBox()->click();
        return QStringLiteral("W6.2:01");
    });
    QTest::newRow("band gain by edit") << Edit([](Rig &r) {
        auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 4);
        const EQPointValue was = p->eqPointValue();
        r.find<MZCombinationWidgetEQParams>("eq5")->getGainEdit()->mSetValue(4.5f);
        return "W1.12:" + hexOf(bandBytes(was.frequency, 4.5f, was.q));
    });
    QTest::newRow("band frequency by edit") << Edit([](Rig &r) {
        auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 9);
        const EQPointValue was = p->eqPointValue();
        r.find<MZCombinationWidgetEQParams>("eq10")->getFreqEdit()->mSetValue(777.0f);
        return "W1.17:" + hexOf(bandBytes(777.0f, was.gain, was.q));
    });
    QTest::newRow("band Q by edit") << Edit([](Rig &r) {
        auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 30);
        const EQPointValue was = p->eqPointValue();
        r.find<MZCombinationWidgetEQParams>("eq31")->getQEdit()->mSetValue(3.3f);
        return "W1.38:" + hexOf(bandBytes(was.frequency, was.gain, 3.3f));
    });
    QTest::newRow("band by drag") << Edit([](Rig &r) {
        r.window->show(); // the graph has its size and axes once shown
        if (!QTest::qWaitForWindowExposed(r.window.get()))
            return QStringLiteral("the window did not show");
        auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 2);
        const EQPointValue was = p->eqPointValue();
        drag(p, QPoint(12, -20));
        const EQPointValue now = p->eqPointValue();
        if (now.gain <= was.gain || now.frequency <= was.frequency)
            return QStringLiteral("the drag did not move the band: %1 %2").arg(now.frequency).arg(now.gain);
        return "W1.10:" + hexOf(bandBytes(now.frequency, now.gain, now.q));
    });
    QTest::newRow("high-pass by edit") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getFreqEdit()->mSetValue(120.0f);
        const auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 32);
        return "W1.5:" + hexOf(floatBytes(120.0f) + QByteArray(1, char(p->slopeType()))
                               + QByteArray(1, char(p->curveType())));
    });
    QTest::newRow("low-pass by slider") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetFilter>("main_widget_LFilter")->getFreqSlider()->setValue(80005);
        const auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 31);
        return "W1.6:" + hexOf(floatBytes(8000.5f) + QByteArray(1, char(p->slopeType()))
                               + QByteArray(1, char(p->curveType())));
    });
    QTest::newRow("low-pass slope") << Edit([](Rig &r) {
        r.find<MZCombinationWidgetFilter>("main_widget_LFilter")->findChildren<QComboBox *>().at(1)->setCurrentIndex(7);
        const auto *p = r.find<EQPanel>("eqParams_eqpannel_pannel")->point(0, 31);
        return "W1.6:" + hexOf(floatBytes(p->xValue()) + QByteArray::fromHex("07") + QByteArray(1, char(p->curveType())));
    });
    QTest::newRow("delay") << Edit([](Rig &r) {
        // Delays go in steps of 0.023 ms.
        r.find<MZCombinationWidgetSC>("main_widget_chcontrol")->getEditRR()->mSetValue(2.5f);
        return "W4.4:" + hexOf(floatBytes(2.507f));
    });
    QTest::newRow("EQ pass") << Edit([](Rig &r) {
        auto *pass = r.find<QAbstractButton>("eqParams_checkbox_pass");
        pass->click();
        return QStringLiteral("W1.7:0%1").arg(int(pass->isChecked()));
    });
    QTest::newRow("main volume") << Edit([](Rig &r) {
        r.find<MZLineEdit>("mainVolume_lineedit_gain")->mSetValue(-12.3f);
        return "W0.12:" + hexOf(floatBytes(-12.3f));
    });
    QTest::newRow("main mute") << Edit([](Rig &r) {
        r.find<QAbstractButton>("mainVolume_checkbox_mute")->click();
        return QStringLiteral("W0.13:01");
    });
    QTest::newRow("Bluetooth source") << Edit([](Rig &r) {
        auto *bt = r.find<QAbstractButton>("title_rbtn_bt");
        bt->click();
        return QStringLiteral("W0.27:0%1").arg(int(bt->isChecked()));
    });
    QTest::newRow("delay unit") << Edit([](Rig &r) {
        r.find<QAbstractButton>("main_checkbox_inch")->click();
        return QStringLiteral("W0.11:02");
    });
}

void TestBindings::userEditMakesOneRequest()
{
    QFETCH(Edit, edit);
    Rig rig;
    QVERIFY(rig.connect());
    const int from = rig.frames();
    const QString expected = edit(rig);
    QVERIFY(rig.settle());
    QTest::qWait(20); // anything that would follow has had its turn
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList{expected});
}

void TestBindings::quickChangesOnABusyLineMakeOneRequest()
{
    Rig rig;
    QVERIFY(rig.connect());
    // The amplifier takes its time with the next answer, so the changes queue up.
    simamp::FaultRule slow;
    slow.fault = simamp::Fault::LateAnswer;
    slow.delayMs = 100;
    rig.amp.addFault(slow);
    const int from = rig.frames();
    auto *ch1 = rig.find<MZCombinationWidgetCH>("main_widget_ch1");
    ch1->getMuteCheckBox()->click();
    MZLineEdit *gain = rig.find<MZCombinationWidgetCH>("main_widget_ch3")->getGainEdit();
    for (float g : {-1.0f, -2.0f, -3.0f, -4.0f, -5.5f})
        gain->mSetValue(g);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), (QStringList{"W1.1:01", "W3.3:" + hexOf(floatBytes(-5.5f))}));
}

void TestBindings::valueFromTheAmplifierIsNotSentBack_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");

    // Values the controls round or clamp: shown as they can, never written back.
    QTest::newRow("gain of many decimals") << 2 << kGainAt << floatBytes(-3.14159f);
    QTest::newRow("delay of many decimals") << 3 << kDelayAt << floatBytes(1.23456f);
    QTest::newRow("high-pass above the low-pass") << 1 << kHighPassAt << floatBytes(9000.0f) + QByteArray::fromHex("0100");
    QTest::newRow("band frequency with decimals") << 1 << kBandsAt << bandBytes(123.456f, 0, 1.0f);
}

void TestBindings::valueFromTheAmplifierIsNotSentBack()
{
    QFETCH(int, channel);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    Rig rig;
    patchChannel(rig.amp, 1, kLowPassAt, floatBytes(1000.0f) + QByteArray::fromHex("0100"));
    patchChannel(rig.amp, channel, at, bytes);
    QVERIFY(rig.connect());
    const int from = rig.frames();
    // Read once more (the amplifier's own re-read), and switch through every channel.
    rig.device()->readAll(true);
    QVERIFY(rig.settle());
    for (const char *strip : {"main_widget_ch2", "main_widget_ch3", "main_widget_ch1"})
        rig.find<MZCombinationWidgetCH>(strip)->getChannelButton()->click();
    QVERIFY(rig.settle());
    const QStringList written = rig.wire(from).filter(QRegularExpression("^W"));
    QVERIFY2(written.isEmpty(), qPrintable(written.join(' ')));
}

void TestBindings::routingShowsOnlyWhatTheComboHas_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("index");

    QTest::newRow("index in range") << 2 << 2;
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("all four inputs") << 0x0F << -1;
}

void TestBindings::routingShowsOnlyWhatTheComboHas()
{
    QFETCH(int, mask);
    QFETCH(int, index);
    Rig rig;
    patchChannel(rig.amp, 3, 0, QByteArray(1, char(mask)));
    QVERIFY(rig.connect());
    QComboBox *combo = rig.find<MZCombinationWidgetCH>("main_widget_ch3")->getSourceComboBox();
    QCOMPARE(combo->currentIndex(), index);
    QVERIFY(combo->isHidden());
    // Even if the hidden combo changes, the mask is the routing dialog's alone.
    const int from = rig.frames();
    combo->setCurrentIndex(5);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList());
    QCOMPARE(rig.value(kvChannelAttributeId(3, AttributeID_KV260_InputRouting)).toInt(), mask);
}

void TestBindings::levelComboRenamedWithoutWrite()
{
    Rig rig;
    QComboBox *level = rig.find<QComboBox>("title_combo_level");
    level->setCurrentIndex(1);
    QVERIFY(rig.connect());
    QCOMPARE(level->currentIndex(), rig.value(AttributeID_KV260_LevelSelect).toInt());
    const int shown = level->currentIndex();
    const int from = rig.frames();
    // What the language switch does to the combo.
    QVERIFY(QMetaObject::invokeMethod(rig.window.get(), "retranslateLevelCombo"));
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), QStringList());
    QCOMPARE(level->currentIndex(), shown);
    // The binding is back: a choice is a request again.
    level->setCurrentIndex(1 - shown);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), (QStringList{QStringLiteral("W0.25:%1").arg(1 - shown, 2, 16, QLatin1Char('0'))}));
}

QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
