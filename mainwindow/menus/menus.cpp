// The option menu and the scenes menu: their entries, what the entries open,
// and their texts in the installed language. The entries that edit amplifier
// settings are bound with the other controls (bindings/).

#include "kv260form.h"

#include "kv260menus.h"
#include "ui_kv260form.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// The built-in presets 8 to 15, in their order.
const char *const kBuiltInPresetNames[8] = {QT_TRANSLATE_NOOP("KV260Form", "大厅"), QT_TRANSLATE_NOOP("KV260Form", "古典"),
                                            QT_TRANSLATE_NOOP("KV260Form", "流行"), QT_TRANSLATE_NOOP("KV260Form", "派对"),
                                            QT_TRANSLATE_NOOP("KV260Form", "瑞格"), QT_TRANSLATE_NOOP("KV260Form", "舞曲"),
                                            QT_TRANSLATE_NOOP("KV260Form", "现场"), QT_TRANSLATE_NOOP("KV260Form", "摇滚")};
constexpr int kUserPresets = 6;

// A submenu whose entry stays hidden; it keeps its connections.
QAction *addHiddenSubmenu(QMenu *parent, QMenu *submenu, const QString &title)
{
    submenu->setTitle(title);
    QAction *entry = parent->addMenu(submenu);
    entry->setVisible(false);
    return entry;
}

QAction *addCheckable(QMenu *menu, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    return action;
}

} // namespace

void KV260Form::createMenus()
{
    for (QMenu **menu : {&m_menus.option, &m_menus.scenes, &m_menus.save, &m_menus.preset, &m_menus.source,
                         &m_menus.sourcePreference})
        *menu = new QMenu(this);
}

void KV260Form::createMenuActionGroups()
{
    m_menus.presetGroup = new QActionGroup(this);
    m_menus.presetGroup->setExclusive(true);
    m_menus.sourceGroup = new QActionGroup(this);
    m_menus.sourceGroup->setExclusive(true);
}

void KV260Form::buildMenuEntries()
{
    KV260Menus &m = m_menus;
    QMenu *option = m.option;

    m.language = option->addAction(tr("English"));
    m.presetEntry = addHiddenSubmenu(option, m.preset, tr("预设"));
    m.factoryReset = option->addAction(tr("恢复出厂设置"));

    // Which source plays; shown nowhere and wired to nothing.
    m.sourceEntry = addHiddenSubmenu(option, m.source, tr("音源选择"));
    m.sourceHighLevel = addCheckable(m.source, tr("高电平"));
    m.sourceUSB = addCheckable(m.source, tr("USB"));
    m.sourceGroup->addAction(m.sourceHighLevel);
    m.sourceGroup->addAction(m.sourceUSB);

    m.highLevelGain = option->addAction(tr("高电平信号增益"));
    m.bluetoothGain = option->addAction(tr("蓝牙信号增益"));
    m.usbAudioGain = option->addAction(tr("USB声卡增益"));
    for (QAction *hidden : {m.highLevelGain, m.bluetoothGain, m.usbAudioGain})
        hidden->setVisible(false);
    m.noiseGate = option->addAction(tr("噪声门阈值"));

    // The source preference: three switches of their own, not exclusive. The
    // submenu gets its own title only from the language switch.
    m.sourcePreferenceEntry = addHiddenSubmenu(option, m.sourcePreference, tr("音源选择"));
    m.preferHighLevel = addCheckable(m.sourcePreference, tr("高电平"));
    m.preferBluetooth = addCheckable(m.sourcePreference, tr("Bluetooth"));
    m.preferUSB = addCheckable(m.sourcePreference, tr("USB"));

    m.highPriorityAction = option->addAction(tr("高优先音源输入时动作"));
    m.highPriorityAction->setVisible(false);
    m.activationDEQ = addCheckable(option, tr("激活DEQ"));
    m.firmwareVersion = option->addAction(tr("查看固件版本号"));
    m.softwareVersion = option->addAction(tr("查看软件版本号"));

    m.load = m.scenes->addAction(tr("调用"));
    m.saveEntry = m.scenes->addAction(tr("保存"));
    m.scenes->addSeparator();
    m.importFile = m.scenes->addAction(tr("导入"));
    m.exportFile = m.scenes->addAction(tr("导出"));

    // Presets 1 to 6 are the user's (hidden here, the preset dialogs reach
    // them), 8 to 15 built in; 7 is none. A save entry goes with each user preset.
    for (int i = 0; i < KV260Menus::PresetCount; ++i) {
        const int number = i < kUserPresets ? i + 1 : i + 2;
        QAction *preset = m.preset->addAction(QString::number(number));
        preset->setVisible(i >= kUserPresets);
        if (i == kUserPresets - 1)
            m.preset->addSeparator();
        if (number >= 8)
            preset->setText(tr(kBuiltInPresetNames[number - 8]));
        preset->setData(number & 0x7F);
        preset->setCheckable(true);
        m.presetGroup->addAction(preset);
        m.presets[i] = preset;
        if (i < kUserPresets) {
            QAction *save = m.save->addAction(QString::number(number));
            save->setData(int(qint8(quint8(number | 0x80))));
            m.saves[i] = save;
        }
    }
    // The preset submenu serves twice: hidden in the option menu, and as "调用".
    m.load->setMenu(m.preset);
    m.saveEntry->setMenu(m.save);

    ui->title_btn_option->setMenu(m.option);
    ui->title_btn_scenes->setMenu(m.scenes);
}

void KV260Form::connectMenuEntries()
{
    KV260Menus &m = m_menus;
    connect(m.importFile, &QAction::triggered, this, &KV260Form::mDealLoadFile);
    connect(m.exportFile, &QAction::triggered, this, &KV260Form::mDealSaveFile);
    connect(m.factoryReset, &QAction::triggered, &m_resetDialog, &QDialog::exec);
    connect(m.language, &QAction::triggered, this, &KV260Form::mChangeLanguage);
    connect(m.highLevelGain, &QAction::triggered, &m_systemParam[0], &QDialog::exec);
    connect(m.bluetoothGain, &QAction::triggered, &m_systemParam[1], &QDialog::exec);
    connect(m.usbAudioGain, &QAction::triggered, &m_systemParam[2], &QDialog::exec);
    connect(m.noiseGate, &QAction::triggered, &m_noiseGateDialog, &QDialog::exec);
    connect(m.highPriorityAction, &QAction::triggered, &m_systemParam[3], &QDialog::exec);
    connect(m.firmwareVersion, &QAction::triggered, &m_firmwareVersionBox, &QDialog::exec);
    connect(m.softwareVersion, &QAction::triggered, &m_softwareVersionBox, &QDialog::exec);
    connect(m.activationDEQ, &QAction::toggled, this, &KV260Form::mDealActivationDEQ);
}

void KV260Form::retranslateMenus()
{
    KV260Menus &m = m_menus;
    m.language->setText(tr("English"));
    m.presetEntry->setText(tr("预设"));
    m.factoryReset->setText(tr("恢复出厂设置"));
    m.load->setText(tr("调用"));
    m.saveEntry->setText(tr("保存"));
    m.importFile->setText(tr("导入"));
    m.exportFile->setText(tr("导出"));
    m.sourceEntry->setText(tr("音源选择"));
    m.sourceHighLevel->setText(tr("高电平"));
    m.sourceUSB->setText(tr("USB"));
    m.highLevelGain->setText(tr("高电平信号增益"));
    m.bluetoothGain->setText(tr("蓝牙信号增益"));
    m.usbAudioGain->setText(tr("USB声卡增益"));
    m.noiseGate->setText(tr("噪声门阈值"));
    m.sourcePreferenceEntry->setText(tr("音源优先选择"));
    m.preferHighLevel->setText(tr("高电平"));
    m.preferBluetooth->setText(tr("Bluetooth"));
    m.preferUSB->setText(tr("USB"));
    m.highPriorityAction->setText(tr("高优先音源输入时动作"));
    m.activationDEQ->setText(tr("激活DEQ"));
    m.firmwareVersion->setText(tr("查看固件版本号"));
    m.softwareVersion->setText(tr("查看软件版本号"));
    // The user presets and save entries keep their numbers.
    for (int i = kUserPresets; i < KV260Menus::PresetCount; ++i)
        m.presets[i]->setText(tr(kBuiltInPresetNames[i - kUserPresets]));
}
