#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace kvplatform {

// Announces HID interfaces as they come and go. On Linux it listens to udev's
// netlink events for hidraw nodes; where no monitor can be created the
// program runs on without hot-plug notices.
class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    // startSystemMonitor false builds a silent monitor (tests emit its signals).
    explicit DeviceMonitor(QObject *parent = nullptr, bool startSystemMonitor = true);
    ~DeviceMonitor() override;

    bool isListening() const { return m_notifier != nullptr; }

    // One udev event of a hidraw node, as the netlink monitor delivers it:
    // an "add" or "remove" of a node whose sysfs path names a HID device is
    // announced, anything else is ignored. Any of the three may be null.
    // The monitor feeds its events through here; tests hand in their own.
    void handleEvent(const char *action, const char *node, const char *syspath);

signals:
    void interfaceArrived(quint16 vendorId, quint16 productId, const QString &path);
    void interfaceRemoved(quint16 vendorId, quint16 productId, const QString &path);

private:
    void readEvents();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kvplatform
