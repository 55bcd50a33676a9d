#include "windowrig.h"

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
#include <QScrollArea>
#include <QScrollBar>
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
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta)
                ++presses;
        }
        return false;
    }
};

// "q5", "g5", "f5": band 5's Q, gain and frequency edits; "hType", "hFreq",
// "lType", "lFreq": the crossover panels; "volume"; "ch6": strip 6's gain;
// "dFL", "dFR", "dRL", "dRR", "dC", "dSub": the delay edits shown now.
QWidget *resolve(const Rig &rig, const QString &name)
{
    const QChar kind = name[0];
    if (name.size() <= 3 && (kind == 'q' || kind == 'g' || kind == 'f') && name[1].isDigit()) {
        auto *band = rig.find<MZCombinationWidgetEQParams>(qPrintable(QStringLiteral("eq") + name.mid(1)));
        return kind == 'q' ? band->getQEdit() : kind == 'g' ? band->getGainEdit() : band->getFreqEdit();
    }
    if (name.startsWith(QLatin1String("ch")))
        return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_") + name))->getGainEdit();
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
    if (!named.contains(name))
        qFatal("no widget named %s", qPrintable(name));
    return named.value(name);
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
    void scrollAreaFollowsTheFocus();
};

void TestKeyboardFocus::keys_data()
{
    QTest::addColumn<bool>("showCh78");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("consumed");

    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("band 1 Q, Right") << false << "q1" << int(Qt::Key_Right) << none << "q2" << true;
    QTest::newRow("band 31 Q, Right: band 1 gain") << false << "q31" << int(Qt::Key_Right) << none << "g1" << true;
    QTest::newRow("band 1 gain, Left: band 31 Q") << false << "g1" << int(Qt::Key_Left) << none << "q31" << true;
    QTest::newRow("band 31 frequency, Right: high-pass type")
        << false << "f31" << int(Qt::Key_Right) << none << "hType" << true;
    QTest::newRow("volume, Right: CH1 gain") << false << "volume" << int(Qt::Key_Right) << none << "ch1" << true;
    QTest::newRow("Ctrl+Down from band 5 Q: band 5 gain")
        << false << "q5" << int(Qt::Key_Down) << ctrl << "g5" << true;
    QTest::newRow("Ctrl+Up from band 5 frequency: band 5 gain")
        << false << "f5" << int(Qt::Key_Up) << ctrl << "g5" << true;
    QTest::newRow("Ctrl+Up in the top row is not used") << false << "q5" << int(Qt::Key_Up) << ctrl << "q5" << false;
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
    QTest::newRow("delay Ctrl+Down") << false << "dFR" << int(Qt::Key_Down) << ctrl << "dRR" << true;
    QTest::newRow("delay Ctrl+Up in the top row is not used")
        << false << "dFR" << int(Qt::Key_Up) << ctrl << "dFR" << false;
    // The extra centre and subwoofer items are hidden: the subwoofer ends the walk.
    QTest::newRow("subwoofer delay, Right: band 1 Q") << false << "dSub" << int(Qt::Key_Right) << none << "q1" << true;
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
    if (showCh78) {
        rig.find<QWidget>("main_widget_ch7")->show();
        rig.find<QWidget>("main_widget_ch8")->show();
    }
    rig.window->show();
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));

    QWidget *start = resolve(rig, from);
    start->setFocus();
    QVERIFY(start->hasFocus());
    KeyRecorder recorder;
    start->installEventFilter(&recorder);

    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QWidget *want = resolve(rig, expected);
    QVERIFY2(want->hasFocus(), qPrintable(QStringLiteral("focus on %1").arg(
                                   QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"))));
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

    QWidget *msFrontLeft = resolve(rig, "dFL");
    QWidget *msSub = resolve(rig, "dSub");
    rig.find<QAbstractButton>(qPrintable(unit))->click();
    QWidget *frontLeft = resolve(rig, "dFL");
    QVERIFY(frontLeft != msFrontLeft);
    QVERIFY(frontLeft->isVisible());

    resolve(rig, "ch6")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(frontLeft->hasFocus());
    QTest::keyClick(frontLeft, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QWidget *sub = resolve(rig, "dSub");
    QVERIFY(sub != msSub);
    QVERIFY(sub->hasFocus());
    // Back from the EQ page's start, Left lands on the new subwoofer edit.
    QTest::keyClick(sub, Qt::Key_Right);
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
    edit->setCursorPosition(0);
    KeyRecorder recorder;
    edit->installEventFilter(&recorder);
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(recorder.presses, 1);
    QCOMPARE(edit->cursorPosition(), 1);
}

void TestKeyboardFocus::scrollAreaFollowsTheFocus()
{
    // The band editors lie outside the EQ scroll area, which holds nothing:
    // following the focus must leave its bars where they are.
    Rig rig;
    rig.window->show();
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    auto *area = rig.find<QScrollArea>("eqs_scrollArea_eqs");
    resolve(rig, "q30")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(resolve(rig, "q31")->hasFocus());
    QCOMPARE(area->horizontalScrollBar()->value(), 0);
    QCOMPARE(area->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
