// The main window as its constructor leaves it, against the simulated
// amplifier on the in-process HID backend: what the device model holds, what
// the user can reach, what is hidden, and what goes over the line (nothing
// before the automatic connect; a disconnect that is answered before close
// returns).

#include "devicetestsupport.h"
#include "formcontrols.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "kv260form.h"
#include "kvresources.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzlineedit.h"
#include "simhidbackend.h"

#include <QComboBox>
#include <climits>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include <memory>

using simamp::KV260Amplifier;
using simamp::SimHidBackend;

namespace {

// What the user can reach in the 1200 x 700 window after construction, no
// amplifier listed: the title bar, the EQ page, the main volume, the strips
// CH1 to CH6, the delay panel with its unit radios, the buttons beside it,
// the device list (under its "not ready" label) and the connect button, the
// free-link row with its caption, and the strip of the empty scroll area.
const char *const kReachable[] = {
    // title bar
    "main_widget_title", "title_label_img", "title_btn_min", "title_btn_max", "title_btn_close",
    "title_btn_option", "title_btn_save", "title_btn_load", "title_combo_level", "title_label_Lowss",
    "title_combo_ss", "title_label_hightSS", "title_rbtn_hs", "title_rbtn_ls", "title_btn_rounting",
    "RadioButtonDSP",
    // EQ page
    "main_widget_eqParams", "eqParams_widget_pp", "eqParams_widget_eqs", "eqs_label_number", "eqs_label_gain",
    "eqs_label_q", "eqs_label_freq", "eqParams_label_reset", "eqParams_btn_reset", "eqParams_checkbox_pass",
    "eqParams_label_pass", "eqs_widget_eqs", "eqParams_eqpannel_pannel", "label_2",
    "eqs_checkBox_lockfq", "label_4", "pp_ck_curveCH1", "pp_ck_curveCH2", "pp_ck_curveCH3", "pp_ck_curveCH4",
    "pp_ck_curveCH5", "pp_ck_curveCH6", "eqsParam_widget_slop", "main_widget_HFilter", "main_widget_LFilter",
    "eq1", "eq2", "eq3", "eq4", "eq5", "eq6", "eq7", "eq8", "eq9", "eq10", "eq11", "eq12", "eq13", "eq14", "eq15",
    "eq16", "eq17", "eq18", "eq19", "eq20", "eq21", "eq22", "eq23", "eq24", "eq25", "eq26", "eq27", "eq28", "eq29",
    "eq30", "eq31",
    // output and delay area
    "main_widget_chcontrol", "main_checkbox_ms", "main_checkbox_cm", "main_checkbox_inch", "main_widget_mainVolume",
    "mainVolume_checkbox_mute", "mainVolume_lineedit_gain", "mainVolume_vslider_mainVolume",
    "mainVolume_label_mainVolume", "main_widget_ch1", "main_widget_ch2", "main_widget_ch3", "main_widget_ch4",
    "main_widget_ch5", "main_widget_ch6", "main_btn_resetOutput", "main_checkbox_delayCustomMode", "label_3",
    "main_btn_delayReset", "comboBox", "title_label_emptyUSB", "title_btn_connect", "main_widget_freellink",
    "label_11", "eqs_scrollArea_eqs", "scrollAreaWidgetContents",
};

// Hidden by the construction (of the 243), with no amplifier listed; the
// listener regulator with its pictures and captions by the delay mode that
// the construction switches on and off.
const char *const kHidden[] = {
    "main_widget_regulator", "main_label_horn1", "main_label_horn2", "main_label_horn3", "main_label_horn4",
    "main_label_ch1", "main_label_ch2", "main_label_ch3", "main_label_ch4",
    // the pass-through notice, as CH1's EQ pass is off in the factory scene
    "eqParam_label_eqpass",
    "title_combo_mode", "title_label_modeSelect", "eqParams_label_dspSwitch", "eqParams_btn_m1", "eqParams_label_m1",
    "pp_ck_curveCH7", "pp_ck_curveCH8", "eqs_label_lsL", "eqs_label_peqL", "eqs_label_lsH", "eqs_label_peqH",
    "eqs_rbtn_lsL", "eqs_rbtn_peqL", "eqs_rbtn_lsH", "eqs_rbtn_peqH", "main_label_line9", "eqsParams_widget_ais",
    "eqsParams_widget_deqParams", "main_label_lineH", "title_btn_disconnect", "title_label_peq", "title_label_deq",
    "title_rbtn_peq", "title_rbtn_deq", "main_widget_ch7", "main_widget_ch8", "main_checkbox_lrLink", "label_12",
    // the level radio, as the device reports the standard type
    "title_rbtn_hl",
};

QRect onWindow(const QWidget *w, const QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

} // namespace

class TestConstruction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelHoldsTheFactorySceneUnlinked();
    void windowStateAfterConstruction();
    void rowCaptionsStandBesideTheirRows_data();
    void rowCaptionsStandBesideTheirRows();
    void reachableControls();
    void hiddenControls();
    void outOfViewControlsTakeNoFocus();
    void nothingSentBeforeTheAutomaticConnect();
    void closingWhileConnectedWaitsForTheDisconnect();
    void closingWhileDisconnectedSendsNothing();
    // Last: it takes the built-in resources away for a moment.
    void missingFactorySceneIsLoud();

private:
    std::unique_ptr<KV260Form> makeWindow();
    template <typename T = QWidget>
    T *control(const KV260Form &w, const char *name)
    {
        return w.findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<SimHidBackend> m_backend;
    std::unique_ptr<KV260Amplifier> m_amp;
};

void TestConstruction::initTestCase()
{
    kvInitResources();
    // The window starts in the system's language: here Chinese, the sources'.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void TestConstruction::init()
{
    kvplatform::resetIntervals();
    kvplatform::intervals().hidReadPause = 1;
    kvplatform::intervals().keepAlive = 600000;
    kvplatform::intervals().statusPoll = 600000;
    kvplatform::intervals().autoConnectPause = 5;
    kvplatform::intervals().autoConnectDelay = 20;
    m_backend = std::make_unique<SimHidBackend>();
    m_amp = std::make_unique<KV260Amplifier>();
}

void TestConstruction::cleanup()
{
    m_backend.reset();
    m_amp.reset();
    kvplatform::resetIntervals();
}

std::unique_ptr<KV260Form> TestConstruction::makeWindow()
{
    return std::make_unique<KV260Form>();
}

void TestConstruction::modelHoldsTheFactorySceneUnlinked()
{
    auto window = makeWindow();
    QVERIFY(!window->factorySceneFailed());
    QVERIFY(!window->device()->isSceneModified());

    // The same model, given only the factory scene and the unlinked masks.
    MZVirtualDeviceKV260 expected;
    QVERIFY(expected.loadSceneFile(QLatin1String(KV260Form::FactoryScenePath)));
    expected.findAttribute(AttributeID_KV260_FreeLink)->mSetValue(FreeLinkBit8Channel());
    // The combos the construction fills choose their first entry, which their bindings write.
    for (quint16 id : {AttributeID_KV260_SoundSourceInput, AttributeID_KV260_LevelSelect,
                       AttributeID_KV260_JointAdjustFront, AttributeID_KV260_JointAdjustRear,
                       AttributeID_KV260_JointAdjustCenterSub, AttributeID_KV260_JointAdjustAll,
                       AttributeID_KV260_ReleaseTime, AttributeID_KV260_MixingSource})
        expected.findAttribute(id)->mSetValue(0);
    // The dynamic-EQ menu entry is checked and unchecked again on the way.
    expected.findAttribute(AttributeID_KV260_ActivationDEQ)->mSetValue(false);
    QCOMPARE(snapshot(*window->device()), snapshot(expected));

    const auto links = window->device()->attributeValue(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>();
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(links.relations), 8), hex("0102040810204080"));
    QCOMPARE(window->device()->linkState(), int(LinkState_Disconnected));
}

void TestConstruction::windowStateAfterConstruction()
{
    auto window = makeWindow();
    QCOMPARE(window->size(), QSize(1200, 700));
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window->windowTitle(), QStringLiteral("KV260r调音软件"));

    for (const char *name : {"main_checkbox_ms", "title_rbtn_peq", "main_checkbox_configLock", "eqParams_rbtn_ch1"})
        QVERIFY2(control<QAbstractButton>(*window, name)->isChecked(), name);
    // Checked before the factory scene is loaded, then CH1's EQ pass as the scene has it.
    QCOMPARE(control<QAbstractButton>(*window, "eqParams_checkbox_pass")->isChecked(),
             window->device()->attributeValue(kvChannelAttributeId(1, AttributeID_KV260_ChannelEQPass)).toBool());
    for (const char *name : {"title_ck_mode", "main_checkbox_outputJA", "main_checkbox_delayCustomMode"})
        QVERIFY2(!control<QAbstractButton>(*window, name)->isChecked(), name);

    // Moved by the construction.
    QCOMPARE(control(*window, "eqsParams_widget_ais")->parentWidget()->objectName(),
             QStringLiteral("main_widget_eqParams"));
    QCOMPARE(control(*window, "eqsParams_widget_deqParams")->geometry(), QRect(748, 175, 364, 217));
    QCOMPARE(control(*window, "eqParams_btn_m1")->pos(), QPoint(1134, 305));

    // Combo entries, the filter types ending on Linkwitz and Bessel.
    QCOMPARE(control<QComboBox>(*window, "main_combo_jaOverall4")->count(), 5);
    QCOMPARE(control<QComboBox>(*window, "title_combo_ReleaseTime")->itemText(4), QStringLiteral("16Atk"));
    QCOMPARE(control<MZCombinationWidgetFilter>(*window, "main_widget_HFilter")->getTypeComboBox()->currentIndex(), 0);
    QCOMPARE(control<MZCombinationWidgetFilter>(*window, "main_widget_LFilter")->getTypeComboBox()->currentIndex(), 1);

    // Labels over controls let the clicks through.
    for (const char *name : {"label_3", "label_4", "label_5", "title_label_emptyUSB", "eqParams_label_pass",
                             "eqParam_label_eqpass", "eqParams_label_ch1", "ais_label_a2"})
        QVERIFY2(control(*window, name)->testAttribute(Qt::WA_TransparentForMouseEvents), name);
}

void TestConstruction::rowCaptionsStandBesideTheirRows_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("row"); // 0 Q, 1 gain, 2 frequency
    QTest::newRow("Q") << "eqs_label_q" << 0;
    QTest::newRow("gain") << "eqs_label_gain" << 1;
    QTest::newRow("frequency") << "eqs_label_freq" << 2;
}

// A caption names the edits level with it in every band editor: "频率" once
// stood beside the gains and "增益" beside the frequencies.
void TestConstruction::rowCaptionsStandBesideTheirRows()
{
    QFETCH(QString, caption);
    QFETCH(int, row);
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *band = control<MZCombinationWidgetEQParams>(*window, "eq1");
    QVERIFY(band);
    const QList<QWidget *> edits{band->getQEdit(), band->getGainEdit(), band->getFreqEdit()};
    QWidget *label = window->findChild<QWidget *>(caption);
    const int labelCentre = label->mapTo(window.get(), label->rect().center()).y();
    int nearest = -1;
    int nearestDistance = INT_MAX;
    for (int i = 0; i < edits.size(); ++i) {
        const int distance = qAbs(edits[i]->mapTo(window.get(), edits[i]->rect().center()).y() - labelCentre);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    QCOMPARE(nearest, row);
}

void TestConstruction::reachableControls()
{
    auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect visibleArea(0, 0, 1200, 700);
    QStringList reachable;
    for (const FormControl &c : kFormControls) {
        const QWidget *w = control(*window, c.name);
        if (w->isVisibleTo(window.get()) && onWindow(w, window.get()).intersects(visibleArea))
            reachable << QLatin1String(c.name);
    }
    QStringList expected;
    for (const char *name : kReachable)
        expected << QLatin1String(name);
    reachable.sort();
    expected.sort();
    const QSet<QString> got(reachable.begin(), reachable.end());
    const QSet<QString> want(expected.begin(), expected.end());
    QVERIFY2(got == want, qPrintable(QStringLiteral("unexpected: %1; missing: %2")
                                         .arg(QStringList((got - want).values()).join(QLatin1Char(' ')),
                                              QStringList((want - got).values()).join(QLatin1Char(' ')))));
}

void TestConstruction::hiddenControls()
{
    auto window = makeWindow();
    QSet<QString> hidden;
    for (const char *name : kHidden)
        hidden.insert(QLatin1String(name));
    for (const FormControl &c : kFormControls) {
        const bool isHidden = control(*window, c.name)->isHidden();
        QVERIFY2(isHidden == hidden.contains(QLatin1String(c.name)), c.name);
    }
}

void TestConstruction::outOfViewControlsTakeNoFocus()
{
    auto window = makeWindow();
    const QRect visibleArea(0, 0, 1200, 700);
    int outside = 0;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A combo's pop-up list is a window of its own, not tabbed into.
        if (w->window() != window.get())
            continue;
        if (!onWindow(w, window.get()).intersects(visibleArea)) {
            ++outside;
            QVERIFY2(w->focusPolicy() == Qt::NoFocus, w->metaObject()->className());
        }
    }
    QVERIFY(outside > 100);
    // Controls of the window keep theirs.
    QVERIFY(control(*window, "comboBox")->focusPolicy() != Qt::NoFocus);
    QVERIFY(control(*window, "mainVolume_lineedit_gain")->focusPolicy() != Qt::NoFocus);
    // The limiter below the window can't be tabbed into, yet still exists.
    QCOMPARE(control(*window, "title_edit_LimitingLevel")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control(*window, "main_combo_jaOverall4")->focusPolicy(), Qt::NoFocus);
}

void TestConstruction::nothingSentBeforeTheAutomaticConnect()
{
    m_backend->attach(m_amp.get());
    auto window = makeWindow();
    // Listed and armed, but nothing on the line yet.
    QCOMPARE(control<QComboBox>(*window, "comboBox")->count(), 1);
    QCOMPARE(control<QComboBox>(*window, "comboBox")->itemText(0), QStringLiteral("USB1"));
    QVERIFY(control(*window, "title_label_emptyUSB")->isHidden());
    QVERIFY(control(*window, "title_btn_connect")->isEnabled());
    QVERIFY(m_amp->log().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(window->device()->linkState(), int(LinkState_Connected), 5000);
    const QList<simamp::ReceivedFrame> log = m_amp->log();
    QVERIFY(!log.isEmpty());
    QVERIFY2(log.first().is(0, 3) && log.first().isWrite(), "the connect command comes first");
    QVERIFY(m_amp->isLinked());
    QTRY_VERIFY(control(*window, "title_btn_disconnect")->isVisibleTo(window.get()));
    QVERIFY(control(*window, "title_btn_connect")->isHidden());
    QCOMPARE(control<QPushButton>(*window, "title_btn_disconnect")->text(), QStringLiteral("已连接"));
}

void TestConstruction::closingWhileConnectedWaitsForTheDisconnect()
{
    m_backend->attach(m_amp.get());
    auto window = makeWindow();
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(window->device()->linkState(), int(LinkState_Connected), 5000);
    const CommunicationRule *rule = window->device()->communicationRule();
    QTRY_VERIFY(!rule->requestInFlight() && rule->queuedRequests().isEmpty()); // the reads after the connect
    QVERIFY(m_amp->isLinked());
    m_amp->clearLog();

    QVERIFY(window->close());
    // Answered and taken in before close returned.
    QCOMPARE(window->device()->linkState(), int(LinkState_Disconnected));
    QVERIFY(!m_amp->isLinked());
    QCOMPARE(m_amp->log(0, 3).size(), 1);
    window.reset();
    QCOMPARE(m_amp->log(0, 3).size(), 1); // and not again on destruction
}

void TestConstruction::closingWhileDisconnectedSendsNothing()
{
    auto window = makeWindow(); // no amplifier: nothing listed, nothing armed
    window->show();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(window->close());
    QVERIFY(clock.elapsed() < KV260Form::CloseDisconnectWaitMs); // no waiting for an answer that can't come
    window.reset();
    QVERIFY(m_amp->log().isEmpty());
}

void TestConstruction::missingFactorySceneIsLoud()
{
    Q_CLEANUP_RESOURCE(kv510);
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("factory scene .* could not be loaded")));
    auto window = makeWindow();
    Q_INIT_RESOURCE(kv510);
    QVERIFY(window->factorySceneFailed());
}

QTEST_MAIN(TestConstruction)
#include "tst_construction.moc"
