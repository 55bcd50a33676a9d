/*
 * Tests the channel strip MZCombinationWidgetCH, whose gain slider and gain edit stay in step: a
 * slider position is the gain in tenths, from -600 (shown as the muted text) up to 0. Other tests
 * cover the phase caption that follows its check box, the channel name and link flags, the scale
 * length that sets the slider's geometry and style sheet, and retranslation. Each test builds its
 * own strip. Translations come from a TableTranslator that lives only while its scope does, and it
 * answers only for the right context. The two source lists share one order, so entry i of the
 * English list translates entry i of the Chinese list.
 */
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "mzslider.h"
#include "mzstatevalue.h"

#include "../widgets/exactfloat.h"
#include "panelhelpers.h"
#include "tabletranslator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// The gain edit shows this text at -60, the bottom of the range. It is also the catalogue's source
// text, so with no translator installed the edit shows it unchanged.
const QString Muted = QStringLiteral("关闭");

// These are the source combo's items in index order. The position of each entry matches the
// channel source value, so ChannelSource_FRRR selects the last entry, FR+RR in English.
const QStringList ChineseSources{QStringLiteral("空"),        QStringLiteral("前左"),      QStringLiteral("前右"),
                                 QStringLiteral("后左"),      QStringLiteral("后右"),      QStringLiteral("前左+前右"),
                                 QStringLiteral("前左+后左"), QStringLiteral("前右+后右")};
const QStringList EnglishSources{QStringLiteral("Empty"), QStringLiteral("FL"),    QStringLiteral("FR"),
                                 QStringLiteral("RL"),    QStringLiteral("RR"),    QStringLiteral("FL+FR"),
                                 QStringLiteral("FL+RL"), QStringLiteral("FR+RR")};

// The strip's entries of the English catalogue.
QHash<TableTranslator::Key, QString> english()
{
    // Every key carries the strip's context, so a text that is looked up under another context
    // finds nothing and stays in Chinese.
    QHash<TableTranslator::Key, QString> t;
    for (int i = 0; i < ChineseSources.size(); ++i)
        t.insert({"MZCombinationWidgetCH", ChineseSources.at(i)}, EnglishSources.at(i));
    t.insert({"MZCombinationWidgetCH", Muted}, QStringLiteral("Off"));
    t.insert({"MZCombinationWidgetCH", QStringLiteral("反相")}, QStringLiteral("180°"));
    // The leading space is part of the translation, and the phase caption is compared against it
    // exactly.
    t.insert({"MZCombinationWidgetCH", QStringLiteral("正相")}, QStringLiteral(" 0°"));
    return t;
}

// findChild searches all descendants and returns the first MZSlider it finds, or null. The tests
// dereference the result, so they rely on the strip holding one slider.
MZSlider *gainSlider(const MZCombinationWidgetCH &strip)
{
    return strip.findChild<MZSlider *>();
}

// A strip with its gain slider and edit at hand.
struct Strip
{
    // Members are built in declaration order, so the strip exists before slider and edit are read
    // from it. Moving this field below them would read from a widget that has not been built yet.
    MZCombinationWidgetCH w;
    MZSlider *slider = gainSlider(w);
    MZLineEdit *edit = w.getGainEdit();
};

// This returns the first direct-child label with the labelPN class, or null if there is none.
// Callers dereference it without a check.
QLabel *phaseCaption(const MZCombinationWidgetCH &strip)
{
    const QList<QLabel *> l = labelsOfClass(strip, QStringLiteral("labelPN"));
    return l.isEmpty() ? nullptr : l.first();
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class TestChannelStrip : public QObject
{
    Q_OBJECT
private slots:
    void startsMutedWithPhaseInverted();
    void gainByEditMovesTheSlider_data();
    void gainByEditMovesTheSlider();
    void gainBySliderSetsTheEdit_data();
    void gainBySliderSetsTheEdit();
    void everyTenthGoesToItsOwnPositionAndBack();
    void typedGainIsNotEchoed();
    void sliderMoveIsNotEchoed();
    void gainThatIsNotANumberLeavesTheSlider();
    void phaseCaptionFollowsTheBox();
    void channelNameAndLinkFlags();
    void scaleLengthTakesTheFramesPlace_data();
    void scaleLengthTakesTheFramesPlace();
    void languageSwitch();
    void builtWhileEnglishIsInstalled();
};

// A new strip sits at the slider's minimum, -600. Its edit holds -60 and shows the muted text,
// which fixes the rule that slider position = gain × 10. Both link flags start hidden.
void TestChannelStrip::startsMutedWithPhaseInverted()
{
    MZCombinationWidgetCH strip;
    QCOMPARE(gainSlider(strip)->value(), -600);
    QCOMPARE(gainSlider(strip)->minimum(), -600);
    QCOMPARE(gainSlider(strip)->maximum(), 0);
    KV_COMPARE_FLOAT(strip.getGainEdit()->value(), -60.0f);
    QCOMPARE(strip.getGainEdit()->text(), Muted);
    // The edit's one holder is bound and follows it.
    KV_COMPARE_FLOAT(strip.getGainEdit()->state(0)->toFloat(), -60.0f);
    QVERIFY(strip.getPhaseCheckBox()->isChecked());
    QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("反相"));
    QVERIFY(!strip.getMuteCheckBox()->isChecked());
    QCOMPARE(comboTexts(strip.getSourceComboBox()), ChineseSources);
    QCOMPARE(strip.getSourceComboBox()->currentIndex(), int(ChannelSource_Empty));
    QVERIFY(strip.getSourceComboBox()->lineEdit()->isReadOnly());
    QCOMPARE(labelsOfClass(strip, QStringLiteral("chChannelLabelFlag")).size(), 2);
    for (QLabel *flag : labelsOfClass(strip, QStringLiteral("chChannelLabelFlag")))
        QVERIFY(flag->isHidden());
}

void TestChannelStrip::gainByEditMovesTheSlider_data()
{
    QTest::addColumn<float>("input");
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    // Cutting off the tenths put -4.2 on -41.
    QTest::newRow("-4.2") << -4.2f << -42 << -4.2f << "-4.2";
    QTest::newRow("-5.6") << -5.6f << -56 << -5.6f << "-5.6";
    QTest::newRow("-12.3") << -12.3f << -123 << -12.3f << "-12.3";
    QTest::newRow("-59.9") << -59.9f << -599 << -59.9f << "-59.9";
    // A half tenth is rounded away from zero here, not cut off: -0.05 lands on position -1 and
    // reads back as -0.1.
    QTest::newRow("-0.05 rounds to -0.1") << -0.05f << -1 << -0.1f << "-0.1";
    QTest::newRow("0") << 0.0f << 0 << 0.0f << "0.0";
    // Gains above 0 stop at the slider's maximum, and the edit follows it down to 0.0.
    QTest::newRow("4.2 stays at the top") << 4.2f << 0 << 0.0f << "0.0";
    QTest::newRow("5.6 stays at the top") << 5.6f << 0 << 0.0f << "0.0";
    QTest::newRow("-60 is off") << -60.0f << -600 << -60.0f << Muted;
    // Any gain at or below -60 puts the slider at its minimum and shows the muted text.
    QTest::newRow("below -60 is off") << -75.0f << -600 << -60.0f << Muted;
}

void TestChannelStrip::gainByEditMovesTheSlider()
{
    QFETCH(float, input);
    QFETCH(int, position);
    QFETCH(float, value);
    QFETCH(QString, text);

    Strip strip;
    strip.slider->setValue(-300); // away from both ends
    // As the channel's gain attribute sets it.
    strip.edit->mSetValue(input);
    QCOMPARE(strip.slider->value(), position);
    KV_COMPARE_FLOAT(strip.edit->value(), value);
    QCOMPARE(strip.edit->text(), text);

    // Read back: the slider at that position stands for the same gain.
    strip.slider->setValue(-300);
    // Passing through -300 first makes this a real change. QAbstractSlider emits valueChanged only
    // when the value differs, so a slider already at `position` would otherwise never update the
    // edit.
    strip.slider->setValue(position);
    KV_COMPARE_FLOAT(strip.edit->value(), value);
    QCOMPARE(strip.edit->text(), text);
}

void TestChannelStrip::gainBySliderSetsTheEdit_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("-42") << -42 << -4.2f << "-4.2";
    QTest::newRow("-56") << -56 << -5.6f << "-5.6";
    QTest::newRow("-599") << -599 << -59.9f << "-59.9";
    QTest::newRow("-1") << -1 << -0.1f << "-0.1";
    QTest::newRow("top") << 0 << 0.0f << "0.0";
    QTest::newRow("bottom is off") << -600 << -60.0f << Muted;
    // -700 is below the slider's minimum. QAbstractSlider clamps it to -600, so the edit shows the
    // muted text.
    QTest::newRow("past the bottom") << -700 << -60.0f << Muted;
}

void TestChannelStrip::gainBySliderSetsTheEdit()
{
    QFETCH(int, position);
    QFETCH(float, value);
    QFETCH(QString, text);

    Strip strip;
    strip.slider->setValue(-300);
    strip.slider->setValue(position);
    KV_COMPARE_FLOAT(strip.edit->value(), value);
    QCOMPARE(strip.edit->text(), text);
    KV_COMPARE_FLOAT(strip.edit->state(0)->toFloat(), value);

    // And the edit's value puts the slider back where it was.
    const int shown = strip.slider->value();
    // Setting -30 first makes the next call a change. The slider must then return to `shown`,
    // which for the -700 row is -600, not -700.
    strip.edit->mSetValue(-30.0f);
    strip.edit->mSetValue(value);
    QCOMPARE(strip.slider->value(), shown);
}

// The loop covers all 599 tenths from -59.9 to -0.1; -60 is the muted case, tested elsewhere.
void TestChannelStrip::everyTenthGoesToItsOwnPositionAndBack()
{
    Strip strip;
    for (int tenths = -599; tenths <= 0; ++tenths) {
        // The value a user types or the amplifier reports for this gain.
        const float gain = QString::number(tenths / 10.0, 'f', 1).toFloat();
        strip.edit->mSetValue(gain);
        QCOMPARE(strip.slider->value(), tenths);
        // Resetting the edit to -60 keeps the next slider move from matching the edit's current
        // value.
        strip.edit->mSetValue(-60.0f);
        strip.slider->setValue(tenths);
        KV_COMPARE_FLOAT(strip.edit->value(), gain);
    }
}

// Typing -12.3 must give exactly one mValueChanged and one slider move, to -123, and the edit must
// keep the typed text. A slider change fed back into the edit would show up as a second emission.
void TestChannelStrip::typedGainIsNotEchoed()
{
    Strip strip;
    QSignalSpy editSpy(strip.edit, &MZLineEdit::mValueChanged);
    QSignalSpy sliderSpy(strip.slider, &QAbstractSlider::valueChanged);

    typeAndReturn(strip.edit, QStringLiteral("-12.3"));
    QCOMPARE(editSpy.count(), 1);
    KV_COMPARE_FLOAT(editSpy.at(0).at(0).toFloat(), -12.3f);
    QCOMPARE(strip.edit->text(), QStringLiteral("-12.3"));
    QCOMPARE(sliderSpy.count(), 1);
    QCOMPARE(strip.slider->value(), -123);

    // The link back to the slider is made again: the next value moves it too.
    typeAndReturn(strip.edit, QStringLiteral("-4.2"));
    QCOMPARE(editSpy.count(), 2);
    QCOMPARE(strip.slider->value(), -42);
}

// Each slider move gives one valueChanged and one mValueChanged. For example, -37 becomes -3.7,
// and -600 brings back the muted text.
void TestChannelStrip::sliderMoveIsNotEchoed()
{
    Strip strip;
    QSignalSpy editSpy(strip.edit, &MZLineEdit::mValueChanged);
    QSignalSpy sliderSpy(strip.slider, &QAbstractSlider::valueChanged);

    strip.slider->setValue(-37);
    QCOMPARE(sliderSpy.count(), 1);
    QCOMPARE(editSpy.count(), 1);
    KV_COMPARE_FLOAT(strip.edit->value(), -3.7f);
    QCOMPARE(strip.slider->value(), -37);

    strip.slider->setValue(-600);
    QCOMPARE(sliderSpy.count(), 2);
    QCOMPARE(editSpy.count(), 2);
    QCOMPARE(strip.edit->text(), Muted);
}

// A NaN reaching the edit through its holder leaves the slider where it was. The next real value,
// -4.2, still moves the slider to -42, so the link is not broken.
void TestChannelStrip::gainThatIsNotANumberLeavesTheSlider()
{
    MZCombinationWidgetCH strip;
    MZSlider *slider = gainSlider(strip);
    slider->setValue(-250);
    // A garbled value from the amplifier reaches the edit through its holder.
    strip.getGainEdit()->state(0)->mSetValue(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(slider->value(), -250);
    strip.getGainEdit()->mSetValue(-4.2f);
    QCOMPARE(slider->value(), -42);
}

// The caption follows both a change made in code and a user click that toggles the box back.
void TestChannelStrip::phaseCaptionFollowsTheBox()
{
    MZCombinationWidgetCH strip;
    strip.getPhaseCheckBox()->setChecked(false);
    QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("正相"));
    strip.getPhaseCheckBox()->click();
    QVERIFY(strip.getPhaseCheckBox()->isChecked());
    QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("反相"));
}

void TestChannelStrip::channelNameAndLinkFlags()
{
    MZCombinationWidgetCH strip;
    strip.setChannelName(QStringLiteral("CH3"));
    QCOMPARE(labelsOfClass(strip, QStringLiteral("chChannelLabel")).first()->text(), QStringLiteral("CH3"));
    const QList<QLabel *> flags = labelsOfClass(strip, QStringLiteral("chChannelLabelFlag"));
    QCOMPARE(flags.size(), 2);
    for (QLabel *flag : flags)
        QCOMPARE(flag->text(), QStringLiteral("CH3"));

    // Clicks go through label and flags to the channel button.
    for (QLabel *l : labelsOfClass(strip, QStringLiteral("chChannelLabel")) + flags)
        QVERIFY(l->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The two flags are shown and hidden independently. Index 0 is the flag made first, because
    // labelsOfClass keeps creation order.
    strip.setLinkFlagVisible(true);
    QVERIFY(!flags.at(0)->isHidden());
    QVERIFY(flags.at(1)->isHidden());
    strip.setLinkFlag2Visible(true);
    strip.setLinkFlagVisible(false);
    QVERIFY(flags.at(0)->isHidden());
    QVERIFY(!flags.at(1)->isHidden());
}

// The two rows differ only in the slider's height and in the image. The style sheets are compared
// character for character, including the space before ';' in the short one.
void TestChannelStrip::scaleLengthTakesTheFramesPlace_data()
{
    QTest::addColumn<bool>("longScale");
    QTest::addColumn<QRect>("designRect");
    QTest::addColumn<QString>("styleSheet");

    QTest::newRow("long") << true << QRect(13, 33, 76, 116)
                          << "groove { border-image:url(:/Res_KV510/Images/CH_scale_long.png);}";
    QTest::newRow("short") << false << QRect(13, 33, 76, 96)
                           << "groove { border-image:url(:/Res_KV510/Images/CH_scale.png) ;}";
}

void TestChannelStrip::scaleLengthTakesTheFramesPlace()
{
    QFETCH(bool, longScale);
    QFETCH(QRect, designRect);
    QFETCH(QString, styleSheet);

    MZCombinationWidgetCH strip;
    strip.setLongScale(longScale);
    QCOMPARE(gainSlider(strip)->geometry(), designRect);
    QCOMPARE(gainSlider(strip)->styleSheet(), styleSheet);

    // In a scaled window the slider takes the frame's scaled place.
    strip.setLongScale(!longScale);
    // The strip is shown at 100×200 and then doubled to 200×400, so the expected rectangle is the
    // design rectangle × 2. Switching to the other length first means the geometry checked is the
    // one applied at the doubled size.
    strip.resize(100, 200);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    strip.resize(200, 400);
    strip.setLongScale(longScale);
    QCOMPARE(gainSlider(strip)->geometry(),
             QRect(designRect.topLeft() * 2, designRect.size() * 2));
}

// The translator is removed when its block ends, so the second mRetranslateUi goes back to the
// Chinese source texts. The combo's current index survives both retranslations.
void TestChannelStrip::languageSwitch()
{
    MZCombinationWidgetCH strip;
    strip.getSourceComboBox()->setCurrentIndex(ChannelSource_FRRR);
    strip.getPhaseCheckBox()->setChecked(false);
    {
        TableTranslator translator(english());
        strip.mRetranslateUi();
        QCOMPARE(comboTexts(strip.getSourceComboBox()), EnglishSources);
        QCOMPARE(strip.getSourceComboBox()->lineEdit()->text(), QStringLiteral("FR+RR"));
        QCOMPARE(strip.getSourceComboBox()->currentIndex(), int(ChannelSource_FRRR));
        QCOMPARE(phaseCaption(strip)->text(), QStringLiteral(" 0°"));
        strip.getPhaseCheckBox()->setChecked(true);
        QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("180°"));

        // The muted text changes with the next value, and a muted gain that
        // still shows the old text is not unmuted by confirming it.
        QCOMPARE(strip.getGainEdit()->text(), Muted);
        QTest::keyClick(strip.getGainEdit(), Qt::Key_Return);
        KV_COMPARE_FLOAT(strip.getGainEdit()->value(), -60.0f);
        // Moving the slider away and back to -600 gives the edit a new value, and that is when the
        // muted text is rewritten in English.
        gainSlider(strip)->setValue(-100);
        gainSlider(strip)->setValue(-600);
        QCOMPARE(strip.getGainEdit()->text(), QStringLiteral("Off"));
        // Typing the English muted text is read as -60, not as an invalid number.
        typeAndReturn(strip.getGainEdit(), QStringLiteral("Off"));
        KV_COMPARE_FLOAT(strip.getGainEdit()->value(), -60.0f);
    }
    strip.mRetranslateUi();
    QCOMPARE(comboTexts(strip.getSourceComboBox()), ChineseSources);
    QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("反相"));
    // With the translator gone, a new value is needed again before the muted text reverts to
    // Chinese.
    strip.getGainEdit()->mSetValue(-1.0f);
    strip.getGainEdit()->mSetValue(-60.0f);
    QCOMPARE(strip.getGainEdit()->text(), Muted);
}

// Here the strip is built with the translator already installed, so its texts are translated at
// construction without a call to mRetranslateUi.
void TestChannelStrip::builtWhileEnglishIsInstalled()
{
    // The style classes are asked in the main form's context.
    QHash<TableTranslator::Key, QString> table = english();
    // Only this entry uses a different context. If the phase box looked up its class in the
    // strip's context, it would keep chPN. The mute box's class has no entry and stays "mute".
    table.insert({"KV260Form", QStringLiteral("chPN")}, QStringLiteral("chPNTranslated"));
    TableTranslator translator(table);

    MZCombinationWidgetCH strip;
    QCOMPARE(comboTexts(strip.getSourceComboBox()), EnglishSources);
    QCOMPARE(strip.getGainEdit()->text(), QStringLiteral("Off"));
    QCOMPARE(phaseCaption(strip)->text(), QStringLiteral("180°"));
    QCOMPARE(strip.getPhaseCheckBox()->property("class").toStringList(), QStringList{"chPNTranslated"});
    QCOMPARE(strip.getMuteCheckBox()->property("class").toStringList(), QStringList{"mute"});
}

// QTEST_MAIN provides main(). The .moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestChannelStrip)
#include "tst_channelstrip.moc"
