// The two languages: Chinese, the language of the sources, and English from
// the built-in catalogue. A switch re-sets every text of the window, its
// panels and its dialogs, in the order the parts depend on each other.

#include "kv260form.h"

#include "logging.h"
#include "mzcombinationwidgetscitem.h"
#include "ui_kv260form.h"

#include <QCoreApplication>
#include <QLocale>

const char *const KV260Form::CataloguePath = ":/Res_KV510/Globalization/cn.qm";
const char *const KV260Form::ChannelNames[8] = {QT_TR_NOOP("CH1"), QT_TR_NOOP("CH2"), QT_TR_NOOP("CH3"),
                                                QT_TR_NOOP("CH4"), QT_TR_NOOP("CH5"), QT_TR_NOOP("CH6"),
                                                QT_TR_NOOP("CH7"), QT_TR_NOOP("CH8")};

void KV260Form::loadCatalogue()
{
    // Built in: a failure is a fault of the build, and the window stays Chinese.
    if (!m_translator.load(QLatin1String(CataloguePath)))
        qCWarning(kvLogWindow, "The built-in English catalogue %s could not be loaded", CataloguePath);
}

void KV260Form::chooseStartLanguage()
{
    m_installedTranslator = nullptr;
    if (QLocale().language() == QLocale::Chinese)
        return;
    qCDebug(kvLogWindow) << "ENGLISH ";
    mChangeLanguage();
}

void KV260Form::mChangeLanguage()
{
    // The other language; the joint-adjustment question lays itself out for it.
    if (m_installedTranslator) {
        QCoreApplication::removeTranslator(m_installedTranslator);
        m_installedTranslator = nullptr;
        ui->main_checkbox_outputJA->layoutForChinese();
    } else {
        QCoreApplication::installTranslator(&m_translator);
        m_installedTranslator = &m_translator;
        ui->main_checkbox_outputJA->layoutForEnglish();
    }
    // The form's texts and "class" values.
    ui->retranslateUi(this);
    restoreStateTexts();
    // The panels.
    ui->main_widget_HFilter->mRetranslateUi();
    ui->main_widget_LFilter->mRetranslateUi();
    for (MZCombinationWidgetCH *strip : channelStrips())
        strip->mRetranslateUi();
    // The dialogs the window keeps, then those of the form's buttons.
    m_noiseGateDialog.retranslate();
    m_firmwareVersionBox.retranslate();
    m_firmwareDialog.mRetranslateUi();
    m_resetDialog.retranslate();
    m_bridgeDialog.retranslate();
    ui->main_checkbox_outputJA->retranslate();
    ui->eqParams_btn_reset->retranslate();
    ui->main_btn_resetOutput->retranslate();
    // The panel's own texts name both panels high-pass.
    ui->main_widget_LFilter->getNameLabel()->setText(tr("低通:"));
    retranslateTextsSetInCode();
    // Renaming the level items is no choice of the user: its binding is cut meanwhile.
    retranslateLevelCombo();
    const bool english = englishInstalled();
    ui->main_btn_delayReset->setText(english ? tr("Delay Reset") : tr("延时复位"));
    setWindowTitle(english ? tr("KV260R Tuning software") : tr("KV260R调音软件"));
    const LANGUAGE_NUM language = english ? LANGUAGE_ENGLISH : LANGUAGE_CHINESE;
    // The name dialogs keep their own texts for each language.
    m_saveNameDialog->updateLanguageText(language);
    m_callNameDialog->updateLanguageText(language);
    // Plain literals, outside the catalogue.
    ui->eqParams_label_pass->setText(english ? QStringLiteral("Pass") : QStringLiteral("直通"));
}

void KV260Form::setSystemParamTitles()
{
    m_systemParam[1].setTitle(tr("蓝牙信号增益"));
    m_systemParam[2].setTitle(tr("USB声卡增益"));
    m_systemParam[3].setTitle(tr("高优先音源输入时动作"));
}

void KV260Form::restoreStateTexts()
{
    // The form's texts are those of the unchecked boxes and of a link at
    // rest; captions that follow a box or the link must show its present state.
    ui->label_4->setText(ui->eqs_checkBox_lockfq->isChecked() ? tr("图示\n均衡") : tr("参量\n均衡"));
    retranslateControlTexts();
    retranslateLinkButtons();
}

QVector<QPair<QComboBox *, QStringList>> KV260Form::comboItems() const
{
    return {{ui->title_combo_ss, {tr("蓝牙"), tr("U盘")}},
            {ui->title_combo_mode, {tr("高电平"), tr("低电平"), tr("蓝牙"), tr("光纤"), tr("USB声卡")}},
            {ui->main_combo_link, {tr("自由联调"), tr("左右联调")}},
            {ui->main_combo_jaOverall1, {tr("关"), tr("以前左为基准"), tr("以前右为基准")}},
            {ui->main_combo_jaOverall2, {tr("关"), tr("以后左为基准"), tr("以后右为基准")}},
            {ui->main_combo_jaOverall3, {tr("关"), tr("以中置为基准"), tr("以超低为基准")}},
            {ui->main_combo_jaOverall4,
             {tr("关"), tr("以前左为基准"), tr("以前右为基准"), tr("以后左为基准"), tr("以后右为基准")}}};
}

void KV260Form::retranslateTextsSetInCode()
{
    // (The lock caption and the other captions that follow a box were set
    // by restoreStateTexts.)
    for (const QPair<QComboBox *, QStringList> &combo : comboItems()) {
        for (int i = 0; i < combo.second.size(); ++i)
            combo.first->setItemText(i, combo.second.at(i));
    }
    retranslateMenus();
    const std::array<MZCombinationWidgetCH *, 8> strips = channelStrips();
    for (int k = 0; k < 8; ++k)
        strips[k]->setChannelName(tr(ChannelNames[k]));
    // The six speakers shown (not the hidden second centre and SUB).
    const QString places[6] = {tr("前左"), tr("前右"), tr("后左"), tr("后右"), tr("中置"), tr("超低")};
    for (int i = 0; i < 6; ++i)
        ui->main_widget_chcontrol->getItem(MZCombinationWidgetSC::SpeakerItems[i])->setName(places[i]);
    ui->eqParams_label_dspSwitch->setOffText(tr("DSP音效已关闭"));
    ui->eqParams_label_dspSwitch->setOnText(tr("DSP音效已开启"));
    ui->eqParams_label_dspSwitch->updateText();
    setupResetDialogTexts();
    m_freeLinkDialog.retranslate();
    m_softwareVersionBox.retranslate();
    m_routingDialog.retranslate();
    m_systemParam[0].setTitle(tr("高电平信号增益"));
    setSystemParamTitles();
    m_saveDialog.setTexts(tr("保存"), tr("保存为内置音效:"), tr("保存电脑文件:"), tr("导出"));
    m_loadDialog.setTexts(tr("调用"), tr("调用内置音效:"), tr("调用电脑文件:"), tr("导入"));
    ui->title_label_text->setText(tr("KV260汽车DSP功放"));
    // The main volume's "off" text, like the strips' gain edits.
    ui->mainVolume_lineedit_gain->setSpecialValueText(-60, tr("关闭"));
}
