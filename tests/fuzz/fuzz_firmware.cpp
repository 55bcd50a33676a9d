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
    return 0;
}
