// HID report descriptors, as sysfs hands them over for any device on the
// system, through the descriptor parser.

#include "hiddescriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw data: a read past the fuzzer's own buffer is caught, not hidden by a copy.
    const QByteArray descriptor = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const kvplatform::HidDescriptorCaps caps = kvplatform::parseReportDescriptor(descriptor);
    for (int length : {caps.inputReportLength, caps.outputReportLength, caps.featureReportLength}) {
        if (length < 0 || length > 0x10000)
            std::abort();
    }
    return 0;
}
