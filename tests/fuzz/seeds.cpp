// kv-fuzz-seeds <corpus dir>: writes the seed corpus of every fuzz target,
// one folder per target (the name without "fuzz_"). Run it after a change of
// a format or of the script of amplifiersession.h, and commit what it wrote.

#include "amplifiersession.h"
#include "bootloaderline.h"
#include "firmwarefilewriter.h"
#include "fuzzsupport.h"
#include "kv260amplifier.h"
#include "monotonicclock.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "sceneimage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

QString g_root;

void writeSeed(const QString &target, const QString &name, const QByteArray &bytes)
{
    const QString dir = g_root + QLatin1Char('/') + target;
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

void descriptors()
{
    const struct
    {
        const char *name;
        const char *hex;
    } seeds[] = {
        {"amplifier", "0600ff0901a101150026ff007508960001090181029600010901910295010901b102c0"},
        {"bootloader", "0600ff0a55aaa10175089600010901810296000109019102c0"},
        {"keyboard", "05010906a101850175019508050719e029e7150025018102950175088101950575010508190129059102"
                     "9501750391019506750881008502751095018102c0"},
        {"pushpop", "0600ff0901a10175089504a4751095108102b49102c0"},
        {"nested", "050c0901a1010600ff0902a102750895028102c0c0"},
        {"longitem", "fe0201aabb0600ff0901a101750895018102c0"},
    };
    for (const auto &s : seeds)
        writeSeed(QStringLiteral("hiddescriptor"), QLatin1String(s.name),
                  QByteArray::fromHex(QByteArray(s.hex).replace(' ', "")));
}

void udevEvents()
{
    const QByteArray syspath =
        "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:8888:1234.0007/hidraw/hidraw3";
    const auto event = [&](const QByteArray &action, const QByteArray &node) {
        return QByteArray(1, '\0') + action + '\0' + node + '\0' + syspath;
    };
    writeSeed(QStringLiteral("udevevent"), QStringLiteral("add"), event("add", "/dev/hidraw3"));
    writeSeed(QStringLiteral("udevevent"), QStringLiteral("remove"), event("remove", "/dev/hidraw3"));
    writeSeed(QStringLiteral("udevevent"), QStringLiteral("change"), event("change", "/dev/hidraw3"));
}

QByteArray factoryScene()
{
    const SceneImage image = kvFactorySceneImage();
    return QByteArray(reinterpret_cast<const char *>(&image), int(sizeof image));
}

void scenes()
{
    const QByteArray factory = factoryScene();
    writeSeed(QStringLiteral("scenefile"), QStringLiteral("factory"), factory);
    writeSeed(QStringLiteral("scenefile"), QStringLiteral("amplifier"), simamp::KV260Amplifier::factoryScene());
    writeSeed(QStringLiteral("scenefile"), QStringLiteral("truncated"), factory.left(1000));
}

void numericTexts()
{
    // First byte: the edit (see fuzz_numericedit.cpp); second: the value before.
    const struct
    {
        char edit;
        const char *text;
    } seeds[] = {
        {1, "-12.5"}, {1, "关闭"}, {2, "1.5"}, {3, "-3"}, {4, "12000.5"}, {5, "1000Hz"},
        {5, "OFF"},   {6, "7.5"},  {7, "1,5"}, {8, "1e30"}, {0, "1.2.3"}, {0, "nan"},
    };
    int n = 0;
    for (const auto &s : seeds) {
        const QByteArray bytes = QByteArray(1, s.edit) + char(128) + QByteArray(s.text);
        writeSeed(QStringLiteral("numericedit"), QStringLiteral("text%1").arg(++n), bytes);
    }
}

QVariantList values(const MZVirtualDeviceKV260 &device)
{
    QVariantList out;
    for (const MZDeviceAttribute *attribute : device.attributes())
        out.append(attribute->value());
    return out;
}

// A conversation with the simulated amplifier, recorded as a script.
void conversation(const QString &name, const std::function<void(kvfuzz::AmplifierSession &)> &actions)
{
    kvfuzz::Script script;
    simamp::KV260Amplifier amplifier;
    QVariantList recordedValues;
    int recordedLink = 0;
    {
        kvfuzz::AmplifierSession session(&script);
        session.line().recordFrom(&amplifier);
        actions(session);
        recordedValues = values(session.device());
        recordedLink = session.device().linkState();
    }
    const QByteArray bytes = script.recorded();
    // The script must replay the same conversation, else it seeds nothing.
    kvfuzz::Script replay(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    kvfuzz::AmplifierSession session(&replay);
    session.run();
    if (values(session.device()) != recordedValues || session.device().linkState() != recordedLink) {
        std::fprintf(stderr, "the conversation %s does not replay\n", qPrintable(name));
        std::exit(1);
    }
    writeSeed(QStringLiteral("amplifier"), name, bytes);
}

void conversations()
{
    using namespace kvfuzz;
    conversation(QStringLiteral("connect"), [](AmplifierSession &s) {
        s.perform(Action_Connect, 0, true);
        s.perform(Action_ReadAll, 1, true);
    });
    conversation(QStringLiteral("attributes"), [](AmplifierSession &s) {
        s.perform(Action_Connect, 0, true);
        for (quint16 id : {quint16(12), quint16(14), quint16(21), quint16(34), quint16(40), quint16(100)}) {
            s.perform(Action_SendAttribute, id, true);
            s.perform(Action_ReadAttribute, id, true);
        }
        for (quint16 t = 0; t < 3; ++t)
            s.perform(Action_FireTimer, t, true);
        s.perform(Action_Disconnect, 0, true);
    });
    // Commands whose answers make the device read records again: resets, presets, joint adjustments.
    conversation(QStringLiteral("commands"), [](AmplifierSession &s) {
        s.perform(Action_Connect, 0, true);
        for (quint16 id : {quint16(1), quint16(6), quint16(7), quint16(23), quint16(30), quint16(33)})
            s.perform(Action_SendAttribute, id, true);
        s.perform(Action_ReadAttribute, 18, true);
    });
    conversation(QStringLiteral("scene"), [](AmplifierSession &s) {
        s.perform(Action_Connect, 0, true);
        s.perform(Action_LoadScene, 0, true);
        s.perform(Action_ReadChannel, 3, true);
    });
    conversation(QStringLiteral("unplug"), [](AmplifierSession &s) {
        s.perform(Action_Connect, 0, true);
        s.perform(Action_Plug, 0, true);
        s.perform(Action_ReadChannel, 1, true);
        s.perform(Action_FireTimer, 0, true);
        s.perform(Action_Plug, 1, true);
        s.perform(Action_Connect, 0, true);
    });
}

// A firmware file as the firmware target takes it: its length, the file,
// then the boot loader's answers.
QByteArray firmwareInput(const QByteArray &file, const QList<quint8> &answers)
{
    kvfuzz::Script script;
    script.putDword(quint32(file.size()));
    script.putBytes(file);
    for (quint8 a : answers)
        script.putByte(a);
    return script.recorded();
}

void firmwareFiles()
{
    using namespace kvfuzz;
    // A small update that the boot loader takes whole: header, then each block of code and constants.
    const fwtest::Firmware small = fwtest::firmware(5000, 300);
    const QList<quint8> allAccepted{Boot_Accept, Boot_Accept, Boot_Accept, Boot_Accept};
    writeSeed(QStringLiteral("firmware"), QStringLiteral("accepted"), firmwareInput(small.bytes(), allAccepted));
    // The first code block refused, the second taken: the transfer goes on to the end.
    writeSeed(QStringLiteral("firmware"), QStringLiteral("refused-block"),
              firmwareInput(small.bytes(false), {Boot_Accept, Boot_Refuse, Boot_Accept}));
    // The malformed files that are small: the large ones differ from the valid seeds in a few bytes only.
    int n = 0;
    for (const auto &bad : fwtest::malformedFiles()) {
        if (bad.second.size() <= 1024)
            writeSeed(QStringLiteral("firmware"), QStringLiteral("malformed%1").arg(++n), firmwareInput(bad.second, {}));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv-fuzz-seeds <corpus dir>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    qInstallMessageHandler(kvfuzz::quietMessages);
    kvplatform::ManualClock clock;
    descriptors();
    udevEvents();
    scenes();
    numericTexts();
    conversations();
    firmwareFiles();
    return 0;
}
