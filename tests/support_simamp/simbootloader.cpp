#include "simbootloader.h"

#include <QtEndian>

namespace simamp {

namespace {

constexpr int DataSize = 256;
constexpr int BlockSize = 4096;

int scriptKey(SimBootLoader::Stage stage, int block)
{
    return int(stage) * 100000 + (stage == SimBootLoader::Stage::Header ? 0 : block);
}

} // namespace

SimBootLoader::SimBootLoader()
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
        m_hasAnswer = false;
        if (m_writes == m_unplugAt) {
            lock.unlock();
            unplug();
            return false;
        }
        if (report.size() != DataSize + 1 || report.at(0) != '\0')
            mismatch(QStringLiteral("report %1: %2 bytes, report id %3")
                         .arg(m_writes)
                         .arg(report.size())
                         .arg(report.isEmpty() ? -1 : int(quint8(report.at(0)))));
        received(report.mid(1).leftJustified(DataSize, '\0', true));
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
    if (!isPlugged() || !m_hasAnswer)
        return {};
    m_hasAnswer = false;
    return m_answer;
}

// Under m_lock.
void SimBootLoader::received(const QByteArray &data)
{
    if (m_state == State::Header) {
        m_tags << QStringLiteral("cxxx");
        m_header = data;
        if (data != headerFor(m_expected))
            mismatch(QStringLiteral("header %1, expected %2")
                         .arg(QString::fromLatin1(data.left(24).toHex()),
                              QString::fromLatin1(headerFor(m_expected).left(24).toHex())));
        QByteArray reply(DataSize, '\0');
        reply[8] = m_wantsCode ? 'U' : 'N';
        reply[9] = m_wantsConstants ? 'U' : 'N';
        m_state = State::Tags;
        answer(Stage::Header, 0, reply);
        return;
    }
    const bool midPart = (m_state == State::Code && m_code.size() < m_expected.codeBlocks.size())
        || (m_state == State::Constants && m_constants.size() < m_expected.constantBlocks.size());
    const bool isResult = data.startsWith("upinfo");
    if (midPart && !isResult) {
        dataReport(data, m_state == State::Code);
        return;
    }
    // A result report may end a part early: the host gave up.
    if (isResult) {
        m_tags << QStringLiteral("upinfo");
        m_result = data.mid(8, 2);
        m_state = State::Finished;
    } else if (data.startsWith("codedata") && m_state != State::Finished) {
        m_tags << QStringLiteral("codedata");
        if (!m_wantsCode || !m_code.isEmpty())
            mismatch(QStringLiteral("code not asked for"));
        m_state = State::Code;
    } else if (data.startsWith("constdat") && m_state != State::Finished) {
        m_tags << QStringLiteral("constdat");
        if (!m_wantsConstants || !m_constants.isEmpty())
            mismatch(QStringLiteral("constants not asked for"));
        m_state = State::Constants;
    } else {
        mismatch(QStringLiteral("unexpected report %1: %2").arg(m_writes).arg(QString::fromLatin1(data.left(8).toHex())));
    }
}

// Under m_lock.
void SimBootLoader::dataReport(const QByteArray &data, bool code)
{
    QByteArray &got = code ? m_code : m_constants;
    const QByteArray &want = code ? m_expected.codeBlocks : m_expected.constantBlocks;
    if (want.mid(got.size(), DataSize) != data) {
        int at = 0;
        while (at < DataSize && want.at(got.size() + at) == data.at(at))
            ++at;
        mismatch(QStringLiteral("%1 byte %2 differs").arg(code ? "code" : "constant").arg(got.size() + at));
    }
    got.append(data);
    if (got.size() % BlockSize == 0) {
        QByteArray reply(DataSize, '\0');
        reply[8] = 'U';
        answer(code ? Stage::CodeBlock : Stage::ConstantBlock, got.size() / BlockSize, reply);
    }
}

// Under m_lock.
void SimBootLoader::answer(Stage stage, int block, QByteArray reply)
{
    const QPair<Reaction, int> r = m_script.value(scriptKey(stage, block), {Reaction::Accept, 0});
    switch (r.first) {
    case Reaction::Accept:
        break;
    case Reaction::Refuse:
        reply[8] = 'E';
        if (stage == Stage::Header)
            reply[9] = 'E';
        break;
    case Reaction::Silence:
        return;
    case Reaction::Late:
        break;
    case Reaction::Unplug:
        m_hasAnswer = true;
        m_answer = {};
        m_answer.delayMs = -1; // outputReport unplugs once the lock is free
        return;
    }
    m_hasAnswer = true;
    m_answer.ok = true;
    m_answer.report = QByteArray(1, '\0') + reply;
    m_answer.delayMs = r.first == Reaction::Late ? r.second : 0;
}

void SimBootLoader::mismatch(const QString &what)
{
    if (m_mismatches.size() < 20)
        m_mismatches << what;
}

} // namespace simamp
