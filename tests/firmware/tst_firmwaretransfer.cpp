/*
 * Runs FirmwareTransfer against a simulated boot loader on a simulated HID backend and checks the
 * traffic report by report. A Rig registers a SimBootLoader at kLoaderPath, parses a firmware
 * file, runs one transfer and records its progress and finished signals. The loader is told what
 * to expect and records the header, the tags, the block data, the result report and every
 * mismatch. Tests cover whole transfers, faults at each step, refused blocks that must not cut the
 * transfer short, a late answer inside the reply interval, and where the copy of the code is
 * written; init() calls shortenFirmwareIntervals() before each test function.
 */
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

// progress and finished grow across every run of one Rig, so comparing finished with signalled()
// holds only after a Rig's first run.
struct Rig
{
    SimHidBackend backend;
    SimBootLoader loader;
    QList<QPair<int, int>> progress;
    QList<QList<int>> finished; // the arguments of every finished signal

    // attach() registers the loader at kLoaderPath; each test scripts it, then calls
    // backend.plug() before run().
    Rig() { backend.attach(&loader, SimHidBackend::bootLoaderInterface(kLoaderPath)); }

    // A fresh FirmwareTransfer is built for every call from the parsed image, and no refusal is
    // asked for, so a file the parser refuses still gets a transfer of an image that is not valid.
    FirmwareTransfer::Result run(const QByteArray &file)
    {
        const kvfirmware::FirmwareImage image = kvfirmware::parseFirmware(file);
        FirmwareTransfer transfer(image, kLoaderPath);
        QObject::connect(&transfer, &FirmwareTransfer::progress,
                         [this](int phase, int percent) { progress << qMakePair(phase, percent); });
        QObject::connect(&transfer, &FirmwareTransfer::finished,
                         [this](int outcome, int step, int block, int refused) {
                             finished << QList<int>{outcome, step, block, refused};
                         });
        // The checks made after run() return, on finished, progress and result(), depend on run()
        // returning only when the transfer is over.
        transfer.run();
        return transfer.result();
    }

    // finished, emitted once, says what result() says.
    static QList<QList<int>> signalled(const FirmwareTransfer::Result &r)
    {
        return {{r.outcome, r.step, r.block, r.refused}};
    }

    // Percentages of one phase in the order they were emitted, e.g. {0, 0, 33, 66, 100} for the
    // code phase of a four-block code part.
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
    void refusedBlocksAreCounted_data();
    void refusedBlocksAreCounted();
    void lateAnswerWithinTheIntervalIsTaken();
    void codeCopyGoesToTheCacheNotTheCurrentDirectory();
};

void TestFirmwareTransfer::initTestCase()
{
    // Test mode points QStandardPaths at test locations, so the code copy checked at the end stays
    // out of the user's own cache.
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

    // For the first row, 3 * 4096 + 100 bytes of code are 4 blocks and 100 bytes of constants 1,
    // so 1 header + 1 tag + 64 + 1 tag + 16 + 1 result = 84 writes, and 1 + 4 + 1 = 6 reads: the
    // header answer, one per code block and one for the constant block.
    const QStringList all{"cxxx", "codedata", "constdat", "upinfo"};
    // writes: header, tag and 16 per block for each part, result; reads: header and one per block.
    QTest::newRow("code 3x4096+100, constants 100")
        << 3 * 4096 + 100 << 100 << true << true << true << 1 + 1 + 64 + 1 + 16 + 1 << 1 + 4 + 1 << all
        << QList<int>{0, 0, 33, 66, 100} << QList<int>{0, 100};
    QTest::newRow("code 1, constants 100")
        << 1 << 100 << true << true << true << 1 + 17 + 17 + 1 << 3 << all << QList<int>{0, 100}
        << QList<int>{0, 100};
    // With no constant bytes the constant tag is still sent, with no blocks after it: 1 + 17 + 1 +
    // 1 writes and 2 reads; a file without a constant package gives the same traffic.
    QTest::newRow("code 4096, constants 0")
        << 4096 << 0 << true << true << true << 1 + 17 + 1 + 1 << 2 << all << QList<int>{0, 0, 100}
        << QList<int>{0, 100};
    QTest::newRow("code 4096, no constant package")
        << 4096 << 0 << false << true << true << 1 + 17 + 1 + 1 << 2 << all << QList<int>{0, 0, 100}
        << QList<int>{0, 100};
    // 2 * 4096 + 5 bytes of code are 3 blocks, 49 writes with their tag, and 8192 bytes of
    // constants exactly 2 blocks, 33 writes.
    QTest::newRow("code 2x4096+5, constants 2x4096")
        << 2 * 4096 + 5 << 8192 << true << true << true << 1 + 49 + 33 + 1 << 1 + 3 + 2 << all
        << QList<int>{0, 0, 50, 100} << QList<int>{0, 0, 50, 100};
    // The boot loader asks for one part only.
    QTest::newRow("header asks for the code only")
        << 3 * 4096 + 100 << 100 << true << true << false << 1 + 65 + 1 << 5
        << QStringList{"cxxx", "codedata", "upinfo"} << QList<int>{0, 0, 33, 66, 100} << QList<int>();
    // Only the wanted part and its tag are sent: here header, constant tag, 16 reports and result
    // make 19 writes, and the 2 reads are the header answer and one block answer.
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
    // The loader's answer to the header decides which parts it wants, and the transfer sends only
    // those.
    rig.loader.setHeaderAnswer(wantsCode, wantsConstants);
    rig.backend.plug(&rig.loader);

    const FirmwareTransfer::Result r = rig.run(f.bytes(constantPackage));
    QCOMPARE(rig.finished, Rig::signalled(r));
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
    // A part the loader did not ask for never reaches it, so the received bytes for it stay empty.
    QCOMPARE(rig.loader.receivedCode(), wantsCode ? expected.codeBlocks : QByteArray());
    QCOMPARE(rig.loader.receivedConstants(), wantsConstants ? expected.constantBlocks : QByteArray());
    QTEST(rig.progressOf(FirmwareTransfer::CodePhase), "codeProgress");
    QTEST(rig.progressOf(FirmwareTransfer::ConstantPhase), "constantProgress");
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    // Every handle the transfer opened has been closed again by the time run() returns.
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
    QTest::addColumn<int>("writes");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QStringList>("mismatches");

    using S = SimBootLoader::Stage;
    using R = SimBootLoader::Reaction;
    // In these rows a refusal or a header that wants nothing ends as Refused; silence, a late
    // answer and a lost line end as Failed.
    const int refused = FirmwareTransfer::Refused;
    const int failed = FirmwareTransfer::Failed;
    const QStringList headerOnly{"cxxx", "upinfo"};
    const QStringList inCode{"cxxx", "codedata"};
    const QStringList none;

    // The file: 4 code blocks (64 reports), 1 constant block (16 reports).
    // writes: what reached the boot loader, the result report included.
    QTest::newRow("header: neither part wanted")
        << false << false << S::Header << 0 << R::Accept << 0 << refused << int(FirmwareTransfer::StepHeader) << 0
        << 2 << headerOnly << QByteArray("er") << none;
    // A refused header, like one that wants neither part, stops at StepHeader with only the result
    // "er" after it: 2 writes.
    QTest::newRow("header: refused")
        << true << true << S::Header << 0 << R::Refuse << 0 << refused << int(FirmwareTransfer::StepHeader) << 0
        << 2 << headerOnly << QByteArray("er") << none;
    QTest::newRow("header: no answer")
        << true << true << S::Header << 0 << R::Silence << 0 << failed << int(FirmwareTransfer::StepHeader) << 0
        << 2 << headerOnly << QByteArray("er") << none;
    // An answer after the reply interval counts as no answer and fails the step, just like
    // silence.
    QTest::newRow("header: answer too late")
        << true << true << S::Header << 0 << R::Late << 0 << failed << int(FirmwareTransfer::StepHeader) << 0
        << 2 << headerOnly << QByteArray("er") << none;
    // A read that fails ends the transfer: the line is taken for gone. A boot
    // loader that is still there takes the result report as the first report
    // of block 4.
    QTest::newRow("read fails at code block 3")
        << true << true << S::CodeBlock << 3 << R::Silence << 0 << failed << int(FirmwareTransfer::StepCodeBlock)
        << 3 << 1 + 1 + 48 + 1 << inCode << QByteArray() << QStringList{"code byte 12288 differs"};
    // The loader has had all 64 code reports, so it reads the result report as the upinfo report
    // and records "er".
    QTest::newRow("last code block answered too late")
        << true << true << S::CodeBlock << 4 << R::Late << 0 << failed << int(FirmwareTransfer::StepCodeBlock) << 4
        << 1 + 1 + 64 + 1 << QStringList{"cxxx", "codedata", "upinfo"} << QByteArray("er") << none;
    // The loader is gone before it answers block 2, so 1 + 1 + 32 writes reach it and the result
    // report never does.
    QTest::newRow("unplugged before answering code block 2")
        << true << true << S::CodeBlock << 2 << R::Unplug << 0 << failed << int(FirmwareTransfer::StepCodeBlock)
        << 2 << 1 + 1 + 32 << inCode << QByteArray() << none;
    // Report 20: header, tag, 16 of block 1, then the second of block 2;
    // 67 the constant tag after 64 code reports; 84 the result report.
    QTest::newRow("unplugged while block 2 is written")
        << true << true << S::Header << 0 << R::Accept << 20 << failed << int(FirmwareTransfer::StepCodeBlock) << 2
        << 20 << inCode << QByteArray() << none;
    QTest::newRow("unplugged at the header")
        << true << true << S::Header << 0 << R::Accept << 1 << failed << int(FirmwareTransfer::StepHeader) << 0
        << 1 << none << QByteArray() << none;
    QTest::newRow("unplugged at the constant tag")
        << true << true << S::Header << 0 << R::Accept << 67 << failed << int(FirmwareTransfer::StepConstantTag)
        << 0 << 67 << inCode << QByteArray() << none;
    QTest::newRow("unplugged at the result report")
        << true << true << S::Header << 0 << R::Accept << 84 << failed << int(FirmwareTransfer::StepResult) << 0
        << 84 << QStringList{"cxxx", "codedata", "constdat"} << QByteArray() << none;
}

void TestFirmwareTransfer::failures()
{
    QFETCH(bool, wantsCode);
    QFETCH(bool, wantsConstants);
    QFETCH(SimBootLoader::Stage, stage);
    QFETCH(int, block);
    QFETCH(SimBootLoader::Reaction, reaction);
    QFETCH(int, unplugAtReport);

    const fwtest::Firmware f = fwtest::firmware(3 * 4096 + 100, 100);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.loader.setHeaderAnswer(wantsCode, wantsConstants);
    // Scripted delays are three times firmwareReply, so a Late answer comes well after the reply
    // interval.
    rig.loader.script(stage, block, reaction, 3 * kvplatform::intervals().firmwareReply);
    // Zero means the loader stays plugged for the whole transfer.
    if (unplugAtReport)
        rig.loader.unplugAtReport(unplugAtReport);
    rig.backend.plug(&rig.loader);

    const FirmwareTransfer::Result r = rig.run(f.bytes());
    QCOMPARE(rig.finished, Rig::signalled(r));
    QTEST(int(r.outcome), "outcome");
    QTEST(int(r.step), "step");
    QTEST(r.block, "failedBlock");
    // No row here refuses a block, so the refused count stays 0.
    QCOMPARE(r.refused, 0);
    // Nothing is sent after the fault but the result report, "er", wherever
    // the boot loader, if still there, takes it.
    QTEST(rig.loader.writes(), "writes");
    // Only a plugged loader can have taken the result report, so its last report is checked only
    // then: the tag in bytes 0 to 5, the verdict in bytes 8 and 9.
    if (rig.loader.isPlugged()) {
        QCOMPARE(rig.loader.lastReport().left(6), QByteArray("upinfo"));
        QCOMPARE(rig.loader.lastReport().mid(8, 2), QByteArray("er"));
    }
    QTEST(rig.loader.tags(), "tags");
    QTEST(rig.loader.result(), "result");
    QTEST(rig.loader.mismatches(), "mismatches");
    QCOMPARE(rig.backend.openHandles(), 0);
}

// step and block name the first refused block and refused counts them all: refusing every block
// gives code block 1 and 4 + 1 = 5.
void TestFirmwareTransfer::refusedBlocksAreCounted_data()
{
    QTest::addColumn<QList<int>>("codeRefused");
    QTest::addColumn<QList<int>>("constantsRefused");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("refused");

    const int inCode = FirmwareTransfer::StepCodeBlock;
    const int inConstants = FirmwareTransfer::StepConstantBlock;
    QTest::newRow("code block 2") << QList<int>{2} << QList<int>() << inCode << 2 << 1;
    QTest::newRow("last code block") << QList<int>{4} << QList<int>() << inCode << 4 << 1;
    QTest::newRow("first constant block") << QList<int>() << QList<int>{1} << inConstants << 1 << 1;
    QTest::newRow("code blocks 2 and 3, constant block 1") << QList<int>{2, 3} << QList<int>{1} << inCode << 2 << 3;
    QTest::newRow("every block") << QList<int>{1, 2, 3, 4} << QList<int>{1} << inCode << 1 << 5;
}

// The boot loader counts the reports the header announced: a refused block
// must not end the transfer, or the result report would land in the middle
// of a part and the boot loader would take the next update's header as data.
void TestFirmwareTransfer::refusedBlocksAreCounted()
{
    QFETCH(QList<int>, codeRefused);
    QFETCH(QList<int>, constantsRefused);

    const fwtest::Firmware f = fwtest::firmware(3 * 4096 + 100, 100);
    const SimBootLoader::Expected expected = expectedOn(f);
    Rig rig;
    rig.loader.expect(expected);
    for (int b : codeRefused)
        rig.loader.script(SimBootLoader::Stage::CodeBlock, b, SimBootLoader::Reaction::Refuse);
    for (int b : constantsRefused)
        rig.loader.script(SimBootLoader::Stage::ConstantBlock, b, SimBootLoader::Reaction::Refuse);
    rig.backend.plug(&rig.loader);

    const FirmwareTransfer::Result r = rig.run(f.bytes());
    QCOMPARE(rig.finished, Rig::signalled(r));
    QCOMPARE(int(r.outcome), int(FirmwareTransfer::Refused));
    QTEST(int(r.step), "step");
    QTEST(r.block, "block");
    QTEST(r.refused, "refused");
    // Every block of both parts went out, then the result.
    QCOMPARE(rig.loader.tags(), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(rig.loader.receivedCode(), expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("er"));
    // Refusals change nothing on the line: 84 writes and 6 reads, as in the golden transfer of the
    // same file.
    QCOMPARE(rig.loader.writes(), 84);
    QCOMPARE(rig.loader.reads(), 6);
    QCOMPARE(rig.loader.mismatches(), QStringList());
    QCOMPARE(rig.progressOf(FirmwareTransfer::CodePhase).last(), 100);
    QCOMPARE(rig.progressOf(FirmwareTransfer::ConstantPhase).last(), 100);

    // The boot loader waits for a new header, and the next update goes through.
    const FirmwareTransfer::Result again = rig.run(f.bytes());
    QCOMPARE(int(again.outcome), int(FirmwareTransfer::Done));
    // The same Rig and loader run again, so tags() keeps the first run's four and the second run's
    // four follow them.
    QCOMPARE(rig.loader.tags().mid(4), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(rig.loader.receivedCode(), expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.mismatches(), QStringList());
}

// The scripted answer to code block 1 comes 100 after the request; with firmwareReply at 3000 it
// falls inside the interval and the transfer ends Done.
void TestFirmwareTransfer::lateAnswerWithinTheIntervalIsTaken()
{
    kvplatform::intervals().firmwareReply = 3000; // far from the delay, however busy the machine
    const fwtest::Firmware f = fwtest::firmware(4096 * 2, 10);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.loader.script(SimBootLoader::Stage::CodeBlock, 1, SimBootLoader::Reaction::Late, 100);
    rig.backend.plug(&rig.loader);
    const FirmwareTransfer::Result r = rig.run(f.bytes());
    QCOMPARE(rig.finished, Rig::signalled(r));
    QCOMPARE(int(r.outcome), int(FirmwareTransfer::Done));
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
}

void TestFirmwareTransfer::codeCopyGoesToTheCacheNotTheCurrentDirectory()
{
    // The current directory becomes a fresh temporary dir, where a copy written relative to it
    // would appear as code.bin; the previous directory is restored once the transfer is over.
    QTemporaryDir cwd;
    QVERIFY(cwd.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    const QString copyPath = FirmwareTransfer::codeCopyPath();
    QVERIFY(!copyPath.isEmpty());
    QVERIFY(!copyPath.startsWith(cwd.path()));
    // Any copy left from earlier is removed, so the file read below can only come from this run.
    QFile::remove(copyPath);

    const fwtest::Firmware f = fwtest::firmware(4096 + 7, 10);
    Rig rig;
    rig.loader.expect(expectedOn(f));
    rig.backend.plug(&rig.loader);
    QCOMPARE(int(rig.run(f.bytes()).outcome), int(FirmwareTransfer::Done));
    QDir::setCurrent(previous);

    QFile copy(copyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy holds the code as the loader is expected to receive it, f.expectedCode().
    QCOMPARE(copy.readAll(), f.expectedCode());
    QVERIFY(!QFile::exists(cwd.filePath(QStringLiteral("code.bin"))));
}

QTEST_GUILESS_MAIN(TestFirmwareTransfer)
#include "tst_firmwaretransfer.moc"
