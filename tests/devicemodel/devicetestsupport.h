#pragma once

// Helpers shared by the device-model tests: a protocol object that only
// records what it is given, the amplifier device on top of it with its
// protected parts in reach, a receiver of results, and a snapshot of every
// attribute value.

#include "attributecatalogue.h"
#include "communicationrule.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A float's four bytes as they travel (the host is little-endian, as the wire).
inline QByteArray floatBytes(float v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// The record reads that re-read the amplifier: channels 1 to 6, and the same
// with the system record after channel 1.
inline const QStringList kReadChannels = {"R0.4:01", "R0.4:02", "R0.4:03", "R0.4:04", "R0.4:05", "R0.4:06"};
inline const QStringList kReadChannelsWithSystem = {"R0.4:01", "R0.4:00", "R0.4:02", "R0.4:03",
                                                    "R0.4:04", "R0.4:05", "R0.4:06"};

// "W0.3:11", "R0.4:01", "R0.21:" — mode, command and payload of a request.
inline QString describeRequest(const MZRequest *request)
{
    const auto *kv = dynamic_cast<const MZRequestKV260 *>(request);
    if (!kv)
        return QStringLiteral("?");
    return QStringLiteral("%1%2.%3:%4")
        .arg(kv->mode() == RequestMode_Read ? QLatin1Char('R') : QLatin1Char('W'))
        .arg(kv->group())
        .arg(kv->code())
        .arg(QString::fromLatin1(kv->payload().toHex()));
}

// Nothing queued or in flight.
inline bool lineIdle(const CommunicationRule *rule)
{
    return !rule->requestInFlight() && rule->queuedRequests().isEmpty();
}

// Nothing queued or in flight but status polls.
inline bool lineQuiet(const CommunicationRule *rule)
{
    QList<const MZRequest *> pending;
    for (const MZRequest *r : rule->queuedRequests())
        pending << r;
    if (rule->requestInFlight())
        pending << rule->requestInFlight();
    for (const MZRequest *r : pending)
        if (describeRequest(r) != QLatin1String("R0.21:"))
            return false;
    return true;
}

// Keeps every request it is handed, in order; sends nothing.
class RecordingRule : public CommunicationRule
{
public:
    RecordingRule() : CommunicationRule(nullptr) {}

    void enqueue(MZRequest *request) override
    {
        if (request)
            requests.emplace_back(request);
    }

    QStringList describe() const
    {
        QStringList out;
        for (const auto &r : requests)
            out << describeRequest(r.get());
        return out;
    }
    void clear() { requests.clear(); }

    std::vector<std::unique_ptr<MZRequest>> requests;
};

// The amplifier device on a recording protocol object: what it would send
// is kept, its state can be set, and replies are handed to it directly.
class TestableKV260 : public MZVirtualDeviceKV260
{
public:
    TestableKV260() { setCommunicationRule(&rule); }

    using MZVirtualDevice::setLinkState;

    // Delivers a reply to a request built from these parts, as the protocol
    // object would.
    void reply(quint8 group, quint8 code, const QVariant &value, int mode, quint16 status,
               const QByteArray &payload, int segmentKind = SegmentKind_None)
    {
        auto *request = new MZRequestKV260(group, code, value, mode);
        request->setSegmentKind(segmentKind);
        mSlotDealResult(new ReplayResult(request, new ReplayResultDataCRV1(status, payload)));
    }
    void set(quint16 id, const QVariant &value) { findAttribute(id)->mSetValue(value); }

    RecordingRule rule;
};

// Owns every result the device reports; "id:code:value" each.
class ResultSink
{
public:
    explicit ResultSink(MZVirtualDevice *device)
    {
        QObject::connect(device, &MZVirtualDevice::mDealResult,
                         [this](MZExeResult *r) { results.emplace_back(r); });
    }

    QStringList describe() const
    {
        QStringList out;
        for (const auto &r : results)
            out << QStringLiteral("%1:%2:%3")
                       .arg(r->attribute() ? int(r->attribute()->id()) : -1)
                       .arg(r->result())
                       .arg(r->value());
        return out;
    }
    void clear() { results.clear(); }

    std::vector<std::unique_ptr<MZExeResult>> results;
};

// One value as text, exact for every type the attributes hold.
inline QString describeValue(const QVariant &v)
{
    const int type = v.userType();
    if (type == qMetaTypeId<EQPointValue>() || type == qMetaTypeId<EQPointValueSlope>()
        || type == qMetaTypeId<FreeLinkBit8Channel>() || type == qMetaTypeId<RequestKV730ModeNameData>()
        || type == qMetaTypeId<RequestKV730ModeAllNameData>() || type == QMetaType::QByteArray)
        return QString::fromLatin1(v.typeName()) + QLatin1Char('=')
            + QString::fromLatin1(MZRequestKV260::encodeValue(v).toHex());
    if (type == QMetaType::Float)
        return QStringLiteral("float=") + QString::number(double(v.toFloat()), 'g', 9);
    return QString::fromLatin1(v.typeName() ? v.typeName() : "invalid") + QLatin1Char('=') + v.toString();
}

// Every attribute's value, in id order.
inline QStringList snapshot(const MZVirtualDevice &device)
{
    QStringList out;
    for (const MZDeviceAttribute *a : device.attributes())
        out << QString::number(a->id()) + QLatin1Char(' ') + describeValue(a->value());
    return out;
}

// True when no float the attributes hold (plain, EQ band or crossover) is NaN
// or infinite; *where names the first that is.
inline bool allFinite(const MZVirtualDevice &device, QString *where = nullptr)
{
    for (const MZDeviceAttribute *a : device.attributes()) {
        const QVariant v = a->value();
        bool ok = true;
        if (v.userType() == QMetaType::Float) {
            ok = std::isfinite(v.toFloat());
        } else if (v.userType() == qMetaTypeId<EQPointValue>()) {
            const EQPointValue p = v.value<EQPointValue>();
            ok = std::isfinite(p.frequency) && std::isfinite(p.gain) && std::isfinite(p.q);
        } else if (v.userType() == qMetaTypeId<EQPointValueSlope>()) {
            ok = std::isfinite(v.value<EQPointValueSlope>().frequency);
        }
        if (!ok) {
            if (where)
                *where = QString::number(a->id());
            return false;
        }
    }
    return true;
}

// Runs the event loop until the condition holds; false after timeoutMs.
// Unlike QTest::qWaitFor it sleeps only until the next event, so a chain of
// exchanges on the simulated line runs at the line's own pace.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer tick; // wakes the loop, so the deadline is seen
    tick.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline quint16 channelId(int channel, int offset)
{
    return kvChannelAttributeId(channel, offset);
}
