#pragma once

#include <QObject>
#include <QVector>

class QWidget;

// A grid of widgets that the arrow keys walk in reading order: along a row,
// and up or down a column. The matrix follows which of its widgets has the
// focus. At either end of the grid it announces the arrival instead of
// wrapping, so that the owner can hand the focus to the next area.
//
// A cell counts as empty when it holds no widget, or one that is hidden or
// disabled: such a widget can't take the focus, so the walk passes it by.
class MZFocusSwitchMatrix : public QObject
{
    Q_OBJECT
public:
    MZFocusSwitchMatrix(int rows, int columns);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

    // Outside the grid nothing happens. The matrix watches the widget's focus;
    // it does not own it. A widget may stand in several cells.
    void setWidget(int row, int column, QWidget *widget);
    QWidget *widget(int row, int column) const;

    bool hasCurrent() const { return m_currentRow != -1 || m_currentColumn != -1; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    // The widget the matrix focused last; null after any focus-out.
    QWidget *currentWidget() const { return m_currentWidget; }

    // Focuses the cell's widget (selecting an edit's text). False, with the
    // current cell kept, outside the grid or on an empty cell.
    bool focusCell(int row, int column);

    // The cell above or below; false (nothing changes) when it is outside the
    // grid or empty.
    bool moveUp();
    bool moveDown();
    // The next or previous non-empty cell, or the arrival signal at the end.
    // False only when the grid has no usable cell or no current cell.
    bool moveNext();
    bool movePrevious();

signals:
    // A move to the next cell would reach the first widget again.
    void mArrivalEnded();
    // A move to the previous cell would reach the last widget again.
    void mArrivalStarted();

public slots:
    void mSetFirstFocus();
    void mSetLastFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool usable(int index) const;
    int firstUsable() const;
    int lastUsable() const;
    bool step(int direction);

    QVector<QWidget *> m_cells;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    int m_columns;
    int m_rows;
    QWidget *m_currentWidget = nullptr;
};
