/*
 * Turns udev netlink events for hidraw nodes into arrival and removal signals. The constructor
 * opens a udev context and a monitor filtered to hidraw, and a socket notifier on the monitor's
 * descriptor calls readEvents. readEvents drains the queue and passes each device's action, node
 * and sysfs path to handleEvent. handleEvent parses the vendor and product ids from that path and
 * emits. If any setup step fails, the members stay null and the object stays silent.
 */
#include "devicemonitor.h"

#include "hidrawbackend.h"

#include <QSocketNotifier>

#include <libudev.h>
#include <cstring>

namespace kvplatform {

DeviceMonitor::DeviceMonitor(QObject *parent, bool startSystemMonitor)
    : QObject(parent)
{
    if (!startSystemMonitor)
        return;
    m_udev = udev_new();
    if (!m_udev)
        return;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        // A partial setup is undone here, so isListening reports false and the destructor finds
        // nothing left to free.
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        udev_unref(m_udev);
        m_udev = nullptr;
        return;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::readEvents);
}

DeviceMonitor::~DeviceMonitor()
{
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void DeviceMonitor::readEvents()
{
    // Drain everything that is waiting: one notifier activation may stand for several events.
    while (udev_device *dev = udev_monitor_receive_device(m_monitor)) {
        handleEvent(udev_device_get_action(dev), udev_device_get_devnode(dev), udev_device_get_syspath(dev));
        udev_device_unref(dev);
    }
}

void DeviceMonitor::handleEvent(const char *action, const char *node, const char *syspath)
{
    quint16 vendorId = 0;
    quint16 productId = 0;
    // The ids are read from the sysfs path: after a removal nothing else is left to ask.
    if (!action || !node || !syspath
        || !parseHidDeviceName(QString::fromLocal8Bit(syspath), &vendorId, &productId))
        return;
    const QString path = QString::fromLocal8Bit(node);
    // Any other action, such as "change", is dropped without a signal.
    if (std::strcmp(action, "add") == 0)
        emit interfaceArrived(vendorId, productId, path);
    else if (std::strcmp(action, "remove") == 0)
        emit interfaceRemoved(vendorId, productId, path);
}

} // namespace kvplatform
