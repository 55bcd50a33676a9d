/*
 * A check box with a label laid over the whole box as its caption, keeping one boolean
 * MZStateValue holder per channel. The bound holder and the box mirror each other: toggling the
 * box writes the holder through mDealChecked, and the holder's bool mValueChanged sets the box.
 * Each resize makes both the caption and the indicator as large as the box. Holders are deleted
 * with the box.
 */
#include "mzcheckbox.h"

#include "mzstatevalue.h"
#include "stylesheet.h"

#include <QLabel>
#include <QResizeEvent>

MZCheckBox::MZCheckBox(QWidget *parent)
    : QCheckBox(parent), m_caption(new QLabel(this))
{
    m_caption->setAlignment(Qt::AlignCenter);
    // Clicks on the caption reach the box underneath.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::toggled, this, &MZCheckBox::mDealChecked);
}

MZCheckBox::~MZCheckBox()
{
    qDeleteAll(m_states);
}

void MZCheckBox::setLabelText(const QString &text)
{
    m_caption->setText(text);
}

void MZCheckBox::addState(bool v)
{
    auto *state = new MZStateValue();
    state->mSetValue(v);
    m_states.append(state);
}

MZStateValue *MZCheckBox::state(int index) const
{
    return m_states.value(index, nullptr);
}

void MZCheckBox::changeState(int index)
{
    if (index < 0 || index >= m_states.size())
        return;
    // Only the bound holder may set the box, so the previous one is cut off first.
    if (m_boundState)
        disconnect(m_boundState, qOverload<bool>(&MZStateValue::mValueChanged), this, &QAbstractButton::setChecked);
    m_boundState = m_states.at(index);
    // The value is shown before the connection is made; if it differs from the box's state,
    // toggled runs mDealChecked, which writes the same value back to the new holder.
    setChecked(m_boundState->toBool());
    connect(m_boundState, qOverload<bool>(&MZStateValue::mValueChanged), this, &QAbstractButton::setChecked);
}

void MZCheckBox::mDealChecked(bool bChecked)
{
    if (m_boundState)
        m_boundState->mSetValue(bChecked);
}

void MZCheckBox::resizeEvent(QResizeEvent *event)
{
    QCheckBox::resizeEvent(event);
    m_caption->resize(event->size());
    // The box's own style sheet only sizes the indicator; the look comes from
    // the parents' style sheets.
    kvSetStyleSheet(this, QStringLiteral("::indicator {width:%1px; height:%2px;}  ")
                              .arg(event->size().width())
                              .arg(event->size().height()));
}
