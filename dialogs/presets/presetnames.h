#pragma once

#include "valuetypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCodec;

// Preset names travel to and from the amplifier in 20 bytes each, GBK-coded
// (the amplifier's own encoding, whatever the PC's locale is).

constexpr int kPresetNameBytes = 20;

// The GBK codec; null when this Qt has none.
QTextCodec *kvPresetNameCodec();

// The name's bytes: trimmed at both ends, at most 20 bytes, cut before the
// first character that does not fit whole. Without a codec the UTF-8 bytes
// are used, with a warning.
QByteArray kvEncodePresetName(const QString &name, QTextCodec *codec = kvPresetNameCodec());
// The text of a name's bytes (up to the first zero byte, at most 20).
QString kvDecodePresetName(const QByteArray &bytes, QTextCodec *codec = kvPresetNameCodec());

// The record that saves preset `number` (1 to 6) under `name`; the name's
// bytes padded with zeros.
RequestKV730ModeNameData kvPresetNameRecord(int number, const QString &name);
// The six names the amplifier reported.
QStringList kvPresetNames(const RequestKV730ModeAllNameData &names);
