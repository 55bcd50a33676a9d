// Start-up of the real program to the first paint of its window, and its
// resident memory then, beside a bare frameless Qt window of the same size
// started the same way on the same display. Run it as it is: without a
// display it starts itself again on a virtual one (xvfb-run).
//   build/bench/bench_startup --benchmark_repetitions=5

#include "displayprobe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

const QRect kScreen(0, 0, 1280, 1024);

// Waits until the screen is black again (the last window is gone).
void waitForEmptyScreen()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && displayprobe::isPainted(displayprobe::grabScreen(), kScreen))
        QThread::msleep(5);
}

void startToFirstPaint(benchmark::State &state, const char *program)
{
    qint64 rssKb = 0;
    for (auto _ : state) {
        waitForEmptyScreen();
        QTemporaryDir tmp;
        displayprobe::clearStaleInstance(tmp.path());
        QProcess process;
        process.setProcessEnvironment(displayprobe::programEnvironment(tmp.path()));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(QString::fromLocal8Bit(program), QStringList());
        bool painted = false;
        while (!painted && clock.elapsed() < 30000 && process.state() != QProcess::NotRunning)
            painted = displayprobe::isPainted(displayprobe::grabScreen(), kScreen);
        const double seconds = clock.nsecsElapsed() / 1e9;
        rssKb = displayprobe::residentKb(process.processId());
        process.kill();
        process.waitForFinished(5000);
        displayprobe::clearStaleInstance(tmp.path());
        if (!painted) {
            state.SkipWithError("no window appeared");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["rss_MB"] = benchmark::Counter(rssKb / 1024.0);
}

} // namespace

BENCHMARK_CAPTURE(startToFirstPaint, bare_window, KV_BARE_WINDOW_PATH)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(startToFirstPaint, kv260_tuning, KV_PROGRAM_PATH)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        const QString xvfbRun = displayprobe::xvfbRun();
        if (xvfbRun.isEmpty()) {
            fprintf(stderr, "bench_startup needs an X display or xvfb-run (package xvfb)\n");
            return 1;
        }
        QStringList args = displayprobe::xvfbArguments();
        args << QString::fromLocal8Bit(argv[0]);
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        std::vector<QByteArray> storage;
        storage.push_back(xvfbRun.toLocal8Bit());
        for (const QString &a : args)
            storage.push_back(a.toLocal8Bit());
        std::vector<char *> argvOut;
        for (QByteArray &s : storage)
            argvOut.push_back(s.data());
        argvOut.push_back(nullptr);
        execv(argvOut[0], argvOut.data());
        perror("xvfb-run");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv); // for the screen grabs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
