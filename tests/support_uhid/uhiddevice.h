#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct uhid_event;

namespace kvtest {

// A HID device made in the kernel through /dev/uhid, so that code under test
// reaches it through the real hidraw driver. The device answers the kernel on
// a thread of its own; the handlers below run there.
class UhidDevice
{
public:
    enum class ReportType { Feature, Output, Input };

    struct Config
    {
        QByteArray name = "kv test device";
        quint16 bus = 0x03; // USB
        quint16 vendorId = 0;
        quint16 productId = 0;
        QByteArray reportDescriptor;
    };

    // What the device did with one request of the kernel, in arrival order.
    struct Event
    {
        enum Kind { Output, GetReport, SetReport };
        Kind kind = Output;
        ReportType reportType = ReportType::Output;
        quint8 reportNumber = 0;
        QByteArray data; // the report for Output and SetReport
    };

    // The answer to a get-report request: a report (report id first), an
    // error code for the kernel, or no answer at all for now (the caller in
    // the kernel waits until its time-out or until the device is unplugged).
    struct Answer
    {
        enum Kind { Report, Error, Hold };
        Kind kind = Error;
        QByteArray report;
        quint16 error = 5; // EIO

        static Answer withReport(const QByteArray &r) { return {Report, r, 0}; }
        static Answer withError(quint16 e = 5) { return {Error, {}, e}; }
        static Answer hold() { return {Hold, {}, 0}; }
    };

    // Set these before plugIn(). Without a get-report handler every get-report
    // fails; without a set-report handler every set-report succeeds.
    std::function<void(const QByteArray &report)> onOutput;
    std::function<Answer(quint8 reportNumber, ReportType type)> onGetReport;
    std::function<quint16(quint8 reportNumber, ReportType type, const QByteArray &report)> onSetReport; // errno, 0 = done

    explicit UhidDevice(Config config);
    ~UhidDevice(); // unplugs
    UhidDevice(const UhidDevice &) = delete;
    UhidDevice &operator=(const UhidDevice &) = delete;

    // Whether this process can make uhid devices (root and /dev/uhid); if
    // not, *why says what is missing.
    static bool available(QString *why);

    // Creates the device in the kernel. False, with *error, when it can't.
    bool plugIn(QString *error = nullptr);
    // Removes the device from the kernel (as a USB unplug would); waits until
    // the handler thread has finished. Requests still pending fail.
    void unplug();
    bool isPlugged() const { return m_fd >= 0; }

    const Config &config() const { return m_config; }

    // The device's hidraw node, "/dev/hidrawN", once the kernel has made it;
    // empty when it doesn't appear within timeoutMs.
    QString waitForHidraw(int timeoutMs = 10000) const;

    // The requests handled so far.
    QList<Event> events() const;
    // Waits until at least `count` requests have been handled.
    bool waitForEvents(int count, int timeoutMs = 10000) const;
    void clearEvents();

private:
    void run();
    void handle(const uhid_event &ev);
    bool write(const uhid_event &ev);
    void record(Event e);

    Config m_config;
    QByteArray m_uniq; // tells this device's node from all others
    int m_fd = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<Event> m_events;
};

// A report descriptor of one vendor-defined application collection, as the
// amplifier's interfaces have: byte-wide input, output and feature reports
// of the given data sizes (0 for none), all without report id.
QByteArray vendorReportDescriptor(quint16 usagePage, quint16 usage, int inputBytes, int outputBytes,
                                  int featureBytes);

// The amplifier's application interface (usage page 0xFF00, usage 1): 256
// data bytes each way and the one-byte feature report that restarts it as
// its boot loader.
UhidDevice::Config amplifierApplicationInterface();
// The amplifier's boot loader (usage page 0xFF00, usage 0xAA55).
UhidDevice::Config amplifierBootLoaderInterface();

} // namespace kvtest
