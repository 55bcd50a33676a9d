// The small dialogs as the user sees them, with the colours and pictures
// their look is made of written out here: the dark title bar with its title
// and close button, and the body in its sheet's colours (white with black
// text in the light sheet, dark grey with white text in the dark one). With
// KV_SCREENSHOT_DIR set, each dialog is kept there as a picture.

#include "../widgets/pixelhelpers.h"
#include "adform.h"
#include "closequestionform.h"
#include "dlgbridge.h"
#include "formversion.h"
#include "kvresources.h"
#include "reseteqdialog.h"
#include "resetoutputform.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Make = std::function<QDialog *()>;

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
        QVERIFY(shown.save(dir + QStringLiteral("/dialog-%1.png")
                                     .arg(QString::fromLatin1(dialog->metaObject()->className()))));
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

    QCOMPARE(commonestColour(shown, [&](const QPoint &p) { return barRect.contains(p) && free(p); }).name(),
             titleBar.name());
    QCOMPARE(commonestColour(shown, [&](const QPoint &p) { return !barRect.contains(p) && free(p); }).name(),
             body.name());

    auto *tip = bar->findChild<QLabel *>(QStringLiteral("title_label_tip"));
    QVERIFY(tip && !tip->text().isEmpty());
    const QColor titleInk = inkOn(shown.copy(onDialog(tip, dialog.get())), titleBar);
    QVERIFY2(nearColour(titleInk, titleText), qPrintable(titleInk.name()));

    // Every body label with a text shows it in the body's text colour.
    int labels = 0;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->parentWidget() == bar || !label->isVisible() || label->text().trimmed().isEmpty()
            || !label->property("class").toStringList().contains(QStringLiteral("mainText")))
            continue;
        ++labels;
        const QColor labelInk = inkOn(shown.copy(onDialog(label, dialog.get())), body);
        QVERIFY2(nearColour(labelInk, text), qPrintable(label->objectName() + QLatin1Char(' ') + labelInk.name()));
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
    const QImage normal = pictureOver(beneath, images + QStringLiteral("small_close.png"), false);
    const QImage held = pictureOver(beneath, images + QStringLiteral("small_close_move.png"), false);
    const double upToNormal = imageDistance(up, normal), upToHeld = imageDistance(up, held);
    const double downToNormal = imageDistance(down, normal), downToHeld = imageDistance(down, held);
    const QByteArray report = QStringLiteral("up: %1 from normal, %2 from held; down: %3, %4")
                                  .arg(upToNormal).arg(upToHeld).arg(downToNormal).arg(downToHeld).toLatin1();
    QVERIFY2(upToNormal < 4 && upToNormal < upToHeld / 2, report.constData());
    QVERIFY2(downToHeld < 4 && downToHeld < downToNormal / 2, report.constData());
}

QTEST_MAIN(TestDialogLooks)
#include "tst_dialoglooks.moc"
