// The main window's look: the scaled fragments that follow the base sheet,
// that Qt really applies them, that a resize keeping the height leaves the
// sheet alone, the edits' borders, a sheet Qt reads without complaint, the
// font families on Linux with their Chinese glyphs, and a few pictures and
// colours of the look on screen.

#include "../widgets/pixelhelpers.h"
#include "../widgets/widgettesthelpers.h"
#include "kv260form.h"
#include "kvresources.h"
#include "mzlineedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// The sixteen fragments as they follow the base sheet, the sizes left open.
const char *const fragmentText =
    ".textSize1 { font-size:%1px; }"
    ".eqEditStyle { font-size:%2px; }"
    "#eqs_checkBox_lockfq::indicator { width:%3px; height:%4px; }"
    " QWidget {font-size:%5px} #eqParam_label_eqpass {font-size: %6px;} #title_label_text {font-size: %7px;}"
    " #title_btn_disconnect {font-size: %8px;} #title_btn_connect {font-size: %9px;}"
    " .chPN::indicator { width:%10; height:%11px;}"
    " .chPos { font-size:%12px}"
    " .fontStyle1 { font-size:%13px}"
    " .scItemInput { font-size:%14px}"
    " QComboBox QAbstractItemView { font-size:%15px}"
    " .DelayUintRadioButtons::indicator { width:%16px; height:%17px}"
    " .chPos::drop-down { width:%18px; height:%19px;}"
    " QPushButton::menu-indicator { width:%20px;height:%21px;}"
    ".deqBtn::indicator { width:%22px;height:%23px;}"
    ".deqModeRBTN::indicator::indicator { width:%24px;height:%25px;}"
    ".deqType::indicator::indicator { width:%26px;height:%27px;}"
    ".titleSoundSource::indicator::indicator { width:%28px;height:%29px;}";

QString fragmentsWith(const QList<int> &sizes)
{
    QString text = QString::fromLatin1(fragmentText);
    for (int size : sizes)
        text = text.arg(size);
    return text;
}

// The sizes at the design height of 700, and at 1050 and 350.
const QList<int> sizes700 = {12, 9, 37, 36, 14, 77, 16, 16, 16, 37, 26, 14, 12, 12, 14,
                             20, 20, 20, 20, 20, 20, 78, 22, 86, 22, 32, 18, 24, 24};
const QList<int> sizes1050 = {18, 13, 55, 54, 21, 115, 24, 24, 24, 55, 39, 21, 18, 18, 21,
                              30, 30, 30, 30, 30, 30, 117, 33, 129, 33, 48, 27, 36, 36};
const QList<int> sizes350 = {6, 4, 18, 18, 7, 38, 8, 8, 8, 18, 13, 7, 6, 6, 7,
                             10, 10, 10, 10, 10, 10, 39, 11, 43, 11, 16, 9, 12, 12};

using Sizes = QList<QSize>;

template <typename T = QWidget>
T *named(QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

// The indicator size the style gives a check box or radio button (before it
// is fitted into the control).
QSize indicatorSize(QAbstractButton *button)
{
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton *>(button);
    QStyle *style = button->style();
    return QSize(style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                    &option, button),
                 style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight,
                                    &option, button));
}

int pixelSize(QWidget *w)
{
    w->ensurePolished();
    return w->font().pixelSize();
}

QString appliedFragments(const QWidget &window, const QString &base)
{
    const QString sheet = window.styleSheet();
    if (!sheet.startsWith(base))
        return QStringLiteral("<base sheet lost>");
    return sheet.mid(base.size());
}

} // namespace

class TestKV260Style : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void fragments_data();
    void fragments();

    void appliedByQt_data();
    void appliedByQt();

    void manyResizesKeepOneSet();
    void sameHeightDoesNotReapply();
    void constructedWithItsFirstShowingSheet();

    void editBorders();
    void sheetParsesCleanly();

    void fontFamilies_data();
    void fontFamilies();

    void titleButtonImages_data();
    void titleButtonImages();
    void curveSwitchColours_data();
    void curveSwitchColours();
    void textAndComboColours();
};

void TestKV260Style::initTestCase()
{
    kvInitResources();
    KV260Style::installFontSubstitutions();
    QVERIFY(!KV260Style::baseSheet().isEmpty());
}

void TestKV260Style::fragments_data()
{
    QTest::addColumn<Sizes>("resizes"); // after the first showing at 1200 x 700
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("first showing, 700") << Sizes{} << sizes700;
    QTest::newRow("maximised, 1050") << Sizes{{1800, 1050}} << sizes1050;
    QTest::newRow("half, 350") << Sizes{{600, 350}} << sizes350;
    QTest::newRow("width only") << Sizes{{1600, 700}} << sizes700;
    QTest::newRow("width only after 1050") << Sizes{{1800, 1050}, {1200, 1050}} << sizes1050;
    QTest::newRow("1050 and back") << Sizes{{1800, 1050}, {1200, 700}} << sizes700;
}

void TestKV260Style::fragments()
{
    QFETCH(Sizes, resizes);
    QFETCH(QList<int>, sizes);

    KV260Form window;
    showAt(window, {1200, 700});
    for (const QSize &size : resizes)
        window.resize(size);
    QCOMPARE(window.height(), resizes.isEmpty() ? 700 : resizes.last().height());

    QCOMPARE(appliedFragments(window, KV260Style::baseSheet()), fragmentsWith(sizes));
    // The design size is the first showing's, whatever came after.
    QCOMPARE(RadioUSerData::of(&window)->designHeight, 700);
    QCOMPARE(RadioUSerData::of(&window)->designWidth, 1200);
}

void TestKV260Style::appliedByQt_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("text");        // QWidget
    QTest::addColumn<int>("passThrough"); // #eqParam_label_eqpass
    QTest::addColumn<int>("small");       // .textSize1
    QTest::addColumn<int>("eqEdit");      // .eqEditStyle
    QTest::addColumn<int>("connect");     // #title_btn_connect
    QTest::addColumn<QSize>("unit");      // .DelayUintRadioButtons::indicator
    QTest::addColumn<QSize>("lock");      // #eqs_checkBox_lockfq::indicator
    QTest::addColumn<QSize>("deq");       // .deqBtn::indicator
    QTest::addColumn<QSize>("source");    // .titleSoundSource::indicator::indicator

    QTest::newRow("700") << 700 << 14 << 77 << 12 << 9 << 16 << QSize(20, 20) << QSize(37, 36) << QSize(78, 22)
                         << QSize(24, 24);
    QTest::newRow("1050") << 1050 << 21 << 115 << 18 << 13 << 24 << QSize(30, 30) << QSize(55, 54)
                          << QSize(117, 33) << QSize(36, 36);
    QTest::newRow("350") << 350 << 7 << 38 << 6 << 4 << 8 << QSize(10, 10) << QSize(18, 18) << QSize(39, 11)
                         << QSize(12, 12);
}

void TestKV260Style::appliedByQt()
{
    QFETCH(int, height);

    KV260Form window;
    showAt(window, {1200, 700});
    window.resize(height * 12 / 7, height);

    QTEST(pixelSize(named(&window, "mainVolume_label_mainVolume")), "text");
    QTEST(pixelSize(named(&window, "eqParam_label_eqpass")), "passThrough");
    QTEST(pixelSize(named(&window, "title_label_Lowss")), "small");
    QTEST(pixelSize(named(&window, "ais_edit_ais")), "eqEdit");
    QTEST(pixelSize(named(&window, "title_btn_connect")), "connect");
    QTEST(indicatorSize(named<QRadioButton>(&window, "main_checkbox_ms")), "unit");
    QTEST(indicatorSize(named<QCheckBox>(&window, "eqs_checkBox_lockfq")), "lock");
    QTEST(indicatorSize(named<QRadioButton>(&window, "title_rbtn_peq")), "deq");
    QTEST(indicatorSize(named<QCheckBox>(&window, "title_rbtn_hl")), "source");
}

void TestKV260Style::manyResizesKeepOneSet()
{
    KV260Form window;
    showAt(window, {1200, 700});
    const int heights[] = {1050, 350, 700, 900, 901, 420, 1050, 1050, 777};
    int width = 1200;
    for (int h : heights) {
        width += 7;
        window.resize(width, h);
    }
    const QString sheet = window.styleSheet();
    QVERIFY(sheet.startsWith(KV260Style::baseSheet()));
    QCOMPARE(sheet.count(QStringLiteral(" QWidget {font-size:")), 1);
    QCOMPARE(sheet.count(QStringLiteral(".textSize1 { font-size:")), 1);
    QCOMPARE(sheet, KV260Style::baseSheet() + KV260Style::fragments(777.0L / 700.0L));
}

void TestKV260Style::sameHeightDoesNotReapply()
{
    KV260Form window;
    showAt(window, {1200, 700});
    StyleChangeCounter onWindow(&window);
    StyleChangeCounter onLabel(named(&window, "mainVolume_label_mainVolume"));

    window.resize(1500, 700);
    window.resize(900, 700);
    QCOMPARE(onWindow.count, 0);
    QCOMPARE(onLabel.count, 0);
    QCOMPARE(window.width(), 900); // the resizes did happen

    window.resize(900, 1050);
    QVERIFY(onWindow.count > 0);
    QVERIFY(onLabel.count > 0);
}

void TestKV260Style::constructedWithItsFirstShowingSheet()
{
    // The window comes out of its constructor polished and carrying the
    // sheet of its first showing, so that showing re-applies nothing.
    KV260Form window;
    QCOMPARE(window.styleSheet(), KV260Style::baseSheet() + KV260Style::fragments(1.0L));
    QVERIFY(window.testAttribute(Qt::WA_WState_Polished));
    QWidget *label = named(&window, "mainVolume_label_mainVolume");
    QVERIFY(label->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(label->font().pixelSize(), 14); // the sheet's size before any showing

    StyleChangeCounter onWindow(&window);
    StyleChangeCounter onLabel(label);
    showAt(window, {1200, 700});
    QCOMPARE(onWindow.count, 0);
    QCOMPARE(onLabel.count, 0);
    QCOMPARE(appliedFragments(window, KV260Style::baseSheet()), fragmentsWith(sizes700));
    QCOMPARE(RadioUSerData::of(&window)->designHeight, 700);
}

void TestKV260Style::editBorders()
{
    // The numeric edits have a grey border, and the accent blue while they
    // have the focus. The blue was once written rgba(0x19,0x97,0xff), which
    // Qt does not read: the focused border came out in another colour.
    const QColor grey(100, 101, 103);
    const QColor accent(0x19, 0x97, 0xff);

    KV260Form window;
    showAt(window, {1200, 700});
    auto *edit = named<MZLineEdit>(&window, "mainVolume_lineedit_gain");
    const QImage normal = edit->grab().toImage();
    QCOMPARE(QColor(normal.pixel(0, normal.height() / 2)), grey);

    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    const QImage focused = edit->grab().toImage();
    QCOMPARE(QColor(focused.pixel(0, focused.height() / 2)), accent);

    edit->setStyleSheet(QStringLiteral(
        ".editLineStyle:focus {background-color: #1997ff; border: 1px solid rgba(0x19,0x97,0xff);}"));
    const QImage old = edit->grab().toImage();
    QVERIFY(QColor(old.pixel(0, old.height() / 2)) != accent);
}

namespace {
QStringList cssWarnings;
void collectCssWarnings(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QStringLiteral("QCss")) || message.contains(QStringLiteral("stylesheet")))
        cssWarnings << message;
}
} // namespace

void TestKV260Style::sheetParsesCleanly()
{
    // Qt warns about what it cannot read in a sheet, at every polish of the
    // controls that use it (rgba() with three values was one such).
    cssWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectCssWarnings);
    {
        KV260Form window;
        showAt(window, {1200, 700});
        window.resize(1800, 1050);
        window.grab();
    }
    qInstallMessageHandler(previous);
    QVERIFY2(cssWarnings.isEmpty(), qPrintable(cssWarnings.join(QLatin1Char('\n'))));
}

void TestKV260Style::fontFamilies_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<bool>("ownChinese"); // the resolved family draws the Chinese texts itself

    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    QTest::newRow("SimHei") << QStringLiteral("SimHei") << cjk << true;
    QTest::newRow("黑体") << QStringLiteral("黑体") << cjk << true;
    QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << cjk << true;
    QTest::newRow("SimSun") << QStringLiteral("SimSun") << cjk << true;
    QTest::newRow("Arial") << QStringLiteral("Arial") << QStringLiteral("DejaVu Sans") << false;
    QTest::newRow("arial, as the sheet writes it") << QStringLiteral("arial") << QStringLiteral("DejaVu Sans")
                                                   << false;
}

namespace {
// A text drawn black on white in a square, as a label would draw it.
QImage drawn(const QFont &font, const QString &text)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

int inked(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}
} // namespace

void TestKV260Style::fontFamilies()
{
    QFETCH(QString, family);
    QFETCH(QString, resolved);
    QFETCH(bool, ownChinese);
    QFont font(family);
    font.setPixelSize(28);
    QCOMPARE(QFontInfo(font).family(), resolved);

    // The Chinese texts are really drawn: two characters come out as two
    // different shapes, not as the one box of a missing glyph (which a code
    // point no font has shows). A family that should carry them draws them
    // itself, with no other font filling in.
    if (ownChinese)
        font.setStyleStrategy(QFont::NoFontMerging);
    const QImage hei = drawn(font, QStringLiteral("黑"));
    const QImage ti = drawn(font, QStringLiteral("体"));
    const QImage missing = drawn(font, QString::fromUcs4(U"\U0010FFFD"));
    QVERIFY2(inked(hei) > 40, "黑 left (almost) no ink");
    QVERIFY(hei != ti);
    QVERIFY(hei != missing);
    QVERIFY(ti != missing);
}

// The look as the user sees it, with the pictures and colours the look is
// made of written out here: each title button shows its own picture, and
// the pressed one while held.
void TestKV260Style::titleButtonImages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");

    QTest::newRow("minimise") << "title_btn_min" << "top_small_but.png" << "top_small_but_click.png";
    QTest::newRow("maximise") << "title_btn_max" << "top_big_but.png" << "top_big_but_click.png";
    QTest::newRow("close") << "title_btn_close" << "top_close_but.png" << "top_close_but_click.png";
    QTest::newRow("options") << "title_btn_option" << "Set_but.png" << "Set_but_click.png";
}

void TestKV260Style::titleButtonImages()
{
    QFETCH(QString, button);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    const QString images = QStringLiteral(":/Res_KV510/Images/");

    KV260Form window;
    showAt(window, {1200, 700});
    auto *b = named<QPushButton>(&window, qPrintable(button));
    const QRect place(b->mapTo(&window, QPoint(0, 0)), b->size());
    b->hide();
    const QImage background = window.grab(place).toImage();
    b->show();
    const QImage up = window.grab(place).toImage();
    b->setDown(true); // held, as under the mouse, without a click
    const QImage down = window.grab(place).toImage();
    b->setDown(false);

    const QImage normalImage = pictureOver(background, images + normal, true);
    const QImage pressedImage = pictureOver(background, images + pressed, true);
    const double upToNormal = imageDistance(up, normalImage), upToPressed = imageDistance(up, pressedImage);
    const double downToNormal = imageDistance(down, normalImage), downToPressed = imageDistance(down, pressedImage);
    const QByteArray report = QStringLiteral("up: %1 from normal, %2 from pressed; down: %3, %4")
                                  .arg(upToNormal).arg(upToPressed).arg(downToNormal).arg(downToPressed)
                                  .toLatin1();
    // (The options button has its text and menu arrow on top.)
    QVERIFY2(upToNormal < 16 && upToNormal < upToPressed / 2, report.constData());
    QVERIFY2(downToPressed < 16 && downToPressed < downToNormal / 2, report.constData());
}

// A curve switch that is on takes its channel's curve colour.
void TestKV260Style::curveSwitchColours_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QColor>("on");

    const char *const colours[] = {"#D8B56A", "#56A510", "#10A595", "#2E64E0", "#A32EE0", "#D22874"};
    for (int k = 1; k <= 6; ++k)
        QTest::addRow("CH%d", k) << k << QColor(QLatin1String(colours[k - 1]));
}

void TestKV260Style::curveSwitchColours()
{
    QFETCH(int, channel);
    QFETCH(QColor, on);

    KV260Form window;
    showAt(window, {1200, 700});
    auto *box = named<QCheckBox>(&window, qPrintable(QStringLiteral("pp_ck_curveCH%1").arg(channel)));
    box->setChecked(false);
    QCOMPARE(commonestColour(box->grab().toImage()).name(), QColor(0x3d, 0x3d, 0x3d).name());
    box->setChecked(true);
    const QImage checked = box->grab().toImage();
    QCOMPARE(commonestColour(checked).name(), on.name());
    // Its caption is white.
    QCOMPARE(inkOn(checked, on).name(), QColor(Qt::white).name());
}

// Texts are white in SimHei unless a class says otherwise; the form's combos
// are dark grey with a black frame.
void TestKV260Style::textAndComboColours()
{
    KV260Form window;
    showAt(window, {1200, 700});

    const auto ink = [&](const char *name) {
        const QImage image = named(&window, name)->grab().toImage();
        return inkOn(image, commonestColour(image));
    };
    const QColor plain = ink("label_11"), small = ink("title_label_Lowss");
    QVERIFY2(nearColour(plain, Qt::white, 6), qPrintable(plain.name()));
    QVERIFY2(nearColour(small, QColor(177, 177, 177), 6), qPrintable(small.name()));

    auto *combo = named<QComboBox>(&window, "title_combo_ss");
    const QImage image = combo->grab().toImage();
    QCOMPARE(commonestColour(image).name(), QColor(51, 51, 51).name());
    QCOMPARE(QColor(image.pixel(0, image.height() / 2)).name(), QColor(0, 0, 0).name());
    QCOMPARE(QColor(image.pixel(image.width() / 3, 0)).name(), QColor(0, 0, 0).name());
}

QTEST_MAIN(TestKV260Style)
#include "tst_kv260style.moc"
