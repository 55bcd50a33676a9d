// The small dialogs as the user sees them, from the colours and pictures the
// look is specified with: the dark title bar with its title and close button,
// and the body in its sheet's colours (white with black text in the light
// sheet, dark grey with white text in the dark one). With KV_SCREENSHOT_DIR
// set, each dialog is kept there as a picture.

#include "adform.h"
#include "closequestionform.h"
#include "dlgbridge.h"
#include "formversion.h"
#include "kvresources.h"
#include "reseteqdialog.h"
#include "resetoutputform.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Make = std::function<QDialog *()>;

// The colour most of the given pixels have.
QColor commonest(const QImage &image, const std::function<bool(const QPoint &)> &counted)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (counted(QPoint(x, y)))
                ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return QColor(best);
}

// The pixel that differs most from the background: the ink of a text on it.
QColor ink(const QImage &image, const QColor &background)
{
    QColor best = background;
    int most = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            const int d = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                + qAbs(c.blue() - background.blue());
            if (d > most)
                best = c, most = d;
        }
    return best;
}

bool near(const QColor &a, const QColor &b)
{
    const int tolerance = 8;
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The mean difference per colour channel between two images of one size.
double distance(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 1e9;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// A background picture over what lies beneath, from the top left corner.
QImage backgroundOver(const QImage &beneath, const QString &imagePath)
{
    QImage out = beneath.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), QImage(imagePath));
    return out;
}

QRect onDialog(const QWidget *w, const QWidget *dialog)
{
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

} // namespace

Q_DECLARE_METATYPE(Make)

class TestDialogLooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }
    void frameAndBody_data();
    void frameAndBody();
};

void TestDialogLooks::frameAndBody_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("text");      // of the body's labels
    QTest::addColumn<QColor>("titleText");

    const QColor white(0xff, 0xff, 0xff), black(0, 0, 0), lightTitle(254, 254, 254);
    // The texts their owners set.
    QTest::newRow("EQ reset confirmation, light") << Make([] {
        auto *d = new ResetEQDialog;
        d->setHeadingText(QStringLiteral("注意！"));
        d->setMessageText(QStringLiteral("所有数据将会被重置，是否继续"));
        return d;
    }) << white << black << lightTitle;
    QTest::newRow("output reset, light") << Make([] { return new ResetOutputForm; }) << white << black << lightTitle;
    QTest::newRow("close question, light") << Make([] { return new CloseQuestionForm; }) << white << black
                                           << lightTitle;
    QTest::newRow("version, light") << Make([] {
        auto *d = new FormVersion;
        d->textLabel()->setText(QStringLiteral("KV260 B305-C-QKV417 V1.07"));
        return d;
    }) << white << black << lightTitle;
    QTest::newRow("left/right synchronisation, dark")
        << Make([] { return new ADForm; }) << QColor(0x2c, 0x2d, 0x2e) << QColor(0xfe, 0xfe, 0xfe)
        << QColor(0x99, 0x99, 0x99);
    // Its sheet is the light one, but the dialog has no class: the body keeps
    // the window colour of the platform's style.
    QTest::newRow("bridge, no body class")
        << Make([] { return new DLGBridge; }) << QApplication::palette().color(QPalette::Window) << black
        << lightTitle;
}

void TestDialogLooks::frameAndBody()
{
    QFETCH(Make, make);
    QFETCH(QColor, body);
    QFETCH(QColor, text);
    QFETCH(QColor, titleText);
    const QString images = QStringLiteral(":/Res_KV510/Images/");
    const QColor titleBar(0x36, 0x37, 0x38);

    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QImage shown = dialog->grab().toImage();
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(shown.save(dir + QStringLiteral("/dialog-%1.png").arg(QString::fromLatin1(dialog->metaObject()->className()))));
    auto *bar = dialog->findChild<QWidget *>(QStringLiteral("main_widget_title"));
    QVERIFY(bar);
    const QRect barRect = onDialog(bar, dialog.get());
    QList<QRect> covered; // what the children of the bar and of the body cover
    for (QWidget *w : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != bar && w->isVisible())
            covered << onDialog(w, dialog.get());
    for (QWidget *w : bar->findChildren<QWidget *>())
        if (w->isVisible())
            covered << onDialog(w, dialog.get());
    const auto free = [&](const QPoint &p) {
        for (const QRect &r : covered)
            if (r.contains(p))
                return false;
        return true;
    };

    QCOMPARE(commonest(shown, [&](const QPoint &p) { return barRect.contains(p) && free(p); }).name(),
             titleBar.name());
    QCOMPARE(commonest(shown, [&](const QPoint &p) { return !barRect.contains(p) && free(p); }).name(),
             body.name());

    auto *tip = bar->findChild<QLabel *>(QStringLiteral("title_label_tip"));
    QVERIFY(tip && !tip->text().isEmpty());
    const QColor titleInk = ink(shown.copy(onDialog(tip, dialog.get())), titleBar);
    QVERIFY2(near(titleInk, titleText), qPrintable(titleInk.name()));

    // Every body label with a text shows it in the body's text colour.
    int labels = 0;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->parentWidget() == bar || !label->isVisible() || label->text().trimmed().isEmpty()
            || !label->property("class").toStringList().contains(QStringLiteral("mainText")))
            continue;
        ++labels;
        const QColor labelInk = ink(shown.copy(onDialog(label, dialog.get())), body);
        QVERIFY2(near(labelInk, text), qPrintable(label->objectName() + QLatin1Char(' ') + labelInk.name()));
    }
    QVERIFY(labels > 0);

    // The close button: its picture, and the other one while held.
    auto *close = bar->findChild<QPushButton *>(QStringLiteral("title_btn_close"));
    QVERIFY(close);
    const QRect place = onDialog(close, dialog.get());
    close->hide();
    const QImage beneath = dialog->grab(place).toImage();
    close->show();
    const QImage up = dialog->grab(place).toImage();
    close->setDown(true);
    const QImage down = dialog->grab(place).toImage();
    close->setDown(false);
    const QImage normal = backgroundOver(beneath, images + QStringLiteral("small_close.png"));
    const QImage held = backgroundOver(beneath, images + QStringLiteral("small_close_move.png"));
    const QByteArray report = QStringLiteral("up: %1 from normal, %2 from held; down: %3, %4")
                                  .arg(distance(up, normal)).arg(distance(up, held))
                                  .arg(distance(down, normal)).arg(distance(down, held)).toLatin1();
    QVERIFY2(distance(up, normal) < 4 && distance(up, normal) < distance(up, held) / 2, report.constData());
    QVERIFY2(distance(down, held) < 4 && distance(down, held) < distance(down, normal) / 2, report.constData());
}

QTEST_MAIN(TestDialogLooks)
#include "tst_dialoglooks.moc"
