// The window's four parameter dialogs and its noise-gate dialog against the
// simulated amplifier: the dialogs' ranges, both directions of their
// bindings, and values from the amplifier that a control cannot show. Such a
// value is shown as the control can show it, while the model keeps what the
// amplifier said and nothing is sent: only the user's own edits change the
// model, and those go to the amplifier.

#include "windowrig.h"

#include "kvresources.h"

#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "mzslider.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <limits>

using windowrig::Rig;

namespace {

constexpr quint16 kParamIds[4] = {AttributeID_KV260_HighLevelGain, AttributeID_KV260_BluetoothGain,
                                  AttributeID_KV260_USBAudioGain, AttributeID_KV260_HighPriorityAction};

// A parameter's value as the amplifier gets it: a float, or for the action
// on a high-priority source a whole percent in one byte.
QString wireValue(int dialog, float v)
{
    if (dialog == 3)
        return QStringLiteral("%1").arg(int(v), 2, 16, QLatin1Char('0'));
    return QString::fromLatin1(floatBytes(v).toHex());
}

QString write(int dialog, float v)
{
    return QStringLiteral("W0.%1:").arg(kParamIds[dialog]) + wireValue(dialog, v);
}

// Every parameter dialog's edit value and slider position.
QStringList shownByDialogs(Rig &rig)
{
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        SystemParam &d = rig.window->systemParamDialog(i);
        out << QStringLiteral("%1 %2").arg(double(d.valueEdit()->value())).arg(d.slider()->value());
    }
    return out;
}

void type(MZLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void patchChannel(simamp::KV260Amplifier &amp, int channel, int at, const QByteArray &bytes)
{
    QByteArray record = amp.channelRecord(channel);
    record.replace(at, bytes.size(), bytes);
    amp.setChannelRecord(channel, record);
}

void patchSystem(simamp::KV260Amplifier &amp, int at, const QByteArray &bytes)
{
    QByteArray record = amp.systemRecord();
    record.replace(at, bytes.size(), bytes);
    amp.setSystemRecord(record);
}

// Sets the amplifier up, returns the id the value lands in.
using AmplifierSetting = std::function<quint16(simamp::KV260Amplifier &)>;
// What the control shows.
using Shown = std::function<float(Rig &)>;

MZLineEdit *gainEdit(Rig &rig, int channel)
{
    return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)))->getGainEdit();
}

} // namespace

Q_DECLARE_METATYPE(AmplifierSetting)
Q_DECLARE_METATYPE(Shown)

class TestWindowSystemDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void parameterDialogRanges_data();
    void parameterDialogRanges();
    void parameterDialogShowsItsSetting_data();
    void parameterDialogShowsItsSetting();
    void amplifierValuesTheControlsCannotShow_data();
    void amplifierValuesTheControlsCannotShow();
    void noiseGateLevelThatIsNoNumber_data();
    void noiseGateLevelThatIsNoNumber();
};

void TestWindowSystemDialogs::parameterDialogRanges_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("step");
    QTest::newRow("high-level gain") << 0 << -60.0f << 6.0f << 0.1f;
    QTest::newRow("Bluetooth gain") << 1 << -60.0f << 0.0f << 0.1f;
    QTest::newRow("USB-audio gain") << 2 << -60.0f << 0.0f << 0.1f;
    QTest::newRow("action on a high-priority source") << 3 << 0.0f << 100.0f << 1.0f;
}

// The user's edits: what is typed or dragged is kept in the dialog's range,
// on its steps, and reaches its own setting and the amplifier, one write each.
void TestWindowSystemDialogs::parameterDialogRanges()
{
    QFETCH(int, dialog);
    QFETCH(float, minimum);
    QFETCH(float, maximum);
    QFETCH(float, step);
    Rig rig;
    QVERIFY(rig.connect());
    SystemParam &d = rig.window->systemParamDialog(dialog);
    MZLineEdit *edit = d.valueEdit();
    MZSlider *slider = d.slider();
    const int positions = qRound((maximum - minimum) / step); // the position of the maximum
    QCOMPARE(slider->minimum(), 0);
    // Before any value, the dialog shows its minimum, and nothing was sent.
    QCOMPARE(edit->value(), minimum);
    QCOMPARE(slider->value(), 0);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QStringList others = [&] {
        QStringList all = shownByDialogs(rig);
        all.removeAt(dialog);
        return all;
    }();

    int from = rig.frames();
    type(edit, QString::number(double(maximum + 10 * step)));
    QVERIFY(rig.settle());
    QCOMPARE(edit->value(), maximum);
    QCOMPARE(slider->value(), positions);
    QCOMPARE(rig.wire(from), QStringList{write(dialog, maximum)});
    QCOMPARE(rig.value(kParamIds[dialog]).toFloat(), maximum);

    // Between two steps: the nearer one.
    from = rig.frames();
    const float between = minimum + 20 * step;
    type(edit, QString::number(double(between + 0.3f * step), 'f', 3));
    QVERIFY(rig.settle());
    QCOMPARE(edit->value(), between);
    QCOMPARE(slider->value(), 20);
    QCOMPARE(rig.wire(from), QStringList{write(dialog, between)});

    from = rig.frames();
    type(edit, QString::number(double(minimum - 10 * step)));
    QVERIFY(rig.settle());
    QCOMPARE(edit->value(), minimum);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(rig.wire(from), QStringList{write(dialog, minimum)});

    // The slider by keys: to its ends, then one step up from the bottom.
    from = rig.frames();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(edit->value(), maximum);
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(edit->value(), minimum);
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(edit->value(), minimum + step);
    QVERIFY(rig.settle());
    QCOMPARE(rig.value(kParamIds[dialog]).toFloat(), minimum + step);
    const QStringList wire = rig.wire(from);
    QVERIFY2(!wire.isEmpty() && wire.last() == write(dialog, minimum + step), qPrintable(wire.join(' ')));

    // The other dialogs and their settings were not touched.
    QStringList all = shownByDialogs(rig);
    all.removeAt(dialog);
    QCOMPARE(all, others);
    for (int i = 0; i < 4; ++i)
        if (i != dialog)
            QVERIFY(!rig.value(kParamIds[i]).isValid());
    d.close();
}

void TestWindowSystemDialogs::parameterDialogShowsItsSetting_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<float>("reported");
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("position");

    QTest::newRow("high-level gain -20.5") << 0 << -20.5f << -20.5f << 395;
    QTest::newRow("high-level gain 10 (range ends at 6)") << 0 << 10.0f << 6.0f << 660;
    QTest::newRow("high-level gain -100 (range starts at -60)") << 0 << -100.0f << -60.0f << 0;
    QTest::newRow("Bluetooth gain -3") << 1 << -3.0f << -3.0f << 570;
    QTest::newRow("Bluetooth gain 10") << 1 << 10.0f << 0.0f << 600;
    QTest::newRow("USB-audio gain -42") << 2 << -42.0f << -42.0f << 180;
    QTest::newRow("USB-audio gain 3") << 2 << 3.0f << 0.0f << 600;
    QTest::newRow("action 40 %") << 3 << 40.0f << 40.0f << 40;
    QTest::newRow("action 250 %") << 3 << 250.0f << 100.0f << 100;
    QTest::newRow("action -5 %") << 3 << -5.0f << 0.0f << 0;
}

// Setting to dialog. No reply of the amplifier carries these four settings
// (nothing reads them), so the value is written as the dispatcher writes
// what the amplifier reports. The dialog shows it, limited to its range; the
// model keeps it unchanged and nothing goes out, whatever the dialog showed
// before.
void TestWindowSystemDialogs::parameterDialogShowsItsSetting()
{
    QFETCH(int, dialog);
    QFETCH(float, reported);
    QFETCH(float, shown);
    QFETCH(int, position);
    Rig rig;
    QVERIFY(rig.connect());
    const QStringList before = shownByDialogs(rig);
    const int from = rig.frames();
    {
        ApplyingDeviceData applying(rig.device());
        rig.device()->setAttributeValue(kParamIds[dialog], QVariant(reported));
    }
    QVERIFY(rig.settle());
    SystemParam &d = rig.window->systemParamDialog(dialog);
    QCOMPARE(d.valueEdit()->value(), shown);
    QCOMPARE(d.slider()->value(), position);
    QCOMPARE(rig.value(kParamIds[dialog]).toFloat(), reported);
    QCOMPARE(rig.wire(from), QStringList());
    QStringList after = shownByDialogs(rig);
    after[dialog] = before.at(dialog);
    QCOMPARE(after, before); // the others stayed

    // The user's edit, one step of the slider, goes to the model and the amplifier.
    const float minimum = dialog == 3 ? 0.0f : -60.0f;
    const float step = dialog == 3 ? 1.0f : 0.1f;
    const int chosen = position > 0 ? position - 1 : 1;
    d.slider()->setValue(chosen);
    QVERIFY(rig.settle());
    const float value = d.valueEdit()->value();
    QVERIFY2(qAbs(value - (minimum + chosen * step)) < step / 100, qPrintable(QString::number(double(value))));
    QCOMPARE(rig.value(kParamIds[dialog]).toFloat(), value);
    QCOMPARE(rig.wire(from), QStringList{write(dialog, value)});
}

void TestWindowSystemDialogs::amplifierValuesTheControlsCannotShow_data()
{
    QTest::addColumn<AmplifierSetting>("setting");
    QTest::addColumn<QVariant>("reported"); // what the model keeps
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<float>("expectedShown");

    QTest::newRow("CH2 gain +10 dB (strip ends at 0)")
        << AmplifierSetting([](simamp::KV260Amplifier &a) {
               patchChannel(a, 2, 3, floatBytes(10.0f));
               return kvChannelAttributeId(2, AttributeID_KV260_ChannelGain);
           })
        << QVariant(10.0f) << Shown([](Rig &r) { return gainEdit(r, 2)->value(); }) << 0.0f;
    QTest::newRow("CH3 gain -100 dB (strip starts at -60)")
        << AmplifierSetting([](simamp::KV260Amplifier &a) {
               patchChannel(a, 3, 3, floatBytes(-100.0f));
               return kvChannelAttributeId(3, AttributeID_KV260_ChannelGain);
           })
        << QVariant(-100.0f) << Shown([](Rig &r) { return gainEdit(r, 3)->value(); }) << -60.0f;
    QTest::newRow("CH1 band 5 gain code 255 (+13.5 dB, editor ends at 12)")
        << AmplifierSetting([](simamp::KV260Amplifier &a) {
               // 13.5 dB in the scene record is code 255 in the amplifier's own.
               patchChannel(a, 1, 24 + 14 * 4 + 6, floatBytes(13.5f));
               return kvChannelAttributeId(1, AttributeID_KV260_ChannelEQBand + 4);
           })
        << QVariant::fromValue(EQPointValue::make(0, 50.0f, 13.5f, 1.0f))
        << Shown([](Rig &r) { return r.find<MZCombinationWidgetEQParams>("eq5")->getGainEdit()->value(); }) << 12.0f;
    QTest::newRow("main volume +10 dB (edit ends at 6)")
        << AmplifierSetting([](simamp::KV260Amplifier &a) {
               patchSystem(a, 40, floatBytes(10.0f));
               return quint16(AttributeID_KV260_MainVolume);
           })
        << QVariant(10.0f) << Shown([](Rig &r) { return r.find<MZLineEdit>("mainVolume_lineedit_gain")->value(); })
        << 6.0f;
    QTest::newRow("source input 9 (the combo has fewer)")
        << AmplifierSetting([](simamp::KV260Amplifier &a) {
               patchSystem(a, 45, QByteArray(1, char(9)));
               return quint16(AttributeID_KV260_SoundSourceInput);
           })
        << QVariant(9) << Shown([](Rig &r) { return float(r.find<QComboBox>("title_combo_ss")->currentIndex()); })
        << -1.0f;
}

// Through the amplifier's records read at the connect, and again at a
// re-read and the status polls: shown as the control can, kept in the model
// as the amplifier said, and never written, also not when the user walks
// through the channels.
void TestWindowSystemDialogs::amplifierValuesTheControlsCannotShow()
{
    QFETCH(AmplifierSetting, setting);
    QFETCH(QVariant, reported);
    QFETCH(Shown, shown);
    QFETCH(float, expectedShown);
    Rig rig;
    const quint16 id = setting(rig.amp);
    const auto check = [&] {
        QCOMPARE(shown(rig), expectedShown);
        QCOMPARE(describeValue(rig.value(id)), describeValue(reported));
        const QStringList written = rig.wire().filter(QRegularExpression("^W"));
        QCOMPARE(written, QStringList{"W0.3:11"}); // the connect, and nothing else
    };
    QVERIFY(rig.connect());
    check();
    if (QTest::currentTestFailed())
        return;
    // Once more, now that the control shows its limit already.
    rig.device()->readAll(true);
    QVERIFY(rig.settle());
    for (const char *strip : {"main_widget_ch2", "main_widget_ch3", "main_widget_ch1"})
        rig.find<MZCombinationWidgetCH>(strip)->getChannelButton()->click();
    QVERIFY(rig.settle());
    check();
}

void TestWindowSystemDialogs::noiseGateLevelThatIsNoNumber_data()
{
    QTest::addColumn<float>("level");
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity();
}

// The amplifier answers the read of the measured level with four bytes that
// are no number: the level is unknown, the edit shows no number, and "设置"
// stays off, so no threshold can come of it. A measurement after it works.
void TestWindowSystemDialogs::noiseGateLevelThatIsNoNumber()
{
    QFETCH(float, level);
    Rig rig;
    QVERIFY(rig.connect());
    FormNoiseGateThreshold &gate = rig.window->noiseGateDialog();
    auto *edit = gate.findChild<MZLineEdit *>(QStringLiteral("main_edit_edit"));
    auto *get = gate.findChild<QPushButton *>(QStringLiteral("main_btn_get"));
    auto *set = gate.findChild<QPushButton *>(QStringLiteral("main_btn_set"));
    gate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gate));

    // A measurement first, so there is a number to lose.
    rig.amp.setNoiseGateLevel(-66.0f);
    QTest::mouseClick(get, Qt::LeftButton);
    QVERIFY(waitFor([&] { return set->isEnabled(); }));
    QCOMPARE(edit->text(), QStringLiteral("-66.0"));

    rig.amp.setNoiseGateLevel(level);
    const int from = rig.frames();
    QTest::mouseClick(get, Qt::LeftButton);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from), (QStringList{"W0.24:00", "R0.18:" + QString::fromLatin1(floatBytes(-66.0f).toHex())}));
    QCOMPARE(rig.amp.log(0, 18).size(), 2); // the amplifier answered it
    QCOMPARE(edit->text(), QString());
    QVERIFY(!set->isEnabled());
    // The edit keeps showing no number, also after it had the focus.
    edit->setFocus();
    get->setFocus();
    QCOMPARE(edit->text(), QString());
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from).filter(QStringLiteral("W0.18")), QStringList());
    QVERIFY(!rig.value(AttributeID_KV260_NoiseGateThreshold).isValid());

    // The next measurement is a number again.
    rig.amp.setNoiseGateLevel(-70.0f);
    QTest::mouseClick(get, Qt::LeftButton);
    QVERIFY(waitFor([&] { return set->isEnabled(); }));
    QCOMPARE(edit->text(), QStringLiteral("-70.0"));
    QTest::mouseClick(set, Qt::LeftButton);
    QVERIFY(rig.settle());
    QCOMPARE(rig.wire(from).filter(QStringLiteral("W0.18")),
             QStringList{"W0.18:" + QString::fromLatin1(floatBytes(-67.0f).toHex())});
    gate.close();
}

QTEST_MAIN(TestWindowSystemDialogs)
#include "tst_windowsystemdialogs.moc"
