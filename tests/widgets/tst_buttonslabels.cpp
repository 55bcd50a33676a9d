#include "intervals.h"
#include "mzbuttongroup.h"
#include "mzcheckbox.h"
#include "mzradiobutton.h"
#include "mzstatevalue.h"
#include "qlabeldspswitch.h"
#include "widgettesthelpers.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

namespace {

// Answers for one context only, so a test sees which context a text asks.
class ContextTranslator : public QTranslator
{
public:
    ContextTranslator(const char *context, QHash<QString, QString> texts)
        : m_context(context), m_texts(std::move(texts))
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, m_context) != 0)
            return QString();
        return m_texts.value(QString::fromUtf8(sourceText));
    }

private:
    const char *m_context;
    QHash<QString, QString> m_texts;
};

// The DEQ mode group as the main window builds it: three buttons, ids 0 to 2.
struct ModeGroup
{
    ModeGroup()
    {
        for (int id = 0; id < 3; ++id) {
            buttons[id] = new QRadioButton(&panel);
            group.addButton(buttons[id], id);
        }
    }
    QWidget panel;
    MZButtonGroup group;
    QRadioButton *buttons[3];
};

} // namespace

class TestButtonsLabels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();

    void groupUserCheckReachesTheBoundHolder();
    void groupDeviceValueMovesTheButtons();
    void groupChangeStateShowsAndAnnounces();

    void checkBoxHoldersFollowTheBox();
    void indicatorFillsTheButton_data();
    void indicatorFillsTheButton();
    void sameSizeLeavesTheSheetAlone();
    void clickOnTheCaptionTogglesTheBox();

    void dspNoticeStates();
    void dspNoticeTextsComeFromItsOwnContext();
};

void TestButtonsLabels::init()
{
    kvplatform::resetIntervals();
}

void TestButtonsLabels::cleanupTestCase()
{
    kvplatform::resetIntervals();
}

void TestButtonsLabels::groupUserCheckReachesTheBoundHolder()
{
    ModeGroup m;
    for (int i = 0; i < 3; ++i)
        m.group.addState(m.buttons[0]);
    QCOMPARE(m.group.stateCount(), 3);
    QCOMPARE(m.group.currentStateIndex(), -1);
    m.group.changeState(1);

    MZStateValue *bound = m.group.state(1);
    bound->mSetValue(0); // as the device left it
    QSignalSpy ids(bound, qOverload<int>(&MZStateValue::mValueChanged));
    m.buttons[2]->click();
    QCOMPARE(bound->button(), m.buttons[2]);
    QCOMPARE(ids.count(), 1);
    QCOMPARE(ids.at(0).at(0).toInt(), 2);
    // The holder now holds the chosen id, so that the device reporting its
    // earlier value again (a preset load, say) moves the buttons back.
    QCOMPARE(bound->toInt(), 2);
    QCOMPARE(m.group.state(0)->button(), m.buttons[0]);
    QCOMPARE(m.group.state(2)->button(), m.buttons[0]);

    bound->mSetValue(0);
    QVERIFY(m.buttons[0]->isChecked());
    QCOMPARE(bound->button(), m.buttons[0]);
    QCOMPARE(ids.last().at(0).toInt(), 0); // the device's value, announced to the other listeners
}

void TestButtonsLabels::groupDeviceValueMovesTheButtons()
{
    ModeGroup m;
    for (int i = 0; i < 3; ++i)
        m.group.addState(m.buttons[0]);
    m.group.changeState(0);
    QVERIFY(m.buttons[0]->isChecked());

    // A holder that is not shown keeps its button without touching the screen.
    m.group.state(2)->mSetValue(1);
    QCOMPARE(m.group.state(2)->button(), m.buttons[1]);
    QVERIFY(m.buttons[0]->isChecked());

    // The shown one checks its button.
    m.group.state(0)->mSetValue(2);
    QCOMPARE(m.group.state(0)->button(), m.buttons[2]);
    QVERIFY(m.buttons[2]->isChecked());

    // An id without a button changes nothing.
    m.group.state(0)->mSetValue(7);
    QCOMPARE(m.group.state(0)->button(), m.buttons[2]);
    QVERIFY(m.buttons[2]->isChecked());
}

void TestButtonsLabels::groupChangeStateShowsAndAnnounces()
{
    ModeGroup m;
    m.group.addState(m.buttons[0]);
    m.group.addState(m.buttons[0]);
    m.group.state(1)->mSetValue(2);
    QSignalSpy spy(&m.group, &MZButtonGroup::mStateChanged);

    m.group.changeState(1);
    QVERIFY(m.buttons[2]->isChecked());
    QCOMPARE(m.group.currentStateIndex(), 1);
    m.group.changeState(0);
    QVERIFY(m.buttons[0]->isChecked());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(spy.at(1).at(0).toInt(), 0);

    // The holder left behind no longer drives the screen.
    m.group.state(1)->mSetValue(1);
    QVERIFY(m.buttons[0]->isChecked());

    for (int bad : {-1, 2, 9})
        m.group.changeState(bad);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(m.group.currentStateIndex(), 0);
}

void TestButtonsLabels::checkBoxHoldersFollowTheBox()
{
    MZCheckBox box;
    box.addState(true);
    box.addState(false);
    QCOMPARE(box.stateCount(), 2);
    QVERIFY(!box.state(2));

    box.changeState(0);
    QVERIFY(box.isChecked());
    box.changeState(1);
    QVERIFY(!box.isChecked());
    QCOMPARE(box.state(0)->toBool(), true);

    box.click(); // the user
    QCOMPARE(box.state(1)->toBool(), true);
    QCOMPARE(box.state(0)->toBool(), true);
    box.state(1)->mSetValue(false); // the device
    QVERIFY(!box.isChecked());
    box.state(0)->mSetValue(false); // not shown
    box.changeState(5);
    QVERIFY(!box.isChecked());
    box.state(1)->mSetValue(true);
    QVERIFY(box.isChecked());
}

void TestButtonsLabels::indicatorFillsTheButton_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("60 x 24") << QSize(60, 24);
    QTest::newRow("20 x 20") << QSize(20, 20);
    QTest::newRow("125 x 24") << QSize(125, 24);
}

void TestButtonsLabels::indicatorFillsTheButton()
{
    QFETCH(QSize, size);

    QWidget window;
    auto *box = new MZCheckBox(&window);
    auto *radio = new MZRadioButton(&window);
    box->setStyleSheet(QStringLiteral("color: red;")); // lost at the next resize
    box->resize(size);
    radio->resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString w = QString::number(size.width());
    const QString h = QString::number(size.height());
    QCOMPARE(box->styleSheet(), QStringLiteral("::indicator {width:%1px; height:%2px;}  ").arg(w, h));
    QCOMPARE(radio->styleSheet(), QStringLiteral("::indicator {width:%1px; height:%2px;}").arg(w, h));
    QCOMPARE(box->caption()->size(), size);
}

void TestButtonsLabels::sameSizeLeavesTheSheetAlone()
{
    // Setting even the same sheet again re-polishes the button; a resize
    // event that brings the size it already has (as the first showing does
    // for a button sized before) must not pay that.
    QWidget window;
    auto *box = new MZCheckBox(&window);
    auto *radio = new MZRadioButton(&window);
    box->resize(60, 24);
    radio->resize(60, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StyleChangeCounter onBox(box), onRadio(radio);

    for (QWidget *w : {static_cast<QWidget *>(box), static_cast<QWidget *>(radio)}) {
        QResizeEvent same(w->size(), w->size());
        QApplication::sendEvent(w, &same);
    }
    QCOMPARE(onBox.count, 0);
    QCOMPARE(onRadio.count, 0);

    box->resize(61, 24);
    radio->resize(61, 24);
    QVERIFY(onBox.count > 0);
    QVERIFY(onRadio.count > 0);
    QCOMPARE(box->styleSheet(), QStringLiteral("::indicator {width:61px; height:24px;}  "));
    QCOMPARE(radio->styleSheet(), QStringLiteral("::indicator {width:61px; height:24px;}"));
}

void TestButtonsLabels::clickOnTheCaptionTogglesTheBox()
{
    QWidget window;
    auto *box = new MZCheckBox(&window);
    box->setGeometry(10, 10, 80, 24);
    box->setLabelText(QStringLiteral("CH1"));
    QVERIFY(box->text().isEmpty());
    QCOMPARE(box->caption()->text(), QStringLiteral("CH1"));
    QCOMPARE(box->caption()->alignment(), Qt::AlignCenter);
    window.resize(120, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Through the window, so the click finds its way past the caption.
    const QPoint centre = box->geometry().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(box->isChecked());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!box->isChecked());
}

void TestButtonsLabels::dspNoticeStates()
{
    kvplatform::intervals().dspNoticeHide = 20;
    QWidget window;
    auto *notice = new QLabelDSPSwitch(&window);
    notice->setOnText(QStringLiteral("on"));
    notice->setOffText(QStringLiteral("off"));
    QVERIFY(notice->text().isEmpty());
    QVERIFY(notice->isOn());
    notice->hide(); // as the main window starts it
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    notice->mSetSwtich(); // off: up, and stays up
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("off"));
    QVERIFY(!notice->isOn());
    QTest::qWait(60);
    QVERIFY(notice->isVisible());

    notice->mSetSwtich(true); // on: shown a moment, then gone
    QCOMPARE(notice->text(), QStringLiteral("on"));
    QVERIFY(notice->isVisible());
    QTRY_VERIFY(!notice->isVisible());

    notice->mSetSwtich(true); // on again while hidden: stays hidden
    QCOMPARE(notice->text(), QStringLiteral("on"));
    QTest::qWait(60);
    QVERIFY(!notice->isVisible());

    // Switching off while the on-text is up cancels its hiding.
    notice->mSetSwtich(false);
    notice->show();
    notice->mSetSwtich(true);
    notice->mSetSwtich(false);
    QTest::qWait(60);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("off"));

    // New texts show on request, for the state in force.
    notice->setOffText(QStringLiteral("DSP OFF"));
    QCOMPARE(notice->text(), QStringLiteral("off"));
    notice->updateText();
    QCOMPARE(notice->text(), QStringLiteral("DSP OFF"));
}

void TestButtonsLabels::dspNoticeTextsComeFromItsOwnContext()
{
    {
        QLabelDSPSwitch chinese;
        QCOMPARE(chinese.onText(), QStringLiteral("DSP音效已开启"));
        QCOMPARE(chinese.offText(), QStringLiteral("DSP音效已关闭"));
    }
    ContextTranslator english("QLabelDSPSwitch", {{QStringLiteral("DSP音效已开启"), QStringLiteral("DSP ON")},
                                                  {QStringLiteral("DSP音效已关闭"), QStringLiteral("DSP OFF")}});
    QCoreApplication::installTranslator(&english);
    QLabelDSPSwitch notice;
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(notice.onText(), QStringLiteral("DSP ON"));
    QCOMPARE(notice.offText(), QStringLiteral("DSP OFF"));
}

QTEST_MAIN(TestButtonsLabels)
#include "tst_buttonslabels.moc"
