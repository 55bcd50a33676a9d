/*
 * Tests the focus-switching matrix by building a shown window of line edits from a compact grid
 * string, placing each edit at its row and column in the matrix, then driving moves and checking
 * which edit has focus, the reported current cell and the start and end signals. Grid parses the
 * layout, owns the window and the matrix, and maps each letter to its edit. focused() maps the
 * focus back to a letter. Each test that uses Grid waits for the window to become active before
 * focusing anything. emptyGridDoesNothing uses a bare matrix with no widgets and no window.
 */
#include "mzfocusswitchmatrix.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The focus matrix on a small grid of edits in a shown window. A grid is
// written row by row, rows split by '/': a letter is an edit of that name,
// '.' an empty cell, a lower-case letter a hidden edit, a letter after '!'
// a disabled one.

namespace {

struct Grid
{
    QWidget window;
    // Declared after window, so it is destroyed first, while the edits it refers to still exist;
    // the edits themselves are children of window and die with it.
    std::unique_ptr<MZFocusSwitchMatrix> matrix;
    // Keyed by the upper-case letter, so a hidden edit written "c" is still looked up as "C".
    QHash<QString, QLineEdit *> edits;

    explicit Grid(const QString &layout)
    {
        // Each row becomes a list of cells, where a '!' takes the next character with it: "!AB/CD"
        // gives rows ["!A", "B"] and ["C", "D"].
        const QStringList rows = layout.split(QLatin1Char('/'));
        QVector<QStringList> cells;
        int columns = 0;
        for (const QString &row : rows) {
            QStringList line;
            for (int i = 0; i < row.size(); ++i) {
                if (row[i] == QLatin1Char('!')) {
                    line << row.mid(i, 2);
                    ++i;
                } else {
                    line << row.mid(i, 1);
                }
            }
            // The matrix is as wide as the longest row; a shorter row simply leaves its trailing
            // cells unset.
            columns = qMax(columns, line.size());
            cells << line;
        }
        // "A.C" gives a 1 by 3 matrix, "AB/.D" a 2 by 2 one.
        matrix = std::make_unique<MZFocusSwitchMatrix>(rows.size(), columns);
        // The layout stacks all edits in one column whatever their grid position; only the matrix
        // coordinates matter to the tests.
        auto *layoutBox = new QVBoxLayout(&window);
        for (int r = 0; r < cells.size(); ++r) {
            for (int c = 0; c < cells[r].size(); ++c) {
                QString cell = cells[r][c];
                // An empty cell gets no widget, so the matrix holds nothing at that position.
                if (cell == QLatin1String("."))
                    continue;
                const bool disabled = cell.startsWith(QLatin1Char('!'));
                if (disabled)
                    cell.remove(0, 1);
                auto *edit = new QLineEdit(QStringLiteral("text of ") + cell, &window);
                layoutBox->addWidget(edit);
                edit->setEnabled(!disabled);
                // Lower-case means hidden: "c" fails the comparison with "C".
                edit->setVisible(cell == cell.toUpper());
                edits.insert(cell.toUpper(), edit);
                // The matrix cell is the grid position (row r, column c), independent of the
                // edit's place in the layout.
                matrix->setWidget(r, c, edit);
            }
        }
        // A focusable target outside the matrix, found by type in
        // mouseFocusFollowsTheWatchedWidgets.
        layoutBox->addWidget(new QPushButton(QStringLiteral("outside"), &window));
        window.show();
        // Activation is requested so qWaitForWindowActive can succeed and focus calls take effect.
        window.activateWindow();
    }

    // Returns the letter of the edit that has focus, or an empty string when focus is elsewhere;
    // hash order does not matter since at most one widget has focus.
    QString focused() const
    {
        for (auto it = edits.cbegin(); it != edits.cend(); ++it)
            if (it.value()->hasFocus())
                return it.key();
        return QString();
    }
};

} // namespace

class TestFocusMatrix : public QObject
{
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void focusingThroughTheMatrixSelectsTheText();
    void mouseFocusFollowsTheWatchedWidgets();
    void firstAndLastFocusSkipEmptyCells();
    void emptyGridDoesNothing();
};

void TestFocusMatrix::moves_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QPoint>("current"); // column, row

    // An empty signal column means neither signal is expected. The table expects next and previous
    // to return true even at an end, where they emit instead of moving, while up and down return
    // false when nothing moves.
    QTest::newRow("next skips a hole") << "A.C" << "A" << "next" << true << "C" << "" << QPoint(2, 0);
    QTest::newRow("next at the end announces") << "A.C" << "C" << "next" << true << "C" << "ended" << QPoint(2, 0);
    QTest::newRow("previous at the start announces")
        << "A.C" << "A" << "previous" << true << "A" << "started" << QPoint(0, 0);
    QTest::newRow("previous skips a hole") << "A.C" << "C" << "previous" << true << "A" << "" << QPoint(0, 0);
    QTest::newRow("next wraps to the row below") << "AB/CD" << "B" << "next" << true << "C" << "" << QPoint(0, 1);
    QTest::newRow("previous wraps to the row above")
        << "AB/CD" << "C" << "previous" << true << "B" << "" << QPoint(1, 0);
    QTest::newRow("down") << "AB/CD" << "B" << "down" << true << "D" << "" << QPoint(1, 1);
    QTest::newRow("up") << "AB/CD" << "C" << "up" << true << "A" << "" << QPoint(0, 0);
    QTest::newRow("up on the first row does nothing")
        << "AB/CD" << "A" << "up" << false << "A" << "" << QPoint(0, 0);
    QTest::newRow("down on the last row does nothing")
        << "AB/CD" << "D" << "down" << false << "D" << "" << QPoint(1, 1);
    // A vertical move onto a hole, a hidden edit or a disabled edit keeps the current cell and
    // returns false.
    QTest::newRow("down into a hole keeps the cell") << "AB/.D" << "A" << "down" << false << "A" << "" << QPoint(0, 0);
    QTest::newRow("down onto a hidden edit keeps the cell")
        << "AB/cD" << "A" << "down" << false << "A" << "" << QPoint(0, 0);
    QTest::newRow("up onto a disabled edit keeps the cell")
        << "!AB/CD" << "C" << "up" << false << "C" << "" << QPoint(0, 1);
    QTest::newRow("next skips a hidden edit") << "AbC" << "A" << "next" << true << "C" << "" << QPoint(2, 0);
    QTest::newRow("next skips a disabled edit") << "A!BC" << "A" << "next" << true << "C" << "" << QPoint(2, 0);
    // In "ABc" the hidden C leaves B as the last shown cell, so next from B ends there.
    QTest::newRow("hidden last cell: the end comes earlier")
        << "ABc" << "B" << "next" << true << "B" << "ended" << QPoint(1, 0);
    QTest::newRow("hidden first cell: the end is the first shown")
        << "aBC" << "C" << "next" << true << "C" << "ended" << QPoint(2, 0);
    QTest::newRow("disabled first cell: the start is the first enabled")
        << "!ABC" << "B" << "previous" << true << "B" << "started" << QPoint(1, 0);
    QTest::newRow("a single cell announces the end") << "A" << "A" << "next" << true << "A" << "ended" << QPoint(0, 0);
}

void TestFocusMatrix::moves()
{
    QFETCH(QString, grid);
    QFETCH(QString, start);
    QFETCH(QString, move);
    QFETCH(bool, result);
    QFETCH(QString, focus);
    QFETCH(QString, signal);
    QFETCH(QPoint, current);

    Grid g(grid);
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    // Focus is set on the widget directly, not through the matrix, which is still expected to
    // report a current cell.
    g.edits[start]->setFocus();
    QVERIFY(g.matrix->hasCurrent());

    // The spies start after the initial focus, so only the move under test is counted.
    QSignalSpy ended(g.matrix.get(), &MZFocusSwitchMatrix::mArrivalEnded);
    QSignalSpy started(g.matrix.get(), &MZFocusSwitchMatrix::mArrivalStarted);
    bool done = false;
    // Any move other than next, previous or up is treated as down.
    if (move == QLatin1String("next"))
        done = g.matrix->moveNext();
    else if (move == QLatin1String("previous"))
        done = g.matrix->movePrevious();
    else if (move == QLatin1String("up"))
        done = g.matrix->moveUp();
    else
        done = g.matrix->moveDown();

    QCOMPARE(done, result);
    QCOMPARE(g.focused(), focus);
    QCOMPARE(ended.count(), signal == QLatin1String("ended") ? 1 : 0);
    QCOMPARE(started.count(), signal == QLatin1String("started") ? 1 : 0);
    QCOMPARE(QPoint(g.matrix->currentColumn(), g.matrix->currentRow()), current);
}

void TestFocusMatrix::focusingThroughTheMatrixSelectsTheText()
{
    Grid g(QStringLiteral("AB"));
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    // focusCell takes (row, column): (0, 1) is B.
    QVERIFY(g.matrix->focusCell(0, 1));
    QVERIFY(g.edits[QStringLiteral("B")]->hasFocus());
    QCOMPARE(g.edits[QStringLiteral("B")]->selectedText(), QStringLiteral("text of B"));
    QCOMPARE(g.matrix->currentWidget(), g.edits[QStringLiteral("B")]);
    // Column 2 is past the width of 2 and row -1 is negative; both fail and leave the current
    // column at 1.
    QVERIFY(!g.matrix->focusCell(0, 2));
    QVERIFY(!g.matrix->focusCell(-1, 0));
    QCOMPARE(g.matrix->currentColumn(), 1);
}

void TestFocusMatrix::mouseFocusFollowsTheWatchedWidgets()
{
    Grid g(QStringLiteral("AB/CD"));
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    QTest::mouseClick(g.edits[QStringLiteral("D")], Qt::LeftButton);
    QCOMPARE(QPoint(g.matrix->currentColumn(), g.matrix->currentRow()), QPoint(1, 1));
    // A mouse click updates the current cell, but currentWidget stays null, unlike after
    // focusCell.
    QVERIFY(!g.matrix->currentWidget()); // the matrix did not focus it itself
    auto *outside = g.window.findChild<QPushButton *>();
    // Strong focus makes sure the click moves focus off the grid, which is expected to clear the
    // current cell.
    outside->setFocusPolicy(Qt::StrongFocus);
    QTest::mouseClick(outside, Qt::LeftButton);
    QVERIFY(outside->hasFocus());
    QVERIFY(!g.matrix->hasCurrent());
}

void TestFocusMatrix::firstAndLastFocusSkipEmptyCells()
{
    // Row 0 is hole, hidden a, B; row 1 is C, disabled D, hole. First focus passes the hole and
    // the hidden edit to reach B at (2, 0); last focus passes the hole and the disabled D
    // backwards to reach C at (0, 1).
    Grid g(QStringLiteral(".aB/C!D."));
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    g.matrix->mSetFirstFocus();
    QCOMPARE(g.focused(), QStringLiteral("B"));
    QCOMPARE(QPoint(g.matrix->currentColumn(), g.matrix->currentRow()), QPoint(2, 0));
    g.matrix->mSetLastFocus();
    QCOMPARE(g.focused(), QStringLiteral("C"));
    QCOMPARE(QPoint(g.matrix->currentColumn(), g.matrix->currentRow()), QPoint(0, 1));
}

void TestFocusMatrix::emptyGridDoesNothing()
{
    // A 2 by 3 matrix with no widgets at all.
    MZFocusSwitchMatrix matrix(2, 3);
    QSignalSpy ended(&matrix, &MZFocusSwitchMatrix::mArrivalEnded);
    matrix.setWidget(5, 5, nullptr); // outside: ignored
    // With no usable cell, first and last focus find nothing, set no current cell and emit
    // nothing.
    matrix.mSetFirstFocus();
    matrix.mSetLastFocus();
    QVERIFY(!matrix.hasCurrent());
    QVERIFY(!matrix.moveNext());
    QVERIFY(!matrix.movePrevious());
    QVERIFY(!matrix.focusCell(0, 0));
    QCOMPARE(ended.count(), 0);
}

QTEST_MAIN(TestFocusMatrix)
#include "tst_focusmatrix.moc"
