#pragma once

#include "firmwareimage.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace kvplatform {
class HidConnection;
}

namespace kvfirmware {

// The boot loader's HID interface.
constexpr quint16 BootLoaderUsagePage = 0xFF00;
constexpr quint16 BootLoaderUsage = 0xAA55;

// Sends a checked firmware image to the amplifier's boot loader: a header
// report "cxxx", then for each part the boot loader asks for a tag report
// ("codedata", "constdat") and the data in blocks of 16 reports of 256 bytes,
// each block answered by the boot loader, and last the result report
// "upinfo" with "ok" or "er".
//
// A block the boot loader turns down is counted and the transfer goes on:
// the boot loader counts the data reports the header announced, so every
// block of both parts is sent, and the result report says "er" when any was
// refused. Every write and every read is checked as well; a read that fails,
// or answers later than intervals().firmwareReply, counts as a missing
// answer. The first write that fails or answer that is missing ends the
// transfer at once (the line is gone): the boot loader is sent "upinfo" with
// "er", as far as it still listens. The result tells at which step it ended,
// or which block was refused first.
//
// run() is synchronous and blocks on the HID calls: the dialog runs it on a
// worker thread, and the signals reach the dialog queued.
class FirmwareTransfer : public QObject
{
    Q_OBJECT
public:
    enum Phase { CodePhase = 0, ConstantPhase = 1 };
    enum Outcome {
        Done = 0,    // every block acknowledged, "ok" sent
        Refused = 1, // the boot loader asked for nothing, or turned blocks down; "er" sent
        Failed = 2,  // a write failed or an answer never came; ended there
    };
    enum Step {
        StepOpen = 0,          // the boot loader could not be opened
        StepHeader = 1,
        StepCodeTag = 2,
        StepCodeBlock = 3,
        StepConstantTag = 4,
        StepConstantBlock = 5,
        StepResult = 6,
    };
    struct Result
    {
        Outcome outcome = Failed;
        Step step = StepOpen;
        int block = 0;   // 1-based, in its part, for the block steps
        int refused = 0; // blocks turned down; step and block name the first
    };

    FirmwareTransfer(const FirmwareImage &image, const QString &bootLoaderPath, QObject *parent = nullptr);
    ~FirmwareTransfer() override;

    // The whole transfer; emits finished at its end, whatever the outcome.
    void run();
    Result result() const { return m_result; }

    // Where the debug copy of the code sent goes: the program's cache folder.
    static QString codeCopyPath();

signals:
    // 0 when a part starts, after each whole block its index × 100 / the
    // number of whole blocks, 100 when the part is through.
    void progress(int phase, int percent);
    void finished(int outcome, int step, int block, int refused);

private:
    Result transfer();
    Result sendPart(Phase phase);
    Result end(Outcome outcome, Step step, int block = 0);
    void blockRefused(Step step, int block);
    // The result report "upinfo" with "ok" or "er" over the last answer.
    bool sendResult(bool ok);
    bool send(const QByteArray &report);
    bool readReply();
    QByteArray tagReport(const QByteArray &tag) const;

    FirmwareImage m_image;
    QString m_path;
    std::unique_ptr<kvplatform::HidConnection> m_connection;
    QByteArray m_reply; // the last answer, 256 bytes; cleared before every read
    Result m_refusal;   // the first block turned down, and how many were
    Result m_result;
};

} // namespace kvfirmware
