/*
 * A widget that draws an EQ graph and lets the user drag its points. The owner adds point series,
 * then calls createCurves, which gives each series a curve and a response engine at the same
 * index; updateCurve feeds a series' point values to its engine, which writes the curve.
 * resizeEvent derives margins, axis lengths and origins in that order. A press grabs a point and
 * turns mouse tracking on, which serves as the drag flag until release.
 */
#include "eqpanel.h"

#include "coordinateserial.h"
#include "graphicseqpoint.h"
#include "mztwowayregulator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

EQPanel::EQPanel(QWidget *parent)
    : MZWidget(parent)
    , m_regulator(new MZTwoWayRegulator(this))
{
    xAxis.horizontal = true;
    yAxis.horizontal = false;
    m_regulator->setRange(120);
    m_regulator->setValueRange(0.4, 20.0);
    m_regulator->setVisible(false);
}

EQPanel::~EQPanel()
{
    // The point widgets outlive this body (QWidget deletes its children later):
    // nothing they do on the way out may reach a deleted curve.
    m_pointSeries.clear();
    m_curves.clear();
    m_points.clear();
    // m_allSeries holds both the point series and the curves, so this frees each one once; the
    // other lists only alias them.
    qDeleteAll(m_allSeries);
    m_allSeries.clear();
}

// Each point is a child widget wired to mDealEQPointChecked. Its list goes into m_points at the
// same index as the series in m_pointSeries, which point() and updateCurve rely on.
CoordinateSerialGraphicsPoint *EQPanel::addPointSeries(const GraphicsEQPointInit *items, int count,
                                                       const QString &name)
{
    auto *series = new CoordinateSerialGraphicsPoint(&xAxis, &yAxis, name);
    QVector<GraphicsEQPoint *> points;
    for (int i = 0; i < count; ++i) {
        const GraphicsEQPointInit &item = items[i];
        auto *p = new GraphicsEQPoint(this);
        connect(p, &GraphicsEQPoint::mChecked, this, &EQPanel::mDealEQPointChecked);
        p->m_x = item.frequency;
        p->m_y = item.gain;
        p->m_curveCode = item.curveCode;
        p->m_q = item.q;
        p->setText(item.text);
        p->setAlignment(Qt::AlignCenter);
        p->setObjectName(item.objectName);
        p->setGeometry(0, 0, int(item.width), int(item.height));
        p->limits = item.limits;
        series->addPoint(p);
        points.append(p);
    }
    m_allSeries.append(series);
    m_pointSeries.append(series);
    m_points.append(points);
    return series;
}

// Curves go into m_allSeries after the point series, so they paint after them and pointAt asks
// them first; curve i and engine i belong to point series i.
void EQPanel::createCurves()
{
    for (const CoordinateSerialGraphicsPoint *series : qAsConst(m_pointSeries)) {
        auto *curve = new CoordinateSerialCurve(&xAxis, &yAxis, series->name);
        curve->createPoints(kCurvePointCount);
        m_curves.append(curve);
        m_allSeries.append(curve);
        m_engines.push_back(std::make_unique<EQResponseEngine>());
    }
}

// Example: a 600-pixel width with margins 43 and 5 gives an x length of 552.
void EQPanel::updateAxisLength()
{
    xAxis.horizontal = true;
    xAxis.length = float(width() - m_left - m_right);
    yAxis.horizontal = false;
    yAxis.length = float(height() - m_top - m_bottom);
}

// Needs yAxis.length from updateAxisLength. The frequency axis is raised by the gain axis's offset
// of axisCrossY, so it lies at that gain rather than along the plot's bottom.
void EQPanel::updateAxisOrigin()
{
    const float x = float(m_left);
    const float y = float(m_top) + yAxis.length;
    yAxis.origin = QPointF(x, y);
    xAxis.origin = QPointF(x - xAxis.valueToOffset(axisCrossX), y - yAxis.valueToOffset(axisCrossY));
}

// The engine keeps one cached pattern per slot, so slot i always receives point i: bands whose
// code, gain and Q are unchanged since the last call reuse their pattern. m_bands is reused
// between calls.
void EQPanel::updateCurve(int index)
{
    if (index < 0 || index >= m_curves.size() || index >= m_points.size())
        return;
    const QVector<GraphicsEQPoint *> &points = m_points.at(index);
    m_bands.resize(size_t(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        const GraphicsEQPoint *p = points.at(i);
        CurveBand &band = m_bands[size_t(i)];
        band.code = p->curveCode();
        band.frequency = p->xValue();
        band.gain = p->yValue();
        band.q = p->qValue();
    }
    m_engines[size_t(index)]->updateCurve(m_bands.data(), int(m_bands.size()), *m_curves.at(index));
}

void EQPanel::updateAllCurves()
{
    for (int i = 0; i < m_pointSeries.size(); ++i)
        updateCurve(i);
}

void EQPanel::setCurveColor(int index, const QColor &color)
{
    if (CoordinateSerialCurve *c = curve(index))
        c->penColor = color;
}

void EQPanel::setAxisColor(const QColor &color)
{
    xAxis.setColor(color);
    yAxis.setColor(color);
}

CoordinatePointMoveable *EQPanel::pointAt(QPointF position) const
{
    // Scanning from the end: a curve is asked before any point series, and a later series before
    // an earlier one.
    for (int i = m_allSeries.size() - 1; i >= 0; --i) {
        if (CoordinatePointMoveable *hit = m_allSeries.at(i)->pointAt(position.x(), position.y()))
            return hit;
    }
    return nullptr;
}

CoordinateSerialGraphicsPoint *EQPanel::pointSeries(int index) const
{
    return (index >= 0 && index < m_pointSeries.size()) ? m_pointSeries.at(index) : nullptr;
}

CoordinateSerialCurve *EQPanel::curve(int index) const
{
    return (index >= 0 && index < m_curves.size()) ? m_curves.at(index) : nullptr;
}

GraphicsEQPoint *EQPanel::point(int series, int i) const
{
    if (series < 0 || series >= m_points.size())
        return nullptr;
    const QVector<GraphicsEQPoint *> &points = m_points.at(series);
    return (i >= 0 && i < points.size()) ? points.at(i) : nullptr;
}

void EQPanel::mDealEQPointChecked(bool bChcked)
{
    if (!bChcked)
        return;
    auto *p = qobject_cast<GraphicsEQPoint *>(sender());
    if (!p)
        return;
    // Unchecking the previous point comes back here with false, which does nothing.
    if (m_selected && m_selected != p)
        m_selected->setChecked(false);
    m_selected = p;
    m_regulator->setPoint(p);
    m_regulator->setVisible(true);
}

void EQPanel::mousePressEvent(QMouseEvent *event)
{
    MZWidget::mousePressEvent(event);
    setMouseTracking(true); // the drag lasts while tracking is on
    const QPoint at = event->localPos().toPoint();
    m_grabbed = pointAt(at);
    if (!m_grabbed)
        return;
    // A band takes the Q regulator; a crossover leaves it on the last band.
    auto *p = dynamic_cast<GraphicsEQPoint *>(m_grabbed);
    if (p && p->pointKind() == EQPointKind_Band) {
        m_regulator->setPoint(p);
        m_regulator->setVisible(true);
    }
    // Keeps the cursor's distance from the point's pixel position, so the point does not jump to
    // the cursor on the first move.
    m_grabOffset = QPointF(at) - m_grabbed->pixelPos();
}

void EQPanel::mouseMoveEvent(QMouseEvent *event)
{
    MZWidget::mouseMoveEvent(event);
    // After release, tracking is off, so moves are ignored even though m_grabbed still holds the
    // last point.
    if (!hasMouseTracking() || !m_grabbed)
        return;
    const QPoint at = event->localPos().toPoint();
    // The axes clamp to their ends, so a drag never passes the first or last tick.
    const float x = xAxis.fromPixel(float(int(at.x() - m_grabOffset.x())));
    const float y = yAxis.fromPixel(float(int(at.y() - m_grabOffset.y())));
    // Both coordinates first, then one notice: one step of the drag is one
    // change of the band, and so one request to the amplifier, not two.
    const float oldX = m_grabbed->xValue(), oldY = m_grabbed->yValue();
    m_grabbed->setX(x, false, true, false);
    m_grabbed->setY(y, false, true, false);
    // When both values are unchanged, for instance while the cursor stays past an axis end, no
    // notice is sent.
    if (m_grabbed->xValue() != oldX || m_grabbed->yValue() != oldY)
        m_grabbed->notifyChanged(true);
}

void EQPanel::mouseReleaseEvent(QMouseEvent *event)
{
    MZWidget::mouseReleaseEvent(event);
    setMouseTracking(false);
}

void EQPanel::paintEvent(QPaintEvent *event)
{
    MZWidget::paintEvent(event); // the style sheet's background
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    xAxis.drawAxis(&painter);
    yAxis.drawAxis(&painter);
    xAxis.drawGrid(yAxis.length, &painter);
    yAxis.drawGrid(xAxis.length, &painter);
    painter.setClipRect(QRect(int(xAxis.origin.x()), int(yAxis.origin.y() - yAxis.length), int(xAxis.length),
                              int(yAxis.length)));
    // Point series place their widgets, which show above all of this; curves draw.
    for (CoordinateSerial *series : qAsConst(m_allSeries))
        series->paint(&painter);
}

void EQPanel::resizeEvent(QResizeEvent *event)
{
    MZWidget::resizeEvent(event);
    // The margins scale with the size the parent first gave the view.
    const RadioUSerData *record = RadioUSerData::of(this);
    // Without a record, a proportional layout or a positive design size, the margins keep their
    // last values.
    if (record && isProportional() && record->designWidth > 0 && record->designHeight > 0) {
        // Example: a designWidth of 800 and a width of 1000 give sx 1.25, so m_left becomes int(43
        // * 1.25) = 53 and m_right int(5 * 1.25) = 6.
        const double sx = double(width()) / record->designWidth;
        const double sy = double(height()) / record->designHeight;
        m_left = int(kDesignLeft * sx);
        m_right = int(kDesignRight * sx);
        m_top = int(kDesignTop * sy);
        m_bottom = int(kDesignBottom * sy);
    }
    // The order matters: updateAxisOrigin reads yAxis.length, which updateAxisLength sets from the
    // new margins.
    updateAxisLength();
    updateAxisOrigin();
    xAxis.updateTickLengths();
    yAxis.updateTickLengths();
    update();
}
