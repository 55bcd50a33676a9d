#pragma once

#include <QByteArray>
#include <QString>

// A firmware file ("*.fw", "*.zpw") taken apart and checked, ready for the
// boot loader. The file is little-endian: the magic 'Z' 'P' 'W' 0x12, a
// package count, then packages of a type byte, a signed 32-bit payload length
// and the payload. A code package (type 2) holds 4 unused bytes, the boot
// region of 0x10000 bytes and the application code; a constant package
// (type 4) holds a 32-bit word for the boot loader and the constant data.
// Other types are skipped; of several packages of one type the last counts.
namespace kvfirmware {

constexpr int BlockSize = 4096;      // bytes per acknowledged block
constexpr int ReportDataSize = 256;  // bytes of one report, after its report id
constexpr int BootRegionSize = 0x10000;

constexpr quint8 PackageCode = 2;
constexpr quint8 PackageConstants = 4;

struct FirmwareImage
{
    // What the boot loader is told in the header report.
    qint32 codeLength = 0;     // application code bytes; always above 0 in a valid image
    qint32 constantLength = 0; // constant data bytes; 0 without a constant package
    quint32 constantWord = 0;
    quint8 updateFlag = 0;

    // The data as it goes out in blocks: the section, then the bytes that
    // follow it in the file while there are any, then 0xFF, up to a whole
    // number of blocks.
    QByteArray codeBlocks;
    QByteArray constantBlocks;

    bool isValid() const { return codeLength > 0; }
    int codeBlockCount() const { return codeBlocks.size() / BlockSize; }
    int constantBlockCount() const { return constantBlocks.size() / BlockSize; }
};

// Reads a whole firmware file from its bytes. Everything is bounds-checked
// before anything is taken from the file; a file that can't be sent as it is
// gives an invalid image and, in *error, the reason in plain words. Pure:
// no I/O, safe on any input.
FirmwareImage parseFirmware(const QByteArray &file, QString *error = nullptr);

} // namespace kvfirmware
