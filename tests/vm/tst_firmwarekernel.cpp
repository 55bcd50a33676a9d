// A whole firmware update through the kernel: the dialog sends the switch
// feature report to the amplifier's application interface on hidraw, the
// amplifier goes, its boot loader comes as a new uhid device, udev announces
// it, and the transfer sends it the file, which it checks byte by byte. Runs
// in the virtual machine of tools/vmtest.sh; elsewhere it skips.

#include "devicemonitor.h"
#include "firewareupdateform.h"
#include "firmwarefilewriter.h"
#include "intervals.h"
#include "kvresources.h"
#include "simbootloader.h"
#include "uhidamplifier.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using kvtest::UhidAmplifier;
using kvtest::UhidDevice;
using simamp::SimBootLoader;

class TestFirmwareKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeUpdate();
};

void TestFirmwareKernel::initTestCase()
{
    QString why;
    if (!UhidDevice::available(&why))
        QSKIP(qPrintable(why));
    if (!QFile::exists(QStringLiteral("/run/udev/control")))
        QSKIP("no udev daemon runs here");
    QStandardPaths::setTestModeEnabled(true);
    kvInitResources();
}

void TestFirmwareKernel::wholeUpdate()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().bootLoaderWait = 60000; // the guest runs under software emulation

    const fwtest::Firmware firmware = fwtest::firmware(3 * 4096 + 100, 100);
    SimBootLoader::Expected expected;
    expected.codeLength = firmware.appCode.size();
    expected.constantLength = firmware.constants.size();
    expected.constantWord = firmware.constantWord;
    expected.updateFlag = firmware.updateFlag;
    expected.codeBlocks = firmware.expectedCode();
    expected.constantBlocks = firmware.expectedConstants();

    simamp::SimAmplifier amplifier;
    SimBootLoader loader;
    loader.expect(expected);
    UhidAmplifier application(&amplifier, kvtest::amplifierApplicationInterface());
    UhidAmplifier bootLoader(&loader, kvtest::amplifierBootLoaderInterface());
    // The switch: the amplifier drops off, and its boot loader comes up as a
    // device of its own (made off the handler thread, as a restart would).
    std::thread restart;
    amplifier.setFeatureHandler([&](const QByteArray &report) {
        if (report != QByteArray::fromHex("0055"))
            return true;
        amplifier.unplug();
        restart = std::thread([&] { bootLoader.plugIn(); });
        return true;
    });
    QString error;
    QVERIFY2(application.plugIn(&error), qPrintable(error));
    QVERIFY(!application.waitForHidraw().isEmpty());

    kvplatform::DeviceMonitor monitor;
    QVERIFY(monitor.isListening());
    FirewareUpdateForm form;
    connect(&monitor, &kvplatform::DeviceMonitor::interfaceArrived, &form, &FirewareUpdateForm::deviceArrived);
    connect(&monitor, &kvplatform::DeviceMonitor::interfaceRemoved, &form, &FirewareUpdateForm::deviceRemoved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("update.fw"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(firmware.bytes());
    file.close();
    form.findChild<QLineEdit *>(QStringLiteral("main_edit_path"))->setText(path);

    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("main_btn_ok")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form.state() == FirewareUpdateForm::Idle, 120000);
    if (restart.joinable())
        restart.join();

    QCOMPARE(form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(amplifier.featureReports(), QList<QByteArray>{QByteArray::fromHex("0055")});
    QCOMPARE(loader.mismatches(), QStringList());
    QCOMPARE(loader.tags(), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(loader.header(), SimBootLoader::headerFor(expected));
    QCOMPARE(loader.receivedCode(), expected.codeBlocks);
    QCOMPARE(loader.receivedConstants(), expected.constantBlocks);
    QCOMPARE(loader.result(), QByteArray("ok"));
    QCOMPARE(loader.writes(), 1 + 65 + 17 + 1);
    QCOMPARE(loader.reads(), 1 + 4 + 1);
}

QTEST_MAIN(TestFirmwareKernel)
#include "tst_firmwarekernel.moc"
