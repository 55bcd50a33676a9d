#include "attributecatalogue.h"

#include "mzdeviceattribute.h"

#include <array>

const quint8 AttributeCMDTable_KV260[kKV260CommandCount][2] = {
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7},  // ids 0-7
    {0, 8}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15},  // ids 8-15
    {0, 16}, {0, 17}, {0, 18}, {0, 19}, {0, 20}, {0, 21}, {0, 22}, {0, 23},  // ids 16-23
    {0, 24}, {0, 25}, {0, 26}, {0, 27}, {0, 25}, {0, 28}, {0, 29}, {0, 30},  // ids 24-31
    {0, 31}, {0, 32}, {0, 33}, {0, 34}, {0, 35}, {0, 36}, {0, 37}, {0, 39},  // ids 32-39
    {0, 94}, {0, 95}, {0, 40},  // ids 40-42
    // CH1, ids 43-90
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
    {1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15},
    {1, 16}, {1, 17}, {1, 18}, {1, 19}, {1, 20}, {1, 21}, {1, 22}, {1, 23},
    {1, 24}, {1, 25}, {1, 26}, {1, 27}, {1, 28}, {1, 29}, {1, 30}, {1, 31},
    {1, 32}, {1, 33}, {1, 34}, {1, 35}, {1, 36}, {1, 37}, {1, 38}, {1, 39},
    {1, 40}, {1, 41}, {1, 42}, {1, 43}, {1, 44}, {1, 45}, {1, 46}, {1, 47},
    // CH2, ids 91-138
    {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
    {2, 8}, {2, 9}, {2, 10}, {2, 11}, {2, 12}, {2, 13}, {2, 14}, {2, 15},
    {2, 16}, {2, 17}, {2, 18}, {2, 19}, {2, 20}, {2, 21}, {2, 22}, {2, 23},
    {2, 24}, {2, 25}, {2, 26}, {2, 27}, {2, 28}, {2, 29}, {2, 30}, {2, 31},
    {2, 32}, {2, 33}, {2, 34}, {2, 35}, {2, 36}, {2, 37}, {2, 38}, {2, 39},
    {2, 40}, {2, 41}, {2, 42}, {2, 43}, {2, 44}, {2, 45}, {2, 46}, {2, 47},
    // CH3, ids 139-186
    {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
    {3, 8}, {3, 9}, {3, 10}, {3, 11}, {3, 12}, {3, 13}, {3, 14}, {3, 15},
    {3, 16}, {3, 17}, {3, 18}, {3, 19}, {3, 20}, {3, 21}, {3, 22}, {3, 23},
    {3, 24}, {3, 25}, {3, 26}, {3, 27}, {3, 28}, {3, 29}, {3, 30}, {3, 31},
    {3, 32}, {3, 33}, {3, 34}, {3, 35}, {3, 36}, {3, 37}, {3, 38}, {3, 39},
    {3, 40}, {3, 41}, {3, 42}, {3, 43}, {3, 44}, {3, 45}, {3, 46}, {3, 47},
    // CH4, ids 187-234
    {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7},
    {4, 8}, {4, 9}, {4, 10}, {4, 11}, {4, 12}, {4, 13}, {4, 14}, {4, 15},
    {4, 16}, {4, 17}, {4, 18}, {4, 19}, {4, 20}, {4, 21}, {4, 22}, {4, 23},
    {4, 24}, {4, 25}, {4, 26}, {4, 27}, {4, 28}, {4, 29}, {4, 30}, {4, 31},
    {4, 32}, {4, 33}, {4, 34}, {4, 35}, {4, 36}, {4, 37}, {4, 38}, {4, 39},
    {4, 40}, {4, 41}, {4, 42}, {4, 43}, {4, 44}, {4, 45}, {4, 46}, {4, 47},
    // CH5, ids 235-282
    {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7},
    {5, 8}, {5, 9}, {5, 10}, {5, 11}, {5, 12}, {5, 13}, {5, 14}, {5, 15},
    {5, 16}, {5, 17}, {5, 18}, {5, 19}, {5, 20}, {5, 21}, {5, 22}, {5, 23},
    {5, 24}, {5, 25}, {5, 26}, {5, 27}, {5, 28}, {5, 29}, {5, 30}, {5, 31},
    {5, 32}, {5, 33}, {5, 34}, {5, 35}, {5, 36}, {5, 37}, {5, 38}, {5, 39},
    {5, 40}, {5, 41}, {5, 42}, {5, 43}, {5, 44}, {5, 45}, {5, 46}, {5, 47},
    // CH6, ids 283-330
    {6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}, {6, 7},
    {6, 8}, {6, 9}, {6, 10}, {6, 11}, {6, 12}, {6, 13}, {6, 14}, {6, 15},
    {6, 16}, {6, 17}, {6, 18}, {6, 19}, {6, 20}, {6, 21}, {6, 22}, {6, 23},
    {6, 24}, {6, 25}, {6, 26}, {6, 27}, {6, 28}, {6, 29}, {6, 30}, {6, 31},
    {6, 32}, {6, 33}, {6, 34}, {6, 35}, {6, 36}, {6, 37}, {6, 38}, {6, 39},
    {6, 40}, {6, 41}, {6, 42}, {6, 43}, {6, 44}, {6, 45}, {6, 46}, {6, 47},
};

namespace {

using T = AttributeValueType;
using K = AttributeKind;

struct SystemEntry
{
    const char *name;
    AttributeValueType type;
    AttributeKind kind;
    bool alwaysNotify;
};

// Ids 0 to 42, in id order.
const SystemEntry kSystemEntries[kKV260SystemAttributeCount] = {
    {"", T::None, K::Plain, false}, // 0: its command re-reads the amplifier
    {"AttributeID_KV260_FactoryReset", T::Int, K::Plain, true},
    {"AttributeID_KV260_ResetOutput", T::Int, K::Plain, true},
    {"AttributeID_KV260_Connection", T::Int, K::Plain, true},
    {"", T::None, K::Plain, false}, // 4: record reads are built by the device itself
    {"AttributeID_KV260_SceneData", T::ByteArray, K::Plain, true},
    {"AttributeID_KV260_Mode", T::Int, K::Mode, true},
    {"AttributeID_KV260_EQReset", T::Int, K::Plain, true},
    {"", T::None, K::Plain, false}, // 8
    {"AttributeID_KV260_FirmwareVersion", T::String, K::Plain, false},
    {"AttributeID_KV260_TransferProgress", T::None, K::Plain, true},
    {"AttributeID_KV260_DelayUnit", T::Int, K::Plain, false},
    {"AttributeID_KV260_MainVolume", T::Float, K::Plain, false},
    {"AttributeID_KV260_MainMute", T::Bool, K::Plain, false},
    {"AttributeID_KV260_SoundSourceInput", T::Int, K::Plain, false},
    {"AttributeID_KV260_HighLevelGain", T::Float, K::Plain, false},
    {"AttributeID_KV260_BluetoothGain", T::Float, K::Plain, false},
    {"AttributeID_KV260_USBAudioGain", T::Float, K::Plain, false},
    {"AttributeID_KV260_NoiseGateThreshold", T::Float, K::Plain, true},
    {"AttributeID_KV260_SourcePreference", T::Int, K::Plain, false},
    {"AttributeID_KV260_HighPriorityAction", T::Float, K::Plain, false},
    {"AttributeID_KV260_SystemEQPass", T::Bool, K::Plain, false},
    {"AttributeID_KV260_ActivationDEQ", T::Bool, K::Plain, false},
    {"AttributeID_KV260_EQResetM1", T::Int, K::Plain, true},
    {"AttributeID_KV260_NoiseGateMeasure", T::Bool, K::Plain, true},
    {"AttributeID_KV260_SourceHighLevel", T::Bool, K::Plain, false},
    {"AttributeID_KV260_SourceUSB", T::Bool, K::Plain, false},
    {"AttributeID_KV260_SourceBluetooth", T::Bool, K::Plain, false},
    {"AttributeID_KV260_LevelSelect", T::Int, K::Plain, false},
    {"", T::None, K::Plain, false}, // 29
    {"AttributeID_KV260_JointAdjustFront", T::Int, K::Link, false},
    {"AttributeID_KV260_JointAdjustRear", T::Int, K::Link, false},
    {"AttributeID_KV260_JointAdjustCenterSub", T::Int, K::Link, false},
    {"AttributeID_KV260_JointAdjustAll", T::Int, K::Link, false},
    {"AttributeID_KV260_FreeLink", T::FreeLink, K::FreeLink, false},
    {"AttributeID_KV260_LimitingLevel", T::Float, K::Plain, false},
    {"AttributeID_KV260_ResponseTime", T::Float, K::Plain, false},
    {"AttributeID_KV260_ReleaseTime", T::Int, K::Plain, false},
    {"AttributeID_KV260_SoundMode", T::Bool, K::Plain, false},
    {"AttributeID_KV260_MixingSource", T::Int, K::Plain, false},
    {"AttributeID_KV260_LoadModeName", T::AllModeNames, K::GetModeName, false},
    {"AttributeID_KV260_SaveModeName", T::ModeName, K::ModeName, false},
    {"AttributeID_KV260_Bridge", T::Bool, K::Plain, false},
};

struct ChannelEntry
{
    const char *name;
    AttributeValueType type;
};

ChannelEntry channelEntry(int offset)
{
    switch (offset) {
    case AttributeID_KV260_InputRouting: return {"AttributeID_KV260_InputRouting", T::Int};
    case AttributeID_KV260_ChannelMute: return {"AttributeID_KV260_ChannelMute", T::Bool};
    case AttributeID_KV260_ChannelPhase: return {"AttributeID_KV260_ChannelPhase", T::Bool};
    case AttributeID_KV260_ChannelGain: return {"AttributeID_KV260_ChannelGain", T::Float};
    case AttributeID_KV260_ChannelDelay: return {"AttributeID_KV260_ChannelDelay", T::Float};
    case AttributeID_KV260_ChannelHPF: return {"AttributeID_KV260_ChannelHPF", T::EQPointSlope};
    case AttributeID_KV260_ChannelLPF: return {"AttributeID_KV260_ChannelLPF", T::EQPointSlope};
    case AttributeID_KV260_ChannelEQPass: return {"AttributeID_KV260_ChannelEQPass", T::Bool};
    default: break;
    }
    if (offset < AttributeID_KV260_ChannelDEQMode)
        return {"AttributeID_KV260_ChannelEQBand", T::EQPoint};
    switch ((offset - AttributeID_KV260_ChannelDEQMode) % 3) {
    case 0: return {"AttributeID_KV260_ChannelDEQMode", T::Int};
    case 1: return {"AttributeID_KV260_ChannelDEQLevel", T::Float};
    default: return {"AttributeID_KV260_ChannelDEQPoint", T::EQPoint};
    }
}

AttributeInfo makeInfo(quint16 id)
{
    AttributeInfo info;
    info.id = id;
    if (id < kKV260SystemAttributeCount) {
        const SystemEntry &e = kSystemEntries[id];
        info.name = e.name;
        info.offset = id;
        info.type = e.type;
        info.kind = e.kind;
        info.alwaysNotify = e.alwaysNotify;
        // The preset names are only ever read, one preset name only ever written.
        info.writable = id != AttributeID_KV260_LoadModeName;
        info.readable = id != AttributeID_KV260_SaveModeName;
        return info;
    }
    info.channel = (id + 5) / kKV260ChannelBlockSize;
    info.offset = (id + 5) % kKV260ChannelBlockSize;
    const ChannelEntry e = channelEntry(info.offset);
    info.name = e.name;
    info.type = e.type;
    if (info.offset == AttributeID_KV260_ChannelEQPass && info.channel <= kKV260RecordChannelCount)
        info.kind = AttributeKind::EQPass;
    if (info.offset >= AttributeID_KV260_ChannelEQBand && info.offset < AttributeID_KV260_ChannelDEQMode)
        info.band = info.offset - AttributeID_KV260_ChannelEQBand + 1;
    else if (info.offset >= AttributeID_KV260_ChannelDEQMode)
        info.band = (info.offset - AttributeID_KV260_ChannelDEQMode) / 3 + 1;
    // Only CH1 to CH6 up to CH6's last EQ band mark the scene modified: CH6's
    // dynamic-EQ ids (322 to 330), CH7 and CH8 do not.
    info.marksSceneModified = id >= 43 && id <= 321;
    info.sendableWhenFollower = info.offset == AttributeID_KV260_InputRouting
        || info.offset == AttributeID_KV260_ChannelMute || info.offset == AttributeID_KV260_ChannelPhase
        || info.offset == AttributeID_KV260_ChannelDelay;
    return info;
}

const std::array<AttributeInfo, kKV260AttributeCount> &catalogue()
{
    static const std::array<AttributeInfo, kKV260AttributeCount> table = [] {
        std::array<AttributeInfo, kKV260AttributeCount> t;
        for (int id = 0; id < kKV260AttributeCount; ++id)
            t[size_t(id)] = makeInfo(quint16(id));
        return t;
    }();
    return table;
}

} // namespace

const AttributeInfo *kvAttributeInfo(quint16 id)
{
    if (id >= kKV260AttributeCount)
        return nullptr;
    return &catalogue()[id];
}

quint16 kvChannelAttributeId(int channel, int offset)
{
    if (channel < 1 || channel > kKV260ChannelCount || offset < 0 || offset >= kKV260ChannelBlockSize)
        return kNoAttribute;
    return quint16(kKV260ChannelBlockSize * channel - 5 + offset);
}

int kvAttributeChannel(quint16 id)
{
    const AttributeInfo *info = kvAttributeInfo(id);
    return info ? info->channel : 0;
}

std::optional<AttributeCommand> kvAttributeCommand(quint16 id)
{
    if (id >= kKV260CommandCount)
        return std::nullopt;
    return AttributeCommand{AttributeCMDTable_KV260[id][0], AttributeCMDTable_KV260[id][1]};
}

MZDeviceAttribute *kvCreateAttribute(quint16 id, QObject *parent)
{
    const AttributeInfo *info = kvAttributeInfo(id);
    if (!info)
        return nullptr;
    MZDeviceAttribute *attribute = nullptr;
    switch (info->kind) {
    case AttributeKind::Plain: attribute = new MZDeviceAttribute(id, parent); break;
    case AttributeKind::Link: attribute = new MZDeviceAttributeLink(id, parent); break;
    case AttributeKind::EQPass: attribute = new MZDeviceAttributeEQPass(id, parent); break;
    case AttributeKind::Mode: attribute = new MZDeviceAttributeMode(id, parent); break;
    case AttributeKind::FreeLink: attribute = new MZDeviceAttributeFreeLink(id, parent); break;
    case AttributeKind::GetModeName: attribute = new MZDeviceAttributeGetModeName(id, parent); break;
    case AttributeKind::ModeName: attribute = new MZDeviceAttributeModeName(id, parent); break;
    }
    attribute->setAlwaysNotify(info->alwaysNotify);
    // DSP processing counts as on until the amplifier reports otherwise.
    if (id == AttributeID_KV260_SystemEQPass)
        attribute->mSetValue(true);
    return attribute;
}
