// The main window when it is resized: a resize that changes the height
// re-applies the whole sheet with its scaled fragments and re-polishes every
// control; one that keeps the height only re-places the controls. Measured on
// the real window, offscreen, with and without the repaint that follows.

#include "benchrun.h"
#include "kv260form.h"
#include "kv260style.h"
#include "kvresources.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void showWindow(KV260Form &window, const QSize &size)
{
    window.resize(size);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
}

// Alternates between two sizes, so that every iteration is a real resize.
void resize(benchmark::State &state, QSize a, QSize b, bool repaint)
{
    KV260Form window;
    showWindow(window, a);
    bool toB = true;
    for (auto _ : state) {
        window.resize(toB ? b : a);
        if (repaint)
            window.repaint();
        toB = !toB;
    }
}

// The style's own step when the height stays: build the sheet text and find
// it unchanged.
void styleStepSameHeight(benchmark::State &state)
{
    KV260Form window;
    showWindow(window, {1200, 700});
    KV260Style style;
    style.takeBase(KV260Style::baseSheet());
    style.resized(&window); // records the design size, applies nothing new
    for (auto _ : state)
        style.resized(&window);
}

} // namespace

BENCHMARK_CAPTURE(resize, heightChange_700_1050_repainted, QSize(1200, 700), QSize(1800, 1050), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resize, sameHeight_700_repainted, QSize(1200, 700), QSize(1300, 700), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resize, sameHeight_700, QSize(1200, 700), QSize(1300, 700), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(styleStepSameHeight)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kvInitResources();
    QApplication app(argc, argv);
    KV260Style::installFontSubstitutions();
    return kvRunBenchmarks(argc, argv);
}
