// Scene files through the window: the load and save dialogs' file buttons
// and the name dialogs' paths, offline and against the simulated amplifier.
// A file is checked before anything changes; a bad one leaves the model, the
// links and the line as they were, and says why.

#include "scenetestsupport.h"

#include "kvresources.h"
#include "mzdeviceattribute.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using windowrig::Rig;
using namespace scenetest;

Q_DECLARE_METATYPE(simamp::Fault)

namespace {

const char kUnlinkFrame[] = "W0.33:0102040810204080";

void setLinks(Rig &rig, const FreeLinkBit8Channel &masks)
{
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(QVariant::fromValue(masks));
}

FreeLinkBit8Channel links(const Rig &rig)
{
    return rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>();
}

float gain(const Rig &rig, int channel)
{
    return rig.value(channelId(channel, AttributeID_KV260_ChannelGain)).toFloat();
}

QByteArray busySceneBytes()
{
    return kvRecordBytes(busyScene());
}

// Copied out of the packed record: a reference to it would be misaligned.
float busySceneGain(int channel)
{
    const float value = busyScene().channels[channel - 1].gain;
    return value;
}

} // namespace

class TestWindowSceneFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init();
    void cleanup() { kvplatform::resetIntervals(); }

    void loadFromTheLoadDialog_data();
    void loadFromTheLoadDialog();
    void saveFromTheSaveDialog_data();
    void saveFromTheSaveDialog();
    void saveThenLoadGivesBackTheSameBytes();
    void scenesMenuExportsAndImports();
    void nameDialogsSaveAndLoad();
    void refusedSceneIsReported_data();
    void refusedSceneIsReported();
    void fileRefusedWhileConnecting_data();
    void fileRefusedWhileConnecting();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A new one for every test row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWindowSceneFiles::init()
{
    windowrig::shortenIntervals();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestWindowSceneFiles::loadFromTheLoadDialog_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("file"); // what lies at the path
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("message"); // %1 the path

    const QString wrongSize = QStringLiteral("不是场景文件，场景文件的大小是3095字节：\n%1");
    const QString unreadable = QStringLiteral("无法读取场景文件：\n%1");
    const QString foreign = QStringLiteral("文件头不是“WR510”，可能不是本软件保存的场景，已照常导入：\n%1");
    for (const bool online : {false, true}) {
        const char *const where = online ? "online" : "offline";
        QTest::addRow("%s: a scene", where) << online << "scene" << true << QString();
        QTest::addRow("%s: another magic", where) << online << "foreign" << true << foreign;
        QTest::addRow("%s: 3094 bytes", where) << online << "short" << false << wrongSize;
        QTest::addRow("%s: 3096 bytes", where) << online << "long" << false << wrongSize;
        QTest::addRow("%s: empty", where) << online << "empty" << false << wrongSize;
        QTest::addRow("%s: no such file", where) << online << "missing" << false << unreadable;
        QTest::addRow("%s: a folder", where) << online << "folder" << false << unreadable;
    }
}

void TestWindowSceneFiles::loadFromTheLoadDialog()
{
    QFETCH(bool, online);
    QFETCH(QString, file);
    QFETCH(bool, loads);
    QFETCH(QString, message);

    QByteArray scene = busySceneBytes();
    const QString at = path(file + QStringLiteral(".sce"));
    if (file == QLatin1String("foreign"))
        scene.replace(0, 5, "UV510");
    else if (file == QLatin1String("short"))
        scene.chop(1);
    else if (file == QLatin1String("long"))
        scene.append('\0');
    else if (file == QLatin1String("empty"))
        scene.clear();
    if (file == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(file + QStringLiteral(".sce")));
    else if (file != QLatin1String("missing"))
        QVERIFY(writeFile(at, scene));

    Rig rig;
    if (online)
        QVERIFY(rig.connect());
    setLinks(rig, kLeftRight);
    QVERIFY(rig.settle());
    const QStringList before = snapshot(*rig.device());
    const QByteArray ampBefore = rig.amp.scene();
    const int from = rig.frames();

    FileAnswers answers(at);
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_btn_btn");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    QVERIFY(rig.settle());

    QCOMPARE(answers.questions.size(), 1);
    QCOMPARE(answers.questions.first().kind, KvFileQuestion::Open);
    QCOMPARE(answers.questions.first().filter, QStringLiteral("*.sce"));
    QVERIFY(!rig.window->loadDialog().isVisible());
    QCOMPARE(messages(),
             message.isEmpty() ? QStringList() : QStringList{message.arg(QDir::toNativeSeparators(at))});

    if (!loads) {
        // Checked before anything changed: not a value, not a link, not a frame.
        QCOMPARE(snapshot(*rig.device()), before);
        QCOMPARE(rig.wire(from), QStringList());
        QCOMPARE(rig.amp.scene(), ampBefore);
        return;
    }
    // The links were cut before the scene came.
    QCOMPARE(links(rig), FreeLinkBit8Channel());
    if (!online) {
        QCOMPARE(rig.wire(from), QStringList());
    } else {
        // The unlink, the transfer's header with the length, its pieces,
        // then only reads.
        const QStringList wire = rig.wire(from);
        QVERIFY(wire.size() > 3);
        QCOMPARE(wire.at(0), QString::fromLatin1(kUnlinkFrame));
        QCOMPARE(wire.at(1), QStringLiteral("W0.5:170c0000"));
        QByteArray pushed;
        int i = 2;
        for (; i < wire.size() && wire.at(i).startsWith(QLatin1String("W0.5:")); ++i) {
            const QByteArray piece = QByteArray::fromHex(wire.at(i).mid(5).toLatin1());
            const bool last = i + 1 == wire.size() || !wire.at(i + 1).startsWith(QLatin1String("W0.5:"));
            QCOMPARE(int(piece.at(0)), last ? 1 : 0);
            pushed += piece.mid(1);
        }
        QCOMPARE(pushed, scene);
        QVERIFY(i < wire.size());
        for (; i < wire.size(); ++i)
            QVERIFY2(wire.at(i).startsWith(QLatin1String("R0.4:")), qPrintable(wire.at(i)));
        QCOMPARE(rig.amp.scene().mid(5), scene.mid(5));
    }
    // Each channel has its own values, read back from the amplifier online.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(gain(rig, k), busySceneGain(k));
}

void TestWindowSceneFiles::saveFromTheSaveDialog_data()
{
    QTest::addColumn<QString>("answer"); // the path given; "" cancels
    QTest::addColumn<QString>("written"); // the file that holds the scene then; "" none
    QTest::addColumn<bool>("fails");

    QTest::newRow("a path") << "car.sce" << "car.sce" << false;
    QTest::newRow("a name without suffix") << "car" << "car.sce" << false;
    QTest::newRow("cancelled") << "" << "" << false;
    QTest::newRow("a folder that is not there") << "gone/car.sce" << "" << true;
    QTest::newRow("a folder in the way") << "folder.sce" << "" << true;
}

void TestWindowSceneFiles::saveFromTheSaveDialog()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, fails);

    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.sce")));
    Rig rig;
    rig.device()->findAttribute(channelId(2, AttributeID_KV260_ChannelGain))->mSetValue(-7.5f);
    QVERIFY(rig.device()->isSceneModified());

    FileAnswers answers(answer.isEmpty() ? QString() : path(answer));
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_btn_btn");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_save")->click());

    QCOMPARE(answers.questions.size(), 1);
    QCOMPARE(answers.questions.first().kind, KvFileQuestion::Save);
    QCOMPARE(answers.questions.first().filter, QStringLiteral("*.sce"));
    QVERIFY(!rig.window->saveDialog().isVisible());
    // Only a save that worked clears the flag; a failed one says so.
    QCOMPARE(rig.device()->isSceneModified(), written.isEmpty());
    QCOMPARE(messages(),
             fails ? QStringList{QStringLiteral("场景文件保存失败：\n%1").arg(QDir::toNativeSeparators(path(answer)))}
                   : QStringList());
    if (written.isEmpty())
        return;
    const QByteArray bytes = readFile(path(written));
    QCOMPARE(bytes.size(), 3095);
    QVERIFY(bytes.startsWith("WR510"));
    QCOMPARE(bytes.mid(5 + 515 + 3, 4), floatBytes(-7.5f));
}

// What the window saved it loads again unchanged. (A foreign scene may
// change on its way in: the delay edits keep delays on their 0.023 ms grid.)
void TestWindowSceneFiles::saveThenLoadGivesBackTheSameBytes()
{
    QVERIFY(writeFile(path("in.sce"), busySceneBytes()));
    Rig rig;
    const auto load = [&](const QString &name) {
        FileAnswers answers(path(name));
        ModalDriver driver;
        driver.click("MZSaveLoadDialog", "main_btn_btn");
        DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    };
    const auto save = [&](const QString &name) {
        FileAnswers answers(path(name));
        ModalDriver driver;
        driver.click("MZSaveLoadDialog", "main_btn_btn");
        DRIVE(driver, rig.find<QAbstractButton>("title_btn_save")->click());
    };
    load("in.sce");
    save("first");
    rig.device()->findAttribute(channelId(4, AttributeID_KV260_ChannelGain))->mSetValue(-30.0f);
    load("first.sce");
    save("second.sce");
    const QByteArray first = readFile(path("first.sce"));
    QCOMPARE(first.size(), 3095);
    QVERIFY(first.startsWith("WR510"));
    QCOMPARE(readFile(path("second.sce")), first);
    QCOMPARE(gain(rig, 4), busySceneGain(4));
    QVERIFY(!rig.device()->isSceneModified());
}

// The scenes menu's 导出 and 导入 are the same file save and load.
void TestWindowSceneFiles::scenesMenuExportsAndImports()
{
    Rig rig;
    const float before = gain(rig, 2);
    {
        FileAnswers answers(path("menu"));
        rig.window->menus().exportFile->trigger();
    }
    QCOMPARE(readFile(path("menu.sce")).size(), 3095);
    rig.device()->findAttribute(channelId(2, AttributeID_KV260_ChannelGain))->mSetValue(before - 6.0f);
    {
        FileAnswers answers(path("menu.sce"));
        rig.window->menus().importFile->trigger();
    }
    QCOMPARE(gain(rig, 2), before);
}

// The name dialogs hand the window a path: the save dialog's is written, the
// call dialog's loaded, with the links left as they are.
void TestWindowSceneFiles::nameDialogsSaveAndLoad()
{
    const QByteArray scene = busySceneBytes();
    QVERIFY(writeFile(path("in.sce"), scene));
    Rig rig;
    setLinks(rig, kLeftRight);

    emit rig.window->callNameDialog()->evt_click(QString());
    emit rig.window->saveNameDialog()->evt_click(QString());
    QCOMPARE(gain(rig, 1), 0.0f);
    QVERIFY(messages().isEmpty());

    emit rig.window->callNameDialog()->evt_click(path("in.sce"));
    QCOMPARE(links(rig), kLeftRight);
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(gain(rig, k), busySceneGain(k));
    emit rig.window->saveNameDialog()->evt_click(path("out.sce"));
    const QByteArray out = readFile(path("out.sce"));
    QCOMPARE(out.size(), 3095);
    QCOMPARE(out.mid(5 + 515 + 3, 4), scene.mid(5 + 515 + 3, 4)); // CH2's gain

    emit rig.window->callNameDialog()->evt_click(path("missing.sce"));
    QCOMPARE(messages(),
             QStringList{QStringLiteral("无法读取场景文件：\n%1").arg(QDir::toNativeSeparators(path("missing.sce")))});
}

void TestWindowSceneFiles::refusedSceneIsReported_data()
{
    QTest::addColumn<simamp::Fault>("fault");
    QTest::addColumn<int>("failing"); // which (0,5) frame, 1 = the header
    QTest::newRow("refused header") << simamp::Fault::Refuse << 1;
    QTest::newRow("garbled piece") << simamp::Fault::BadChecksum << 3;
}

// The amplifier keeps the scene it had: the window says so and shows it.
void TestWindowSceneFiles::refusedSceneIsReported()
{
    QFETCH(simamp::Fault, fault);
    QFETCH(int, failing);

    QVERIFY(writeFile(path("in.sce"), busySceneBytes()));
    Rig rig;
    QVERIFY(rig.connect());
    const QByteArray kept = rig.amp.scene();
    rig.amp.failCommand(0, 5, fault, failing);

    FileAnswers answers(path("in.sce"));
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_btn_btn");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    QVERIFY(waitFor([] { return !messages().isEmpty(); }));
    QVERIFY(rig.settle());

    QCOMPARE(messages(), QStringList{QStringLiteral("放大器没有接受这个场景，仍保留原来的设置。")});
    QCOMPARE(rig.device()->linkState(), int(LinkState_Connected));
    QCOMPARE(rig.amp.scene(), kept);
    QCOMPARE(gain(rig, 2), 0.0f); // the factory value the amplifier kept
}

void TestWindowSceneFiles::fileRefusedWhileConnecting_data()
{
    QTest::addColumn<bool>("fromLoadDialog"); // else the call name dialog's path
    QTest::newRow("load dialog") << true;
    QTest::newRow("call name dialog") << false;
}

// Until the amplifier answers the connect, a scene file could be neither sent
// nor kept (the records read next would overwrite it): it is refused, and
// once connected the same file loads.
void TestWindowSceneFiles::fileRefusedWhileConnecting()
{
    QFETCH(bool, fromLoadDialog);
    QVERIFY(writeFile(path("in.sce"), busySceneBytes()));
    Rig rig;
    const auto load = [&] {
        if (!fromLoadDialog) {
            emit rig.window->callNameDialog()->evt_click(path("in.sce"));
            return;
        }
        FileAnswers answers(path("in.sce"));
        ModalDriver driver;
        driver.click("MZSaveLoadDialog", "main_btn_btn");
        DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
    };
    // The connect is answered late: the window waits for it meanwhile.
    rig.amp.failCommand(0, 3, simamp::Fault::LateAnswer, 1, 300);
    rig.find<QAbstractButton>("title_btn_connect")->click();
    QCOMPARE(rig.device()->linkState(), int(LinkState_Connecting));
    const QStringList before = snapshot(*rig.device());
    const QByteArray ampBefore = rig.amp.scene();

    load();
    QCOMPARE(rig.device()->linkState(), int(LinkState_Connecting));
    QCOMPARE(messages(), QStringList{QStringLiteral("正在连接放大器，场景文件没有导入，请在连接完成后再导入：\n%1")
                                         .arg(QDir::toNativeSeparators(path("in.sce")))});
    QCOMPARE(snapshot(*rig.device()), before);
    QVERIFY(waitFor([&] {
        return rig.device()->linkState() == LinkState_Connected && rig.amp.log(0, 4).size() >= 7 && rig.quiet();
    }));
    // Nothing of the file reached the amplifier, and the window shows what it holds.
    QCOMPARE(rig.amp.log(0, 5).size(), 0);
    QCOMPARE(rig.amp.scene(), ampBefore);
    QCOMPARE(gain(rig, 2), 0.0f);

    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("sceneNotice"))
            w->hide();
    load();
    QVERIFY(rig.settle());
    QCOMPARE(messages(), QStringList());
    QCOMPARE(rig.amp.scene().mid(5), busySceneBytes().mid(5));
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(gain(rig, k), busySceneGain(k));
}

QTEST_MAIN(TestWindowSceneFiles)
#include "tst_windowscenefiles.moc"
