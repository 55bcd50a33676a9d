#pragma once

#include "hidbackend.h"
#include "mzvirtualdevice.h"
#include "sceneimage.h"

#include <QBasicTimer>

#include <optional>

class QHID;
class MZRequestKV260;
class ReplayResultDataCRV1;

// The amplifier's device model: its 427 attributes, the transport and the
// protocol over it, connect and disconnect, identification, the status poll,
// the reply dispatcher that turns the amplifier's records into attribute
// values, the scene codec, and the blocking of channels that follow others
// in a link. GUI thread only.
class MZVirtualDeviceKV260 : public MZVirtualDevice
{
    Q_OBJECT
public:
    enum DeviceType {
        DeviceType_Standard = 0,    // the only type an identification sets
        DeviceType_LevelSelect = 1, // known to the window, never reported
    };
    Q_ENUM(DeviceType)

    // What an identification text must contain.
    static constexpr char Identifier[] = "B305-C-QKV417";

    explicit MZVirtualDeviceKV260(QObject *parent = nullptr);
    ~MZVirtualDeviceKV260() override;

    // The interface that the next connect opens.
    void setHidInterface(const kvplatform::HidInterfaceInfo &iface);
    // The transport, for the search of amplifiers.
    QHID *hid() const { return m_hid; }

    // Queue record reads: channel 1, the system record when withSystem, then
    // channels 2 to 6; or one record (0 system, 1 to 6 a channel).
    void readAll(bool withSystem);
    void readChannel(int index);

    // Blocks or unblocks the sending of one channel's attributes, except its
    // routing, mute, phase and delay, which stay its own.
    void setChannelBlocked(int channel, bool blocked);
    // One step down of the send-block counters of CH2, CH4 and CH6's mute,
    // phase and delay.
    void unblockLinkedChannelControls();

    // The last scene loaded or sent held values outside the ranges of their
    // controls, or numbers that are not finite, and was limited first.
    bool sceneValuesLimited() const { return m_sceneValuesLimited; }

    int deviceType() const { return m_deviceType; }
    int playSourceType() const { return m_playSourceType; }
    bool isPolling() const { return m_pollTimer.isActive(); }

signals:
    void mDeviceType(MZVirtualDeviceKV260::DeviceType dt);
    void mEQPassStateChanged(bool bEnabled);
    void mPlaySourceTypeChanged(int);
    void mOnLRLink(bool bisLRLink);

public slots:
    // A joint adjustment (ids 30 to 33) started or ended.
    void mDealLinkChanged(bool bEnable);
    // The free-link masks (id 34) changed.
    void mCloseChannelFreeLink();
    void mDealSystemEQPass(bool bEnable);

protected:
    MZRequest *createRequest(MZDeviceAttribute *attribute, int mode) override;
    void connectDevice() override;
    void disconnectDevice() override;
    void handleReply(ReplayResult *reply) override;
    bool allowedWhileDisconnected(MZDeviceAttribute *attribute) override;
    QByteArray sceneData() override;
    int sceneFileSize() const override { return kSceneImageSize; }
    bool loadScene(const QByteArray &data) override;
    bool sendScene(const QByteArray &data) override;
    void attributeChanged(MZDeviceAttribute *attribute) override;

    void timerEvent(QTimerEvent *event) override;

private:
    void buildAttributes();
    void applyValues(const AttributeValueList &values);
    // The link is lost or could not be brought up: poll stopped, transport
    // closed, and the time-out reported unless the link was already down.
    void dropLink();
    void updateLinkBlocks();

    void applyReadValue(const MZRequestKV260 &request, quint16 id, const std::optional<QVariant> &value);
    void dealReadRecord(const MZRequestKV260 &request, const QByteArray &payload);
    void dealConnection(const MZRequestKV260 &request, const ReplayResultDataCRV1 &data);
    void dealStatus(const QByteArray &payload);
    void dealIdentification(const QByteArray &payload);

    SceneImage m_sceneImage;
    QHID *m_hid = nullptr;
    QBasicTimer m_pollTimer;
    int m_deviceType = DeviceType_Standard;
    int m_playSourceType = 255;
    bool m_sceneValuesLimited = false;
};
