#pragma once

#include "hidbackend.h"
#include "kv260style.h"
#include "mzwidget.h"

#include <QList>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

class MZExeResult;
class MZVirtualDeviceKV260;

namespace Ui {
class KV260Form;
}
namespace kvplatform {
class DeviceMonitor;
}

// The tuning console's one window. The class spans several files of its
// folder, one per concern: construction and close here, the controls in
// form/, the look in style/, the link to the amplifier in connection/.
class KV260Form : public MZWidget
{
    Q_OBJECT
public:
    explicit KV260Form(QWidget *parent = nullptr);
    ~KV260Form() override;

    MZVirtualDeviceKV260 *device() const { return m_device.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<MZVirtualDeviceKV260> m_device;
    KV260Style m_style;
    Ui::KV260Form *ui = nullptr;

    // ---- connection/: the amplifiers on USB, the automatic connect, the
    // ---- connect buttons, the device's results and hot-plug.
public:
    // Makes the hot-plug monitor; nullptr when none can be made. Tests hand
    // in a silent one whose notices they send; empty: udev's.
    using DeviceMonitorFactory = std::function<kvplatform::DeviceMonitor *(QObject *parent)>;
    static void setDeviceMonitorFactory(DeviceMonitorFactory factory);

protected:
    // A HID interface arrived or left: rescan.
    virtual void hidInsert();
    virtual void hidRemove();
    // The firmware dialog hears of every device change before the rescan.
    virtual void firmwareDeviceArrived(quint16 vendorId, quint16 productId, const QString &path);
    virtual void firmwareDeviceRemoved(quint16 vendorId, quint16 productId, const QString &path);

private slots:
    void on_title_btn_flush_clicked();
    void on_comboBox_currentIndexChanged(int index);
    void slot_Connect();
    void mConnectWidgetDeal();
    void mDeviceDealResult(MZExeResult *r);

private:
    // Construction: the automatic connect's timers (before the first scan),
    // then the hot-plug monitor.
    void setupAutoConnect();
    void watchDeviceChanges();
    void showDisconnectedButtons();
    void showTimeoutNotice();
    void showUnknownDeviceNotice();

    kvplatform::DeviceMonitor *m_deviceMonitor = nullptr;
    QList<kvplatform::HidInterfaceInfo> m_deviceInterfaces;
    // Armed by the scan that lists an amplifier anew: the pause, then the
    // timer that presses connect. A scan that lists none disarms both.
    bool m_autoConnect = false;
    QTimer m_autoConnectPause;
    QTimer m_autoConnectTimer;
    QMessageBox m_unknownDeviceNotice;
    QMessageBox *m_timeoutNotice = nullptr; // the last time-out's, owned
    // ---- end of connection/
};
