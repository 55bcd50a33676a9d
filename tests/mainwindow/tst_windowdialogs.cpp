// The dialogs the window keeps: their set-up, the preset names from the
// amplifier, and the firmware dialog's share of results and device changes,
// against simulated amplifiers.

#include "connectiontestsupport.h"
#include "firmwarefilewriter.h"
#include "kvresources.h"
#include "presetnames.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Any label or button of the dialog shows the text, or its title is the text.
bool shows(const QWidget *dialog, const QString &text)
{
    if (dialog->windowTitle() == text)
        return true;
    for (const QLabel *l : dialog->findChildren<QLabel *>())
        if (l->text() == text)
            return true;
    for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return true;
    return false;
}

// The debug lines of the firmware dialog and of the window's rescan, in order.
QStringList g_lines;
void recordLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_lines << text;
}

} // namespace

class TestWindowDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        kvInitResources();
        // The window starts in the system's language: here Chinese, the sources'.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    }
    void init();
    void cleanup() { kvplatform::resetIntervals(); }

    void setUpAtConstruction_data();
    void setUpAtConstruction();
    void presetNamesReachBothNameDialogs();
    void presetNameBytes_data();
    void presetNameBytes();
    void firmwareDialogHearsDeviceChangesFirst();
    void resultsReachFirmwareDialogAndArmedUpdateStopsAutoConnect();
};

void TestWindowDialogs::init()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().hidReadPause = 1;
    kvplatform::intervals().autoConnectPause = 40;
    kvplatform::intervals().autoConnectDelay = 60;
    kvplatform::intervals().statusPoll = 150;
    kvplatform::intervals().keepAlive = 600000;
    kvplatform::intervals().responseTimeout = 2000;
}

void TestWindowDialogs::setUpAtConstruction_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("text");
    QTest::newRow("software version") << "software" << "1.0.3.221216";
    QTest::newRow("bluetooth gain title") << "param2" << "蓝牙信号增益";
    QTest::newRow("usb gain title") << "param3" << "USB声卡增益";
    QTest::newRow("action title") << "param4" << "高优先音源输入时动作";
    QTest::newRow("action unit") << "param4" << "%";
    QTest::newRow("reset heading") << "reset" << "警告！";
    QTest::newRow("reset message") << "reset" << "该操作将会恢复到出厂时的状态";
    QTest::newRow("save dialog caption") << "save" << "保存为内置音效:";
    QTest::newRow("save dialog button") << "save" << "导出";
    QTest::newRow("save name caption") << "saveName" << "保存为电脑文件：";
    QTest::newRow("call name caption") << "callName" << "调用内置音效：";
    QTest::newRow("call name button") << "callName" << "导入";
}

void TestWindowDialogs::setUpAtConstruction()
{
    QFETCH(QString, dialog);
    QFETCH(QString, text);
    conntest::Rig rig;
    KV260Form *w = rig.start();
    const QMap<QString, QWidget *> dialogs = {
        {"software", &w->softwareVersionBox()}, {"param2", &w->systemParamDialog(1)},
        {"param3", &w->systemParamDialog(2)},   {"param4", &w->systemParamDialog(3)},
        {"reset", &w->resetDialog()},           {"save", &w->saveDialog()},
        {"saveName", w->saveNameDialog()},      {"callName", w->callNameDialog()}};
    QVERIFY(dialogs.value(dialog));
    QVERIFY2(shows(dialogs.value(dialog), text), qPrintable(text));
    QCOMPARE(w->saveNameDialog()->dialogType(), int(DIALOG_TYPE_SAVE));
    QCOMPARE(w->callNameDialog()->dialogType(), int(DIALOG_TYPE_CALL));
    QCOMPARE(w->saveNameDialog()->size(), QSize(359, 231));
    // The load dialog keeps its own texts; no dialog is open.
    QVERIFY(!shows(&w->loadDialog(), QStringLiteral("保存为内置音效:")));
    for (QWidget *d : dialogs)
        QVERIFY(!d->isVisible());
}

// The amplifier stores a name; reading the six names back shows it in both
// name dialogs.
void TestWindowDialogs::presetNamesReachBothNameDialogs()
{
    conntest::Rig rig;
    rig.amps[0].plug();
    KV260Form *w = rig.start();
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));
    MZVirtualDevice *device = rig.device();
    device->findAttribute(AttributeID_KV260_SaveModeName)->mSetValue(kvPresetNameRecord(2, QStringLiteral("低音炮")));
    device->findAttribute(AttributeID_KV260_LoadModeName)->mUpdateAttribute();
    QVERIFY(waitFor([&] { return w->callNameDialog()->getModeText(2) == QStringLiteral("低音炮"); }));
    QCOMPARE(w->saveNameDialog()->getModeText(2), QStringLiteral("低音炮"));
}

void TestWindowDialogs::presetNameBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QByteArray two = kvEncodePresetName(QStringLiteral("音效"));
    QTest::newRow("two characters, zeros after") << two + QByteArray(20 - two.size(), '\0') << QStringLiteral("音效");
    QTest::newRow("all twenty bytes") << QByteArray("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("ABCDEFGHIJKLMNOPQRST");
}

void TestWindowDialogs::presetNameBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    conntest::Rig rig;
    KV260Form *w = rig.start();
    QCOMPARE(w->GetCorrectUnicode(bytes), text);
}

void TestWindowDialogs::firmwareDialogHearsDeviceChangesFirst()
{
    conntest::Rig rig;
    rig.start();
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordLine);
    rig.plug(1);
    rig.unplug(1);
    qInstallMessageHandler(previous);

    const int arrived = g_lines.indexOf(QStringLiteral("in 8888 1234"));
    const int rescanIn = g_lines.indexOf(QStringLiteral("USB IN"));
    const int removed = g_lines.indexOf(QStringLiteral("out 8888 1234"));
    const int rescanOut = g_lines.indexOf(QStringLiteral("USB OUT"));
    QVERIFY2(arrived >= 0 && arrived < rescanIn, qPrintable(g_lines.join('|')));
    QVERIFY2(removed > rescanIn && removed < rescanOut, qPrintable(g_lines.join('|')));
}

// An update on a connected amplifier waits for the disconnect's result,
// which only the window receives; once armed, the amplifier coming back must
// not be connected by the window.
void TestWindowDialogs::resultsReachFirmwareDialogAndArmedUpdateStopsAutoConnect()
{
    conntest::Rig rig;
    rig.amps[0].plug();
    KV260Form *w = rig.start();
    QVERIFY(waitFor([&] { return rig.connectedAndPolled(1); }));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("update.zpw"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fwtest::firmware(3 * 4096 + 100, 100).bytes());
    f.close();
    FirewareUpdateForm &fw = w->firmwareDialog();
    fw.findChild<QLineEdit *>(QStringLiteral("main_edit_path"))->setText(path);
    QTest::mouseClick(fw.findChild<QPushButton *>(QStringLiteral("main_btn_ok")), Qt::LeftButton);
    QCOMPARE(fw.state(), FirewareUpdateForm::WaitingForDisconnect);
    // The disconnect's result passes through the window to the dialog.
    QVERIFY(waitFor([&] { return fw.state() != FirewareUpdateForm::WaitingForDisconnect; }));
    QVERIFY(fw.isUpdateActive());
    QCOMPARE(rig.linkState(), int(LinkState_Disconnected));

    rig.unplug(1);
    rig.plug(1);
    conntest::spin(300); // well past the automatic connect's pause and delay
    if (fw.isUpdateActive())
        QCOMPARE(rig.linkState(), int(LinkState_Disconnected));
}

// The suite silences debug output; the order test listens to the program's
// own lines, and the rules from the environment are read when the
// application starts.
int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "kv260.*.debug=true");
    QApplication app(argc, argv);
    TestWindowDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_windowdialogs.moc"
