#include "firmwaretransfer.h"

#include "hidbackend.h"
#include "intervals.h"
#include "logging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

namespace kvfirmware {

namespace {

constexpr int ReportLength = ReportDataSize + 1; // with the report id
constexpr int ReportsPerBlock = BlockSize / ReportDataSize;
constexpr char Accepted = 'U';

void putLe32(QByteArray *b, int at, quint32 v)
{
    qToLittleEndian<quint32>(v, b->data() + at);
}

} // namespace

FirmwareTransfer::FirmwareTransfer(const FirmwareImage &image, const QString &bootLoaderPath, QObject *parent)
    : QObject(parent), m_image(image), m_path(bootLoaderPath), m_reply(ReportDataSize, '\0')
{
}

FirmwareTransfer::~FirmwareTransfer() = default;

QString FirmwareTransfer::codeCopyPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/code.bin");
}

void FirmwareTransfer::run()
{
    m_result = transfer();
    m_connection.reset();
    emit finished(m_result.outcome, m_result.step, m_result.block, m_result.refused);
}

FirmwareTransfer::Result FirmwareTransfer::transfer()
{
    m_refusal = {};
    if (!m_image.isValid())
        return {Failed, StepOpen}; // nothing checked, nothing sent
    m_connection = kvplatform::HidBackend::current()->open(m_path, QIODevice::ReadWrite);
    if (!m_connection) {
        qCDebug(kvLogFirmware) << "HID OPEN error";
        return {Failed, StepOpen};
    }

    QByteArray header(ReportDataSize, '\0');
    header.replace(0, 4, "cxxx");
    putLe32(&header, 8, quint32(m_image.codeLength));
    putLe32(&header, 12, quint32(m_image.constantLength));
    putLe32(&header, 16, m_image.constantWord);
    header[20] = char(m_image.updateFlag);
    qCDebug(kvLogFirmware, "cxxx >>:%08X %08X %08X %02X", m_image.codeLength, m_image.constantLength,
            m_image.constantWord, m_image.updateFlag);
    if (!send(header) || !readReply())
        return end(Failed, StepHeader);
    const bool wantsCode = m_reply.at(8) == Accepted;
    const bool wantsConstants = m_reply.at(9) == Accepted;
    qCDebug(kvLogFirmware, "cxxx <<:%02X %02X", quint8(m_reply.at(8)), quint8(m_reply.at(9)));
    // A boot loader that takes nothing has not been updated.
    if (!wantsCode && !wantsConstants)
        return end(Refused, StepHeader);

    if (wantsCode) {
        const Result r = sendPart(CodePhase);
        if (r.outcome != Done)
            return r;
    }
    if (wantsConstants) {
        const Result r = sendPart(ConstantPhase);
        if (r.outcome != Done)
            return r;
    }
    if (!sendResult(m_refusal.refused == 0))
        return {Failed, StepResult, 0, m_refusal.refused};
    if (m_refusal.refused)
        return m_refusal;
    return {Done, StepResult};
}

FirmwareTransfer::Result FirmwareTransfer::sendPart(Phase phase)
{
    const bool code = phase == CodePhase;
    const Step tagStep = code ? StepCodeTag : StepConstantTag;
    const Step blockStep = code ? StepCodeBlock : StepConstantBlock;
    const QByteArray &data = code ? m_image.codeBlocks : m_image.constantBlocks;
    const int wholeBlocks = (code ? m_image.codeLength : m_image.constantLength) / BlockSize;
    const int blocks = data.size() / BlockSize;

    // A copy of the code as it was sent, for whoever has to look into a
    // failed update; never in the current directory, where it could replace
    // a file of the user's.
    QFile copy;
    if (code) {
        const QString path = codeCopyPath();
        if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())) {
            copy.setFileName(path);
            if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
                qCDebug(kvLogFirmware) << "no copy of the code:" << copy.errorString();
        }
    }

    if (!send(tagReport(code ? "codedata" : "constdat")))
        return end(Failed, tagStep);
    emit progress(phase, 0);
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < ReportsPerBlock; ++i) {
            const QByteArray report = data.mid(b * BlockSize + i * ReportDataSize, ReportDataSize);
            if (!send(report))
                return end(Failed, blockStep, b + 1);
            if (copy.isOpen())
                copy.write(report);
        }
        if (!readReply())
            return end(Failed, blockStep, b + 1);
        qCDebug(kvLogFirmware, "%02X", quint8(m_reply.at(8)));
        // The boot loader expects the rest of the part whatever it answered.
        if (m_reply.at(8) != Accepted)
            blockRefused(blockStep, b + 1);
        if (b < wholeBlocks)
            emit progress(phase, b * 100 / wholeBlocks);
    }
    emit progress(phase, 100);
    qCDebug(kvLogFirmware) << (code ? "CODE END" : "const END");
    return {Done, blockStep};
}

void FirmwareTransfer::blockRefused(Step step, int block)
{
    if (!m_refusal.refused)
        m_refusal = {Refused, step, block, 0};
    ++m_refusal.refused;
}

// Ends a transfer that can't go on: the boot loader is told so, as far as it
// still listens.
FirmwareTransfer::Result FirmwareTransfer::end(Outcome outcome, Step step, int block)
{
    sendResult(false);
    return {outcome, step, block, m_refusal.refused};
}

bool FirmwareTransfer::sendResult(bool ok)
{
    QByteArray result = tagReport("upinfo");
    result.replace(8, 2, ok ? "ok" : "er");
    return send(result);
}

bool FirmwareTransfer::send(const QByteArray &report)
{
    return m_connection && m_connection->sendOutputReport(QByteArray(1, '\0') + report);
}

bool FirmwareTransfer::readReply()
{
    m_reply.fill('\0');
    if (!m_connection)
        return false;
    QByteArray in;
    QElapsedTimer waited;
    waited.start();
    // The platform's read ends by itself after the bus's own transfer
    // time-out; an answer later than ours is not trusted either.
    if (!m_connection->getInputReport(&in, ReportLength) || waited.elapsed() > kvplatform::intervals().firmwareReply
        || in.size() < ReportLength)
        return false;
    m_reply = in.mid(1, ReportDataSize);
    return true;
}

// A tag written over the start of the last answer, as the boot loader knows
// these reports.
QByteArray FirmwareTransfer::tagReport(const QByteArray &tag) const
{
    QByteArray report = m_reply;
    report.replace(0, tag.size(), tag);
    return report;
}

} // namespace kvfirmware
