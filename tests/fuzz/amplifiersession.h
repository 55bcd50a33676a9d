#pragma once

// The amplifier's conversation as a fuzz target drives it: the program's own
// device model, protocol and HID transport, over a HID backend whose input
// reports come from a script, with scripted actions between them.
//
// A script is one byte string read front to back: the session takes an
// action (3 bytes) whenever everything is quiet, and the line takes a reply
// whenever the transport reads an input report. Both read in the order the
// program asks, so a script replays the same conversation every time. Bytes
// past the end read as zeros; the session ends when its actions run out.
//
// The same session can record a script: a simulated amplifier answers, and
// every action and answer is written down (the seed corpus is made so).

#include "fuzzscript.h"
#include "hidbackend.h"

#include <QByteArray>
#include <QMutex>
#include <QWaitCondition>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class MZVirtualDeviceKV260;
class QObject;
class QThread;

namespace simamp {
class SimAmplifier;
}

namespace kvfuzz {

// How the line answers one input-report request.
enum ReplyKind : quint8 {
    Reply_None = 0,    // the read fails
    Reply_Accept = 1,  // EE BB
    Reply_Refuse = 2,  // EE 55
    Reply_Frame = 3,   // a good reply frame to the last output report: payload length byte, payload
    Reply_Raw = 4,     // 257 bytes: the input report as it is
    Reply_Garbled = 5, // as Reply_Frame, then one byte of the report (position, xor mask) changed
    Reply_KindCount = 6,
};

enum ActionKind : quint8 {
    Action_Connect = 0,
    Action_Disconnect = 1,
    Action_ReadAll = 2,       // argument bit 0: with the system record
    Action_ReadChannel = 3,   // argument % 7
    Action_SendAttribute = 4, // the attribute at argument % count: its value written
    Action_ReadAttribute = 5, // the attribute at argument % count: read
    Action_LoadScene = 6,     // the factory scene file, sent while the link is up
    Action_FireTimer = 7,     // the device's or protocol's timer at argument % count
    Action_Plug = 8,          // argument bit 0: plug in, else pull the plug
    Action_BlockChannel = 9,  // channel argument % 8, blocked when bit 8 is set
    Action_KindCount = 10,
};

class ScriptedConnection;

// A HID backend with one amplifier interface behind which the script answers.
class ScriptedLine : public kvplatform::HidBackend
{
public:
    explicit ScriptedLine(Script *script);
    ~ScriptedLine() override;

    static QString path() { return QStringLiteral("/dev/fuzzhid0"); }

    // Recording: the amplifier answers, and its answers go into the script.
    void recordFrom(simamp::SimAmplifier *amplifier) { m_amplifier = amplifier; }

    void setPlugged(bool plugged) { m_plugged = plugged; }
    bool isPlugged() const { return m_plugged; }

    // Returns once every read of the open interface has come and its read
    // thread has finished.
    void waitForReads();
    // Counts output reports and reads; changes whenever the line was used.
    quint64 activity() const { return m_activity; }

    QList<kvplatform::HidInterfaceInfo> interfaces() override;
    std::unique_ptr<kvplatform::HidConnection> open(const QString &path, QIODevice::OpenMode mode) override;

private:
    friend class ScriptedConnection;
    bool send(const QByteArray &report);
    bool read(QByteArray *report);
    void closed(ScriptedConnection *connection);
    QByteArray answer(quint8 kind);
    void record(const QByteArray &report);
    // A good reply frame to the output report, in an input report.
    static QByteArray answerFrame(const QByteArray &lastOutput, const QByteArray &payload);

    Script *m_script;
    simamp::SimAmplifier *m_amplifier = nullptr;
    std::atomic<bool> m_plugged{true};
    std::atomic<quint64> m_activity{0};
    ScriptedConnection *m_open = nullptr; // the handle of the last open; GUI thread
    QMutex m_mutex;
    QByteArray m_lastOutput; // under m_mutex
    QMutex m_readMutex;
    QWaitCondition m_readDone;
    std::atomic<QThread *> m_reader{nullptr};
};

// The device model on a scripted line, run action by action.
class AmplifierSession
{
public:
    // Installs the line as the HID backend and shortens the read pause; the
    // other intervals are so long that only Action_FireTimer fires timers.
    explicit AmplifierSession(Script *script);
    ~AmplifierSession();

    ScriptedLine &line() { return *m_line; }
    MZVirtualDeviceKV260 &device() { return *m_device; }

    // Runs the script's actions to its end.
    void run();
    // One action, recorded into the script when recording.
    void perform(quint8 kind, quint16 argument, bool record = false);

    // The path of the factory scene file that Action_LoadScene loads.
    static QString sceneFilePath();

private:
    // Lets the event loop and the transport run until nothing moves.
    void settle();
    QList<std::pair<QObject *, int>> timers() const;

    Script *m_script;
    std::unique_ptr<ScriptedLine> m_line;
    std::unique_ptr<MZVirtualDeviceKV260> m_device;
};

} // namespace kvfuzz
