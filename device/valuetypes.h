#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QVariant>
#include <QtGlobal>

#include <cmath>
#include <cstring>

// The structured settings of the amplifier. Each record's memory layout is its
// wire form (little-endian, packed): payloads and scene files carry the bytes
// unchanged.

// Band type of an EQ point.
enum NormalEQPointType : quint8 {
    NormalEQPointType_Peak = 0,
    NormalEQPointType_LowShelf = 1,
    NormalEQPointType_HighShelf = 2,
};

// Crossover slope: code t stands for (t + 1) x 6 dB per octave.
enum SlopeType : quint8 {
    SlopeType_6dB = 0,
    SlopeType_12dB = 1,
    SlopeType_18dB = 2,
    SlopeType_24dB = 3,
    SlopeType_30dB = 4,
    SlopeType_36dB = 5,
    SlopeType_42dB = 6,
    SlopeType_48dB = 7,
};

// Crossover filter curve.
enum CurveType : quint8 {
    CurveType_Linkwitz = 0,
    CurveType_Bessel = 1,
    CurveType_Butterworth = 2,
};

// Floats of the settings compare as numbers, except that two NaNs count as the
// same value: otherwise a NaN would be a "change" on every set and two-way
// bindings would never settle.
inline bool kvSameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

#pragma pack(push, 1)

// One EQ band, 14 bytes.
struct EQPointValue
{
    quint8 reserved = 0; // carried unchanged, never compared
    quint8 type = NormalEQPointType_Peak;
    float frequency = 0.0f; // Hz
    float gain = 0.0f;      // dB
    float q = 0.0f;

    static EQPointValue make(quint8 type, float frequency, float gain, float q, quint8 reserved = 0)
    {
        EQPointValue v;
        v.reserved = reserved;
        v.type = type;
        v.frequency = frequency;
        v.gain = gain;
        v.q = q;
        return v;
    }

    bool operator==(const EQPointValue &o) const
    {
        return type == o.type && kvSameFloat(frequency, o.frequency) && kvSameFloat(gain, o.gain)
            && kvSameFloat(q, o.q);
    }
    bool operator!=(const EQPointValue &o) const { return !(*this == o); }
};

// One crossover filter, 6 bytes.
struct EQPointValueSlope
{
    float frequency = 0.0f; // Hz
    quint8 slopeType = 0;   // SlopeType
    quint8 curveType = 0;   // CurveType

    static EQPointValueSlope make(float frequency, quint8 slopeType, quint8 curveType)
    {
        EQPointValueSlope v;
        v.frequency = frequency;
        v.slopeType = slopeType;
        v.curveType = curveType;
        return v;
    }

    bool operator==(const EQPointValueSlope &o) const
    {
        return kvSameFloat(frequency, o.frequency) && slopeType == o.slopeType && curveType == o.curveType;
    }
    bool operator!=(const EQPointValueSlope &o) const { return !(*this == o); }
};

// The free channel-link masks, 8 bytes, channel 1 first. Bit j of a byte
// stands for channel j + 1; a leading channel holds its own bit and those of
// its followers, a follower only its own.
struct FreeLinkBit8Channel
{
    quint8 relations[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

    bool operator==(const FreeLinkBit8Channel &o) const { return std::memcmp(relations, o.relations, 8) == 0; }
    bool operator!=(const FreeLinkBit8Channel &o) const { return !(*this == o); }
};

// One user-preset name to write into the amplifier, 21 bytes.
struct RequestKV730ModeNameData
{
    quint8 index = 0;      // preset number - 1
    char name[20] = {};    // 8-bit text, no terminator when all 20 bytes are used

    // The name's bytes: up to the first zero byte, at most 20.
    QByteArray nameBytes() const;

    bool operator==(const RequestKV730ModeNameData &o) const
    {
        return index == o.index && std::memcmp(name, o.name, sizeof name) == 0;
    }
    bool operator!=(const RequestKV730ModeNameData &o) const { return !(*this == o); }
};

// The six user-preset names as the amplifier reports them, 120 bytes.
struct RequestKV730ModeAllNameData
{
    char names[6][20] = {};

    // Preset i's name (0 to 5): up to the first zero byte, at most 20; empty for other i.
    QByteArray nameBytes(int i) const;

    bool operator==(const RequestKV730ModeAllNameData &o) const
    {
        return std::memcmp(names, o.names, sizeof names) == 0;
    }
    bool operator!=(const RequestKV730ModeAllNameData &o) const { return !(*this == o); }
};

#pragma pack(pop)

static_assert(sizeof(EQPointValue) == 14, "EQPointValue is 14 bytes on the wire");
static_assert(sizeof(EQPointValueSlope) == 6, "EQPointValueSlope is 6 bytes on the wire");
static_assert(sizeof(FreeLinkBit8Channel) == 8, "FreeLinkBit8Channel is 8 bytes on the wire");
static_assert(sizeof(RequestKV730ModeNameData) == 21, "RequestKV730ModeNameData is 21 bytes on the wire");
static_assert(sizeof(RequestKV730ModeAllNameData) == 120, "RequestKV730ModeAllNameData is 120 bytes on the wire");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the records are laid out for a little-endian host");

Q_DECLARE_TYPEINFO(EQPointValue, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(EQPointValueSlope, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(FreeLinkBit8Channel, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(RequestKV730ModeNameData, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(RequestKV730ModeAllNameData, Q_MOVABLE_TYPE);

Q_DECLARE_METATYPE(EQPointValue)
Q_DECLARE_METATYPE(EQPointValueSlope)
Q_DECLARE_METATYPE(FreeLinkBit8Channel)
Q_DECLARE_METATYPE(RequestKV730ModeNameData)
Q_DECLARE_METATYPE(RequestKV730ModeAllNameData)

// The record's bytes as they travel (payload form).
template <typename T>
QByteArray kvRecordBytes(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), int(sizeof(T)));
}

// A record from its bytes; false (and `out` untouched) unless exactly sizeof(T) bytes are given.
template <typename T>
bool kvRecordFromBytes(const QByteArray &bytes, T *out)
{
    if (!out || bytes.size() != int(sizeof(T)))
        return false;
    std::memcpy(static_cast<void *>(out), bytes.constData(), sizeof(T));
    return true;
}

// Compares the record held in `stored` with v taken as the same record type;
// a v that is no such record counts as the type's default value.
template <typename T>
bool kvSameRecord(const QVariant &stored, const QVariant &v)
{
    const T other = v.canConvert<T>() ? v.value<T>() : T();
    return stored.value<T>() == other;
}

// Registers the five value types with the meta-type system under their own
// names, so that signature-text connections and queued calls know them.
void kvRegisterValueTypes();
