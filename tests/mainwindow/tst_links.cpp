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

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

// Linked channels in the whole window against the simulated amplifier: the
// followers mirror the leader on screen, the amplifier hears only the leader
// (and the follower's own mute, phase and delay), and a scene decoded while
// linked keeps every channel's own values.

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
    void jointAdjustFlagsItsSpeakers_data();
    void jointAdjustFlagsItsSpeakers();
    void sceneDecodedWhileLinkedKeepsEachChannel();
    void badRelationsAreSkipped();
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

void TestLinks::jointAdjustFlagsItsSpeakers_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flag"); // which of an item's two flags
    QTest::addColumn<QList<int>>("items"); // the delay panel's items (getItem) flagged

    QTest::newRow("front") << "main_combo_jaOverall1" << 1 << 1 << QList<int>{0, 1};
    QTest::newRow("rear") << "main_combo_jaOverall2" << 2 << 1 << QList<int>{2, 3};
    // The SUB is item 7; item 5 is the hidden second centre.
    QTest::newRow("centre and SUB") << "main_combo_jaOverall3" << 2 << 1 << QList<int>{4, 7};
    QTest::newRow("all four") << "main_combo_jaOverall4" << 3 << 2 << QList<int>{0, 1, 2, 3};
}

// The speakers adjusted together are flagged on the delay panel, and only they.
void TestLinks::jointAdjustFlagsItsSpeakers()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(int, flag);
    QFETCH(QList<int>, items);
    Rig rig;
    auto *sc = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
    // Each item's two flags, in the order the item makes them.
    const auto flagged = [sc](int which) {
        QList<int> out;
        for (int i = 0; i < 8; ++i) {
            QList<QLabel *> flags;
            for (QLabel *l : sc->getItem(i)->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                if (l->property("class").toStringList() == QStringList{QStringLiteral("scItemChannelLabel")})
                    flags << l;
            if (flags.size() == 2 && !flags.at(which - 1)->isHidden())
                out << i;
        }
        return out;
    };
    auto *box = rig.find<QComboBox>(qPrintable(combo));
    box->setCurrentIndex(index);
    QCOMPARE(flagged(flag), items);
    QCOMPARE(flagged(3 - flag), QList<int>());
    box->setCurrentIndex(0);
    QCOMPARE(flagged(1), QList<int>());
    QCOMPARE(flagged(2), QList<int>());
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

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
