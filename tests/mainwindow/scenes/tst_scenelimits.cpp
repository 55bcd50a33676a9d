// Scene files whose values the controls cannot show: out of their ranges, or
// no numbers at all. Loaded through the window's load dialog, offline and
// against the simulated amplifier, such a file is limited once, in the device
// model, and the model, the controls, a saved file and what the amplifier
// gets all hold the limited values; the user is told once. A file in range
// loads, saves and goes out byte for byte.

#include "scenetestsupport.h"

#include "combinedfrequencydialog.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "kvresources.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzlineedit.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <optional>

using windowrig::Rig;
using namespace scenetest;

namespace {

const QString kLimitedText = QStringLiteral("场景文件中有些数值超出了允许的范围，已限制在范围之内：\n%1");

constexpr int kBandsAt = 24;
constexpr int kDeqAt = 458;
constexpr int kDeqSeries = 9; // the dynamic-EQ points on the graph

// A field's bytes as the number a control shows.
double numberOf(const QByteArray &bytes)
{
    if (bytes.size() == 1)
        return quint8(bytes.at(0));
    float v = 0.0f;
    std::memcpy(&v, bytes.constData(), sizeof v);
    return v;
}

// What the control that edits the field at this offset of the channel's
// record shows, read off the control; nullopt for a field no visible control
// shows (the graph's dynamic-EQ points carry no numbers of their own). The
// EQ page shows CH1.
std::optional<double> shown(const Rig &rig, int channel, int offset)
{
    auto *strip = rig.find<MZCombinationWidgetCH>(qPrintable(QStringLiteral("main_widget_ch%1").arg(channel)));
    const auto filter = [&](const char *name) { return rig.find<MZCombinationWidgetFilter>(name); };
    auto *panel = rig.find<EQPanel>("eqParams_eqpannel_pannel");
    switch (offset) {
    case 0: {
        int mask = 0;
        for (int r = 0; r < 4; ++r)
            if (rig.window->routingDialog().button(r, channel - 1)->isChecked())
                mask |= 1 << r;
        return mask;
    }
    case 1: return strip->getMuteCheckBox()->isChecked();
    case 2: return strip->getPhaseCheckBox()->isChecked();
    case 3: return strip->getGainEdit()->value();
    case 7: {
        auto *delays = rig.find<MZCombinationWidgetSC>("main_widget_chcontrol");
        MZLineEdit *const edits[6] = {delays->getEditFL(), delays->getEditFR(),     delays->getEditRL(),
                                      delays->getEditRR(), delays->getEditCenter(), delays->getEditSub()};
        return edits[channel - 1]->value(); // in ms, the unit shown
    }
    case 11: return filter("main_widget_HFilter")->getFreqEdit()->value();
    case 15: return filter("main_widget_HFilter")->findChildren<QComboBox *>().at(1)->currentIndex();
    case 16: return filter("main_widget_HFilter")->getTypeComboBox()->currentIndex();
    case 17: return filter("main_widget_LFilter")->getFreqEdit()->value();
    case 21: return filter("main_widget_LFilter")->findChildren<QComboBox *>().at(1)->currentIndex();
    case 22: return filter("main_widget_LFilter")->getTypeComboBox()->currentIndex();
    case 23: return rig.find<QAbstractButton>("eqParams_checkbox_pass")->isChecked();
    case kDeqAt: {
        const char *const modes[3] = {"ais_rbtn_off", "ais_rbtn_below", "ais_rbtn_above"};
        for (int m = 0; m < 3; ++m)
            if (rig.find<QAbstractButton>(modes[m])->isChecked())
                return m;
        return -1;
    }
    case kDeqAt + 1: return rig.find<MZLineEdit>("ais_edit_ais")->value();
    case kDeqAt + 5 + 1: return panel->point(kDeqSeries, 0)->eqPointValue().type;
    default: break;
    }
    if (offset >= kBandsAt && offset < kDeqAt) {
        const int band = (offset - kBandsAt) / 14;
        auto *editor = rig.find<MZCombinationWidgetEQParams>(qPrintable(QStringLiteral("eq%1").arg(band + 1)));
        switch ((offset - kBandsAt) % 14) {
        case 1: return panel->point(0, band)->eqPointValue().type;
        case 2: return editor->getFreqEdit()->value();
        case 6: return editor->getGainEdit()->value();
        case 10: return editor->getQEdit()->value();
        default: break;
        }
    }
    return std::nullopt;
}

// The fields the amplifier's own channel record carries back: all but the
// band types and the dynamic EQ.
bool readBack(int offset)
{
    if (offset < kBandsAt)
        return true;
    return offset < kDeqAt && (offset - kBandsAt) % 14 != 1;
}

// Every channel attribute of the model, as the limited file decodes.
QStringList channelModel(const Rig &rig)
{
    QStringList out;
    for (quint16 id = kvChannelAttributeId(1, 0); id <= kvChannelAttributeId(6, 47); ++id)
        out << QString::number(id) + QLatin1Char(' ') + describeValue(rig.value(id));
    return out;
}

QStringList channelValues(const QByteArray &scene)
{
    QStringList out;
    for (const AttributeValue &v : kvSceneImageValues(*kvSceneImageFromBytes(scene)))
        out << QString::number(v.id) + QLatin1Char(' ') + describeValue(v.value);
    return out;
}

// The scene the window pushed: the pieces of the (0,5) transfer on the wire.
QByteArray pushedScene(const QStringList &wire)
{
    QByteArray pushed;
    bool header = true;
    for (const QString &frame : wire) {
        if (!frame.startsWith(QLatin1String("W0.5:")))
            continue;
        const QByteArray piece = QByteArray::fromHex(frame.mid(5).toLatin1());
        if (!header)
            pushed += piece.mid(1);
        header = false;
    }
    return pushed;
}

} // namespace

class TestSceneLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void init();
    void cleanup() { kvplatform::resetIntervals(); }

    void offline_data();
    void offline();
    void connected_data() { offline_data(); }
    void connected();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void load(Rig &rig, const QString &file);
    void save(Rig &rig, const QString &file);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSceneLimits::init()
{
    windowrig::shortenIntervals();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSceneLimits::load(Rig &rig, const QString &file)
{
    FileAnswers answers(path(file));
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_btn_btn");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_load")->click());
}

void TestSceneLimits::save(Rig &rig, const QString &file)
{
    FileAnswers answers(path(file));
    ModalDriver driver;
    driver.click("MZSaveLoadDialog", "main_btn_btn");
    DRIVE(driver, rig.find<QAbstractButton>("title_btn_save")->click());
}

void TestSceneLimits::offline_data()
{
    QTest::addColumn<QByteArray>("scene");
    QTest::addColumn<QByteArray>("limited"); // the same for a scene in range
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("offset"); // of the field out of range; -1 none
    QTest::addColumn<int>("width");  // its bytes

    for (const auto &s : inRangeScenes())
        QTest::addRow("in range: %s", s.first) << s.second << s.second << 0 << -1 << 0;
    const QByteArray busy = kvRecordBytes(busyScene());
    for (const OutOfRangeField &f : outOfRangeFields())
        QTest::newRow(f.name) << sceneWith(busy, f.channel, f.offset, f.bad)
                              << sceneWith(busy, f.channel, f.offset, f.kept) << f.channel << f.offset
                              << f.kept.size();
    // The file of the report: several channels and kinds at once, one message.
    QByteArray many = busy;
    QByteArray manyLimited = busy;
    const auto both = [&](int channel, int offset, float bad, float kept) {
        many = sceneWith(many, channel, offset, sceneFieldBytes(bad));
        manyLimited = sceneWith(manyLimited, channel, offset, sceneFieldBytes(kept));
    };
    both(1, 3, 100.0f, 0.0f);
    both(1, 7, 500.0f, 20.0f);
    both(1, kBandsAt + 14 * 3 + 6, 60.0f, 12.0f);
    both(2, 3, std::numeric_limits<float>::quiet_NaN(), 0.0f);
    both(2, 7, -5.0f, 0.0f);
    both(2, kBandsAt + 14 * 3 + 6, std::numeric_limits<float>::infinity(), 0.0f);
    both(2, kBandsAt + 14 * 3 + 10, 0.0f, 0.4f);
    both(3, 3, -1000.0f, -60.0f);
    QTest::newRow("many at once") << many << manyLimited << 1 << 3 << 4;
}

void TestSceneLimits::offline()
{
    QFETCH(QByteArray, scene);
    QFETCH(QByteArray, limited);
    QFETCH(int, channel);
    QFETCH(int, offset);
    QFETCH(int, width);
    QVERIFY(writeFile(path("in.sce"), scene));

    Rig rig;
    QVERIFY(rig.find<QAbstractButton>("main_checkbox_ms")->isChecked());
    load(rig, "in.sce");
    QVERIFY(rig.settle());

    QCOMPARE(messages(), limited == scene ? QStringList()
                                          : QStringList{kLimitedText.arg(QDir::toNativeSeparators(path("in.sce")))});
    QCOMPARE(rig.wire(), QStringList());
    // The model holds the limited scene, every value of it.
    QCOMPARE(channelModel(rig), channelValues(limited));
    // The control shows the same value.
    if (const std::optional<double> value = offset >= 0 ? shown(rig, channel, offset) : std::nullopt)
        QCOMPARE(*value, numberOf(limited.mid(5 + 515 * (channel - 1) + offset, width)));
    // What is saved is the limited scene, byte for byte.
    save(rig, "out.sce");
    QCOMPARE(readFile(path("out.sce")), limited);
}

void TestSceneLimits::connected()
{
    QFETCH(QByteArray, scene);
    QFETCH(QByteArray, limited);
    QFETCH(int, channel);
    QFETCH(int, offset);
    QFETCH(int, width);
    QVERIFY(writeFile(path("in.sce"), scene));

    Rig rig;
    QVERIFY(rig.connect());
    const int from = rig.frames();
    load(rig, "in.sce");
    QVERIFY(waitFor([&] { return rig.amp.completedTransfers() == 1; }));
    QVERIFY(rig.settle());

    QCOMPARE(messages(), limited == scene ? QStringList()
                                          : QStringList{kLimitedText.arg(QDir::toNativeSeparators(path("in.sce")))});
    // The wire carries the limited scene, and the amplifier holds it.
    QCOMPARE(pushedScene(rig.wire(from)), limited);
    QCOMPARE(rig.amp.scene().mid(5), limited.mid(5));
    if (offset < 0 || !readBack(offset))
        return;
    // Read back from the amplifier, the model and the control hold it too.
    // (Band gain and Q come back as codes in tenths.)
    const int at = 5 + 515 * (channel - 1) + offset;
    const double kept = numberOf(limited.mid(at, width));
    const std::optional<double> value = shown(rig, channel, offset);
    QVERIFY(value);
    QVERIFY2(std::abs(*value - kept) < 1e-4, qPrintable(QStringLiteral("%1, not %2").arg(*value).arg(kept)));
    save(rig, "out.sce");
    const double saved = numberOf(readFile(path("out.sce")).mid(at, width));
    QVERIFY2(std::abs(saved - kept) < 1e-4, qPrintable(QStringLiteral("%1, not %2").arg(saved).arg(kept)));
}

QTEST_MAIN(TestSceneLimits)
#include "tst_scenelimits.moc"
