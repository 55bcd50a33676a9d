#include "mzvirtualdevicekv260.h"

#include "attributecatalogue.h"
#include "communicationrule.h"
#include "intervals.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzrequest.h"
#include "qhid.h"

#include <QTimerEvent>
#include <QVector>

#include <cmath>

namespace CMD = CommunicationCMD_System;

namespace {

// The channels that each joint adjustment makes followers.
struct JointLink
{
    quint16 id;
    QVector<int> followers;
};

const QVector<JointLink> &jointLinks()
{
    static const QVector<JointLink> links = {
        {AttributeID_KV260_JointAdjustFront, {2}},
        {AttributeID_KV260_JointAdjustRear, {4}},
        {AttributeID_KV260_JointAdjustCenterSub, {6}},
        {AttributeID_KV260_JointAdjustAll, {2, 3, 4}},
    };
    return links;
}

} // namespace

MZVirtualDeviceKV260::MZVirtualDeviceKV260(QObject *parent)
    : MZVirtualDevice(parent)
{
    qRegisterMetaType<MZVirtualDeviceKV260::DeviceType>("MZVirtualDeviceKV260::DeviceType");
    buildAttributes();
    m_hid = new QHID;
    // The protocol object owns the transport; it lives as long as the device.
    auto *rule = new CommunicationRuleKV260(m_hid, this);
    setCommunicationRule(rule);
    connect(rule, &CommunicationRule::mDistributtionReplayResult, this, &MZVirtualDevice::mSlotDealResult);
}

MZVirtualDeviceKV260::~MZVirtualDeviceKV260()
{
    m_pollTimer.stop();
}

void MZVirtualDeviceKV260::buildAttributes()
{
    for (int i = 0; i < kKV260AttributeCount; ++i) {
        const auto id = quint16(i);
        const AttributeInfo *info = kvAttributeInfo(id);
        MZDeviceAttribute *attribute = kvCreateAttribute(id);
        appendAttribute(attribute, info->readable, info->writable);
        switch (info->kind) {
        case AttributeKind::Link:
            connect(static_cast<MZDeviceAttributeLink *>(attribute), &MZDeviceAttributeLink::mEnableLink, this,
                    &MZVirtualDeviceKV260::mDealLinkChanged);
            break;
        case AttributeKind::FreeLink:
            connect(attribute, qOverload<FreeLinkBit8Channel>(&MZDeviceAttribute::mValueChanged), this,
                    &MZVirtualDeviceKV260::mCloseChannelFreeLink);
            break;
        case AttributeKind::GetModeName:
            qCDebug(kvLogDevice) << "LoadModeName : " << id;
            break;
        case AttributeKind::ModeName:
            qCDebug(kvLogDevice) << "SaveModeName : " << id;
            break;
        default:
            break;
        }
    }
    connect(findAttribute(AttributeID_KV260_SystemEQPass), qOverload<bool>(&MZDeviceAttribute::mValueChanged), this,
            &MZVirtualDeviceKV260::mDealSystemEQPass);
}

void MZVirtualDeviceKV260::setHidInterface(const kvplatform::HidInterfaceInfo &iface)
{
    m_hid->setInterface(iface);
}

// ---------------------------------------------------------------------------
// Requests

MZRequest *MZVirtualDeviceKV260::createRequest(MZDeviceAttribute *attribute, int mode)
{
    if (!attribute)
        return nullptr;
    // CH7 and CH8 live in the model only: the amplifier has no command for
    // them, so their changes send nothing.
    const std::optional<AttributeCommand> command = kvAttributeCommand(attribute->id());
    if (!command)
        return nullptr;
    auto *request = new MZRequestKV260;
    request->setCommand(command->group, command->code);
    request->setValue(attribute->value());
    request->setMode(mode);
    request->setAttributeId(attribute->id());
    return request;
}

bool MZVirtualDeviceKV260::allowedWhileDisconnected(MZDeviceAttribute *attribute)
{
    return attribute->id() == AttributeID_KV260_Connection && attribute->value().toInt() == 0;
}

void MZVirtualDeviceKV260::readAll(bool withSystem)
{
    readChannel(1);
    if (withSystem)
        readChannel(0);
    for (int k = 2; k <= kKV260RecordChannelCount; ++k)
        readChannel(k);
}

void MZVirtualDeviceKV260::readChannel(int index)
{
    enqueue(new MZRequestKV260(CommunicationCMDGroup_System, CMD::ReadRecord, index, RequestMode_Read));
}

void MZVirtualDeviceKV260::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_pollTimer.timerId()) {
        MZVirtualDevice::timerEvent(event);
        return;
    }
    // The status poll: id 21's command as a read without a value.
    MZRequest *poll = createRequest(findAttribute(AttributeID_KV260_SystemEQPass), RequestMode_Write);
    if (!poll)
        return;
    poll->setMode(RequestMode_Read);
    poll->setValue(QVariant());
    enqueue(poll);
}

// ---------------------------------------------------------------------------
// Connect and disconnect

void MZVirtualDeviceKV260::connectDevice()
{
    // Only from the disconnected state: a second connect while one is under
    // way or the link is up would start a second poll.
    if (linkState() != LinkState_Disconnected)
        return;
    if (!m_hid->open(QIODevice::ReadWrite)) {
        // Nothing would ever answer: report it as a link that could not be
        // brought up, and stay disconnected.
        emitResult(AttributeID_KV260_Connection, ExeResult_Timeout, 0);
        return;
    }
    setAttributeValue(AttributeID_KV260_Connection, 0); // connect passes the send path while not connected
    setLinkState(LinkState_Connecting);
}

void MZVirtualDeviceKV260::disconnectDevice()
{
    // Only a link that is up has anything to disconnect; from any other
    // state the command would never be sent and the state never left.
    if (linkState() != LinkState_Connected)
        return;
    setAttributeValue(AttributeID_KV260_Connection, 1);
    setLinkState(LinkState_Disconnecting);
}

void MZVirtualDeviceKV260::dropLink()
{
    m_pollTimer.stop();
    communicationRule()->clearQueue();
    m_hid->close();
    if (linkState() == LinkState_Disconnected)
        return; // reported once already
    setLinkState(LinkState_Disconnected);
    emitResult(AttributeID_KV260_Connection, ExeResult_Timeout, 0);
}

// ---------------------------------------------------------------------------
// The reply dispatcher

void MZVirtualDeviceKV260::handleReply(ReplayResult *reply)
{
    const auto *request = dynamic_cast<const MZRequestKV260 *>(reply->request());
    const auto *data = dynamic_cast<const ReplayResultDataCRV1 *>(reply->data());
    if (!request || !data)
        return;
    if (data->status() == ReplyStatus_Timeout) {
        dropLink();
        return;
    }
    // Replies to channel commands carry nothing the model needs.
    if (request->group() != CommunicationCMDGroup_System)
        return;

    // A refused reply goes the same way as an accepted one: it carries no
    // payload, so no record decodes from it, and a re-read shows what the
    // amplifier really holds.
    const QByteArray &payload = data->payload();
    const int value = request->valueRef().toInt();
    switch (request->code()) {
    case CMD::ReadRecord:
        dealReadRecord(*request, payload);
        break;
    case CMD::Connection:
        dealConnection(*request, *data);
        break;
    case CMD::EQReset:
    case CMD::EQResetM1:
    case CMD::ResetOutput:
    case CMD::FreeLink:
    case CMD::ActivationDEQ:
        readAll(false);
        break;
    case CMD::ReadAgain:
        readAll(false);
        unblockLinkedChannelControls();
        break;
    case CMD::Mode:
        // A preset was loaded, not saved: its channels and its links (in the
        // system record) are the amplifier's now.
        if (!(value & 0x80))
            readAll(true);
        break;
    case CMD::FactoryReset:
        readAll(true);
        break;
    case CMD::SceneData:
        if (!data->isSuccess()) {
            // The queue has dropped the rest of the push, and the amplifier
            // keeps the scene it had: say so, and show what it holds.
            emitResult(AttributeID_KV260_SceneData, ExeResult_Failed, data->status());
            readAll(false);
        } else if (request->segmentKind() == SegmentKind_Last) {
            readAll(false);
        }
        break;
    case CMD::TransferProgress:
        if (request->segmentKind() == SegmentKind_Middle || request->segmentKind() == SegmentKind_Last)
            emitResult(AttributeID_KV260_TransferProgress, ExeResult_Ok, request->payloadSize() - 1);
        if (request->segmentKind() == SegmentKind_Last)
            readAll(false);
        break;
    case CMD::NoiseGateThreshold: // the measured level
        if (const std::optional<float> level = kvNoiseGateFromReply(payload)) {
            // A level that is no number leaves the level unknown: no value.
            applyReadValue(*request, AttributeID_KV260_NoiseGateThreshold,
                           std::isfinite(*level) ? QVariant(*level) : QVariant());
        }
        break;
    case CMD::PollStatus:
        dealStatus(payload);
        break;
    case CMD::JointAdjustFront:
        readChannel(1);
        readChannel(2);
        break;
    case CMD::JointAdjustRear:
        readChannel(3);
        readChannel(4);
        break;
    case CMD::JointAdjustCenterSub:
        readChannel(5);
        readChannel(6);
        break;
    case CMD::JointAdjustAll:
        for (int k = 1; k <= 4; ++k)
            readChannel(k);
        break;
    case CMD::SourceLevel:
        break;
    case CMD::MainVolume:
        if (const std::optional<float> volume = kvMainVolumeFromReply(payload))
            applyReadValue(*request, AttributeID_KV260_MainVolume, QVariant(*volume));
        break;
    case CMD::Identify:
        dealIdentification(payload);
        break;
    case CMD::CallModeName:
        if (const std::optional<RequestKV730ModeAllNameData> names = kvModeNamesFromReply(payload)) {
            qCDebug(kvLogDevice, "\r\n\r\n\r\nCommunicationCMD_System::CallModeName\r\n\r\n\r\n");
            {
                ApplyingDeviceData applying(this);
                setAttributeValue(AttributeID_KV260_LoadModeName, QVariant::fromValue(*names));
            }
            emitResult(AttributeID_KV260_LoadModeName, ExeResult_Ok, 0);
        }
        break;
    default:
        break;
    }
}

void MZVirtualDeviceKV260::applyValues(const AttributeValueList &values)
{
    for (const AttributeValue &v : values)
        setAttributeValue(v.id, v.value);
}

void MZVirtualDeviceKV260::applyReadValue(const MZRequestKV260 &request, quint16 id, const std::optional<QVariant> &value)
{
    // Only the answer to a read carries the amplifier's value.
    if (request.mode() != RequestMode_Read || !value)
        return;
    ApplyingDeviceData applying(this);
    setAttributeValue(id, *value);
}

void MZVirtualDeviceKV260::dealReadRecord(const MZRequestKV260 &request, const QByteArray &payload)
{
    const int which = request.valueRef().toInt();
    if (which == 0) {
        const std::optional<SystemRecord> record = kvSystemRecordFromBytes(payload);
        if (!record)
            return;
        const SystemRecordValues values = kvSystemRecordValues(*record);
        ApplyingDeviceData applying(this);
        if (auto *mode = qobject_cast<MZDeviceAttributeMode *>(findAttribute(AttributeID_KV260_Mode)))
            mode->mSetCurrentMode(values.currentMode);
        applyValues(values.values);
        emit mOnLRLink(values.leftRightLinked);
        applyValues(values.moreValues);
        return;
    }
    const std::optional<DeviceChannelRecord> record = kvDeviceChannelRecordFromBytes(payload);
    if (!record)
        return;
    ApplyingDeviceData applying(this);
    applyValues(kvDeviceChannelRecordValues(*record, which));
}

void MZVirtualDeviceKV260::dealConnection(const MZRequestKV260 &request, const ReplayResultDataCRV1 &data)
{
    switch (request.valueRef().toInt()) {
    case ConnectionCode_Connect:
        if (data.status() == ReplyStatus_Refused) {
            // The amplifier turned the link down: not connected.
            dropLink();
            return;
        }
        enqueue(createRequest(findAttribute(AttributeID_KV260_FirmwareVersion), RequestMode_Read));
        setLinkState(LinkState_Connected);
        emitResult(AttributeID_KV260_Connection, ExeResult_Ok, 0);
        m_pollTimer.start(kvplatform::intervals().statusPoll, Qt::PreciseTimer, this);
        break;
    case ConnectionCode_Disconnect:
        m_hid->close();
        setLinkState(LinkState_Disconnected);
        emitResult(AttributeID_KV260_Connection, ExeResult_Ok, 0);
        m_pollTimer.stop();
        break;
    default:
        break; // the keep-alive
    }
}

void MZVirtualDeviceKV260::dealStatus(const QByteArray &payload)
{
    const std::optional<StatusRecord> record = kvStatusRecordFromBytes(payload);
    if (!record)
        return;
    const StatusRecordValues values = kvStatusRecordValues(*record);
    ApplyingDeviceData applying(this);
    if (values.playSource != m_playSourceType) {
        m_playSourceType = values.playSource;
        emit mPlaySourceTypeChanged(values.playSource);
    }
    applyValues(values.values);
}

void MZVirtualDeviceKV260::dealIdentification(const QByteArray &payload)
{
    QString text;
    text.reserve(payload.size());
    for (const char c : payload)
        text.append(QChar(ushort(qint16(qint8(c))))); // ASCII stays as it is
    {
        ApplyingDeviceData applying(this);
        setAttributeValue(AttributeID_KV260_FirmwareVersion, QVariant(text));
    }
    qCDebug(kvLogDevice) << text;
    if (text.contains(QLatin1String(Identifier))) {
        m_deviceType = DeviceType_Standard;
        emit mDeviceType(DeviceType_Standard);
        readAll(true);
    } else {
        disconnectDevice();
        emitResult(AttributeID_KV260_FirmwareVersion, ExeResult_UnknownDevice, 0);
    }
}

// ---------------------------------------------------------------------------
// Scenes

QByteArray MZVirtualDeviceKV260::sceneData()
{
    m_sceneImage = kvEncodeSceneImage([this](quint16 id) { return attributeValue(id); });
    return kvRecordBytes(m_sceneImage);
}

bool MZVirtualDeviceKV260::loadScene(const QByteArray &data)
{
    std::optional<SceneImage> image = kvSceneImageFromBytes(data);
    if (!image)
        return false;
    m_sceneValuesLimited = kvLimitSceneImage(&*image);
    setDecodingScene(true);
    applyValues(kvSceneImageValues(*image));
    setDecodingScene(false);
    return true;
}

bool MZVirtualDeviceKV260::sendScene(const QByteArray &data)
{
    // The amplifier takes the bytes as they are, so only a whole scene goes,
    // and only with its values in the ranges the controls show: what the
    // amplifier holds then is what the window reads back and shows. A scene
    // in range goes byte for byte.
    std::optional<SceneImage> image = kvSceneImageFromBytes(data);
    if (!image)
        return false;
    MZDeviceAttribute *scene = findAttribute(AttributeID_KV260_SceneData);
    if (!scene)
        return false;
    m_sceneValuesLimited = kvLimitSceneImage(&*image);
    scene->mSetValue(QVariant(kvRecordBytes(*image)));
    return true;
}

void MZVirtualDeviceKV260::attributeChanged(MZDeviceAttribute *attribute)
{
    const AttributeInfo *info = kvAttributeInfo(attribute->id());
    if (info && info->marksSceneModified)
        setSceneModified();
}

// ---------------------------------------------------------------------------
// Channel links

void MZVirtualDeviceKV260::setChannelBlocked(int channel, bool blocked)
{
    qCDebug(kvLogDevice, "%s通道%d\n", blocked ? "关闭" : "开启", channel);
    if (channel < 1 || channel > kKV260ChannelCount)
        return;
    for (int offset = 0; offset < kKV260ChannelBlockSize; ++offset) {
        const quint16 id = kvChannelAttributeId(channel, offset);
        if (MZDeviceAttribute *attribute = findAttribute(id))
            attribute->setSendBlocked(blocked && !kvAttributeInfo(id)->sendableWhenFollower);
    }
}

void MZVirtualDeviceKV260::mDealLinkChanged(bool)
{
    if (!qobject_cast<MZDeviceAttributeLink *>(sender()))
        return;
    updateLinkBlocks();
}

void MZVirtualDeviceKV260::mCloseChannelFreeLink()
{
    updateLinkBlocks();
}

// A channel is blocked while any link makes it a follower: a joint
// adjustment that is on, or the free-link mask of CH1 to CH6 that names it.
// All links are looked at every time, so ending one link never lifts a block
// that another one still holds.
void MZVirtualDeviceKV260::updateLinkBlocks()
{
    bool follower[kKV260ChannelCount + 1] = {};
    for (const JointLink &link : jointLinks())
        if (attributeValue(link.id).toInt() > 0)
            for (int channel : link.followers)
                follower[channel] = true;

    const QVariant masks = attributeValue(AttributeID_KV260_FreeLink);
    const FreeLinkBit8Channel freeLink =
        masks.canConvert<FreeLinkBit8Channel>() ? masks.value<FreeLinkBit8Channel>() : FreeLinkBit8Channel();
    for (int i = 0; i < kKV260RecordChannelCount; ++i) {
        const quint8 others = freeLink.relations[i] & quint8(~(1u << i));
        for (int j = 0; j < kKV260ChannelCount; ++j)
            if (others & (1u << j))
                follower[j + 1] = true;
    }

    for (int channel = 1; channel <= kKV260ChannelCount; ++channel)
        setChannelBlocked(channel, follower[channel]);
}

void MZVirtualDeviceKV260::unblockLinkedChannelControls()
{
    for (int channel : {2, 4, 6})
        for (int offset : {AttributeID_KV260_ChannelMute, AttributeID_KV260_ChannelPhase, AttributeID_KV260_ChannelDelay})
            if (MZDeviceAttribute *attribute = findAttribute(kvChannelAttributeId(channel, offset)))
                attribute->addSendBlock(false);
}

void MZVirtualDeviceKV260::mDealSystemEQPass(bool bEnable)
{
    emit mEQPassStateChanged(bEnable);
}
