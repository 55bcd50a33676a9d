#include "hiddescriptor.h"

#include <QMap>
#include <QVector>

namespace kvplatform {

namespace {

enum ItemType { Main = 0, Global = 1, Local = 2 };

enum MainTag { Input = 0x8, Output = 0x9, Collection = 0xA, Feature = 0xB, EndCollection = 0xC };

enum GlobalTag { UsagePage = 0x0, ReportSize = 0x7, ReportId = 0x8, ReportCount = 0x9, Push = 0xA, Pop = 0xB };

enum LocalTag { Usage = 0x0 };

struct GlobalState
{
    quint32 usagePage = 0;
    quint32 reportSize = 0;
    quint32 reportCount = 0;
    quint32 reportId = 0;
};

quint32 readUnsigned(const QByteArray &d, int pos, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v |= quint32(quint8(d.at(pos + i))) << (8 * i);
    return v;
}

// The longest report a transport takes, report-id byte included.
constexpr quint64 MaxReportLength = 0x10000;

// Report sizes are 32-bit, and so are counts: their products and sums can
// reach past 64 bits, and must not wrap into a small length.
quint64 addSaturated(quint64 a, quint64 b)
{
    return a > ~quint64(0) - b ? ~quint64(0) : a + b;
}

// The longest report's length, or -1 when it is longer than any we take.
int bytesFor(const QMap<quint32, quint64> &bitsPerReport)
{
    quint64 longest = 0;
    for (quint64 bits : bitsPerReport)
        longest = qMax(longest, bits);
    if (bitsPerReport.isEmpty())
        return 0;
    // Report-id byte plus the data rounded up to whole bytes.
    const quint64 bytes = longest / 8 + (longest % 8 != 0) + 1;
    return bytes > MaxReportLength ? -1 : int(bytes);
}

} // namespace

HidDescriptorCaps parseReportDescriptor(const QByteArray &d)
{
    HidDescriptorCaps caps;
    GlobalState global;
    QVector<GlobalState> stack;
    QVector<quint32> usages; // local usages since the last main item, page in the high word when given
    QMap<quint32, quint64> inputBits, outputBits, featureBits;
    int depth = 0;
    bool haveApplication = false;
    bool truncated = false;

    int pos = 0;
    while (pos < d.size()) {
        const quint8 prefix = quint8(d.at(pos));
        if (prefix == 0xFE) { // long item: size, tag, data; nothing of ours lives there
            if (pos + 2 >= d.size()) {
                truncated = true;
                break;
            }
            const int size = quint8(d.at(pos + 1));
            pos += 3 + size;
            if (pos > d.size())
                truncated = true;
            continue;
        }
        static const int sizes[4] = {0, 1, 2, 4};
        const int size = sizes[prefix & 0x3];
        const int type = (prefix >> 2) & 0x3;
        const int tag = prefix >> 4;
        if (pos + 1 + size > d.size()) {
            truncated = true;
            break;
        }
        const quint32 data = readUnsigned(d, pos + 1, size);
        pos += 1 + size;

        if (type == Global) {
            switch (tag) {
            case UsagePage: global.usagePage = data; break;
            case ReportSize: global.reportSize = data; break;
            case ReportCount: global.reportCount = data; break;
            case ReportId: global.reportId = data; break;
            case Push: stack.push_back(global); break;
            case Pop:
                if (!stack.isEmpty()) {
                    global = stack.last();
                    stack.pop_back();
                }
                break;
            default: break;
            }
        } else if (type == Local) {
            if (tag == Usage)
                usages.push_back(size == 4 ? data : ((global.usagePage & 0xFFFF) << 16) | (data & 0xFFFF));
        } else if (type == Main) {
            const quint64 bits = quint64(global.reportSize) * global.reportCount;
            switch (tag) {
            case Input: inputBits[global.reportId] = addSaturated(inputBits.value(global.reportId), bits); break;
            case Output: outputBits[global.reportId] = addSaturated(outputBits.value(global.reportId), bits); break;
            case Feature:
                featureBits[global.reportId] = addSaturated(featureBits.value(global.reportId), bits);
                break;
            case Collection:
                if (depth == 0 && !haveApplication && data == 0x01 /* application */) {
                    haveApplication = true;
                    const quint32 u = usages.isEmpty() ? (global.usagePage & 0xFFFF) << 16 : usages.first();
                    caps.usagePage = quint16(u >> 16);
                    caps.usage = quint16(u & 0xFFFF);
                }
                ++depth;
                break;
            case EndCollection:
                if (depth > 0)
                    --depth;
                break;
            default: break;
            }
            usages.clear();
        }
    }

    // A report longer than the cap is refused, not cut short: the descriptor
    // does not count, and that kind has no usable report.
    const int lengths[3] = {bytesFor(inputBits), bytesFor(outputBits), bytesFor(featureBits)};
    caps.inputReportLength = qMax(0, lengths[0]);
    caps.outputReportLength = qMax(0, lengths[1]);
    caps.featureReportLength = qMax(0, lengths[2]);
    const bool tooLong = lengths[0] < 0 || lengths[1] < 0 || lengths[2] < 0;
    caps.valid = haveApplication && !truncated && !tooLong;
    return caps;
}

} // namespace kvplatform
