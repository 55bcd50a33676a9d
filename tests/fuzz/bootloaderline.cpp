/*
 * Fakes the boot loader's HID interface for the firmware target. The line installs itself as the
 * current backend and lists one boot-loader interface under its path. Opening it gives a
 * connection that sends reports nowhere: it counts them, keeps the last, and answers each
 * input-report read with one kind byte from the script, keeping the first answer given. Once the
 * line is gone, opens and every connection call fail.
 */
#include "bootloaderline.h"

#include "simhidbackend.h"

namespace kvfuzz {

class BootLoaderConnection : public kvplatform::HidConnection
{
public:
    explicit BootLoaderConnection(BootLoaderLine *line) : m_line(line) {}

    quint16 vendorId() const override { return 0x8888; }
    quint16 productId() const override { return 0x1234; }
    bool sendOutputReport(const QByteArray &report) override
    {
        if (m_line->m_gone)
            return false;
        ++m_line->m_reportsSent;
        m_line->m_lastReport = report;
        return true;
    }
    bool setFeatureReport(const QByteArray &) override { return !m_line->m_gone; }

    bool getInputReport(QByteArray *report, int length) override
    {
        if (m_line->m_gone || !report)
            return false;
        const bool answered = answer(report, length);
        // Only the first successful read is kept; a failed read leaves it null, so the next
        // success becomes the first answer.
        if (answered && m_line->m_firstAnswer.isNull())
            m_line->m_firstAnswer = *report;
        return answered;
    }

private:
    bool answer(QByteArray *report, int length)
    {
        Script &script = *m_line->m_script;
        // Example: kind byte 7 gives 7 % 5 = 2, Boot_Refuse.
        const quint8 kind = script.byte() % Boot_KindCount;
        switch (kind) {
        case Boot_Accept:
        case Boot_Refuse: {
            // Report id, then the data: the answer's flags at data bytes 8 and 9.
            QByteArray r(qMax(length, 11), '\0');
            // The report is at least 11 bytes, so indexes 9 and 10 exist even when the asked
            // length is shorter.
            r[9] = r[10] = kind == Boot_Accept ? 'U' : 'x';
            *report = r;
            return true;
        }
        case Boot_Raw:
            *report = script.bytes(script.word() % 300);
            return true;
        case Boot_Gone:
            // From here on, sends, feature reports, reads and opens all fail.
            m_line->m_gone = true;
            return false;
        default:
            return false;
        }
    }

    BootLoaderLine *m_line;
};

BootLoaderLine::BootLoaderLine(Script *script) : m_script(script)
{
    kvplatform::HidBackend::setCurrent(this);
}

BootLoaderLine::~BootLoaderLine()
{
    // Clears the backend only if no other backend replaced this one since.
    if (kvplatform::HidBackend::current() == this)
        kvplatform::HidBackend::setCurrent(nullptr);
}

QList<kvplatform::HidInterfaceInfo> BootLoaderLine::interfaces()
{
    return {simamp::SimHidBackend::bootLoaderInterface(path())};
}

std::unique_ptr<kvplatform::HidConnection> BootLoaderLine::open(const QString &p, QIODevice::OpenMode)
{
    if (m_gone || p != path())
        return nullptr;
    return std::make_unique<BootLoaderConnection>(this);
}

} // namespace kvfuzz
