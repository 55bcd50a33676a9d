#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <memory>

namespace kvplatform {

// One HID interface present on the system, as the enumeration sees it.
// Report lengths include the report-id byte, as the amplifier's 257-byte
// reports count it.
struct HidInterfaceInfo
{
    QString path;
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;

    bool operator==(const HidInterfaceInfo &o) const
    {
        return path == o.path && vendorId == o.vendorId && productId == o.productId
            && usagePage == o.usagePage && usage == o.usage
            && inputReportLength == o.inputReportLength
            && outputReportLength == o.outputReportLength
            && featureReportLength == o.featureReportLength;
    }
};

// An open HID interface. Reports are whole reports: byte 0 is the report id.
// One connection is used by one thread at a time; the transport makes sure
// its reader thread has finished before it touches the connection again.
class HidConnection
{
public:
    virtual ~HidConnection();

    virtual quint16 vendorId() const = 0;
    virtual quint16 productId() const = 0;

    // Sends one output report; false when the interface refused it or is gone.
    virtual bool sendOutputReport(const QByteArray &report) = 0;

    // Fetches one input report of `length` bytes (report id first) into
    // *report. Returns false, with *report untouched, when no report came:
    // the call always returns, at the latest after the system's own transfer
    // time-out.
    virtual bool getInputReport(QByteArray *report, int length) = 0;

    // Sends one feature report.
    virtual bool setFeatureReport(const QByteArray &report) = 0;
};

// The system's HID interfaces. The program runs on the hidraw backend; tests
// install their own (a simulated amplifier) with setCurrent.
class HidBackend
{
public:
    virtual ~HidBackend();

    // Lists the interfaces present now. Never opens anything for writing and
    // never touches a connection that is open.
    virtual QList<HidInterfaceInfo> interfaces() = 0;

    // Opens the interface at `path`; nullptr when it can't be opened.
    virtual std::unique_ptr<HidConnection> open(const QString &path, QIODevice::OpenMode mode) = 0;

    // The backend in use: the one set last, else the system's hidraw backend.
    static HidBackend *current();
    // Installs a backend (not owned); nullptr goes back to the system's.
    static void setCurrent(HidBackend *backend);
};

} // namespace kvplatform
