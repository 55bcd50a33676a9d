#include "mzlineedit.h"

#include "mzstatevalue.h"
#include "wheelstep.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

// Text the user typed, as a number. Anything that does not read as a finite
// number (a comma, "1.2.3", "nan", "inf", an overflow) counts as unreadable
// and gives 0.
float readNumber(const QString &text)
{
    bool ok = false;
    const float v = text.toFloat(&ok);
    return ok && std::isfinite(v) ? v : 0.0f;
}

bool digitsAndDotsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

MZLineEdit::MZLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    mSetValue(0.0f);
    connect(this, &QLineEdit::editingFinished, this, &MZLineEdit::mDealInput);
}

MZLineEdit::~MZLineEdit()
{
    qDeleteAll(m_states);
}

float MZLineEdit::roundToDecimals(float x) const
{
    return kvRoundToDecimals(x, m_decimals);
}

void MZLineEdit::setRange(float min, float max)
{
    m_minimum = roundToDecimals(min);
    m_maximum = roundToDecimals(max);
    m_rangeEnabled = true;
}

void MZLineEdit::setSpecialValueText(float value, const QString &text)
{
    m_specialValue = roundToDecimals(value);
    m_specialText = text;
    m_specialEnabled = true;
}

MZStateValue *MZLineEdit::addState(float v)
{
    auto *state = new MZStateValue();
    state->mSetValue(v);
    m_states.append(state);
    return state;
}

MZStateValue *MZLineEdit::state(int index) const
{
    return m_states.value(index, nullptr);
}

void MZLineEdit::changeState(int index)
{
    if (index < 0 || index >= m_states.size())
        return;
    if (m_boundState)
        disconnect(m_boundState, qOverload<float>(&MZStateValue::mValueChanged), this, &MZLineEdit::mSetValue);
    m_boundState = m_states.at(index);
    mSetValue(m_boundState->toFloat());
    connect(m_boundState, qOverload<float>(&MZStateValue::mValueChanged), this, &MZLineEdit::mSetValue);
}

void MZLineEdit::stepUp()
{
    mSetValue(m_value + m_step);
}

void MZLineEdit::stepDown()
{
    mSetValue(m_value - m_step);
}

void MZLineEdit::showNoValue()
{
    m_value = std::numeric_limits<float>::quiet_NaN();
    setText(QString());
    m_lastText.clear();
}

float MZLineEdit::snap(float x) const
{
    // The ends are tested even without a range in force.
    if (m_minimum >= x)
        return m_minimum;
    if (x >= m_maximum)
        return m_maximum;
    if (m_step == 0.0f)
        return x; // no grid to snap to
    const int n = QString::number(double(x / m_step), 'f', 0).toInt();
    const float lower = float(n) * m_step;
    const float upper = float(n + 1) * m_step;
    return x - lower > upper - x ? upper : lower;
}

void MZLineEdit::mSetValue(float fValue)
{
    float x = fValue;
    if (m_snapToStep)
        x = snap(x);
    if (m_rangeEnabled) {
        if (x < m_minimum)
            x = m_minimum;
        else if (x > m_maximum)
            x = m_maximum;
    }
    x = roundToDecimals(x);
    // A value whose decimals differ from the ones in force (10000.4 on an
    // edit that shows none from 10000 on) is rounded again with its own, so
    // that the value kept, written to the holder and emitted is the one the
    // text shows. Bounded: the callback settles after a round or two.
    qint8 decimals = m_decimals;
    for (int round = 0; m_decimalsCallback && round < 3; ++round) {
        const qint8 wanted = qint8(m_decimalsCallback(x));
        if (wanted == decimals)
            break;
        decimals = wanted;
        x = kvRoundToDecimals(x, decimals);
    }
    if (x == m_value)
        return;
    m_value = x;
    m_decimals = decimals;
    if (m_specialEnabled && x == m_specialValue)
        setText(m_specialText);
    else
        setText(QString::number(double(x), 'f', m_decimals) + m_suffix);
    if (m_boundState)
        m_boundState->mSetValue(x);
    m_lastText = text();
    if (m_stepCallback)
        m_step = m_stepCallback(x);
    emit mValueChanged(x);
}

float MZLineEdit::parse(const QString &t) const
{
    if (t == m_specialText)
        return m_specialValue;
    if (digitsAndDotsOnly(t))
        return readNumber(t);
    // Anything else is read without its unit: "1000Hz" is 1000, "-12.5" is
    // -12.5 where there is no suffix.
    const int keep = t.size() - m_suffix.size();
    return readNumber(keep >= 0 ? t.left(keep) : t);
}

void MZLineEdit::mDealInput()
{
    const QString t = text();
    // Text the user did not change says nothing new. It need not read back as
    // the value either: after a language switch a muted gain still shows the
    // old special text until its next value, and reading that would unmute it.
    if (t != m_lastText)
        mSetValue(parse(t));
    clearFocus();
}

// A step is the edit's own: the event is accepted, so it does not go on to
// the parent (a scroll area would scroll, a dialog move the focus).
void MZLineEdit::wheelEvent(QWheelEvent *event)
{
    QWidget::wheelEvent(event);
    if (isReadOnly())
        return;
    const int delta = kvWheelDirection(event);
    if (delta > 0)
        stepUp();
    else if (delta < 0)
        stepDown();
    else
        return;
    event->accept();
}

void MZLineEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    if (isReadOnly())
        return;
    if (event->key() == Qt::Key_Up)
        stepUp();
    else if (event->key() == Qt::Key_Down)
        stepDown();
    else
        return;
    event->accept();
}

void MZLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Posted, so the selection outlives the mouse click that gave the focus.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
    emit mGetFocus();
}

void MZLineEdit::focusOutEvent(QFocusEvent *event)
{
    // Unconfirmed typing is dropped: the edit shows its value again before
    // the base handling announces the end of editing.
    setText(m_lastText);
    QLineEdit::focusOutEvent(event);
}
