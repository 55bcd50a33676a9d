/*
 * Holds one value in a variant and announces it only when it really changes. Every typed setter
 * funnels into the variant setter. That setter compares by the stored type, stores the value,
 * caches the last EQ record, then emits the untyped signal and then the typed one. The
 * synchronizers keep a list of members they do not own. The radio-button and state-value ones cut
 * their own connections before setting the other members and restore them afterwards, so nothing
 * they set can come back into the same pass. MZWSSList owns state synchronizers and switches,
 * syncs or deletes them all together.
 */
#include "mzstatevalue.h"

MZStateValue::MZStateValue()
    : QObject(nullptr)
{
    kvRegisterValueTypes();
}

MZStateValueKind MZStateValue::valueKind()
{
    // An invalid variant or an unknown type matches no branch, so m_kind keeps its previous value:
    // Float at first, or Button after a button was set.
    const int type = m_value.userType();
    if (type == QMetaType::Int)
        m_kind = MZStateValueKind_Int;
    else if (type == QMetaType::Float)
        m_kind = MZStateValueKind_Float;
    else if (type == QMetaType::Bool)
        m_kind = MZStateValueKind_Bool;
    else if (type == qMetaTypeId<EQPointValue>())
        m_kind = MZStateValueKind_EQPointValue;
    else if (type == qMetaTypeId<EQPointValueSlope>())
        m_kind = MZStateValueKind_EQPointValueSlope;
    return m_kind;
}

bool MZStateValue::isSame(const QVariant &v) const
{
    // The stored value's type decides how the two are compared.
    const int stored = m_value.userType();
    // For the record types, the stored type decides the comparison, whatever type v holds.
    if (stored == qMetaTypeId<EQPointValue>())
        return kvSameRecord<EQPointValue>(m_value, v);
    if (stored == qMetaTypeId<EQPointValueSlope>())
        return kvSameRecord<EQPointValueSlope>(m_value, v);
    // A NaN float is the same as another NaN: otherwise an edit and its holder
    // would hand a NaN back and forth without end.
    if (stored == QMetaType::Float && v.userType() == QMetaType::Float)
        return kvSameFloat(m_value.toFloat(), v.toFloat());
    // Ints, bools, and a float against a non-float fall back to the variant's own equality.
    return m_value == v;
}

void MZStateValue::mSetValue(QVariant varValue)
{
    // No change means no store and no signal. This is what lets a holder wired both ways to a
    // control stop after one pass.
    if (isSame(varValue))
        return;
    m_value = varValue;
    const int type = m_value.userType();
    // The EQ records are also copied into the caches, which the EQ getters keep returning after a
    // value of another type replaces them.
    if (type == qMetaTypeId<EQPointValue>())
        m_lastEQPoint = m_value.value<EQPointValue>();
    else if (type == qMetaTypeId<EQPointValueSlope>())
        m_lastSlope = m_value.value<EQPointValueSlope>();
    // The synchronizers listen only to this untyped signal, so it goes out before the typed one.
    emit mValueChanged(m_value);
    emitTyped();
}

void MZStateValue::emitTyped()
{
    const int type = m_value.userType();
    // The record types have ids known only at run time, so they cannot be case labels and are
    // checked after the switch.
    switch (type) {
    case QMetaType::Int: emit mValueChanged(m_value.toInt()); return;
    case QMetaType::Float: emit mValueChanged(m_value.toFloat()); return;
    case QMetaType::Bool: emit mValueChanged(m_value.toBool()); return;
    default: break;
    }
    // The caches were just refreshed by mSetValue, so they equal the stored record.
    if (type == qMetaTypeId<EQPointValue>())
        emit mValueChanged(m_lastEQPoint);
    else if (type == qMetaTypeId<EQPointValueSlope>())
        emit mValueChanged(m_lastSlope);
    // Values of any other type announce themselves through the variant only.
}

void MZStateValue::mSetValue(float fValue)
{
    // Rounding comes before the comparison. For example, 0.123456 is stored as 0.1235, and a later
    // 0.12349 counts as no change.
    mSetValue(QVariant::fromValue(kvRoundToDecimals(fValue, 4)));
}

void MZStateValue::mSetValue(int nValue) { mSetValue(QVariant::fromValue(nValue)); }
void MZStateValue::mSetValue(bool bValue) { mSetValue(QVariant::fromValue(bValue)); }
void MZStateValue::mSetValue(EQPointValue EQpvValue) { mSetValue(QVariant::fromValue(EQpvValue)); }
void MZStateValue::mSetValue(EQPointValueSlope EQpvValue) { mSetValue(QVariant::fromValue(EQpvValue)); }

void MZStateValue::mSetValue(QAbstractButton *pButton, bool bSendSignal, int ID)
{
    // m_button is a QPointer, so once the held button is destroyed, passing null also counts as
    // the same and does nothing.
    if (pButton == m_button)
        return;
    m_button = pButton;
    // If the id is stored below, a later valueKind() sees an int and replaces Button with Int.
    m_kind = MZStateValueKind_Button;
    // A choice that is sent on becomes the held value too (silently: the id
    // is announced below). Otherwise the device's next report of the value
    // held before would look like no change, and the screen would keep
    // showing a choice the device no longer has.
    if (bSendSignal)
        m_value = QVariant(ID);
    // The id signal is the int overload only. It skips isSame and the untyped signal, so state
    // synchronizers never hear it.
    emit mValueChanged(pButton);
    if (bSendSignal)
        emit mValueChanged(ID);
}

// ---------------------------------------------------------------------------

MZWidgetSynchronizer::MZWidgetSynchronizer(QObject *parent)
    : QObject(parent)
{
}

void MZWidgetSynchronizer::append(QObject *member)
{
    if (!member)
        return;
    // Appending the same object twice lists it twice; on destruction, removeAll drops both
    // entries.
    m_members.append(member);
    // A member that goes away must not be reached through a stale pointer.
    connect(member, &QObject::destroyed, this, [this](QObject *gone) { m_members.removeAll(gone); });
}

// ---------------------------------------------------------------------------

MZWidgetSynchronizerRadioButton::MZWidgetSynchronizerRadioButton(QObject *parent)
    : MZWidgetSynchronizer(parent)
{
}

void MZWidgetSynchronizerRadioButton::addWidget(QObject *button)
{
    append(button);
    // This runs before the new button is wired, so its own toggle cannot reach mSelected. Example:
    // adding an unchecked button to a set with one checked member checks the new button.
    setAllChecked(anyChecked());
    if (m_connected) {
        // While cut (inside mSelected), the new button is not wired here; connectAll wires it
        // later, and UniqueConnection keeps that from doubling.
        if (QAbstractButton *b = asButton(button))
            connect(b, &QAbstractButton::toggled, this, &MZWidgetSynchronizerRadioButton::mSelected,
                    Qt::UniqueConnection);
    }
}

bool MZWidgetSynchronizerRadioButton::anyChecked() const
{
    for (QObject *m : members()) {
        if (QAbstractButton *b = asButton(m); b && b->isChecked())
            return true;
    }
    return false;
}

void MZWidgetSynchronizerRadioButton::setAllChecked(bool checked)
{
    const QList<QObject *> list = members();
    for (QObject *m : list) {
        if (QAbstractButton *b = asButton(m))
            b->setChecked(checked);
    }
}

void MZWidgetSynchronizerRadioButton::disconnectAll()
{
    for (QObject *m : members()) {
        if (QAbstractButton *b = asButton(m))
            disconnect(b, &QAbstractButton::toggled, this, &MZWidgetSynchronizerRadioButton::mSelected);
    }
    // With the links cut, the last button that reported itself checked is checked again without
    // mSelected hearing of it.
    if (m_rememberedChecked)
        m_rememberedChecked->setChecked(true);
    m_connected = false;
}

void MZWidgetSynchronizerRadioButton::connectAll()
{
    for (QObject *m : members()) {
        if (QAbstractButton *b = asButton(m))
            connect(b, &QAbstractButton::toggled, this, &MZWidgetSynchronizerRadioButton::mSelected,
                    Qt::UniqueConnection);
    }
    // Repeated calls are harmless: UniqueConnection refuses a second identical connection.
    m_connected = true;
}

void MZWidgetSynchronizerRadioButton::ensureConnected()
{
    if (!m_connected)
        connectAll();
}

void MZWidgetSynchronizerRadioButton::mSelected(bool bChekcked)
{
    // Called directly rather than through a signal, sender() is null, and so is source.
    QAbstractButton *source = asButton(sender());
    // A member that reports itself unchecked has just been unchecked, usually
    // by its exclusive group because the user picked another channel. Checking
    // it again on the way would fight that group and leave a mixed pair.
    if (!bChekcked && source && source == m_rememberedChecked)
        m_rememberedChecked = nullptr;
    // Cutting first keeps the setChecked calls below from re-entering mSelected. The cut also
    // re-checks the remembered button, which is why an unchecking source is forgotten just above.
    if (m_connected)
        disconnectAll();
    // A check remembers its source, and an uncheck forgets any button remembered before.
    m_rememberedChecked = bChekcked ? source : nullptr;
    const QList<QObject *> list = members();
    for (QObject *m : list) {
        // Example: buttons A and B, A toggled on. B is checked, and B's own toggle goes unheard
        // because of the cut.
        if (m == sender())
            continue;
        if (QAbstractButton *b = asButton(m))
            b->setChecked(bChekcked);
    }
    if (!m_connected)
        connectAll();
}

// ---------------------------------------------------------------------------

MZWidgetSysnchronizerStateValue::MZWidgetSysnchronizerStateValue(QObject *parent)
    : MZWidgetSynchronizer(parent)
{
}

MZWidgetSysnchronizerStateValue::~MZWidgetSysnchronizerStateValue()
{
    // Cuts the links while the holders are still alive, because members are not owned.
    if (m_connected)
        disconnectAll();
}

void MZWidgetSysnchronizerStateValue::addStateValue(MZStateValue *state)
{
    if (!state)
        return;
    append(state);
    // A new state synchronizer starts disconnected, so holders added to it are wired only by
    // connectAll, ensureConnected or syncFrom.
    if (m_connected)
        connect(state, qOverload<QVariant>(&MZStateValue::mValueChanged), this,
                &MZWidgetSysnchronizerStateValue::mDealValueChanged, Qt::UniqueConnection);
}

void MZWidgetSysnchronizerStateValue::disconnectAll()
{
    for (QObject *m : members()) {
        if (MZStateValue *s = qobject_cast<MZStateValue *>(m))
            disconnect(s, qOverload<QVariant>(&MZStateValue::mValueChanged), this,
                       &MZWidgetSysnchronizerStateValue::mDealValueChanged);
    }
    m_connected = false;
}

void MZWidgetSysnchronizerStateValue::connectAll()
{
    for (QObject *m : members()) {
        if (MZStateValue *s = qobject_cast<MZStateValue *>(m))
            connect(s, qOverload<QVariant>(&MZStateValue::mValueChanged), this,
                    &MZWidgetSysnchronizerStateValue::mDealValueChanged, Qt::UniqueConnection);
    }
    m_connected = true;
}

void MZWidgetSysnchronizerStateValue::ensureDisconnected()
{
    if (m_connected)
        disconnectAll();
}

void MZWidgetSysnchronizerStateValue::ensureConnected()
{
    if (!m_connected)
        connectAll();
}

void MZWidgetSysnchronizerStateValue::syncFrom(int index)
{
    // Checked against the member list, which shrinks when a holder is destroyed.
    if (index < 0 || index >= members().size())
        return;
    QObject *source = members().at(index);
    if (MZStateValue *s = qobject_cast<MZStateValue *>(source))
        mirror(source, s->value());
}

void MZWidgetSysnchronizerStateValue::mDealValueChanged(QVariant varValue)
{
    // sender() marks the source, so the value is not set back into the holder that sent it.
    mirror(sender(), varValue);
}

void MZWidgetSysnchronizerStateValue::mirror(QObject *source, const QVariant &v)
{
    // Cut first, so that the members set here cannot come back into this pass.
    if (m_connected)
        disconnectAll();
    const QList<QObject *> list = members();
    for (QObject *m : list) {
        if (m == source)
            continue;
        // Each receiver still runs its own isSame and typed signals, so its control updates; its
        // untyped signal goes unheard while the links are cut.
        if (MZStateValue *s = qobject_cast<MZStateValue *>(m))
            s->mSetValue(v);
    }
    // This reconnects even a synchronizer that was off before the pass, so syncFrom always leaves
    // it on.
    if (!m_connected)
        connectAll();
}

// ---------------------------------------------------------------------------

MZWSSList::~MZWSSList()
{
    clear();
}

MZWidgetSysnchronizerStateValue *MZWSSList::createSynchronizer()
{
    // Created without a QObject parent; the vector and clear() own it.
    auto *s = new MZWidgetSysnchronizerStateValue();
    m_synchronizers.push_back(s);
    return s;
}

void MZWSSList::clear()
{
    // Each synchronizer cuts its connections as it goes.
    const std::vector<MZWidgetSysnchronizerStateValue *> list = std::move(m_synchronizers);
    m_synchronizers.clear();
    for (MZWidgetSysnchronizerStateValue *s : list)
        delete s;
}

void MZWSSList::disconnectAll()
{
    // ensureDisconnected skips synchronizers that are already off.
    for (MZWidgetSysnchronizerStateValue *s : m_synchronizers)
        s->ensureDisconnected();
}

void MZWSSList::connectAll()
{
    for (MZWidgetSysnchronizerStateValue *s : m_synchronizers)
        s->ensureConnected();
}

void MZWSSList::syncFrom(int index)
{
    // The same index is used in each synchronizer. Those too short to have it do nothing; the rest
    // end connected.
    for (MZWidgetSysnchronizerStateValue *s : m_synchronizers)
        s->syncFrom(index);
}
