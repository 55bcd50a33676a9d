/*
 * Tests the delay panel MZCombinationWidgetSC and its eight MZCombinationWidgetSCItem items. Each
 * item has three edits, for milliseconds, centimetres and inches, and shows one at a time. Setting
 * any of them converts the value into the others, clamped to 0–20 ms, which is 680.00 cm or 267.72
 * in. Other tests check that a unit switch reaches every item, which item and button each index
 * gives, the layout around the car label, names looked up in the panel's context, link flags, and
 * label shifts that must survive resizes. The helper editsOf changes which edit is shown, so some
 * tests reset the unit after calling it.
 */
#include "mzcombinationwidgetsc.h"
#include "mzcombinationwidgetscitem.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"

#include "../widgets/exactfloat.h"
#include "panelhelpers.h"
#include "tabletranslator.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <vector>

namespace {

// The three edits of an item, whichever is shown.
struct DelayEdits
{
    MZLineEdit *ms;
    MZLineEdit *cm;
    MZLineEdit *inch;

    // Any unit other than Cm or Inch maps to the millisecond edit.
    MZLineEdit *of(int unit) const { return unit == DelayUnit_Cm ? cm : unit == DelayUnit_Inch ? inch : ms; }
};

// The item's current edit is read after each show call. Showing milliseconds last leaves the item
// in the millisecond view, which is the state a new panel starts in.
DelayEdits editsOf(MZCombinationWidgetSCItem *item)
{
    DelayEdits e{};
    item->showCmEdit();
    e.cm = item->getCurrentEdit();
    item->showInchEdit();
    e.inch = item->getCurrentEdit();
    item->showMsEdit();
    e.ms = item->getCurrentEdit();
    return e;
}

// Like `of`, any unit other than Cm or Inch means milliseconds. The call switches every item in
// the panel at once.
void showUnit(MZCombinationWidgetSC &panel, int unit)
{
    if (unit == DelayUnit_Cm)
        panel.setUnitCm();
    else if (unit == DelayUnit_Inch)
        panel.setUnitInch();
    else
        panel.setUnitMs();
}

// The panel's button getters in the order of its positions: FL, FR, RL, RR,
// centre, SUB, second centre, second SUB.
using ButtonGetter = MZRadioButton *(MZCombinationWidgetSC::*)() const;
// Built once, on first use. This order differs from getItem's index order, where index 5 is the
// second centre, 6 the second SUB and 7 the SUB, so the index-to-button mapping is made explicit
// in getItemByIndex_data.
const std::array<ButtonGetter, 8> &buttonGetters()
{
    static const std::array<ButtonGetter, 8> getters{
        &MZCombinationWidgetSC::getButtonFL,     &MZCombinationWidgetSC::getButtonFR,
        &MZCombinationWidgetSC::getButtonRL,     &MZCombinationWidgetSC::getButtonRR,
        &MZCombinationWidgetSC::getButtonCenter, &MZCombinationWidgetSC::getButtonSub,
        &MZCombinationWidgetSC::getButtonCenter2, &MZCombinationWidgetSC::getButtonSub2};
    return getters;
}

// The size the main form gives the panel.
const QSize PanelSize(211, 233);

} // namespace

class TestDelayPanel : public QObject
{
    Q_OBJECT
private slots:
    void itemsStartAtOneInEveryUnit();
    void conversions_data();
    void conversions();
    void typedDelayKeepsItsTextAndIsNotEchoed_data();
    void typedDelayKeepsItsTextAndIsNotEchoed();
    void valueAlreadyHeldEndsTheChain();
    void unitSwitchesEveryItem_data();
    void unitSwitchesEveryItem();
    void getItemByIndex_data();
    void getItemByIndex();
    void placesAroundTheCar();
    void namesInThePanelsContext();
    void linkFlags();
    void shiftedLabelsStayThroughResizes_data();
    void shiftedLabelsStayThroughResizes();
    void labelsShiftedBeforeFirstShowing();
};

// Every item starts at 1 in all three units. Milliseconds show three decimals and the other units
// two. Only the millisecond edit is visible, and the name label is hidden.
void TestDelayPanel::itemsStartAtOneInEveryUnit()
{
    MZCombinationWidgetSC panel;
    for (int i = 0; i < 8; ++i) {
        MZCombinationWidgetSCItem *item = panel.getItem(i);
        const DelayEdits e = editsOf(item);
        QCOMPARE(e.ms->text(), QStringLiteral("1.000"));
        QCOMPARE(e.cm->text(), QStringLiteral("1.00"));
        QCOMPARE(e.inch->text(), QStringLiteral("1.00"));
        QVERIFY(!e.ms->isHidden());
        QVERIFY(e.cm->isHidden());
        QVERIFY(e.inch->isHidden());
        for (MZLineEdit *edit : {e.ms, e.cm, e.inch})
            QCOMPARE(edit->property("class").toStringList(),
                     (QStringList{QStringLiteral("DelayEditStyle"), QStringLiteral("scItemEdit")}));
        QVERIFY(labelsOfClass(item, "scItemLabelName").first()->isHidden());
    }
}

void TestDelayPanel::conversions_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("input");
    QTest::addColumn<QString>("ms");
    QTest::addColumn<QString>("cm");
    QTest::addColumn<QString>("inch");
    QTest::addColumn<float>("msValue");

    // 34 cm snaps to 43 x 0.782; 33.63 / 34 snaps to 43 x 0.023; the inches follow the milliseconds.
    QTest::newRow("34 cm") << int(DelayUnit_Cm) << 34.0f << "0.989" << "33.63" << "13.24" << 0.989f;
    QTest::newRow("5 ms") << int(DelayUnit_Ms) << 5.0f << "4.991" << "169.69" << "66.81" << 4.991f;
    // One inch becomes 0.069 ms, which converts back to 0.92 in, not 1.00. The inch edit shows the
    // value derived from the milliseconds, not what was set.
    QTest::newRow("1 inch") << int(DelayUnit_Inch) << 1.0f << "0.069" << "2.35" << "0.92" << 0.069f;
    QTest::newRow("100 cm") << int(DelayUnit_Cm) << 100.0f << "2.944" << "100.10" << "39.41" << 2.944f;
    // Input past the top in any unit clamps to 20 ms. The other edits show that as 680.00 cm and
    // 267.72 in.
    QTest::newRow("25 ms clamps") << int(DelayUnit_Ms) << 25.0f << "20.000" << "680.00" << "267.72" << 20.0f;
    QTest::newRow("700 cm clamps") << int(DelayUnit_Cm) << 700.0f << "20.000" << "680.00" << "267.72" << 20.0f;
    QTest::newRow("300 inch clamps") << int(DelayUnit_Inch) << 300.0f << "20.000" << "680.00" << "267.72" << 20.0f;
    // Negative input in any unit clamps all three edits to zero.
    QTest::newRow("below 0 ms") << int(DelayUnit_Ms) << -3.0f << "0.000" << "0.00" << "0.00" << 0.0f;
    QTest::newRow("below 0 cm") << int(DelayUnit_Cm) << -3.0f << "0.000" << "0.00" << "0.00" << 0.0f;
    QTest::newRow("below 0 inch") << int(DelayUnit_Inch) << -1.0f << "0.000" << "0.00" << "0.00" << 0.0f;
}

void TestDelayPanel::conversions()
{
    QFETCH(int, unit);
    QFETCH(float, input);
    QFETCH(QString, ms);
    QFETCH(QString, cm);
    QFETCH(QString, inch);
    QFETCH(float, msValue);

    MZCombinationWidgetSC panel;
    const DelayEdits e = editsOf(panel.getItem(0));
    // As a binding or the delay reset sets it.
    e.of(unit)->mSetValue(input);
    QCOMPARE(e.ms->text(), ms);
    QCOMPARE(e.cm->text(), cm);
    QCOMPARE(e.inch->text(), inch);
    KV_COMPARE_FLOAT(e.ms->value(), msValue);
}

void TestDelayPanel::typedDelayKeepsItsTextAndIsNotEchoed_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("msValue");

    // The typed edit ends up showing the text of the converted value, so "34" cm becomes "33.63".
    // The two "top" rows are exactly at the limit, so they appear unchanged.
    QTest::newRow("cm") << int(DelayUnit_Cm) << "34" << "33.63" << 0.989f;
    QTest::newRow("inch") << int(DelayUnit_Inch) << "1" << "0.92" << 0.069f;
    QTest::newRow("ms") << int(DelayUnit_Ms) << "5" << "4.991" << 4.991f;
    QTest::newRow("cm, top") << int(DelayUnit_Cm) << "680" << "680.00" << 20.0f;
    QTest::newRow("inch, top") << int(DelayUnit_Inch) << "267.72" << "267.72" << 20.0f;
}

void TestDelayPanel::typedDelayKeepsItsTextAndIsNotEchoed()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(float, msValue);

    MZCombinationWidgetSC panel;
    showUnit(panel, unit);
    MZCombinationWidgetSCItem *item = panel.getItem(3);
    // After showUnit, the RR getter returns item 3's visible edit for that unit.
    MZLineEdit *typedIn = panel.getEditRR();
    QVERIFY(typedIn == item->getCurrentEdit());
    // Start from a converted delay, as after the first value from the amplifier.
    typedIn->mSetValue(2.0f);

    MZLineEdit *msEdit = editsOf(item).ms;
    // editsOf just switched the item back to milliseconds, so the unit under test is shown again
    // before typing. Without this the typed edit would be hidden.
    showUnit(panel, unit);
    QSignalSpy typedSpy(typedIn, &MZLineEdit::mValueChanged);
    QSignalSpy msSpy(msEdit, &MZLineEdit::mValueChanged);

    // Setting the text and pressing Return mimics a user entry rather than a value that is set in
    // code.
    typedIn->setText(typed);
    QTest::keyClick(typedIn, Qt::Key_Return);

    // One change reaches the millisecond edit, and with it the device.
    QCOMPARE(msSpy.count(), 1);
    KV_COMPARE_FLOAT(msSpy.at(0).at(0).toFloat(), msValue);
    KV_COMPARE_FLOAT(msEdit->value(), msValue);
    // The edit typed in emitted its own change once and shows it still.
    QCOMPARE(typedSpy.count(), 1);
    QCOMPARE(typedIn->text(), shown);
}

void TestDelayPanel::valueAlreadyHeldEndsTheChain()
{
    MZCombinationWidgetSC panel;
    const DelayEdits e = editsOf(panel.getItem(0));
    // 5 ms is stored as 4.991, as in the conversion table.
    e.ms->mSetValue(5.0f);
    QSignalSpy msSpy(e.ms, &MZLineEdit::mValueChanged);
    QSignalSpy cmSpy(e.cm, &MZLineEdit::mValueChanged);
    QSignalSpy inchSpy(e.inch, &MZLineEdit::mValueChanged);
    // 169.7 cm snaps to what the edit holds already.
    e.cm->mSetValue(169.7f);
    // Both 169.7 cm and 4.991 ms give the value the edit already holds. An unchanged value emits
    // nothing, which ends the chain of conversions.
    e.ms->mSetValue(4.991f);
    QCOMPARE(msSpy.count(), 0);
    QCOMPARE(cmSpy.count(), 0);
    QCOMPARE(inchSpy.count(), 0);

    // Inches that change the milliseconds change the centimetres through them, once.
    e.inch->mSetValue(13.24f);
    QCOMPARE(inchSpy.count(), 1);
    QCOMPARE(msSpy.count(), 1);
    QCOMPARE(cmSpy.count(), 1);
    QCOMPARE(e.cm->text(), QStringLiteral("33.63"));
}

void TestDelayPanel::unitSwitchesEveryItem_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("cm") << int(DelayUnit_Cm);
    QTest::newRow("inch") << int(DelayUnit_Inch);
    QTest::newRow("ms") << int(DelayUnit_Ms);
}

void TestDelayPanel::unitSwitchesEveryItem()
{
    QFETCH(int, unit);

    MZCombinationWidgetSC panel;
    std::vector<DelayEdits> edits;
    for (int i = 0; i < 8; ++i)
        edits.push_back(editsOf(panel.getItem(i)));
    // Switching to a different unit first (inches when testing centimetres, otherwise centimetres)
    // makes the switch to `unit` a real change.
    showUnit(panel, DelayUnit_Cm == unit ? DelayUnit_Inch : DelayUnit_Cm);
    showUnit(panel, unit);

    for (int i = 0; i < 8; ++i) {
        QCOMPARE(panel.getItem(i)->getCurrentEdit(), edits[i].of(unit));
        // The loop walks the enum from DelayUnit_Ms to DelayUnit_Inch and expects only the chosen
        // unit's edit to be visible.
        for (int other = DelayUnit_Ms; other <= DelayUnit_Inch; ++other)
            QCOMPARE(edits[i].of(other)->isHidden(), other != unit);
    }
    // The named getters map to item indexes, with the second centre at 5, the second SUB at 6 and
    // the SUB at 7.
    const std::vector<std::pair<MZLineEdit *, int>> getters{
        {panel.getEditFL(), 0},      {panel.getEditFR(), 1},  {panel.getEditRL(), 2},
        {panel.getEditRR(), 3},      {panel.getEditCenter(), 4}, {panel.getEditCenter2(), 5},
        {panel.getEditSub2(), 6},    {panel.getEditSub(), 7}};
    for (const auto &g : getters)
        QCOMPARE(g.first, edits[size_t(g.second)].of(unit));
}

void TestDelayPanel::getItemByIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("button"); // index into buttonGetters()
    QTest::addColumn<bool>("hidden");

    QTest::newRow("0 FL") << 0 << 0 << false;
    QTest::newRow("1 FR") << 1 << 1 << false;
    QTest::newRow("2 RL") << 2 << 2 << false;
    QTest::newRow("3 RR") << 3 << 3 << false;
    QTest::newRow("4 centre") << 4 << 4 << false;
    // The second centre and the second SUB items start hidden.
    QTest::newRow("5 second centre") << 5 << 6 << true;
    QTest::newRow("6 second SUB") << 6 << 7 << true;
    QTest::newRow("7 SUB") << 7 << 5 << false;
    // An index outside 0–7, below or above, gives the SUB item.
    QTest::newRow("-1 SUB") << -1 << 5 << false;
    QTest::newRow("100 SUB") << 100 << 5 << false;
}

void TestDelayPanel::getItemByIndex()
{
    QFETCH(int, index);
    QFETCH(int, button);
    QFETCH(bool, hidden);

    MZCombinationWidgetSC panel;
    MZCombinationWidgetSCItem *item = panel.getItem(index);
    // The button column picks a pointer-to-member, which is called on the panel with `.*`.
    QCOMPARE(item->getChannelButton(), (panel.*buttonGetters()[size_t(button)])());
    QCOMPARE(item->isHidden(), hidden);
    QCOMPARE(item->getChannelButton()->property("class").toStringList(), QStringList{"scItemChannel"});
}

void TestDelayPanel::placesAroundTheCar()
{
    MZCombinationWidgetSC panel;
    // The car sits between x 58 and 130. Left items start at 0 and right items start at 130, and
    // items 5 and 6 sit lower and further in, at y 191.
    QCOMPARE(panel.getCarLabel()->geometry(), QRect(58, 56, 72, 145));
    QCOMPARE(panel.getCarLabel()->property("class").toStringList(), QStringList{"scCar"});

    // Channel buttons on the car's side, edits outside.
    const struct
    {
        int index;
        QRect item;
        QRect button;
        QRect edit;
    } places[] = {
        {0, {0, 56, 58, 24}, {34, 0, 24, 24}, {0, 0, 34, 24}},   {1, {130, 56, 58, 24}, {0, 0, 24, 24}, {24, 0, 34, 24}},
        {2, {0, 119, 58, 24}, {34, 0, 24, 24}, {0, 0, 34, 24}},  {3, {130, 119, 58, 24}, {0, 0, 24, 24}, {24, 0, 34, 24}},
        {4, {0, 183, 58, 24}, {34, 0, 24, 24}, {0, 0, 34, 24}},  {7, {130, 183, 58, 24}, {0, 0, 24, 24}, {24, 0, 34, 24}},
        {5, {16, 191, 58, 24}, {34, 0, 24, 24}, {0, 0, 34, 24}}, {6, {119, 191, 58, 24}, {0, 0, 24, 24}, {24, 0, 34, 24}},
    };
    for (const auto &p : places) {
        MZCombinationWidgetSCItem *item = panel.getItem(p.index);
        QCOMPARE(item->geometry(), p.item);
        QCOMPARE(item->getChannelButton()->geometry(), p.button);
        const DelayEdits e = editsOf(item);
        // All three edits of an item share one rectangle, because only one of them is shown at a
        // time.
        for (MZLineEdit *edit : {e.ms, e.cm, e.inch})
            QCOMPARE(edit->geometry(), p.edit);
    }
}

void TestDelayPanel::namesInThePanelsContext()
{
    // The catalogue's entries for the panel; the centre has none.
    TableTranslator translator({{{"MZCombinationWidgetSC", QStringLiteral("前左")}, QStringLiteral("FL")},
                                {{"MZCombinationWidgetSC", QStringLiteral("前右")}, QStringLiteral("FR")},
                                {{"MZCombinationWidgetSC", QStringLiteral("后左")}, QStringLiteral("RL")},
                                {{"MZCombinationWidgetSC", QStringLiteral("后右")}, QStringLiteral("RR")},
                                {{"MZCombinationWidgetSC", QStringLiteral("超低")}, QStringLiteral("SUB")}});
    // The panel is built with the translator installed, so names are translated when it is
    // created. The centre text has no entry and shows its source text on both centre items.
    MZCombinationWidgetSC panel;
    const QStringList expected{QStringLiteral("FL"), QStringLiteral("FR"), QStringLiteral("RL"),
                               QStringLiteral("RR"), QStringLiteral("中置"), QStringLiteral("中置"),
                               QStringLiteral("SUB"), QStringLiteral("SUB")};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(panel.getItem(i)->name(), expected.at(i));

    // The main window renames the items on each language change.
    panel.getItem(4)->setName(QStringLiteral("Center"));
    QCOMPARE(panel.getItem(4)->name(), QStringLiteral("Center"));
    // setName also updates the item's name label, not only the value returned by name().
    QCOMPARE(labelsOfClass(panel.getItem(4), "scItemLabelName").first()->text(), QStringLiteral("Center"));
}

void TestDelayPanel::linkFlags()
{
    MZCombinationWidgetSC panel;
    MZCombinationWidgetSCItem *item = panel.getItem(1);
    // Item 1's two flags start hidden and let mouse clicks through. Each one is toggled
    // separately, in creation order.
    const QList<QLabel *> flags = labelsOfClass(item, "scItemChannelLabel");
    QCOMPARE(flags.size(), 2);
    for (QLabel *flag : flags) {
        QVERIFY(flag->isHidden());
        QVERIFY(flag->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    item->setLinkFlagVisible(true);
    QVERIFY(!flags.at(0)->isHidden());
    QVERIFY(flags.at(1)->isHidden());
    item->setLinkFlag2Visible(true);
    item->setLinkFlagVisible(false);
    QVERIFY(flags.at(0)->isHidden());
    QVERIFY(!flags.at(1)->isHidden());
}

void TestDelayPanel::shiftedLabelsStayThroughResizes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("dx");
    QTest::addColumn<QRect>("flagRect");

    // The custom delay mode shifts the front and rear items these ways.
    QTest::newRow("front left") << 0 << -10 << QRect(42, 0, 24, 24);
    QTest::newRow("rear right") << 3 << 15 << QRect(0, 0, 24, 24);
}

void TestDelayPanel::shiftedLabelsStayThroughResizes()
{
    QFETCH(int, index);
    QFETCH(int, dx);
    QFETCH(QRect, flagRect);

    MZCombinationWidgetSC panel;
    showAt(panel, PanelSize);
    MZCombinationWidgetSCItem *item = panel.getItem(index);
    QLabel *name = labelsOfClass(item, "scItemLabelName").first();
    const QList<QLabel *> flags = labelsOfClass(item, "scItemChannelLabel");
    // This is the name label's unshifted rectangle.
    const QRect nameRect(0, 15, 64, 29);
    for (QLabel *flag : flags)
        QCOMPARE(flag->geometry(), flagRect);

    item->shiftLabels(dx);
    QCOMPARE(name->geometry(), nameRect.translated(dx, 0));
    for (QLabel *flag : flags)
        QCOMPARE(flag->geometry(), flagRect.translated(20 * dx, 0));

    // Twice the size: the shift is kept, and scaled with everything else
    // (a pixel either way, from rounding a negative place).
    panel.resize(PanelSize * 2);
    // The item doubles from 58×24 to 116×48, and the flags double to 48×48. A flag's x is then
    // about 2 × (42 - 200) = -316 for the front-left row.
    QCOMPARE(item->size(), QSize(116, 48));
    for (QLabel *flag : flags) {
        QVERIFY2(qAbs(flag->x() - 2 * (flagRect.x() + 20 * dx)) <= 1, qPrintable(QString::number(flag->x())));
        QCOMPARE(flag->size(), QSize(48, 48));
    }
    QVERIFY(qAbs(name->x() - 2 * dx) <= 1);

    // Shifted back at that size, and back to the first size: where they started.
    item->shiftLabels(-dx);
    for (QLabel *flag : flags)
        QCOMPARE(flag->geometry(), QRect(flagRect.topLeft() * 2, flagRect.size() * 2));
    panel.resize(PanelSize);
    QCOMPARE(name->geometry(), nameRect);
    for (QLabel *flag : flags)
        QCOMPARE(flag->geometry(), flagRect);
}

void TestDelayPanel::labelsShiftedBeforeFirstShowing()
{
    // The main window shifts once each way while it is built; a shift that is
    // still in force at the first showing stays through resizes too.
    MZCombinationWidgetSC panel;
    MZCombinationWidgetSCItem *back = panel.getItem(0);
    MZCombinationWidgetSCItem *kept = panel.getItem(1);
    // The item shifted -10 and then +10 ends with no net shift, so its flags stay at 42. The item
    // shifted +15 keeps 0 + 20 × 15 = 300 after the resize round trip.
    back->shiftLabels(-10);
    back->shiftLabels(10);
    kept->shiftLabels(15);
    showAt(panel, PanelSize);
    panel.resize(PanelSize * 2);
    panel.resize(PanelSize);
    for (QLabel *flag : labelsOfClass(back, "scItemChannelLabel"))
        QCOMPARE(flag->geometry(), QRect(42, 0, 24, 24));
    for (QLabel *flag : labelsOfClass(kept, "scItemChannelLabel"))
        QCOMPARE(flag->geometry(), QRect(300, 0, 24, 24));
    // Undoing the shift after the resizes puts the flag back at its unshifted place, x 0.
    kept->shiftLabels(-15);
    for (QLabel *flag : labelsOfClass(kept, "scItemChannelLabel"))
        QCOMPARE(flag->geometry(), QRect(0, 0, 24, 24));
}

// QTEST_MAIN provides main(). The .moc include is needed because this Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestDelayPanel)
#include "tst_delaypanel.moc"
