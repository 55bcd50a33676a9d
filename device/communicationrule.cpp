#include "communicationrule.h"

#include "attributecatalogue.h"
#include "intervals.h"
#include "logging.h"
#include "monotonicclock.h"
#include "qhid.h"

#include <QIODevice>
#include <QMetaMethod>
#include <QTimerEvent>

namespace {

constexpr int ReadChunk = 1025; // more than any input report carries

bool sameCommand(const MZRequest *a, const MZRequest *b)
{
    return a->command() && b->command() && a->command()->matches(b->command());
}

// Connect, disconnect and keep-alive share one system command.
bool isConnectionCommand(const MZRequest *request)
{
    const auto *kv = dynamic_cast<const MZRequestKV260 *>(request);
    return kv && kv->isCommand(CommunicationCMDGroup_System, CommunicationCMD_System::Connection);
}

} // namespace

ReplayResultData::~ReplayResultData() = default;

ReplayResult::~ReplayResult()
{
    delete m_data;
    delete m_request;
}

// ---------------------------------------------------------------------------
// CommunicationRule

CommunicationRule::CommunicationRule(QIODevice *device, QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ReplayResult *>("ReplayResult*");
    setDevice(device);
}

CommunicationRule::~CommunicationRule()
{
    m_responseTimer.stop();
    if (m_device) {
        m_device->close();
        delete m_device;
    }
    delete m_inFlight;
    qDeleteAll(m_queue);
}

void CommunicationRule::setDevice(QIODevice *device)
{
    if (m_device)
        disconnect(m_device, &QIODevice::readyRead, this, &CommunicationRule::mRecvedData);
    m_device = device;
    if (m_device)
        connect(m_device, &QIODevice::readyRead, this, &CommunicationRule::mRecvedData, Qt::QueuedConnection);
}

int CommunicationRule::defaultTimeout() const
{
    return kvplatform::intervals().responseTimeout;
}

void CommunicationRule::clearQueue()
{
    qDeleteAll(m_queue);
    m_queue.clear();
}

void CommunicationRule::send(MZRequest *request)
{
    if (!request)
        return;
    m_receiveBuffer.clear(); // a fresh exchange starts with nothing collected
    m_inFlight = request;
    const QByteArray frame = request->serialise();
    // The transport's read pass sends a request once more when its answer
    // can't be read, but a piece of a transfer twice would corrupt what the
    // amplifier puts together.
    if (auto *hid = dynamic_cast<QHID *>(m_device))
        hid->setResendOnFailedRead(!request->isSegmentPiece());
    const bool lineDead = !m_device || !m_device->isOpen() || m_device->write(frame) < 0;
    const int timeout = request->timeout() >= 0 ? request->timeout() : defaultTimeout();
    // A line that is gone will never answer: end the exchange on the next
    // pass of the event loop rather than after the whole time-out.
    m_responseTimer.start(lineDead ? 0 : timeout, Qt::PreciseTimer, this);
}

// The queueing rule:
// 1. A payload larger than one frame takes becomes a segmented transfer.
// 2. Nothing is queued on a device that is not open.
// 3. Reads and requests marked no-merge are appended.
// 4. A write is stamped with the clock. If the newest queued request of the
//    same command is a stamped write of the same setting at most one
//    coalescing window older, the new write takes its place and its stamp (a
//    dragged slider sends its latest value, and still one value per window);
//    otherwise it is appended. Older requests of the command are never looked
//    at, a write never stands in for a read or a piece of a transfer, and
//    never for a write of another setting that shares its command: both
//    values must reach the amplifier, in the order they were made.
// 5. If the line is idle, the first queued request goes out.
void CommunicationRule::enqueue(MZRequest *request)
{
    if (!request)
        return;
    if (request->payloadSize() > m_maxPayload) {
        enqueueSegmented(request);
        delete request;
        return;
    }
    if (!m_device || !m_device->isOpen()) {
        delete request;
        return;
    }

    if (request->mode() == RequestMode_Read || request->noMerge()) {
        m_queue.append(request);
    } else {
        request->setTimeStamp(kvplatform::MonotonicClock::nowMs());
        int newest = -1;
        for (int i = m_queue.size() - 1; i >= 0; --i) {
            if (sameCommand(m_queue.at(i), request)) {
                newest = i;
                break;
            }
        }
        MZRequest *queued = newest >= 0 ? m_queue.at(newest) : nullptr;
        if (queued && queued->hasTimeStamp() && queued->attributeId() == request->attributeId()
            && request->timeStamp() - queued->timeStamp() <= kvplatform::intervals().coalesceWindow) {
            request->setTimeStamp(queued->timeStamp());
            m_queue[newest] = request;
            delete queued;
        } else {
            m_queue.append(request);
        }
    }

    if (!m_inFlight && !m_delivering)
        sendNext();
}

void CommunicationRule::enqueueSegmented(const MZRequest *request)
{
    const QByteArray data = request->payload();
    const int total = data.size();
    const int chunk = m_maxPayload - 1; // one byte flags the last piece
    const int pieces = (total + chunk - 1) / chunk;

    MZRequest *header = cloneRequest(request);
    if (!header)
        return;
    QByteArray length(4, '\0');
    for (int i = 0; i < 4; ++i)
        length[i] = char((quint32(total) >> (8 * i)) & 0xFF);
    header->setValue(length);
    header->setNoMerge(true);
    header->setSegmentKind(SegmentKind_Header);
    enqueue(header);

    for (int i = 0; i < pieces; ++i) {
        MZRequest *piece = cloneRequest(request);
        if (!piece)
            return;
        const bool last = i == pieces - 1;
        QByteArray bytes;
        bytes.reserve(chunk + 1);
        bytes.append(char(last ? 1 : 0));
        bytes.append(data.mid(i * chunk, chunk));
        piece->setValue(bytes);
        piece->setNoMerge(true);
        piece->setSegmentKind(last ? SegmentKind_Last : SegmentKind_Middle);
        enqueue(piece);
    }
}

void CommunicationRule::sendNext()
{
    if (!m_queue.isEmpty())
        send(m_queue.takeFirst());
}

void CommunicationRule::mRecvedData()
{
    const bool incomplete = isIncomplete();
    if (!m_inFlight) {
        // Nothing asked for these bytes (a reply after its time-out): they
        // must not be taken for part of the next reply.
        m_receiveBuffer.clear();
        return;
    }
    if (incomplete)
        return;

    m_responseTimer.stop();
    QByteArray payload;
    const quint16 status = checkFrame(m_receiveBuffer, &payload);
    m_receiveBuffer.clear();

    if (status == ReplyStatus_ChecksumError && !m_inFlight->isSegmentPiece()) {
        if (m_resends < MaxResends) {
            ++m_resends;
            send(m_inFlight);
        } else {
            timeOut(); // a line that keeps garbling replies
        }
        return;
    }
    // A piece of a transfer is never sent twice: the amplifier may have taken
    // it already, and a second copy would corrupt what it puts together.
    finishExchange(status, payload);
}

void CommunicationRule::finishExchange(quint16 status, const QByteArray &payload)
{
    MZRequest *request = m_inFlight;
    m_inFlight = nullptr;
    m_resends = 0;
    if (status != ReplyStatus_None
        && (request->segmentKind() == SegmentKind_Header || request->segmentKind() == SegmentKind_Middle))
        dropRestOfTransfer(request);
    deliver(request, status, payload);
}

void CommunicationRule::dropRestOfTransfer(const MZRequest *failedPiece)
{
    // The pieces were queued together and the queue only ever grows at its
    // end, so the rest of the transfer stands at its front.
    while (!m_queue.isEmpty()) {
        MZRequest *next = m_queue.first();
        const int kind = next->segmentKind();
        if ((kind != SegmentKind_Middle && kind != SegmentKind_Last) || !sameCommand(next, failedPiece))
            break;
        m_queue.removeFirst();
        delete next;
        if (kind == SegmentKind_Last)
            break;
    }
}

void CommunicationRule::deliver(MZRequest *request, quint16 status, const QByteArray &payload)
{
    ReplayResult *reply = makeReplay(request, status, payload);
    if (!reply) {
        delete request;
    } else if (!isSignalConnected(QMetaMethod::fromSignal(&CommunicationRule::mDistributtionReplayResult))) {
        delete reply; // nobody to own it
    } else {
        // Requests queued by the receivers go behind those already waiting.
        const bool wasDelivering = m_delivering;
        m_delivering = true;
        emit mDistributtionReplayResult(reply);
        m_delivering = wasDelivering;
    }
    if (!m_inFlight && !m_delivering)
        sendNext();
}

void CommunicationRule::timeOut()
{
    qCDebug(kvLogUsb, "CommunicationRule::mTimeOut");
    m_responseTimer.stop();
    MZRequest *request = m_inFlight;
    m_inFlight = nullptr;
    m_resends = 0;
    m_receiveBuffer.clear();
    clearQueue();
    resetLink();
    if (request)
        deliver(request, ReplyStatus_Timeout, QByteArray());
}

void CommunicationRule::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_responseTimer.timerId()) {
        timeOut();
        return;
    }
    QObject::timerEvent(event);
}

bool CommunicationRule::isIncomplete()
{
    return false;
}

quint16 CommunicationRule::checkFrame(const QByteArray &, QByteArray *)
{
    return ReplyStatus_None;
}

ReplayResult *CommunicationRule::makeReplay(MZRequest *, quint16, const QByteArray &)
{
    return nullptr;
}

void CommunicationRule::resetLink()
{
}

MZRequest *CommunicationRule::cloneRequest(const MZRequest *)
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// CommunicationRuleKV260

CommunicationRuleKV260::CommunicationRuleKV260(QIODevice *device, QObject *parent)
    : CommunicationRule(device, parent)
{
}

void CommunicationRuleKV260::send(MZRequest *request)
{
    CommunicationRule::send(request);
    m_keepAliveTimer.stop();
    if (m_linkState == Linked)
        m_keepAliveTimer.start(kvplatform::intervals().keepAlive, Qt::PreciseTimer, this);
}

void CommunicationRuleKV260::enqueue(MZRequest *request)
{
    if (isConnectionCommand(request))
        request->setNoMerge(true);
    CommunicationRule::enqueue(request);
}

void CommunicationRuleKV260::sendKeepAlive()
{
    enqueue(new MZRequestKV260(CommunicationCMDGroup_System, CommunicationCMD_System::Connection,
                              int(ConnectionCode_KeepAlive), RequestMode_Write));
}

// An acknowledgement is exactly EE BB or EE 55; a reply frame is complete
// when the buffer holds exactly the bytes its length field announces. Anything
// else waits for more (and ends with the response time-out if none come).
bool CommunicationRuleKV260::isIncomplete()
{
    QByteArray &buffer = receiveBuffer();
    if (device() && device()->isOpen() && device()->isReadable())
        buffer.append(device()->read(ReadChunk));
    const int size = buffer.size();
    if (size == 2 && quint8(buffer.at(0)) == KV260Frame::AckStart
        && (quint8(buffer.at(1)) == KV260Frame::AckAccepted || quint8(buffer.at(1)) == KV260Frame::AckRefused))
        return false;
    if (size >= 4) {
        if (size == KV260Frame::lengthField(buffer) + KV260Frame::LengthBias)
            return false;
    }
    return true;
}

quint16 CommunicationRuleKV260::checkFrame(const QByteArray &data, QByteArray *payload)
{
    quint16 status = ReplyStatus_None;
    if (data.size() == 2 && quint8(data.at(0)) == KV260Frame::AckStart) {
        if (quint8(data.at(1)) == KV260Frame::AckRefused)
            status = ReplyStatus_Refused;
    } else {
        const int length = data.size() >= 4 ? KV260Frame::lengthField(data) : 0;
        if (length < KV260Frame::LengthBias || data.size() < KV260Frame::Overhead) {
            status = ReplyStatus_ChecksumError; // too short to hold its header and checksum
        } else if (MZRequestKV260::frameChecksum(data) != quint8(data.at(data.size() - 1))) {
            status = ReplyStatus_ChecksumError;
        } else if (payload) {
            payload->append(data.mid(KV260Frame::HeaderSize, length - KV260Frame::LengthBias));
        }
    }

    if (status == ReplyStatus_None && isConnectionCommand(inFlight())) {
        const int code = inFlight()->valueRef().toInt();
        if (code == ConnectionCode_Connect) {
            m_linkState = Linked;
            sendKeepAlive(); // queued behind the connect, so it goes out first
        } else if (code == ConnectionCode_Disconnect) {
            m_linkState = NotLinked;
            clearQueue();
            m_keepAliveTimer.stop();
        }
    }
    return status;
}

ReplayResult *CommunicationRuleKV260::makeReplay(MZRequest *request, quint16 status, const QByteArray &payload)
{
    return new ReplayResult(request, new ReplayResultDataCRV1(status, payload));
}

void CommunicationRuleKV260::resetLink()
{
    m_linkState = NotLinked;
}

MZRequest *CommunicationRuleKV260::cloneRequest(const MZRequest *request)
{
    const auto *kv = dynamic_cast<const MZRequestKV260 *>(request);
    if (!kv || !kv->command())
        return nullptr;
    auto *clone = new MZRequestKV260;
    clone->setCommand(kv->group(), kv->code());
    clone->setMode(kv->mode());
    return clone;
}

void CommunicationRuleKV260::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_keepAliveTimer.timerId()) {
        m_keepAliveTimer.stop();
        sendKeepAlive();
        return;
    }
    CommunicationRule::timerEvent(event);
}
