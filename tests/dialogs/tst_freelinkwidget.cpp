// The free-link row: clicks link channels to the current one and give masks,
// masks rebuild the groups, and the two directions agree.

#include "mzfreelinkwidget.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives the free-link row through scripted clicks and channel switches, then checks three things:
// the eight relation bytes it emits, the boxes it shows checked, and the bytes computeChannelMasks
// writes. Byte i belongs to channel i+1. An unlinked channel holds only its own bit, and a group's
// leader holds the bits of every member while followers keep their own bit, so CH1 leading CH2
// reads 03 02 04 08 10 20 40 80. mSetValue goes the other way and rebuilds groups from bytes; the
// round-trip cases feed computed bytes back in and expect them unchanged and not emitted. A last
// case works the MZFreeLinkNode list directly to see who leads after a leader leaves.
FreeLinkBit8Channel masks(std::initializer_list<int> bytes)
{
    FreeLinkBit8Channel m;
    int i = 0;
    for (int b : bytes)
        m.relations[i++] = quint8(b);
    return m;
}

// Upper-case hex with spaces, so the tables can state expected masks as literal strings such as 03
// 02 04 08 10 20 40 80.
QString hex(const FreeLinkBit8Channel &m)
{
    return QString::fromLatin1(kvRecordBytes(m).toHex(' ')).toUpper();
}

// Runs a script on the row: "cN" makes channel N current (1-based, as the
// window's channel buttons), "kN" clicks the box of channel N.
void run(MZFreeLinkWidget &row, const QString &script)
{
    // Ops are split on spaces with empty pieces dropped, so an empty script does nothing. The
    // number after the letter is 1-based and is turned into the row's 0-based index, and any op
    // not starting with c is taken as a click.
    for (const QString &op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int channel = op.mid(1).toInt();
        if (op.startsWith(QLatin1Char('c')))
            row.setCurrentChannel(channel - 1);
        else
            QTest::mouseClick(row.box(channel - 1), Qt::LeftButton);
    }
}

QString checkedBoxes(const MZFreeLinkWidget &row)
{
    QStringList on;
    // Gives the checked boxes as 1-based numbers joined by spaces, e.g. 1 2 3, the form used in
    // the checked columns.
    for (int i = 0; i < 8; ++i) {
        if (row.box(i)->isChecked())
            on << QString::number(i + 1);
    }
    return on.join(QLatin1Char(' '));
}

FreeLinkBit8Channel computed(MZFreeLinkWidget &row)
{
    FreeLinkBit8Channel m;
    // The 0xEE fill makes any byte the row leaves unwritten show up as EE in the comparison.
    std::memset(m.relations, 0xEE, sizeof m.relations); // filled in place, whatever it held
    row.computeChannelMasks(m);
    return m;
}

} // namespace

class TestFreeLinkWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvRegisterValueTypes(); }

    void boxes_data();
    void boxes();

    void clicks_data();
    void clicks();
    void currentChannelOutOfRange_data();
    void currentChannelOutOfRange();
    void channelEnabled();

    void setValue_data();
    void setValue();
    void masksRoundTrip_data();
    void masksRoundTrip();
    void unrelatedClickKeepsOtherLeaders_data();
    void unrelatedClickKeepsOtherLeaders();

    void flagHandover_data();
    void flagHandover();
};

void TestFreeLinkWidget::boxes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hidden");
    // Channels 7 and 8 (index 6 and up) exist but are hidden; the other six are shown.
    for (int i = 0; i < 8; ++i)
        QTest::addRow("CH%d", i + 1) << i << (i >= 6);
}

void TestFreeLinkWidget::boxes()
{
    QFETCH(int, index);
    QFETCH(bool, hidden);

    MZFreeLinkWidget row;
    QCheckBox *box = row.box(index);
    QVERIFY(box);
    QCOMPARE(box->parent(), &row);
    QCOMPARE(box->text(), QStringLiteral("CH%1").arg(index + 1));
    // Boxes sit 120 px apart in one row, so CH3 (index 2) is at x 240, each 56 by 20.
    QCOMPARE(box->geometry(), QRect(120 * index, 0, 56, 20));
    QCOMPARE(box->property("class").toStringList(), QStringList{"DelayUintRadioButtons"});
    QCOMPARE(box->isHidden(), hidden);
    // Channel 1 is current and alone: only its own box is shown checked.
    QCOMPARE(box->isChecked(), index == 0);
    QCOMPARE(row.currentChannel(), 0);
    // A fresh row computes the same bytes as a default mask set, which the round-trip table gives
    // as 01 02 04 08 10 20 40 80.
    QCOMPARE(computed(row), FreeLinkBit8Channel());
}

void TestFreeLinkWidget::clicks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<QString>("checked");

    QTest::newRow("link CH2 to CH1") << "k2" << "03 02 04 08 10 20 40 80" << "1 2";
    // In k2 c2 k3, CH2 becomes current and adds CH3, so byte 1 becomes 07 (bits of CH1 to CH3) and
    // CH1 drops back to 01: the current channel takes the lead of the group it extends.
    QTest::newRow("CH2 current takes the lead of CH1's group")
        << "k2 c2 k3" << "01 07 04 08 10 20 40 80" << "1 2 3";
    QTest::newRow("uncheck a follower") << "k2 k3 k3" << "03 02 04 08 10 20 40 80" << "1 2";
    // Unchecking CH1 while it leads leaves CH2 and CH3 linked with CH2 now leading (06), and CH1
    // alone.
    QTest::newRow("uncheck the current channel itself")
        << "k2 k3 k1" << "01 06 04 08 10 20 40 80" << "1";
    QTest::newRow("a group led from the middle") << "c3 k5" << "01 02 14 08 10 20 40 80" << "3 5";
    // CH2 leaves CH1's group, so byte 0 goes back to 01, and joins CH3's group, so byte 2 becomes
    // 06.
    QTest::newRow("a channel moves from one group to another")
        << "k2 c3 k2" << "01 02 06 08 10 20 40 80" << "2 3";
    QTest::newRow("two groups") << "k2 c4 k5 k6" << "03 02 04 38 10 20 40 80" << "4 5 6";
    // Switching back to CH1 shows only CH1's group checked, while CH4's group stays in the bytes
    // as 18.
    QTest::newRow("back to CH1 shows its group") << "k2 c4 k5 c1" << "03 02 04 18 10 20 40 80" << "1 2";
}

void TestFreeLinkWidget::clicks()
{
    QFETCH(QString, script);
    QFETCH(QString, emitted);
    QFETCH(QString, checked);

    MZFreeLinkWidget row;
    row.show();
    QSignalSpy spy(&row, &MZFreeLinkWidget::mValueChanged);
    run(row, script);
    // Only clicks emit and channel switches add nothing, so k2 c2 k3 expects exactly two signals.
    const int clickCount = script.count(QLatin1Char('k'));
    QCOMPARE(spy.count(), clickCount);
    QCOMPARE(hex(spy.last().at(0).value<FreeLinkBit8Channel>()), emitted);
    QCOMPARE(checkedBoxes(row), checked);
    // The row's own view of its groups agrees with what it emitted.
    QCOMPARE(hex(computed(row)), emitted);
}

void TestFreeLinkWidget::currentChannelOutOfRange_data()
{
    QTest::addColumn<int>("index");
    // Indexes past the eight channels or below zero are ignored, and so is selecting the current
    // channel again. In each case nothing is emitted and the links made by k2 k3 stay, with CH1
    // leading (07).
    QTest::newRow("8") << 8;
    QTest::newRow("100") << 100;
    QTest::newRow("-1") << -1;
    QTest::newRow("the current one again") << 0;
}

void TestFreeLinkWidget::currentChannelOutOfRange()
{
    QFETCH(int, index);

    MZFreeLinkWidget row;
    row.show();
    run(row, QStringLiteral("k2 k3"));
    QSignalSpy spy(&row, &MZFreeLinkWidget::mValueChanged);
    row.setCurrentChannel(index);
    QCOMPARE(row.currentChannel(), 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(hex(computed(row)), QStringLiteral("07 02 04 08 10 20 40 80"));
    QCOMPARE(checkedBoxes(row), QStringLiteral("1 2 3"));
}

void TestFreeLinkWidget::channelEnabled()
{
    MZFreeLinkWidget row;
    // setChannelEnabled counts from 1, so channel 6 is box index 5.
    row.setChannelEnabled(6, false);
    QVERIFY(!row.box(5)->isEnabled());
    row.setChannelEnabled(6, true);
    QVERIFY(row.box(5)->isEnabled());
    // Channels are counted from 1; others name no box.
    row.setChannelEnabled(0, false);
    row.setChannelEnabled(9, false);
    for (int i = 0; i < 8; ++i)
        QVERIFY(row.box(i)->isEnabled());
}

void TestFreeLinkWidget::setValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<FreeLinkBit8Channel>("given");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<QString>("checked");

    // emits is true only when the given masks differ from what the row holds; equal masks stay
    // silent, even ones the row produced by clicks.
    QTest::newRow("the masks the row already has") << "" << FreeLinkBit8Channel() << false << "1";
    QTest::newRow("the masks it produced by clicks")
        << "k2 k3" << masks({0x07, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}) << false << "1 2 3";
    QTest::newRow("left/right pairs")
        << "" << masks({0x03, 0x02, 0x0C, 0x08, 0x30, 0x20, 0xC0, 0x80}) << true << "1 2";
    QTest::newRow("back to unlinked") << "k2 k3" << FreeLinkBit8Channel() << true << "1";
    // Emitted as given, even though the row would encode the overlap otherwise.
    QTest::newRow("overlapping groups")
        << "" << masks({0x03, 0x06, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}) << true << "1 2 3";
}

void TestFreeLinkWidget::setValue()
{
    QFETCH(QString, before);
    QFETCH(FreeLinkBit8Channel, given);
    QFETCH(bool, emits);
    QFETCH(QString, checked);

    MZFreeLinkWidget row;
    row.show();
    run(row, before);
    QSignalSpy spy(&row, &MZFreeLinkWidget::mValueChanged);
    row.mSetValue(given);
    QCOMPARE(spy.count(), emits ? 1 : 0);
    // The signal carries the masks as given, compared byte for byte through hex.
    if (emits)
        QCOMPARE(hex(spy.at(0).at(0).value<FreeLinkBit8Channel>()), hex(given));
    // Checked boxes show the group of the current channel, still CH1 here; with the overlapping
    // masks that is 1 2 3.
    QCOMPARE(checkedBoxes(row), checked);
}

void TestFreeLinkWidget::masksRoundTrip_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unlinked") << "" << "01 02 04 08 10 20 40 80";
    QTest::newRow("CH1 leads CH2") << "k2" << "03 02 04 08 10 20 40 80";
    QTest::newRow("CH2 leads CH1 and CH3") << "k2 c2 k3" << "01 07 04 08 10 20 40 80";
    // c4 k1 k2 k3 gives CH4 bits 0 to 3, which is 0F in byte 3.
    QTest::newRow("CH4 leads CH1 to CH3") << "c4 k1 k2 k3" << "01 02 04 0F 10 20 40 80";
    QTest::newRow("CH6 leads CH1, CH3 leads CH4")
        << "c6 k1 c3 k4" << "01 02 0C 08 10 21 40 80";
    QTest::newRow("three pairs led by the higher channel")
        << "c2 k1 c4 k3 c6 k5" << "01 03 04 0C 10 30 40 80";
    QTest::newRow("a leader handed on by unchecking")
        << "k2 k3 k1" << "01 06 04 08 10 20 40 80";
}

void TestFreeLinkWidget::masksRoundTrip()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);

    MZFreeLinkWidget source;
    source.show();
    run(source, script);
    const FreeLinkBit8Channel produced = computed(source);
    QCOMPARE(hex(produced), expected);

    // Fed to a fresh row, whatever its current channel, the masks come back unchanged.
    for (int current = 0; current < 6; ++current) {
        // Leaders come from the bytes, not from which channel is current, so each current channel
        // from CH1 to CH6 must recompute the same bytes.
        MZFreeLinkWidget row;
        row.setCurrentChannel(current);
        row.mSetValue(produced);
        QCOMPARE(hex(computed(row)), expected);

        // And fed again, nothing changes and nothing is emitted.
        QSignalSpy spy(&row, &MZFreeLinkWidget::mValueChanged);
        row.mSetValue(produced);
        QCOMPARE(spy.count(), 0);
    }

    // Fed back to the row that produced them, after it was unlinked.
    source.mSetValue(FreeLinkBit8Channel());
    source.mSetValue(produced);
    QCOMPARE(hex(computed(source)), expected);
}

void TestFreeLinkWidget::unrelatedClickKeepsOtherLeaders_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<FreeLinkBit8Channel>("given");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("emitted");

    // Here CH2 leads CH1 to CH3, so CH1, current after construction, is a follower.
    const FreeLinkBit8Channel ch2Leads = masks({0x01, 0x07, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
    QTest::newRow("CH2's group, then CH5 takes CH6")
        << "" << ch2Leads << "c5 k6" << "01 07 04 08 30 20 40 80";
    QTest::newRow("CH5 current before the masks arrive")
        << "c5" << ch2Leads << "k6" << "01 07 04 08 30 20 40 80";
    QTest::newRow("CH4 leads three, then CH5 takes CH6")
        << "" << masks({0x01, 0x02, 0x04, 0x0D, 0x10, 0x20, 0x40, 0x80}) << "c5 k6" << "01 02 04 0D 30 20 40 80";
    // CH1 is current but follows CH2: CH5 joins the group CH2 leads.
    QTest::newRow("pairs led by the higher channel, then CH5 joins CH1's group")
        << "" << masks({0x01, 0x03, 0x04, 0x0C, 0x10, 0x30, 0x40, 0x80}) << "k5" << "01 13 04 0C 10 20 40 80";
}

void TestFreeLinkWidget::unrelatedClickKeepsOtherLeaders()
{
    QFETCH(QString, first);
    QFETCH(FreeLinkBit8Channel, given);
    QFETCH(QString, then);
    QFETCH(QString, emitted);

    MZFreeLinkWidget row;
    row.show();
    run(row, first);
    row.mSetValue(given);
    QSignalSpy spy(&row, &MZFreeLinkWidget::mValueChanged);
    run(row, then);
    // Only the last emission is checked. Groups the click does not touch, like CH2's in the first
    // rows, must keep their leader instead of passing it to the current channel.
    QVERIFY(!spy.isEmpty());
    QCOMPARE(hex(spy.last().at(0).value<FreeLinkBit8Channel>()), emitted);
}

void TestFreeLinkWidget::flagHandover_data()
{
    QTest::addColumn<int>("leaving");
    QTest::addColumn<int>("newLeader");

    // The list 2 -> 1 -> 0 (head to tail), led by the node that leaves.
    QTest::newRow("the head hands to its next") << 2 << 1;
    QTest::newRow("a middle node hands to its next") << 1 << 0;
    QTest::newRow("the tail hands to its previous") << 0 << 1;
}

void TestFreeLinkWidget::flagHandover()
{
    QFETCH(int, leaving);
    QFETCH(int, newLeader);

    MZFreeLinkNode n0(0), n1(1), n2(2);
    MZFreeLinkNode *nodes[3] = {&n0, &n1, &n2};
    // n0 joins n1 and then n2, so from head to tail the list is n2, n1, n0. members() starts at
    // the node asked and wraps from the tail to the head, so n1 gives n1, n0, n2.
    n0.join(&n1);
    n0.join(&n2);
    QCOMPARE(n0.groupTail(), &n0);
    QCOMPARE(n2.members(), (QList<MZFreeLinkNode *>{&n2, &n1, &n0}));
    QCOMPARE(n1.members(), (QList<MZFreeLinkNode *>{&n1, &n0, &n2}));

    // The leaving node is made leader first, so unlink must hand the flag on: the head and middle
    // nodes pass it to their next, the tail to its previous.
    nodes[leaving]->setLeader();
    nodes[leaving]->unlink();
    // Asks node 1 if node 0 left, otherwise node 0.
    MZFreeLinkNode *rest = nodes[leaving == 0 ? 1 : 0];
    QCOMPARE(rest->leader(), nodes[newLeader]);
    QCOMPARE(rest->members().size(), 2);
    // The node that left is alone and keeps its own flag.
    QCOMPARE(nodes[leaving]->members(), QList<MZFreeLinkNode *>{nodes[leaving]});
    QCOMPARE(nodes[leaving]->leader(), nodes[leaving]);
}

QTEST_MAIN(TestFreeLinkWidget)
#include "tst_freelinkwidget.moc"
