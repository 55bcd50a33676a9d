// The EQ curve view of the window: ten point series ("CHTotal", the points
// the user drags; "CH1".."CH8", one per channel, each with its own curve; and
// the three dynamic-EQ points), the axes and the curves.

#include "kv260form.h"

#include "coordinateserial.h"
#include "eqgraphlayout.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "ui_kv260form.h"

#include <QColor>
#include <QVector>

namespace {

constexpr int kBands = 31;
// The filter points follow the 31 bands, so the low-pass sits at index 31 and the high-pass at 32.
constexpr int kLowPass = 31; // point index in a channel series
constexpr int kHighPass = 32;
// Each channel series holds 33 points: 31 bands plus the two filter points.
constexpr int kChannelPoints = 33;
constexpr int kChannels = 8;
// Series 0 is "CHTotal" and 1 to 8 are the channels, so the dynamic-EQ series comes ninth, at
// index 9.
constexpr int kDeqSeries = 9;

} // namespace

void KV260Form::setupEQGraph()
{
    EQPanel *panel = ui->eqParams_eqpannel_pannel;
    // All nine point series share these records, so each channel series has the same point layout
    // as "CHTotal".
    const QVector<GraphicsEQPointInit> records = eqChannelPointRecords();
    panel->addPointSeries(records.constData(), records.size(), QStringLiteral("CHTotal"));
    for (int c = 1; c <= kChannels; ++c)
        panel->addPointSeries(records.constData(), records.size(), QStringLiteral("CH%1").arg(c));
    const GraphicsEQPointInit deq[3] = {eqBandRecord(23, 1), eqBandRecord(61.3f, 2), eqBandRecord(167, 3)};
    panel->addPointSeries(deq, 3, QString());

    panel->xAxis.labelFormat = QStringLiteral("%.0fHz");
    panel->yAxis.labelFormat = QStringLiteral("%.0fdB");
    panel->updateAxisLength();
    panel->yAxis.setLinearTicks(-12, 12, 3);
    panel->xAxis.setTicks(eqFrequencyTicks());
    panel->xAxis.updateTickLengths();
    panel->setAxisColor(QColor(0x6D, 0x75, 0x7A));
    panel->axisCrossX = 0;
    panel->axisCrossY = -12;
    panel->updateAxisOrigin();
    panel->createCurves();
    // Nine colours for curves 0 to 8; refreshChannelPage later recolours curve 0 with the colour
    // of the channel it shows, which matches entries 1 to 8 here.
    static const QRgb colours[] = {0x3C85B3, 0xD8B56A, 0x56A510, 0x10A595, 0x2E64E0,
                                   0xA32EE0, 0xD22874, 0x8B3A3A, 0xD27C28};
    for (int i = 0; i <= kChannels; ++i)
        panel->setCurveColor(i, QColor(colours[i]));

    // Only "CHTotal" is drawn; the curve switches show the channels' curves.
    for (int s = 1; s < panel->pointSeriesCount(); ++s) {
        panel->pointSeries(s)->visible = false;
        panel->curve(s)->visible = false;
    }
    panel->updateAllCurves();

    // These are the "CHTotal" points the user drags.
    for (int k = 0; k < kBands; ++k)
        m_eqPoints[k] = panel->point(0, k);
    m_lowPassPoint = panel->point(0, kLowPass);
    m_highPassPoint = panel->point(0, kHighPass);
    for (int c = 1; c <= kChannels; ++c) {
        for (int k = 0; k < kChannelPoints; ++k) {
            // Each channel point keeps the single holder added below, state 0.
            // syncTotalWithChannels mirrors holder c - 1 of the matching "CHTotal" point into it.
            GraphicsEQPoint *p = panel->point(c, k);
            m_curvePoints[c - 1][k] = p;
            // This records which channel series the point belongs to, 1 to 8.
            p->seriesIndex = c;
            if (k == kLowPass || k == kHighPass) {
                p->addState(EQPointValueSlope::make(20, SlopeType_12dB, CurveType_Linkwitz));
                p->changeState(0);
                // The low-pass point gets Bessel, the high-pass point Linkwitz.
                p->mSetSlopType(SlopeType_12dB, true);
                p->mSetCurverType(k == kLowPass ? CurveType_Bessel : CurveType_Linkwitz);
                p->setPointKind(k == kLowPass ? EQPointKind_LowPass : EQPointKind_HighPass);
            } else {
                p->addState(EQPointValue::make(NormalEQPointType_Peak, 20, 0, 1.0f));
                p->changeState(0);
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        m_deqPoints[k] = panel->point(kDeqSeries, k);
        m_deqPoints[k]->seriesIndex = kDeqSeries;
    }
    // This gives the "CHTotal" filter points a 20 Hz, 12 dB Linkwitz start value.
    for (GraphicsEQPoint *p : {m_lowPassPoint, m_highPassPoint})
        p->mSetEQPointValue(EQPointValueSlope::make(20, SlopeType_12dB, CurveType_Linkwitz));
    panel->updateAllCurves();
}
