/*
 * Tests the crossover panel bound to a high-pass or low-pass point with one holder per channel.
 * The panel offers a curve-type combo and a slope combo, each with left and right arrows. It also
 * has a frequency slider in tenths of a hertz, 196 to 206000. A frequency edit beside it shows the
 * value with "Hz", or "OFF" at the lowest value. Four unshown slope buttons complete the controls.
 * Tests drive one control or write the bound holder, then check that the point and the holder
 * agree. They also check that no value is echoed back, that retranslation leaves the filter
 * untouched, and that texts come from a TableTranslator table while one exists.
 */
#include "eqresponseengine.h"
#include "graphicseqpoint.h"
#include "mzcombinationwidgetfilter.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "mzstatevalue.h"

#include "../widgets/exactfloat.h"
#include "eqpanelsupport.h"
#include "panelhelpers.h"
#include "tabletranslator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

namespace {

// Curve names in the source language. The index in the list is the curve type, which the tests use
// directly as a combo index.
const QStringList ChineseCurves{QStringLiteral("宁克"), QStringLiteral("贝塞尔"), QStringLiteral("巴特沃斯")};
const QStringList EnglishCurves{QStringLiteral("Link"), QStringLiteral("Bessel"), QStringLiteral("Butter")};
// Slope combo items. The index of an item equals its SlopeType code; SlopeType_24dB is index 3.
const QStringList Slopes{"6dB", "12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB"};

// The panel's entries of the English catalogue.
QHash<TableTranslator::Key, QString> english()
{
    // Keys pair the panel's context with a source text. While a TableTranslator built from this
    // table exists, those texts come out in English.
    QHash<TableTranslator::Key, QString> t;
    for (int i = 0; i < ChineseCurves.size(); ++i)
        t.insert({"MZCombinationWidgetFilter", ChineseCurves.at(i)}, EnglishCurves.at(i));
    t.insert({"MZCombinationWidgetFilter", QStringLiteral("高通:")}, QStringLiteral("HPF:"));
    t.insert({"MZCombinationWidgetFilter", QStringLiteral("类型")}, QStringLiteral("Type"));
    t.insert({"MZCombinationWidgetFilter", QStringLiteral("频率")}, QStringLiteral("Freq"));
    t.insert({"MZCombinationWidgetFilter", QStringLiteral("斜率")}, QStringLiteral("Slope"));
    return t;
}


using eqpage::filter;

// Reads the "class" dynamic property as a list, the form in which the panel sets its style
// classes.
QStringList styleClass(const QWidget *w)
{
    return w->property("class").toStringList();
}

// A crossover panel bound to its filter point, as the EQ page binds them:
// the point keeps one holder per channel and is bound to the current one.
struct Filter
{
    // The same declaration order as Band: the point comes first, so the panel is destroyed before
    // it, and the pointer members are looked up after the panel exists.
    GraphicsEQPoint point;
    MZCombinationWidgetFilter panel;
    MZSlider *slider = panel.getFreqSlider();
    MZLineEdit *edit = panel.getFreqEdit();
    QComboBox *type = panel.getTypeComboBox();
    // The slope combo is the second direct-child combo. value(1) returns null if there are fewer
    // than two.
    QComboBox *slope = panel.findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly).value(1);
    // Type left, type right, slope left, slope right.
    QList<QPushButton *> arrows = panel.findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    QButtonGroup *hiddenSlopes = panel.findChild<QButtonGroup *>();

    explicit Filter(int kind = EQPointKind_HighPass)
    {
        // The x range runs from 19.6 to 20600, the same bounds the frequency edit enforces. The
        // height is zero.
        point.limits = QRectF(19.6, 0, 20600 - 19.6, 0);
        // The two channels start at different frequencies, so a value leaking from one channel
        // into the other would show.
        point.addState(filter(440.0f));
        point.addState(filter(50.0f));
        point.changeState(0);
        point.setPointKind(kind);
        // The second argument is true only for high-pass. slopeComboSetsTheCode shows that the two
        // kinds give different curve codes.
        panel.setEQPoint(&point, kind == EQPointKind_HighPass);
        // Rebinds channel 0 after the panel is attached, as Band does with switchToChannel(0).
        point.changeState(0);
    }

    // A value of the current channel read from the amplifier.
    void fromAmplifier(const EQPointValueSlope &v) { point.boundState()->mSetValue(v); }
    // What the bound holder stores, as opposed to what the point's own getters report.
    EQPointValueSlope held() const { return point.boundState()->toEQPointValueSlope(); }
};

} // namespace

class TestFilterPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void builtAsTheFormShowsIt();
    void curveTypeSetsThePointsQ_data();
    void curveTypeSetsThePointsQ();
    void slopeComboSetsTheCode_data();
    void slopeComboSetsTheCode();
    void slopeArrowsStayWithinTheCombo();
    void pointValueIsShownAndNotSentBack_data();
    void pointValueIsShownAndNotSentBack();
    void frequencySliderAndEdit_data();
    void frequencySliderAndEdit();
    void typedFrequency_data();
    void typedFrequency();
    void everyTenthReadsBack();
    void stepFollowsTheFrequency_data();
    void stepFollowsTheFrequency();
    void changeIsNotEchoed();
    void frequencyThatIsNotANumberLeavesTheSlider();
    void unshownSlopeButtonsFollowThePoint();
    void languageSwitch();
    void builtWhileEnglishIsInstalled();
};

void TestFilterPanel::initTestCase()
{
    kvRegisterValueTypes();
}

void TestFilterPanel::builtAsTheFormShowsIt()
{
    MZCombinationWidgetFilter panel;
    // With no translator, every text is the source text.
    QCOMPARE(panel.getNameLabel()->text(), QStringLiteral("高通:"));
    QCOMPARE(comboTexts(panel.getTypeComboBox()), ChineseCurves);
    QComboBox *slope = panel.findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly).value(1);
    QCOMPARE(comboTexts(slope), Slopes);
    QCOMPARE(labelsOfClass(panel, "hlTypeLabel").size(), 3);
    QStringList captions;
    for (QLabel *l : labelsOfClass(panel, "hlTypeLabel"))
        captions << l->text();
    QCOMPARE(captions, (QStringList{"类型", "频率", "斜率"}));

    MZSlider *slider = panel.getFreqSlider();
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    // Positions are tenths of a hertz: 196 is 19.6 Hz and 206000 is 20600 Hz. The position limits
    // equal the range.
    QCOMPARE(slider->minimum(), 196);
    QCOMPARE(slider->maximum(), 206000);
    QCOMPARE(slider->positionLimitMin(), 196);
    QCOMPARE(slider->positionLimitMax(), 206000);
    QCOMPARE(slider->stateCount(), 6);

    MZLineEdit *edit = panel.getFreqEdit();
    // An unbound panel starts at 20.0 Hz, with a range of 19.6 to 20600 and a step of 0.1.
    QCOMPARE(edit->text(), QStringLiteral("20.0Hz"));
    KV_COMPARE_FLOAT(edit->state(0)->toFloat(), 20.0f);
    KV_COMPARE_FLOAT(edit->minimum(), 19.6f);
    KV_COMPARE_FLOAT(edit->maximum(), 20600.0f);
    KV_COMPARE_FLOAT(edit->step(), 0.1f);

    // What the user does not see.
    QVERIFY(labelsOfClass(panel, "filterLine").value(0)->isHidden());
    QLabel *unit = labelsOfClass(panel, "fontStyle1").value(0);
    QCOMPARE(unit->text(), QStringLiteral("Hz"));
    QVERIFY(unit->isHidden());
    // All three flags sit at x 161 or further right.
    for (QLabel *flag : labelsOfClass(panel, "filterFlag"))
        QVERIFY(flag->x() >= 161);
    QCOMPARE(labelsOfClass(panel, "filterFlag").size(), 3);
    QButtonGroup *hidden = panel.findChild<QButtonGroup *>();
    QCOMPARE(hidden->buttons().size(), 4);
    // The four slope buttons have no parent and are never visible. Only the point and tests reach
    // them.
    for (QAbstractButton *b : hidden->buttons()) {
        QVERIFY(!b->parent());
        QVERIFY(!b->isVisible());
    }

    QCOMPARE(styleClass(&panel), QStringList{"slopBG"});
    QCOMPARE(styleClass(slider), QStringList{"filterSllider"});
    QCOMPARE(styleClass(edit), QStringList{"HLPeqEditStyle"});
    QCOMPARE(styleClass(slope), QStringList{"chPos2"});
}

void TestFilterPanel::curveTypeSetsThePointsQ_data()
{
    // Each row gives the starting curve, the action ("pick N", "left" or "right"), the resulting
    // curve and the Q it gives the point. Linkwitz gives 0.64, Bessel 0.76 and Butterworth 0.67.
    // Arrows stop at the ends.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("curve");
    QTest::addColumn<float>("q");

    QTest::newRow("pick Bessel") << 0 << "pick 1" << 1 << 0.76f;
    QTest::newRow("pick Butterworth") << 0 << "pick 2" << 2 << 0.67f;
    QTest::newRow("pick Linkwitz") << 2 << "pick 0" << 0 << 0.64f;
    QTest::newRow("right from Linkwitz") << 0 << "right" << 1 << 0.76f;
    QTest::newRow("left from Butterworth") << 2 << "left" << 1 << 0.76f;
    QTest::newRow("right on the last stays") << 2 << "right" << 2 << 0.67f;
    QTest::newRow("left on the first stays") << 0 << "left" << 0 << 0.64f;
}

void TestFilterPanel::curveTypeSetsThePointsQ()
{
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(int, curve);
    QFETCH(float, q);

    Filter f;
    f.fromAmplifier(filter(1000.0f, SlopeType_24dB, quint8(start)));
    QCOMPARE(f.type->currentIndex(), start);
    QSignalSpy pointSpy(&f.point, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged));

    if (action == "left")
        f.arrows.at(0)->click();
    else if (action == "right")
        f.arrows.at(1)->click();
    else
        f.type->setCurrentIndex(action.section(' ', 1).toInt());

    QCOMPARE(f.type->currentIndex(), curve);
    QCOMPARE(f.point.curveType(), curve);
    KV_COMPARE_FLOAT(f.point.qValue(), q);
    QCOMPARE(int(f.held().curveType), curve);
    // When an arrow is held at an end, the curve does not change and the point emits nothing.
    QCOMPARE(pointSpy.count(), curve == start ? 0 : 1);
    // The rest of the filter is left alone.
    QCOMPARE(f.point.slopeType(), int(SlopeType_24dB));
    KV_COMPARE_FLOAT(f.point.xValue(), 1000.0f);
    QCOMPARE(f.slope->currentIndex(), int(SlopeType_24dB));
}

void TestFilterPanel::slopeComboSetsTheCode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("curveCode");

    // Curve codes by slope index. A high-pass at 6 dB gives 7 and a low-pass at 6 dB gives 8. The
    // rows are not in step order: 12 dB gives 4 and 3.
    const int highPass[] = {7, 4, 9, 6, 11, 13, 15, 17};
    const int lowPass[] = {8, 3, 10, 5, 12, 14, 16, 18};
    for (int i = 0; i < 8; ++i) {
        QTest::addRow("high-pass %s", qPrintable(Slopes.at(i))) << int(EQPointKind_HighPass) << i << highPass[i];
        QTest::addRow("low-pass %s", qPrintable(Slopes.at(i))) << int(EQPointKind_LowPass) << i << lowPass[i];
    }
}

void TestFilterPanel::slopeComboSetsTheCode()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, curveCode);

    Filter f(kind);
    // Start from another slope than the one picked.
    f.fromAmplifier(filter(1000.0f, index == SlopeType_30dB ? SlopeType_6dB : SlopeType_30dB));
    QSignalSpy editSpy(f.edit, &MZLineEdit::mValueChanged);
    QSignalSpy typeSpy(f.type, QOverload<int>::of(&QComboBox::currentIndexChanged));

    f.slope->setCurrentIndex(index);
    QCOMPARE(f.point.slopeType(), index);
    QCOMPARE(f.point.curveCode(), curveCode);
    QCOMPARE(int(f.held().slopeType), index);
    QCOMPARE(f.slope->currentIndex(), index);
    // The panel is not rewritten by its own change.
    QCOMPARE(editSpy.count(), 0);
    QCOMPARE(typeSpy.count(), 0);
}

void TestFilterPanel::slopeArrowsStayWithinTheCombo()
{
    Filter f;
    f.fromAmplifier(filter(1000.0f, SlopeType_48dB));
    // Arrow 3 is slope-right; at 48 dB, the last item, it stays put. Arrow 2 is slope-left and
    // moves to 42 dB.
    f.arrows.at(3)->click();
    QCOMPARE(f.slope->currentIndex(), int(SlopeType_48dB));
    f.arrows.at(2)->click();
    QCOMPARE(f.slope->currentIndex(), int(SlopeType_42dB));
    QCOMPARE(f.point.slopeType(), int(SlopeType_42dB));

    f.fromAmplifier(filter(1000.0f, SlopeType_6dB));
    // At 6 dB, the first item, left stays put and right moves to 12 dB, which reaches the point
    // and the holder.
    f.arrows.at(2)->click();
    QCOMPARE(f.slope->currentIndex(), int(SlopeType_6dB));
    f.arrows.at(3)->click();
    QCOMPARE(f.point.slopeType(), int(SlopeType_12dB));
    QCOMPARE(int(f.held().slopeType), int(SlopeType_12dB));
}

void TestFilterPanel::pointValueIsShownAndNotSentBack_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<int>("slopeCode");
    QTest::addColumn<int>("curve");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("slopeIndex");

    // The position is the frequency × 10. The lowest frequency, 19.6, shows "OFF" while 19.7
    // already shows a number.
    QTest::newRow("80 Hz 24 dB Bessel") << 80.0f << 3 << 1 << "80.0Hz" << 800 << 3;
    QTest::newRow("lowest is OFF") << 19.6f << 1 << 0 << "OFF" << 196 << 1;
    QTest::newRow("19.7 Hz") << 19.7f << 1 << 0 << "19.7Hz" << 197 << 1;
    QTest::newRow("highest") << 20600.0f << 7 << 2 << "20600.0Hz" << 206000 << 7;
    QTest::newRow("1234.5 Hz 18 dB") << 1234.5f << 2 << 2 << "1234.5Hz" << 12345 << 2;
    // A slope code the combo has no item for shows as its first.
    QTest::newRow("unknown slope") << 3240.0f << 9 << 0 << "3240.0Hz" << 32400 << 0;
}

void TestFilterPanel::pointValueIsShownAndNotSentBack()
{
    QFETCH(float, frequency);
    QFETCH(int, slopeCode);
    QFETCH(int, curve);
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, slopeIndex);

    Filter f;
    // Starts away from every row, so each row's write is a change.
    f.fromAmplifier(filter(5000.0f, SlopeType_30dB, CurveType_Butterworth));
    QSignalSpy pointSpy(&f.point, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged));

    const EQPointValueSlope v = filter(frequency, quint8(slopeCode), quint8(curve));
    f.fromAmplifier(v);
    QCOMPARE(f.edit->text(), text);
    KV_COMPARE_FLOAT(f.edit->value(), frequency);
    QCOMPARE(f.slider->value(), position);
    QCOMPARE(f.type->currentIndex(), curve);
    QCOMPARE(f.slope->currentIndex(), slopeIndex);

    // Only the amplifier's value was announced, and the holder keeps it as it came.
    QCOMPARE(pointSpy.count(), 1);
    // The holder keeps the value exactly as it came, even slope code 9, which the combo shows as
    // index 0. The panel does not write that index back.
    QVERIFY(f.held() == v);
    QCOMPARE(f.point.slopeType(), slopeCode);
}

void TestFilterPanel::frequencySliderAndEdit_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<QString>("text");

    QTest::newRow("12345") << 12345 << 1234.5f << "1234.5Hz";
    QTest::newRow("lowest is OFF") << 196 << 19.6f << "OFF";
    QTest::newRow("197") << 197 << 19.7f << "19.7Hz";
    // Cutting off the tenths put 19.8 Hz on 197 and 19.9 Hz on 198.
    QTest::newRow("198") << 198 << 19.8f << "19.8Hz";
    QTest::newRow("199") << 199 << 19.9f << "19.9Hz";
    QTest::newRow("500") << 500 << 50.0f << "50.0Hz";
    QTest::newRow("10000") << 10000 << 1000.0f << "1000.0Hz";
    QTest::newRow("highest") << 206000 << 20600.0f << "20600.0Hz";
}

void TestFilterPanel::frequencySliderAndEdit()
{
    QFETCH(int, position);
    QFETCH(float, frequency);
    QFETCH(QString, text);

    Filter f;
    f.slider->setValue(position);
    QCOMPARE(f.edit->text(), text);
    KV_COMPARE_FLOAT(f.edit->value(), frequency);
    KV_COMPARE_FLOAT(f.point.xValue(), frequency);
    KV_COMPARE_FLOAT(f.held().frequency, frequency);

    // The other way: the frequency puts the slider on that position.
    f.fromAmplifier(filter(3000.0f));
    QCOMPARE(f.slider->value(), 30000);
    f.fromAmplifier(filter(frequency));
    QCOMPARE(f.slider->value(), position);
    QCOMPARE(f.edit->text(), text);
}

void TestFilterPanel::typedFrequency_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    // Typed text may carry "Hz". Values out of range are clamped: 25000 becomes 20600 and 5
    // becomes 19.6, which shows "OFF".
    QTest::newRow("1000") << "1000" << 1000.0f << 10000 << "1000.0Hz";
    QTest::newRow("with the unit") << "1000Hz" << 1000.0f << 10000 << "1000.0Hz";
    QTest::newRow("19.8") << "19.8" << 19.8f << 198 << "19.8Hz";
    QTest::newRow("held at the top") << "25000" << 20600.0f << 206000 << "20600.0Hz";
    QTest::newRow("held at the bottom") << "5" << 19.6f << 196 << "OFF";
}

void TestFilterPanel::typedFrequency()
{
    QFETCH(QString, typed);
    QFETCH(float, frequency);
    QFETCH(int, position);
    QFETCH(QString, text);

    Filter f;
    typeAndReturn(f.edit, typed);
    QCOMPARE(f.slider->value(), position);
    QCOMPARE(f.edit->text(), text);
    KV_COMPARE_FLOAT(f.point.xValue(), frequency);
    KV_COMPARE_FLOAT(f.held().frequency, frequency);
}

void TestFilterPanel::everyTenthReadsBack()
{
    // The low end, where a tenth of a hertz matters.
    MZCombinationWidgetFilter panel;
    MZSlider *slider = panel.getFreqSlider();
    MZLineEdit *edit = panel.getFreqEdit();
    slider->setValue(10000);
    // Covers 4805 positions from 19.6 to 500 Hz. Each must give the frequency position/10, and
    // setting that frequency back through the edit must return the slider to the same position.
    for (int position = 196; position <= 5000; ++position) {
        slider->setValue(position);
        const float frequency = edit->value();
        KV_COMPARE_FLOAT(frequency, QString::number(position / 10.0, 'f', 1).toFloat());
        // Moves the edit elsewhere first so the second mSetValue is a change. Position 3000 is 300
        // Hz, so it moves to 400 instead.
        edit->mSetValue(position == 3000 ? 400.0f : 300.0f);
        edit->mSetValue(frequency);
        QCOMPARE(slider->value(), position);
    }
}

void TestFilterPanel::stepFollowsTheFrequency_data()
{
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("step");

    // The rows sit on both sides of each step boundary: 0.1 below 50 Hz, then 1, 10 from 200, 100
    // from 500, 140 from 2000, and 200 from 5000.
    QTest::newRow("49.9") << 49.9f << 0.1f;
    QTest::newRow("50") << 50.0f << 1.0f;
    QTest::newRow("199.9") << 199.9f << 1.0f;
    QTest::newRow("200") << 200.0f << 10.0f;
    QTest::newRow("499.9") << 499.9f << 10.0f;
    QTest::newRow("500") << 500.0f << 100.0f;
    QTest::newRow("1999.9") << 1999.9f << 100.0f;
    QTest::newRow("2000") << 2000.0f << 140.0f;
    QTest::newRow("4999.9") << 4999.9f << 140.0f;
    QTest::newRow("5000") << 5000.0f << 200.0f;
    QTest::newRow("20600") << 20600.0f << 200.0f;
}

void TestFilterPanel::stepFollowsTheFrequency()
{
    QFETCH(float, frequency);
    QFETCH(float, step);

    Filter f;
    f.fromAmplifier(filter(frequency));
    KV_COMPARE_FLOAT(f.edit->step(), step);
    QTest::keyClick(f.edit, Qt::Key_Down);
    // Down subtracts one step; 2000 - 140 gives 1860.0.
    KV_COMPARE_FLOAT(f.point.xValue(), QString::number(double(frequency - step), 'f', 1).toFloat());
}

void TestFilterPanel::changeIsNotEchoed()
{
    Filter f;
    QSignalSpy editSpy(f.edit, &MZLineEdit::mValueChanged);
    QSignalSpy sliderSpy(f.slider, &QAbstractSlider::valueChanged);
    QSignalSpy typeSpy(f.type, QOverload<int>::of(&QComboBox::currentIndexChanged));
    QSignalSpy pointSpy(&f.point, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged));

    // Typed: the edit keeps its text, the slider and the point follow once.
    typeAndReturn(f.edit, QStringLiteral("1234.5"));
    QCOMPARE(editSpy.count(), 1);
    QCOMPARE(f.edit->text(), QStringLiteral("1234.5Hz"));
    QCOMPARE(sliderSpy.count(), 1);
    QCOMPARE(f.slider->value(), 12345);
    QCOMPARE(pointSpy.count(), 1);

    // Dragged: the edit follows once and the slider is not moved again.
    f.slider->setValue(800);
    // The counts are cumulative. The drag adds one emission each to the slider, the edit and the
    // point.
    QCOMPARE(sliderSpy.count(), 2);
    QCOMPARE(editSpy.count(), 2);
    QCOMPARE(pointSpy.count(), 2);
    KV_COMPARE_FLOAT(f.point.xValue(), 80.0f);

    // A type picked: the point answers, the combo is not set again.
    f.type->setCurrentIndex(CurveType_Butterworth);
    QCOMPARE(typeSpy.count(), 1);
    QCOMPARE(pointSpy.count(), 3);
    QCOMPARE(editSpy.count(), 2);
}

void TestFilterPanel::frequencyThatIsNotANumberLeavesTheSlider()
{
    MZCombinationWidgetFilter panel;
    panel.getFreqSlider()->setValue(800);
    // Calls the edit handler directly on an unbound panel; NaN must leave the slider at 800.
    panel.mDealSetFreqByEdit(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(panel.getFreqSlider()->value(), 800);
}

void TestFilterPanel::unshownSlopeButtonsFollowThePoint()
{
    Filter f;
    const QList<QAbstractButton *> buttons = f.hiddenSlopes->buttons(); // 12, 24, 36, 48 dB
    const int codes[] = {SlopeType_12dB, SlopeType_24dB, SlopeType_36dB, SlopeType_48dB};
    for (int i = 0; i < buttons.size(); ++i) {
        f.fromAmplifier(filter(1000.0f, quint8(codes[i])));
        QVERIFY(buttons.at(i)->isChecked());
    }
    // A slope without a button leaves them as they were.
    f.fromAmplifier(filter(1000.0f, SlopeType_18dB));
    // 18 dB has no button, so the 48 dB button, checked by the last loop step, stays checked.
    QVERIFY(buttons.at(3)->isChecked());

    // Checking one gives the point its slope.
    buttons.at(1)->setChecked(true);
    QCOMPARE(f.point.slopeType(), int(SlopeType_24dB));
    QCOMPARE(int(f.held().slopeType), int(SlopeType_24dB));
}

void TestFilterPanel::languageSwitch()
{
    Filter f;
    f.fromAmplifier(filter(1000.0f, SlopeType_24dB, CurveType_Bessel));
    QSignalSpy pointSpy(&f.point, QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged));
    {
        TableTranslator translator(english());
        f.panel.mRetranslateUi();
        QCOMPARE(f.panel.getNameLabel()->text(), QStringLiteral("HPF:"));
        QCOMPARE(comboTexts(f.type), EnglishCurves);
        // The curve index survives the combo being refilled with new texts.
        QCOMPARE(f.type->currentIndex(), int(CurveType_Bessel));
        QCOMPARE(f.type->currentText(), QStringLiteral("Bessel"));
        QStringList captions;
        for (QLabel *l : labelsOfClass(f.panel, "hlTypeLabel"))
            captions << l->text();
        QCOMPARE(captions, (QStringList{"Type", "Freq", "Slope"}));
        QCOMPARE(comboTexts(f.slope), Slopes);
    }
    f.panel.mRetranslateUi();
    QCOMPARE(f.panel.getNameLabel()->text(), QStringLiteral("高通:"));
    QCOMPARE(comboTexts(f.type), ChineseCurves);
    // Retranslating changes nothing of the filter.
    QCOMPARE(pointSpy.count(), 0);
    QCOMPARE(f.point.curveType(), int(CurveType_Bessel));
}

void TestFilterPanel::builtWhileEnglishIsInstalled()
{
    // The style classes are asked in the main form's context.
    QHash<TableTranslator::Key, QString> table = english();
    // Only the type combo's class is looked up in this context and comes out translated. The
    // edit's class stays as written.
    table.insert({"KV260Form", QStringLiteral("chPos2")}, QStringLiteral("chPos2Translated"));
    TableTranslator translator(table);

    MZCombinationWidgetFilter panel;
    QCOMPARE(panel.getNameLabel()->text(), QStringLiteral("HPF:"));
    QCOMPARE(comboTexts(panel.getTypeComboBox()), EnglishCurves);
    QCOMPARE(styleClass(panel.getTypeComboBox()), QStringList{"chPos2Translated"});
    QCOMPARE(styleClass(panel.getFreqEdit()), QStringList{"HLPeqEditStyle"});
}

QTEST_MAIN(TestFilterPanel)
#include "tst_filterpanel.moc"
