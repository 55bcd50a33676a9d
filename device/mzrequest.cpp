/*
 * Builds the amplifier's request frames. A value is stored, converted for the few system commands
 * with their own wire form, and encoded into payload bytes once. Each serialise then wraps those
 * bytes with the start bytes, length, access byte, command and checksum. Commands match on group
 * and code, which lets the queue find a queued request for the same command. frameChecksum
 * recomputes a received frame's sum by the rule serialise uses, treating bytes a short frame lacks
 * as zero.
 */
#include "mzrequest.h"

#include "attributecatalogue.h"
#include "valuetypes.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace CMD = CommunicationCMD_System;

namespace {

// Truncates toward zero; values outside int's range saturate and NaN gives 0,
// where a plain cast would be undefined.
int truncateToInt(double v)
{
    // NaN is tested first because every comparison with NaN is false, and it would otherwise reach
    // the cast. For example, 3e10 gives INT_MAX and -2.7 gives -2.
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

template <typename T>
bool appendRecord(const QVariant &value, QByteArray *out)
{
    // Only an exact type match is encoded. On a miss, out is left untouched so the caller's chain
    // can try the next type.
    if (value.userType() != qMetaTypeId<T>())
        return false;
    *out = kvRecordBytes(value.value<T>());
    return true;
}

} // namespace

MZRequestCMD::~MZRequestCMD() = default;

bool MZRequestCMDKV260::matches(const MZRequestCMD *other) const
{
    // A command of another kind never matches, because the cast yields null.
    const auto *o = dynamic_cast<const MZRequestCMDKV260 *>(other);
    return o && o->m_group == m_group && o->m_code == m_code;
}

MZRequest::MZRequest() = default;
MZRequest::~MZRequest() = default;

QByteArray MZRequest::serialise() const
{
    return {};
}

void MZRequest::setValue(const QVariant &value)
{
    m_value = value;
}

QByteArray MZRequest::payload() const
{
    return QByteArray("", 0); // empty, not null
}

MZRequestKV260::MZRequestKV260(quint8 group, quint8 code, const QVariant &value, int mode)
{
    setCommand(group, code);
    setValue(value);
    setMode(mode);
}

void MZRequestKV260::setCommand(quint8 group, quint8 code)
{
    setCommandObject(std::make_unique<MZRequestCMDKV260>(group, code));
}

quint8 MZRequestKV260::group() const
{
    // With no command, or a command of another kind, group and code both read as 0.
    const auto *cmd = dynamic_cast<const MZRequestCMDKV260 *>(command());
    return cmd ? cmd->group() : 0;
}

quint8 MZRequestKV260::code() const
{
    const auto *cmd = dynamic_cast<const MZRequestCMDKV260 *>(command());
    return cmd ? cmd->code() : 0;
}

bool MZRequestKV260::isCommand(quint8 group, quint8 code) const
{
    // The command() test keeps a request without a command from matching (0,0).
    return command() && this->group() == group && this->code() == code;
}

void MZRequestKV260::setValue(const QVariant &value)
{
    MZRequest::setValue(value);
    adjustValue();
}

void MZRequestKV260::adjustValue()
{
    // The few system commands whose value changes form on the way to the amplifier.
    if (!command() || group() != CommunicationCMDGroup_System)
        return;
    switch (code()) {
    case CMD::Connection: {
        // The model says 0 connect and 1 disconnect; the keep-alive code
        // and any other byte pass unchanged.
        const int v = m_value.toInt();
        // Since 0x11 and 0xAA fall into the else branch, adjusting an already converted value
        // again leaves it as it is.
        if (v == 0)
            m_value = int(ConnectionCode_Connect);
        else if (v == 1)
            m_value = int(ConnectionCode_Disconnect);
        else
            m_value = v;
        break;
    }
    case CMD::HighPriorityAction:
        // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
        m_value = truncateToInt(double(m_value.toFloat()));
        break;
    case CMD::LimitingLevel:
    case CMD::ResponseTime: {
        // Tenths in a signed 16-bit integer. The product is taken from the
        // single-precision value exactly as it is held, so 0.7 (stored just
        // below 0.7) becomes 6. Out of range it saturates rather than wraps.
        const int tenths = qBound(-32768, truncateToInt(double(m_value.toFloat()) * 10.0), 32767);
        // For example, -1.5 gives -15 tenths, which is 0xFFF1 and goes out low byte first as F1
        // FF.
        const quint16 wire = quint16(qint16(tenths));
        QByteArray bytes(2, '\0');
        bytes[0] = char(wire & 0xFF);
        bytes[1] = char(wire >> 8);
        m_value = bytes;
        break;
    }
    default:
        break;
    }
}

QByteArray MZRequestKV260::encodeValue(const QVariant &value)
{
    QByteArray out;
    switch (value.userType()) {
    case QMetaType::Bool:
        out.append(char(value.toBool() ? 1 : 0));
        return out;
    case QMetaType::Int:
        // Only the low byte is sent, so 300 becomes 0x2C and -126 becomes 0x82.
        out.append(char(value.toInt() & 0xFF));
        return out;
    case QMetaType::Float: {
        const float f = value.toFloat();
        out.resize(int(sizeof f));
        std::memcpy(out.data(), &f, sizeof f); // the host is little-endian, as the wire
        return out;
    }
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        break;
    }
    if (appendRecord<EQPointValue>(value, &out) || appendRecord<EQPointValueSlope>(value, &out)
        || appendRecord<FreeLinkBit8Channel>(value, &out)
        || appendRecord<RequestKV730ModeNameData>(value, &out)
        || appendRecord<RequestKV730ModeAllNameData>(value, &out))
        return out;
    // An unencodable type yields a null array, which payload() replaces with an empty one.
    return {};
}

QByteArray MZRequestKV260::payload() const
{
    // m_payloadBuilt is never cleared, so a later setValue leaves the sent bytes unchanged.
    if (!m_payloadBuilt) {
        m_payload = encodeValue(m_value);
        if (m_payload.isNull())
            m_payload = QByteArray("", 0); // a value without bytes gives an empty payload, not a null one
        m_payloadBuilt = true;
    }
    return m_payload;
}

QByteArray MZRequestKV260::serialise() const
{
    if (!command())
        return {};
    const QByteArray data = payload();
    const quint8 access = mode() == RequestMode_Read ? KV260Frame::AccessRead : KV260Frame::AccessWrite;
    // The length counts access, group, code, payload and checksum. A 1-byte payload gives a length
    // of 5 in a 9-byte frame.
    const int length = data.size() + KV260Frame::LengthBias;

    QByteArray frame;
    frame.reserve(data.size() + KV260Frame::Overhead);
    frame.append(char(KV260Frame::Start));
    frame.append(char(KV260Frame::Second));
    frame.append(char(length & 0xFF));
    frame.append(char((length >> 8) & 0xFF));
    frame.append(char(access));
    frame.append(char(group()));
    frame.append(char(code()));
    frame.append(data);

    // The second start byte and the two length bytes are left out of the sum, which is kept modulo
    // 256.
    unsigned sum = KV260Frame::Start + access + group() + code();
    for (char c : data)
        sum += quint8(c);
    frame.append(char(sum & 0xFF));
    m_frame = frame;
    return frame;
}

quint8 MZRequestKV260::frameChecksum(const QByteArray &frame)
{
    // Positions beyond the frame contribute zero, so a truncated reply still yields a sum rather
    // than reading out of range.
    const auto byteAt = [&frame](int i) -> unsigned { return i < frame.size() ? quint8(frame.at(i)) : 0u; };
    unsigned sum = byteAt(0) + byteAt(4) + byteAt(5) + byteAt(6);
    if (frame.size() >= 4) {
        const int length = KV260Frame::lengthField(frame);
        // A length below the bias counts no payload bytes, and a length reaching past the frame
        // stops at the frame's end.
        const int end = qMin(frame.size(), KV260Frame::HeaderSize + qMax(0, length - KV260Frame::LengthBias));
        for (int i = KV260Frame::HeaderSize; i < end; ++i)
            sum += quint8(frame.at(i));
    }
    return quint8(sum & 0xFF);
}
