/*
 * Checks the tuning window's Chinese/English switch with Qt Test. Each case builds a fresh Rig,
 * which holds the window and its amplifier, so no language state carries over between cases. The
 * catalogue cases load the translation file directly and query it. The other cases read widget
 * texts through text(), items() and snapshot(), before and after mChangeLanguage or the language
 * menu entry. snapshot() walks the window and a fixed list of its dialogs in findChildren order,
 * so two snapshots of one Rig can be compared line by line.
 */
#include "../windowrig.h"

#include "kvresources.h"
#include "kv260style.h"

#include "adform.h"
#include "attributecatalogue.h"
#include "dialogmode.h"
#include "mzadcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzcombinationwidgetscitem.h"
#include "mzeqreset.h"
#include "mzlineedit.h"
#include "qlabeldspswitch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <functional>

// The two languages of the window: the start language from the system's,
// the switch both ways with every text of the window, its panels and its
// dialogs, and the level combo that must not reach the amplifier meanwhile.

using windowrig::Rig;

namespace {

// Finds the named widget and returns a label's or button's text. The root itself may be the match,
// since findChild searches only descendants. A missing widget, or one that is neither a label nor
// a button, stops the whole run through qFatal rather than failing one case. For example,
// text(&w->noiseGateDialog(), "main_btn_get") gives that button's caption.
QString text(QWidget *root, const char *name)
{
    QWidget *w = root->objectName() == QLatin1String(name) ? root : root->findChild<QWidget *>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    qFatal("%s has no text", name);
}

// Gives a combo's entries in index order; an empty combo gives an empty list.
QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Every text and "class" value below `root`, one line per widget.
void collect(QWidget *root, const QString &prefix, QStringList &out)
{
    // findChildren returns all descendants, and the root is put in front so it becomes entry #0.
    // The running index n makes lines distinct even when object names are empty or repeated. It
    // also makes a widget that moves in the tree show up as a changed line.
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    int n = 0;
    // Each line reads like "window/KV260Form#0 class= title=...". An unset "class" property
    // converts to an empty list, so nothing follows "class=".
    for (QWidget *w : widgets) {
        QString line = QStringLiteral("%1/%2#%3 class=%4").arg(prefix, w->objectName()).arg(n++).arg(
            w->property("class").toStringList().join(QLatin1Char(',')));
        // Only top-level windows add their title, so child widgets never carry a title field.
        if (w->isWindow())
            line += QStringLiteral(" title=") + w->windowTitle();
        // The casts are tried in order and at most one applies. QAbstractButton covers push
        // buttons, check boxes and radio buttons alike. Widgets of any other kind contribute only
        // name, index and class.
        if (auto *label = qobject_cast<QLabel *>(w))
            line += QStringLiteral(" text=") + label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            line += QStringLiteral(" text=") + button->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            line += QStringLiteral(" items=") + items(combo).join(QLatin1Char('|'));
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            line += QStringLiteral(" edit=") + edit->text();
        out << line;
    }
}

// The window and every dialog it keeps.
QStringList snapshot(KV260Form *window)
{
    // The window comes first, then the dialogs in a fixed order, so the indices of two snapshots
    // line up whenever the widget trees are unchanged.
    QStringList out;
    collect(window, QStringLiteral("window"), out);
    // The save-name and call-name dialogs are returned as pointers; the others are references
    // whose address is taken. The direction and reset question boxes hang off particular child
    // widgets, which must exist under these object names.
    QList<QPair<QString, QWidget *>> dialogs = {
        {QStringLiteral("firmware"), &window->firmwareDialog()},
        {QStringLiteral("bridge"), &window->bridgeDialog()},
        {QStringLiteral("reset"), &window->resetDialog()},
        {QStringLiteral("noisegate"), &window->noiseGateDialog()},
        {QStringLiteral("fwversion"), &window->firmwareVersionBox()},
        {QStringLiteral("swversion"), &window->softwareVersionBox()},
        {QStringLiteral("routing"), &window->routingDialog()},
        {QStringLiteral("save"), &window->saveDialog()},
        {QStringLiteral("load"), &window->loadDialog()},
        {QStringLiteral("savenames"), window->saveNameDialog()},
        {QStringLiteral("callnames"), window->callNameDialog()},
        {QStringLiteral("freelink"), &window->freeLinkDialog()},
        {QStringLiteral("direction"), &window->findChild<MZADCheckbox *>(QStringLiteral("main_checkbox_outputJA"))
                                             ->directionDialog()},
        {QStringLiteral("eqreset"), &window->findChild<MZEQReset *>(QStringLiteral("eqParams_btn_reset"))->questionBox()},
        {QStringLiteral("outputreset"),
         &window->findChild<MZPushButtonResetOutput *>(QStringLiteral("main_btn_resetOutput"))->questionBox()},
    };
    // The four system parameter dialogs, indices 0 to 3, each under its own prefix such as
    // "param2".
    for (int i = 0; i < 4; ++i)
        dialogs.append({QStringLiteral("param%1").arg(i), &window->systemParamDialog(i)});
    // Each dialog's lines carry its prefix, so a difference names the dialog it came from.
    for (const auto &d : dialogs)
        collect(d.second, d.first, out);
    return out;
}

// Turns a data row's locale name into a QLocale. "C" maps to QLocale::c(); other names are parsed
// as language_country, e.g. "de_DE".
QLocale locale(const QString &name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any Rig is built. The resources and font substitutions then hold for every
    // case, including the picture checks that depend on the fonts.
    void initTestCase()
    {
        kvInitResources();
        // The program's fonts: the texts' places depend on them.
        KV260Style::installFontSubstitutions();
    }
    // Every case runs with the rig's shortened intervals, and cleanup puts the platform's
    // intervals back afterwards.
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void catalogueIsBuiltIn();
    void catalogueSpelling_data();
    void catalogueSpelling();
    void startLanguage_data();
    void startLanguage();
    void switchingTwiceGivesTheStartTexts_data();
    void switchingTwiceGivesTheStartTexts();
    void levelComboSendsNothingWhileSwitching();
    void languageEntrySwitchesBothWays();
    void lockCaptionFollowsTheLock_data();
    void lockCaptionFollowsTheLock();
    void captionsKeepTheirBoxesState();
    void linkButtonKeepsItsBusyCaption_data();
    void linkButtonKeepsItsBusyCaption();
    void linkTextsStayInTheirPlaces_data();
    void linkTextsStayInTheirPlaces();
    void dialogsAreRetranslated();
    void questionButtonLosesItsClassInEnglish();
    void unknownDeviceNoticeSpeaksTheLanguage_data();
    void unknownDeviceNoticeSpeaksTheLanguage();
};

// The option menu's first entry names the language it switches to.
void TestLanguage::languageEntrySwitchesBothWays()
{
    // A Rig built without a locale starts with the Chinese texts, as the first check requires.
    Rig rig;
    QAction *entry = rig.window->menus().language;
    QVERIFY(!rig.window->englishInstalled());
    QCOMPARE(entry->text(), QStringLiteral("English"));
    // Triggering the action takes the same path as a menu click. Each trigger flips the language,
    // and the entry then names the other language.
    entry->trigger();
    QVERIFY(rig.window->englishInstalled());
    QCOMPARE(entry->text(), QStringLiteral("中文"));
    // After one switch the English title is shown. Back in Chinese the title is the switch's form
    // with a capital R, unlike the start title checked in startLanguage.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("KV260R Tuning software"));
    entry->trigger();
    QVERIFY(!rig.window->englishInstalled());
    QCOMPARE(entry->text(), QStringLiteral("English"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("KV260R调音软件"));
}

void TestLanguage::catalogueIsBuiltIn()
{
    // Uses a plain QTranslator rather than the window, so a failure here points at the catalogue
    // file itself.
    QTranslator translator;
    QVERIFY(translator.load(QLatin1String(KV260Form::CataloguePath)));
    QCOMPARE(translator.translate("KV260Form", "选项"), QStringLiteral("Opt"));
    // The "English" entry translates to the Chinese language name. This is how the menu entry
    // names the other language after a switch.
    QCOMPARE(translator.translate("KV260Form", "English"), QStringLiteral("中文"));
    QCOMPARE(translator.translate("KV260Form", "蓝牙"), QStringLiteral("Bluetooth"));
    QCOMPARE(translator.translate("MZCombinationWidgetCH", "正相"), QStringLiteral(" 0°"));
    // The three texts that stay as they are in English.
    QVERIFY(translator.translate("KV260Form", "PEQ").isEmpty());
    QVERIFY(translator.translate("MZCombinationWidgetSC", "中置").isEmpty());
    QVERIFY(translator.translate("MZEQReset", " ").isEmpty());
}

void TestLanguage::catalogueSpelling_data()
{
    // Each row is a context, a source text and the expected English; lookups are per context, so
    // the same source needs an entry in every context that uses it.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");
    // The connect button while nothing is connected, and its busy captions.
    QTest::newRow("未连接") << "KV260Form" << "未连接" << "Not connected";
    QTest::newRow("连接中...") << "KV260Form" << "连接中..." << "Connecting";
    QTest::newRow("断开中...") << "KV260Form" << "断开中..." << "Disconnecting";
    QTest::newRow("蓝牙") << "KV260Form" << "蓝牙" << "Bluetooth";
    QTest::newRow("警告！") << "KV260Form" << "警告！" << "Warning!";
    // "Warning!" is expected in two contexts from two different sources, one in KV260Form and one
    // in MZEQReset.
    QTest::newRow("注意！") << "MZEQReset" << "注意！" << "Warning!";
    QTest::newRow("默认") << "ResetOutputForm" << "默认" << "Default";
    QTest::newRow("延时单位：") << "KV260Form" << "延时单位：" << "DLY Unit:";
    QTest::newRow("整车联调：") << "KV260Form" << "整车联调：" << "FL-FR-RL-RR:";
}

void TestLanguage::catalogueSpelling()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    QTranslator translator;
    QVERIFY(translator.load(QLatin1String(KV260Form::CataloguePath)));
    // translate() takes char pointers: the ASCII context goes through qPrintable, and the Chinese
    // source is passed as UTF-8 to match the catalogue's keys.
    QCOMPARE(translator.translate(qPrintable(context), source.toUtf8().constData()), english);
}

void TestLanguage::startLanguage_data()
{
    // Rows pair a system locale with the start language. zh_CN and zh_TW start in Chinese; en_US,
    // C and de_DE start in English.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("title");
    // Before any switch, the Chinese start title has a lowercase r.
    QTest::newRow("zh_CN") << "zh_CN" << false << QStringLiteral("KV260r调音软件");
    QTest::newRow("zh_TW") << "zh_TW" << false << QStringLiteral("KV260r调音软件");
    QTest::newRow("en_US") << "en_US" << true << QStringLiteral("KV260R Tuning software");
    QTest::newRow("C") << "C" << true << QStringLiteral("KV260R Tuning software");
    QTest::newRow("de_DE") << "de_DE" << true << QStringLiteral("KV260R Tuning software");
}

void TestLanguage::startLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, english);
    QFETCH(QString, title);
    // The leading :: is needed because the QFETCH variable named locale hides the namespace
    // function.
    Rig rig(::locale(locale));
    KV260Form *w = rig.window.get();
    // pick chooses the row's expected text; both literals are UTF-8 source text.
    auto pick = [english](const char *zh, const char *en) {
        return english ? QString::fromUtf8(en) : QString::fromUtf8(zh);
    };

    QCOMPARE(w->englishInstalled(), english);
    QCOMPARE(w->windowTitle(), title);
    // Both level entries are translated at start, not only the current one.
    QCOMPARE(items(rig.find<QComboBox>("title_combo_level")),
             QStringList({pick("高电平", "High level"), pick("USB声卡", "USB Audio")}));
    QCOMPARE(text(w, "eqParams_label_pass"), pick("直通", "Pass"));
    // Form texts.
    QCOMPARE(text(w, "title_btn_option"), pick("选项", "Opt"));
    QCOMPARE(text(w, "mainVolume_label_mainVolume"), pick("主音量", "Main Volume"));
    // In Chinese the label holds a two-line text with an embedded newline; in English it is the
    // single word "PEQ".
    QCOMPARE(text(w, "label_4"), pick("参量\n均衡", "PEQ"));
    QCOMPARE(text(w, "main_checkbox_ms"), pick("毫秒", "MS"));
    // Nothing is connected, and the button says so.
    QCOMPARE(text(w, "title_btn_connect"), pick("未连接", "Not connected"));
    // Texts set in code, in the window's and the panels' own contexts.
    QCOMPARE(text(w, "main_btn_delayReset"), pick("延时复位", "Delay Reset"));
    QCOMPARE(text(w, "title_label_text"), pick("KV260汽车DSP功放", "KV260 car dsp amplifier"));
    QCOMPARE(items(rig.find<QComboBox>("title_combo_ss")), QStringList({pick("蓝牙", "Bluetooth"), pick("U盘", "U disk")}));
    QCOMPARE(rig.find<QComboBox>("main_combo_link")->itemText(0), pick("自由联调", "DIS link"));
    QCOMPARE(rig.find<QComboBox>("main_combo_jaOverall3")->itemText(2), pick("以超低为基准", "SUB Benchmark"));
    // Speaker names are checked by index in the channel control: 0 and 4 are translated, and 7 is
    // the SUB speaker.
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    QCOMPARE(sc->getItem(0)->name(), pick("前左", "FL"));
    QCOMPARE(sc->getItem(4)->name(), pick("中置", "Center"));
    // The SUB speaker, not the hidden second centre, is named SUB.
    QCOMPARE(sc->getItem(7)->name(), pick("超低", "SUB"));
    // Item 5 keeps its Chinese name in both languages; the check uses a fixed literal instead of
    // pick.
    QCOMPARE(sc->getItem(5)->name(), QStringLiteral("中置"));
    auto *ch1 = rig.find<MZCombinationWidgetCH>("main_widget_ch1");
    QCOMPARE(ch1->getSourceComboBox()->itemText(1), pick("前左", "FL"));
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_LFilter")->getNameLabel()->text(), pick("低通:", "LPF:"));
    QCOMPARE(rig.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getNameLabel()->text(), pick("高通:", "HPF:"));
    QCOMPARE(rig.find<QLabelDSPSwitch>("eqParams_label_dspSwitch")->offText(), pick("DSP音效已关闭", "DSP OFF"));
    // Choosing the language at start is no change of the scene.
    QVERIFY(!rig.device()->isSceneModified());
    // The main volume's "off" text, like the strips' gains.
    auto *volume = rig.find<MZLineEdit>("mainVolume_lineedit_gain");
    // At -60 the volume edit is expected to show the "off" word instead of a number, in the start
    // language.
    volume->mSetValue(-60.0f);
    QCOMPARE(volume->text(), pick("关闭", "Off"));
}

void TestLanguage::switchingTwiceGivesTheStartTexts_data()
{
    // titleAfter is the title after two switches. For a Chinese start it differs from the start
    // title only in the capital R.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("titleAfter");
    // Back in Chinese the title is the switch's, with a capital R.
    QTest::newRow("zh_CN") << "zh_CN" << QStringLiteral("KV260R调音软件");
    QTest::newRow("en_US") << "en_US" << QStringLiteral("KV260R Tuning software");
}

void TestLanguage::switchingTwiceGivesTheStartTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, titleAfter);
    Rig rig(::locale(locale));
    KV260Form *w = rig.window.get();
    // The start language is recorded so that each switch can be checked to have flipped it.
    const bool english = w->englishInstalled();
    const QStringList before = snapshot(w);

    w->mChangeLanguage();
    QCOMPARE(w->englishInstalled(), !english);
    const QStringList between = snapshot(w);
    // The middle snapshot must differ, which shows the switch reached texts that snapshot() reads.
    QVERIFY(between != before);
    w->mChangeLanguage();
    QCOMPARE(w->englishInstalled(), english);
    QCOMPARE(w->windowTitle(), titleAfter);

    QStringList after = snapshot(w);
    // Equal sizes mean two switches neither added nor removed widgets, so comparing line i with
    // line i is valid.
    QCOMPARE(after.size(), before.size());
    QStringList differences;
    // Differences are gathered as "before  ->  after" pairs, so a failure prints every mismatch
    // instead of only the first.
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i) != after.at(i))
            differences << before.at(i) + QStringLiteral("  ->  ") + after.at(i);
    }
    if (!english) {
        // A start in Chinese has had no switch yet. The first one gives the
        // title its switch form, the hidden DSP notice its own texts instead
        // of the form's short one, the lock caption the lock's state, and the
        // (never opened) name dialogs their own texts.
        QVERIFY(differences.removeAll(QStringLiteral(
                    "window/KV260Form#0 class= title=KV260r调音软件  ->  window/KV260Form#0 class= title=KV260R调音软件"))
                == 1);
        // Each fragment is matched with contains() against a whole difference line. It spans the
        // end of the before text and the start of the after prefix, which pins both the old text
        // and the widget. For example, "text=配置关锁  ->  window/label_5#" only matches a change of
        // label_5 away from that text.
        const QStringList allowed = {
            QStringLiteral("text=DSP开启  ->  window/eqParams_label_dspSwitch#"),
            QStringLiteral("text=配置关锁  ->  window/label_5#"),
            QStringLiteral("text=保存为电脑文件：  ->  savenames/"),
            QStringLiteral("text=右键修改名称  ->  callnames/"),
        };
        // Erase-remove: drops every difference that matches any allowed fragment.
        differences.erase(std::remove_if(differences.begin(), differences.end(),
                                         [&](const QString &d) {
                                             return std::any_of(allowed.begin(), allowed.end(),
                                                                [&](const QString &a) { return d.contains(a); });
                                         }),
                          differences.end());
    }
    // Any difference left fails the case, and the failure message lists the leftovers one per
    // line.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    // Two language switches must not count as a change of the scene.
    QVERIFY(!rig.device()->isSceneModified());
}

void TestLanguage::levelComboSendsNothingWhileSwitching()
{
    Rig rig;
    // The level combo is only bound to the amplifier once a link exists.
    QVERIFY(rig.connect());
    auto *level = rig.find<QComboBox>("title_combo_level");
    // Picks the second entry and waits until the amplifier holds value 1. That way the later
    // checks start from a known, sent state.
    level->setCurrentIndex(1);
    QVERIFY(rig.settle());
    QCOMPARE(rig.value(AttributeID_KV260_LevelSelect).toInt(), 1);
    // The frame count taken here is the baseline for the wire() checks below.
    const int start = rig.frames();

    // Switching rebuilds the combo's item texts, but the current index must stay 1.
    rig.window->mChangeLanguage();
    QCOMPARE(level->currentIndex(), 1);
    QCOMPARE(level->itemText(1), QStringLiteral("USB Audio"));
    rig.window->mChangeLanguage();
    QCOMPARE(level->itemText(1), QStringLiteral("USB声卡"));
    QVERIFY(rig.settle());
    // wire(start) must be empty after both switches and settling, so neither switch sent the level
    // to the amplifier.
    QCOMPARE(rig.wire(start), QStringList());
    QCOMPARE(rig.value(AttributeID_KV260_LevelSelect).toInt(), 1);

    // The binding is back: the user's next choice reaches the amplifier.
    level->setCurrentIndex(0);
    // After the user's own choice, exactly one entry follows the baseline: the switches left the
    // binding connected.
    QVERIFY(rig.settle());
    QCOMPARE(rig.value(AttributeID_KV260_LevelSelect).toInt(), 0);
    QCOMPARE(rig.wire(start).size(), 1);
}

void TestLanguage::lockCaptionFollowsTheLock_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    // A checked lock box is expected to show the "open" caption and an unchecked box the "close"
    // caption.
    QTest::newRow("checked") << true << "Lock open" << QStringLiteral("配置开锁");
    QTest::newRow("unchecked") << false << "Lock close" << QStringLiteral("配置关锁");
}

void TestLanguage::lockCaptionFollowsTheLock()
{
    QFETCH(bool, locked);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    Rig rig;
    // The box is set before any switch, so the captions checked below come only from the switch
    // code reading the box's state.
    rig.find<QAbstractButton>("main_checkbox_configLock")->setChecked(locked);
    rig.window->mChangeLanguage();
    QCOMPARE(text(rig.window.get(), "label_5"), english);
    rig.window->mChangeLanguage();
    QCOMPARE(text(rig.window.get(), "label_5"), chinese);
}

void TestLanguage::captionsKeepTheirBoxesState()
{
    // The form's own texts are those of unchecked boxes; a switch must not
    // make a caption contradict its box.
    Rig rig;
    KV260Form *w = rig.window.get();
    // Both boxes are checked before switching. In startLanguage, label_4 reads "PEQ" with its box
    // unchecked; here it must read "GEQ" with the box checked.
    rig.find<QAbstractButton>("eqs_checkBox_lockfq")->setChecked(true);
    rig.find<QAbstractButton>("main_checkbox_delayCustomMode")->setChecked(true);
    // The switch must not reset the captions to the form's unchecked texts, in either direction.
    w->mChangeLanguage();
    QCOMPARE(text(w, "label_4"), QStringLiteral("GEQ"));
    QCOMPARE(text(w, "label_3"), QStringLiteral("Delay Sound"));
    w->mChangeLanguage();
    QCOMPARE(text(w, "label_4"), QStringLiteral("图示\n均衡"));
    QCOMPARE(text(w, "label_3"), QStringLiteral("延时扬声器"));
}

void TestLanguage::linkButtonKeepsItsBusyCaption_data()
{
    // A disconnecting row first makes a link, then clicks the disconnect button; a connecting row
    // clicks connect with no link.
    QTest::addColumn<bool>("disconnecting");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("busyChinese");
    QTest::addColumn<QString>("busyEnglish");
    QTest::addColumn<QString>("doneChinese"); // the caption once the amplifier answered
    QTest::newRow("connecting") << false << "title_btn_connect" << QStringLiteral("连接中...") << "Connecting"
                                << QStringLiteral("已连接");
    QTest::newRow("disconnecting") << true << "title_btn_disconnect" << QStringLiteral("断开中...")
                                   << "Disconnecting" << QStringLiteral("未连接");
}

// A switch while the link is being made or ended keeps the button saying so,
// and the amplifier's answer then brings the caption of the new state.
void TestLanguage::linkButtonKeepsItsBusyCaption()
{
    QFETCH(bool, disconnecting);
    QFETCH(QString, button);
    QFETCH(QString, busyChinese);
    QFETCH(QString, busyEnglish);
    QFETCH(QString, doneChinese);
    Rig rig;
    KV260Form *w = rig.window.get();
    // Ending a link needs one to exist first.
    if (disconnecting)
        QVERIFY(rig.connect());
    rig.find<QAbstractButton>(qPrintable(button))->click();
    // The answer waits for the event loop: the link is under way meanwhile.
    QCOMPARE(rig.device()->linkState(), int(disconnecting ? LinkState_Disconnecting : LinkState_Connecting));
    QAction *language = w->menus().language;
    // The switches happen while the link state is still busy, before the event loop delivers the
    // answer.
    language->trigger();
    QCOMPARE(text(w, qPrintable(button)), busyEnglish);
    language->trigger();
    QCOMPARE(text(w, qPrintable(button)), busyChinese);

    const int done = disconnecting ? LinkState_Disconnected : LinkState_Connected;
    // waitFor polls until the link reaches the final state and the rig is quiet.
    QVERIFY(waitFor([&] { return rig.device()->linkState() == done && rig.quiet(); }));
    // The finished state's caption sits on the other button: a made link shows
    // title_btn_disconnect, and an ended one shows title_btn_connect.
    const char *shown = disconnecting ? "title_btn_connect" : "title_btn_disconnect";
    QCOMPARE(text(w, shown), doneChinese);
    // One more switch, now to English, must translate the new state's caption too.
    language->trigger();
    QCOMPARE(text(w, shown), QString(disconnecting ? "Not connected" : "Connected"));
}

void TestLanguage::linkTextsStayInTheirPlaces_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("zh_CN") << "zh_CN";
    QTest::newRow("en_US") << "en_US";
}

// With no amplifier the device list is covered by its " 设备未就绪" text,
// which must leave the list's border and drop-down arrow as they are; the
// link buttons' captions, in every state, stand between the lamp drawn at
// the buttons' left end and their right edge.
void TestLanguage::linkTextsStayInTheirPlaces()
{
    QFETCH(QString, locale);
    Rig rig(::locale(locale));
    KV260Form *w = rig.window.get();
    // With the amplifier unplugged, a refresh click leaves the list empty and shows the not-ready
    // label.
    rig.amp.unplug();
    rig.find<QAbstractButton>("title_btn_flush")->click();
    auto *label = rig.find<QLabel>("title_label_emptyUSB");
    QVERIFY(!label->isHidden());
    // The picture checks need the window shown and exposed at its fixed 1200x700 size.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->size(), QSize(1200, 700));

    // The columns in which a text changes the picture: grabbed with and without it.
    const auto changedColumns = [](QWidget *widget, const QRect &rect, const std::function<void()> &withText,
                                   const std::function<void()> &withoutText) {
        withoutText();
        const QImage off = widget->grab(rect).toImage();
        withText();
        const QImage on = widget->grab(rect).toImage();
        QList<int> columns;
        for (int x = 0; x < on.width(); ++x)
            for (int y = 0; y < on.height(); ++y)
                if (on.pixel(x, y) != off.pixel(x, y)) {
                    columns << x;
                    break;
                }
        return columns;
    };
    auto *list = rig.find<QComboBox>("comboBox");
    // The label lies exactly over the list, so grabbing the parent at the list's rectangle covers
    // both.
    QCOMPARE(list->parentWidget(), label->parentWidget());
    QCOMPARE(label->geometry(), list->geometry());
    const QList<int> listColumns = changedColumns(
        list->parentWidget(), list->geometry(), [label] { label->show(); }, [label] { label->hide(); });
    // An empty result would mean the label draws nothing there.
    QVERIFY(!listColumns.isEmpty());
    // Clear of the list's 1-pixel border and of the 20-pixel drop-down at its right.
    QVERIFY2(listColumns.first() >= 2 && listColumns.last() < list->width() - 21,
             qPrintable(QStringLiteral("text from %1 to %2 in a list %3 wide")
                            .arg(listColumns.first()).arg(listColumns.last()).arg(list->width())));

    // The lamp's glow ends 18 pixels into the button picture.
    const bool english = w->englishInstalled();
    // Each caption, in the current language, is set on its button directly, whatever the link
    // state.
    const QList<QPair<const char *, QString>> captions = {
        {"title_btn_connect", english ? "Not connected" : "未连接"},
        {"title_btn_connect", english ? "Connecting" : "连接中..."},
        {"title_btn_disconnect", english ? "Connected" : "已连接"},
        {"title_btn_disconnect", english ? "Disconnecting" : "断开中..."}};
    for (const auto &caption : captions) {
        auto *button = rig.find<QPushButton>(caption.first);
        const QString text = caption.second;
        const QList<int> columns = changedColumns(
            button, button->rect(), [&] { button->setText(text); }, [&] { button->setText(QString()); });
        QVERIFY(!columns.isEmpty());
        // The text must start at column 18 or later and end before the button's last column.
        QVERIFY2(columns.first() >= 18 && columns.last() < button->width() - 1,
                 qPrintable(QStringLiteral("%1: from %2 to %3 on a button %4 wide")
                                .arg(text).arg(columns.first()).arg(columns.last()).arg(button->width())));
    }
}

void TestLanguage::dialogsAreRetranslated()
{
    Rig rig;
    KV260Form *w = rig.window.get();
    // One switch away from the default Chinese start.
    w->mChangeLanguage();
    QVERIFY(w->englishInstalled());

    QCOMPARE(text(&w->noiseGateDialog(), "title_label_tip"), QStringLiteral("Tip"));
    QCOMPARE(text(&w->noiseGateDialog(), "main_btn_get"), QStringLiteral("Get"));
    QCOMPARE(text(&w->noiseGateDialog(), "main_label_tip"), QStringLiteral("Turn the host volume to a minimum"));
    QCOMPARE(text(&w->firmwareVersionBox(), "title_label_tip"), QStringLiteral("Tip"));
    QCOMPARE(text(&w->softwareVersionBox(), "title_label_tip"), QStringLiteral("Tip"));
    // This label's text is expected unchanged in English.
    QCOMPARE(text(&w->softwareVersionBox(), "main_label_text"), QStringLiteral("1.0.3.221216"));
    QCOMPARE(text(&w->firmwareDialog(), "title_label_tip"), QStringLiteral("Firmware update"));
    QCOMPARE(text(&w->firmwareDialog(), "main_btn_ok"), QStringLiteral("Update"));
    QCOMPARE(text(&w->resetDialog(), "main_label_2Fuptext"), QStringLiteral("Warning!"));
    QCOMPARE(text(&w->resetDialog(), "main_label_2Fbottomtext"),
             QStringLiteral("The operation will restore factory Settings"));
    QCOMPARE(text(&w->resetDialog(), "main_btn_ok"), QStringLiteral("Yes"));
    QCOMPARE(text(&w->bridgeDialog(), "main_btn_cancel"), QStringLiteral("No"));
    QCOMPARE(text(&w->bridgeDialog(), "checkBox"), QStringLiteral("CH5 Bridges with CH"));
    QCOMPARE(text(&w->freeLinkDialog(), "main_btn_ok"), QStringLiteral("Confirm"));
    QCOMPARE(text(&w->routingDialog(), "title_label_tip"), QStringLiteral("Route"));
    QCOMPARE(text(&w->routingDialog(), "label"), QStringLiteral("IN"));
    QCOMPARE(text(&w->systemParamDialog(0), "title_label_tip"), QStringLiteral("High level Signal Gain"));
    QCOMPARE(text(&w->systemParamDialog(1), "title_label_tip"), QStringLiteral("Bluetooth signal gain"));
    QCOMPARE(text(&w->systemParamDialog(3), "title_label_tip"), QStringLiteral("HPSIaction"));
    QCOMPARE(text(&w->saveDialog(), "main_label_label2"), QStringLiteral("Save as computer file"));
    QCOMPARE(text(&w->saveDialog(), "main_btn_btn"), QStringLiteral("Export"));
    QCOMPARE(text(&w->loadDialog(), "main_label_label1"), QStringLiteral("Load built-in sound"));
    QCOMPARE(text(&w->loadDialog(), "title_label_tip"), QStringLiteral("Load"));

    ADForm &direction = rig.find<MZADCheckbox>("main_checkbox_outputJA")->directionDialog();
    QCOMPARE(text(&direction, "main_check_leftToRight"), QStringLiteral("Copy from left to right"));
    // The radio button's x position depends on the language: 69 in English, 104 back in Chinese.
    QCOMPARE(direction.findChild<QRadioButton *>(QStringLiteral("main_check_leftToRight"))->x(), 69);
    ResetOutputForm &eqReset = rig.find<MZEQReset>("eqParams_btn_reset")->questionBox();
    QCOMPARE(text(&eqReset, "main_label_uptext"), QStringLiteral("Reset all or current EQ?"));
    QCOMPARE(text(&eqReset, "main_btn_clear"), QStringLiteral("All"));
    QCOMPARE(text(&eqReset, "main_btn_cancel"), QStringLiteral("Cancel"));
    ResetOutputForm &outputReset = rig.find<MZPushButtonResetOutput>("main_btn_resetOutput")->questionBox();
    QCOMPARE(text(&outputReset, "main_btn_defualt"), QStringLiteral("Default"));

    // The name dialogs take the language code.
    QList<QLabel *> saveLabels = w->saveNameDialog()->findChildren<QLabel *>();
    // All labels of the name dialog are searched, so the check does not rely on an object name;
    // the failure message lists every label text found.
    QStringList saveTexts;
    for (QLabel *l : saveLabels)
        saveTexts << l->text();
    QVERIFY2(saveTexts.contains(QStringLiteral("Save as a computer file:")), qPrintable(saveTexts.join(QLatin1Char('|'))));

    // Back in Chinese.
    w->mChangeLanguage();
    QCOMPARE(text(&w->noiseGateDialog(), "main_btn_get"), QStringLiteral("获取"));
    QCOMPARE(text(&w->systemParamDialog(0), "title_label_tip"), QStringLiteral("高电平信号增益"));
    QCOMPARE(text(&eqReset, "main_btn_clear"), QStringLiteral("所有"));
    QCOMPARE(direction.findChild<QRadioButton *>(QStringLiteral("main_check_leftToRight"))->x(), 104);
}

void TestLanguage::questionButtonLosesItsClassInEnglish()
{
    Rig rig;
    auto *question = rig.find<QPushButton>("ais_btn_question");
    // At start the button's "class" list holds one entry. In English that entry is replaced by
    // another single entry, and the next switch restores it.
    QCOMPARE(question->property("class").toStringList(), QStringList{QStringLiteral("qustion")});
    rig.window->mChangeLanguage();
    QCOMPARE(question->property("class").toStringList(), QStringList{QStringLiteral("Link L&R")});
    rig.window->mChangeLanguage();
    QCOMPARE(question->property("class").toStringList(), QStringList{QStringLiteral("qustion")});
}

void TestLanguage::unknownDeviceNoticeSpeaksTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ok");
    // The notice's title, message and OK caption are expected in the start language, including the
    // box's standard button.
    QTest::newRow("zh_CN") << "zh_CN" << QStringLiteral("KV260R调音软件") << QStringLiteral("不能识别的设备！")
                           << QStringLiteral("确定");
    QTest::newRow("en_US") << "en_US" << "KV260R Tuning software" << "Unrecognized device!" << "OK";
}

void TestLanguage::unknownDeviceNoticeSpeaksTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(QString, ok);
    Rig rig(::locale(locale));
    // The amplifier reports an identification that the window is expected to reject, so connecting
    // brings up the notice.
    rig.amp.setIdentification("KV260 B305-C-QKV418 V1.00");
    rig.find<QAbstractButton>("title_btn_connect")->click();
    QMessageBox *notice = nullptr;
    // The notice is found among the visible top-level widgets by its expected message, because the
    // test has no other handle on the box.
    QVERIFY(waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->text() == message)
                notice = box;
        }
        return notice != nullptr;
    }));
    QCOMPARE(notice->windowTitle(), title);
    QCOMPARE(notice->button(QMessageBox::Ok)->text(), ok);
    // The notice is hidden so it does not stay on screen after the case.
    notice->hide();
}

// QTEST_MAIN builds the application object that the widgets need and runs every private slot as a
// test case.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
