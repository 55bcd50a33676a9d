#include "eqpanelsupport.h"
#include "kvresources.h"
#include "mzball.h"
#include "mzdelayregulator.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The pad shown at its design size, with one recorder of delays per speaker.
struct Pad
{
    Pad()
    {
        pad.show();
        ok = QTest::qWaitForWindowExposed(&pad);
        for (int i = 0; i < 4; ++i)
            delays.append(new QSignalSpy(pad.item(i), &MZDelayRegulatorItem::mValueChanged));
    }
    ~Pad() { qDeleteAll(delays); }

    // Drags the ball by (dx, dy) with the mouse, as one move.
    void drag(int dx, int dy)
    {
        MZBall *ball = pad.ball();
        const QPoint before = ball->pos();
        const QPoint grip(5, 5);
        mouse::press(ball, grip);
        mouse::move(ball, grip + QPoint(dx, dy));
        // The ball has followed the cursor (or stopped at the border).
        mouse::release(ball, grip + QPoint(dx, dy) - (ball->pos() - before));
    }

    QVector<int> distances() const
    {
        QVector<int> d;
        for (int i = 0; i < 4; ++i)
            d.append(pad.item(i)->distance());
        return d;
    }

    QVector<int> angles() const
    {
        QVector<int> a;
        for (int i = 0; i < 4; ++i)
            a.append(pad.item(i)->angle());
        return a;
    }

    MZDelayRegulator pad;
    QList<QSignalSpy *> delays;
    bool ok = false;
};

} // namespace

class TestDelayRegulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void ballClicksOnlyWithoutMovement_data();
    void ballClicksOnlyWithoutMovement();
    void startsWithDistancesAndNoDelays();
    void dragEmitsDelaysOfChangedDistances_data();
    void dragEmitsDelaysOfChangedDistances();
    void resizeKeepsDelaysAndScalesThePad();
    void wavesReachTowardTheBall();
};

void TestDelayRegulator::initTestCase()
{
    kvInitResources();
}

void TestDelayRegulator::ballClicksOnlyWithoutMovement_data()
{
    QTest::addColumn<QVector<QPoint>>("moves"); // cursor positions between press and release, ball coordinates
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press and release") << QVector<QPoint>{} << QPoint(5, 6) << 1;
    QTest::newRow("a move that goes nowhere") << QVector<QPoint>{QPoint(5, 6)} << QPoint(5, 6) << 1;
    QTest::newRow("released elsewhere") << QVector<QPoint>{} << QPoint(9, 6) << 0;
    QTest::newRow("moved and back") << QVector<QPoint>{QPoint(9, 6), QPoint(5, 6)} << QPoint(5, 6) << 0;
}

void TestDelayRegulator::ballClicksOnlyWithoutMovement()
{
    QFETCH(QVector<QPoint>, moves);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    // A ball on its own: nothing moves it, so the cursor's positions are the ball's.
    QWidget host;
    MZBall ball(&host);
    ball.setGeometry(10, 10, 22, 22);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QSignalSpy drags(&ball, &MZBall::mDrag);
    QSignalSpy clicked(&ball, &MZBall::mBallClicked);
    const QPoint pressAt(5, 6);
    mouse::press(&ball, pressAt);
    QCOMPARE(ball.pressPosition(), pressAt);
    for (const QPoint &at : moves)
        mouse::move(&ball, at);
    mouse::release(&ball, releaseAt);
    QCOMPARE(clicked.size(), clicks);
    QCOMPARE(drags.size(), moves.size());
    for (int i = 0; i < moves.size(); ++i) {
        QCOMPARE(drags.at(i).at(0).toInt(), moves.at(i).x() - pressAt.x());
        QCOMPARE(drags.at(i).at(1).toInt(), moves.at(i).y() - pressAt.y());
    }
    QVERIFY(!ball.hasMouseTracking());
}

void TestDelayRegulator::startsWithDistancesAndNoDelays()
{
    Pad p;
    QVERIFY(p.ok);
    QCOMPARE(p.pad.size(), QSize(116, 158));
    QCOMPARE(p.pad.ball()->geometry(), QRect(54, 33, 22, 22));
    QCOMPARE(p.pad.ball()->center(), QPoint(65, 44));
    QCOMPARE(p.distances(), (QVector<int>{78, 131, 124, 67}));
    QCOMPARE(p.pad.item(0)->maxDistance(), 196);
    QCOMPARE(p.pad.item(1)->position(), QPoint(0, 158));
    QCOMPARE(p.pad.item(2)->position(), QPoint(116, 158));
    QCOMPARE(p.pad.item(3)->position(), QPoint(116, 0));
    QCOMPARE(p.pad.item(4), static_cast<MZDelayRegulatorItem *>(nullptr));
    QCOMPARE(p.pad.ball()->property("class").toStringList(), QStringList{"DelayRegulatorBall"});
    for (const QSignalSpy *spy : qAsConst(p.delays))
        QCOMPARE(spy->size(), 0);
}

void TestDelayRegulator::dragEmitsDelaysOfChangedDistances_data()
{
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QVector<int>>("distances"); // top-left, bottom-left, bottom-right, top-right
    QTest::addColumn<QVector<int>>("angles");
    QTest::addColumn<QVector<float>>("delays");  // ms; negative: that speaker emits nothing

    // The ball starts centred at (65, 44): distances 78, 131, 124, 67. Angles count
    // counter-clockwise from the right, y up; pi is taken as a float, a hair too
    // large, so a right angle comes out at 89 degrees.
    QTest::newRow("onto the top-left speaker")
        << QPoint(-65, -44) << QPoint(0, 0) << QVector<int>{0, 158, 196, 116} << QVector<int>{0, 89, 126, 179}
        << QVector<float>{0.0f, 16.122449f, 20.0f, 11.836735f};
    QTest::newRow("far outside stops on the bottom-right corner")
        << QPoint(1000, 1000) << QPoint(116, 158) << QVector<int>{196, 116, 0, 158} << QVector<int>{307, 0, 0, 271}
        << QVector<float>{20.0f, 11.836735f, 0.0f, 16.122449f};
    QTest::newRow("out past the left edge")
        << QPoint(-200, 0) << QPoint(0, 44) << QVector<int>{44, 114, 162, 124} << QVector<int>{271, 89, 135, 201}
        << QVector<float>{4.4897957f, 11.632653f, 16.530613f, 12.653061f};
    QTest::newRow("one pixel right: the bottom speakers keep their distance")
        << QPoint(1, 0) << QPoint(66, 44) << QVector<int>{79, 131, 124, 66} << QVector<int>{327, 59, 113, 222}
        << QVector<float>{8.0612245f, -1, -1, 6.7346940f};
}

void TestDelayRegulator::dragEmitsDelaysOfChangedDistances()
{
    QFETCH(QPoint, drag);
    QFETCH(QPoint, centre);
    QFETCH(QVector<int>, distances);
    QFETCH(QVector<int>, angles);
    QFETCH(QVector<float>, delays);
    Pad p;
    QVERIFY(p.ok);
    p.drag(drag.x(), drag.y());
    QCOMPARE(p.pad.ball()->center(), centre);
    QCOMPARE(p.pad.ball()->size(), QSize(22, 22));
    QCOMPARE(p.distances(), distances);
    QCOMPARE(p.angles(), angles);
    for (int i = 0; i < 4; ++i) {
        const QSignalSpy *spy = p.delays.at(i);
        if (delays.at(i) < 0) {
            QCOMPARE(spy->size(), 0);
        } else {
            QCOMPARE(spy->size(), 1);
            QCOMPARE(spy->at(0).at(0).toFloat(), delays.at(i));
        }
    }
}

void TestDelayRegulator::resizeKeepsDelaysAndScalesThePad()
{
    Pad p;
    QVERIFY(p.ok);
    p.pad.resize(232, 316);
    QTRY_COMPARE(p.pad.width(), 232);
    for (const QSignalSpy *spy : qAsConst(p.delays))
        QCOMPARE(spy->size(), 0);
    // The ball keeps its place in the pad, the distances scale with the diagonal.
    QCOMPARE(p.pad.ball()->geometry(), QRect(108, 66, 44, 44));
    QCOMPARE(p.pad.item(0)->maxDistance(), 392);
    QCOMPARE(p.pad.item(2)->position(), QPoint(232, 316));
    QCOMPARE(p.distances(), (QVector<int>{156, 262, 249, 134}));

    // Dragging continues from there: onto the top-left speaker is 0 and 20 ms again.
    p.drag(-130, -88);
    QCOMPARE(p.pad.ball()->center(), QPoint(0, 0));
    QCOMPARE(p.delays.at(0)->size(), 1);
    QCOMPARE(p.delays.at(0)->at(0).at(0).toFloat(), 0.0f);
    QCOMPARE(p.delays.at(2)->at(0).at(0).toFloat(), 20.0f);

    // A later resize keeps the ball where the user left it (to the pixel the
    // smaller pad rounds it to), and still emits nothing.
    p.pad.resize(116, 158);
    QTRY_COMPARE(p.pad.width(), 116);
    QVERIFY(p.pad.ball()->center().manhattanLength() <= 2);
    QCOMPARE(p.delays.at(0)->size(), 1);
}

void TestDelayRegulator::wavesReachTowardTheBall()
{
    QImage waves(QStringLiteral(":/Res_KV510/Images/speaker_waves.png"));
    QVERIFY(!waves.isNull());
    const auto painted = [&waves](int distance, int angle) {
        MZDelayRegulatorItem speaker;
        speaker.setImage(waves);
        speaker.setPosition(100, 100);
        speaker.setAngle(angle);
        speaker.setDistance(distance);
        QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        speaker.drawWaves(&painter);
        painter.end();
        QRect drawn;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (qAlpha(canvas.pixel(x, y)) != 0)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        return drawn;
    };
    // Closer than the free space next to the speaker: no waves.
    QVERIFY(painted(15, 0).isEmpty());
    // Toward the ball, cut to the distance less that space (60 px here).
    const QRect near = painted(80, 0);
    QVERIFY(!near.isEmpty());
    QVERIFY(near.left() >= 99 && near.right() <= 160);
    QVERIFY(near.top() >= 100 - 33 && near.bottom() <= 100 + 33);
    const QRect far = painted(150, 0);
    QVERIFY(far.right() > near.right() && far.right() <= 230);
    // 90 degrees: straight up on screen.
    const QRect up = painted(80, 90);
    QVERIFY(!up.isEmpty());
    QVERIFY(up.bottom() <= 100 && up.top() >= 39);
    QVERIFY(up.left() >= 100 - 33 && up.right() <= 100 + 33);
}

QTEST_MAIN(TestDelayRegulator)
#include "tst_delayregulator.moc"
