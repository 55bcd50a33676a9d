#pragma once

#include <QPoint>
#include <QPushButton>

// A push button the user drags: it reports how far the cursor has moved since
// the press, and the receiver moves it by that much, so the pressed spot stays
// under the cursor. The listener pad and the Q regulator's handles are balls.
class MZBall : public QPushButton
{
    Q_OBJECT
public:
    explicit MZBall(QWidget *parent = nullptr);

    // The ball's centre in its parent (integer halves of its size).
    QPoint center() const;
    // Where the ball was pressed, in its own coordinates.
    QPoint pressPosition() const { return QPoint(m_pressX, m_pressY); }

signals:
    void mDrag(int ndx, int ndy);
    void mBallClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_pressX = 0;
    int m_pressY = 0;
    // A drag that ends where it started is still a drag, not a click: the
    // ball follows the cursor, so the release lands on the pressed spot.
    bool m_dragged = false;
};
