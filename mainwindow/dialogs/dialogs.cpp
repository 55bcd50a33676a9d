// The dialogs the window keeps: their set-up during construction, the
// bindings that end at them, the buttons that open them, and what the
// window passes on to them (preset names, device results).

#include "kv260form.h"

#include "attributecatalogue.h"
#include "formdeqmodedescription.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzlineedit.h"
#include "mzvirtualdevicekv260.h"
#include "presetnames.h"
#include "ui_kv260form.h"

#include <QLabel>

const char *const KV260Form::SoftwareVersion = "1.0.3.221216";

namespace {
constexpr auto attributeValueSlot = QOverload<float>::of(&MZDeviceAttribute::mSetValue);
constexpr auto attributeValueSignal = QOverload<float>::of(&MZDeviceAttribute::mValueChanged);
constexpr auto attributeTextSignal = QOverload<QString>::of(&MZDeviceAttribute::mValueChanged);

// The system parameters the four parameter dialogs edit, in their order.
constexpr quint16 kSystemParamIds[4] = {AttributeID_KV260_HighLevelGain, AttributeID_KV260_BluetoothGain,
                                        AttributeID_KV260_USBAudioGain, AttributeID_KV260_HighPriorityAction};
} // namespace

void KV260Form::setupSystemParamDialogs()
{
    m_systemParam[0].setRange(-60, 6, 0.1f);
    m_systemParam[1].setRange(-60, 0, 0.1f);
    m_systemParam[2].setRange(-60, 0, 0.1f);
    m_systemParam[3].setRange(0, 100, 1);
    setSystemParamTitles();
}

void KV260Form::setupResetDialogTexts()
{
    m_resetDialog.setTopText(tr(" "));
    m_resetDialog.setHeadingText(tr("警告！"));
    m_resetDialog.setMessageText(tr("该操作将会恢复到出厂时的状态"));
}

void KV260Form::setupNameDialogs()
{
    // The name dialogs only ask; the window does the saving and loading.
    m_saveNameDialog = std::make_unique<DialogMode>();
    m_saveNameDialog->setup(DIALOG_TYPE_SAVE, m_currentMode, tr("  保存"), tr("保存为内置音效："),
                            tr("保存为电脑文件："), tr("导出"), 0, 0, 359, 231, QString(), 0);
    connect(m_saveNameDialog.get(), &DialogMode::evt_click, this, &KV260Form::on_SaveClick);
    connect(m_saveNameDialog.get(), &DialogMode::evt_modeClick, this, &KV260Form::on_SaveModeClick);
    connect(m_saveNameDialog.get(), &DialogMode::evt_click, m_saveNameDialog.get(), &QDialog::reject);
    connect(m_saveNameDialog.get(), &DialogMode::evt_modeClick, m_saveNameDialog.get(), &QDialog::reject);
    m_saveNameDialog->setCallOrSaveMode(0);

    m_callNameDialog = std::make_unique<DialogMode>();
    m_callNameDialog->setup(DIALOG_TYPE_CALL, m_currentMode, tr("  调用"), tr("调用内置音效："),
                            tr("调用电脑文件："), tr("导入"), 0, 0, 359, 231, QString(), 0);
    connect(m_callNameDialog.get(), &DialogMode::evt_click, this, &KV260Form::on_CallClick);
    connect(m_callNameDialog.get(), &DialogMode::evt_click, m_callNameDialog.get(), &QDialog::reject);
    connect(m_callNameDialog.get(), &DialogMode::evt_modeClick, m_callNameDialog.get(), &QDialog::reject);
    m_callNameDialog->setCallOrSaveMode(1);

    auto *mode = static_cast<MZDeviceAttributeMode *>(m_device->findAttribute(AttributeID_KV260_Mode));
    connect(m_saveNameDialog.get(), &DialogMode::evt_modeClick, mode, &MZDeviceAttributeMode::mSaveMode);
    connect(m_callNameDialog.get(), &DialogMode::evt_modeClick, mode, &MZDeviceAttributeMode::mLoadMode);
}

void KV260Form::bindDialogsToDevice()
{
    auto *mode = static_cast<MZDeviceAttributeMode *>(m_device->findAttribute(AttributeID_KV260_Mode));
    // The load dialog's choice goes to the mode attribute through
    // slot_mModesChecked alone, so one choice is one load.
    connect(&m_loadDialog, &MZSaveLoadDialog::mModesChecked, this, &KV260Form::slot_mModesChecked);
    connect(&m_saveDialog, &MZSaveLoadDialog::mModesChecked, mode, &MZDeviceAttributeMode::mSaveMode);
    for (int i = 0; i < 4; ++i)
        connect(m_systemParam[i].valueEdit(), &MZLineEdit::mValueChanged,
                m_device->findAttribute(kSystemParamIds[i]), attributeValueSlot);
}

void KV260Form::bindDeviceToDialogs()
{
    // The preset in use, as the amplifier reports it or a load makes it; a
    // save into a preset changes the value but not the preset in use.
    auto *mode = static_cast<MZDeviceAttributeMode *>(m_device->findAttribute(AttributeID_KV260_Mode));
    connect(mode, &MZDeviceAttributeMode::mModeChanged, &m_loadDialog, &MZSaveLoadDialog::mSetMode);
    connect(mode, &MZDeviceAttributeMode::mModeChanged, m_callNameDialog.get(), &DialogMode::setCurrentMode);
    connect(m_device->findAttribute(AttributeID_KV260_FirmwareVersion), attributeTextSignal,
            m_firmwareVersionBox.textLabel(), &QLabel::setText);
    for (int i = 0; i < 4; ++i)
        connect(m_device->findAttribute(kSystemParamIds[i]), attributeValueSignal, &m_systemParam[i],
                &SystemParam::mSetValue);
}

void KV260Form::connectDialogs()
{
    connect(&m_bridgeDialog, &DLGBridge::mBridge, this, &KV260Form::mDealBridge);
    connect(&m_resetDialog, &ResetEQDialog::mResetAll, this, &KV260Form::mDealReset);
    connect(&m_saveDialog, &MZSaveLoadDialog::mButtonClicked, this, &KV260Form::mDealSaveFile);
    connect(&m_loadDialog, &MZSaveLoadDialog::mButtonClicked, this, &KV260Form::mDealLoadFile);
    connect(&m_freeLinkDialog, &FreeLinkDialog::mRelationChanged, this,
            QOverload<FreeJointRelations *>::of(&KV260Form::mDealFreeLinkChanged));
    connect(ui->title_btn_load, &QAbstractButton::clicked, &m_loadDialog, &QDialog::exec);
    connect(ui->title_btn_save, &QAbstractButton::clicked, &m_saveDialog, &QDialog::exec);
}

void KV260Form::on_ais_btn_question_clicked()
{
    formDEQModeDescription description;
    description.retranslate();
    description.exec();
}

QString KV260Form::GetCorrectUnicode(QByteArray ba)
{
    // Without a GBK codec in this Qt the bytes are read as UTF-8, with a warning.
    return kvDecodePresetName(ba);
}

void KV260Form::passResultToDialogs(MZExeResult *r)
{
    const MZDeviceAttribute *attribute = r->attribute();
    if (r->result() != ExeResult_Timeout && attribute && attribute->id() == AttributeID_KV260_LoadModeName) {
        const QVariant value = attribute->value();
        RequestKV730ModeAllNameData names; // zeros stand in for a value of another kind
        if (value.canConvert<RequestKV730ModeAllNameData>())
            names = value.value<RequestKV730ModeAllNameData>();
        QStringList texts;
        for (int i = 0; i < 6; ++i) {
            const QByteArray bytes = names.nameBytes(i);
            qCDebug(kvLogWindow) << "preset name" << i + 1 << bytes;
            texts << GetCorrectUnicode(bytes);
        }
        if (m_saveNameDialog && m_callNameDialog) {
            m_saveNameDialog->setNameLst(texts);
            m_callNameDialog->setNameLst(texts);
        }
    }
    m_firmwareDialog.mDealResult(r);
}
