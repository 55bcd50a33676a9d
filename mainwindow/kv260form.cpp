// The window's construction, in the order the parts depend on each other,
// and its end. Lines marked "later:" hold the place of steps that come with
// the bindings, menus, dialogs, languages and the EQ page's handlers.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "devicemonitor.h"
#include "graphicseqpoint.h"
#include "kv260menus.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzbuttongroup.h"
#include "mzfocusswitchmatrix.h"
#include "mzstatevalue.h"
#include "mzvirtualdevicekv260.h"
#include "ui_kv260form.h"

#include <QAction>
#include <QCloseEvent>

const char *const KV260Form::FactoryScenePath = ":/Res_KV510/default.sce";

KV260Form::KV260Form(QWidget *parent)
    : MZWidget(parent)
{
    // 1. Members are in place; none has a Qt parent, the dialogs neither.
    // 2. The English catalogue, not installed yet.
    loadCatalogue();
    // 3. The six menus.
    createMenus();
    // 4. The form. Its sheet cascades to every control; it is set at the
    //    end of the construction (see there), which looks the same.
    ui = new Ui::KV260Form;
    ui->setupUi(this);
    m_style.takeBase(KV260Style::baseSheet());
    keepOutOfViewControlsFromFocus();
    // 5.
    ui->title_label_img->setStyleSheet(QStringLiteral("border-image:url(:/Res_KV510/Images/logo.png);"));
    // 6. The row captions stand beside the band editors' rows, which run
    //    Q, gain, frequency from the top.
    ui->eqs_label_q->setGeometry(5, 16, 24, 12);
    ui->eqs_label_gain->setGeometry(5, 33, 24, 12);
    ui->eqs_label_freq->setGeometry(5, 50, 24, 12);
    // 7.
    setupAutoConnect();
    // 8.
    m_softwareVersionBox.textLabel()->setText(QLatin1String(SoftwareVersion));
    // 9.
    setTransparentForMouse({ui->main_label_resetOutput, ui->main_label_outputJA, ui->eqParams_label_pass,
                            ui->eqParams_label_reset, ui->title_label_mode, ui->label_12});
    ui->title_combo_mode->hide();
    ui->title_label_modeSelect->hide();
    setTransparentForMouse({ui->label_5, ui->label_3, ui->label_4, ui->title_label_emptyUSB});
    // 10. The form is designed taller; what lies below stays out of the window.
    resize(1200, 700);
    // 11.
    ui->eqParams_label_dspSwitch->hide();
    setTransparentForMouse({ui->eqParams_label_dspSwitch, ui->title_label_deq, ui->title_label_peq,
                            ui->ais_label_off});
    // 12. The switch mode is shown at once, whatever the box held before.
    connect(ui->title_ck_mode, &QAbstractButton::toggled, this, &KV260Form::mDealSoundModeChange);
    ui->title_ck_mode->setChecked(false);
    mDealSoundModeChange(false);
    // 13.
    ui->main_widget_LFilter->getFreqEdit()->setSpecialValueText(20600, QStringLiteral("OFF"));
    // 14. The base style was taken right after the form was built.
    // 15.
    setupSystemParamDialogs();
    // 16.
    m_sourceGroup.addButton(ui->title_rbtn_hs, 0);
    m_sourceGroup.addButton(ui->title_rbtn_ls, 1);
    ui->title_rbtn_hs->setEnabled(false);
    ui->title_rbtn_ls->setEnabled(false);
    // 17, 18. The delay panel's dots, and each dot alike with its strip's channel button.
    MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    const std::array<MZCombinationWidgetCH *, 8> strips = channelStrips();
    QAbstractButton *const dots[8] = {sc->getButtonFL(), sc->getButtonFR(),     sc->getButtonRL(),
                                      sc->getButtonRR(), sc->getButtonCenter(), sc->getButtonSub(),
                                      sc->getButtonCenter2(), sc->getButtonSub2()};
    for (QAbstractButton *dot : dots)
        m_delayDotGroup.addButton(dot, -1);
    for (int k = 0; k < 8; ++k) {
        m_dotSync[k] = std::make_unique<MZWidgetSynchronizerRadioButton>();
        m_dotSync[k]->addWidget(dots[k]);
        m_dotSync[k]->addWidget(strips[k]->getChannelButton());
        m_dotSync[k]->ensureConnected();
    }
    // 19.
    m_systemParam[3].setUnitText(QStringLiteral("%"));
    // 20. The device model.
    m_device = std::make_unique<MZVirtualDeviceKV260>();
    //     Before the factory scene is loaded, so the routing grid follows it.
    m_routingDialog.setDevice(m_device.get());
    m_noiseGateDialog.setDevice(m_device.get());
    // 21.
    setupResetDialogTexts();
    // 22. The menus' two action groups. The input-sensitivity radios exclude each other.
    createMenuActionGroups();
    auto *sensitivity = new QButtonGroup(this);
    for (QAbstractButton *b : QList<QAbstractButton *>{ui->ais_rbtn_0p775, ui->ais_rbtn_1, ui->ais_rbtn_1p4})
        sensitivity->addButton(b, -1);
    // 23.
    m_deqPointGroup = std::make_unique<MZButtonGroup>();
    m_deqPointGroup->addButton(ui->ais_rbtn_a1, 0);
    m_deqPointGroup->addButton(ui->ais_rbtn_a2, 1);
    m_deqPointGroup->addButton(ui->ais_rbtn_a3, 2);
    for (int c = 0; c < 6; ++c)
        m_deqPointGroup->addState(ui->ais_rbtn_a1);
    setTransparentForMouse({ui->ais_label_a1, ui->ais_label_a2, ui->ais_label_a3});
    connect(m_deqPointGroup.get(), &QButtonGroup::idToggled, this, &KV260Form::mDealEQPointIndex);
    // 24.
    setTransparentForMouse({ui->eqParams_label_ch1, ui->eqParams_label_ch2, ui->eqParams_label_ch3,
                            ui->eqParams_label_ch4, ui->eqParams_label_ch5, ui->eqParams_label_ch6,
                            ui->ais_label_0p775, ui->ais_label_1, ui->ais_label_1p4, ui->ais_label_below,
                            ui->ais_label_above});
    // 25. (nothing)
    // 26.
    setupEQGraph();
    // 27. Main volume in tenths of a dB on the slider.
    ui->mainVolume_vslider_mainVolume->setRange(-600, 60);
    ui->mainVolume_lineedit_gain->setRange(-60, 6);
    ui->mainVolume_lineedit_gain->setSpecialValueText(-60, tr("关闭"));
    connect(ui->mainVolume_vslider_mainVolume, &QSlider::valueChanged, this, &KV260Form::mDealMainValueBySlider);
    connect(ui->mainVolume_lineedit_gain, &MZLineEdit::mValueChanged, this, &KV260Form::mDealMainValueByEdit);
    // 28.
    connect(ui->title_btn_connect, &QPushButton::clicked, this, &KV260Form::mConnectWidgetDeal);
    connect(ui->title_btn_disconnect, &QPushButton::clicked, this, &KV260Form::mConnectWidgetDeal);
    // 29.
    connect(&m_delayUnitGroup, qOverload<QAbstractButton *, bool>(&QButtonGroup::buttonToggled), this, &KV260Form::mDealDelayUint);
    // 30.
    ui->eqParams_btn_m1->setParent(ui->main_widget_eqParams);
    ui->eqParams_label_m1->setParent(ui->main_widget_eqParams);
    ui->eqParams_btn_m1->move(1134, 305);
    ui->eqParams_label_m1->move(1134, 347);
    ui->eqParams_btn_m1->hide();
    ui->eqParams_label_m1->hide();
    // 31.
    setTransparentForMouse({ui->eqParam_label_eqpass});
    connect(m_device.get(), &MZVirtualDevice::mDealResult, this, &KV260Form::mDeviceDealResult);
    // 32.
    for (MZCombinationWidgetCH *strip : strips)
        connect(strip->getChannelButton(), &QAbstractButton::toggled, this, &KV260Form::mChangeChannel);
    // 33. The band editors and the crossover panels drive the graph's points.
    MZCombinationWidgetEQParams *const bands[31] = {
        ui->eq1,  ui->eq2,  ui->eq3,  ui->eq4,  ui->eq5,  ui->eq6,  ui->eq7,  ui->eq8,  ui->eq9,  ui->eq10, ui->eq11,
        ui->eq12, ui->eq13, ui->eq14, ui->eq15, ui->eq16, ui->eq17, ui->eq18, ui->eq19, ui->eq20, ui->eq21, ui->eq22,
        ui->eq23, ui->eq24, ui->eq25, ui->eq26, ui->eq27, ui->eq28, ui->eq29, ui->eq30, ui->eq31};
    MZCombinationWidgetEQParams *const deqBands[3] = {ui->deq1, ui->deq2, ui->deq3};
    for (int k = 0; k < 31; ++k)
        bands[k]->setEQPoint(m_eqPoints[k]);
    for (int k = 0; k < 3; ++k)
        deqBands[k]->setEQPoint(m_deqPoints[k]);
    ui->main_widget_LFilter->setEQPoint(m_lowPassPoint, false);
    ui->main_widget_HFilter->setEQPoint(m_highPassPoint, true);
    // 34.
    ui->main_widget_title->mSetButtonMax(ui->title_btn_max);
    ui->main_widget_title->mSetButtonMin(ui->title_btn_min);
    ui->main_widget_title->mSetButtonNormal(ui->title_btn_normal);
    connect(ui->title_btn_close, &QPushButton::clicked, this, &KV260Form::mDealClose);
    connect(ui->eqParams_checkbox_pass, &QAbstractButton::toggled, this, &KV260Form::mEQPass);
    // 35.
    setWindowFlags(Qt::FramelessWindowHint);
    // 36.
    ui->main_widget_LFilter->getNameLabel()->setText(tr("低通:"));
    // 37. The EQ page's per-channel holders and groups, the delay units' ids.
    setupStateGroups();
    m_delayUnitGroup.addButton(ui->main_checkbox_ms, 0);
    m_delayUnitGroup.addButton(ui->main_checkbox_cm, 1);
    m_delayUnitGroup.addButton(ui->main_checkbox_inch, 2);
    // 38.
    MZCheckBox *const curveSwitches[8] = {ui->pp_ck_curveCH1, ui->pp_ck_curveCH2, ui->pp_ck_curveCH3,
                                          ui->pp_ck_curveCH4, ui->pp_ck_curveCH5, ui->pp_ck_curveCH6,
                                          ui->pp_ck_curveCH7, ui->pp_ck_curveCH8};
    for (int k = 0; k < 8; ++k) {
        strips[k]->setChannelName(tr(ChannelNames[k]));
        curveSwitches[k]->setLabelText(QStringLiteral("CH%1").arg(k + 1));
    }
    ui->pp_ck_curveCH7->hide();
    ui->pp_ck_curveCH8->hide();
    // 39.
    for (int k = 0; k < 31; ++k)
        bands[k]->getNumberLabel()->setText(QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < 3; ++k)
        deqBands[k]->getNumberLabel()->setText(QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    // 40.
    const QList<QWidget *> bandTypeLabels = {ui->eqs_label_lsL, ui->eqs_label_peqL, ui->eqs_label_lsH,
                                             ui->eqs_label_peqH};
    setTransparentForMouse(bandTypeLabels);
    hideAll(bandTypeLabels);
    hideAll({ui->eqs_rbtn_lsL, ui->eqs_rbtn_peqL, ui->eqs_rbtn_lsH, ui->eqs_rbtn_peqH, ui->main_label_line9});
    // 41. The menus' entries; title_btn_option gets the option menu,
    //     title_btn_scenes the scenes menu.
    buildMenuEntries();
    m_firmwareDialog.setDevice(m_device.get());
    // 42. The dynamic-EQ containers move onto the EQ page, hidden.
    ui->eqsParams_widget_ais->setParent(ui->main_widget_eqParams);
    ui->eqsParams_widget_ais->setGeometry(748, 7, 364, 159);
    ui->eqsParams_widget_ais->hide();
    ui->eqsParams_widget_deqParams->setParent(ui->main_widget_eqParams);
    ui->eqsParams_widget_deqParams->setGeometry(748, 175, 364, 217);
    ui->eqsParams_widget_deqParams->hide();
    ui->main_label_lineH->hide();
    // 43-45. The save and call name dialogs, and their link to the mode attribute.
    setupNameDialogs();
    // 46. Every control bound to its attribute, both ways; the dialogs hear
    //     of a preset change before the window.
    bindWidgetsToDevice();
    bindDialogsToDevice();
    bindDeviceToDialogs();
    bindDeviceToWidgets();
    // 47. The joint lists, disconnected until a combo leaves "关".
    buildJointSyncLists();
    // 48.
    setBandTabOrder();
    // 49. The listener regulator's speakers set the delays FL, RL, RR, FR.
    MZLineEdit *const delayEdits[4] = {sc->getEditFL(), sc->getEditRL(), sc->getEditRR(), sc->getEditFR()};
    for (int i = 0; i < 4; ++i)
        connect(ui->main_widget_regulator->item(i), &MZDelayRegulatorItem::mValueChanged, delayEdits[i],
                &MZLineEdit::mSetValue);
    //     The channel buttons of CH1 to CH6, the EQ page's radios and the
    //     delay panel's dots say which channel radio was clicked last.
    QAbstractButton *const eqRadios[6] = {ui->eqParams_rbtn_ch1, ui->eqParams_rbtn_ch2, ui->eqParams_rbtn_ch3,
                                          ui->eqParams_rbtn_ch4, ui->eqParams_rbtn_ch5, ui->eqParams_rbtn_ch6};
    for (int k = 0; k < 6; ++k) {
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(strips[k]->getChannelButton()), eqRadios[k], dots[k]})
            connect(b, &QAbstractButton::clicked, this, &KV260Form::mDealChannelBtnClick);
    }
    connect(m_deqPointGroup.get(), &MZButtonGroup::mStateChanged, this, &KV260Form::mDealDEQEQPointStateChanged);
    connect(m_lowPassPoint, &GraphicsEQPoint::mValueChangedFreq, this, &KV260Form::mDealLPF);
    connect(m_highPassPoint, &GraphicsEQPoint::mValueChangedFreq, this, &KV260Form::mDealHPF);
    //     The left/right link reported by the amplifier, the link-mode combo.
    connect(m_device.get(), &MZVirtualDeviceKV260::mOnLRLink, this, &KV260Form::mDealOnLRLink);
    connect(ui->main_combo_link, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KV260Form::mDealLinkMode);
    //     The device type, told once now: the model knows only the standard type.
    connect(m_device.get(), &MZVirtualDeviceKV260::mDeviceType, this, &KV260Form::mDealDeviceTypeChanged);
    emit m_device->mDeviceType(MZVirtualDeviceKV260::DeviceType_Standard);
    connectDialogs();
    connectMenuEntries();
    // 50.
    setupFocusMatrices();
    // 51.
    syncTotalWithChannels();
    // 52.
    for (MZCheckBox *curveSwitch : curveSwitches)
        connect(curveSwitch, &QAbstractButton::toggled, this, &KV260Form::mDealCurveCH);
    // 53.
    ui->title_btn_disconnect->hide();
    ui->main_widget_ch1->getChannelButton()->setChecked(true);
    ui->main_checkbox_outputJA->setChecked(true);
    ui->main_checkbox_outputJA->setChecked(false);
    ui->main_widget_ch1->getChannelButton()->setChecked(true);
    ui->main_checkbox_ms->setChecked(true);
    ui->eqParams_checkbox_pass->setChecked(true);
    // 54. The factory scene is built in: failing to load it is a fault of the program.
    if (!decodeWithLinksSuspended([this] { return m_device->loadSceneFile(QLatin1String(FactoryScenePath)); })) {
        m_factorySceneFailed = true;
        qCCritical(kvLogWindow, "The built-in factory scene %s could not be loaded", FactoryScenePath);
    }
    // 55. The first scan for amplifiers.
    ui->title_btn_flush->click();
    // 56.
    ui->title_rbtn_peq->setChecked(true);
    m_menus.activationDEQ->setChecked(true);
    m_currentChannelRadio = ui->eqParams_rbtn_ch1;
    setWindowTitle(tr("KV260r调音软件"));
    // 57.
    m_menus.activationDEQ->setChecked(false);
    m_menus.activationDEQ->setVisible(false);
    hideAll({ui->title_label_peq, ui->title_label_deq, ui->title_rbtn_peq, ui->title_rbtn_deq});
    // 58.
    ui->title_label_text->setText(tr("KV260汽车DSP功放"));
    // 59, 60.
    ui->title_combo_level->addItems({tr("高电平"), tr("USB声卡")});
    for (const QPair<QComboBox *, QStringList> &combo : comboItems())
        combo.first->addItems(combo.second);
    ui->title_combo_ReleaseTime->addItems({QStringLiteral("2Atk"), QStringLiteral("4Atk"), QStringLiteral("6Atk"),
                                           QStringLiteral("8Atk"), QStringLiteral("16Atk")});
    // 61. The load dialog keeps its form's texts.
    m_saveDialog.setTexts(tr("保存"), tr("保存为内置音效:"), tr("保存电脑文件:"), tr("导出"));
    // 62.
    ui->title_edit_LimitingLevel->setRange(-30, 6);
    ui->title_edit_ResponseTime->setRange(0.3f, 100);
    // 63.
    for (MZCombinationWidgetCH *strip : strips)
        m_channelGroup.addButton(strip->getChannelButton(), -1);
    // 64. Hot-plug notices.
    watchDeviceChanges();
    // 65.
    for (QAbstractButton *box : linkBoxes())
        connect(box, &QAbstractButton::clicked, this, &KV260Form::mDealFreelinkCheckBox);
    // 66.
    ui->main_checkbox_delayCustomMode->setChecked(true);
    ui->main_checkbox_delayCustomMode->setChecked(false);
    ui->main_widget_ch1->getChannelButton()->click();
    ui->main_checkbox_configLock->setChecked(true);
    // 67. The channels start unlinked, whatever the scene holds.
    m_device->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(FreeLinkBit8Channel());
    // 68. Through index 2, so each selector reports a change.
    ui->main_widget_HFilter->getTypeComboBox()->setCurrentIndex(2);
    ui->main_widget_LFilter->getTypeComboBox()->setCurrentIndex(2);
    ui->main_widget_HFilter->getTypeComboBox()->setCurrentIndex(0);
    ui->main_widget_LFilter->getTypeComboBox()->setCurrentIndex(1);
    // 69.
    mOnMixerOpened(true);
    hideAll({ui->main_widget_ch7, ui->main_widget_ch8, ui->main_checkbox_lrLink, ui->label_12});
    // 70. English unless the system speaks Chinese.
    chooseStartLanguage();

    // Steps 53 to 69 went through the bindings like user edits; the window
    // starts with nothing to save.
    m_device->clearSceneModified();

    // The look, as the first showing will find it: the base sheet with its
    // fragments at the design height. Qt throws away whatever a control
    // learnt from a sheet before its first polish and matches every rule
    // again then, so a sheet set before the form made that work twice for
    // each of some 1,400 controls and inner widgets (the bulk of the
    // start-up). Polished plainly
    // first, the controls take the sheet in one pass, and the first showing
    // finds nothing left to do.
    ensurePolished();
    setStyleSheet(KV260Style::startSheet());
}

KV260Form::~KV260Form()
{
    // A close normally said goodbye already; this covers a window that is
    // destroyed without being closed.
    if (m_device && m_device->linkState() == LinkState_Connected)
        m_device->mSlotDisConnect();
    delete ui;
}

void KV260Form::resizeEvent(QResizeEvent *event)
{
    MZWidget::resizeEvent(event);
    m_style.resized(this);
}

void KV260Form::closeEvent(QCloseEvent *event)
{
    // The title bar's close and the window manager's (Alt+F4, the panel)
    // alike: a modified scene is saved first, or the window stays.
    if (!askToSaveBeforeClosing()) {
        event->ignore();
        return;
    }
    closeNotices();
    disconnectBeforeLeaving();
    MZWidget::closeEvent(event);
}

void KV260Form::mOnMixerOpened(bool bOpened)
{
    ui->title_btn_rounting->setVisible(bOpened);
    for (MZCombinationWidgetCH *strip : channelStrips()) {
        strip->getSourceComboBox()->setVisible(!bOpened);
        strip->setLongScale(bOpened);
    }
}
