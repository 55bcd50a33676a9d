// The window's side of the link to the amplifier: the list of amplifiers on
// USB, the automatic connect after one appears, the connect and disconnect
// buttons, the device's results, hot-plug, and the goodbye on close.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "devicemonitor.h"
#include "intervals.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "qhid.h"
#include "ui_kv260form.h"

#include <QDebug>
#include <QEventLoop>

namespace {
constexpr quint16 kAmplifierVendor = 0x8888;
constexpr quint16 kAmplifierProduct = 0x1234;
} // namespace

void KV260Form::on_title_btn_flush_clicked()
{
    m_deviceInterfaces = m_device->hid()->findDevices(kAmplifierVendor, kAmplifierProduct);
    const int n = m_deviceInterfaces.size();
    ui->comboBox->clear();
    for (int i = 1; i <= n; ++i)
        ui->comboBox->addItem(QStringLiteral("USB%1").arg(i)); // the first one is handed over at once
    ui->title_btn_connect->setEnabled(n > 0);
    ui->title_label_emptyUSB->setVisible(n == 0);
    if (n == 0) {
        qDebug("USB OUT");
        m_autoConnect = false;
        return;
    }
    qDebug("USB IN");
    if (m_autoConnect)
        return; // armed once per appearance
    qDebug("USB IN CONNECT");
    m_autoConnect = true;
    // Give the amplifier a moment after it appeared, then press connect a
    // little later; the window keeps responding meanwhile.
    QTimer::singleShot(kvplatform::intervals().autoConnectPause, this,
                       [this] { m_autoConnectTimer.start(kvplatform::intervals().autoConnectDelay); });
}

void KV260Form::on_comboBox_currentIndexChanged(int index)
{
    if (index >= 0 && index < m_deviceInterfaces.size())
        m_device->setHidInterface(m_deviceInterfaces.at(index));
}

void KV260Form::slot_Connect()
{
    m_autoConnectTimer.stop();
    // later: hide the time-out and unrecognised-device notices.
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
    ui->title_btn_connect->setEnabled(true);
    ui->title_btn_flush->setEnabled(true);
}

void KV260Form::mDeviceDealResult(MZExeResult *r)
{
    if (r->result() == ExeResult_Timeout) {
        showDisconnectedButtons();
        // later: the time-out notice.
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
        // later: the unrecognised-device notice, and the result passed on to the dialogs.
    }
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

void KV260Form::watchDeviceChanges()
{
    // Any HID interface that comes or goes makes a rescan, as the amplifier
    // may be among them.
    m_deviceMonitor = new kvplatform::DeviceMonitor(this);
    connect(m_deviceMonitor, &kvplatform::DeviceMonitor::interfaceArrived, this, [this] { hidInsert(); });
    connect(m_deviceMonitor, &kvplatform::DeviceMonitor::interfaceRemoved, this, [this] { hidRemove(); });
    if (!m_deviceMonitor->isListening())
        qWarning("No USB device notifications: plug the amplifier in before starting the program");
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
