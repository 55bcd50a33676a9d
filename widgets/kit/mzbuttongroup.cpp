/*
 * Keeps one MZStateValue holder per channel and ties the group to one holder at a time. Checking a
 * button writes that button and its group id into the bound holder through mDealChecked. The bound
 * holder reporting a button checks it through mDealStateValueChecked. Any holder reporting an id
 * gets the group's button of that id through mSetChecked. The group deletes its holders when it is
 * destroyed.
 */
#include "mzbuttongroup.h"

#include "mzstatevalue.h"

MZButtonGroup::MZButtonGroup(QObject *parent)
    : QButtonGroup(parent)
{
    connect(this, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), this,
            &MZButtonGroup::mDealChecked);
}

MZButtonGroup::~MZButtonGroup()
{
    qDeleteAll(m_states);
}

void MZButtonGroup::addState(QAbstractButton *button)
{
    auto *state = new MZStateValue();
    state->mSetValue(button, false, 0);
    connect(state, qOverload<int>(&MZStateValue::mValueChanged), this, &MZButtonGroup::mSetChecked);
    m_states.append(state);
}

MZStateValue *MZButtonGroup::state(int index) const
{
    return m_states.value(index, nullptr);
}

int MZButtonGroup::currentStateIndex() const
{
    return m_boundState ? m_states.indexOf(m_boundState) : -1;
}

void MZButtonGroup::changeState(int index)
{
    MZStateValue *next = state(index);
    if (!next || !next->button())
        return;
    // Only the bound holder may drive the buttons, so the previous one is cut off before the
    // switch.
    if (m_boundState)
        disconnect(m_boundState, qOverload<QAbstractButton *>(&MZStateValue::mValueChanged), this,
                   &MZButtonGroup::mDealStateValueChecked);
    m_boundState = next;
    // m_boundState is set first, so for a button of this group the buttonToggled this causes
    // reaches mDealChecked and stores the button, with its id, in the new holder.
    next->button()->setChecked(true);
    connect(next, qOverload<QAbstractButton *>(&MZStateValue::mValueChanged), this,
            &MZButtonGroup::mDealStateValueChecked);
    emit mStateChanged(index);
}

void MZButtonGroup::mDealChecked(QAbstractButton *button, bool checked)
{
    if (checked && m_boundState)
        m_boundState->mSetValue(button, true, id(button));
}

void MZButtonGroup::mSetChecked(int nID)
{
    MZStateValue *source = qobject_cast<MZStateValue *>(sender());
    QAbstractButton *b = button(nID);
    if (source && b)
        source->mSetValue(b, true, nID);
}

void MZButtonGroup::mDealStateValueChecked(QAbstractButton *button)
{
    if (button)
        button->setChecked(true);
}
