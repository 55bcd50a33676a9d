// The single-instance guard, with real copies of the program.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

bool writeProcFile(const char *path, const QByteArray &text)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Gives this test, and the copies of the program it starts, System V IPC of
// their own. The guard's semaphore and segment are found by keys that Qt
// derives from files in the temporary folder (ftok: from the file's inode,
// cut to 16 bits), so a key of a copy of the program running elsewhere on
// the machine can be the same as ours even with folders of our own; in a
// namespace of our own no other copy can hold them. Root makes one directly,
// anybody else inside a user namespace of their own (mapped to themselves).
// Where neither is allowed the test runs on the machine's keys as before.
bool ownIpcNamespace()
{
    if (unshare(CLONE_NEWIPC) == 0)
        return true;
    const QByteArray uid = QByteArray::number(uint(geteuid()));
    const QByteArray gid = QByteArray::number(uint(getegid()));
    if (unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0)
        return false;
    return writeProcFile("/proc/self/setgroups", "deny") && writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
        && writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondStartLeavesAtOnce();
    void startAfterCrashRuns();
    void startAfterTerminationRuns();
    void simultaneousStartsLeaveOne();

private:
    std::unique_ptr<QProcess> start();
    bool waitUntilRunning(QProcess &p);
    static bool segmentHeld();

    // Each test gets its own temporary folder, where the guard's key files
    // live, in the IPC namespace of its own that main() made.
    std::unique_ptr<QTemporaryDir> m_tmp;
    const QByteArray m_machineTmp = qgetenv("TMPDIR"); // as the test found it
    std::vector<std::unique_ptr<QProcess>> m_procs;
};

void TestSingleInstance::init()
{
    // In the machine's temporary folder, not in the last test's (gone by now).
    if (m_machineTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_machineTmp);
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    qputenv("TMPDIR", m_tmp->path().toLocal8Bit());
}

void TestSingleInstance::cleanup()
{
    for (auto &p : m_procs) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    m_procs.clear();
    // Remove what the copies left behind for this test's folder: a killed
    // copy's segment, and the guard's semaphore, which the program leaves to
    // the system on purpose.
    QSharedMemory leftover(QStringLiteral("SystemObject2"));
    if (leftover.attach())
        leftover.detach();
    {
        QSystemSemaphore semaphore(QStringLiteral("QVRKey2"), 1, QSystemSemaphore::Create);
    }
    m_tmp.reset();
}

std::unique_ptr<QProcess> TestSingleInstance::start()
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), m_tmp->path());
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(KV_PROGRAM_PATH), QStringList());
    return p;
}

bool TestSingleInstance::segmentHeld()
{
    // Attaching to a held segment and detaching again leaves it in place.
    QSharedMemory probe(QStringLiteral("SystemObject2"));
    if (!probe.attach(QSharedMemory::ReadOnly))
        return false;
    probe.detach();
    return true;
}

bool TestSingleInstance::waitUntilRunning(QProcess &p)
{
    if (!p.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (p.state() != QProcess::Running)
            return false;
        if (segmentHeld())
            return true;
        QTest::qWait(20);
    }
    return false;
}

void TestSingleInstance::secondStartLeavesAtOnce()
{
    auto first = start();
    QVERIFY(waitUntilRunning(*first));

    auto second = start();
    QElapsedTimer t;
    t.start();
    QVERIFY(second->waitForFinished(2000));
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    QTest::qWait(100);
    QCOMPARE(first->state(), QProcess::Running);
    QVERIFY(segmentHeld());
    m_procs.push_back(std::move(first));
}

void TestSingleInstance::startAfterCrashRuns()
{
    auto first = start();
    QVERIFY(waitUntilRunning(*first));
    first->kill(); // SIGKILL: no chance to detach
    QVERIFY(first->waitForFinished(5000));

    auto next = start();
    QVERIFY(next->waitForStarted(5000));
    QVERIFY(!next->waitForFinished(1500)); // still running: it took over the stale segment
    QCOMPARE(next->state(), QProcess::Running);

    // And it now guards: another start leaves.
    auto third = start();
    QVERIFY(third->waitForFinished(2000));
    QCOMPARE(third->exitCode(), 0);
    QCOMPARE(next->state(), QProcess::Running);
    m_procs.push_back(std::move(next));
}

void TestSingleInstance::startAfterTerminationRuns()
{
    auto first = start();
    QVERIFY(waitUntilRunning(*first));
    first->terminate(); // SIGTERM ends it without cleanup too
    QVERIFY(first->waitForFinished(5000));

    auto next = start();
    QVERIFY(waitUntilRunning(*next));
    m_procs.push_back(std::move(next));
}

void TestSingleInstance::simultaneousStartsLeaveOne()
{
    const int n = 5;
    for (int i = 0; i < n; ++i)
        m_procs.push_back(start());
    for (auto &p : m_procs)
        QVERIFY(p->waitForStarted(5000));

    // Those that lose leave at once with 0; give everybody time to decide.
    QElapsedTimer t;
    t.start();
    int running = n;
    while (t.elapsed() < 5000) {
        running = 0;
        for (auto &p : m_procs)
            running += p->state() == QProcess::Running ? 1 : 0;
        if (running <= 1 && t.elapsed() > 1000)
            break;
        QTest::qWait(50);
    }
    QCOMPARE(running, 1);
    for (auto &p : m_procs) {
        if (p->state() == QProcess::NotRunning) {
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
    }
    QVERIFY(segmentHeld());
}

int main(int argc, char *argv[])
{
    // Before any thread starts: a user namespace is only for a process that has one.
    if (!ownIpcNamespace())
        qInfo("no IPC namespace of its own: the test shares the machine's keys");
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_singleinstance.moc"
