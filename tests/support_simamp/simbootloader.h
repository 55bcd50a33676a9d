#pragma once

#include "simamplifier.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace simamp {

// The amplifier's USB boot loader, for tests, as strict as the device: it
// waits for a firmware header "cxxx" and answers it; then it takes the tag
// reports "codedata" and "constdat", each followed by the part's data, and
// last the result report "upinfo", after which it waits for a header again.
//
// Like the device it counts: a part is the number of data reports that the
// header's length for it makes (16 per block of 4096 bytes, the last block
// counted whole), and every report inside a part is data, whatever its first
// bytes say: a result report sent in the middle of a part is taken as data
// and the boot loader stays in that part. After each block it prepares one
// answer ('U' at byte 8 when it takes the block), and it hands every answer
// out once.
//
// Everything the host does wrong is recorded in mismatches(): a header or
// data unlike the file, a tag report whose bytes 8 to 255 are not the last
// answer it read, a tag that was not asked for or comes out of turn, a report
// where a header belongs, a read with no answer prepared, and an answer that
// was never read.
//
// It plugs into the same fronts as the amplifier (SimHidBackend in process,
// kvtest::UhidAmplifier in the kernel), with reports of 257 bytes, report id
// 0 first. It starts unplugged: the switch of the amplifier brings it. Each
// time it is plugged in again it starts afresh, waiting for a header.
class SimBootLoader : public SimAmplifier
{
public:
    enum class Stage { Header, CodeBlock, ConstantBlock };
    enum class Reaction {
        Accept,  // 'U'; for the header, what setHeaderAnswer says
        Refuse,  // 'E' at byte 8; for the header, neither part wanted
        Silence, // no answer: the request for it fails
        Late,    // the answer comes delayMs late
        Unplug,  // received, then the boot loader is gone before it answers
    };

    // What the file holds, as it must arrive. The data are whole blocks:
    // the part, then what follows it in the file, then 0xFF.
    struct Expected
    {
        qint32 codeLength = 0;
        qint32 constantLength = 0;
        quint32 constantWord = 0;
        quint8 updateFlag = 0;
        QByteArray codeBlocks;
        QByteArray constantBlocks;
    };

    SimBootLoader();

    void expect(const Expected &expected);
    // What the header's answer asks for (both at first).
    void setHeaderAnswer(bool wantsCode, bool wantsConstants);
    // The next answer to the header (block ignored) or to one block
    // (1-based, in its part); used once, then that answer is an Accept again.
    void script(Stage stage, int block, Reaction reaction, int delayMs = 0);
    // The nth output report from now on (1-based) never arrives: the boot
    // loader is unplugged as it is sent.
    void unplugAtReport(int n);

    // --- What arrived ---
    // "cxxx", "codedata", "constdat", "upinfo" in arrival order, over every
    // update since the start.
    QStringList tags() const;
    // The rest is of the last update, the one whose header came last.
    QByteArray header() const;       // the header report's 256 bytes
    QByteArray receivedCode() const; // the data reports of each part, back to back
    QByteArray receivedConstants() const;
    QByteArray result() const;       // bytes 8 and 9 of "upinfo": "ok" or "er"; empty before it
    // Since the start:
    QByteArray lastReport() const;   // the last output report's 256 bytes, as it arrived
    int writes() const;              // output reports received
    int reads() const;               // answers asked for
    QStringList mismatches() const;  // everything that was not as the file and the protocol say
    // The expected header report for `e`.
    static QByteArray headerFor(const Expected &e);

    bool outputReport(const QByteArray &report) override;
    InputReport takeInputReport() override;

private:
    enum class State { Header, Tags, Code, Constants };
    void received(const QByteArray &data);
    void startUpdate(const QByteArray &data);
    void tag(const QByteArray &data);
    void dataReport(const QByteArray &data);
    QByteArray answer(Stage stage, int block, QByteArray reply);
    void mismatch(const QString &what);

    mutable QMutex m_lock;
    Expected m_expected;
    bool m_wantsCode = true;
    bool m_wantsConstants = true;
    QHash<int, QPair<Reaction, int>> m_script; // key: stage * 100000 + block
    int m_unplugAt = 0;
    quint64 m_generation = 0; // the plug the state below belongs to

    // The update under way, as the header told it.
    State m_state = State::Header;
    bool m_codeAsked = false;      // the header's answer asked for the part
    bool m_constantsAsked = false;
    bool m_codeTagged = false;     // its tag report came
    bool m_constantsTagged = false;
    int m_partReports = 0;         // data reports the part in progress still takes
    int m_codeReports = 0;         // data reports of each part, from the header's lengths
    int m_constantReports = 0;

    QStringList m_tags;
    QByteArray m_header;
    QByteArray m_code;
    QByteArray m_constants;
    QByteArray m_result;
    QByteArray m_lastReport;
    int m_writes = 0;
    int m_reads = 0;
    int m_answers = 0;
    QStringList m_mismatches;

    bool m_hasAnswer = false;    // an answer waits to be read
    bool m_silent = false;       // the host is owed an answer the script withholds
    InputReport m_answer;
    QByteArray m_lastAnswer;     // the 256 bytes of the last answer read; zeros before any
};

} // namespace simamp
