// A whole firmware update through the kernel: the dialog sends the switch
// feature report to the amplifier's application interface on hidraw, the
// amplifier goes, its boot loader comes as a new uhid device, udev announces
// it, and the transfer sends it the file, which it checks byte by byte; and
// an update that the boot loader turns down, then the next one; and a boot
// loader found without its notice. Runs in the virtual machine of
// tools/vmtest.sh; elsewhere it skips.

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

namespace {

// The amplifier and its boot loader as uhid devices, udev's monitor, and the
// dialog wired to it with a firmware file chosen.
struct KernelRig
{
    fwtest::Firmware firmware = fwtest::firmware(3 * 4096 + 100, 100);
    SimBootLoader::Expected expected;
    simamp::SimAmplifier amplifier;
    SimBootLoader loader;
    UhidAmplifier application{&amplifier, kvtest::amplifierApplicationInterface()};
    UhidAmplifier bootLoader{&loader, kvtest::amplifierBootLoaderInterface()};
    std::thread restart;
    kvplatform::DeviceMonitor monitor;
    FirewareUpdateForm form;
    QTemporaryDir dir;

    // hearNotices false: udev's notices don't reach the dialog, as where no
    // udev daemon runs.
    explicit KernelRig(bool hearNotices = true)
    {
        expected.codeLength = firmware.appCode.size();
        expected.constantLength = firmware.constants.size();
        expected.constantWord = firmware.constantWord;
        expected.updateFlag = firmware.updateFlag;
        expected.codeBlocks = firmware.expectedCode();
        expected.constantBlocks = firmware.expectedConstants();
        loader.expect(expected);
        // The switch: the amplifier drops off, and its boot loader comes up as a
        // device of its own (made off the handler thread, as a restart would).
        amplifier.setFeatureHandler([this](const QByteArray &report) {
            if (report != QByteArray::fromHex("0055"))
                return true;
            amplifier.unplug();
            restart = std::thread([this] { bootLoader.plugIn(); });
            return true;
        });
        if (!hearNotices)
            return;
        QObject::connect(&monitor, &kvplatform::DeviceMonitor::interfaceArrived, &form,
                         &FirewareUpdateForm::deviceArrived);
        QObject::connect(&monitor, &kvplatform::DeviceMonitor::interfaceRemoved, &form,
                         &FirewareUpdateForm::deviceRemoved);
    }
    ~KernelRig()
    {
        if (restart.joinable())
            restart.join();
    }

    // The amplifier plugged in and the file chosen; false, with *error, when not.
    bool start(QString *error)
    {
        if (!application.plugIn(error))
            return false;
        if (application.waitForHidraw().isEmpty()) {
            *error = QStringLiteral("the amplifier has no hidraw node");
            return false;
        }
        if (!monitor.isListening()) {
            *error = QStringLiteral("udev's monitor does not listen");
            return false;
        }
        const QString path = dir.filePath(QStringLiteral("update.fw"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(firmware.bytes()) != firmware.bytes().size()) {
            *error = QStringLiteral("the firmware file can't be written");
            return false;
        }
        file.close();
        form.findChild<QLineEdit *>(QStringLiteral("main_edit_path"))->setText(path);
        return true;
    }

    // Update pressed; true once the dialog is done with it.
    bool update()
    {
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("main_btn_ok")), Qt::LeftButton);
        return QTest::qWaitFor([this] { return form.state() == FirewareUpdateForm::Idle; }, 120000);
    }
};

} // namespace

class TestFirmwareKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void wholeUpdate();
    void refusedBlockThenUpdateAgain();
    void bootLoaderFoundWithoutItsNotice();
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

void TestFirmwareKernel::init()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().bootLoaderWait = 60000; // the guest may run under software emulation
}

void TestFirmwareKernel::wholeUpdate()
{
    KernelRig rig;
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    QVERIFY(rig.update());

    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(rig.amplifier.featureReports(), QList<QByteArray>{QByteArray::fromHex("0055")});
    QCOMPARE(rig.loader.mismatches(), QStringList());
    QCOMPARE(rig.loader.tags(), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(rig.loader.header(), SimBootLoader::headerFor(rig.expected));
    QCOMPARE(rig.loader.receivedCode(), rig.expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), rig.expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.writes(), 1 + 65 + 17 + 1);
    QCOMPARE(rig.loader.reads(), 1 + 4 + 1);
}

// The boot loader turns block 2 down. It gets every block of both parts and
// then the result "er", so it waits for a new header: Update again, right
// after, sends the file to it once more and this time it is taken.
void TestFirmwareKernel::refusedBlockThenUpdateAgain()
{
    KernelRig rig;
    rig.loader.script(SimBootLoader::Stage::CodeBlock, 2, SimBootLoader::Reaction::Refuse);
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    QVERIFY(rig.update());
    QCOMPARE(rig.form.statusText(), QStringLiteral("功放拒绝了程序代码的第 2 块，固件更新失败。"));
    QCOMPARE(rig.loader.tags(), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(rig.loader.receivedCode(), rig.expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), rig.expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("er"));
    QCOMPARE(rig.loader.mismatches(), QStringList());

    QVERIFY(rig.update());
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(rig.amplifier.featureReports().size(), 1); // the boot loader was still there
    QCOMPARE(rig.loader.tags().mid(4), (QStringList{"cxxx", "codedata", "constdat", "upinfo"}));
    QCOMPARE(rig.loader.header(), SimBootLoader::headerFor(rig.expected));
    QCOMPARE(rig.loader.receivedCode(), rig.expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), rig.expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.writes(), 2 * (1 + 65 + 17 + 1));
    QCOMPARE(rig.loader.mismatches(), QStringList());
}

// The dialog hears no notice: it finds the boot loader in the list of hidraw
// interfaces, which it looks at every second while it waits.
void TestFirmwareKernel::bootLoaderFoundWithoutItsNotice()
{
    KernelRig rig(false);
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    QVERIFY(rig.update());
    QCOMPARE(rig.form.statusText(), QStringLiteral("固件更新完成。"));
    QCOMPARE(rig.loader.receivedCode(), rig.expected.codeBlocks);
    QCOMPARE(rig.loader.receivedConstants(), rig.expected.constantBlocks);
    QCOMPARE(rig.loader.result(), QByteArray("ok"));
    QCOMPARE(rig.loader.mismatches(), QStringList());
}

QTEST_MAIN(TestFirmwareKernel)
#include "tst_firmwarekernel.moc"
