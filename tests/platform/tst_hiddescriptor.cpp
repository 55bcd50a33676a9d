/*
 * Checks two parsers against data tables. parseReportDescriptor turns raw HID report descriptor
 * bytes into a HidDescriptorCaps with a validity flag, usage page, usage, and the longest input,
 * output and feature report lengths. parseHidDeviceName reads the vendor and product ids from a
 * sysfs path. Descriptor rows cover well-formed interfaces, report ids, push and pop, nested
 * collections, long items, cut-off input and report sizes that would overflow. Each test slot
 * compares every result field with its row.
 */
#include "hiddescriptor.h"
#include "hidrawbackend.h"

#include <QtTest>

using kvplatform::HidDescriptorCaps;
using kvplatform::parseReportDescriptor;

class TestHidDescriptor : public QObject
{
    Q_OBJECT
private slots:
    void descriptors_data();
    void descriptors();
    void deviceNames_data();
    void deviceNames();
};

void TestHidDescriptor::descriptors_data()
{
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("usagePage");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("feature");

    // The amplifier's application interface: 256 data bytes each way, plus a
    // two-byte feature report to restart into the boot loader.
    QTest::newRow("amplifier application") << QByteArray::fromHex(
        "0600ff"   // usage page 0xFF00
        "0901"     // usage 1
        "a101"     // collection (application)
        "150026ff00" "7508" "960001" "0901" "8102" // 256 x 8 bits input
        "960001" "0901" "9102"                     // 256 x 8 bits output
        "9501" "0901" "b102"                       // 1 x 8 bits feature
        "c0") << true << 0xFF00 << 1 << 257 << 257 << 2;

    // Extended (32-bit) usage carrying its own page; 16-bit usage 0xAA55.
    QTest::newRow("boot loader, 16-bit usage") << QByteArray::fromHex(
        "0600ff" "0a55aa" "a101" "7508" "960001" "0901" "8102" "960001" "0901" "9102" "c0")
        << true << 0xFF00 << 0xAA55 << 257 << 257 << 0;
    QTest::newRow("extended usage sets the page") << QByteArray::fromHex(
        "0b0100ffff" "a101" "7508" "9540" "8102" "c0")
        << true << 0xFFFF << 0x0001 << 65 << 0 << 0;

    // A keyboard with report ids: the longest report of each kind counts.
    QTest::newRow("keyboard with report ids") << QByteArray::fromHex(
        "050109" "06" "a101"
        "8501" "7501" "9508" "0507" "19e0" "29e7" "1500" "2501" "8102" // 8 bits
        "9501" "7508" "8101"                                           // 8 bits
        "9505" "7501" "0508" "1901" "2905" "9102"                      // 5 bits out
        "9501" "7503" "9101"                                           // 3 bits out
        "9506" "7508" "8100"                                           // 48 bits
        "8502" "7510" "9501" "8102"                                    // id 2: 16 bits
        "c0") << true << 0x0001 << 0x0006 << 9 << 2 << 0;

    // Push and pop restore the report size and count.
    QTest::newRow("push and pop") << QByteArray::fromHex(
        "0600ff" "0901" "a101" "7508" "9504" "a4" "7510" "9510" "8102" "b4" "9102" "c0")
        << true << 0xFF00 << 1 << 33 << 5 << 0;

    // Nested collections: the outer application collection names the interface.
    QTest::newRow("nested collection") << QByteArray::fromHex(
        "050c" "0901" "a101" "0600ff" "0902" "a102" "7508" "9502" "8102" "c0" "c0")
        << true << 0x000C << 1 << 3 << 0 << 0;

    // A descriptor that ends partway through an item is invalid. The page and usage read before
    // the cut are still expected, while all lengths stay 0.
    QTest::newRow("cut inside an item") << QByteArray::fromHex("0600ff" "0901" "a101" "9600")
                                        << false << 0xFF00 << 1 << 0 << 0 << 0;
    // No bytes at all give an invalid result with every field 0.
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << 0 << 0;
    // A usage page and usage with no collection make the result invalid. Unlike the cut row above,
    // page and usage are expected to read 0 here.
    QTest::newRow("no collection") << QByteArray::fromHex("0600ff0901") << false << 0 << 0 << 0 << 0 << 0;
    // A long item at the start is skipped by its declared data length, and the items after it
    // parse as usual.
    QTest::newRow("long item skipped") << QByteArray::fromHex("fe0201aabb" "0600ff" "0901" "a101" "7508" "9501"
                                                              "8102" "c0")
                                       << true << 0xFF00 << 1 << 2 << 0 << 0;
    // Report sizes add up without wrapping, and a report longer than any the
    // transport takes is refused, not cut: the descriptor does not count.
    QTest::newRow("longest report taken") << QByteArray::fromHex("0600ff" "0901" "a101" "7508" "96ffff" "8102" "c0")
                                          << true << 0xFF00 << 1 << 0x10000 << 0 << 0;
    // A report one byte longer than the 0x10000 accepted in the row above makes the whole
    // descriptor invalid, with every length 0 instead of a cut value.
    QTest::newRow("one byte too long") << QByteArray::fromHex("0600ff" "0901" "a101" "7508" "9700000100" "8102" "c0")
                                       << false << 0xFF00 << 1 << 0 << 0 << 0;
    // Size and count are large enough that multiplying or adding them in fixed width would wrap to
    // a small length. The parser must mark the descriptor invalid rather than report that small
    // length.
    QTest::newRow("sizes that would wrap to nothing") << QByteArray::fromHex(
        "0600ff" "0901" "a101" "77ffffffff" "97ffffffff" "8102" "9702000000" "8102" "c0")
        << false << 0xFF00 << 1 << 0 << 0 << 0;
    // Four output items in a row keep adding huge sizes. The running total must not wrap past 64
    // bits into a length that looks valid.
    QTest::newRow("sizes far past 64 bits") << QByteArray::fromHex(
        "0600ff" "0901" "a101" "77ffffffff" "97ffffffff" "9102" "9102" "9102" "9102" "c0")
        << false << 0xFF00 << 1 << 0 << 0 << 0;
    // The long item declares more data bytes than the descriptor holds, so it is invalid.
    QTest::newRow("long item cut") << QByteArray::fromHex("fe0501aabb") << false << 0 << 0 << 0 << 0 << 0;
}

void TestHidDescriptor::descriptors()
{
    QFETCH(QByteArray, descriptor);
    const HidDescriptorCaps caps = parseReportDescriptor(descriptor);
    // QTEST compares each value with the named column of the current row.
    QTEST(caps.valid, "valid");
    QTEST(int(caps.usagePage), "usagePage");
    QTEST(int(caps.usage), "usage");
    QTEST(caps.inputReportLength, "input");
    QTEST(caps.outputReportLength, "output");
    QTEST(caps.featureReportLength, "feature");
}

void TestHidDescriptor::deviceNames_data()
{
    QTest::addColumn<QString>("devpath");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::newRow("usb amplifier")
        << "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:8888:1234.0007/hidraw/hidraw3" << true
        << 0x8888 << 0x1234;
    // The ids are taken from the HID name segment wherever it sits in the path, here under a
    // virtual uhid device.
    QTest::newRow("uhid device") << "/sys/devices/virtual/misc/uhid/0003:8888:1234.0001/hidraw/hidraw0" << true
                                 << 0x8888 << 0x1234;
    // The hex ids are read in either case, and a bus other than 0003 is accepted too.
    QTest::newRow("lower-case hex") << "/sys/devices/x/0005:04e8:a0ff.000A/hidraw/hidraw1" << true << 0x04E8
                                    << 0xA0FF;
    // Without a HID name segment the parse fails and both ids are expected to stay 0.
    QTest::newRow("no hid name") << "/sys/devices/virtual/misc/hidraw0" << false << 0 << 0;
}

void TestHidDescriptor::deviceNames()
{
    QFETCH(QString, devpath);
    // The ids start at 0, so the failing row also checks that a failed parse leaves them at 0.
    quint16 vendor = 0, product = 0;
    QTEST(kvplatform::parseHidDeviceName(devpath, &vendor, &product), "ok");
    QTEST(int(vendor), "vendor");
    QTEST(int(product), "product");
}

QTEST_GUILESS_MAIN(TestHidDescriptor)
#include "tst_hiddescriptor.moc"
