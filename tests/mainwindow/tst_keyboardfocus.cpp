#include "windowrig.h"

#include "dialogtestsupport.h"
#include "kvresources.h"

#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzfocusswitchmatrix.h"
#include "mzlineedit.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// The arrow keys in the whole window: which edit gets the focus, and whether
// the window used the key up or left it to the edit.

using windowrig::Rig;

namespace {

// Counts the key presses that reach a widget past the application's filters
// (the press of a modifier alone does not count).
class KeyRecorder : public QObject
{
public:
    // Presses that reached the filtered widget; read after a key is sent, where zero means the
    // window used the key up before the widget saw it.
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // QTest::keyClick with a modifier also sends that modifier's own press, so counting it
            // would make Ctrl+Down look unconsumed even when the Down was used up.
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
                ++presses;
        }
        // Returning false lets every event go on to the widget, so the recorder only watches.
        return false;
    }
};

// "q5", "g5", "f5": band 5's Q, gain and frequency edits; "hType", "hFreq",
// "lType", "lFreq": the crossover panels; "volume"; "ch6": strip 6's gain;
// "dFL", "dFR", "dRL", "dRR", "dC", "dSub": the delay edits shown now.
QWidget *resolve(const Rig &rig, const QString &name)
{
    // Assumes a non-empty name; every caller passes a literal.
    const QChar kind = name[0];
    // Band names are a letter and one or two digits, so "q31" (three characters) matches while
    // "hType" or "dFL" do not.
    if (name.size() <= 3 && (kind == 'q' || kind == 'g' || kind == 'f') && name[1].isDigit()) {
        // "f20" becomes the object name "eq20"; the kind letter then picks one of its three edits.
        auto *band = rig.find<MZCombinationWidgetEQParams>(qPrintable(QStringLiteral("eq") + name.mid(1)));
        return kind == 'q' ? band->getQEdit() : kind == 'g' ? band->getGainEdit() : band->getFreqEdit();
    }
    // "ch6" becomes "main_widget_ch6".
    if (name.startsWith(QLatin1String("ch")))
        return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_") + name))->getGainEdit();
    // Looked up on every call, so after a unit switch the delay edits returned are the ones shown
    // then, not ones cached earlier.
    auto *hp = rig.find<MZCombinationWidgetFilter>("main_widget_HFilter");
    auto *lp = rig.find<MZCombinationWidgetFilter>("main_widget_LFilter");
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    const QHash<QString, QWidget *> named = {
        {"hType", hp->getTypeComboBox()}, {"hFreq", hp->getFreqEdit()},
        {"lType", lp->getTypeComboBox()}, {"lFreq", lp->getFreqEdit()},
        {"volume", rig.find<QWidget>("mainVolume_lineedit_gain")},
        {"dFL", sc->getEditFL()},         {"dFR", sc->getEditFR()},
        {"dRL", sc->getEditRL()},         {"dRR", sc->getEditRR()},
        {"dC", sc->getEditCenter()},      {"dSub", sc->getEditSub()},
    };
    // An unknown name stops the whole run instead of handing a null widget to the caller.
    if (!named.contains(name))
        qFatal("no widget named %s", qPrintable(name));
    return named.value(name);
}

// Shows the window, active, and puts the focus on the named widget.
QWidget *focusIn(Rig &rig, const QString &name)
{
    rig.window->show();
    rig.window->activateWindow();
    // setFocus only takes effect in an active window, so a window that never becomes active yields
    // nullptr for the caller's QVERIFY.
    if (!QTest::qWaitForWindowActive(rig.window.get()))
        return nullptr;
    QWidget *w = resolve(rig, name);
    w->setFocus();
    // Returns nullptr when the widget refused the focus, for example when it is hidden.
    return w->hasFocus() ? w : nullptr;
}

} // namespace

class TestKeyboardFocus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void keys_data();
    void keys();
    void unitSwitchRefillsTheDelayWalk_data();
    void unitSwitchRefillsTheDelayWalk();
    void keysInADialogPassUntouched();
    void walkStaysInView();
    void tabOrder_data();
    void tabOrder();
    void versionKey_data();
    void versionKey();
};

void TestKeyboardFocus::keys_data()
{
    // showCh78 shows strips 7 and 8 before the key; consumed says whether the key must stop short
    // of the starting edit.
    QTest::addColumn<bool>("showCh78");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("consumed");

    // Kept as plain ints because the columns are int; keys() casts them back.
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("band 1 Q, Right") << false << "q1" << int(Qt::Key_Right) << none << "q2" << true;
    // The Right walk goes row by row: all Q edits, then all gains, then all frequencies, so the
    // last Q is followed by the first gain.
    QTest::newRow("band 31 Q, Right: band 1 gain") << false << "q31" << int(Qt::Key_Right) << none << "g1" << true;
    QTest::newRow("band 1 gain, Left: band 31 Q") << false << "g1" << int(Qt::Key_Left) << none << "q31" << true;
    QTest::newRow("band 31 frequency, Right: high-pass type")
        << false << "f31" << int(Qt::Key_Right) << none << "hType" << true;
    QTest::newRow("volume, Right: CH1 gain") << false << "volume" << int(Qt::Key_Right) << none << "ch1" << true;
    // Ctrl with Up or Down moves within one band's column, between its Q, gain and frequency rows.
    QTest::newRow("Ctrl+Down from band 5 Q: band 5 gain")
        << false << "q5" << int(Qt::Key_Down) << ctrl << "g5" << true;
    QTest::newRow("Ctrl+Up from band 5 frequency: band 5 gain")
        << false << "f5" << int(Qt::Key_Up) << ctrl << "g5" << true;
    QTest::newRow("Ctrl+Up in the top row is not used") << false << "q5" << int(Qt::Key_Up) << ctrl << "q5" << false;
    // With no cell in that direction the window leaves the key to the edit, and the focus stays.
    QTest::newRow("Ctrl+Down onto an empty cell is not used")
        << false << "f20" << int(Qt::Key_Down) << ctrl << "f20" << false;
    QTest::newRow("Up without Ctrl reaches the edit") << false << "g5" << int(Qt::Key_Up) << none << "g5" << false;
    QTest::newRow("Down without Ctrl reaches the edit") << false << "g5" << int(Qt::Key_Down) << none << "g5" << false;
    QTest::newRow("other keys reach the edit") << false << "g5" << int(Qt::Key_A) << none << "g5" << false;
    // The strips CH7 and CH8 are hidden: the walk passes them by.
    QTest::newRow("CH6 gain, Right, CH7/8 hidden: front-left delay")
        << false << "ch6" << int(Qt::Key_Right) << none << "dFL" << true;
    QTest::newRow("CH8 gain, Right: front-left delay") << true << "ch8" << int(Qt::Key_Right) << none << "dFL" << true;
    QTest::newRow("CH6 gain, Right, CH7 shown: CH7 gain")
        << true << "ch6" << int(Qt::Key_Right) << none << "ch7" << true;
    QTest::newRow("front-left delay, Left: CH6 gain")
        << false << "dFL" << int(Qt::Key_Left) << none << "ch6" << true;
    // In the delay grid the front-right edit has the rear-right edit below it.
    QTest::newRow("delay Ctrl+Down") << false << "dFR" << int(Qt::Key_Down) << ctrl << "dRR" << true;
    QTest::newRow("delay Ctrl+Up in the top row is not used")
        << false << "dFR" << int(Qt::Key_Up) << ctrl << "dFR" << false;
    // The extra centre and subwoofer items are hidden: the subwoofer ends the walk.
    QTest::newRow("subwoofer delay, Right: band 1 Q") << false << "dSub" << int(Qt::Key_Right) << none << "q1" << true;
    // The walk is a ring: Left from its first edit wraps to its last.
    QTest::newRow("band 1 Q, Left: subwoofer delay") << false << "q1" << int(Qt::Key_Left) << none << "dSub" << true;
}

void TestKeyboardFocus::keys()
{
    QFETCH(bool, showCh78);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(bool, consumed);

    Rig rig;
    // Shown before the focus is set, so the walk already counts these strips.
    if (showCh78) {
        rig.find<QWidget>("main_widget_ch7")->show();
        rig.find<QWidget>("main_widget_ch8")->show();
    }
    QWidget *start = focusIn(rig, from);
    QVERIFY(start);
    KeyRecorder recorder;
    start->installEventFilter(&recorder);

    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QWidget *want = resolve(rig, expected);
    // On failure the message names whichever widget holds the focus instead.
    QVERIFY2(want->hasFocus(), qPrintable(QStringLiteral("focus on %1").arg(
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"))));
    // A consumed key must leave no press recorded on the starting widget.
    QCOMPARE(recorder.presses == 0, consumed);
}

void TestKeyboardFocus::unitSwitchRefillsTheDelayWalk_data()
{
    QTest::addColumn<QString>("unit");
    QTest::newRow("cm") << "main_checkbox_cm";
    QTest::newRow("inch") << "main_checkbox_inch";
}

void TestKeyboardFocus::unitSwitchRefillsTheDelayWalk()
{
    QFETCH(QString, unit);
    Rig rig;
    rig.window->show();
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));

    // Taken before the unit click so they can be compared with the edits shown after it.
    QWidget *msFrontLeft = resolve(rig, "dFL");
    QWidget *msSub = resolve(rig, "dSub");
    rig.find<QAbstractButton>(qPrintable(unit))->click();
    QWidget *frontLeft = resolve(rig, "dFL");
    // The click puts other delay edits in view; the walk must go through these, not through the
    // ones shown before.
    QVERIFY(frontLeft != msFrontLeft);
    QVERIFY(frontLeft->isVisible());

    resolve(rig, "ch6")->setFocus();
    // With CH7 and CH8 hidden, Right from CH6 lands on the front-left delay, as in keys().
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(frontLeft->hasFocus());
    // Two Ctrl+Down steps and one Right through the new delay grid must end on the new subwoofer
    // edit.
    QTest::keyClick(frontLeft, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QWidget *sub = resolve(rig, "dSub");
    QVERIFY(sub != msSub);
    QVERIFY(sub->hasFocus());
    // Back from the EQ page's start, Left lands on the new subwoofer edit.
    QTest::keyClick(sub, Qt::Key_Right);
    // Right from the subwoofer edit wraps to band 1 Q, and Left must return to the new subwoofer
    // edit.
    QVERIFY(resolve(rig, "q1")->hasFocus());
    QTest::keyClick(resolve(rig, "q1"), Qt::Key_Left);
    QVERIFY(sub->hasFocus());
}

void TestKeyboardFocus::keysInADialogPassUntouched()
{
    Rig rig;
    rig.window->show();
    QDialog dialog(rig.window.get());
    auto *edit = new QLineEdit(QStringLiteral("abc"), &dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    // Starting at position 0 lets the test see Right move the cursor to 1.
    edit->setCursorPosition(0);
    KeyRecorder recorder;
    edit->installEventFilter(&recorder);
    QTest::keyClick(edit, Qt::Key_Right);
    // One press reaching the dialog's edit and the cursor moving show the window's arrow handling
    // left the dialog's key alone.
    QCOMPARE(recorder.presses, 1);
    QCOMPARE(edit->cursorPosition(), 1);
}

// Every edit the arrow keys reach is wholly in the window's view, so the user
// sees where the focus is. (The band editors are laid out in full; the EQ
// scroll area beside them holds nothing, so nothing needs scrolling there.)
void TestKeyboardFocus::walkStaysInView()
{
    Rig rig;
    QVERIFY(focusIn(rig, QStringLiteral("q1")));
    const QRect view = rig.window->rect();
    QSet<QWidget *> reached;
    QWidget *w = QApplication::focusWidget();
    // Stops when the focus is lost, when the walk revisits a widget (the ring closed), or after
    // 300 steps if it never closes.
    while (w && !reached.contains(w) && reached.size() < 300) {
        reached.insert(w);
        const QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
            + w->parentWidget()->objectName() + QLatin1Char('/') + w->objectName();
        QVERIFY2(w->isVisible(), qPrintable(name));
        // The widget's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        QVERIFY2(view.contains(QRect(w->mapTo(rig.window.get(), QPoint(0, 0)), w->size())), qPrintable(name));
        // A visible region smaller than the widget's own rectangle means something covers or clips
        // part of it.
        QVERIFY2(w->visibleRegion() == QRegion(w->rect()), qPrintable(name + QStringLiteral(": partly hidden")));
        QTest::keyClick(w, Qt::Key_Right);
        w = QApplication::focusWidget();
    }
    // Round the whole ring and back to the start: the 93 band edits, the two
    // crossover panels, the volume, six strips and six delay edits.
    QCOMPARE(w, resolve(rig, QStringLiteral("q1")));
    // 93 is 31 bands times three edits; the 4 are the two crossover panels' type combos and
    // frequency edits; the total is 110.
    QCOMPARE(reached.size(), 93 + 4 + 1 + 6 + 6);
}

void TestKeyboardFocus::tabOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("expected");
    // Tab goes through one band's Q, gain and frequency before the next band, unlike the
    // row-by-row arrow walk.
    QTest::newRow("band 1 Q: its gain") << "q1" << "g1";
    QTest::newRow("band 1 gain: its frequency") << "g1" << "f1";
    QTest::newRow("band 1 frequency: band 2 Q") << "f1" << "q2";
    QTest::newRow("band 7 gain: its frequency") << "g7" << "f7";
    QTest::newRow("band 7 frequency: band 8 Q") << "f7" << "q8";
    QTest::newRow("band 30 frequency: band 31 Q") << "f30" << "q31";
    QTest::newRow("band 31 gain: its frequency") << "g31" << "f31";
}

void TestKeyboardFocus::tabOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, expected);
    Rig rig;
    QWidget *start = focusIn(rig, from);
    QVERIFY(start);
    QTest::keyClick(start, Qt::Key_Tab);
    QVERIFY2(resolve(rig, expected)->hasFocus(),
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("none")));
}

// Keys are given as "+Shift", "-Tab", "+I", "~I" (pressed, released, pressed
// by auto-repeat), each sent with the modifiers held.
void TestKeyboardFocus::versionKey_data()
{
    QTest::addColumn<bool>("inDialog");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Shift+Tab+I") << false << QStringList({"+Shift", "+Tab", "+I"}) << true;
    QTest::newRow("Tab, then Shift, then I") << false << QStringList({"+Tab", "+Shift", "+I"}) << true;
    QTest::newRow("lower-case i") << false << QStringList({"+Shift", "+Tab", "+i"}) << true;
    QTest::newRow("a lone I") << false << QStringList({"+I"}) << false;
    QTest::newRow("Shift+I") << false << QStringList({"+Shift", "+I"}) << false;
    QTest::newRow("Tab+I without Shift") << false << QStringList({"+Tab", "+I"}) << false;
    // Once released, Tab no longer counts, however often it was pressed.
    QTest::newRow("Tab pressed and released, then Shift+I")
        << false << QStringList({"+Shift", "+Tab", "-Tab", "+I"}) << false;
    QTest::newRow("Tab three times, then Shift+I")
        << false << QStringList({"+Tab", "-Tab", "+Tab", "-Tab", "+Tab", "-Tab", "+Shift", "+I"}) << false;
    QTest::newRow("an auto-repeated I") << false << QStringList({"+Shift", "+Tab", "~I"}) << false;
    // In a dialog the chord must not open the box.
    QTest::newRow("in a dialog") << true << QStringList({"+Shift", "+Tab", "+I"}) << false;
}

void TestKeyboardFocus::versionKey()
{
    QFETCH(bool, inDialog);
    QFETCH(QStringList, keys);
    QFETCH(bool, opens);
    Rig rig;
    // The box's label must show this identification, as checked at the end.
    rig.amp.setIdentification("KV260 B305-C-QKV417 V2.07");
    QVERIFY(rig.connect());
    QVERIFY(focusIn(rig, "q1"));

    // The keys go to the focused widget of the window, or to the dialog's edit.
    QDialog dialog(rig.window.get());
    QLineEdit *dialogEdit = nullptr;
    if (inDialog) {
        dialogEdit = new QLineEdit(&dialog);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Re-evaluated on every send, because a key may move the window's focus to another widget.
    const auto target = [&]() -> QWidget * { return dialogEdit ? dialogEdit : QApplication::focusWidget(); };

    // Collects the modifiers pressed so far; each later event carries them, as a real keyboard
    // would send them.
    Qt::KeyboardModifiers held;
    for (const QString &k : keys) {
        const QString name = k.mid(1);
        const bool release = k.startsWith('-');
        const bool repeat = k.startsWith('~');
        if (name == "Shift") {
            QTest::keyPress(target(), Qt::Key_Shift);
            held |= Qt::ShiftModifier;
            continue;
        }
        int key = name == "Tab" ? int(Qt::Key_Tab) : int(Qt::Key_I);
        // With Shift held, Qt delivers Tab as Backtab, so the event is sent the same way.
        if (key == Qt::Key_Tab && (held & Qt::ShiftModifier))
            key = Qt::Key_Backtab;
        const QString text = name == "Tab" ? QString("\t") : name;
        // A '-' prefix sends a release and '~' sets the auto-repeat flag; Shift is never released
        // here.
        QKeyEvent event(release ? QEvent::KeyRelease : QEvent::KeyPress, key, held, text, repeat);
        QApplication::sendEvent(target(), &event);
    }

    // Set up only after the keys, which works because the box opens from a posted event, not
    // during the key's delivery.
    ShowCounter shown("FormVersion");
    QString boxText;
    ModalDriver driver(1000);
    // Reads the label and rejects the box, so its modal loop returns and the test goes on.
    driver.then("FormVersion", [&](QDialog *box) {
        boxText = box->findChild<QLabel *>(QStringLiteral("main_label_text"))->text();
        box->reject();
    });
    driver.start();
    // The box is posted, not opened inside the key's delivery.
    QCOMPARE(shown.count(), 0);
    // Delivers the posted event; the box, if any, opens and closes inside this call.
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), opens ? 1 : 0);
    if (opens) {
        // The driver must have reached and closed the box; otherwise its failure text is shown.
        QVERIFY2(driver.finished(), qPrintable(driver.failure()));
        QCOMPARE(boxText, QStringLiteral("KV260 B305-C-QKV417 V2.07"));
    }
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
