#include "firmwaretransfer.h"
#include "transfertestsupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

using kvfirmware::FirmwareTransfer;
using simamp::SimBootLoader;
using simamp::SimHidBackend;

namespace {

const QString kLoaderPath = QStringLiteral("/dev/simhid9");

struct Rig
{
    SimHidBackend backend;
    SimBootLoader loader;
    QList<QPair<int, int>> progress;

    Rig() { backend.attach(&loader, SimHidBackend::bootLoaderInterface(kLoaderPath)); }

    FirmwareTransfer::Result run(const QByteArray &file)
    {
        const kvfirmware::FirmwareImage image = kvfirmware::parseFirmware(file);
        FirmwareTransfer transfer(image, kLoaderPath);
        QObject::connect(&transfer, &FirmwareTransfer::progress,
                         [this](int phase, int percent) { progress << qMakePair(phase, percent); });
        QList<int> finished;
        QObject::connect(&transfer, &FirmwareTransfer::finished,
                         [&finished](int outcome, int step, int block) { finished << outcome << step << block; });
        transfer.run();
        const FirmwareTransfer::Result r = transfer.result();
        // finished is emitted once, and says what result() says.
        if (finished != QList<int>{r.outcome, r.step, r.block})
            qWarning("finished signal and result differ");
        return r;
    }

    QList<int> progressOf(int phase) const
    {
        QList<int> out;
        for (const auto &p : progress)
            if (p.first == phase)
                out << p.second;
        return out;
    }
};

} // namespace

class TestFirmwareTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { shortenFirmwareIntervals(); }
    void goldenTransfer_data();
    void goldenTransfer();
    void failures_data();
    void failures();
    void lateAnswerWithinTheIntervalIsTaken();
    void codeCopyGoesToTheCacheNotTheCurrentDirectory();
};

void TestFirmwareTransfer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestFirmwareTransfer::goldenTransfer_data()
{
    QTest::addColumn<int>("codeSize");
    QTest::addColumn<int>("constantSize");
    QTest::addColumn<bool>("constantPackage");
    QTest::addColumn<bool>("wantsCode");
    QTest::addColumn<bool>("wantsConstants");
    QTest::addColumn<int>("writes");
    QTest::addColumn<int>("reads");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QList<int>>("codeProgress");
    QTest::addColumn<QList<int>>("constantProgress");

    const QStringList all{"cxxx", "codedata", "constdat", "upinfo"};
    // writes: header, tag and 16 per block for each part, result; reads: header and one per block.
    QTest::newRow("code 3x4096+100, constants 100")
        << 3 * 4096 + 100 << 100 << true << true << true << 1 + 1 + 64 + 1 + 16 + 1 << 1 + 4 + 1 << all
        << QList<int>{0, 0, 33, 66, 100} << QList<int>{0, 100};
    QTest::newRow("code 1, constants 100")
        << 1 << 100 << true << true << true << 1 + 17 + 17 + 1 << 3 << all << QList<int>{0, 100}
        << QList<int>{0, 100};
    QTest::newRow("code 4096, constants 0")
        << 4096 << 0 << true << true << true << 1 + 17 + 1 + 1 << 2 << all << QList<int>{0, 0, 100}
        << QList<int>{0, 100};
    QTest::newRow("code 4096, no constant package")
        << 4096 << 0 << false << true << true << 1 + 17 + 1 + 1 << 2 << all << QList<int>{0, 0, 100}
        << QList<int>{0, 100};
    QTest::newRow("code 2x4096+5, constants 2x4096")
        << 2 * 4096 + 5 << 8192 << true << true << true << 1 + 49 + 33 + 1 << 1 + 3 + 2 << all
        << QList<int>{0, 0, 50, 100} << QList<int>{0, 0, 50, 100};
    // The boot loader asks for one part only.
    QTest::newRow("header asks for the code only")
        << 3 * 4096 + 100 << 100 << true << true << false << 1 + 65 + 1 << 5
        << QStringList{"cxxx", "codedata", "upinfo"} << QList<int>{0, 0, 33, 66, 100} << QList<int>();
    QTest::newRow("header asks for the constants only")
        << 3 * 4096 + 100 << 100 << true << false << true << 1 + 17 + 1 << 2
        << QStringList{"cxxx", "constdat", "upinfo"} << QList<int>() << QList<int>{0, 100};
}

void TestFirmwareTransfer::goldenTransfer()
{
    QFETCH(int, codeSize);
    QFETCH(int, constantSize);
    QFETCH(bool, constantPackage);
    QFETCH(bool, wantsCode);
    QFETCH(bool, wantsConstants);

    const fwtest::Firmware f = fwtest::firmware(codeSize, constantSize, quint32(codeSize + constantSize));
    Rig rig;
    const SimBootLoader::Expected expected = expectedOn(f, constantPackage);
    rig.loader.expect(expected);
    rig.loader.setHeaderAnswer(wantsCode, wantsConstants);
    rig.backend.plug(&rig.loader);

    const FirmwareTransfer::Result r = rig.run(f.bytes(constantPackage));
    QCOMPARE(int(r.outcome), int(FirmwareTransfer::Done));
    QCOMPARE(rig.loader.mismatches(), QStringList());

    // The header, byte by byte, as the boot loader got it.
    QByteArray header(256, '\0');
    header.replace(0, 4, "cxxx");
    qToLittleEndian<qint32>(codeSize, header.data() + 8);
    qToLittleEndian<qint32>(constantPackage ? constantSize : 0, header.data() + 12);
    qToLittleEndian<quint32>(constantPackage ? 0xC0DE1234u : 0, header.data() + 16);
    header[20] = char(0x5A);
    QCOMPARE(rig.loader.header().toHex(), header.toHex());

    QTEST(rig.loader.writes(), "writes");
    QTEST(rig.loader.reads(), "reads");
    QTEST(rig.loader.tags(), "tags");
    QCOMPARE(rig.loader.receivedCode(), wantsCode ? expected.codeBlocks : QByteArray());
    QCOMPARE(rig.loader.receivedConstants(), wantsConstants ? expected.constantBlocks : QByteArray());
    QTEST(rig.progressOf(FirmwareTransfer::CodePhase), "codeProgress");
    QTEST(rig.progressOf(FirmwareTransfer::ConstantPhase), "constantProgress");
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.backend.openHandles(), 0);
}

void TestFirmwareTransfer::failures_data()
{
    QTest::addColumn<bool>("wantsCode");
    QTest::addColumn<bool>("wantsConstants");
    QTest::addColumn<SimBootLoader::Stage>("stage");
    QTest::addColumn<int>("block");
    QTest::addColumn<SimBootLoader::Reaction>("reaction");
    QTest::addColumn<int>("unplugAtReport");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("failedBlock");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QByteArray>("result");

    using S = SimBootLoader::Stage;
    using R = SimBootLoader::Reaction;
    const int refused = FirmwareTransfer::Refused;
    const int failed = FirmwareTransfer::Failed;
    const QStringList headerOnly{"cxxx", "upinfo"};
    const QStringList inCode{"cxxx", "codedata", "upinfo"};
    const QStringList inConstants{"cxxx", "codedata", "constdat", "upinfo"};

    QTest::newRow("header: neither part wanted")
        << false << false << S::Header << 0 << R::Accept << 0 << refused << int(FirmwareTransfer::StepHeader) << 0
        << headerOnly << QByteArray("er");
    QTest::newRow("header: refused")
        << true << true << S::Header << 0 << R::Refuse << 0 << refused << int(FirmwareTransfer::StepHeader) << 0
        << headerOnly << QByteArray("er");
    QTest::newRow("header: no answer")
        << true << true << S::Header << 0 << R::Silence << 0 << failed << int(FirmwareTransfer::StepHeader) << 0
        << headerOnly << QByteArray("er");
    QTest::newRow("header: answer too late")
        << true << true << S::Header << 0 << R::Late << 0 << failed << int(FirmwareTransfer::StepHeader) << 0
        << headerOnly << QByteArray("er");
    QTest::newRow("code block 2 refused")
        << true << true << S::CodeBlock << 2 << R::Refuse << 0 << refused << int(FirmwareTransfer::StepCodeBlock)
        << 2 << inCode << QByteArray("er");
    QTest::newRow("read fails at code block 3")
        << true << true << S::CodeBlock << 3 << R::Silence << 0 << failed << int(FirmwareTransfer::StepCodeBlock)
        << 3 << inCode << QByteArray("er");
    QTest::newRow("last code block answered too late")
        << true << true << S::CodeBlock << 4 << R::Late << 0 << failed << int(FirmwareTransfer::StepCodeBlock) << 4
        << inCode << QByteArray("er");
    QTest::newRow("constant block refused")
        << true << true << S::ConstantBlock << 1 << R::Refuse << 0 << refused
        << int(FirmwareTransfer::StepConstantBlock) << 1 << inConstants << QByteArray("er");
    QTest::newRow("unplugged before answering code block 2")
        << true << true << S::CodeBlock << 2 << R::Unplug << 0 << failed << int(FirmwareTransfer::StepCodeBlock)
        << 2 << QStringList{"cxxx", "codedata"} << QByteArray();
    // Report 20: header, tag, 16 of block 1, then the second of block 2;
    // 67 the constant tag after 64 code reports; 84 the result report.
    QTest::newRow("unplugged while block 2 is written")
        << true << true << S::Header << 0 << R::Accept << 20 << failed << int(FirmwareTransfer::StepCodeBlock) << 2
        << QStringList{"cxxx", "codedata"} << QByteArray();
    QTest::newRow("unplugged at the header")
        << true << true << S::Header << 0 << R::Accept << 1 << failed << int(FirmwareTransfer::StepHeader) << 0
        << QStringList() << QByteArray();
    QTest::newRow("unplugged at the constant tag")
        << true << true << S::Header << 0 << R::Accept << 67 << failed << int(FirmwareTransfer::StepConstantTag)
        << 0 << QStringList{"cxxx", "codedata"} << QByteArray();
    QTest::newRow("unplugged at the result report")
        << true << true << S::Header << 0 << R::Accept << 84 << failed << int(FirmwareTransfer::StepResult) << 0
        << QStringList{"cxxx", "codedata", "constdat"} << QByteArray();
}

void TestFirmwareTransfer::failures()
{
    QFETCH(bool, wantsCode);
    QFETCH(bool, wantsConstants);
    QFETCH(SimBootLoader::Stage, stage);
    QFETCH(int, block);
    QFETCH(SimBootLoader::Reaction, reaction);
    QFETCH(int, unplugAtReport);
    QFETCH(QByteArray, result);

    const fwtest::Firmware f = fwtest::firmware(3 * 4096 + 100, 100);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.loader.setHeaderAnswer(wantsCode, wantsConstants);
    rig.loader.script(stage, block, reaction, 3 * kvplatform::intervals().firmwareReply);
    if (unplugAtReport)
        rig.loader.unplugAtReport(unplugAtReport);
    rig.backend.plug(&rig.loader);

    const FirmwareTransfer::Result r = rig.run(f.bytes());
    QTEST(int(r.outcome), "outcome");
    QTEST(int(r.step), "step");
    QTEST(r.block, "failedBlock");
    QTEST(rig.loader.tags(), "tags");
    QCOMPARE(rig.loader.result(), result);
    QVERIFY(rig.loader.result() != "ok");
    QCOMPARE(rig.loader.mismatches(), QStringList());
    QCOMPARE(rig.backend.openHandles(), 0);
    // Nothing was sent after the first fault but the result report.
    if (r.step == FirmwareTransfer::StepCodeBlock && unplugAtReport == 0)
        QCOMPARE(rig.loader.receivedCode().size(), r.block * 4096);
}

void TestFirmwareTransfer::lateAnswerWithinTheIntervalIsTaken()
{
    const fwtest::Firmware f = fwtest::firmware(4096 * 2, 10);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.loader.script(SimBootLoader::Stage::CodeBlock, 1, SimBootLoader::Reaction::Late,
                      kvplatform::intervals().firmwareReply / 3);
    rig.backend.plug(&rig.loader);
    QCOMPARE(int(rig.run(f.bytes()).outcome), int(FirmwareTransfer::Done));
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
}

void TestFirmwareTransfer::codeCopyGoesToTheCacheNotTheCurrentDirectory()
{
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    const QString copyPath = FirmwareTransfer::codeCopyPath();
    QVERIFY(!copyPath.isEmpty());
    QVERIFY(!copyPath.startsWith(cwd.path()));
    QFile::remove(copyPath);

    const fwtest::Firmware f = fwtest::firmware(4096 + 7, 10);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.backend.plug(&rig.loader);
    QCOMPARE(int(rig.run(f.bytes()).outcome), int(FirmwareTransfer::Done));
    QDir::setCurrent(previous);

    QFile copy(copyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), f.expectedCode());
    QVERIFY(!QFile::exists(cwd.filePath(QStringLiteral("code.bin"))));
}

QTEST_GUILESS_MAIN(TestFirmwareTransfer)
#include "tst_firmwaretransfer.moc"
