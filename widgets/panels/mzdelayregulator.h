#pragma once

#include "mzwidget.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QVector>

class MZBall;
class QPainter;

// One corner speaker of the listener pad: turns its distance to the listener
// ball into a delay and draws sound waves pointing at the ball.
class MZDelayRegulatorItem : public QObject
{
    Q_OBJECT
public:
    explicit MZDelayRegulatorItem(QObject *parent = nullptr);

    void setRange(float min, float max);
    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    // The distance that gives the largest value.
    void setMaxDistance(int d) { m_maxDistance = d; }
    int maxDistance() const { return m_maxDistance; }
    // A new distance emits its value, unless the item's signals are blocked.
    void setDistance(int d);
    int distance() const { return m_distance; }
    // Degrees 0..359 from the speaker to the ball, counter-clockwise from +x, y up.
    void setAngle(int degrees) { m_angle = degrees; }
    int angle() const { return m_angle; }
    // The corner the speaker stands at.
    void setPosition(int x, int y);
    QPoint position() const { return QPoint(m_x, m_y); }
    void setImage(const QImage &image) { m_image = image; }

    // The waves, cut (not scaled) to the distance less the free space next to
    // the speaker, rotated toward the ball.
    void drawWaves(QPainter *painter) const;

    static constexpr int kWaveOffset = 20;

signals:
    void mValueChanged(float fValue);

private:
    int m_angle = 0;
    int m_distance = 0;
    int m_x = 0;
    int m_y = 0;
    QImage m_image;
    float m_minValue = 0.0f;
    float m_maxValue = 0.0f;
    int m_maxDistance = 0;
};

// The listener pad beside the delay panel: a speaker at each corner and a ball
// the user drags to the listening position. Each speaker emits a delay of 0 to
// 20 ms that grows with its distance to the ball. Only a drag emits: a resize
// keeps the delays that were typed or loaded.
class MZDelayRegulator : public MZWidget
{
    Q_OBJECT
public:
    explicit MZDelayRegulator(QWidget *parent = nullptr);

    // Top-left, bottom-left, bottom-right, top-right; null outside 0..3.
    MZDelayRegulatorItem *item(int index) const;
    int itemCount() const { return m_items.size(); }
    MZBall *ball() const { return m_ball; }

    static constexpr int kDesignWidth = 116;
    static constexpr int kDesignHeight = 158;

public slots:
    void mDealBallDrag(int ndx, int ndy);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateItems();

    QVector<MZDelayRegulatorItem *> m_items;
    MZBall *m_ball;
    QRect m_lastRect;
};
