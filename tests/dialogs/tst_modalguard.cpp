// The guard against modal windows that nobody answers (modalguard.h). Each
// case runs a scenario in a copy of this program, as a test of its own, and
// looks at how that test ended: a dialog nobody announced must fail it at
// once, naming the dialog; announced dialogs and windows that do not wait
// must not.

#include "dialogtestsupport.h"
#include "modalguard.h"

#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// Tests the modal guard by running this same program again with KV_MODALGUARD_SCENARIO set, which
// makes main run GuardScenarios instead of TestModalGuard. The parent names one scenario as the
// test function to run, reads the child's FAIL! lines for that function and compares their texts
// and the exit code with the table. A dialog nobody announced, a static message box, a dialog
// opened inside a driver's step, or a second exec after the driver's step was used must each fail
// once, quoting the window. ExpectModal, ModalDriver and windows shown without exec must not fail.
const char *const kScenarioVariable = "KV_MODALGUARD_SCENARIO";

// Parentless unless a parent is given; the scenarios hold it in a unique_ptr. The expected failure
// texts quote the object name and title set here.
QDialog *namedDialog(const char *name, QWidget *parent = nullptr)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(QStringLiteral("Title of %1").arg(QLatin1String(name)));
    return dialog;
}

} // namespace

// The scenarios, each a test function run alone in a copy of this program.
class GuardScenarios : public QObject
{
    Q_OBJECT
private slots:
    void unannouncedDialog()
    {
        std::unique_ptr<QDialog> dialog(namedDialog("lonely"));
        // Nothing answers this exec, so the guard must fail the test instead of letting it block.
        dialog->exec();
    }
    void staticMessageBox()
    {
        QMessageBox::information(nullptr, QStringLiteral("Note"), QStringLiteral("nobody reads this"));
    }
    void dialogOpenedFromADrivenOne()
    {
        std::unique_ptr<QDialog> outer(namedDialog("outer"));
        std::unique_ptr<QDialog> inner(namedDialog("inner"));
        ModalDriver driver;
        // The driver answers only the outer dialog. inner runs from inside its step with no answer
        // of its own, and the table expects the guard to name inner.
        driver.then("QDialog", [&](QDialog *d) {
            inner->exec();
            d->accept();
        });
        DRIVE(driver, outer->exec());
    }
    void secondRunAfterTheDriverIsDone()
    {
        std::unique_ptr<QDialog> dialog(namedDialog("again"));
        ModalDriver driver;
        driver.then("QDialog", [](QDialog *d) { d->accept(); });
        DRIVE(driver, dialog->exec());
        // The driver's step was spent on the first exec, so this second run is unannounced.
        dialog->exec();
    }
    void announcedByHand()
    {
        std::unique_ptr<QDialog> dialog(namedDialog("announced"));
        // The expectation covers a QDialog while it lives. The zero-delay timer accepts the dialog
        // once exec's loop runs, so exec returns 1.
        const ExpectModal expect("QDialog");
        QTimer::singleShot(0, dialog.get(), &QDialog::accept);
        QCOMPARE(dialog->exec(), 1);
    }
    void announcedForAnyClass()
    {
        // An ExpectModal with no class covers any modal window. Hiding the active modal widget
        // ends the message box's loop.
        const ExpectModal any;
        QTimer::singleShot(0, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->hide();
        });
        QMessageBox::information(nullptr, QStringLiteral("Note"), QStringLiteral("read by the test"));
    }
    void drivenDialog()
    {
        std::unique_ptr<QDialog> dialog(namedDialog("driven"));
        auto *ok = new QPushButton(dialog.get());
        ok->setObjectName(QStringLiteral("ok"));
        connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);
        ModalDriver driver;
        driver.click("QDialog", "ok");
        DRIVE(driver, QCOMPARE(dialog->exec(), 1));
    }
    void noticeThatDoesNotWait()
    {
        QMessageBox notice(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("shown, not asked"));
        // show() instead of exec(): the box is modal but nothing waits on it, so the guard must
        // leave it open through the 50 ms.
        notice.show();
        QVERIFY(notice.isModal());
        QTest::qWait(50);
        QVERIFY(notice.isVisible());
    }
    void noticeShownWhileADrivenDialogRuns()
    {
        std::unique_ptr<QDialog> dialog(namedDialog("driven"));
        QMessageBox notice(QMessageBox::Information, QStringLiteral("Note"), QStringLiteral("shown, not asked"));
        ModalDriver driver;
        driver.then("QDialog", [&](QDialog *d) {
            // The notice is shown from the driver's step while the driven dialog runs, and must
            // still be visible after the dialog is accepted 50 ms later.
            notice.show();
            QTimer::singleShot(50, d, &QDialog::accept);
        });
        DRIVE(driver, dialog->exec());
        QVERIFY(notice.isVisible());
    }
};

class TestModalGuard : public QObject
{
    Q_OBJECT
private slots:
    void scenarios_data();
    void scenarios();
};

void TestModalGuard::scenarios_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("failures"); // the FAIL! lines' texts after the function name, in order

    const QString unexpected = QStringLiteral("a modal window the test did not expect: ");
    QTest::newRow("a dialog nobody announced")
        << "unannouncedDialog" << QStringList{unexpected + R"(QDialog "lonely" titled "Title of lonely")"};
    QTest::newRow("a static message box")
        << "staticMessageBox" << QStringList{unexpected + R"(QMessageBox titled "Note" saying "nobody reads this")"};
    QTest::newRow("a dialog that a driven one opens")
        << "dialogOpenedFromADrivenOne" << QStringList{unexpected + R"(QDialog "inner" titled "Title of inner")"};
    QTest::newRow("a dialog after its driver is done")
        << "secondRunAfterTheDriverIsDone" << QStringList{unexpected + R"(QDialog "again" titled "Title of again")"};
    QTest::newRow("announced by hand") << "announcedByHand" << QStringList();
    QTest::newRow("announced for any class") << "announcedForAnyClass" << QStringList();
    QTest::newRow("driven") << "drivenDialog" << QStringList();
    QTest::newRow("a modal notice that does not wait") << "noticeThatDoesNotWait" << QStringList();
    QTest::newRow("a notice while a driven dialog runs") << "noticeShownWhileADrivenDialogRuns" << QStringList();
}

void TestModalGuard::scenarios()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, failures);

    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kScenarioVariable), QStringLiteral("1"));
    copy.setProcessEnvironment(env);
    copy.start(QCoreApplication::applicationFilePath(),
               {scenario, QStringLiteral("-maxwarnings"), QStringLiteral("0")});
    QVERIFY(copy.waitForStarted());
    // A dialog left waiting would hang the copy; the guard acts within
    // moments of the start.
    if (!copy.waitForFinished(20000)) {
        copy.kill();
        copy.waitForFinished();
        QFAIL("the scenario still waited after 20 s");
    }
    const QString output = QString::fromUtf8(copy.readAllStandardOutput());
    QStringList failed;
    // QTest prints each failure as FAIL!  : Class::function() followed by its message; stripping
    // this prefix leaves the text the table lists.
    const QString prefix = QStringLiteral("FAIL!  : GuardScenarios::%1() ").arg(scenario);
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            failed << line.mid(prefix.size()).trimmed();
    QVERIFY2(failed == failures, qPrintable(output));
    QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
    // qExec returns the number of failed tests, so the exit code must match the number of expected
    // failure lines: 1 for a flagged scenario, 0 otherwise.
    QCOMPARE(copy.exitCode(), failures.size());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set before either branch, so the parent and every copy lay out at the same DPI.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kScenarioVariable)) {
        GuardScenarios scenarios;
        return QTest::qExec(&scenarios, argc, argv);
    }
    TestModalGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modalguard.moc"
