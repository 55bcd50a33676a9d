#pragma once

#include "mzlineedit.h"

#include <QSize>
#include <QWidget>
#include <QtTest>

// What the tests of the widget kit and of the panels do alike.

// Shows the widget as a top-level window of the given size, so that its first
// resize event (the one that records an MZWidget's children) has happened.
inline void showAt(QWidget &w, const QSize &size)
{
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// As the user types: the text over whatever the edit shows, then Return.
inline void typeAndReturn(MZLineEdit *e, const QString &text)
{
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
}

// Counts the style changes a widget goes through: one for each sheet Qt
// applies to it.
class StyleChangeCounter : public QObject
{
public:
    explicit StyleChangeCounter(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        return false;
    }
};
