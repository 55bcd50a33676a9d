// udev events of hidraw nodes (action, device node, sysfs path) through the
// device monitor's handling.
//
// Input: a flags byte (bit 0, 1, 2: action, node, sysfs path missing), then
// the three strings separated by NUL bytes.

#include "devicemonitor.h"

#include <QCoreApplication>

#include <cstdint>
#include <string>

namespace {

kvplatform::DeviceMonitor *monitor()
{
    // Announcements go to receivers that only look at them.
    static kvplatform::DeviceMonitor *m = [] {
        auto *created = new kvplatform::DeviceMonitor(nullptr, false);
        const auto look = [](quint16 vendorId, quint16 productId, const QString &path) {
            volatile int sink = vendorId + productId + path.size();
            (void)sink;
        };
        QObject::connect(created, &kvplatform::DeviceMonitor::interfaceArrived, look);
        QObject::connect(created, &kvplatform::DeviceMonitor::interfaceRemoved, look);
        return created;
    }();
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    std::string parts[3];
    int part = 0;
    for (size_t i = 1; i < size && part < 3; ++i) {
        if (data[i] == 0)
            ++part;
        else
            parts[part].push_back(char(data[i]));
    }
    const char *action = (flags & 1) ? nullptr : parts[0].c_str();
    const char *node = (flags & 2) ? nullptr : parts[1].c_str();
    const char *syspath = (flags & 4) ? nullptr : parts[2].c_str();
    monitor()->handleEvent(action, node, syspath);
    return 0;
}
