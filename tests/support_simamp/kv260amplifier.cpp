/*
 * Simulates a KV260 amplifier for tests by answering system and channel frames from state kept as
 * raw byte records: six 515-byte channel records, an 83-byte system record, six user presets and
 * 120 bytes of preset names. The constructor registers system() for group 0 and channel() for
 * groups 1 to 6, codes 0 to 47; any frame these do not answer themselves falls through to the
 * base's storeOrRecall(). Every piece of state is read and changed under m_stateMutex, and the
 * helpers marked as running under it must be called with it held. A scene pushed as a segmented
 * transfer reaches the model through transferComplete(), not through a handler.
 */
#include "kv260amplifier.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>
#include <cstring>

namespace simamp {

namespace {

// floatAt() and floatBytes() copy raw host floats, so the byte order of the records depends on the
// host being little-endian.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "records are copied as host floats");

constexpr quint8 System = 0;

// System commands.
enum : quint8 {
    ReadAgain = 0,
    FactoryReset = 1,
    ResetOutput = 2,
    Connection = 3,
    ReadRecord = 4,
    SceneData = 5,
    Mode = 6,
    EQReset = 7,
    Identify = 9,
    MainVolume = 12,
    NoiseGate = 18,
    Status = 21,
    EQResetM1 = 23,
    CallModeName = 94,
    SaveModeName = 95,
};

// A byte range inside a record: start offset and length.
struct Field
{
    int at;
    int size;
};

// Where a channel command's value lives in the scene channel record.
Field channelField(int offset)
{
    // Offsets 0 to 7 are routing, mute, phase, gain, delay, high-pass (frequency, slope, curve),
    // low-pass and EQ pass; offsets 8 to 38 are the 31 bands of 14 bytes each, starting at byte
    // 24.
    static const Field head[8] = {{0, 1}, {1, 1}, {2, 1}, {3, 4}, {7, 4}, {11, 6}, {17, 6}, {23, 1}};
    if (offset < 8)
        return head[offset];
    if (offset < 39)
        return {24 + 14 * (offset - 8), 14};
    // Offsets 39 to 47 cover three dynamic-EQ bands of 19 bytes each, three commands per band. For
    // example, offset 43 gives band 1, field 1 (the level), at 458 + 19 + 1 = 478, size 4.
    static const Field deq[3] = {{0, 1}, {1, 4}, {5, 14}}; // mode, level, point
    const int band = (offset - 39) / 3;
    const Field f = deq[(offset - 39) % 3];
    return {458 + 19 * band + f.at, f.size};
}

// Where a system command's value lives in the system record; size 0 for none.
Field systemField(quint8 code)
{
    switch (code) {
    // Codes not listed here have no field, so system() handles them itself or passes them to
    // storeOrRecall().
    case 11: return {39, 1};  // delay unit
    case 12: return {40, 4};  // main volume
    case 13: return {44, 1};  // main mute
    case 14: return {45, 1};  // source input
    case 25: return {67, 1};  // level select (ids 25 and 28 share it)
    case 33: return {68, 8};  // free-link masks
    case 40: return {76, 1};  // bridge
    case 36: return {78, 1};  // release time
    case 35: return {79, 2};  // response time, tenths
    case 34: return {81, 2};  // limiting level, tenths
    default: return {0, 0};
    }
}

// The factory centre frequency of each of the 31 EQ bands, in Hz.
const float kBandHz[31] = {20,   25,   31.5f, 40,   50,   63,   80,    100,   125,   160,  200,
                           250,  315,  400,   500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                           3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

float floatAt(const QByteArray &bytes, int at)
{
    float v = 0.0f;
    // A read past the end yields 0 rather than touching memory beyond the array.
    if (at + 4 <= bytes.size())
        std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

QByteArray floatBytes(float v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

// Rounds v * scale, adds bias and clamps the result to 0..255; a value that is not finite maps to
// bias. For example, a gain of -3.5 dB gives -35 + 120 = 85, and a NaN gain gives 120.
quint8 quantised(float v, float scale, int bias)
{
    if (!std::isfinite(v))
        return quint8(bias);
    return quint8(qBound(0, int(std::lround(v * scale)) + bias, 255));
}

QByteArray factorySystemRecord()
{
    // Byte 6 is the current mode, which currentMode() reads and loadOrSavePreset() sets. Each of
    // the eight mask bytes at offset 68 holds its own single bit.
    QByteArray r(KV260Amplifier::SystemRecordSize, '\0');
    r[6] = 1; // preset 1
    r.replace(40, 4, floatBytes(0.0f));
    const char unlinked[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, char(0x80)};
    r.replace(68, 8, QByteArray(unlinked, 8));
    return r;
}

} // namespace

KV260Amplifier::KV260Amplifier()
    : m_identification("KV260 B305-C-QKV417 V1.00")
{
    resetFactory();
    // SceneData is not in this list; a scene arrives as a transfer instead.
    for (quint8 c : {ReadAgain, FactoryReset, ResetOutput, Connection, ReadRecord, Mode, EQReset, Identify,
                     MainVolume, NoiseGate, Status, EQResetM1, CallModeName, SaveModeName})
        setHandler(System, c, [this](const ReceivedFrame &f) { return system(f); });
    for (quint8 c : {11, 13, 14, 25, 33, 34, 35, 36, 40})
        setHandler(System, c, [this](const ReceivedFrame &f) { return system(f); });
    for (quint8 k = 1; k <= ChannelCount; ++k)
        for (quint8 o = 0; o < 48; ++o)
            setHandler(k, o, [this](const ReceivedFrame &f) { return channel(f); });
}

// ---------------------------------------------------------------------------
// Records

QByteArray KV260Amplifier::factoryChannelRecord(int channel)
{
    // Any channel outside 1 to 6 gets routing byte 0.
    static const quint8 routing[ChannelCount] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Writes floats as 4-byte little-endian values. With this, the fields fall at the offsets
    // channelField() expects: 24 header bytes, then 31 bands of 14 bytes (two bytes, frequency,
    // gain, Q), then 57 zero bytes for the dynamic-EQ bands, 515 bytes in all.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << (channel >= 1 && channel <= ChannelCount ? routing[channel - 1] : quint8(0));
    out << quint8(0) << quint8(0) << 0.0f << 0.0f;
    out << 19.6f << quint8(3) << quint8(0);    // high-pass off, 24 dB, Linkwitz
    out << 20600.0f << quint8(3) << quint8(1); // low-pass off, 24 dB, Bessel
    out << quint8(0);
    for (float hz : kBandHz)
        out << quint8(0) << quint8(0) << hz << 0.0f << 1.0f;
    bytes.append(QByteArray(3 * 19, '\0'));
    return bytes;
}

QByteArray KV260Amplifier::factoryScene()
{
    // Five header bytes plus six records of 515 bytes each: 3095 bytes, which matches SceneSize.
    QByteArray scene("WR510");
    for (int k = 1; k <= ChannelCount; ++k)
        scene += factoryChannelRecord(k);
    return scene;
}

QByteArray KV260Amplifier::deviceRecordOf(const QByteArray &record)
{
    // Keeps the 24 header bytes as they are. Each band then shrinks to 6 bytes (frequency, gain
    // code, Q code), dropping its first two bytes, and the dynamic-EQ bands are left out, giving
    // 24 + 31 * 6 = 210 bytes.
    QByteArray out = record.left(24);
    for (int b = 0; b < 31; ++b) {
        const int at = 24 + 14 * b;
        out += record.mid(at + 2, 4);
        out += char(quantised(floatAt(record, at + 6), 10.0f, 120)); // gain in tenths of a dB above -12
        out += char(quantised(floatAt(record, at + 10), 10.0f, 0));  // Q in tenths
    }
    return out;
}

void KV260Amplifier::resetFactory()
{
    // Factory reset also overwrites every user preset with the factory channels.
    QMutexLocker lock(&m_stateMutex);
    for (int k = 0; k < ChannelCount; ++k) {
        m_channels[k] = factoryChannelRecord(k + 1);
        for (int p = 0; p < UserPresetCount; ++p)
            m_userPresets[p][k] = m_channels[k];
    }
    m_system = factorySystemRecord();
    m_names = QByteArray(PresetNamesSize, '\0');
}

// ---------------------------------------------------------------------------
// Accessors

void KV260Amplifier::setIdentification(const QByteArray &text)
{
    QMutexLocker lock(&m_stateMutex);
    m_identification = text;
}

QByteArray KV260Amplifier::identification() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_identification;
}

bool KV260Amplifier::isLinked() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_linked;
}

QByteArray KV260Amplifier::channelRecord(int channel) const
{
    QMutexLocker lock(&m_stateMutex);
    return channel >= 1 && channel <= ChannelCount ? m_channels[channel - 1] : QByteArray();
}

void KV260Amplifier::setChannelRecord(int channel, const QByteArray &record)
{
    QMutexLocker lock(&m_stateMutex);
    // A channel or record size out of range is ignored without any signal.
    if (channel >= 1 && channel <= ChannelCount && record.size() == ChannelRecordSize)
        m_channels[channel - 1] = record;
}

QByteArray KV260Amplifier::deviceRecord(int channel) const
{
    // channelRecord() takes the lock and returns a copy, so the conversion runs without the lock
    // held.
    const QByteArray record = channelRecord(channel);
    return record.isEmpty() ? QByteArray() : deviceRecordOf(record);
}

QByteArray KV260Amplifier::scene() const
{
    QMutexLocker lock(&m_stateMutex);
    QByteArray scene("WR510");
    for (const QByteArray &record : m_channels)
        scene += record;
    return scene;
}

QByteArray KV260Amplifier::presetScene(int preset) const
{
    // Built-in presets 8 to 15 are all the factory scene and need no state. Preset 7 is neither
    // user nor built-in, so it returns empty.
    if (preset >= 8 && preset <= 15)
        return factoryScene();
    if (preset < 1 || preset > UserPresetCount)
        return {};
    QMutexLocker lock(&m_stateMutex);
    QByteArray scene("WR510");
    for (const QByteArray &record : m_userPresets[preset - 1])
        scene += record;
    return scene;
}

QByteArray KV260Amplifier::systemRecord() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_system;
}

void KV260Amplifier::setSystemRecord(const QByteArray &record)
{
    QMutexLocker lock(&m_stateMutex);
    // Records shorter than SystemRecordSize are ignored; longer ones are kept whole.
    if (record.size() >= SystemRecordSize)
        m_system = record;
}

int KV260Amplifier::currentMode() const
{
    QMutexLocker lock(&m_stateMutex);
    return qint8(m_system.at(6));
}

void KV260Amplifier::setStatus(bool dspOn, qint8 playSource)
{
    QMutexLocker lock(&m_stateMutex);
    m_dspOn = dspOn;
    m_playSource = playSource;
}

QByteArray KV260Amplifier::statusRecord() const
{
    QMutexLocker lock(&m_stateMutex);
    return statusLocked();
}

QByteArray KV260Amplifier::statusLocked() const
{
    QByteArray r;
    // Byte 0 is 0 while the DSP is on. Byte 2 is the level select (byte 67) when a play source is
    // set, otherwise the source input (byte 45). With the four volume bytes that makes
    // StatusRecordSize, 7 bytes.
    r += char(m_dspOn ? 0 : 1);
    r += char(m_playSource);
    r += m_playSource != 0 ? m_system.at(67) : m_system.at(45);
    r += m_system.mid(40, 4);
    return r;
}

void KV260Amplifier::setNoiseGateLevel(float level)
{
    QMutexLocker lock(&m_stateMutex);
    m_noiseGateLevel = level;
}

QByteArray KV260Amplifier::presetNames() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_names;
}

// ---------------------------------------------------------------------------
// Commands

Answer KV260Amplifier::system(const ReceivedFrame &frame)
{
    const QByteArray &p = frame.payload;
    const Field field = systemField(frame.code);
    if (frame.isRead()) {
        QMutexLocker lock(&m_stateMutex);
        // These reads are answered from state other than a system-record field. Every other read
        // answers its field if it has one; if not, it goes to the base, with the lock released
        // first.
        switch (frame.code) {
        case ReadRecord: return readRecord(p);
        case Identify: return Answer::reply(m_identification);
        case Status: return Answer::reply(statusLocked());
        case NoiseGate: return Answer::reply(floatBytes(m_noiseGateLevel));
        case CallModeName: return Answer::reply(m_names);
        default: break;
        }
        if (field.size > 0)
            return Answer::reply(m_system.mid(field.at, field.size));
        lock.unlock();
        return storeOrRecall(frame);
    }
    if (!frame.isWrite())
        return Answer::refuse();

    if (frame.code == FactoryReset) {
        // Only the single byte 204 confirms a reset. The reset runs before the locker below
        // because resetFactory() takes m_stateMutex itself.
        if (p != QByteArray(1, char(204)))
            return Answer::refuse();
        resetFactory();
        return Answer::accept();
    }

    QMutexLocker lock(&m_stateMutex);
    if (field.size > 0) {
        // A field write needs a payload of exactly the field's size. For example, main volume (12)
        // takes 4 bytes at offset 40.
        if (p.size() != field.size)
            return Answer::refuse();
        m_system.replace(field.at, field.size, p);
        return Answer::accept();
    }
    // The byte is -1 unless the payload is exactly one byte, so every single-byte command below
    // refuses other payloads.
    const int byte = p.size() == 1 ? quint8(p.at(0)) : -1;
    switch (frame.code) {
    case ReadAgain:
        return Answer::accept();
    case Connection:
        // 0x11 links and 0xAA unlinks; 0x66 is accepted without changing anything.
        if (byte == 0x11)
            m_linked = true;
        else if (byte == 0xAA)
            m_linked = false;
        else if (byte != 0x66)
            return Answer::refuse();
        return Answer::accept();
    case ResetOutput:
        if (byte != 0xC0 && byte != 0xC1)
            return Answer::refuse();
        for (int k = 0; k < ChannelCount; ++k) {
            m_channels[k] = factoryChannelRecord(k + 1);
            if (byte == 0xC0)
                m_channels[k][0] = 0; // cleared: no input routed
        }
        return Answer::accept();
    case Mode:
        return loadOrSavePreset(byte);
    case EQReset:
    case EQResetM1:
        return resetEQ(byte);
    case Status:
        if (byte < 0)
            return Answer::refuse();
        m_dspOn = byte != 0;
        return Answer::accept();
    case SaveModeName:
        // The first byte is the preset index, 0 to 5, and the rest is a 20-byte name. For example,
        // index 2 writes bytes 40 to 59 of m_names.
        if (p.size() != 21 || quint8(p.at(0)) >= UserPresetCount)
            return Answer::refuse();
        m_names.replace(20 * quint8(p.at(0)), 20, p.mid(1));
        return Answer::accept();
    default:
        break;
    }
    lock.unlock();
    return storeOrRecall(frame);
}

Answer KV260Amplifier::readRecord(const QByteArray &payload) const
{
    if (payload.size() != 1)
        return Answer::refuse();
    // 0 answers the system record, 1 to 6 answer that channel's device record, and anything else
    // is refused.
    const int which = quint8(payload.at(0));
    if (which == 0)
        return Answer::reply(m_system);
    if (which > ChannelCount)
        return Answer::refuse();
    return Answer::reply(deviceRecordOf(m_channels[which - 1]));
}

Answer KV260Amplifier::loadOrSavePreset(int mode)
{
    if (mode < 0)
        return Answer::refuse();
    // A set high bit saves: 0x83 copies the live channels into preset 3 and leaves the mode byte
    // unchanged.
    if (mode & 0x80) {
        const int preset = mode & 0x7F;
        if (preset < 1 || preset > UserPresetCount)
            return Answer::refuse();
        for (int k = 0; k < ChannelCount; ++k)
            m_userPresets[preset - 1][k] = m_channels[k];
        return Answer::accept();
    }
    // Loading 1 to 6 copies a user preset, and loading 8 to 15 restores the factory channels. 0, 7
    // and 16 to 127 are refused. Only a load records the mode in system byte 6.
    if (mode >= 1 && mode <= UserPresetCount) {
        for (int k = 0; k < ChannelCount; ++k)
            m_channels[k] = m_userPresets[mode - 1][k];
    } else if (mode >= 8 && mode <= 15) {
        for (int k = 0; k < ChannelCount; ++k)
            m_channels[k] = factoryChannelRecord(k + 1);
    } else {
        return Answer::refuse();
    }
    m_system[6] = char(mode);
    return Answer::accept();
}

Answer KV260Amplifier::resetEQ(int which)
{
    // Values 7 and 8 are accepted but match no channel, so they change nothing.
    if (which != 255 && (which < 1 || which > 8))
        return Answer::refuse();
    for (int k = 1; k <= ChannelCount; ++k) {
        if (which != 255 && which != k)
            continue;
        const QByteArray factory = factoryChannelRecord(k);
        // Only the 434 bytes of the 31 bands are restored; the crossovers, the header and the
        // dynamic-EQ bands stay as they are.
        m_channels[k - 1].replace(24, 31 * 14, factory.mid(24, 31 * 14));
    }
    return Answer::accept();
}

Answer KV260Amplifier::channel(const ReceivedFrame &frame)
{
    const int k = frame.group;
    if (frame.code >= 48 || k < 1 || k > ChannelCount)
        return Answer::refuse();
    const Field field = channelField(frame.code);
    QMutexLocker lock(&m_stateMutex);
    QByteArray &record = m_channels[k - 1];
    // A read ignores its payload and answers the field's current bytes.
    if (frame.isRead())
        return Answer::reply(record.mid(field.at, field.size));
    if (!frame.isWrite() || frame.payload.size() != field.size)
        return Answer::refuse();
    record.replace(field.at, field.size, frame.payload);
    return Answer::accept();
}

void KV260Amplifier::transferComplete(quint8 group, quint8 code, const QByteArray &data)
{
    // The base is always notified; the model only takes complete scenes of exactly SceneSize
    // bytes.
    SimAmplifier::transferComplete(group, code, data);
    if (group != System || code != SceneData || data.size() != SceneSize)
        return;
    QMutexLocker lock(&m_stateMutex);
    // The five header bytes are skipped without being compared. Channel 2, for example, takes
    // bytes 520 to 1034.
    for (int k = 0; k < ChannelCount; ++k)
        m_channels[k] = data.mid(5 + ChannelRecordSize * k, ChannelRecordSize);
}

} // namespace simamp
