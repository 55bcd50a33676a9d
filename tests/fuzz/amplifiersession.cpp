/*
 * Drives a KV260 virtual device through a fuzz script over a simulated HID line, either replaying
 * the amplifier's answers from the script or, with a SimAmplifier attached, recording them into
 * it. AmplifierSession reads one action kind and one word argument at a time, performs the action
 * on the device and then settles the event loop until the line is quiet. ScriptedLine stands in as
 * the current HID backend, and its ScriptedConnection counts the send passes and reads so the
 * session can wait for the device's read thread. Timers are set to an hour, so they fire only
 * through the FireTimer action the script chooses.
 */
#include "amplifiersession.h"

#include "intervals.h"
#include "monotonicclock.h"
#include "communicationrule.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "sceneimage.h"
#include "simamplifier.h"
#include "simhidbackend.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimerEvent>
#include <QWaitCondition>

#include <algorithm>
#include <cstdlib>

namespace kvfuzz {

// ---------------------------------------------------------------------------
// The line

// One open handle. Each output report that the transport sends from the GUI
// thread starts a read pass, which reads exactly once; the session waits
// until every pass has read before it looks at the program again.
class ScriptedConnection : public kvplatform::HidConnection
{
public:
    // The line must outlive the connection, whose destructor reports back to it.
    explicit ScriptedConnection(ScriptedLine *line) : m_line(line) {}
    ~ScriptedConnection() override { m_line->closed(this); }

    quint16 vendorId() const override { return 0x8888; }
    quint16 productId() const override { return 0x1234; }

    // waitForReads() compares passes with reads, so each send counted here must be followed by
    // exactly one read.
    bool sendOutputReport(const QByteArray &report) override
    {
        // A re-send after a failed read comes from the read thread and starts no pass.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++passes;
        return m_line->send(report);
    }

    bool getInputReport(QByteArray *report, int length) override
    {
        Q_UNUSED(length);
        // The last reading thread is kept so that waitForReads() can join it.
        m_line->m_reader = QThread::currentThread();
        const bool ok = m_line->read(report);
        // reads is raised and waiters are woken under m_readMutex only after the report is filled,
        // so a waiter never sees the count ahead of the data.
        QMutexLocker lock(&m_line->m_readMutex);
        ++reads;
        m_line->m_readDone.wakeAll();
        return ok;
    }

    // Feature reports succeed exactly while the line is plugged; their bytes are ignored.
    bool setFeatureReport(const QByteArray &) override { return m_line->isPlugged(); }

    std::atomic<int> passes{0};
    int reads = 0; // under the line's m_readMutex

private:
    ScriptedLine *m_line;
};

// Installs itself as the current HID backend; the destructor clears that only if no other backend
// has replaced it since.
ScriptedLine::ScriptedLine(Script *script) : m_script(script)
{
    kvplatform::HidBackend::setCurrent(this);
}

ScriptedLine::~ScriptedLine()
{
    if (kvplatform::HidBackend::current() == this)
        kvplatform::HidBackend::setCurrent(nullptr);
}

// An unplugged line lists no interface, and a plugged one lists the single amplifier interface at
// path().
QList<kvplatform::HidInterfaceInfo> ScriptedLine::interfaces()
{
    if (!m_plugged)
        return {};
    return {simamp::SimHidBackend::amplifierInterface(path())};
}

std::unique_ptr<kvplatform::HidConnection> ScriptedLine::open(const QString &p, QIODevice::OpenMode)
{
    if (!m_plugged || p != path())
        return nullptr;
    auto connection = std::make_unique<ScriptedConnection>(this);
    // Only the latest connection is tracked; closing an older one leaves m_open as it is.
    m_open = connection.get();
    return connection;
}

void ScriptedLine::closed(ScriptedConnection *connection)
{
    if (m_open == connection)
        m_open = nullptr;
}

// First waits until the open connection has read once for every pass, then joins the last reader
// thread, as QThread::wait() returns only once that thread has finished; with no open connection
// only the join is done.
void ScriptedLine::waitForReads()
{
    if (m_open) {
        QMutexLocker lock(&m_readMutex);
        while (m_open->passes > m_open->reads)
            m_readDone.wait(&m_readMutex);
    }
    if (QThread *reader = m_reader)
        reader->wait();
}

// Activity is counted even when unplugged, so settle() treats a failed send as activity; the last
// output is kept so that replies can be built to match it.
bool ScriptedLine::send(const QByteArray &report)
{
    ++m_activity;
    if (!m_plugged)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        m_lastOutput = report;
    }
    if (m_amplifier)
        return m_amplifier->outputReport(report);
    return true;
}

bool ScriptedLine::read(QByteArray *report)
{
    ++m_activity;
    if (!m_plugged)
        return false;
    if (m_amplifier) {
        // Recording: the amplifier's answer, written down as it came.
        const simamp::SimAmplifier::InputReport in = m_amplifier->takeInputReport();
        if (!in.ok) {
            m_script->putByte(Reply_None);
            return false;
        }
        // Input reports are padded with zeros or cut to 257 bytes, the length Reply_Raw reads
        // back.
        const QByteArray r = in.report.leftJustified(257, '\0', true);
        record(r);
        *report = r;
        return true;
    }
    // The next script byte modulo Reply_KindCount picks the reply, so every byte value is a valid
    // kind.
    const quint8 kind = m_script->byte() % Reply_KindCount;
    if (kind == Reply_None)
        return false;
    *report = answer(kind);
    return true;
}

void ScriptedLine::record(const QByteArray &report)
{
    // In the script's shortest form: acknowledgements and good reply frames
    // by their kind, anything else as it is.
    const int count = quint8(report.at(1)) | (quint8(report.at(2)) << 8);
    const QByteArray data = report.mid(3, count);
    QByteArray lastOutput;
    {
        QMutexLocker lock(&m_mutex);
        lastOutput = m_lastOutput;
    }
    const simamp::ReceivedFrame asked = simamp::SimAmplifier::parseOutputReport(lastOutput, 0);
    // The payload is the data without its first 7 bytes and its last one: 10 bytes of data leave
    // 2.
    const QByteArray payload = data.mid(7, data.size() - 8);
    if (data == QByteArray("\xEE\xBB", 2)) {
        m_script->putByte(Reply_Accept);
    } else if (data == QByteArray("\xEE\x55", 2)) {
        m_script->putByte(Reply_Refuse);
    } else if (payload.size() <= 255 && count == data.size()
               && data == simamp::SimAmplifier::replyFrame(asked.access, asked.group, asked.code, payload)
               && report == answerFrame(lastOutput, payload)) {
        // Chosen only when rebuilding from the last output and this payload gives the very same
        // report, so replaying Reply_Frame returns what was recorded; the size fits in one byte
        // because it is at most 255.
        m_script->putByte(Reply_Frame);
        m_script->putByte(quint8(payload.size()));
        m_script->putBytes(payload);
    } else {
        m_script->putByte(Reply_Raw);
        m_script->putBytes(report);
    }
}

// Wraps payload in the reply to the last output report, with its access, group and code, and caps
// the input report's data length at InputDataMax.
QByteArray ScriptedLine::answerFrame(const QByteArray &lastOutput, const QByteArray &payload)
{
    const simamp::ReceivedFrame asked = simamp::SimAmplifier::parseOutputReport(lastOutput, 0);
    const QByteArray frame = simamp::SimAmplifier::replyFrame(asked.access, asked.group, asked.code, payload);
    return simamp::SimAmplifier::inputReport(frame, qMin(frame.size(), int(simamp::InputDataMax)));
}

// Accept and Refuse are fixed two-byte acknowledgements and Raw takes 257 script bytes; every
// other kind falls through to a reply frame.
QByteArray ScriptedLine::answer(quint8 kind)
{
    using simamp::SimAmplifier;
    switch (kind) {
    case Reply_Accept:
        return SimAmplifier::inputReport(QByteArray("\xEE\xBB", 2), 2);
    case Reply_Refuse:
        return SimAmplifier::inputReport(QByteArray("\xEE\x55", 2), 2);
    case Reply_Raw:
        return m_script->bytes(257);
    default:
        break;
    }
    QByteArray lastOutput;
    {
        QMutexLocker lock(&m_mutex);
        lastOutput = m_lastOutput;
    }
    // One script byte gives the payload length, 0 to 255, and that many script bytes follow it.
    const QByteArray payload = m_script->bytes(m_script->byte());
    QByteArray report = answerFrame(lastOutput, payload);
    // The position is a script byte modulo the report length and the XOR mask another script byte,
    // so a mask of 0 leaves the report intact.
    if (kind == Reply_Garbled) {
        const int at = m_script->byte() % report.size();
        report[at] = char(quint8(report.at(at)) ^ m_script->byte());
    }
    return report;
}

// ---------------------------------------------------------------------------
// The session

namespace {

constexpr int kNever = 3600 * 1000; // an hour: timers fire only when the script says so

// Rounds of the event loop before a conversation that never comes to rest
// counts as hung.
constexpr int kMaxSettleRounds = 100000;

} // namespace

AmplifierSession::AmplifierSession(Script *script)
    : m_script(script), m_line(std::make_unique<ScriptedLine>(script))
{
    // The intervals are set before the device is built: no pause between reads, a coalesce window
    // of 200, and keep-alive, response timeout and status poll at kNever.
    kvplatform::Intervals &iv = kvplatform::intervals();
    iv.hidReadPause = 0;
    iv.coalesceWindow = 200;
    iv.keepAlive = kNever;
    iv.responseTimeout = kNever;
    iv.statusPoll = kNever;
    m_device = std::make_unique<MZVirtualDeviceKV260>();
    // value(0) gives a default interface if the line is not plugged yet.
    kvplatform::HidInterfaceInfo iface = m_line->interfaces().value(0);
    m_device->setHidInterface(iface);
}

// The device goes first: a ScriptedConnection it still holds calls ScriptedLine::closed() when
// destroyed, so the line must still exist then.
AmplifierSession::~AmplifierSession()
{
    m_device.reset();
    m_line.reset();
}

QString AmplifierSession::sceneFilePath()
{
    // Built once per process under a name holding the process id, as the raw bytes of the factory
    // SceneImage; a failed or short write aborts the run.
    static const QString path = [] {
        const QString p = QDir::temp().filePath(
            QStringLiteral("kv-fuzz-factory-%1.sce").arg(QCoreApplication::applicationPid()));
        const SceneImage image = kvFactorySceneImage();
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(&image), sizeof image) != qint64(sizeof image))
            std::abort();
        return p;
    }();
    return path;
}

void AmplifierSession::run()
{
    // Each action takes one kind byte, then one word, from the script.
    while (!m_script->atEnd()) {
        const quint8 kind = m_script->byte();
        perform(kind, m_script->word());
    }
}

// The device's timers come first, then the communication rule's, each owner's ids sorted, so the
// same argument picks the same timer whenever the same timers are registered.
QList<std::pair<QObject *, int>> AmplifierSession::timers() const
{
    QList<std::pair<QObject *, int>> out;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (QObject *owner : {static_cast<QObject *>(m_device.get()),
                           static_cast<QObject *>(m_device->communicationRule())}) {
        QList<int> ids;
        for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(owner))
            ids.append(t.timerId);
        std::sort(ids.begin(), ids.end());
        for (int id : ids)
            out.append({owner, id});
    }
    return out;
}

void AmplifierSession::perform(quint8 kind, quint16 argument, bool record)
{
    // With record set, the action is written into the script before it runs, so a replay reads the
    // same bytes.
    if (record) {
        m_script->putByte(kind);
        m_script->putWord(argument);
    }
    MZVirtualDeviceKV260 &d = *m_device;
    const QList<MZDeviceAttribute *> &attributes = d.attributes();
    // Arguments are brought into range: modulo the attribute count or the timer count, 7 channels
    // for reading, 8 for blocking with bit 0x100 as the flag, and bit 0 for ReadAll and Plug.
    switch (kind % Action_KindCount) {
    case Action_Connect:
        d.mSlotConnect();
        break;
    case Action_Disconnect:
        d.mSlotDisConnect();
        break;
    case Action_ReadAll:
        d.readAll(argument & 1);
        break;
    case Action_ReadChannel:
        d.readChannel(argument % 7);
        break;
    case Action_SendAttribute:
        d.mSendCMD(attributes.at(argument % attributes.size()));
        break;
    case Action_ReadAttribute:
        d.mSendGetCMD(attributes.at(argument % attributes.size()));
        break;
    case Action_LoadScene:
        // Only the transfer to the amplifier: decoding a file while the link
        // is down is fuzz_scenefile's, and slow enough here to crowd out the rest.
        if (d.linkState() == LinkState_Connected)
            d.loadSceneFile(sceneFilePath());
        break;
    // sendEvent hands the timer event straight to its owner, as if the timer had fired, without
    // waiting for its interval.
    case Action_FireTimer: {
        const QList<std::pair<QObject *, int>> all = timers();
        if (!all.isEmpty()) {
            const auto &t = all.at(argument % all.size());
            QTimerEvent event(t.second);
            QCoreApplication::sendEvent(t.first, &event);
        }
        break;
    }
    case Action_Plug:
        m_line->setPlugged(argument & 1);
        break;
    case Action_BlockChannel:
        d.setChannelBlocked(argument % 8, argument & 0x100);
        break;
    default:
        break;
    }
    settle();
}

// Each round flushes posted events, runs the loop, waits for the read passes and flushes again. A
// round is quiet when the line saw no send or read and no owner has a zero-interval timer, which
// would fire on the next pass. Two quiet rounds in a row end the wait, and after kMaxSettleRounds
// rounds the run aborts.
void AmplifierSession::settle()
{
    int quietRounds = 0;
    for (int round = 0; round < kMaxSettleRounds; ++round) {
        const quint64 before = m_line->activity();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_line->waitForReads();
        QCoreApplication::sendPostedEvents();
        bool zeroTimer = false;
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        for (QObject *owner : {static_cast<QObject *>(m_device.get()),
                               static_cast<QObject *>(m_device->communicationRule())}) {
            for (const QAbstractEventDispatcher::TimerInfo &t : dispatcher->registeredTimers(owner))
                zeroTimer = zeroTimer || t.interval == 0;
        }
        if (m_line->activity() == before && !zeroTimer) {
            if (++quietRounds == 2)
                return;
        } else {
            quietRounds = 0;
        }
    }
    std::abort(); // the conversation never came to rest
}

} // namespace kvfuzz
