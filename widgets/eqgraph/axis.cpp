/*
 * Implements the axis. It builds tick tables, converts values to pixel offsets and back by linear
 * interpolation inside each tick segment, and paints the line, grid and labels. Each tick after
 * the first holds a fraction of the axis and a segment length in pixels. setLinearTicks fills
 * both, but ticks adopted through setTicks need updateTickLengths once the length is known,
 * because every pixel mapping sums segmentLength. offsetToValue and valueAtFraction share one
 * interpolation, weighted by pixels or by fractions. toPixel and fromPixel add the origin, and a
 * vertical axis subtracts because screen y grows downward.
 */
#include "axis.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

// A tick table this large is a caller's mistake (a step of nearly zero); the
// axis then keeps a single tick rather than allocating without bound.
constexpr float kMaxSegments = 100000.0f;

// Value at `position` along the ticks, each segment weighted by weight(tick):
// its pixel length or its fraction of the axis. An axis without extent maps every
// position to its first tick instead of dividing by zero.
template <typename Weight>
float interpolate(const QVector<AxisTick> &ticks, double position, Weight weight)
{
    const int n = ticks.size();
    if (n < 2)
        return 0.0f;
    double total = 0.0;
    for (int i = 1; i < n; ++i)
        total += weight(ticks[i]);
    // The test is negated so that a NaN total also lands here.
    if (!(total > 0.0))
        return ticks[0].value;
    // Clamps position to the ends, and the negated test also sends a NaN position to 0.
    if (!(position > 0.0))
        position = 0.0;
    if (position > total)
        position = total;
    double start = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double end = start + weight(ticks[i + 1]);
        if (start <= position && position <= end) {
            // A zero-weight segment that ends exactly at position returns its left value instead
            // of dividing by zero.
            if (!(end > start))
                return ticks[i].value;
            const double v0 = ticks[i].value;
            const double v1 = ticks[i + 1].value;
            return float(v0 + (v1 - v0) * (position - start) / (end - start));
        }
        start = end;
    }
    return ticks[n - 1].value;
}

// A negative length (a widget narrower than its margins) draws nothing, like 0.
float usableLength(float length)
{
    return length > 0.0f ? length : 0.0f;
}

} // namespace

Axis::Axis() = default;

Axis::~Axis() = default;

void Axis::setLinearTicks(float from, float to, float step)
{
    const float span = (to - from) / step;
    // For example, from 20, to 100, step 20 gives span 4 and d = 4, so there are five ticks (20 to
    // 100), each with fraction 0.25. A span below 1, a NaN span, or one at or above kMaxSegments
    // gives d = 0, a single tick at from.
    const int d = (span >= 1.0f && span < kMaxSegments) ? int(span) : 0;
    QVector<AxisTick> made(d + 1);
    for (int i = 0; i <= d; ++i) {
        AxisTick &tick = made[i];
        tick.value = from + float(i) * step;
        if (i > 0) {
            // Uses the current length, so ticks made before the length is set have zero segments
            // until updateTickLengths runs. With length 400 and d = 4, each segment is 100 px.
            tick.segmentLength = usableLength(length) / float(d);
            tick.fraction = 1.0f / float(d);
        }
    }
    ticks = std::move(made);
    for (AxisTick &tick : ticks)
        tick.label = makeLabel(tick);
}

void Axis::setTicks(QVector<AxisTick> newTicks)
{
    ticks = std::move(newTicks);
}

void Axis::updateTickLengths()
{
    const float l = usableLength(length);
    for (int i = 1; i < ticks.size(); ++i)
        ticks[i].segmentLength = l * ticks[i].fraction;
}

void Axis::setColor(const QColor &color)
{
    axisColor = color;
}

float Axis::totalLength() const
{
    double total = 0.0;
    for (int i = 1; i < ticks.size(); ++i)
        total += ticks[i].segmentLength;
    return float(total);
}

float Axis::valueToOffset(float v) const
{
    const int n = ticks.size();
    if (n == 0)
        return -1.0f;
    if (std::isnan(v))
        return 0.0f;
    if (v < ticks[0].value)
        return -3.0f;
    if (v > ticks[n - 1].value)
        return totalLength() + 3.0f;
    double offset = 0.0;
    for (int i = 1; i < n; ++i) {
        // This finds the first tick at or above v, whose segment holds v. With ticks 20, 40, 80
        // and 100 px segments, v = 60 gives 100 + 0.5 * 100 = 150. A repeated tick value maps to
        // the segment start.
        if (ticks[i].value >= v) {
            const double v0 = ticks[i - 1].value;
            const double span = double(ticks[i].value) - v0;
            const double part = span > 0.0 ? (double(v) - v0) / span : 0.0;
            return float(offset + part * ticks[i].segmentLength);
        }
        offset += ticks[i].segmentLength;
    }
    return 0.0f; // a single tick
}

float Axis::offsetToValue(float offset) const
{
    return interpolate(ticks, offset, [](const AxisTick &t) { return double(t.segmentLength); });
}

float Axis::valueAtFraction(double f) const
{
    double total = 0.0;
    for (int i = 1; i < ticks.size(); ++i)
        total += ticks[i].fraction;
    // Scaling f by the sum of the fractions means the fractions need not add up to 1.
    return interpolate(ticks, f * total, [](const AxisTick &t) { return double(t.fraction); });
}

float Axis::toPixel(float v) const
{
    return horizontal ? float(origin.x()) + valueToOffset(v) : float(origin.y()) - valueToOffset(v);
}

float Axis::fromPixel(float p) const
{
    return horizontal ? offsetToValue(p - float(origin.x())) : offsetToValue(float(origin.y()) - p);
}

QPointF Axis::tickPosition(int index) const
{
    double along = 0.0;
    // An index past the last tick stops at the last tick.
    for (int i = 1; i <= index && i < ticks.size(); ++i)
        along += ticks[i].segmentLength;
    return horizontal ? QPointF(origin.x() + along, origin.y()) : QPointF(origin.x(), origin.y() - along);
}

QPointF Axis::tickPosition(const AxisTick &tick) const
{
    for (int i = 0; i < ticks.size(); ++i) {
        // Matching is by address, so only a reference into ticks finds its index; a copy falls
        // back to origin.
        if (&ticks[i] == &tick)
            return tickPosition(i);
    }
    return origin;
}

void Axis::drawGrid(float extent, QPainter *painter) const
{
    painter->save();
    painter->setPen(QPen(axisColor, 1.0, Qt::SolidLine));
    for (int i = 1; i < ticks.size(); ++i) {
        const QPointF at = tickPosition(i);
        const QPointF to = horizontal ? QPointF(at.x(), at.y() - extent) : QPointF(at.x() + extent, at.y());
        painter->drawLine(at, to);
    }
    painter->restore();
}

void Axis::drawAxis(QPainter *painter) const
{
    painter->save();
    painter->setPen(QPen(axisColor, 1.0, Qt::SolidLine));
    const QPointF end = horizontal ? QPointF(origin.x() + length, origin.y()) : QPointF(origin.x(), origin.y() - length);
    painter->drawLine(origin, end);
    painter->restore();

    painter->save();
    painter->setPen(labelColor);
    const QFontMetricsF metrics(painter->font());
    for (int i = 0; i < ticks.size(); ++i) {
        const QString &label = ticks[i].label;
        if (label.isEmpty())
            continue;
        const QPointF at = tickPosition(i);
        const qreal width = metrics.horizontalAdvance(label);
        if (horizontal) {
            // The label is centred under the tick, labelGap below the axis line.
            painter->drawText(QPointF(at.x() - width / 2.0, at.y() + labelGap + metrics.ascent()), label);
        } else {
            // The label is right-aligned labelGap left of the tick and centred vertically on it.
            painter->drawText(QPointF(at.x() - labelGap - width, at.y() + metrics.ascent() - metrics.height() / 2.0),
                              label);
        }
    }
    painter->restore();
}

QString Axis::makeLabel(const AxisTick &tick) const
{
    if (labelCallback)
        return labelCallback(tick);
    // labelFormat is a printf format that receives one double.
    return QString::asprintf(labelFormat.toUtf8().constData(), double(tick.value));
}
