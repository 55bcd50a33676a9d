/*
 * Simulates a boot loader on SimAmplifier's plug state, replacing the amplifier's exchange logic.
 * outputReport checks each report and passes its 256 data bytes to received. received dispatches
 * on m_state to startUpdate, tag or dataReport, which build replies through answer. answer applies
 * the scripted Reaction and stores the result for takeInputReport to hand out once. Its own state
 * sits under m_lock, and every deviation is appended to m_mismatches rather than failing the call.
 * A new plugGeneration resets the update in progress.
 */
#include "simbootloader.h"

#include <QtEndian>

namespace simamp {

namespace {

constexpr int DataSize = 256;
constexpr int BlockSize = 4096;
// 16 data reports per block.
constexpr int ReportsPerBlock = BlockSize / DataSize;
constexpr int TagTailFrom = 8; // a tag report's bytes from here on are the last answer

int scriptKey(SimBootLoader::Stage stage, int block)
{
    // Header scripts ignore the block, so one key serves every header; other stages key by block,
    // so CodeBlock block 2 gives 100002.
    return int(stage) * 100000 + (stage == SimBootLoader::Stage::Header ? 0 : block);
}

// The data reports of a part the header announces `length` bytes for.
int reportsFor(qint32 length)
{
    // Rounds up to whole blocks: length 5000 needs two blocks, so 32 reports; zero or negative
    // gives none.
    return length <= 0 ? 0 : (length + BlockSize - 1) / BlockSize * ReportsPerBlock;
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

} // namespace

// m_lastAnswer starts as 256 zeros, which the first tag report must carry from byte 8 when no
// answer was read. unplug bumps the base generation to 1, so the first report after plug sees it
// differ from m_generation 0 and resets.
SimBootLoader::SimBootLoader() : m_lastAnswer(DataSize, '\0')
{
    unplug();
}

void SimBootLoader::expect(const Expected &expected)
{
    QMutexLocker lock(&m_lock);
    m_expected = expected;
}

void SimBootLoader::setHeaderAnswer(bool wantsCode, bool wantsConstants)
{
    QMutexLocker lock(&m_lock);
    m_wantsCode = wantsCode;
    m_wantsConstants = wantsConstants;
}

void SimBootLoader::script(Stage stage, int block, Reaction reaction, int delayMs)
{
    QMutexLocker lock(&m_lock);
    m_script.insert(scriptKey(stage, block), {reaction, delayMs});
}

void SimBootLoader::unplugAtReport(int n)
{
    QMutexLocker lock(&m_lock);
    // Counts from the reports already received: after 5 writes, n 2 unplugs on the 7th.
    m_unplugAt = m_writes + n;
}

QStringList SimBootLoader::tags() const
{
    QMutexLocker lock(&m_lock);
    return m_tags;
}

QByteArray SimBootLoader::header() const
{
    QMutexLocker lock(&m_lock);
    return m_header;
}

QByteArray SimBootLoader::receivedCode() const
{
    QMutexLocker lock(&m_lock);
    return m_code;
}

QByteArray SimBootLoader::receivedConstants() const
{
    QMutexLocker lock(&m_lock);
    return m_constants;
}

QByteArray SimBootLoader::result() const
{
    QMutexLocker lock(&m_lock);
    return m_result;
}

QByteArray SimBootLoader::lastReport() const
{
    QMutexLocker lock(&m_lock);
    return m_lastReport;
}

int SimBootLoader::writes() const
{
    QMutexLocker lock(&m_lock);
    return m_writes;
}

int SimBootLoader::reads() const
{
    QMutexLocker lock(&m_lock);
    return m_reads;
}

QStringList SimBootLoader::mismatches() const
{
    QMutexLocker lock(&m_lock);
    return m_mismatches;
}

QByteArray SimBootLoader::headerFor(const Expected &e)
{
    // A 256-byte report with the tag at bytes 0 to 3, little-endian lengths and constant word at
    // 8, 12 and 16, the update flag at 20, and zeros elsewhere.
    QByteArray h(DataSize, '\0');
    h.replace(0, 4, "cxxx");
    qToLittleEndian<qint32>(e.codeLength, h.data() + 8);
    qToLittleEndian<qint32>(e.constantLength, h.data() + 12);
    qToLittleEndian<quint32>(e.constantWord, h.data() + 16);
    h[20] = char(e.updateFlag);
    return h;
}

bool SimBootLoader::outputReport(const QByteArray &report)
{
    if (!isPlugged())
        return false;
    {
        QMutexLocker lock(&m_lock);
        ++m_writes;
        if (m_generation != plugGeneration()) {
            // Plugged in again: the boot loader has restarted and knows nothing of before.
            m_generation = plugGeneration();
            m_state = State::Header;
            m_hasAnswer = false;
            m_lastAnswer = QByteArray(DataSize, '\0');
        }
        // An answer still waiting means the host skipped a read; Unplug reactions, marked by
        // delayMs -1, are exempt.
        if (m_hasAnswer && m_answer.delayMs >= 0)
            mismatch(QStringLiteral("report %1 came before the answer prepared was read").arg(m_writes));
        m_hasAnswer = false;
        m_silent = false;
        if (m_writes == m_unplugAt) {
            // unplug takes the base mutex, so m_lock is released first; the report counts in
            // writes but is not processed.
            lock.unlock();
            unplug();
            return false;
        }
        if (report.size() != DataSize + 1 || report.at(0) != '\0')
            mismatch(QStringLiteral("report %1: %2 bytes, report id %3")
                         .arg(m_writes)
                         .arg(report.size())
                         .arg(report.isEmpty() ? -1 : int(quint8(report.at(0)))));
        // Padded or cut to exactly 256 bytes, so the state handlers may index any byte of it.
        m_lastReport = report.mid(1).leftJustified(DataSize, '\0', true);
        received(m_lastReport);
    }
    // An unplug reaction: received, then gone.
    QMutexLocker lock(&m_lock);
    if (m_hasAnswer && m_answer.delayMs < 0) {
        m_hasAnswer = false;
        lock.unlock();
        unplug();
    }
    return true;
}

SimAmplifier::InputReport SimBootLoader::takeInputReport()
{
    QMutexLocker lock(&m_lock);
    ++m_reads;
    // Reads count even while unplugged, and such a read fails without a mismatch.
    if (!isPlugged())
        return {};
    if (!m_hasAnswer) {
        // A device stalls such a request; the host must not have made it.
        if (!m_silent)
            mismatch(QStringLiteral("read %1 after report %2 with no answer prepared").arg(m_reads).arg(m_writes));
        // A read owed to a Silence reaction is excused once; a second one records a mismatch.
        m_silent = false;
        return {};
    }
    m_hasAnswer = false;
    // The bytes after the report id become what the next tag report is checked against.
    m_lastAnswer = m_answer.report.mid(1);
    return m_answer;
}

// Under m_lock.
void SimBootLoader::received(const QByteArray &data)
{
    switch (m_state) {
    case State::Header:
        if (data.startsWith("cxxx"))
            startUpdate(data);
        else
            mismatch(QStringLiteral("report %1 (%2) where a header belongs").arg(m_writes).arg(hex(data.left(10))));
        return;
    case State::Tags:
        tag(data);
        return;
    case State::Code:
    case State::Constants:
        dataReport(data);
        return;
    }
}

// Under m_lock.
void SimBootLoader::startUpdate(const QByteArray &data)
{
    m_tags << QStringLiteral("cxxx");
    m_header = data;
    m_code.clear();
    m_constants.clear();
    m_result.clear();
    if (data != headerFor(m_expected))
        mismatch(QStringLiteral("header %1, expected %2").arg(hex(data.left(24)), hex(headerFor(m_expected).left(24))));
    // A header unlike the expected one is still acted on, with the lengths the received header
    // gives.
    m_codeReports = reportsFor(qFromLittleEndian<qint32>(data.constData() + 8));
    m_constantReports = reportsFor(qFromLittleEndian<qint32>(data.constData() + 12));
    m_codeTagged = m_constantsTagged = false;
    m_state = State::Tags;

    QByteArray reply(DataSize, '\0');
    reply[8] = m_wantsCode ? 'U' : 'N';
    reply[9] = m_wantsConstants ? 'U' : 'N';
    reply = answer(Stage::Header, 0, reply);
    // What counts as asked is read back after answer, so a Refuse script, which turns both flags
    // into 'E', asks for neither part.
    m_codeAsked = reply.at(8) == 'U';
    m_constantsAsked = reply.at(9) == 'U';
}

// Under m_lock.
void SimBootLoader::tag(const QByteArray &data)
{
    if (data.startsWith("upinfo")) {
        m_tags << QStringLiteral("upinfo");
        // Bytes 8 and 9 are kept as the result.
        m_result = data.mid(8, 2);
        m_state = State::Header; // the next update starts with its header
        return;
    }
    const bool code = data.startsWith("codedata");
    if (!code && !data.startsWith("constdat")) {
        mismatch(QStringLiteral("report %1 (%2) where a tag belongs").arg(m_writes).arg(hex(data.left(10))));
        return;
    }
    const QString name = QString::fromLatin1(data.left(8));
    m_tags << name;
    // Only the first problem in this chain is recorded for a tag.
    if (!(code ? m_codeAsked : m_constantsAsked))
        mismatch(QStringLiteral("%1 not asked for").arg(name));
    else if (code ? m_codeTagged : m_constantsTagged)
        mismatch(QStringLiteral("%1 a second time").arg(name));
    else if (!code && m_codeAsked && !m_codeTagged)
        mismatch(QStringLiteral("constdat before codedata"));
    // The tag is written over the last answer, which the rest of the report still holds.
    if (data.mid(TagTailFrom) != m_lastAnswer.mid(TagTailFrom))
        mismatch(QStringLiteral("%1 carries %2 at bytes 8 to 11, the last answer was %3")
                     .arg(name, hex(data.mid(TagTailFrom, 4)), hex(m_lastAnswer.mid(TagTailFrom, 4))));
    (code ? m_codeTagged : m_constantsTagged) = true;
    m_partReports = code ? m_codeReports : m_constantReports;
    // A part with no data reports keeps the state in Tags.
    m_state = m_partReports > 0 ? (code ? State::Code : State::Constants) : State::Tags;
}

// Under m_lock.
void SimBootLoader::dataReport(const QByteArray &data)
{
    const bool code = m_state == State::Code;
    QByteArray &got = code ? m_code : m_constants;
    // Compared against the expected bytes at the offset already received; past the end of the
    // expected data the slice is short or empty and mismatches.
    const QByteArray want = (code ? m_expected.codeBlocks : m_expected.constantBlocks).mid(got.size(), DataSize);
    if (want != data) {
        int at = 0;
        // data always has 256 bytes, so indexing it while at stays below want.size() is in range;
        // at ends at the first differing byte.
        while (at < want.size() && want.at(at) == data.at(at))
            ++at;
        mismatch(QStringLiteral("%1 byte %2 differs").arg(code ? "code" : "constant").arg(got.size() + at));
    }
    got.append(data);
    if (--m_partReports == 0)
        m_state = State::Tags;
    // Answers come only on block boundaries, every 16th report; the block number is 1-based
    // because it is counted after the append.
    if (got.size() % BlockSize == 0) {
        QByteArray reply(DataSize, '\0');
        reply[8] = 'U';
        answer(code ? Stage::CodeBlock : Stage::ConstantBlock, got.size() / BlockSize, reply);
    }
}

// Under m_lock. Prepares the answer, as the script says, and returns what
// it says (also when it is withheld).
QByteArray SimBootLoader::answer(Stage stage, int block, QByteArray reply)
{
    // A device's answer is more than its two flags: the host must hand the
    // rest back unchanged in the next tag report.
    ++m_answers;
    // Bytes 10 to 255 follow a pattern that changes with every answer, so a tag report carrying an
    // older answer shows a difference.
    for (int i = 10; i < DataSize; ++i)
        reply[i] = char(m_answers * 31 + i);
    // take removes the entry, so each script fires once; a missing key yields Accept with delay 0.
    const QPair<Reaction, int> r = m_script.take(scriptKey(stage, block)); // none: Accept
    const Reaction reaction = r.first;
    switch (reaction) {
    case Reaction::Accept:
    case Reaction::Late:
        break;
    case Reaction::Refuse:
        reply[8] = 'E';
        if (stage == Stage::Header)
            reply[9] = 'E';
        break;
    case Reaction::Silence:
        // Nothing is stored; m_silent excuses the host's next read.
        m_silent = true;
        return reply;
    case Reaction::Unplug:
        m_hasAnswer = true;
        m_answer = {};
        m_answer.delayMs = -1; // outputReport unplugs once the lock is free
        return reply;
    }
    m_hasAnswer = true;
    m_answer.ok = true;
    m_answer.report = QByteArray(1, '\0') + reply;
    // Only Late carries the scripted delay into the report.
    m_answer.delayMs = reaction == Reaction::Late ? r.second : 0;
    return reply;
}

void SimBootLoader::mismatch(const QString &what)
{
    // At most 20 mismatches are kept; later ones are dropped.
    if (m_mismatches.size() < 20)
        m_mismatches << what;
}

} // namespace simamp
