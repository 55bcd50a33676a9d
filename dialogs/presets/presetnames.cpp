/*
 * Converts preset names between Qt strings and the 20-byte name fields of the amplifier's records.
 * Encoding and decoding fall back to UTF-8 with a warning when no codec is given, and the record
 * helpers use them with the default GBK codec.
 */
#include "presetnames.h"

#include "logging.h"

#include <QTextCodec>

#include <cstring>

namespace {

QTextCodec *codecOrFallback(QTextCodec *codec)
{
    if (codec)
        return codec;
    qCWarning(kvLogWindow, "preset names: no GBK codec, names are coded as UTF-8");
    return QTextCodec::codecForName("UTF-8");
}

} // namespace

QTextCodec *kvPresetNameCodec()
{
    return QTextCodec::codecForName("GBK");
}

QByteArray kvEncodePresetName(const QString &name, QTextCodec *codec)
{
    codec = codecOrFallback(codec);
    const QString text = name.trimmed();
    QByteArray out;
    // Character by character (a surrogate pair is one character), so the cut
    // never falls inside a character's bytes.
    for (int i = 0; i < text.size();) {
        // A high surrogate at the very end has no partner and is taken as a character of its own.
        const int length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = codec->fromUnicode(text.mid(i, length));
        // Example: with 19 bytes taken, a two-byte character would make 21, so the loop stops and
        // the name ends at 19 bytes, even if a later one-byte character would still fit.
        if (out.size() + bytes.size() > kPresetNameBytes)
            break;
        out += bytes;
        i += length;
    }
    return out;
}

QString kvDecodePresetName(const QByteArray &bytes, QTextCodec *codec)
{
    codec = codecOrFallback(codec);
    // Bytes past the twentieth are ignored even when no zero byte ends the name.
    QByteArray name = bytes.left(kPresetNameBytes);
    const int zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    return codec->toUnicode(name);
}

RequestKV730ModeNameData kvPresetNameRecord(int number, const QString &name)
{
    RequestKV730ModeNameData record;
    // Preset 1 travels as index 0. Only the name's bytes are copied, at most 20, so the rest of
    // the name field keeps whatever the record was built with.
    record.index = quint8(number - 1);
    const QByteArray bytes = kvEncodePresetName(name);
    std::memcpy(record.name, bytes.constData(), size_t(bytes.size()));
    return record;
}

QStringList kvPresetNames(const RequestKV730ModeAllNameData &names)
{
    QStringList out;
    for (int i = 0; i < 6; ++i)
        out << kvDecodePresetName(names.nameBytes(i));
    return out;
}
