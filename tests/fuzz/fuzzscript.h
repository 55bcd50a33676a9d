#pragma once

// A fuzz target's script: its input read front to back, by the target and by
// the fakes that stand in for the hardware alike. Bytes past the end read as
// zeros. Recording writes a script instead (the seed corpus is made so).

#include <QByteArray>
#include <QMutex>

#include <cstddef>
#include <cstdint>

namespace kvfuzz {

// The fuzzer's bytes, or the record of a conversation.
class Script
{
public:
    Script() = default; // empty: for recording
    Script(const uint8_t *data, size_t size);

    bool atEnd() const;
    quint8 byte();
    quint16 word(); // low byte first
    quint32 dword();
    QByteArray bytes(int n);

    // Recording.
    void putByte(quint8 b);
    void putWord(quint16 w);
    void putDword(quint32 d);
    void putBytes(const QByteArray &b);
    QByteArray recorded() const;

private:
    mutable QMutex m_mutex; // the line reads on the transport's read thread
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    QByteArray m_recorded;
};

} // namespace kvfuzz
