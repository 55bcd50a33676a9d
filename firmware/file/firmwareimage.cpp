#include "firmwareimage.h"

#include <QCoreApplication>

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

// The messages show in the firmware dialog, so they take its translations.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(FirewareUpdateForm)
};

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

FirmwareImage refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return {};
}

} // namespace

FirmwareImage parseFirmware(const QByteArray &file, QString *error)
{
    if (file.size() < FileHeaderSize)
        return refuse(error, Messages::tr("固件文件太短。"));
    if (!file.startsWith(QByteArray(Magic, sizeof Magic)))
        return refuse(error, Messages::tr("这不是固件文件。"));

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
            return refuse(error, Messages::tr("固件文件不完整：第 %1 个包不在文件中。").arg(i));
        const quint8 type = quint8(file.at(int(at)));
        const qint32 length = qint32(le32(file, int(at) + 1));
        const qint64 payload = at + PackageHeaderSize;
        if (length < 0)
            return refuse(error, Messages::tr("固件文件损坏：第 %1 个包的长度无效。").arg(i));
        if (payload + length > file.size())
            return refuse(error, Messages::tr("固件文件不完整：第 %1 个包超出文件末尾。").arg(i));

        if (type == PackageCode) {
            if (length < CodeFieldsEnd)
                return refuse(error, Messages::tr("固件文件损坏：代码包太短。"));
            if (qint32(le32(file, int(payload) + BootCodeLengthOffset)) == -1)
                return refuse(error, Messages::tr("固件文件的引导代码无效。"));
            haveCode = true;
            codeOffset = int(payload) + CodeSkip + BootRegionSize;
            codeLength = length - CodeSkip - BootRegionSize; // may be 0 or less: checked below
            updateFlag = quint8(file.at(int(payload) + UpdateFlagOffset));
        } else if (type == PackageConstants) {
            if (length < ConstantWordSize)
                return refuse(error, Messages::tr("固件文件损坏：常量包太短。"));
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
        return refuse(error, Messages::tr("固件文件不含应用程序代码。"));

    FirmwareImage image;
    image.codeLength = codeLength;
    image.updateFlag = updateFlag;
    image.codeBlocks = blocksFrom(file, codeOffset, codeLength);
    if (haveConstants) {
        image.constantLength = constantLength;
        image.constantWord = constantWord;
        image.constantBlocks = blocksFrom(file, constantOffset, constantLength);
    }
    if (error)
        error->clear();
    return image;
}

} // namespace kvfirmware
