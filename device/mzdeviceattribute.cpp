/*
 * Implements the device model's settings. A change enters through mSetValue, which compares it
 * with the stored value according to its type, keeps the old value as the previous one, and emits
 * one typed signal and then the generic one. A nesting counter lets a write made by a listener
 * during that notification be recognised as a correction of the outermost value. The link
 * attribute listens to its own int signal to announce when joint adjustment starts and ends. The
 * mode attribute turns load and save into the values it writes and tracks the current preset.
 */
#include "mzdeviceattribute.h"

MZDeviceAttribute::MZDeviceAttribute(quint16 id, QObject *parent)
    : QObject(parent), m_id(id)
{
    kvRegisterValueTypes();
}

void MZDeviceAttribute::addSendBlock(bool add)
{
    // Each true adds one and each false takes one away. An unmatched false drives the count below
    // zero, and the else branch puts it back to 0, so stray releases never make later blocks need
    // extra releases. For example, a count of 0 and add(false) gives -1, which is reset to 0 and
    // leaves sending unblocked.
    m_blockCounter += add ? 1 : -1;
    if (m_blockCounter > 0) {
        m_sendBlocked = true;
    } else {
        m_sendBlocked = false;
        m_blockCounter = 0;
    }
}

bool MZDeviceAttribute::isChange(const QVariant &v) const
{
    // The type of the stored value picks the comparison, and the record types leave the decision
    // to kvSameRecord.
    const int stored = m_value.userType();
    if (stored == qMetaTypeId<EQPointValue>())
        return !kvSameRecord<EQPointValue>(m_value, v);
    if (stored == qMetaTypeId<EQPointValueSlope>())
        return !kvSameRecord<EQPointValueSlope>(m_value, v);
    if (stored == qMetaTypeId<FreeLinkBit8Channel>())
        return !kvSameRecord<FreeLinkBit8Channel>(m_value, v);
    if (stored == qMetaTypeId<RequestKV730ModeNameData>())
        return !kvSameRecord<RequestKV730ModeNameData>(m_value, v);
    if (stored == qMetaTypeId<RequestKV730ModeAllNameData>())
        return !kvSameRecord<RequestKV730ModeAllNameData>(m_value, v);
    // With nothing stored, any valid incoming value counts as a change and an invalid one does
    // not.
    if (!m_value.isValid())
        return v.isValid();
    // Floats compare as numbers, with NaN the same as NaN (see kvSameFloat).
    if (m_value.userType() == QMetaType::Float && v.userType() == QMetaType::Float)
        return !kvSameFloat(m_value.toFloat(), v.toFloat());
    // Doubles compare by value, with two NaNs counting as equal. Without that, NaN != NaN would
    // make every repeated NaN write a change.
    if (m_value.userType() == QMetaType::Double && v.userType() == QMetaType::Double) {
        const double a = m_value.toDouble(), b = v.toDouble();
        return !(a == b || (std::isnan(a) && std::isnan(b)));
    }
    // All other types fall back to QVariant equality.
    return !(m_value == v);
}

void MZDeviceAttribute::mSetValue(QVariant v)
{
    // An unchanged value is dropped unless alwaysNotify is set; in that case a repeat is announced
    // again.
    if (!isChange(v) && !m_alwaysNotify)
        return;
    m_previousValue = m_value;
    m_value = v;
    // Only the outermost call records the told value. A listener writing back during emitTyped
    // raises m_telling to 2, so isCorrection() is true and m_told still holds the value being
    // told.
    if (m_telling == 0)
        m_told = v;
    ++m_telling;
    // The typed signal goes out before the generic one, and both run inside the telling count.
    emitTyped(v);
    emit mValueChanged(this);
    --m_telling;
}

void MZDeviceAttribute::emitTyped(const QVariant &v)
{
    const int type = v.userType();
    switch (type) {
    case QMetaType::Bool: emit mValueChanged(v.toBool()); return;
    case QMetaType::Int: emit mValueChanged(v.toInt()); return;
    case QMetaType::QString: emit mValueChanged(v.toString()); return;
    case QMetaType::Float: emit mValueChanged(v.toFloat()); return;
    default: break;
    }
    if (type == qMetaTypeId<EQPointValue>())
        emit mValueChanged(v.value<EQPointValue>());
    else if (type == qMetaTypeId<EQPointValueSlope>())
        emit mValueChanged(v.value<EQPointValueSlope>());
    else if (type == qMetaTypeId<FreeLinkBit8Channel>())
        emit mValueChanged(v.value<FreeLinkBit8Channel>());
    else if (type == qMetaTypeId<RequestKV730ModeNameData>())
        emit mValueChanged(v.value<RequestKV730ModeNameData>());
    else if (type == qMetaTypeId<RequestKV730ModeAllNameData>())
        emit mValueChanged(v.value<RequestKV730ModeAllNameData>());
    // QByteArray, double and invalid values have no typed signal.
}

void MZDeviceAttribute::mSetValue(float fValue) { mSetValue(QVariant::fromValue(fValue)); }
void MZDeviceAttribute::mSetValue(int nValue) { mSetValue(QVariant::fromValue(nValue)); }
void MZDeviceAttribute::mSetValue(bool bValue) { mSetValue(QVariant::fromValue(bValue)); }
void MZDeviceAttribute::mSetValue(EQPointValue pValue) { mSetValue(QVariant::fromValue(pValue)); }
void MZDeviceAttribute::mSetValue(EQPointValueSlope pValue) { mSetValue(QVariant::fromValue(pValue)); }
void MZDeviceAttribute::mSetValue(QString strText) { mSetValue(QVariant::fromValue(strText)); }
void MZDeviceAttribute::mSetValue(FreeLinkBit8Channel linkData) { mSetValue(QVariant::fromValue(linkData)); }
void MZDeviceAttribute::mSetValue(RequestKV730ModeNameData data) { mSetValue(QVariant::fromValue(data)); }
void MZDeviceAttribute::mSetValue(RequestKV730ModeAllNameData data) { mSetValue(QVariant::fromValue(data)); }

void MZDeviceAttribute::mSetValue(void *pData, int nSize)
{
    // Raw bytes with no source or a negative size are refused, never read.
    if (!pData || nSize < 0)
        return;
    mSetValue(QVariant::fromValue(QByteArray(static_cast<const char *>(pData), nSize)));
}

void MZDeviceAttribute::mUpdateAttribute()
{
    emit mUpdateRequest(this);
}

// ---------------------------------------------------------------------------

MZDeviceAttributeLink::MZDeviceAttributeLink(quint16 id, QObject *parent)
    : MZDeviceAttribute(id, parent)
{
    // The attribute watches its own int signal, so mDealTypeChanged runs after m_previousValue has
    // already been replaced.
    connect(this, SIGNAL(mValueChanged(int)), this, SLOT(mDealTypeChanged(int)));
}

void MZDeviceAttributeLink::mDealTypeChanged(int nIndex)
{
    // The previous value is the one before this change. So 0 to 3 emits true, 3 to 0 emits false,
    // and 3 to 5 or 0 to 0 emit nothing.
    const int previous = previousValue().toInt();
    if (previous == 0 && nIndex > 0)
        emit mEnableLink(true);
    else if (previous > 0 && nIndex == 0)
        emit mEnableLink(false);
}

// ---------------------------------------------------------------------------

MZDeviceAttributeMode::MZDeviceAttributeMode(quint16 id, QObject *parent)
    : MZDeviceAttribute(id, parent)
{
}

void MZDeviceAttributeMode::mLoadMode(int nMode)
{
    // Only the low seven bits are written as the value (130 gives 2), while the full number goes
    // to mSetCurrentMode.
    mSetValue(int(nMode & 0x7F));
    mSetCurrentMode(nMode);
}

// Saving the same preset twice in a row stores the same value, so mSetValue drops the second save
// unless alwaysNotify is set.
void MZDeviceAttributeMode::mSaveMode(int nMode)
{
    // The low byte of (n & 0x7F) - 128 is 0x80 | n: "save into preset n".
    mSetValue(int((nMode & 0x7F) - 128));
}

void MZDeviceAttributeMode::mSetCurrentMode(int nMode)
{
    // A repeat of the current mode is silent.
    if (nMode == m_currentMode)
        return;
    m_currentMode = nMode;
    emit mModeChanged(nMode);
}
