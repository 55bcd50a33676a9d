// The dynamic-EQ help and the version box: their forms, the read-only help
// text, and their texts after a language switch.

#include "dialogsheets.h"
#include "dialogtestsupport.h"
#include "formdeqmodedescription.h"
#include "formversion.h"
#include "kvresources.h"
#include "tabletranslator.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>

// Builds the dynamic-EQ mode help dialog and the version dialog and checks their fixed layouts,
// style classes, sheets and form texts. It also checks that retranslate() swaps only the title the
// catalogue covers while a TableTranslator is alive, and brings the source title back once it is
// gone. The help's QTextEdit must reject typing, allow mouse selection and fit without scroll
// bars. Each close button is pressed by a ModalDriver while exec() runs, which must return 0 and
// leave the dialog hidden.
class TestInfoDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }

    void helpForm();
    void helpTextIsReadOnly();
    void helpLanguages();
    void helpTextFitsItsView();
    void versionForm();
    void versionLanguages();
    void closeButtons_data();
    void closeButtons();
};

void TestInfoDialogs::helpForm()
{
    formDEQModeDescription dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("formDEQModeDescription"));
    QCOMPARE(dialog.size(), QSize(469, 194));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    // Each entry reads as object name, geometry, style class and text, separated by bars; the test
    // needs an empty result.
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,469,37|title|",
                                    "title_btn_close|435,7,27,22|close|",
                                    "title_label_tip|13,11,83,14|titleText|DEQ工作模式",
                                    "textEdit|22,50,426,141||"}),
             QString());
    QTextEdit *text = dialog.textEdit();
    QCOMPARE(text->parentWidget(), &dialog);
    QCOMPARE(text->styleSheet(), QStringLiteral("background:transparent;\nborder:transparent;"));
    const QStringList paragraphs = text->toPlainText().split(QLatin1Char('\n'));
    // The help holds exactly three paragraphs, one per mode. The checks pin their openings and the
    // last one's ending, not the whole text.
    QCOMPARE(paragraphs.size(), 3);
    QCOMPARE(paragraphs.at(0), QStringLiteral("1.选择“off”模式时，作为普通EQ使用"));
    QVERIFY(paragraphs.at(1).startsWith(QStringLiteral("2.选择“Below”模式")));
    QVERIFY(paragraphs.at(2).startsWith(QStringLiteral("3，选择“Above”模式")));
    QVERIFY(paragraphs.at(2).endsWith(QStringLiteral("低于后会逐渐减少衰减量")));
    QVERIFY(dialog.styleSheet().contains(QLatin1String("#3a82b1")));
}

void TestInfoDialogs::helpTextIsReadOnly()
{
    formDEQModeDescription dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit *text = dialog.textEdit();
    const QString before = text->toPlainText();
    QVERIFY(text->isReadOnly());
    text->setFocus();
    // Keys go to the viewport, the widget that receives the editor's input; typing and Backspace
    // must both leave the text as it was.
    QTest::keyClicks(text->viewport(), "abc");
    QTest::keyClick(text->viewport(), Qt::Key_Backspace);
    QCOMPARE(text->toPlainText(), before);
    // It can still be selected with the mouse.
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestInfoDialogs::helpLanguages()
{
    formDEQModeDescription dialog;
    // Style classes are recorded before retranslation to show that retranslate changes texts only.
    const QMap<QString, QStringList> classes = styleClasses(&dialog);
    const QString description = dialog.textEdit()->toPlainText();
    {
        // The catalogue has the title only: the description stays Chinese.
        TableTranslator english({{{"formDEQModeDescription", "DEQ工作模式"}, "DEQ work mode"}});
        dialog.retranslate();
        QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("DEQ work mode"));
        QCOMPARE(dialog.textEdit()->toPlainText(), description);
        QCOMPARE(styleClasses(&dialog), classes);
    }
    // With the translator gone, retranslate brings back the Chinese source title.
    dialog.retranslate();
    QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("DEQ工作模式"));
}

void TestInfoDialogs::helpTextFitsItsView()
{
    formDEQModeDescription dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTextEdit *text = dialog.textEdit();
    // Whatever the font's line height, every line shows: nothing to scroll.
    QVERIFY(text->document()->size().height() <= text->viewport()->height());
    QVERIFY(!text->verticalScrollBar()->isVisible());
    QVERIFY(!text->horizontalScrollBar()->isVisible());
    // The text edit keeps at least its designed 141 px, and the dialog keeps 53 px beyond it, so
    // any growth is shared by both.
    QVERIFY(text->height() >= 141);
    QCOMPARE(dialog.height() - text->height(), 194 - 141);
}

void TestInfoDialogs::versionForm()
{
    FormVersion dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FormVersion"));
    QCOMPARE(dialog.size(), QSize(315, 106));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,315,37|title|",
                                    "title_label_tip|20,12,50,14|titleText|提示",
                                    "title_btn_close|281,8,27,22|close|",
                                    "main_label_text|0,60,315,14|mainText|"}),
             QString());
    QCOMPARE(dialog.textLabel()->objectName(), QStringLiteral("main_label_text"));
    QCOMPARE(dialog.textLabel()->alignment(), Qt::AlignCenter);
    // The version dialog uses the shared light sheet as is, while the help only has to carry its
    // accent colour.
    QCOMPARE(dialog.styleSheet(), kvLightDialogSheet());
}

void TestInfoDialogs::versionLanguages()
{
    FormVersion dialog;
    dialog.textLabel()->setText(QStringLiteral("1.0.3.221216"));
    {
        TableTranslator english({{{"FormVersion", "提示"}, "Tip"}});
        dialog.retranslate();
        QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("Tip"));
        QCOMPARE(dialog.textLabel()->text(), QStringLiteral("1.0.3.221216")); // the owner's text stays
    }
    dialog.retranslate();
    QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("提示"));
    // A second retranslate, without a translator, leaves the owner's text alone as well.
    QCOMPARE(dialog.textLabel()->text(), QStringLiteral("1.0.3.221216"));
}

void TestInfoDialogs::closeButtons_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("help") << "formDEQModeDescription";
    QTest::newRow("version") << "FormVersion";
}

void TestInfoDialogs::closeButtons()
{
    QFETCH(QString, which);
    formDEQModeDescription help;
    FormVersion version;
    // Both dialogs are built each time and which picks the one that runs. Its value is also the
    // class name the driver waits for.
    QDialog *dialog = which == QLatin1String("FormVersion") ? static_cast<QDialog *>(&version) : &help;
    ModalDriver driver;
    // The driver clicks the title bar's close button once the dialog runs modally; closing counts
    // as rejection, so exec returns 0.
    driver.click(qPrintable(which), "title_btn_close");
    DRIVE(driver, QCOMPARE(dialog->exec(), 0));
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestInfoDialogs)
#include "tst_infodialogs.moc"
