// One channel's EQ curve: 31 bands and both crossovers on the 512-point grid of
// the EQ graph's frequency axis; and one step of a band dragged on the graph.

#include "axis.h"
#include "benchrun.h"
#include "coordinateserial.h"
#include "eqgraphsupport.h"
#include "eqpanel.h"
#include "eqpanelsupport.h"
#include "eqresponseengine.h"
#include "graphicseqpoint.h"
#include "mzstatevalue.h"

#include <QApplication>
#include <QImage>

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

// Every channel tuned like the channel above, each a little differently, so
// that all nine curves have something to draw.
void tuneAllChannels(EQPanel &panel)
{
    const Channel tuned;
    for (int c = 0; c < eqpage::kChannels; ++c) {
        for (int k = 0; k < eqpage::kBandCount; ++k) {
            const CurveBand &b = tuned.bands[size_t(k)];
            const quint8 type = k == 0 ? NormalEQPointType_LowShelf
                                       : (k == 30 ? NormalEQPointType_HighShelf : NormalEQPointType_Peak);
            panel.point(0, k)->state(c)->mSetValue(eqpage::band(b.frequency, b.gain + 0.3f * float(c), b.q, type));
        }
        panel.point(0, eqpage::kLowPass)->state(c)->mSetValue(eqpage::filter(12000, SlopeType_48dB));
        panel.point(0, eqpage::kHighPass)->state(c)->mSetValue(eqpage::filter(80, SlopeType_24dB));
    }
}

// One drag step of a band on the EQ graph at 1200 x 404 with every channel's
// curve drawn: the mouse move (both coordinates change, the shared curve and
// the channel's own curve are recomputed) and the repaint into an image.
void dragStepOnPanel(benchmark::State &state)
{
    EQPanel panel;
    panel.resize(1200, 404);
    MZWSSList mirrors;
    eqpage::build(panel, mirrors, true);
    tuneAllChannels(panel);
    panel.show();
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    panel.render(&image);

    GraphicsEQPoint *band = panel.point(0, 15);
    const QPoint grip = band->pixelPos().toPoint();
    mouse::press(band, grip - band->pos());
    const QPoint steps[] = {grip + QPoint(6, -4), grip};
    int step = 0;
    for (auto _ : state) {
        mouse::move(&panel, steps[++step & 1]);
        panel.render(&image);
    }
    mouse::release(&panel, grip);
    if (panel.grabbedPoint() != band)
        state.SkipWithError("the press did not grab the band");
}

} // namespace

BENCHMARK(wholeCurveFromScratch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(afterBandChange, gain, &CurveBand::gain, 1.25f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(afterBandChange, frequency, &CurveBand::frequency, 1.1f)->Unit(benchmark::kMicrosecond);
BENCHMARK(dragStepOnPanel)->Unit(benchmark::kMillisecond);

// The drag step needs widgets: an application, offscreen unless told otherwise.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvRegisterValueTypes();
    return kvRunBenchmarks(argc, argv);
}
