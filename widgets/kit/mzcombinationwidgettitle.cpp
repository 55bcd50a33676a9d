/*
 * A title bar that filters its parent window's events and drives that window. On every resize of
 * the window, it shows either the restore or the maximise button to match the window's full-screen
 * state. Buttons handed to the bar are joined to the window's slots by name. A press records the
 * global cursor point and turns on mouse tracking. Each later move shifts the window by the
 * distance since the last recorded point, until the release turns tracking off.
 */
#include "mzcombinationwidgettitle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

MZCombinationWidgetTitle::MZCombinationWidgetTitle(QWidget *parent)
    : MZCombinationWidget(parent), m_window(parent)
{
    if (m_window)
        m_window->installEventFilter(this);
}

void MZCombinationWidgetTitle::mSetButtonClose(QObject *button)
{
    m_closeButton = button;
    // String-based connect: an object without a clicked(bool) signal is only reported by Qt at run
    // time and stays unconnected.
    connectToWindow(button, SLOT(close()));
}

void MZCombinationWidgetTitle::mSetButtonMax(QObject *button)
{
    m_maxButton = button;
    connectToWindow(button, SLOT(showFullScreen()));
}

void MZCombinationWidgetTitle::mSetButtonMin(QObject *button)
{
    m_minButton = button;
    connectToWindow(button, SLOT(showMinimized()));
}

void MZCombinationWidgetTitle::mSetButtonNormal(QObject *button)
{
    m_normalButton = button;
    connectToWindow(button, SLOT(showNormal()));
}

void MZCombinationWidgetTitle::connectToWindow(QObject *button, const char *slot)
{
    if (button && m_window)
        connect(button, SIGNAL(clicked(bool)), m_window, slot);
}

void MZCombinationWidgetTitle::updateStateButtons(bool notFullScreen)
{
    // A button that is not a widget, or was already deleted and so reads as null, is skipped.
    if (QWidget *normal = qobject_cast<QWidget *>(m_normalButton))
        normal->setVisible(!notFullScreen);
    if (QWidget *max = qobject_cast<QWidget *>(m_maxButton))
        max->setVisible(notFullScreen);
}

bool MZCombinationWidgetTitle::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed, so the window still handles its own resize.
    if (watched == m_window && event->type() == QEvent::Resize)
        updateStateButtons(!m_window->isFullScreen());
    return false;
}

void MZCombinationWidgetTitle::mousePressEvent(QMouseEvent *event)
{
    // Global points, because the bar moves with the window and its local coordinates would barely
    // change while dragging.
    m_pressX = event->globalPos().x();
    m_pressY = event->globalPos().y();
    // Tracking stands for a drag in progress.
    setMouseTracking(true);
}

void MZCombinationWidgetTitle::mouseReleaseEvent(QMouseEvent *)
{
    setMouseTracking(false);
}

void MZCombinationWidgetTitle::mouseDoubleClickEvent(QMouseEvent *)
{
    // Only a window that offers both maximise and restore switches size.
    if (!m_maxButton || !m_normalButton || !m_window)
        return;
    if (m_window->isFullScreen())
        m_window->showNormal();
    else
        m_window->showFullScreen();
}

void MZCombinationWidgetTitle::mouseMoveEvent(QMouseEvent *event)
{
    // Without tracking there is no press in progress, so a move does nothing.
    if (!hasMouseTracking() || !m_window)
        return;
    const QPoint global = event->globalPos();
    if (m_window->isFullScreen() && m_window->width() > 0 && m_window->height() > 0) {
        // Dragging a full-screen window brings it back to its normal size
        // under the cursor, grabbed at the same relative place. The window
        // manager owns a full-screen window's geometry until it is restored,
        // so leave full screen first.
        const double rx = double(m_pressX) / m_window->width();
        const double ry = double(m_pressY) / m_window->height();
        const QRect normal = m_window->normalGeometry();
        m_window->showNormal();
        m_window->setGeometry(int(event->pos().x() - normal.width() * rx),
                              int(event->pos().y() - normal.height() * ry), normal.width(), normal.height());
    }
    // Moves by the change since the last point: from 100,50 to 110,48 moves the window by 10,-2.
    // The point is then updated, so each move counts only its own distance.
    m_window->move(m_window->pos() + QPoint(global.x() - m_pressX, global.y() - m_pressY));
    m_pressX = global.x();
    m_pressY = global.y();
}
