#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>

class QWidget;

// A point in axis units. The coordinates are read through xValue() and yValue()
// (not x() and y(), which a widget that is also a point already has).
class CoordinatePoint
{
public:
    explicit CoordinatePoint(float x = 0.0f, float y = 0.0f) : m_x(x), m_y(y) {}
    virtual ~CoordinatePoint();

    float xValue() const { return m_x; }
    float yValue() const { return m_y; }

    // Called after setX or setY changed a coordinate.
    virtual void notifyChanged(bool emitSignals);
    // Stores a value that differs from the current one (NaN always differs) and,
    // when notify is set, calls notifyChanged(emitSignals).
    virtual void setX(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false);
    virtual void setY(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false);

protected:
    // Stores a changed value and notifies as setX and setY do.
    void store(float &coordinate, float value, bool notify, bool emitSignals);

    // A curve writes its 512 y values after every change of a band: directly.
    friend class CoordinateSerialCurve;

    float m_x;
    float m_y;
};

// Adjusts a proposed position; given the proposed x and y and the current x and y.
using CoordinateConstrainHook = void (*)(float *x, float *y, float currentX, float currentY);

// A point kept inside a rectangle in value units. The rectangle's height is given
// negative: top is the largest y allowed, top + height the smallest.
class CoordinatePointMoveable : public CoordinatePoint
{
public:
    using CoordinatePoint::CoordinatePoint;

    void notifyChanged(bool emitSignals) override;
    void setX(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false) override;
    void setY(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false) override;
    virtual bool contains(double x, double y) const;
    virtual QPointF pixelPos() const;
    virtual void notifyMoved();
    virtual void constrain(float *x, float *y);

    // Public: owners narrow it at any time (the crossover points follow each other).
    QRectF limits{0.0, 0.0, 0.0, 0.0};
    CoordinateConstrainHook constrainHook = nullptr;

protected:
    float clampX(float value) const;
    float clampY(float value) const;
};

// A point widget (a QObject that also is a moveable point) lists this in its
// Q_INTERFACES, so that qobject_cast finds its moveable part.
Q_DECLARE_INTERFACE(CoordinatePointMoveable, "CoordinatePointMoveable")

// Kind of an EQ-graph point.
enum EQPointKind : int {
    EQPointKind_Band = 0,
    EQPointKind_HighPass = 1,
    EQPointKind_LowPass = 2,
};

// A moveable point shown as a child widget of the view, placed by its series.
class CoordinatePointWidget : public CoordinatePointMoveable
{
public:
    using CoordinatePointMoveable::CoordinatePointMoveable;

    virtual QWidget *widget() = 0;
    // EQPointKind: the crossover points sit below their point on screen.
    virtual int pointKind() const = 0;
    // The series has just placed the widget with its top-left corner here.
    virtual void notifyPlaced(const QPoint &topLeft) = 0;
};
