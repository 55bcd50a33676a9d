/*
 * Checks the record types from valuetypes.h on their own, with no attribute involved.
 * kvRecordBytes must give a fixed byte image for each type, and operator== must follow the
 * comparison rules: reserved ignored, NaN equal to NaN, -0 equal to +0. kvRecordFromBytes must
 * refuse the wrong length and leave its target untouched, the name accessors must stop at 20
 * bytes, and kvRegisterValueTypes must register every type under its own name.
 */
#include "valuetypes.h"

#include <QMetaType>
#include <QVariant>
#include <QtTest>

#include <limits>

namespace {

// Used to show that records holding NaN in the same field compare equal.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Takes reserved first, unlike EQPointValue::make, which takes it last.
EQPointValue band(quint8 reserved, quint8 type, float f, float g, float q)
{
    return EQPointValue::make(type, f, g, q, reserved);
}

EQPointValueSlope slope(float f, quint8 s, quint8 c)
{
    return EQPointValueSlope::make(f, s, c);
}

} // namespace

class TestValueTypes : public QObject
{
    Q_OBJECT
private slots:
    void byteLayout_data();
    void byteLayout();
    void equality_data();
    void equality();
    void recordRoundTrip();
    void namesStopAtTwentyBytes();
    void metaTypeNames_data();
    void metaTypeNames();
    void variantCarriesRecord();
};

// Expected images are written in hex: a slope is 6 bytes, a band 14 (reserved, type, then three
// 4-byte floats per the row name), a free link 8, one preset name 21 and all names 120.
void TestValueTypes::byteLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("slope 1000 Hz, 24 dB, Butterworth")
        << kvRecordBytes(slope(1000.0f, 3, 2)) << QByteArray::fromHex("00007a440302");
    QTest::newRow("default slope is zero") << kvRecordBytes(EQPointValueSlope()) << QByteArray(6, '\0');
    QTest::newRow("band: reserved, type, f, g, q")
        << kvRecordBytes(band(0, 1, 1000.0f, -3.5f, 1.0f))
        << QByteArray::fromHex("0001" "00007a44" "000060c0" "0000803f");
    QTest::newRow("reserved byte is carried") << kvRecordBytes(band(0xAB, 2, 0, 0, 0))
                                              << QByteArray::fromHex("ab02000000000000000000000000");
    QTest::newRow("default band is zero") << kvRecordBytes(EQPointValue()) << QByteArray(14, '\0');
    // Unlike the other defaults, the unlinked free link record is not all zero bytes.
    QTest::newRow("default free link is unlinked")
        << kvRecordBytes(FreeLinkBit8Channel()) << QByteArray::fromHex("0102040810204080");
    FreeLinkBit8Channel pairs;
    const quint8 p[8] = {0x03, 0x02, 0x0C, 0x08, 0x30, 0x20, 0xC0, 0x80};
    std::memcpy(pairs.relations, p, 8);
    QTest::newRow("left/right pairs") << kvRecordBytes(pairs) << QByteArray::fromHex("03020c083020c080");
    RequestKV730ModeNameData name;
    name.index = 2;
    std::memcpy(name.name, "Bass", 4);
    QTest::newRow("preset name: index then 20 bytes")
        << kvRecordBytes(name) << (QByteArray("\x02" "Bass", 5) + QByteArray(16, '\0'));
    QTest::newRow("all names default is zero") << kvRecordBytes(RequestKV730ModeAllNameData())
                                               << QByteArray(120, '\0');
}

void TestValueTypes::byteLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    // Comparing hex strings makes a failure print readable bytes rather than raw data.
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void TestValueTypes::equality_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("equal");

    // Wraps each record in a QVariant so a single table can hold rows for all five types.
    auto v = [](auto x) { return QVariant::fromValue(x); };
    QTest::newRow("band: same") << v(band(0, 0, 100, 1, 2)) << v(band(0, 0, 100, 1, 2)) << true;
    QTest::newRow("band: reserved ignored") << v(band(0, 0, 100, 1, 2)) << v(band(7, 0, 100, 1, 2)) << true;
    QTest::newRow("band: type differs") << v(band(0, 0, 100, 1, 2)) << v(band(0, 1, 100, 1, 2)) << false;
    QTest::newRow("band: frequency differs") << v(band(0, 0, 100, 1, 2)) << v(band(0, 0, 101, 1, 2)) << false;
    QTest::newRow("band: gain differs") << v(band(0, 0, 100, 1, 2)) << v(band(0, 0, 100, 1.5f, 2)) << false;
    QTest::newRow("band: q differs") << v(band(0, 0, 100, 1, 2)) << v(band(0, 0, 100, 1, 2.5f)) << false;
    // Records holding NaN gain compare equal, so their comparison is not plain float ==, under
    // which NaN never equals NaN.
    QTest::newRow("band: NaN gain same as NaN") << v(band(0, 0, 100, NaN, 2)) << v(band(0, 0, 100, NaN, 2)) << true;
    QTest::newRow("band: NaN gain vs number") << v(band(0, 0, 100, NaN, 2)) << v(band(0, 0, 100, 0, 2)) << false;
    // Negative and positive zero still compare equal.
    QTest::newRow("band: -0 equals +0") << v(band(0, 0, 100, -0.0f, 2)) << v(band(0, 0, 100, 0.0f, 2)) << true;
    QTest::newRow("slope: same") << v(slope(80, 3, 0)) << v(slope(80, 3, 0)) << true;
    QTest::newRow("slope: frequency") << v(slope(80, 3, 0)) << v(slope(81, 3, 0)) << false;
    QTest::newRow("slope: slope code") << v(slope(80, 3, 0)) << v(slope(80, 5, 0)) << false;
    QTest::newRow("slope: curve code") << v(slope(80, 3, 0)) << v(slope(80, 3, 1)) << false;
    QTest::newRow("slope: NaN same as NaN") << v(slope(NaN, 3, 0)) << v(slope(NaN, 3, 0)) << true;
    FreeLinkBit8Channel other;
    // The default's last relation byte is non-zero (see the byte layout row), so clearing it makes
    // the records differ.
    other.relations[7] = 0;
    QTest::newRow("free link: same") << v(FreeLinkBit8Channel()) << v(FreeLinkBit8Channel()) << true;
    QTest::newRow("free link: last byte") << v(FreeLinkBit8Channel()) << v(other) << false;
    RequestKV730ModeNameData n1, n2;
    n2.name[19] = 'x';
    QTest::newRow("name: last name byte") << v(n1) << v(n2) << false;
    // n2 is reset to n1 so that only the index differs in the next row.
    n2 = n1;
    n2.index = 5;
    QTest::newRow("name: index") << v(n1) << v(n2) << false;
    RequestKV730ModeAllNameData a1, a2;
    a2.names[5][19] = 'z';
    QTest::newRow("all names: last byte") << v(a1) << v(a2) << false;
    QTest::newRow("all names: same") << v(a1) << v(RequestKV730ModeAllNameData()) << true;
}

// Dispatches on the stored type so that each record's own operator== is used; both columns must
// carry the same type.
void TestValueTypes::equality()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, equal);
    const int t = a.userType();
    QCOMPARE(b.userType(), t);
    bool same = false;
    if (t == qMetaTypeId<EQPointValue>())
        same = a.value<EQPointValue>() == b.value<EQPointValue>();
    else if (t == qMetaTypeId<EQPointValueSlope>())
        same = a.value<EQPointValueSlope>() == b.value<EQPointValueSlope>();
    else if (t == qMetaTypeId<FreeLinkBit8Channel>())
        same = a.value<FreeLinkBit8Channel>() == b.value<FreeLinkBit8Channel>();
    else if (t == qMetaTypeId<RequestKV730ModeNameData>())
        same = a.value<RequestKV730ModeNameData>() == b.value<RequestKV730ModeNameData>();
    else if (t == qMetaTypeId<RequestKV730ModeAllNameData>())
        same = a.value<RequestKV730ModeAllNameData>() == b.value<RequestKV730ModeAllNameData>();
    else
        QFAIL("unexpected type");
    QCOMPARE(same, equal);
}

void TestValueTypes::recordRoundTrip()
{
    const EQPointValue original = band(0x5A, 2, 12500.0f, -11.9f, 19.5f);
    EQPointValue back;
    // The reserved byte survives the round trip and is checked on its own, since == ignores it.
    QVERIFY(kvRecordFromBytes(kvRecordBytes(original), &back));
    QCOMPARE(back.reserved, quint8(0x5A));
    QVERIFY(back == original);

    EQPointValueSlope untouched = slope(1, 2, 1);
    // A slope image is 6 bytes, so 5 and 7 bytes are both refused.
    QVERIFY(!kvRecordFromBytes(QByteArray(5, '\0'), &untouched)); // short
    QVERIFY(!kvRecordFromBytes(QByteArray(7, '\0'), &untouched)); // long
    // A refused read leaves the target exactly as it was.
    QVERIFY(untouched == slope(1, 2, 1));
}

// nameBytes returns bytes up to the first zero, or all 20 when there is none.
void TestValueTypes::namesStopAtTwentyBytes()
{
    RequestKV730ModeNameData one;
    std::memset(one.name, 'A', 20); // no terminator anywhere
    QCOMPARE(one.nameBytes(), QByteArray(20, 'A'));
    // The copy puts a zero after "Hi", so the bytes after it are not returned.
    std::memcpy(one.name, "Hi\0junk", 7);
    QCOMPARE(one.nameBytes(), QByteArray("Hi"));

    RequestKV730ModeAllNameData all;
    std::memset(all.names, 'B', sizeof all.names); // six full names back to back
    for (int i = 0; i < 6; ++i)
        QCOMPARE(all.nameBytes(i), QByteArray(20, 'B'));
    // Indexes outside 0 to 5 return an empty array.
    QCOMPARE(all.nameBytes(6), QByteArray());
    QCOMPARE(all.nameBytes(-1), QByteArray());
}

void TestValueTypes::metaTypeNames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("name");
    // Registration runs in the data function so that lookup by name in metaTypeNames can find each
    // type.
    kvRegisterValueTypes();
    QTest::newRow("EQPointValue") << qMetaTypeId<EQPointValue>() << QByteArray("EQPointValue");
    QTest::newRow("EQPointValueSlope") << qMetaTypeId<EQPointValueSlope>() << QByteArray("EQPointValueSlope");
    QTest::newRow("FreeLinkBit8Channel") << qMetaTypeId<FreeLinkBit8Channel>() << QByteArray("FreeLinkBit8Channel");
    QTest::newRow("RequestKV730ModeNameData")
        << qMetaTypeId<RequestKV730ModeNameData>() << QByteArray("RequestKV730ModeNameData");
    QTest::newRow("RequestKV730ModeAllNameData")
        << qMetaTypeId<RequestKV730ModeAllNameData>() << QByteArray("RequestKV730ModeAllNameData");
}

void TestValueTypes::metaTypeNames()
{
    QFETCH(int, id);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray(QMetaType::typeName(id)), name);
    QCOMPARE(QMetaType::type(name.constData()), id);
    // Each type must also be registered as movable.
    QVERIFY(QMetaType::typeFlags(id) & QMetaType::MovableType);
}

// A record put into a QVariant must come back out equal through value().
void TestValueTypes::variantCarriesRecord()
{
    FreeLinkBit8Channel links;
    links.relations[0] = 0x03;
    links.relations[1] = 0x02;
    const QVariant v = QVariant::fromValue(links);
    QVERIFY(v.canConvert<FreeLinkBit8Channel>());
    QVERIFY(v.value<FreeLinkBit8Channel>() == links);
}

QTEST_GUILESS_MAIN(TestValueTypes)
#include "tst_valuetypes.moc"
