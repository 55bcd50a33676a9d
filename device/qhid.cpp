#include "qhid.h"

#include "intervals.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <cstring>

QHIDReadThread::QHIDReadThread(QHID *owner)
    : m_owner(owner)
{
}

void QHIDReadThread::prepare(kvplatform::HidConnection *connection, const QByteArray &lastReport, quint64 pass)
{
    QMutexLocker lock(&m_mutex);
    m_connection = connection;
    m_lastReport = lastReport;
    m_pass = pass;
    m_stop = false;
}

void QHIDReadThread::requestStop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = true;
    m_wake.wakeAll();
}

bool QHIDReadThread::pause(int ms)
{
    QMutexLocker lock(&m_mutex);
    QDeadlineTimer deadline(qMax(0, ms), Qt::PreciseTimer);
    while (!m_stop && !deadline.hasExpired())
        m_wake.wait(&m_mutex, deadline);
    return !m_stop;
}

void QHIDReadThread::run()
{
    const int pauseMs = kvplatform::intervals().hidReadPause;
    if (!pause(pauseMs))
        return;
    QByteArray report;
    if (m_connection->getInputReport(&report, QHID::ReportSize)) {
        QHID *owner = m_owner;
        const quint64 pass = m_pass;
        const QByteArray data = QHID::inputReportData(report);
        QMetaObject::invokeMethod(
            owner, [owner, pass, data] { owner->finishPass(pass, data); }, Qt::QueuedConnection);
        return;
    }
    // No answer: send the request once more. Its answer is not read; the
    // request queue's time-out ends the exchange.
    if (m_lastReport.isEmpty() || !pause(pauseMs))
        return;
    m_connection->sendOutputReport(m_lastReport);
    pause(pauseMs);
}

QHID::QHID(QObject *parent)
    : QIODevice(parent), m_readThread(this)
{
}

QHID::~QHID()
{
    close();
}

QList<kvplatform::HidInterfaceInfo> QHID::enumerateInterfaces()
{
    m_interfaces = kvplatform::HidBackend::current()->interfaces();
    return m_interfaces;
}

QList<kvplatform::HidInterfaceInfo> QHID::findDevices(quint16 vendorId, quint16 productId)
{
    QList<kvplatform::HidInterfaceInfo> found;
    kvplatform::HidBackend *backend = kvplatform::HidBackend::current();
    for (const kvplatform::HidInterfaceInfo &info : enumerateInterfaces()) {
        if (info.vendorId != vendorId || info.productId != productId)
            continue;
        // The interface in use is listed as it is; any other one is tried
        // on a handle of its own, so an amplifier we may not open is left out.
        if (m_connection && info.path == m_openPath) {
            found.append(info);
            continue;
        }
        if (backend->open(info.path, QIODevice::ReadOnly))
            found.append(info);
    }
    return found;
}

bool QHID::open(OpenMode mode)
{
    if (m_selected.path.isEmpty())
        return false;
    std::unique_ptr<kvplatform::HidConnection> connection =
        kvplatform::HidBackend::current()->open(m_selected.path, mode & QIODevice::ReadWrite);
    if (!connection)
        return false;
    close();
    m_connection = std::move(connection);
    m_openPath = m_selected.path;
    m_vendorId = m_connection->vendorId();
    m_productId = m_connection->productId();
    // Unbuffered: every read goes to readData, which hands over the last
    // report's data without consuming it.
    QIODevice::open(mode | QIODevice::Unbuffered);
    return true;
}

void QHID::releaseConnection()
{
    m_readThread.requestStop();
    m_readThread.wait();
    m_connection.reset();
    m_openPath.clear();
    m_buffer.clear();
    ++m_pass; // a pass still on its way to the GUI thread is dropped
}

void QHID::close()
{
    releaseConnection();
    if (isOpen())
        QIODevice::close();
}

qint64 QHID::readData(char *data, qint64 maxlen)
{
    const qint64 n = qMin<qint64>(maxlen, m_buffer.size());
    if (n > 0)
        std::memcpy(data, m_buffer.constData(), size_t(n));
    return n;
}

qint64 QHID::writeData(const char *data, qint64 len)
{
    m_readThread.wait(); // the previous pass must be over before the line is used again
    if (!m_connection)
        return -1;

    QByteArray report(ReportSize, '\0');
    report[0] = char(m_reportId);
    const qint64 n = qBound<qint64>(0, len, ReportDataSize);
    if (n > 0)
        std::memcpy(report.data() + 1, data, size_t(n));

    const bool sent = m_connection->sendOutputReport(report);
    ++m_pass;
    m_readThread.prepare(m_connection.get(), m_resendOnFailedRead ? report : QByteArray(), m_pass);
    m_readThread.start();
    return sent ? len : 0;
}

void QHID::finishPass(quint64 pass, const QByteArray &data)
{
    if (pass != m_pass || !m_connection)
        return;
    m_buffer = data;
    emit readyRead();
}

QByteArray QHID::inputReportData(const QByteArray &report)
{
    if (report.size() < 3)
        return {};
    const int count = quint8(report.at(1)) | (quint8(report.at(2)) << 8);
    const int n = qMin(qMin(count, int(MaxInputData)), report.size() - 3);
    return report.mid(3, n);
}
