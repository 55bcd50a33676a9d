#pragma once

#include "mzrequest.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>

class QIODevice;

// What became of a request, carried as a 16-bit status.
enum ReplyStatus : quint16 {
    ReplyStatus_None = 0,               // accepted, or a good reply frame
    ReplyStatus_Timeout = 0x0201,       // no complete reply in time; also a line that failed at once
    ReplyStatus_Refused = 0x0202,       // the amplifier answered with its refusal
    ReplyStatus_ChecksumError = 0x0204, // a garbled reply; delivered only for a piece of a segmented transfer
};

class ReplayResultData
{
public:
    virtual ~ReplayResultData();
};

// A reply's status and a copy of its payload (empty, never null, when it had none).
class ReplayResultDataCRV1 : public ReplayResultData
{
public:
    ReplayResultDataCRV1(quint16 status, const QByteArray &payload) : m_status(status), m_payload(payload) {}

    quint16 status() const { return m_status; }
    bool isSuccess() const { return m_status == ReplyStatus_None; }
    const QByteArray &payload() const { return m_payload; }
    int payloadLength() const { return m_payload.size(); }

private:
    quint16 m_status;
    QByteArray m_payload;
};

// The outcome of one request: the request itself and its data, both owned.
// The receiver of mDistributtionReplayResult owns the reply and deletes it.
class ReplayResult
{
public:
    ReplayResult(MZRequest *request, ReplayResultData *data) : m_request(request), m_data(data) {}
    ~ReplayResult();
    ReplayResult(const ReplayResult &) = delete;
    ReplayResult &operator=(const ReplayResult &) = delete;

    MZRequest *request() const { return m_request; }
    ReplayResultData *data() const { return m_data; }

private:
    MZRequest *m_request;
    ReplayResultData *m_data;
};

Q_DECLARE_METATYPE(ReplayResult *)

// The request engine between the device model and the transport: it queues
// requests, lets a newer write of a queued setting replace it, keeps one
// request in flight, splits payloads too large for one frame into a segmented
// transfer, watches the response time-out, has every reply checked and hands
// each outcome on as a ReplayResult. Framing and checking are the protocol
// subclass's hooks. GUI thread only.
class CommunicationRule : public QObject
{
    Q_OBJECT
public:
    // Takes ownership of the device.
    explicit CommunicationRule(QIODevice *device, QObject *parent = nullptr);
    ~CommunicationRule() override;

    // Replaces the device (the previous one goes back to the caller) and
    // listens to its readyRead() through a queued connection.
    void setDevice(QIODevice *device);
    QIODevice *device() const { return m_device; }

    // Writes the request's frame and puts it in flight. A device that can't
    // take the frame at all (closed) ends the exchange at once, by the
    // time-out path, instead of after the time-out.
    virtual void send(MZRequest *request);
    // Takes ownership of the request and queues it (see the .cpp for the rule).
    virtual void enqueue(MZRequest *request);

    // Deletes every queued request; the one in flight stays.
    void clearQueue();

    const QList<MZRequest *> &queuedRequests() const { return m_queue; }
    const MZRequest *requestInFlight() const { return m_inFlight; }
    int maxPayload() const { return m_maxPayload; }
    int defaultTimeout() const;

    // Bad-checksum re-sends of one request before it ends as timed out.
    static constexpr int MaxResends = 3;

signals:
    void mDistributtionReplayResult(ReplayResult *pReplayResult);

public slots:
    void mRecvedData();

protected:
    // Reads what the device has into the receive buffer; true while the
    // buffer does not yet hold a whole reply.
    virtual bool isIncomplete();
    // Checks a whole reply, appends its payload, returns its status.
    virtual quint16 checkFrame(const QByteArray &data, QByteArray *payload);
    // Builds the reply for a request, taking ownership of it; null when the
    // protocol has none (the request is then deleted).
    virtual ReplayResult *makeReplay(MZRequest *request, quint16 status, const QByteArray &payload);
    // Called after a time-out.
    virtual void resetLink();
    // A new request with the same command and mode and no value; null when
    // the protocol can't segment.
    virtual MZRequest *cloneRequest(const MZRequest *request);

    void timerEvent(QTimerEvent *event) override;

    QByteArray &receiveBuffer() { return m_receiveBuffer; }
    MZRequest *inFlight() const { return m_inFlight; }

private:
    void enqueueSegmented(const MZRequest *request);
    void sendNext();
    void timeOut();
    void finishExchange(quint16 status, const QByteArray &payload);
    void dropRestOfTransfer(const MZRequest *failedPiece);
    void deliver(MZRequest *request, quint16 status, const QByteArray &payload);

    QIODevice *m_device = nullptr;
    QList<MZRequest *> m_queue;
    QByteArray m_receiveBuffer;
    MZRequest *m_inFlight = nullptr;
    QBasicTimer m_responseTimer;
    int m_maxPayload = 190;
    int m_resends = 0;
    bool m_delivering = false;
};

// The amplifier's protocol on the request engine: acknowledgement frames,
// reply frames with their checksum, the link that a connect opens, and a
// keep-alive after every quiet spell while linked.
class CommunicationRuleKV260 : public CommunicationRule
{
public:
    enum LinkState { Linked = 1, NotLinked = 2 };

    explicit CommunicationRuleKV260(QIODevice *device, QObject *parent = nullptr);

    // The base send, then the keep-alive is due a full interval later.
    void send(MZRequest *request) override;
    // The base queueing, except that the connection command is never merged:
    // connect, disconnect and keep-alive share it, and none may stand in for
    // another.
    void enqueue(MZRequest *request) override;

    int linkState() const { return m_linkState; }
    bool isKeepAliveDue() const { return m_keepAliveTimer.isActive(); }

    // Queues a keep-alive write (0,3) 0x66.
    void sendKeepAlive();

protected:
    bool isIncomplete() override;
    quint16 checkFrame(const QByteArray &data, QByteArray *payload) override;
    ReplayResult *makeReplay(MZRequest *request, quint16 status, const QByteArray &payload) override;
    void resetLink() override;
    MZRequest *cloneRequest(const MZRequest *request) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_keepAliveTimer;
    int m_linkState = NotLinked;
};
