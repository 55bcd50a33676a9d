// The EQ curve view of the window: ten point series ("CHTotal", the points
// the user drags; "CH1".."CH8", one per channel, each with its own curve; and
// the three dynamic-EQ points), the axes and the curves.

#include "kv260form.h"

#include "coordinateserial.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "ui_kv260form.h"

#include <QColor>
#include <QVector>

namespace {

constexpr int kBands = 31;
constexpr int kLowPass = 31; // point index in a channel series
constexpr int kHighPass = 32;
constexpr int kChannelPoints = 33;
constexpr int kChannels = 8;
constexpr int kDeqSeries = 9;

QRectF bandLimits()
{
    return QRectF(19.7, 12, 20580.3, -36); // 19.7 Hz to 20600 Hz, +12 dB to -24 dB
}

GraphicsEQPointInit bandRecord(float frequency, int number)
{
    GraphicsEQPointInit r;
    r.curveCode = CurveCode_Peak;
    r.frequency = frequency;
    r.q = 1.0f;
    r.text = QString::number(number);
    r.width = 20;
    r.height = 20;
    r.limits = bandLimits();
    return r;
}

QVector<GraphicsEQPointInit> channelRecords()
{
    // The bands do not start in a regular pattern: band 8 starts at 61.3 Hz, band 28 at 167 Hz.
    static const float starts[kBands] = {23,   61.3, 167,  445,  1210, 3240, 8810, 61.3, 167,  445,  1210,
                                         3240, 8810, 23,   61.3, 167,  445,  1210, 3240, 8810, 23,   61.3,
                                         167,  445,  1210, 3240, 8810, 167,  445,  1210, 3240};
    QVector<GraphicsEQPointInit> records;
    for (int i = 0; i < kBands; ++i)
        records.append(bandRecord(starts[i], i + 1));

    GraphicsEQPointInit lowPass;
    lowPass.curveCode = CurveCode_LowPass12;
    lowPass.frequency = 20600;
    lowPass.q = 0.64f;
    lowPass.text = QStringLiteral("LPF");
    lowPass.width = 33;
    lowPass.height = 22;
    lowPass.limits = QRectF(19.7, 0, 20580.3, 0); // the gain stays at 0 dB
    records.append(lowPass);

    GraphicsEQPointInit highPass = lowPass;
    highPass.curveCode = CurveCode_HighPass12;
    highPass.frequency = 19.6f;
    highPass.q = 0.76f;
    highPass.text = QStringLiteral("HPF");
    highPass.limits = QRectF(19.6, 0, 20600 - 19.6, 0);
    records.append(highPass);
    return records;
}

// 30 ticks from 0 Hz to 21 kHz; every decade is cut into the same segments,
// given in 901ths of the axis's length.
QVector<AxisTick> frequencyTicks()
{
    static const float values[] = {0,    20,   30,   40,   50,   60,   70,   80,    90,    100,
                                   200,  300,  400,  500,  600,  700,  800,  900,   1000,  2000,
                                   3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 21000};
    static const int decade[] = {79, 47, 33, 26, 20, 20, 15, 14, 15};
    QVector<AxisTick> ticks;
    for (int i = 0; i < 30; ++i) {
        AxisTick t;
        t.value = values[i];
        if (i >= 1 && i <= 27)
            t.fraction = decade[(i - 1) % 9] / 901.0f;
        else if (i == 28)
            t.fraction = 79 / 901.0f;
        else if (i == 29)
            t.fraction = 15 / 901.0f;
        ticks.append(t);
    }
    const QPair<int, const char *> labels[] = {{1, "20Hz"},   {4, "50Hz"},  {9, "100Hz"},  {10, "200Hz"},
                                               {13, "500Hz"}, {18, "1KHz"}, {19, "2KHz"},  {22, "5KHz"},
                                               {27, "10KHz"}, {28, "20KHz"}};
    for (const auto &l : labels)
        ticks[l.first].label = QLatin1String(l.second);
    return ticks;
}

} // namespace

void KV260Form::setupEQGraph()
{
    EQPanel *panel = ui->eqParams_eqpannel_pannel;
    const QVector<GraphicsEQPointInit> records = channelRecords();
    panel->addPointSeries(records.constData(), records.size(), QStringLiteral("CHTotal"));
    for (int c = 1; c <= kChannels; ++c)
        panel->addPointSeries(records.constData(), records.size(), QStringLiteral("CH%1").arg(c));
    const GraphicsEQPointInit deq[3] = {bandRecord(23, 1), bandRecord(61.3f, 2), bandRecord(167, 3)};
    panel->addPointSeries(deq, 3, QString());

    panel->xAxis.labelFormat = QStringLiteral("%.0fHz");
    panel->yAxis.labelFormat = QStringLiteral("%.0fdB");
    panel->updateAxisLength();
    panel->yAxis.setLinearTicks(-12, 12, 3);
    panel->xAxis.setTicks(frequencyTicks());
    panel->xAxis.updateTickLengths();
    panel->setAxisColor(QColor(0x6D, 0x75, 0x7A));
    panel->axisCrossX = 0;
    panel->axisCrossY = -12;
    panel->updateAxisOrigin();
    panel->createCurves();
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

    for (int k = 0; k < kBands; ++k)
        m_eqPoints[k] = panel->point(0, k);
    m_lowPassPoint = panel->point(0, kLowPass);
    m_highPassPoint = panel->point(0, kHighPass);
    for (int c = 1; c <= kChannels; ++c) {
        for (int k = 0; k < kChannelPoints; ++k) {
            GraphicsEQPoint *p = panel->point(c, k);
            m_curvePoints[c - 1][k] = p;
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
    for (GraphicsEQPoint *p : {m_lowPassPoint, m_highPassPoint})
        p->mSetEQPointValue(EQPointValueSlope::make(20, SlopeType_12dB, CurveType_Linkwitz));
    panel->updateAllCurves();
}
