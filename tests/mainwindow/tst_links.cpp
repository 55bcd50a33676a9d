#include "windowrig.h"

#include "kvresources.h"

#include "attributecatalogue.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzcombinationwidgetscitem.h"
#include "mzdeviceattribute.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "freelinkdialog.h"
#include "mzfreelinkwidget.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Linked channels in the whole window against the simulated amplifier: the
// followers mirror the leader on screen, the amplifier hears only the leader
// (and the follower's own mute, phase and delay), also when the leader is
// the higher channel, a scene decoded while linked keeps every channel's own
// values, and the strips and delay items flag the linked channels.

using windowrig::hexOf;
using windowrig::Rig;

namespace {

const FreeLinkBit8Channel kLeftRight = {{0x03, 0x02, 0x0C, 0x08, 0x30, 0x20, 0xC0, 0x80}};

MZCombinationWidgetCH *strip(Rig &rig, int channel)
{
    return rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)));
}

void setLinks(Rig &rig, const FreeLinkBit8Channel &masks)
{
    rig.device()->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(QVariant::fromValue(masks));
}

// Band 4's gain on channel c's own curve.
float band4(Rig &rig, int channel)
{
    return float(rig.find<EQPanel>("eqParams_eqpannel_pannel")->point(channel, 3)->yValue());
}

void setBand4OfChannel(Rig &rig, int channel, float gain)
{
    strip(rig, channel)->getChannelButton()->click();
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(gain);
}

// CH5 leads CH1: the leader's mask holds a lower channel; the follower keeps
// only its own bit.
const FreeLinkBit8Channel kFiveLeadsOne = {{0x01, 0x02, 0x04, 0x08, 0x11, 0x20, 0x40, 0x80}};

// The amplifier reports these links in its system record.
void reportLinks(Rig &rig, const FreeLinkBit8Channel &masks)
{
    QByteArray record = rig.amp.systemRecord();
    record.replace(68, 8, QByteArray(reinterpret_cast<const char *>(masks.relations), 8));
    rig.amp.setSystemRecord(record);
}

// The current channel: the strip whose channel button is checked.
int currentChannelOf(Rig &rig)
{
    for (int k = 1; k <= 8; ++k)
        if (strip(rig, k)->getChannelButton()->isChecked())
            return k;
    return 1;
}

bool anyVisible(QWidget *owner, const QString &styleClass)
{
    for (QLabel *label : owner->findChildren<QLabel *>())
        if (label->property("class").toStringList().contains(styleClass) && label->isVisibleTo(owner))
            return true;
    return false;
}

// The channels whose strip shows a link flag.
QList<int> flaggedStrips(Rig &rig)
{
    QList<int> out;
    for (int k = 1; k <= 8; ++k)
        if (anyVisible(strip(rig, k), QStringLiteral("chChannelLabelFlag")))
            out << k;
    return out;
}

// The channels whose item of the delay panel shows a link flag.
QList<int> flaggedDelayItems(Rig &rig)
{
    QList<int> out;
    auto *panel = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    for (int k = 1; k <= 8; ++k)
        if (anyVisible(panel->getItem(k - 1), QStringLiteral("scItemChannelLabel")))
            out << k;
    return out;
}

} // namespace

class TestLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init() { windowrig::shortenIntervals(); }
    void cleanup() { kvplatform::resetIntervals(); }

    void followerMirrorsLeaderButSendsOnlyItsOwn();
    void linkingOfflineCopiesTheLeader();
    void jointAdjustSelectsTheReference_data();
    void jointAdjustSelectsTheReference();
    void sceneDecodedWhileLinkedKeepsEachChannel();
    void badRelationsAreSkipped();
    void leaderAboveItsFollowerOffline();
    void leaderAboveItsFollowerOnline();
    void freeLinkFlags_data();
    void freeLinkFlags();
    void jointAdjustFlags_data();
    void jointAdjustFlags();
    void jointAdjustFlagsOfTwoLinks();
};

void TestLinks::followerMirrorsLeaderButSendsOnlyItsOwn()
{
    Rig rig;
    QVERIFY(rig.connect());
    setLinks(rig, kLeftRight);
    QVERIFY(rig.settle());
    strip(rig, 1)->getChannelButton()->click();
    const int from = rig.frames();

    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(5.0f);
    strip(rig, 1)->getGainEdit()->mSetValue(-3.0f);
    rig.find<MZCombinationWidgetFilter>("main_widget_HFilter")->getFreqEdit()->mSetValue(200.0f);
    QVERIFY(rig.settle());
    // CH2 follows in state and curve.
    QCOMPARE(band4(rig, 2), 5.0f);
    QCOMPARE(strip(rig, 2)->getGainEdit()->value(), -3.0f);
    const QStringList leaderOnly = rig.wire(from);
    for (const QString &f : leaderOnly)
        QVERIFY2(!f.startsWith(QLatin1String("W2.")), qPrintable(f));
    QVERIFY(!leaderOnly.isEmpty());

    // The follower's own settings still go.
    const int own = rig.frames();
    strip(rig, 2)->getMuteCheckBox()->click();
    strip(rig, 2)->getPhaseCheckBox()->click();
    rig.find<MZCombinationWidgetSC>("main_widget_chcontrol")->getEditFR()->mSetValue(1.5f);
    QVERIFY(rig.settle());
    const QStringList followerOwn = rig.wire(own).filter(QRegularExpression("^W2\\."));
    QCOMPARE(followerOwn.size(), 3);
    QVERIFY(followerOwn.at(0).startsWith(QLatin1String("W2.1:"))); // mute
    QVERIFY(followerOwn.at(1).startsWith(QLatin1String("W2.2:"))); // phase
    QVERIFY(followerOwn.at(2).startsWith(QLatin1String("W2.4:"))); // delay
}

void TestLinks::linkingOfflineCopiesTheLeader()
{
    Rig rig;
    setBand4OfChannel(rig, 1, 4.0f);
    setBand4OfChannel(rig, 2, -7.0f);
    strip(rig, 1)->getGainEdit()->mSetValue(-2.0f);
    strip(rig, 2)->getGainEdit()->mSetValue(-9.0f);
    strip(rig, 1)->getChannelButton()->click();
    const int from = rig.frames();
    setLinks(rig, kLeftRight);
    QCOMPARE(band4(rig, 2), 4.0f);
    QCOMPARE(strip(rig, 2)->getGainEdit()->value(), -2.0f);
    // Other pairs lead their own: CH4 is CH3's, not CH1's.
    QCOMPARE(band4(rig, 1), 4.0f);
    QCOMPARE(rig.frames(), from);
    // From now on a change of CH1 reaches CH2.
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(1.0f);
    QCOMPARE(band4(rig, 2), 1.0f);
    QCOMPARE(rig.frames(), from);
}

void TestLinks::jointAdjustSelectsTheReference_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("follower");

    QTest::newRow("front, front right") << "main_combo_jaOverall1" << 2 << 2 << 1;
    QTest::newRow("rear, rear left") << "main_combo_jaOverall2" << 1 << 3 << 4;
    QTest::newRow("centre/sub, sub") << "main_combo_jaOverall3" << 2 << 6 << 5;
    QTest::newRow("all four, rear left") << "main_combo_jaOverall4" << 3 << 3 << 1;
}

void TestLinks::jointAdjustSelectsTheReference()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(int, current);
    QFETCH(int, follower);
    Rig rig;
    auto *box = rig.find<QComboBox>(qPrintable(combo));
    box->setCurrentIndex(index);
    QVERIFY(strip(rig, current)->getChannelButton()->isChecked());
    // The group is joined: a change on the reference reaches the follower.
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(3.5f);
    QCOMPARE(band4(rig, follower), 3.5f);
    // Back to off: the group parts, the reference stays current.
    box->setCurrentIndex(0);
    QVERIFY(strip(rig, current)->getChannelButton()->isChecked());
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(-1.5f);
    QCOMPARE(band4(rig, follower), 3.5f);
}

void TestLinks::sceneDecodedWhileLinkedKeepsEachChannel()
{
    Rig rig;
    setBand4OfChannel(rig, 1, 5.0f);
    setBand4OfChannel(rig, 2, -6.0f);
    strip(rig, 1)->getGainEdit()->mSetValue(-1.0f);
    strip(rig, 2)->getGainEdit()->mSetValue(-8.0f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.sce"));
    QVERIFY(rig.device()->saveSceneFile(path));

    strip(rig, 1)->getChannelButton()->click();
    setLinks(rig, kLeftRight);
    QCOMPARE(band4(rig, 2), 5.0f);
    QVERIFY(rig.window->decodeWithLinksSuspended([&] { return rig.device()->loadSceneFile(path); }));
    QCOMPARE(band4(rig, 1), 5.0f);
    QCOMPARE(band4(rig, 2), -6.0f);
    QCOMPARE(strip(rig, 1)->getGainEdit()->value(), -1.0f);
    QCOMPARE(strip(rig, 2)->getGainEdit()->value(), -8.0f);
    // The link is back, and copied nothing.
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(2.0f);
    QCOMPARE(band4(rig, 2), 2.0f);
    // A file that is no scene changes nothing and leaves the link in place.
    const QString bad = dir.filePath(QStringLiteral("bad.sce"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a scene");
    f.close();
    QVERIFY(!rig.window->decodeWithLinksSuspended([&] { return rig.device()->loadSceneFile(bad); }));
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(3.0f);
    QCOMPARE(band4(rig, 2), 3.0f);
}

void TestLinks::badRelationsAreSkipped()
{
    Rig rig;
    FreeJointRelations r;
    r.groupCount = 4;
    r.groups[0].memberCount = 0;                                       // empty
    r.groups[1].memberCount = 2, r.groups[1].members[0] = 9, r.groups[1].members[1] = 0; // leader no channel
    r.groups[2].memberCount = 2, r.groups[2].members[0] = -1, r.groups[2].members[1] = 1;
    r.groups[3].memberCount = 3, r.groups[3].members[0] = 2, r.groups[3].members[1] = 3,
    r.groups[3].members[2] = 12; // a member above 7 is ignored
    QVERIFY(QMetaObject::invokeMethod(rig.window.get(), "mDealFreeLinkChanged", Q_ARG(FreeJointRelations *, &r)));
    FreeLinkBit8Channel expected;
    expected.relations[2] = 0x0C;
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), expected);
    // No list at all leaves the masks alone.
    QVERIFY(QMetaObject::invokeMethod(rig.window.get(), "mDealFreeLinkChanged",
                                      Q_ARG(FreeJointRelations *, nullptr)));
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), expected);
}

// Linking offline copies the leader to its followers, also when the leader
// is the higher channel: with CH5 current, checking CH1 on the free-link row
// gives CH1 the values of CH5, never the reverse.
void TestLinks::leaderAboveItsFollowerOffline()
{
    Rig rig;
    setBand4OfChannel(rig, 1, -7.0f);
    setBand4OfChannel(rig, 5, 4.0f);
    strip(rig, 1)->getGainEdit()->mSetValue(-9.0f);
    strip(rig, 5)->getGainEdit()->mSetValue(-2.0f);

    strip(rig, 5)->getChannelButton()->click();
    auto *row = rig.find<MZFreeLinkWidget>("main_widget_freellink");
    row->box(0)->click();
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), kFiveLeadsOne);

    QCOMPARE(band4(rig, 1), 4.0f);
    QCOMPARE(strip(rig, 1)->getGainEdit()->value(), -2.0f);
    QCOMPARE(band4(rig, 5), 4.0f);
    QCOMPARE(strip(rig, 5)->getGainEdit()->value(), -2.0f);
    // And from now on a change of either reaches the other.
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(1.5f);
    QCOMPARE(band4(rig, 1), 1.5f);
    QCOMPARE(rig.frames(), 0);
}

// The amplifier reports CH5 leading CH1: CH1's own settings still go, the
// shared ones only from CH5, and CH1 follows CH5 on screen.
void TestLinks::leaderAboveItsFollowerOnline()
{
    Rig rig;
    reportLinks(rig, kFiveLeadsOne);
    QVERIFY(rig.connect());
    QCOMPARE(rig.value(AttributeID_KV260_FreeLink).value<FreeLinkBit8Channel>(), kFiveLeadsOne);

    strip(rig, 5)->getChannelButton()->click();
    int from = rig.frames();
    rig.find<MZCombinationWidgetEQParams>("eq4")->getGainEdit()->mSetValue(5.0f);
    strip(rig, 5)->getGainEdit()->mSetValue(-4.0f);
    QVERIFY(rig.settle());
    QCOMPARE(band4(rig, 1), 5.0f);
    QCOMPARE(strip(rig, 1)->getGainEdit()->value(), -4.0f);
    QCOMPARE(rig.wire(from), (QStringList{"W5.11:" + hexOf(rig.amp.channelRecord(5).mid(24 + 14 * 3, 14)),
                                           "W5.3:" + hexOf(floatBytes(-4.0f))}));

    // The follower's own settings go; its share does not.
    strip(rig, 1)->getChannelButton()->click();
    from = rig.frames();
    strip(rig, 1)->getMuteCheckBox()->click();
    strip(rig, 1)->getGainEdit()->mSetValue(-6.0f);
    QVERIFY(rig.settle());
    const QStringList sent = rig.wire(from);
    QVERIFY2(sent.contains(QStringLiteral("W1.1:01")), qPrintable(sent.join(' ')));
    QVERIFY2(sent.filter(QRegularExpression("^W1\\.3:")).isEmpty(), qPrintable(sent.join(' ')));
}

// The strips flag the other members of the current channel's group.
void TestLinks::freeLinkFlags_data()
{
    QTest::addColumn<FreeLinkBit8Channel>("masks");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("flagged");

    const FreeLinkBit8Channel unlinked;
    const FreeLinkBit8Channel oneLeadsTwoAndThree = {{0x07, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}};
    QTest::newRow("unlinked") << unlinked << 1 << QList<int>{};
    QTest::newRow("CH5 leads CH1, CH1 current") << kFiveLeadsOne << 1 << QList<int>{5};
    QTest::newRow("CH5 leads CH1, CH5 current") << kFiveLeadsOne << 5 << QList<int>{1};
    QTest::newRow("CH5 leads CH1, CH3 current") << kFiveLeadsOne << 3 << QList<int>{};
    QTest::newRow("pairs, CH2 current") << kLeftRight << 2 << QList<int>{1};
    QTest::newRow("pairs, CH3 current") << kLeftRight << 3 << QList<int>{4};
    QTest::newRow("CH1 leads CH2 and CH3, CH3 current") << oneLeadsTwoAndThree << 3 << QList<int>{1, 2};
    QTest::newRow("CH1 leads CH2 and CH3, CH1 current") << oneLeadsTwoAndThree << 1 << QList<int>{2, 3};
}

void TestLinks::freeLinkFlags()
{
    QFETCH(FreeLinkBit8Channel, masks);
    QFETCH(int, current);
    QFETCH(QList<int>, flagged);

    Rig rig;
    reportLinks(rig, masks);
    QVERIFY(rig.connect());
    strip(rig, current)->getChannelButton()->click();
    QCOMPARE(flaggedStrips(rig), flagged);
    // A free link flags no item of the delay panel.
    QCOMPARE(flaggedDelayItems(rig), QList<int>{});
}

// A joint adjustment flags its channels' strips and the delay panel's items
// of its speakers while on: a pair with the first flag, the four with the
// second; its reference channel becomes the current one.
void TestLinks::jointAdjustFlags_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flag");        // which of the two flags
    QTest::addColumn<QList<int>>("strips"); // the channels whose strip is flagged
    QTest::addColumn<QList<int>>("items");  // the delay panel's items (getItem) flagged
    QTest::addColumn<int>("current");

    QTest::newRow("front, front left") << "main_combo_jaOverall1" << 1 << 1 << QList<int>{1, 2} << QList<int>{0, 1} << 1;
    QTest::newRow("front, front right") << "main_combo_jaOverall1" << 2 << 1 << QList<int>{1, 2} << QList<int>{0, 1} << 2;
    QTest::newRow("rear, rear right") << "main_combo_jaOverall2" << 2 << 1 << QList<int>{3, 4} << QList<int>{2, 3} << 4;
    // The SUB is item 7; item 5 is the hidden second centre.
    QTest::newRow("centre and SUB, SUB") << "main_combo_jaOverall3" << 2 << 1 << QList<int>{5, 6} << QList<int>{4, 7} << 6;
    QTest::newRow("all four, rear left") << "main_combo_jaOverall4" << 3 << 2 << QList<int>{1, 2, 3, 4}
                                         << QList<int>{0, 1, 2, 3} << 3;
}

void TestLinks::jointAdjustFlags()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(int, flag);
    QFETCH(QList<int>, strips);
    QFETCH(QList<int>, items);
    QFETCH(int, current);

    Rig rig;
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    // The owners (1-based strips, 0-based items) whose flag `which` shows.
    const auto flagged = [&](bool onStrips, int which) {
        QList<int> out;
        for (int i = 0; i < 8; ++i) {
            QWidget *owner = onStrips ? static_cast<QWidget *>(strip(rig, i + 1)) : sc->getItem(i);
            const QString styleClass = onStrips ? QStringLiteral("chChannelLabelFlag") : QStringLiteral("scItemChannelLabel");
            QList<QLabel *> flags;
            for (QLabel *l : owner->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                if (l->property("class").toStringList().contains(styleClass))
                    flags << l;
            if (flags.size() == 2 && flags.at(which - 1)->isVisibleTo(owner))
                out << (onStrips ? i + 1 : i);
        }
        return out;
    };
    auto *box = rig.find<QComboBox>(qPrintable(combo));
    box->setCurrentIndex(index);
    QCOMPARE(currentChannelOf(rig), current);
    QCOMPARE(flagged(true, flag), strips);
    QCOMPARE(flagged(true, 3 - flag), QList<int>());
    QCOMPARE(flagged(false, flag), items);
    QCOMPARE(flagged(false, 3 - flag), QList<int>());

    // Another channel made current keeps the flags while the combo is on.
    strip(rig, current == 1 ? 3 : 1)->getChannelButton()->click();
    QCOMPARE(flagged(true, flag), strips);
    QCOMPARE(flagged(false, flag), items);

    box->setCurrentIndex(0);
    for (int which = 1; which <= 2; ++which) {
        QCOMPARE(flagged(true, which), QList<int>());
        QCOMPARE(flagged(false, which), QList<int>());
    }
}

// The pair and the four have flags of their own: ending the four leaves the
// pair's flags.
void TestLinks::jointAdjustFlagsOfTwoLinks()
{
    Rig rig;
    rig.find<QComboBox>("main_combo_jaOverall1")->setCurrentIndex(1);
    rig.find<QComboBox>("main_combo_jaOverall4")->setCurrentIndex(1);
    QCOMPARE(flaggedStrips(rig), (QList<int>{1, 2, 3, 4}));
    rig.find<QComboBox>("main_combo_jaOverall4")->setCurrentIndex(0);
    QCOMPARE(flaggedStrips(rig), (QList<int>{1, 2}));
    QCOMPARE(flaggedDelayItems(rig), (QList<int>{1, 2}));
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
