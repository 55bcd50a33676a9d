#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>

class QPainter;

// One tick of an axis.
struct AxisTick
{
    float value = 0.0f;         // axis value at the tick; ticks increase along the axis
    float segmentLength = 0.0f; // pixels from the previous tick (0 for the first tick)
    QString label;              // drawn at the tick, may be empty
    float fraction = 0.0f;      // this segment's share of the axis length (unused for the first tick)
};

// Makes a tick's label in place of the axis's printf-style format.
using AxisLabelCallback = QString (*)(const AxisTick &tick);

// Maps values to pixels piecewise-linearly through its ticks, and draws its
// line, grid and labels. A plain object owned by the view that draws it.
class Axis
{
public:
    Axis();
    virtual ~Axis();

    // Replaces the ticks by from, from + step, ... (d + 1 ticks, d = (to - from) / step
    // truncated), evenly spread over the length, and makes their labels.
    void setLinearTicks(float from, float to, float step);
    // Adopts ticks built by the caller (values, labels, fractions). Segment lengths
    // are left as given: call updateTickLengths() afterwards.
    void setTicks(QVector<AxisTick> newTicks);
    // Segment lengths from the fractions and the current length; call after every
    // change of the length.
    void updateTickLengths();
    void setColor(const QColor &color);

    int tickCount() const { return ticks.size(); }
    // Pixel length from the first to the last tick.
    float totalLength() const;

    // Pixel offset of a value from the first tick: -1 without ticks, 3 px outside
    // the ends for values beyond them, 0 for NaN.
    float valueToOffset(float v) const;
    // Value at an offset, clamped to the ticks' range.
    float offsetToValue(float offset) const;
    // Value at a fraction (0..1) of the axis, from the ticks' fractions: the same
    // as offsetToValue(f * totalLength()), but also defined while the axis has no
    // pixel length yet.
    float valueAtFraction(double f) const;

    float toPixel(float v) const;
    float fromPixel(float p) const;
    QPointF tickPosition(int index) const;
    QPointF tickPosition(const AxisTick &tick) const;

    // Grid lines at every tick but the first, extent pixels across the plot.
    void drawGrid(float extent, QPainter *painter) const;
    // The axis line and every tick's label.
    void drawAxis(QPainter *painter) const;

    float length = 0.0f;
    float labelGap = 7.0f;
    QColor axisColor{0x6D, 0x75, 0x7A};
    QColor labelColor{0xB3, 0xB3, 0xB3};
    QVector<AxisTick> ticks;
    QPointF origin;
    bool horizontal = false; // x axis: offsets grow to the right; y axis: upward
    QString labelFormat = QStringLiteral("%.0f");
    AxisLabelCallback labelCallback = nullptr;

private:
    QString makeLabel(const AxisTick &tick) const;
};
