/*
 * Builds the editing column for one EQ band and keeps it in step with one GraphicsEQPoint. The
 * gain slider and the gain edit mirror each other, each with its link back to the other cut while
 * it is set, and each checks the restore box exactly when the position is 0. Edits reach the point
 * through the links that linkToPoint makes, and the point's reports come back through
 * mDealEQPointByPannel. Each direction is cut while the other runs, so a value never circles back.
 * Nothing reaches a point until setEQPoint has bound one.
 */
#include "mzcombinationwidgeteqparams.h"

#include "dialogframe.h"
#include "graphicseqpoint.h"
#include "mzcheckbox.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "relink.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <initializer_list>

namespace {

// Each edit keeps one value per channel.
constexpr int kEditStates = 6;

constexpr float kQMin = 0.4f;
constexpr float kQMax = 20.0f;
// The ±12 dB edit range matches the slider's -120 to 120 tenths, so every gain in range has a
// slider position.
constexpr float kGainMin = -12.0f;
constexpr float kGainMax = 12.0f;
// The gain slider's positions are tenths of a dB.
constexpr int kGainPositionMin = -120;
constexpr int kGainPositionMax = 120;
constexpr float kFreqMin = 19.7f;
constexpr float kFreqMax = 21000.0f;
// Above this the tenths of a hertz are not worth showing or stepping.
constexpr float kCoarseFreq = 10000.0f;

// Makes a centred edit bounded to the range, with one stored value per state, all set to start;
// the caller still has to pick the active state, which the constructor does with changeState(0).
MZLineEdit *numberEdit(float minimum, float maximum, float start)
{
    auto *edit = new MZLineEdit;
    edit->setAlignment(Qt::AlignCenter);
    edit->setRange(minimum, maximum);
    for (int i = 0; i < kEditStates; ++i)
        edit->addState(start);
    return edit;
}

QLabel *typeCaption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    // A click on the caption reaches the type button underneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Every child is made without a parent and adopted by addWidget below; only the button group is
// parented to the panel from the start.
MZCombinationWidgetEQParams::MZCombinationWidgetEQParams(QWidget *parent)
    : MZCombinationWidget(parent),
      m_numberLabel(new QLabel),
      m_qEdit(numberEdit(kQMin, kQMax, kQMin)),
      m_gainEdit(numberEdit(kGainMin, kGainMax, 0.0f)),
      m_gainSlider(new MZSlider(Qt::Vertical)),
      m_freqEdit(numberEdit(kFreqMin, kFreqMax, kFreqMin)),
      m_highShelfButton(new QRadioButton),
      m_lowShelfButton(new QRadioButton),
      m_peakButton(new QRadioButton),
      m_highShelfCaption(typeCaption(QStringLiteral("HS"))),
      m_lowShelfCaption(typeCaption(QStringLiteral("LS"))),
      m_peakCaption(typeCaption(QStringLiteral("PEQ"))),
      m_restoreBox(new MZCheckBox),
      m_typeGroup(new QButtonGroup(this))
{
    // Adopted in this order, so the captions lie over their buttons.
    for (QWidget *w : {static_cast<QWidget *>(m_numberLabel), static_cast<QWidget *>(m_qEdit),
                       static_cast<QWidget *>(m_gainEdit), static_cast<QWidget *>(m_gainSlider),
                       static_cast<QWidget *>(m_freqEdit), static_cast<QWidget *>(m_highShelfButton),
                       static_cast<QWidget *>(m_lowShelfButton), static_cast<QWidget *>(m_peakButton),
                       static_cast<QWidget *>(m_highShelfCaption), static_cast<QWidget *>(m_lowShelfCaption),
                       static_cast<QWidget *>(m_peakCaption), static_cast<QWidget *>(m_restoreBox)})
        addWidget(w);

    m_numberLabel->setAlignment(Qt::AlignCenter);
    m_gainSlider->setRange(kGainPositionMin, kGainPositionMax);
    // Below 10 kHz one decimal shows, from 10 kHz on none: 9876.5 keeps its decimal, 15000 has
    // none.
    m_freqEdit->setDecimalsCallback([](float hz) { return hz < kCoarseFreq ? 1 : 0; });
    // Stepping uses the same limit: 0.1 Hz below 10000 Hz, 1 Hz from 10000 Hz on.
    m_freqEdit->setStepCallback([](float hz) { return hz < kCoarseFreq ? 0.1f : 1.0f; });
    for (MZLineEdit *edit : {m_qEdit, m_gainEdit, m_freqEdit})
        edit->changeState(0);

    // Button ids are NormalEQPointType values, so idToggled hands the type straight to
    // mDealEQPointByType and mDealEQPointByPannel can look the button up by the point's type.
    m_typeGroup->setExclusive(true);
    m_typeGroup->addButton(m_peakButton, NormalEQPointType_Peak);
    m_typeGroup->addButton(m_lowShelfButton, NormalEQPointType_LowShelf);
    m_typeGroup->addButton(m_highShelfButton, NormalEQPointType_HighShelf);

    m_numberLabel->setGeometry(0, 0, 30, 8);
    m_qEdit->setGeometry(0, 12, 30, 17);
    m_gainEdit->setGeometry(0, 30, 30, 17);
    m_gainSlider->setGeometry(8, 71, 16, 77);
    m_freqEdit->setGeometry(0, 49, 30, 17);
    m_highShelfButton->setGeometry(57, 129, 32, 18);
    m_lowShelfButton->setGeometry(57, 106, 32, 18);
    m_peakButton->setGeometry(57, 82, 32, 18);
    // The captions copy their buttons' rectangles, so they must be set after the buttons are
    // placed.
    m_highShelfCaption->setGeometry(m_highShelfButton->geometry());
    m_lowShelfCaption->setGeometry(m_lowShelfButton->geometry());
    m_peakCaption->setGeometry(m_peakButton->geometry());
    m_restoreBox->setGeometry(10, 156, 10, 10);

    kvSetFormStyleClass(m_numberLabel, {"eqNumber", "fontStyle1"});
    for (MZLineEdit *edit : {m_qEdit, m_gainEdit, m_freqEdit})
        kvSetFormStyleClass(edit, {"eqEditStyle"});
    kvSetFormStyleClass(m_gainSlider, {"eqSlider"});
    for (QRadioButton *button : {m_highShelfButton, m_lowShelfButton, m_peakButton})
        kvSetFormStyleClass(button, {"deqType"});
    kvSetFormStyleClass(m_restoreBox, {"ckRestore"});

    // These two links are made before any point is bound and stay for the panel's life, apart from
    // the moments kvWithoutLink cuts one, so slider and edit mirror each other even on an unbound
    // panel.
    connect(m_gainSlider, &QAbstractSlider::valueChanged, this, &MZCombinationWidgetEQParams::mDealGain);
    connect(m_gainEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetEQParams::mDealGainByEdit);
    connect(m_restoreBox, &QAbstractButton::toggled, this, &MZCombinationWidgetEQParams::mDealRetore);
    // Checking after the connect runs mDealRetore: with no point the key is -1, nothing is
    // remembered and the slider is at 0, so the box is only shown checked.
    m_restoreBox->setChecked(true);
}

// A null point leaves the panel unbound and makes no links. The focus links made here are not part
// of linkToPoint, so they stay on while the panel shows the point's own values.
void MZCombinationWidgetEQParams::setEQPoint(GraphicsEQPoint *point)
{
    m_point = point;
    if (!point)
        return;
    linkToPoint(true);
    linkFromPoint(true);
    connect(m_gainSlider, &MZSlider::mGetFocus, this, &MZCombinationWidgetEQParams::mDealGetFocusOrPressed);
    for (MZLineEdit *edit : {m_qEdit, m_gainEdit, m_freqEdit})
        connect(edit, &MZLineEdit::mGetFocus, this, &MZCombinationWidgetEQParams::mDealGetFocusOrPressed);
}

void MZCombinationWidgetEQParams::linkToPoint(bool on)
{
    if (!m_point)
        return; // nothing was linked
    kvRelink(on, m_gainEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetEQParams::mDealEQPointByGain);
    kvRelink(on, m_freqEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetEQParams::mDealEQPointByFreq);
    kvRelink(on, m_qEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetEQParams::mDealEQPointBYQ);
    kvRelink(on, m_typeGroup, &QButtonGroup::idToggled, this, &MZCombinationWidgetEQParams::mDealEQPointByType);
}

void MZCombinationWidgetEQParams::linkFromPoint(bool on)
{
    if (!m_point)
        return;
    // QOverload picks the EQPointValue form of mValueChanged; the point also reports an
    // EQPointValueSlope form, which the filter panel uses.
    kvRelink(on, m_point.data(), QOverload<EQPointValue>::of(&GraphicsEQPoint::mValueChanged), this,
             &MZCombinationWidgetEQParams::mDealEQPointByPannel);
}

// Without the cut, the point's report would reach mDealEQPointByPannel and rewrite the edits while
// one of them is still sending its own value.
template <typename Call>
void MZCombinationWidgetEQParams::drivePoint(Call call)
{
    if (!m_point)
        return;
    linkFromPoint(false);
    call(*m_point);
    linkFromPoint(true);
}

// Finds the bound holder among the point's states by identity and returns its index; all unbound
// states share key -1 in m_restorePositions.
int MZCombinationWidgetEQParams::restoreKey() const
{
    if (!m_point || !m_point->boundState())
        return -1;
    for (int i = 0; i < m_point->stateCount(); ++i) {
        if (m_point->state(i) == m_point->boundState())
            return i;
    }
    return -1;
}

void MZCombinationWidgetEQParams::showRestoreBox(bool checked)
{
    kvWithoutLink(m_restoreBox, &QAbstractButton::toggled, this, &MZCombinationWidgetEQParams::mDealRetore,
                  [&] { m_restoreBox->setChecked(checked); });
}

// Slider position -35 sets the edit to -3.5 dB; only the edit's link back to mDealGainByEdit is
// cut, so with a point bound, mDealEQPointByGain still passes -3.5 to the point.
void MZCombinationWidgetEQParams::mDealGain(int nValue)
{
    // The edit passes the gain on to the point, but not back to the slider.
    kvWithoutLink(m_gainEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetEQParams::mDealGainByEdit,
                  [&] { m_gainEdit->mSetValue(kvTenthsValue(nValue)); });

    showRestoreBox(nValue == 0);
}

void MZCombinationWidgetEQParams::mDealGainByEdit(float fValue)
{
    // No position stands for a gain that is not a number.
    if (!std::isfinite(fValue))
        return;
    // An edit of 3.5 dB becomes position 35; the slider's link back to mDealGain is cut, so the
    // edit is not rewritten.
    const int position = kvTenthsPosition(fValue);
    kvWithoutLink(m_gainSlider, &QAbstractSlider::valueChanged, this, &MZCombinationWidgetEQParams::mDealGain,
                  [&] { m_gainSlider->setValue(position); });

    showRestoreBox(position == 0);
}

void MZCombinationWidgetEQParams::mDealEQPointByPannel(EQPointValue eqPoint)
{
    // The point's values go into the edits with the links to the point cut, so showing them does
    // not send them back.
    linkToPoint(false);
    m_freqEdit->mSetValue(eqPoint.frequency);
    // The slider and the restore box follow the gain edit.
    m_gainEdit->mSetValue(eqPoint.gain);
    m_qEdit->mSetValue(eqPoint.q);
    // A type with no button in the group leaves the current type button checked.
    if (QAbstractButton *button = m_typeGroup->button(eqPoint.type))
        button->setChecked(true);
    linkToPoint(true);
}

void MZCombinationWidgetEQParams::mDealEQPointBYQ(float fValue)
{
    drivePoint([&](GraphicsEQPoint &p) { p.mSetQValue(fValue); });
}

void MZCombinationWidgetEQParams::mDealEQPointByGain(float fValue)
{
    drivePoint([&](GraphicsEQPoint &p) { p.mSetYValue(fValue); });
}

void MZCombinationWidgetEQParams::mDealEQPointByFreq(float fValue)
{
    drivePoint([&](GraphicsEQPoint &p) { p.mSetXValue(fValue); });
}

void MZCombinationWidgetEQParams::mDealEQPointByType(int nType)
{
    // Called for the button going off and then for the one coming on: the last call wins.
    drivePoint([&](GraphicsEQPoint &p) { p.mSetNormalPointType(NormalEQPointType(nType)); });
}

// Checking at slider -50 stores -50 under the current key and moves the slider to 0, which passes
// 0 dB to the edit and the point and keeps the box checked. Unchecking moves the slider back to
// -50, and mDealGain then shows the box unchecked.
void MZCombinationWidgetEQParams::mDealRetore(bool bToggled)
{
    // A checked box stands for 0 dB.
    const int key = restoreKey();
    const int remembered = m_restorePositions.value(key, 0);
    if (remembered == 0 && m_gainSlider->value() == 0) {
        // At 0 dB with nothing to go back to, the box cannot be unchecked.
        showRestoreBox(true);
        return;
    }
    // The slider carries the gain on to the edit and the point.
    if (bToggled) {
        // A second check for the same key replaces the earlier position, and a stored position
        // stays after it is used.
        m_restorePositions.insert(key, m_gainSlider->value());
        m_gainSlider->setValue(0);
    } else {
        m_gainSlider->setValue(remembered);
    }
}

// Connected in setEQPoint to focus on the slider and the three edits.
void MZCombinationWidgetEQParams::mDealGetFocusOrPressed()
{
    // The graph selects the point.
    if (m_point)
        m_point->setChecked(true);
}
