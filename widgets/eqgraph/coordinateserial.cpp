#include "coordinateserial.h"

#include "axis.h"

#include <QPainter>
#include <QPen>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <cmath>

CoordinateSerial::CoordinateSerial(Axis *xAxis, Axis *yAxis, const QString &name)
    : xAxis(xAxis), yAxis(yAxis), name(name)
{
}

CoordinateSerial::~CoordinateSerial() = default;

void CoordinateSerial::paint(QPainter *painter)
{
    Q_UNUSED(painter);
}

QPointF CoordinateSerial::toPixel(const CoordinatePoint &point) const
{
    return QPointF(xAxis->toPixel(point.xValue()), yAxis->toPixel(point.yValue()));
}

CoordinatePointMoveable *CoordinateSerial::pointAt(double x, double y)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    return nullptr;
}

CoordinateSerialCurve::~CoordinateSerialCurve() = default;

void CoordinateSerialCurve::createPoints(int count)
{
    std::vector<CoordinatePoint> made;
    made.reserve(std::max(count, 0));
    const float length = xAxis->totalLength();
    for (int j = 0; j < count; ++j) {
        const double f = count > 1 ? double(j) / double(count - 1) : 0.0;
        // Without a pixel length yet the fractions still spread the grid; a grid
        // made from a zero length would be one frequency (or NaN) for good.
        const float x = length > 0.0f ? xAxis->offsetToValue(float(f * length)) : xAxis->valueAtFraction(f);
        made.emplace_back(x, 0.0f);
    }
    setPoints(std::move(made));
}

void CoordinateSerialCurve::setXValues(const QVector<float> &xs)
{
    std::vector<CoordinatePoint> made;
    made.reserve(size_t(xs.size()));
    for (float x : xs)
        made.emplace_back(x, 0.0f);
    setPoints(std::move(made));
}

void CoordinateSerialCurve::setPoints(std::vector<CoordinatePoint> points)
{
    m_points = std::move(points);
    m_ascending = true;
    for (size_t i = 1; i < m_points.size(); ++i) {
        // NaN fails this too, which keeps the exact walk for such a grid.
        if (!(m_points[i - 1].xValue() <= m_points[i].xValue())) {
            m_ascending = false;
            break;
        }
    }
}

void CoordinateSerialCurve::setYValues(const float *ys, int count)
{
    const int n = std::min(count, pointCount());
    for (int i = 0; i < n; ++i)
        m_points[size_t(i)].m_y = ys[i];
}

int CoordinateSerialCurve::indexOfX(float x) const
{
    const int n = pointCount();
    if (n < 2)
        return 0;
    int i = -1; // first i with x_i <= x <= x_(i+1)
    if (m_ascending) {
        const auto first = std::lower_bound(m_points.begin(), m_points.end(), x,
                                            [](const CoordinatePoint &p, float v) { return p.xValue() < v; });
        const int k = int(first - m_points.begin()); // first point with x_k >= x
        if (k == 0)
            i = (m_points[0].xValue() == x) ? 0 : -1;
        else if (k < n)
            i = k - 1;
    } else {
        for (int j = 0; j + 1 < n; ++j) {
            if (m_points[size_t(j)].xValue() <= x && x <= m_points[size_t(j) + 1].xValue()) {
                i = j;
                break;
            }
        }
    }
    if (i < 0) {
        // A band beyond the grid stands at its upper end, not at its lower one.
        return x > m_points[size_t(n) - 1].xValue() ? n - 1 : 0;
    }
    const float lower = m_points[size_t(i)].xValue();
    const float upper = m_points[size_t(i) + 1].xValue();
    return (upper - x <= x - lower) ? i + 1 : i;
}

void CoordinateSerialCurve::paint(QPainter *painter)
{
    if (!visible || m_points.empty())
        return;
    // Drawn as separate segments, not as one stroked path: the raster engine
    // fills wide solid segments directly, while stroking a path computes 510
    // joins and costs several times as much on every drag step. The pen's square
    // caps close the joints; on screen the two are alike.
    QVarLengthArray<QLineF, 1024> lines;
    QPointF last = toPixel(m_points.front());
    for (size_t i = 1; i < m_points.size(); ++i) {
        const QPointF next = toPixel(m_points[i]);
        lines.append(QLineF(last, next));
        last = next;
    }
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(penColor, penWidth));
    painter->drawLines(lines.constData(), lines.size());
    painter->restore();
}

void CoordinateSerialGraphicsPoint::addPoint(CoordinatePointWidget *point)
{
    m_points.append(point);
}

void CoordinateSerialGraphicsPoint::paint(QPainter *painter)
{
    Q_UNUSED(painter);
    if (!visible) {
        for (CoordinatePointWidget *point : qAsConst(m_points))
            point->widget()->hide();
        return;
    }
    for (CoordinatePointWidget *point : qAsConst(m_points)) {
        QWidget *w = point->widget();
        w->show();
        const QPointF at = toPixel(*point);
        const int kind = point->pointKind();
        const double drop = (kind == EQPointKind_HighPass || kind == EQPointKind_LowPass) ? kCrossoverDrop : 0.0;
        const int width = w->width();
        const int height = w->height();
        const int left = int(at.x() - width / 2.0);
        const int top = int(at.y() - height / 2.0 + drop);
        w->setGeometry(left, top, width, height);
        point->notifyPlaced(QPoint(left, top));
    }
}

CoordinatePointMoveable *CoordinateSerialGraphicsPoint::pointAt(double x, double y)
{
    if (!visible)
        return nullptr;
    for (int i = m_points.size() - 1; i >= 0; --i) {
        if (m_points[i]->contains(x, y))
            return m_points[i];
    }
    return nullptr;
}
