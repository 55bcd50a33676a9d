#pragma once

#include "dialogframe.h"

#include <QDialog>
#include <QPointer>

class MZDeviceAttribute;
class MZLineEdit;
class MZVirtualDevice;
class QLabel;
class QPushButton;

// Sets the amplifier's noise-gate threshold from a measurement: "获取" has
// the amplifier measure the level at minimum volume and reads it back; "设置"
// writes a threshold 3 dB above it, but never above -55 dB. "设置" is offered
// only once a measured level has come back from the amplifier; an answer
// that is no number leaves the level unknown, and the edit empty.
class FormNoiseGateThreshold : public QDialog
{
    Q_OBJECT
public:
    // The highest threshold written, and the margin above the measured level.
    static constexpr float kThresholdLimit = -55.0f;
    static constexpr float kMargin = 3.0f;

    explicit FormNoiseGateThreshold(QWidget *parent = nullptr);

    void setDevice(MZVirtualDevice *device);
    void retranslate();

    // min(level + 3, -55).
    static float thresholdFor(float level);

public slots:
    void mDealSet();

private:
    void dealGet();
    // Attribute 18 changed: a measured level, a threshold just written, or
    // no number at all (the amplifier could not measure).
    void dealLevel(MZDeviceAttribute *threshold);

    KvDialogFrame m_frame;
    MZLineEdit *m_edit;
    QPushButton *m_get;
    QPushButton *m_set;
    QLabel *m_tip;
    QPointer<MZVirtualDevice> m_device;
    // A measurement was asked for and its level has not come back yet.
    bool m_awaitingLevel = false;
};
