// The preset-name dialogs and their widget set: choosing and renaming
// presets, the names the amplifier reports, the GBK coding of names, and the
// scene-file questions answered through the file-dialog seam.

#include "dialogmode.h"
#include "dialogtestsupport.h"
#include "dialogwidgets.h"
#include "fileanswers.h"
#include "kvresources.h"
#include "presetnames.h"
#include "scenefiledialog.h"
#include "tabletranslator.h"

#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextCodec>

#include <cstring>

namespace {

// The name patterns of a file-dialog filter as Qt's dialogs read them: the
// part in parentheses (or the whole filter), split at spaces.
QStringList filterPatterns(const QString &filter)
{
    // Group 2 captures the patterns inside a trailing pair of parentheses, built only from the
    // listed characters, and group 1 takes any caption before them. For "DATA(*.sce)" the patterns
    // are "*.sce". A filter with no such parentheses, such as "*.sce;", does not match, so the
    // whole filter is taken as the pattern text.
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([a-zA-Z0-9_.,*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$"));
    const QRegularExpressionMatch m = named.match(filter);
    const QString patterns = m.hasMatch() ? m.captured(2) : filter;
    // SkipEmptyParts drops the empty pieces that doubled or trailing spaces would leave, so "*.a
    // *.b" yields exactly two patterns.
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Typed as a user would: Latin letters key by key, Chinese through the input method.
void typeInto(QLineEdit *edit, const QString &text)
{
    // One character at or above 0x80 sends the whole text down the input-method path, so a mixed
    // name such as "M1 低音" is committed in one piece and is never split between the two ways.
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin) {
        QTest::keyClicks(edit, text);
        return;
    }
    // A single commit event inserts the text the way an input method finishes a composition, with
    // no key events at all.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

// Each pattern becomes an anchored regular expression and is tried against the sample name
// "car.sce", and the first match answers true. "*.sce" matches. "*.sce;" demands a literal
// semicolon after the suffix and fails, so a filter made only of it shows no scene files.
bool showsSceneFiles(const QString &filter)
{
    for (const QString &pattern : filterPatterns(filter)) {
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(QStringLiteral("car.sce")).hasMatch())
            return true;
    }
    return false;
}

// The dialog numbers its presets from 1, so this walks 1 to 6 in order, and the result always has
// six entries.
QStringList buttonTexts(DialogMode &dialog)
{
    QStringList out;
    for (int k = 1; k <= 6; ++k)
        out << dialog.getModeText(k);
    return out;
}

// Which buttons show the selected look.
QList<int> selectedButtons(DialogMode &dialog)
{
    // Tests compare this with a one-element list, which also checks that no second button is left
    // showing the selected look.
    QList<int> out;
    for (int k = 1; k <= 6; ++k) {
        if (dialog.modeButton(k)->isSelected())
            out << k;
    }
    return out;
}

void setUp(DialogMode &dialog, int kind)
{
    // Each text passed here is the one setupAndLook and languages expect to read back, chosen by
    // kind. The size 359 by 231 is the size the tests compare with the shown dialog.
    const bool call = kind == DIALOG_TYPE_CALL;
    dialog.setup(kind, 1, call ? "  调用" : "  保存", call ? "调用内置音效：" : "保存为内置音效：",
                 call ? "调用电脑文件：" : "保存为电脑文件：", call ? "导入" : "导出", 0, 0, 359, 231, QString(), 0);
    // This runs after setup; the mode is 1 for calling and 0 for saving.
    dialog.setCallOrSaveMode(call ? 1 : 0);
}

} // namespace

// QtTest fills a table of rows from each slot named with _data, then runs the slot of the same
// name without the suffix once per row. QFETCH reads that row's columns into locals.
class TestPresetNameDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }

    // The widget set.
    void chooseButtonToggles();
    void chooseButtonRightPress();
    void pushButtonTakesNoFocus();
    void titleBar();
    void lineEditSelectsOnFocus();
    void lineEditDeletedBeforeItsDelayedCall();

    // The dialogs.
    void setupAndLook_data();
    void setupAndLook();
    void leftClicks_data();
    void leftClicks();
    void rightClick_data();
    void rightClick();
    void handlersIgnoreCallsWithoutASender();
    void setNameList_data();
    void setNameList();
    void modeTexts();
    void currentMode_data();
    void currentMode();
    void languages_data();
    void languages();
    void captionsFitTheirTexts_data();
    void captionsFitTheirTexts();
    void editorIsOwned();

    // Names and files.
    void nameCoding_data();
    void nameCoding();
    void nameRecord();
    void amplifierNames();
    void missingCodec();
    void fileButton_data();
    void fileButton();
    void sceneFilter();
    void saveSuffix_data();
    void saveSuffix();
};

void TestPresetNameDialogs::chooseButtonToggles()
{
    // Of setup's two style sheets, the test shows the first is worn while the button is selected
    // and the second while it is not; the last argument comes back from id().
    PushButtonChoose button;
    button.setup("M1", 0, 0, 90, 28, "PushButtonChoose{color:red;}", "PushButtonChoose{color:blue;}", 1);
    QCOMPARE(button.styleSheet(), QStringLiteral("PushButtonChoose{color:blue;}"));
    QSignalSpy clicks(&button, &PushButtonChoose::evt_click);
    QSignalSpy qtClicks(&button, &QPushButton::clicked);
    // The press alone selects the button, before any release. A later full click deselects it, so
    // selection toggles on each left press.
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(button.isSelected());
    QCOMPARE(button.styleSheet(), QStringLiteral("PushButtonChoose{color:red;}"));
    QTest::mouseRelease(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isSelected());
    QCOMPARE(button.styleSheet(), QStringLiteral("PushButtonChoose{color:blue;}"));
    // evt_click fires once for each of the two presses. QPushButton::clicked stays at zero, so a
    // listener on clicked would never hear this button.
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(qtClicks.count(), 0);
    QCOMPARE(button.id(), 1);
}

void TestPresetNameDialogs::chooseButtonRightPress()
{
    PushButtonChoose button;
    button.setup("M1", 0, 0, 90, 28, "S", "N", 1);
    // Selecting up front lets the test show that a right click leaves both the selected state and
    // its sheet "S" untouched.
    button.select();
    QSignalSpy right(&button, &PushButtonChoose::evt_right_click);
    QSignalSpy left(&button, &PushButtonChoose::evt_click);
    QTest::mouseClick(&button, Qt::RightButton);
    QCOMPARE(right.count(), 1);
    QCOMPARE(left.count(), 0);
    QVERIFY(button.isSelected());
    QCOMPARE(button.styleSheet(), QStringLiteral("S"));
}

void TestPresetNameDialogs::pushButtonTakesNoFocus()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *button = new PushButton(&window);
    auto *other = new QLineEdit(&window);
    // NoFocus keeps the button out of the Tab chain and stops a click from moving focus to it.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    // Tab from the first edit skips the button created between them and lands on the second edit.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->hasFocus());
}

void TestPresetNameDialogs::titleBar()
{
    Dialog dialog;
    dialog.resize(359, 231);
    dialog.createTitleBar();
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    // The title bar spans the full 359-pixel width at 37 pixels high. The close button's right
    // edge is 324 + 27 = 351, which is 8 pixels short of the dialog's edge.
    QCOMPARE(dialog.titleLabel()->geometry(), QRect(0, 0, 359, 37));
    QCOMPARE(dialog.closeButton()->geometry(), QRect(324, 9, 27, 22));
    QVERIFY(dialog.closeButton()->text().isEmpty());
    dialog.setTitleText("  保存");
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("  保存"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The close button hides the dialog rather than leaving it open.
    QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TestPresetNameDialogs::lineEditSelectsOnFocus()
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *edit = new LineEdit(&window);
    edit->move(0, 40);
    edit->setText("Rock");
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts elsewhere, so the click gives the LineEdit a fresh focus-in, the event after
    // which its text is selected.
    first->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
    // QTRY_COMPARE polls while processing events, because the selection arrives only after the
    // click has returned.
    QTRY_COMPARE(edit->selectedText(), QStringLiteral("Rock"));
}

void TestPresetNameDialogs::lineEditDeletedBeforeItsDelayedCall()
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *edit = new LineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first edit takes focus so that the next setFocus is a real focus change for the
    // LineEdit.
    first->setFocus();
    edit->setFocus(); // queues the selection
    delete edit;      // before it runs: it must not reach the deleted edit
    // The allocator hands the block just freed to the next edit of its size,
    // so a call that outlived the old edit would select the new one's text
    // (and the sanitizer build reports the use after free).
    auto *next = new LineEdit(&window);
    next->setText(QStringLiteral("Jazz"));
    // The one-millisecond wait and the extra processEvents give any zero-delay timer or posted
    // call its chance to run before the check.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    // An empty selection on the new edit shows that nothing queued by the deleted one reached it.
    QCOMPARE(next->selectedText(), QString());
}

// Call and save differ in their four texts and in whether the right-click hint is shown.
void TestPresetNameDialogs::setupAndLook_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // title, upper, lower, file button
    QTest::addColumn<bool>("hint");
    QTest::newRow("call") << int(DIALOG_TYPE_CALL)
                          << QStringList{"  调用", "调用内置音效：", "调用电脑文件：", "导入"} << false;
    QTest::newRow("save") << int(DIALOG_TYPE_SAVE)
                          << QStringList{"  保存", "保存为内置音效：", "保存为电脑文件：", "导出"} << true;
}

void TestPresetNameDialogs::setupAndLook()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(bool, hint);
    DialogMode dialog;
    // A fresh dialog reports type 0 until setup gives it a kind.
    QCOMPARE(dialog.dialogType(), 0);
    setUp(dialog, kind);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(359, 231));
    QCOMPARE(dialog.dialogType(), kind);
    QCOMPARE(dialog.titleLabel()->text(), texts.at(0));
    QCOMPARE(dialog.fileButton()->text(), texts.at(3));
    QCOMPARE(dialog.fileButton()->geometry(), QRect(230, 172, 98, 36));
    QStringList labels;
    bool hintShown = false;
    // findChildren searches all descendants, so labels inside the title bar are gathered too. Only
    // the two section texts and the hint are looked for among them.
    for (const Label *label : dialog.findChildren<Label *>()) {
        labels << label->text();
        // The hint counts as shown only if the label with exactly this text is visible. A hidden
        // or absent hint leaves hintShown false.
        if (label->text() == QStringLiteral("右键修改名称"))
            hintShown = label->isVisible();
    }
    QVERIFY(labels.contains(texts.at(1)));
    QVERIFY(labels.contains(texts.at(2)));
    QCOMPARE(hintShown, hint);
    const int xs[3] = {26, 134, 241};
    // The buttons form three columns over two rows. For k = 5, (5 − 1) % 3 = 1 gives x 134, and k
    // > 3 puts the button on the row at y 115.
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(dialog.modeButton(k)->geometry(), QRect(xs[(k - 1) % 3], k <= 3 ? 78 : 115, 90, 28));
    // After setup the first preset is selected, and the buttons carry the default names M1 to M6.
    QCOMPARE(selectedButtons(dialog), QList<int>{1});
    QCOMPARE(buttonTexts(dialog), (QStringList{"M1", "M2", "M3", "M4", "M5", "M6"}));
}

void TestPresetNameDialogs::leftClicks_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("call") << int(DIALOG_TYPE_CALL);
    QTest::newRow("save") << int(DIALOG_TYPE_SAVE);
}

// A bare PushButtonChoose toggles off on a second left press. A preset button inside the dialog
// instead stays selected and reports its number on every click.
void TestPresetNameDialogs::leftClicks()
{
    QFETCH(int, kind);
    DialogMode dialog;
    setUp(dialog, kind);
    QSignalSpy chosen(&dialog, &DialogMode::evt_modeClick);
    QTest::mouseClick(dialog.modeButton(4), Qt::LeftButton);
    QCOMPARE(selectedButtons(dialog), QList<int>{4});
    QTest::mouseClick(dialog.modeButton(4), Qt::LeftButton);
    QCOMPARE(selectedButtons(dialog), QList<int>{4}); // chosen again, still selected
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).at(0).toInt(), 4);
    QCOMPARE(chosen.at(1).at(0).toInt(), 4);
}

// The "at most 4 characters" row relies on the editor's maxLength of 4, checked in editorIsOwned,
// which cuts "Classic" to "Clas". Cancel keeps the old name and selection and emits nothing. OK
// selects the renamed preset and emits its number.
void TestPresetNameDialogs::rightClick_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed"); // empty: no editor expected
    QTest::addColumn<QString>("button"); // the editor's button pressed
    QTest::addColumn<QString>("text");   // M2's text afterwards
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<int>>("emitted");

    QTest::newRow("save: rename, OK") << int(DIALOG_TYPE_SAVE) << "Rock" << "OK" << "Rock" << QList<int>{2}
                                      << QList<int>{2};
    QTest::newRow("save: rename, Chinese, OK")
        << int(DIALOG_TYPE_SAVE) << "摇滚音乐" << "OK" << "摇滚音乐" << QList<int>{2} << QList<int>{2};
    QTest::newRow("save: at most 4 characters")
        << int(DIALOG_TYPE_SAVE) << "Classic" << "OK" << "Clas" << QList<int>{2} << QList<int>{2};
    QTest::newRow("save: Cancel") << int(DIALOG_TYPE_SAVE) << "Rock" << "Cancel" << "M2" << QList<int>{1}
                                  << QList<int>{};
    QTest::newRow("call: ignored") << int(DIALOG_TYPE_CALL) << "" << "" << "M2" << QList<int>{1} << QList<int>{};
}

void TestPresetNameDialogs::rightClick()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, emitted);

    DialogMode dialog;
    setUp(dialog, kind);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy chosen(&dialog, &DialogMode::evt_modeClick);
    // ShowCounter counts showings of dialogs of the named class, so an editor that never opens
    // leaves it at zero.
    ShowCounter editors("DialogModeEditor");
    QString shownName;
    ModalDriver driver;
    if (!typed.isEmpty()) {
        // The handler is registered before the right click, so it is already in place when the
        // editor appears during that click.
        driver.then("DialogModeEditor", [&](QDialog *d) {
            auto *editor = static_cast<DialogModeEditor *>(d);
            // The editor opens holding the button's current name. Clearing it first makes the
            // typed text replace that name instead of being appended to it.
            shownName = editor->nameEdit()->text();
            editor->nameEdit()->clear();
            typeInto(editor->nameEdit(), typed);
            QTest::mouseClick(button == QLatin1String("OK") ? editor->okButton() : editor->cancelButton(),
                              Qt::LeftButton);
        });
    }
    DRIVE(driver, QTest::mouseClick(dialog.modeButton(2), Qt::RightButton));

    // A call dialog ignores the right click entirely and never opens the editor.
    QCOMPARE(editors.count(), typed.isEmpty() ? 0 : 1);
    if (!typed.isEmpty())
        QCOMPARE(shownName, QStringLiteral("M2"));
    QCOMPARE(dialog.getModeText(2), text);
    QCOMPARE(selectedButtons(dialog), selected);
    QList<int> received;
    for (const QList<QVariant> &args : qAsConst(chosen))
        received << args.at(0).toInt();
    QCOMPARE(received, emitted);
    // The editor is hidden afterwards, whichever button answered it.
    QVERIFY(!dialog.editor()->isVisible());
}

// These slots learn which button spoke from the signal's sender. Called directly they have none,
// and each call must then do nothing: no signal, no editor, and no change from preset 1.
void TestPresetNameDialogs::handlersIgnoreCallsWithoutASender()
{
    DialogMode dialog;
    setUp(dialog, DIALOG_TYPE_SAVE);
    QSignalSpy chosen(&dialog, &DialogMode::evt_modeClick);
    ShowCounter editors("DialogModeEditor");
    dialog.on_modeClick();
    dialog.on_modeRightClick();
    // An answer from the editor before any right click names no button.
    dialog.onButtonOkClicked("Rock");
    dialog.onButtonCancelClicked();
    dialog.onButtonCloseClicked();
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(editors.count(), 0);
    QCOMPARE(selectedButtons(dialog), QList<int>{1});
}

// Only a list of exactly six names is applied, position by position, empty names included. Five,
// seven or no names leave every default in place.
void TestPresetNameDialogs::setNameList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    const QStringList unchanged{"M1", "M2", "M3", "M4", "M5", "M6"};
    QTest::newRow("5 names") << QStringList{"a", "b", "c", "d", "e"} << unchanged;
    QTest::newRow("6 names") << QStringList{"流行", "b", "", "d", "e", "f"}
                             << QStringList{"流行", "b", "", "d", "e", "f"};
    QTest::newRow("7 names") << QStringList{"a", "b", "c", "d", "e", "f", "g"} << unchanged;
    QTest::newRow("none") << QStringList{} << unchanged;
}

void TestPresetNameDialogs::setNameList()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    DialogMode dialog;
    dialog.setNameLst(names);
    QCOMPARE(buttonTexts(dialog), texts);
}

// setModeText ignores numbers outside 1 to 6, and getModeText returns an empty string for them
// instead of failing.
void TestPresetNameDialogs::modeTexts()
{
    DialogMode dialog;
    dialog.setModeText(3, "Jazz");
    dialog.setModeText(0, "x");
    dialog.setModeText(7, "x");
    QCOMPARE(buttonTexts(dialog), (QStringList{"M1", "M2", "Jazz", "M4", "M5", "M6"}));
    QCOMPARE(dialog.getModeText(3), QStringLiteral("Jazz"));
    QCOMPARE(dialog.getModeText(0), QString());
    QCOMPARE(dialog.getModeText(7), QString());
}

// Every number outside 1 to 6 falls back to preset 1, not to whatever was selected before.
void TestPresetNameDialogs::currentMode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("%d", k) << k << k;
    QTest::newRow("0 means M1") << 0 << 1;
    QTest::newRow("8 means M1") << 8 << 1;
    QTest::newRow("-3 means M1") << -3 << 1;
}

void TestPresetNameDialogs::currentMode()
{
    QFETCH(int, index);
    QFETCH(int, selected);
    DialogMode dialog;
    QSignalSpy chosen(&dialog, &DialogMode::evt_modeClick);
    // Preset 4 is selected first, so a fallback to 1 can be told apart from leaving the selection
    // alone.
    dialog.setCurrentMode(4);
    dialog.setCurrentMode(index);
    QCOMPARE(selectedButtons(dialog), QList<int>{selected});
    // setCurrentMode changes only the look and never emits evt_modeClick.
    QCOMPARE(chosen.count(), 0);
}

// Language 0 selects English and any other value selects Chinese, as the row with 7 shows. The
// hint column is empty for calling. The save rows' Chinese lower text differs from the one setUp
// passed, so updateLanguageText replaces the texts that setup set.
void TestPresetNameDialogs::languages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("language");
    // title, upper, lower, file button, hint; then the editor's title, label, OK, Cancel
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("call, Chinese") << int(DIALOG_TYPE_CALL) << 1
                                   << QStringList{"  调用", "调用内置音效：", "调用电脑文件：", "导入", "",
                                                  "  修改场景名", "模式名", "确定", "取消"};
    QTest::newRow("call, English") << int(DIALOG_TYPE_CALL) << 0
                                   << QStringList{"  Call", "Load built-in sound:", "Load the computer file:",
                                                  "Import", "", "  Modify name", "Name", "OK", "Cancel"};
    QTest::newRow("save, Chinese (any non-zero)")
        << int(DIALOG_TYPE_SAVE) << 7
        << QStringList{"  保存", "保存为内置音效：", "保存为电脑音效：", "导出", "右键修改名称", "  修改场景名",
                       "模式名", "确定", "取消"};
    QTest::newRow("save, English")
        << int(DIALOG_TYPE_SAVE) << 0
        << QStringList{"  Save", "Save as built-in sound effects:", "Save as a computer file:", "Export",
                       "Right click to edit name", "  Modify name", "Name", "OK", "Cancel"};
}

void TestPresetNameDialogs::languages()
{
    QFETCH(int, kind);
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    DialogMode dialog;
    setUp(dialog, kind);
    dialog.updateLanguageText(LANGUAGE_NUM(language));
    // Only direct children are taken, in the order the dialog created them. Index 0 is the upper
    // text, 2 the lower text and 3 the hint; index 1 is not read.
    const QList<Label *> labels = dialog.findChildren<Label *>(QString(), Qt::FindDirectChildrenOnly);
    // The title label comes last: the title bar is built by setup.
    QStringList shown{dialog.titleLabel()->text(), labels.at(0)->text(), labels.at(2)->text(),
                      dialog.fileButton()->text(), labels.at(3)->text()};
    // The editor's texts follow the same language call, even though the editor is a separate
    // dialog.
    DialogModeEditor *editor = dialog.editor();
    shown << editor->titleLabel()->text() << editor->nameLabel()->text() << editor->okButton()->text()
          << editor->cancelButton()->text();
    QCOMPARE(shown, texts);

    // The Chinese texts go through the dialogs' own catalogue.
    if (language != 0) {
        // Each entry maps a context and a Chinese source text to a marked translation. Seeing the
        // mark after a Chinese update shows that these texts are looked up under the contexts
        // DialogMode and DialogModeEditor rather than set directly.
        TableTranslator catalogue({{{"DialogMode", "导入"}, "导入!"},
                                   {{"DialogMode", "导出"}, "导出!"},
                                   {{"DialogModeEditor", "模式名"}, "模式名!"}});
        dialog.updateLanguageText(LANGUAGE_CHINESE);
        QCOMPARE(dialog.fileButton()->text(), texts.at(3) + QLatin1Char('!'));
        QCOMPARE(editor->nameLabel()->text(), QStringLiteral("模式名!"));
    }
}

void TestPresetNameDialogs::captionsFitTheirTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("language");
    QTest::newRow("save, Chinese") << int(DIALOG_TYPE_SAVE) << 1;
    QTest::newRow("save, English") << int(DIALOG_TYPE_SAVE) << 0;
    QTest::newRow("call, English") << int(DIALOG_TYPE_CALL) << 0;
}

void TestPresetNameDialogs::captionsFitTheirTexts()
{
    QFETCH(int, kind);
    QFETCH(int, language);
    DialogMode dialog;
    setUp(dialog, kind);
    dialog.updateLanguageText(LANGUAGE_NUM(language));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<Label *> labels = dialog.findChildren<Label *>(QString(), Qt::FindDirectChildrenOnly);
    Label *upper = labels.at(0);
    Label *lower = labels.at(2);
    Label *hint = labels.at(3);
    // This finds where the text is actually painted. For a right-aligned label at x 200 with width
    // 138 and a 100-pixel text, right() is 337, so the rect starts at 237 with width 100. Other
    // labels start at their own x.
    const auto textRect = [](Label *label) {
        const int w = label->fontMetrics().horizontalAdvance(label->text());
        const QRect r = label->geometry();
        return (label->alignment() & Qt::AlignRight) ? QRect(r.right() - w, r.y(), w, r.height())
                                                      : QRect(r.x(), r.y(), w, r.height());
    };
    for (Label *label : {upper, lower, hint}) {
        // QVERIFY2 names the text that overflowed, so a failing row shows which caption is too
        // long.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QVERIFY(dialog.rect().contains(label->geometry()));
        QVERIFY(label->geometry().top() >= 37); // below the title bar
    }
    // An empty hint, as in the call dialog, is skipped. Otherwise the painted texts of the hint
    // and the upper caption must not overlap, even where the two labels' boxes do.
    if (!hint->text().isEmpty())
        QVERIFY(!textRect(hint).intersects(textRect(upper)));
    // Nothing covers the preset buttons.
    for (int k = 1; k <= 6; ++k) {
        for (Label *label : {upper, lower, hint})
            QVERIFY(!label->geometry().intersects(dialog.modeButton(k)->geometry()));
    }
    if (language != 0)
        QCOMPARE(hint->geometry(), QRect(200, 55, 138, 18)); // the Chinese texts keep their places
}

void TestPresetNameDialogs::editorIsOwned()
{
    // QPointer turns null when the object it watches is destroyed, and the last check relies on
    // that.
    QPointer<DialogModeEditor> editor;
    {
        DialogMode dialog;
        editor = dialog.editor();
        QVERIFY(editor);
        QCOMPARE(editor->size(), QSize(359, 231));
        QCOMPARE(editor->titleLabel()->text(), QStringLiteral("  修改场景名"));
        // The name field holds at most four characters, and rightClick's truncation row depends on
        // this.
        QCOMPARE(editor->nameEdit()->maxLength(), 4);
        QCOMPARE(editor->nameEdit()->geometry(), QRect(80, 85, 240, 26));
    }
    QVERIFY(!editor); // gone with its dialog
}

// Names are trimmed at both ends with inner spaces kept, then coded in GBK and cut to at most 20
// bytes. Cutting never splits a character: "1234567890123456789" already uses 19 bytes, and the
// next character needs two, making 21, so it is dropped whole. An eleventh two-byte character is
// dropped the same way. An empty name codes to no bytes.
void TestPresetNameDialogs::nameCoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // GBK
    QTest::addColumn<QString>("readBack");

    QTest::newRow("ASCII") << "Rock" << QByteArray("Rock") << "Rock";
    QTest::newRow("Chinese") << "流行" << QByteArray("\xc1\xf7\xd0\xd0") << "流行";
    QTest::newRow("mixed, trimmed") << "  M1 低音 " << QByteArray("M1 \xb5\xcd\xd2\xf4") << "M1 低音";
    QTest::newRow("empty") << "" << QByteArray() << "";
    QTest::newRow("exactly 20 bytes") << "12345678901234567890" << QByteArray("12345678901234567890")
                                      << "12345678901234567890";
    QTest::newRow("ASCII too long") << "1234567890123456789012345" << QByteArray("12345678901234567890")
                                    << "12345678901234567890";
    QTest::newRow("ten Chinese characters fill 20 bytes")
        << "一二三四五六七八九十" << QByteArray("\xd2\xbb\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9\xc6\xdf\xb0\xcb\xbe\xc5\xca\xae")
        << "一二三四五六七八九十";
    QTest::newRow("a character across byte 20 is left out")
        << "1234567890123456789流" << QByteArray("1234567890123456789") << "1234567890123456789";
    QTest::newRow("eleven Chinese characters") << "一二三四五六七八九十百"
                                               << QByteArray("\xd2\xbb\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9\xc6\xdf\xb0\xcb\xbe\xc5\xca\xae")
                                               << "一二三四五六七八九十";
}

void TestPresetNameDialogs::nameCoding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    // This is checked first, so a Qt build without GBK fails with a plain message instead of at
    // the byte comparison.
    QVERIFY2(kvPresetNameCodec(), "this Qt has no GBK codec");
    const QByteArray encoded = kvEncodePresetName(name);
    QCOMPARE(encoded, bytes);
    // kPresetNameBytes is the fixed field width that a coded name must never exceed.
    QVERIFY(encoded.size() <= kPresetNameBytes);
    QCOMPARE(kvDecodePresetName(encoded), readBack);
    // As the amplifier gives it back: zero-padded to 20 bytes.
    QCOMPARE(kvDecodePresetName(encoded + QByteArray(kPresetNameBytes - encoded.size(), '\0')), readBack);
}

void TestPresetNameDialogs::nameRecord()
{
    // The preset number passed in is one-based, while the record's index is zero-based: 3 gives 2,
    // and 6 gives 5.
    const RequestKV730ModeNameData record = kvPresetNameRecord(3, "流行");
    QCOMPARE(int(record.index), 2);
    // The name field is always read as 20 bytes: the coded name, then zeros to fill the rest.
    QCOMPARE(QByteArray(record.name, 20), QByteArray("\xc1\xf7\xd0\xd0") + QByteArray(16, '\0'));
    // Twenty-five characters fill all 20 bytes and leave no terminating zero.
    const RequestKV730ModeNameData full = kvPresetNameRecord(6, QString(25, QLatin1Char('x')));
    QCOMPARE(int(full.index), 5);
    QCOMPARE(QByteArray(full.name, 20), QByteArray(20, 'x'));
}

void TestPresetNameDialogs::amplifierNames()
{
    RequestKV730ModeAllNameData names;
    std::memcpy(names.names[0], "\xc1\xf7\xd0\xd0", 4);  // two characters, then zeros
    std::memcpy(names.names[1], "12345678901234567890", 20); // all 20 bytes, no terminator
    std::memcpy(names.names[2], "Rock\0xyz", 8);         // what follows the first zero is not the name
    // There is one string per slot, six in all. Decoding stops at the first zero or at byte 20,
    // whichever comes first.
    QCOMPARE(kvPresetNames(names), (QStringList{"流行", "12345678901234567890", "Rock", "", "", ""}));
}

void TestPresetNameDialogs::missingCodec()
{
    // ignoreMessage both silences the warning and makes the test fail if the warning is not
    // printed. It is armed once per call because each call warns.
    QTest::ignoreMessage(QtWarningMsg, "preset names: no GBK codec, names are coded as UTF-8");
    // With a null codec, UTF-8 bytes count toward the 20-byte limit, and these characters take
    // three bytes each.
    const QByteArray bytes = kvEncodePresetName("流行音乐合集七", nullptr);
    QCOMPARE(bytes, QString("流行音乐合集").toUtf8()); // 18 bytes: the seventh character would cross 20
    QTest::ignoreMessage(QtWarningMsg, "preset names: no GBK codec, names are coded as UTF-8");
    QCOMPARE(kvDecodePresetName(bytes, nullptr), QStringLiteral("流行音乐合集"));
}

// Calling asks an Open question with caption 选择 and filter DATA(*.sce). Saving asks a Save
// question with 保存 and *.sce. A save answer without a suffix gains .sce. A cancelled question,
// answered with an empty string, still emits once with an empty path.
void TestPresetNameDialogs::fileButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("questionKind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("emitted");

    QTest::newRow("call") << int(DIALOG_TYPE_CALL) << "/tmp/a.sce" << int(KvFileQuestion::Open) << "选择"
                          << "DATA(*.sce)" << "/tmp/a.sce";
    QTest::newRow("call, cancelled") << int(DIALOG_TYPE_CALL) << "" << int(KvFileQuestion::Open) << "选择"
                                     << "DATA(*.sce)" << "";
    QTest::newRow("save") << int(DIALOG_TYPE_SAVE) << "/tmp/b.sce" << int(KvFileQuestion::Save) << "保存" << "*.sce"
                          << "/tmp/b.sce";
    QTest::newRow("save, no suffix") << int(DIALOG_TYPE_SAVE) << "/tmp/b" << int(KvFileQuestion::Save) << "保存"
                                     << "*.sce" << "/tmp/b.sce";
    QTest::newRow("save, cancelled") << int(DIALOG_TYPE_SAVE) << "" << int(KvFileQuestion::Save) << "保存" << "*.sce"
                                     << "";
}

void TestPresetNameDialogs::fileButton()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(int, questionKind);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    QFETCH(QString, emitted);

    DialogMode dialog;
    setUp(dialog, kind);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy paths(&dialog, &DialogMode::evt_click);
    // While it exists, FileAnswers records each question asked through the file-dialog functions
    // and answers every one with the given path.
    FileAnswers files(answer);
    QTest::mouseClick(dialog.fileButton(), Qt::LeftButton);

    QCOMPARE(files.questions.size(), 1);
    const KvFileQuestion q = files.questions.at(0);
    QCOMPARE(int(q.kind), questionKind);
    // The question is parented to the preset dialog and given no starting directory.
    QCOMPARE(q.parent, &dialog);
    QCOMPARE(q.caption, caption);
    QVERIFY(q.directory.isEmpty());
    QCOMPARE(q.filter, filter);
    // The filter must match scene files in Qt's own dialogs.
    QVERIFY(showsSceneFiles(q.filter));
    QCOMPARE(paths.count(), 1);
    QCOMPARE(paths.at(0).at(0).toString(), emitted);
    // The preset dialog hides after the file button has been used, whatever the answer.
    QVERIFY(!dialog.isVisible());
}

void TestPresetNameDialogs::sceneFilter()
{
    // The shared filter from kvSceneFileFilter must itself match scene file names.
    QVERIFY(showsSceneFiles(kvSceneFileFilter()));
    QVERIFY(showsSceneFiles(QStringLiteral("DATA(*.sce)")));
    QVERIFY(!showsSceneFiles(QStringLiteral("*.sce;"))); // what hid every scene file
}

// A suffix is added only when the file name has none. A dot in a folder name does not count, a
// trailing dot is completed to .sce rather than doubled, and any other suffix is kept. An empty
// answer stays empty.
void TestPresetNameDialogs::saveSuffix_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("path");
    QTest::newRow("no suffix") << "/home/u/car" << "/home/u/car.sce";
    QTest::newRow("suffix given") << "/home/u/car.sce" << "/home/u/car.sce";
    QTest::newRow("dot in the folder only") << "/home/u.d/car" << "/home/u.d/car.sce";
    QTest::newRow("trailing dot") << "/home/u/car." << "/home/u/car.sce";
    QTest::newRow("another suffix kept") << "/home/u/car.bak" << "/home/u/car.bak";
    QTest::newRow("cancelled") << "" << "";
}

void TestPresetNameDialogs::saveSuffix()
{
    QFETCH(QString, answer);
    QFETCH(QString, path);
    FileAnswers files(answer);
    // A null parent and an empty caption and directory are accepted; only the filter is given.
    QCOMPARE(kvAskSaveFileName(nullptr, QString(), QString(), kvSceneFileFilter()), path);
    // Opening takes the name as chosen.
    QCOMPARE(kvAskOpenFileName(nullptr, QString(), QString(), kvSceneFileFilter()), answer);
}

QTEST_MAIN(TestPresetNameDialogs)
#include "tst_presetnamedialogs.moc"
