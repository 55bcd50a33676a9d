// The EQ page: one set of controls that shows the current channel. Every
// per-channel value lives in a holder; switching the channel rebinds the
// controls to the new channel's holders. Here too: the mirrors that keep each
// channel's own curve in step, the crossover limits, the EQ reset, the curve
// switches, the DSP lock-out and the graphic/parametric lock.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "coordinateserial.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzbuttongroup.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "ui_kv260form.h"

#include <QColor>

namespace {

constexpr int kBands = 31;
constexpr int kChannels = 8;
constexpr int kDeqChannels = 6;
constexpr int kDeqBands = 3;
// The "CHTotal" points in their series order: bands, low-pass, high-pass.
constexpr int kTotalPoints = kBands + 2;

// Curve 0 takes the colour of the channel it shows.
const QRgb kChannelColours[kChannels] = {0xD8B56A, 0x56A510, 0x10A595, 0x2E64E0,
                                         0xA32EE0, 0xD22874, 0x8B3A3A, 0xD27C28};

// The crossover editors' whole range; the limits narrow it per channel.
constexpr float kFilterMinHz = 19.6f;
constexpr float kFilterMaxHz = 20600.0f;
// A high-pass below the lowest filter frequency leaves the low-pass this floor.
constexpr float kLowPassFloorHz = 19.7f;

} // namespace

void KV260Form::setupStateGroups()
{
    for (GraphicsEQPoint *p : m_eqPoints) {
        p->setPointKind(EQPointKind_Band);
        p->mSetNormalPointType(NormalEQPointType_Peak);
    }
    m_lowPassPoint->setPointKind(EQPointKind_LowPass);
    m_highPassPoint->setPointKind(EQPointKind_HighPass);

    MZCheckBox *pass = ui->eqParams_checkbox_pass;
    for (int c = 0; c < kChannels; ++c)
        pass->addState(false);
    pass->changeState(0);

    // The band-type radios are hidden and bound to nothing; they keep a choice per channel all the same.
    m_lowBandTypeGroup = std::make_unique<MZButtonGroup>();
    m_lowBandTypeGroup->addButton(ui->eqs_rbtn_peqL);
    m_lowBandTypeGroup->addButton(ui->eqs_rbtn_lsL);
    m_highBandTypeGroup = std::make_unique<MZButtonGroup>();
    m_highBandTypeGroup->addButton(ui->eqs_rbtn_peqH);
    m_highBandTypeGroup->addButton(ui->eqs_rbtn_lsH);
    for (int c = 0; c < kDeqChannels; ++c) {
        m_lowBandTypeGroup->addState(ui->eqs_rbtn_peqL);
        m_highBandTypeGroup->addState(ui->eqs_rbtn_peqH);
    }
    m_lowBandTypeGroup->changeState(0);
    m_highBandTypeGroup->changeState(0);

    // Dynamic EQ: one mode and one start level per channel and band (3 x channel + band).
    m_deqModeGroup = std::make_unique<MZButtonGroup>();
    m_deqModeGroup->addButton(ui->ais_rbtn_off, 0);
    m_deqModeGroup->addButton(ui->ais_rbtn_below, 1);
    m_deqModeGroup->addButton(ui->ais_rbtn_above, 2);
    MZLineEdit *level = ui->ais_edit_ais;
    level->setDecimals(3);
    level->setStep(0.005f);
    for (int i = 0; i < kDeqChannels * kDeqBands; ++i) {
        m_deqModeGroup->addState(ui->ais_rbtn_off);
        level->addState(float(i));
    }
    m_deqModeGroup->changeState(0);
    level->changeState(0);

    // Placeholders until the factory scene fills every channel.
    for (int b = 0; b < kBands; ++b) {
        for (int c = 0; c < kChannels; ++c)
            m_eqPoints[b]->addState(EQPointValue::make(NormalEQPointType_Peak, 20.0f + 200.0f * (b + 1), 0, 1.0f));
        m_eqPoints[b]->changeState(0);
    }
    for (int c = 0; c < kChannels; ++c) {
        m_lowPassPoint->addState(EQPointValueSlope::make(kFilterMaxHz, SlopeType_12dB, CurveType_Linkwitz));
        m_highPassPoint->addState(EQPointValueSlope::make(19.3f, SlopeType_12dB, CurveType_Linkwitz));
    }
    m_lowPassPoint->changeState(0);
    m_highPassPoint->changeState(0);
    static const float deqStarts[kDeqBands] = {220, 420, 620};
    for (int d = 0; d < kDeqBands; ++d) {
        for (int c = 0; c < kDeqChannels; ++c)
            m_deqPoints[d]->addState(EQPointValue::make(NormalEQPointType_Peak, deqStarts[d], 0, 1.0f));
        m_deqPoints[d]->changeState(0);
    }

    ui->mainVolume_lineedit_gain->addState(0.0f);
    ui->mainVolume_lineedit_gain->changeState(0);
}

void KV260Form::syncTotalWithChannels()
{
    // Holder c - 1 of every "CHTotal" point mirrors into the point of channel
    // c's own series, so each channel's curve follows its values whether or
    // not it is the channel shown.
    const auto totalPoint = [this](int k) {
        return k < kBands ? m_eqPoints[k] : (k == kBands ? m_lowPassPoint : m_highPassPoint);
    };
    for (int c = 0; c < kChannels; ++c) {
        for (int k = 0; k < kTotalPoints; ++k) {
            MZWidgetSysnchronizerStateValue *sync = m_mirrorList.createSynchronizer();
            sync->addStateValue(totalPoint(k)->state(c));
            sync->addStateValue(m_curvePoints[c][k]->state(0));
        }
    }
    m_mirrorList.connectAll();
}

int KV260Form::currentChannel() const
{
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    for (int k = 0; k < kChannels; ++k) {
        if (strips[k]->getChannelButton()->isChecked())
            return k + 1;
    }
    return 1;
}

void KV260Form::refreshChannelPage()
{
    ui->main_widget_HFilter->getFreqEdit()->setRange(kFilterMinHz, kFilterMaxHz);
    ui->main_widget_LFilter->getFreqEdit()->setRange(kFilterMinHz, kFilterMaxHz);

    const int channel = currentChannel();
    ui->eqParams_eqpannel_pannel->setCurveColor(0, QColor(kChannelColours[channel - 1]));

    // All points show the new channel before the crossover limits move: a
    // limit taken from the new low-pass must not clamp the old high-pass
    // still on screen, and a limit that moves never writes a value.
    m_rebindingChannel = true;
    for (GraphicsEQPoint *p : m_eqPoints)
        p->changeState(channel - 1);
    m_lowPassPoint->changeState(channel - 1);
    m_highPassPoint->changeState(channel - 1);
    m_rebindingChannel = false;
    mDealLPF(m_lowPassPoint->xValue());
    mDealHPF(m_highPassPoint->xValue());
    ui->eqParams_checkbox_pass->changeState(channel - 1);

    ui->main_widget_freellink->setCurrentChannel(channel - 1);
    const QVariant masks = m_device->attributeValue(AttributeID_KV260_FreeLink);
    mDealFreeLinkChanged(masks.canConvert<FreeLinkBit8Channel>() ? masks.value<FreeLinkBit8Channel>()
                                                                 : FreeLinkBit8Channel());
}

void KV260Form::mChangeChannel(bool bChecked)
{
    if (bChecked)
        refreshChannelPage();
}

void KV260Form::mEQPass(bool bChecked)
{
    ui->eqParam_label_eqpass->setVisible(bChecked);
}

void KV260Form::mDealEQParamsReset(bool bResetAll)
{
    int value = 255;
    if (!bResetAll) {
        // Strips 1 to 7 name their channel; with none of them checked the reset goes to 8.
        const MZCombinationWidgetCH *const strips[7] = {ui->main_widget_ch1, ui->main_widget_ch2,
                                                        ui->main_widget_ch3, ui->main_widget_ch4,
                                                        ui->main_widget_ch5, ui->main_widget_ch6,
                                                        ui->main_widget_ch7};
        value = 8;
        for (int k = 0; k < 7; ++k) {
            if (strips[k]->getChannelButton()->isChecked()) {
                value = k + 1;
                break;
            }
        }
    }
    const quint16 id = sender() == ui->eqParams_btn_reset ? AttributeID_KV260_EQReset : AttributeID_KV260_EQResetM1;
    m_device->findAttribute(id)->mSetValue(value);
}

void KV260Form::mDealCurveCH(bool bChecked)
{
    const QObject *const switches[kChannels] = {ui->pp_ck_curveCH1, ui->pp_ck_curveCH2, ui->pp_ck_curveCH3,
                                                ui->pp_ck_curveCH4, ui->pp_ck_curveCH5, ui->pp_ck_curveCH6,
                                                ui->pp_ck_curveCH7, ui->pp_ck_curveCH8};
    int curve = 0;
    for (int k = 0; k < kChannels; ++k) {
        if (sender() == switches[k])
            curve = k + 1;
    }
    EQPanel *panel = ui->eqParams_eqpannel_pannel;
    if (CoordinateSerialCurve *c = panel->curve(curve))
        c->visible = bChecked;
    panel->update();
}

void KV260Form::mDealHPF(float fFreq)
{
    if (m_rebindingChannel)
        return;
    // The low-pass may not go below the high-pass.
    m_lowPassPoint->limits.setLeft(fFreq); // the right edge stays
    MZLineEdit *edit = ui->main_widget_LFilter->getFreqEdit();
    edit->setRange(double(fFreq) < double(kFilterMinHz) ? kLowPassFloorHz : fFreq, edit->maximum());
    MZSlider *slider = ui->main_widget_LFilter->getFreqSlider();
    slider->setPositionLimits(int(fFreq * 10), slider->positionLimitMax());
}

void KV260Form::mDealLPF(float fFreq)
{
    if (m_rebindingChannel)
        return;
    // The high-pass may not go above the low-pass.
    m_highPassPoint->limits.setRight(fFreq); // the left edge stays
    ui->main_widget_HFilter->getFreqEdit()->setRange(kFilterMinHz, fFreq);
    MZSlider *slider = ui->main_widget_HFilter->getFreqSlider();
    slider->setPositionLimits(slider->positionLimitMin(), int(fFreq * 10));
}

void KV260Form::mDealSystemEQPassStateChanged(bool bEabled)
{
    // While the amplifier's DSP is off, nothing that edits its sound may be
    // used; the connection controls stay.
    const QList<QWidget *> editing = {
        ui->main_widget_eqParams, ui->main_widget_mainVolume, ui->main_widget_ch1, ui->main_widget_ch2,
        ui->main_widget_ch3, ui->main_widget_ch4, ui->main_widget_ch5, ui->main_widget_ch6,
        ui->main_widget_ch7, ui->main_widget_ch8, ui->main_btn_resetOutput, ui->main_checkbox_configLock,
        ui->main_widget_chcontrol, ui->title_combo_ss, ui->title_combo_mode, ui->title_label_mode,
        ui->title_combo_level, ui->title_btn_option, ui->title_btn_save, ui->title_btn_load, ui->title_ck_mode,
        ui->label_10, ui->label_11, ui->main_widget_freellink, ui->title_label_modeSelect, ui->label_5,
        ui->eqParam_label_eqpass};
    for (QWidget *w : editing)
        w->setEnabled(bEabled);
    ui->main_widget_ch6->setEnabled(
        ch6StripUsable(m_device->attributeValue(AttributeID_KV260_Bridge).toBool(), bEabled));
}

void KV260Form::resetDspLockOut()
{
    // The flag says what a connected amplifier reported; with the link down
    // nobody reports, so the window is usable again. Set as the device's own
    // value (nothing is sent), so the next "off" after a connect is a change
    // again and locks the window anew.
    ApplyingDeviceData applying(m_device.get());
    m_device->findAttribute(AttributeID_KV260_SystemEQPass)->mSetValue(true);
}

void KV260Form::on_eqs_checkBox_lockfq_toggled(bool checked)
{
    ui->label_4->setText(checked ? tr("图示\n均衡") : tr("参量\n均衡"));
    for (GraphicsEQPoint *p : m_eqPoints)
        p->setFrequencyLocked(checked);
    MZCombinationWidgetEQParams *const bands[kBands] = {
        ui->eq1,  ui->eq2,  ui->eq3,  ui->eq4,  ui->eq5,  ui->eq6,  ui->eq7,  ui->eq8,  ui->eq9,  ui->eq10, ui->eq11,
        ui->eq12, ui->eq13, ui->eq14, ui->eq15, ui->eq16, ui->eq17, ui->eq18, ui->eq19, ui->eq20, ui->eq21, ui->eq22,
        ui->eq23, ui->eq24, ui->eq25, ui->eq26, ui->eq27, ui->eq28, ui->eq29, ui->eq30, ui->eq31};
    for (MZCombinationWidgetEQParams *band : bands) {
        band->getQEdit()->setReadOnly(checked);
        band->getFreqEdit()->setReadOnly(checked);
    }
}

void KV260Form::mDealChannelBtnClick(bool bChecked)
{
    if (!bChecked)
        return;
    if (auto *radio = qobject_cast<QRadioButton *>(sender()))
        m_currentChannelRadio = radio;
}

void KV260Form::mDealActivationDEQ(bool bChecked)
{
    if (!bChecked)
        ui->title_rbtn_peq->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(ui->title_rbtn_deq), static_cast<QWidget *>(ui->title_rbtn_peq),
                       static_cast<QWidget *>(ui->title_label_deq), static_cast<QWidget *>(ui->title_label_peq)})
        w->setVisible(bChecked);
    refreshChannelPage();
}

void KV260Form::mDealDEQEQPointStateChanged(int nIndex)
{
    const int index = 3 * nIndex + m_deqPointGroup->checkedId();
    m_deqModeGroup->changeState(index);
    ui->ais_edit_ais->changeState(index);
}

void KV260Form::mDealEQPointIndex(int nID)
{
    const int index = 3 * m_deqPointGroup->currentStateIndex() + nID;
    m_deqModeGroup->changeState(index);
    ui->ais_edit_ais->changeState(index);
}

void KV260Form::mDealPEQAndDEQChange(bool) {}

void KV260Form::mDealDEQMode(bool) {}
