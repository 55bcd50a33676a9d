/*
 * Builds the fixed layout data of the EQ graph: the frequency axis's 30 ticks with their segment
 * fractions and labels, and the 33 records from which EQPanel::addPointSeries makes a channel's
 * points. The band records share one drag rectangle from eqBandLimits, while the two crossover
 * records start at the frequencies where the response engine treats them as off.
 */
#include "eqgraphlayout.h"

#include "eqresponseengine.h"

QVector<AxisTick> eqFrequencyTicks()
{
    static const float values[] = {0,    20,   30,   40,   50,   60,   70,   80,    90,    100,
                                   200,  300,  400,  500,  600,  700,  800,  900,   1000,  2000,
                                   3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 21000};
    static const int decade[] = {79, 47, 33, 26, 20, 20, 15, 14, 15};
    QVector<AxisTick> ticks;
    for (int i = 0; i < 30; ++i) {
        AxisTick t;
        t.value = values[i];
        // Ticks 1 to 27 cycle through the nine segment lengths, one cycle per decade: tick 10 (200
        // Hz) gets decade[(10 - 1) % 9] = decade[0], 79/901, the same as tick 1. Tick 0 is given
        // no fraction here.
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
    // Indices are positions in values: the pair {18, "1KHz"} lands on values[18], which is 1000.
    for (const auto &l : labels)
        ticks[l.first].label = QLatin1String(l.second);
    return ticks;
}

QRectF eqBandLimits()
{
    return QRectF(19.7, 12, 20580.3, -36);
}

GraphicsEQPointInit eqBandRecord(float frequency, int number)
{
    GraphicsEQPointInit r;
    r.curveCode = CurveCode_Peak;
    r.frequency = frequency;
    r.q = 1.0f;
    r.text = QString::number(number);
    r.width = 20;
    r.height = 20;
    r.limits = eqBandLimits();
    return r;
}

QVector<GraphicsEQPointInit> eqChannelPointRecords()
{
    // The bands do not start in a regular pattern: band 8 starts at 61.3 Hz, band 28 at 167 Hz.
    static const float starts[31] = {23,   61.3, 167,  445,  1210, 3240, 8810, 61.3, 167,  445,  1210,
                                     3240, 8810, 23,   61.3, 167,  445,  1210, 3240, 8810, 23,   61.3,
                                     167,  445,  1210, 3240, 8810, 167,  445,  1210, 3240};
    QVector<GraphicsEQPointInit> records;
    for (int i = 0; i < 31; ++i)
        records.append(eqBandRecord(starts[i], i + 1));

    GraphicsEQPointInit lowPass;
    lowPass.curveCode = CurveCode_LowPass12;
    lowPass.frequency = 20600;
    lowPass.q = 0.64f;
    lowPass.text = QStringLiteral("LPF");
    lowPass.width = 33;
    lowPass.height = 22;
    lowPass.limits = QRectF(19.7, 0, 20580.3, 0); // the gain stays at 0 dB
    records.append(lowPass);

    // Copying lowPass keeps its 33 x 22 size. Its limits start at 19.6 Hz, below the bands' 19.7
    // Hz, so it can be dragged back to where it starts, which the engine's frequency check treats
    // as off.
    GraphicsEQPointInit highPass = lowPass;
    highPass.curveCode = CurveCode_HighPass12;
    highPass.frequency = 19.6f;
    highPass.q = 0.76f;
    highPass.text = QStringLiteral("HPF");
    highPass.limits = QRectF(19.6, 0, 20600 - 19.6, 0);
    records.append(highPass);
    return records;
}
