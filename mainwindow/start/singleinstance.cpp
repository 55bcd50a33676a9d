#include "singleinstance.h"

#include <QSystemSemaphore>

namespace {

// On Unix, Qt removes a system semaphore when the object that created it is
// destroyed, even while another starting copy holds it; a third copy waiting
// on it would then make a fresh one and enter the guarded step alongside the
// second. So the semaphore is opened once per process and left to the system
// at exit (the kernel gives back the count of a holder that dies).
QSystemSemaphore *processSemaphore(const QString &key)
{
    // A plain pointer, never destroyed: a process makes one guard.
    static QSystemSemaphore *const semaphore = new QSystemSemaphore(key, 1, QSystemSemaphore::Open);
    return semaphore;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &semaphoreKey, const QString &segmentKey)
    : m_semaphore(processSemaphore(semaphoreKey)), m_segment(segmentKey)
{
}

bool SingleInstanceGuard::claim()
{
    m_semaphore->acquire();
    {
        // On Unix a segment outlives a copy that crashed. Attaching and
        // detaching removes it when nobody else is attached; a live copy's
        // segment keeps its attachment and stays.
        QSharedMemory stale(m_segment.key());
        if (stale.attach())
            stale.detach();
    }
    const bool created = m_segment.create(1, QSharedMemory::ReadWrite);
    m_semaphore->release();
    return created;
}
