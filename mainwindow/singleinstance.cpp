#include "singleinstance.h"

SingleInstanceGuard::SingleInstanceGuard(const QString &semaphoreKey, const QString &segmentKey)
    : m_semaphore(semaphoreKey, 1, QSystemSemaphore::Open), m_segment(segmentKey)
{
}

bool SingleInstanceGuard::claim()
{
    m_semaphore.acquire();
    {
        // On Unix a segment outlives a copy that crashed. Attaching and
        // detaching removes it when nobody else is attached; a live copy's
        // segment keeps its attachment and stays.
        QSharedMemory stale(m_segment.key());
        if (stale.attach())
            stale.detach();
    }
    const bool created = m_segment.create(1, QSharedMemory::ReadWrite);
    m_semaphore.release();
    return created;
}
