// The real program, started as a user starts it, against the simulated
// amplifier made a kernel HID device: it must find the amplifier through
// hidraw, connect by itself, read its records, and follow the amplifier
// being unplugged and plugged in again through udev's notices. Everything is
// judged on the frames the amplifier receives. Runs in the virtual machine
// of tools/vmtest.sh; elsewhere (no /dev/uhid, not root) it skips.

#include "devicetestsupport.h"
#include "framedescription.h"
#include "kv260amplifier.h"
#include "uhidamplifier.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using kvtest::UhidAmplifier;
using kvtest::UhidDevice;
using simamp::describeFrame;
using simamp::KV260Amplifier;
using simamp::ReceivedFrame;

namespace {

// The guest may run under software emulation, where the program's start and
// every repaint of its styled window are slow: its own waits (a pause, the
// automatic connect, the response time-out) plus generous room.
constexpr int kConnectMs = 120000;
constexpr int kSettleMs = 30000;

// Connect, the keep-alive the link layer queues first, identify, channel 1,
// the system record, channels 2 to 6.
const QStringList kConnectFrames = {"W0.3:11", "W0.3:66", "R0.9:",   "R0.4:01", "R0.4:00", "R0.4:02",
                                    "R0.4:03", "R0.4:04", "R0.4:05", "R0.4:06"};

// The amplifier in the kernel and the program beside it.
struct Rig
{
    KV260Amplifier amp;
    UhidAmplifier front{&amp};
    QTemporaryDir home;
    QProcess program;
    QByteArray programOutput;

    Rig()
    {
        amp.setIdentification("KV260 B305-C-QKV417 V3.01 uhid");
        // Channel k's gain is -(k + 0.25) dB: the records the program reads
        // carry something of their own.
        for (int k = 1; k <= KV260Amplifier::ChannelCount; ++k) {
            QByteArray record = amp.channelRecord(k);
            record.replace(3, 4, floatBytes(-0.25f - float(k)));
            amp.setChannelRecord(k, record);
        }
        QObject::connect(&program, &QProcess::readyReadStandardError,
                         [this] { programOutput += program.readAllStandardError(); });
    }
    ~Rig()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(kSettleMs);
        }
    }

    bool plugIn(QString *why)
    {
        if (!front.plugIn(why))
            return false;
        if (front.waitForHidraw(kSettleMs).isEmpty()) {
            *why = QStringLiteral("the kernel made no hidraw node for the amplifier");
            return false;
        }
        return true;
    }

    // As a user starts it: no arguments, a home of its own, the guest's
    // (offscreen) display; only its debug lines turned on.
    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // The program's reports to and from the amplifier show what it does;
        // they are silent unless turned on.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kv260.*.debug=true"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(KV_PROGRAM_PATH), QStringList());
        return program.waitForStarted(kSettleMs);
    }
    bool running() const { return program.state() == QProcess::Running; }

    QStringList wire(int from = 0) const
    {
        QStringList out;
        const QList<ReceivedFrame> log = amp.log();
        for (int i = from; i < log.size(); ++i)
            out << describeFrame(log.at(i));
        return out;
    }
    int frames() const { return amp.log().size(); }
    int polls(int from) const { return wire(from).count(QStringLiteral("R0.21:")); }

    // The frames from `from` on without the status polls, which run from the
    // connect on and may fall between the reads on a slow guest; keep-alives
    // are left out after the connect sequence too (the timing decides them).
    QStringList withoutPolls(int from) const
    {
        QStringList out = wire(from);
        out.removeAll(QStringLiteral("R0.21:"));
        return out;
    }
    QStringList connectSequence(int from) const { return withoutPolls(from).mid(0, kConnectFrames.size()); }
    QStringList afterConnect(int from) const
    {
        QStringList out = withoutPolls(from).mid(kConnectFrames.size());
        out.removeAll(QStringLiteral("W0.3:66"));
        return out;
    }
    // What the program said and what the amplifier received, for a failure.
    QString why() const
    {
        return QString::fromLocal8Bit(programOutput.right(2000)) + QStringLiteral("\nframes: ")
            + wire().join(QLatin1Char(' ')).right(2000);
    }
};

#define PLUG_IN(rig)                                                                                \
    do {                                                                                           \
        QString why_;                                                                              \
        QVERIFY2((rig).plugIn(&why_), qPrintable(why_));                                           \
    } while (false)

} // namespace

class TestProgramKernel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void connectsByItselfAndFollowsReplugging();
    void amplifierPluggedInAfterTheStart();
};

void TestProgramKernel::initTestCase()
{
    QString why;
    if (!UhidDevice::available(&why))
        QSKIP(qPrintable(QStringLiteral("no simulated HID devices here (%1); run it with tools/vmtest.sh").arg(why)));
    if (!QFile::exists(QStringLiteral("/run/udev/control")))
        QSKIP("no udev daemon runs here: the program would hear of no plugging");
    QVERIFY2(QFile::exists(QStringLiteral(KV_PROGRAM_PATH)), KV_PROGRAM_PATH);
}

void TestProgramKernel::connectsByItselfAndFollowsReplugging()
{
    Rig rig;
    PLUG_IN(rig);
    QVERIFY(rig.start());

    // Found at start, connected by itself, every record read, then polled.
    QVERIFY2(waitFor([&] { return rig.polls(0) >= 2; }, kConnectMs), qPrintable(rig.why()));
    QCOMPARE(rig.connectSequence(0), kConnectFrames);
    QCOMPARE(rig.afterConnect(0), QStringList());
    QVERIFY(rig.amp.isLinked());

    // Unplugged while connected: the program stays, and the link ends in its
    // time-out (the program's own waits are real here).
    rig.front.unplug();
    QVERIFY2(waitFor([&] { return rig.programOutput.contains("USB OUT"); }, kConnectMs), qPrintable(rig.why()));
    QVERIFY2(waitFor([&] { return rig.programOutput.contains("CommunicationRule::mTimeOut"); }, kConnectMs),
             qPrintable(rig.why()));
    QVERIFY(rig.running());

    // Plugged in again: found through udev's notice and connected once more.
    rig.amp.clearLog();
    PLUG_IN(rig);
    QVERIFY2(waitFor([&] { return rig.polls(0) >= 2; }, kConnectMs), qPrintable(rig.why()));
    QCOMPARE(rig.connectSequence(0), kConnectFrames);
    QCOMPARE(rig.afterConnect(0), QStringList());
    QVERIFY(rig.amp.isLinked());
    QVERIFY(rig.running());
}

void TestProgramKernel::amplifierPluggedInAfterTheStart()
{
    Rig rig;
    QVERIFY(rig.start());
    QVERIFY2(waitFor([&] { return rig.programOutput.contains("USB OUT"); }, kConnectMs), qPrintable(rig.why()));

    PLUG_IN(rig);
    QVERIFY2(waitFor([&] { return rig.polls(0) >= 1; }, kConnectMs), qPrintable(rig.why()));
    QCOMPARE(rig.connectSequence(0), kConnectFrames);
    QVERIFY(rig.amp.isLinked());
    QVERIFY(rig.running());
}

QTEST_GUILESS_MAIN(TestProgramKernel)
#include "tst_programkernel.moc"
