// The window's side of the link to the amplifier: the list of amplifiers on
// USB, the automatic connect after one appears, the connect and disconnect
// buttons, the device's results with their notices, hot-plug, and the
// goodbye on close.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "devicemonitor.h"
#include "firmwaretransfer.h"
#include "intervals.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "qhid.h"
#include "ui_kv260form.h"

#include <QEventLoop>
#include <QMessageBox>

namespace {
constexpr quint16 kAmplifierVendor = 0x8888;
constexpr quint16 kAmplifierProduct = 0x1234;

kvplatform::DeviceMonitor *systemDeviceMonitor(QObject *parent)
{
    auto *monitor = new kvplatform::DeviceMonitor(parent);
    if (monitor->isListening())
        return monitor;
    delete monitor;
    return nullptr;
}

KV260Form::DeviceMonitorFactory &deviceMonitorFactory()
{
    static KV260Form::DeviceMonitorFactory factory;
    return factory;
}
} // namespace

void KV260Form::setDeviceMonitorFactory(DeviceMonitorFactory factory)
{
    deviceMonitorFactory() = std::move(factory);
}

void KV260Form::on_title_btn_flush_clicked()
{
    // A rescan keeps the amplifier in use: the open link is never touched,
    // and the choice stays while its interface is still listed.
    const QString chosen = m_device->hid()->selectedInterface().path;
    // The boot loader carries the amplifier's ids; it is the firmware
    // dialog's, never a choice of the window.
    m_deviceInterfaces.clear();
    for (const kvplatform::HidInterfaceInfo &info : m_device->hid()->findDevices(kAmplifierVendor, kAmplifierProduct))
        if (!(info.usagePage == kvfirmware::BootLoaderUsagePage && info.usage == kvfirmware::BootLoaderUsage))
            m_deviceInterfaces << info;
    const int n = m_deviceInterfaces.size();
    int keep = 0;
    for (int i = 0; i < n; ++i)
        if (m_deviceInterfaces.at(i).path == chosen)
            keep = i;
    {
        const QSignalBlocker quiet(ui->comboBox);
        ui->comboBox->clear();
        for (int i = 1; i <= n; ++i)
            ui->comboBox->addItem(QStringLiteral("USB%1").arg(i));
        ui->comboBox->setCurrentIndex(n > 0 ? keep : -1);
    }
    on_comboBox_currentIndexChanged(ui->comboBox->currentIndex());
    // Connect is offered only to a link that is down: a second connect
    // while one is under way or up would start a second poll.
    ui->title_btn_connect->setEnabled(n > 0 && m_device->linkState() == LinkState_Disconnected);
    ui->title_label_emptyUSB->setVisible(n == 0);
    if (n == 0) {
        qCDebug(kvLogUsb, "USB OUT");
        // Gone before the automatic connect fired: it goes with it.
        m_autoConnect = false;
        m_autoConnectPause.stop();
        m_autoConnectTimer.stop();
        return;
    }
    qCDebug(kvLogUsb, "USB IN");
    if (m_autoConnect)
        return; // armed once per appearance
    // During a firmware update the amplifier leaves and comes back as the
    // boot loader and again as itself: the firmware dialog does the talking.
    if (m_firmwareDialog.isUpdateActive())
        return;
    qCDebug(kvLogUsb, "USB IN CONNECT");
    m_autoConnect = true;
    // Give the amplifier a moment after it appeared, then press connect a
    // little later; the window keeps responding meanwhile.
    m_autoConnectPause.start(kvplatform::intervals().autoConnectPause);
}

void KV260Form::on_comboBox_currentIndexChanged(int index)
{
    if (index >= 0 && index < m_deviceInterfaces.size())
        m_device->setHidInterface(m_deviceInterfaces.at(index));
}

void KV260Form::slot_Connect()
{
    m_autoConnectTimer.stop();
    if (m_deviceInterfaces.isEmpty() || m_device->linkState() != LinkState_Disconnected
        || m_firmwareDialog.isUpdateActive())
        return;
    if (m_timeoutNotice)
        m_timeoutNotice->hide();
    m_unknownDeviceNotice.hide();
    emit ui->title_btn_connect->clicked(true);
}

void KV260Form::mConnectWidgetDeal()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    if (button == ui->title_btn_connect)
        button->setText(tr("连接中..."));
    else
        button->setText(tr("断开中..."));
    ui->comboBox->setEnabled(false);
    button->setEnabled(false);
    ui->title_btn_flush->setEnabled(false);
}

void KV260Form::showDisconnectedButtons()
{
    resetDspLockOut();
    ui->title_btn_disconnect->hide();
    ui->title_btn_connect->setText(tr("未连接"));
    ui->title_btn_connect->show();
    ui->comboBox->setEnabled(true);
    // With nothing listed there is nothing to connect to.
    ui->title_btn_connect->setEnabled(!m_deviceInterfaces.isEmpty());
    ui->title_btn_flush->setEnabled(true);
}

void KV260Form::retranslateLinkButtons()
{
    // The form's captions are those of a link at rest: while one is being
    // made or ended the button under way keeps saying so.
    const int state = m_device->linkState();
    ui->title_btn_connect->setText(state == LinkState_Connecting ? tr("连接中...") : tr("未连接"));
    ui->title_btn_disconnect->setText(state == LinkState_Disconnecting ? tr("断开中...") : tr("已连接"));
}

void KV260Form::showTimeoutNotice()
{
    // One notice on screen however many time-outs came.
    m_timeoutNotice = std::make_unique<QMessageBox>(QMessageBox::Information, tr("提示!"), tr("连接超时!"), QMessageBox::NoButton,
                                      nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_timeoutNotice->show();
}

void KV260Form::showUnknownDeviceNotice()
{
    m_unknownDeviceNotice.hide();
    m_unknownDeviceNotice.setStandardButtons(QMessageBox::Ok);
    m_unknownDeviceNotice.button(QMessageBox::Ok)->setText(tr("确定"));
    m_unknownDeviceNotice.setText(tr("不能识别的设备！"));
    m_unknownDeviceNotice.setWindowTitle(englishInstalled() ? tr("KV260R Tuning software") : tr("KV260R调音软件"));
    m_unknownDeviceNotice.show();
}

void KV260Form::mDeviceDealResult(MZExeResult *r)
{
    if (r->result() == ExeResult_Timeout) {
        showDisconnectedButtons();
        showTimeoutNotice();
    } else {
        const MZDeviceAttribute *attribute = r->attribute();
        const quint16 id = attribute ? attribute->id() : 0xFFFF;
        if (id == AttributeID_KV260_Connection && r->result() == ExeResult_Ok) {
            if (m_device->attributeValue(AttributeID_KV260_Connection).toInt() == 0) {
                ui->title_btn_connect->hide();
                ui->title_btn_disconnect->setText(tr("已连接"));
                ui->title_btn_disconnect->show();
                ui->title_btn_disconnect->setEnabled(true);
                ui->comboBox->setEnabled(false);
                ui->title_btn_flush->setEnabled(false);
            } else {
                showDisconnectedButtons();
            }
        }
        if (id == AttributeID_KV260_FirmwareVersion && r->result() == ExeResult_UnknownDevice)
            showUnknownDeviceNotice();
        showSceneResult(r);
    }
    // A time-out goes to the dialogs too: the firmware dialog waiting for a
    // disconnect must learn that none came, or it would wait for ever.
    passResultToDialogs(r);
    delete r;
}

void KV260Form::hidInsert()
{
    emit ui->title_btn_flush->clicked(true);
}

void KV260Form::hidRemove()
{
    emit ui->title_btn_flush->clicked(true);
}

void KV260Form::firmwareDeviceArrived(quint16 vendorId, quint16 productId, const QString &path)
{
    m_firmwareDialog.deviceArrived(vendorId, productId, path);
}

void KV260Form::firmwareDeviceRemoved(quint16 vendorId, quint16 productId, const QString &path)
{
    m_firmwareDialog.deviceRemoved(vendorId, productId, path);
}

void KV260Form::setupAutoConnect()
{
    m_autoConnect = false;
    m_autoConnectPause.setSingleShot(true);
    connect(&m_autoConnectPause, &QTimer::timeout, this,
            [this] { m_autoConnectTimer.start(kvplatform::intervals().autoConnectDelay); });
    connect(&m_autoConnectTimer, &QTimer::timeout, this, &KV260Form::slot_Connect);
}

void KV260Form::watchDeviceChanges()
{
    const DeviceMonitorFactory &factory = deviceMonitorFactory();
    m_deviceMonitor = factory ? factory(this) : systemDeviceMonitor(this);
    if (!m_deviceMonitor) {
        // The window works on without hot-plug: the amplifier must then be
        // plugged in before the program starts.
        auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), QStringLiteral("注册USB设备通知失败"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    // Any HID interface that comes or goes makes a rescan, as the amplifier
    // may be among them; the firmware dialog hears of it first, as a boot
    // loader arriving is its cue.
    connect(m_deviceMonitor, &kvplatform::DeviceMonitor::interfaceArrived, this,
            [this](quint16 vendorId, quint16 productId, const QString &path) {
                firmwareDeviceArrived(vendorId, productId, path);
                hidInsert();
            });
    connect(m_deviceMonitor, &kvplatform::DeviceMonitor::interfaceRemoved, this,
            [this](quint16 vendorId, quint16 productId, const QString &path) {
                firmwareDeviceRemoved(vendorId, productId, path);
                hidRemove();
            });
}

void KV260Form::disconnectBeforeLeaving()
{
    // A disconnect only queued would be lost when the program ends, and the
    // amplifier would stay in its linked state: send it and wait for its
    // answer, but not for long.
    if (!m_device || m_device->linkState() != LinkState_Connected)
        return;
    m_device->mSlotDisConnect();
    QEventLoop loop;
    QTimer::singleShot(CloseDisconnectWaitMs, &loop, &QEventLoop::quit);
    connect(m_device.get(), &MZVirtualDevice::mDealResult, &loop, [this, &loop] {
        if (m_device->linkState() != LinkState_Disconnecting)
            loop.quit();
    });
    if (m_device->linkState() == LinkState_Disconnecting)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}
