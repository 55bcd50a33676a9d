#include "mztwowayregulator.h"

#include "graphicseqpoint.h"
#include "mzball.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

MZTwoWayRegulator::MZTwoWayRegulator(QWidget *view)
    : QObject(view)
    , m_left(new MZBall(view))
    , m_right(new MZBall(view))
    , m_label(new QLabel(view))
{
    m_left->resize(13, 14);
    m_right->resize(13, 14);
    m_left->setProperty("class", QStringList{QStringLiteral("twoWayRegulatorLeft")});
    m_right->setProperty("class", QStringList{QStringLiteral("twoWayRegulatorRight")});
    m_label->resize(250, 20);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setProperty("class", QStringList{QStringLiteral("twoWayRegulatorLabel")});

    for (MZBall *handle : {m_left, m_right}) {
        connect(handle, &MZBall::mDrag, this, QOverload<int, int>::of(&MZTwoWayRegulator::mDealPosChanged));
        connect(handle, &MZBall::mBallClicked, this, &MZTwoWayRegulator::mDealClickBtn);
    }
    connect(this, &MZTwoWayRegulator::mValueChanged, this, &MZTwoWayRegulator::mDealValueChanged);
}

void MZTwoWayRegulator::setValueRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void MZTwoWayRegulator::setVisible(bool visible)
{
    m_left->setVisible(visible);
    m_right->setVisible(visible);
    m_label->setVisible(visible);
}

bool MZTwoWayRegulator::isVisible() const
{
    return !m_label->isHidden();
}

void MZTwoWayRegulator::setPoint(GraphicsEQPoint *point)
{
    if (point == m_point)
        return;
    if (m_point)
        disconnect(m_point, nullptr, this, nullptr);
    m_point = point;
    if (!point)
        return;
    connect(point, &GraphicsEQPoint::mPosChanged, this, QOverload<QPoint>::of(&MZTwoWayRegulator::mDealPosChanged));
    connect(point, QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged), this,
            &MZTwoWayRegulator::mDealEQPointValueChanged);
    // Selecting a band only shows its Q: a Q outside the regulator's range
    // would otherwise come back clamped and be stored into the band.
    mDealEQPointValueChanged(point->eqPointValue());
    mUpdatePos();
}

void MZTwoWayRegulator::mSetPos(int nPos)
{
    const int p = qBound(0, nPos, m_range);
    if (p == m_pos)
        return;
    m_pos = p;
    emit mPosChanged(p);
}

void MZTwoWayRegulator::mSetValue(double dValue)
{
    // qBound takes a NaN to the minimum.
    const double v = qBound(m_minimum, dValue, m_maximum);
    if (v == m_value)
        return;
    m_value = v;
    const double span = m_maximum - m_minimum;
    mSetPos(span > 0.0 ? int((v - m_minimum) / span * m_range) : 0);
    emit mValueChanged(v);
}

void MZTwoWayRegulator::mUpdatePos()
{
    if (!m_point)
        return;
    const QPointF at = m_point->pixelPos();
    const int c = int(at.x());
    const int d = int(at.y());
    const int k = m_range - m_pos;
    m_left->move(c - kHandleGap - k - m_left->width() / 2, d - m_left->height() / 2);
    m_right->move(c + kHandleGap + k - m_right->width() / 2, d - m_right->height() / 2);
    // Below the band for a boost, above it for a cut.
    const int labelOffset = m_point->yValue() > 0.0f ? kLabelOffset : -kLabelOffset;
    m_label->move(c - m_label->width() / 2, d - m_label->height() / 2 + labelOffset);
}

void MZTwoWayRegulator::showValues(float frequency, float gain, float q)
{
    m_label->setText(QString::asprintf("F:%.1fHz,G:%.1fdB,Q:%0.1f", double(frequency), double(gain), double(q)));
}

void MZTwoWayRegulator::mDealEQPointValueChanged(EQPointValue v)
{
    if (m_givingToPoint)
        return;
    m_takingFromPoint = true;
    mSetValue(v.q);
    showValues(v.frequency, v.gain, v.q);
    m_takingFromPoint = false;
}

void MZTwoWayRegulator::mDealValueChanged(double dValue)
{
    if (m_takingFromPoint || !m_point)
        return;
    m_givingToPoint = true;
    m_point->mSetQValue(float(dValue));
    if (m_point)
        showValues(m_point->xValue(), m_point->yValue(), m_point->qValue());
    m_givingToPoint = false;
}

void MZTwoWayRegulator::mDealPosChanged(int X, int nY)
{
    Q_UNUSED(nY);
    if (m_takingFromPoint || !m_point || m_point->isFrequencyLocked())
        return;
    // Towards the band raises the position: rightwards for the left handle,
    // leftwards for the right one.
    const int p = qBound(0, sender() == m_left ? m_pos + X : m_pos - X, m_range);
    const double fraction = m_range > 0 ? double(p) / m_range : 0.0;
    mSetValue(m_minimum + fraction * (m_maximum - m_minimum));
    // The handle follows now, not at the view's next repaint: the handle
    // measures the next move from where it stands, and two moves before a
    // repaint would otherwise both count the travel of the first.
    mSetPos(p);
    mUpdatePos();
}

void MZTwoWayRegulator::mDealClickBtn()
{
    if (!m_point || m_point->isFrequencyLocked())
        return;
    mSetValue(m_value - m_step);
}

void MZTwoWayRegulator::mDealPosChanged(QPoint ptPos)
{
    Q_UNUSED(ptPos);
    mUpdatePos();
}
