// The preset and scene-file dialog: its form, the signals of preset and
// file clicks, the preset shown from the amplifier, and its texts.

#include "dialogtestsupport.h"
#include "kvresources.h"
#include "mzsaveloaddialog.h"
#include "tabletranslator.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

// Qt Test runs each private slot as a test function. A slot whose name ends in _data supplies the
// rows for the slot of the same name without that suffix.
class TestSaveLoadDialog : public QObject
{
    Q_OBJECT
private slots:
    // kvInitResources runs once, before the first test function builds a dialog.
    void initTestCase() { kvInitResources(); }

    void form();
    void presetClicks();
    void fileButtonKeepsTheDialogOpen();
    void setMode_data();
    void setMode();
    void numberLabelsPassClicksToTheRadios_data();
    void numberLabelsPassClicksToTheRadios();
    void texts();
};

void TestSaveLoadDialog::form()
{
    MZSaveLoadDialog dialog;
    // The dialog is checked as built by its constructor, before any call on it.
    QCOMPARE(dialog.size(), QSize(359, 230));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    // Each row reads object name, then geometry as x,y,w,h, then style classes, then text. The
    // test expects formMismatch to report nothing, an empty string, when every listed child
    // matches its row.
    QStringList rows{"main_widget_title|0,0,359,37|title|",
                     "title_label_tip|20,12,40,14|titleText|调用",
                     "title_btn_close|323,8,27,22|close|",
                     "main_label_label1|20,54,271,16|mainText|调用内置音效:",
                     "main_label_label2|20,151,261,16|mainText|调用电脑文件:",
                     "main_btn_btn|230,172,98,36|titleText|导入"};
    // Each number label lies on its radio with the same 36x36 size, so it covers the indicator.
    // Only M1 differs, with the label at x 20 and the radio at 21.
    const int radioX[6] = {21, 75, 129, 182, 236, 290};
    const int labelX[6] = {20, 75, 129, 182, 236, 290};
    for (int k = 1; k <= 6; ++k) {
        rows << QStringLiteral("main_rbtn_m%1|%2,84,36,36|modesRBTN|RadioButton").arg(k).arg(radioX[k - 1]);
        rows << QStringLiteral("main_label_m%1|%2,84,36,36|titleText|M%1").arg(k).arg(labelX[k - 1]);
        // The button-group ids equal the preset numbers 1 to 6, the numbers that mModesChecked and
        // checkedId report.
        QCOMPARE(dialog.modeGroup()->id(dialog.findChild<QRadioButton *>(QStringLiteral("main_rbtn_m%1").arg(k))), k);
    }
    QCOMPARE(formMismatch(&dialog, rows), QString());
    QVERIFY(dialog.styleSheet().contains(QLatin1String("round_but_click.png")));
}

void TestSaveLoadDialog::presetClicks()
{
    MZSaveLoadDialog dialog;
    QSignalSpy chosen(&dialog, &MZSaveLoadDialog::mModesChecked);
    QSignalSpy file(&dialog, &MZSaveLoadDialog::mButtonClicked);
    auto *m3 = dialog.findChild<QRadioButton *>(QStringLiteral("main_rbtn_m3"));

    // The same preset twice: each click is a choice, and each hides the dialog.
    for (int round = 1; round <= 2; ++round) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(m3, Qt::LeftButton);
        QCOMPARE(chosen.count(), round);
        QCOMPARE(chosen.last().at(0).toInt(), 3);
        QVERIFY(!dialog.isVisible());
        QVERIFY(m3->isChecked());
    }
    // Choosing a preset never emits the file signal.
    QCOMPARE(file.count(), 0);
}

void TestSaveLoadDialog::fileButtonKeepsTheDialogOpen()
{
    MZSaveLoadDialog dialog;
    QSignalSpy chosen(&dialog, &MZSaveLoadDialog::mModesChecked);
    QSignalSpy file(&dialog, &MZSaveLoadDialog::mButtonClicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The import button emits mButtonClicked. Unlike a preset click, it leaves the dialog shown.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("main_btn_btn")), Qt::LeftButton);
    QCOMPARE(file.count(), 1);
    QCOMPARE(chosen.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestSaveLoadDialog::setMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("checked"); // id of the checked radio afterwards; M2 before
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("preset %d", k) << k << k;
    // Any mode outside 1 to 6 leaves the earlier choice, M2, checked. This holds for 0, 7, 8, 0x83
    // and -1.
    QTest::newRow("0") << 0 << 2;
    QTest::newRow("7") << 7 << 2;
    QTest::newRow("built-in preset 8") << 8 << 2;
    QTest::newRow("a save of preset 3 (0x83)") << 0x83 << 2;
    QTest::newRow("-1") << -1 << 2;
}

void TestSaveLoadDialog::setMode()
{
    QFETCH(int, mode);
    QFETCH(int, checked);
    MZSaveLoadDialog dialog;
    QSignalSpy chosen(&dialog, &MZSaveLoadDialog::mModesChecked);
    // M2 is checked first, so a rejected mode shows up as M2 still checked rather than as no
    // checked radio.
    dialog.mSetMode(2);
    dialog.mSetMode(mode);
    QCOMPARE(dialog.modeGroup()->checkedId(), checked);
    QCOMPARE(chosen.count(), 0); // showing the amplifier's preset chooses nothing
}

void TestSaveLoadDialog::numberLabelsPassClicksToTheRadios_data()
{
    QTest::addColumn<int>("k");
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("M%d", k) << k;
}

void TestSaveLoadDialog::numberLabelsPassClicksToTheRadios()
{
    QFETCH(int, k);
    MZSaveLoadDialog dialog;
    QSignalSpy chosen(&dialog, &MZSaveLoadDialog::mModesChecked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("main_label_m%1").arg(k));
    // Because the label ignores the mouse, childAt at its centre finds the radio beneath it. A
    // click there reaches the radio.
    QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Where the user clicks: on the number, which lies over the indicator.
    const QPoint centre = label->geometry().center();
    QWidget *target = dialog.childAt(centre);
    QCOMPARE(target, dialog.findChild<QWidget *>(QStringLiteral("main_rbtn_m%1").arg(k)));
    // The centre is in dialog coordinates, so it is mapped into the radio's own coordinates for
    // the click.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&dialog, centre));
    QCOMPARE(dialog.modeGroup()->checkedId(), k);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), k);
}

void TestSaveLoadDialog::texts()
{
    MZSaveLoadDialog dialog;
    // These are the style classes before any retranslation. Changing the texts must leave them as
    // they are.
    const QMap<QString, QStringList> classes = styleClasses(&dialog);
    const QStringList names{"title_label_tip", "main_label_label1", "main_label_label2", "main_btn_btn"};
    // The lambda reads the four texts again each time it is called.
    const auto texts = [&] { return textsOf(&dialog, names); };
    {
        TableTranslator english({{{"MZSaveLoadDialog", "调用"}, "Load"},
                                 {{"MZSaveLoadDialog", "调用内置音效:"}, "Load built-in sound"},
                                 {{"MZSaveLoadDialog", "调用电脑文件:"}, "Load computer file"},
                                 {{"MZSaveLoadDialog", "导入"}, "Import"}});
        // While english exists, retranslate takes the English texts from its table.
        dialog.retranslate();
        QCOMPARE(texts(), (QStringList{"Load", "Load built-in sound", "Load computer file", "Import"}));
        QCOMPARE(styleClasses(&dialog), classes);
    }
    // Once english has gone out of scope, retranslate gives back the source texts.
    dialog.retranslate();
    QCOMPARE(texts(), (QStringList{"调用", "调用内置音效:", "调用电脑文件:", "导入"}));

    // The save instance's texts, which its owner gives.
    dialog.setTexts("保存", "保存为内置音效:", "保存电脑文件:", "导出");
    QCOMPARE(texts(), (QStringList{"保存", "保存为内置音效:", "保存电脑文件:", "导出"}));
    QCOMPARE(styleClasses(&dialog), classes);
}

QTEST_MAIN(TestSaveLoadDialog)
#include "tst_saveloaddialog.moc"
