// The device model's own work when values arrive, without the line: a scene
// file decoded into the attributes (the offline load), and the amplifier's
// records applied as their replies come in (a channel record: ~40 values; the
// system record: ten values, among them the free-link masks, which re-apply
// the link blocks of all eight channels). Every value goes to its attribute
// by id, so these are where the lookup by id shows.
//
// Two inputs alternate, so every value really changes and its whole path runs
// (the attribute's signals, the scene-modified hook); "same" reloads one input,
// which leaves only the decoding and the lookups.

#include "attributecatalogue.h"
#include "benchrun.h"
#include "devicetestsupport.h"
#include "kv260amplifier.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using simamp::KV260Amplifier;

void putFloat(QByteArray &bytes, int at, float value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// The factory scene, and one with every channel's gain, delay and band gains moved.
QByteArray scene(int variant)
{
    QByteArray bytes = KV260Amplifier::factoryScene();
    if (variant == 0)
        return bytes;
    for (int k = 0; k < KV260Amplifier::ChannelCount; ++k) {
        const int record = 5 + k * KV260Amplifier::ChannelRecordSize;
        putFloat(bytes, record + 3, -6.0f);
        putFloat(bytes, record + 7, 1.5f);
        for (int b = 0; b < 31; ++b)
            putFloat(bytes, record + 24 + 14 * b + 6, b % 2 ? 3.0f : -3.0f);
    }
    return bytes;
}

// Range 0: 1 two scenes alternate, 0 the same scene each time.
void sceneLoad(benchmark::State &state)
{
    const bool alternate = state.range(0) != 0;
    const QByteArray scenes[2] = {scene(0), scene(1)};
    TestableKV260 device; // link down: the scene is decoded into the attributes
    int variant = 0;
    for (auto _ : state) {
        if (!device.loadSceneData(scenes[variant])) {
            state.SkipWithError("the scene was refused");
            return;
        }
        if (alternate)
            variant ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// The reply to the read of channel 1's record. Range 0 as above.
void channelRecordApply(benchmark::State &state)
{
    const bool alternate = state.range(0) != 0;
    const QByteArray records[2] = {KV260Amplifier::deviceRecordOf(KV260Amplifier::factoryChannelRecord(1)),
                                   KV260Amplifier::deviceRecordOf(scene(1).mid(5, KV260Amplifier::ChannelRecordSize))};
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    int variant = 0;
    int last = 0;
    for (auto _ : state) {
        device.reply(0, 4, 1, RequestMode_Read, 0, records[variant]);
        last = variant;
        if (alternate)
            variant ^= 1;
    }
    if (device.attributeValue(channelId(1, AttributeID_KV260_ChannelGain)).toFloat() != (last ? -6.0f : 0.0f))
        state.SkipWithError("the record was not applied");
    state.SetItemsProcessed(state.iterations());
}

// The reply to the read of the system record; the two records differ in the
// free-link masks (unlinked, and CH1 leading CH2 to CH4). Range 0 as above.
void systemRecordApply(benchmark::State &state)
{
    const bool alternate = state.range(0) != 0;
    KV260Amplifier amp;
    QByteArray records[2] = {amp.systemRecord(), amp.systemRecord()};
    records[1].replace(68, 8, QByteArray::fromHex("0f02040810204080"));
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    int variant = 0;
    for (auto _ : state) {
        device.reply(0, 4, 0, RequestMode_Read, 0, records[variant]);
        if (alternate)
            variant ^= 1;
    }
    state.SetItemsProcessed(state.iterations());
}

// Every id once, through the lookup the window and the link blocking use.
void findEveryAttribute(benchmark::State &state)
{
    TestableKV260 device;
    for (auto _ : state)
        for (int id = 0; id < kKV260AttributeCount; ++id)
            benchmark::DoNotOptimize(device.findAttribute(quint16(id)));
    state.SetItemsProcessed(state.iterations() * kKV260AttributeCount);
}

} // namespace

BENCHMARK(sceneLoad)->ArgName("alternate")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(channelRecordApply)->ArgName("alternate")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(systemRecordApply)->ArgName("alternate")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(findEveryAttribute)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return kvRunBenchmarks(argc, argv);
}
