/*
 * Checks the option and scenes menus of the window that a `windowrig::Rig` builds: their entries,
 * texts, groups and the dialogs they open. The preset, source-preference and DEQ entries are also
 * checked against the frames the simulated amplifier receives. Helpers flatten a menu into texts
 * and map preset numbers to entry indices. Each test builds its own `Rig`, and `init`/`cleanup`
 * shorten and restore the platform intervals around it.
 */
#include "windowrig.h"

#include "dialogtestsupport.h"
#include "kvresources.h"
#include "kv260menus.h"
#include "mzcombinationwidgetch.h"
#include "mzradiobutton.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The option and scenes menus: what the user sees, what the hidden entries
// still do, the presets they load and save, and their texts.

using windowrig::Rig;

namespace {

// The entries of the option menu by name.
QAction *optionEntry(const KV260Menus &m, const QString &name)
{
    // An unknown name stops the whole run through `qFatal` instead of returning null. A mistyped
    // data row therefore cannot pass as a crash inside a test.
    const QHash<QString, QAction *> entries = {
        {"factoryReset", m.factoryReset},   {"highLevelGain", m.highLevelGain},
        {"bluetoothGain", m.bluetoothGain}, {"usbAudioGain", m.usbAudioGain},
        {"noiseGate", m.noiseGate},         {"highPriorityAction", m.highPriorityAction},
        {"firmwareVersion", m.firmwareVersion}, {"softwareVersion", m.softwareVersion},
        {"preferHighLevel", m.preferHighLevel}, {"preferBluetooth", m.preferBluetooth},
        {"preferUSB", m.preferUSB},
    };
    if (!entries.contains(name))
        qFatal("no entry %s", qPrintable(name));
    return entries.value(name);
}

// Reads only the top level, and skips hidden entries and separators. It matches what the user sees
// when the menu opens, not every entry the menu holds.
QStringList visibleTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            out << a->text();
    return out;
}

// Every text of every entry, submenus included, in menu order.
QStringList allTexts(const QMenu *menu)
{
    // Hidden entries are kept, because `isVisible` is not checked here. A submenu is flattened
    // into one bracketed, comma-joined string placed right after its entry's text, so "预设" is
    // followed by "[1,2,3,4,5,6,大厅,…]".
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out << a->text();
        if (a->menu())
            out << QStringLiteral("[") + allTexts(a->menu()).join(QLatin1Char(',')) + QStringLiteral("]");
    }
    return out;
}

// The preset entry of preset number v (1 to 6, 8 to 15).
int presetIndex(int v)
{
    // There is no entry for number 7, so the index skips it: 6 gives 5 and 8 gives 6, and 11 gives
    // 9, which is the 派对 row. A number of 7 would give 5, the same as 6.
    return v <= 6 ? v - 1 : v - 2;
}

} // namespace

class TestMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    // Shortened before every test so that connecting and settling finish quickly; `cleanup` puts
    // the defaults back so one test's timing does not leak into the next.
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void optionMenuShowsFiveEntries();
    void menusAtConstruction();
    void entriesOpenTheirDialogs_data();
    void entriesOpenTheirDialogs();
    void presetEntries_data();
    void presetEntries();
    void presetEntryLoadsOrSavesAndShowsCH1_data();
    void presetEntryLoadsOrSavesAndShowsCH1();
    void reportedModeChecksItsEntry_data();
    void reportedModeChecksItsEntry();
    void saveFromTheMenuKeepsTheCheckedEntry();
    void sourcePreferenceBothWays_data();
    void sourcePreferenceBothWays();
    void activationDEQBothWays();
    void retranslateKeepsChineseTexts();
    void retranslateThroughACatalogue();
};

void TestMenus::optionMenuShowsFiveEntries()
{
    Rig rig;
    QMenu *option = rig.find<QPushButton>("title_btn_option")->menu();
    QVERIFY(option);
    // The button's menu must be the very object that `menus()` hands out, not a copy with the same
    // texts.
    QCOMPARE(option, rig.window->menus().option);
    QCOMPARE(visibleTexts(option),
             QStringList({"English", "恢复出厂设置", "噪声门阈值", "查看固件版本号", "查看软件版本号"}));
    QCOMPARE(rig.find<QPushButton>("title_btn_scenes")->menu(), rig.window->menus().scenes);
}

void TestMenus::menusAtConstruction()
{
    Rig rig;
    const KV260Menus &m = rig.window->menus();
    // Thirteen entries, the two source submenus both titled 音源选择 until a
    // language switch renames the second.
    QCOMPARE(allTexts(m.option),
             QStringList({"English", "预设", "[1,2,3,4,5,6,大厅,古典,流行,派对,瑞格,舞曲,现场,摇滚]", "恢复出厂设置",
                          "音源选择", "[高电平,USB]", "高电平信号增益", "蓝牙信号增益", "USB声卡增益", "噪声门阈值",
                          "音源选择", "[高电平,Bluetooth,USB]", "高优先音源输入时动作", "激活DEQ", "查看固件版本号",
                          "查看软件版本号"}));
    QCOMPARE(allTexts(m.scenes), QStringList({"调用", "[1,2,3,4,5,6,大厅,古典,流行,派对,瑞格,舞曲,现场,摇滚]", "保存",
                                              "[1,2,3,4,5,6]", "导入", "导出"}));
    // Loading and saving reach the same menus as the option menu's submenus; comparing pointers
    // proves the menus are shared.
    QCOMPARE(m.load->menu(), m.preset);
    QCOMPARE(m.saveEntry->menu(), m.save);
    // A separator between the user presets and the built-in ones.
    QVERIFY(m.preset->actions().at(6)->isSeparator());

    QVERIFY(m.activationDEQ->isCheckable());
    QVERIFY(!m.activationDEQ->isChecked());
    QVERIFY(!m.activationDEQ->isVisible());
    QCOMPARE(rig.value(AttributeID_KV260_ActivationDEQ).toBool(), false);
    QVERIFY(m.sourceGroup->isExclusive());
    // Only high level and USB are mutually exclusive here. The three preference entries below are
    // checkable but ungrouped, so each one toggles on its own.
    QCOMPARE(m.sourceGroup->actions(), QList<QAction *>({m.sourceHighLevel, m.sourceUSB}));
    for (QAction *a : {m.preferHighLevel, m.preferBluetooth, m.preferUSB}) {
        QVERIFY(a->isCheckable());
        QVERIFY(!a->actionGroup());
    }
    QVERIFY(m.presetGroup->isExclusive());
    // The user presets and built-in presets all share the same exclusive group, so at most one
    // preset entry is checked at a time.
    QCOMPARE(m.presetGroup->actions().size(), KV260Menus::PresetCount);
    for (QAction *a : {m.language, m.factoryReset, m.noiseGate, m.firmwareVersion, m.softwareVersion})
        QVERIFY(!a->isCheckable());
}

void TestMenus::entriesOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("className");
    QTest::newRow("factory reset") << "factoryReset" << "reset" << "ResetEQDialog";
    QTest::newRow("noise gate") << "noiseGate" << "noiseGate" << "FormNoiseGateThreshold";
    QTest::newRow("firmware version") << "firmwareVersion" << "firmware" << "FormVersion";
    QTest::newRow("software version") << "softwareVersion" << "software" << "FormVersion";
    // Hidden entries keep their connections.
    QTest::newRow("hidden: high-level gain") << "highLevelGain" << "param1" << "SystemParam";
    QTest::newRow("hidden: Bluetooth gain") << "bluetoothGain" << "param2" << "SystemParam";
    QTest::newRow("hidden: USB-audio gain") << "usbAudioGain" << "param3" << "SystemParam";
    QTest::newRow("hidden: high-priority action") << "highPriorityAction" << "param4" << "SystemParam";
}

void TestMenus::entriesOpenTheirDialogs()
{
    QFETCH(QString, entry);
    QFETCH(QString, dialog);
    QFETCH(QString, className);
    Rig rig;
    KV260Form *w = rig.window.get();
    // The window's own dialog instances, looked up by the data column. Comparing pointers proves
    // the entry opens that instance and does not build a new one.
    const QMap<QString, QDialog *> dialogs = {
        {"reset", &w->resetDialog()},         {"noiseGate", &w->noiseGateDialog()},
        {"firmware", &w->firmwareVersionBox()}, {"software", &w->softwareVersionBox()},
        {"param1", &w->systemParamDialog(0)}, {"param2", &w->systemParamDialog(1)},
        {"param3", &w->systemParamDialog(2)}, {"param4", &w->systemParamDialog(3)}};
    QDialog *opened = nullptr;
    ModalDriver driver;
    // The driver waits for a modal dialog of this class, records it and rejects it. Without the
    // `reject`, the modal loop started by `trigger` would never return.
    driver.then(qPrintable(className), [&](QDialog *d) {
        opened = d;
        d->reject();
    });
    DRIVE(driver, optionEntry(w->menus(), entry)->trigger());
    QCOMPARE(opened, dialogs.value(dialog));
}

void TestMenus::presetEntries_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("data");
    QTest::addColumn<bool>("visible");
    QTest::newRow("preset 1") << false << 0 << "1" << 1 << false;
    QTest::newRow("preset 6") << false << 5 << "6" << 6 << false;
    QTest::newRow("大厅 is 8") << false << 6 << "大厅" << 8 << true;
    QTest::newRow("派对 is 11") << false << 9 << "派对" << 11 << true;
    QTest::newRow("摇滚 is 15") << false << 13 << "摇滚" << 15 << true;
    // Save entries carry -128 plus the preset number: 1 gives -127, and 3 gives -125, which as a
    // byte is 0x83, the frame of the save row below. Load entries carry the plain preset number, 8
    // to 15 for the built-in ones.
    QTest::newRow("save 1") << true << 0 << "1" << -127 << true;
    QTest::newRow("save 3") << true << 2 << "3" << -125 << true;
    // Preset numbers 1 to 6 are hidden in the load menu but shown in the save menu. Save entries
    // are neither checkable nor grouped, so saving never moves the check.
    QTest::newRow("save 6") << true << 5 << "6" << -122 << true;
}

void TestMenus::presetEntries()
{
    QFETCH(bool, save);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, data);
    QFETCH(bool, visible);
    Rig rig;
    const KV260Menus &m = rig.window->menus();
    QAction *a = save ? m.saves[index] : m.presets[index];
    QCOMPARE(a->text(), text);
    QCOMPARE(a->data(), QVariant(data));
    QCOMPARE(a->isVisible(), visible);
    QCOMPARE(a->isCheckable(), !save);
    QCOMPARE(a->actionGroup(), save ? nullptr : m.presetGroup);
}

void TestMenus::presetEntryLoadsOrSavesAndShowsCH1_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("frame");
    QTest::newRow("load preset 1") << false << 0 << "W0.6:01";
    QTest::newRow("load 派对") << false << 9 << "W0.6:0b";
    QTest::newRow("save into preset 3") << true << 2 << "W0.6:83";
}

void TestMenus::presetEntryLoadsOrSavesAndShowsCH1()
{
    QFETCH(bool, save);
    QFETCH(int, index);
    QFETCH(QString, frame);
    Rig rig;
    QVERIFY(rig.connect());
    auto *ch1 = rig.find<MZCombinationWidgetCH>("main_widget_ch1")->getChannelButton();
    auto *ch3 = rig.find<MZCombinationWidgetCH>("main_widget_ch3")->getChannelButton();
    // Switching to CH3 first makes the later `ch1->isChecked()` meaningful: it can only be true if
    // the menu entry selected CH1.
    ch3->click();
    QVERIFY(ch3->isChecked());
    QVERIFY(rig.settle());
    // Frames sent after this count are the ones the menu entry caused. `settle` beforehand keeps
    // the CH3 click's frames out of the range.
    const int from = rig.frames();

    const KV260Menus &m = rig.window->menus();
    (save ? m.saves[index] : m.presets[index])->trigger();
    QVERIFY(ch1->isChecked());
    QVERIFY(rig.settle());
    const QStringList wire = rig.wire(from);
    // The preset frame must come first and appear exactly once. Other frames may follow it, such
    // as the reads triggered by the load.
    QVERIFY2(!wire.isEmpty() && wire.first() == frame, qPrintable(wire.join(' ')));
    QCOMPARE(wire.count(frame), 1);
    if (save)
        QCOMPARE(rig.amp.channelRecord(1), rig.amp.presetScene(3).mid(5, simamp::KV260Amplifier::ChannelRecordSize));
}

void TestMenus::reportedModeChecksItsEntry_data()
{
    // The byte written at offset 6 of the amplifier's system record before connecting.
    QTest::addColumn<int>("mode");    // the mode byte of the amplifier's system record
    QTest::addColumn<int>("checked"); // the preset number whose entry is checked
    // Preset 3 is checked before each report; a report that names no preset leaves it.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("6") << 6 << 6;
    // Mode 7 has no entry of its own and checks the entry for preset 6.
    QTest::newRow("7 lands on preset 6") << 7 << 6;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("11") << 11 << 11;
    QTest::newRow("15") << 15 << 15;
    QTest::newRow("0 checks nothing") << 0 << 3;
    QTest::newRow("16 checks nothing") << 16 << 3;
    QTest::newRow("200 checks nothing") << 200 << 3;
    // Out-of-range values and a save code (bit 7 set) leave the offline check on preset 3
    // untouched.
    QTest::newRow("0x83, a save, checks nothing") << 0x83 << 3;
}

// The amplifier names its preset in the system record it sends on connect.
void TestMenus::reportedModeChecksItsEntry()
{
    QFETCH(int, mode);
    QFETCH(int, checked);
    Rig rig;
    const KV260Menus &m = rig.window->menus();
    // Before connecting, the trigger only moves the check, which gives a known check for the
    // no-change rows to keep.
    m.presets[presetIndex(3)]->trigger(); // offline: checked, nothing sent
    QCOMPARE(m.presetGroup->checkedAction(), m.presets[presetIndex(3)]);
    QByteArray record = rig.amp.systemRecord();
    record[6] = char(mode);
    rig.amp.setSystemRecord(record);
    QVERIFY(rig.connect());
    QCOMPARE(m.presetGroup->checkedAction(), m.presets[presetIndex(checked)]);
}

// A save into a preset is no preset in use: the entry checked stays.
void TestMenus::saveFromTheMenuKeepsTheCheckedEntry()
{
    Rig rig;
    QByteArray record = rig.amp.systemRecord();
    // Mode 4 checks preset 4 on connect, which gives a check that a save into preset 3 could
    // disturb.
    record[6] = char(4);
    rig.amp.setSystemRecord(record);
    QVERIFY(rig.connect());
    const KV260Menus &m = rig.window->menus();
    QCOMPARE(m.presetGroup->checkedAction(), m.presets[presetIndex(4)]);
    const int from = rig.frames();
    m.saves[2]->trigger();
    QVERIFY(rig.settle());
    // Exactly one frame: the save sends only its code, 0x83 for preset 3, and nothing else.
    QCOMPARE(rig.wire(from), QStringList{"W0.6:83"});
    QCOMPARE(m.presetGroup->checkedAction(), m.presets[presetIndex(4)]);
}

void TestMenus::sourcePreferenceBothWays_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("id");
    QTest::newRow("高电平") << "preferHighLevel" << int(AttributeID_KV260_SourceHighLevel);
    QTest::newRow("Bluetooth") << "preferBluetooth" << int(AttributeID_KV260_SourceBluetooth);
    QTest::newRow("USB") << "preferUSB" << int(AttributeID_KV260_SourceUSB);
}

void TestMenus::sourcePreferenceBothWays()
{
    QFETCH(QString, entry);
    QFETCH(int, id);
    Rig rig;
    QVERIFY(rig.connect());
    QAction *a = optionEntry(rig.window->menus(), entry);
    QCOMPARE(a->isChecked(), rig.value(id).toBool());

    // The toggle target is worked out from the current state, so the test holds whichever value
    // the amplifier reported on connect.
    const bool on = !a->isChecked();
    const int from = rig.frames();
    a->trigger();
    QCOMPARE(rig.value(id).toBool(), on);
    QVERIFY(rig.settle());
    // The frame carries the attribute id and 01 or 00. For an entry switched on it reads
    // "W0.<id>:01".
    const QString frame = QStringLiteral("W0.%1:%2").arg(id).arg(on ? "01" : "00");
    QVERIFY2(rig.wire(from).contains(frame), qPrintable(rig.wire(from).join(' ')));

    // The amplifier's value comes back to the entry.
    rig.device()->findAttribute(id)->mSetValue(!on);
    QCOMPARE(a->isChecked(), !on);
}

void TestMenus::activationDEQBothWays()
{
    Rig rig;
    QVERIFY(rig.connect());
    QAction *a = rig.window->menus().activationDEQ;
    auto *deqRadio = rig.find<QWidget>("title_rbtn_deq");
    const int from = rig.frames();
    // `setChecked` rather than `trigger` sets the state directly, so the test does not depend on
    // the current value; the change must still reach the attribute and the window.
    a->setChecked(true);
    QCOMPARE(rig.value(AttributeID_KV260_ActivationDEQ).toBool(), true);
    // The window follows: the PEQ/DEQ switch comes into view.
    QVERIFY(deqRadio->isVisibleTo(rig.window.get()));
    QVERIFY(rig.settle());
    QVERIFY2(rig.wire(from).contains("W0.22:01"), qPrintable(rig.wire(from).join(' ')));

    // Clearing the attribute from the device must uncheck the entry and hide the PEQ/DEQ switch
    // again.
    rig.device()->findAttribute(AttributeID_KV260_ActivationDEQ)->mSetValue(false);
    QVERIFY(!a->isChecked());
    QVERIFY(!deqRadio->isVisibleTo(rig.window.get()));
}

void TestMenus::retranslateKeepsChineseTexts()
{
    Rig rig;
    const KV260Menus &m = rig.window->menus();
    QStringList option = allTexts(m.option);
    const QStringList scenes = allTexts(m.scenes);
    rig.window->retranslateMenus();
    // The second source submenu takes its proper title.
    option[10] = QStringLiteral("音源优先选择");
    QCOMPARE(allTexts(m.option), option);
    QCOMPARE(allTexts(m.scenes), scenes);
}

void TestMenus::retranslateThroughACatalogue()
{
    Rig rig;
    const KV260Menus &m = rig.window->menus();
    // Texts are looked up in the "KV260Form" context. The language entry's own text maps to the
    // name of the other language, so after switching to English it offers "中文".
    HashTranslator english;
    const QList<QPair<QString, QString>> texts = {
        {"English", "中文"},           {"预设", "Preset"},          {"恢复出厂设置", "Factory Reset"},
        {"音源选择", "Source selection"}, {"高电平", "High level"},    {"USB", "USB"},
        {"Bluetooth", "Bluetooth"},    {"高电平信号增益", "High level Signal Gain"},
        {"蓝牙信号增益", "Bluetooth signal gain"}, {"USB声卡增益", "USB Audio Gain"},
        {"噪声门阈值", "Noise gate threshold"},   {"音源优先选择", "Source preference"},
        {"高优先音源输入时动作", "HPSIaction"},    {"激活DEQ", "Activation DEQ"},
        {"查看固件版本号", "Firmware Version"},    {"查看软件版本号", "Software Version"},
        {"调用", "Load"}, {"保存", "Save"}, {"导入", "Import"}, {"导出", "Export"},
        {"大厅", "Lobby"}, {"古典", "Classical"}, {"流行", "Pop"}, {"派对", "Party"},
        {"瑞格", "Reggae"}, {"舞曲", "Dance"}, {"现场", "Live"}, {"摇滚", "Rock"},
        // Numbers are not looked up: the user presets keep theirs.
        {"1", "one"}};
    for (const auto &t : texts)
        english.add("KV260Form", t.first, t.second);
    // The translator is installed only around `retranslateMenus`. The texts it sets stay after
    // removal, which shows that `retranslateMenus` applies them immediately rather than on a later
    // paint.
    QCoreApplication::installTranslator(&english);
    rig.window->retranslateMenus();
    QCoreApplication::removeTranslator(&english);

    // Preset numbers 1 to 6 come out unchanged although "1" has a translation, so user preset
    // numbers are never looked up.
    const QString presets = "[1,2,3,4,5,6,Lobby,Classical,Pop,Party,Reggae,Dance,Live,Rock]";
    QCOMPARE(allTexts(m.option),
             QStringList({"中文", "Preset", presets, "Factory Reset", "Source selection", "[High level,USB]",
                          "High level Signal Gain", "Bluetooth signal gain", "USB Audio Gain", "Noise gate threshold",
                          "Source preference", "[High level,Bluetooth,USB]", "HPSIaction", "Activation DEQ",
                          "Firmware Version", "Software Version"}));
    QCOMPARE(allTexts(m.scenes), QStringList({"Load", presets, "Save", "[1,2,3,4,5,6]", "Import", "Export"}));
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
