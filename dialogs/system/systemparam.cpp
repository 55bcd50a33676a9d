#include "systemparam.h"

#include "dialogsheets.h"
#include "mzcombinationwidgettitle.h"
#include "mzlineedit.h"
#include "mzslider.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A light set of rules followed by a dark one: for rules of equal weight the
// later wins, so the dark set decides the colours.
QString sheet()
{
    return QStringLiteral(
               ".title{background-color:rgba(240,240,240,1);}"
               "QWidget{font-family:SimHei;}"
               ".titleText{font-size:14px;color:black;}"
               ".main{background-color:rgba(255,255,255,1);}"
               ".mainText{font-family:SimHei;font-size:14px;color:black;}"
               ".close{background:url(:/Res_KV510/Images/close_but.png);border:inset;}"
               ".close:pressed{background:url(:/Res_KV510/Images/close_but_click.png);border:inset;}"
               ".filterSllider::groove{border-image:url(:/Res_KV510/Images/channel_scale.png);"
               "background-repeat:no-repeat;}"
               ".filterSllider::handle{image:url(:/Res_KV510/Images/EQ_slider.png);}"
               ".filterSllider::handle:pressed{image:url(:/Res_KV510/Images/EQ_slider_click.png);}"
               ".eqEditStyle{background:rgba(31,31,30,1);border:transparent;font-size:9px;font-family:微软雅黑;}"
               ".eqEditStyle:focus{background:#3C85B3;}")
        + kvDialogBaseSheet({"#999999", "#2c2d2e", "#fefefe", "#d8b466"}) + kvRoundIndicatorRules();
}

// The form's 135 pixels would leave OK and Cancel (y 137 to 162) below the edge.
constexpr int kHeight = 172;

} // namespace

SystemParam::SystemParam(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("SystemParam"));
    resize(315, kHeight);
    setStyleSheet(sheet());
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 171, 16), QRect(279, 8, 27, 22));
    m_slider = new MZSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("main_slider_slider"));
    m_slider->setGeometry(78, 79, 81, 17);
    m_edit = new MZLineEdit(this);
    m_edit->setObjectName(QStringLiteral("main_edit_edit"));
    m_edit->setGeometry(170, 78, 44, 18);
    m_edit->setAlignment(Qt::AlignCenter);
    m_unit = kvFormLabel(this, "main_label_label", QRect(219, 82, 54, 12));
    m_ok = kvFormButton(this, "main_btn_ok", QRect(166, 137, 120, 26));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(28, 137, 120, 26));
    retranslate();

    m_frame.title->mSetButtonClose(m_frame.close);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ok, &QPushButton::clicked, this, &SystemParam::mDealOK);
    connect(m_edit, &MZLineEdit::mValueChanged, this, &SystemParam::mDealEditValue);
    connect(m_slider, &MZSlider::mValueChanged, this, &SystemParam::mDealSliderValue);
}

void SystemParam::retranslate()
{
    setWindowTitle(tr("Form"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("高电平信号增益"), tr("title"), tr("titleText"), tr("close"));
    kvSetStyleClass(m_slider, {tr("filterSllider")});
    kvSetStyleClass(m_edit, {tr("mainText"), tr("eqEditStyle")});
    m_unit->setText(tr("dB"));
    kvSetStyleClass(m_unit, {tr("mainText")});
    m_ok->setText(tr("确认"));
    m_cancel->setText(tr("取消"));
    kvSetStyleClass(m_ok, {tr("mainText"), tr("mainBtn")});
    kvSetStyleClass(m_cancel, {tr("mainText"), tr("mainBtn")});
}

void SystemParam::setTitle(const QString &title)
{
    m_frame.tip->setText(title);
}

void SystemParam::setUnitText(const QString &unit)
{
    m_unit->setText(unit);
}

void SystemParam::setRange(float min, float max, float step)
{
    // Whatever is bound to the edit must not take the minimum for a user's
    // choice: it would go to the amplifier.
    const QSignalBlocker editBlocker(m_edit);
    const QSignalBlocker sliderBlocker(m_slider);
    m_edit->setRange(min, max);
    m_edit->setStep(step);
    m_edit->setSnapToStep(true);
    m_slider->setRange(min, max, step);
    m_edit->mSetValue(min);
    m_slider->mSetValue(m_edit->value());
}

void SystemParam::mSetValue(float fValue)
{
    m_edit->mSetValue(fValue);
}

void SystemParam::mDealEditValue(float fValue)
{
    disconnect(m_slider, &MZSlider::mValueChanged, this, &SystemParam::mDealSliderValue);
    m_slider->mSetValue(fValue);
    connect(m_slider, &MZSlider::mValueChanged, this, &SystemParam::mDealSliderValue);
}

void SystemParam::mDealSliderValue(float fValue)
{
    // Only the dialog's own connection is cut: whatever is bound to the edit
    // hears the slider's value at once.
    disconnect(m_edit, &MZLineEdit::mValueChanged, this, &SystemParam::mDealEditValue);
    m_edit->mSetValue(fValue);
    connect(m_edit, &MZLineEdit::mValueChanged, this, &SystemParam::mDealEditValue);
}

void SystemParam::mDealOK()
{
    emit mValueChanged(m_edit->value());
    close();
}
