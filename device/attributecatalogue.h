#pragma once

#include <QObject>
#include <QtGlobal>

#include <optional>

class MZDeviceAttribute;

// The amplifier's numbered settings. Ids 0 to 42 are system settings; channel
// k (1 to 8) owns the 48 ids from 48k - 5 to 48k + 42, with the same meaning at
// the same offset in every block. Channels 7 and 8 live in the model only.

constexpr int kKV260AttributeCount = 427;      // ids 0 to 426
constexpr int kKV260SystemAttributeCount = 43; // ids 0 to 42
constexpr int kKV260ChannelBlockSize = 48;
constexpr int kKV260ChannelCount = 8;
constexpr int kKV260RecordChannelCount = 6;    // channels that the amplifier and the scene carry
constexpr int kKV260CommandCount = 331;        // ids 0 to 330 have a command
constexpr int kKV260EQBandCount = 31;
constexpr int kKV260DEQBandCount = 3;

// Returned where a channel/offset pair names no attribute.
constexpr quint16 kNoAttribute = 0xFFFF;

// System attribute ids.
enum AttributeID_KV260 : quint16 {
    AttributeID_KV260_FactoryReset = 1,
    AttributeID_KV260_ResetOutput = 2,
    AttributeID_KV260_Connection = 3,
    AttributeID_KV260_SceneData = 5,
    AttributeID_KV260_Mode = 6,
    AttributeID_KV260_EQReset = 7,
    AttributeID_KV260_FirmwareVersion = 9,
    AttributeID_KV260_TransferProgress = 10,
    AttributeID_KV260_DelayUnit = 11,
    AttributeID_KV260_MainVolume = 12,
    AttributeID_KV260_MainMute = 13,
    AttributeID_KV260_SoundSourceInput = 14,
    AttributeID_KV260_HighLevelGain = 15,
    AttributeID_KV260_BluetoothGain = 16,
    AttributeID_KV260_USBAudioGain = 17,
    AttributeID_KV260_NoiseGateThreshold = 18,
    AttributeID_KV260_SourcePreference = 19,
    AttributeID_KV260_HighPriorityAction = 20,
    AttributeID_KV260_SystemEQPass = 21,
    AttributeID_KV260_ActivationDEQ = 22,
    AttributeID_KV260_EQResetM1 = 23,
    AttributeID_KV260_NoiseGateMeasure = 24,
    AttributeID_KV260_SourceHighLevel = 25,
    AttributeID_KV260_SourceUSB = 26,
    AttributeID_KV260_SourceBluetooth = 27,
    AttributeID_KV260_LevelSelect = 28,
    AttributeID_KV260_JointAdjustFront = 30,
    AttributeID_KV260_JointAdjustRear = 31,
    AttributeID_KV260_JointAdjustCenterSub = 32,
    AttributeID_KV260_JointAdjustAll = 33,
    AttributeID_KV260_FreeLink = 34,
    AttributeID_KV260_LimitingLevel = 35,
    AttributeID_KV260_ResponseTime = 36,
    AttributeID_KV260_ReleaseTime = 37,
    AttributeID_KV260_SoundMode = 38,
    AttributeID_KV260_MixingSource = 39,
    AttributeID_KV260_LoadModeName = 40,
    AttributeID_KV260_SaveModeName = 41,
    AttributeID_KV260_Bridge = 42,
};

// Offsets inside a channel block: id = 48 * channel - 5 + offset.
enum AttributeID_KV260_Channel : int {
    AttributeID_KV260_InputRouting = 0,
    AttributeID_KV260_ChannelMute = 1,
    AttributeID_KV260_ChannelPhase = 2,
    AttributeID_KV260_ChannelGain = 3,
    AttributeID_KV260_ChannelDelay = 4,
    AttributeID_KV260_ChannelHPF = 5,
    AttributeID_KV260_ChannelLPF = 6,
    AttributeID_KV260_ChannelEQPass = 7,
    AttributeID_KV260_ChannelEQBand = 8,   // band b (1 to 31) at 7 + b
    AttributeID_KV260_ChannelDEQMode = 39, // dynamic-EQ band d (1 to 3) at 39 + 3 (d - 1)
    AttributeID_KV260_ChannelDEQLevel = 40,
    AttributeID_KV260_ChannelDEQPoint = 41,
};

// The type of value an attribute carries (as a QVariant).
enum class AttributeValueType {
    None,       // nothing is ever stored
    Int,
    Bool,
    Float,
    String,     // QString
    ByteArray,  // QByteArray
    EQPoint,    // EQPointValue
    EQPointSlope, // EQPointValueSlope
    FreeLink,   // FreeLinkBit8Channel
    ModeName,   // RequestKV730ModeNameData
    AllModeNames, // RequestKV730ModeAllNameData
};

// Which MZDeviceAttribute class an id is built as.
enum class AttributeKind {
    Plain,       // MZDeviceAttribute
    Link,        // MZDeviceAttributeLink
    EQPass,      // MZDeviceAttributeEQPass
    Mode,        // MZDeviceAttributeMode
    FreeLink,    // MZDeviceAttributeFreeLink
    GetModeName, // MZDeviceAttributeGetModeName
    ModeName,    // MZDeviceAttributeModeName
};

struct AttributeInfo
{
    quint16 id = kNoAttribute;
    const char *name = "";  // "" for the system ids that nothing uses
    int channel = 0;        // 0 system, 1 to 8
    int offset = 0;         // inside the channel block; the id itself for system ids
    int band = 0;           // EQ band 1 to 31 or dynamic-EQ band 1 to 3; else 0
    AttributeValueType type = AttributeValueType::None;
    AttributeKind kind = AttributeKind::Plain;
    bool alwaysNotify = false;    // an equal value is stored and sent again
    bool readable = true;         // the device answers its read requests
    bool writable = true;         // the device sends its changes
    bool marksSceneModified = false;
    bool sendableWhenFollower = false; // stays sendable while its channel follows a link
};

// The catalogue entry of an id; null for ids above 426.
const AttributeInfo *kvAttributeInfo(quint16 id);

// Channel helpers. kvChannelAttributeId gives kNoAttribute for a channel
// outside 1 to 8 or an offset outside 0 to 47; kvAttributeChannel gives 0 for
// system ids and for ids above 426.
quint16 kvChannelAttributeId(int channel, int offset);
int kvAttributeChannel(quint16 id);

// One (group, code) command pair of a request frame.
struct AttributeCommand
{
    quint8 group = 0;
    quint8 code = 0;

    bool operator==(const AttributeCommand &o) const { return group == o.group && code == o.code; }
    bool operator!=(const AttributeCommand &o) const { return !(*this == o); }
};

// Command groups: 0 the system, k (1 to 6) channel k with code = offset.
constexpr quint8 CommunicationCMDGroup_System = 0;

// The codes of the system commands that the device model acts on, or whose
// value the request puts in the amplifier's form.
namespace CommunicationCMD_System {
enum Code : quint8 {
    ReadAgain = 0,          // answered by re-reading the channel records
    FactoryReset = 1,
    ResetOutput = 2,
    Connection = 3,
    ReadRecord = 4,         // value 0 the system record, k channel k's record
    SceneData = 5,
    Mode = 6,
    EQReset = 7,
    Identify = 9,
    TransferProgress = 10,
    MainVolume = 12,
    NoiseGateThreshold = 18,
    HighPriorityAction = 20,
    PollStatus = 21,        // a read of id 21's command with no value
    ActivationDEQ = 22,
    EQResetM1 = 23,
    SourceLevel = 25,       // ids 25 and 28
    JointAdjustFront = 29,
    JointAdjustRear = 30,
    JointAdjustCenterSub = 31,
    JointAdjustAll = 32,
    FreeLink = 33,
    LimitingLevel = 34,
    ResponseTime = 35,
    CallModeName = 94,
    SaveModeName = 95,
};
} // namespace CommunicationCMD_System

// The command of every id 0 to 330: group first, then code. Ids 25 and 28
// share (0, 25); no id uses code 38 of group 0.
extern const quint8 AttributeCMDTable_KV260[kKV260CommandCount][2];

// The command of an id, read from the table; none for ids 331 and above
// (channels 7 and 8 have no commands, so a change to them sends nothing).
std::optional<AttributeCommand> kvAttributeCommand(quint16 id);

// Creates the attribute of an id with its class, always-notify flag and
// initial value (id 21 starts true; everything else starts empty). Not wired
// to a device. Null for ids above 426.
MZDeviceAttribute *kvCreateAttribute(quint16 id, QObject *parent = nullptr);
