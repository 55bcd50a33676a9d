// The title bar of frameless windows: dragging moves the window, double-click
// and the window's buttons switch its size, and the bar shows maximise or
// restore according to the window's state.

#include "kvresources.h"
#include "mzcombinationwidgettitle.h"
#include "resetoutputform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// A frameless window with its bar and the four buttons of the main window.
struct TitledWindow
{
    explicit TitledWindow(bool allButtons = true)
    {
        // The flag is set before show() is called, so the window is frameless from its first show.
        // This bar is then the only thing these tests use to move or resize the window.
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 400, 300);
        // The bar is a child of the window and each button is a child of the bar. Qt's parent
        // ownership frees them, so TitledWindow deletes none of them itself.
        bar = new MZCombinationWidgetTitle(&window);
        bar->setGeometry(0, 0, 400, 30);
        close = new QPushButton(bar);
        max = new QPushButton(bar);
        normal = new QPushButton(bar);
        min = new QPushButton(bar);
        bar->mSetButtonClose(close);
        // Without allButtons the bar is given only the close button. The max, normal and min
        // buttons still exist as children of the bar but are never handed to it, which is what the
        // close-button-only doubleClick rows rely on.
        if (allButtons) {
            bar->mSetButtonMax(max);
            bar->mSetButtonNormal(normal);
            bar->mSetButtonMin(min);
        }
    }
    // The window is the only member held by value. Destroying it deletes the bar and every button
    // still alive. buttonsDeletedBeforeTheWindow deletes buttons early and nulls the pointers.
    QWidget window;
    MZCombinationWidgetTitle *bar;
    QPushButton *close;
    QPushButton *max;
    QPushButton *normal;
    QPushButton *min;
};

// Mouse events with chosen positions: the bar reads both the local and the
// global position, and a real cursor is no use offscreen.
void send(QWidget *target, QEvent::Type type, const QPoint &local, const QPoint &global,
          Qt::MouseButton button = Qt::LeftButton)
{
    // On a release no button is still held. On a press, a double-click or a move the held set is
    // the given button. So a move reports "no button changed, left button held", as a real drag
    // does.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the window's new position can be compared as
    // soon as send returns, without running the event loop.
    QApplication::sendEvent(target, &event);
}

// Presses at `from` (local to the bar) and moves by each step in turn.
void drag(QWidget *bar, const QPoint &from, const QList<QPoint> &steps, bool press = true)
{
    // The local and global positions advance by the same step, so they stay consistent. For
    // example, from (50,10) with steps {30,10} and {5,0}, the moves land at local (80,20) and then
    // (85,20).
    QPoint local = from;
    QPoint global = bar->mapToGlobal(from);
    // With press false only moves are sent, which is the "no press on the bar" row. There the
    // window must not move at all.
    if (press)
        send(bar, QEvent::MouseButtonPress, local, global);
    for (const QPoint &step : steps) {
        local += step;
        global += step;
        send(bar, QEvent::MouseMove, local, global);
    }
}

} // namespace

class TestTitleBar : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so resources are in place before any TitledWindow or
    // ResetOutputForm is built.
    void initTestCase() { kvInitResources(); }

    void dragMovesTheWindow_data();
    void dragMovesTheWindow();
    void releaseEndsTheDrag();
    void draggingAFullScreenWindowRestoresItUnderTheCursor();
    void dialogMovesWithItsBar();

    void buttons_data();
    void buttons();
    void resizeShowsMaximiseOrRestore();
    void buttonsDeletedBeforeTheWindow();
    void doubleClick_data();
    void doubleClick();
};

void TestTitleBar::dragMovesTheWindow_data()
{
    QTest::addColumn<bool>("press");
    QTest::addColumn<QList<QPoint>>("steps");
    QTest::addColumn<QPoint>("travel");

    // When the press lands on the bar, travel is the sum of the steps. {30,10} then {5,0} gives
    // (35,10), and there-and-back gives (0,0).
    QTest::newRow("one step") << true << QList<QPoint>{{30, 10}} << QPoint(30, 10);
    QTest::newRow("the reference follows the cursor")
        << true << QList<QPoint>{{30, 10}, {5, 0}} << QPoint(35, 10);
    QTest::newRow("there and back") << true << QList<QPoint>{{-40, 25}, {40, -25}} << QPoint(0, 0);
    QTest::newRow("no press on the bar") << false << QList<QPoint>{{30, 10}, {5, 0}} << QPoint(0, 0);
}

void TestTitleBar::dragMovesTheWindow()
{
    QFETCH(bool, press);
    QFETCH(QList<QPoint>, steps);
    QFETCH(QPoint, travel);

    TitledWindow w;
    w.window.show();
    const QPoint start = w.window.pos();
    drag(w.bar, QPoint(50, 10), steps, press);
    QCOMPARE(w.window.pos(), start + travel);
    // A drag moves the window but never resizes it.
    QCOMPARE(w.window.size(), QSize(400, 300));
}

void TestTitleBar::releaseEndsTheDrag()
{
    TitledWindow w;
    w.window.show();
    const QPoint start = w.window.pos();
    drag(w.bar, QPoint(50, 10), {{30, 10}});
    // The bar turns mouse tracking on for the drag and off again on release.
    QVERIFY(w.bar->hasMouseTracking());
    send(w.bar, QEvent::MouseButtonRelease, QPoint(80, 20), w.bar->mapToGlobal(QPoint(80, 20)));
    QVERIFY(!w.bar->hasMouseTracking());
    // send still reports the left button held on this move. So only the bar's own end-of-drag
    // state keeps the window at start + (30,10), although the cursor is 100 px further on.
    send(w.bar, QEvent::MouseMove, QPoint(180, 25), w.bar->mapToGlobal(QPoint(180, 25)));
    QCOMPARE(w.window.pos(), start + QPoint(30, 10));
}

void TestTitleBar::draggingAFullScreenWindowRestoresItUnderTheCursor()
{
    TitledWindow w;
    w.window.show();
    w.window.showFullScreen();
    const QRect screen = w.window.screen()->geometry();
    // QTRY_COMPARE waits, since the switch to full screen can take effect only after the platform
    // answers.
    QTRY_COMPARE(w.window.geometry(), screen);
    // normalGeometry still holds the 400x300 size that the drag should restore.
    QCOMPARE(w.window.normalGeometry().size(), QSize(400, 300));

    // Pressed at the middle of the top edge: the restored window is grabbed
    // at the middle of its own top edge.
    const QPoint press(screen.width() / 2, 10);
    send(w.bar, QEvent::MouseButtonPress, press, press);
    const QPoint at = press + QPoint(10, 4);
    send(w.bar, QEvent::MouseMove, at, at);

    QVERIFY(!w.window.isFullScreen());
    QCoreApplication::processEvents(); // the platform's answers to the requests
    // Worked example for a 1920x1080 screen. The press is at (960,10) and at is (970,14), so rx =
    // 0.5 and ry ≈ 0.00926. placed is then (int(970 - 200), int(14 - 2.78)) = (770,11), and the
    // expected top-left is (780,15).
    const double rx = double(press.x()) / screen.width();
    const double ry = double(press.y()) / screen.height();
    const QPoint placed(int(at.x() - 400 * rx), int(at.y() - 300 * ry));
    QCOMPARE(w.window.geometry(), QRect(placed + QPoint(10, 4), QSize(400, 300)));

    // From then on it is an ordinary drag.
    const QPoint next = at + QPoint(5, 0);
    send(w.bar, QEvent::MouseMove, next, next);
    QCOMPARE(w.window.geometry(), QRect(placed + QPoint(15, 4), QSize(400, 300)));
}

void TestTitleBar::dialogMovesWithItsBar()
{
    ResetOutputForm dialog;
    dialog.move(200, 150);
    dialog.show();
    // The dialog's bar is looked up by its object name, so the test fails here if the form renames
    // it.
    auto *bar = dialog.findChild<QWidget *>(QStringLiteral("main_widget_title"));
    QVERIFY(bar);
    const QPoint start = dialog.pos();
    drag(bar, QPoint(100, 15), {{-20, 7}, {3, 3}});
    // The steps (-20,7) and (3,3) add up to (-17,10).
    QCOMPARE(dialog.pos(), start + QPoint(-17, 10));
    dialog.hide();
}

void TestTitleBar::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fullScreenFirst");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("visible");

    // The state column is compared after masking to the full-screen, minimised and maximised
    // flags. The max button is expected to give full screen, not maximised.
    QTest::newRow("maximise") << "max" << false << int(Qt::WindowFullScreen) << true;
    QTest::newRow("restore") << "normal" << true << int(Qt::WindowNoState) << true;
    QTest::newRow("minimise") << "min" << false << int(Qt::WindowMinimized) << true;
    // Closing hides the window and leaves it in no state.
    QTest::newRow("close") << "close" << false << int(Qt::WindowNoState) << false;
}

void TestTitleBar::buttons()
{
    QFETCH(QString, button);
    QFETCH(bool, fullScreenFirst);
    QFETCH(int, state);
    QFETCH(bool, visible);

    TitledWindow w;
    w.window.show();
    if (fullScreenFirst)
        w.window.showFullScreen();
    // Maps the row's button name to its pointer. Any other name falls through to the close button.
    QPushButton *b = button == "max" ? w.max : button == "normal" ? w.normal : button == "min" ? w.min : w.close;
    b->click();
    // Masking drops flags such as WindowActive, which depend on the platform and not on the
    // button.
    QCOMPARE(int(w.window.windowState() & (Qt::WindowFullScreen | Qt::WindowMinimized | Qt::WindowMaximized)),
             state);
    QCOMPARE(w.window.isVisible(), visible);
}

void TestTitleBar::resizeShowsMaximiseOrRestore()
{
    TitledWindow w;
    w.window.show();
    QVERIFY(w.max->isVisible());
    QVERIFY(!w.normal->isVisible());

    w.max->click();
    // QTRY is used because the window's state, and the buttons' visibility that follows it, change
    // only after the platform handles the request.
    QTRY_VERIFY(w.window.isFullScreen());
    QTRY_VERIFY(w.normal->isVisible());
    // Exactly one of max and normal is visible at a time.
    QVERIFY(!w.max->isVisible());

    w.normal->click();
    QTRY_VERIFY(!w.window.isFullScreen());
    QTRY_VERIFY(w.max->isVisible());
    QVERIFY(!w.normal->isVisible());
}

// The buttons are the form's: one may go before the window does. The bar then
// leaves it alone on every resize and no longer switches the window's size.
void TestTitleBar::buttonsDeletedBeforeTheWindow()
{
    TitledWindow w;
    w.window.show();
    delete w.normal;
    w.normal = nullptr;
    w.window.resize(420, 310);
    QCoreApplication::processEvents();
    QVERIFY(w.max->isVisible());

    send(w.bar, QEvent::MouseButtonDblClick, QPoint(50, 10), w.bar->mapToGlobal(QPoint(50, 10)));
    // With normal gone the double-click leaves the size as it is, and the window stays normal.
    QVERIFY(!w.window.isFullScreen());

    delete w.max;
    w.max = nullptr;
    w.window.showFullScreen();
    QTRY_VERIFY(w.window.isFullScreen());
    // No check follows. The test passes by getting through the bar's handling of the full-screen
    // change with both buttons deleted.
    QCoreApplication::processEvents();
}

void TestTitleBar::doubleClick_data()
{
    QTest::addColumn<bool>("allButtons");
    QTest::addColumn<bool>("fullScreenFirst");
    QTest::addColumn<bool>("fullScreenAfter");

    QTest::newRow("normal to full screen") << true << false << true;
    QTest::newRow("full screen to normal") << true << true << false;
    // With only a close button given to the bar, a double-click leaves the window in whichever
    // state it was in.
    QTest::newRow("only a close button: normal stays") << false << false << false;
    QTest::newRow("only a close button: full screen stays") << false << true << true;
}

void TestTitleBar::doubleClick()
{
    QFETCH(bool, allButtons);
    QFETCH(bool, fullScreenFirst);
    QFETCH(bool, fullScreenAfter);

    TitledWindow w(allButtons);
    w.window.show();
    if (fullScreenFirst)
        w.window.showFullScreen();
    send(w.bar, QEvent::MouseButtonDblClick, QPoint(50, 10), w.bar->mapToGlobal(QPoint(50, 10)));
    QCOMPARE(w.window.isFullScreen(), fullScreenAfter);
    // A double-click never closes or hides the window.
    QCOMPARE(w.window.isVisible(), true);
}

QTEST_MAIN(TestTitleBar)
#include "tst_titlebar.moc"
