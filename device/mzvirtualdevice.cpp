#include "mzvirtualdevice.h"

#include "communicationrule.h"
#include "mzdeviceattribute.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QSaveFile>
#include <QSignalBlocker>

#include <cstddef>
#include <memory>
#include <utility>

MZExeResult::MZExeResult(MZDeviceAttribute *attribute, int result, int value)
    : m_attribute(attribute), m_result(result), m_value(value)
{
}

MZExeResult::~MZExeResult() = default;

// ---------------------------------------------------------------------------

MZVirtualDevice::MZVirtualDevice(QObject *parent)
    : QObject(parent)
{
}

MZVirtualDevice::~MZVirtualDevice()
{
    m_byId.clear();
    qDeleteAll(m_attributes);
    m_attributes.clear();
}

MZDeviceAttribute *MZVirtualDevice::findAttribute(quint16 id) const
{
    if (id >= m_byId.size() || m_byId[id].empty())
        return nullptr;
    return m_byId[id].front();
}

QVariant MZVirtualDevice::attributeValue(quint16 id) const
{
    const MZDeviceAttribute *attribute = findAttribute(id);
    return attribute ? attribute->value() : QVariant();
}

void MZVirtualDevice::setAttributeValue(quint16 id, const QVariant &value)
{
    if (id >= m_byId.size())
        return;
    // By position: a slot run by mSetValue may add attributes, which can move
    // the index's storage. Those added meanwhile are not set.
    const std::size_t count = m_byId[id].size();
    for (std::size_t i = 0; i < count; ++i)
        m_byId[id][i]->mSetValue(value);
}

void MZVirtualDevice::setAttributeValue(quint16 id, int value)
{
    setAttributeValue(id, QVariant(value));
}

MZDeviceAttribute *MZVirtualDevice::addAttribute(quint16 id)
{
    auto *attribute = new MZDeviceAttribute(id);
    appendAttribute(attribute, true, true);
    return attribute;
}

void MZVirtualDevice::appendAttribute(MZDeviceAttribute *attribute, bool readable, bool writable)
{
    m_attributes.append(attribute);
    const quint16 id = attribute->id();
    if (id >= m_byId.size())
        m_byId.resize(std::size_t(id) + 1);
    m_byId[id].push_back(attribute);
    if (writable)
        connect(attribute, qOverload<MZDeviceAttribute *>(&MZDeviceAttribute::mValueChanged), this,
                &MZVirtualDevice::mSendCMD);
    if (readable)
        connect(attribute, &MZDeviceAttribute::mUpdateRequest, this, &MZVirtualDevice::mSendGetCMD);
}

// ---------------------------------------------------------------------------
// Send and read paths

void MZVirtualDevice::mSendCMD(MZDeviceAttribute *pda)
{
    if (!pda)
        return;
    // Every change passes here first, also those that are not sent: this is
    // where the model notices that the scene was modified.
    attributeChanged(pda);
    if (m_applyingDeviceData || m_decodingScene) {
        // A control that cannot show a value the amplifier reported or a
        // scene holds (outside its range, finer than its steps) shows what it
        // can and writes that back. The model keeps what it was told: only
        // the user's own edits change it, and those are sent. Put back
        // without a word, so the control keeps showing its limit.
        if (pda->isCorrection()) {
            const QSignalBlocker quiet(pda);
            pda->mSetValue(pda->toldValue());
        }
        return; // never echoed back to the amplifier
    }
    if (m_linkState != LinkState_Connected && !allowedWhileDisconnected(pda))
        return;
    if (pda->isSendBlocked())
        return; // its channel follows another one, which the amplifier copies
    enqueue(createRequest(pda, RequestMode_Write));
}

void MZVirtualDevice::mSendGetCMD(MZDeviceAttribute *pda)
{
    if (!pda || m_linkState != LinkState_Connected)
        return;
    enqueue(createRequest(pda, RequestMode_Read));
}

void MZVirtualDevice::enqueue(MZRequest *request)
{
    if (!request)
        return;
    if (!m_communicationRule) {
        delete request;
        return;
    }
    m_communicationRule->enqueue(request);
}

void MZVirtualDevice::mSlotDealResult(ReplayResult *pReplayResult)
{
    const std::unique_ptr<ReplayResult> reply(pReplayResult);
    if (reply)
        handleReply(reply.get());
}

void MZVirtualDevice::mSlotConnect()
{
    connectDevice();
}

void MZVirtualDevice::mSlotDisConnect()
{
    disconnectDevice();
}

void MZVirtualDevice::emitResult(quint16 attributeId, int result, int value)
{
    auto *exeResult = new MZExeResult(findAttribute(attributeId), result, value);
    if (!isSignalConnected(QMetaMethod::fromSignal(&MZVirtualDevice::mDealResult))) {
        delete exeResult; // nobody to own it
        return;
    }
    emit mDealResult(exeResult);
}

// ---------------------------------------------------------------------------
// Scene files

bool MZVirtualDevice::saveSceneFile(const QString &path)
{
    // Written to a temporary file that replaces the target only once every
    // byte is on disk: a failed save never leaves a truncated scene behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray image = sceneData();
    if (file.write(image) != image.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    m_sceneModified = false;
    return true;
}

bool MZVirtualDevice::loadSceneFile(const QString &path)
{
    QByteArray data;
    return readSceneFile(path, &data) == SceneFile_Ok && loadSceneData(data);
}

MZVirtualDevice::SceneFileStatus MZVirtualDevice::readSceneFile(const QString &path, QByteArray *data) const
{
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // reading a device node may never end.
    const qint64 size = sceneFileSize();
    const QFileInfo info(path);
    if (size <= 0 || !info.isFile())
        return SceneFile_Unreadable;
    if (info.size() != size)
        return SceneFile_WrongSize;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SceneFile_Unreadable;
    // One byte more than a scene, so a file that grew since is seen as such.
    QByteArray bytes = file.read(size + 1);
    if (file.error() != QFileDevice::NoError)
        return SceneFile_Unreadable;
    if (bytes.size() != size)
        return SceneFile_WrongSize;
    *data = std::move(bytes);
    return SceneFile_Ok;
}

bool MZVirtualDevice::loadSceneData(const QByteArray &data)
{
    // While linked the amplifier takes the scene, and the attributes follow
    // the records read back afterwards.
    return m_linkState == LinkState_Connected ? sendScene(data) : loadScene(data);
}

// ---------------------------------------------------------------------------
// Model-specific operations: nothing here

MZRequest *MZVirtualDevice::createRequest(MZDeviceAttribute *, int)
{
    return nullptr;
}

void MZVirtualDevice::connectDevice()
{
}

void MZVirtualDevice::disconnectDevice()
{
}

void MZVirtualDevice::handleReply(ReplayResult *)
{
}

bool MZVirtualDevice::allowedWhileDisconnected(MZDeviceAttribute *)
{
    return false;
}

QByteArray MZVirtualDevice::sceneData()
{
    return {};
}

int MZVirtualDevice::sceneFileSize() const
{
    return 0;
}

bool MZVirtualDevice::loadScene(const QByteArray &)
{
    return false;
}

bool MZVirtualDevice::sendScene(const QByteArray &)
{
    return false;
}

void MZVirtualDevice::attributeChanged(MZDeviceAttribute *)
{
}
