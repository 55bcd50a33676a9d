// The free-joint view and the free-link dialog: clicks on the balls make and
// break links, the dialog hands the groups on as a relations record, and
// records from outside are shown without reading past their edges.

#include "../panels/tabletranslator.h"
#include "dialogtestsupport.h"
#include "freelinkdialog.h"
#include "kvresources.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Groups as text: "0:2 3:1" is ball 0 holding ball 2 and ball 3 holding ball 1.
QString groupsText(const FreeJointRelations &r)
{
    // Each group's first member is its holder and the rest are what it holds, so members {3, 1}
    // read as "3:1". A holder with nothing comes out as "3:", and no groups at all give the empty
    // string.
    QStringList groups;
    for (int g = 0; g < r.groupCount; ++g) {
        QStringList members;
        for (int m = 0; m < r.groups[g].memberCount; ++m)
            members << QString::number(r.groups[g].members[m]);
        const QString holder = members.takeFirst();
        groups << holder + QLatin1Char(':') + members.join(QLatin1Char(','));
    }
    return groups.join(QLatin1Char(' '));
}

QString shownGroups(const MZFreeJointDevice &view)
{
    FreeJointRelations r;
    // The text is built from the record the view hands out, not from its widgets, so the test sees
    // exactly what the dialog would send on.
    view.buildRelations(&r);
    return groupsText(r);
}

// A record from "0:2 3:1"-style text; counts may be overridden afterwards.
FreeJointRelations relationsFrom(const QString &text)
{
    FreeJointRelations r;
    // Each space-separated group fills the next slot, holder first, then its members. "0:2 3:1"
    // gives groupCount 2, groups[0] = {0, 2} and groups[1] = {3, 1}. "1:" gives a group holding
    // only its holder, with memberCount 1.
    for (const QString &group : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        FreeJointGroup &g = r.groups[r.groupCount++];
        const QStringList parts = group.split(QLatin1Char(':'));
        g.members[g.memberCount++] = parts.at(0).toInt();
        for (const QString &m : parts.at(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            g.members[g.memberCount++] = m.toInt();
    }
    return r;
}

// Runs a script on the view: "cN" makes ball N current, "kN" clicks ball N
// (balls counted from 1, as they are numbered on screen).
void run(MZFreeJointDevice *view, const QString &script)
{
    for (const QString &op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Screen numbers count from 1 and indices from 0, so "k3" and "c3" both mean index 2. Any
        // op not starting with 'c' is taken as a click.
        const int ball = op.mid(1).toInt() - 1;
        if (op.startsWith(QLatin1Char('c')))
            view->mSetCurrentByIndex(ball);
        else
            QTest::mouseClick(view->balls().at(ball), Qt::LeftButton);
    }
}

} // namespace

class TestFreeLinkDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }

    void form();
    void retranslation();
    void ballGeometry_data();
    void ballGeometry();
    void linesShowTheGroups();

    void clicks_data();
    void clicks();
    void answers_data();
    void answers();

    void recordsFromOutside_data();
    void recordsFromOutside();
    void buildingStaysInsideTheRecord();
    void reopeningDoesNotPileUpConnections();
};

void TestFreeLinkDialog::form()
{
    FreeLinkDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("FreeLinkDialog"));
    QCOMPARE(dialog.size(), QSize(455, 464));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!dialog.parent());

    const struct
    {
        const char *name;
        QRect geometry;
        const char *styleClass;
        QString text;
    } widgets[] = {
        {"main_widget_freelink", {60, 52, 343, 344}, "main", {}},
        {"main_btn_ok", {22, 410, 98, 36}, "mainBtn", QStringLiteral("确认")},
        {"main_btn_cancel", {335, 410, 98, 36}, "mainBtn", QStringLiteral("取消")},
        {"main_widget_title", {0, 0, 455, 35}, "title", {}},
        {"title_label_tip", {16, 10, 40, 14}, "titleText", QStringLiteral("提示")},
        {"title_btn_close", {423, 6, 27, 22}, "close", {}},
    };
    // Each widget carries exactly one style class. The text field is empty for widgets that show
    // none.
    for (const auto &w : widgets) {
        QWidget *widget = dialog.findChild<QWidget *>(QString::fromLatin1(w.name));
        QVERIFY2(widget, w.name);
        QCOMPARE(widget->geometry(), w.geometry);
        QCOMPARE(widget->property("class").toStringList(), QStringList{QString::fromLatin1(w.styleClass)});
        // Only buttons and labels have their text compared; the view and title bar are checked by
        // geometry and class alone.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QCOMPARE(button->text(), w.text);
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), w.text);
    }
    // The accessor must hand out the same widget the form places under that name.
    QCOMPARE(dialog.freeJointDevice(), dialog.findChild<MZFreeJointDevice *>(QStringLiteral("main_widget_freelink")));

    // Eight balls in their line colours, no links.
    const QColor colours[8] = {"#D4340D", "#D49E0D", "#D2D40D", "#79D40D", "#0DD4B6", "#0D61D4", "#AC0DD4", "#D40D3C"};
    const QList<MZFreeLinkBall *> &balls = dialog.freeJointDevice()->balls();
    QCOMPARE(balls.size(), 8);
    // Ball i has index i, shows the number i + 1 and draws its lines in colours[i].
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(balls.at(i)->index(), i);
        QCOMPARE(balls.at(i)->text(), QString::number(i + 1));
        QCOMPARE(balls.at(i)->lineColor(), colours[i]);
        QCOMPARE(balls.at(i)->size(), QSize(36, 36));
        QCOMPARE(balls.at(i)->property("class").toStringList(), QStringList{"FreeJoinBtn"});
    }
    // A fresh dialog has ball 1 current and holds no links, so its record renders as the empty
    // string.
    QCOMPARE(dialog.freeJointDevice()->currentBall(), balls.at(0));
    QCOMPARE(shownGroups(*dialog.freeJointDevice()), QString());
}

// A language switch sets the texts again from the catalogue, in the dialog's
// own context; the style classes stay what the sheet selects on.
void TestFreeLinkDialog::retranslation()
{
    FreeLinkDialog dialog;
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("main_btn_ok"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("main_btn_cancel"));
    auto *tip = dialog.findChild<QLabel *>(QStringLiteral("title_label_tip"));
    QVERIFY(ok && cancel && tip);
    {
        // The last entry shares a source text with the OK button but sits under another context.
        // The OK button reading "Confirm" shows the dialog's own context is the one looked up.
        const TableTranslator english({{{"FreeLinkDialog", QStringLiteral("确认")}, QStringLiteral("Confirm")},
                                       {{"FreeLinkDialog", QStringLiteral("取消")}, QStringLiteral("Cancel")},
                                       {{"FreeLinkDialog", QStringLiteral("提示")}, QStringLiteral("Tip")},
                                       {{"FreeLinkDialog", QStringLiteral("Dialog")}, QStringLiteral("Links")},
                                       {{"KV260Form", QStringLiteral("确认")}, QStringLiteral("wrong context")}});
        // Retranslation runs while the translator is alive; the block's end destroys it before the
        // second call.
        dialog.retranslate();
        QCOMPARE(ok->text(), QStringLiteral("Confirm"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(tip->text(), QStringLiteral("Tip"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Links"));
        QCOMPARE(ok->property("class").toStringList(), QStringList{"mainBtn"});
        QCOMPARE(tip->property("class").toStringList(), QStringList{"titleText"});
    }
    dialog.retranslate(); // back to the source texts
    QCOMPARE(ok->text(), QStringLiteral("确认"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    QCOMPARE(tip->text(), QStringLiteral("提示"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
}

void TestFreeLinkDialog::ballGeometry_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<QPoint>>("topLefts");

    // A 343 x 344 view has its centre at (171, 172); the circle's radius is
    // 150 and each ball is 36 x 36. Products are truncated toward zero, so the
    // balls straight above, left and below sit one pixel inside the circle.
    const QList<QPoint> circle = {{303, 154}, {259, 48}, {153, 5}, {47, 48},
                                  {4, 154},   {47, 260}, {153, 303}, {259, 260}};
    // current takes 0, 3 and 6, giving the rows "ball 1 current", "ball 4 current" and "ball 7
    // current".
    for (int current = 0; current < 8; current += 3) {
        QList<QPoint> expected = circle;
        // The current ball moves to the centre, top-left (171 - 18, 172 - 18) = (153, 154). Every
        // other ball keeps its place on the circle, so the current ball's own slot stays empty.
        expected[current] = QPoint(153, 154);
        QTest::addRow("ball %d current", current + 1) << current << expected;
    }
}

void TestFreeLinkDialog::ballGeometry()
{
    QFETCH(int, current);
    QFETCH(QList<QPoint>, topLefts);

    FreeLinkDialog dialog;
    dialog.show();
    MZFreeJointDevice *view = dialog.freeJointDevice();
    view->mSetCurrentByIndex(current);
    QCOMPARE(view->currentBall(), view->balls().at(current));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(view->balls().at(i)->pos(), topLefts.at(i));
    // Angle 0 is to the right of the centre; the balls go counter-clockwise.
    QCOMPARE(view->ballPosition(0), QPoint(321, 172));
    // ballPosition gives a centre, not a top-left. At 90 degrees y is 172 - 149 = 23, one pixel
    // short of the radius. Subtracting the half ball, 18, gives the top-left y of 5 listed for
    // ball 3.
    QCOMPARE(view->ballPosition(90), QPoint(171, 23));
    dialog.hide();
}

void TestFreeLinkDialog::linesShowTheGroups()
{
    FreeLinkDialog dialog;
    dialog.show();
    MZFreeJointDevice *view = dialog.freeJointDevice();
    // Ball 1 in the middle, ball 3 straight above it: the line runs along x = 171.
    const QPoint between(170, 100);
    // With no links the point between the balls shows the view's white background.
    QCOMPARE(view->grab().toImage().pixelColor(between), QColor(Qt::white));
    run(view, QStringLiteral("k3"));
    // The line takes the holder's colour, ball 1's "#D4340D", not the colour of the ball it holds.
    QCOMPARE(view->grab().toImage().pixelColor(between), QColor("#D4340D"));
    run(view, QStringLiteral("k3"));
    QCOMPARE(view->grab().toImage().pixelColor(between), QColor(Qt::white));
    dialog.hide();
}

void TestFreeLinkDialog::clicks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("groups");

    QTest::newRow("link ball 3 to ball 1") << "k3" << "0:2";
    QTest::newRow("and unlink it again") << "k3 k3" << "";
    QTest::newRow("clicking the current ball does nothing") << "k2 k1" << "0:1";
    // Ball 1 holds balls 2 and 3. Then ball 4, now current, takes ball 2, which leaves ball 1's
    // group and joins ball 4's.
    QTest::newRow("a member moves to another holder") << "k2 k3 c4 k2" << "0:2 3:1";
    // Once ball 2 leaves, ball 1 holds nothing and its group no longer appears.
    QTest::newRow("the current ball leaves the group it belongs to") << "k2 c2 k5" << "1:4";
    // Ball 4 clicking holder ball 1 frees balls 2 and 3, and ball 1 becomes ball 4's member.
    QTest::newRow("a holder clicked dissolves its group") << "k2 k3 c4 k1" << "3:0";
    // Ball 2 clicking its own holder also dissolves that group: ball 3 is freed and ball 1 ends up
    // held by ball 2.
    QTest::newRow("a member clicking its holder") << "k2 k3 c2 k1" << "1:0";
    QTest::newRow("two groups side by side") << "k2 c3 k4 k5" << "0:1 2:3,4";
}

void TestFreeLinkDialog::clicks()
{
    QFETCH(QString, script);
    QFETCH(QString, groups);

    FreeLinkDialog dialog;
    dialog.show();
    run(dialog.freeJointDevice(), script);
    QCOMPARE(shownGroups(*dialog.freeJointDevice()), groups);
    dialog.hide();
}

void TestFreeLinkDialog::answers_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("emitted");

    // The relations signal comes only with OK, even with no links, where it carries the empty
    // record. OK and the close button both make exec() return 0, Cancel 1.
    QTest::newRow("OK") << "k3 c4 k2" << "main_btn_ok" << 0 << QStringList{"0:2 3:1"};
    QTest::newRow("OK with no links") << "" << "main_btn_ok" << 0 << QStringList{""};
    QTest::newRow("Cancel") << "k3" << "main_btn_cancel" << 1 << QStringList{};
    QTest::newRow("close button") << "k3" << "title_btn_close" << 0 << QStringList{};
}

void TestFreeLinkDialog::answers()
{
    QFETCH(QString, script);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QStringList, emitted);

    FreeLinkDialog dialog;
    QStringList received;
    connect(&dialog, &FreeLinkDialog::mRelationChanged, this,
            [&](FreeJointRelations *r) { received << groupsText(*r); });

    // The first step runs the script on the open dialog and the second clicks the button. Each
    // waits until the dialog is the active modal widget.
    ModalDriver driver;
    driver.then("FreeLinkDialog", [script](QDialog *d) { run(static_cast<FreeLinkDialog *>(d)->freeJointDevice(), script); })
        .click("FreeLinkDialog", qPrintable(button));
    // The driver must be started before exec(), which blocks; its steps run inside that call.
    driver.start();
    QCOMPARE(dialog.exec(), result);
    QVERIFY2(driver.finished(), qPrintable(driver.failure()));
    QCOMPARE(received, emitted);
    // Whichever button ended the run, the dialog must be hidden afterwards.
    QVERIFY(!dialog.isVisible());
}

void TestFreeLinkDialog::recordsFromOutside_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("groupCount");
    QTest::addColumn<QList<int>>("memberCounts");
    QTest::addColumn<QString>("shown");

    // Groups with only a holder are read but draw no line, so they vanish from the rebuilt text.
    QTest::newRow("groups as the window builds them from masks")
        << "0:1 1: 2:3 3: 4:5 5: 6:7 7:" << -1 << QList<int>{} << "0:1 2:3 4:5 6:7";
    QTest::newRow("group count 0 clears every line") << "0:1,2" << 0 << QList<int>{} << "";
    QTest::newRow("an empty group is skipped") << "0:1 5:6" << -1 << QList<int>{0, -1} << "5:6";
    QTest::newRow("a negative member count is an empty group") << "0:1 5:6" << -1 << QList<int>{-3, -1} << "5:6";
    QTest::newRow("members beyond the balls are skipped") << "0:8,1,-1,100,2" << -1 << QList<int>{} << "0:1,2";
    QTest::newRow("a holder beyond the balls skips its group") << "9:1,2 3:4" << -1 << QList<int>{} << "3:4";
    QTest::newRow("a negative holder skips its group") << "-1:1,2 3:4" << -1 << QList<int>{} << "3:4";
    // The record has ten groups and the count claims 1000. Only the ten are read, and the six
    // holder-only ones draw nothing, leaving four.
    QTest::newRow("a group count beyond the record reads ten groups")
        << "0:1 2:3 4:5 6:7 1: 3: 5: 7: 0: 2:" << 1000 << QList<int>{} << "0:1 2:3 4:5 6:7";
    QTest::newRow("a negative group count reads none") << "0:1" << -7 << QList<int>{} << "";
    // The record's ten entries are the holder and nine members, and all ten are read despite the
    // oversized count.
    QTest::newRow("a member count beyond the group reads ten members")
        << "0:1,2,3,4,5,6,7,1,2" << -1 << QList<int>{100000} << "0:1,2,3,4,5,6,7,1,2";
}

void TestFreeLinkDialog::recordsFromOutside()
{
    QFETCH(QString, record);
    QFETCH(int, groupCount);
    QFETCH(QList<int>, memberCounts);
    QFETCH(QString, shown);

    FreeJointRelations r = relationsFrom(record);
    // -1 keeps the count the parsed text gave; any other value overwrites it, as can the per-group
    // counts below.
    if (groupCount != -1)
        r.groupCount = groupCount;
    for (int g = 0; g < memberCounts.size(); ++g) {
        if (memberCounts.at(g) != -1)
            r.groups[g].memberCount = memberCounts.at(g);
    }

    FreeLinkDialog dialog;
    MZFreeJointDevice *view = dialog.freeJointDevice();
    // An earlier record with other links is set first. The expected text then also shows that a
    // new record replaces the old one instead of adding to it; for example, a group count of 0
    // leaves nothing.
    FreeJointRelations earlier = relationsFrom(QStringLiteral("0:1,2,3"));
    view->mSetRelations(&earlier);
    view->mSetRelations(&r);
    QCOMPARE(shownGroups(*view), shown);
}

void TestFreeLinkDialog::buildingStaysInsideTheRecord()
{
    // Ten groups all held by ball 1: it ends up linking its seven
    // neighbours ten times over, more than one group of the record holds.
    FreeJointRelations r;
    r.groupCount = 10;
    // Every group is filled, each holding ball 1 and then balls 1 to 8 as indices 0 to 7.
    for (FreeJointGroup &g : r.groups) {
        g.memberCount = 8;
        for (int m = 0; m < 8; ++m)
            g.members[m] = m;
    }
    FreeLinkDialog dialog;
    MZFreeJointDevice *view = dialog.freeJointDevice();
    view->mSetRelations(&r);
    // Each of the ten groups links ball 1 to its seven neighbours: 10 × 7 = 70 links.
    QCOMPARE(view->balls().at(0)->links().size(), 70);

    FreeJointRelations built;
    view->buildRelations(&built);
    // The rebuilt record folds all of ball 1's links into one group and stops at the group's
    // capacity. After holder 0 and members 1 to 7, the repeats 1 and 2 fill the remaining slots.
    QCOMPARE(built.groupCount, 1);
    QCOMPARE(built.groups[0].memberCount, FreeJointGroup::capacity);
    QCOMPARE(groupsText(built), QStringLiteral("0:1,2,3,4,5,6,7,1,2"));
}

void TestFreeLinkDialog::reopeningDoesNotPileUpConnections()
{
    // A normalised signal signature, the form ReceiverCount::of passes to QObject::receivers.
    const char *removeRequest = SIGNAL(mRemoveRequest(MZFreeLinkBall *));
    FreeLinkDialog dialog;
    MZFreeJointDevice *view = dialog.freeJointDevice();
    MZFreeLinkBall *ball2 = view->balls().at(1);
    MZFreeLinkBall *ball3 = view->balls().at(2);

    // The window sets the relations before every run.
    FreeJointRelations r = relationsFrom(QStringLiteral("0:1,2"));
    // Each run sets the same relations again, as the window does before every showing, and is then
    // closed with Cancel.
    for (int run = 0; run < 5; ++run) {
        view->mSetRelations(&r);
        view->mSetCurrentByIndex(3);
        ModalDriver driver;
        driver.click("FreeLinkDialog", "main_btn_cancel");
        driver.start();
        QCOMPARE(dialog.exec(), 1);
        QVERIFY2(driver.finished(), qPrintable(driver.failure()));
    }
    // After five runs each held ball still has exactly one connection for its remove request.
    QCOMPARE(ReceiverCount::of(ball2, removeRequest), 1);
    QCOMPARE(ReceiverCount::of(ball3, removeRequest), 1);

    // A member leaving its group, a holder unlinking it, and a cleared view
    // each cut the member's line to its holder.
    view->mSetCurrentByIndex(1);
    run(view, QStringLiteral("k5"));
    // Ball 2 left ball 1's group and now holds ball 5. Ball 5 gains a single connection and ball 3
    // keeps its one.
    QCOMPARE(shownGroups(*view), QStringLiteral("0:2 1:4"));
    QCOMPARE(ReceiverCount::of(view->balls().at(4), removeRequest), 1);
    QCOMPARE(ReceiverCount::of(ball3, removeRequest), 1);
    view->mSetCurrentByIndex(0);
    run(view, QStringLiteral("k3"));
    // Ball 1 clicking ball 3, which it holds, unlinks it and takes away its connection.
    QCOMPARE(ReceiverCount::of(ball3, removeRequest), 0);
    // Clearing the view must leave no ball with a remove-request connection.
    view->clearRelations();
    for (MZFreeLinkBall *ball : view->balls())
        QCOMPARE(ReceiverCount::of(ball, removeRequest), 0);
}

QTEST_MAIN(TestFreeLinkDialog)
#include "tst_freelinkdialog.moc"
