// One channel's EQ curve: 31 bands and both crossovers on the 512-point grid of
// the EQ graph's frequency axis.

#include "axis.h"
#include "coordinateserial.h"
#include "eqgraphsupport.h"
#include "eqresponseengine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A tuned channel: every band of its own gain and Q (no two patterns alike), a
// low shelf and a high shelf at the ends, a 24 dB high pass and a 48 dB low pass.
struct Channel
{
    Axis x = eqFrequencyAxis(1152);
    Axis y = eqGainAxis(368);
    CoordinateSerialCurve curve{&x, &y, QStringLiteral("CH1")};
    std::vector<CurveBand> bands;

    Channel()
    {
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

    void update(EQResponseEngine &engine) { engine.updateCurve(bands.data(), int(bands.size()), curve); }
};

void wholeCurveFromScratch(benchmark::State &state)
{
    Channel channel;
    for (auto _ : state) {
        EQResponseEngine engine;
        channel.update(engine);
        benchmark::ClobberMemory();
    }
}

// The curve again after band 16's field alternates between its value and value * factor.
void afterBandChange(benchmark::State &state, float CurveBand::*field, float factor)
{
    Channel channel;
    EQResponseEngine engine;
    channel.update(engine);
    CurveBand &band = channel.bands[15];
    const float values[] = {band.*field, band.*field * factor};
    int step = 0;
    for (auto _ : state) {
        band.*field = values[++step & 1];
        channel.update(engine);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(wholeCurveFromScratch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(afterBandChange, gain, &CurveBand::gain, 1.25f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(afterBandChange, frequency, &CurveBand::frequency, 1.1f)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
