/*
 * Stores point coordinates and keeps moveable points inside their limits. A moveable setter clamps
 * the new coordinate into limits, then passes both proposed coordinates to constrain unless
 * skipConstrain is set. It then hands the result to the base setter, which stores it only if it
 * differs and then calls notifyChanged. The base notifyChanged, contains, pixelPos and notifyMoved
 * do nothing, so overrides supply that behaviour.
 */
#include "coordinatepoint.h"

CoordinatePoint::~CoordinatePoint() = default;

void CoordinatePoint::notifyChanged(bool emitSignals)
{
    Q_UNUSED(emitSignals);
}

void CoordinatePoint::setX(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    Q_UNUSED(skipConstrain);
    store(m_x, value, notify, emitSignals);
}

void CoordinatePoint::setY(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    Q_UNUSED(skipConstrain);
    store(m_y, value, notify, emitSignals);
}

void CoordinatePoint::store(float &coordinate, float value, bool notify, bool emitSignals)
{
    // NaN never equals itself, so a NaN value is always stored and notified.
    if (value == coordinate)
        return;
    coordinate = value;
    if (notify)
        notifyChanged(emitSignals);
}

void CoordinatePointMoveable::notifyChanged(bool emitSignals)
{
    CoordinatePoint::notifyChanged(emitSignals);
}

float CoordinatePointMoveable::clampX(float value) const
{
    const double left = limits.left();
    const double right = left + limits.width();
    if (value < left)
        value = float(left);
    if (value > right)
        value = float(right);
    return value;
}

float CoordinatePointMoveable::clampY(float value) const
{
    const double top = limits.top();
    const double bottom = top + limits.height();
    // The y range is inverted. For example, top 12 and height -24 keep y between -12 and 12.
    if (value > top)
        value = float(top);
    if (value < bottom)
        value = float(bottom);
    return value;
}

void CoordinatePointMoveable::setX(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    float x = clampX(value);
    float y = m_y;
    if (!skipConstrain)
        constrain(&x, &y);
    CoordinatePoint::setX(x, notify, emitSignals, skipConstrain);
}

void CoordinatePointMoveable::setY(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    float x = m_x;
    float y = clampY(value);
    if (!skipConstrain)
        constrain(&x, &y);
    CoordinatePoint::setY(y, notify, emitSignals, skipConstrain);
}

bool CoordinatePointMoveable::contains(double x, double y) const
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    return false;
}

QPointF CoordinatePointMoveable::pixelPos() const
{
    return QPointF();
}

void CoordinatePointMoveable::notifyMoved()
{
}

void CoordinatePointMoveable::constrain(float *x, float *y)
{
    // Without a hook, the clamped values pass through unchanged.
    if (constrainHook)
        constrainHook(x, y, m_x, m_y);
}
