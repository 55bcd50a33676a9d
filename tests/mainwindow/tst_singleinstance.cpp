// The single-instance guard, with real copies of the program.

#include <QElapsedTimer>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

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

    // Each test gets its own temporary folder: the guard's keys live there,
    // so a copy of the program running on this machine is left alone.
    std::unique_ptr<QTemporaryDir> m_tmp;
    std::vector<std::unique_ptr<QProcess>> m_procs;
};

void TestSingleInstance::init()
{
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

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
