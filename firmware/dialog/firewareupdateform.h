#pragma once

#include "dialogframe.h"
#include "firmwareimage.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class MZExeResult;
class MZVirtualDevice;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace kvfirmware {
class FirmwareTransfer;
}

// The firmware-update dialog: a file, Update, a progress bar and the outcome.
//
// Update reads and checks the whole file first (a regular file of at most
// kvfirmware::MaxFileSize bytes; nothing else is opened); only a file that
// can be sent goes on. A connected amplifier is disconnected first (the
// window forwards the device results to mDealResult). Then a boot loader
// already present gets the file at once; otherwise the amplifier
// (0x8888/0x1234, its application interface) is told to restart as its boot
// loader and the dialog is armed: the boot loader's arrival (forwarded to
// deviceArrived), or the boot loader found in the list of interfaces (looked
// at every intervals().bootLoaderPoll and once more at the end), starts the
// transfer, once; if it has not come within intervals().bootLoaderWait the
// user is told so. The transfer runs on a worker thread; Cancel and closing
// are refused while it runs, and its outcome is always shown.
//
// While an update is under way (isUpdateActive) the window must not connect
// to anything by itself: the boot loader carries the amplifier's ids.
class FirewareUpdateForm : public QDialog
{
    Q_OBJECT
public:
    enum State {
        Idle,
        WaitingForDisconnect, // the amplifier is being disconnected
        WaitingForBootLoader, // switched; armed for the boot loader's arrival
        Transferring,
    };

    explicit FirewareUpdateForm(QWidget *parent = nullptr);
    ~FirewareUpdateForm() override;

    // The device model (not owned); without one the amplifier counts as not connected.
    void setDevice(MZVirtualDevice *device) { m_device = device; }

    State state() const { return m_state; }
    bool isUpdateActive() const { return m_state != Idle; }
    // What the user was told last.
    QString statusText() const;

signals:
    void updateActiveChanged(bool active);

public slots:
    void mDealOpenFile();
    void mDealUpdate();
    // Device results, forwarded by the window (time-outs included); the
    // caller keeps ownership.
    void mDealResult(MZExeResult *e);
    void mRetranslateUi();
    // Device changes, forwarded by the window from its device monitor.
    void deviceArrived(quint16 vendorId, quint16 productId, const QString &path);
    void deviceRemoved(quint16 vendorId, quint16 productId, const QString &path);
    // Escape: as Cancel; refused while the transfer runs.
    void reject() override;

protected:
    // The file the user picks; empty when none. Tests replace it.
    virtual QString askForFile();
    void closeEvent(QCloseEvent *event) override;

private:
    void scanAndUpdate();
    void startTransfer(const QString &bootLoaderPath);
    void transferProgress(int phase, int percent);
    void transferFinished(int outcome, int step, int block, int refused);
    // Starts the transfer when a boot loader is listed (the one at `only`,
    // when given) while the dialog waits for one.
    bool startIfBootLoaderListed(const QString &only = QString());
    void bootLoaderMissing();
    void setState(State state);
    void stopWaiting();
    void showStatus(std::function<QString()> text);
    QString outcomeText(int outcome, int step, int block, int refused) const;

    MZVirtualDevice *m_device = nullptr;
    State m_state = Idle;
    kvfirmware::FirmwareImage m_image; // checked at Update; sent when the boot loader comes
    QTimer m_bootLoaderWait;
    QTimer m_bootLoaderPoll;
    bool m_switchUnconfirmed = false; // the switch report was not taken
    QThread *m_thread = nullptr;
    std::unique_ptr<kvfirmware::FirmwareTransfer> m_transfer;
    std::function<QString()> m_status; // kept as a function, so a language switch redoes it

    KvDialogFrame m_frame;
    QLineEdit *m_path;
    QPushButton *m_browse;
    QProgressBar *m_progress;
    QLabel *m_statusLabel;
    QPushButton *m_cancel;
    QPushButton *m_update;
};
