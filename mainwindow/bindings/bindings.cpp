// Every control that edits an amplifier setting, bound to the attribute that
// holds it, both ways: a change made in the window reaches the attribute
// (which sends it), a value read from the amplifier or a scene reaches the
// control. Per-channel controls are bound through their holders, one per
// channel. Each pair settles after one pass, as attributes, holders and Qt's
// setters notify only on a real change.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "graphicseqpoint.h"
#include "kv260menus.h"
#include "mzbuttongroup.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "relink.h"
#include "ui_kv260form.h"

#include <QAction>

#include <array>

namespace {

// Channels are numbered 1 to 8 where they go to kvChannelAttributeId, and each per-channel array
// or holder list is indexed from 0, so every loop below runs k from 1 and reads index k - 1.
constexpr int kChannels = 8;
// Only channels 1 to 6 have dynamic EQ holders, so the dynamic EQ loops stop at 6 while the others
// run to 8.
constexpr int kDeqChannels = 6;
// Each dynamic EQ channel has three bands, and a band's attribute sits 3 × (d - 1) past its first
// offset; band 2's point, for example, is at ChannelDEQPoint + 3.
constexpr int kDeqBands = 3;

// mValueChanged and mSetValue are overloaded per value type, so each variable template picks the
// overload for T once; the binding helpers then name only the type.
template <typename T>
constexpr auto holderSignal = QOverload<T>::of(&MZStateValue::mValueChanged);
template <typename T>
constexpr auto holderSlot = QOverload<T>::of(&MZStateValue::mSetValue);
template <typename T>
constexpr auto attributeSignal = QOverload<T>::of(&MZDeviceAttribute::mValueChanged);
template <typename T>
constexpr auto attributeSlot = QOverload<T>::of(&MZDeviceAttribute::mSetValue);
// The int overload of currentIndexChanged, so combos hand the attribute an index and not a text.
constexpr auto comboChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);

// A holder and an attribute, both ways.
template <typename T>
void bindHolder(MZStateValue *holder, MZDeviceAttribute *attribute)
{
    // Holder to attribute only; the way back is bindHolderBack, called from bindDeviceToWidgets.
    // Both are needed for the pair to follow each other.
    QObject::connect(holder, holderSignal<T>, attribute, attributeSlot<T>);
}
template <typename T>
void bindHolderBack(MZDeviceAttribute *attribute, MZStateValue *holder)
{
    // Attribute to holder, the return half of bindHolder, with the same T on both sides so the
    // overloads match.
    QObject::connect(attribute, attributeSignal<T>, holder, holderSlot<T>);
}

// Channel k's delay (in ms) is item k of the delay panel: FL, FR, RL, RR,
// centre, SUB, second centre, second SUB.
std::array<MZLineEdit *, kChannels> delayEdits(const Ui::KV260Form *ui)
{
    // The array is in channel order, so delays[k - 1] is channel k's edit in both binding
    // functions.
    const MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    return {sc->getEditFL(),     sc->getEditFR(),  sc->getEditRL(),      sc->getEditRR(),
            sc->getEditCenter(), sc->getEditSub(), sc->getEditCenter2(), sc->getEditSub2()};
}

} // namespace

// Binds the window-to-attribute direction. Each attribute comes from findAttribute by id and is
// handed straight to connect; nothing checks it here.
void KV260Form::bindWidgetsToDevice()
{
    MZVirtualDevice *device = m_device.get();
    // Global settings are looked up by their own id.
    const auto attr = [device](quint16 id) { return device->findAttribute(id); };
    // Per-channel settings take a 1-based channel and the setting's offset, which
    // kvChannelAttributeId turns into the attribute id.
    const auto channelAttr = [device](int channel, int offset) {
        return device->findAttribute(kvChannelAttributeId(channel, offset));
    };

    connect(ui->main_widget_freellink, &MZFreeLinkWidget::mValueChanged, attr(AttributeID_KV260_FreeLink),
            attributeSlot<FreeLinkBit8Channel>);
    // Both reset buttons emit mResetAll into the same handler.
    connect(ui->eqParams_btn_reset, &MZEQReset::mResetAll, this, &KV260Form::mDealEQParamsReset);
    connect(ui->eqParams_btn_m1, &MZEQReset::mResetAll, this, &KV260Form::mDealEQParamsReset);
    // Connect and disconnect go straight to the device's slots. The buttons' own caption changes
    // are handled elsewhere.
    connect(ui->title_btn_connect, &QPushButton::clicked, device, &MZVirtualDevice::mSlotConnect);
    connect(ui->title_btn_disconnect, &QPushButton::clicked, device, &MZVirtualDevice::mSlotDisConnect);
    // The preset entries of the scenes menu, each user preset with its save entry.
    for (int i = 0; i < KV260Menus::PresetCount; ++i) {
        // Every preset has an entry. Only the first SaveCount also have a save entry, so saves[i]
        // is reached only under that bound.
        connect(m_menus.presets[i], &QAction::triggered, this, &KV260Form::mDealMode);
        if (i < KV260Menus::SaveCount)
            connect(m_menus.saves[i], &QAction::triggered, this, &KV260Form::mDealMode);
    }
    connect(ui->title_ck_mode, &QAbstractButton::toggled, attr(AttributeID_KV260_SoundMode), attributeSlot<bool>);
    connect(ui->title_combo_mode, comboChanged, attr(AttributeID_KV260_MixingSource), attributeSlot<int>);
    connect(m_menus.activationDEQ, &QAction::toggled, attr(AttributeID_KV260_ActivationDEQ), attributeSlot<bool>);
    // Each source is a bool attribute written from two places, a menu action and a title radio
    // button. bindDeviceToWidgets sets both from the attribute, so they stay in step.
    connect(m_menus.preferHighLevel, &QAction::toggled, attr(AttributeID_KV260_SourceHighLevel), attributeSlot<bool>);
    connect(m_menus.preferBluetooth, &QAction::toggled, attr(AttributeID_KV260_SourceBluetooth),
            attributeSlot<bool>);
    connect(m_menus.preferUSB, &QAction::toggled, attr(AttributeID_KV260_SourceUSB), attributeSlot<bool>);
    connect(ui->title_rbtn_hl, &QAbstractButton::toggled, attr(AttributeID_KV260_SourceHighLevel),
            attributeSlot<bool>);
    connect(ui->title_rbtn_bt, &QAbstractButton::toggled, attr(AttributeID_KV260_SourceBluetooth),
            attributeSlot<bool>);
    connect(ui->title_rbtn_usb, &QAbstractButton::toggled, attr(AttributeID_KV260_SourceUSB), attributeSlot<bool>);
    connect(ui->title_combo_level, comboChanged, attr(AttributeID_KV260_LevelSelect), attributeSlot<int>);
    connect(ui->title_combo_ss, comboChanged, attr(AttributeID_KV260_SoundSourceInput), attributeSlot<int>);
    connect(ui->main_btn_resetOutput, &MZPushButtonResetOutput::mSelectedResult, attr(AttributeID_KV260_ResetOutput),
            attributeSlot<int>);
    connect(ui->mainVolume_lineedit_gain, &MZLineEdit::mValueChanged, attr(AttributeID_KV260_MainVolume),
            attributeSlot<float>);
    connect(ui->mainVolume_checkbox_mute, &QAbstractButton::toggled, attr(AttributeID_KV260_MainMute),
            attributeSlot<bool>);
    // idClicked comes only from a click. Setting a button checked when the unit is loaded
    // (mDealDaleyUintLoadWidget) does not write the unit back here.
    connect(&m_delayUnitGroup, &QButtonGroup::idClicked, attr(AttributeID_KV260_DelayUnit), attributeSlot<int>);

    const std::array<MZLineEdit *, kChannels> delays = delayEdits(ui);
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    // Channel k's delay edit writes channel k's delay attribute.
    for (int k = 1; k <= kChannels; ++k)
        connect(delays[k - 1], &MZLineEdit::mValueChanged, channelAttr(k, AttributeID_KV260_ChannelDelay),
                attributeSlot<float>);
    for (int k = 1; k <= kChannels; ++k)
        bindHolder<bool>(ui->eqParams_checkbox_pass->state(k - 1), channelAttr(k, AttributeID_KV260_ChannelEQPass));
    // 31 graphic EQ bands, each with a holder per channel. Band b's attribute offset is
    // ChannelEQBand + b - 1. Band 5 of channel 3, for example, is m_eqPoints[4]->state(2) bound to
    // kvChannelAttributeId(3, ChannelEQBand + 4).
    for (int b = 1; b <= 31; ++b) {
        for (int k = 1; k <= kChannels; ++k)
            bindHolder<EQPointValue>(m_eqPoints[b - 1]->state(k - 1),
                                     channelAttr(k, AttributeID_KV260_ChannelEQBand + b - 1));
    }
    // Low-pass and high-pass points carry a slope as well, hence EQPointValueSlope rather than
    // EQPointValue.
    for (int k = 1; k <= kChannels; ++k)
        bindHolder<EQPointValueSlope>(m_lowPassPoint->state(k - 1), channelAttr(k, AttributeID_KV260_ChannelLPF));
    for (int k = 1; k <= kChannels; ++k)
        bindHolder<EQPointValueSlope>(m_highPassPoint->state(k - 1), channelAttr(k, AttributeID_KV260_ChannelHPF));
    // The gain, mute and phase controls sit in each channel's strip and are wired directly,
    // without holders.
    for (int k = 1; k <= kChannels; ++k)
        connect(strips[k - 1]->getGainEdit(), &MZLineEdit::mValueChanged,
                channelAttr(k, AttributeID_KV260_ChannelGain), attributeSlot<float>);
    for (int k = 1; k <= kChannels; ++k)
        connect(strips[k - 1]->getMuteCheckBox(), &QAbstractButton::toggled,
                channelAttr(k, AttributeID_KV260_ChannelMute), attributeSlot<bool>);
    for (int k = 1; k <= kChannels; ++k)
        connect(strips[k - 1]->getPhaseCheckBox(), &QAbstractButton::toggled,
                channelAttr(k, AttributeID_KV260_ChannelPhase), attributeSlot<bool>);
    // The strips' source combos do not write the routing: the combo holds one
    // source index, the attribute a mask of inputs that the routing dialog
    // edits. The combos only show what they can (mChRountingChanged).
    for (int d = 1; d <= kDeqBands; ++d) {
        // One dynamic EQ point object per band, holding a state per channel: m_deqPoints[d -
        // 1]->state(k - 1).
        for (int k = 1; k <= kDeqChannels; ++k)
            bindHolder<EQPointValue>(m_deqPoints[d - 1]->state(k - 1),
                                     channelAttr(k, AttributeID_KV260_ChannelDEQPoint + 3 * (d - 1)));
    }
    // The level holders are one flat list in channel-major order, index 3 × (k - 1) + d - 1.
    // Channel 2, band 3 gives state(5), and channel 6, band 3 gives 17, the last of 18.
    for (int k = 1; k <= kDeqChannels; ++k) {
        for (int d = 1; d <= kDeqBands; ++d)
            bindHolder<float>(ui->ais_edit_ais->state(3 * (k - 1) + d - 1),
                              channelAttr(k, AttributeID_KV260_ChannelDEQLevel + 3 * (d - 1)));
    }
    // The mode group uses the same flat channel-major order as the level holders.
    for (int k = 1; k <= kDeqChannels; ++k) {
        for (int d = 1; d <= kDeqBands; ++d)
            bindHolder<int>(m_deqModeGroup->state(3 * (k - 1) + d - 1),
                            channelAttr(k, AttributeID_KV260_ChannelDEQMode + 3 * (d - 1)));
    }

    // The four joint-adjust combos must keep this order: the way back reaches them as
    // JointAdjustFront + i.
    connect(ui->main_combo_jaOverall1, comboChanged, attr(AttributeID_KV260_JointAdjustFront), attributeSlot<int>);
    connect(ui->main_combo_jaOverall2, comboChanged, attr(AttributeID_KV260_JointAdjustRear), attributeSlot<int>);
    connect(ui->main_combo_jaOverall3, comboChanged, attr(AttributeID_KV260_JointAdjustCenterSub),
            attributeSlot<int>);
    connect(ui->main_combo_jaOverall4, comboChanged, attr(AttributeID_KV260_JointAdjustAll), attributeSlot<int>);
    connect(ui->title_edit_LimitingLevel, &MZLineEdit::mValueChanged, attr(AttributeID_KV260_LimitingLevel),
            attributeSlot<float>);
    connect(ui->title_edit_ResponseTime, &MZLineEdit::mValueChanged, attr(AttributeID_KV260_ResponseTime),
            attributeSlot<float>);
    connect(ui->title_combo_ReleaseTime, comboChanged, attr(AttributeID_KV260_ReleaseTime), attributeSlot<int>);
}

// Binds the attribute-to-window direction. The device is used as MZVirtualDeviceKV260 for its
// mPlaySourceTypeChanged signal. setChecked and setCurrentIndex here emit the controls' own change
// signals, which the other direction carries back to the attributes.
void KV260Form::bindDeviceToWidgets()
{
    MZVirtualDeviceKV260 *device = m_device.get();
    const auto attr = [device](quint16 id) { return device->findAttribute(id); };
    const auto channelAttr = [device](int channel, int offset) {
        return device->findAttribute(kvChannelAttributeId(channel, offset));
    };

    // A bridge change goes to the window's handler rather than a control, since it switches
    // several widgets at once.
    connect(attr(AttributeID_KV260_Bridge), attributeSignal<bool>, this, &KV260Form::mDealBridge1);
    connect(device, &MZVirtualDeviceKV260::mPlaySourceTypeChanged, this, &KV260Form::mDealPlaySourceChanged);
    connect(attr(AttributeID_KV260_FreeLink), attributeSignal<FreeLinkBit8Channel>, ui->main_widget_freellink,
            &MZFreeLinkWidget::mSetValue);
    connect(attr(AttributeID_KV260_SystemEQPass), attributeSignal<bool>, ui->eqParams_label_dspSwitch,
            QOverload<bool>::of(&QLabelDSPSwitch::mSetSwtich));
    // The menu follows the window's own loads and saves (the value) and the
    // preset the amplifier reports in its system record, which changes only
    // the current mode.
    connect(attr(AttributeID_KV260_Mode), attributeSignal<int>, this, &KV260Form::mDealCurrentMode);
    connect(static_cast<MZDeviceAttributeMode *>(attr(AttributeID_KV260_Mode)), &MZDeviceAttributeMode::mModeChanged,
            this, &KV260Form::mDealCurrentMode);
    // setChecked emits toggled only when the state changes, so a value equal to what is shown goes
    // no further.
    connect(attr(AttributeID_KV260_SoundMode), attributeSignal<bool>, ui->title_ck_mode, &QAbstractButton::setChecked);
    connect(attr(AttributeID_KV260_MixingSource), attributeSignal<int>, ui->title_combo_mode,
            &QComboBox::setCurrentIndex);
    connect(attr(AttributeID_KV260_SourceHighLevel), attributeSignal<bool>, m_menus.preferHighLevel,
            &QAction::setChecked);
    connect(attr(AttributeID_KV260_SourceBluetooth), attributeSignal<bool>, m_menus.preferBluetooth,
            &QAction::setChecked);
    connect(attr(AttributeID_KV260_SourceUSB), attributeSignal<bool>, m_menus.preferUSB, &QAction::setChecked);
    // Only the menu shows the dynamic EQ's activation.
    connect(attr(AttributeID_KV260_ActivationDEQ), attributeSignal<bool>, m_menus.activationDEQ,
            &QAction::setChecked);
    connect(attr(AttributeID_KV260_SourceHighLevel), attributeSignal<bool>, ui->title_rbtn_hl,
            &QAbstractButton::setChecked);
    connect(attr(AttributeID_KV260_SourceBluetooth), attributeSignal<bool>, ui->title_rbtn_bt,
            &QAbstractButton::setChecked);
    connect(attr(AttributeID_KV260_SourceUSB), attributeSignal<bool>, ui->title_rbtn_usb,
            &QAbstractButton::setChecked);
    connect(attr(AttributeID_KV260_MainVolume), attributeSignal<float>, ui->mainVolume_lineedit_gain,
            &MZLineEdit::mSetValue);
    connect(attr(AttributeID_KV260_MainMute), attributeSignal<bool>, ui->mainVolume_checkbox_mute,
            &QAbstractButton::setChecked);
    // Routed through the window's handler so the unit group and the delay rows are redrawn
    // together.
    connect(attr(AttributeID_KV260_DelayUnit), attributeSignal<int>, this, &KV260Form::mDealDaleyUintLoadWidget);
    connect(attr(AttributeID_KV260_LevelSelect), attributeSignal<int>, ui->title_combo_level,
            &QComboBox::setCurrentIndex);
    connect(attr(AttributeID_KV260_SoundSourceInput), attributeSignal<int>, ui->title_combo_ss,
            &QComboBox::setCurrentIndex);

    const std::array<MZLineEdit *, kChannels> delays = delayEdits(ui);
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    // Channel k's delay attribute drives delays[k - 1], the edit that writes it.
    for (int k = 1; k <= kChannels; ++k)
        connect(channelAttr(k, AttributeID_KV260_ChannelDelay), attributeSignal<float>, delays[k - 1],
                &MZLineEdit::mSetValue);
    for (int k = 1; k <= kChannels; ++k)
        bindHolderBack<bool>(channelAttr(k, AttributeID_KV260_ChannelEQPass), ui->eqParams_checkbox_pass->state(k - 1));
    for (int k = 1; k <= kChannels; ++k)
        connect(channelAttr(k, AttributeID_KV260_ChannelMute), attributeSignal<bool>,
                strips[k - 1]->getMuteCheckBox(), &QAbstractButton::setChecked);
    for (int k = 1; k <= kChannels; ++k)
        connect(channelAttr(k, AttributeID_KV260_ChannelPhase), attributeSignal<bool>,
                strips[k - 1]->getPhaseCheckBox(), &QAbstractButton::setChecked);
    for (int k = 1; k <= kChannels; ++k)
        connect(channelAttr(k, AttributeID_KV260_ChannelGain), attributeSignal<float>, strips[k - 1]->getGainEdit(),
                &MZLineEdit::mSetValue);
    for (int b = 1; b <= 31; ++b) {
        for (int k = 1; k <= kChannels; ++k)
            bindHolderBack<EQPointValue>(channelAttr(k, AttributeID_KV260_ChannelEQBand + b - 1),
                                         m_eqPoints[b - 1]->state(k - 1));
    }
    for (int k = 1; k <= kChannels; ++k)
        bindHolderBack<EQPointValueSlope>(channelAttr(k, AttributeID_KV260_ChannelHPF), m_highPassPoint->state(k - 1));
    for (int k = 1; k <= kChannels; ++k)
        bindHolderBack<EQPointValueSlope>(channelAttr(k, AttributeID_KV260_ChannelLPF), m_lowPassPoint->state(k - 1));
    // All eight routing attributes share one slot; the slot finds the channel from the sender's
    // id.
    for (int k = 1; k <= kChannels; ++k)
        connect(channelAttr(k, AttributeID_KV260_InputRouting), attributeSignal<int>, this,
                &KV260Form::mChRountingChanged);
    for (int d = 1; d <= kDeqBands; ++d) {
        for (int k = 1; k <= kDeqChannels; ++k)
            bindHolderBack<EQPointValue>(channelAttr(k, AttributeID_KV260_ChannelDEQPoint + 3 * (d - 1)),
                                         m_deqPoints[d - 1]->state(k - 1));
    }
    for (int k = 1; k <= kDeqChannels; ++k) {
        for (int d = 1; d <= kDeqBands; ++d)
            bindHolderBack<float>(channelAttr(k, AttributeID_KV260_ChannelDEQLevel + 3 * (d - 1)),
                                  ui->ais_edit_ais->state(3 * (k - 1) + d - 1));
    }
    for (int k = 1; k <= kDeqChannels; ++k) {
        for (int d = 1; d <= kDeqBands; ++d)
            bindHolderBack<int>(channelAttr(k, AttributeID_KV260_ChannelDEQMode + 3 * (d - 1)),
                                m_deqModeGroup->state(3 * (k - 1) + d - 1));
    }

    // Index i holds the combo for attribute JointAdjustFront + i: front, rear, centre and sub,
    // then all.
    QComboBox *const joint[4] = {ui->main_combo_jaOverall1, ui->main_combo_jaOverall2, ui->main_combo_jaOverall3,
                                 ui->main_combo_jaOverall4};
    for (int i = 0; i < 4; ++i)
        connect(attr(AttributeID_KV260_JointAdjustFront + i), attributeSignal<int>, joint[i],
                &QComboBox::setCurrentIndex);
    connect(attr(AttributeID_KV260_LimitingLevel), attributeSignal<float>, ui->title_edit_LimitingLevel,
            &MZLineEdit::mSetValue);
    connect(attr(AttributeID_KV260_ResponseTime), attributeSignal<float>, ui->title_edit_ResponseTime,
            &MZLineEdit::mSetValue);
    connect(attr(AttributeID_KV260_ReleaseTime), attributeSignal<int>, ui->title_combo_ReleaseTime,
            &QComboBox::setCurrentIndex);
    // The free-link row first, then the window's own follow-up; the DSP label
    // first, then the lock-out.
    connect(attr(AttributeID_KV260_FreeLink), attributeSignal<FreeLinkBit8Channel>, this,
            QOverload<FreeLinkBit8Channel>::of(&KV260Form::mDealFreeLinkChanged));
    connect(attr(AttributeID_KV260_SystemEQPass), attributeSignal<bool>, this,
            &KV260Form::mDealSystemEQPassStateChanged);
}

// Clearing the combo moves its index to -1 and the first added item moves it to 0, and each move
// emits currentIndexChanged. The refill runs through kvWithoutLink with exactly the
// combo-to-LevelSelect connection that those emissions would use.
void KV260Form::retranslateLevelCombo()
{
    QComboBox *combo = ui->title_combo_level;
    MZDeviceAttribute *level = m_device->findAttribute(AttributeID_KV260_LevelSelect);
    kvWithoutLink(combo, comboChanged, level, attributeSlot<int>, [&] {
        // Saved before clear() so the same entry is selected after the texts change.
        const int index = combo->currentIndex();
        combo->clear();
        // Two entries, so saved indexes 0 and 1 come back. The second entry's text depends on
        // whether the English translation is installed.
        combo->addItems({tr("高电平"), englishInstalled() ? tr("USB Audio") : tr("USB声卡")});
        combo->setCurrentIndex(index);
    });
}

// Shows a channel's input routing on its strip's source combo. The channel comes from which
// attribute sent the value, not from an argument.
void KV260Form::mChRountingChanged(int nValue)
{
    // Entry k is the routing attribute id of the strip at index k. An id that is not listed
    // changes no combo.
    static const quint16 routingIds[kChannels] = {43, 91, 139, 187, 235, 283, 331, 379};
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    // sender() is null, or not an attribute, when the slot is called directly; then nothing is
    // shown.
    const auto *routing = qobject_cast<const MZDeviceAttribute *>(sender());
    if (!routing)
        return;
    for (int k = 0; k < kChannels; ++k) {
        if (routing->id() != routingIds[k])
            continue;
        // A mask the combo has no entry for shows blank rather than a wrong source.
        QComboBox *combo = strips[k]->getSourceComboBox();
        // With a four-entry combo, a value of 2 selects entry 2, while 5 or a negative value gives
        // -1, an empty combo.
        combo->setCurrentIndex(nValue >= 0 && nValue < combo->count() ? nValue : -1);
    }
}

void KV260Form::mDealPlaySourceChanged(int nSource)
{
    // button() returns null for an id the group does not have, so an unknown source leaves the
    // radio buttons as they are.
    if (QAbstractButton *b = m_sourceGroup.button(nSource))
        b->setChecked(true);
}

// Bridging takes channel 6 out of free-link. Whether the channel 6 strip stays usable depends on
// the bridge and the DSP state together. The bridge dialog is told the same value.
void KV260Form::mDealBridge1(bool bReset)
{
    ui->main_widget_freellink->setChannelEnabled(6, !bReset);
    ui->main_widget_ch6->setEnabled(ch6StripUsable(bReset, dspOn()));
    m_bridgeDialog.mSetBridge(bReset);
}

// A loaded unit id with no button leaves the group unchanged. Checking does not emit idClicked, so
// the unit is not written back to the attribute.
void KV260Form::mDealDaleyUintLoadWidget(int nID)
{
    if (QAbstractButton *b = m_delayUnitGroup.button(nID))
        b->setChecked(true);
    // Checking ran the unit switch; the extra row follows the edits shown too.
    fillDelayFocusMatrix(true);
}
