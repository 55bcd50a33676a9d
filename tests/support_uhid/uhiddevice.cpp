/*
 * Drives a kernel HID device through /dev/uhid. plugIn() opens /dev/uhid, sends UHID_CREATE2 with
 * the configured ids and descriptor plus a per-process unique uniq string, then starts a thread
 * that runs run(). run() polls the uhid descriptor and an eventfd; handle() turns each kernel
 * request into an Event, calls the matching handler and writes the reply. unplug() sends
 * UHID_DESTROY, signals the eventfd, joins the thread and closes both descriptors. Events are
 * appended under m_mutex and m_changed wakes waitForEvents(), while waitForHidraw() finds the node
 * through sysfs by its uniq string.
 */
#include "uhiddevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kvtest {

namespace {

// Any rtype other than feature or output is read as Input.
UhidDevice::ReportType reportType(quint8 rtype)
{
    switch (rtype) {
    case UHID_FEATURE_REPORT: return UhidDevice::ReportType::Feature;
    case UHID_OUTPUT_REPORT: return UhidDevice::ReportType::Output;
    default: return UhidDevice::ReportType::Input;
    }
}

// At most capacity - 1 bytes are copied. The event was value-initialised, so the field stays
// NUL-terminated; with a capacity of 128, a 200-byte name keeps 127 bytes.
void copyText(__u8 *dst, size_t capacity, const QByteArray &text)
{
    std::memcpy(dst, text.constData(), qMin(size_t(text.size()), capacity - 1));
}

// Usage and report count items take the shortest form that holds the value.
void appendItem(QByteArray *d, quint8 prefix, quint32 value)
{
    // With prefix 0x04 and value 0xFF00, this appends 0x06 0x00 0xFF. With prefix 0x08 and value
    // 1, it appends 0x09 0x01.
    if (value <= 0xFF) {
        d->append(char(prefix | 1));
        d->append(char(value));
    } else {
        d->append(char(prefix | 2));
        d->append(char(value & 0xFF));
        d->append(char(value >> 8));
    }
}

} // namespace

UhidDevice::UhidDevice(Config config)
    : m_config(std::move(config))
{
    // The counter is shared by every device in the process. Together with the pid it gives
    // distinct strings, for example "kvtest-4242-1" and then "kvtest-4242-2".
    static std::atomic<int> serial{0};
    m_uniq = "kvtest-" + QByteArray::number(QCoreApplication::applicationPid()) + '-'
        + QByteArray::number(++serial);
}

UhidDevice::~UhidDevice()
{
    unplug();
}

bool UhidDevice::available(QString *why)
{
    if (::geteuid() != 0) {
        if (why)
            *why = QStringLiteral("needs root to make and open HID devices");
        return false;
    }
    const int fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = QStringLiteral("/dev/uhid: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

bool UhidDevice::plugIn(QString *error)
{
    // fail() reads errno when it is called, so it must run right after the failing call. The
    // descriptor check sets errno itself.
    auto fail = [error](const QString &what) {
        if (error)
            *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    // A second plugIn() while plugged changes nothing and reports success.
    if (m_fd >= 0)
        return true;
    // rd_data holds HID_MAX_DESCRIPTOR_SIZE bytes, so a longer descriptor is refused before the
    // memcpy below and before any descriptor is opened.
    if (m_config.reportDescriptor.size() > HID_MAX_DESCRIPTOR_SIZE) {
        errno = EINVAL;
        return fail(QStringLiteral("report descriptor too long"));
    }
    m_fd = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        return fail(QStringLiteral("/dev/uhid"));

    uhid_event ev{};
    ev.type = UHID_CREATE2;
    copyText(ev.u.create2.name, sizeof ev.u.create2.name, m_config.name);
    copyText(ev.u.create2.phys, sizeof ev.u.create2.phys, "kvtest");
    copyText(ev.u.create2.uniq, sizeof ev.u.create2.uniq, m_uniq);
    ev.u.create2.rd_size = __u16(m_config.reportDescriptor.size());
    ev.u.create2.bus = m_config.bus;
    ev.u.create2.vendor = m_config.vendorId;
    ev.u.create2.product = m_config.productId;
    std::memcpy(ev.u.create2.rd_data, m_config.reportDescriptor.constData(), size_t(m_config.reportDescriptor.size()));
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC);
    // The message is built before close() can change errno. Resetting both descriptors to -1 makes
    // isPlugged() false and lets a later plugIn() retry.
    if (m_wakeFd < 0 || !write(ev)) {
        const bool result = fail(m_wakeFd < 0 ? QStringLiteral("eventfd") : QStringLiteral("UHID_CREATE2"));
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        ::close(m_fd);
        m_wakeFd = -1;
        m_fd = -1;
        return result;
    }
    // The thread reads the handlers without a lock, so they must be set before this point.
    m_thread = std::thread([this] { run(); });
    return true;
}

void UhidDevice::unplug()
{
    // When not plugged this does nothing, which lets the destructor and repeated unplug() calls
    // return at once.
    if (m_fd < 0)
        return;
    uhid_event ev{};
    ev.type = UHID_DESTROY;
    // The kernel removes the device, and pending requests fail. The result of the write is not
    // checked.
    write(ev);
    const quint64 one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // Only fails when the counter would overflow; the thread wakes anyway.
    }
    // The join must come before the descriptors are closed, or the thread could still poll or read
    // them. Called from the handler thread, this would try to join that same thread.
    m_thread.join();
    ::close(m_wakeFd);
    ::close(m_fd);
    m_wakeFd = -1;
    m_fd = -1;
}

bool UhidDevice::write(const uhid_event &ev)
{
    ssize_t n;
    do {
        n = ::write(m_fd, &ev, sizeof ev);
    } while (n < 0 && errno == EINTR);
    // Only a complete event counts as written; EINTR is retried.
    return n == ssize_t(sizeof ev);
}

void UhidDevice::run()
{
    pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any activity on the wake descriptor stops the loop, even with uhid events still queued.
        if (fds[1].revents)
            return;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return;
        if (fds[0].revents & POLLIN) {
            uhid_event ev{};
            const ssize_t n = ::read(m_fd, &ev, sizeof ev);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                return;
            // Reads shorter than the type field are dropped. Because ev is zeroed, fields past a
            // short read come out as zero.
            if (n >= ssize_t(sizeof ev.type))
                handle(ev);
        }
    }
}

void UhidDevice::handle(const uhid_event &ev)
{
    switch (ev.type) {
    case UHID_OUTPUT: {
        const auto &o = ev.u.output;
        Event e;
        e.kind = Event::Output;
        e.reportType = reportType(o.rtype);
        e.data = QByteArray(reinterpret_cast<const char *>(o.data), qMin<int>(o.size, UHID_DATA_MAX));
        // The report number is the first data byte, or 0 for an empty report.
        e.reportNumber = e.data.isEmpty() ? 0 : quint8(e.data.at(0));
        if (onOutput)
            onOutput(e.data);
        // onOutput runs before the event is recorded, so a waiter in waitForEvents() sees the
        // event only after the handler has finished.
        record(e);
        break;
    }
    case UHID_GET_REPORT: {
        const auto &g = ev.u.get_report;
        Event e;
        e.kind = Event::GetReport;
        e.reportType = reportType(g.rtype);
        e.reportNumber = g.rnum;
        const Answer a = onGetReport ? onGetReport(g.rnum, e.reportType) : Answer::withError();
        // Recorded before the answer goes out: once the caller in the kernel
        // has its report, the request is in the list.
        record(e);
        // For Hold, no reply is written, and the kernel's request stays pending until the kernel
        // gives up or the device is destroyed.
        if (a.kind != Answer::Hold) {
            uhid_event r{};
            r.type = UHID_GET_REPORT_REPLY;
            r.u.get_report_reply.id = g.id;
            r.u.get_report_reply.err = a.kind == Answer::Report ? 0 : a.error;
            // The report is cut to UHID_DATA_MAX. An Error answer carries an empty report, so its
            // size is 0.
            const int size = qMin(a.report.size(), UHID_DATA_MAX);
            r.u.get_report_reply.size = __u16(size);
            std::memcpy(r.u.get_report_reply.data, a.report.constData(), size_t(size));
            write(r);
        }
        break;
    }
    case UHID_SET_REPORT: {
        const auto &s = ev.u.set_report;
        Event e;
        e.kind = Event::SetReport;
        e.reportType = reportType(s.rtype);
        e.reportNumber = s.rnum;
        e.data = QByteArray(reinterpret_cast<const char *>(s.data), qMin<int>(s.size, UHID_DATA_MAX));
        uhid_event r{};
        r.type = UHID_SET_REPORT_REPLY;
        r.u.set_report_reply.id = s.id;
        // Without a handler the reply is 0, meaning success. As with get-report, the event is
        // recorded before the reply is written.
        r.u.set_report_reply.err = onSetReport ? onSetReport(s.rnum, e.reportType, e.data) : 0;
        record(e);
        write(r);
        break;
    }
    default: // start, stop, open, close: nothing to answer
        break;
    }
}

void UhidDevice::record(Event e)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.append(std::move(e));
    }
    // Waiters are notified after the lock has been released.
    m_changed.notify_all();
}

QList<UhidDevice::Event> UhidDevice::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

bool UhidDevice::waitForEvents(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked under the lock and holds at once if enough events are already
    // recorded. The result is false on time-out.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_events.size() >= count; });
}

void UhidDevice::clearEvents()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // After clearing, waitForEvents() counts from zero again.
    m_events.clear();
}

QString UhidDevice::waitForHidraw(int timeoutMs) const
{
    // The kernel names the device's uniq string in the uevent of its HID
    // device, the parent of the hidraw node.
    const QByteArray wanted = "HID_UNIQ=" + m_uniq + '\n';
    QElapsedTimer timer;
    timer.start();
    // The do-while scans at least once even with a time-out of 0, sleeping 10 ms between scans.
    do {
        const QDir classDir(QStringLiteral("/sys/class/hidraw"));
        for (const QString &node : classDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile uevent(classDir.filePath(node) + QStringLiteral("/device/uevent"));
            // The trailing newline in wanted keeps "kvtest-1-1" from matching "kvtest-1-12".
            if (uevent.open(QIODevice::ReadOnly) && uevent.readAll().contains(wanted)) {
                const QString path = QStringLiteral("/dev/") + node;
                // The sysfs entry can exist before the /dev node does, so the scan continues until
                // the node exists.
                if (QFile::exists(path))
                    return path;
            }
        }
        QThread::msleep(10);
    } while (timer.elapsed() < timeoutMs);
    return {};
}

QByteArray vendorReportDescriptor(quint16 usagePage, quint16 usage, int inputBytes, int outputBytes, int featureBytes)
{
    QByteArray d;
    appendItem(&d, 0x04, usagePage); // Usage Page
    appendItem(&d, 0x08, usage);     // Usage
    d.append("\xA1\x01", 2);         // Collection (Application)
    d.append("\x15\x00", 2);         // Logical Minimum (0)
    d.append("\x26\xFF\x00", 3);     // Logical Maximum (255)
    d.append("\x75\x08", 2);         // Report Size (8)
    const struct
    {
        int bytes;
        char mainItem;
    } kinds[] = {{inputBytes, char(0x81)}, {outputBytes, char(0x91)}, {featureBytes, char(0xB1)}};
    // Each positive size adds Usage(1), Report Count and its main item. For example, 256 input
    // bytes give 0x09 0x01 0x96 0x00 0x01 0x81 0x02.
    for (const auto &k : kinds) {
        if (k.bytes <= 0)
            continue;
        appendItem(&d, 0x08, 1);        // Usage (1)
        appendItem(&d, 0x94, quint32(k.bytes)); // Report Count
        d.append(k.mainItem);
        d.append('\x02'); // Data, Variable, Absolute
    }
    d.append('\xC0'); // End Collection
    return d;
}

namespace {

// The boot loader's ids are not known; it is found by its usage alone and
// keeps the amplifier's here.
UhidDevice::Config amplifierInterface(const QByteArray &name, quint16 usage, int featureBytes)
{
    UhidDevice::Config c;
    c.name = name;
    c.vendorId = 0x8888;
    c.productId = 0x1234;
    // Both directions carry 256 data bytes; only the feature size differs between the interfaces.
    c.reportDescriptor = vendorReportDescriptor(0xFF00, usage, 256, 256, featureBytes);
    return c;
}

} // namespace

UhidDevice::Config amplifierApplicationInterface()
{
    return amplifierInterface("KV260 amplifier", 0x0001, 1);
}

UhidDevice::Config amplifierBootLoaderInterface()
{
    // The boot loader's descriptor has no feature report.
    return amplifierInterface("KV260 boot loader", 0xAA55, 0);
}

} // namespace kvtest
