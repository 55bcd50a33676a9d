#pragma once

#include "sceneimage.h"

// Scenes for tests, shared by the codec's and the device model's tests.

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
