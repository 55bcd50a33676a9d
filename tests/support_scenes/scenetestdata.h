#pragma once

#include "sceneimage.h"

#include <QByteArray>
#include <QPair>
#include <QVector>

#include <limits>

// Scenes for tests, shared by the codec's, the device model's and the
// window's tests.

// A scene in which every field of every channel holds something other than
// the factory value, all inside the ranges that decoding keeps.
inline SceneImage busyScene()
{
    SceneImage image = kvFactorySceneImage();
    for (int k = 0; k < 6; ++k) {
        ChannelRecord &r = image.channels[k];
        r.inputRouting = quint8(0x0F - k);
        r.mute = k % 2;
        r.phase = (k + 1) % 2;
        r.gain = -12.5f + k;
        r.delay = 3.25f * k;
        r.highPass = EQPointValueSlope{80.5f + k, quint8(k), quint8(k % 3)};
        r.lowPass = EQPointValueSlope{12000.0f - k, quint8(7 - k), quint8((k + 1) % 3)};
        r.eqPass = 1;
        for (int b = 0; b < 31; ++b)
            r.eqBands[b] = EQPointValue{quint8(b), quint8(b % 3), 30.0f + 600.0f * b, -6.5f + b * 0.4f, 0.4f + b * 0.6f};
        for (int d = 0; d < 3; ++d) {
            r.deqBands[d].mode = quint8(d);
            r.deqBands[d].level = -30.0f + d;
            r.deqBands[d].point = EQPointValue{7, quint8(d), 220.0f + 200 * d, 3.0f, 2.5f};
        }
    }
    return image;
}

// The bytes of a value as a record holds it.
template <typename T>
QByteArray sceneFieldBytes(T value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof value));
}

// One value of a scene file that the control editing it cannot show (out of
// its range, or no number at all), and what the scene holds instead: the
// nearer end of the range, or the factory scene's value for a number that is
// not finite. Written down by hand, apart from the codec.
struct OutOfRangeField
{
    const char *name;
    int channel; // 1 to 6
    int offset;  // in the channel's 515-byte record
    QByteArray bad;
    QByteArray kept;
};

// Every kind of value a scene's channel record carries that a control
// limits: routing, the switches, gain, delay, both crossovers (frequency,
// slope, curve), a band (type, frequency, gain, Q), a dynamic-EQ band (mode,
// and numbers that are not finite).
inline QVector<OutOfRangeField> outOfRangeFields()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto f = [](float v) { return sceneFieldBytes(v); };
    const auto b = [](int v) { return QByteArray(1, char(v)); };
    constexpr int kBand4 = 24 + 14 * 3; // 40 Hz in the factory scene
    constexpr int kDeq1 = 458;
    return {
        {"routing of inputs the grid lacks", 2, 0, b(0xF3), b(0x03)},
        {"mute 2", 2, 1, b(2), b(1)},
        {"phase 255", 3, 2, b(255), b(1)},
        {"gain +100 dB", 1, 3, f(100.0f), f(0.0f)},
        {"gain -1000 dB", 3, 3, f(-1000.0f), f(-60.0f)},
        {"gain NaN", 2, 3, f(nan), f(0.0f)},
        {"delay 500 ms", 1, 7, f(500.0f), f(20.0f)},
        {"delay -5 ms", 2, 7, f(-5.0f), f(0.0f)},
        {"delay +inf", 3, 7, f(inf), f(0.0f)},
        {"high-pass 5 Hz", 1, 11, f(5.0f), f(19.6f)},
        {"high-pass NaN", 1, 11, f(nan), f(19.6f)},
        {"high-pass slope 9", 1, 15, b(9), b(7)},
        {"high-pass curve 5", 1, 16, b(5), b(2)},
        {"low-pass 30 kHz", 1, 17, f(30000.0f), f(20600.0f)},
        {"low-pass -inf", 1, 17, f(-inf), f(20600.0f)},
        {"low-pass slope 200", 1, 21, b(200), b(7)},
        {"low-pass curve 3", 1, 22, b(3), b(2)},
        {"EQ pass 3", 1, 23, b(3), b(1)},
        {"band type 3", 1, kBand4 + 1, b(3), b(2)},
        {"band frequency 50 kHz", 1, kBand4 + 2, f(50000.0f), f(21000.0f)},
        {"band frequency 5 Hz", 1, kBand4 + 2, f(5.0f), f(19.7f)},
        {"band frequency NaN", 1, kBand4 + 2, f(nan), f(40.0f)},
        {"band gain +60 dB", 1, kBand4 + 6, f(60.0f), f(12.0f)},
        {"band gain -13 dB", 1, kBand4 + 6, f(-13.0f), f(-12.0f)},
        {"band gain +inf", 1, kBand4 + 6, f(inf), f(0.0f)},
        {"band Q 0", 1, kBand4 + 10, f(0.0f), f(0.4f)},
        {"band Q 25", 1, kBand4 + 10, f(25.0f), f(20.0f)},
        {"band Q NaN", 1, kBand4 + 10, f(nan), f(1.0f)},
        {"dynamic-EQ mode 5", 1, kDeq1, b(5), b(2)},
        {"dynamic-EQ level NaN", 1, kDeq1 + 1, f(nan), f(0.0f)},
        {"dynamic-EQ point type 9", 1, kDeq1 + 5 + 1, b(9), b(2)},
        {"dynamic-EQ point Q NaN", 1, kDeq1 + 5 + 10, f(nan), f(0.0f)},
    };
}

// The scene's bytes with the bytes at an offset of a channel's record replaced.
inline QByteArray sceneWith(const QByteArray &scene, int channel, int offset, const QByteArray &bytes)
{
    QByteArray out = scene;
    out.replace(5 + 515 * (channel - 1) + offset, bytes.size(), bytes);
    return out;
}

// Scenes whose every value is in range, down to the ends of the ranges: they
// load, save and go to the amplifier byte for byte.
inline QVector<QPair<const char *, QByteArray>> inRangeScenes()
{
    const QByteArray factory = kvRecordBytes(kvFactorySceneImage());
    QByteArray ends = kvRecordBytes(busyScene());
    const auto f = [](float v) { return sceneFieldBytes(v); };
    ends = sceneWith(ends, 1, 3, f(-60.0f));
    ends = sceneWith(ends, 2, 3, f(0.0f));
    ends = sceneWith(ends, 1, 7, f(20.0f));
    ends = sceneWith(ends, 1, 11, f(19.6f) + QByteArray::fromHex("0702"));
    ends = sceneWith(ends, 1, 17, f(20600.0f) + QByteArray::fromHex("0002"));
    ends = sceneWith(ends, 2, 11, f(20600.0f));
    ends = sceneWith(ends, 2, 17, f(20600.0f));
    ends = sceneWith(ends, 3, 11, f(19.6f));
    ends = sceneWith(ends, 3, 17, f(19.7f));
    ends = sceneWith(ends, 1, 24, QByteArray::fromHex("0902") + f(19.7f) + f(-12.0f) + f(0.4f));
    ends = sceneWith(ends, 1, 24 + 14, QByteArray::fromHex("0001") + f(21000.0f) + f(12.0f) + f(20.0f));
    ends = sceneWith(ends, 1, 458, QByteArray::fromHex("02") + f(-100.0f));
    return {{"factory", factory}, {"every field set", kvRecordBytes(busyScene())}, {"ends of the ranges", ends}};
}
