#include "graphicseqpoint.h"

#include "eqpanel.h"
#include "eqresponseengine.h"
#include "mzstatevalue.h"
#include "sceneimage.h"

#include <QMouseEvent>

namespace {

// A crossover's Q is that of its filter curve: Linkwitz, Bessel, Butterworth.
float crossoverQ(int curveType)
{
    switch (curveType) {
    case CurveType_Linkwitz: return 0.64f;
    case CurveType_Bessel: return 0.76f;
    default: return 0.67f;
    }
}

} // namespace

GraphicsEQPoint::GraphicsEQPoint(QWidget *parent)
    : QLabel(parent)
{
}

GraphicsEQPoint::~GraphicsEQPoint()
{
    unbindState();
    qDeleteAll(m_states);
}

void GraphicsEQPoint::addState(EQPointValue v)
{
    auto *state = new MZStateValue;
    state->mSetValue(v);
    m_states.append(state);
}

void GraphicsEQPoint::addState(EQPointValueSlope v)
{
    auto *state = new MZStateValue;
    state->mSetValue(v);
    m_states.append(state);
}

MZStateValue *GraphicsEQPoint::state(int index) const
{
    return (index >= 0 && index < m_states.size()) ? m_states.at(index) : nullptr;
}

void GraphicsEQPoint::unbindState()
{
    if (m_stateConnection)
        disconnect(m_stateConnection);
    m_stateConnection = QMetaObject::Connection();
}

void GraphicsEQPoint::changeState(int index)
{
    MZStateValue *next = state(index);
    if (!next)
        return;
    unbindState();
    m_boundState = next;
    const bool band = next->valueKind() == MZStateValueKind_EQPointValue;
    if (band) {
        const EQPointValue v = next->toEQPointValue();
        m_x = v.frequency;
        m_y = v.gain;
        m_q = v.q;
        m_bandType = v.type;
    } else {
        const EQPointValueSlope v = next->toEQPointValueSlope();
        m_x = v.frequency;
        m_slopeType = v.slopeType;
        m_curveType = v.curveType;
    }
    refresh(true);
    // Later changes of the holder (from the amplifier, or a linked channel's
    // holder kept in step with it) move the point.
    if (band)
        m_stateConnection = connect(next, QOverload<EQPointValue>::of(&MZStateValue::mValueChanged), this,
                                    QOverload<EQPointValue>::of(&GraphicsEQPoint::mSetEQPointValue));
    else
        m_stateConnection = connect(next, QOverload<EQPointValueSlope>::of(&MZStateValue::mValueChanged), this,
                                    QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mSetEQPointValue));
}

void GraphicsEQPoint::setPointKind(int kind)
{
    m_pointKind = kind;
    refresh(true);
}

void GraphicsEQPoint::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit mChecked(checked);
}

EQPointValue GraphicsEQPoint::eqPointValue() const
{
    return EQPointValue::make(quint8(m_bandType), m_x, m_y, m_q);
}

EQPointValueSlope GraphicsEQPoint::eqPointValueSlope() const
{
    return EQPointValueSlope::make(m_x, quint8(m_slopeType), quint8(m_curveType));
}

void GraphicsEQPoint::deriveCurve()
{
    switch (m_pointKind) {
    case EQPointKind_Band: m_curveCode = bandCurveCode(m_bandType); break;
    case EQPointKind_HighPass: m_curveCode = highPassCurveCode(m_slopeType); break;
    default: m_curveCode = lowPassCurveCode(m_slopeType); break;
    }
    if (m_pointKind != EQPointKind_Band)
        m_q = crossoverQ(m_curveType);
}

void GraphicsEQPoint::writeBoundState()
{
    if (m_boundState->valueKind() == MZStateValueKind_EQPointValue)
        m_boundState->mSetValue(eqPointValue());
    else
        m_boundState->mSetValue(eqPointValueSlope());
}

void GraphicsEQPoint::refresh(bool emitSignals)
{
    if (m_writingState) {
        // The holder (or someone listening to it) handed a value back while we
        // write it: the value is stored already; the refresh below takes it up.
        m_stateEchoed = true;
        return;
    }
    // A holder that hands back a changed value (a frequency clamped to the
    // limits) is written once more; holders notify only on a real change, so
    // this settles after a pass or two, whatever the values (NaN included).
    do {
        m_stateEchoed = false;
        deriveCurve();
        if (!m_boundState)
            break;
        m_writingState = true;
        writeBoundState();
        m_writingState = false;
    } while (m_stateEchoed);

    if (auto *panel = qobject_cast<EQPanel *>(parentWidget())) {
        panel->updateCurve(seriesIndex);
        panel->update();
    }

    if (!emitSignals)
        return;
    emit mValueChanged(m_y, m_x, m_q);
    emit mValueChangedQ(m_q);
    emit mValueChangedGain(m_y);
    emit mValueChangedFreq(m_x);
    emit mValueChanged(eqPointValue());
    emit mValueChanged(eqPointValueSlope());
    emit mValueChangedType(m_curveType);
    emit mValueChangedSlopType(m_curveCode);
}

void GraphicsEQPoint::notifyChanged(bool emitSignals)
{
    refresh(emitSignals);
}

void GraphicsEQPoint::setX(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    if (m_frequencyLocked)
        return;
    CoordinatePointMoveable::setX(value, notify, emitSignals, skipConstrain);
}

void GraphicsEQPoint::setY(float value, bool notify, bool emitSignals, bool skipConstrain)
{
    CoordinatePointMoveable::setY(value, notify, emitSignals, skipConstrain);
}

bool GraphicsEQPoint::contains(double x, double y) const
{
    return geometry().contains(QPoint(int(x), int(y)));
}

QPointF GraphicsEQPoint::pixelPos() const
{
    const QRect g = geometry();
    return QPointF(g.left() + g.width() / 2, g.top() + g.height() / 2);
}

void GraphicsEQPoint::notifyMoved()
{
    emit mMoved(m_y, m_x);
}

void GraphicsEQPoint::notifyPlaced(const QPoint &topLeft)
{
    emit mPosChanged(topLeft);
}

void GraphicsEQPoint::mSetSlopType(SlopeType type, bool bTouchPoint)
{
    if (int(type) == m_slopeType)
        return;
    m_slopeType = type;
    if (bTouchPoint)
        refresh(true);
}

void GraphicsEQPoint::mSetSlopType(SlopeType type)
{
    mSetSlopType(type, true);
}

void GraphicsEQPoint::mSetNormalPointType(NormalEQPointType type)
{
    m_bandType = type;
    refresh(true);
}

void GraphicsEQPoint::mSetCurverType(int nType)
{
    m_curveType = nType;
    m_q = crossoverQ(nType);
    refresh(true);
}

void GraphicsEQPoint::mSetQValue(float fValue)
{
    if (m_frequencyLocked)
        return;
    m_q = fValue;
    refresh(true);
}

void GraphicsEQPoint::mSetXValue(float fValue)
{
    // Two NaNs are the same value here too, as in the holders.
    if (m_frequencyLocked || kvSameFloat(fValue, m_x))
        return;
    m_x = fValue;
    refresh(true);
}

void GraphicsEQPoint::mSetYValue(float fValue)
{
    if (kvSameFloat(fValue, m_y))
        return;
    m_y = fValue;
    refresh(true);
}

void GraphicsEQPoint::mSetEQPointValue(EQPointValue nValue)
{
    m_y = nValue.gain;
    if (!m_frequencyLocked) {
        m_x = nValue.frequency;
        m_q = nValue.q;
    }
    m_bandType = nValue.type;
    refresh(true);
}

void GraphicsEQPoint::mSetEQPointValue(EQPointValueSlope nValue)
{
    // A NaN fails both tests and stays as it is.
    const float lowest = m_pointKind == EQPointKind_HighPass ? kHighPassMinHz : kLowPassMinHz;
    float frequency = nValue.frequency;
    if (frequency < lowest)
        frequency = lowest;
    else if (frequency > kCrossoverMaxHz)
        frequency = kCrossoverMaxHz;
    m_x = frequency;
    m_slopeType = nValue.slopeType;
    m_curveType = nValue.curveType;
    refresh(true);
}

void GraphicsEQPoint::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed();
    // A label ignores the press, so it reaches the view, which drags the point.
    QLabel::mousePressEvent(event);
}
