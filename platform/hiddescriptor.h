#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace kvplatform {

// What a HID report descriptor says about an interface: the usage page and
// usage of its first application collection and the longest report of each
// kind. Lengths count the report-id byte, so an interface with 256 data bytes
// per report has reports of 257 bytes; a kind without reports has length 0.
struct HidDescriptorCaps
{
    quint16 usagePage = 0;
    quint16 usage = 0;
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;
    // False when the descriptor ended inside an item, held no collection, or
    // described a report longer than 65536 bytes (that kind's length is then 0).
    bool valid = false;
};

HidDescriptorCaps parseReportDescriptor(const QByteArray &descriptor);

} // namespace kvplatform
