/*
 * Lays out widgets in a grid of equal cells with gaps of 18 pixels across and 6 down, and paints
 * each cell in an even-row or odd-row colour behind them. The cell size is computed from the
 * widget's current size each time it is needed. addWidget places each widget only once, at the
 * size and position that hold at that moment. Widgets fill cells row by row in the order they are
 * added.
 */
#include "datagrid.h"

#include <QPainter>

DataGrid::DataGrid(QWidget *parent)
    : MZWidget(parent)
{
    // Transparent, so the picture behind the grid shows through.
    m_evenRowColor.setAlpha(0);
    m_oddRowColor.setAlpha(0);
}

void DataGrid::setGridSize(int rows, int columns)
{
    m_rows = qMax(0, rows);
    m_columns = qMax(0, columns);
    update();
}

QSize DataGrid::cellSize() const
{
    if (m_rows <= 0 || m_columns <= 0)
        return QSize(0, 0);
    // Example: a 381 by 122 grid of 4 rows and 6 columns gives cells of (381 − 5 × 18) / 6 = 48 by
    // (122 − 3 × 6) / 4 = 26 pixels. Integer division drops the remainder, which stays unused at
    // the right and bottom.
    return QSize((width() - (m_columns - 1) * m_horizontalSpacing) / m_columns,
                 (height() - (m_rows - 1) * m_verticalSpacing) / m_rows);
}

QPoint DataGrid::cellPosition(int row, int column) const
{
    const QSize cell = cellSize();
    // With 48 by 26 cells, row 1, column 2 starts at x = 2 × 66 = 132 and y = 1 × 32 = 32.
    return QPoint(column * (cell.width() + m_horizontalSpacing), row * (cell.height() + m_verticalSpacing));
}

bool DataGrid::cellOf(int index, int &row, int &column) const
{
    if (index < 0 || index >= m_rows * m_columns)
        return false;
    // Cells are in row-major order: with 6 columns, index 13 is row 2, column 1.
    row = index / m_columns;
    column = index % m_columns;
    return true;
}

bool DataGrid::addWidget(QWidget *widget)
{
    // The next free index is always the list's size, so a widget cannot be put in a chosen cell,
    // and the same widget added twice takes two cells.
    if (!widget || m_widgets.size() >= m_rows * m_columns)
        return false;
    int row = 0;
    int column = 0;
    cellOf(m_widgets.size(), row, column);
    m_widgets.append(widget);
    widget->setParent(this);
    widget->resize(cellSize());
    widget->move(cellPosition(row, column));
    return true;
}

QWidget *DataGrid::widgetAt(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    // value() with a default gives null for a cell inside the grid that has no widget yet.
    return m_widgets.value(row * m_columns + column, nullptr);
}

int DataGrid::indexOf(QWidget *widget) const
{
    return m_widgets.indexOf(widget);
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in an inner scope so it has ended before the base class paints the
        // same widget.
        QPainter painter(this);
        const QSize cell = cellSize();
        if (!cell.isEmpty()) {
            for (int column = 0, x = 0; column < m_columns; ++column, x += cell.width() + m_horizontalSpacing) {
                for (int row = 0, y = 0; row < m_rows; ++row, y += cell.height() + m_verticalSpacing)
                    painter.fillRect(QRect(QPoint(x, y), cell), row % 2 == 0 ? m_evenRowColor : m_oddRowColor);
            }
        }
    }
    MZWidget::paintEvent(event);
}
