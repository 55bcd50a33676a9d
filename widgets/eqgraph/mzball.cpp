/*
 * Records the pressed spot in the ball's own coordinates, reports each move as the offset from
 * that spot through mDrag, and at release emits mBallClicked only if the cursor is back on the
 * pressed spot and no move ever differed from it.
 */
#include "mzball.h"

#include <QMouseEvent>

MZBall::MZBall(QWidget *parent)
    : QPushButton(parent)
{
}

QPoint MZBall::center() const
{
    return pos() + QPoint(width() / 2, height() / 2);
}

void MZBall::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    const QPoint at = event->localPos().toPoint();
    m_pressX = at.x();
    m_pressY = at.y();
    m_dragged = false;
    setMouseTracking(true);
}

void MZBall::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    const QPoint at = event->localPos().toPoint();
    const int dx = at.x() - m_pressX;
    const int dy = at.y() - m_pressY;
    if (dx != 0 || dy != 0)
        m_dragged = true;
    // Emitted even for a zero offset; because the offset is measured in the ball's coordinates, a
    // receiver that moves the ball by it keeps the pressed spot under the cursor.
    emit mDrag(dx, dy);
}

void MZBall::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    setMouseTracking(false);
    const bool samePlace = event->localPos().toPoint() == QPoint(m_pressX, m_pressY);
    const bool click = samePlace && !m_dragged;
    m_dragged = false;
    if (click)
        emit mBallClicked();
}
