/*
 * Lists and opens HID interfaces through Linux hidraw. interfaces() walks the hidraw nodes with
 * libudev, takes the vendor and product ids from the parent HID device's name in the node's sysfs
 * path, and reads that parent's report descriptor from sysfs to fill in usage and report lengths.
 * open() opens a node with flags derived from the Qt open mode and checks it with HIDIOCGRAWINFO.
 * The returned HidrawConnection owns the descriptor and moves every report with one ioctl,
 * repeated while a signal interrupts it. current() hands out the backend installed with
 * setCurrent, else one HidrawBackend created on first use.
 */
#include "hidrawbackend.h"

#include "hiddescriptor.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kvplatform {

HidConnection::~HidConnection() = default;
HidBackend::~HidBackend() = default;

namespace {

// The backend installed by setCurrent; not owned, and nullptr selects the system backend.
HidBackend *g_installed = nullptr;

class HidrawConnection : public HidConnection
{
public:
    HidrawConnection(int fd, quint16 vendorId, quint16 productId)
        : m_fd(fd), m_vendorId(vendorId), m_productId(productId)
    {
    }
    // The connection owns the descriptor it was given and closes it here.
    ~HidrawConnection() override { ::close(m_fd); }

    quint16 vendorId() const override { return m_vendorId; }
    quint16 productId() const override { return m_productId; }

    bool sendOutputReport(const QByteArray &report) override
    {
        // An empty report has no report-id byte, so it is refused without calling the kernel.
        if (report.isEmpty())
            return false;
        // A mutable copy: the ioctl takes a writable pointer, and the report length is encoded in
        // the request from buf.size().
        QByteArray buf = report;
        int rc;
        // EINTR means a signal broke in, not that the device failed, so the same call is made
        // again.
        do {
            rc = ::ioctl(m_fd, HIDIOCSOUTPUT(buf.size()), buf.data());
        } while (rc < 0 && errno == EINTR);
        return rc >= 0;
    }

    bool getInputReport(QByteArray *report, int length) override
    {
        // A null target or a non-positive length returns false with nothing written.
        if (!report || length <= 0)
            return false;
        QByteArray buf(length, '\0'); // byte 0: report id 0
        // The kernel bounds this call by the transfer time-out of the bus
        // (about 5 s for USB control transfers and for uhid).
        int rc;
        do {
            rc = ::ioctl(m_fd, HIDIOCGINPUT(buf.size()), buf.data());
        } while (rc < 0 && errno == EINTR);
        // On failure *report stays as it was; on success it gets all `length` bytes, and any the
        // kernel did not fill stay zero.
        if (rc < 0)
            return false;
        *report = buf;
        return true;
    }

    bool setFeatureReport(const QByteArray &report) override
    {
        if (report.isEmpty())
            return false;
        QByteArray buf = report;
        int rc;
        do {
            rc = ::ioctl(m_fd, HIDIOCSFEATURE(buf.size()), buf.data());
        } while (rc < 0 && errno == EINTR);
        return rc >= 0;
    }

private:
    int m_fd;
    quint16 m_vendorId;
    quint16 m_productId;
};

// Reads at most HID_MAX_DESCRIPTOR_SIZE bytes from the hid parent's sysfs directory; any failure
// gives an empty array, which the parser reports as invalid.
QByteArray readDescriptorFromSysfs(udev_device *hidParent)
{
    const char *syspath = udev_device_get_syspath(hidParent);
    if (!syspath)
        return {};
    QFile f(QString::fromLocal8Bit(syspath) + QStringLiteral("/report_descriptor"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(HID_MAX_DESCRIPTOR_SIZE);
}

} // namespace

// Example: a path holding "/0003:8888:1234.0001/hidraw" gives vendor 0x8888 and product 0x1234;
// the bus field is matched but ignored, and null outputs are skipped.
bool parseHidDeviceName(const QString &devpath, quint16 *vendorId, quint16 *productId)
{
    static const QRegularExpression re(
        QStringLiteral("/([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.[0-9A-Fa-f]+/hidraw"));
    const QRegularExpressionMatch m = re.match(devpath);
    if (!m.hasMatch())
        return false;
    if (vendorId)
        *vendorId = quint16(m.captured(2).toUInt(nullptr, 16));
    if (productId)
        *productId = quint16(m.captured(3).toUInt(nullptr, 16));
    return true;
}

QList<HidInterfaceInfo> HidrawBackend::interfaces()
{
    QList<HidInterfaceInfo> result;
    udev *u = udev_new();
    if (!u)
        return result;
    udev_enumerate *en = udev_enumerate_new(u);
    if (!en) {
        udev_unref(u);
        return result;
    }
    udev_enumerate_add_match_subsystem(en, "hidraw");
    udev_enumerate_scan_devices(en);
    udev_list_entry *entry;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(en))
    {
        udev_device *dev = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry));
        if (!dev)
            continue;
        const char *node = udev_device_get_devnode(dev);
        udev_device *hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
        HidInterfaceInfo info;
        // Nodes without a device node, a hid parent or a parsable name are skipped; the parser's
        // valid flag is not consulted, so a bad descriptor still lists the interface.
        if (node && hid
            && parseHidDeviceName(QString::fromLocal8Bit(udev_device_get_syspath(dev)), &info.vendorId,
                                  &info.productId)) {
            info.path = QString::fromLocal8Bit(node);
            const HidDescriptorCaps caps = parseReportDescriptor(readDescriptorFromSysfs(hid));
            info.usagePage = caps.usagePage;
            info.usage = caps.usage;
            info.inputReportLength = caps.inputReportLength;
            info.outputReportLength = caps.outputReportLength;
            info.featureReportLength = caps.featureReportLength;
            result.append(info);
        }
        udev_device_unref(dev); // the parent belongs to dev
    }
    udev_enumerate_unref(en);
    udev_unref(u);
    return result;
}

std::unique_ptr<HidConnection> HidrawBackend::open(const QString &path, QIODevice::OpenMode mode)
{
    // O_CLOEXEC keeps the descriptor from child processes. ReadWrite needs both bits; ReadOnly
    // alone gives O_RDONLY, and anything else, NotOpen included, gives O_WRONLY.
    int flags = O_CLOEXEC;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR;
    else if (mode & QIODevice::ReadOnly)
        flags |= O_RDONLY;
    else
        flags |= O_WRONLY;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags);
    if (fd < 0)
        return nullptr;
    // HIDIOCGRAWINFO supplies the ids and fails on a node that is not hidraw; the descriptor is
    // closed before returning nullptr.
    hidraw_devinfo info{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
        ::close(fd);
        return nullptr;
    }
    // The kernel declares the ids as signed 16-bit fields.
    return std::make_unique<HidrawConnection>(fd, quint16(info.vendor), quint16(info.product));
}

HidBackend *HidBackend::current()
{
    if (g_installed)
        return g_installed;
    static HidrawBackend system;
    return &system;
}

void HidBackend::setCurrent(HidBackend *backend)
{
    g_installed = backend;
}

} // namespace kvplatform
