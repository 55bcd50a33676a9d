/*
 * Turns the fixed 20-byte name fields of the preset-name records into byte arrays cut at the first
 * zero byte. It also registers the five record types with the meta-type system, once.
 */
#include "valuetypes.h"

namespace {

QByteArray fixedText(const char *field, int size)
{
    // qstrnlen stops at size, so a 20-byte name with no zero byte yields all 20 bytes.
    return QByteArray(field, int(qstrnlen(field, uint(size))));
}

} // namespace

QByteArray RequestKV730ModeNameData::nameBytes() const
{
    return fixedText(name, int(sizeof name));
}

QByteArray RequestKV730ModeAllNameData::nameBytes(int i) const
{
    if (i < 0 || i >= 6)
        return {};
    return fixedText(names[i], int(sizeof names[i]));
}

void kvRegisterValueTypes()
{
    // The static's initializer runs only on the first call, so repeated calls register nothing
    // again.
    static const bool done = [] {
        qRegisterMetaType<EQPointValue>("EQPointValue");
        qRegisterMetaType<EQPointValueSlope>("EQPointValueSlope");
        qRegisterMetaType<FreeLinkBit8Channel>("FreeLinkBit8Channel");
        qRegisterMetaType<RequestKV730ModeNameData>("RequestKV730ModeNameData");
        qRegisterMetaType<RequestKV730ModeAllNameData>("RequestKV730ModeAllNameData");
        return true;
    }();
    Q_UNUSED(done);
}
