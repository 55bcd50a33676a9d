// Firmware files through the firmware reader and, when a file reads as an
// image, through the transfer to a boot loader whose answers are scripted.
//
// Input: the file's length (32 bits, low byte first), the file, then the
// boot loader's answers (see bootloaderline.h).

#include "bootloaderline.h"
#include "firmwareimage.h"
#include "firmwaretransfer.h"
#include "fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The transfer keeps a copy of the code in the cache folder: not the user's.
    qputenv("XDG_CACHE_HOME", QDir::temp().filePath(QStringLiteral("kv-fuzz-cache")).toLocal8Bit());
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(kvfuzz::quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::Script script(data, size);
    const quint32 declared = script.dword();
    const int length = int(qMin<quint64>(declared, size - qMin<size_t>(size, 4)));
    const QByteArray file = script.bytes(length);

    kvfirmware::Refusal why;
    const kvfirmware::FirmwareImage image = kvfirmware::parseFirmware(file, &why);
    if (image.isValid() != why.isNull() || (!image.isValid() && why.text().isEmpty()))
        std::abort(); // a refused file always says why, an accepted one never
    if (!image.isValid())
        return 0;
    // What goes out must be whole blocks, at least as long as the lengths told.
    if (image.codeBlocks.size() % kvfirmware::BlockSize || image.constantBlocks.size() % kvfirmware::BlockSize
        || image.codeBlocks.size() < image.codeLength || image.constantBlocks.size() < image.constantLength)
        std::abort();

    kvfuzz::BootLoaderLine line(&script);
    kvfirmware::FirmwareTransfer transfer(image, kvfuzz::BootLoaderLine::path());
    transfer.run();

    // Unless the line failed, every block of each part the boot loader asked
    // for went out, refused or not, and the result report came last, saying
    // "er" exactly when a block (or the whole update) was refused.
    using T = kvfirmware::FirmwareTransfer;
    const T::Result r = transfer.result();
    if ((r.outcome == T::Done && r.refused) || (r.outcome == T::Refused && r.step != T::StepHeader && !r.refused))
        std::abort();
    if (r.outcome != T::Failed) {
        const QByteArray header = line.firstAnswer();
        const bool code = header.size() > 9 && header.at(9) == 'U';
        const bool constants = header.size() > 10 && header.at(10) == 'U';
        const int reports = 1 + (code ? 1 + 16 * image.codeBlockCount() : 0)
            + (constants ? 1 + 16 * image.constantBlockCount() : 0) + 1;
        const QByteArray last = line.lastReport();
        if (line.reportsSent() != reports || last.mid(1, 6) != "upinfo"
            || last.mid(9, 2) != (r.outcome == T::Done ? "ok" : "er"))
            std::abort();
    }
    return 0;
}
