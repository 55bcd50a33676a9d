#pragma once

#include "valuetypes.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <cstddef>
#include <functional>
#include <optional>

// The byte forms of a scene and of the records the amplifier reports, and
// their mapping to attribute values. A scene file, the save buffer and the
// factory scene are one SceneImage; the amplifier answers a record read with a
// DeviceChannelRecord per channel and one SystemRecord, and the status poll
// with a StatusRecord. Every struct's memory layout is its byte form
// (little-endian, packed).
//
// Decoding never touches the caller's bytes: the *FromBytes functions check
// the length and copy, the *Values functions read the copy. A float that is
// not finite (NaN, infinity) never reaches an attribute: in a scene it takes
// the factory scene's value, in the amplifier's records 0 before any range
// applies. The measured noise-gate level alone is handed on as it came: a
// level that is no number is an unknown level.

#pragma pack(push, 1)

// One dynamic-EQ band of a channel, 19 bytes.
struct DeqBand
{
    quint8 mode = 0;     // 0 off, 1 below, 2 above
    float level = 0.0f;  // start level
    EQPointValue point;  // filter point
};

// One channel of a scene, 515 bytes.
struct ChannelRecord
{
    quint8 inputRouting = 0; // input mask: bit 0 FL, 1 FR, 2 RL, 3 RR
    quint8 mute = 0;
    quint8 phase = 0;        // 1 = 180 degrees
    float gain = 0.0f;       // dB
    float delay = 0.0f;      // ms
    EQPointValueSlope highPass;
    EQPointValueSlope lowPass;
    quint8 eqPass = 0;
    EQPointValue eqBands[31];
    DeqBand deqBands[3];
};

// A whole scene: the content of a *.sce file, 3095 bytes.
struct SceneImage
{
    char magic[5] = {};
    ChannelRecord channels[6]; // CH1 first
};

// One EQ band as the amplifier reports it, 6 bytes.
struct CompactEQPoint
{
    float frequency = 0.0f; // Hz
    quint8 gainCode = 0;    // gain = (gainCode - 120) / 10 dB
    quint8 qCode = 0;       // Q = qCode / 10
};

// The amplifier's record of one channel, 210 bytes: no band types and no
// dynamic-EQ bands.
struct DeviceChannelRecord
{
    quint8 inputRouting = 0;
    quint8 mute = 0;
    quint8 phase = 0;
    float gain = 0.0f;
    float delay = 0.0f;
    EQPointValueSlope highPass;
    EQPointValueSlope lowPass;
    quint8 eqPass = 0;
    CompactEQPoint bands[31];
};

// The amplifier's system record: the first 83 bytes, of which only the named
// fields are read.
struct SystemRecord
{
    quint8 unused0[6] = {};
    qint8 currentMode = 0;
    quint8 unused7[32] = {};
    qint8 delayUnit = 0;
    float mainVolume = 0.0f;
    quint8 mainMute = 0;
    qint8 soundSourceInput = 0;
    quint8 unused46[21] = {};
    qint8 levelSelect = 0;
    FreeLinkBit8Channel freeLink;
    quint8 bridge = 0;
    quint8 unused77 = 0;
    qint8 releaseTime = 0;
    qint16 responseTime = 0;  // tenths
    qint16 limitingLevel = 0; // tenths of a dB
};

// The answer to the status poll, 7 bytes.
struct StatusRecord
{
    quint8 dspBypass = 0;    // 1 DSP processing bypassed, 0 on
    qint8 playSource = 0;    // 0 high-priority source, else low-priority source
    qint8 sourceIndex = 0;
    float mainVolume = 0.0f;
};

#pragma pack(pop)

static_assert(sizeof(DeqBand) == 19, "DeqBand is 19 bytes");
static_assert(sizeof(ChannelRecord) == 515, "ChannelRecord is 515 bytes");
static_assert(offsetof(ChannelRecord, eqBands) == 24, "bands follow the 24-byte head");
static_assert(offsetof(ChannelRecord, deqBands) == 458, "dynamic-EQ bands at 458");
static_assert(sizeof(SceneImage) == 3095, "a scene file is 3095 bytes");
static_assert(sizeof(CompactEQPoint) == 6, "CompactEQPoint is 6 bytes");
static_assert(sizeof(DeviceChannelRecord) == 210, "the amplifier's channel record is 210 bytes");
static_assert(offsetof(SystemRecord, currentMode) == 6 && offsetof(SystemRecord, delayUnit) == 39
                  && offsetof(SystemRecord, mainVolume) == 40 && offsetof(SystemRecord, levelSelect) == 67
                  && offsetof(SystemRecord, freeLink) == 68 && offsetof(SystemRecord, bridge) == 76
                  && offsetof(SystemRecord, releaseTime) == 78 && offsetof(SystemRecord, limitingLevel) == 81,
              "system record field offsets");
static_assert(sizeof(SystemRecord) == 83, "the system record's fields end at byte 83");
static_assert(sizeof(StatusRecord) == 7, "the status record is 7 bytes");

constexpr int kSceneImageSize = int(sizeof(SceneImage));
constexpr int kChannelRecordSize = int(sizeof(ChannelRecord));
constexpr int kDeviceChannelRecordSize = int(sizeof(DeviceChannelRecord));
constexpr int kSystemRecordSize = int(sizeof(SystemRecord));
constexpr int kStatusRecordSize = int(sizeof(StatusRecord));
constexpr int kModeNamesSize = int(sizeof(RequestKV730ModeAllNameData));

// Written at the start of every saved scene. Loading does not examine it: a
// file of the right size with another magic loads like any other.
constexpr char kSceneMagic[] = "WR510";

// The ranges that decoded values are kept in: those of the controls that
// edit them.
constexpr float kChannelGainMinDb = -60.0f; // "off"
constexpr float kChannelGainMaxDb = 0.0f;
constexpr float kDelayMinMs = 0.0f;
constexpr float kDelayMaxMs = 20.0f;
constexpr float kHighPassMinHz = 19.6f; // "off"
constexpr float kLowPassMinHz = 19.7f;
constexpr float kCrossoverMaxHz = 20600.0f;
constexpr float kBandMinHz = 19.7f;
constexpr float kBandMaxHz = 21000.0f; // as far as the band editor goes
constexpr float kBandMinGainDb = -12.0f;
constexpr float kBandMaxGainDb = 12.0f;
constexpr float kBandMinQ = 0.4f;
constexpr float kBandMaxQ = 20.0f;
constexpr quint8 kInputRoutingMask = 0x0F; // the four inputs of the routing grid
constexpr quint8 kMaxSlopeCode = SlopeType_48dB;
constexpr quint8 kMaxCurveCode = CurveType_Butterworth;
constexpr quint8 kMaxBandType = NormalEQPointType_HighShelf;
constexpr quint8 kMaxDeqMode = 2; // above

// One value to store into one attribute (with mSetValue(QVariant)).
struct AttributeValue
{
    quint16 id = 0;
    QVariant value;
};
using AttributeValueList = QVector<AttributeValue>;

// The current value of an attribute id (an empty variant when there is none).
using AttributeLookup = std::function<QVariant(quint16)>;

// --- Bytes to records: each refuses a wrong length and copies ---------------

// Exactly 3095 bytes; anything else is not a scene and is refused.
std::optional<SceneImage> kvSceneImageFromBytes(const QByteArray &bytes);
// Exactly 210 bytes.
std::optional<DeviceChannelRecord> kvDeviceChannelRecordFromBytes(const QByteArray &payload);
// At least 83 bytes; only the first 83 are read.
std::optional<SystemRecord> kvSystemRecordFromBytes(const QByteArray &payload);
// Exactly 7 bytes.
std::optional<StatusRecord> kvStatusRecordFromBytes(const QByteArray &payload);
// The main volume read back: at least 4 bytes, the first 4 a float (non-finite gives 0).
std::optional<float> kvMainVolumeFromReply(const QByteArray &payload);
// The measured noise-gate level: exactly 4 bytes, a float as it came (a NaN or
// an infinity: the amplifier could not measure).
std::optional<float> kvNoiseGateFromReply(const QByteArray &payload);
// The six preset names: at least 120 bytes, the first 120 read.
std::optional<RequestKV730ModeAllNameData> kvModeNamesFromReply(const QByteArray &payload);

// --- Scenes kept inside the controls' ranges --------------------------------

// Brings every value of a scene's channel record (channel 1 to 6) into the
// range of the control that edits it: channel gain, delay, the crossovers'
// frequency, slope and curve, the bands' type, frequency, gain and Q, the
// routing's four inputs, the switches (0 or 1) and the dynamic-EQ modes. A
// number that is not finite takes the factory scene's value. A value in range
// keeps its bytes, and so do the reserved bytes and the dynamic-EQ levels and
// points, which no control limits (an unused point is all zero). True when
// anything changed.
bool kvLimitChannelRecord(ChannelRecord *record, int channel);
// All six channels; the magic stays as it is.
bool kvLimitSceneImage(SceneImage *image);

// --- Records to attribute values, in the order they are to be set -----------

// A scene's channel record for channel 1 to 6 (empty for any other): routing,
// mute, phase, gain, delay, high-pass, low-pass, EQ pass, the 31 bands, then
// mode, level and point of each dynamic-EQ band, every value limited as
// kvLimitChannelRecord limits it.
AttributeValueList kvChannelRecordValues(const ChannelRecord &record, int channel);
// All six channels of a scene, CH1 first.
AttributeValueList kvSceneImageValues(const SceneImage &image);
// The amplifier's record of channel 1 to 6 (empty for any other): as the
// scene record up to the EQ pass, then the 31 bands as peaks with gain and Q
// from their codes. The dynamic-EQ attributes are not touched.
AttributeValueList kvDeviceChannelRecordValues(const DeviceChannelRecord &record, int channel);

// True when each left/right pair (CH1+CH2, CH3+CH4, CH5+CH6, CH7+CH8) is
// linked in either byte of the pair.
bool kvIsLeftRightLinked(const FreeLinkBit8Channel &masks);

struct SystemRecordValues
{
    int currentMode = 0;           // for MZDeviceAttributeMode::mSetCurrentMode of id 6, first
    AttributeValueList values;     // ids 11, 12, 13, 14, 34, 42
    bool leftRightLinked = false;  // announced after those
    AttributeValueList moreValues; // then ids 35, 36, 37, 28
};
SystemRecordValues kvSystemRecordValues(const SystemRecord &record);

struct StatusRecordValues
{
    int playSource = 0;        // compared with the last one reported, first
    AttributeValueList values; // then id 21, id 28 or 14, id 12
};
StatusRecordValues kvStatusRecordValues(const StatusRecord &record);

// --- Attribute values to a scene --------------------------------------------

// Channel 1 to 6's record from the current attribute values. A crossover or
// band value that is not of its type (and does not convert) is written as
// zero bytes. An all-zero record for any other channel.
ChannelRecord kvEncodeChannelRecord(int channel, const AttributeLookup &valueOf);
// The magic and all six channel records; no byte of an earlier image survives.
SceneImage kvEncodeSceneImage(const AttributeLookup &valueOf);

// The factory scene: the start scene built into the program.
SceneImage kvFactorySceneImage();
