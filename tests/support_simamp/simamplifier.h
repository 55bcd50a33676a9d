#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>
#include <QtGlobal>

#include <functional>

// A stand-in for the amplifier, for tests. SimAmplifier is the amplifier's
// side of the line and nothing else: it takes the bytes of one output report
// and prepares the input report that answers it. It knows no transport, so
// the same logic serves the in-process HID backend (simhidbackend.h) and a
// kernel uhid device alike:
//   output report arrives  -> outputReport(report)
//   input report requested -> takeInputReport(), then wait its delayMs
//                             (waitUnlessUnplugged) before handing it over.
// All of it is thread-safe: the host's read thread asks for input reports
// while the test thread sends, plugs and inspects.
namespace simamp {

// Frame bytes, spelled out here rather than taken from the program, so the
// tests check the program against an independent reading of the protocol.
constexpr quint8 FrameStart = 0xE0;
constexpr quint8 FrameSecond = 0xA2;
constexpr quint8 AccessWrite = 0xB7;
constexpr quint8 AccessRead = 0xB0;
constexpr int InputReportSize = 257;
constexpr int InputDataMax = 254;

// One frame as the amplifier received it.
struct ReceivedFrame
{
    qint64 timeMs = 0;  // kvplatform::MonotonicClock at arrival
    QByteArray bytes;   // the frame (report id and the zeros after it removed)
    bool valid = false; // start bytes, length and checksum all right
    quint8 access = 0;
    quint8 group = 0;
    quint8 code = 0;
    QByteArray payload;

    bool isWrite() const { return access == AccessWrite; }
    bool isRead() const { return access == AccessRead; }
    bool is(quint8 g, quint8 c) const { return group == g && code == c; }
};

// What the amplifier answers to one frame.
struct Answer
{
    enum Kind {
        Accept,  // EE BB
        Refuse,  // EE 55
        Reply,   // a reply frame around the payload
        Raw,     // the bytes as they are, unframed (odd replies)
        Silence, // no input report
    };
    Kind kind = Accept;
    QByteArray payload; // Reply and Raw

    static Answer accept() { return {Accept, {}}; }
    static Answer refuse() { return {Refuse, {}}; }
    static Answer reply(const QByteArray &payload) { return {Reply, payload}; }
    static Answer raw(const QByteArray &bytes) { return {Raw, bytes}; }
    static Answer silence() { return {Silence, {}}; }
};

// A fault of one exchange.
enum class Fault {
    None,
    Refuse,         // EE 55; the frame is not acted on
    Silence,        // no input report; the frame is not acted on
    BadChecksum,    // acted on; the answer's checksum is wrong (an acknowledgement becomes a garbled frame)
    ShortReport,    // acted on; the input report ends inside the frame
    PaddedReport,   // acted on; the count also covers zero bytes after the frame
    OverlongReport, // acted on; the count claims 300 bytes
    OutputFails,    // the output report never arrives (not logged, not acted on)
    InputFails,     // acted on; the input report fails
    LateAnswer,     // acted on; the input report comes delayMs late
    Unplug,         // acted on; then the amplifier is unplugged before it answers
};

struct FaultRule
{
    Fault fault = Fault::None;
    std::function<bool(const ReceivedFrame &)> matches; // empty: the next exchange, whatever it is
    int times = 1;   // exchanges it spoils; 0 or less: every one that matches
    int delayMs = 0; // LateAnswer
};

class SimAmplifier
{
public:
    using Handler = std::function<Answer(const ReceivedFrame &frame)>;

    struct InputReport
    {
        bool ok = false;   // false: the request for an input report fails
        QByteArray report; // report id, 16-bit count, data
        int delayMs = 0;   // how late the report comes
    };

    SimAmplifier();
    virtual ~SimAmplifier();
    SimAmplifier(const SimAmplifier &) = delete;
    SimAmplifier &operator=(const SimAmplifier &) = delete;

    // --- The two calls of the line ---
    // One output report (report id first). False when it did not arrive
    // (unplugged, or an OutputFails fault).
    virtual bool outputReport(const QByteArray &report);
    // The input report prepared by the last output report; each is handed
    // out once.
    virtual InputReport takeInputReport();
    // One feature report (report id first), while plugged in: the handler's
    // answer (see setFeatureHandler), else accepted. Every one is logged.
    bool featureReport(const QByteArray &report);
    // Sleeps up to ms; false at once when the amplifier is (or gets) unplugged.
    bool waitUnlessUnplugged(int ms);

    // --- Plugging ---
    bool isPlugged() const;
    // Changes on every unplug, so a handle opened before it stays dead.
    quint64 plugGeneration() const;
    void unplug();
    void plug();

    // --- Behaviour ---
    // A handler answers every frame of its command, in place of the default
    // (writes are stored and accepted, reads answered with the stored bytes,
    // transfer commands reassembled). Handlers run one exchange at a time and
    // may call any public function.
    void setHandler(quint8 group, quint8 code, Handler handler);
    // Commands whose writes are segmented transfers: a 4-byte header with the
    // total, then pieces of a flag byte (1 on the last) and data. (0,5) and
    // (0,10) are set from the start.
    void setSegmented(quint8 group, quint8 code, bool segmented = true);

    // Acts on feature reports (the switch to the boot loader); may unplug
    // this amplifier. Runs on the caller's thread.
    void setFeatureHandler(std::function<bool(const QByteArray &report)> handler);
    QList<QByteArray> featureReports() const;

    // The value store, one byte string per command.
    QByteArray value(quint8 group, quint8 code) const;
    bool hasValue(quint8 group, quint8 code) const;
    void setValue(quint8 group, quint8 code, const QByteArray &bytes);
    int completedTransfers() const;

    // --- Faults ---
    void addFault(const FaultRule &rule);
    void failNext(Fault fault, int times = 1, int delayMs = 0);
    // Spoils the exchanges of one command: the nth frame of it from now on
    // (1 = the next one).
    void failCommand(quint8 group, quint8 code, Fault fault, int nth = 1, int delayMs = 0);
    void clearFaults();

    // --- The log of received frames ---
    QList<ReceivedFrame> log() const;
    QList<ReceivedFrame> log(quint8 group, quint8 code) const;
    void clearLog();

    // --- Wire helpers ---
    static ReceivedFrame parseOutputReport(const QByteArray &report, qint64 timeMs);
    static quint8 checksum(const QByteArray &frame); // over a frame that ends with its checksum byte
    static QByteArray replyFrame(quint8 access, quint8 group, quint8 code, const QByteArray &payload);
    static QByteArray inputReport(const QByteArray &data, int count);

protected:
    // The answer to a good frame. The default looks up the handlers, then
    // reassembles transfers, then stores writes and answers reads.
    virtual Answer handleFrame(const ReceivedFrame &frame);
    // A transfer arrived whole; the default stores it as the command's value.
    virtual void transferComplete(quint8 group, quint8 code, const QByteArray &data);

    Answer storeOrRecall(const ReceivedFrame &frame);
    Answer transferPiece(const ReceivedFrame &frame);

private:
    struct Transfer
    {
        bool active = false;
        int total = 0;
        QByteArray data;
    };
    static quint16 key(quint8 group, quint8 code) { return quint16(group << 8 | code); }
    FaultRule takeFault(const ReceivedFrame &frame);
    static QByteArray answerBytes(const ReceivedFrame &frame, const Answer &answer);
    static InputReport buildInputReport(QByteArray data, Fault fault, int delayMs);

    // Serialises whole exchanges, so handlers and transfers see one frame at a time.
    QMutex m_exchangeMutex;
    QHash<quint16, Transfer> m_transfers; // under m_exchangeMutex

    // Guards everything below.
    mutable QMutex m_mutex;
    QWaitCondition m_unplugged;
    bool m_plugged = true;
    quint64 m_generation = 0;
    QHash<quint16, Handler> m_handlers;
    QSet<quint16> m_segmented;
    QHash<quint16, QByteArray> m_values;
    int m_completedTransfers = 0;
    QList<FaultRule> m_faults;
    QList<ReceivedFrame> m_log;
    bool m_hasPending = false;
    InputReport m_pending;
    std::function<bool(const QByteArray &)> m_featureHandler;
    QList<QByteArray> m_featureReports;
};

} // namespace simamp
