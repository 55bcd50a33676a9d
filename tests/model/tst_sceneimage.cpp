/*
 * Tests for the scene image codec, which decodes a device's binary scene into attribute values and
 * encodes them back. The factory scene's bytes are rebuilt separately with QDataStream, so the
 * layout is checked without relying on the codec's own structs. The tests then cover round trips,
 * both directly and through catalogue-built attributes. They also cover how non-finite and
 * out-of-range floats are replaced or clamped, and the separate device channel, system, status and
 * reply decoders. Each slot ending in _data fills a table whose rows QtTest feeds, one at a time,
 * into the slot of the same name without the suffix, read back with QFETCH.
 */
#include "attributecatalogue.h"
#include "mzdeviceattribute.h"
#include "sceneimage.h"
#include "scenetestdata.h"

#include <QDataStream>
#include <QHash>
#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

namespace {

// Quiet NaN and infinity are planted into floats to exercise the decoders' handling of non-finite
// input.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// The 31 band frequencies of the factory scene, in band order; index 7 is 100 Hz, which
// factorySceneStructure checks as band 8.
const float kFactoryBandHz[31] = {20,   25,   31.5f, 40,   50,   63,   80,    100,   125,   160,  200,
                                  250,  315,  400,   500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                                  3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};

// The factory scene written field by field, independently of the codec's structs.
QByteArray expectedFactoryBytes()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, and the scene is little-endian, so the order must
    // be set before any number is written.
    out.setByteOrder(QDataStream::LittleEndian);
    // Without single precision QDataStream would write each float as 8 bytes and every offset
    // after the first float would shift.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.writeRawData("WR510", 5);
    const quint8 routing[6] = {0x01, 0x02, 0x04, 0x08, 0x01, 0x02};
    // Each of the six channel records is 515 bytes: routing (1), two zero bytes, gain and delay
    // (4+4), high-pass and low-pass (6 each), EQ pass (1), 31 bands of 14 bytes, then 57
    // dynamic-EQ bytes. With the magic, that totals 5 + 6 * 515 = 3095.
    for (int k = 0; k < 6; ++k) {
        out << routing[k] << quint8(0) << quint8(0) << 0.0f << 0.0f;
        out << 19.6f << quint8(3) << quint8(0);    // high-pass: off, 24 dB, Linkwitz
        out << 20600.0f << quint8(3) << quint8(1); // low-pass: off, 24 dB, Bessel
        out << quint8(0);                          // EQ pass
        // Each band is two zero bytes (type and reserved), then its frequency, gain 0 and Q 1.
        for (float hz : kFactoryBandHz)
            out << quint8(0) << quint8(0) << hz << 0.0f << 1.0f;
        // The 57 dynamic-EQ bytes of the factory scene are all zero.
        for (int d = 0; d < 3 * 19; ++d)
            out << quint8(0);
    }
    return bytes;
}

// Attributes as the device model holds them, built by the catalogue.
class Attributes
{
public:
    // Creates one attribute per id from 0 to kKV260AttributeCount - 1, so the vector index equals
    // the attribute id; at() relies on this.
    Attributes()
    {
        for (int id = 0; id < kKV260AttributeCount; ++id)
            m_list.emplace_back(kvCreateAttribute(quint16(id)));
    }
    // Uses std::vector::at, so an id at or past the attribute count throws std::out_of_range
    // instead of returning null.
    MZDeviceAttribute *at(quint16 id) const { return m_list.at(id).get(); }
    // Sets the values in list order through mSetValue, which is the path the device model uses and
    // which emits mValueChanged. An id outside the catalogue throws through at().
    void apply(const AttributeValueList &values)
    {
        for (const AttributeValue &v : values)
            at(v.id)->mSetValue(v.value);
    }
    AttributeLookup lookup() const
    {
        // The lambda captures this, so the lookup is only usable while this Attributes object
        // lives. Ids past the list yield an invalid QVariant, which the encoder treats like an
        // unknown value.
        return [this](quint16 id) { return id < m_list.size() ? at(id)->value() : QVariant(); };
    }

private:
    // Owns every attribute; unique_ptr keeps the attribute addresses stable for the signal
    // connections made in the tests.
    std::vector<std::unique_ptr<MZDeviceAttribute>> m_list;
};

// A later duplicate id overwrites an earlier one, so the hash's size drops below the list's size
// exactly when ids repeat; the tests compare both sizes against 6 * 48 for that reason.
QHash<quint16, QVariant> toHash(const AttributeValueList &values)
{
    QHash<quint16, QVariant> hash;
    for (const AttributeValue &v : values)
        hash.insert(v.id, v.value);
    return hash;
}

// Compares two attribute values by their type's own equality.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Different type ids are never equal, even when QVariant could convert one to the other. This
    // is why a float 0 and an int 0 count as different values.
    if (a.userType() != b.userType())
        return false;
    // The three custom types are compared through their own operator==; all other types fall back
    // to QVariant's equality.
    if (a.userType() == qMetaTypeId<EQPointValue>())
        return a.value<EQPointValue>() == b.value<EQPointValue>();
    if (a.userType() == qMetaTypeId<EQPointValueSlope>())
        return a.value<EQPointValueSlope>() == b.value<EQPointValueSlope>();
    if (a.userType() == qMetaTypeId<FreeLinkBit8Channel>())
        return a.value<FreeLinkBit8Channel>() == b.value<FreeLinkBit8Channel>();
    return a == b;
}

// Builds the failure message only; bands and slopes are spelled out field by field so that a
// mismatch shows which field differs.
QString describe(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<EQPointValue>()) {
        const EQPointValue p = v.value<EQPointValue>();
        return QStringLiteral("band{type %1, %2 Hz, %3 dB, Q %4}").arg(p.type).arg(p.frequency).arg(p.gain).arg(p.q);
    }
    if (v.userType() == qMetaTypeId<EQPointValueSlope>()) {
        const EQPointValueSlope s = v.value<EQPointValueSlope>();
        return QStringLiteral("slope{%1 Hz, %2, %3}").arg(s.frequency).arg(s.slopeType).arg(s.curveType);
    }
    // Any other type prints as its type name followed by QVariant's string form, for example
    // float(-3.5).
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName())).arg(v.toString());
}

// Both arguments are evaluated more than once (in the comparison and in the message), so they must
// be expressions without side effects.
#define COMPARE_VALUE(actual, expected)                                                                  \
    QVERIFY2(sameValue(actual, expected),                                                               \
             qPrintable(QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))))

// A short form of EQPointValue::make for table rows; reserved defaults to 0, as in every decoded
// device-record band.
EQPointValue band(quint8 type, float hz, float gain, float q, quint8 reserved = 0)
{
    return EQPointValue::make(type, hz, gain, q, reserved);
}

EQPointValueSlope slope(float hz, quint8 slopeType, quint8 curveType)
{
    return EQPointValueSlope::make(hz, slopeType, curveType);
}

// Overwrites sizeof(T) bytes at offset with the value's raw bytes in the host's byte order,
// without changing the array's length for offsets inside it.
template <typename T>
void put(QByteArray &bytes, int offset, T value)
{
    bytes.replace(offset, int(sizeof value), QByteArray(reinterpret_cast<const char *>(&value), int(sizeof value)));
}

// Offset 5 skips the five magic bytes, so channel k's record starts at 5 + 515 * (k - 1).
constexpr int kCh1 = 5;                    // CH1's record inside a scene image
// Bands start 24 bytes into a channel record. Inside a band, the frequency is at +2, the gain at
// +6 and the Q at +10.
constexpr int kBand1 = kCh1 + 24;          // CH1 band 1
// Dynamic EQ starts 458 bytes into a channel record, right after 24 + 31 * 14 = 458. The tests
// place its level float at +1 and the first point's 14 bytes at +5.
constexpr int kDeq1 = kCh1 + 458;          // CH1 dynamic-EQ band 1
// CH1 attribute ids: the channel's 48 ids start at 43, so an id is 43 plus its position. That puts
// gain at 46, the first band at 51 and the dynamic-EQ level at 83.
const quint16 kGain1 = 46, kDelay1 = 47, kHpf1 = 48, kLpf1 = 49, kBandId1 = 51, kDeqLevel1 = 83, kDeqPoint1 = 84;

} // namespace

// One slot per behaviour; QtTest runs the private slots in declaration order and uses each _data
// slot as the table for the slot after it.
class TestSceneImage : public QObject
{
    Q_OBJECT
private slots:
    void factorySceneBytes();
    void factorySceneStructure();
    void roundTripIsByteIdentical_data();
    void roundTripIsByteIdentical();
    void roundTripThroughAttributesSettles();
    void encodeRewritesEveryByte();
    void encodeWritesZeroForUnconvertibleValues();
    void badScenes_data();
    void badScenes();
    void limitsEveryValueKind_data();
    void limitsEveryValueKind();
    void decodeLeavesTheCallersBytesAlone();
    void channelOutsideTheRecords();
    void deviceChannelRecords_data();
    void deviceChannelRecords();
    void deviceChannelRecordLeavesDynamicEQAlone();
    void recordLengths_data();
    void recordLengths();
    void systemRecord();
    void leftRightLink_data();
    void leftRightLink();
    void statusRecords_data();
    void statusRecords();
    void replyFloats_data();
    void replyFloats();
};

void TestSceneImage::factorySceneBytes()
{
    // The size is checked first so that a layout error in the reference writer shows as a plain
    // count, not as a long byte diff.
    const QByteArray expected = expectedFactoryBytes();
    QCOMPARE(expected.size(), 3095);
    QCOMPARE(kvRecordBytes(kvFactorySceneImage()), expected);
}

void TestSceneImage::factorySceneStructure()
{
    // Checks the layout by offsets alone, independently of expectedFactoryBytes.
    const QByteArray bytes = kvRecordBytes(kvFactorySceneImage());
    QCOMPARE(bytes.size(), kSceneImageSize);
    QVERIFY(bytes.startsWith("WR510"));
    const quint8 routing[6] = {1, 2, 4, 8, 1, 2};
    for (int k = 0; k < 6; ++k) {
        // Record k starts 515 * k bytes after the magic; its first byte is the routing mask.
        const int at = 5 + 515 * k;
        QCOMPARE(quint8(bytes.at(at)), routing[k]);
        // Apart from the routing byte the six records are equal.
        QCOMPARE(bytes.mid(at + 1, 514), bytes.mid(5 + 1, 514));
    }
    // CH1: low-pass 20600 Hz (00 F0 A0 46), slope 3, Bessel; band 8 at 100 Hz.
    QCOMPARE(bytes.mid(kCh1 + 17, 6), QByteArray::fromHex("00f0a0460301"));
    // Band 8 sits 7 * 14 bytes after band 1. Its 14 bytes are two zero bytes, 100 Hz, 0 dB and Q
    // 1.
    QCOMPARE(bytes.mid(kBand1 + 7 * 14, 14), QByteArray::fromHex("0000" "0000c842" "00000000" "0000803f"));
    // The whole dynamic-EQ block of CH1 is zero in the factory scene.
    QCOMPARE(bytes.mid(kDeq1, 57), QByteArray(57, '\0'));
}

void TestSceneImage::roundTripIsByteIdentical_data()
{
    QTest::addColumn<QByteArray>("scene");
    // Each row is a complete 3095-byte image; busyScene comes from the shared test data.
    QTest::newRow("factory") << kvRecordBytes(kvFactorySceneImage());
    QTest::newRow("every field set") << kvRecordBytes(busyScene());
    // Band types and reserved bytes travel unchanged.
    SceneImage shelves = kvFactorySceneImage();
    // Shelf types and non-zero reserved bytes must survive decode and encode without being
    // normalised to peak and zero.
    shelves.channels[2].eqBands[0] = band(NormalEQPointType_LowShelf, 45.0f, 6.0f, 0.7f, 0xAB);
    shelves.channels[5].eqBands[30] = band(NormalEQPointType_HighShelf, 16000.0f, -4.0f, 0.5f, 0xFF);
    QTest::newRow("shelves with reserved bytes") << kvRecordBytes(shelves);
}

void TestSceneImage::roundTripIsByteIdentical()
{
    QFETCH(QByteArray, scene);

    // Decoding only parses; the values are produced by kvSceneImageValues.
    const std::optional<SceneImage> image = kvSceneImageFromBytes(scene);
    QVERIFY(image);
    const QHash<quint16, QVariant> values = toHash(kvSceneImageValues(*image));
    // 288 distinct ids: 48 per channel for six channels. A shortfall here would mean the encoder
    // misses fields and writes zeros for them.
    QCOMPARE(values.size(), 6 * 48);
    // The encoder reads every field through the lookup, so an id missing from the hash becomes an
    // invalid QVariant and its bytes become zero.
    const SceneImage again = kvEncodeSceneImage([&values](quint16 id) { return values.value(id); });
    QCOMPARE(kvRecordBytes(again), scene);

    // The same through the attributes the device model holds.
    Attributes attributes;
    // Goes through mSetValue and value(), so any type change made by the attribute would show up
    // as a byte difference after encoding.
    attributes.apply(kvSceneImageValues(*image));
    QCOMPARE(kvRecordBytes(kvEncodeSceneImage(attributes.lookup())), scene);
}

void TestSceneImage::roundTripThroughAttributesSettles()
{
    // Decoded values have the types the controls set, so loading the same
    // scene again changes nothing.
    Attributes attributes;
    // busyScene sets every field, so each of the 288 attributes receives a non-default value in
    // the first apply.
    const std::optional<SceneImage> image = kvSceneImageFromBytes(kvRecordBytes(busyScene()));
    QVERIFY(image);
    attributes.apply(kvSceneImageValues(*image));
    int changes = 0;
    // Ids 43 to 330 are the six channels' 48 attributes each; the connections are made after the
    // first apply so that they count only the second one.
    for (quint16 id = 43; id <= 330; ++id)
        QObject::connect(attributes.at(id), QOverload<MZDeviceAttribute *>::of(&MZDeviceAttribute::mValueChanged),
                         [&changes](MZDeviceAttribute *) { ++changes; });
    // Re-applying the identical values must not emit mValueChanged. An emission would mean a
    // decoded value's type or value differs from what the attribute stored.
    attributes.apply(kvSceneImageValues(*image));
    QCOMPARE(changes, 0);
    QCOMPARE(attributes.at(kGain1)->value().userType(), int(QMetaType::Float));
    QCOMPARE(attributes.at(43)->value().userType(), int(QMetaType::Int));
    QCOMPARE(attributes.at(44)->value().userType(), int(QMetaType::Bool));
}

void TestSceneImage::encodeRewritesEveryByte()
{
    // Nothing known: the magic and zero bytes only.
    const QByteArray empty = kvRecordBytes(kvEncodeSceneImage([](quint16) { return QVariant(); }));
    // With every lookup empty, only the magic is written and all 3090 record bytes are zero.
    // Nothing from an earlier image survives.
    QCOMPARE(empty, QByteArray("WR510") + QByteArray(3090, '\0'));
    // A default-constructed AttributeLookup must give the same result as a lookup that answers
    // nothing.
    QCOMPARE(kvRecordBytes(kvEncodeSceneImage(AttributeLookup())), empty);

    // A foreign magic read in is replaced on save.
    QByteArray foreign = kvRecordBytes(kvFactorySceneImage());
    // The magic is not carried through the values, so encoding always writes WR510 again.
    foreign.replace(0, 5, "UV510");
    const std::optional<SceneImage> image = kvSceneImageFromBytes(foreign);
    QVERIFY(image);
    const QHash<quint16, QVariant> values = toHash(kvSceneImageValues(*image));
    QCOMPARE(kvRecordBytes(kvEncodeSceneImage([&values](quint16 id) { return values.value(id); })),
             kvRecordBytes(kvFactorySceneImage()));
}

void TestSceneImage::encodeWritesZeroForUnconvertibleValues()
{
    // Starts from a fully set scene so that the zero bytes can only come from the unconvertible
    // values below.
    QHash<quint16, QVariant> values = toHash(kvSceneImageValues(busyScene()));
    values.insert(kHpf1, 42);                          // not a crossover
    values.insert(kLpf1, QVariant());                  // nothing
    values.insert(kBandId1, QStringLiteral("band"));   // not a band
    values.insert(kDeqPoint1, QByteArray(14, '\x55')); // raw bytes do not convert either
    values.insert(43, 0x1F3);                          // only the low byte is kept
    const QByteArray bytes
        = kvRecordBytes(kvEncodeChannelRecord(1, [&values](quint16 id) { return values.value(id); }));
    // A single channel record is 515 bytes with no magic, so offsets here are record-relative:
    // high-pass at 11, low-pass at 17, band 1 at 24, dynamic-EQ point at 458 + 5.
    QCOMPARE(bytes.size(), 515);
    // 0x1F3 is truncated to its low byte, 0xF3, rather than refused.
    QCOMPARE(quint8(bytes.at(0)), quint8(0xF3));
    // 12 bytes cover both crossovers (6 each), so the int and the empty QVariant both encode as
    // zeros.
    QCOMPARE(bytes.mid(11, 12), QByteArray(12, '\0'));
    QCOMPARE(bytes.mid(24, 14), QByteArray(14, '\0'));
    // The dynamic-EQ point given raw QByteArray data is written as zeros, like the string.
    QCOMPARE(bytes.mid(458 + 5, 14), QByteArray(14, '\0'));
    // The neighbours are untouched.
    QCOMPARE(bytes.mid(24 + 14, 14), kvRecordBytes(busyScene().channels[0].eqBands[1]));
}

void TestSceneImage::badScenes_data()
{
    // Each row gives raw bytes, whether the decoder accepts them, and one attribute id whose value
    // is checked. Only an exact length of 3095 is accepted. A 3095-byte run of 'x' (0x78) is still
    // accepted, and its routing comes back as 0x08.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("id");
    QTest::addColumn<QVariant>("expected");

    // Every patched row starts from the factory bytes, so an unchanged field has its factory
    // value.
    const QByteArray factory = kvRecordBytes(kvFactorySceneImage());
    const auto v = [](auto value) { return QVariant::fromValue(value); };
    // Copies the factory bytes and overwrites one field; the lambda captures factory by reference,
    // so it must not outlive this function.
    const auto with = [&factory](int offset, auto value) {
        QByteArray bytes = factory;
        put(bytes, offset, value);
        return bytes;
    };

    // Not a scene: refused, whatever the content.
    QTest::newRow("empty") << QByteArray() << false << 0 << QVariant();
    // One byte short and one byte long are both refused: the length must be exact.
    QTest::newRow("3094 bytes") << factory.left(3094) << false << 0 << QVariant();
    QTest::newRow("3096 bytes") << factory + '\0' << false << 0 << QVariant();
    // A bare channel record of 515 bytes is refused as a scene, too.
    QTest::newRow("one channel record") << factory.mid(5, 515) << false << 0 << QVariant();
    // 'x' routes inputs that the routing grid does not have: they go.
    QTest::newRow("3095 bytes of text") << QByteArray(3095, 'x') << true << 43 << v(0x08);

    // Foreign magic: the layout is what counts; it loads like the factory scene.
    QTest::newRow("magic UV510") << QByteArray(factory).replace(0, 5, "UV510") << true << int(kBandId1)
                                 << v(band(0, 20.0f, 0.0f, 1.0f));
    // Zero magic still decodes; attribute 43 reads CH1's factory routing of 1.
    QTest::newRow("zero magic") << QByteArray(factory).replace(0, 5, QByteArray(5, '\0')) << true << 43
                                << v(1);

    // Non-finite floats take the factory scene's value; the others are kept
    // in the ranges of their controls.
    QTest::newRow("NaN gain") << with(kCh1 + 3, NaN) << true << int(kGain1) << v(0.0f);
    // Non-finite gain and delay fall back to the factory 0 dB and 0, and the high-pass falls back
    // to its factory 19.6 Hz.
    QTest::newRow("-inf gain") << with(kCh1 + 3, -Inf) << true << int(kGain1) << v(0.0f);
    QTest::newRow("+inf delay") << with(kCh1 + 7, Inf) << true << int(kDelay1) << v(0.0f);
    QTest::newRow("NaN high-pass") << with(kCh1 + 11, NaN) << true << int(kHpf1) << v(slope(19.6f, 3, 0));
    QTest::newRow("+inf high-pass") << with(kCh1 + 11, Inf) << true << int(kHpf1) << v(slope(19.6f, 3, 0));
    QTest::newRow("NaN low-pass") << with(kCh1 + 17, NaN) << true << int(kLpf1) << v(slope(20600.0f, 3, 1));
    // A finite high-pass below range is raised to 19.6 Hz. One above range is lowered to 20600 Hz,
    // and the slope and curve bytes are kept.
    QTest::newRow("high-pass 5 Hz") << with(kCh1 + 11, 5.0f) << true << int(kHpf1) << v(slope(19.6f, 3, 0));
    QTest::newRow("high-pass 25 kHz") << with(kCh1 + 11, 25000.0f) << true << int(kHpf1)
                                      << v(slope(20600.0f, 3, 0));
    QTest::newRow("low-pass 30 kHz") << with(kCh1 + 17, 30000.0f) << true << int(kLpf1)
                                     << v(slope(20600.0f, 3, 1));
    // The low-pass floor is 19.7 Hz, one step above the high-pass's 19.6, so 19.65 is raised to
    // 19.7.
    QTest::newRow("low-pass 19.65 Hz") << with(kCh1 + 17, 19.65f) << true << int(kLpf1)
                                       << v(slope(19.7f, 3, 1));
    QTest::newRow("low-pass 1 kHz kept") << with(kCh1 + 17, 1000.0f) << true << int(kLpf1)
                                         << v(slope(1000.0f, 3, 1));
    QTest::newRow("NaN band frequency") << with(kBand1 + 2, NaN) << true << int(kBandId1)
                                        << v(band(0, 20.0f, 0.0f, 1.0f));
    // A NaN band frequency takes the factory band 1 value of 20 Hz, but a finite 0 is clamped to
    // the 19.7 Hz floor.
    QTest::newRow("band frequency 0") << with(kBand1 + 2, 0.0f) << true << int(kBandId1)
                                      << v(band(0, 19.7f, 0.0f, 1.0f));
    // Bands reach as far as the band editor lets the user set them.
    QTest::newRow("band frequency 21 kHz kept") << with(kBand1 + 2, 21000.0f) << true << int(kBandId1)
                                                << v(band(0, 21000.0f, 0.0f, 1.0f));
    // Band frequencies are capped at 21000 Hz, above the 20600 Hz cap of the crossovers.
    QTest::newRow("band frequency 50 kHz") << with(kBand1 + 2, 50000.0f) << true << int(kBandId1)
                                           << v(band(0, 21000.0f, 0.0f, 1.0f));
    QTest::newRow("NaN band gain") << with(kBand1 + 6, NaN) << true << int(kBandId1)
                                   << v(band(0, 20.0f, 0.0f, 1.0f));
    QTest::newRow("+inf band gain") << with(kBand1 + 6, Inf) << true << int(kBandId1)
                                    << v(band(0, 20.0f, 0.0f, 1.0f));
    QTest::newRow("NaN band Q") << with(kBand1 + 10, NaN) << true << int(kBandId1)
                                << v(band(0, 20.0f, 0.0f, 1.0f));
    // Band Q is clamped to the range 0.4 to 20; 0 and -3 both become 0.4.
    QTest::newRow("band Q 0") << with(kBand1 + 10, 0.0f) << true << int(kBandId1) << v(band(0, 20.0f, 0.0f, 0.4f));
    QTest::newRow("band Q -3") << with(kBand1 + 10, -3.0f) << true << int(kBandId1)
                               << v(band(0, 20.0f, 0.0f, 0.4f));
    QTest::newRow("band Q 25") << with(kBand1 + 10, 25.0f) << true << int(kBandId1)
                               << v(band(0, 20.0f, 0.0f, 20.0f));
    // A NaN dynamic-EQ level becomes 0.
    QTest::newRow("NaN dynamic-EQ level") << with(kDeq1 + 1, NaN) << true << int(kDeqLevel1) << v(0.0f);
    // An unused dynamic-EQ point is all zero and stays so; only non-finite numbers go.
    QTest::newRow("NaN dynamic-EQ point Q") << with(kDeq1 + 5 + 10, NaN) << true << int(kDeqPoint1)
                                            << v(band(0, 0.0f, 0.0f, 0.0f));
    // A finite dynamic-EQ frequency is kept as written, and the other fields of the point stay
    // zero.
    QTest::newRow("dynamic-EQ point 500 Hz") << with(kDeq1 + 5 + 2, 500.0f) << true << int(kDeqPoint1)
                                             << v(band(0, 500.0f, 0.0f, 0.0f));
}

void TestSceneImage::badScenes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QFETCH(int, id);
    QFETCH(QVariant, expected);

    // Rows with accepted false end right after this check; they carry no id to look up.
    const std::optional<SceneImage> image = kvSceneImageFromBytes(bytes);
    QCOMPARE(image.has_value(), accepted);
    if (!accepted)
        return;
    // An accepted scene always yields all 288 values, whatever its content.
    const AttributeValueList values = kvSceneImageValues(*image);
    QCOMPARE(values.size(), 6 * 48);
    const QHash<quint16, QVariant> hash = toHash(values);
    QCOMPARE(hash.size(), 6 * 48);
    // An id the decoder did not produce would come back as an invalid QVariant and fail here
    // through the type check in sameValue.
    COMPARE_VALUE(hash.value(quint16(id)), expected);
    // Nothing non-finite reaches any attribute.
    for (const AttributeValue &v : values) {
        // Collects every float the value carries: a plain float, the three floats of a band, or a
        // slope's frequency.
        QVector<float> floats;
        if (v.value.userType() == QMetaType::Float)
            floats << v.value.toFloat();
        if (v.value.userType() == qMetaTypeId<EQPointValue>()) {
            const EQPointValue p = v.value.value<EQPointValue>();
            floats << float(p.frequency) << float(p.gain) << float(p.q);
        }
        if (v.value.userType() == qMetaTypeId<EQPointValueSlope>())
            floats << float(v.value.value<EQPointValueSlope>().frequency);
        for (float f : floats)
            QVERIFY2(std::isfinite(f), qPrintable(QStringLiteral("id %1: %2").arg(v.id).arg(f)));
    }
}

void TestSceneImage::limitsEveryValueKind_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QByteArray>("limited"); // the same when nothing is out of range

    // Rows already in range give the same bytes in both columns, which means limiting must report
    // no change.
    for (const auto &s : inRangeScenes())
        QTest::addRow("in range: %s", s.first) << s.second << s.second;
    const QByteArray factory = kvRecordBytes(kvFactorySceneImage());
    // Each out-of-range row pairs a field holding its bad value with the same field holding the
    // value limiting should leave.
    for (const OutOfRangeField &f : outOfRangeFields())
        QTest::newRow(f.name) << sceneWith(factory, f.channel, f.offset, f.bad)
                              << sceneWith(factory, f.channel, f.offset, f.kept);
}

void TestSceneImage::limitsEveryValueKind()
{
    QFETCH(QByteArray, scene);
    QFETCH(QByteArray, limited);

    // The image is not const because kvLimitSceneImage changes it in place through the pointer.
    std::optional<SceneImage> image = kvSceneImageFromBytes(scene);
    QVERIFY(image);
    // The return value is true exactly when some byte changed.
    QCOMPARE(kvLimitSceneImage(&*image), limited != scene);
    QCOMPARE(kvRecordBytes(*image), limited);
    // Limited once, nothing is left to limit; and the values are the limited ones.
    QVERIFY(!kvLimitSceneImage(&*image));
    // Values decoded from the unlimited bytes must equal those of the limited image. This shows
    // that value extraction applies the same limits that kvLimitSceneImage writes.
    const AttributeValueList values = kvSceneImageValues(*kvSceneImageFromBytes(scene));
    const AttributeValueList expected = kvSceneImageValues(*image);
    QCOMPARE(values.size(), expected.size());
    for (int i = 0; i < values.size(); ++i) {
        QCOMPARE(values[i].id, expected[i].id);
        COMPARE_VALUE(values[i].value, expected[i].value);
    }
}

void TestSceneImage::decodeLeavesTheCallersBytesAlone()
{
    // Three different kinds of bad value are planted, so clamping, non-finite replacement and the
    // Q floor all run during decoding.
    QByteArray bytes = kvRecordBytes(kvFactorySceneImage());
    put(bytes, kCh1 + 11, 5.0f);       // clamped high-pass
    put(bytes, kCh1 + 17, NaN);        // non-finite low-pass
    put(bytes, kBand1 + 10, 0.0f);     // band Q out of range
    // QByteArray copies share their data implicitly, so the copy is built from constData to give
    // the comparison its own buffer.
    const QByteArray before(bytes.constData(), bytes.size()); // a deep copy

    const std::optional<SceneImage> image = kvSceneImageFromBytes(bytes);
    QVERIFY(image);
    const AttributeValueList first = kvSceneImageValues(*image);
    QCOMPARE(bytes, before);
    // The parsed image still holds the raw bad values; clamping happens only when values are taken
    // out.
    QCOMPARE(kvRecordBytes(*image), before);
    // Decoding the same bytes twice gives the same values.
    const AttributeValueList second = kvSceneImageValues(*kvSceneImageFromBytes(bytes));
    QCOMPARE(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(first[i].id, second[i].id);
        COMPARE_VALUE(first[i].value, second[i].value);
    }

    // The device channel record gets the same check: NaN gain at offset 3 and NaN high-pass at 11
    // must stay in the caller's bytes.
    QByteArray device = kvRecordBytes(DeviceChannelRecord());
    put(device, 3, NaN);
    put(device, 11, NaN);
    const QByteArray deviceBefore(device.constData(), device.size());
    // The result is discarded; the call is made only to confirm that it leaves the bytes
    // untouched.
    kvDeviceChannelRecordValues(*kvDeviceChannelRecordFromBytes(device), 1);
    QCOMPARE(device, deviceBefore);
}

void TestSceneImage::channelOutsideTheRecords()
{
    const SceneImage image = kvFactorySceneImage();
    // Channel numbers are 1-based; 0 and 7 yield no values, not the values of a neighbouring
    // channel.
    QVERIFY(kvChannelRecordValues(image.channels[0], 0).isEmpty());
    QVERIFY(kvChannelRecordValues(image.channels[0], 7).isEmpty());
    QVERIFY(kvDeviceChannelRecordValues(DeviceChannelRecord(), 0).isEmpty());
    QVERIFY(kvDeviceChannelRecordValues(DeviceChannelRecord(), 8).isEmpty());
    const auto anything = [](quint16) { return QVariant(1); };
    // Encoding channel 7 writes a zeroed 515-byte record, even though the lookup answers every id.
    QCOMPARE(kvRecordBytes(kvEncodeChannelRecord(7, anything)), QByteArray(515, '\0'));

    // Channel 6's values land in channel 6's block.
    const AttributeValueList values = kvChannelRecordValues(image.channels[5], 6);
    // Channel 6's 48 ids are 48 * 6 - 5 = 283 up to 330, in order, with no gaps.
    QCOMPARE(values.size(), 48);
    QCOMPARE(int(values.first().id), 283);
    QCOMPARE(int(values.last().id), 330);
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(int(values[i].id), 283 + i);
}

void TestSceneImage::deviceChannelRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QVariant>("expected");

    // Every band of the base record is 1000 Hz with gain code 120 and Q code 10, which decode to 0
    // dB and Q 1. Each row then changes one field.
    DeviceChannelRecord base;
    base.inputRouting = 0x05;
    base.gain = -3.5f;
    base.delay = 1.25f;
    base.highPass = slope(80.0f, 3, 0);
    base.lowPass = slope(8000.0f, 1, 2);
    for (int b = 0; b < 31; ++b)
        base.bands[b] = CompactEQPoint{1000.0f, 120, 10};

    const auto v = [](auto value) { return QVariant::fromValue(value); };
    // Captures base by reference and copies it per row, so the rows do not affect one another.
    const auto row = [&](const char *name, auto change, int offset, const QVariant &expected) {
        DeviceChannelRecord r = base;
        change(r);
        QTest::newRow(name) << kvRecordBytes(r) << offset << expected;
    };
    const auto none = [](DeviceChannelRecord &) {};
    // A device record value's offset is its position in the 39-value list; band 1 is at 8 and band
    // 31 at 8 + 30 = 38.
    const int band1 = 8, band31 = 38;

    row("routing", none, 0, v(5));
    // The routing byte is read as signed, so 0x80 becomes -128 in the attribute.
    row("routing 0x80 reads as a signed byte", [](DeviceChannelRecord &r) { r.inputRouting = 0x80; }, 0, v(-128));
    // Any non-zero mute byte reads as on.
    row("mute 2 is on", [](DeviceChannelRecord &r) { r.mute = 2; }, 1, v(true));
    row("phase", [](DeviceChannelRecord &r) { r.phase = 1; }, 2, v(true));
    row("gain", none, 3, v(-3.5f));
    row("NaN gain", [](DeviceChannelRecord &r) { r.gain = NaN; }, 3, v(0.0f));
    row("NaN delay", [](DeviceChannelRecord &r) { r.delay = NaN; }, 4, v(0.0f));
    row("-inf delay", [](DeviceChannelRecord &r) { r.delay = -Inf; }, 4, v(0.0f));
    row("NaN high-pass is off", [](DeviceChannelRecord &r) { r.highPass.frequency = NaN; }, 5,
        v(slope(19.6f, 3, 0)));
    // In the device record, a NaN low-pass becomes 19.7 Hz and keeps its slope 1 and curve 2. A
    // NaN high-pass becomes 19.6 Hz and keeps slope 3.
    row("NaN low-pass", [](DeviceChannelRecord &r) { r.lowPass.frequency = NaN; }, 6, v(slope(19.7f, 1, 2)));
    row("low-pass 30 kHz", [](DeviceChannelRecord &r) { r.lowPass.frequency = 30000.0f; }, 6,
        v(slope(20600.0f, 1, 2)));
    row("EQ pass", [](DeviceChannelRecord &r) { r.eqPass = 1; }, 7, v(true));
    // Gain is (code - 120) * 0.1 dB: code 0 gives -12, 125 gives +0.5, 255 gives +13.5.
    row("gain code 120, Q code 10", none, band1, v(band(0, 1000.0f, 0.0f, 1.0f)));
    row("gain code 0 is -12 dB", [](DeviceChannelRecord &r) { r.bands[0].gainCode = 0; }, band1,
        v(band(0, 1000.0f, -12.0f, 1.0f)));
    row("gain code 255 is +13.5 dB", [](DeviceChannelRecord &r) { r.bands[0].gainCode = 255; }, band1,
        v(band(0, 1000.0f, 13.5f, 1.0f)));
    row("gain code 125 is +0.5 dB", [](DeviceChannelRecord &r) { r.bands[30].gainCode = 125; }, band31,
        v(band(0, 1000.0f, 0.5f, 1.0f)));
    // Q is code / 10 clamped to 0.4 to 20: 45 gives 4.5, 4 and 0 give 0.4, and 255 (25.5) gives
    // 20.
    row("Q code 45 is 4.5", [](DeviceChannelRecord &r) { r.bands[0].qCode = 45; }, band1,
        v(band(0, 1000.0f, 0.0f, 4.5f)));
    row("Q code 4 is the least Q", [](DeviceChannelRecord &r) { r.bands[0].qCode = 4; }, band1,
        v(band(0, 1000.0f, 0.0f, 0.4f)));
    row("Q code 0", [](DeviceChannelRecord &r) { r.bands[0].qCode = 0; }, band1, v(band(0, 1000.0f, 0.0f, 0.4f)));
    row("Q code 255", [](DeviceChannelRecord &r) { r.bands[0].qCode = 255; }, band1,
        v(band(0, 1000.0f, 0.0f, 20.0f)));
    // With no factory value to fall back on, a non-finite band frequency becomes the 19.7 Hz
    // floor.
    row("NaN band frequency", [](DeviceChannelRecord &r) { r.bands[0].frequency = NaN; }, band1,
        v(band(0, 19.7f, 0.0f, 1.0f)));
    row("+inf band frequency", [](DeviceChannelRecord &r) { r.bands[30].frequency = Inf; }, band31,
        v(band(0, 19.7f, 0.0f, 1.0f)));
    row("band frequency 21 kHz kept", [](DeviceChannelRecord &r) { r.bands[30].frequency = 21000.0f; }, band31,
        v(band(0, 21000.0f, 0.0f, 1.0f)));
    row("band frequency 22 kHz", [](DeviceChannelRecord &r) { r.bands[30].frequency = 22000.0f; }, band31,
        v(band(0, 21000.0f, 0.0f, 1.0f)));
}

void TestSceneImage::deviceChannelRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(int, offset);
    QFETCH(QVariant, expected);

    const std::optional<DeviceChannelRecord> r = kvDeviceChannelRecordFromBytes(record);
    QVERIFY(r);
    // Checks channels 1 and 6 only, so both the first and the last id block are covered.
    for (int channel = 1; channel <= 6; channel += 5) {
        const QHash<quint16, QVariant> values = toHash(kvDeviceChannelRecordValues(*r, channel));
        // Id 48 * channel - 5 + offset: for channel 1 that is 43 + offset, and for band 31 on
        // channel 6 it is 283 + 38 = 321.
        const QVariant actual = values.value(quint16(48 * channel - 5 + offset));
        COMPARE_VALUE(actual, expected);
        // Bands always come back as peaks with a zero reserved byte.
        if (actual.userType() == qMetaTypeId<EQPointValue>()) {
            QCOMPARE(int(actual.value<EQPointValue>().type), 0);
            QCOMPARE(int(actual.value<EQPointValue>().reserved), 0);
        }
    }
}

void TestSceneImage::deviceChannelRecordLeavesDynamicEQAlone()
{
    // Channel 2 starts at id 48 * 2 - 5 = 91.
    const AttributeValueList values = kvDeviceChannelRecordValues(DeviceChannelRecord(), 2);
    // Only 39 values, the last being band 31, so the dynamic-EQ attributes of the channel are
    // never written from a device record.
    QCOMPARE(values.size(), 39);
    QCOMPARE(int(values.first().id), 91);
    QCOMPARE(int(values.last().id), 91 + 38);
}

void TestSceneImage::recordLengths_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");

    // Adds one row per length, named after the record and the length.
    const auto rows = [](const char *record, std::initializer_list<std::pair<int, bool>> cases) {
        for (const auto &c : cases)
            QTest::addRow("%s %d", record, c.first) << QString::fromLatin1(record) << c.first << c.second;
    };
    // Channel records must be exactly 210 bytes. System records take 83 or more, status exactly 7,
    // volume 4 or more, noise gate exactly 4, and names 120 or more.
    rows("channel", {{0, false}, {1, false}, {209, false}, {210, true}, {211, false}});
    rows("system", {{0, false}, {6, false}, {82, false}, {83, true}, {160, true}});
    rows("status", {{0, false}, {6, false}, {7, true}, {8, false}});
    rows("volume", {{0, false}, {3, false}, {4, true}, {8, true}});
    rows("noise gate", {{0, false}, {3, false}, {4, true}, {5, false}});
    rows("names", {{0, false}, {119, false}, {120, true}, {121, true}});
}

void TestSceneImage::recordLengths()
{
    QFETCH(QString, record);
    QFETCH(int, length);
    QFETCH(bool, accepted);

    // A payload of the right length but all 0xFF is still a clear outcome.
    const QByteArray payload(length, '\xFF');
    // Every payload is filled with 0xFF; the branch for the record decodes it and, when accepted,
    // checks one result that 0xFF must give.
    bool decoded = false;
    if (record == QLatin1String("channel")) {
        const auto r = kvDeviceChannelRecordFromBytes(payload);
        decoded = r.has_value();
        if (r)
            QCOMPARE(kvDeviceChannelRecordValues(*r, 1).size(), 39);
    } else if (record == QLatin1String("system")) {
        const auto r = kvSystemRecordFromBytes(payload);
        decoded = r.has_value();
        if (r)
            QCOMPARE(kvSystemRecordValues(*r).currentMode, -1);
    } else if (record == QLatin1String("status")) {
        decoded = kvStatusRecordFromBytes(payload).has_value();
    } else if (record == QLatin1String("volume")) {
        const auto v = kvMainVolumeFromReply(payload);
        decoded = v.has_value();
        if (v)
            QCOMPARE(*v, 0.0f); // FF FF FF FF is a NaN
    } else if (record == QLatin1String("noise gate")) {
        const auto v = kvNoiseGateFromReply(payload);
        decoded = v.has_value();
        if (v)
            QVERIFY(std::isnan(*v)); // no level: the dispatcher leaves it unknown
    } else if (record == QLatin1String("names")) {
        const auto v = kvModeNamesFromReply(payload);
        decoded = v.has_value();
        if (v)
            QCOMPARE(v->nameBytes(5), QByteArray(20, '\xFF'));
    }
    QCOMPARE(decoded, accepted);
}

void TestSceneImage::systemRecord()
{
    // 90 bytes, longer than the 83-byte minimum, with offsets taken from the comments on each put.
    QByteArray bytes(90, '\0');
    put(bytes, 6, qint8(3));        // current mode
    put(bytes, 39, qint8(1));       // delay unit cm
    put(bytes, 40, -20.5f);         // main volume
    put(bytes, 44, quint8(5));      // muted
    put(bytes, 45, qint8(2));       // source input
    put(bytes, 67, qint8(-1));      // level select
    // Eight link masks at offsets 68 to 75; only the first pairs two channels, so the record is
    // not left-right linked.
    bytes.replace(68, 8, QByteArray::fromHex("0302040810204080"));
    put(bytes, 76, quint8(1));      // bridged
    put(bytes, 78, qint8(4));       // release time index
    // 16-bit values in tenths: 35 reads as 3.5, and -125 as -12.5 dB at offset 81.
    put(bytes, 79, qint16(35));     // response time 3.5
    put(bytes, 81, qint16(-125));   // limiting level -12.5 dB
    // Bytes the decoder does not read are filled with 0x7F to show that they do not leak into any
    // value.
    bytes[0] = bytes[38] = bytes[50] = bytes[77] = bytes[85] = '\x7F'; // bytes nobody reads

    const std::optional<SystemRecord> record = kvSystemRecordFromBytes(bytes);
    QVERIFY(record);
    const SystemRecordValues out = kvSystemRecordValues(*record);
    QCOMPARE(out.currentMode, 3);
    FreeLinkBit8Channel link;
    link.relations[0] = 0x03;
    // The expected link sets only relations[0]; its other masks are whatever a default-constructed
    // FreeLinkBit8Channel holds.
    const AttributeValueList values{{11, 1}, {12, -20.5f}, {13, true}, {14, 2}, {34, QVariant::fromValue(link)},
                                    {42, true}};
    // The second list comes in its own order, 35, 36, 37 and then 28, and the loop below compares
    // positions, so this order is checked as well.
    const AttributeValueList more{{35, -12.5f}, {36, 3.5f}, {37, 4}, {28, -1}};
    QCOMPARE(out.values.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        QCOMPARE(out.values[i].id, values[i].id);
        COMPARE_VALUE(out.values[i].value, values[i].value);
    }
    QCOMPARE(out.leftRightLinked, false);
    QCOMPARE(out.moreValues.size(), more.size());
    for (int i = 0; i < more.size(); ++i) {
        QCOMPARE(out.moreValues[i].id, more[i].id);
        COMPARE_VALUE(out.moreValues[i].value, more[i].value);
    }

    // A broken main volume reads as 0 dB.
    put(bytes, 40, NaN);
    // Main volume is the second entry in values, id 12.
    COMPARE_VALUE(kvSystemRecordValues(*kvSystemRecordFromBytes(bytes)).values[1].value, QVariant(0.0f));
}

void TestSceneImage::leftRightLink_data()
{
    QTest::addColumn<QByteArray>("masks");
    QTest::addColumn<bool>("linked");

    // Linked only when CH1+CH2, CH3+CH4, CH5+CH6 and CH7+CH8 each share one mask; the shared mask
    // may sit on either channel of the pair.
    QTest::newRow("all pairs, leaders first") << QByteArray::fromHex("03020c083020c080") << true;
    QTest::newRow("all pairs, leaders second") << QByteArray::fromHex("0203080c203080c0") << true;
    QTest::newRow("unlinked") << QByteArray::fromHex("0102040810204080") << false;
    QTest::newRow("CH7+CH8 missing") << QByteArray::fromHex("03020c0830204080") << false;
    QTest::newRow("CH1+CH2 missing") << QByteArray::fromHex("01020c083020c080") << false;
    // A single mask holding all eight channels is not a left-right link.
    QTest::newRow("one group of all") << QByteArray::fromHex("ff02040810204080") << false;
}

void TestSceneImage::leftRightLink()
{
    QFETCH(QByteArray, masks);
    QFETCH(bool, linked);

    FreeLinkBit8Channel link;
    // The eight mask bytes are read straight into a FreeLinkBit8Channel, then checked on their
    // own.
    QVERIFY(kvRecordFromBytes(masks, &link));
    QCOMPARE(kvIsLeftRightLinked(link), linked);

    // The same masks inside a minimal 83-byte system record must give the same result and the same
    // link value at index 4.
    QByteArray system(83, '\0');
    system.replace(68, 8, masks);
    const SystemRecordValues out = kvSystemRecordValues(*kvSystemRecordFromBytes(system));
    QCOMPARE(out.leftRightLinked, linked);
    COMPARE_VALUE(out.values[4].value, QVariant::fromValue(link));
}

void TestSceneImage::statusRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("playSource");
    QTest::addColumn<bool>("dspOn");
    QTest::addColumn<int>("sourceId");
    QTest::addColumn<int>("sourceIndex");
    QTest::addColumn<float>("volume");

    // Three head bytes (bypass, play source, source index) followed by the volume in host byte
    // order make the 7-byte record.
    const auto bytes = [](const char *head, float volume) {
        QByteArray b = QByteArray::fromHex(head);
        b.append(reinterpret_cast<const char *>(&volume), 4);
        return b;
    };
    // A bypass byte of 1 means the DSP is off. With play source 0 the index goes to attribute 14;
    // the rows with sources 1 and -1 put it in 28.
    QTest::newRow("bypassed, high-priority source") << bytes("010002", 3.0f) << 0 << false << 14 << 2 << 3.0f;
    QTest::newRow("on, low-priority source") << bytes("000103", -10.5f) << 1 << true << 28 << 3 << -10.5f;
    // The play source and index bytes are signed: 0xFF is -1 and 0x80 is -128.
    QTest::newRow("signed bytes") << bytes("00ff80", 0.0f) << -1 << true << 28 << -128 << 0.0f;
    // A non-finite volume becomes 0 for attribute 12.
    QTest::newRow("NaN volume") << bytes("000000", NaN) << 0 << true << 14 << 0 << 0.0f;
    QTest::newRow("-inf volume") << bytes("000000", -Inf) << 0 << true << 14 << 0 << 0.0f;
}

void TestSceneImage::statusRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, playSource);
    QFETCH(bool, dspOn);
    QFETCH(int, sourceId);
    QFETCH(int, sourceIndex);
    QFETCH(float, volume);

    const std::optional<StatusRecord> record = kvStatusRecordFromBytes(bytes);
    QVERIFY(record);
    const StatusRecordValues out = kvStatusRecordValues(*record);
    QCOMPARE(out.playSource, playSource);
    QCOMPARE(out.values.size(), 3);
    // Values always come in the order DSP state (21), source, volume (12).
    QCOMPARE(int(out.values[0].id), 21);
    COMPARE_VALUE(out.values[0].value, QVariant(dspOn));
    QCOMPARE(int(out.values[1].id), sourceId);
    COMPARE_VALUE(out.values[1].value, QVariant(sourceIndex));
    QCOMPARE(int(out.values[2].id), 12);
    COMPARE_VALUE(out.values[2].value, QVariant(volume));
}

void TestSceneImage::replyFloats_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<float>("volume");
    QTest::addColumn<float>("noiseGate");

    // Raw float bytes in host byte order; the three rows give a finite value, NaN and +inf.
    const auto f = [](float value) { return QByteArray(reinterpret_cast<const char *>(&value), 4); };
    // The volume must be a number; a measured level that is none is handed on
    // as such, for the dispatcher to leave the level unknown.
    QTest::newRow("-6 dB") << f(-6.0f) << -6.0f << -6.0f;
    QTest::newRow("NaN") << f(NaN) << 0.0f << NaN;
    QTest::newRow("+inf") << f(Inf) << 0.0f << Inf;
}

void TestSceneImage::replyFloats()
{
    QFETCH(QByteArray, payload);
    QFETCH(float, volume);
    QFETCH(float, noiseGate);

    // A non-finite main volume becomes 0, while the noise-gate level keeps NaN or inf as it was
    // read.
    QCOMPARE(kvMainVolumeFromReply(payload), std::optional<float>(volume));
    const std::optional<float> level = kvNoiseGateFromReply(payload);
    QVERIFY(level);
    // kvSameFloat is used for the comparison so that NaN can be matched against NaN.
    QVERIFY2(kvSameFloat(*level, noiseGate), qPrintable(QString::number(double(*level))));
    // The volume reply reads only its first four bytes.
    QCOMPARE(kvMainVolumeFromReply(payload + QByteArray(3, '\x11')), std::optional<float>(volume));
}

// Runs without a GUI application, since only the codec and attribute objects are exercised.
QTEST_GUILESS_MAIN(TestSceneImage)
#include "tst_sceneimage.moc"
