#pragma once

#include "hidbackend.h"

#include <QIODevice>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <memory>

class QHID;

// Fetches the one input report that answers an output report: a single pass
// per write. It pauses, reads, and hands the report's data to its QHID; when
// the read fails it pauses, sends the last output report once more, pauses
// again and hands over nothing.
class QHIDReadThread : public QThread
{
    Q_OBJECT
public:
    explicit QHIDReadThread(QHID *owner);

    // GUI thread, while the thread is not running: what the next pass uses.
    // An empty lastReport means a failed read sends nothing again.
    void prepare(kvplatform::HidConnection *connection, const QByteArray &lastReport, quint64 pass);
    // Ends the pauses at once and skips the re-send; the pass then ends as
    // soon as a read already under way returns.
    void requestStop();

protected:
    void run() override;

private:
    bool pause(int ms); // false when a stop was requested

    QHID *m_owner;
    kvplatform::HidConnection *m_connection = nullptr;
    QByteArray m_lastReport;
    quint64 m_pass = 0;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_stop = false;
};

// One HID interface of the amplifier as a sequential QIODevice: writing a
// frame sends one 257-byte output report, and the read thread announces the
// answering input report with readyRead(). The data of the last input report
// stays readable until the next one replaces it.
class QHID : public QIODevice
{
public:
    static constexpr int ReportSize = 257;      // report id and 256 bytes
    static constexpr int ReportDataSize = 256;  // frame bytes per output report
    static constexpr int MaxInputData = 254;    // after the id and the 16-bit count

    explicit QHID(QObject *parent = nullptr);
    ~QHID() override;

    // Every HID interface present now; kept as the last enumeration.
    QList<kvplatform::HidInterfaceInfo> enumerateInterfaces();
    // The interfaces with these ids that can be opened. Never touches the
    // open interface, nor the selection.
    QList<kvplatform::HidInterfaceInfo> findDevices(quint16 vendorId, quint16 productId);
    QList<kvplatform::HidInterfaceInfo> interfaces() const { return m_interfaces; }

    // The interface that open() opens.
    void setInterface(const kvplatform::HidInterfaceInfo &iface) { m_selected = iface; }
    kvplatform::HidInterfaceInfo selectedInterface() const { return m_selected; }

    // Opens the selected interface. An interface that is already open is
    // closed once the new one is open; if the new one can't be opened,
    // nothing changes.
    bool open(OpenMode mode) override;
    // Waits for the read thread, then lets the interface go. Afterwards the
    // device is closed and writes fail at once.
    void close() override;
    bool isSequential() const override { return true; }

    // Whether the read pass of the next writes sends the report once more
    // when its read fails (the default). A piece of a segmented transfer
    // must never reach the amplifier twice: the request queue turns this off
    // for those, and the response time-out then ends the transfer.
    void setResendOnFailedRead(bool resend) { m_resendOnFailedRead = resend; }
    bool resendsOnFailedRead() const { return m_resendOnFailedRead; }

    quint16 vendorId() const { return m_vendorId; }
    quint16 productId() const { return m_productId; }
    QString openPath() const { return m_openPath; }

    // The data bytes of an input report: at most 254, at most what its count
    // says, and never more than the report holds.
    static QByteArray inputReportData(const QByteArray &report);

protected:
    // Copies from the start of the last input report's data; nothing is
    // consumed, so read with a size (the link layer reads once per
    // readyRead): readAll() would never see an end.
    qint64 readData(char *data, qint64 maxlen) override;
    // Sends the first 256 bytes as one output report once the previous read
    // pass has finished, then starts the next pass. Returns len when the
    // report went out, 0 when the interface refused it, -1 when closed.
    qint64 writeData(const char *data, qint64 len) override;

private:
    friend class QHIDReadThread;
    // GUI thread: a pass's data, dropped when a newer write or a close came since.
    void finishPass(quint64 pass, const QByteArray &data);
    void releaseConnection();

    kvplatform::HidInterfaceInfo m_selected;
    QList<kvplatform::HidInterfaceInfo> m_interfaces;
    std::unique_ptr<kvplatform::HidConnection> m_connection;
    QString m_openPath;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    quint8 m_reportId = 0;
    bool m_resendOnFailedRead = true;
    QByteArray m_buffer;
    quint64 m_pass = 0; // counts writes and closes; GUI thread only
    QHIDReadThread m_readThread;
};
