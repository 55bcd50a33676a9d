#include "firmwareimage.h"
#include "firmwarefilewriter.h"

#include <QtTest>

using kvfirmware::FirmwareImage;
using kvfirmware::parseFirmware;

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
};

void TestFirmwareFile::validFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("constants");
    QTest::addColumn<int>("codeBlocks");
    QTest::addColumn<int>("constantBlocks");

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

    QString error = QStringLiteral("stale");
    const FirmwareImage image = parseFirmware(file, &error);
    QVERIFY2(image.isValid(), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(image.codeLength, code.size());
    QCOMPARE(image.constantLength, constants.size());
    QCOMPARE(image.codeBlockCount(), codeBlocks);
    QCOMPARE(image.constantBlockCount(), constantBlocks);
    QCOMPARE(image.codeBlocks.size(), codeBlocks * 4096);
    QCOMPARE(image.constantBlocks.size(), constantBlocks * 4096);
    QCOMPARE(image.codeBlocks.left(code.size()), code);
    QCOMPARE(image.constantBlocks.left(constants.size()), constants);
    QCOMPARE(image.updateFlag, quint8(0x5A));
}

void TestFirmwareFile::malformedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const auto &row : fwtest::malformedFiles())
        QTest::newRow(row.first) << row.second;
}

void TestFirmwareFile::malformedFilesAreRefused()
{
    QFETCH(QByteArray, file);
    QString error;
    const FirmwareImage image = parseFirmware(file, &error);
    QVERIFY(!image.isValid());
    QVERIFY2(!error.isEmpty(), "the user is told why");
    QVERIFY(image.codeBlocks.isEmpty());
    QVERIFY(image.constantBlocks.isEmpty());
    // Every prefix of a refused file is refused as well, without reading past its end.
    for (int cut = 0; cut < qMin(file.size(), 300); ++cut)
        QVERIFY(!parseFirmware(file.left(cut)).isValid());
}

// The code's last block takes the bytes that follow the code in the file (the
// constant package here) and, where the file ends, 0xFF.
void TestFirmwareFile::lastBlockIsFilledFromTheFileThenWithFF()
{
    fwtest::Firmware f = fwtest::firmware(4096 + 10, 20);
    f.trailer = QByteArray("tail");
    const QByteArray bytes = f.bytes();
    const FirmwareImage image = parseFirmware(bytes);
    QVERIFY(image.isValid());

    const int codeStart = 5 + 5 + 4 + fwtest::BootRegion;
    const QByteArray after = bytes.mid(codeStart + f.appCode.size());
    QCOMPARE(after.size(), 5 + 4 + 20 + 4);
    QCOMPARE(image.codeBlocks.mid(4096 + 10, after.size()), after);
    QCOMPARE(image.codeBlocks.mid(4096 + 10 + after.size()), QByteArray(4096 - 10 - after.size(), '\xFF'));

    // The constants end the file but for the trailer.
    QCOMPARE(image.constantWord, 0xC0DE1234u);
    QCOMPARE(image.constantBlocks.mid(20, 4), QByteArray("tail"));
    QCOMPARE(image.constantBlocks.mid(24), QByteArray(4096 - 24, '\xFF'));
}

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

QTEST_GUILESS_MAIN(TestFirmwareFile)
#include "tst_firmwarefile.moc"
