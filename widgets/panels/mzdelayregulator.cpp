/*
 * Turns the listener ball's position into one delay per corner speaker and draws each speaker's
 * waves toward the ball. MZDelayRegulatorItem keeps one speaker's corner, angle and distance, and
 * maps the distance linearly onto its value range. MZDelayRegulator owns four items and the ball.
 * A drag moves the ball and recomputes every angle and distance, which emits the changed delays. A
 * resize scales the distances and moves the corners with the items' signals blocked, and
 * paintEvent draws every item's waves.
 */
#include "mzdelayregulator.h"

#include "dialogframe.h"
#include "mzball.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace {

int diagonal(int width, int height)
{
    // Truncates to whole pixels: 116 by 158 gives sqrt(38420) = 196.01, so 196.
    return int(std::sqrt(double(width) * width + double(height) * height));
}

} // namespace

MZDelayRegulatorItem::MZDelayRegulatorItem(QObject *parent)
    : QObject(parent)
{
}

void MZDelayRegulatorItem::setRange(float min, float max)
{
    m_minValue = min;
    m_maxValue = max;
}

void MZDelayRegulatorItem::setDistance(int d)
{
    if (d == m_distance)
        return;
    m_distance = d;
    // While blocked, the new distance is still stored but no value is worked out.
    if (signalsBlocked())
        return;
    const float share = float(d) / float(m_maxDistance);
    // With distance 98 of 196 and range 0..20, share is 0.5, so 10 is emitted. If the range is
    // empty or reversed, the bare share is emitted.
    const float v = m_maxValue > m_minValue ? m_minValue + share * (m_maxValue - m_minValue) : share;
    emit mValueChanged(v);
}

void MZDelayRegulatorItem::setPosition(int x, int y)
{
    m_x = x;
    m_y = y;
}

void MZDelayRegulatorItem::drawWaves(QPainter *painter) const
{
    // Never negative: any distance of 20 or less draws nothing.
    const int length = qMax(0, m_distance - kWaveOffset);
    const int h = m_image.height();
    painter->translate(m_x, m_y);
    painter->rotate(360 - m_angle); // the painter's y points down: this turns +x to the ball
    painter->drawImage(QRectF(0, -(h / 2), length, h), m_image, QRectF(0, 0, length, h));
    // Each item then starts from the painter's untransformed origin.
    painter->resetTransform();
}

// ---------------------------------------------------------------------------

MZDelayRegulator::MZDelayRegulator(QWidget *parent)
    : MZWidget(parent)
    , m_ball(new MZBall(this))
{
    kvSetFormStyleClass(m_ball, {"DelayRegulatorBall"});
    connect(m_ball, &MZBall::mDrag, this, &MZDelayRegulator::mDealBallDrag);

    resize(kDesignWidth, kDesignHeight);
    m_lastRect = rect();
    const QImage waves(QStringLiteral(":/Res_KV510/Images/speaker_waves.png"));
    // The order fixes the item() indexes: top-left, bottom-left, bottom-right, top-right.
    const QPoint corners[] = {{0, 0}, {0, kDesignHeight}, {kDesignWidth, kDesignHeight}, {kDesignWidth, 0}};
    for (const QPoint &corner : corners) {
        auto *speaker = new MZDelayRegulatorItem(this);
        speaker->setAngle(0);
        speaker->setImage(waves);
        speaker->setMaxDistance(diagonal(kDesignWidth, kDesignHeight));
        speaker->setRange(0.0f, 20.0f);
        speaker->setPosition(corner.x(), corner.y());
        m_items.append(speaker);
    }
    m_ball->setGeometry(54, 33, 22, 22);
}

MZDelayRegulatorItem *MZDelayRegulator::item(int index) const
{
    return (index >= 0 && index < m_items.size()) ? m_items.at(index) : nullptr;
}

void MZDelayRegulator::mDealBallDrag(int ndx, int ndy)
{
    const QRect g = m_ball->geometry();
    const QPoint half(g.width() / 2, g.height() / 2);
    QPoint topLeft = g.topLeft() + QPoint(ndx, ndy);
    QPoint c = topLeft + half;
    // The ball's centre may go anywhere from 0 to width()-1 and 0 to height()-1 without clamping.
    const bool inside = c.x() >= 0 && c.x() <= width() - 1 && c.y() >= 0 && c.y() <= height() - 1;
    if (!inside) {
        // The centre may sit on the border (one past the last pixel), where the speakers stand.
        c = QPoint(qBound(0, c.x(), width()), qBound(0, c.y(), height()));
        topLeft = c - half;
    }
    m_ball->setGeometry(QRect(topLeft, g.size()));
    registerChildren(); // the next resize keeps the ball where the user left it
    updateItems();
    update();
}

void MZDelayRegulator::updateItems()
{
    // Pi as a float, as the angles were always worked out.
    const double pi = double(3.1415927f);
    const QPoint c = m_ball->center();
    for (MZDelayRegulatorItem *speaker : qAsConst(m_items)) {
        const QPoint at = speaker->position();
        // The y difference is flipped so that up counts as positive. For a speaker at (0,158) and
        // the ball's centre at (58,79), atan2(79,58) is 53.7 degrees, truncated to 53. For (0,0)
        // it gives -53, which becomes 307.
        int degrees = int(std::atan2(double(at.y() - c.y()), double(c.x() - at.x())) * 180.0 / pi);
        if (degrees < 0)
            degrees += 360;
        speaker->setAngle(degrees);
        const double dx = c.x() - at.x();
        const double dy = c.y() - at.y();
        // A distance that is unchanged emits nothing, so only the speakers whose distance moved
        // report a delay.
        speaker->setDistance(int(std::sqrt(dy * dy + dx * dx)));
    }
}

void MZDelayRegulator::resizeEvent(QResizeEvent *event)
{
    MZWidget::resizeEvent(event);
    const int oldDiagonal = diagonal(m_lastRect.width(), m_lastRect.height());
    const int newDiagonal = diagonal(event->size().width(), event->size().height());
    const int w = event->size().width();
    const int h = event->size().height();
    // Each blocker unblocks its item when destroyed, so the updateItems call below stays silent
    // too.
    std::vector<QSignalBlocker> quiet; // a resize never emits a delay
    quiet.reserve(size_t(m_items.size()));
    for (MZDelayRegulatorItem *speaker : qAsConst(m_items)) {
        quiet.emplace_back(speaker);
        // For example, distance 98 with a diagonal going from 196 to 392 becomes 196.
        speaker->setMaxDistance(newDiagonal);
        // A pad that had no size has no distances to scale.
        if (oldDiagonal > 0)
            speaker->setDistance(int(speaker->distance() * (double(newDiagonal) / oldDiagonal)));
    }
    // Item 0 stays at the origin, so only the other three corners follow the new size.
    m_items[1]->setPosition(0, h);
    m_items[2]->setPosition(w, h);
    m_items[3]->setPosition(w, 0);
    updateItems();
    // Releases the blockers so the next drag emits again.
    quiet.clear();
    // Keeps the size this resize ended at, for scaling the next one.
    m_lastRect = rect();
    update();
}

void MZDelayRegulator::paintEvent(QPaintEvent *event)
{
    MZWidget::paintEvent(event); // the style sheet's background
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const MZDelayRegulatorItem *speaker : qAsConst(m_items))
        speaker->drawWaves(&painter);
}
