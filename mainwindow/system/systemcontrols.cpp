// What the lower half and the title bar show of the amplifier's system
// settings: the factory reset, the CH5/CH6 bridge, the device type, the
// switch or mixing mode, the lock of the strips' source combos and the
// routing dialog.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgetfilter.h"
#include "mzdeviceattribute.h"
#include "mzfreelinkwidget.h"
#include "mzlineedit.h"
#include "ui_kv260form.h"

#include <QComboBox>

namespace {

// The code the amplifier takes as "back to the factory settings".
constexpr int kFactoryResetCode = 204;
constexpr quint8 kCh5Bit = 1u << 4, kCh6Bit = 1u << 5;

// Bridged, CH5 and CH6 drive one speaker: neither may follow a group that
// another channel leads, and CH6 leaves CH5's group. What CH5 and CH6 lead
// besides each other stays.
FreeLinkBit8Channel withoutBridgedPair(FreeLinkBit8Channel masks)
{
    for (int c = 0; c < 8; ++c) {
        if (c == 4)
            masks.relations[c] &= quint8(~kCh6Bit);
        else if (c == 5)
            masks.relations[c] &= quint8(~kCh5Bit);
        else
            masks.relations[c] &= quint8(~(kCh5Bit | kCh6Bit));
    }
    return masks;
}

} // namespace

bool KV260Form::dspOn() const
{
    return m_device->attributeValue(AttributeID_KV260_SystemEQPass).toBool();
}

void KV260Form::mDealReset(bool bReset)
{
    if (bReset)
        m_device->findAttribute(AttributeID_KV260_FactoryReset)->mSetValue(kFactoryResetCode);
}

void KV260Form::mDealBridge(bool bReset)
{
    MZDeviceAttribute *bridge = m_device->findAttribute(AttributeID_KV260_Bridge);
    MZFreeLinkWidget *row = ui->main_widget_freellink;
    row->setChannelEnabled(6, !bReset);
    ui->main_widget_ch6->setEnabled(ch6StripUsable(bReset, dspOn()));
    if (!bReset) {
        bridge->mSetValue(false);
        return;
    }
    FreeLinkBit8Channel masks;
    row->computeChannelMasks(masks);
    row->mSetValue(withoutBridgedPair(masks));
    bridge->mSetValue(true);
    // The bridged pair is edited on CH5, and starts as a bass channel.
    ui->main_widget_ch5->getChannelButton()->click();
    ui->main_widget_LFilter->getFreqEdit()->mSetValue(100);
}

void KV260Form::mDealDeviceTypeChanged(MZVirtualDeviceKV260::DeviceType dt)
{
    const bool levelSelect = dt == MZVirtualDeviceKV260::DeviceType_LevelSelect;
    ui->title_rbtn_hl->setVisible(levelSelect);
    ui->title_combo_level->setVisible(!levelSelect);
    ui->label->setVisible(!levelSelect);
}

void KV260Form::mDealSoundModeChange(bool bChecked)
{
    ui->title_label_mode->setText(bChecked ? tr("混音模式") : tr("切换模式"));
    ui->title_label_modeSelect->setVisible(bChecked);
    ui->title_combo_mode->setVisible(bChecked);
    ui->label_10->setVisible(!bChecked);
    ui->title_combo_level->setVisible(!bChecked);
}

void KV260Form::on_main_checkbox_configLock_toggled(bool checked)
{
    for (MZCombinationWidgetCH *strip : channelStrips())
        strip->getSourceComboBox()->setEnabled(checked);
    ui->label_5->setText(checked ? tr("配置开锁") : tr("配置关锁"));
}

void KV260Form::retranslateControlTexts()
{
    ui->label_3->setText(ui->main_checkbox_delayCustomMode->isChecked() ? tr("延时扬声器") : tr("延时自定义"));
    ui->label_5->setText(ui->main_checkbox_configLock->isChecked() ? tr("配置开锁") : tr("配置关锁"));
    ui->title_label_mode->setText(ui->title_ck_mode->isChecked() ? tr("混音模式") : tr("切换模式"));
}

void KV260Form::on_title_btn_rounting_clicked()
{
    m_routingDialog.exec();
}
