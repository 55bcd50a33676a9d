#pragma once

// What the fuzz targets of the device model check alike.

#include "mzdeviceattribute.h"
#include "mzvirtualdevice.h"
#include "valuetypes.h"

#include <QVariant>

#include <cmath>

namespace kvfuzz {

// Drops Qt's messages: the device model logs every time-out, which would
// drown the fuzzer's own output and slow it down.
inline void quietMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// No outside input may put a non-number into a setting.
inline bool allValuesFinite(const MZVirtualDevice &device)
{
    for (const MZDeviceAttribute *attribute : device.attributes()) {
        const QVariant v = attribute->value();
        if (v.userType() == QMetaType::Float && !std::isfinite(v.toFloat()))
            return false;
        if (v.userType() == qMetaTypeId<EQPointValue>()) {
            const auto p = v.value<EQPointValue>();
            if (!std::isfinite(p.frequency) || !std::isfinite(p.gain) || !std::isfinite(p.q))
                return false;
        }
        if (v.userType() == qMetaTypeId<EQPointValueSlope>() && !std::isfinite(v.value<EQPointValueSlope>().frequency))
            return false;
    }
    return true;
}

} // namespace kvfuzz
