#pragma once

#include "axis.h"
#include "eqpanel.h"

#include <QRectF>
#include <QVector>

// The EQ graph as the window draws it: the frequency axis's ticks and the
// records from which each channel's points are made.

// 30 ticks from 0 Hz to 21 kHz, every decade cut into the same segments
// (given in 901ths of the axis's length), labelled at 20, 50 and 100 of each.
QVector<AxisTick> eqFrequencyTicks();

// Where a band may be dragged: 19.7 Hz to 20600 Hz, +12 dB down to -24 dB.
QRectF eqBandLimits();
// A peak band at this frequency, Q 1, showing its number.
GraphicsEQPointInit eqBandRecord(float frequency, int number);
// The 33 points of a channel: bands 1 to 31, the low-pass point, the high-pass point.
QVector<GraphicsEQPointInit> eqChannelPointRecords();
