/*
 * Tests the band-parameter panel bound to a band point. The point holds one value per channel, and
 * switching channel rebinds it to that channel's holder. Each test enters a value through one
 * route: the gain slider, a typed edit, a type button, focus, or a value written into the bound
 * holder as if read from the amplifier. It then checks that the slider, the edits, the point and
 * the stored holder all agree. Slider positions are tenths of a dB, so 4.2 dB sits at 42. The
 * restore box remembers a separate gain for each channel.
 */
#include "graphicseqpoint.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "mzstatevalue.h"

#include "../widgets/exactfloat.h"
#include "eqpanelsupport.h"
#include "panelhelpers.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// Number of holders the fixture point gets, so switchToChannel accepts 0 and 1.
constexpr int kChannels = 2;

using eqpage::band;

// The band of the fixture at another gain.
EQPointValue atGain(float gain)
{
    // Frequency is fixed at 1000 Hz and the other fields keep band's defaults;
    // gainAgreesEverywhere relies on those defaults giving Q 1.0.
    return band(1000.0f, gain);
}

// One band editor bound to its band point, as the EQ page binds them: the
// point keeps one holder per channel, and switching the channel binds the
// point to that channel's holder.
struct Band
{
    // point is declared before panel, and the pointer members after both. Members are built in
    // declaration order, so the findChild initializers see a fully built panel. Destruction runs
    // in reverse, so the panel goes before the point it is bound to.
    GraphicsEQPoint point;
    MZCombinationWidgetEQParams panel;
    // The tests dereference these pointers without checking, so each panel must contain exactly
    // the widget type looked up.
    MZSlider *slider = panel.findChild<MZSlider *>();
    MZCheckBox *restore = panel.findChild<MZCheckBox *>();
    QButtonGroup *types = panel.findChild<QButtonGroup *>();

    Band()
    {
        // The x range runs from 19.7 to 19.7 + 20580.3 = 20600. The y range runs from 12 down to
        // 12 - 36 = -24.
        point.limits = QRectF(19.7, 12, 20580.3, -36);
        // Every channel starts at 1000 Hz and 0 dB, which is why the restore box starts checked on
        // both channels.
        for (int c = 0; c < kChannels; ++c)
            point.addState(atGain(0.0f));
        // Channel 0's holder is bound before the kind is set and the panel attached.
        // switchToChannel(0) then repeats the bind once the panel is listening.
        point.changeState(0);
        point.setPointKind(EQPointKind_Band);
        panel.setEQPoint(&point);
        switchToChannel(0);
    }

    // The panel follows the rebind and shows the new channel's gain and restore state;
    // restoreMemoryBelongsToTheChannel depends on this.
    void switchToChannel(int channel) { point.changeState(channel); }
    // A value of the current channel read from the amplifier.
    void fromAmplifier(const EQPointValue &v) { point.boundState()->mSetValue(v); }
    // Reads the named channel's holder directly rather than the point, so it shows what is stored
    // even for a channel that is not current.
    float channelGain(int channel) const { return point.state(channel)->toEQPointValue().gain; }
};

// sendEvent delivers a FocusIn synchronously without showing or activating a window, so the
// widget's focus handling runs before the call returns.
void giveFocus(QWidget *w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &event);
}

// Picks the route by which a gain enters in gainAgreesEverywhere. Q_DECLARE_METATYPE below lets it
// be a data column.
enum class GainSource { Slider, Edit, Point };

} // namespace

Q_DECLARE_METATYPE(GainSource)

class TestEQParams : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void startsAtZeroGainWithTheBoxChecked();
    void gainAgreesEverywhere_data();
    void gainAgreesEverywhere();
    void everyPositionReadsBack();
    void gainBeyondTheEditsRange();
    void gainThatIsNotANumberLeavesTheSlider();
    void restoreGoesBackToTheGain();
    void restoreWithNothingToGoBackTo();
    void restoreMemoryBelongsToTheChannel();
    void typeFromThePointIsNotSentBack_data();
    void typeFromThePointIsNotSentBack();
    void typeButtonSetsTheBandType();
    void qAndFrequencyFollowThePoint();
    void frequencyDecimalsAndStep_data();
    void frequencyDecimalsAndStep();
    void typedValueIsNotEchoed_data();
    void typedValueIsNotEchoed();
    void focusSelectsThePoint_data();
    void focusSelectsThePoint();
};

// Runs once before any test; the later qvariant_cast of spied EQPointValue arguments relies on the
// types registered here.
void TestEQParams::initTestCase()
{
    kvRegisterValueTypes();
}

void TestEQParams::startsAtZeroGainWithTheBoxChecked()
{
    // An unbound panel, with no point set, so every value checked is the panel's own default. The
    // slider range of ±120 tenths matches the gain edit's ±12.
    MZCombinationWidgetEQParams panel;
    auto *slider = panel.findChild<MZSlider *>();
    QCOMPARE(slider->orientation(), Qt::Vertical);
    QCOMPARE(slider->minimum(), -120);
    QCOMPARE(slider->maximum(), 120);
    QCOMPARE(slider->value(), 0);
    QVERIFY(panel.findChild<MZCheckBox *>()->isChecked());

    // Each edit is bound to the first of its six holders.
    const struct
    {
        MZLineEdit *edit;
        float value, minimum, maximum;
        QString text;
    } edits[] = {
        {panel.getQEdit(), 0.4f, 0.4f, 20.0f, "0.4"},
        {panel.getGainEdit(), 0.0f, -12.0f, 12.0f, "0.0"},
        {panel.getFreqEdit(), 19.7f, 19.7f, 21000.0f, "19.7"},
    };
    // Each edit formats with one decimal, so 0 shows "0.0" and 19.7 shows "19.7". Its first holder
    // carries the same value as the edit.
    for (const auto &e : edits) {
        KV_COMPARE_FLOAT(e.edit->value(), e.value);
        QCOMPARE(e.edit->text(), e.text);
        KV_COMPARE_FLOAT(e.edit->minimum(), e.minimum);
        KV_COMPARE_FLOAT(e.edit->maximum(), e.maximum);
        QCOMPARE(e.edit->stateCount(), 6);
        KV_COMPARE_FLOAT(e.edit->state(0)->toFloat(), e.value);
    }

    // No band type is shown until a point reports one; each caption lets
    // clicks through to its button.
    QButtonGroup *types = panel.findChild<QButtonGroup *>();
    // The group is exclusive, yet no button is checked: checkedId is -1 until a point supplies a
    // type.
    QVERIFY(types->exclusive());
    QCOMPARE(types->checkedId(), -1);
    const QStringList captions{"HS", "LS", "PEQ"};
    const int ids[] = {NormalEQPointType_HighShelf, NormalEQPointType_LowShelf, NormalEQPointType_Peak};
    for (int i = 0; i < captions.size(); ++i) {
        QLabel *caption = nullptr;
        // Captions are found by text among direct children only. A caption must cover exactly its
        // button's geometry and ignore the mouse, so a click on it lands on the button.
        for (QLabel *l : panel.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (l->text() == captions.at(i))
                caption = l;
        }
        QVERIFY2(caption, qPrintable(captions.at(i)));
        QVERIFY(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(caption->geometry(), types->button(ids[i])->geometry());
    }

    QCOMPARE(panel.getNumberLabel()->text(), QString());
    QCOMPARE(panel.getNumberLabel()->property("class").toStringList(), (QStringList{"eqNumber", "fontStyle1"}));
    QCOMPARE(slider->property("class").toStringList(), QStringList{"eqSlider"});
}

// Builds 11 gains × 3 sources = 33 rows, named like "4.2 by slider".
void TestEQParams::gainAgreesEverywhere_data()
{
    QTest::addColumn<GainSource>("source");
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    const struct
    {
        float gain;
        int position;
        const char *text;
    } values[] = {
        // Cutting off the tenths put 4.2 on 41 and 5.6 on 55.
        {4.2f, 42, "4.2"},  {5.6f, 56, "5.6"},     {-5.6f, -56, "-5.6"}, {-4.2f, -42, "-4.2"},
        {0.1f, 1, "0.1"},   {-0.1f, -1, "-0.1"},   {0.0f, 0, "0.0"},     {12.0f, 120, "12.0"},
        {-12.0f, -120, "-12.0"}, {11.9f, 119, "11.9"}, {-11.9f, -119, "-11.9"},
    };
    const struct
    {
        GainSource source;
        const char *name;
    } sources[] = {{GainSource::Slider, "slider"}, {GainSource::Edit, "edit"}, {GainSource::Point, "point"}};
    for (const auto &s : sources) {
        for (const auto &v : values)
            QTest::addRow("%s by %s", v.text, s.name) << s.source << v.gain << v.position << QString(v.text);
    }
}

void TestEQParams::gainAgreesEverywhere()
{
    QFETCH(GainSource, source);
    QFETCH(float, gain);
    QFETCH(int, position);
    QFETCH(QString, text);

    Band b;
    // 7.7 dB is checked against the scaling first: 7.7 × 10 gives position 77.
    b.fromAmplifier(atGain(7.7f)); // away from every value of the table
    QCOMPARE(b.slider->value(), 77);
    QVERIFY(!b.restore->isChecked());

    // Only the chosen route is driven; the asserts that follow prove that the other two controls,
    // the point and the stored holder followed it.
    switch (source) {
    case GainSource::Slider: b.slider->setValue(position); break;
    case GainSource::Edit: typeAndReturn(b.panel.getGainEdit(), text); break;
    case GainSource::Point: b.fromAmplifier(atGain(gain)); break;
    }

    QCOMPARE(b.slider->value(), position);
    KV_COMPARE_FLOAT(b.panel.getGainEdit()->value(), gain);
    QCOMPARE(b.panel.getGainEdit()->text(), text);
    KV_COMPARE_FLOAT(b.point.yValue(), gain);
    KV_COMPARE_FLOAT(b.channelGain(0), gain);
    // The box is checked exactly when the gain lands on position 0.
    QCOMPARE(b.restore->isChecked(), position == 0);
    // Nothing else of the band moved.
    KV_COMPARE_FLOAT(b.point.xValue(), 1000.0f);
    KV_COMPARE_FLOAT(b.point.qValue(), 1.0f);
}

void TestEQParams::everyPositionReadsBack()
{
    Band b;
    // Walks all 241 positions. For each, the gain the point took must equal position/10 rounded to
    // one decimal; 37 gives "3.7", which gives 3.7f.
    for (int position = -120; position <= 120; ++position) {
        b.slider->setValue(position);
        const float gain = b.point.yValue();
        KV_COMPARE_FLOAT(gain, QString::number(position / 10.0, 'f', 1).toFloat());
        // The gain the slider set puts the slider back where it was.
        b.fromAmplifier(atGain(position == 50 ? -5.0f : 5.0f));
        b.fromAmplifier(atGain(gain));
        QCOMPARE(b.slider->value(), position);
    }
}

void TestEQParams::gainBeyondTheEditsRange()
{
    Band b;
    // Typed: the edit holds it at its end before it reaches the point.
    typeAndReturn(b.panel.getGainEdit(), QStringLiteral("20"));
    // Typing 20 is clamped to the edit's maximum of 12, so the slider shows 120 and the text reads
    // "12.0".
    KV_COMPARE_FLOAT(b.point.yValue(), 12.0f);
    QCOMPARE(b.slider->value(), 120);
    QCOMPARE(b.panel.getGainEdit()->text(), QStringLiteral("12.0"));

    // From the amplifier: the editor shows its end, the band keeps its value.
    b.fromAmplifier(atGain(-20.0f));
    KV_COMPARE_FLOAT(b.panel.getGainEdit()->value(), -12.0f);
    QCOMPARE(b.slider->value(), -120);
    KV_COMPARE_FLOAT(b.point.yValue(), -20.0f);
    KV_COMPARE_FLOAT(b.channelGain(0), -20.0f);
}

void TestEQParams::gainThatIsNotANumberLeavesTheSlider()
{
    Band b;
    b.fromAmplifier(atGain(3.5f));
    QCOMPARE(b.slider->value(), 35);
    // A garbled band from the amplifier.
    b.fromAmplifier(atGain(std::numeric_limits<float>::quiet_NaN()));
    // The slider keeps its last valid position on NaN. The next valid gain, -4.2, still moves it
    // to -42, so the NaN leaves nothing stuck.
    QCOMPARE(b.slider->value(), 35);
    b.fromAmplifier(atGain(-4.2f));
    QCOMPARE(b.slider->value(), -42);
}

void TestEQParams::restoreGoesBackToTheGain()
{
    Band b;
    b.fromAmplifier(atGain(4.2f));
    QVERIFY(!b.restore->isChecked());

    // Checking the box sets 0 dB everywhere. Unchecking it restores 4.2 dB in the slider, the edit
    // and the holder.
    b.restore->click();
    QVERIFY(b.restore->isChecked());
    QCOMPARE(b.slider->value(), 0);
    KV_COMPARE_FLOAT(b.point.yValue(), 0.0f);
    KV_COMPARE_FLOAT(b.channelGain(0), 0.0f);

    b.restore->click();
    QVERIFY(!b.restore->isChecked());
    QCOMPARE(b.slider->value(), 42);
    KV_COMPARE_FLOAT(b.panel.getGainEdit()->value(), 4.2f);
    KV_COMPARE_FLOAT(b.channelGain(0), 4.2f);

    // The gain it goes back to stays remembered: back at 0 by the slider,
    // the box is checked again and unchecking it brings 4.2 dB once more.
    b.slider->setValue(0);
    QVERIFY(b.restore->isChecked());
    b.restore->click();
    KV_COMPARE_FLOAT(b.channelGain(0), 4.2f);
}

void TestEQParams::restoreWithNothingToGoBackTo()
{
    Band b;
    QVERIFY(b.restore->isChecked());
    QSignalSpy pointSpy(&b.point, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));
    // At 0 dB with no remembered gain, the click leaves the box checked and the point emits
    // nothing.
    b.restore->click();
    QVERIFY(b.restore->isChecked());
    QCOMPARE(b.slider->value(), 0);
    QCOMPARE(pointSpy.count(), 0);
}

void TestEQParams::restoreMemoryBelongsToTheChannel()
{
    Band b;
    // Channel 1 at 4.2 dB is set to 0 with the box.
    b.fromAmplifier(atGain(4.2f));
    b.restore->click();
    // The holder for index 0 now stores 0 dB while the box remembers 4.2.
    KV_COMPARE_FLOAT(b.channelGain(0), 0.0f);

    // Channel 2 stands at 0 dB with nothing of its own to go back to:
    // unchecking there must not hand it channel 1's gain.
    b.switchToChannel(1);
    // Index 1's holder is still at its starting 0 dB, so the box shows checked as soon as the
    // channel is switched.
    QVERIFY(b.restore->isChecked());
    b.restore->click();
    QVERIFY(b.restore->isChecked());
    KV_COMPARE_FLOAT(b.channelGain(1), 0.0f);
    KV_COMPARE_FLOAT(b.point.yValue(), 0.0f);

    // Channel 2 remembers its own gain.
    b.fromAmplifier(atGain(-5.6f));
    // Checking stores 0 dB on index 1 and remembers -5.6 for that channel only.
    b.restore->click();
    KV_COMPARE_FLOAT(b.channelGain(1), 0.0f);

    // And channel 1 still goes back to its 4.2 dB, channel 2 to its -5.6 dB.
    b.switchToChannel(0);
    QVERIFY(b.restore->isChecked());
    // The memory of index 0 survived the work on index 1, and unchecking there leaves index 1's
    // holder untouched.
    b.restore->click();
    KV_COMPARE_FLOAT(b.channelGain(0), 4.2f);
    KV_COMPARE_FLOAT(b.channelGain(1), 0.0f);
    b.switchToChannel(1);
    b.restore->click();
    KV_COMPARE_FLOAT(b.channelGain(1), -5.6f);
    QCOMPARE(b.slider->value(), -56);
    KV_COMPARE_FLOAT(b.channelGain(0), 4.2f);
}

// Each row gives the type sent by the amplifier and the button expected checked afterwards. Type 7
// has no button, so the LowShelf set up by the test stays checked.
void TestEQParams::typeFromThePointIsNotSentBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("checkedId");

    QTest::newRow("peak") << int(NormalEQPointType_Peak) << int(NormalEQPointType_Peak);
    QTest::newRow("low shelf") << int(NormalEQPointType_LowShelf) << int(NormalEQPointType_LowShelf);
    QTest::newRow("high shelf") << int(NormalEQPointType_HighShelf) << int(NormalEQPointType_HighShelf);
    // No button for it: the buttons stay as they were.
    QTest::newRow("unknown") << 7 << int(NormalEQPointType_LowShelf);
}

void TestEQParams::typeFromThePointIsNotSentBack()
{
    QFETCH(int, type);
    QFETCH(int, checkedId);

    Band b;
    // Sets a known checked button before the spy starts, so the unknown row can prove it was left
    // alone.
    b.fromAmplifier(band(500.0f, 0.0f, 1.0f, NormalEQPointType_LowShelf));
    QCOMPARE(b.types->checkedId(), int(NormalEQPointType_LowShelf));

    QSignalSpy pointSpy(&b.point, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));
    // The frequency moves from 500 to 1000 along with the type, so the write is a change that the
    // point announces.
    b.fromAmplifier(band(1000.0f, 0.0f, 1.0f, quint8(type)));
    QCOMPARE(b.types->checkedId(), checkedId);
    // The point announced the amplifier's value once and was not set again.
    QCOMPARE(pointSpy.count(), 1);
    // The point and its holder keep the raw type, even 7, which no button shows.
    QCOMPARE(b.point.bandType(), type);
    QCOMPARE(int(b.point.boundState()->toEQPointValue().type), type);
}

void TestEQParams::typeButtonSetsTheBandType()
{
    Band b;
    // The default value from band shows as Peak. The loop ends on Peak, so every click changes the
    // type.
    QCOMPARE(b.types->checkedId(), int(NormalEQPointType_Peak));
    for (int type : {NormalEQPointType_LowShelf, NormalEQPointType_HighShelf, NormalEQPointType_Peak}) {
        b.types->button(type)->click();
        QCOMPARE(b.point.bandType(), type);
        QCOMPARE(int(b.point.boundState()->toEQPointValue().type), type);
        QCOMPARE(b.types->checkedId(), type);
    }
}

void TestEQParams::qAndFrequencyFollowThePoint()
{
    Band b;
    // band's arguments here are frequency 445, gain 1.5 and Q 3.3, as the asserts below read them.
    b.fromAmplifier(band(445.0f, 1.5f, 3.3f));
    KV_COMPARE_FLOAT(b.panel.getQEdit()->value(), 3.3f);
    KV_COMPARE_FLOAT(b.panel.getFreqEdit()->value(), 445.0f);
    QCOMPARE(b.panel.getFreqEdit()->text(), QStringLiteral("445.0"));

    // A drag on the graph.
    b.point.setX(1210.0f);
    KV_COMPARE_FLOAT(b.panel.getFreqEdit()->value(), 1210.0f);

    typeAndReturn(b.panel.getQEdit(), QStringLiteral("2.5"));
    KV_COMPARE_FLOAT(b.point.qValue(), 2.5f);
    typeAndReturn(b.panel.getQEdit(), QStringLiteral("50"));
    // 50 is clamped to the Q edit's maximum of 20 before it reaches the point.
    KV_COMPARE_FLOAT(b.point.qValue(), 20.0f);
    typeAndReturn(b.panel.getFreqEdit(), QStringLiteral("8810"));
    KV_COMPARE_FLOAT(b.point.xValue(), 8810.0f);
    KV_COMPARE_FLOAT(b.point.boundState()->toEQPointValue().frequency, 8810.0f);
    // The gain was left alone.
    KV_COMPARE_FLOAT(b.point.yValue(), 1.5f);
}

// Below 10000 Hz the frequency shows one decimal and steps by 0.1; from 10000 Hz it shows no
// decimals and steps by 1.
void TestEQParams::frequencyDecimalsAndStep_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("step");

    QTest::newRow("19.7") << 19.7f << "19.7" << 0.1f;
    QTest::newRow("9999.9") << 9999.9f << "9999.9" << 0.1f;
    QTest::newRow("10000") << 10000.0f << "10000" << 1.0f;
    QTest::newRow("12000") << 12000.0f << "12000" << 1.0f;
    QTest::newRow("20600") << 20600.0f << "20600" << 1.0f;
}

void TestEQParams::frequencyDecimalsAndStep()
{
    QFETCH(float, frequency);
    QFETCH(QString, text);
    QFETCH(float, step);

    Band b;
    b.fromAmplifier(band(frequency));
    MZLineEdit *edit = b.panel.getFreqEdit();
    QCOMPARE(edit->text(), text);
    KV_COMPARE_FLOAT(edit->step(), step);

    // Up steps the band by that step.
    QTest::keyClick(edit, Qt::Key_Up);
    // The expected value is rounded to one decimal through a string so float noise cannot fail the
    // compare; 9999.9 + 0.1 gives "10000.0", which gives 10000.
    KV_COMPARE_FLOAT(b.point.xValue(), QString::number(double(frequency + step), 'f', 1).toFloat());
}

void TestEQParams::typedValueIsNotEchoed_data()
{
    QTest::addColumn<int>("editIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("value");

    QTest::newRow("Q") << 0 << "2.5" << 2.5f;
    QTest::newRow("gain") << 1 << "-5.6" << -5.6f;
    QTest::newRow("frequency") << 2 << "1234.5" << 1234.5f;
}

void TestEQParams::typedValueIsNotEchoed()
{
    QFETCH(int, editIndex);
    QFETCH(QString, typed);
    QFETCH(float, value);

    Band b;
    // The order Q, gain, frequency matches the fields array read below, so editIndex picks both
    // the edit and the field.
    MZLineEdit *edits[] = {b.panel.getQEdit(), b.panel.getGainEdit(), b.panel.getFreqEdit()};
    MZLineEdit *edit = edits[editIndex];
    QSignalSpy editSpy(edit, &MZLineEdit::mValueChanged);
    QSignalSpy pointSpy(&b.point, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged));

    typeAndReturn(edit, typed);
    // The edit emits once and keeps the text exactly as typed. The point reports exactly one
    // value, in which the field for that edit holds the typed number.
    QCOMPARE(editSpy.count(), 1);
    KV_COMPARE_FLOAT(editSpy.at(0).at(0).toFloat(), value);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(pointSpy.count(), 1);
    const EQPointValue reported = qvariant_cast<EQPointValue>(pointSpy.at(0).at(0));
    const float fields[] = {reported.q, reported.gain, reported.frequency};
    KV_COMPARE_FLOAT(fields[editIndex], value);
}

void TestEQParams::focusSelectsThePoint_data()
{
    QTest::addColumn<int>("controlIndex");
    QTest::newRow("Q edit") << 0;
    QTest::newRow("gain edit") << 1;
    QTest::newRow("frequency edit") << 2;
    QTest::newRow("gain slider") << 3;
}

void TestEQParams::focusSelectsThePoint()
{
    QFETCH(int, controlIndex);

    Band b;
    // Index 3 is the gain slider. Focus on any of the four controls checks the point, and mChecked
    // is emitted exactly once.
    QWidget *controls[] = {b.panel.getQEdit(), b.panel.getGainEdit(), b.panel.getFreqEdit(), b.slider};
    QSignalSpy checkedSpy(&b.point, &GraphicsEQPoint::mChecked);
    giveFocus(controls[controlIndex]);
    QVERIFY(b.point.isChecked());
    QCOMPARE(checkedSpy.count(), 1);
}

QTEST_MAIN(TestEQParams)
#include "tst_eqparams.moc"
