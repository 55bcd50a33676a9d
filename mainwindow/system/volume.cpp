// The main volume: a slider in tenths of a dB and an edit in dB, each
// following the other. The edit alone is bound to the amplifier's setting,
// so one move is one write whichever of the two the user touched.

#include "kv260form.h"

#include "mzlineedit.h"
#include "mzslider.h"
#include "relink.h"
#include "ui_kv260form.h"

void KV260Form::mDealMainValueBySlider(int nValue)
{
    // The edit's answer would come back to the slider as the same position.
    kvWithoutLink(ui->mainVolume_lineedit_gain, &MZLineEdit::mValueChanged, this, &KV260Form::mDealMainValueByEdit,
                  [&] { ui->mainVolume_lineedit_gain->mSetValue(nValue * 0.1f); });
}

void KV260Form::mDealMainValueByEdit(float fValue)
{
    kvWithoutLink(ui->mainVolume_vslider_mainVolume, &QSlider::valueChanged, this,
                  &KV260Form::mDealMainValueBySlider,
                  [&] { ui->mainVolume_vslider_mainVolume->setValue(int(fValue * 10)); });
}
