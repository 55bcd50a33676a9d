#pragma once

#include "axis.h"
#include "eqresponseengine.h"
#include "mzwidget.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class CoordinatePointMoveable;
class CoordinateSerial;
class CoordinateSerialCurve;
class CoordinateSerialGraphicsPoint;
class GraphicsEQPoint;
class MZTwoWayRegulator;

// What the view makes one point from.
struct GraphicsEQPointInit
{
    float gain = 0.0f;      // dB
    int curveCode = 0;      // CurveCode
    float frequency = 0.0f; // Hz
    float q = 0.0f;
    QString text;           // shown on the point
    QString objectName;
    float width = 0.0f;     // pixels
    float height = 0.0f;
    QRectF limits;          // drag rectangle in value units (height negative)
};

// The EQ graph: a frequency axis and a gain axis with grid and labels, the
// draggable points of one or more point series, one response curve per point
// series, and the Q regulator that hangs on the selected band.
class EQPanel : public MZWidget
{
    Q_OBJECT
public:
    explicit EQPanel(QWidget *parent = nullptr);
    ~EQPanel() override;

    // A new series of points made from count records, children of the view;
    // its index is its place among the point series. Nothing is refreshed.
    CoordinateSerialGraphicsPoint *addPointSeries(const GraphicsEQPointInit *items, int count, const QString &name);
    // One curve of 512 points per point series, its frequencies spread over the
    // x axis's ticks; once, after the series and the axes' ticks.
    void createCurves();
    void updateAxisLength();
    void updateAxisOrigin();
    // Recomputes curve index from the points of point series index.
    void updateCurve(int index);
    void updateAllCurves();
    void setCurveColor(int index, const QColor &color);
    void setAxisColor(const QColor &color);
    // The point at a pixel position; the series added last is asked first.
    CoordinatePointMoveable *pointAt(QPointF position) const;

    int pointSeriesCount() const { return m_pointSeries.size(); }
    CoordinateSerialGraphicsPoint *pointSeries(int index) const;
    int curveCount() const { return m_curves.size(); }
    CoordinateSerialCurve *curve(int index) const;
    // Point i of point series s, or null.
    GraphicsEQPoint *point(int series, int i) const;
    MZTwoWayRegulator *regulator() const { return m_regulator; }
    GraphicsEQPoint *selectedPoint() const { return m_selected; }
    CoordinatePointMoveable *grabbedPoint() const { return m_grabbed; }
    // Pixels between the widget's edges and the plot area.
    QMargins plotMargins() const { return QMargins(m_left, m_top, m_right, m_bottom); }

    // The owner sets the axes' ticks and label formats and where they cross.
    Axis xAxis;
    Axis yAxis;
    float axisCrossX = 0.0f; // x value at which the gain axis stands
    float axisCrossY = 0.0f; // y value at which the frequency axis lies

    static constexpr int kDesignLeft = 43;
    static constexpr int kDesignTop = 10;
    static constexpr int kDesignBottom = 26;
    static constexpr int kDesignRight = 5;

public slots:
    void mDealEQPointChecked(bool bChcked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<CoordinateSerial *> m_allSeries; // owned; the painting order
    QList<CoordinateSerialGraphicsPoint *> m_pointSeries;
    QList<CoordinateSerialCurve *> m_curves;
    QVector<QVector<GraphicsEQPoint *>> m_points; // per point series
    // One per point series: it keeps each band's pattern between drags.
    std::vector<std::unique_ptr<EQResponseEngine>> m_engines;
    std::vector<CurveBand> m_bands; // scratch of updateCurve

    int m_left = kDesignLeft;
    int m_top = kDesignTop;
    int m_bottom = kDesignBottom;
    int m_right = kDesignRight;

    MZTwoWayRegulator *m_regulator;
    CoordinatePointMoveable *m_grabbed = nullptr;
    QPointF m_grabOffset;
    GraphicsEQPoint *m_selected = nullptr;
};
