// The window's look when it is resized: a resize that changes the height
// re-applies the whole sheet with its scaled fragments and re-polishes every
// control; one that keeps the height only re-places the controls. Each case
// runs until the window is repainted.

#include "stylefixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Alternates between two sizes, so that every iteration is a real resize.
void resizeAndRepaint(benchmark::State &state, QSize a, QSize b)
{
    StyleFixtureWindow window;
    window.resize(a);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    bool toB = true;
    for (auto _ : state) {
        window.resize(toB ? b : a);
        window.repaint();
        toB = !toB;
    }
}

} // namespace

BENCHMARK_CAPTURE(resizeAndRepaint, heightChange_700_1050, QSize(1200, 700), QSize(1800, 1050))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resizeAndRepaint, sameHeight_700, QSize(1200, 700), QSize(1300, 700))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KV260Style::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
