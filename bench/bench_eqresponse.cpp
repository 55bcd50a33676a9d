// One channel's EQ curve: 31 bands and both crossovers on the 512-point grid of
// the EQ graph's frequency axis.

#include "axis.h"
#include "coordinateserial.h"
#include "eqresponseengine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

QVector<AxisTick> frequencyTicks()
{
    const float values[] = {0,    20,   30,   40,   50,   60,   70,   80,    90,    100,
                            200,  300,  400,  500,  600,  700,  800,  900,   1000,  2000,
                            3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 21000};
    const int decade[] = {79, 47, 33, 26, 20, 20, 15, 14, 15};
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
    return ticks;
}

// A tuned channel: every band of its own gain and Q (no two patterns alike), a
// low shelf and a high shelf at the ends, a 24 dB high pass and a 48 dB low pass.
struct Channel
{
    Axis x;
    Axis y;
    CoordinateSerialCurve curve{&x, &y, QStringLiteral("CH1")};
    std::vector<CurveBand> bands;

    Channel()
    {
        x.horizontal = true;
        x.length = 1152;
        x.setTicks(frequencyTicks());
        x.updateTickLengths();
        y.length = 368;
        y.setLinearTicks(-12, 12, 3);
        curve.createPoints(kCurvePointCount);
        for (int i = 0; i < 31; ++i) {
            CurveBand b;
            b.code = i == 0 ? CurveCode_LowShelf : (i == 30 ? CurveCode_HighShelf : CurveCode_Peak);
            b.frequency = 20.0f * float(std::pow(1000.0, i / 30.0));
            b.gain = -11.5f + 0.77f * float(i);
            b.q = i == 0 || i == 30 ? 0.9f : 0.4f + 0.63f * float(i);
            bands.push_back(b);
        }
        CurveBand lowPass;
        lowPass.code = CurveCode_LowPass48;
        lowPass.frequency = 12000.0f;
        lowPass.q = 0.67f;
        bands.push_back(lowPass);
        CurveBand highPass;
        highPass.code = CurveCode_HighPass24;
        highPass.frequency = 80.0f;
        highPass.q = 0.64f;
        bands.push_back(highPass);
    }
};

void wholeCurveFromScratch(benchmark::State &state)
{
    Channel channel;
    for (auto _ : state) {
        EQResponseEngine engine;
        engine.updateCurve(channel.bands.data(), int(channel.bands.size()), channel.curve);
        benchmark::ClobberMemory();
    }
}

void afterGainChange(benchmark::State &state)
{
    Channel channel;
    EQResponseEngine engine;
    engine.updateCurve(channel.bands.data(), int(channel.bands.size()), channel.curve);
    CurveBand &band = channel.bands[15];
    const float gains[] = {band.gain, band.gain + 0.5f};
    int step = 0;
    for (auto _ : state) {
        band.gain = gains[++step & 1];
        engine.updateCurve(channel.bands.data(), int(channel.bands.size()), channel.curve);
        benchmark::ClobberMemory();
    }
}

void afterFrequencyChange(benchmark::State &state)
{
    Channel channel;
    EQResponseEngine engine;
    engine.updateCurve(channel.bands.data(), int(channel.bands.size()), channel.curve);
    CurveBand &band = channel.bands[15];
    const float frequencies[] = {band.frequency, band.frequency * 1.1f};
    int step = 0;
    for (auto _ : state) {
        band.frequency = frequencies[++step & 1];
        engine.updateCurve(channel.bands.data(), int(channel.bands.size()), channel.curve);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(wholeCurveFromScratch)->Unit(benchmark::kMicrosecond);
BENCHMARK(afterGainChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(afterFrequencyChange)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
