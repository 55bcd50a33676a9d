// The input-routing dialog on the amplifier's device model: toggles write
// their column's mask, routing values from the amplifier set their column
// without writing back, and the grid's geometry and guards.

#include "attributecatalogue.h"
#include "combinedfrequencydialog.h"
#include "datagrid.h"
#include "devicetestsupport.h"
#include "dialogtestsupport.h"
#include "kvresources.h"
#include "mzcheckbox.h"
#include "tabletranslator.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

const char *const kInputs[4] = {"FL", "FR", "RL", "RR"};

// Which inputs of a column are checked, as a mask.
int columnMask(const CombinedFrequencyDialog &dialog, int column)
{
    // Bit r of the mask is set when row r's button in the column is checked; with rows 0 and 2
    // checked the result is 1 | 4 = 5.
    int mask = 0;
    for (int r = 0; r < 4; ++r) {
        if (dialog.button(r, column)->isChecked())
            mask |= 1 << r;
    }
    return mask;
}

// A connected amplifier device that records what it would send.
struct Rig
{
    // The device is marked connected before it is handed to the dialog. The dialog is shown and
    // waited on until exposed, so later QTest mouse clicks reach visible buttons.
    Rig()
    {
        device.setLinkState(LinkState_Connected);
        dialog.setDevice(&device);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // Declared before the dialog, so it is destroyed after it, since members are destroyed in
    // reverse order. This keeps the pointer given to setDevice valid for the dialog's whole life.
    TestableKV260 device;
    CombinedFrequencyDialog dialog;
};

} // namespace

class TestRoutingDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kvInitResources(); }

    void form();
    void toggles_data();
    void toggles();
    void toggleWithoutDevice();
    void fromAttribute_data();
    void fromAttribute();
    void othersIgnored();
    void gridGeometry();
    void gridGuards_data();
    void gridGuards();
    void emptyGridPaints();
    void texts();
};

// Checks the fixed size, object name, style class and frameless flag of a fresh dialog without a
// device. It also checks every named child's geometry, class and text through formMismatch, which
// yields an empty string when all of them match.
void TestRoutingDialog::form()
{
    CombinedFrequencyDialog dialog;
    QCOMPARE(dialog.size(), QSize(547, 250));
    QCOMPARE(dialog.objectName(), QStringLiteral("CombinedFrequencyDialog"));
    QCOMPARE(dialog.property("class").toStringList(), QStringList{"main"});
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(formMismatch(&dialog, {"main_widget_title|0,0,547,37|title|",
                                    "title_label_tip|20,12,271,16|titleText|路由设置",
                                    "title_btn_close|513,8,27,22|close|",
                                    "main_widget_table|100,103,381,122||",
                                    "background|0,37,547,213||",
                                    "label|15,153,28,15|textStyle1|输入",
                                    "label_2|286,51,27,15|textStyle1|输出"}),
             QString());
    // The grid lies above the background picture, which lies above nothing else.
    const QObjectList order = dialog.children();
    // Gives a widget's index among the dialog's direct children. Qt stacks later siblings above
    // earlier ones, so a smaller index means lower in the stack.
    const auto at = [&](const char *name) { return order.indexOf(dialog.findChild<QWidget *>(name)); };
    QVERIFY(at("background") < at("label_2"));
    QVERIFY(at("label_2") < at("label"));
    QVERIFY(at("label") < at("main_widget_table"));
    // The grid holds 4 rows by 6 columns of buttons, each unlabelled and unchecked before any
    // device value arrives.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 6; ++c) {
            MZCheckBox *box = dialog.button(r, c);
            QVERIFY(box);
            QCOMPARE(box->property("class").toStringList(), QStringList{"ckCombinedFrequency"});
            QCOMPARE(box->text(), QString());
            QVERIFY(!box->isChecked());
        }
    }
}

void TestRoutingDialog::toggles_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("rows"); // clicked in order
    QTest::addColumn<QList<int>>("values"); // written to the channel's attribute, one per click
    // Column 2 is CH3. Clicking row 0 gives mask 1, then row 2 adds 4, giving 5.
    QTest::newRow("CH3: FL and RL") << 2 << QList<int>{0, 2} << QList<int>{1, 5};
    QTest::newRow("CH1: all four") << 0 << QList<int>{0, 1, 2, 3} << QList<int>{1, 3, 7, 15};
    // Clicking RR (bit 3) twice writes 8, then clears it back to 0.
    QTest::newRow("CH6: RR on and off") << 5 << QList<int>{3, 3} << QList<int>{8, 0};
    QTest::newRow("CH2: FR") << 1 << QList<int>{1} << QList<int>{2};
}

void TestRoutingDialog::toggles()
{
    QFETCH(int, column);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, values);
    Rig rig;
    // Channel numbers are column + 1. For column 2 the expected id is 48 * 3 - 5 = 139.
    const quint16 id = kvChannelAttributeId(column + 1, AttributeID_KV260_InputRouting);
    QCOMPARE(int(id), 48 * (column + 1) - 5);
    MZDeviceAttribute *attribute = rig.device.findAttribute(id);
    // Records every value the attribute emits, so the count of writes can be compared, not just
    // the final value.
    QSignalSpy changes(attribute, qOverload<int>(&MZDeviceAttribute::mValueChanged));
    for (int row : rows)
        QTest::mouseClick(rig.dialog.button(row, column), Qt::LeftButton);

    QStringList sent;
    QList<int> received;
    for (int v : values)
        sent << QStringLiteral("W%1.0:%2").arg(column + 1).arg(v, 2, 16, QLatin1Char('0'));
    for (const QList<QVariant> &args : qAsConst(changes))
        received << args.at(0).toInt();
    QCOMPARE(received, values);
    QCOMPARE(rig.device.rule.describe(), sent);
    QCOMPARE(attribute->value().toInt(), values.last());
    // No other channel moved.
    for (int c = 0; c < 6; ++c) {
        // A click may only touch its own column; every other column's mask must stay 0.
        if (c != column)
            QCOMPARE(columnMask(rig.dialog, c), 0);
    }
}

void TestRoutingDialog::toggleWithoutDevice()
{
    // With no device set, a click still checks the button; there is simply no attribute to write
    // to.
    CombinedFrequencyDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.button(1, 1), Qt::LeftButton);
    QVERIFY(dialog.button(1, 1)->isChecked());
}

void TestRoutingDialog::fromAttribute_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("mask");
    // 26 is 0b11010 and 0x85 is 0b10000101. The expected masks keep only the low four bits, one
    // per input row, so bit 4 and bit 7 are dropped.
    QTest::newRow("CH2: 26 (bits 4, 3, 1): FR and RR") << 1 << 26 << 0b1010;
    QTest::newRow("CH1: 15") << 0 << 15 << 15;
    QTest::newRow("CH4: 0") << 3 << 0 << 0;
    QTest::newRow("CH6: 0x85") << 5 << 0x85 << 0b0101;
}

void TestRoutingDialog::fromAttribute()
{
    QFETCH(int, column);
    QFETCH(int, value);
    QFETCH(int, mask);
    Rig rig;
    // Start from the opposite state, so every button of the column must move.
    for (int r = 0; r < 4; ++r) {
        if (!(mask & (1 << r)))
            QTest::mouseClick(rig.dialog.button(r, column), Qt::LeftButton);
    }
    // Drops the writes caused by the preset clicks, so only traffic caused by the incoming value
    // would show up.
    rig.device.rule.clear();
    MZDeviceAttribute *attribute = rig.device.findAttribute(kvChannelAttributeId(column + 1, AttributeID_KV260_InputRouting));
    QSignalSpy changes(attribute, qOverload<int>(&MZDeviceAttribute::mValueChanged));
    {
        // As a value read from the amplifier arrives.
        ApplyingDeviceData applying(&rig.device);
        // The ApplyingDeviceData guard lives only until the closing brace. The value is set while
        // the guard is alive, which is how a value read from the amplifier is presented to the
        // dialog.
        attribute->mSetValue(value);
    }
    QCOMPARE(columnMask(rig.dialog, column), mask);
    // The single emission is the one from mSetValue itself. A second one would mean the dialog
    // wrote the routing back.
    QCOMPARE(changes.count(), 1); // nothing came back to the attribute
    QCOMPARE(attribute->value().toInt(), value);
    QCOMPARE(rig.device.rule.describe(), QStringList{});
}

void TestRoutingDialog::othersIgnored()
{
    // Checks that neither a channel without a column nor a direct call with no sending attribute
    // checks any button or sends a write.
    Rig rig;
    // CH7 and CH8 have routing attributes, but no column.
    for (int channel : {7, 8})
        rig.device.findAttribute(kvChannelAttributeId(channel, AttributeID_KV260_InputRouting))->mSetValue(15);
    // A value that no attribute sent.
    rig.dialog.mDealAttributeChanged(15);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(columnMask(rig.dialog, c), 0);
    QCOMPARE(rig.device.rule.describe(), QStringList{});
}

void TestRoutingDialog::gridGeometry()
{
    CombinedFrequencyDialog dialog;
    DataGrid *grid = dialog.grid();
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->columnCount(), 6);
    QCOMPARE(grid->cellSize(), QSize(48, 26));
    // Index i maps to row i / 6 and column i % 6. For example, i = 13 is row 2, column 1, placed
    // at (66, 64) as a 48 x 26 cell, leaving gaps of 18 and 6 between cells.
    for (int i = 0; i < 24; ++i) {
        int row = -1;
        int column = -1;
        QVERIFY(grid->cellOf(i, row, column));
        QCOMPARE(row, i / 6);
        QCOMPARE(column, i % 6);
        QWidget *w = grid->widgetAt(row, column);
        QCOMPARE(grid->indexOf(w), i);
        QCOMPARE(w->parentWidget(), grid);
        QCOMPARE(w->geometry(), QRect(column * 66, row * 32, 48, 26));
    }
    // A 25th widget has no cell.
    auto *extra = new QWidget;
    // The grid does not take the extra widget, so the test still owns it and deletes it.
    QVERIFY(!grid->addWidget(extra));
    QCOMPARE(grid->indexOf(extra), -1);
    delete extra;
}

void TestRoutingDialog::gridGuards_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("cell");
    // Zero or negative dimensions must give a zero cell size rather than a division by zero.
    QTest::newRow("0 x 0") << 0 << 0 << QSize(0, 0);
    QTest::newRow("0 rows") << 0 << 3 << QSize(0, 0);
    QTest::newRow("0 columns") << 2 << 0 << QSize(0, 0);
    QTest::newRow("negative") << -1 << -4 << QSize(0, 0);
    QTest::newRow("2 x 3") << 2 << 3 << QSize(40, 47);
}

void TestRoutingDialog::gridGuards()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QSize, cell);
    DataGrid grid;
    grid.resize(156, 100);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 0);
    grid.setGridSize(rows, columns);
    QCOMPARE(grid.cellSize(), cell);
    // Negative dimensions count as zero, so the "negative" row has no cells at all.
    const int cells = qMax(0, rows) * qMax(0, columns);
    // Out-of-range lookups give no cell and no widget.
    int row = 7;
    int column = 7;
    for (int index : {-1, cells, cells + 5}) {
        QVERIFY(!grid.cellOf(index, row, column));
        QCOMPARE(row, 7);
        QCOMPARE(column, 7);
    }
    // Each point is (row, column) one step outside an edge of the grid.
    for (const QPoint &p : {QPoint(-1, 0), QPoint(0, -1), QPoint(qMax(0, rows), 0), QPoint(0, qMax(0, columns))})
        QCOMPARE(grid.widgetAt(p.x(), p.y()), nullptr);
    // Cells fill up in order; no widget beyond them.
    int added = 0;
    // At most cells + 1 additions are tried, so a grid that accepted one widget too many would end
    // with added = cells + 1 and fail the comparison. A refused widget is deleted here because the
    // grid never took it.
    while (added <= cells) {
        auto *w = new QWidget;
        if (!grid.addWidget(w)) {
            delete w;
            break;
        }
        ++added;
    }
    QCOMPARE(added, cells);
    // Once the grid is full, a null widget must also be refused.
    QVERIFY(!grid.addWidget(nullptr));
    if (cells > 0)
        QVERIFY(grid.widgetAt(0, 0));
    // An empty cell of a grid gives no widget either.
    grid.setGridSize(qMax(0, rows) + 1, qMax(0, columns));
    QCOMPARE(grid.widgetAt(qMax(0, rows), 0), nullptr);
}

void TestRoutingDialog::emptyGridPaints()
{
    DataGrid grid;
    grid.resize(50, 50);
    // grab() forces a paint. A grid with no rows or columns must still produce an image.
    QVERIFY(!grid.grab().isNull()); // no division by a zero-sized grid
    grid.setGridSize(4, 6);
    // A 4 x 6 grid shrunk to zero size is painted as well; the test only needs this paint to
    // finish.
    grid.resize(0, 0);
    grid.grab();
}

void TestRoutingDialog::texts()
{
    CombinedFrequencyDialog dialog;
    // Recorded before translating, so both retranslations can be checked to leave every style
    // class as it was.
    const QMap<QString, QStringList> classes = styleClasses(&dialog);
    {
        // The translator applies only inside this block. After it goes out of scope, retranslate
        // must bring back the source texts, as the checks that follow expect.
        TableTranslator english({{{"CombinedFrequencyDialog", "路由设置"}, "Route"},
                                 {{"CombinedFrequencyDialog", "输入"}, "IN"},
                                 {{"CombinedFrequencyDialog", "输出"}, "OUT"}});
        dialog.retranslate();
        QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("Route"));
        QCOMPARE(textOf(&dialog, "label"), QStringLiteral("IN"));
        QCOMPARE(textOf(&dialog, "label_2"), QStringLiteral("OUT"));
        QCOMPARE(styleClasses(&dialog), classes);
    }
    dialog.retranslate();
    QCOMPARE(textOf(&dialog, "title_label_tip"), QStringLiteral("路由设置"));
    QCOMPARE(textOf(&dialog, "label"), QStringLiteral("输入"));
    QCOMPARE(styleClasses(&dialog), classes);
    Q_UNUSED(kInputs);
}

QTEST_MAIN(TestRoutingDialog)
#include "tst_routingdialog.moc"
