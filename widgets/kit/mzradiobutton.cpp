/*
 * On each resize, the style sheet sets the indicator to the button's new width and height, so the
 * indicator fills the button.
 */
#include "mzradiobutton.h"

#include "stylesheet.h"

#include <QResizeEvent>

MZRadioButton::MZRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void MZRadioButton::resizeEvent(QResizeEvent *event)
{
    QRadioButton::resizeEvent(event);
    kvSetStyleSheet(this, QStringLiteral("::indicator {width:%1px; height:%2px;}")
                              .arg(event->size().width())
                              .arg(event->size().height()));
}
