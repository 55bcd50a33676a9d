/*
 * Turns the byte forms of scenes and amplifier records into attribute value lists, and turns
 * attribute values back into a scene. Bytes reach a record only through a length-checked copy
 * (exactly or leading). Scene records then pass through SceneLimiter, which replaces non-finite
 * numbers with the factory scene's value, clamps everything else to the controls' ranges and
 * remembers whether it changed anything. The amplifier's own records go through finiteOr0 and
 * keepIn instead, which only clamp and keep no note of changes. The factory scene is encoded once
 * from a table of values by the same encoder that saves scenes, and it is the fallback for every
 * scene limit.
 */
#include "sceneimage.h"

#include "attributecatalogue.h"

#include <QHash>

#include <cmath>
#include <cstring>

namespace {

// Broken bytes (NaN, infinity) become 0 before any range applies.
float finiteOr0(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

// A non-finite value is zeroed first and only then clamped, so keepIn(NaN, 19.7, 21000) gives 0,
// which then rises to 19.7.
float keepIn(float v, float low, float high)
{
    v = finiteOr0(v);
    return v < low ? low : (v > high ? high : v);
}

// Only the frequency is clamped; the slope and curve codes of an amplifier record pass through as
// they came. The lower bound differs by filter: 19.6 Hz for the high-pass, 19.7 Hz for the
// low-pass.
EQPointValueSlope crossover(EQPointValueSlope filter, float lowest)
{
    filter.frequency = keepIn(filter.frequency, lowest, kCrossoverMaxHz);
    return filter;
}

// A band the amplifier reports, as the curves can draw it: a Q of 0 or a
// frequency outside the axis would make the channel's whole response curve
// meaningless.
EQPointValue eqBand(EQPointValue band)
{
    band.frequency = keepIn(band.frequency, kBandMinHz, kBandMaxHz);
    // Gain is only made finite here; unlike Q and frequency it keeps whatever finite value the
    // amplifier sent.
    band.gain = finiteOr0(band.gain);
    band.q = keepIn(band.q, kBandMinQ, kBandMaxQ);
    return band;
}

// Limits one value of a scene: a number that is not finite takes the
// factory's value, one outside the range the nearer end. A value in range is
// left alone, bytes and all. Records are packed, so fields go by value.
class SceneLimiter
{
public:
    // The finiteness test must come first: NaN compares false with both bounds and would otherwise
    // be returned untouched. Example: number(25, 0, -12, 12) gives 12 and marks the record as
    // changed.
    float number(float v, float factory, float low, float high)
    {
        if (!std::isfinite(v))
            return changed(factory);
        if (v < low)
            return changed(low);
        if (v > high)
            return changed(high);
        return v;
    }
    // Without a range, only a non-finite value is replaced; any finite number stays.
    float number(float v, float factory) { return std::isfinite(v) ? v : changed(factory); }
    // A code above the highest is set to the highest, e.g. code(5, 2) gives 2; lower codes keep
    // their bytes.
    quint8 code(quint8 v, quint8 highest) { return v > highest ? changed(highest) : v; }
    // Clears the bits outside the mask: routing 0x31 with mask 0x0F becomes 0x01 and counts as a
    // change, while 0x05 stays as it is.
    quint8 bits(quint8 v, quint8 mask) { return (v & ~mask) ? changed(quint8(v & mask)) : v; }
    // Any switch byte above 1 becomes 1, e.g. 2 gives 1; 0 and 1 stay.
    quint8 onOff(quint8 v) { return code(v, 1); }

    EQPointValueSlope crossover(EQPointValueSlope v, const EQPointValueSlope &factory, float lowest)
    {
        v.frequency = number(v.frequency, factory.frequency, lowest, kCrossoverMaxHz);
        v.slopeType = code(v.slopeType, kMaxSlopeCode);
        v.curveType = code(v.curveType, kMaxCurveCode);
        return v;
    }
    EQPointValue band(EQPointValue v, const EQPointValue &factory)
    {
        v.type = code(v.type, kMaxBandType);
        v.frequency = number(v.frequency, factory.frequency, kBandMinHz, kBandMaxHz);
        v.gain = number(v.gain, factory.gain, kBandMinGainDb, kBandMaxGainDb);
        v.q = number(v.q, factory.q, kBandMinQ, kBandMaxQ);
        return v;
    }
    // A dynamic-EQ point: no control limits its numbers.
    EQPointValue deqPoint(EQPointValue v, const EQPointValue &factory)
    {
        v.type = code(v.type, kMaxBandType);
        v.frequency = number(v.frequency, factory.frequency);
        v.gain = number(v.gain, factory.gain);
        v.q = number(v.q, factory.q);
        return v;
    }

    bool anyChanged() const { return m_changed; }

private:
    // Returns its argument so that each limit stays one expression, and sets a flag that never
    // clears; one limiter serves one channel record.
    template <typename T>
    T changed(T v)
    {
        m_changed = true;
        return v;
    }
    bool m_changed = false;
};

// Built on first use and kept for the program's life. kvFactorySceneImage must not reach
// factoryScene or kvLimitChannelRecord, or this static would depend on itself during its own
// initialisation.
const SceneImage &factoryScene()
{
    static const SceneImage image = kvFactorySceneImage();
    return image;
}

// The variant takes T's own type, so call sites cast first (int, bool, float) to choose what the
// attribute receives.
template <typename T>
void add(AttributeValueList &out, quint16 id, T value)
{
    out.append(AttributeValue{id, QVariant::fromValue(value)});
}

// Routing to EQ pass: the same 24 bytes lead both kinds of channel record.
template <typename Record>
void appendHead(AttributeValueList &out, const Record &record, int channel)
{
    const auto id = [channel](int offset) { return kvChannelAttributeId(channel, offset); };
    // The cast through qint8 makes a routing byte above 127 negative, e.g. 0xFF gives -1;
    // kvEncodeChannelRecord's quint8 cast turns it back into 0xFF.
    add(out, id(AttributeID_KV260_InputRouting), int(qint8(record.inputRouting)));
    add(out, id(AttributeID_KV260_ChannelMute), record.mute != 0);
    add(out, id(AttributeID_KV260_ChannelPhase), record.phase != 0);
    add(out, id(AttributeID_KV260_ChannelGain), finiteOr0(record.gain));
    add(out, id(AttributeID_KV260_ChannelDelay), finiteOr0(record.delay));
    add(out, id(AttributeID_KV260_ChannelHPF), crossover(record.highPass, kHighPassMinHz));
    add(out, id(AttributeID_KV260_ChannelLPF), crossover(record.lowPass, kLowPassMinHz));
    add(out, id(AttributeID_KV260_ChannelEQPass), record.eqPass != 0);
}

bool isRecordChannel(int channel)
{
    return channel >= 1 && channel <= kKV260RecordChannelCount;
}

template <typename T>
std::optional<T> exactly(const QByteArray &bytes)
{
    T record;
    if (!kvRecordFromBytes(bytes, &record))
        return std::nullopt;
    return record;
}

template <typename T>
std::optional<T> leading(const QByteArray &bytes)
{
    // Bytes past sizeof(T) are ignored: a 90-byte system payload yields a record made from its
    // first 83 bytes. The copy goes into a local, so the caller's buffer is only read.
    if (bytes.size() < int(sizeof(T)))
        return std::nullopt;
    T record;
    std::memcpy(static_cast<void *>(&record), bytes.constData(), sizeof(T));
    return record;
}

} // namespace

std::optional<SceneImage> kvSceneImageFromBytes(const QByteArray &bytes)
{
    return exactly<SceneImage>(bytes);
}

std::optional<DeviceChannelRecord> kvDeviceChannelRecordFromBytes(const QByteArray &payload)
{
    return exactly<DeviceChannelRecord>(payload);
}

std::optional<SystemRecord> kvSystemRecordFromBytes(const QByteArray &payload)
{
    return leading<SystemRecord>(payload);
}

std::optional<StatusRecord> kvStatusRecordFromBytes(const QByteArray &payload)
{
    return exactly<StatusRecord>(payload);
}

std::optional<float> kvMainVolumeFromReply(const QByteArray &payload)
{
    // Unlike the noise-gate reply, a non-finite volume becomes 0, so callers never see NaN here.
    const std::optional<float> v = leading<float>(payload);
    if (!v)
        return std::nullopt;
    return finiteOr0(*v);
}

std::optional<float> kvNoiseGateFromReply(const QByteArray &payload)
{
    return exactly<float>(payload);
}

std::optional<RequestKV730ModeAllNameData> kvModeNamesFromReply(const QByteArray &payload)
{
    return leading<RequestKV730ModeAllNameData>(payload);
}

bool kvLimitChannelRecord(ChannelRecord *record, int channel)
{
    if (!record || !isRecordChannel(channel))
        return false;
    // Each channel is limited against its own factory row, so CH5's fallbacks come from factory
    // channel 5. A channel outside 1 to 6 returns false and leaves the record unchanged.
    const ChannelRecord &factory = factoryScene().channels[channel - 1];
    ChannelRecord &r = *record;
    SceneLimiter limit;
    r.inputRouting = limit.bits(r.inputRouting, kInputRoutingMask);
    r.mute = limit.onOff(r.mute);
    r.phase = limit.onOff(r.phase);
    r.gain = limit.number(r.gain, factory.gain, kChannelGainMinDb, kChannelGainMaxDb);
    r.delay = limit.number(r.delay, factory.delay, kDelayMinMs, kDelayMaxMs);
    r.highPass = limit.crossover(r.highPass, factory.highPass, kHighPassMinHz);
    r.lowPass = limit.crossover(r.lowPass, factory.lowPass, kLowPassMinHz);
    r.eqPass = limit.onOff(r.eqPass);
    for (int b = 0; b < kKV260EQBandCount; ++b)
        r.eqBands[b] = limit.band(r.eqBands[b], factory.eqBands[b]);
    // A dynamic-EQ mode above 2 becomes 2, while level and point numbers are only made finite.
    for (int d = 0; d < kKV260DEQBandCount; ++d) {
        r.deqBands[d].mode = limit.code(r.deqBands[d].mode, kMaxDeqMode);
        r.deqBands[d].level = limit.number(r.deqBands[d].level, factory.deqBands[d].level);
        r.deqBands[d].point = limit.deqPoint(r.deqBands[d].point, factory.deqBands[d].point);
    }
    return limit.anyChanged();
}

bool kvLimitSceneImage(SceneImage *image)
{
    if (!image)
        return false;
    bool changed = false;
    for (int k = 1; k <= kKV260RecordChannelCount; ++k)
        changed = kvLimitChannelRecord(&image->channels[k - 1], k) || changed;
    return changed;
}

AttributeValueList kvChannelRecordValues(const ChannelRecord &stored, int channel)
{
    AttributeValueList out;
    if (!isRecordChannel(channel))
        return out;
    // The limiting works on a copy, so the caller's record keeps its bytes while the values
    // produced are the limited ones.
    ChannelRecord record = stored;
    kvLimitChannelRecord(&record, channel);
    out.reserve(kKV260ChannelBlockSize);
    appendHead(out, record, channel);
    for (int b = 0; b < kKV260EQBandCount; ++b)
        add(out, kvChannelAttributeId(channel, AttributeID_KV260_ChannelEQBand + b), record.eqBands[b]);
    for (int d = 0; d < kKV260DEQBandCount; ++d) {
        const DeqBand deq = record.deqBands[d];
        // Each dynamic-EQ band takes three consecutive ids (mode, level, point), so band d sits
        // 3·d past each base; for d = 2, mode is at base + 6.
        add(out, kvChannelAttributeId(channel, AttributeID_KV260_ChannelDEQMode + 3 * d), int(qint8(deq.mode)));
        add(out, kvChannelAttributeId(channel, AttributeID_KV260_ChannelDEQLevel + 3 * d), deq.level);
        add(out, kvChannelAttributeId(channel, AttributeID_KV260_ChannelDEQPoint + 3 * d), deq.point);
    }
    return out;
}

AttributeValueList kvSceneImageValues(const SceneImage &image)
{
    AttributeValueList out;
    out.reserve(kKV260RecordChannelCount * kKV260ChannelBlockSize);
    for (int k = 1; k <= kKV260RecordChannelCount; ++k)
        out += kvChannelRecordValues(image.channels[k - 1], k);
    return out;
}

AttributeValueList kvDeviceChannelRecordValues(const DeviceChannelRecord &record, int channel)
{
    AttributeValueList out;
    if (!isRecordChannel(channel))
        return out;
    out.reserve(AttributeID_KV260_ChannelDEQMode);
    appendHead(out, record, channel);
    for (int b = 0; b < kKV260EQBandCount; ++b) {
        const CompactEQPoint compact = record.bands[b];
        EQPointValue band; // reserved 0, peak: the record carries no band types
        band.frequency = compact.frequency;
        // Example: gainCode 150 gives (150 - 120) / 10 = 3.0 dB and qCode 14 gives Q 1.4. A qCode
        // of 0 gives Q 0, which eqBand then raises to 0.4.
        band.gain = (int(compact.gainCode) - 120) / 10.0f;
        band.q = compact.qCode / 10.0f;
        add(out, kvChannelAttributeId(channel, AttributeID_KV260_ChannelEQBand + b), eqBand(band));
    }
    return out;
}

bool kvIsLeftRightLinked(const FreeLinkBit8Channel &masks)
{
    const quint8 *m = masks.relations;
    // Each pair is tested for an exact byte value in either of its two bytes, so a byte carrying
    // an extra bit fails. For example, m[0] = 0x07 with m[1] = 0 leaves CH1+CH2 unlinked.
    return (m[6] == 0xC0 || m[7] == 0xC0) && (m[4] == 0x30 || m[5] == 0x30) && (m[2] == 0x0C || m[3] == 0x0C)
        && (m[0] == 0x03 || m[1] == 0x03);
}

SystemRecordValues kvSystemRecordValues(const SystemRecord &record)
{
    SystemRecordValues out;
    out.currentMode = record.currentMode;
    add(out.values, AttributeID_KV260_DelayUnit, int(record.delayUnit));
    add(out.values, AttributeID_KV260_MainVolume, finiteOr0(record.mainVolume));
    add(out.values, AttributeID_KV260_MainMute, record.mainMute != 0);
    add(out.values, AttributeID_KV260_SoundSourceInput, int(record.soundSourceInput));
    add(out.values, AttributeID_KV260_FreeLink, record.freeLink);
    add(out.values, AttributeID_KV260_Bridge, record.bridge != 0);
    out.leftRightLinked = kvIsLeftRightLinked(record.freeLink);
    // The amplifier keeps these two in tenths.
    add(out.moreValues, AttributeID_KV260_LimitingLevel, record.limitingLevel / 10.0f);
    add(out.moreValues, AttributeID_KV260_ResponseTime, record.responseTime / 10.0f);
    add(out.moreValues, AttributeID_KV260_ReleaseTime, int(record.releaseTime));
    add(out.moreValues, AttributeID_KV260_LevelSelect, int(record.levelSelect));
    return out;
}

StatusRecordValues kvStatusRecordValues(const StatusRecord &record)
{
    StatusRecordValues out;
    out.playSource = record.playSource;
    // Only a bypass byte of exactly 1 gives false. 0 gives true, and so does any other byte, e.g.
    // 2 ^ 1 = 3.
    add(out.values, AttributeID_KV260_SystemEQPass, (record.dspBypass ^ 1) != 0);
    // The source index belongs to whichever source group is playing.
    add(out.values,
        record.playSource != 0 ? AttributeID_KV260_LevelSelect : AttributeID_KV260_SoundSourceInput,
        int(record.sourceIndex));
    add(out.values, AttributeID_KV260_MainVolume, finiteOr0(record.mainVolume));
    return out;
}

ChannelRecord kvEncodeChannelRecord(int channel, const AttributeLookup &valueOf)
{
    ChannelRecord record;
    // With no lookup or a channel outside 1 to 6, the record keeps the member defaults it was
    // constructed with.
    if (!isRecordChannel(channel) || !valueOf)
        return record;
    const auto value = [&](int offset) { return valueOf(kvChannelAttributeId(channel, offset)); };
    // The int is cut to its low byte: -1 gives 0xFF and 0x105 gives 0x05.
    record.inputRouting = quint8(value(AttributeID_KV260_InputRouting).toInt());
    record.mute = value(AttributeID_KV260_ChannelMute).toBool() ? 1 : 0;
    record.phase = value(AttributeID_KV260_ChannelPhase).toBool() ? 1 : 0;
    record.gain = value(AttributeID_KV260_ChannelGain).toFloat();
    record.delay = value(AttributeID_KV260_ChannelDelay).toFloat();
    // value<T>() gives the all-zero default for anything that is not (and
    // does not convert to) the record type.
    record.highPass = value(AttributeID_KV260_ChannelHPF).value<EQPointValueSlope>();
    record.lowPass = value(AttributeID_KV260_ChannelLPF).value<EQPointValueSlope>();
    record.eqPass = value(AttributeID_KV260_ChannelEQPass).toBool() ? 1 : 0;
    for (int b = 0; b < kKV260EQBandCount; ++b)
        record.eqBands[b] = value(AttributeID_KV260_ChannelEQBand + b).value<EQPointValue>();
    for (int d = 0; d < kKV260DEQBandCount; ++d) {
        DeqBand &deq = record.deqBands[d];
        deq.mode = quint8(value(AttributeID_KV260_ChannelDEQMode + 3 * d).toInt());
        deq.level = value(AttributeID_KV260_ChannelDEQLevel + 3 * d).toFloat();
        deq.point = value(AttributeID_KV260_ChannelDEQPoint + 3 * d).value<EQPointValue>();
    }
    return record;
}

SceneImage kvEncodeSceneImage(const AttributeLookup &valueOf)
{
    SceneImage image;
    // Copies only sizeof image.magic bytes, so the five letters are stored without the terminating
    // zero of kSceneMagic.
    std::memcpy(image.magic, kSceneMagic, sizeof image.magic);
    for (int k = 1; k <= kKV260RecordChannelCount; ++k)
        image.channels[k - 1] = kvEncodeChannelRecord(k, valueOf);
    return image;
}

// Fills a hash with the start value of every channel attribute, then encodes the hash through the
// same path as a saved scene; any id left out of the hash reads as an empty variant and encodes as
// zero.
SceneImage kvFactorySceneImage()
{
    // One-third-octave centres of the 31 bands.
    static const float kBandHz[kKV260EQBandCount] = {
        20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630,
        800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000,
    };
    // Input mask per channel: CH1 FL, CH2 FR, CH3 RL, CH4 RR, CH5 FL, CH6 FR.
    static const int kRouting[kKV260RecordChannelCount] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02};

    QHash<quint16, QVariant> values;
    const auto set = [&values](int channel, int offset, const QVariant &v) {
        values.insert(kvChannelAttributeId(channel, offset), v);
    };
    for (int k = 1; k <= kKV260RecordChannelCount; ++k) {
        set(k, AttributeID_KV260_InputRouting, kRouting[k - 1]);
        set(k, AttributeID_KV260_ChannelMute, false);
        set(k, AttributeID_KV260_ChannelPhase, false);
        set(k, AttributeID_KV260_ChannelGain, 0.0f);
        set(k, AttributeID_KV260_ChannelDelay, 0.0f);
        // Both crossovers start off, at the end of their range.
        set(k, AttributeID_KV260_ChannelHPF,
            QVariant::fromValue(EQPointValueSlope::make(kHighPassMinHz, SlopeType_24dB, CurveType_Linkwitz)));
        set(k, AttributeID_KV260_ChannelLPF,
            QVariant::fromValue(EQPointValueSlope::make(kCrossoverMaxHz, SlopeType_24dB, CurveType_Bessel)));
        set(k, AttributeID_KV260_ChannelEQPass, false);
        // All 31 bands start as flat peaks: 0 dB gain and Q 1 at their third-octave centre.
        for (int b = 0; b < kKV260EQBandCount; ++b)
            set(k, AttributeID_KV260_ChannelEQBand + b,
                QVariant::fromValue(EQPointValue::make(NormalEQPointType_Peak, kBandHz[b], 0.0f, 1.0f)));
        // Every dynamic-EQ band starts off, with level 0 and a default point.
        for (int d = 0; d < kKV260DEQBandCount; ++d) {
            set(k, AttributeID_KV260_ChannelDEQMode + 3 * d, 0);
            set(k, AttributeID_KV260_ChannelDEQLevel + 3 * d, 0.0f);
            set(k, AttributeID_KV260_ChannelDEQPoint + 3 * d, QVariant::fromValue(EQPointValue()));
        }
    }
    // values.value(id) returns an empty variant for an id that was never set, which the encoder
    // turns into zero bytes.
    return kvEncodeSceneImage([&values](quint16 id) { return values.value(id); });
}
