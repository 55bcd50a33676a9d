#pragma once

#include "simamplifier.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace simamp {

// The amplifier's USB boot loader, for tests: it takes a firmware header
// "cxxx", the tag reports "codedata" and "constdat" each followed by the data
// in blocks of 16 reports of 256 bytes, and the result report "upinfo". It
// answers the header and every block with a scripted acknowledgement and
// checks every report against what the test says the file holds.
//
// It plugs into the same fronts as the amplifier (SimHidBackend in process,
// kvtest::UhidAmplifier in the kernel), with reports of 257 bytes, report id
// 0 first. It starts unplugged: the switch of the amplifier brings it.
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
    // The answer to the header (block ignored) or to one block (1-based, in its part).
    void script(Stage stage, int block, Reaction reaction, int delayMs = 0);
    // The nth output report from now on (1-based) never arrives: the boot
    // loader is unplugged as it is sent.
    void unplugAtReport(int n);

    // --- What arrived ---
    QStringList tags() const;        // "cxxx", "codedata", "constdat", "upinfo" in arrival order
    QByteArray header() const;       // the header report's 256 bytes
    QByteArray receivedCode() const; // the data reports of each part, back to back
    QByteArray receivedConstants() const;
    QByteArray result() const;       // bytes 8 and 9 of "upinfo": "ok" or "er"; empty before it
    int writes() const;              // output reports received
    int reads() const;               // answers asked for
    QStringList mismatches() const;  // everything that was not as the file says
    // The expected header report for `e`.
    static QByteArray headerFor(const Expected &e);

    bool outputReport(const QByteArray &report) override;
    InputReport takeInputReport() override;

private:
    enum class State { Header, Tags, Code, Constants, Finished };
    void received(const QByteArray &data);
    void dataReport(const QByteArray &data, bool code);
    void answer(Stage stage, int block, QByteArray reply);
    void mismatch(const QString &what);

    mutable QMutex m_lock;
    Expected m_expected;
    bool m_wantsCode = true;
    bool m_wantsConstants = true;
    QHash<int, QPair<Reaction, int>> m_script; // key: stage * 100000 + block
    int m_unplugAt = 0;
    State m_state = State::Header;
    QStringList m_tags;
    QByteArray m_header;
    QByteArray m_code;
    QByteArray m_constants;
    QByteArray m_result;
    int m_writes = 0;
    int m_reads = 0;
    QStringList m_mismatches;
    bool m_hasAnswer = false;
    InputReport m_answer;
};

} // namespace simamp
