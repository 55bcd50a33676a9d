#pragma once

#include "mzwidget.h"

#include <QPointer>

class QEvent;
class QMouseEvent;

// The title bar of a frameless window. The window's form places it at the
// top, as a direct child of the window: dragging the bar moves the window,
// double-clicking it switches between full screen and normal size (where the
// window has both buttons for that), and the window's own close, maximise,
// minimise and restore buttons lying on the bar are wired to the window.
class MZCombinationWidgetTitle : public MZCombinationWidget
{
    Q_OBJECT
public:
    // The parent is the window the bar controls.
    explicit MZCombinationWidgetTitle(QWidget *parent = nullptr);

    // Each takes any object with a clicked(bool) signal; the buttons stay the form's.
    void mSetButtonClose(QObject *button);
    void mSetButtonMax(QObject *button);
    void mSetButtonMin(QObject *button);
    void mSetButtonNormal(QObject *button);

    // A normal window offers maximise, a full-screen one restore.
    void updateStateButtons(bool notFullScreen);

    QWidget *controlledWindow() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void connectToWindow(QObject *button, const char *slot);

    // Where the cursor was at the press or at the last processed move (global).
    int m_pressX = 0;
    int m_pressY = 0;
    // The form's buttons: one may be deleted before the bar, which then
    // forgets it.
    QPointer<QObject> m_closeButton;
    QPointer<QObject> m_maxButton;
    QPointer<QObject> m_normalButton;
    QPointer<QObject> m_minButton;
    QWidget *m_window;
};
