/*
 * Reads the fuzzer's bytes front to back through one position under a mutex, so the target and the
 * transport's read thread share one order. Wider values are built from byte() calls, low byte
 * first. Recording appends to a separate array that reads never touch.
 */
#include "fuzzscript.h"

#include <algorithm>

namespace kvfuzz {

Script::Script(const uint8_t *data, size_t size) : m_data(data), m_size(size)
{
}

bool Script::atEnd() const
{
    QMutexLocker lock(&m_mutex);
    return m_pos >= m_size;
}

quint8 Script::byte()
{
    QMutexLocker lock(&m_mutex);
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

quint16 Script::word()
{
    // The low byte is read into a local first, so it is taken before the high one.
    const quint8 low = byte();
    return quint16(low | (byte() << 8));
}

quint32 Script::dword()
{
    const quint16 low = word();
    return quint32(low) | quint32(word()) << 16;
}

QByteArray Script::bytes(int n)
{
    QMutexLocker lock(&m_mutex);
    QByteArray out(n, '\0');
    // take is zero once the position is at or past the end. Example: with 10 bytes left and n =
    // 16, 10 are copied and 6 stay zero.
    const size_t take = std::min(size_t(n), m_size - std::min(m_pos, m_size));
    std::copy(m_data + m_pos, m_data + m_pos + take, out.begin());
    m_pos += take;
    return out;
}

void Script::putByte(quint8 b)
{
    QMutexLocker lock(&m_mutex);
    m_recorded.append(char(b));
}

void Script::putWord(quint16 w)
{
    putByte(quint8(w & 0xFF));
    putByte(quint8(w >> 8));
}

void Script::putDword(quint32 d)
{
    putWord(quint16(d & 0xFFFF));
    putWord(quint16(d >> 16));
}

void Script::putBytes(const QByteArray &b)
{
    QMutexLocker lock(&m_mutex);
    m_recorded.append(b);
}

QByteArray Script::recorded() const
{
    QMutexLocker lock(&m_mutex);
    return m_recorded;
}

} // namespace kvfuzz
