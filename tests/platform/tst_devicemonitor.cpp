/*
 * Feeds the device monitor's event handler one udev-style event per data row and counts the
 * interfaceArrived and interfaceRemoved signals it emits. Each row gives the action, device node
 * and sysfs path as byte arrays, plus how many of each signal should fire. If a signal fires, its
 * arguments must be the vendor and product ids from the path's HID name segment and the node.
 */
#include "devicemonitor.h"

#include <QSignalSpy>
#include <QtTest>

// The device monitor's handling of one udev event: which events announce an
// interface, and with which ids and node.
class TestDeviceMonitor : public QObject
{
    Q_OBJECT
private slots:
    void events_data();
    void events();
};

namespace {
// Path used by most rows; its HID name segment holds the ids 0x8888 and 0x1234 that the signal
// arguments are compared with.
const char kSyspath[] = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:8888:1234.0007/hidraw/hidraw3";
}

void TestDeviceMonitor::events_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QByteArray>("syspath");
    QTest::addColumn<int>("arrived");
    QTest::addColumn<int>("removed");

    // A null QByteArray stands for a null pointer from udev.
    QTest::newRow("add") << QByteArray("add") << QByteArray("/dev/hidraw3") << QByteArray(kSyspath) << 1 << 0;
    QTest::newRow("remove") << QByteArray("remove") << QByteArray("/dev/hidraw3") << QByteArray(kSyspath) << 0 << 1;
    QTest::newRow("change") << QByteArray("change") << QByteArray("/dev/hidraw3") << QByteArray(kSyspath) << 0 << 0;
    // Rows from here to the end each break one piece of an otherwise valid add event, and each
    // must announce nothing.
    QTest::newRow("no action") << QByteArray() << QByteArray("/dev/hidraw3") << QByteArray(kSyspath) << 0 << 0;
    QTest::newRow("no node") << QByteArray("add") << QByteArray() << QByteArray(kSyspath) << 0 << 0;
    QTest::newRow("no syspath") << QByteArray("add") << QByteArray("/dev/hidraw3") << QByteArray() << 0 << 0;
    // The path has no bus:vendor:product.instance segment, so no ids can be read and the add is
    // not announced.
    QTest::newRow("no HID name in the path")
        << QByteArray("add") << QByteArray("/dev/hidraw3") << QByteArray("/sys/devices/virtual/hidraw/hidraw3") << 0
        << 0;
    // The action must match exactly: "added" starts with "add" but must not count as an arrival.
    QTest::newRow("action is a prefix") << QByteArray("added") << QByteArray("/dev/hidraw3") << QByteArray(kSyspath)
                                        << 0 << 0;
}

void TestDeviceMonitor::events()
{
    QFETCH(QByteArray, action);
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, syspath);
    QFETCH(int, arrived);
    QFETCH(int, removed);

    kvplatform::DeviceMonitor monitor(nullptr, false);
    QSignalSpy arrivedSpy(&monitor, &kvplatform::DeviceMonitor::interfaceArrived);
    QSignalSpy removedSpy(&monitor, &kvplatform::DeviceMonitor::interfaceRemoved);
    // Maps a null QByteArray to a null pointer and any other to its data, so a row can pass null
    // for any of the three fields.
    const auto c = [](const QByteArray &b) { return b.isNull() ? nullptr : b.constData(); };
    monitor.handleEvent(c(action), c(node), c(syspath));

    QCOMPARE(arrivedSpy.count(), arrived);
    QCOMPARE(removedSpy.count(), removed);
    // Only a spy that fired has its first emission checked: both ids as quint16 and the node as a
    // string.
    for (const QSignalSpy *spy : {&arrivedSpy, &removedSpy}) {
        if (spy->isEmpty())
            continue;
        const QList<QVariant> args = spy->first();
        QCOMPARE(args.at(0).value<quint16>(), quint16(0x8888));
        QCOMPARE(args.at(1).value<quint16>(), quint16(0x1234));
        QCOMPARE(args.at(2).toString(), QStringLiteral("/dev/hidraw3"));
    }
}

QTEST_GUILESS_MAIN(TestDeviceMonitor)
#include "tst_devicemonitor.moc"
