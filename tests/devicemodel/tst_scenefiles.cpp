#include "devicetestsupport.h"
#include "kv260amplifier.h"
#include "kvresources.h"
#include "sceneimage.h"
#include "scenetestdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Scene files while no amplifier is connected: saving writes the model's
// scene, loading decodes a file into the model, and bad files change nothing.

namespace {

const float NaN = std::numeric_limits<float>::quiet_NaN();

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray factoryScene()
{
    kvInitResources();
    return readFile(QStringLiteral(":/Res_KV510/default.sce"));
}

QByteArray withFloat(QByteArray bytes, int at, float v)
{
    return bytes.replace(at, 4, QByteArray(reinterpret_cast<const char *>(&v), 4));
}

} // namespace

class TestSceneFiles : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void factorySceneSavesByteForByte();
    void loadThenSaveGivesTheSameBytes();
    void badFiles_data();
    void badFiles();
    void onlyARegularFileOfASceneIsRead_data();
    void onlyARegularFileOfASceneIsRead();
    void failedSaveKeepsTheSceneModified_data();
    void failedSaveKeepsTheSceneModified();
    void readingSaysWhyAFileIsNoScene_data();
    void readingSaysWhyAFileIsNoScene();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestSceneFiles::factorySceneSavesByteForByte()
{
    const QByteArray factory = factoryScene();
    QCOMPARE(factory.size(), 3095);

    MZVirtualDeviceKV260 device;
    QVERIFY(device.loadSceneFile(QStringLiteral(":/Res_KV510/default.sce")));
    QVERIFY(device.isSceneModified());
    device.clearSceneModified();
    QVERIFY(device.saveSceneFile(path("factory.sce")));
    const QByteArray saved = readFile(path("factory.sce"));
    QCOMPARE(saved.size(), 3095);
    QVERIFY(saved.startsWith("WR510"));
    QCOMPARE(saved, factory);
    // The simulated amplifier spells the factory scene out on its own.
    QCOMPARE(saved, simamp::KV260Amplifier::factoryScene());
}

void TestSceneFiles::loadThenSaveGivesTheSameBytes()
{
    const QByteArray scene = kvRecordBytes(busyScene());
    QVERIFY(writeFile(path("in.sce"), scene));

    MZVirtualDeviceKV260 device;
    QVERIFY(device.loadSceneFile(path("in.sce")));
    QVERIFY(device.isSceneModified());
    QVERIFY(device.saveSceneFile(path("out.sce")));
    QVERIFY(!device.isSceneModified());
    QCOMPARE(readFile(path("out.sce")), scene);

    // Saving again over the file rewrites it whole.
    device.findAttribute(channelId(2, AttributeID_KV260_ChannelGain))->mSetValue(-20.0f);
    QVERIFY(device.saveSceneFile(path("out.sce")));
    const QByteArray again = readFile(path("out.sce"));
    QCOMPARE(again.size(), 3095);
    QCOMPARE(again, withFloat(scene, 5 + 515 + 3, -20.0f));
}

// Offline: a file of any size but 3095 bytes is refused and changes nothing;
// a scene with broken numbers or another magic loads, broken numbers made
// harmless. (Online, see the amplifier device's tests.)
void TestSceneFiles::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("gainCh1"); // expected CH1 gain after loading, tenths of a dB

    const QByteArray scene = withFloat(kvRecordBytes(busyScene()), 5 + 3, -4.5f);
    QTest::newRow("3094 bytes") << scene.left(3094) << false << 0;
    QTest::newRow("3096 bytes") << scene + 'x' << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("twice a scene") << scene + scene << false << 0;
    QByteArray broken = withFloat(scene, 5 + 3, NaN);     // CH1 gain
    broken = withFloat(broken, 5 + 11, NaN);              // CH1 high-pass
    broken = withFloat(broken, 5 + 515 + 24 + 6, NaN);    // CH2 band 1 gain
    broken = withFloat(broken, 5 + 515 + 24 + 10, std::numeric_limits<float>::infinity()); // its Q
    broken = withFloat(broken, 5 + 2 * 515 + 459, NaN);   // CH3 dynamic-EQ level
    QTest::newRow("NaN fields") << broken << true << 0;
    QByteArray foreign = scene;
    foreign.replace(0, 5, "UV510");
    QTest::newRow("another magic") << foreign << true << -45;
}

void TestSceneFiles::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QFETCH(int, gainCh1);

    MZVirtualDeviceKV260 device;
    QVERIFY(device.loadSceneFile(QStringLiteral(":/Res_KV510/default.sce")));
    device.clearSceneModified();
    const QStringList before = snapshot(device);
    QVERIFY(writeFile(path("bad.sce"), bytes));

    QCOMPARE(device.loadSceneFile(path("bad.sce")), loads);
    if (!loads) {
        QCOMPARE(snapshot(device), before);
        QVERIFY(!device.isSceneModified());
        return;
    }
    QString where;
    QVERIFY2(allFinite(device, &where), qPrintable(where));
    QCOMPARE(qRound(device.attributeValue(channelId(1, AttributeID_KV260_ChannelGain)).toFloat() * 10), gainCh1);
    QCOMPARE(device.attributeValue(channelId(2, AttributeID_KV260_InputRouting)).toInt(), 0x0E);
    QVERIFY(device.isSceneModified());
}

// The file is looked at before it is read: anything but a regular file of a
// scene's size is refused at once, so a huge file is never read into memory
// and a FIFO or a device node can't hold the window up. A FIFO that a writer
// serves a whole scene through would load if it were read.
void TestSceneFiles::onlyARegularFileOfASceneIsRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads");
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("directory") << "directory" << false;
    QTest::newRow("device node") << "device" << false;
    QTest::newRow("huge sparse file") << "huge" << false;
    QTest::newRow("link to a scene file") << "link" << true;
}

void TestSceneFiles::onlyARegularFileOfASceneIsRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);

    const QByteArray scene = withFloat(kvRecordBytes(busyScene()), 5 + 3, -4.5f);
    QString file = path(kind);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(m_dir.path()).mkdir(kind));
    } else if (kind == QLatin1String("device")) {
        file = QStringLiteral("/dev/null");
    } else if (kind == QLatin1String("huge")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(scene) == scene.size());
        QVERIFY(f.resize(qint64(1) << 32)); // sparse: no disk space taken
    } else {
        QVERIFY(writeFile(path("scene.sce"), scene));
        QVERIFY(QFile::link(path("scene.sce"), file));
    }
    // Serves the scene to whoever opens the FIFO for reading, until the load is over.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        if (kind != QLatin1String("fifo"))
            return;
        const QByteArray name = QFile::encodeName(file);
        while (!done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) { // a reader is waiting
                const ssize_t n = ::write(fd, scene.constData(), size_t(scene.size()));
                Q_UNUSED(n);
                ::close(fd);
                return;
            }
            ::usleep(10000);
        }
    });

    MZVirtualDeviceKV260 device;
    QVERIFY(device.loadSceneFile(QStringLiteral(":/Res_KV510/default.sce")));
    device.clearSceneModified();
    const QStringList before = snapshot(device);
    const bool loaded = device.loadSceneFile(file);
    done = true;
    writer.join();

    QCOMPARE(loaded, loads);
    if (!loads) {
        QCOMPARE(snapshot(device), before);
        QVERIFY(!device.isSceneModified());
        return;
    }
    QCOMPARE(qRound(device.attributeValue(channelId(1, AttributeID_KV260_ChannelGain)).toFloat() * 10), -45);
}

void TestSceneFiles::failedSaveKeepsTheSceneModified_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder that does not exist") << QStringLiteral("missing/scene.sce");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("no name") << QString();
}

void TestSceneFiles::failedSaveKeepsTheSceneModified()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));

    MZVirtualDeviceKV260 device;
    device.findAttribute(channelId(1, AttributeID_KV260_ChannelGain))->mSetValue(-3.0f);
    QVERIFY(device.isSceneModified());
    const QString file = target.isEmpty() ? QString() : dir.filePath(target);
    QVERIFY(!device.saveSceneFile(file));
    QVERIFY(device.isSceneModified());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList()); // no partial file left behind

    // A missing file is no scene either.
    QVERIFY(!device.loadSceneFile(dir.filePath("missing.sce")));
}

void TestSceneFiles::readingSaysWhyAFileIsNoScene_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("a scene") << "scene" << int(MZVirtualDevice::SceneFile_Ok);
    QTest::newRow("3094 bytes") << "short" << int(MZVirtualDevice::SceneFile_WrongSize);
    QTest::newRow("3096 bytes") << "long" << int(MZVirtualDevice::SceneFile_WrongSize);
    QTest::newRow("empty") << "empty" << int(MZVirtualDevice::SceneFile_WrongSize);
    QTest::newRow("no such file") << "missing" << int(MZVirtualDevice::SceneFile_Unreadable);
    QTest::newRow("a folder") << "folder" << int(MZVirtualDevice::SceneFile_Unreadable);
    QTest::newRow("a device node") << "device" << int(MZVirtualDevice::SceneFile_Unreadable);
}

// The check alone: nothing is loaded, and the bytes come only with a scene.
void TestSceneFiles::readingSaysWhyAFileIsNoScene()
{
    QFETCH(QString, kind);
    QFETCH(int, status);

    QByteArray scene = kvRecordBytes(busyScene());
    QString file = path(kind);
    if (kind == QLatin1String("short"))
        scene.chop(1);
    else if (kind == QLatin1String("long"))
        scene.append('x');
    else if (kind == QLatin1String("empty"))
        scene.clear();
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_dir.path()).mkpath(kind));
    else if (kind == QLatin1String("device"))
        file = QStringLiteral("/dev/null");
    else if (kind != QLatin1String("missing"))
        QVERIFY(writeFile(file, scene));

    MZVirtualDeviceKV260 device;
    const QStringList before = snapshot(device);
    QByteArray data("untouched");
    QCOMPARE(int(device.readSceneFile(file, &data)), status);
    QCOMPARE(data, status == MZVirtualDevice::SceneFile_Ok ? scene : QByteArray("untouched"));
    QCOMPARE(snapshot(device), before);
    QVERIFY(!device.isSceneModified());
}

QTEST_GUILESS_MAIN(TestSceneFiles)
#include "tst_scenefiles.moc"
