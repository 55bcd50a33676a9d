/*
 * nowMs reads an installed source when there is one, else a QElapsedTimer started on its first
 * use. ManualClock installs itself as that source for its lifetime.
 */
#include "monotonicclock.h"

#include <QElapsedTimer>
#include <QMutex>

namespace kvplatform {

namespace {

QMutex &sourceMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<qint64()> &source()
{
    static std::function<qint64()> current;
    return current;
}

qint64 systemNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

qint64 MonotonicClock::nowMs()
{
    std::function<qint64()> s;
    {
        QMutexLocker lock(&sourceMutex());
        // The function is copied under the lock and called outside it, so a slow source never
        // holds the mutex.
        s = source();
    }
    return s ? s() : systemNow();
}

void MonotonicClock::setSource(std::function<qint64()> s)
{
    QMutexLocker lock(&sourceMutex());
    source() = std::move(s);
}

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
{
    MonotonicClock::setSource([this] { return m_now.load(); });
}

ManualClock::~ManualClock()
{
    // Clearing the source returns nowMs to the system timer.
    MonotonicClock::setSource({});
}

} // namespace kvplatform
