/*
 * Keeps a fixed grid of widgets in row-major cells and moves keyboard focus between them: up and
 * down within a column, or forward and back in reading order with wrap-around. An event filter on
 * each placed widget tracks which cell holds focus, so every move starts from the cell last
 * focused by any means. A forward or backward walk that would wrap onto the grid's first or last
 * usable widget announces the end instead of focusing it.
 */
#include "mzfocusswitchmatrix.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

// Negative sizes become zero, which leaves a grid with no cells in which every lookup fails.
MZFocusSwitchMatrix::MZFocusSwitchMatrix(int rows, int columns)
    : m_cells(qMax(rows, 0) * qMax(columns, 0), nullptr), m_columns(qMax(columns, 0)), m_rows(qMax(rows, 0))
{
}

void MZFocusSwitchMatrix::setWidget(int row, int column, QWidget *widget)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[row * m_columns + column] = widget;
    if (widget)
        widget->installEventFilter(this);
}

QWidget *MZFocusSwitchMatrix::widget(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return nullptr;
    return m_cells[row * m_columns + column];
}

// Precondition: index lies inside the cells; callers check or derive it from the grid.
bool MZFocusSwitchMatrix::usable(int index) const
{
    QWidget *w = m_cells[index];
    // Hidden: hidden itself or below a hidden parent within its window.
    return w && w->isEnabled() && w->isVisibleTo(w->window());
}

int MZFocusSwitchMatrix::firstUsable() const
{
    for (int i = 0; i < m_cells.size(); ++i)
        if (usable(i))
            return i;
    return -1;
}

int MZFocusSwitchMatrix::lastUsable() const
{
    for (int i = m_cells.size() - 1; i >= 0; --i)
        if (usable(i))
            return i;
    return -1;
}

bool MZFocusSwitchMatrix::focusCell(int row, int column)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    const int index = row * m_columns + column;
    // A disabled or hidden target fails the move; moveUp and moveDown do not skip over it.
    if (!usable(index))
        return false;
    QWidget *w = m_cells[index];
    w->setFocus(Qt::OtherFocusReason);
    m_currentRow = row;
    m_currentColumn = column;
    m_currentWidget = w;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    return true;
}

bool MZFocusSwitchMatrix::moveUp()
{
    return hasCurrent() && m_currentRow > 0 && focusCell(m_currentRow - 1, m_currentColumn);
}

bool MZFocusSwitchMatrix::moveDown()
{
    return hasCurrent() && m_currentRow + 1 < m_rows && focusCell(m_currentRow + 1, m_currentColumn);
}

bool MZFocusSwitchMatrix::moveNext()
{
    return step(+1);
}

bool MZFocusSwitchMatrix::movePrevious()
{
    return step(-1);
}

// Walks from the current cell in reading order over the empty cells; the
// widget at the far end of the grid is not entered again but announced.
bool MZFocusSwitchMatrix::step(int direction)
{
    // Example in a full 2×3 grid, moving forward from (1,2): index 5 wraps to 0, which is the
    // first usable cell, so mArrivalEnded is emitted and focus stays where it was. Moving forward
    // from (0,2) goes to index 3, which is (1,0).
    const int end = direction > 0 ? firstUsable() : lastUsable();
    if (end < 0 || !hasCurrent())
        return false;
    const int count = m_cells.size();
    int index = m_currentRow * m_columns + m_currentColumn;
    for (int n = 0; n < count; ++n) {
        index = (index + direction + count) % count;
        if (!usable(index))
            continue;
        // Widgets are compared rather than indices, so a widget placed in several cells also
        // counts as the end.
        if (m_cells[index] == m_cells[end]) {
            if (direction > 0)
                emit mArrivalEnded();
            else
                emit mArrivalStarted();
            return true;
        }
        return focusCell(index / m_columns, index % m_columns);
    }
    return true;
}

void MZFocusSwitchMatrix::mSetFirstFocus()
{
    // Focus is set directly; the FocusIn filter then records the cell.
    const int i = firstUsable();
    if (i >= 0)
        m_cells[i]->setFocus(Qt::OtherFocusReason);
}

void MZFocusSwitchMatrix::mSetLastFocus()
{
    const int i = lastUsable();
    if (i >= 0)
        m_cells[i]->setFocus(Qt::OtherFocusReason);
}

bool MZFocusSwitchMatrix::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // After focus leaves a cell, every move fails until a cell regains focus.
        m_currentRow = -1;
        m_currentColumn = -1;
        m_currentWidget = nullptr;
    } else if (event->type() == QEvent::FocusIn) {
        // A widget placed in several cells is recorded at its first cell.
        const int i = m_cells.indexOf(static_cast<QWidget *>(watched));
        if (i >= 0) {
            m_currentRow = i / m_columns;
            m_currentColumn = i % m_columns;
        }
    }
    // The event is never consumed, so the widget still handles it.
    return QObject::eventFilter(watched, event);
}
