/*
 * Tests the firmware file reader: parseFirmware turns a byte array into a FirmwareImage whose code
 * and constant parts are padded to 4096-byte blocks, and loadFirmware does the same starting from
 * a path. Files are built with the fwtest helpers. Each refusal is checked through Refusal's
 * source text and arguments, not its shown text. The tests cover accepted layouts, malformed files
 * and their prefixes, how a part's last block is filled, repeated packages, paths that must be
 * refused before any read, and the exact size limit.
 */
#include "firmwareimage.h"
#include "firmwarefilewriter.h"
#include "pipewatchdog.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using kvfirmware::FirmwareImage;
using kvfirmware::MaxFileSize;
using kvfirmware::Refusal;
using kvfirmware::parseFirmware;

namespace {

// TooLarge takes the file size and MaxFileSize as its two arguments, and Incomplete takes the
// number of the package that runs past the end, counted from 1; sourceText() is compared with
// these strings, so they must match the reader's byte for byte.
const char *const TooLarge = "固件文件太大（%1 字节，最大 %2 字节）。";
const char *const Incomplete = "固件文件不完整：第 %1 个包超出文件末尾。";

// Truncate makes a second call with the same dir replace the earlier update.fw; an open or a write
// that falls short gives an empty path, which the load that follows then refuses.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("update.fw"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

class TestFirmwareFile : public QObject
{
    Q_OBJECT
private slots:
    void validFiles_data();
    void validFiles();
    void malformedFilesAreRefused_data();
    void malformedFilesAreRefused();
    void lastBlockIsFilledFromTheFileThenWithFF();
    void lastPackageOfATypeCounts();
    void pathsThatAreNotRead_data();
    void pathsThatAreNotRead();
    void theLimitIsTheLargestFileRead();
};

// A part's block count is its length rounded up to whole 4096-byte blocks: 3 * 4096 + 100 bytes of
// code make 4 blocks, 100 bytes of constants 1, exactly 4096 bytes 1 and 0 bytes none.
void TestFirmwareFile::validFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("constants");
    QTest::addColumn<int>("codeBlocks");
    QTest::addColumn<int>("constantBlocks");

    // Rows built without the constant package expect empty constants, whatever f holds.
    const auto add = [](const char *name, const fwtest::Firmware &f, bool withConstants, int codeBlocks,
                        int constantBlocks) {
        QTest::newRow(name) << f.bytes(withConstants) << f.appCode << (withConstants ? f.constants : QByteArray())
                            << codeBlocks << constantBlocks;
    };
    add("code 3 blocks + 100, constants 100", fwtest::firmware(3 * 4096 + 100, 100), true, 4, 1);
    add("code 1 byte", fwtest::firmware(1, 100), true, 1, 1);
    add("code one whole block", fwtest::firmware(4096, 0), true, 1, 0);
    add("constants empty", fwtest::firmware(5000, 0), true, 2, 0);
    add("no constant package", fwtest::firmware(5000, 0), false, 2, 0);
    add("constants two whole blocks", fwtest::firmware(10, 8192), true, 1, 2);

    // Packages of other types are skipped, wherever they stand.
    const fwtest::Firmware f = fwtest::firmware(300, 50);
    QTest::newRow("other packages around")
        << fwtest::file({fwtest::package(1, fwtest::pattern(33, 8)),
                         fwtest::package(fwtest::TypeCode, fwtest::codePayload(f.appCode)),
                         fwtest::package(3, QByteArray()), fwtest::package(9, fwtest::pattern(7, 9)),
                         fwtest::package(fwtest::TypeConstants, fwtest::constantPayload(1, f.constants))})
        << f.appCode << f.constants << 1 << 1;
}

void TestFirmwareFile::validFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, constants);
    QFETCH(int, codeBlocks);
    QFETCH(int, constantBlocks);

    Refusal why(Incomplete); // stale: an accepted file clears it
    const FirmwareImage image = parseFirmware(file, &why);
    QVERIFY2(image.isValid(), qPrintable(why.text()));
    QVERIFY(why.isNull());
    QCOMPARE(image.codeLength, code.size());
    QCOMPARE(image.constantLength, constants.size());
    QCOMPARE(image.codeBlockCount(), codeBlocks);
    QCOMPARE(image.constantBlockCount(), constantBlocks);
    // The block arrays are the block count times 4096 bytes, and only the leading code.size() and
    // constants.size() bytes must equal the parts.
    QCOMPARE(image.codeBlocks.size(), codeBlocks * 4096);
    QCOMPARE(image.constantBlocks.size(), constantBlocks * 4096);
    QCOMPARE(image.codeBlocks.left(code.size()), code);
    QCOMPARE(image.constantBlocks.left(constants.size()), constants);
    QCOMPARE(image.updateFlag, quint8(0x5A));

    // Without its last bytes the file ends inside its last package.
    const int packages = quint8(file.at(4));
    // Cuts of 1, 2 and 4 bytes all end inside the last package, so each must give Incomplete with
    // its number, "5" for the row with five packages.
    for (int missing : {1, 2, 4}) {
        Refusal cut;
        QVERIFY(!parseFirmware(file.left(file.size() - missing), &cut).isValid());
        QCOMPARE(cut.sourceText(), Incomplete);
        QCOMPARE(cut.arguments(), QStringList{QString::number(packages)});
    }
}

void TestFirmwareFile::malformedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const auto &row : fwtest::malformedFiles())
        QTest::newRow(row.first) << row.second;
}

// A refused file must also leave both block arrays empty, so no part of a half-parsed file reaches
// the image.
void TestFirmwareFile::malformedFilesAreRefused()
{
    QFETCH(QByteArray, file);
    Refusal why;
    const FirmwareImage image = parseFirmware(file, &why);
    QVERIFY(!image.isValid());
    QVERIFY2(!why.isNull() && !why.text().isEmpty(), "the user is told why");
    QVERIFY(image.codeBlocks.isEmpty());
    QVERIFY(image.constantBlocks.isEmpty());
    // Every prefix of a refused file is refused as well, with a reason,
    // without reading past its end (the sanitizer builds watch the reads):
    // the short ones and those that end inside the last packages.
    for (int cut = 0; cut < file.size(); cut += cut < 300 || cut >= file.size() - 300 ? 1 : 997) {
        Refusal prefix;
        QVERIFY(!parseFirmware(file.left(cut), &prefix).isValid());
        QVERIFY(!prefix.isNull());
    }
}

// The code's last block takes the bytes that follow the code in the file (the
// constant package here) and, where the file ends, 0xFF.
void TestFirmwareFile::lastBlockIsFilledFromTheFileThenWithFF()
{
    // 4096 + 10 bytes of code need two blocks, the second holding only 10 code bytes, which leaves
    // room to see what fills the rest.
    fwtest::Firmware f = fwtest::firmware(4096 + 10, 20);
    f.trailer = QByteArray("tail");
    const QByteArray bytes = f.bytes();
    const FirmwareImage image = parseFirmware(bytes);
    QVERIFY(image.isValid());

    // The code's offset is the sum the test uses: 5 + 5 + 4 bytes, then fwtest::BootRegion bytes.
    const int codeStart = 5 + 5 + 4 + fwtest::BootRegion;
    const QByteArray after = bytes.mid(codeStart + f.appCode.size());
    // The 33 bytes after the code are the constant package (5 + 4 + 20) and the 4-byte trailer;
    // they land at offsets 4106 to 4138 of the code blocks, and the remaining 4096 - 10 - 33 =
    // 4053 bytes are 0xFF.
    QCOMPARE(after.size(), 5 + 4 + 20 + 4);
    QCOMPARE(image.codeBlocks.mid(4096 + 10, after.size()), after);
    QCOMPARE(image.codeBlocks.mid(4096 + 10 + after.size()), QByteArray(4096 - 10 - after.size(), '\xFF'));

    // The constants end the file but for the trailer.
    QCOMPARE(image.constantWord, 0xC0DE1234u);
    // The 20 constants are followed by the trailer at offsets 20 to 23, then 4072 bytes of 0xFF
    // close the block.
    QCOMPARE(image.constantBlocks.mid(20, 4), QByteArray("tail"));
    QCOMPARE(image.constantBlocks.mid(24), QByteArray(4096 - 24, '\xFF'));
}

// With two packages of each type the later one decides every field: the second code package gives
// length 200 and update flag 2, the second constant package length 20 and word 22.
void TestFirmwareFile::lastPackageOfATypeCounts()
{
    const fwtest::Firmware first = fwtest::firmware(100, 10, 1);
    const fwtest::Firmware second = fwtest::firmware(200, 20, 2);
    const QByteArray bytes = fwtest::file({
        fwtest::package(fwtest::TypeCode, fwtest::codePayload(first.appCode, 1)),
        fwtest::package(fwtest::TypeConstants, fwtest::constantPayload(11, first.constants)),
        fwtest::package(fwtest::TypeCode, fwtest::codePayload(second.appCode, 2)),
        fwtest::package(fwtest::TypeConstants, fwtest::constantPayload(22, second.constants)),
    });
    const FirmwareImage image = parseFirmware(bytes);
    QVERIFY(image.isValid());
    QCOMPARE(image.codeLength, 200);
    QCOMPARE(image.updateFlag, quint8(2));
    QCOMPARE(image.codeBlocks.left(200), second.appCode);
    QCOMPARE(image.constantLength, 20);
    QCOMPARE(image.constantWord, 22u);
    QCOMPARE(image.constantBlocks.left(20), second.constants);
}

void TestFirmwareFile::pathsThatAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("arguments");

    // Each row names a path kind with the expected source text and arguments; kind is a keyword,
    // an absolute path, or a decimal size for a sparse file.
    const QString limit = QString::number(MaxFileSize);
    const QString notRegular = QStringLiteral("这不是普通文件，而是设备、管道或套接字。");
    QTest::newRow("named pipe") << "pipe" << notRegular << QStringList();
    QTest::newRow("device that never ends") << "/dev/zero" << notRegular << QStringList();
    QTest::newRow("folder") << "folder" << QStringLiteral("这是文件夹，不是固件文件。") << QStringList();
    // One byte past MaxFileSize is already refused, with the size and the limit as arguments.
    QTest::newRow("one byte over the limit")
        << QString::number(MaxFileSize + 1) << TooLarge << QStringList{QString::number(MaxFileSize + 1), limit};
    // Past what a signed 32-bit size holds, and a size whose low 32 bits are 5.
    QTest::newRow("2 GiB and 1 byte")
        << QString::number(0x80000001LL) << TooLarge << QStringList{QStringLiteral("2147483649"), limit};
    QTest::newRow("4 GiB and 5 bytes")
        << QString::number(0x100000005LL) << TooLarge << QStringList{QStringLiteral("4294967301"), limit};
    // An argument list holding only "*" tells pathsThatAreNotRead to check that there is exactly
    // one argument.
    QTest::newRow("missing") << "missing" << QStringLiteral("无法打开固件文件（%1）。") << QStringList{"*"};
}

// Refused for what they are, before anything is read; a named pipe is not
// even opened (that would wait for a writer for ever).
void TestFirmwareFile::pathsThatAreNotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(QStringList, arguments);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    // The branches turn kind into a path: a FIFO made in the temporary dir, the dir itself, a name
    // never created, an absolute device path taken as it is, or a sparse file of the given size.
    if (kind == QLatin1String("pipe")) {
        path = dir.filePath(QStringLiteral("update.fw"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        path = dir.path();
    } else if (kind == QLatin1String("missing")) {
        path = dir.filePath(QStringLiteral("nothing.fw"));
    } else if (kind.startsWith(QLatin1Char('/'))) {
        path = kind;
    } else {
        path = dir.filePath(QStringLiteral("huge.fw"));
        QVERIFY(fwtest::sparseFile(path, kind.toLongLong()));
    }

    // The watchdog, given 10000, spans only the loadFirmware call and is released right after it,
    // so fired() speaks for that call alone.
    fwtest::PipeWatchdog watchdog(path, 10000);
    Refusal why;
    const FirmwareImage image = kvfirmware::loadFirmware(path, &why);
    watchdog.release();
    QVERIFY2(!watchdog.fired(), "the reader waited on the path");
    QVERIFY(!image.isValid());
    QCOMPARE(QString::fromUtf8(why.sourceText()), reason);
    if (arguments == QStringList{"*"})
        QCOMPARE(why.arguments().size(), 1); // the system's words
    else
        QCOMPARE(why.arguments(), arguments);
}

void TestFirmwareFile::theLimitIsTheLargestFileRead()
{
    fwtest::Firmware f = fwtest::firmware(5000, 300);
    // MaxFileSize minus the size without a trailer gives the count of 0x5A bytes that makes the
    // file exactly MaxFileSize long.
    f.trailer = QByteArray(int(MaxFileSize - f.bytes().size()), '\x5A');
    const QByteArray largest = f.bytes();
    QCOMPARE(largest.size(), MaxFileSize);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    Refusal why;
    QVERIFY2(parseFirmware(largest, &why).isValid(), qPrintable(why.text()));
    const FirmwareImage read = kvfirmware::loadFirmware(writeFile(dir, largest), &why);
    QVERIFY2(read.isValid(), qPrintable(why.text()));
    QCOMPARE(read.codeBlocks.left(5000), f.appCode);

    // why is reused, so each check sees the reason from the call just made; both readers must
    // refuse the extra byte with the arguments MaxFileSize + 1 and MaxFileSize.
    const QByteArray over = largest + 'x';
    const QStringList sizes{QString::number(MaxFileSize + 1), QString::number(MaxFileSize)};
    QVERIFY(!parseFirmware(over, &why).isValid());
    QCOMPARE(why.sourceText(), TooLarge);
    QCOMPARE(why.arguments(), sizes);
    QVERIFY(!kvfirmware::loadFirmware(writeFile(dir, over), &why).isValid());
    QCOMPARE(why.sourceText(), TooLarge);
    QCOMPARE(why.arguments(), sizes);
}

QTEST_GUILESS_MAIN(TestFirmwareFile)
#include "tst_firmwarefile.moc"
