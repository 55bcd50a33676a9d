#pragma once

#include "valuetypes.h"

#include <QObject>
#include <QString>
#include <QVariant>

// One numbered setting of the amplifier in the device model: its id, its value
// and the value before the last change. Controls bind to it both ways; the
// device model sends its changes and answers its read requests.
class MZDeviceAttribute : public QObject
{
    Q_OBJECT
public:
    explicit MZDeviceAttribute(quint16 id, QObject *parent = nullptr);

    quint16 id() const { return m_id; }
    QVariant value() const { return m_value; }
    QVariant previousValue() const { return m_previousValue; }

    // A listener that cannot show the value it is told (a control with a
    // narrower range or coarser steps) may write back what it shows while the
    // attribute is still telling its listeners: such a write is a correction,
    // and toldValue() the value it corrects.
    bool isCorrection() const { return m_telling > 1; }
    QVariant toldValue() const { return m_told; }

    bool alwaysNotify() const { return m_alwaysNotify; }
    void setAlwaysNotify(bool on) { m_alwaysNotify = on; }

    // Nested blocking: each add(true) needs its add(false) before sending resumes.
    void addSendBlock(bool add);
    // Sets the flag directly, leaving the nesting count alone (link blocking).
    void setSendBlocked(bool blocked) { m_sendBlocked = blocked; }
    bool isSendBlocked() const { return m_sendBlocked; }
    int sendBlockCount() const { return m_blockCounter; }

signals:
    void mValueChanged(MZDeviceAttribute *pda);
    void mValueChanged(float);
    void mValueChanged(int);
    void mValueChanged(bool);
    void mValueChanged(EQPointValue pValue);
    void mValueChanged(EQPointValueSlope pValue);
    void mValueChanged(FreeLinkBit8Channel pValue);
    void mValueChanged(RequestKV730ModeNameData pValue);
    void mValueChanged(RequestKV730ModeAllNameData pValue);
    void mValueChanged(QString);
    void mUpdateRequest(MZDeviceAttribute *pda);

public slots:
    void mSetValue(QVariant varValue);
    void mSetValue(float fValue);
    void mSetValue(int nValue);
    void mSetValue(bool bValue);
    void mSetValue(EQPointValue pValue);
    void mSetValue(EQPointValueSlope pValue);
    void mSetValue(QString strText);
    void mSetValue(FreeLinkBit8Channel linkData);
    void mSetValue(RequestKV730ModeNameData data);
    void mSetValue(RequestKV730ModeAllNameData data);
    void mSetValue(void *pData, int nSize);
    void mUpdateAttribute();

private:
    bool isChange(const QVariant &v) const;
    void emitTyped(const QVariant &v);

    quint16 m_id;
    QVariant m_value;
    QVariant m_previousValue;
    bool m_alwaysNotify = false;
    int m_telling = 0; // nesting of mSetValue's notifications
    QVariant m_told;   // the value of the outermost one
    bool m_sendBlocked = false;
    int m_blockCounter = 0;
};

// Joint adjustment of a channel pair (ids 30 to 33): the value names the
// reference channel, 0 for none. Announces when joint adjustment starts and ends.
class MZDeviceAttributeLink : public MZDeviceAttribute
{
    Q_OBJECT
public:
    explicit MZDeviceAttributeLink(quint16 id, QObject *parent = nullptr);

signals:
    void mEnableLink(bool);

public slots:
    void mDealTypeChanged(int nIndex);
};

// EQ pass-through of a channel: behaves exactly as the base.
class MZDeviceAttributeEQPass : public MZDeviceAttribute
{
public:
    using MZDeviceAttribute::MZDeviceAttribute;
};

// The preset slot (id 6): loading writes the preset number, saving writes it
// with bit 7 set.
class MZDeviceAttributeMode : public MZDeviceAttribute
{
    Q_OBJECT
public:
    explicit MZDeviceAttributeMode(quint16 id, QObject *parent = nullptr);

    int currentMode() const { return m_currentMode; }

    // Before the first load or report the current mode names no preset, so
    // the first one is always announced.
    static constexpr int NoMode = -1000;

signals:
    void mModeChanged(int);

public slots:
    void mLoadMode(int nMode);
    void mSaveMode(int nMode);
    void mSetCurrentMode(int nMode);

private:
    int m_currentMode = NoMode;
};

// The free-link masks (id 34).
class MZDeviceAttributeFreeLink : public MZDeviceAttribute
{
    Q_OBJECT
public:
    using MZDeviceAttribute::MZDeviceAttribute;
};

// The six preset names as read from the amplifier (id 40, read only).
class MZDeviceAttributeGetModeName : public MZDeviceAttribute
{
    Q_OBJECT
public:
    using MZDeviceAttribute::MZDeviceAttribute;
};

// One preset name to write (id 41, write only).
class MZDeviceAttributeModeName : public MZDeviceAttribute
{
    Q_OBJECT
public:
    using MZDeviceAttribute::MZDeviceAttribute;
};
