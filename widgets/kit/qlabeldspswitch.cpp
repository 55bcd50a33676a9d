/*
 * Shows the DSP state as a label: the switch slot sets the matching text, and the on state starts
 * a coarse timer whose event hides the label, while the off state shows it and leaves it up.
 */
#include "qlabeldspswitch.h"

#include "intervals.h"

#include <QTimerEvent>

QLabelDSPSwitch::QLabelDSPSwitch(QWidget *parent)
    : QLabel(parent), m_onText(tr("DSP音效已开启")), m_offText(tr("DSP音效已关闭"))
{
}

void QLabelDSPSwitch::updateText()
{
    setText(m_on ? m_onText : m_offText);
}

void QLabelDSPSwitch::mSetSwtich(bool bOn)
{
    m_on = bOn;
    // A pending hide is cancelled first, so switching off mid-countdown keeps the notice up and a
    // repeated on restarts the full delay.
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    if (bOn) {
        // Announces the change without popping up: a hidden notice stays hidden.
        setText(m_onText);
        m_timerId = startTimer(kvplatform::intervals().dspNoticeHide, Qt::CoarseTimer);
    } else {
        setText(m_offText);
        show();
    }
}

void QLabelDSPSwitch::mSetSwtich()
{
    mSetSwtich(false);
}

void QLabelDSPSwitch::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }
    killTimer(m_timerId);
    m_timerId = 0;
    hide();
}
