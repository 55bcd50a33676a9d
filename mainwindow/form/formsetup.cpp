// What the window does to the form's controls as a whole.

#include "kv260form.h"

#include "ui_kv260form.h"

#include <QRect>

std::array<MZCombinationWidgetCH *, 8> KV260Form::channelStrips() const
{
    return {ui->main_widget_ch1, ui->main_widget_ch2, ui->main_widget_ch3, ui->main_widget_ch4,
            ui->main_widget_ch5, ui->main_widget_ch6, ui->main_widget_ch7, ui->main_widget_ch8};
}

std::array<QAbstractButton *, 8> KV260Form::linkBoxes() const
{
    return {ui->main_checkbox_linkch1, ui->main_checkbox_linkch2, ui->main_checkbox_linkch3,
            ui->main_checkbox_linkch4, ui->main_checkbox_linkch5, ui->main_checkbox_linkch6,
            ui->main_checkbox_linkch7, ui->main_checkbox_linkch8};
}

void KV260Form::keepOutOfViewControlsFromFocus()
{
    // The form is designed taller than the window: what lies wholly below
    // (or beside) the 1200 x 700 window can't be clicked, and Tab must not
    // reach it either, or keystrokes would change settings nobody sees. The
    // controls keep their bindings and still follow the amplifier.
    const QRect window(0, 0, 1200, 700);
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->window() != this)
            continue; // a combo's pop-up is a window of its own
        const QRect onWindow(w->mapTo(this, QPoint(0, 0)), w->size());
        if (!onWindow.intersects(window))
            w->setFocusPolicy(Qt::NoFocus);
    }
}

void KV260Form::setTransparentForMouse(const QList<QWidget *> &widgets)
{
    // Labels that carry the caption of the control under them let its clicks through.
    for (QWidget *w : widgets)
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KV260Form::hideAll(const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets)
        w->hide();
}
