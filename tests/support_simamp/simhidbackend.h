#pragma once

#include "hidbackend.h"
#include "simamplifier.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>

namespace kvplatform {
class DeviceMonitor;
}

namespace simamp {

// The in-process HID front of simulated amplifiers: a kvplatform::HidBackend
// that the program's own transport (QHID and its read thread) opens and talks
// to unchanged. Constructing one installs it as the current backend; its
// destructor restores the system's. It must outlive the handles it opened.
class SimHidBackend : public kvplatform::HidBackend
{
public:
    SimHidBackend();
    ~SimHidBackend() override;
    SimHidBackend(const SimHidBackend &) = delete;
    SimHidBackend &operator=(const SimHidBackend &) = delete;

    // The amplifier's application interface at path: 0x8888/0x1234, 257-byte reports.
    static kvplatform::HidInterfaceInfo amplifierInterface(const QString &path = QStringLiteral("/dev/simhid0"));

    // The boot loader's interface at path: the amplifier's ids, usage 0xAA55.
    static kvplatform::HidInterfaceInfo bootLoaderInterface(const QString &path = QStringLiteral("/dev/simhid9"));

    // An amplifier's interface (the amplifier is not owned). It is listed
    // while the amplifier is plugged in.
    void attach(SimAmplifier *amplifier, const kvplatform::HidInterfaceInfo &info = amplifierInterface());
    // Some other HID interface, with nothing behind it that answers.
    void addForeignInterface(const kvplatform::HidInterfaceInfo &info, bool openable = true);

    // Device-change notices: plug and unplug below announce the interfaces
    // of the device through the monitor's signals (not owned; a silent one).
    void setMonitor(kvplatform::DeviceMonitor *monitor);
    void plug(SimAmplifier *device);
    void unplug(SimAmplifier *device);
    // The amplifier restarts as its boot loader when its interface receives
    // the feature report 00 55: it goes, and the boot loader comes.
    void installBootLoaderSwitch(SimAmplifier *amplifier, SimAmplifier *bootLoader);

    // Every feature report sent, with the path of the interface it went to.
    QList<QPair<QString, QByteArray>> featureReports() const;

    // How often each path was opened, and how many handles are open now.
    int openCount(const QString &path) const;
    int openHandles() const;

    QList<kvplatform::HidInterfaceInfo> interfaces() override;
    std::unique_ptr<kvplatform::HidConnection> open(const QString &path, QIODevice::OpenMode mode) override;

private:
    friend class SimHidConnection;
    struct Entry
    {
        kvplatform::HidInterfaceInfo info;
        SimAmplifier *amplifier = nullptr;
        bool openable = true;
    };
    void handleClosed();
    void logFeatureReport(const QString &path, const QByteArray &report);
    void announce(SimAmplifier *device, bool arrived);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    QHash<QString, int> m_openCounts;
    int m_openHandles = 0;
    QList<QPair<QString, QByteArray>> m_featureReports;
    kvplatform::DeviceMonitor *m_monitor = nullptr;
};

} // namespace simamp
