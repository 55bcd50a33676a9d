#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "mzstatevalue.h"

#include "../widgets/exactfloat.h"
#include "eqpanelsupport.h"
#include "panelhelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QtTest>

// The band editor and the high-pass panel on the EQ graph as the EQ page
// builds it, where the current channel is the holder the shared points have
// bound and each channel also has its own curve.
class TestPanelsOnGraph : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvRegisterValueTypes(); }
    void editTheCurrentChannelOnly();
};

void TestPanelsOnGraph::editTheCurrentChannelOnly()
{
    EQPanel graph;
    graph.resize(1200, 404);
    MZWSSList mirrors;
    eqpage::build(graph, mirrors);

    MZCombinationWidgetEQParams band1;
    band1.setEQPoint(graph.point(0, 0));
    MZCombinationWidgetFilter highPass;
    highPass.setEQPoint(graph.point(0, eqpage::kHighPass), true);
    const auto showChannel = [&](int channel) {
        for (int k = 0; k < eqpage::kChannelPoints; ++k)
            graph.point(0, k)->changeState(channel - 1);
    };
    showChannel(1);
    auto *gainSlider = band1.findChild<MZSlider *>();
    QComboBox *slope = highPass.findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly).value(1);

    // Channel 2's values arrive while channel 1 is shown: the panels keep channel 1's.
    graph.point(0, 0)->state(1)->mSetValue(eqpage::band(445, 5.6f, 2.0f, NormalEQPointType_LowShelf));
    graph.point(0, eqpage::kHighPass)->state(1)->mSetValue(eqpage::filter(80, SlopeType_24dB, CurveType_Bessel));
    KV_COMPARE_FLOAT(band1.getFreqEdit()->value(), 220.0f);
    QCOMPARE(gainSlider->value(), 0);
    QCOMPARE(highPass.getFreqEdit()->text(), QStringLiteral("OFF"));

    showChannel(2);
    KV_COMPARE_FLOAT(band1.getFreqEdit()->value(), 445.0f);
    KV_COMPARE_FLOAT(band1.getGainEdit()->value(), 5.6f);
    QCOMPARE(gainSlider->value(), 56);
    KV_COMPARE_FLOAT(band1.getQEdit()->value(), 2.0f);
    QCOMPARE(band1.findChild<QButtonGroup *>()->checkedId(), int(NormalEQPointType_LowShelf));
    QCOMPARE(highPass.getFreqEdit()->text(), QStringLiteral("80.0Hz"));
    QCOMPARE(highPass.getFreqSlider()->value(), 800);
    QCOMPARE(highPass.getTypeComboBox()->currentIndex(), int(CurveType_Bessel));
    QCOMPARE(slope->currentIndex(), int(SlopeType_24dB));

    // Edits reach channel 2's holder and its own curve's point, not channel 1's.
    const EQPointValue channel1Band = graph.point(0, 0)->state(0)->toEQPointValue();
    const EQPointValueSlope channel1Filter = graph.point(0, eqpage::kHighPass)->state(0)->toEQPointValueSlope();
    gainSlider->setValue(-42);
    typeAndReturn(highPass.getFreqEdit(), QStringLiteral("100"));
    slope->setCurrentIndex(SlopeType_48dB);
    KV_COMPARE_FLOAT(graph.point(0, 0)->state(1)->toEQPointValue().gain, -4.2f);
    KV_COMPARE_FLOAT(graph.point(2, 0)->yValue(), -4.2f);
    QVERIFY(graph.point(0, 0)->state(0)->toEQPointValue() == channel1Band);
    const EQPointValueSlope held = graph.point(0, eqpage::kHighPass)->state(1)->toEQPointValueSlope();
    KV_COMPARE_FLOAT(held.frequency, 100.0f);
    QCOMPARE(int(held.slopeType), int(SlopeType_48dB));
    QCOMPARE(graph.point(2, eqpage::kHighPass)->curveCode(), 17);
    QVERIFY(graph.point(0, eqpage::kHighPass)->state(0)->toEQPointValueSlope() == channel1Filter);

    // Back on channel 1 the panels show its values again.
    showChannel(1);
    KV_COMPARE_FLOAT(band1.getGainEdit()->value(), 0.0f);
    QCOMPARE(highPass.getFreqEdit()->text(), QStringLiteral("OFF"));
    QCOMPARE(slope->currentIndex(), int(SlopeType_12dB));
}

QTEST_MAIN(TestPanelsOnGraph)
#include "tst_panelsongraph.moc"
