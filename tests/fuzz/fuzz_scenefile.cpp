// Scene files of any length and content through the file loader and the
// scene decoder into the device model's attributes.

#include "fuzzsupport.h"
#include "mzvirtualdevicekv260.h"
#include "sceneimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

QString scenePath()
{
    static const QString path = QDir::temp().filePath(
        QStringLiteral("kv-fuzz-scene-%1.sce").arg(QCoreApplication::applicationPid()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(kvfuzz::quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(scenePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // One model for all files, as the program has: a scene loads over whatever the last one left.
    static MZVirtualDeviceKV260 device;
    const bool loaded = device.loadSceneFile(scenePath());
    if (loaded != (size == 3095))
        std::abort(); // exactly the files of a scene's size load
    if (!kvfuzz::allValuesFinite(device))
        std::abort();
    // Whatever the scene held, the model holds it inside the controls' ranges.
    SceneImage held = kvEncodeSceneImage([](quint16 id) { return device.attributeValue(id); });
    if (loaded && kvLimitSceneImage(&held))
        std::abort();
    return 0;
}
