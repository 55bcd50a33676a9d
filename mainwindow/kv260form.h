#pragma once

#include "combinedfrequencydialog.h"
#include "dialogmode.h"
#include "dlgbridge.h"
#include "firewareupdateform.h"
#include "formnoisegatethreshold.h"
#include "formversion.h"
#include "freelinkdialog.h"
#include "hidbackend.h"
#include "kv260menus.h"
#include "kv260style.h"
#include "mzwidget.h"
#include "mzstatevalue.h"
#include "mzsaveloaddialog.h"
#include "mzvirtualdevicekv260.h"
#include "reseteqdialog.h"
#include "systemparam.h"
#include "valuetypes.h"

#include <QButtonGroup>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class GraphicsEQPoint;
class MZButtonGroup;
class MZCombinationWidgetCH;
class MZExeResult;
class MZFocusSwitchMatrix;
class MZVirtualDeviceKV260;
class MZWidgetSynchronizerRadioButton;
class QAbstractButton;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
struct FreeJointRelations;
class QRadioButton;

namespace Ui {
class KV260Form;
}
namespace kvplatform {
class DeviceMonitor;
}

// The tuning console's one window. The class spans several files of its
// folder, one per concern: construction and close here, the controls in
// form/, the look in style/, the link to the amplifier in connection/, the
// EQ page in eqpage/, the delay panel in delay/, the bindings of the
// controls to the device in bindings/.
class KV260Form : public MZWidget
{
    Q_OBJECT
public:
    explicit KV260Form(QWidget *parent = nullptr);
    ~KV260Form() override;

    MZVirtualDeviceKV260 *device() const { return m_device.get(); }

    // The built-in scene the window starts from.
    static const char *const FactoryScenePath;
    // Set when the factory scene could not be loaded at construction.
    bool factorySceneFailed() const { return m_factorySceneFailed; }

    // Longest wait for the amplifier's answer to the disconnect sent on close.
    static constexpr int CloseDisconnectWaitMs = 1000;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // A HID interface arrived or left: rescan.
    virtual void hidInsert();
    virtual void hidRemove();

private slots:
    // connection/: the scan, the choice of interface, the automatic connect,
    // the connect buttons and the device's results.
    void on_title_btn_flush_clicked();
    void on_comboBox_currentIndexChanged(int index);
    void slot_Connect();
    void mConnectWidgetDeal();
    void mDeviceDealResult(MZExeResult *r);
    // The routing is edited in the routing dialog, not on the strips.
    void mOnMixerOpened(bool bOpened);
    // delay/: the corner delays from the listener position, or typed.
    void on_main_checkbox_delayCustomMode_toggled(bool checked);

private:
    // form/: controls that lie wholly outside the window can't be clicked,
    // so they must not take the keyboard focus either.
    void keepOutOfViewControlsFromFocus();
    // The channel strips, CH1 to CH8.
    std::array<MZCombinationWidgetCH *, 8> channelStrips() const;
    // The free-link check boxes, CH1 to CH8.
    std::array<QAbstractButton *, 8> linkBoxes() const;
    void setTransparentForMouse(const QList<QWidget *> &widgets);
    static void hideAll(const QList<QWidget *> &widgets);
    // eqpage/: the EQ curve view, its series, points and curves.
    void setupEQGraph();
    // connection/: hot-plug notices rescan; close waits for the disconnect.
    void watchDeviceChanges();
    void disconnectBeforeLeaving();
    void showDisconnectedButtons();

    // Source playing (title_rbtn_hs 0, title_rbtn_ls 1), delay unit, the
    // delay panel's dots, the channel buttons of the strips.
    QButtonGroup m_sourceGroup;
    QButtonGroup m_delayUnitGroup;
    QButtonGroup m_delayDotGroup;
    QButtonGroup m_channelGroup;
    // ais_rbtn_a1..a3: which dynamic-EQ band is shown, one holder per channel.
    std::unique_ptr<MZButtonGroup> m_deqPointGroup;

    // The EQ graph's points: CHTotal's 31 bands, its low-pass and high-pass
    // points, the three dynamic-EQ points, and the 33 points of each channel.
    GraphicsEQPoint *m_eqPoints[31] = {};
    GraphicsEQPoint *m_lowPassPoint = nullptr;
    GraphicsEQPoint *m_highPassPoint = nullptr;
    GraphicsEQPoint *m_deqPoints[3] = {};
    GraphicsEQPoint *m_curvePoints[8][33] = {};

    // Dot k of the delay panel and the channel button of strip k + 1 alike.
    std::unique_ptr<MZWidgetSynchronizerRadioButton> m_dotSync[8];

    std::unique_ptr<MZVirtualDeviceKV260> m_device;
    kvplatform::DeviceMonitor *m_deviceMonitor = nullptr;
    QList<kvplatform::HidInterfaceInfo> m_deviceInterfaces;
    bool m_autoConnect = false;
    QTimer m_autoConnectTimer;
    bool m_factorySceneFailed = false;
    // The channel radio of the EQ page clicked last.
    QRadioButton *m_currentChannelRadio = nullptr;


    // ---- EQ page and control bindings (eqpage/, bindings/) ----------------
private slots:
    // eqpage/: the channel shown, the EQ page's own controls and locks.
    void mChangeChannel(bool bChecked);
    void mEQPass(bool bChecked);
    void mDealEQParamsReset(bool bResetAll);
    void mDealCurveCH(bool bChecked);
    void mDealHPF(float fFreq);
    void mDealLPF(float fFreq);
    void mDealSystemEQPassStateChanged(bool bEabled);
    void on_eqs_checkBox_lockfq_toggled(bool checked);
    void mDealChannelBtnClick(bool bChecked);
    void mDealActivationDEQ(bool bChecked);
    void mDealDEQEQPointStateChanged(int nIndex);
    void mDealEQPointIndex(int nID);
    void mDealPEQAndDEQChange(bool bChecked);
    void mDealDEQMode(bool bChecked);
    // bindings/: values the device reports that the window shows itself.
    void mDealBridge1(bool bReset);
    void mDealPlaySourceChanged(int nSource);
    void mDealCurrentMode(int nValue);
    void mDealDaleyUintLoadWidget(int nID);
    void mChRountingChanged(int nValue);
    // The level combo's items in the installed language (the language
    // switch); the change of items is not a choice of the user, so its
    // binding is cut meanwhile.
    void retranslateLevelCombo();

private:
    // eqpage/
    void setupStateGroups();
    void syncTotalWithChannels();
    void refreshChannelPage();
    // The channel shown (1 to 8): the first checked channel button of the strips.
    int currentChannel() const;
    // The link to the amplifier is down: the DSP lock-out must not outlive it.
    void resetDspLockOut();
    // bindings/
    void bindWidgetsToDevice();
    void bindDeviceToWidgets();

    // Band types of the lowest and highest band (hidden, bound to nothing)
    // and the dynamic-EQ mode of each channel's three bands.
    std::unique_ptr<MZButtonGroup> m_lowBandTypeGroup;
    std::unique_ptr<MZButtonGroup> m_highBandTypeGroup;
    std::unique_ptr<MZButtonGroup> m_deqModeGroup;
    // Keeps each channel's own curve ("CH1".."CH8") equal to its values on "CHTotal".
    MZWSSList m_mirrorList;
    // Set while the channel switch rebinds the points: the crossover limits
    // are applied once, after all of them show the new channel.
    bool m_rebindingChannel = false;
    // ---- end of EQ page and control bindings -------------------------------

    // ---- dialogs/: the dialogs the window keeps for its whole life ---------
public:
    // The software's own version, shown by its version box.
    static const char *const SoftwareVersion;

    FirewareUpdateForm &firmwareDialog() { return m_firmwareDialog; }
    DLGBridge &bridgeDialog() { return m_bridgeDialog; }
    ResetEQDialog &resetDialog() { return m_resetDialog; }
    // 0 high-level gain, 1 Bluetooth gain, 2 USB-audio gain, 3 action on a high-priority source.
    SystemParam &systemParamDialog(int i) { return m_systemParam[i]; }
    FormNoiseGateThreshold &noiseGateDialog() { return m_noiseGateDialog; }
    FormVersion &firmwareVersionBox() { return m_firmwareVersionBox; }
    FormVersion &softwareVersionBox() { return m_softwareVersionBox; }
    CombinedFrequencyDialog &routingDialog() { return m_routingDialog; }
    MZSaveLoadDialog &saveDialog() { return m_saveDialog; }
    MZSaveLoadDialog &loadDialog() { return m_loadDialog; }
    DialogMode *saveNameDialog() const { return m_saveNameDialog.get(); }
    DialogMode *callNameDialog() const { return m_callNameDialog.get(); }
    FreeLinkDialog &freeLinkDialog() { return m_freeLinkDialog; }

public slots:
    // Preset names come from the amplifier GBK-coded.
    QString GetCorrectUnicode(QByteArray ba);

private slots:
    // The help button of the dynamic-EQ panel.
    void on_ais_btn_question_clicked();

private:
    // Construction, at the steps their controls and the device are ready.
    void setupSystemParamDialogs();
    void setupResetDialogTexts();
    void setupNameDialogs();
    void bindDialogsToDevice();
    void bindDeviceToDialogs();
    void connectDialogs();
    // A result of the device, after the window's own handling.
    void passResultToDialogs(MZExeResult *r);

    FirewareUpdateForm m_firmwareDialog;
    DLGBridge m_bridgeDialog;
    ResetEQDialog m_resetDialog;
    SystemParam m_systemParam[4];
    FormNoiseGateThreshold m_noiseGateDialog;
    FormVersion m_firmwareVersionBox;
    FormVersion m_softwareVersionBox;
    CombinedFrequencyDialog m_routingDialog;
    MZSaveLoadDialog m_saveDialog;
    MZSaveLoadDialog m_loadDialog;
    std::unique_ptr<DialogMode> m_saveNameDialog;
    std::unique_ptr<DialogMode> m_callNameDialog;
    int m_currentMode = 1;
    FreeLinkDialog m_freeLinkDialog;
    // ---- end of dialogs/

    KV260Style m_style;
    Ui::KV260Form *ui = nullptr;

    // ---- connection/, beside its declarations above: the monitor that can
    // ---- be swapped, the firmware dialog's place in the device changes,
    // ---- the automatic connect's pause, and the notices.
public:
    // Makes the hot-plug monitor; nullptr when none can be made. Tests hand
    // in a silent one whose notices they send; unset: udev's.
    using DeviceMonitorFactory = std::function<kvplatform::DeviceMonitor *(QObject *parent)>;
    static void setDeviceMonitorFactory(DeviceMonitorFactory factory);

protected:
    // The firmware dialog hears of every device change before the rescan.
    virtual void firmwareDeviceArrived(quint16 vendorId, quint16 productId, const QString &path);
    virtual void firmwareDeviceRemoved(quint16 vendorId, quint16 productId, const QString &path);

private:
    // Construction: the automatic connect's timers, before the first scan.
    void setupAutoConnect();
    void showTimeoutNotice();
    void showUnknownDeviceNotice();
    // The connect and disconnect buttons' captions for the link's state.
    void retranslateLinkButtons();

    // The pause after a scan lists an amplifier anew; then the auto-connect
    // timer presses connect. A scan that lists none stops both.
    QTimer m_autoConnectPause;
    QMessageBox m_unknownDeviceNotice;
    std::unique_ptr<QMessageBox> m_timeoutNotice; // the last time-out's
    // ---- end of connection/

    // ---- keyboard/: the arrow keys walk the value edits. Left and Right go
    // ---- along the EQ matrix (bands, filters, volume, gains) and the delay
    // ---- matrix, chained into one ring; Ctrl+Up and Ctrl+Down change row.
public:
    MZFocusSwitchMatrix *eqFocusMatrix() const { return m_eqFocusMatrix.get(); }
    MZFocusSwitchMatrix *delayFocusMatrix() const { return m_delayFocusMatrix.get(); }
    // An arrow key pressed in one of the window's widgets: true when a
    // matrix used it up.
    bool mDealFocusKey(const QKeyEvent *event);

private slots:
    // A unit button was toggled: the delay panel and its matrix show that unit.
    void mDealDelayUint(QAbstractButton *pab, bool bChecked);

private:
    void setupFocusMatrices();
    // Rows 0 to 2 of the delay matrix, or all four rows, from the edits shown.
    void fillDelayFocusMatrix(bool withExtraRow);

    std::unique_ptr<MZFocusSwitchMatrix> m_eqFocusMatrix;
    std::unique_ptr<MZFocusSwitchMatrix> m_delayFocusMatrix;
    // Feeds the keys of the window's widgets to the matrices; gone before them.
    std::unique_ptr<QObject> m_focusKeyFilter;
    // ---- end of keyboard/
    // ---- channel links (links/) -------------------------------------------
public:
    // Runs an offline decode of a scene (file or preset) with the link groups
    // cut, so every channel keeps its own decoded values; returns its result.
    bool decodeWithLinksSuspended(const std::function<bool()> &decode);

private slots:
    void mDealFreeLinkChanged(FreeLinkBit8Channel r);
    void mDealFreeLinkChanged(FreeJointRelations *r);
    void mDealLinkMode(int nMode);
    void on_main_checkbox_lrLink_toggled(bool checked);
    void mDealOnLRLink(bool bLRLink);
    void on_main_combo_jaOverall1_currentIndexChanged(int index);
    void on_main_combo_jaOverall2_currentIndexChanged(int index);
    void on_main_combo_jaOverall3_currentIndexChanged(int index);
    void on_main_combo_jaOverall4_currentIndexChanged(int index);

private:
    void buildJointSyncLists();
    void buildLinkSyncGroup(const int *channels, int count);
    // One group over the channels (0-based, the first is the reference):
    // 33 "CHTotal" points, the strip's gain, the EQ pass.
    void appendLinkGroup(MZWSSList &list, const int *channels, int count);
    void jointAdjustChanged(int n, int index);

    // CH1/2, CH3/4, CH5/6 and CH1-4, switched by the joint-adjustment combos.
    MZWSSList m_jointLists[4];
    // One group per channel 1 to 6, rebuilt from the free-link masks.
    MZWSSList m_freeLinkList;
    bool m_linksSuspended = false;
    // ---- end of channel links

    // ---- system/ (and delay/): main volume, factory reset, CH5/CH6 bridge,
    // ---- device type, sound mode, input-source lock, routing dialog; the
    // ---- delay reset; the free-link boxes that open the free-link dialog.
private slots:
    // The slider counts tenths of a dB; the edit shows dB.
    void mDealMainValueBySlider(int nValue);
    void mDealMainValueByEdit(float fValue);
    void mDealReset(bool bReset);
    // The bridge dialog's "是": the links, the CH6 strip, the attribute.
    void mDealBridge(bool bReset);
    void mDealDeviceTypeChanged(MZVirtualDeviceKV260::DeviceType dt);
    void mDealSoundModeChange(bool bChecked);
    void on_main_checkbox_configLock_toggled(bool checked);
    void on_title_btn_rounting_clicked();
    // delay/: the six delays of the unit shown go to 0.
    void on_main_btn_delayReset_clicked();
    // links/: the free-link box of a channel opens the free-link dialog on it.
    void mDealFreelinkCheckBox(bool bToggled);
    // The captions that follow the custom delay mode, the source lock and
    // the sound mode, set anew from those states: the form's retranslation
    // puts back its own texts, which match only one state each.
    void retranslateControlTexts();

private:
    // CH6's strip is usable only while the DSP is on and CH6 is not bridged.
    static bool ch6StripUsable(bool bridged, bool dspEnabled) { return dspEnabled && !bridged; }
    // The amplifier's DSP as last reported (the EQ pass).
    bool dspOn() const;
    // ---- end of system/
    // ---- menus/: the option menu (title_btn_option) and the scenes menu
    // ---- (title_btn_scenes) with the presets, the tab order through the
    // ---- band editors, and the firmware-version key.
public:
    const KV260Menus &menus() const { return m_menus; }
    // Every entry's text again through the installed translator (the
    // language switch); the numbers of the user presets and saves stay.
    void retranslateMenus();
    // Shift+Tab+I: opens the firmware-version box once the key has passed,
    // never from inside the key's own delivery.
    void postFirmwareVersionBox();

private slots:
    // A preset entry: load or save that preset in the amplifier.
    void mDealMode();

private:
    void createMenus();
    void createMenuActionGroups();
    void buildMenuEntries();
    void connectMenuEntries();
    // Q, gain, frequency of each band editor, then the next band's Q.
    void setBandTabOrder();

    KV260Menus m_menus;
    bool m_firmwareVersionBoxPosted = false;
    // ---- end of menus/
    // ---- language/: Chinese (the sources) or English (the built-in
    // ---- catalogue), chosen at start from the system's language and
    // ---- switched from the option menu.
public:
    static const char *const CataloguePath;
    // The channel names of the strips, CH1 to CH8.
    static const char *const ChannelNames[8];
    bool englishInstalled() const { return m_installedTranslator != nullptr; }

public slots:
    // Switches to the other language and re-sets every text.
    void mChangeLanguage();

private:
    void loadCatalogue();
    void chooseStartLanguage();
    void restoreStateTexts();
    void retranslateTextsSetInCode();
    // The items the construction gives the form's combo boxes, in the
    // installed language (the level combo's are retranslateLevelCombo's).
    QVector<QPair<QComboBox *, QStringList>> comboItems() const;
    // The titles of parameter dialogs 2 to 4; the first keeps its form's
    // until a language switch.
    void setSystemParamTitles();

    QTranslator m_translator;
    QTranslator *m_installedTranslator = nullptr; // null while Chinese is shown
    // ---- end of language/
    // ---- scenes/: scene files, presets in the amplifier, the close question
private slots:
    // The file buttons of the save and load dialogs (and the scenes menu).
    void mDealSaveFile();
    void mDealLoadFile();
    // The title bar's close button: the same way out as the window manager's.
    void mDealClose();
    // A preset chosen in the load dialog.
    void slot_mModesChecked(int index);

private:
    // The name dialogs' answers. Plain functions, connected by pointer: as
    // slots their names would look like automatic "on_<object>_<signal>"
    // connections to setupUi.
    void on_SaveClick(QString str);
    void on_CallClick(QString str);
    void on_SaveModeClick(int num);

    // Asks whether to save a modified scene; true when the window may close.
    bool askToSaveBeforeClosing();
    // Asks for a path and saves the scene there; false when nothing was
    // saved (cancelled or failed), which a message says while closing.
    bool saveSceneAsked(bool closing);
    bool saveSceneTo(const QString &path, bool closing);
    // Refused while the link is being made. Reads and checks the file first:
    // a bad one changes nothing. Then the links are cut (if asked) and the
    // scene is loaded or sent.
    bool loadSceneFrom(const QString &path, bool unlinkFirst);
    void unlinkAllChannels();
    // A scene sent to the amplifier and not taken: say so.
    void showSceneResult(const MZExeResult *r);
    void showSceneNotice(QMessageBox::Icon icon, const QString &text);
    // Closes the notices still open, so that the program ends with the window.
    void closeNotices();

    // The last scene message; one on screen at a time.
    std::unique_ptr<QMessageBox> m_sceneNotice;
    // Set while the close question is open: a second close waits for it.
    bool m_askingToClose = false;
    // ---- end of scenes/
};
