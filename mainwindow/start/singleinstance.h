#pragma once

#include <QSharedMemory>
#include <QString>

class QSystemSemaphore;

// Lets one copy of the program run per machine. A system semaphore makes the
// check one step among copies starting together; the existence of a one-byte
// shared-memory segment tells that a copy runs. The segment lives as long as
// the guard.
class SingleInstanceGuard
{
public:
    SingleInstanceGuard(const QString &semaphoreKey, const QString &segmentKey);

    // True when this process now holds the segment: it is the one copy and
    // keeps the segment until the guard is destroyed.
    bool claim();

private:
    QSystemSemaphore *m_semaphore;
    QSharedMemory m_segment;
};
