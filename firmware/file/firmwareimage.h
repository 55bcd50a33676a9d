#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The largest firmware file read. The boot loader writes the image (its own
// boot region of 0x10000 bytes, the code and the constants) into the
// amplifier's flash, so no image can be larger than that flash. The flash of
// a DSP amplifier like this one holds a few megabytes at most; 16 MiB is the
// largest serial flash that 3-byte addresses reach. The header's signed
// 32-bit lengths would let a file run to 2 GiB, which is no bound at all.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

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

// Why a file can't be sent. It keeps the reason in the words of the source
// with its arguments and translates them each time it is shown, so that the
// dialog can show it again in the other language after a switch.
class Refusal
{
public:
    Refusal() = default;
    // text: a source text of the translation context "FirewareUpdateForm".
    explicit Refusal(const char *text, const QStringList &arguments = {}) : m_text(text), m_arguments(arguments) {}

    bool isNull() const { return !m_text; }
    const char *sourceText() const { return m_text; }
    QStringList arguments() const { return m_arguments; }
    // The reason in the language installed now.
    QString text() const;

private:
    const char *m_text = nullptr;
    QStringList m_arguments;
};

// Reads a whole firmware file from its bytes. Everything is bounds-checked
// before anything is taken from the file; a file that can't be sent as it is
// gives an invalid image and, in *why, the reason. Pure: no I/O, safe on any
// input.
FirmwareImage parseFirmware(const QByteArray &file, Refusal *why = nullptr);

// Reads the firmware file at `path`: only a regular file, only up to
// MaxFileSize, and nothing at all of anything else (a named pipe would keep
// its reader waiting for a writer, a device like /dev/zero never ends).
// Then as parseFirmware.
FirmwareImage loadFirmware(const QString &path, Refusal *why = nullptr);

} // namespace kvfirmware
