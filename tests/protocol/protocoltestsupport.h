#pragma once

// Small helpers shared by the protocol tests: a scripted line under the
// request engine, and a receiver that owns the replies it gets.

#include "communicationrule.h"
#include "monotonicclock.h"

#include <QIODevice>
#include <QList>

#include <cstring>
#include <memory>
#include <vector>

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A line whose far end is the test: it records every frame written and hands
// over whatever the test answers.
class FakeLine : public QIODevice
{
public:
    FakeLine() { open(QIODevice::ReadWrite | QIODevice::Unbuffered); }

    bool isSequential() const override { return true; }

    // The next read hands over `bytes`; readyRead() announces them.
    void answer(const QByteArray &bytes)
    {
        m_data = bytes;
        emit readyRead();
    }

    QList<QByteArray> frames;  // every frame written, in order
    QList<qint64> frameTimes;  // when, on the monotonic clock

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 n = qMin<qint64>(maxlen, m_data.size());
        if (n > 0)
            std::memcpy(data, m_data.constData(), size_t(n));
        return n;
    }
    qint64 writeData(const char *data, qint64 len) override
    {
        frames.append(QByteArray(data, int(len)));
        frameTimes.append(kvplatform::MonotonicClock::nowMs());
        return len;
    }

private:
    QByteArray m_data;
};

// Owns every reply the engine delivers.
class ReplySink
{
public:
    explicit ReplySink(CommunicationRule *rule)
    {
        QObject::connect(rule, &CommunicationRule::mDistributtionReplayResult,
                         [this](ReplayResult *r) { replies.emplace_back(r); });
    }

    int count() const { return int(replies.size()); }
    const ReplayResultDataCRV1 *data(int i) const
    {
        return dynamic_cast<const ReplayResultDataCRV1 *>(replies.at(size_t(i))->data());
    }
    quint16 status(int i) const { return data(i)->status(); }
    const MZRequestKV260 *request(int i) const
    {
        return dynamic_cast<const MZRequestKV260 *>(replies.at(size_t(i))->request());
    }

    std::vector<std::unique_ptr<ReplayResult>> replies;
};
