/*
 * Simulates HID enumeration and open handles over in-memory SimAmplifier objects. attach() and
 * addForeignInterface() register entries; interfaces() lists them, showing amplifier entries only
 * while their amplifier is plugged, and open() returns a SimHidConnection that forwards reports to
 * the amplifier. Each connection calls back into the backend to log feature reports and to count
 * itself closed. All backend state sits behind m_mutex. plug() and unplug() change the amplifier
 * first and then emit the monitor's signals with the lock released.
 */
#include "simhidbackend.h"

#include "devicemonitor.h"

namespace simamp {

// One open handle. A handle to an amplifier dies with the plug it was opened
// on: after an unplug every call fails, also once the amplifier is back.
class SimHidConnection : public kvplatform::HidConnection
{
public:
    // The plug generation is captured at open time. A null amplifier marks a foreign interface,
    // and its generation of 0 is never read.
    SimHidConnection(SimHidBackend *backend, const kvplatform::HidInterfaceInfo &info, SimAmplifier *amplifier)
        : m_backend(backend),
          m_info(info),
          m_amplifier(amplifier),
          m_generation(amplifier ? amplifier->plugGeneration() : 0)
    {
    }
    // Closing a handle lowers the backend's open-handle count, so the backend must still exist
    // when the connection is destroyed.
    ~SimHidConnection() override { m_backend->handleClosed(); }

    quint16 vendorId() const override { return m_info.vendorId; }
    quint16 productId() const override { return m_info.productId; }

    bool sendOutputReport(const QByteArray &report) override
    {
        if (!m_amplifier)
            return true; // a foreign device swallows what it is sent
        return alive() && m_amplifier->outputReport(report);
    }

    bool getInputReport(QByteArray *report, int length) override
    {
        // The report's size comes from the amplifier, not from length.
        Q_UNUSED(length);
        if (!m_amplifier || !report || !alive())
            return false;
        // This consumes the prepared report. A result that is not ok means the amplifier had
        // nothing to answer with.
        const SimAmplifier::InputReport in = m_amplifier->takeInputReport();
        if (!in.ok)
            return false;
        // A late answer waits delayMs. If the amplifier is unplugged during the wait, the call
        // fails instead of delivering the report.
        if (in.delayMs > 0 && !m_amplifier->waitUnlessUnplugged(in.delayMs))
            return false;
        // alive() is checked again after the wait, because the plug generation may have changed
        // while the call waited.
        if (!alive())
            return false;
        *report = in.report;
        return true;
    }

    bool setFeatureReport(const QByteArray &report) override
    {
        // The report is logged before any check, so reports to foreign interfaces and to dead
        // handles also appear in featureReports().
        m_backend->logFeatureReport(m_info.path, report);
        if (!m_amplifier)
            return true;
        return alive() && m_amplifier->featureReport(report);
    }

private:
    // A handle stays dead after any change of generation, even once the amplifier is plugged
    // again.
    bool alive() const { return m_amplifier->isPlugged() && m_amplifier->plugGeneration() == m_generation; }

    SimHidBackend *m_backend;
    kvplatform::HidInterfaceInfo m_info;
    SimAmplifier *m_amplifier;
    quint64 m_generation;
};

SimHidBackend::SimHidBackend()
{
    kvplatform::HidBackend::setCurrent(this);
}

SimHidBackend::~SimHidBackend()
{
    // The current backend is cleared only if it is still this one, so a backend installed later is
    // left in place.
    if (kvplatform::HidBackend::current() == this)
        kvplatform::HidBackend::setCurrent(nullptr);
}

kvplatform::HidInterfaceInfo SimHidBackend::amplifierInterface(const QString &path)
{
    kvplatform::HidInterfaceInfo info;
    info.path = path;
    info.vendorId = 0x8888;
    info.productId = 0x1234;
    info.usagePage = 0xFF00;
    info.usage = 1;
    info.inputReportLength = 257;
    info.outputReportLength = 257;
    info.featureReportLength = 0;
    return info;
}

kvplatform::HidInterfaceInfo SimHidBackend::bootLoaderInterface(const QString &path)
{
    // Every field is copied from the amplifier's interface except usage.
    kvplatform::HidInterfaceInfo info = amplifierInterface(path);
    info.usage = 0xAA55;
    return info;
}

void SimHidBackend::setMonitor(kvplatform::DeviceMonitor *monitor)
{
    QMutexLocker lock(&m_mutex);
    m_monitor = monitor;
}

void SimHidBackend::plug(SimAmplifier *device)
{
    // The device changes state before the announcement, so a slot reacting to interfaceArrived
    // already finds the interface in interfaces() and can open it.
    device->plug();
    announce(device, true);
}

void SimHidBackend::unplug(SimAmplifier *device)
{
    device->unplug();
    announce(device, false);
}

void SimHidBackend::announce(SimAmplifier *device, bool arrived)
{
    // Entries are collected under the lock and the signals are emitted after it is released. A
    // slot that calls back into interfaces() or open() would otherwise block on m_mutex.
    QList<kvplatform::HidInterfaceInfo> infos;
    kvplatform::DeviceMonitor *monitor;
    {
        QMutexLocker lock(&m_mutex);
        monitor = m_monitor;
        for (const Entry &e : qAsConst(m_entries))
            if (e.amplifier == device)
                infos << e.info;
    }
    // Without a monitor, the device's state still changes; only the signals are skipped.
    if (!monitor)
        return;
    // One signal goes out per entry attached for the device, so a device attached under two paths
    // is announced twice, and an unattached one not at all.
    for (const kvplatform::HidInterfaceInfo &info : qAsConst(infos)) {
        if (arrived)
            emit monitor->interfaceArrived(info.vendorId, info.productId, info.path);
        else
            emit monitor->interfaceRemoved(info.vendorId, info.productId, info.path);
    }
}

void SimHidBackend::installBootLoaderSwitch(SimAmplifier *amplifier, SimAmplifier *bootLoader)
{
    amplifier->setFeatureHandler([this, amplifier, bootLoader](const QByteArray &report) {
        // Any other feature report is accepted and changes nothing.
        if (report != QByteArray::fromHex("0055"))
            return true;
        // The amplifier's interfaces are announced as removed before the boot loader's are
        // announced as arriving.
        unplug(amplifier);
        plug(bootLoader);
        return true;
    });
}

QList<QPair<QString, QByteArray>> SimHidBackend::featureReports() const
{
    QMutexLocker lock(&m_mutex);
    return m_featureReports;
}

void SimHidBackend::logFeatureReport(const QString &path, const QByteArray &report)
{
    QMutexLocker lock(&m_mutex);
    m_featureReports.append({path, report});
}

void SimHidBackend::attach(SimAmplifier *amplifier, const kvplatform::HidInterfaceInfo &info)
{
    QMutexLocker lock(&m_mutex);
    // Attached amplifier entries are always openable. Duplicate paths are kept, but open() uses
    // only the first one.
    m_entries.append({info, amplifier, true});
}

void SimHidBackend::addForeignInterface(const kvplatform::HidInterfaceInfo &info, bool openable)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append({info, nullptr, openable});
}

int SimHidBackend::openCount(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    // A path that was never opened yields 0.
    return m_openCounts.value(path);
}

int SimHidBackend::openHandles() const
{
    QMutexLocker lock(&m_mutex);
    return m_openHandles;
}

QList<kvplatform::HidInterfaceInfo> SimHidBackend::interfaces()
{
    QMutexLocker lock(&m_mutex);
    QList<kvplatform::HidInterfaceInfo> out;
    for (const Entry &e : qAsConst(m_entries))
        if (!e.amplifier || e.amplifier->isPlugged())
            out.append(e.info);
    return out;
}

std::unique_ptr<kvplatform::HidConnection> SimHidBackend::open(const QString &path, QIODevice::OpenMode mode)
{
    Q_UNUSED(mode);
    QMutexLocker lock(&m_mutex);
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.info.path != path)
            continue;
        // A refused open returns null and leaves both counters unchanged.
        if (!e.openable || (e.amplifier && !e.amplifier->isPlugged()))
            return nullptr;
        // openCount is never lowered; m_openHandles is lowered in handleClosed() when a connection
        // is destroyed.
        ++m_openCounts[path];
        ++m_openHandles;
        return std::make_unique<SimHidConnection>(this, e.info, e.amplifier);
    }
    return nullptr;
}

void SimHidBackend::handleClosed()
{
    QMutexLocker lock(&m_mutex);
    --m_openHandles;
}

} // namespace simamp
