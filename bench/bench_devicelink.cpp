// The link to the amplifier at the program's real pace (30 ms read pause per
// exchange, 1000 ms status poll, 3000 ms keep-alive), against the simulated
// KV260 on the in-process HID backend: the time from pressing connect to the
// last channel record applied, and the time to push a scene file.
//
// The protocol's own floor is the number of exchanges times the read pause:
// connect, keep-alive, identify and seven record reads (10 exchanges, 300 ms);
// a scene push is a header and 17 pieces (18 exchanges, 540 ms), and the six
// channel records read back afterwards add 6 more (24, 720 ms).

#include "attributecatalogue.h"
#include "benchrun.h"
#include "communicationrule.h"
#include "devicetestsupport.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "simhidbackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kReadPauseMs = 30;

// The last attribute a channel-6 record sets.
MZDeviceAttribute *lastOfChannel6(MZVirtualDeviceKV260 &device)
{
    return device.findAttribute(kvChannelAttributeId(6, AttributeID_KV260_ChannelEQBand + 30));
}

void connectToLastChannelRecord(benchmark::State &state)
{
    kvplatform::resetIntervals();
    simamp::SimHidBackend backend;
    simamp::KV260Amplifier amp;
    backend.attach(&amp);

    for (auto _ : state) {
        // A fresh model each time, so every record changes its attributes.
        auto device = std::make_unique<MZVirtualDeviceKV260>();
        device->setHidInterface(simamp::SimHidBackend::amplifierInterface());
        bool applied = false;
        QObject::connect(lastOfChannel6(*device), qOverload<MZDeviceAttribute *>(&MZDeviceAttribute::mValueChanged),
                         [&applied] { applied = true; });

        QElapsedTimer clock;
        clock.start();
        device->mSlotConnect();
        if (!waitFor([&applied] { return applied; })) {
            state.SkipWithError("the channel records never arrived");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        device.reset(); // closes the line; the amplifier keeps its state
    }
    state.counters["floor_ms"] = 10 * kReadPauseMs;
}

// Two scenes that differ in CH6's last band, so each re-read changes it.
QString writeScene(const QTemporaryDir &dir, int variant)
{
    QByteArray scene = simamp::KV260Amplifier::factoryScene();
    const float gain = variant ? 3.0f : -3.0f;
    std::memcpy(scene.data() + 5 + 5 * 515 + 24 + 14 * 30 + 6, &gain, 4);
    const QString path = dir.filePath(QStringLiteral("scene%1.sce").arg(variant));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(scene);
    return path;
}

// From the file load to the last piece's acknowledgement (range 0), or to
// the last channel record read back and applied (range 1).
void pushScene(benchmark::State &state)
{
    const bool untilReread = state.range(0) != 0;
    kvplatform::resetIntervals();
    QTemporaryDir dir;
    const QString scenes[2] = {writeScene(dir, 0), writeScene(dir, 1)};
    simamp::SimHidBackend backend;
    simamp::KV260Amplifier amp;
    backend.attach(&amp);
    MZVirtualDeviceKV260 device;
    device.setHidInterface(simamp::SimHidBackend::amplifierInterface());
    const auto idle = [&device] {
        const CommunicationRule *rule = device.communicationRule();
        return !rule->requestInFlight() && rule->queuedRequests().isEmpty();
    };
    device.mSlotConnect();
    if (!waitFor([&] { return device.linkState() == LinkState_Connected && amp.log(0, 4).size() >= 7 && idle(); })) {
        state.SkipWithError("no connection");
        return;
    }
    bool applied = false;
    QObject::connect(lastOfChannel6(device), qOverload<MZDeviceAttribute *>(&MZDeviceAttribute::mValueChanged),
                     [&applied] { applied = true; });

    int variant = 0;
    for (auto _ : state) {
        applied = false;
        const int readsBefore = amp.log(0, 4).size();
        QElapsedTimer clock;
        clock.start();
        if (!device.loadSceneFile(scenes[variant])) {
            state.SkipWithError("the scene was refused");
            return;
        }
        // The first record read goes out the moment the last piece is answered.
        const bool done = untilReread ? waitFor([&applied] { return applied; })
                                      : waitFor([&] { return amp.log(0, 4).size() > readsBefore; });
        if (!done) {
            state.SkipWithError("the push did not finish");
            return;
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        waitFor(idle); // the rest of the re-read, untimed
        variant ^= 1;
    }
    state.counters["floor_ms"] = (untilReread ? 24 : 18) * kReadPauseMs;
}

} // namespace

BENCHMARK(connectToLastChannelRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(pushScene)->ArgName("with_reread")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return kvRunBenchmarks(argc, argv);
}
