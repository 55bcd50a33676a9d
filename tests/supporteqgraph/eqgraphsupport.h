#pragma once

#include "axis.h"

#include <QVector>

// The EQ graph's frequency axis: 30 ticks from 0 Hz to 21 kHz, every decade cut
// into the same segments, given in 901ths of the axis's length.
inline QVector<AxisTick> eqFrequencyTicks()
{
    const float values[] = {0,    20,   30,   40,   50,   60,   70,   80,    90,    100,
                            200,  300,  400,  500,  600,  700,  800,  900,   1000,  2000,
                            3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 21000};
    const int decade[] = {79, 47, 33, 26, 20, 20, 15, 14, 15};
    QVector<AxisTick> ticks;
    for (int i = 0; i < 30; ++i) {
        AxisTick t;
        t.value = values[i];
        if (i >= 1 && i <= 27)
            t.fraction = decade[(i - 1) % 9] / 901.0f;
        else if (i == 28)
            t.fraction = 79 / 901.0f;
        else if (i == 29)
            t.fraction = 15 / 901.0f;
        ticks.append(t);
    }
    return ticks;
}

// That axis, horizontal, length pixels long.
inline Axis eqFrequencyAxis(float length)
{
    Axis a;
    a.horizontal = true;
    a.length = length;
    a.setTicks(eqFrequencyTicks());
    a.updateTickLengths();
    return a;
}

// The gain axis: -12 to +12 dB every 3 dB, vertical, length pixels long.
inline Axis eqGainAxis(float length)
{
    Axis a;
    a.length = length;
    a.setLinearTicks(-12, 12, 3);
    return a;
}
