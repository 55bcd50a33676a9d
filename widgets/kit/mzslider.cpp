#include "mzslider.h"

#include "mzstatevalue.h"
#include "wheelstep.h"

#include <cmath>

MZSlider::MZSlider(QWidget *parent)
    : QSlider(parent)
{
    init();
}

MZSlider::MZSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    init();
}

void MZSlider::init()
{
    connect(this, &QAbstractSlider::valueChanged, this, &MZSlider::mValueChange);
    connect(this, &QAbstractSlider::actionTriggered, this, &MZSlider::mDealNewPos);
}

MZSlider::~MZSlider()
{
    qDeleteAll(m_states);
}

void MZSlider::setRange(float min, float max, float step)
{
    const float roundedStep = kvRoundToDecimals(step, 1);
    if (roundedStep == 0.0f)
        return; // no positions can be counted in steps of nothing
    m_minValue = kvRoundToDecimals(min, 1);
    m_maxValue = kvRoundToDecimals(max, 1);
    m_step = roundedStep;
    // Worked in double from the stored floats: for (-60, 0, 0.1) the widened
    // step lies just above 0.1, which keeps the count at 600.
    const double n = (double(m_maxValue) * 100 - double(m_minValue) * 100) / (double(m_step) * 100) + 1;
    QAbstractSlider::setRange(0, int(n));
}

float MZSlider::valueOfPosition(int position) const
{
    // In float arithmetic: the top position of (-60, 0, 0.1) is exactly 0.
    return float(position - minimum()) * m_step + m_minValue;
}

void MZSlider::setPositionLimits(int lo, int hi)
{
    m_limitMin = lo;
    m_limitMax = hi;
    m_limitsEnabled = true;
}

void MZSlider::addState(float v)
{
    auto *state = new MZStateValue();
    state->mSetValue(v);
    m_states.append(state);
}

void MZSlider::addState(int v)
{
    auto *state = new MZStateValue();
    state->mSetValue(v);
    m_states.append(state);
}

MZStateValue *MZSlider::state(int index) const
{
    return m_states.value(index, nullptr);
}

void MZSlider::mValueChange(int nValue)
{
    if (m_boundState)
        m_boundState->mSetValue(nValue);
    emit mValueChanged(valueOfPosition(nValue));
}

void MZSlider::mChangeState(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_states.size())
        return;
    m_boundState = m_states.at(nIndex);
    setValue(m_boundState->toInt());
}

void MZSlider::mSetValue(float fValue)
{
    const float v = kvRoundToDecimals(fValue, 1);
    if (!std::isfinite(v))
        return; // no position stands for it
    // The nearest position: truncating would put -59.7 on -59.8, because
    // 0.3 / 0.1 comes out just below 3.
    const double steps = (double(v) - double(m_minValue)) / double(m_step);
    const double position = qBound(double(minimum()), double(minimum()) + std::round(steps), double(maximum()));
    setValue(int(position));
}

void MZSlider::mDealNewPos(int)
{
    if (!m_limitsEnabled)
        return;
    const int pos = sliderPosition();
    if (pos < m_limitMin)
        setSliderPosition(m_limitMin);
    else if (pos > m_limitMax)
        setSliderPosition(m_limitMax);
}

void MZSlider::wheelEvent(QWheelEvent *event)
{
    // One position per event whatever the size of the turn.
    const int delta = kvWheelDirection(event);
    if (delta > 0)
        setValue(value() + m_wheelStep);
    else if (delta < 0)
        setValue(value() - m_wheelStep);
}

void MZSlider::focusInEvent(QFocusEvent *)
{
    emit mGetFocus();
}
