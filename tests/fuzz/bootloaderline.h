#pragma once

// The boot loader's HID interface as the firmware fuzz target drives it: the
// transfer's reports go nowhere, its answers come from the script.
//
// Each read takes a kind byte (% 5): 0 the read fails; 1 an answer that takes
// what was offered ('U' at data bytes 8 and 9); 2 an answer that turns it down;
// 3 a report of (byte) bytes from the script, short ones included; 4 the
// boot loader goes away, and every call fails from then on.

#include "fuzzscript.h"
#include "hidbackend.h"

namespace kvfuzz {

enum BootAnswer : quint8 {
    Boot_None = 0,
    Boot_Accept = 1,
    Boot_Refuse = 2,
    Boot_Raw = 3,
    Boot_Gone = 4,
    Boot_KindCount = 5,
};

class BootLoaderLine : public kvplatform::HidBackend
{
public:
    // Installs itself as the HID backend for its lifetime.
    explicit BootLoaderLine(Script *script);
    ~BootLoaderLine() override;

    static QString path() { return QStringLiteral("/dev/fuzzboot0"); }

    QList<kvplatform::HidInterfaceInfo> interfaces() override;
    std::unique_ptr<kvplatform::HidConnection> open(const QString &path, QIODevice::OpenMode mode) override;

    // What the transfer did: the output reports that went out, the last of
    // them, and the first answer it was given (the header's).
    int reportsSent() const { return m_reportsSent; }
    QByteArray lastReport() const { return m_lastReport; }
    QByteArray firstAnswer() const { return m_firstAnswer; }

private:
    friend class BootLoaderConnection;
    Script *m_script;
    bool m_gone = false;
    int m_reportsSent = 0;
    QByteArray m_lastReport;
    QByteArray m_firstAnswer;
};

} // namespace kvfuzz
