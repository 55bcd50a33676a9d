#pragma once

#include "axis.h"
#include "eqgraphlayout.h" // eqFrequencyTicks

#include <QVector>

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
