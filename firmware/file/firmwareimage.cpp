#include "firmwareimage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace kvfirmware {

namespace {

constexpr char Magic[] = {'Z', 'P', 'W', '\x12'};
constexpr int FileHeaderSize = 5;    // magic and package count
constexpr int PackageHeaderSize = 5; // type and length

// Inside a code package's payload.
constexpr int CodeSkip = 4;               // unused bytes before the boot region
constexpr int BootCodeLengthOffset = 228; // signed 32-bit; -1 refuses the file
constexpr int UpdateFlagOffset = 259;
constexpr int CodeFieldsEnd = UpdateFlagOffset + 1;

// Inside a constant package's payload.
constexpr int ConstantWordSize = 4;

// The reasons show in the firmware dialog, so they take its translations
// (Refusal::text).
const char TooLarge[] = QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件太大（%1 字节，最大 %2 字节）。");

constexpr int ReadChunk = 64 * 1024;

quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b.at(at))) | quint32(quint8(b.at(at + 1))) << 8 | quint32(quint8(b.at(at + 2))) << 16
        | quint32(quint8(b.at(at + 3))) << 24;
}

// `length` bytes of the file from `offset`, then the bytes that follow them
// while the file lasts, then 0xFF, up to whole blocks. The caller has checked
// that the section itself lies within the file.
QByteArray blocksFrom(const QByteArray &file, int offset, int length)
{
    const int blocks = length / BlockSize + (length % BlockSize ? 1 : 0);
    const qint64 wanted = qint64(blocks) * BlockSize;
    const qint64 available = qMin<qint64>(wanted, qint64(file.size()) - offset);
    QByteArray out = file.mid(offset, int(available));
    out.append(int(wanted - available), '\xFF');
    return out;
}

FirmwareImage refuse(Refusal *why, const char *text, const QStringList &arguments = {})
{
    if (why)
        *why = Refusal(text, arguments);
    return {};
}

FirmwareImage refuse(Refusal *why, const char *text, qint64 argument)
{
    return refuse(why, text, {QString::number(argument)});
}

FirmwareImage tooLarge(Refusal *why, qint64 size)
{
    return refuse(why, TooLarge, {QString::number(size), QString::number(MaxFileSize)});
}

} // namespace

QString Refusal::text() const
{
    if (!m_text)
        return QString();
    QString s = QCoreApplication::translate("FirewareUpdateForm", m_text);
    for (const QString &a : m_arguments)
        s = s.arg(a);
    return s;
}

FirmwareImage parseFirmware(const QByteArray &file, Refusal *why)
{
    if (file.size() > MaxFileSize)
        return tooLarge(why, file.size());
    if (file.size() < FileHeaderSize)
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件太短。"));
    if (!file.startsWith(QByteArray(Magic, sizeof Magic)))
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "这不是固件文件。"));

    const int count = quint8(file.at(4));
    qint64 at = FileHeaderSize; // 64-bit: offset plus length may pass the int range
    bool haveCode = false;
    int codeOffset = 0;
    qint32 codeLength = 0;
    quint8 updateFlag = 0;
    bool haveConstants = false;
    int constantOffset = 0;
    qint32 constantLength = 0;
    quint32 constantWord = 0;

    for (int i = 1; i <= count; ++i) {
        if (at + PackageHeaderSize > file.size())
            return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件不完整：第 %1 个包不在文件中。"),
                          i);
        const quint8 type = quint8(file.at(int(at)));
        const qint32 length = qint32(le32(file, int(at) + 1));
        const qint64 payload = at + PackageHeaderSize;
        if (length < 0)
            return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件损坏：第 %1 个包的长度无效。"),
                          i);
        if (payload + length > file.size())
            return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件不完整：第 %1 个包超出文件末尾。"),
                          i);

        if (type == PackageCode) {
            if (length < CodeFieldsEnd)
                return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件损坏：代码包太短。"));
            if (qint32(le32(file, int(payload) + BootCodeLengthOffset)) == -1)
                return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件的引导代码无效。"));
            haveCode = true;
            codeOffset = int(payload) + CodeSkip + BootRegionSize;
            codeLength = length - CodeSkip - BootRegionSize; // may be 0 or less: checked below
            updateFlag = quint8(file.at(int(payload) + UpdateFlagOffset));
        } else if (type == PackageConstants) {
            if (length < ConstantWordSize)
                return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件损坏：常量包太短。"));
            haveConstants = true;
            constantWord = le32(file, int(payload));
            constantOffset = int(payload) + ConstantWordSize;
            constantLength = length - ConstantWordSize;
        }
        at = payload + length;
    }

    // Without application code the boot loader would be told a negative
    // length and be left with nothing to start.
    if (!haveCode || codeLength <= 0)
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "固件文件不含应用程序代码。"));

    FirmwareImage image;
    image.codeLength = codeLength;
    image.updateFlag = updateFlag;
    image.codeBlocks = blocksFrom(file, codeOffset, codeLength);
    if (haveConstants) {
        image.constantLength = constantLength;
        image.constantWord = constantWord;
        image.constantBlocks = blocksFrom(file, constantOffset, constantLength);
    }
    if (why)
        *why = Refusal();
    return image;
}

FirmwareImage loadFirmware(const QString &path, Refusal *why)
{
    // Looked at before it is opened: opening a named pipe would wait for a
    // writer, and a device never ends.
    const QFileInfo info(path);
    if (info.isDir())
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "这是文件夹，不是固件文件。"));
    if (info.exists() && !info.isFile())
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "这不是普通文件，而是设备、管道或套接字。"));
    if (info.size() > MaxFileSize)
        return tooLarge(why, info.size());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "无法打开固件文件（%1）。"), {file.errorString()});
    // One byte past the limit tells a file that has grown since it was looked at.
    QByteArray bytes;
    QByteArray chunk(ReadChunk, '\0');
    while (bytes.size() <= MaxFileSize) {
        const qint64 n = file.read(chunk.data(), qMin<qint64>(ReadChunk, MaxFileSize + 1 - bytes.size()));
        if (n < 0)
            return refuse(why, QT_TRANSLATE_NOOP("FirewareUpdateForm", "读取固件文件时出错（%1）。"),
                          {file.errorString()});
        if (n == 0)
            break;
        bytes.append(chunk.constData(), int(n));
    }
    return parseFirmware(bytes, why);
}

} // namespace kvfirmware
