/*
 * Builds one channel strip: a channel button with an overlaid name label and two link flags, a
 * source combo, a gain slider paired with a numeric edit, and mute and phase boxes with a caption.
 * The slider counts tenths of a dB from -600 to 0 while the edit shows dB from -60 to 0, showing
 * its special text at -60. Each gain handler sets the other control with the reverse connection
 * cut, so one change travels only once. Two hidden frames hold the slider geometries that
 * setLongScale switches between.
 */
#include "mzcombinationwidgetch.h"

#include "dialogframe.h"
#include "mzcheckbox.h"
#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "mzslider.h"
#include "relink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <iterator>

namespace {

// In ChannelSource order.
const char *const kSourceTexts[] = {
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "空"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "前左"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "前右"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "后左"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "后右"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "前左+前右"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "前左+后左"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetCH", "前右+后右"),
};

// The gain slider's positions are tenths of a dB.
constexpr int kGainPositionMin = -600;
constexpr int kGainPositionMax = 0;
// -60 dB matches the slider's lowest position, -600.
constexpr float kGainMin = -60.0f;
constexpr float kGainMax = 0.0f;

QLabel *overlayLabel()
{
    // Made without a parent; the constructor adds each label to the strip with addWidget.
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    // Clicks reach the control underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

MZCombinationWidgetCH::MZCombinationWidgetCH(QWidget *parent)
    : MZCombinationWidget(parent),
      m_channelButton(new MZRadioButton),
      m_channelLabel(overlayLabel()),
      m_sourceCombo(new QComboBox),
      m_gainSlider(new MZSlider),
      m_gainEdit(new MZLineEdit),
      m_muteBox(new MZCheckBox),
      m_phaseBox(new MZCheckBox),
      m_phaseCaption(overlayLabel()),
      m_linkFlag1(overlayLabel()),
      m_linkFlag2(overlayLabel()),
      m_shortScaleFrame(new QWidget),
      m_longScaleFrame(new QWidget)
{
    // Adopted in this order, so later ones lie on top: the channel label over
    // its button, the phase caption over its box, the flags over the label.
    for (QWidget *w : {static_cast<QWidget *>(m_channelButton), static_cast<QWidget *>(m_channelLabel),
                       static_cast<QWidget *>(m_sourceCombo), static_cast<QWidget *>(m_gainSlider),
                       static_cast<QWidget *>(m_gainEdit), static_cast<QWidget *>(m_muteBox),
                       static_cast<QWidget *>(m_phaseBox), static_cast<QWidget *>(m_phaseCaption),
                       static_cast<QWidget *>(m_linkFlag1), static_cast<QWidget *>(m_linkFlag2),
                       m_shortScaleFrame, m_longScaleFrame})
        addWidget(w);

    // A read-only line edit only to centre the combo's text.
    auto *comboText = new QLineEdit;
    comboText->setReadOnly(true);
    comboText->setAlignment(Qt::AlignCenter);
    comboText->setStyleSheet(QStringLiteral("background:transparent;"));
    m_sourceCombo->setLineEdit(comboText);

    // Set up for dB, but driven by position: a position is a gain in tenths of a dB.
    m_gainSlider->setRange(kGainMin, kGainMax, 0.1f);
    m_gainSlider->addState(kGainMin);
    // Positions -600 to 0 span the dB range at ten per dB, so position -185 stands for -18.5 dB.
    m_gainSlider->setRange(kGainPositionMin, kGainPositionMax);

    m_gainEdit->setAlignment(Qt::AlignCenter);
    m_gainEdit->setRange(kGainMin, kGainMax);
    m_gainEdit->addState(0.0f);
    m_gainEdit->changeState(0);
    // At -60 dB the edit shows this text instead of a number.
    m_gainEdit->setSpecialValueText(kGainMin, tr("关闭"));

    // The two frames stay hidden; only their geometries are used, by setLongScale.
    m_shortScaleFrame->hide();
    m_longScaleFrame->hide();

    for (const char *text : kSourceTexts)
        m_sourceCombo->addItem(tr(text));

    connect(m_gainSlider, &QAbstractSlider::valueChanged, this, &MZCombinationWidgetCH::mDealSetGainBySlider);
    connect(m_gainEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetCH::mDealSetGainByEdit);
    connect(m_phaseBox, &QAbstractButton::toggled, this, &MZCombinationWidgetCH::mDealPN);

    // Set after the connections, so the handlers run on these first values: the caption gets its
    // text and the edit takes the gain for position -600.
    m_phaseBox->setChecked(true);
    m_gainSlider->setValue(kGainPositionMin);

    m_channelButton->setGeometry(0, 0, 100, 26);
    // The label and both link flags cover the button exactly, and the phase caption covers the
    // phase box, so each lies over its control while clicks pass through.
    m_channelLabel->setGeometry(0, 0, 100, 26);
    m_sourceCombo->setGeometry(0, 31, 80, 24);
    m_gainSlider->setGeometry(13, 33, 74, 109);
    m_gainEdit->setGeometry(0, 175, 64, 22);
    m_muteBox->setGeometry(41, 152, 20, 20);
    m_phaseBox->setGeometry(65, 175, 34, 22);
    m_phaseCaption->setGeometry(65, 175, 34, 22);
    m_linkFlag1->setGeometry(0, 0, 100, 26);
    m_linkFlag2->setGeometry(0, 0, 100, 26);
    m_shortScaleFrame->setGeometry(13, 33, 76, 96);
    m_longScaleFrame->setGeometry(13, 33, 76, 116);
    m_linkFlag1->hide();
    m_linkFlag2->hide();

    kvSetFormStyleClass(m_channelButton, {"chChannel"});
    kvSetFormStyleClass(m_channelLabel, {"chChannelLabel"});
    kvSetFormStyleClass(m_sourceCombo, {"chPos"});
    kvSetFormStyleClass(m_gainSlider, {"chSlider"});
    kvSetFormStyleClass(m_gainEdit, {"editLineStyle"});
    kvSetFormStyleClass(m_muteBox, {"mute"});
    kvSetFormStyleClass(m_phaseBox, {"chPN"});
    kvSetFormStyleClass(m_phaseCaption, {"labelPN"});
    kvSetFormStyleClass(m_linkFlag1, {"chChannelLabelFlag"});
    kvSetFormStyleClass(m_linkFlag2, {"chChannelLabelFlag"});
}

void MZCombinationWidgetCH::setChannelName(const QString &name)
{
    m_channelLabel->setText(name);
    // The flags carry the same name as the label they lie over.
    m_linkFlag1->setText(name);
    m_linkFlag2->setText(name);
}

void MZCombinationWidgetCH::setLinkFlagVisible(bool visible)
{
    m_linkFlag1->setVisible(visible);
}

void MZCombinationWidgetCH::setLinkFlag2Visible(bool visible)
{
    m_linkFlag2->setVisible(visible);
}

void MZCombinationWidgetCH::setLongScale(bool longScale)
{
    if (longScale) {
        // The slider takes the hidden frame's rectangle, 76 by 116 here against 76 by 96 for the
        // short scale, with a groove image of matching length.
        m_gainSlider->setGeometry(m_longScaleFrame->geometry());
        m_gainSlider->setStyleSheet(
            QStringLiteral("groove { border-image:url(:/Res_KV510/Images/CH_scale_long.png);}"));
    } else {
        m_gainSlider->setGeometry(m_shortScaleFrame->geometry());
        m_gainSlider->setStyleSheet(QStringLiteral("groove { border-image:url(:/Res_KV510/Images/CH_scale.png) ;}"));
    }
}

void MZCombinationWidgetCH::mRetranslateUi()
{
    // Items are renamed in place by index rather than re-added, so the chosen source stays
    // selected; the texts were marked under this class's context, so tr finds their translations.
    for (int i = 0; i < int(std::size(kSourceTexts)); ++i)
        m_sourceCombo->setItemText(i, tr(kSourceTexts[i]));
    m_gainEdit->setSpecialValueText(kGainMin, tr("关闭"));
    // Re-runs the phase handler so the caption is translated for the box's present state.
    mDealPN(m_phaseBox->isChecked());
}

// The edit takes the gain kvTenthsValue derives from the position while the edit's own change
// signal is cut.
void MZCombinationWidgetCH::mDealSetGainBySlider(int nValue)
{
    // The edit's answer would come back here as a slider move.
    kvWithoutLink(m_gainEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetCH::mDealSetGainByEdit,
                  [&] { m_gainEdit->mSetValue(kvTenthsValue(nValue)); });
}

void MZCombinationWidgetCH::mDealSetGainByEdit(float fValue)
{
    // No position stands for a gain that is not a number.
    if (!std::isfinite(fValue))
        return;
    // The slider is set to the position kvTenthsPosition gives for the gain, with the slider's
    // signal cut so it does not set the edit back.
    kvWithoutLink(m_gainSlider, &QAbstractSlider::valueChanged, this, &MZCombinationWidgetCH::mDealSetGainBySlider,
                  [&] { m_gainSlider->setValue(kvTenthsPosition(fValue)); });
}

void MZCombinationWidgetCH::mDealPN(bool bChecked)
{
    // Checked shows one caption and unchecked the other; the box starts checked.
    m_phaseCaption->setText(bChecked ? tr("反相") : tr("正相"));
}
