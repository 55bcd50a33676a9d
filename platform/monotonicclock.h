#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>

namespace kvplatform {

// Milliseconds on a clock that never goes backwards. Time stamps of queued
// requests and of the simulated amplifier's log come from here, so tests can
// drive time by hand.
class MonotonicClock
{
public:
    static qint64 nowMs();

    // Replaces the clock (tests); an empty function restores the system clock.
    static void setSource(std::function<qint64()> source);
};

// A clock a test moves by hand; installed for its lifetime.
class ManualClock
{
public:
    explicit ManualClock(qint64 startMs = 0);
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    void set(qint64 ms) { m_now.store(ms); }
    void advance(qint64 ms) { m_now.fetch_add(ms); }
    qint64 now() const { return m_now.load(); }

private:
    std::atomic<qint64> m_now; // read from the HID read thread as well
};

} // namespace kvplatform
