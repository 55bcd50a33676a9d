// Lookups by id in the device model: findAttribute and attributeValue give
// the first attribute of an id in list order, setAttributeValue reaches every
// attribute of the id in list order, and both see attributes added after
// earlier lookups. Several attributes may share an id; the amplifier's own
// ids are all different, so the shared ids are built here on the base model.

#include "attributecatalogue.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevice.h"
#include "mzvirtualdevicekv260.h"

#include <QtTest>

#include <vector>

Q_DECLARE_METATYPE(QVector<int>)

namespace {

// Ids to look up: every id added, its neighbours, and both ends of the range.
QVector<int> probeIds(const QVector<int> &added)
{
    QVector<int> ids = {0, 1, 65534, 65535};
    for (int id : added)
        for (int probe : {id - 1, id, id + 1})
            if (probe >= 0 && probe <= 65535 && !ids.contains(probe))
                ids << probe;
    return ids;
}

// The attributes of the model with this id, in list order (the reference:
// a plain walk of the list).
std::vector<MZDeviceAttribute *> listed(const MZVirtualDevice &device, int id)
{
    std::vector<MZDeviceAttribute *> out;
    for (MZDeviceAttribute *attribute : device.attributes())
        if (attribute->id() == id)
            out.push_back(attribute);
    return out;
}

// Which attributes a setAttributeValue reaches, in the order it reaches them.
class ReachLog : public QObject
{
public:
    void watch(MZDeviceAttribute *attribute)
    {
        connect(attribute, qOverload<MZDeviceAttribute *>(&MZDeviceAttribute::mValueChanged), this,
                [this](MZDeviceAttribute *reached) { order.push_back(reached); });
    }
    std::vector<MZDeviceAttribute *> order;
};

// Every probe id against the list: the first attribute, its value, and the
// attributes a write reaches. *stamp makes each write a new value.
void checkLookups(MZVirtualDevice &device, ReachLog &log, const QVector<int> &probes, int *stamp)
{
    for (int id : probes) {
        const std::vector<MZDeviceAttribute *> expected = listed(device, id);
        MZDeviceAttribute *first = expected.empty() ? nullptr : expected.front();
        QVERIFY2(device.findAttribute(quint16(id)) == first, qPrintable(QStringLiteral("findAttribute(%1)").arg(id)));

        log.order.clear();
        const int value = ++*stamp;
        device.setAttributeValue(quint16(id), value);
        QVERIFY2(log.order == expected,
                 qPrintable(QStringLiteral("setAttributeValue(%1) reached %2 of %3 attributes, or out of order")
                                .arg(id)
                                .arg(log.order.size())
                                .arg(expected.size())));
        for (MZDeviceAttribute *attribute : expected)
            QCOMPARE(attribute->value(), QVariant(value));
        QCOMPARE(device.attributeValue(quint16(id)), first ? QVariant(value) : QVariant());
    }
}

} // namespace

class TestAttributeLookup : public QObject
{
    Q_OBJECT
private slots:
    void byId_data();
    void byId();
    void amplifierIds();
};

void TestAttributeLookup::byId_data()
{
    QTest::addColumn<QVector<int>>("ids");        // added in this order
    QTest::addColumn<int>("lookupAfter");         // a first round of lookups after this many

    QTest::newRow("one of each id") << QVector<int>{0, 1, 2, 3} << 4;
    QTest::newRow("one id shared, among others") << QVector<int>{7, 3, 7, 1, 7} << 5;
    QTest::newRow("two ids shared, interleaved") << QVector<int>{5, 9, 9, 5, 2, 5, 9} << 7;
    QTest::newRow("ids out of order and far apart") << QVector<int>{400, 2, 65535, 0, 426, 2} << 6;
    QTest::newRow("looked up, then more of the same id") << QVector<int>{4, 8, 4, 8} << 2;
    QTest::newRow("looked up, then higher ids") << QVector<int>{3, 1, 300, 65535, 3} << 2;
    QTest::newRow("looked up before the first") << QVector<int>{12, 12} << 0;
}

void TestAttributeLookup::byId()
{
    QFETCH(QVector<int>, ids);
    QFETCH(int, lookupAfter);

    MZVirtualDevice device;
    ReachLog log;
    int stamp = 0;
    const QVector<int> probes = probeIds(ids);
    for (int i = 0; i < ids.size(); ++i) {
        if (i == lookupAfter) {
            checkLookups(device, log, probes, &stamp);
            if (QTest::currentTestFailed())
                return;
        }
        log.watch(device.addAttribute(quint16(ids[i])));
    }
    checkLookups(device, log, probes, &stamp);
}

// The amplifier's 427 attributes: each id finds the attribute that carries it.
void TestAttributeLookup::amplifierIds()
{
    MZVirtualDeviceKV260 device;
    QCOMPARE(device.attributes().size(), kKV260AttributeCount);
    for (int id = 0; id < kKV260AttributeCount; ++id) {
        MZDeviceAttribute *attribute = device.findAttribute(quint16(id));
        QVERIFY2(attribute && attribute->id() == id, qPrintable(QString::number(id)));
        QCOMPARE(attribute, device.attributes().at(id));
    }
    QVERIFY(!device.findAttribute(quint16(kKV260AttributeCount)));
    QVERIFY(!device.findAttribute(65535));
}

QTEST_GUILESS_MAIN(TestAttributeLookup)
#include "tst_attributelookup.moc"
