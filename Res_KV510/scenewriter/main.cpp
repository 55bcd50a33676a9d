// Writes the factory scene to the file named on the command line. The bytes
// come from the device model's own scene encoder, fed with the factory-scene
// table, so the built-in default.sce can never drift from what the program
// itself would save.

#include "sceneimage.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kv-scenewriter <default.sce>\n");
        return 2;
    }
    const QByteArray scene = kvRecordBytes(kvFactorySceneImage());
    QSaveFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly) || file.write(scene) != scene.size() || !file.commit()) {
        std::fprintf(stderr, "kv-scenewriter: cannot write %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
