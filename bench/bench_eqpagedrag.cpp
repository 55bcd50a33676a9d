// One drag step of an EQ band in the whole window, connected to the simulated
// amplifier, with every channel's curve shown: the step moves the point,
// writes the channel's holder, mirrors it into the channel's own series,
// recomputes both curves, and the attribute queues its request (coalesced
// with the one still waiting, as a drag goes faster than the line).

#include "devicetestsupport.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "kv260form.h"
#include "kv260style.h"
#include "kvresources.h"
#include "simhidbackend.h"
#include "communicationrule.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

void mouse(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), QPointF(w->mapTo(w->window(), at)), QPointF(w->mapToGlobal(at)), button,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void dragStep(benchmark::State &state, bool repaint)
{
    kvplatform::intervals().hidReadPause = 1;
    kvplatform::intervals().autoConnectPause = 600000;
    simamp::SimHidBackend backend;
    simamp::KV260Amplifier amp;
    backend.attach(&amp);
    auto window = std::make_unique<KV260Form>();
    window->show();
    QCoreApplication::processEvents();
    for (int c = 1; c <= 6; ++c)
        window->findChild<QAbstractButton *>(QStringLiteral("pp_ck_curveCH%1").arg(c))->setChecked(true);
    window->findChild<QAbstractButton *>(QStringLiteral("title_btn_connect"))->click();
    if (!waitFor([&] { return window->device()->linkState() == LinkState_Connected && amp.log(0, 4).size() >= 7; })) {
        state.SkipWithError("no connection to the simulated amplifier");
        return;
    }

    auto *panel = window->findChild<EQPanel *>(QStringLiteral("eqParams_eqpannel_pannel"));
    GraphicsEQPoint *band = panel->point(0, 9);
    const QPoint grip(band->width() / 2, band->height() / 2);
    mouse(band, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    auto *grabbed = dynamic_cast<GraphicsEQPoint *>(panel->grabbedPoint());
    if (!grabbed) {
        state.SkipWithError("the press grabbed no point");
        return;
    }
    const EQPointValue before = grabbed->eqPointValue();
    int step = 0;
    for (auto _ : state) {
        // Back and forth by a few pixels, so every step is a real change.
        const QPoint to = grip + QPoint((step % 2) ? 6 : 0, (step % 2) ? -6 : 0);
        mouse(band, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        if (repaint)
            panel->repaint();
        ++step;
    }
    mouse(band, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    state.counters["moved"] = grabbed->eqPointValue() == before ? 0 : 1;
    state.counters["queued"] = window->device()->communicationRule()->queuedRequests().size();
    window.reset(); // before the backend it holds a handle of
}

} // namespace

BENCHMARK_CAPTURE(dragStep, requestQueued, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dragStep, requestQueuedAndGraphRepainted, true)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kvInitResources();
    QApplication app(argc, argv);
    KV260Style::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
