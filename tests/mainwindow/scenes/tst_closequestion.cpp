// The way out of the window: a modified scene is offered for saving, and the
// window goes only when it was saved or the user chose not to; the title
// bar's close and the window manager's behave alike. On the way out a
// connected amplifier hears one disconnect, and no notice is left open to
// keep the program running.

#include "scenetestsupport.h"

#include "kvresources.h"
#include "mzdeviceattribute.h"

#include <QCloseEvent>
#include <QDir>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using windowrig::Rig;
using namespace scenetest;

namespace {

const QString kNoPathMessage = QStringLiteral("没有选择保存的文件，场景未保存，程序没有退出。");
const QString kFailedMessage = QStringLiteral("场景文件保存失败：\n%1\n场景未保存，程序没有退出。");

// The question's answer as the button that gives it.
const char *answerButton(const QString &answer)
{
    if (answer == QLatin1String("yes"))
        return "main_btn_clear";
    if (answer == QLatin1String("no"))
        return "main_btn_defualt";
    if (answer == QLatin1String("cancel"))
        return "main_btn_cancel";
    return "title_btn_close";
}

// Closes the window as the title bar's button or as the window manager
// does, answering the question when one comes.
bool closeWindow(Rig &rig, const QString &how, const QString &answer, QString *failure)
{
    ModalDriver driver;
    if (!answer.isEmpty())
        driver.click("CloseQuestionForm", answerButton(answer));
    driver.start();
    if (how == QLatin1String("window manager")) {
        // What the platform delivers for Alt+F4 or the panel's close.
        QCloseEvent event;
        QCoreApplication::sendEvent(rig.window->windowHandle(), &event);
    } else
        QTest::mouseClick(rig.find<QAbstractButton>("title_btn_close"), Qt::LeftButton);
    *failure = driver.failure();
    return driver.finished();
}

// Disconnect frames: the link commands but the connect and the keep-alive.
int disconnects(const Rig &rig, int from)
{
    int n = 0;
    for (const QString &f : rig.wire(from))
        n += f.startsWith(QLatin1String("W0.3:")) && f != QLatin1String("W0.3:11");
    return n;
}

} // namespace

class TestCloseQuestion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init();
    void cleanup() { kvplatform::resetIntervals(); }

    void closing_data();
    void closing();
    void connectedCloseSendsOneDisconnect_data();
    void connectedCloseSendsOneDisconnect();
    void noNoticeKeepsTheProgramRunning();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A new one for every test row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCloseQuestion::init()
{
    windowrig::shortenIntervals();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCloseQuestion::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // "" no question expected
    QTest::addColumn<QString>("file");   // the save dialog's answer: "" cancels
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("written"); // the file saved; "" none
    QTest::addColumn<QString>("message"); // %1 the path

    for (const char *how : {"title bar", "window manager"}) {
        QTest::addRow("%s: unmodified", how) << how << false << "" << "" << true << "" << "";
        QTest::addRow("%s: yes and a path", how) << how << true << "yes" << "car.sce" << true << "car.sce" << "";
        QTest::addRow("%s: yes and a name without suffix", how)
            << how << true << "yes" << "car" << true << "car.sce" << "";
        QTest::addRow("%s: yes, then the file dialog cancelled", how)
            << how << true << "yes" << "" << false << "" << kNoPathMessage;
        QTest::addRow("%s: yes and a failing path", how)
            << how << true << "yes" << "gone/car.sce" << false << "" << kFailedMessage;
        QTest::addRow("%s: no", how) << how << true << "no" << "car.sce" << true << "" << "";
        QTest::addRow("%s: cancel", how) << how << true << "cancel" << "car.sce" << false << "" << "";
        QTest::addRow("%s: the question's close button", how)
            << how << true << "close" << "car.sce" << false << "" << "";
    }
}

void TestCloseQuestion::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(QString, file);
    QFETCH(bool, closes);
    QFETCH(QString, written);
    QFETCH(QString, message);

    Rig rig;
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    if (modified)
        rig.device()->findAttribute(channelId(3, AttributeID_KV260_ChannelGain))->mSetValue(-4.0f);
    QCOMPARE(rig.device()->isSceneModified(), modified);

    FileAnswers answers(file.isEmpty() ? QString() : path(file));
    QString failure;
    QVERIFY2(closeWindow(rig, how, answer, &failure), qPrintable(failure));

    QCOMPARE(rig.window->isVisible(), !closes);
    QCOMPARE(answers.questions.size(), answer == QLatin1String("yes") ? 1 : 0);
    if (message.contains(QLatin1String("%1")))
        message = message.arg(QDir::toNativeSeparators(path(file)));
    QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!written.isEmpty()) {
        const QByteArray bytes = readFile(path(written));
        QCOMPARE(bytes.size(), 3095);
        QCOMPARE(bytes.mid(5 + 2 * 515 + 3, 4), floatBytes(-4.0f));
    }
    // Nothing saved, nothing forgotten: a scene still open stays modified.
    QCOMPARE(rig.device()->isSceneModified(), modified && written.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).size() == (written.isEmpty() ? 0 : 1));
}

void TestCloseQuestion::connectedCloseSendsOneDisconnect_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");

    for (const char *how : {"title bar", "window manager"}) {
        QTest::addRow("%s: unmodified", how) << how << false << "" << true;
        QTest::addRow("%s: no", how) << how << true << "no" << true;
        QTest::addRow("%s: cancel", how) << how << true << "cancel" << false;
    }
}

void TestCloseQuestion::connectedCloseSendsOneDisconnect()
{
    QFETCH(QString, how);
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, closes);

    Rig rig;
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    QVERIFY(rig.connect());
    // The records read on connecting may differ from the window's.
    rig.device()->clearSceneModified();
    if (modified)
        rig.device()->findAttribute(channelId(3, AttributeID_KV260_ChannelGain))->mSetValue(-4.0f);
    QVERIFY(rig.settle());
    const int from = rig.frames();

    QString failure;
    QVERIFY2(closeWindow(rig, how, answer, &failure), qPrintable(failure));
    QCOMPARE(rig.window->isVisible(), !closes);
    QCOMPARE(disconnects(rig, from), closes ? 1 : 0);
    QCOMPARE(rig.amp.isLinked(), !closes);
    QCOMPARE(rig.device()->linkState(), int(closes ? LinkState_Disconnected : LinkState_Connected));
    if (closes) {
        rig.window.reset();
        QCOMPARE(disconnects(rig, from), 1); // and not again on destruction
    }
}

// An unknown amplifier's notice and a scene message are open when the window
// closes: neither may keep the program running.
void TestCloseQuestion::noNoticeKeepsTheProgramRunning()
{
    Rig rig;
    rig.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
    rig.amp.setIdentification("B305-C-OTHER");
    rig.find<QAbstractButton>("title_btn_connect")->click();
    QVERIFY(waitFor([] { return !conntest::notices(QStringLiteral("不能识别的设备！")).isEmpty(); }));
    emit rig.window->callNameDialog()->evt_click(path("missing.sce"));
    QCOMPARE(messages().size(), 1);
    rig.device()->clearSceneModified();

    QVERIFY(rig.window->close());
    QCOMPARE(windowsKeepingTheProgram(), QStringList());
    QCOMPARE(messages(), QStringList());
}

QTEST_MAIN(TestCloseQuestion)
#include "tst_closequestion.moc"
