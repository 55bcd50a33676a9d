// The small question dialogs and the buttons that own them: their frame and
// form, every answer's signal and exec() result, the window they open in
// front of, and their texts after a language switch.

#include "adform.h"
#include "closequestionform.h"
#include "dialogsheets.h"
#include "dialogtestsupport.h"
#include "freelinkdialog.h"
#include "kvresources.h"
#include "mzadcheckbox.h"
#include "mzeqreset.h"
#include "reseteqdialog.h"
#include "resetoutputform.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <memory>

namespace {

// These are the four question dialogs that form() can build. Rows store them as int, and
// makeDialog turns them back.
enum Kind { OutputReset, CloseQuestion, EQConfirmation, Direction };

std::unique_ptr<QDialog> makeDialog(Kind kind)
{
    // Each kind yields a new dialog with no parent, owned by the returned pointer. The final
    // nullptr is reached only for a value outside the enum.
    switch (kind) {
    case OutputReset:
        return std::make_unique<ResetOutputForm>();
    case CloseQuestion:
        return std::make_unique<CloseQuestionForm>();
    case EQConfirmation:
        return std::make_unique<ResetEQDialog>();
    case Direction:
        return std::make_unique<ADForm>();
    }
    return nullptr;
}

// The English catalogue's entries for these dialogs.
void addEnglish(HashTranslator &t)
{
    t.add("ResetOutputForm", "提示", "Tip");
    t.add("ResetOutputForm", "输出配置清空或恢复默认", "Output configuration clear or restore default");
    t.add("ResetOutputForm", "清空", "Empty");
    t.add("ResetOutputForm", "默认", "Default");
    t.add("ResetOutputForm", "取消", "Cancel");
    t.add("ResetEQDialog", "提示", "Tip");
    t.add("ResetEQDialog", "是", "Yes");
    t.add("ResetEQDialog", "否", "No");
    t.add("CloseQuestionForm", "是", "Yes");
    t.add("CloseQuestionForm", "否", "No");
    t.add("CloseQuestionForm", "是否保存场景", "Whether to save the scene");
    t.add("MZEQReset", "重置所有或当前均衡", "Reset all or current EQ?");
    t.add("MZEQReset", "所有", "All");
    t.add("MZEQReset", "当前", "Current");
    t.add("MZEQReset", "取消", "Cancel");
    t.add("MZEQReset", "注意！", "Warning!");
    t.add("MZEQReset", "所有数据将会被重置，是否继续", " All EQ data will be reset and will continue");
    t.add("ADForm", "提示", "Tip");
    t.add("ADForm", "联调前需要同步左右通道的数据", "synchronize left and right channels");
    t.add("ADForm", "请选择同步方式", "Please select a sync method");
    t.add("ADForm", "从左复制到右", "Copy from left to right");
    t.add("ADForm", "从右复制到左", "Copy from right to left");
    t.add("ADForm", "确认", "OK");
    t.add("ADForm", "取消", "Cancel");
    t.add("FreeLinkDialog", "提示", "Tip");
    t.add("FreeLinkDialog", "确认", "Confirm");
    t.add("FreeLinkDialog", "取消", "Cancel");
}


} // namespace

class TestQuestionDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void form_data();
    void form();

    void outputResetAnswers_data();
    void outputResetAnswers();
    void outputResetButton_data();
    void outputResetButton();
    void closeQuestion_data();
    void closeQuestion();
    void eqConfirmation_data();
    void eqConfirmation();
    void eqReset_data();
    void eqReset();
    void directionAnswers_data();
    void directionAnswers();
    void jointAdjustBox_data();
    void jointAdjustBox();
    void jointAdjustBoxKeepsTheChoice();
    void jointAdjustBoxSetFromElsewhere();
    void directionIndicatorsShowWhole_data();
    void directionIndicatorsShowWhole();

    void opensInFrontOfItsOpener();

    void languageSwitch_data();
    void languageSwitch();
    void questionsBuiltLaterSpeakTheInstalledLanguage();

private:
    // The translator is filled once and installed only inside the tests that switch to English,
    // which remove it again.
    HashTranslator m_english;
};

void TestQuestionDialogs::initTestCase()
{
    kvInitResources();
    addEnglish(m_english);
}

// Each widget entry lists the object name, the geometry, the space-separated style classes and the
// expected text. Text is compared only for labels and buttons, so the title bar's empty text is
// never read. The close question is expected to carry the object name ResetOutputForm and the same
// widget names and layout as the output reset.
void TestQuestionDialogs::form_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("sheet");
    // "object | x,y,w,h | classes | text"; the title bar, its label and its
    // close button first.
    QTest::addColumn<QStringList>("widgets");

    QTest::newRow("output reset")
        << int(OutputReset) << "ResetOutputForm" << QSize(330, 194) << kvLightDialogSheet()
        << QStringList{"main_widget_title|0,0,330,37|title|",
                       "title_label_tip|20,12,50,14|titleText|提示",
                       "title_btn_close|295,8,27,22|close|",
                       "main_label_uptext|0,76,330,14|mainText|输出配置清空或恢复默认",
                       "main_btn_clear|44,130,84,26|titleText mainBtn|清空",
                       "main_btn_defualt|131,130,84,26|titleText mainBtn|默认",
                       "main_btn_cancel|218,130,84,26|titleText mainBtn|取消"};
    QTest::newRow("close question")
        << int(CloseQuestion) << "ResetOutputForm" << QSize(330, 194) << kvLightDialogSheet()
        << QStringList{"main_widget_title|0,0,330,37|title|",
                       "title_label_tip|20,12,50,14|titleText|提示",
                       "title_btn_close|295,8,27,22|close|",
                       "main_label_uptext|0,76,330,14|mainText|是否保存场景",
                       "main_btn_clear|44,130,84,26|titleText mainBtn|是",
                       "main_btn_defualt|131,130,84,26|titleText mainBtn|否",
                       "main_btn_cancel|218,130,84,26|titleText mainBtn|取消"};
    QTest::newRow("EQ confirmation")
        << int(EQConfirmation) << "ResetEQDialog" << QSize(315, 194) << kvLightDialogSheet()
        << QStringList{"main_widget_title|0,0,315,37|title|",
                       "title_label_tip|20,12,50,14|titleText|提示",
                       "title_btn_close|281,8,27,22|close|",
                       "main_label_2Fuptext|0,62,315,14|mainText|",
                       "main_label_uptext|0,76,315,14|mainText|",
                       "main_label_2Fbottomtext|0,92,315,14|mainText|",
                       "main_btn_ok|28,130,120,26|titleText mainBtn|是",
                       "main_btn_cancel|166,130,120,26|titleText mainBtn|否"};
    QTest::newRow("copy direction")
        << int(Direction) << "ADForm" << QSize(315, 276) << kvDarkDialogSheet()
        << QStringList{"main_widget_title|0,0,315,37|title|",
                       "title_label_tip|20,12,40,14|titleText|提示",
                       "title_btn_close|279,8,27,22|close|",
                       "main_label_uptext|0,63,315,14|mainText|联调前需要同步左右通道的数据",
                       "main_label_downtext|0,86,315,14|mainText|请选择同步方式",
                       "main_check_leftToRight|104,136,200,16|rbtn mainText|从左复制到右",
                       "main_check_rightToLeft|104,171,200,16|rbtn mainText|从右复制到左",
                       "main_btn_ok|28,223,120,26|mainText mainBtn|确认",
                       "main_btn_cancel|166,223,120,26|mainText mainBtn|取消"};
}

void TestQuestionDialogs::form()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, sheet);
    QFETCH(QStringList, widgets);

    // makeDialog gives the dialog no parent, and the top-level checks below rely on that.
    const std::unique_ptr<QDialog> dialog = makeDialog(Kind(kind));
    QCOMPARE(dialog->objectName(), name);
    QCOMPARE(dialog->size(), size);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Dialog"));
    // The class property is read as a string list, here holding a single style class.
    QCOMPARE(dialog->property("class").toStringList(), QStringList{"main"});
    QCOMPARE(dialog->styleSheet(), sheet);
    // A top-level dialog window with no frame, system menu or resize border.
    QVERIFY(!dialog->parent());
    QCOMPARE(dialog->windowType(), Qt::Dialog);
    QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
    // Neither a system menu hint nor a title hint may be set, so the window shows no native
    // caption.
    QVERIFY(!(dialog->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowTitleHint)));

    for (const QString &entry : widgets) {
        const QStringList f = entry.split(QLatin1Char('|'));
        QWidget *w = dialog->findChild<QWidget *>(f.at(0));
        QVERIFY2(w, qPrintable(f.at(0)));
        // Geometry "295,8,27,22" becomes QRect(295, 8, 27, 22): the close button ends at 322, 8
        // pixels inside the 330-pixel dialog.
        const QStringList g = f.at(1).split(QLatin1Char(','));
        QCOMPARE(w->geometry(), QRect(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt()));
        // Splitting at spaces keeps class order, so "titleText mainBtn" must match exactly those
        // two classes in that order.
        QCOMPARE(w->property("class").toStringList(), f.at(2).split(QLatin1Char(' ')));
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))
            QCOMPARE(textOf(dialog.get(), f.at(0)), f.at(3));
        // Only the main_ labels must be centred; the title label keeps its own alignment.
        if (auto *label = qobject_cast<QLabel *>(w); label && f.at(0).startsWith(QLatin1String("main_label")))
            QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
    // The bar sits on the dialog and carries the label and the close button.
    QWidget *bar = dialog->findChild<QWidget *>(QStringLiteral("main_widget_title"));
    QCOMPARE(bar->parent(), dialog.get());
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("title_label_tip"))->parent(), bar);
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("title_btn_close"))->parent(), bar);
}

// Only 清空 and 默认 emit. Cancel and the close button leave the caller with no signal at all.
void TestQuestionDialogs::outputResetAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("清空") << "main_btn_clear" << QList<int>{ResetOutputForm::Clear};
    QTest::newRow("默认") << "main_btn_defualt" << QList<int>{ResetOutputForm::Default};
    QTest::newRow("取消") << "main_btn_cancel" << QList<int>{};
    QTest::newRow("close button") << "title_btn_close" << QList<int>{};
}

void TestQuestionDialogs::outputResetAnswers()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, emitted);

    ResetOutputForm box;
    QList<int> received;
    bool openWhileEmitting = true;
    // The handler also records whether the box was still visible when the answer arrived, which
    // shows that the signal goes out before the box hides.
    connect(&box, &ResetOutputForm::mSelectedResult, this, [&](ResetOutputForm::SelectedResult r) {
        received << int(r);
        openWhileEmitting = openWhileEmitting && box.isVisible();
    });
    // The answer travels only through the signal: exec() gives 0 every time.
    for (int run = 0; run < 2; ++run) {
        // A new driver is used for each run. The same box is opened twice to show that it can be
        // asked again and answers the same way.
        ModalDriver driver;
        driver.click("ResetOutputForm", qPrintable(button));
        DRIVE(driver, QCOMPARE(box.exec(), 0));
        QVERIFY(!box.isVisible());
    }
    // With two runs the expected answers appear twice, for example {Clear, Clear}.
    QCOMPARE(received, emitted + emitted);
    QVERIFY(openWhileEmitting);
}

// The button forwards the box's answer as its own integer, 192 for 清空 and 193 for 默认, as these
// rows expect. Cancel and the close button send nothing.
void TestQuestionDialogs::outputResetButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("清空") << "main_btn_clear" << QList<int>{192};
    QTest::newRow("默认") << "main_btn_defualt" << QList<int>{193};
    QTest::newRow("取消") << "main_btn_cancel" << QList<int>{};
    QTest::newRow("close button") << "title_btn_close" << QList<int>{};
}

void TestQuestionDialogs::outputResetButton()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, emitted);

    QWidget window;
    // The button owns its question box and opens it on a left click.
    auto *reset = new MZPushButtonResetOutput(&window);
    window.show();
    QSignalSpy spy(reset, &MZPushButtonResetOutput::mSelectedResult);
    ModalDriver driver;
    driver.click("ResetOutputForm", qPrintable(button));
    DRIVE(driver, QTest::mouseClick(reset, Qt::LeftButton));
    QList<int> received;
    for (const QList<QVariant> &args : qAsConst(spy))
        received << args.at(0).toInt();
    QCOMPARE(received, emitted);
}

// exec() tells all four answers apart. The close button gives 0 and Cancel gives 1, so a caller
// can treat closing differently from cancelling, while 是 gives 2 and 否 gives 3.
void TestQuestionDialogs::closeQuestion_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("是") << "main_btn_clear" << 2;
    QTest::newRow("否") << "main_btn_defualt" << 3;
    QTest::newRow("取消") << "main_btn_cancel" << 1;
    QTest::newRow("close button") << "title_btn_close" << 0;
}

void TestQuestionDialogs::closeQuestion()
{
    QFETCH(QString, button);
    QFETCH(int, result);

    CloseQuestionForm question;
    ModalDriver driver;
    driver.click("CloseQuestionForm", qPrintable(button));
    DRIVE(driver, QCOMPARE(question.exec(), result));
    QVERIFY(!question.isVisible());
}

// 是 returns 1 with mResetAll(true), and 否 returns 0 with mResetAll(false). The close button also
// returns 0 but emits nothing, so only the signal tells 否 apart from closing.
void TestQuestionDialogs::eqConfirmation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<bool>>("emitted");

    QTest::newRow("是") << "main_btn_ok" << 1 << QList<bool>{true};
    QTest::newRow("否") << "main_btn_cancel" << 0 << QList<bool>{false};
    QTest::newRow("close button") << "title_btn_close" << 0 << QList<bool>{};
}

void TestQuestionDialogs::eqConfirmation()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QList<bool>, emitted);

    ResetEQDialog confirmation;
    // Each setter fills a different line: setHeadingText fills the 2Fuptext label, setTopText the
    // uptext label, and setMessageText the 2Fbottomtext label, as the checks below confirm.
    confirmation.setTopText(QStringLiteral(" "));
    confirmation.setHeadingText(QStringLiteral("警告！"));
    confirmation.setMessageText(QStringLiteral("该操作将会恢复到出厂时的状态"));
    QCOMPARE(textOf(&confirmation, QStringLiteral("main_label_2Fuptext")), QStringLiteral("警告！"));
    QCOMPARE(textOf(&confirmation, QStringLiteral("main_label_uptext")), QStringLiteral(" "));
    QCOMPARE(textOf(&confirmation, QStringLiteral("main_label_2Fbottomtext")),
             QStringLiteral("该操作将会恢复到出厂时的状态"));

    QSignalSpy spy(&confirmation, &ResetEQDialog::mResetAll);
    ModalDriver driver;
    driver.click("ResetEQDialog", qPrintable(button));
    DRIVE(driver, QCOMPARE(confirmation.exec(), result));
    QList<bool> received;
    for (const QList<QVariant> &args : qAsConst(spy))
        received << args.at(0).toBool();
    QCOMPARE(received, emitted);
    QVERIFY(!confirmation.isVisible());
}

// Each step names a dialog class and the button to press in it. 当前 emits false at once. 所有 asks
// for confirmation, and only 是 then emits true. Declining emits nothing here, although
// ResetEQDialog itself signals false for 否, so MZEQReset passes on only a confirmed answer.
void TestQuestionDialogs::eqReset_data()
{
    QTest::addColumn<QStringList>("steps"); // "Class:button"
    QTest::addColumn<QList<bool>>("emitted");

    QTest::newRow("当前") << QStringList{"ResetOutputForm:main_btn_defualt"} << QList<bool>{false};
    QTest::newRow("所有, 是") << QStringList{"ResetOutputForm:main_btn_clear", "ResetEQDialog:main_btn_ok"}
                            << QList<bool>{true};
    QTest::newRow("所有, 否") << QStringList{"ResetOutputForm:main_btn_clear", "ResetEQDialog:main_btn_cancel"}
                            << QList<bool>{};
    QTest::newRow("所有, close button")
        << QStringList{"ResetOutputForm:main_btn_clear", "ResetEQDialog:title_btn_close"} << QList<bool>{};
    QTest::newRow("取消") << QStringList{"ResetOutputForm:main_btn_cancel"} << QList<bool>{};
    QTest::newRow("close button") << QStringList{"ResetOutputForm:title_btn_close"} << QList<bool>{};
}

void TestQuestionDialogs::eqReset()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, emitted);

    QWidget window;
    auto *reset = new MZEQReset(&window);
    window.show();
    // The question box is a ResetOutputForm, as the steps' class names show, and it carries its
    // own EQ texts under the same object names.
    QCOMPARE(textOf(&reset->questionBox(), QStringLiteral("main_label_uptext")), QStringLiteral("重置所有或当前均衡"));
    QCOMPARE(textOf(&reset->questionBox(), QStringLiteral("main_btn_clear")), QStringLiteral("所有"));
    QCOMPARE(textOf(&reset->questionBox(), QStringLiteral("main_btn_defualt")), QStringLiteral("当前"));
    QCOMPARE(textOf(&reset->questionBox(), QStringLiteral("main_btn_cancel")), QStringLiteral("取消"));

    QSignalSpy spy(reset, &MZEQReset::mResetAll);
    // This counts confirmations shown, to check that one appears only after 所有.
    ShowCounter confirmations("ResetEQDialog");
    QStringList confirmationTexts;
    ModalDriver driver;
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(':'));
        const QString button = parts.at(1);
        // button is captured by value because the step and its parts are gone by the time the
        // handler runs; the texts list is shared by reference. The handlers are added in step
        // order, each for the dialog class its step names.
        driver.then(qPrintable(parts.at(0)), [&confirmationTexts, button](QDialog *dialog) {
            // Only the confirmation's three lines are recorded, and before its button is pressed.
            if (qobject_cast<ResetEQDialog *>(dialog)) {
                for (const char *line : {"main_label_2Fuptext", "main_label_uptext", "main_label_2Fbottomtext"})
                    confirmationTexts << textOf(dialog, QString::fromLatin1(line));
            }
            ModalDriver::clickButton(dialog, button);
        });
    }
    DRIVE(driver, QTest::mouseClick(reset, Qt::LeftButton));

    QList<bool> received;
    for (const QList<QVariant> &args : qAsConst(spy))
        received << args.at(0).toBool();
    QCOMPARE(received, emitted);
    const bool confirmed = steps.size() > 1;
    // Every two-step row starts with 所有, and the confirmation opens only after 所有.
    QCOMPARE(confirmations.count(), confirmed ? 1 : 0);
    if (confirmed)
        QCOMPARE(confirmationTexts, (QStringList{"注意！", " ", "所有数据将会被重置，是否继续"}));
    QVERIFY(!reset->questionBox().isVisible());
}

// The row with no choice shows that left to right is the default. Cancelling after choosing right
// to left emits nothing.
void TestQuestionDialogs::directionAnswers_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("emitted");

    QTest::newRow("确认 left to right") << "" << "main_btn_ok" << "leftToRight";
    QTest::newRow("确认 right to left") << "main_check_rightToLeft" << "main_btn_ok" << "rightToLeft";
    QTest::newRow("取消") << "main_check_rightToLeft" << "main_btn_cancel" << "";
    QTest::newRow("close button") << "" << "title_btn_close" << "";
}

void TestQuestionDialogs::directionAnswers()
{
    QFETCH(QString, choice);
    QFETCH(QString, button);
    QFETCH(QString, emitted);

    ADForm form;
    QStringList received;
    connect(&form, &ADForm::mLeftToRightSelected, this, [&] { received << "leftToRight"; });
    connect(&form, &ADForm::mRightToLeftSelected, this, [&] { received << "rightToLeft"; });
    ModalDriver driver;
    if (!choice.isEmpty())
        driver.click("ADForm", qPrintable(choice));
    driver.click("ADForm", qPrintable(button));
    // exec() always returns 0; the direction travels only in which of the two signals fires.
    DRIVE(driver, QCOMPARE(form.exec(), 0));
    // Joining the received names gives an empty string when nothing fired, and a doubled name if a
    // signal fired twice.
    QCOMPARE(received.join(QString()), emitted);
    QVERIFY(!form.isVisible());
}

// Checking the box through its overlay always asks for a direction first. OK checks the box and
// emits 1 for left to right or 2 for right to left. Cancel or the close button leave it unchecked
// and silent. Unchecking a checked box emits 0 with no question.
void TestQuestionDialogs::jointAdjustBox_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<QStringList>("buttons"); // clicked in the dialog, in order
    QTest::addColumn<bool>("checkedAfter");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<int>("dialogsShown");

    QTest::newRow("确认 the default") << false << QStringList{"main_btn_ok"} << true << QList<int>{1} << 1;
    QTest::newRow("从右复制到左, 确认") << false << QStringList{"main_check_rightToLeft", "main_btn_ok"} << true
                                  << QList<int>{2} << 1;
    QTest::newRow("取消") << false << QStringList{"main_btn_cancel"} << false << QList<int>{} << 1;
    QTest::newRow("close button") << false << QStringList{"title_btn_close"} << false << QList<int>{} << 1;
    QTest::newRow("a checked box unchecks without a question") << true << QStringList{} << false << QList<int>{0} << 0;
}

void TestQuestionDialogs::jointAdjustBox()
{
    QFETCH(bool, checkedBefore);
    QFETCH(QStringList, buttons);
    QFETCH(bool, checkedAfter);
    QFETCH(QList<int>, emitted);
    QFETCH(int, dialogsShown);

    QWidget window;
    auto *box = new MZADCheckbox(&window);
    box->setGeometry(10, 10, 90, 36);
    window.show();
    // The starting state is set before the spy exists, so it is never counted.
    box->setChecked(checkedBefore);
    // The overlay covers the whole box and takes its clicks.
    auto *overlay = box->findChild<QPushButton *>();
    QVERIFY(overlay);
    QCOMPARE(overlay->geometry(), box->rect());
    QCOMPARE(overlay->property("class").toStringList(), QStringList{"ADBtn"});

    QSignalSpy spy(box, &MZADCheckbox::mStateChanged);
    ShowCounter shown("ADForm");
    ModalDriver driver;
    for (const QString &button : buttons)
        driver.click("ADForm", qPrintable(button));
    DRIVE(driver, QTest::mouseClick(overlay, Qt::LeftButton));

    QCOMPARE(box->isChecked(), checkedAfter);
    QList<int> received;
    for (const QList<QVariant> &args : qAsConst(spy))
        received << args.at(0).toInt();
    QCOMPARE(received, emitted);
    QCOMPARE(shown.count(), dialogsShown);
}

// The direction box is kept between openings, so a radio choice made once is still checked the
// next time, even though the box was unchecked in between.
void TestQuestionDialogs::jointAdjustBoxKeepsTheChoice()
{
    QWidget window;
    auto *box = new MZADCheckbox(&window);
    box->resize(90, 36);
    window.show();
    auto *overlay = box->findChild<QPushButton *>();
    QCOMPARE(overlay->size(), QSize(90, 36));

    ModalDriver first;
    first.click("ADForm", "main_check_rightToLeft").click("ADForm", "main_btn_ok");
    DRIVE(first, QTest::mouseClick(overlay, Qt::LeftButton));
    // Unchecking needs no driver because it asks nothing.
    QTest::mouseClick(overlay, Qt::LeftButton); // off again, no question
    QVERIFY(!box->isChecked());

    bool rightStillChosen = false;
    ModalDriver second;
    // This handler only reads the radio and cancels, so it leaves the box unchecked.
    second.then("ADForm", [&](QDialog *d) {
        rightStillChosen = d->findChild<QRadioButton *>(QStringLiteral("main_check_rightToLeft"))->isChecked();
        ModalDriver::clickButton(d, QStringLiteral("main_btn_cancel"));
    });
    DRIVE(second, QTest::mouseClick(overlay, Qt::LeftButton));
    QVERIFY(rightStillChosen);
    QVERIFY(!box->isChecked());
}

// setChecked from code changes the state quietly, in either direction: no mStateChanged and no
// direction question.
void TestQuestionDialogs::jointAdjustBoxSetFromElsewhere()
{
    MZADCheckbox box;
    QSignalSpy spy(&box, &MZADCheckbox::mStateChanged);
    ShowCounter shown("ADForm");
    box.setChecked(true);
    box.setChecked(false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(shown.count(), 0);
}

// The English rows apply the English layout, with the radios moved left and widened as
// languageSwitch shows, before the dialog opens.
void TestQuestionDialogs::directionIndicatorsShowWhole_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("radio");
    QTest::newRow("checked") << false << "main_check_leftToRight";
    QTest::newRow("unchecked") << false << "main_check_rightToLeft";
    QTest::newRow("English layout, checked") << true << "main_check_leftToRight";
    QTest::newRow("English layout, unchecked") << true << "main_check_rightToLeft";
}

// The round indicators are pictures of a whole ring: on the dialog the user
// opens they must show whole, not a corner of a larger image.
void TestQuestionDialogs::directionIndicatorsShowWhole()
{
    QFETCH(bool, english);
    QFETCH(QString, radio);

    QWidget window;
    auto *box = new MZADCheckbox(&window);
    box->resize(90, 36);
    window.show();
    if (english)
        box->layoutForEnglish();
    QImage picture;
    QRect indicator;
    bool insideTheButton = false;
    ModalDriver driver;
    driver.then("ADForm", [&](QDialog *d) {
        auto *button = d->findChild<QRadioButton *>(radio);
        QStyleOptionButton option;
        option.initFrom(button);
        // This is the style's own indicator rectangle in button coordinates. It must lie inside
        // the button, or part of the ring could fall outside what the button paints.
        indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        insideTheButton = button->rect().contains(indicator);
        // The rectangle is moved into dialog coordinates to match the grabbed picture.
        indicator.translate(button->mapTo(d, QPoint()));
        picture = d->grab().toImage();
        // Rejecting closes the box once the picture is taken, so the click can return.
        d->reject();
    });
    DRIVE(driver, QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton));
    QVERIFY(!indicator.isEmpty());
    QVERIFY(insideTheButton);

    // What the indicator painted over the dialog's dark body.
    const QColor body(0x2c, 0x2d, 0x2e);
    // Logical points are scaled to image pixels: at ratio 2, point (10, 5) reads pixel (20, 10).
    const qreal ratio = picture.devicePixelRatio();
    const auto ink = [&](int x, int y) {
        const QColor c = picture.pixelColor(QPoint(int((indicator.x() + x) * ratio), int((indicator.y() + y) * ratio)));
        // A pixel counts as ink when its three channel differences from the body colour add up to
        // more than 60. The body colour itself gives 0.
        return qAbs(c.red() - body.red()) + qAbs(c.green() - body.green()) + qAbs(c.blue() - body.blue()) > 60;
    };
    const int w = indicator.width();
    const int h = indicator.height();
    int inked = 0;
    int mirrored = 0;
    QRect ring;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!ink(x, y))
                continue;
            ++inked;
            ring |= QRect(x, y, 1, 1);
            // A ring looks the same mirrored either way; a corner of it does not.
            if (ink(w - 1 - x, y) && ink(x, h - 1 - y))
                ++mirrored;
        }
    }
    QVERIFY2(inked > 0, "nothing painted");
    // At least nine in ten inked pixels must have both mirror partners inked, which leaves room
    // for uneven antialiasing. For example, 200 inked pixels need 180 mirrored.
    QVERIFY2(mirrored >= inked * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 painted pixels mirrored").arg(mirrored).arg(inked)));
    // The ring stands clear of the indicator's edges: nothing of it is cut off.
    QVERIFY2(QRect(1, 1, w - 2, h - 2).contains(ring),
             qPrintable(QStringLiteral("ring %1,%2 %3x%4 in %5x%6")
                            .arg(ring.x()).arg(ring.y()).arg(ring.width()).arg(ring.height()).arg(w).arg(h)));
    // The ring must span at least half the indicator's width, so a small mark in the middle cannot
    // pass for it.
    QVERIFY(ring.width() >= w / 2);
}

// The question box's native window must be transient for the opener's, and the confirmation's for
// the question box's, so each opens in front of the window that asked.
void TestQuestionDialogs::opensInFrontOfItsOpener()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("opener"));
    auto *reset = new MZEQReset(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QWindow *questionParent = nullptr;
    QWindow *confirmationParent = nullptr;
    QWindow *questionWindow = nullptr;
    Qt::WindowType confirmationType = Qt::Widget;
    ModalDriver driver;
    driver
        .then("ResetOutputForm",
              [&](QDialog *d) {
                  // The handle is taken while the box is shown, when its native window exists.
                  questionWindow = d->windowHandle();
                  questionParent = questionWindow->transientParent();
                  // The box becomes the active window before it asks further.
                  QTRY_VERIFY(d->isActiveWindow());
                  ModalDriver::clickButton(d, QStringLiteral("main_btn_clear"));
              })
        .then("ResetEQDialog", [&](QDialog *d) {
            confirmationParent = d->windowHandle()->transientParent();
            // The confirmation must be a Dialog-type window, not a plain top-level.
            confirmationType = d->windowHandle()->type();
            ModalDriver::clickButton(d, QStringLiteral("main_btn_cancel"));
        });
    DRIVE(driver, QTest::mouseClick(reset, Qt::LeftButton));
    QCOMPARE(questionParent, window.windowHandle());
    QVERIFY(questionWindow);
    QCOMPARE(confirmationParent, questionWindow);
    QCOMPARE(confirmationType, Qt::Dialog);
}

// Entries read "object=text". Nothing after the = means the text must be empty.
void TestQuestionDialogs::languageSwitch_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QStringList>("chinese"); // "object=text"
    QTest::addColumn<QStringList>("english");

    QTest::newRow("output reset button")
        << "MZPushButtonResetOutput"
        << QStringList{"title_label_tip=提示", "main_label_uptext=输出配置清空或恢复默认", "main_btn_clear=清空",
                       "main_btn_defualt=默认", "main_btn_cancel=取消", "title_btn_close="}
        << QStringList{"title_label_tip=Tip", "main_label_uptext=Output configuration clear or restore default",
                       "main_btn_clear=Empty", "main_btn_defualt=Default", "main_btn_cancel=Cancel",
                       "title_btn_close="};
    QTest::newRow("EQ reset button")
        << "MZEQReset"
        << QStringList{"title_label_tip=提示", "main_label_uptext=重置所有或当前均衡", "main_btn_clear=所有",
                       "main_btn_defualt=当前", "main_btn_cancel=取消"}
        << QStringList{"title_label_tip=Tip", "main_label_uptext=Reset all or current EQ?", "main_btn_clear=All",
                       "main_btn_defualt=Current", "main_btn_cancel=Cancel"};
    // The owner sets the three lines again after a switch.
    QTest::newRow("EQ confirmation")
        << "ResetEQDialog"
        << QStringList{"title_label_tip=提示", "main_btn_ok=是", "main_btn_cancel=否", "main_label_2Fuptext=",
                       "main_label_uptext=", "main_label_2Fbottomtext="}
        << QStringList{"title_label_tip=Tip", "main_btn_ok=Yes", "main_btn_cancel=No", "main_label_2Fuptext=",
                       "main_label_uptext=", "main_label_2Fbottomtext="};
    QTest::newRow("joint-adjustment box")
        << "MZADCheckbox"
        << QStringList{"title_label_tip=提示", "main_label_uptext=联调前需要同步左右通道的数据",
                       "main_label_downtext=请选择同步方式", "main_check_leftToRight=从左复制到右",
                       "main_check_rightToLeft=从右复制到左", "main_btn_ok=确认", "main_btn_cancel=取消"}
        << QStringList{"title_label_tip=Tip", "main_label_uptext=synchronize left and right channels",
                       "main_label_downtext=Please select a sync method",
                       "main_check_leftToRight=Copy from left to right",
                       "main_check_rightToLeft=Copy from right to left", "main_btn_ok=OK", "main_btn_cancel=Cancel"};
    QTest::newRow("free-link dialog")
        << "FreeLinkDialog"
        << QStringList{"title_label_tip=提示", "main_btn_ok=确认", "main_btn_cancel=取消"}
        << QStringList{"title_label_tip=Tip", "main_btn_ok=Confirm", "main_btn_cancel=Cancel"};
}

void TestQuestionDialogs::languageSwitch()
{
    QFETCH(QString, owner);
    QFETCH(QStringList, chinese);
    QFETCH(QStringList, english);

    // Each owner as the window holds it, and the dialog whose texts it shows.
    MZPushButtonResetOutput outputReset;
    MZEQReset eqReset;
    ResetEQDialog confirmation;
    MZADCheckbox jointAdjust;
    FreeLinkDialog freeLink;
    // All five owners are built for every row, but only the row's owner is switched and checked.
    // The bool tells MZADCheckbox which layout to take, and the other owners ignore it.
    const QHash<QString, QPair<QWidget *, std::function<void(bool)>>> owners = {
        {"MZPushButtonResetOutput", {&outputReset.questionBox(), [&](bool) { outputReset.retranslate(); }}},
        {"MZEQReset", {&eqReset.questionBox(), [&](bool) { eqReset.retranslate(); }}},
        {"ResetEQDialog", {&confirmation, [&](bool) { confirmation.retranslate(); }}},
        {"MZADCheckbox",
         {&jointAdjust.directionDialog(),
          [&](bool toEnglish) {
              jointAdjust.retranslate();
              if (toEnglish)
                  jointAdjust.layoutForEnglish();
              else
                  jointAdjust.layoutForChinese();
          }}},
        {"FreeLinkDialog", {&freeLink, [&](bool) { freeLink.retranslate(); }}},
    };
    QWidget *dialog = owners.value(owner).first;
    const std::function<void(bool)> switchTo = owners.value(owner).second;
    // The three lines are set in Chinese before any switch, so the ResetEQDialog row can show that
    // retranslate empties them.
    confirmation.setHeadingText(QStringLiteral("警告！"));
    confirmation.setTopText(QStringLiteral(" "));
    confirmation.setMessageText(QStringLiteral("该操作将会恢复到出厂时的状态"));

    // This returns an empty string when every text matches. Otherwise it returns the first
    // mismatching object and its actual text, so a failed QCOMPARE names the widget.
    const auto compareTexts = [dialog](const QStringList &expected) {
        for (const QString &entry : expected) {
            const int eq = entry.indexOf(QLatin1Char('='));
            const QString name = entry.left(eq);
            if (textOf(dialog, name) != entry.mid(eq + 1))
                return name + QStringLiteral(": ") + textOf(dialog, name);
        }
        return QString();
    };
    // The style classes are recorded once and must come through both switches unchanged.
    const QMap<QString, QStringList> classes = styleClasses(dialog);
    // The ResetEQDialog row is skipped here because its three lines still hold the texts set
    // above, while the Chinese list expects them empty.
    if (owner != QLatin1String("ResetEQDialog"))
        QCOMPARE(compareTexts(chinese), QString());

    // The translator must be in place before switchTo, so that retranslate reads it.
    QVERIFY(QCoreApplication::installTranslator(&m_english));
    switchTo(true);
    QCOMPARE(compareTexts(english), QString());
    QCOMPARE(styleClasses(dialog), classes);

    QVERIFY(QCoreApplication::removeTranslator(&m_english));
    switchTo(false);
    QCOMPARE(compareTexts(chinese), QString());
    QCOMPARE(styleClasses(dialog), classes);

    if (owner == QLatin1String("MZADCheckbox")) {
        // The English texts are longer: the radio buttons move left for them.
        QVERIFY(QCoreApplication::installTranslator(&m_english));
        switchTo(true);
        QCoreApplication::removeTranslator(&m_english);
        // In the English layout both radios start at x 69, and the right one keeps y 171 while
        // growing to width 211.
        for (const char *name : {"main_check_leftToRight", "main_check_rightToLeft"})
            QCOMPARE(dialog->findChild<QWidget *>(QString::fromLatin1(name))->geometry().topLeft().x(), 69);
        QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("main_check_rightToLeft"))->geometry(),
                 QRect(69, 171, 211, 16));
        // Back in Chinese, the radios return to x 104 but keep width 211.
        switchTo(false);
        QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("main_check_leftToRight"))->geometry(),
                 QRect(104, 136, 211, 16));
    }
}

void TestQuestionDialogs::questionsBuiltLaterSpeakTheInstalledLanguage()
{
    // The translator goes in before anything is built and no retranslate is called, so the English
    // here comes from construction alone.
    QVERIFY(QCoreApplication::installTranslator(&m_english));

    // The close question is built for one question, in the language of the moment.
    CloseQuestionForm question;
    QCOMPARE(textOf(&question, QStringLiteral("main_label_uptext")), QStringLiteral("Whether to save the scene"));
    QCOMPARE(textOf(&question, QStringLiteral("main_btn_clear")), QStringLiteral("Yes"));
    QCOMPARE(textOf(&question, QStringLiteral("main_btn_defualt")), QStringLiteral("No"));
    QCOMPARE(textOf(&question, QStringLiteral("main_btn_cancel")), QStringLiteral("Cancel"));
    QCOMPARE(textOf(&question, QStringLiteral("title_label_tip")), QStringLiteral("Tip"));

    // So is the EQ reset's confirmation, built for each answer.
    MZEQReset reset;
    QStringList lines;
    ModalDriver driver;
    driver.click("ResetOutputForm", "main_btn_clear").then("ResetEQDialog", [&](QDialog *d) {
        for (const char *line : {"main_label_2Fuptext", "main_label_uptext", "main_label_2Fbottomtext",
                                 "main_btn_ok", "main_btn_cancel"})
            lines << textOf(d, QString::fromLatin1(line));
        ModalDriver::clickButton(d, QStringLiteral("main_btn_cancel"));
    });
    // exec is called on the question box directly, not through the button, and the confirmation
    // still follows 所有, so it is driven by the box's answer.
    DRIVE(driver, reset.questionBox().exec());
    // The translator is removed before the comparison, so a failing comparison does not leave
    // English installed.
    QCoreApplication::removeTranslator(&m_english);
    // The heading and message come from MZEQReset's catalogue entries, including the leading space
    // of the English message. The middle line stays a single space.
    QCOMPARE(lines, (QStringList{"Warning!", " ", " All EQ data will be reset and will continue", "Yes", "No"}));
}

QTEST_MAIN(TestQuestionDialogs)
#include "tst_questiondialogs.moc"
