// The delay panel in the window: the custom mode, in which the four corner
// delays come from the listener position instead of being typed, and the
// reset of the delays.

#include "kv260form.h"

#include "mzcombinationwidgetscitem.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "ui_kv260form.h"

void KV260Form::on_main_checkbox_delayCustomMode_toggled(bool checked)
{
    MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    enum { FL = 0, FR = 1, RL = 2, RR = 3, Center = 4 };
    for (int corner : {FL, FR, RL, RR}) {
        MZCombinationWidgetSCItem *item = sc->getItem(corner);
        item->getChannelButton()->setVisible(!checked);
        for (MZLineEdit *edit : item->findChildren<MZLineEdit *>())
            edit->setReadOnly(checked);
        // Left items move their labels left, right items right; unchecking moves them back.
        const bool left = corner == FL || corner == RL;
        item->shiftLabels(left ? (checked ? -10 : 10) : (checked ? 15 : -15));
    }
    sc->getCarLabel()->setVisible(!checked);
    sc->getItem(Center)->setVisible(!checked);
    sc->getItem(-1)->setVisible(!checked); // the subwoofer
    for (QWidget *w : QList<QWidget *>{ui->main_widget_regulator, ui->main_label_horn1, ui->main_label_horn2,
                                       ui->main_label_horn3, ui->main_label_horn4, ui->main_label_ch1,
                                       ui->main_label_ch2, ui->main_label_ch3, ui->main_label_ch4})
        w->setVisible(checked);
    ui->label_3->setText(checked ? tr("延时扬声器") : tr("延时自定义"));
}

void KV260Form::on_main_btn_delayReset_clicked()
{
    // In the unit shown; each edit hands the zero on to its millisecond
    // edit, which writes its channel's delay.
    const MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    for (MZLineEdit *edit : {sc->getEditFL(), sc->getEditFR(), sc->getEditRL(), sc->getEditRR(),
                             sc->getEditCenter(), sc->getEditSub()})
        edit->mSetValue(0);
}
