// The real program on a virtual X display: its window must come up at
// 1200 x 700 and show something. The test starts itself again under xvfb-run
// in probe mode, which starts the program, waits for its window and grabs
// the screen. Set KV_SCREENSHOT=<file.png> to keep the picture.

#include "displayprobe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const char kProbeFlag[] = "--probe";

// Probe mode, on the virtual display: prints "WINDOW x y w h colours".
int probe(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[2]);
    const QString picture = QString::fromLocal8Bit(argv[3]);
    QTemporaryDir tmp;
    displayprobe::clearStaleInstance(tmp.path());
    QProcess process;
    process.setProcessEnvironment(displayprobe::programEnvironment(tmp.path()));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, QStringList());

    int result = 1;
    QElapsedTimer clock;
    clock.start();
    qint64 paintedAt = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (clock.elapsed() > 30000 || process.state() == QProcess::NotRunning) {
            fprintf(stdout, "NO WINDOW\n");
            app.quit();
            return;
        }
        const QRect window = displayprobe::windowOf(QStringLiteral("kv260-tuning"));
        if (window.isEmpty())
            return;
        const QImage screen = displayprobe::grabScreen();
        if (paintedAt < 0) {
            if (displayprobe::isPainted(screen, window))
                paintedAt = clock.elapsed();
            return;
        }
        if (clock.elapsed() - paintedAt < 1500)
            return; // let it finish painting
        screen.copy(window).save(picture);
        fprintf(stdout, "WINDOW %d %d %d %d %d\n", window.x(), window.y(), window.width(), window.height(),
                displayprobe::distinctColours(screen, window));
        result = 0;
        app.quit();
    });
    poll.start(100);
    app.exec();
    process.kill();
    process.waitForFinished(5000);
    displayprobe::clearStaleInstance(tmp.path());
    return result;
}

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowOnVirtualDisplay();
};

void TestRealWindow::windowOnVirtualDisplay()
{
    const QString xvfbRun = displayprobe::xvfbRun();
    if (xvfbRun.isEmpty())
        QSKIP("xvfb-run is not installed (package xvfb): the real window can't be started here");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("window.png"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(xvfbRun, displayprobe::xvfbArguments()
                           << QCoreApplication::applicationFilePath() << QLatin1String(kProbeFlag)
                           << QStringLiteral(KV_PROGRAM_PATH) << picture);
    QVERIFY(run.waitForFinished(90000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QStringList fields = out.split(QLatin1Char('\n')).filter(QStringLiteral("WINDOW")).value(0).split(' ');
    QVERIFY2(fields.size() == 6, qPrintable(out));
    QCOMPARE(QSize(fields[3].toInt(), fields[4].toInt()), QSize(1200, 700));
    // A blank or single-coloured window would hold a handful of colours; the
    // form's images, curves and anti-aliased texts hold hundreds.
    QVERIFY2(fields[5].toInt() > 200, qPrintable(out));

    const QByteArray keep = qgetenv("KV_SCREENSHOT");
    if (!keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QVERIFY(QFile::copy(picture, QString::fromLocal8Bit(keep)));
    }
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], kProbeFlag) == 0)
        return probe(argc, argv);
    QCoreApplication app(argc, argv);
    TestRealWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_realwindow.moc"
