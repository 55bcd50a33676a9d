/*
 * Simulates the amplifier's end of a report-based line. outputReport parses one output report into
 * a frame and logs it. The first matching fault rule may spoil the exchange; otherwise handleFrame
 * picks an Answer from a handler, the segmented-transfer reassembler or the value store. The
 * answer becomes bytes inside a fixed-size input report that waits in m_pending until
 * takeInputReport hands it out once. m_exchangeMutex keeps whole exchanges one at a time, while
 * m_mutex guards shared state and is released around handler calls. Unplugging bumps a generation
 * counter and wakes waitUnlessUnplugged.
 */
#include "simamplifier.h"

#include "monotonicclock.h"

#include <QDeadlineTimer>

#include <memory>

namespace simamp {

namespace {

// Reads an unsigned little-endian 16-bit value from bytes at and at+1, so bytes 34 12 give 0x1234;
// the caller must ensure both bytes exist.
int le16(const QByteArray &b, int at)
{
    return quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8);
}

} // namespace

// These two commands get transfer reassembly for their writes until setSegmented removes them.
SimAmplifier::SimAmplifier()
{
    m_segmented.insert(key(0, 5));  // scene push
    m_segmented.insert(key(0, 10)); // transfers that report their progress
}

SimAmplifier::~SimAmplifier() = default;

// ---------------------------------------------------------------------------
// The line

bool SimAmplifier::outputReport(const QByteArray &report)
{
    // Held for the whole call, so a second output report waits until this one's answer is
    // prepared; m_mutex alone is dropped while the handler runs.
    QMutexLocker exchange(&m_exchangeMutex);
    {
        QMutexLocker lock(&m_mutex);
        if (!m_plugged)
            return false;
    }
    // Parsing touches no shared state, so it runs without m_mutex; the arrival time comes from the
    // monotonic clock.
    const ReceivedFrame frame = parseOutputReport(report, kvplatform::MonotonicClock::nowMs());
    // The fault is chosen before logging, so an OutputFails frame is neither logged nor acted on.
    const FaultRule rule = takeFault(frame);
    if (rule.fault == Fault::OutputFails)
        return false;
    {
        QMutexLocker lock(&m_mutex);
        m_log.append(frame);
        m_hasPending = false; // an older answer is never handed out for a newer request
    }

    Answer answer;
    // A frame with wrong start bytes or checksum is refused without consulting handlers, just as a
    // Refuse fault is.
    if (rule.fault == Fault::Refuse || !frame.valid)
        answer = Answer::refuse();
    else if (rule.fault == Fault::Silence)
        answer = Answer::silence();
    else
        answer = handleFrame(frame);

    // For Unplug the frame has been acted on, but no answer is stored, and waiters in
    // waitUnlessUnplugged wake at once.
    QMutexLocker lock(&m_mutex);
    if (rule.fault == Fault::Unplug) {
        m_plugged = false;
        ++m_generation;
        m_unplugged.wakeAll();
        return true;
    }
    // Silence answers and InputFails leave m_hasPending false, so the next takeInputReport returns
    // a report with ok false.
    if (answer.kind == Answer::Silence || rule.fault == Fault::InputFails)
        return true;
    // The fault shapes the report bytes; the delay survives only for LateAnswer.
    m_pending = buildInputReport(answerBytes(frame, answer), rule.fault, rule.delayMs);
    m_hasPending = true;
    return true;
}

SimAmplifier::InputReport SimAmplifier::takeInputReport()
{
    QMutexLocker lock(&m_mutex);
    // Returns a default InputReport (ok false, empty) when unplugged or nothing is pending, and
    // clears the flag otherwise, so one report is never handed out twice.
    if (!m_plugged || !m_hasPending)
        return {};
    m_hasPending = false;
    return m_pending;
}

bool SimAmplifier::featureReport(const QByteArray &report)
{
    // The handler is copied under the lock and called outside it, so it may unplug this amplifier
    // without deadlock; with no handler the report counts as accepted.
    std::function<bool(const QByteArray &)> handler;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_plugged)
            return false;
        m_featureReports.append(report);
        handler = m_featureHandler;
    }
    return !handler || handler(report);
}

void SimAmplifier::setFeatureHandler(std::function<bool(const QByteArray &)> handler)
{
    QMutexLocker lock(&m_mutex);
    m_featureHandler = std::move(handler);
}

QList<QByteArray> SimAmplifier::featureReports() const
{
    QMutexLocker lock(&m_mutex);
    return m_featureReports;
}

bool SimAmplifier::waitUnlessUnplugged(int ms)
{
    QMutexLocker lock(&m_mutex);
    // Negative ms is treated as zero, so the call then returns the plug state at once. The loop
    // survives spurious wakeups: with ms 50 while plugged it sleeps 50 ms and returns true unless
    // unplug wakes it.
    QDeadlineTimer deadline(qMax(0, ms), Qt::PreciseTimer);
    while (m_plugged && !deadline.hasExpired())
        m_unplugged.wait(&m_mutex, deadline);
    return m_plugged;
}

// ---------------------------------------------------------------------------
// Plugging

bool SimAmplifier::isPlugged() const
{
    QMutexLocker lock(&m_mutex);
    return m_plugged;
}

quint64 SimAmplifier::plugGeneration() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

void SimAmplifier::unplug()
{
    QMutexLocker lock(&m_mutex);
    // A second unplug does nothing, so the generation changes only on a real plugged-to-unplugged
    // step; any pending answer is dropped with it.
    if (!m_plugged)
        return;
    m_plugged = false;
    ++m_generation;
    m_hasPending = false;
    m_unplugged.wakeAll();
}

void SimAmplifier::plug()
{
    QMutexLocker lock(&m_mutex);
    // Leaves the generation, log, values and faults as they are.
    m_plugged = true;
}

// ---------------------------------------------------------------------------
// Behaviour

void SimAmplifier::setHandler(quint8 group, quint8 code, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    // An empty handler removes the entry, restoring default handling for that command.
    if (handler)
        m_handlers.insert(key(group, code), std::move(handler));
    else
        m_handlers.remove(key(group, code));
}

void SimAmplifier::setSegmented(quint8 group, quint8 code, bool segmented)
{
    QMutexLocker lock(&m_mutex);
    if (segmented)
        m_segmented.insert(key(group, code));
    else
        m_segmented.remove(key(group, code));
}

QByteArray SimAmplifier::value(quint8 group, quint8 code) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key(group, code));
}

bool SimAmplifier::hasValue(quint8 group, quint8 code) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key(group, code));
}

void SimAmplifier::setValue(quint8 group, quint8 code, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    m_values.insert(key(group, code), bytes);
}

int SimAmplifier::completedTransfers() const
{
    QMutexLocker lock(&m_mutex);
    return m_completedTransfers;
}

Answer SimAmplifier::handleFrame(const ReceivedFrame &frame)
{
    Handler handler;
    bool segmented;
    {
        // Both lookups happen under m_mutex and the handler runs without it. Precedence is
        // handler, then segmented writes, then the store; reads of segmented commands still go to
        // the store.
        QMutexLocker lock(&m_mutex);
        handler = m_handlers.value(key(frame.group, frame.code));
        segmented = m_segmented.contains(key(frame.group, frame.code));
    }
    if (handler)
        return handler(frame);
    if (segmented && frame.isWrite())
        return transferPiece(frame);
    return storeOrRecall(frame);
}

Answer SimAmplifier::storeOrRecall(const ReceivedFrame &frame)
{
    // Writes replace the stored bytes. Reads reply with the stored bytes, which are empty if none
    // were set. Any other access byte is refused.
    if (frame.isWrite()) {
        setValue(frame.group, frame.code, frame.payload);
        return Answer::accept();
    }
    if (frame.isRead())
        return Answer::reply(value(frame.group, frame.code));
    return Answer::refuse();
}

// A transfer is a header (the total, 4 bytes) and pieces (a flag byte, 1 on
// the last, and data). A piece that doesn't fit (too much data, a last piece
// short of the total, a flag other than 0 or 1) is refused and the transfer
// dropped. A transfer the host gave up on is dropped when the next header
// comes: a 4-byte payload that isn't a fitting piece starts a new transfer.
Answer SimAmplifier::transferPiece(const ReceivedFrame &frame)
{
    // On first use operator[] creates an inactive Transfer for this command; the map is only
    // reached inside an exchange, under m_exchangeMutex.
    Transfer &t = m_transfers[key(frame.group, frame.code)];
    const QByteArray &p = frame.payload;

    const auto fitsAsPiece = [&t, &p] {
        if (!t.active || p.isEmpty() || quint8(p.at(0)) > 1)
            return false;
        // after is the reassembled size if this piece were taken, flag byte excluded. With total
        // 10 and 6 bytes held, flag 1 plus 4 bytes gives 10 and fits as the last piece; flag 0
        // with the same bytes needs less than 10 and fails.
        const int after = t.data.size() + p.size() - 1;
        return quint8(p.at(0)) == 1 ? after == t.total : after < t.total;
    };

    if (!fitsAsPiece()) {
        // Only a 4-byte payload that does not fit as a piece is read as a header: bytes 00 10 00
        // 00 give 4096. A total that is zero or negative as a qint32 is refused and clears the
        // transfer.
        if (p.size() == 4) {
            const qint32 total = qint32(quint32(le16(p, 0)) | (quint32(le16(p, 2)) << 16));
            if (total > 0) {
                t = Transfer{true, int(total), {}};
                return Answer::accept();
            }
        }
        t = Transfer();
        return Answer::refuse();
    }

    // The flag byte is dropped. On the last piece the data is copied out and the transfer reset
    // before transferComplete, so an override sees the whole data and the counter rises only after
    // it returns.
    t.data.append(p.mid(1));
    if (quint8(p.at(0)) == 1) {
        const QByteArray data = t.data;
        t = Transfer();
        transferComplete(frame.group, frame.code, data);
        QMutexLocker lock(&m_mutex);
        ++m_completedTransfers;
    }
    return Answer::accept();
}

void SimAmplifier::transferComplete(quint8 group, quint8 code, const QByteArray &data)
{
    // Storing the data makes a later read of the same command reply with the whole reassembled
    // transfer.
    setValue(group, code, data);
}

// ---------------------------------------------------------------------------
// Faults

void SimAmplifier::addFault(const FaultRule &rule)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(rule);
}

void SimAmplifier::failNext(Fault fault, int times, int delayMs)
{
    FaultRule rule;
    rule.fault = fault;
    // With times 0 or less the rule stays for every exchange, because takeFault only removes a
    // rule when its count reaches zero.
    rule.times = times;
    rule.delayMs = delayMs;
    addFault(rule);
}

void SimAmplifier::failCommand(quint8 group, quint8 code, Fault fault, int nth, int delayMs)
{
    // The counter is shared because the std::function is copied into the list and again in
    // takeFault; every copy increments the same int.
    auto seen = std::make_shared<int>(0);
    FaultRule rule;
    rule.fault = fault;
    rule.delayMs = delayMs;
    rule.matches = [group, code, nth, seen](const ReceivedFrame &f) {
        // Only frames of this command advance the count, so nth 2 spoils the second such frame
        // from now on; with the default times of 1 the rule is removed once it hits.
        return f.is(group, code) && ++*seen == nth;
    };
    addFault(rule);
}

void SimAmplifier::clearFaults()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
}

FaultRule SimAmplifier::takeFault(const ReceivedFrame &frame)
{
    QMutexLocker lock(&m_mutex);
    // Every rule sees every frame (rules that count frames keep counting);
    // the first that matches spoils the exchange.
    int chosen = -1;
    for (int i = 0; i < m_faults.size(); ++i) {
        const FaultRule &rule = m_faults.at(i);
        const bool hit = !rule.matches || rule.matches(frame);
        if (hit && chosen < 0)
            chosen = i;
    }
    if (chosen < 0)
        return {};
    FaultRule &rule = m_faults[chosen];
    // The returned copy keeps the count from before the decrement: with times 2, the first hit
    // leaves 1 and the second removes the rule.
    const FaultRule taken = rule;
    if (rule.times > 0 && --rule.times == 0)
        m_faults.removeAt(chosen);
    return taken;
}

// ---------------------------------------------------------------------------
// Log

QList<ReceivedFrame> SimAmplifier::log() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

QList<ReceivedFrame> SimAmplifier::log(quint8 group, quint8 code) const
{
    QList<ReceivedFrame> out;
    // Filters a copy taken under the lock, so m_mutex is not held while scanning.
    for (const ReceivedFrame &f : log())
        if (f.is(group, code))
            out.append(f);
    return out;
}

void SimAmplifier::clearLog()
{
    QMutexLocker lock(&m_mutex);
    m_log.clear();
}

// ---------------------------------------------------------------------------
// Wire helpers

quint8 SimAmplifier::checksum(const QByteArray &frame)
{
    unsigned sum = 0;
    // The sum takes byte 0 and bytes 4 up to, but not including, the last byte. Bytes 1 to 3 and
    // the checksum byte itself are left out, and the result keeps the low eight bits.
    for (int i : {0, 4, 5, 6})
        if (i < frame.size() - 1)
            sum += quint8(frame.at(i));
    for (int i = 7; i < frame.size() - 1; ++i)
        sum += quint8(frame.at(i));
    return quint8(sum);
}

ReceivedFrame SimAmplifier::parseOutputReport(const QByteArray &report, qint64 timeMs)
{
    ReceivedFrame f;
    f.timeMs = timeMs;
    // The first byte is the report id. Bytes 2 and 3 give a length counted from byte 4, so total
    // adds four; the 8-byte minimum covers start bytes, length, access, group, code and checksum.
    QByteArray data = report.mid(1);
    if (data.size() >= 4) {
        const int total = le16(data, 2) + 4;
        if (total >= 8 && total <= data.size()) {
            f.bytes = data.left(total);
            f.access = quint8(f.bytes.at(4));
            f.group = quint8(f.bytes.at(5));
            f.code = quint8(f.bytes.at(6));
            // The payload is everything between code and the checksum; total 10 gives the 2 bytes
            // at 7 and 8.
            f.payload = f.bytes.mid(7, total - 8);
            f.valid = quint8(f.bytes.at(0)) == FrameStart && quint8(f.bytes.at(1)) == FrameSecond
                && checksum(f.bytes) == quint8(f.bytes.at(total - 1));
            return f;
        }
    }
    // A report too short for its stated length keeps valid false; its trailing zero padding is
    // stripped so the log shows what was sent.
    while (!data.isEmpty() && data.endsWith('\0'))
        data.chop(1);
    f.bytes = data;
    return f;
}

QByteArray SimAmplifier::replyFrame(quint8 access, quint8 group, quint8 code, const QByteArray &payload)
{
    // The length counts access, group, code, payload and checksum, matching parseOutputReport's
    // total minus four.
    const int length = payload.size() + 4;
    QByteArray f;
    f.append(char(FrameStart));
    f.append(char(FrameSecond));
    f.append(char(length & 0xFF));
    f.append(char(length >> 8));
    f.append(char(access));
    f.append(char(group));
    f.append(char(code));
    f.append(payload);
    // A zero byte gives the frame its final size; checksum ignores the last byte, and its result
    // is then written over that zero.
    f.append('\0');
    f[f.size() - 1] = char(checksum(f));
    return f;
}

QByteArray SimAmplifier::inputReport(const QByteArray &data, int count)
{
    // Always InputReportSize bytes, with byte 0 as report id and a little-endian count at bytes 1
    // and 2. Data past InputDataMax is cut, but count is written as given, so it may exceed the
    // bytes copied.
    QByteArray r(InputReportSize, '\0');
    r[1] = char(count & 0xFF);
    r[2] = char((count >> 8) & 0xFF);
    const int n = qMin(data.size(), InputDataMax);
    for (int i = 0; i < n; ++i)
        r[3 + i] = data.at(i);
    return r;
}

QByteArray SimAmplifier::answerBytes(const ReceivedFrame &frame, const Answer &answer)
{
    switch (answer.kind) {
    case Answer::Accept:
        return QByteArray("\xEE\xBB", 2);
    case Answer::Refuse:
        return QByteArray("\xEE\x55", 2);
    case Answer::Reply:
        return replyFrame(frame.access, frame.group, frame.code, answer.payload);
    case Answer::Raw:
        return answer.payload;
    case Answer::Silence:
        break;
    }
    return {};
}

SimAmplifier::InputReport SimAmplifier::buildInputReport(QByteArray data, Fault fault, int delayMs)
{
    InputReport r;
    r.ok = true;
    r.delayMs = fault == Fault::LateAnswer ? delayMs : 0;
    switch (fault) {
    case Fault::BadChecksum:
        if (data.size() == 2 && quint8(data.at(0)) == 0xEE) // an acknowledgement has no checksum: garble it into a frame
            data = replyFrame(AccessWrite, 0, 0, {});
        // The last byte is XORed with a fixed mask, so the frame's checksum no longer matches.
        if (!data.isEmpty())
            data[data.size() - 1] = char(quint8(data.at(data.size() - 1)) ^ 0x5A);
        r.report = inputReport(data, data.size());
        break;
    case Fault::ShortReport:
        // Keeps the header plus half the data, at least one byte: 7 data bytes keep 3 + 3 = 6
        // report bytes while the count still says 7.
        r.report = inputReport(data, data.size()).left(3 + qMax(1, data.size() / 2));
        break;
    case Fault::PaddedReport:
        // Four zero bytes are appended before counting, so the count exceeds the frame by 4.
        data.append(QByteArray(4, '\0'));
        r.report = inputReport(data, data.size());
        break;
    case Fault::OverlongReport:
        // The data is copied unchanged, but the count says 300, more than InputDataMax.
        r.report = inputReport(data, 300);
        break;
    default:
        r.report = inputReport(data, data.size());
        break;
    }
    return r;
}

} // namespace simamp
