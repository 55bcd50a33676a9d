// The parameter, noise-gate and bridge dialogs: the parameter dialog bound
// to a gain attribute as its owner binds it, the noise-gate measurement and
// threshold on the amplifier's device model, and the bridge answers.

#include "attributecatalogue.h"
#include "devicetestsupport.h"
#include "dialogtestsupport.h"
#include "dialogsheets.h"
#include "dlgbridge.h"
#include "formnoisegatethreshold.h"
#include "kvresources.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "systemparam.h"
#include "tabletranslator.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

#include <limits>

namespace {

// The expected writes in the rule log end with the hex of floatBytes(v). This helper builds that
// suffix for a given float.
inline QString floatHex(float v)
{
    return QString::fromLatin1(floatBytes(v).toHex());
}

// The lookup is by object name only, so a misspelled name gives a null pointer.
QPushButton *buttonOf(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

// A parameter dialog bound both ways to the high-level gain of a connected
// amplifier, as the main window binds it (range first).
struct ParamRig
{
    // The link is up before anything is bound, because later writes go out only while connected.
    // setRange runs before the two connections. Whatever the range makes the dialog show therefore
    // happens while the edit is not yet bound to the attribute.
    ParamRig()
    {
        device.setLinkState(LinkState_Connected);
        dialog.setRange(-60, 6, 0.1f);
        attribute = device.findAttribute(AttributeID_KV260_HighLevelGain);
        // The edit writes to the attribute, and the attribute shows its value back in the dialog.
        // A value change therefore goes round once, and the tests check that it stops there.
        QObject::connect(dialog.valueEdit(), &MZLineEdit::mValueChanged, attribute,
                         qOverload<float>(&MZDeviceAttribute::mSetValue));
        QObject::connect(attribute, qOverload<float>(&MZDeviceAttribute::mValueChanged), &dialog,
                         &SystemParam::mSetValue);
    }
    TestableKV260 device;
    SystemParam dialog;
    MZDeviceAttribute *attribute = nullptr;
};

// The noise-gate dialog on a recording amplifier device.
struct GateRig
{
    // With linked false, the device starts disconnected; gateLinkDown uses this. The dialog is
    // shown and exposed, so mouse clicks reach its buttons.
    explicit GateRig(bool linked = true)
    {
        device.setLinkState(linked ? LinkState_Connected : LinkState_Disconnected);
        dialog.setDevice(&device);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    QPushButton *get() const { return buttonOf(&dialog, "main_btn_get"); }
    QPushButton *set() const { return buttonOf(&dialog, "main_btn_set"); }
    MZLineEdit *edit() const { return dialog.findChild<MZLineEdit *>(QStringLiteral("main_edit_edit")); }
    // The amplifier answers the read of the threshold with the measured level.
    void answer(float level) { device.reply(0, 18, QVariant(), RequestMode_Read, 0, floatBytes(level)); }

    TestableKV260 device;
    FormNoiseGateThreshold dialog;
};

} // namespace

// The gate tests share GateRig, and most parameter tests share ParamRig. Each rig builds its own
// device, so no state carries from one test function to the next.
class TestSystemDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }

    void paramForm();
    void paramRangeSendsNothing();
    void paramTypedValues_data();
    void paramTypedValues();
    void paramValueFromAttribute();
    void paramSliderWrites();
    void paramAnswers_data();
    void paramAnswers();

    void gateForm();
    void gateThreshold_data();
    void gateThreshold();
    void gateNaNSendsNothing();
    void gateEnableSequence();
    void gateLinkDown();
    void gateWithoutDevice();
    void gateTexts();

    void bridgeForm();
    void bridgeAnswers_data();
    void bridgeAnswers();
    void bridgeTexts();
};

void TestSystemDialogs::paramForm()
{
    SystemParam dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("SystemParam"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    // The dialog is checked as built by its constructor. setTitle and setUnitText are tried only
    // after the form has been compared.
    QCOMPARE(dialog.size(), QSize(315, 172));
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,315,37|title|",
                                    "title_label_tip|20,12,171,16|titleText|高电平信号增益",
                                    "title_btn_close|279,8,27,22|close|",
                                    "main_slider_slider|78,79,81,17|filterSllider|",
                                    "main_edit_edit|170,78,44,18|mainText eqEditStyle|",
                                    "main_label_label|219,82,54,12|mainText|dB",
                                    "main_btn_ok|166,137,120,26|mainText mainBtn|确认",
                                    "main_btn_cancel|28,137,120,26|mainText mainBtn|取消"}),
             QString());
    // Both buttons lie inside the dialog.
    for (const char *name : {"main_btn_ok", "main_btn_cancel"})
        QVERIFY(dialog.rect().contains(buttonOf(&dialog, name)->geometry()));
    QCOMPARE(dialog.slider()->orientation(), Qt::Horizontal);
    // An owner reuses the same dialog for another gain. It changes only the title and the unit
    // label, and the later checks confirm both.
    dialog.setTitle("蓝牙信号增益");
    dialog.setUnitText("%");
    QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("蓝牙信号增益"));
    QCOMPARE(textOf(&dialog, "main_label_label"), QStringLiteral("%"));
}

void TestSystemDialogs::paramRangeSendsNothing()
{
    TestableKV260 device;
    device.setLinkState(LinkState_Connected);
    SystemParam dialog;
    MZDeviceAttribute *attribute = device.findAttribute(AttributeID_KV260_BluetoothGain);
    QObject::connect(dialog.valueEdit(), &MZLineEdit::mValueChanged, attribute,
                     qOverload<float>(&MZDeviceAttribute::mSetValue));
    QSignalSpy edited(dialog.valueEdit(), &MZLineEdit::mValueChanged);
    QSignalSpy okValue(&dialog, &SystemParam::mValueChanged);

    // This attribute is connected only from the edit. setRange must neither emit mValueChanged nor
    // write to the device, though it moves both controls to the minimum.
    dialog.setRange(-60, 0, 0.1f);
    QCOMPARE(device.rule.describe(), QStringList{});
    QVERIFY(!attribute->value().isValid());
    QCOMPARE(edited.count(), 0);
    QCOMPARE(okValue.count(), 0);
    // The dialog shows the minimum, on both controls.
    QCOMPARE(dialog.valueEdit()->value(), -60.0f);
    QCOMPARE(dialog.valueEdit()->text(), QStringLiteral("-60.0"));
    // Slider position 0 stands for the range minimum.
    QCOMPARE(dialog.slider()->value(), dialog.slider()->minimum());
}

void TestSystemDialogs::paramTypedValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");
    // The expected position is (value minus -60) divided by the 0.1 step. For example, -20 gives
    // 40 / 0.1 = 400, 6 gives 660 and 0 gives 600. Typed values are first clamped to -60..6 and
    // snapped to the 0.1 step, so -20.04 becomes -20.0.
    QTest::newRow("below the range") << "-70" << -60.0f << 0;
    QTest::newRow("above the range") << "12" << 6.0f << 660;
    QTest::newRow("inside, snapped") << "-20.04" << -20.0f << 400;
    QTest::newRow("0") << "0" << 0.0f << 600;
}

void TestSystemDialogs::paramTypedValues()
{
    QFETCH(QString, typed);
    QFETCH(float, value);
    QFETCH(int, position);
    ParamRig rig;
    rig.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.dialog));
    rig.dialog.valueEdit()->setFocus();
    rig.dialog.valueEdit()->setText(typed);
    // Return commits the typed text, and the edit then emits mValueChanged with the clamped value.
    QTest::keyClick(rig.dialog.valueEdit(), Qt::Key_Return);
    QCOMPARE(rig.dialog.valueEdit()->value(), value);
    QCOMPARE(rig.dialog.slider()->value(), position);
    // One write, and nothing from the slider on top of it. The minimum was
    // shown already, so clamping to it changes nothing and writes nothing.
    const bool unchanged = value == -60.0f;
    // The expected write is the snapped value, once. The attribute holds the same float
    // afterwards.
    QCOMPARE(rig.device.rule.describe(), unchanged ? QStringList{} : QStringList{"W0.15:" + floatHex(value)});
    if (!unchanged)
        QCOMPARE(rig.attribute->value().toFloat(), value);
}

void TestSystemDialogs::paramValueFromAttribute()
{
    ParamRig rig;
    QSignalSpy changes(rig.attribute, qOverload<float>(&MZDeviceAttribute::mValueChanged));
    {
        // While applying is in scope, the value counts as device data. Setting it is expected to
        // send no write back to the amplifier.
        ApplyingDeviceData applying(&rig.device); // as a value read from the amplifier
        rig.attribute->mSetValue(-20.0f);
    }
    QCOMPARE(rig.dialog.valueEdit()->value(), -20.0f);
    // (-20 - -60) / 0.1 = 400.
    QCOMPARE(rig.dialog.slider()->value(), 400);
    QCOMPARE(changes.count(), 1); // the slider did not write back
    QCOMPARE(rig.device.rule.describe(), QStringList{});
}

void TestSystemDialogs::paramSliderWrites()
{
    ParamRig rig;
    rig.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.dialog));
    rig.dialog.slider()->setFocus();
    // One Right key moves the slider by one position, which is one 0.1 step: -60 + 0.1 = -59.9.
    // That value is written once through the edit.
    QTest::keyClick(rig.dialog.slider(), Qt::Key_Right);
    QCOMPARE(rig.dialog.valueEdit()->value(), -59.9f);
    QCOMPARE(rig.device.rule.describe(), QStringList{"W0.15:" + floatHex(-59.9f)});
}

void TestSystemDialogs::paramAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("emits");
    QTest::newRow("确认") << "main_btn_ok" << true;
    QTest::newRow("取消") << "main_btn_cancel" << false;
    QTest::newRow("close button") << "title_btn_close" << false;
}

void TestSystemDialogs::paramAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, emits);
    ParamRig rig;
    // This goes through the attribute binding, so the value is set before exec, and only 确认 is
    // expected to report it again.
    rig.dialog.mSetValue(-12.5f);
    QSignalSpy okValue(&rig.dialog, &SystemParam::mValueChanged);
    // exec blocks, so the button click is registered with the driver before DRIVE starts the
    // dialog.
    ModalDriver driver;
    driver.click("SystemParam", qPrintable(button));
    // exec returns 0 for every button, 确认 included. Acceptance is told apart only by the
    // mValueChanged signal.
    DRIVE(driver, QCOMPARE(rig.dialog.exec(), 0));
    QVERIFY(!rig.dialog.isVisible());
    QCOMPARE(okValue.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(okValue.at(0).at(0).toFloat(), -12.5f);
    // Cancel undoes nothing: the value reached the attribute when it was set.
    QCOMPARE(rig.attribute->value().toFloat(), -12.5f);
}

void TestSystemDialogs::gateForm()
{
    FormNoiseGateThreshold dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FormNoiseGateThreshold"));
    QCOMPARE(dialog.size(), QSize(315, 137));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,315,37|title|",
                                    "title_label_tip|20,12,40,14|titleText|提示",
                                    "title_btn_close|279,8,27,22|close|",
                                    "main_edit_edit|53,70,91,26|mainText eqEditStyle|",
                                    "main_btn_get|174,70,41,26|mainText mainBtn|获取",
                                    "main_btn_set|223,70,41,26|mainText mainBtn|设置",
                                    "main_label_tip|0,110,315,16|mainText|把主机音量调到最小"}),
             QString());
    // The edit is read-only: the threshold comes only from a measurement, never from typing.
    QVERIFY(dialog.findChild<MZLineEdit *>()->isReadOnly());
    // Set starts disabled until a measured level has arrived.
    QVERIFY(!buttonOf(&dialog, "main_btn_set")->isEnabled());
    QVERIFY(dialog.styleSheet().endsWith(QLatin1String("#main_label_tip{color:red;}")));
}

void TestSystemDialogs::gateThreshold_data()
{
    QTest::addColumn<float>("level");
    QTest::addColumn<float>("threshold");
    // The expected threshold is the level plus 3, capped at -55. For example, -70 gives -67, -58
    // gives -55, and -57 would give -54 but is held at -55. The level -70.04 is first shown as
    // -70.0, so it gives -67 like -70.
    QTest::newRow("-70 gives -67") << -70.0f << -67.0f;
    QTest::newRow("-67 gives -64") << -67.0f << -64.0f;
    QTest::newRow("-58 gives -55 exactly") << -58.0f << -55.0f;
    QTest::newRow("-57 is held at -55") << -57.0f << -55.0f;
    QTest::newRow("-55 is held at -55") << -55.0f << -55.0f;
    QTest::newRow("-30 is held at -55") << -30.0f << -55.0f;
    QTest::newRow("0 is held at -55") << 0.0f << -55.0f;
    QTest::newRow("-70.04 shown as -70.0") << -70.04f << -67.0f;
}

void TestSystemDialogs::gateThreshold()
{
    QFETCH(float, level);
    QFETCH(float, threshold);
    GateRig rig;
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    // The log is cleared after Get, so only the write that Set makes is compared.
    rig.device.rule.clear();
    rig.answer(level);
    QVERIFY(rig.set()->isEnabled());
    QTest::mouseClick(rig.set(), Qt::LeftButton);
    QCOMPARE(rig.device.rule.describe(), QStringList{"W0.18:" + floatHex(threshold)});
    QCOMPARE(rig.edit()->value(), threshold); // the edit shows what was written
    // Each measurement allows one Set; the button is disabled again after it.
    QVERIFY(!rig.set()->isEnabled());
}

void TestSystemDialogs::gateNaNSendsNothing()
{
    GateRig rig;
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    // A first measurement puts a number in the edit and enables Set. The NaN answer that follows
    // must undo both.
    rig.answer(-66.0f);
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    rig.device.rule.clear();
    rig.answer(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(rig.edit()->text(), QString()); // the level is unknown: no number
    QVERIFY(!rig.set()->isEnabled());        // no measurement
    // mDealSet is called directly, bypassing the disabled button. It must still write nothing,
    // because no valid level is known.
    rig.dialog.mDealSet();                   // and even when asked to
    QCOMPARE(rig.device.rule.describe(), QStringList{});
    QVERIFY(!rig.set()->isEnabled());
}

void TestSystemDialogs::gateEnableSequence()
{
    GateRig rig;
    QVERIFY(!rig.set()->isEnabled()); // nothing measured yet

    // "获取": the measure command, then the read of the level.
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    // Get sends exactly two requests, in this order: the measure command, then the read of the
    // level.
    const QStringList asked = rig.device.rule.describe();
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.at(0).startsWith(QLatin1String("W0.24:")), qPrintable(asked.at(0)));
    QVERIFY2(asked.at(1).startsWith(QLatin1String("R0.18:")), qPrintable(asked.at(1)));
    // The edit still holds the old value: "设置" must wait for the answer.
    QVERIFY(!rig.set()->isEnabled());
    // A value that the program itself sets is no measurement.
    rig.device.findAttribute(AttributeID_KV260_NoiseGateThreshold)->mSetValue(-40.0f);
    QVERIFY(!rig.set()->isEnabled());
    rig.device.rule.clear();

    rig.answer(-66.0f);
    QCOMPARE(rig.edit()->value(), -66.0f);
    QVERIFY(rig.set()->isEnabled());
    QTest::mouseClick(rig.set(), Qt::LeftButton);
    QVERIFY(!rig.set()->isEnabled());
    // The answer was -66, so Set writes -66 + 3 = -63.
    QCOMPARE(rig.device.rule.describe(), QStringList{"W0.18:" + floatHex(-63.0f)});

    // Another answer without a new "获取" enables nothing.
    rig.answer(-70.0f);
    QCOMPARE(rig.edit()->value(), -70.0f);
    QVERIFY(!rig.set()->isEnabled());

    // Each "获取" waits for its own answer again.
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    QVERIFY(!rig.set()->isEnabled());
    rig.answer(-70.0f); // the same level: still an answer
    QVERIFY(rig.set()->isEnabled());
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    QVERIFY(!rig.set()->isEnabled());
}

void TestSystemDialogs::gateLinkDown()
{
    // The rig starts disconnected.
    GateRig rig(false);
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    QCOMPARE(rig.device.rule.describe(), QStringList{}); // nothing goes out without a link
    {
        // The scope simulates a device answer arriving. No read was sent, so it must not enable
        // Set.
        ApplyingDeviceData applying(&rig.device);
        rig.device.findAttribute(AttributeID_KV260_NoiseGateThreshold)->mSetValue(-66.0f);
    }
    QVERIFY(!rig.set()->isEnabled());

    // Asked while linked, answered after the link went down: no measurement either.
    rig.device.setLinkState(LinkState_Connected);
    QTest::mouseClick(rig.get(), Qt::LeftButton);
    // The link drops between the request and the answer. The answer then counts as stale and
    // enables nothing.
    rig.device.setLinkState(LinkState_Disconnected);
    {
        ApplyingDeviceData applying(&rig.device);
        rig.device.findAttribute(AttributeID_KV260_NoiseGateThreshold)->mSetValue(-66.0f);
    }
    QVERIFY(!rig.set()->isEnabled());
}

void TestSystemDialogs::gateWithoutDevice()
{
    // No setDevice call is made. Get and mDealSet must then leave Set disabled and must not need a
    // device.
    FormNoiseGateThreshold dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(buttonOf(&dialog, "main_btn_get"), Qt::LeftButton);
    QVERIFY(!buttonOf(&dialog, "main_btn_set")->isEnabled());
    dialog.mDealSet();
    QVERIFY(!buttonOf(&dialog, "main_btn_set")->isEnabled());
}

void TestSystemDialogs::gateTexts()
{
    FormNoiseGateThreshold dialog;
    const QMap<QString, QStringList> classes = styleClasses(&dialog);
    const QStringList names{"title_label_tip", "main_btn_get", "main_btn_set", "main_label_tip"};
    const auto texts = [&] { return textsOf(&dialog, names); };
    {
        TableTranslator english({{{"FormNoiseGateThreshold", "提示"}, "Tip"},
                                 {{"FormNoiseGateThreshold", "获取"}, "Get"},
                                 {{"FormNoiseGateThreshold", "设置"}, "Set"},
                                 {{"FormNoiseGateThreshold", "把主机音量调到最小"}, "Turn the host volume to a minimum"}});
        // The scope of english bounds the English texts. After it, retranslate gives back the
        // source texts at 555.
        dialog.retranslate();
        QCOMPARE(texts(), (QStringList{"Tip", "Get", "Set", "Turn the host volume to a minimum"}));
        QCOMPARE(styleClasses(&dialog), classes);
    }
    dialog.retranslate();
    QCOMPARE(texts(), (QStringList{"提示", "获取", "设置", "把主机音量调到最小"}));
}

void TestSystemDialogs::bridgeForm()
{
    DLGBridge dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("DLGBridge"));
    QCOMPARE(dialog.size(), QSize(613, 232));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Form"));
    // Unlike the other dialogs, the bridge dialog has no class property, and its sheet is exactly
    // kvLightDialogSheet.
    QVERIFY(!dialog.property("class").isValid()); // the body keeps the style's window colour
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,613,37|title|",
                                    "title_label_tip|20,12,50,14|titleText|提示",
                                    "title_btn_close|578,8,27,22|close|",
                                    "label|140,60,331,16|mainText|使用桥接功能将清除已有 \"联调设置\"",
                                    "checkBox|240,100,161,21|mainText|CH5与CH6桥接",
                                    "main_btn_ok|82,170,120,26|titleText mainBtn|是",
                                    "main_btn_cancel|400,170,120,26|titleText mainBtn|否"}),
             QString());
    QCOMPARE(dialog.styleSheet(), kvLightDialogSheet());
}

void TestSystemDialogs::bridgeAnswers_data()
{
    // setBefore is -1 when mSetBridge is not called, and 0 or 1 when it is called with false or
    // true.
    QTest::addColumn<int>("setBefore"); // -1 none, else mSetBridge(bool)
    QTest::addColumn<bool>("toggle");   // the user clicks the box
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<bool>>("emitted");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("checkedAfter");

    // 是 returns 1 and emits the box's state at that moment. 否 returns 0, emits nothing, and puts
    // the box back to its state before exec. The close button returns 0 and emits nothing, but
    // leaves a toggled box as the user left it.
    QTest::newRow("check, 是") << -1 << true << "main_btn_ok" << QList<bool>{true} << 1 << true;
    QTest::newRow("check, 否") << -1 << true << "main_btn_cancel" << QList<bool>{} << 0 << false;
    QTest::newRow("check, close") << -1 << true << "title_btn_close" << QList<bool>{} << 0 << true;
    QTest::newRow("set true, uncheck, 否") << 1 << true << "main_btn_cancel" << QList<bool>{} << 0 << true;
    QTest::newRow("set true, uncheck, 是") << 1 << true << "main_btn_ok" << QList<bool>{false} << 1 << false;
    // "是" announces the state again even when it did not change.
    QTest::newRow("unchanged, 是") << -1 << false << "main_btn_ok" << QList<bool>{false} << 1 << false;
    QTest::newRow("set true, 是") << 1 << false << "main_btn_ok" << QList<bool>{true} << 1 << true;
}

void TestSystemDialogs::bridgeAnswers()
{
    QFETCH(int, setBefore);
    QFETCH(bool, toggle);
    QFETCH(QString, button);
    QFETCH(QList<bool>, emitted);
    QFETCH(int, result);
    QFETCH(bool, checkedAfter);

    DLGBridge dialog;
    QSignalSpy bridged(&dialog, &DLGBridge::mBridge);
    if (setBefore >= 0)
        dialog.mSetBridge(setBefore == 1);
    QCOMPARE(bridged.count(), 0);
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("checkBox"));
    QCOMPARE(box->isChecked(), setBefore == 1);

    ModalDriver driver;
    // The callback runs while exec is showing the dialog, so the toggle and the answer happen
    // inside the modal loop.
    driver.then("DLGBridge", [&](QDialog *d) {
        if (toggle)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ModalDriver::clickButton(d, button);
    });
    DRIVE(driver, QCOMPARE(dialog.exec(), result));
    QVERIFY(!dialog.isVisible());
    QList<bool> received;
    // Every argument received by mBridge is collected in order, so an extra or a missing emission
    // fails the comparison.
    for (const QList<QVariant> &args : qAsConst(bridged))
        received << args.at(0).toBool();
    QCOMPARE(received, emitted);
    QCOMPARE(box->isChecked(), checkedAfter);
}

void TestSystemDialogs::bridgeTexts()
{
    DLGBridge dialog;
    const QMap<QString, QStringList> classes = styleClasses(&dialog);
    {
        // The source text of the label contains quotes, and the lookup key must match it exactly,
        // quotes included.
        TableTranslator english({{{"DLGBridge", "提示"}, "Tip"},
                                 {{"DLGBridge", "使用桥接功能将清除已有 \"联调设置\""},
                                  "Use the Bridge function will clear the existing \"Link"},
                                 {{"DLGBridge", "CH5与CH6桥接"}, "CH5 Bridges with CH"},
                                 {{"DLGBridge", "是"}, "Yes"},
                                 {{"DLGBridge", "否"}, "No"}});
        dialog.retranslate();
        QCOMPARE(textOf(&dialog, "label"), QStringLiteral("Use the Bridge function will clear the existing \"Link"));
        QCOMPARE(textOf(&dialog, "checkBox"), QStringLiteral("CH5 Bridges with CH"));
        QCOMPARE(textOf(&dialog, "main_btn_ok"), QStringLiteral("Yes"));
        QCOMPARE(textOf(&dialog, "main_btn_cancel"), QStringLiteral("No"));
        QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("Tip"));
        // Retranslating changes texts only, never the style classes.
        QCOMPARE(styleClasses(&dialog), classes);
    }
    dialog.retranslate();
    // Without the translator, the box shows its source text again.
    QCOMPARE(textOf(&dialog, "checkBox"), QStringLiteral("CH5与CH6桥接"));
}

QTEST_MAIN(TestSystemDialogs)
#include "tst_systemdialogs.moc"
