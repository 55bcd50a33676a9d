#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class CommunicationRule;
class MZDeviceAttribute;
class MZRequest;
class ReplayResult;

// The state of the link to the amplifier. Only the model-specific device
// changes it; everybody else tests it against LinkState_Connected.
enum LinkState {
    LinkState_Connected = 0,     // connect answered; requests flow
    LinkState_Connecting = 1,    // connect queued, waiting for its answer
    LinkState_Disconnected = 2,  // at start; after the disconnect answer or a time-out
    LinkState_Disconnecting = 3, // disconnect queued, waiting for its answer
};

// Result codes of MZExeResult.
enum ExeResult {
    ExeResult_Ok = 0,            // the operation named by the attribute completed
    ExeResult_Failed = 1,        // the amplifier refused or garbled it; the link stays up
    ExeResult_Timeout = 2,       // no answer in time, or the link could not be brought up; the link is down
    ExeResult_UnknownDevice = 3, // the identification text did not match
};

// What the device model tells the user interface: the attribute the result is
// about, a result code and an extra value. The receiver of mDealResult owns it.
class MZExeResult
{
public:
    MZExeResult(MZDeviceAttribute *attribute, int result, int value);
    virtual ~MZExeResult();

    MZDeviceAttribute *attribute() const { return m_attribute; }
    int result() const { return m_result; }
    int value() const { return m_value; }

private:
    MZDeviceAttribute *m_attribute;
    int m_result;
    int m_value;
};

// The model-independent half of the device model: the attribute list, the
// send and read paths from attribute changes to the protocol queue, the link
// state, the applying and scene-modified flags, and scene files. Everything
// that depends on the amplifier model is a virtual operation that does
// nothing here. GUI thread only.
class MZVirtualDevice : public QObject
{
    Q_OBJECT
public:
    explicit MZVirtualDevice(QObject *parent = nullptr);
    ~MZVirtualDevice() override;

    // The first attribute with this id; null when there is none.
    MZDeviceAttribute *findAttribute(quint16 id) const;
    // The stored value of the first attribute with this id; an invalid
    // variant when there is none.
    QVariant attributeValue(quint16 id) const;
    // mSetValue on every attribute with this id, in list order.
    void setAttributeValue(quint16 id, const QVariant &value);
    void setAttributeValue(quint16 id, int value);
    const QList<MZDeviceAttribute *> &attributes() const { return m_attributes; }

    // A plain attribute, wired both ways.
    MZDeviceAttribute *addAttribute(quint16 id);

    // Writes the scene image to the file: all of it or nothing (the file is
    // replaced only when every byte was written). True on success, which
    // alone clears the scene-modified flag.
    bool saveSceneFile(const QString &path);
    // Reads a scene file: decoded into the attributes while the link is down,
    // sent to the amplifier while it is up. False when the file can't be read
    // or is no scene; nothing changes then. Only a regular file of the
    // scene's size is read at all: a huge file is never read into memory, and
    // a FIFO or a device node can't hold the caller up.
    bool loadSceneFile(const QString &path);

    // Why a scene file could not be read.
    enum SceneFileStatus {
        SceneFile_Ok,
        SceneFile_Unreadable, // missing, no regular file, or not readable
        SceneFile_WrongSize,  // a regular file, but not of a scene's size
    };
    // The two halves of loadSceneFile, for a caller that looks at the bytes
    // before anything changes: read and check the file (data is filled only
    // on SceneFile_Ok), then load what was read.
    SceneFileStatus readSceneFile(const QString &path, QByteArray *data) const;
    bool loadSceneData(const QByteArray &data);

    void clearSceneModified() { m_sceneModified = false; }
    bool isSceneModified() const { return m_sceneModified; }
    void setApplyingDeviceData(bool applying) { m_applyingDeviceData = applying; }
    bool isApplyingDeviceData() const { return m_applyingDeviceData; }
    int linkState() const { return m_linkState; }
    CommunicationRule *communicationRule() const { return m_communicationRule; }

signals:
    // Emitted directly; the receiver owns the result and deletes it.
    void mDealResult(MZExeResult *exeResult);

public slots:
    // Hands the reply to handleReply, then deletes it (and the request it carries).
    void mSlotDealResult(ReplayResult *pReplayResult);
    // An attribute changed: a write request, unless it may not be sent.
    void mSendCMD(MZDeviceAttribute *pda);
    // An attribute asks to be read: a read request while connected.
    void mSendGetCMD(MZDeviceAttribute *pda);
    void mSlotConnect();
    void mSlotDisConnect();

protected:
    // A request for the attribute: mode 1 write, 0 read. Null when the
    // attribute has nothing to send.
    virtual MZRequest *createRequest(MZDeviceAttribute *attribute, int mode);
    virtual void connectDevice();
    virtual void disconnectDevice();
    virtual void handleReply(ReplayResult *reply);
    // May the attribute be sent while the link is not up?
    virtual bool allowedWhileDisconnected(MZDeviceAttribute *attribute);
    // The scene image encoded from the attributes.
    virtual QByteArray sceneData();
    // The size of a scene file; 0 when the model has no scene files.
    virtual int sceneFileSize() const;
    // Decodes a scene image into the attributes; false (nothing changed) when
    // the bytes are no scene.
    virtual bool loadScene(const QByteArray &data);
    // Sends a scene image to the amplifier unchanged; false (nothing sent)
    // when the bytes are no scene.
    virtual bool sendScene(const QByteArray &data);
    // Runs first for every attribute change that reaches the send path.
    virtual void attributeChanged(MZDeviceAttribute *attribute);

    // Appends an attribute (owned from now on) and wires it: changes to the
    // send path when writable, read requests to the read path when readable.
    void appendAttribute(MZDeviceAttribute *attribute, bool readable, bool writable);
    void setCommunicationRule(CommunicationRule *rule) { m_communicationRule = rule; }
    void setLinkState(int state) { m_linkState = state; }
    void setSceneModified() { m_sceneModified = true; }
    // Set while a scene is decoded into the attributes.
    void setDecodingScene(bool decoding) { m_decodingScene = decoding; }
    // Hands a request to the protocol queue, which takes it; dropped without one.
    void enqueue(MZRequest *request);
    // Emits mDealResult with a new result; freed at once when nobody listens.
    void emitResult(quint16 attributeId, int result, int value);

private:
    QList<MZDeviceAttribute *> m_attributes;
    // The attributes of each id, in list order, indexed by id. Every value of
    // a scene or a record is stored by id, and the link blocks look up whole
    // channels, so a lookup must not walk the list.
    std::vector<std::vector<MZDeviceAttribute *>> m_byId;
    CommunicationRule *m_communicationRule = nullptr;
    int m_linkState = LinkState_Disconnected;
    bool m_applyingDeviceData = false;
    bool m_decodingScene = false;
    bool m_sceneModified = false;
};

// Sets the applying-device-data flag for its lifetime, so that values taken
// from the amplifier are never echoed back to it.
class ApplyingDeviceData
{
public:
    explicit ApplyingDeviceData(MZVirtualDevice *device)
        : m_device(device), m_previous(device->isApplyingDeviceData())
    {
        m_device->setApplyingDeviceData(true);
    }
    ~ApplyingDeviceData() { m_device->setApplyingDeviceData(m_previous); }
    ApplyingDeviceData(const ApplyingDeviceData &) = delete;
    ApplyingDeviceData &operator=(const ApplyingDeviceData &) = delete;

private:
    MZVirtualDevice *m_device;
    bool m_previous;
};
