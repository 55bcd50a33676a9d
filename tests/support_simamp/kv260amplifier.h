#pragma once

#include "simamplifier.h"

#include <QByteArray>
#include <QMutex>

namespace simamp {

// A whole KV260 amplifier on the simulated line: the commands the console
// uses, answered from a model of the amplifier's own state. Like its base it
// knows no transport, so the in-process HID backend and a uhid device serve
// it alike. Record layouts are spelled out here by hand, apart from the
// program's structs, so the device model is checked against an independent
// reading of them.
//
// State and behaviour (the amplifier's inner working is ours to choose):
// - six channels, each held as a 515-byte scene channel record; a channel
//   write (k, o) changes the field at offset o, a read of record k answers
//   the 210-byte device record (band gain and Q as codes, no band types, no
//   dynamic-EQ bands);
// - the 83-byte system record, whose fields the system writes change;
// - six user presets (scenes) and eight built-in ones (8 to 15, the factory
//   scene): (0,6) n loads preset n, (0,6) 0x80|n saves the channels into n;
// - (0,1) factory reset (channels, system record, presets, names); (0,2)
//   0xC1 restores the factory channels, 0xC0 clears them (factory channels
//   with no input routed); (0,7) and (0,23) reset the EQ bands of one channel
//   (1 to 6) or of all (255);
// - the status record from the DSP state, the play source and the system
//   record; the measured noise-gate level; the 120 bytes of preset names,
//   one 20-byte name written at a time by (0,95);
// - a scene pushed as a segmented (0,5) transfer replaces the six channels
//   when it is exactly 3095 bytes;
// - the identification text answers (0,9); connect, disconnect and
//   keep-alive are accepted and tracked.
// Tests may still take over any command with setHandler.
class KV260Amplifier : public SimAmplifier
{
public:
    static constexpr int ChannelCount = 6;
    static constexpr int UserPresetCount = 6;
    static constexpr int ChannelRecordSize = 515;
    static constexpr int DeviceRecordSize = 210;
    static constexpr int SystemRecordSize = 83;
    static constexpr int StatusRecordSize = 7;
    static constexpr int SceneSize = 5 + ChannelCount * ChannelRecordSize;
    static constexpr int PresetNamesSize = 120;

    KV260Amplifier();

    void setIdentification(const QByteArray &text);
    QByteArray identification() const;
    // Accepted connect minus accepted disconnect.
    bool isLinked() const;

    // Channel k (1 to 6) as a scene channel record; empty for other k.
    QByteArray channelRecord(int channel) const;
    void setChannelRecord(int channel, const QByteArray &record);
    // The 210-byte record a read of channel k answers.
    QByteArray deviceRecord(int channel) const;
    // Magic "WR510" and the six channels.
    QByteArray scene() const;
    // The six channels of preset n (1 to 6, 8 to 15) as a scene; empty for other n.
    QByteArray presetScene(int preset) const;

    QByteArray systemRecord() const;
    void setSystemRecord(const QByteArray &record);
    int currentMode() const;

    void setStatus(bool dspOn, qint8 playSource);
    QByteArray statusRecord() const;
    void setNoiseGateLevel(float level);
    QByteArray presetNames() const;

    // The factory channel record of channel k, and the factory scene.
    static QByteArray factoryChannelRecord(int channel);
    static QByteArray factoryScene();
    // The 210-byte device record of a scene channel record.
    static QByteArray deviceRecordOf(const QByteArray &channelRecord);

protected:
    void transferComplete(quint8 group, quint8 code, const QByteArray &data) override;

private:
    Answer system(const ReceivedFrame &frame);
    Answer channel(const ReceivedFrame &frame);
    // Under m_stateMutex.
    Answer readRecord(const QByteArray &payload) const;
    Answer loadOrSavePreset(int mode);
    Answer resetEQ(int which);
    QByteArray statusLocked() const;
    void resetFactory();

    mutable QMutex m_stateMutex;
    QByteArray m_identification;
    bool m_linked = false;
    QByteArray m_channels[ChannelCount];
    QByteArray m_userPresets[UserPresetCount][ChannelCount]; // preset, channel
    QByteArray m_system;
    bool m_dspOn = true;
    qint8 m_playSource = 0;
    float m_noiseGateLevel = -60.0f;
    QByteArray m_names;
};

} // namespace simamp
