// Tab walks the band editors column by column: Q, gain and frequency of a
// band, then the next band's Q.

#include "kv260form.h"

#include "mzcombinationwidgeteqparams.h"
#include "mzlineedit.h"

void KV260Form::setBandTabOrder()
{
    QWidget *previous = nullptr;
    for (int band = 1; band <= 31; ++band) {
        auto *editor = findChild<MZCombinationWidgetEQParams *>(QStringLiteral("eq%1").arg(band));
        if (!editor)
            continue;
        for (QWidget *edit : {static_cast<QWidget *>(editor->getQEdit()), static_cast<QWidget *>(editor->getGainEdit()),
                              static_cast<QWidget *>(editor->getFreqEdit())}) {
            if (previous)
                setTabOrder(previous, edit);
            previous = edit;
        }
    }
}
