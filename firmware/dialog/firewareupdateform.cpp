/*
 * Drives one firmware update from start to outcome. Update loads and checks the file, then
 * disconnects a connected amplifier and waits for mDealResult to confirm it. After that it sends
 * the file to a boot loader that is already listed, or asks the amplifier's application interface
 * to restart as its boot loader. While waiting, a single-shot timer bounds the wait, and a
 * repeating poll plus deviceArrived look for the boot loader; the first sighting calls
 * startTransfer. The transfer runs on a QThread and reports through queued signals to
 * transferProgress and transferFinished, which free the thread and transfer and return to Idle.
 * setState is the only place the state changes, and showStatus keeps the message as a function so
 * mRetranslateUi can rebuild it.
 */
#include "firewareupdateform.h"

#include "attributecatalogue.h"
#include "firmwaretransfer.h"
#include "hidbackend.h"
#include "intervals.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevice.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

namespace {

constexpr quint16 AmplifierVendorId = 0x8888;
constexpr quint16 AmplifierProductId = 0x1234;
constexpr quint16 ApplicationUsagePage = 0xFF00;
constexpr quint16 ApplicationUsage = 0x0001;
constexpr quint16 ConnectionAttribute = AttributeID_KV260_Connection;
// Compared with the connection attribute's value in mDealResult: only an Ok result carrying this
// value moves on to the scan.
constexpr int DisconnectAsked = 1;         // its value while a disconnect is under way

// Report id 0, then 0x55: the amplifier restarts as its boot loader.
const QByteArray SwitchReport("\x00\x55", 2);

QString sheet()
{
    return QStringLiteral(
        ".title {background-color: #363738;}QWidget{font-family: SimHei;}"
        ".titleText{font-size: 14px;color: rgba(254,254,254,1);}.main {background-color: #ffffff;}"
        ".mainText{font-family: SimHei;font-size: 14px;color: #fefefe;}"
        ".mainBtn{background-color: #4e4f51;border-radius: 4px;}"
        ".mainBtn:pressed{background-color: #3C85B3;border-radius: 4px;}"
        ".mainBtn:disabled{background-color: #a0a1a3;}"
        ".close{background:url(:/Res_KV510/Images/small_close.png);border:inset;}"
        ".close:pressed{background:url(:/Res_KV510/Images/small_close_move.png);border:inset;}"
        "#main_label_state{font-size: 13px;color: #202020;}");
}

// Matches on usage page and usage alone, so a boot loader with any vendor or product id counts.
bool isBootLoader(const kvplatform::HidInterfaceInfo &info)
{
    return info.usagePage == kvfirmware::BootLoaderUsagePage && info.usage == kvfirmware::BootLoaderUsage;
}

// All four ids must match; scanAndUpdate opens and switches only interfaces that pass this.
bool isAmplifierApplication(const kvplatform::HidInterfaceInfo &info)
{
    return info.vendorId == AmplifierVendorId && info.productId == AmplifierProductId
        && info.usagePage == ApplicationUsagePage && info.usage == ApplicationUsage;
}

} // namespace

FirewareUpdateForm::FirewareUpdateForm(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("FirewareUpdateForm"));
    resize(426, 211);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 426, 37), QRect(20, 12, 200, 14), QRect(391, 8, 27, 22));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("main_edit_path"));
    m_path->setGeometry(20, 58, 290, 26);
    m_browse = kvFormButton(this, "main_btn_path", QRect(322, 58, 84, 26));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("main_prog_prog"));
    m_progress->setGeometry(20, 98, 386, 22);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setStyleSheet(QStringLiteral("text-align:center;"));
    m_statusLabel = kvFormLabel(this, "main_label_state", QRect(20, 124, 386, 38), Qt::AlignLeft | Qt::AlignVCenter);
    m_statusLabel->setWordWrap(true);
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(230, 170, 84, 26));
    m_update = kvFormButton(this, "main_btn_ok", QRect(322, 170, 84, 26));
    // Gives the widgets their texts and style classes; m_status is still empty here, so the status
    // label stays blank.
    mRetranslateUi();

    setStyleSheet(sheet());

    // Fires once per wait, when bootLoaderMissing gives up; the poll repeats until stopWaiting.
    m_bootLoaderWait.setSingleShot(true);
    connect(&m_bootLoaderWait, &QTimer::timeout, this, &FirewareUpdateForm::bootLoaderMissing);
    // A lambda, since timeout carries no argument: startIfBootLoaderListed runs with `only` empty,
    // so any listed boot loader counts.
    connect(&m_bootLoaderPoll, &QTimer::timeout, this, [this] { startIfBootLoaderListed(); });
    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browse, &QPushButton::clicked, this, &FirewareUpdateForm::mDealOpenFile);
    connect(m_update, &QPushButton::clicked, this, &FirewareUpdateForm::mDealUpdate);
}

FirewareUpdateForm::~FirewareUpdateForm()
{
    // The transfer ends by itself: every call in it is bounded.
    if (m_thread) {
        // Waits for a worker still running when the dialog goes mid-transfer; m_transfer is
        // destroyed after this body, once the thread that uses it has stopped.
        m_thread->wait();
        delete m_thread;
    }
}

QString FirewareUpdateForm::statusText() const
{
    return m_statusLabel->text();
}

void FirewareUpdateForm::mRetranslateUi()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("固件更新"), tr("title"), tr("titleText"), tr("close"));
    m_browse->setText(tr("选择文件"));
    kvSetStyleClass(m_browse, {tr("mainBtn"), tr("mainText")});
    m_cancel->setText(tr("取消"));
    m_update->setText(tr("更新"));
    for (QPushButton *button : {m_cancel, m_update})
        kvSetStyleClass(button, {tr("mainText"), tr("mainBtn")});
    // Re-runs the stored message so the status follows a language switch; before any message
    // nothing is set.
    if (m_status)
        m_statusLabel->setText(m_status());
}

QString FirewareUpdateForm::askForFile()
{
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                        tr("固件文件 (*.fw *.zpw *.FW *.ZPW)"));
}

void FirewareUpdateForm::mDealOpenFile()
{
    const QString chosen = askForFile();
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

void FirewareUpdateForm::mDealUpdate()
{
    if (m_state != Idle)
        return; // armed for one update at a time
    m_progress->setValue(0); // whatever happens now, the bar tells of nothing before
    const QString path = m_path->text();
    if (path.isEmpty()) {
        showStatus([] { return tr("请先选择固件文件。"); });
        return;
    }
    kvfirmware::Refusal why;
    // The whole file is read and checked before the device is touched; a refusal leaves the state
    // Idle.
    const kvfirmware::FirmwareImage image = kvfirmware::loadFirmware(path, &why);
    if (!image.isValid()) {
        // The reason is translated each time it is shown, like the rest.
        showStatus([why] { return tr("固件未更新：%1").arg(why.text()); });
        return;
    }
    // Kept for startTransfer, which may run much later from the poll, a device notice or the final
    // check.
    m_image = image;

    // Without a device model, or when not connected, the scan starts at once; otherwise it waits
    // for mDealResult to report the disconnect.
    if (m_device && m_device->linkState() == LinkState_Connected) {
        setState(WaitingForDisconnect);
        showStatus([] { return tr("正在断开与功放的连接……"); });
        m_device->mSlotDisConnect();
        return;
    }
    scanAndUpdate();
}

void FirewareUpdateForm::mDealResult(MZExeResult *e)
{
    // Only results for the connection attribute count while a disconnect is awaited; a null result
    // or attribute, and results in any other state, are ignored.
    if (!e || m_state != WaitingForDisconnect || !e->attribute()
        || e->attribute()->id() != ConnectionAttribute)
        return;
    if (e->result() == ExeResult_Timeout) {
        // The waiting ends here: a later disconnect must not switch the amplifier.
        setState(Idle);
        showStatus([] { return tr("功放没有响应断开请求，固件未更新。"); });
        return;
    }
    // Any other result, such as Ok with another value, leaves the dialog waiting; only a timeout,
    // this value, closing or Escape ends the wait.
    if (e->result() == ExeResult_Ok && e->attribute()->value().toInt() == DisconnectAsked)
        scanAndUpdate();
}

void FirewareUpdateForm::scanAndUpdate()
{
    m_progress->setRange(0, 100);
    const QList<kvplatform::HidInterfaceInfo> found = kvplatform::HidBackend::current()->interfaces();
    // A boot loader already listed wins over any amplifier: the file goes to the first one found,
    // with no switch.
    for (const kvplatform::HidInterfaceInfo &info : found) {
        if (isBootLoader(info)) {
            startTransfer(info.path);
            return;
        }
    }
    bool unopened = false;
    // Only an amplifier that opens is switched; one that fails is remembered so the final message
    // can tell "could not open" from "none found".
    for (const kvplatform::HidInterfaceInfo &info : found) {
        if (!isAmplifierApplication(info))
            continue;
        // The connection is dropped when this function returns; only the switch report is sent
        // over it.
        std::unique_ptr<kvplatform::HidConnection> c =
            kvplatform::HidBackend::current()->open(info.path, QIODevice::ReadWrite);
        if (!c) {
            unopened = true;
            continue;
        }
        // Armed before the switch: the boot loader may announce itself at once.
        setState(WaitingForBootLoader);
        m_bootLoaderWait.start(kvplatform::intervals().bootLoaderWait);
        m_bootLoaderPoll.start(kvplatform::intervals().bootLoaderPoll);
        // An amplifier that restarts at once may not confirm the report; the
        // wait for its boot loader tells whether it switched.
        m_switchUnconfirmed = !c->setFeatureReport(SwitchReport);
        showStatus([] { return tr("正在等待功放进入升级模式……"); });
        return; // one amplifier per update
    }
    // Reached only when no boot loader is listed and no amplifier opened.
    setState(Idle);
    if (unopened)
        showStatus([] { return tr("无法打开功放，固件未更新。"); });
    else
        showStatus([] { return tr("没有找到功放，固件未更新。"); });
}

// The notice of the boot loader's arrival can be missed (no udev daemon
// runs, or it came between two looks): the list of interfaces is looked at
// as well, while waiting and once more before giving up.
bool FirewareUpdateForm::startIfBootLoaderListed(const QString &only)
{
    // The poll, the timeout and device notices may all come after the wait ended or the transfer
    // began; this guard makes the start happen once.
    if (m_state != WaitingForBootLoader)
        return false;
    for (const kvplatform::HidInterfaceInfo &info : kvplatform::HidBackend::current()->interfaces()) {
        // With `only` empty any boot loader counts; with a path, only that interface, as reported
        // by deviceArrived.
        if ((only.isEmpty() || info.path == only) && isBootLoader(info)) {
            startTransfer(info.path);
            return true;
        }
    }
    return false;
}

void FirewareUpdateForm::deviceArrived(quint16 vendorId, quint16 productId, const QString &path)
{
    qCDebug(kvLogFirmware, "in %04X %04X", vendorId, productId);
    // An arrival without a path is only logged; the poll still finds such a boot loader.
    if (!path.isEmpty())
        startIfBootLoaderListed(path);
}

void FirewareUpdateForm::deviceRemoved(quint16 vendorId, quint16 productId, const QString &path)
{
    Q_UNUSED(path);
    // A boot loader that goes mid-transfer fails the transfer's next call.
    qCDebug(kvLogFirmware, "out %04X %04X", vendorId, productId);
}

void FirewareUpdateForm::startTransfer(const QString &bootLoaderPath)
{
    // Both timers stop first, so no further poll or timeout comes once the transfer begins.
    stopWaiting();
    setState(Transferring);
    m_progress->setValue(0);
    showStatus([] { return tr("正在更新固件，请勿断开功放……"); });

    // Owned here while the worker borrows a raw pointer, so m_transfer must outlive m_thread, as
    // transferFinished and the destructor keep.
    m_transfer = std::make_unique<kvfirmware::FirmwareTransfer>(m_image, bootLoaderPath);
    // Queued: the transfer emits on its own thread.
    connect(m_transfer.get(), &kvfirmware::FirmwareTransfer::progress, this,
            &FirewareUpdateForm::transferProgress, Qt::QueuedConnection);
    connect(m_transfer.get(), &kvfirmware::FirmwareTransfer::finished, this,
            &FirewareUpdateForm::transferFinished, Qt::QueuedConnection);
    kvfirmware::FirmwareTransfer *transfer = m_transfer.get();
    // QThread::create runs the lambda once on the new thread; the QThread itself is deleted by
    // hand in transferFinished or the destructor.
    m_thread = QThread::create([transfer] { transfer->run(); });
    m_thread->start();
}

void FirewareUpdateForm::transferProgress(int phase, int percent)
{
    Q_UNUSED(phase);
    m_progress->setValue(percent);
}

void FirewareUpdateForm::transferFinished(int outcome, int step, int block, int refused)
{
    if (m_thread) {
        m_thread->wait(); // it has emitted its last signal; this returns at once
        delete m_thread;
        m_thread = nullptr;
    }
    // Freed only after the thread has ended, since run() used it until then.
    m_transfer.reset();
    setState(Idle);
    // Only a completed transfer fills the bar; after a failure it stays at the last percent
    // reported.
    if (outcome == kvfirmware::FirmwareTransfer::Done)
        m_progress->setValue(100);
    // Captures `this` and the numbers by value, so outcomeText is rebuilt on each language switch.
    showStatus([this, outcome, step, block, refused] { return outcomeText(outcome, step, block, refused); });
}

QString FirewareUpdateForm::outcomeText(int outcome, int step, int block, int refused) const
{
    using T = kvfirmware::FirmwareTransfer;
    // Every step but the two code steps, the header included, names the constant data. For example
    // Refused at StepCodeBlock, block 7, refused 3 gives the plural message with 3, the code part
    // and 7.
    const bool code = step == T::StepCodeTag || step == T::StepCodeBlock;
    const QString part = code ? tr("程序代码") : tr("常量数据");
    switch (outcome) {
    case T::Done:
        return tr("固件更新完成。");
    case T::Refused:
        if (step == T::StepHeader)
            return tr("功放拒绝了固件更新，固件未更新。");
        // refused counts the blocks turned down; block is shown as the first of them.
        if (refused > 1)
            return tr("功放拒绝了 %1 块，第一块是%2的第 %3 块，固件更新失败。")
                .arg(refused)
                .arg(part)
                .arg(block);
        return tr("功放拒绝了%1的第 %2 块，固件更新失败。").arg(part).arg(block);
    default:
        break;
    }
    // Any outcome other than Done and Refused is a communication failure, named by the step it
    // stopped at; unlisted steps fall to the last message.
    switch (step) {
    case T::StepOpen:
        return tr("无法打开功放的升级接口，固件未更新。");
    case T::StepHeader:
        return tr("功放的升级接口没有响应，固件未更新。");
    case T::StepCodeTag:
    case T::StepConstantTag:
        return tr("发送%1时通信失败，固件更新失败。").arg(part);
    case T::StepCodeBlock:
    case T::StepConstantBlock:
        return tr("发送%1的第 %2 块时通信失败，固件更新失败。").arg(part).arg(block);
    default:
        return tr("发送更新结果时通信失败，固件更新可能不完整。");
    }
}

void FirewareUpdateForm::bootLoaderMissing()
{
    // A last look at the list before giving up; a boot loader found now still starts the transfer.
    if (m_state != WaitingForBootLoader || startIfBootLoaderListed())
        return;
    stopWaiting();
    setState(Idle);
    // A switch report that was not taken is named as the cause ahead of the timeout.
    if (m_switchUnconfirmed) {
        showStatus([] { return tr("功放没有进入升级模式，固件未更新。"); });
        return;
    }
    // Whole seconds, at least 1: a wait of 2500 ms shows 2, one of 400 ms shows 1.
    const int seconds = qMax(1, kvplatform::intervals().bootLoaderWait / 1000);
    showStatus([seconds] { return tr("功放的升级接口在 %1 秒内没有出现，固件未更新。").arg(seconds); });
}

void FirewareUpdateForm::closeEvent(QCloseEvent *event)
{
    if (m_state == Transferring) {
        event->ignore(); // the outcome must be seen, and nobody may close over a running update
        return;
    }
    // A wait is abandoned: timers stop and the state returns to Idle, so a late boot loader or
    // disconnect result is ignored.
    if (m_state != Idle) {
        stopWaiting();
        setState(Idle);
        showStatus([] { return tr("固件更新已取消。"); });
    }
    QDialog::closeEvent(event);
}

void FirewareUpdateForm::reject()
{
    // Escape does nothing during a transfer, as closeEvent refuses closing then.
    if (m_state == Transferring)
        return;
    if (m_state != Idle) {
        stopWaiting();
        setState(Idle);
        showStatus([] { return tr("固件更新已取消。"); });
    }
    QDialog::reject();
}

void FirewareUpdateForm::stopWaiting()
{
    m_bootLoaderWait.stop();
    m_bootLoaderPoll.stop();
}

void FirewareUpdateForm::setState(State state)
{
    // Compared before and after, so updateActiveChanged fires only when Idle is entered or left,
    // not between the waiting states.
    const bool wasActive = isUpdateActive();
    m_state = state;
    m_update->setEnabled(state == Idle);
    m_browse->setEnabled(state == Idle);
    m_path->setReadOnly(state != Idle);
    // Cancel and close stay usable while waiting, so a wait can be abandoned; only the transfer
    // locks them.
    m_cancel->setEnabled(state != Transferring);
    m_frame.close->setEnabled(state != Transferring);
    if (wasActive != isUpdateActive())
        emit updateActiveChanged(isUpdateActive());
}

void FirewareUpdateForm::showStatus(std::function<QString()> text)
{
    // The function runs once now and is kept for mRetranslateUi; what it needs is captured by
    // value, so it can run again later.
    m_status = std::move(text);
    m_statusLabel->setText(m_status());
}
