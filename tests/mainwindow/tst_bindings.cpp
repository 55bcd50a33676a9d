#include "windowrig.h"

#include "kvresources.h"

#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzbuttongroup.h"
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
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The window's controls and the amplifier's settings, both ways, with the
// frames on the wire: what the amplifier reports shows without being sent
// back, and one change made in the window is one request.

using windowrig::hexOf;
using windowrig::Rig;

namespace {

QByteArray bandBytes(float frequency, float gain, float q, quint8 type = 0)
{
    return QByteArray(1, '\0') + QByteArray(1, char(type)) + floatBytes(frequency) + floatBytes(gain)
        + floatBytes(q);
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

// One control of the binding tables that the user never sees (hidden, or
// placed below the window): the attribute it is bound to, what it shows, and
// a change made on it as its own signal would make it.
struct Bound
{
    quint16 id = 0;
    std::function<QVariant(Rig &)> shown;
    std::function<void(Rig &, const QVariant &)> edit;
};
using Bounds = QList<Bound>;

Bound button(quint16 id, const char *name)
{
    return {id, [name](Rig &r) { return QVariant(r.find<QAbstractButton>(name)->isChecked()); },
            [name](Rig &r, const QVariant &v) { r.find<QAbstractButton>(name)->setChecked(v.toBool()); }};
}
Bound combo(quint16 id, const char *name)
{
    return {id, [name](Rig &r) { return QVariant(r.find<QComboBox>(name)->currentIndex()); },
            [name](Rig &r, const QVariant &v) { r.find<QComboBox>(name)->setCurrentIndex(v.toInt()); }};
}
Bound edit(quint16 id, const char *name)
{
    return {id, [name](Rig &r) { return QVariant(r.find<MZLineEdit>(name)->value()); },
            [name](Rig &r, const QVariant &v) { r.find<MZLineEdit>(name)->mSetValue(v.toFloat()); }};
}
// A control reached through its owner: a strip's gain edit, a delay item.
Bound edit(quint16 id, std::function<MZLineEdit *(Rig &)> control)
{
    return {id, [control](Rig &r) { return QVariant(control(r)->value()); },
            [control](Rig &r, const QVariant &v) { control(r)->mSetValue(v.toFloat()); }};
}
Bound button(quint16 id, std::function<QAbstractButton *(Rig &)> control)
{
    return {id, [control](Rig &r) { return QVariant(control(r)->isChecked()); },
            [control](Rig &r, const QVariant &v) { control(r)->setChecked(v.toBool()); }};
}
// One holder of a per-channel control.
Bound holder(quint16 id, std::function<MZStateValue *(Rig &)> state)
{
    return {id,
            [state](Rig &r) {
                MZStateValue *h = state(r);
                return h->value().userType() == qMetaTypeId<EQPointValue>() ? QVariant::fromValue(h->toEQPointValue())
                                                                            : h->value();
            },
            [state](Rig &r, const QVariant &v) { state(r)->mSetValue(v); }};
}

MZCombinationWidgetCH *stripOf(Rig &r, int channel)
{
    return r.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)));
}

// The dynamic-EQ points: the graph's series after "CHTotal" and the eight
// channels' own.
constexpr int kDeqSeries = 9;

// A value in the bytes the amplifier uses for it (scene, record and frame alike).
QByteArray bytesOf(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return QByteArray(1, char(v.toInt()));
    case QMetaType::Float:
        return floatBytes(v.toFloat());
    default: {
        const EQPointValue p = v.value<EQPointValue>();
        return bandBytes(p.frequency, p.gain, p.q, p.type);
    }
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (b.userType() == QMetaType::Float)
        return qAbs(a.toFloat() - b.toFloat()) < 0.001f;
    if (b.userType() == qMetaTypeId<EQPointValue>())
        return a.value<EQPointValue>() == b.value<EQPointValue>();
    return a.toInt() == b.toInt();
}

QString textOf(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<EQPointValue>()) {
        const EQPointValue p = v.value<EQPointValue>();
        return QStringLiteral("{%1 %2 Hz %3 dB Q %4}").arg(p.type).arg(p.frequency).arg(p.gain).arg(p.q);
    }
    return v.toString();
}

// Channel k's write request of the setting at `offset`, as the wire shows it.
QString channelFrame(int k, int offset, const QVariant &v)
{
    return QStringLiteral("W%1.%2:").arg(k).arg(offset) + hexOf(bytesOf(v));
}

} // namespace

Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Bounds)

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
    void hiddenControlsBothWays_data();
    void hiddenControlsBothWays();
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

void TestBindings::hiddenControlsBothWays_data()
{
    // How the values reach the model: "model" (no record carries them; one
    // control at a time), "system record" (read at the connect), "scene file"
    // (loaded offline); all of a row at once for the latter two.
    QTest::addColumn<QString>("arrives");
    QTest::addColumn<Bounds>("bounds");
    QTest::addColumn<QVariantList>("arriving"); // one value per control, news to it
    QTest::addColumn<QVariantList>("edited");   // then one made on each control
    QTest::addColumn<QStringList>("frames");    // the writes that follow, in order

    const auto channel = [](int k, int offset) { return quint16(kvChannelAttributeId(k, offset)); };

    // The system settings that no record carries.
    QTest::newRow("sound mode") << "model" << Bounds{button(AttributeID_KV260_SoundMode, "title_ck_mode")}
                                << QVariantList{true} << QVariantList{false} << QStringList{"W0.37:00"};
    QTest::newRow("mixing source") << "model" << Bounds{combo(AttributeID_KV260_MixingSource, "title_combo_mode")}
                                   << QVariantList{3} << QVariantList{1} << QStringList{"W0.39:01"};
    QTest::newRow("preferred sources")
        << "model"
        << Bounds{button(AttributeID_KV260_SourceHighLevel, "title_rbtn_hl"),
                  button(AttributeID_KV260_SourceBluetooth, "title_rbtn_bt"),
                  button(AttributeID_KV260_SourceUSB, "title_rbtn_usb")}
        << QVariantList{true, false, true} << QVariantList{false, true, false}
        << QStringList{"W0.25:00", "W0.27:01", "W0.26:00"};
    QTest::newRow("joint adjustment")
        << "model"
        << Bounds{combo(AttributeID_KV260_JointAdjustFront, "main_combo_jaOverall1"),
                  combo(AttributeID_KV260_JointAdjustRear, "main_combo_jaOverall2"),
                  combo(AttributeID_KV260_JointAdjustCenterSub, "main_combo_jaOverall3"),
                  combo(AttributeID_KV260_JointAdjustAll, "main_combo_jaOverall4")}
        << QVariantList{1, 2, 1, 3} << QVariantList{2, 1, 2, 4}
        << QStringList{"W0.29:02", "W0.30:01", "W0.31:02", "W0.32:04"};
    // The limiter comes with the system record; its two levels travel as tenths.
    QTest::newRow("limiting level") << "system record"
                                    << Bounds{edit(AttributeID_KV260_LimitingLevel, "title_edit_LimitingLevel")}
                                    << QVariantList{-12.3f} << QVariantList{-7.5f} << QStringList{"W0.34:b5ff"};
    QTest::newRow("response time") << "system record"
                                   << Bounds{edit(AttributeID_KV260_ResponseTime, "title_edit_ResponseTime")}
                                   << QVariantList{45.6f} << QVariantList{12.5f} << QStringList{"W0.35:7d00"};
    QTest::newRow("release time") << "system record"
                                  << Bounds{combo(AttributeID_KV260_ReleaseTime, "title_combo_ReleaseTime")}
                                  << QVariantList{3} << QVariantList{1} << QStringList{"W0.36:01"};

    // The strips and delay items of CH7 and CH8: in the model alone, no command.
    Bounds gains, mutes, phases, delays;
    for (int k = 7; k <= 8; ++k) {
        gains << edit(channel(k, AttributeID_KV260_ChannelGain), [k](Rig &r) { return stripOf(r, k)->getGainEdit(); });
        mutes << button(channel(k, AttributeID_KV260_ChannelMute),
                        [k](Rig &r) { return stripOf(r, k)->getMuteCheckBox(); });
        phases << button(channel(k, AttributeID_KV260_ChannelPhase),
                         [k](Rig &r) { return stripOf(r, k)->getPhaseCheckBox(); });
    }
    delays << edit(channel(7, AttributeID_KV260_ChannelDelay),
                   [](Rig &r) { return r.find<MZCombinationWidgetSC>("main_widget_chcontrol")->getEditCenter2(); })
           << edit(channel(8, AttributeID_KV260_ChannelDelay),
                   [](Rig &r) { return r.find<MZCombinationWidgetSC>("main_widget_chcontrol")->getEditSub2(); });
    QTest::newRow("CH7 and CH8 gain") << "model" << gains << QVariantList{-7.5f, -12.5f}
                                      << QVariantList{-3.0f, -4.5f} << QStringList();
    QTest::newRow("CH7 and CH8 mute") << "model" << mutes << QVariantList{true, true} << QVariantList{false, false}
                                      << QStringList();
    // (A strip's phase box starts checked.)
    QTest::newRow("CH7 and CH8 phase") << "model" << phases << QVariantList{false, false}
                                       << QVariantList{true, true} << QStringList();
    QTest::newRow("CH7 and CH8 delay") << "model" << delays << QVariantList{2.3f, 4.6f}
                                       << QVariantList{1.15f, 3.45f} << QStringList();

    // The dynamic EQ of channels 1 to 6, bands 1 to 3, comes with scene
    // files. The next band and the next channel hold other values, so a
    // binding one holder off shows.
    Bounds modes, levels, points;
    QVariantList modesIn, modesOut, levelsIn, levelsOut, pointsIn, pointsOut;
    QStringList modeFrames, levelFrames, pointFrames;
    for (int k = 1; k <= 6; ++k) {
        for (int d = 1; d <= 3; ++d) {
            const int i = 3 * (k - 1) + d - 1;
            const int mode = AttributeID_KV260_ChannelDEQMode + 3 * (d - 1);
            const int level = AttributeID_KV260_ChannelDEQLevel + 3 * (d - 1);
            const int point = AttributeID_KV260_ChannelDEQPoint + 3 * (d - 1);
            modes << holder(channel(k, mode), [i](Rig &r) {
                return static_cast<MZButtonGroup *>(r.find<QAbstractButton>("ais_rbtn_off")->group())->state(i);
            });
            levels << holder(channel(k, level), [i](Rig &r) { return r.find<MZLineEdit>("ais_edit_ais")->state(i); });
            points << holder(channel(k, point), [k, d](Rig &r) {
                return r.find<EQPanel>("eqParams_eqpannel_pannel")->point(kDeqSeries, d - 1)->state(k - 1);
            });
            modesIn << 1 + i % 2;
            modesOut << (2 + i % 2) % 3;
            levelsIn << -40.0f + 2.25f * i;
            levelsOut << -20.0f - 0.5f * i;
            pointsIn << QVariant::fromValue(
                EQPointValue::make(quint8(i % 3), 100.0f + 37 * i, -6.0f + 0.5f * i, 1.0f + 0.25f * i));
            pointsOut << QVariant::fromValue(
                EQPointValue::make(quint8((i + 1) % 3), 2000.0f + 11 * i, 3.0f - 0.25f * i, 2.5f + 0.1f * i));
            modeFrames << channelFrame(k, mode, modesOut.last());
            levelFrames << channelFrame(k, level, levelsOut.last());
            pointFrames << channelFrame(k, point, pointsOut.last());
        }
    }
    QTest::newRow("dynamic-EQ modes") << "scene file" << modes << modesIn << modesOut << modeFrames;
    QTest::newRow("dynamic-EQ levels") << "scene file" << levels << levelsIn << levelsOut << levelFrames;
    QTest::newRow("dynamic-EQ points") << "scene file" << points << pointsIn << pointsOut << pointFrames;
}

// Both binding tables for the controls the user never sees, one table row at
// a time: values that reach the model the way they really come show on their
// own controls and no other, and a change on each control is one request
// for its own attribute (for CH7 and CH8, a change of the model alone).
void TestBindings::hiddenControlsBothWays()
{
    QFETCH(QString, arrives);
    QFETCH(Bounds, bounds);
    QFETCH(QVariantList, arriving);
    QFETCH(QVariantList, edited);
    QFETCH(QStringList, frames);
    QCOMPARE(arriving.size(), bounds.size());
    QCOMPARE(edited.size(), bounds.size());

    Rig rig;
    const auto shownAll = [&] {
        QVariantList out;
        for (const Bound &b : bounds)
            out << b.shown(rig);
        return out;
    };
    const auto mismatch = [&](const QVariantList &want) {
        const QVariantList shown = shownAll();
        for (int i = 0; i < bounds.size(); ++i)
            if (!sameValue(shown[i], want[i]))
                return QStringLiteral("the control of attribute %1 shows %2, not %3")
                    .arg(bounds[i].id)
                    .arg(textOf(shown[i]), textOf(want[i]));
        return QString();
    };
    for (int i = 0; i < bounds.size(); ++i)
        QVERIFY2(!sameValue(bounds[i].shown(rig), arriving[i]), qPrintable(QStringLiteral("no news to %1").arg(i)));

    // Model to control.
    if (arrives == QLatin1String("scene file")) {
        QByteArray scene = rig.amp.scene();
        for (int i = 0; i < bounds.size(); ++i) {
            const int k = (bounds[i].id + 5) / 48;
            const int deq = bounds[i].id - (48 * k - 5) - AttributeID_KV260_ChannelDEQMode;
            static const int fieldAt[3] = {0, 1, 5}; // mode, level, point within a band's 19 bytes
            const int at = 5 + 515 * (k - 1) + 458 + 19 * (deq / 3) + fieldAt[deq % 3];
            const QByteArray bytes = bytesOf(arriving[i]);
            scene.replace(at, bytes.size(), bytes);
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deq.sce"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(scene) == scene.size());
        file.close();
        QVERIFY(rig.device()->loadSceneFile(path));
        QVERIFY(rig.connect());
    } else if (arrives == QLatin1String("system record")) {
        QByteArray record = rig.amp.systemRecord();
        for (int i = 0; i < bounds.size(); ++i) {
            const qint16 tenths = qint16(qRound(arriving[i].toFloat() * 10));
            const QByteArray asTenths(reinterpret_cast<const char *>(&tenths), 2);
            if (bounds[i].id == AttributeID_KV260_LimitingLevel)
                record.replace(81, 2, asTenths);
            else if (bounds[i].id == AttributeID_KV260_ResponseTime)
                record.replace(79, 2, asTenths);
            else if (bounds[i].id == AttributeID_KV260_ReleaseTime)
                record[78] = char(arriving[i].toInt());
        }
        rig.amp.setSystemRecord(record);
        QVERIFY(rig.connect());
    } else {
        // One at a time: that control changes, the others stay.
        QVariantList want = shownAll();
        for (int i = 0; i < bounds.size(); ++i) {
            rig.device()->findAttribute(bounds[i].id)->mSetValue(arriving[i]);
            want[i] = arriving[i];
            const QString wrong = mismatch(want);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        QVERIFY(rig.connect());
    }
    const QString wrong = mismatch(arriving);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // Control to model.
    const int from = rig.frames();
    for (int i = 0; i < bounds.size(); ++i)
        bounds[i].edit(rig, edited[i]);
    QVERIFY(rig.settle());
    // (A joint adjustment makes the device read the channels again.)
    QCOMPARE(rig.wire(from).filter(QRegularExpression("^W")), frames);
    for (int i = 0; i < bounds.size(); ++i)
        QVERIFY2(sameValue(rig.value(bounds[i].id), edited[i]),
                 qPrintable(QStringLiteral("attribute %1 holds %2 after its control was set to %3")
                                .arg(bounds[i].id)
                                .arg(textOf(rig.value(bounds[i].id)), textOf(edited[i]))));
}

QTEST_MAIN(TestBindings)
#include "tst_bindings.moc"
