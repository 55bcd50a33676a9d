#pragma once

#include "hidbackend.h"

namespace kvplatform {

// HID interfaces through the Linux hidraw driver: libudev lists the hidraw
// nodes, sysfs gives their report descriptors, the ioctls carry the reports.
class HidrawBackend : public HidBackend
{
public:
    QList<HidInterfaceInfo> interfaces() override;
    std::unique_ptr<HidConnection> open(const QString &path, QIODevice::OpenMode mode) override;
};

// Splits the kernel's name of a HID device, "BBBB:VVVV:PPPP.NNNN" (bus,
// vendor, product, instance in hex), as it stands in a hidraw node's sysfs
// path. False when `devpath` holds no such name.
bool parseHidDeviceName(const QString &devpath, quint16 *vendorId, quint16 *productId);

} // namespace kvplatform
