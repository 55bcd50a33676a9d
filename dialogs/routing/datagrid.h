#pragma once

#include "mzwidget.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>

// A grid of equal cells with fixed spacing, one widget per cell in cell
// order (index = row x columns + column). Cells are placed once, as each
// widget is added; later resizes scale them proportionally.
class DataGrid : public MZWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    // Set before any widget is added; negative sizes count as 0.
    void setGridSize(int rows, int columns);
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

    // Empty for a grid without rows or columns.
    QSize cellSize() const;
    QPoint cellPosition(int row, int column) const;
    // False (row and column untouched) for an index outside the grid.
    bool cellOf(int index, int &row, int &column) const;

    // False when every cell is taken already.
    bool addWidget(QWidget *widget);
    // Null outside the grid or for a cell without a widget.
    QWidget *widgetAt(int row, int column) const;
    int indexOf(QWidget *widget) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rows = 0;
    int m_columns = 0;
    QList<QWidget *> m_widgets;
    int m_horizontalSpacing = 18;
    int m_verticalSpacing = 6;
    QColor m_evenRowColor;
    QColor m_oddRowColor;
};
