// The presets of the scenes menu: an entry chosen loads or saves a preset in
// the amplifier through the mode attribute; the mode the amplifier reports
// checks its entry.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "kv260menus.h"
#include "mzcombinationwidgetch.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "ui_kv260form.h"

#include <QAction>

void KV260Form::mDealMode()
{
    const auto *entry = qobject_cast<const QAction *>(sender());
    if (!entry)
        return;
    m_device->findAttribute(AttributeID_KV260_Mode)->mSetValue(entry->data());
    // A preset replaces every channel: show the first.
    ui->main_widget_ch1->getChannelButton()->setChecked(true);
}

void KV260Form::mDealCurrentMode(int nValue)
{
    const int low = nValue & 0xFF;
    if (low & 0x80)
        return; // a save into a preset, not a preset in use
    // 1 to 6 the user presets, 8 to 15 the built-in ones after them; 7, which
    // names none, lands on preset 6.
    int index = -1;
    if (low >= 1 && low <= 6)
        index = low - 1;
    else if (low >= 7 && low <= 15)
        index = low - 2;
    if (index >= 0)
        m_menus.presets[index]->setChecked(true);
}
