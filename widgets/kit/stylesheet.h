#pragma once

#include <QString>
#include <QWidget>

// Sets a widget's own style sheet unless it carries that text already: Qt
// re-polishes the widget and every child of it for each sheet set, the same
// text included.
inline void kvSetStyleSheet(QWidget *widget, const QString &sheet)
{
    if (sheet != widget->styleSheet())
        widget->setStyleSheet(sheet);
}
