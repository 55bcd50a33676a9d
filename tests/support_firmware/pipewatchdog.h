#pragma once

// A watchdog for tests that hand a named pipe to code that must not open it:
// opening a pipe for reading waits for a writer, for ever. If the test has
// not let the watchdog go within its time, it opens the pipe for writing and
// closes it again, so that a reader stuck in opening it gets an empty pipe
// and the test goes on to fail on fired() instead of hanging.

#include <QString>
#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace fwtest {

class PipeWatchdog
{
public:
    PipeWatchdog(const QString &pipe, int ms) : m_path(QFile::encodeName(pipe))
    {
        m_thread = std::thread([this, ms] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_released; }))
                return;
            m_fired = true;
            // Without a reader the open fails at once (ENXIO): try until one
            // comes or the test lets go.
            while (!m_released) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    return;
                }
                m_cv.wait_for(lock, std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatchdog() { release(); }
    PipeWatchdog(const PipeWatchdog &) = delete;
    PipeWatchdog &operator=(const PipeWatchdog &) = delete;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    // True when the time ran out before release().
    bool fired() const { return m_fired; }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_released = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace fwtest
