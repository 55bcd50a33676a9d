/*
 * Checks the attribute catalogue against expectations written out here, independent of its tables.
 * Every id from 0 to 426 has exactly one entry. The 43 system ids (0 to 42) and the channel ids,
 * built as 48 × channel − 5 + offset, carry the right names, value types, kinds and flags. Each id
 * up to 330 maps to the command that expectedCommand derives, and kvCreateAttribute builds an
 * object of the matching class for every id. Data-driven slots pair a _data table with a checking
 * slot, the others loop over all ids, and no slot shares state with another.
 */
#include "attributecatalogue.h"
#include "mzdeviceattribute.h"

#include <QSet>
#include <QtTest>

#include <memory>

// These enum types are declared as metatypes so the _data tables can hold them in columns and
// QFETCH can read them back.
Q_DECLARE_METATYPE(AttributeValueType)
Q_DECLARE_METATYPE(AttributeKind)

namespace {

using T = AttributeValueType;
using K = AttributeKind;

// The command of an id as the amplifier defines it, written out independently
// of the table: system commands mostly by id, channel commands by (channel,
// offset in the block).
std::optional<AttributeCommand> expectedCommand(int id)
{
    // Ids above 330 have no command: CH7 (331 to 378), CH8 (379 to 426) and anything past the
    // catalogue.
    if (id > 330)
        return std::nullopt;
    // System ids 0 to 27 use their own number as code, so 21 gives {0, 21}.
    if (id <= 27)
        return AttributeCommand{0, quint8(id)};
    // These ids break the pattern: 28 reuses 25's code, and 40 and 41 jump to 94 and 95.
    switch (id) {
    case 28: return AttributeCommand{0, 25};
    case 29: return AttributeCommand{0, 28};
    case 39: return AttributeCommand{0, 39};
    case 40: return AttributeCommand{0, 94};
    case 41: return AttributeCommand{0, 95};
    case 42: return AttributeCommand{0, 40};
    default: break;
    }
    // The remaining system ids 30 to 38 are shifted down by one, so 30 gives 29 and 38 gives 37,
    // and no system id ends up with code 38.
    if (id <= 38)
        return AttributeCommand{0, quint8(id - 1)};
    // Channel ids start at 43 = 48 × 1 − 5, so adding 5 and dividing by the 48-wide block gives
    // the channel, and the remainder gives the offset. For example, 94 → 99 → {2, 3} and 330 → 335
    // → {6, 47}.
    return AttributeCommand{quint8((id + 5) / 48), quint8((id + 5) % 48)};
}

} // namespace

class TestAttributeCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void everyIdExistsOnce();
    void systemIds_data();
    void systemIds();
    void channelIds_data();
    void channelIds();
    void flagsAndKindsStandOnlyWhereExpected();
    void commands_data();
    void commands();
    void commandTableCoversIdsUpTo330();
    void createdAttributes_data();
    void createdAttributes();
    void createsAllAttributesInOneLoop();
};

// Walks every id and checks that the lookup returns its own id, that system ids report channel 0,
// and that channel ids round-trip through kvChannelAttributeId. The set must then hold 427 ids, so
// no id in the range lacks an entry.
void TestAttributeCatalogue::everyIdExistsOnce()
{
    QSet<quint16> seen;
    for (int id = 0; id < kKV260AttributeCount; ++id) {
        const AttributeInfo *info = kvAttributeInfo(quint16(id));
        QVERIFY2(info, qPrintable(QString::number(id)));
        QCOMPARE(int(info->id), id);
        seen.insert(info->id);
        // 43 is the first channel id, CH1 offset 0.
        if (id < 43) {
            QCOMPARE(info->channel, 0);
            QCOMPARE(kvAttributeChannel(quint16(id)), 0);
        } else {
            // Channel and offset lead back to the same id.
            QCOMPARE(int(kvChannelAttributeId(info->channel, info->offset)), id);
            QCOMPARE(kvAttributeChannel(quint16(id)), info->channel);
        }
    }
    // 427 ids are 43 system ids plus 8 channels of 48.
    QCOMPARE(seen.size(), 427);
    // One past the last id and the largest quint16 both have no entry, and kvAttributeChannel
    // answers 0 for an unknown id just as for a system id.
    QCOMPARE(kvAttributeInfo(427), nullptr);
    QCOMPARE(kvAttributeInfo(0xFFFF), nullptr);
    QCOMPARE(kvAttributeChannel(427), 0);

    // The channel formula at its ends: CH1 offset 0 is 43, and CH8 offset 47 is 48 × 8 − 5 + 47 =
    // 426.
    QCOMPARE(kvChannelAttributeId(1, 0), quint16(43));
    QCOMPARE(kvChannelAttributeId(6, 47), quint16(330));
    QCOMPARE(kvChannelAttributeId(8, 47), quint16(426));
    // Channels outside 1 to 8 and offsets outside 0 to 47 give kNoAttribute instead of an id in a
    // neighbouring block.
    QCOMPARE(kvChannelAttributeId(0, 0), kNoAttribute);
    QCOMPARE(kvChannelAttributeId(9, 0), kNoAttribute);
    QCOMPARE(kvChannelAttributeId(1, 48), kNoAttribute);
    QCOMPARE(kvChannelAttributeId(1, -1), kNoAttribute);
}

// One row per system id. Ids 0, 4, 8 and 29 carry an empty name and value type None.
void TestAttributeCatalogue::systemIds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AttributeValueType>("type");
    QTest::addColumn<AttributeKind>("kind");
    QTest::addColumn<bool>("alwaysNotify");

    // addRow builds each row's name from the id and name, for example "12
    // AttributeID_KV260_MainVolume", so a failing row names its id.
    const auto row = [](int id, const char *name, T type, K kind, bool always) {
        QTest::addRow("%d %s", id, name) << id << QString::fromLatin1(name) << type << kind << always;
    };
    row(0, "", T::None, K::Plain, false);
    row(1, "AttributeID_KV260_FactoryReset", T::Int, K::Plain, true);
    row(2, "AttributeID_KV260_ResetOutput", T::Int, K::Plain, true);
    row(3, "AttributeID_KV260_Connection", T::Int, K::Plain, true);
    row(4, "", T::None, K::Plain, false);
    row(5, "AttributeID_KV260_SceneData", T::ByteArray, K::Plain, true);
    row(6, "AttributeID_KV260_Mode", T::Int, K::Mode, true);
    row(7, "AttributeID_KV260_EQReset", T::Int, K::Plain, true);
    row(8, "", T::None, K::Plain, false);
    row(9, "AttributeID_KV260_FirmwareVersion", T::String, K::Plain, false);
    row(10, "AttributeID_KV260_TransferProgress", T::None, K::Plain, true);
    row(11, "AttributeID_KV260_DelayUnit", T::Int, K::Plain, false);
    row(12, "AttributeID_KV260_MainVolume", T::Float, K::Plain, false);
    row(13, "AttributeID_KV260_MainMute", T::Bool, K::Plain, false);
    row(14, "AttributeID_KV260_SoundSourceInput", T::Int, K::Plain, false);
    row(15, "AttributeID_KV260_HighLevelGain", T::Float, K::Plain, false);
    row(16, "AttributeID_KV260_BluetoothGain", T::Float, K::Plain, false);
    row(17, "AttributeID_KV260_USBAudioGain", T::Float, K::Plain, false);
    row(18, "AttributeID_KV260_NoiseGateThreshold", T::Float, K::Plain, true);
    row(19, "AttributeID_KV260_SourcePreference", T::Int, K::Plain, false);
    row(20, "AttributeID_KV260_HighPriorityAction", T::Float, K::Plain, false);
    row(21, "AttributeID_KV260_SystemEQPass", T::Bool, K::Plain, false);
    row(22, "AttributeID_KV260_ActivationDEQ", T::Bool, K::Plain, false);
    row(23, "AttributeID_KV260_EQResetM1", T::Int, K::Plain, true);
    row(24, "AttributeID_KV260_NoiseGateMeasure", T::Bool, K::Plain, true);
    row(25, "AttributeID_KV260_SourceHighLevel", T::Bool, K::Plain, false);
    row(26, "AttributeID_KV260_SourceUSB", T::Bool, K::Plain, false);
    row(27, "AttributeID_KV260_SourceBluetooth", T::Bool, K::Plain, false);
    row(28, "AttributeID_KV260_LevelSelect", T::Int, K::Plain, false);
    row(29, "", T::None, K::Plain, false);
    row(30, "AttributeID_KV260_JointAdjustFront", T::Int, K::Link, false);
    row(31, "AttributeID_KV260_JointAdjustRear", T::Int, K::Link, false);
    row(32, "AttributeID_KV260_JointAdjustCenterSub", T::Int, K::Link, false);
    row(33, "AttributeID_KV260_JointAdjustAll", T::Int, K::Link, false);
    row(34, "AttributeID_KV260_FreeLink", T::FreeLink, K::FreeLink, false);
    row(35, "AttributeID_KV260_LimitingLevel", T::Float, K::Plain, false);
    row(36, "AttributeID_KV260_ResponseTime", T::Float, K::Plain, false);
    row(37, "AttributeID_KV260_ReleaseTime", T::Int, K::Plain, false);
    row(38, "AttributeID_KV260_SoundMode", T::Bool, K::Plain, false);
    row(39, "AttributeID_KV260_MixingSource", T::Int, K::Plain, false);
    row(40, "AttributeID_KV260_LoadModeName", T::AllModeNames, K::GetModeName, false);
    row(41, "AttributeID_KV260_SaveModeName", T::ModeName, K::ModeName, false);
    row(42, "AttributeID_KV260_Bridge", T::Bool, K::Plain, false);
}

// Besides the table's columns, every system id must sit on channel 0, never mark a scene modified,
// and never be sendable as a follower.
void TestAttributeCatalogue::systemIds()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(AttributeValueType, type);
    QFETCH(AttributeKind, kind);
    QFETCH(bool, alwaysNotify);

    const AttributeInfo *info = kvAttributeInfo(quint16(id));
    QVERIFY(info);
    QCOMPARE(QString::fromLatin1(info->name), name);
    QCOMPARE(info->type, type);
    QCOMPARE(info->kind, kind);
    QCOMPARE(info->alwaysNotify, alwaysNotify);
    QCOMPARE(info->channel, 0);
    QCOMPARE(info->marksSceneModified, false);
    QCOMPARE(info->sendableWhenFollower, false);
    // The preset names are read only, the name to save write only.
    QCOMPARE(info->readable, id != 41);
    QCOMPARE(info->writable, id != 40);
}

// Samples five of the eight channels at offsets where the field kind changes: the routing, mute,
// phase, gain and delay fields, both filters, the first and last EQ band (offsets 8 and 38, bands
// 1 and 31), and the dynamic-EQ groups of mode, level and point at 39 to 47.
void TestAttributeCatalogue::channelIds_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AttributeValueType>("type");
    QTest::addColumn<AttributeKind>("kind");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("sendableWhenFollower");

    const auto row = [](int channel, int offset, const char *name, T type, K kind, int band, bool follower) {
        QTest::addRow("CH%d +%d %s", channel, offset, name)
            << channel << offset << QString::fromLatin1(name) << type << kind << band << follower;
    };
    // Of the sampled offsets, only routing, mute, phase and delay are sendable as a follower.
    for (int ch : {1, 2, 6, 7, 8}) {
        row(ch, 0, "AttributeID_KV260_InputRouting", T::Int, K::Plain, 0, true);
        row(ch, 1, "AttributeID_KV260_ChannelMute", T::Bool, K::Plain, 0, true);
        row(ch, 2, "AttributeID_KV260_ChannelPhase", T::Bool, K::Plain, 0, true);
        row(ch, 3, "AttributeID_KV260_ChannelGain", T::Float, K::Plain, 0, false);
        row(ch, 4, "AttributeID_KV260_ChannelDelay", T::Float, K::Plain, 0, true);
        row(ch, 5, "AttributeID_KV260_ChannelHPF", T::EQPointSlope, K::Plain, 0, false);
        row(ch, 6, "AttributeID_KV260_ChannelLPF", T::EQPointSlope, K::Plain, 0, false);
        // CH7 and CH8 have no EQ-pass kind of their own.
        row(ch, 7, "AttributeID_KV260_ChannelEQPass", T::Bool, ch <= 6 ? K::EQPass : K::Plain, 0, false);
        row(ch, 8, "AttributeID_KV260_ChannelEQBand", T::EQPoint, K::Plain, 1, false);
        row(ch, 38, "AttributeID_KV260_ChannelEQBand", T::EQPoint, K::Plain, 31, false);
        row(ch, 39, "AttributeID_KV260_ChannelDEQMode", T::Int, K::Plain, 1, false);
        row(ch, 40, "AttributeID_KV260_ChannelDEQLevel", T::Float, K::Plain, 1, false);
        row(ch, 41, "AttributeID_KV260_ChannelDEQPoint", T::EQPoint, K::Plain, 1, false);
        row(ch, 43, "AttributeID_KV260_ChannelDEQLevel", T::Float, K::Plain, 2, false);
        row(ch, 44, "AttributeID_KV260_ChannelDEQPoint", T::EQPoint, K::Plain, 2, false);
        row(ch, 45, "AttributeID_KV260_ChannelDEQMode", T::Int, K::Plain, 3, false);
        row(ch, 47, "AttributeID_KV260_ChannelDEQPoint", T::EQPoint, K::Plain, 3, false);
    }
}

// The id is rebuilt from channel and offset, e.g. CH2 offset 3 is 96 − 5 + 3 = 94, so a catalogue
// entry filed under the wrong id shows up as a channel or offset mismatch.
void TestAttributeCatalogue::channelIds()
{
    QFETCH(int, channel);
    QFETCH(int, offset);
    QFETCH(QString, name);
    QFETCH(AttributeValueType, type);
    QFETCH(AttributeKind, kind);
    QFETCH(int, band);
    QFETCH(bool, sendableWhenFollower);

    const int id = 48 * channel - 5 + offset;
    const AttributeInfo *info = kvAttributeInfo(quint16(id));
    QVERIFY(info);
    QCOMPARE(info->channel, channel);
    QCOMPARE(info->offset, offset);
    QCOMPARE(QString::fromLatin1(info->name), name);
    QCOMPARE(info->type, type);
    QCOMPARE(info->kind, kind);
    QCOMPARE(info->band, band);
    QCOMPARE(info->sendableWhenFollower, sendableWhenFollower);
    QCOMPARE(info->alwaysNotify, false);
    QVERIFY(info->readable && info->writable);
}

// Checks every id, not only sampled ones, against the complete lists below, so a flag or kind set
// on a stray id fails with that id as the message.
void TestAttributeCatalogue::flagsAndKindsStandOnlyWhereExpected()
{
    const QSet<int> alwaysNotify{1, 2, 3, 5, 6, 7, 10, 18, 23, 24};
    // Ids not listed must be Plain. The EQ-pass ids 50, 98, 146, 194, 242 and 290 are offset 7 of
    // CH1 to CH6, that is 48 × channel − 5 + 7.
    const QHash<int, AttributeKind> kinds{
        {6, K::Mode},      {30, K::Link},        {31, K::Link},     {32, K::Link},   {33, K::Link},
        {34, K::FreeLink}, {40, K::GetModeName}, {41, K::ModeName}, {50, K::EQPass}, {98, K::EQPass},
        {146, K::EQPass},  {194, K::EQPass},     {242, K::EQPass},  {290, K::EQPass},
    };
    for (int id = 0; id < kKV260AttributeCount; ++id) {
        const AttributeInfo *info = kvAttributeInfo(quint16(id));
        const QByteArray what = QByteArray::number(id);
        QVERIFY2(info->alwaysNotify == alwaysNotify.contains(id), what.constData());
        QVERIFY2(info->kind == kinds.value(id, K::Plain), what.constData());
        // CH1 to CH6 up to CH6's last band mark a scene modified; CH6's
        // dynamic EQ, CH7, CH8 and the system ids do not.
        QVERIFY2(info->marksSceneModified == (id >= 43 && id <= 321), what.constData());
    }
}

// Rows sit at each break in expectedCommand's pattern and on both sides of the 330/331 border
// where commands stop.
void TestAttributeCatalogue::commands_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("hasCommand");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("code");

    QTest::newRow("0 re-read") << 0 << true << 0 << 0;
    QTest::newRow("3 connection") << 3 << true << 0 << 3;
    QTest::newRow("21 poll status") << 21 << true << 0 << 21;
    QTest::newRow("25 source high level") << 25 << true << 0 << 25;
    QTest::newRow("28 level select shares 25's") << 28 << true << 0 << 25;
    QTest::newRow("29") << 29 << true << 0 << 28;
    QTest::newRow("30 joint front") << 30 << true << 0 << 29;
    QTest::newRow("34 free link") << 34 << true << 0 << 33;
    QTest::newRow("38 sound mode") << 38 << true << 0 << 37;
    QTest::newRow("39 mixing source") << 39 << true << 0 << 39;
    QTest::newRow("40 call mode names") << 40 << true << 0 << 94;
    QTest::newRow("41 save mode name") << 41 << true << 0 << 95;
    QTest::newRow("42 bridge") << 42 << true << 0 << 40;
    QTest::newRow("43 CH1 routing") << 43 << true << 1 << 0;
    QTest::newRow("46 CH1 gain") << 46 << true << 1 << 3;
    QTest::newRow("94 CH2 gain") << 94 << true << 2 << 3;
    QTest::newRow("286 CH6 gain") << 286 << true << 6 << 3;
    QTest::newRow("290 CH6 EQ pass") << 290 << true << 6 << 7;
    QTest::newRow("330 last with a command") << 330 << true << 6 << 47;
    QTest::newRow("331 CH7 routing") << 331 << false << 0 << 0;
    QTest::newRow("334 CH7 gain") << 334 << false << 0 << 0;
    QTest::newRow("426 last id") << 426 << false << 0 << 0;
    QTest::newRow("427 no attribute") << 427 << false << 0 << 0;
    QTest::newRow("65535") << 65535 << false << 0 << 0;
}

// Group and code are compared only when a command exists, since the columns hold zeros otherwise.
void TestAttributeCatalogue::commands()
{
    QFETCH(int, id);
    QFETCH(bool, hasCommand);
    QFETCH(int, group);
    QFETCH(int, code);

    const std::optional<AttributeCommand> command = kvAttributeCommand(quint16(id));
    QCOMPARE(command.has_value(), hasCommand);
    if (hasCommand) {
        QCOMPARE(int(command->group), group);
        QCOMPARE(int(command->code), code);
    }
}

// The table's size is pinned at 331 × 2 = 662 bytes, tying it to ids 0 to 330.
void TestAttributeCatalogue::commandTableCoversIdsUpTo330()
{
    QCOMPARE(int(sizeof AttributeCMDTable_KV260), 331 * 2);
    QSet<int> systemCodes;
    // Every id is compared with expectedCommand, including ids past 330, where both sides must be
    // empty. Group-0 codes are collected so the distinct system codes can be counted.
    for (int id = 0; id < kKV260AttributeCount; ++id) {
        const std::optional<AttributeCommand> command = kvAttributeCommand(quint16(id));
        QCOMPARE(command, expectedCommand(id));
        if (command && command->group == 0)
            systemCodes.insert(command->code);
    }
    // The 43 system ids give 42 codes: 0 to 37 plus 39, 40, 94 and 95, with 25 counted once. Code
    // 38 is left out by the shift at ids 30 to 38.
    QVERIFY(!systemCodes.contains(38));
    // Only ids 25 and 28 share a command.
    QCOMPARE(systemCodes.size(), 42);
}

// One row per class the kinds create, plus ordinary ids. The initial value is empty except for id
// 21, which starts true.
void TestAttributeCatalogue::createdAttributes_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("alwaysNotify");
    QTest::addColumn<QVariant>("initial");

    QTest::newRow("1 factory reset") << 1 << QByteArray("MZDeviceAttribute") << true << QVariant();
    QTest::newRow("3 connection") << 3 << QByteArray("MZDeviceAttribute") << true << QVariant();
    QTest::newRow("6 mode") << 6 << QByteArray("MZDeviceAttributeMode") << true << QVariant();
    QTest::newRow("12 main volume") << 12 << QByteArray("MZDeviceAttribute") << false << QVariant();
    QTest::newRow("21 DSP on at start") << 21 << QByteArray("MZDeviceAttribute") << false << QVariant(true);
    QTest::newRow("30 joint front") << 30 << QByteArray("MZDeviceAttributeLink") << false << QVariant();
    QTest::newRow("33 joint all") << 33 << QByteArray("MZDeviceAttributeLink") << false << QVariant();
    QTest::newRow("34 free link") << 34 << QByteArray("MZDeviceAttributeFreeLink") << false << QVariant();
    QTest::newRow("40 load names") << 40 << QByteArray("MZDeviceAttributeGetModeName") << false << QVariant();
    QTest::newRow("41 save name") << 41 << QByteArray("MZDeviceAttributeModeName") << false << QVariant();
    // The EQ-pass kind adds no meta-object of its own.
    QTest::newRow("50 CH1 EQ pass") << 50 << QByteArray("MZDeviceAttribute") << false << QVariant();
    QTest::newRow("338 CH7 EQ pass") << 338 << QByteArray("MZDeviceAttribute") << false << QVariant();
    QTest::newRow("426 last") << 426 << QByteArray("MZDeviceAttribute") << false << QVariant();
}

// Each attribute is parented to a local owner and is deleted when the slot returns. The EQ-pass
// cast ties the C++ type to the catalogue kind: 50 must cast, but 338 on CH7, whose kind is Plain,
// must not.
void TestAttributeCatalogue::createdAttributes()
{
    QFETCH(int, id);
    QFETCH(QByteArray, className);
    QFETCH(bool, alwaysNotify);
    QFETCH(QVariant, initial);

    QObject owner;
    MZDeviceAttribute *a = kvCreateAttribute(quint16(id), &owner);
    QVERIFY(a);
    QCOMPARE(a->parent(), &owner);
    QCOMPARE(int(a->id()), id);
    QCOMPARE(QByteArray(a->metaObject()->className()), className);
    QCOMPARE(a->alwaysNotify(), alwaysNotify);
    QCOMPARE(a->value(), initial);
    QVERIFY(!a->isSendBlocked());
    const bool isEQPass = dynamic_cast<MZDeviceAttributeEQPass *>(a) != nullptr;
    QCOMPARE(isEQPass, kvAttributeInfo(quint16(id))->kind == AttributeKind::EQPass);
}

// Creates all 427 attributes under one owner. The child count shows that each call added exactly
// one object and that the failing call for 427 added none.
void TestAttributeCatalogue::createsAllAttributesInOneLoop()
{
    QObject owner;
    for (int id = 0; id < kKV260AttributeCount; ++id) {
        MZDeviceAttribute *a = kvCreateAttribute(quint16(id), &owner);
        QVERIFY(a);
        QCOMPARE(int(a->id()), id);
    }
    QCOMPARE(owner.children().size(), 427);
    QCOMPARE(kvCreateAttribute(427, &owner), nullptr);
    QCOMPARE(owner.children().size(), 427);
}

// No widgets are involved, so the test runs on a core application without a GUI.
QTEST_GUILESS_MAIN(TestAttributeCatalogue)
#include "tst_attributecatalogue.moc"
