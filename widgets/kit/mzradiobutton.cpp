#include "mzradiobutton.h"

#include <QResizeEvent>

MZRadioButton::MZRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void MZRadioButton::resizeEvent(QResizeEvent *event)
{
    QRadioButton::resizeEvent(event);
    // Setting a sheet re-polishes the button even when the text is the same.
    const QString sheet = QStringLiteral("::indicator {width:%1px; height:%2px;}")
                              .arg(event->size().width())
                              .arg(event->size().height());
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}
