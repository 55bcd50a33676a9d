#pragma once

#include <QByteArray>
#include <QVariant>
#include <QtGlobal>

#include <memory>

// One command to the amplifier: what to send (command, mode, value) and what
// the request queue needs to schedule it (time stamp, merge rule, segment
// role, time-out). The base classes know no wire format; MZRequestKV260 frames
// the amplifier's requests.

enum RequestMode {
    RequestMode_Read = 0,
    RequestMode_Write = 1,
};

// The role of a request inside a segmented transfer.
enum SegmentKind {
    SegmentKind_None = 0,
    SegmentKind_Header = 1,
    SegmentKind_Middle = 2,
    SegmentKind_Last = 3,
};

// The value byte of the connection command (0,3).
enum ConnectionCode : quint8 {
    ConnectionCode_Connect = 0x11,
    ConnectionCode_Disconnect = 0xAA,
    ConnectionCode_KeepAlive = 0x66,
};

// The amplifier's frame bytes.
namespace KV260Frame {
constexpr quint8 Start = 0xE0;
constexpr quint8 Second = 0xA2;
constexpr quint8 AccessWrite = 0xB7;
constexpr quint8 AccessRead = 0xB0;
constexpr quint8 AckStart = 0xEE;
constexpr quint8 AckAccepted = 0xBB;
constexpr quint8 AckRefused = 0x55;
constexpr int HeaderSize = 7;   // start, second, length (2), access, group, code
constexpr int Overhead = 8;     // header and checksum
constexpr int LengthBias = 4;   // the length field counts everything but the first four bytes

// The length field, bytes 2 and 3 (low byte first), of a frame at least four bytes long.
inline int lengthField(const QByteArray &frame)
{
    return quint8(frame.at(2)) | (quint8(frame.at(3)) << 8);
}
} // namespace KV260Frame

// A command, compared by the queue to find a queued request of the same setting.
class MZRequestCMD
{
public:
    virtual ~MZRequestCMD();
    virtual bool matches(const MZRequestCMD *other) const = 0;
};

// The amplifier's command: group 0 for the system, 1 to 6 for the channels.
class MZRequestCMDKV260 : public MZRequestCMD
{
public:
    MZRequestCMDKV260(quint8 group, quint8 code) : m_group(group), m_code(code) {}

    quint8 group() const { return m_group; }
    quint8 code() const { return m_code; }

    bool matches(const MZRequestCMD *other) const override;

private:
    quint8 m_group;
    quint8 m_code;
};

class MZRequest
{
public:
    MZRequest();
    virtual ~MZRequest();
    MZRequest(const MZRequest &) = delete;
    MZRequest &operator=(const MZRequest &) = delete;

    // The whole frame as it goes on the line (empty for the base).
    virtual QByteArray serialise() const;
    virtual void setValue(const QVariant &value);
    // The payload bytes (empty for the base). Never null: an empty payload is
    // an empty array.
    virtual QByteArray payload() const;

    int payloadSize() const { return payload().size(); }

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void setNoMerge(bool noMerge) { m_noMerge = noMerge; }
    bool noMerge() const { return m_noMerge; }
    void setSegmentKind(int kind) { m_segmentKind = kind; }
    int segmentKind() const { return m_segmentKind; }
    bool isSegmentPiece() const { return m_segmentKind != SegmentKind_None; }

    const MZRequestCMD *command() const { return m_command.get(); }
    const QVariant &valueRef() const { return m_value; }

    // When the queue accepted the request as a mergeable write, in
    // milliseconds of the monotonic clock; reads, pieces of a transfer and
    // other unmergeable requests carry none.
    bool hasTimeStamp() const { return m_hasTimeStamp; }
    qint64 timeStamp() const { return m_timeStamp; }
    void setTimeStamp(qint64 ms)
    {
        m_timeStamp = ms;
        m_hasTimeStamp = true;
    }

    // Response time-out in ms; -1 leaves it to the queue's default.
    int timeout() const { return m_timeout; }
    void setTimeout(int ms) { m_timeout = ms; }

    // The device setting the request carries, -1 for none (record reads,
    // keep-alives). Two settings may share one command; the queue merges a
    // write only into a queued write of the same setting.
    int attributeId() const { return m_attributeId; }
    void setAttributeId(int id) { m_attributeId = id; }

protected:
    void setCommandObject(std::unique_ptr<MZRequestCMD> command) { m_command = std::move(command); }

    QVariant m_value;
    mutable QByteArray m_frame; // the last frame built by serialise

private:
    std::unique_ptr<MZRequestCMD> m_command;
    qint64 m_timeStamp = 0;
    bool m_hasTimeStamp = false;
    int m_mode = RequestMode_Write;
    bool m_noMerge = false;
    int m_timeout = -1;
    int m_attributeId = -1;
    int m_segmentKind = SegmentKind_None;
};

// A request to the amplifier. Set the command before the value: a few system
// commands adjust their value to the form the amplifier expects.
class MZRequestKV260 : public MZRequest
{
public:
    MZRequestKV260() = default;
    MZRequestKV260(quint8 group, quint8 code, const QVariant &value, int mode = RequestMode_Write);

    void setCommand(quint8 group, quint8 code);
    quint8 group() const;
    quint8 code() const;
    bool isCommand(quint8 group, quint8 code) const;

    // Stores the value, then adjusts it (see adjustValue).
    void setValue(const QVariant &value) override;

    // Built from the value on the first call and kept: a request sends the
    // value it had when it was queued, and every re-send the same bytes.
    QByteArray payload() const override;

    // E0 A2, length, access, group, code, payload, checksum. Rebuilt on every
    // call from the command, the mode and the kept payload.
    QByteArray serialise() const override;

    // The checksum of a received reply frame: byte 0, the access, group and
    // code bytes and the payload bytes its length field announces, mod 256.
    // Bytes the frame does not hold count as absent.
    static quint8 frameChecksum(const QByteArray &frame);

    // The payload bytes of a value: bool and int one byte, float four,
    // byte arrays and the value records unchanged, anything else nothing.
    static QByteArray encodeValue(const QVariant &value);

protected:
    // Converts the value of the few system commands whose wire form differs
    // from the model's value.
    virtual void adjustValue();

private:
    mutable QByteArray m_payload;
    mutable bool m_payloadBuilt = false;
};
