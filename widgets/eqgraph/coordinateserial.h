#pragma once

#include "coordinatepoint.h"

#include <QColor>
#include <QString>
#include <QVector>

#include <vector>

class Axis;
class QPainter;

// A series drawn on a pair of axes (not owned).
class CoordinateSerial
{
public:
    CoordinateSerial(Axis *xAxis, Axis *yAxis, const QString &name);
    virtual ~CoordinateSerial();

    virtual void paint(QPainter *painter);
    virtual QPointF toPixel(const CoordinatePoint &point) const;
    // The point at pixel position (x, y), or null.
    virtual CoordinatePointMoveable *pointAt(double x, double y);

    Axis *xAxis;
    Axis *yAxis;
    QString name;
    bool visible = true; // public: the owner switches it directly
};

// A line through plain points. Its x values are fixed when the points are made;
// only the y values change afterwards.
class CoordinateSerialCurve : public CoordinateSerial
{
public:
    using CoordinateSerial::CoordinateSerial;
    ~CoordinateSerialCurve() override;

    // Replaces the points by count points with y = 0, their x spread evenly over
    // the x axis from its first tick to its last.
    void createPoints(int count);
    // Replaces the points by points at these x values, y = 0.
    void setXValues(const QVector<float> &xs);
    // Sets the y values of the first count points, in order.
    void setYValues(const float *ys, int count);

    const std::vector<CoordinatePoint> &points() const { return m_points; }
    int pointCount() const { return int(m_points.size()); }

    // Curve index for x: of the first neighbouring pair enclosing x, the nearer
    // point (a tie goes to the upper one). A value beyond the last point gives the
    // last index; below the first point, NaN, or fewer than two points give 0.
    int indexOfX(float x) const;

    void paint(QPainter *painter) override;

    QColor penColor;
    float penWidth = 2.0f;

private:
    void setPoints(std::vector<CoordinatePoint> points);

    std::vector<CoordinatePoint> m_points;
    bool m_ascending = true; // x never decreases along the points: indexOfX may bisect
};

// A series of point widgets (children of the view, not owned by the series).
class CoordinateSerialGraphicsPoint : public CoordinateSerial
{
public:
    using CoordinateSerial::CoordinateSerial;

    void addPoint(CoordinatePointWidget *point);
    const QVector<CoordinatePointWidget *> &points() const { return m_points; }

    // Places (or, while hidden, hides) the widgets; draws nothing itself.
    void paint(QPainter *painter) override;
    // The widget added last wins where widgets overlap.
    CoordinatePointMoveable *pointAt(double x, double y) override;

    // Crossover widgets sit this far below their point.
    static constexpr int kCrossoverDrop = 35;

private:
    QVector<CoordinatePointWidget *> m_points;
};
