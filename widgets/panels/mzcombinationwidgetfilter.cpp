/*
 * Builds the crossover panel and binds it to one GraphicsEQPoint. The curve combo and the
 * frequency edit connect straight to the point's setters. The slope combo and the never-shown
 * slope buttons go through drivePoint, so the point's report does not come back to them. That
 * report arrives in mDealPointChange, which cuts the panel's links while it sets the edit, the
 * buttons and both combos. The frequency slider and edit mirror each other in tenths of a hertz,
 * and the arrows step either combo by one item.
 */
#include "mzcombinationwidgetfilter.h"

#include "dialogframe.h"
#include "graphicseqpoint.h"
#include "mzlineedit.h"
#include "mzslider.h"
#include "relink.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <iterator>

namespace {

// In CurveType order.
const char *const kCurveTexts[] = {
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "宁克"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "贝塞尔"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "巴特沃斯"),
};

// The slope combo's index is the slope code: (code + 1) x 6 dB per octave.
const char *const kSlopeTexts[] = {"6dB", "12dB", "18dB", "24dB", "30dB", "36dB", "42dB", "48dB"};
// Eight codes, 0 to 7; a reported code of 8 or more shows as index 0 in the slope combo.
constexpr int kSlopeCodeCount = int(std::size(kSlopeTexts));

// The unshown slope buttons and the slope code each one stands for.
const char *const kSlopeButtonTexts[] = {
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "12dB"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "24dB"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "36dB"),
    QT_TRANSLATE_NOOP("MZCombinationWidgetFilter", "48dB"),
};
// Index i of this table, of kSlopeButtonTexts and of m_slopeButtons belong together; a slope
// outside these four checks no button.
const SlopeType kSlopeButtonCodes[] = {SlopeType_12dB, SlopeType_24dB, SlopeType_36dB, SlopeType_48dB};

// The slider counts tenths of a hertz over the whole filter range.
constexpr int kFreqPositionMin = 196;
// 196 to 206000 tenths match the edit's 19.6 to 20600 Hz.
constexpr int kFreqPositionMax = 206000;
constexpr int kFreqSliderStates = 6;
constexpr int kFreqSliderStart = 193;
constexpr float kFreqMin = 19.6f;
constexpr float kFreqMax = 20600.0f;
// The edit opens at 20 Hz, just above the OFF value.
constexpr float kFreqStart = 20.0f;

// Fine steps where an octave is only a few hertz wide, coarse ones up high.
float frequencyStep(float hz)
{
    // The lower bound of each band takes the coarser step: 49.9 Hz steps by 0.1, 50 Hz by 1, 3000
    // Hz by 140 and 8000 Hz by 200.
    if (hz < 50.0f)
        return 0.1f;
    if (hz < 200.0f)
        return 1.0f;
    if (hz < 500.0f)
        return 10.0f;
    if (hz < 2000.0f)
        return 100.0f;
    if (hz < 5000.0f)
        return 140.0f;
    return 200.0f;
}

// Only the alignment is set here, always with vertical centring; the text comes later from
// mRetranslateUi.
QLabel *caption(Qt::Alignment alignment)
{
    auto *label = new QLabel;
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// The slope button captions start null and are made in the loop below as children of their
// buttons.
MZCombinationWidgetFilter::MZCombinationWidgetFilter(QWidget *parent)
    : MZCombinationWidget(parent),
      m_flags{new QLabel, new QLabel, new QLabel},
      m_nameLabel(caption(Qt::AlignLeft)),
      m_separator(new QLabel),
      m_typeCaption(caption(Qt::AlignRight)),
      m_typeLeft(new QPushButton),
      m_typeRight(new QPushButton),
      m_typeCombo(new QComboBox),
      m_slopeLeft(new QPushButton),
      m_slopeRight(new QPushButton),
      m_slopeCombo(new QComboBox),
      m_freqCaption(caption(Qt::AlignRight)),
      m_freqSlider(new MZSlider(Qt::Horizontal)),
      m_freqEdit(new MZLineEdit),
      m_unitLabel(new QLabel),
      m_slopeCaption(caption(Qt::AlignRight)),
      m_slopeButtons{new QRadioButton, new QRadioButton, new QRadioButton, new QRadioButton},
      m_slopeButtonCaptions{},
      m_slopeButtonGroup(new QButtonGroup(this))
{
    // Adopted in this order, so later ones lie on top.
    for (QLabel *flag : m_flags)
        addWidget(flag);
    for (QWidget *w : {static_cast<QWidget *>(m_nameLabel), static_cast<QWidget *>(m_separator),
                       static_cast<QWidget *>(m_typeCaption), static_cast<QWidget *>(m_typeLeft),
                       static_cast<QWidget *>(m_typeRight), static_cast<QWidget *>(m_typeCombo),
                       static_cast<QWidget *>(m_slopeLeft), static_cast<QWidget *>(m_slopeRight),
                       static_cast<QWidget *>(m_slopeCombo), static_cast<QWidget *>(m_freqCaption),
                       static_cast<QWidget *>(m_freqSlider), static_cast<QWidget *>(m_freqEdit),
                       static_cast<QWidget *>(m_unitLabel), static_cast<QWidget *>(m_slopeCaption)})
        addWidget(w);

    // Beyond the right edge of the panel as the main form places it.
    m_flags[0]->setGeometry(173, 6, 20, 6);
    m_flags[1]->setGeometry(173, 66, 20, 6);
    m_flags[2]->setGeometry(173, 129, 20, 6);
    m_nameLabel->setGeometry(4, 8, 40, 16);
    m_separator->setGeometry(8, 34, 194, 1);
    // The separator and the unit label are hidden; the edit carries its own Hz suffix.
    m_separator->hide();
    m_typeCaption->setGeometry(0, 28, 141, 16);
    m_typeLeft->setGeometry(6, 52, 20, 20);
    m_typeRight->setGeometry(120, 52, 20, 20);
    m_typeCombo->setGeometry(28, 52, 90, 20);
    m_slopeLeft->setGeometry(6, 170, 20, 20);
    m_slopeRight->setGeometry(120, 170, 20, 20);
    m_slopeCombo->setGeometry(28, 170, 90, 20);
    m_freqCaption->setGeometry(0, 92, 141, 16);
    m_freqSlider->setGeometry(6, 116, 79, 16);
    m_freqEdit->setGeometry(90, 115, 51, 17);
    m_unitLabel->setGeometry(120, 103, 24, 12);
    m_unitLabel->hide();
    m_slopeCaption->setGeometry(0, 146, 141, 16);

    // Items are added in kCurveTexts order, so a combo index is the curve type handed to
    // mSetCurverType.
    for (const char *text : kCurveTexts)
        m_typeCombo->addItem(tr(text));
    // Slope texts are not translated, and an item's index equals its slope code.
    for (const char *text : kSlopeTexts)
        m_slopeCombo->addItem(QString::fromLatin1(text));

    m_freqSlider->setRange(kFreqPositionMin, kFreqPositionMax);
    m_freqSlider->setPositionLimits(kFreqPositionMin, kFreqPositionMax);
    for (int i = 0; i < kFreqSliderStates; ++i)
        m_freqSlider->addState(kFreqSliderStart);
    // Six stored positions, all at kFreqSliderStart; the first is made current.
    m_freqSlider->mChangeState(0);

    m_freqEdit->setAlignment(Qt::AlignCenter);
    m_freqEdit->setDecimals(1);
    m_freqEdit->setRange(kFreqMin, kFreqMax);
    m_freqEdit->setStep(0.1f);
    m_freqEdit->setStepCallback(frequencyStep);
    // The filter's lowest corner means the filter does nothing.
    m_freqEdit->setSpecialValueText(kFreqMin, QStringLiteral("OFF"));
    m_freqEdit->setSuffix(QStringLiteral("Hz"));
    // The edit keeps a single state, unlike the slider's six.
    m_freqEdit->addState(kFreqMin);
    m_freqEdit->changeState(0);
    // Set before the slider link below is made, so the slider keeps its start position until the
    // next change.
    m_freqEdit->mSetValue(kFreqStart);

    // A button's id in the group is its index i.
    for (std::size_t i = 0; i < m_slopeButtons.size(); ++i) {
        QRadioButton *button = m_slopeButtons[i];
        m_slopeButtonGroup->addButton(button, int(i));
        m_slopeButtonCaptions[i] = new QLabel(button);
        kvSetFormStyleClass(button, {"eqsRBTN"});
        kvSetFormStyleClass(m_slopeButtonCaptions[i], {"fontStyle1"});
    }
    m_slopeButtonGroup->setExclusive(true);

    // Runs after the captions exist, since it writes their texts.
    mRetranslateUi();

    // All four arrows share one slot, which tells them apart by sender().
    for (QPushButton *arrow : {m_typeLeft, m_typeRight, m_slopeLeft, m_slopeRight})
        connect(arrow, &QAbstractButton::clicked, this, &MZCombinationWidgetFilter::mDealBtnLeftAndRight);
    connect(m_freqSlider, &QAbstractSlider::valueChanged, this, &MZCombinationWidgetFilter::mDealSetFreqBySlider);
    connect(m_freqEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetFilter::mDealSetFreqByEdit);

    kvSetFormStyleClass(this, {"slopBG"});
    for (QLabel *flag : m_flags)
        kvSetFormStyleClass(flag, {"filterFlag"});
    kvSetFormStyleClass(m_nameLabel, {"hlNameLabel"});
    kvSetFormStyleClass(m_separator, {"filterLine"});
    kvSetFormStyleClass(m_typeCaption, {"hlTypeLabel"});
    kvSetFormStyleClass(m_typeLeft, {"filterBtnLeft"});
    kvSetFormStyleClass(m_typeRight, {"filterBtnRight"});
    kvSetFormStyleClass(m_typeCombo, {"chPos2"});
    kvSetFormStyleClass(m_slopeLeft, {"filterBtnLeft"});
    kvSetFormStyleClass(m_slopeRight, {"filterBtnRight"});
    kvSetFormStyleClass(m_slopeCombo, {"chPos2"});
    kvSetFormStyleClass(m_freqCaption, {"hlTypeLabel"});
    kvSetFormStyleClass(m_freqSlider, {"filterSllider"});
    kvSetFormStyleClass(m_freqEdit, {"HLPeqEditStyle"});
    kvSetFormStyleClass(m_unitLabel, {"fontStyle1"});
    kvSetFormStyleClass(m_slopeCaption, {"hlTypeLabel"});
}

MZCombinationWidgetFilter::~MZCombinationWidgetFilter()
{
    // Each takes its caption along and leaves the group, which is still there.
    for (QRadioButton *button : m_slopeButtons)
        delete button;
}

// A null point makes no links in either direction.
void MZCombinationWidgetFilter::setEQPoint(GraphicsEQPoint *point, bool)
{
    m_point = point;
    linkToPoint(true);
    linkFromPoint(true);
}

void MZCombinationWidgetFilter::linkToPoint(bool on)
{
    if (!m_point)
        return; // nothing was linked; a null receiver would cut every link
    kvRelink(on, m_slopeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
             &MZCombinationWidgetFilter::mDealBottomComboBoxChanged);
    for (QRadioButton *button : m_slopeButtons)
        kvRelink(on, button, &QAbstractButton::toggled, this, &MZCombinationWidgetFilter::mDealSlop);
    // These two reach the point directly, not through drivePoint, so the point's report comes back
    // to mDealPointChange, which rewrites the same values with these links cut.
    kvRelink(on, m_freqEdit, &MZLineEdit::mValueChanged, m_point.data(), &GraphicsEQPoint::mSetXValue);
    kvRelink(on, m_typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), m_point.data(),
             &GraphicsEQPoint::mSetCurverType);
}

void MZCombinationWidgetFilter::linkFromPoint(bool on)
{
    if (!m_point)
        return;
    kvRelink(on, m_point.data(), QOverload<EQPointValueSlope>::of(&GraphicsEQPoint::mValueChanged), this,
             &MZCombinationWidgetFilter::mDealPointChange);
}

template <typename Call>
void MZCombinationWidgetFilter::drivePoint(Call call)
{
    if (!m_point)
        return;
    linkFromPoint(false);
    call(*m_point);
    linkFromPoint(true);
}

// Each click moves its combo one item, clamped at both ends: right on slope index 7 stays at 7,
// left on index 0 stays at 0. An index change then reaches the point through the links linkToPoint
// made.
void MZCombinationWidgetFilter::mDealBtnLeftAndRight()
{
    QObject *arrow = sender();
    QComboBox *combo = nullptr;
    if (arrow == m_typeLeft || arrow == m_typeRight)
        combo = m_typeCombo;
    else if (arrow == m_slopeLeft || arrow == m_slopeRight)
        combo = m_slopeCombo;
    if (!combo)
        return;
    const int step = (arrow == m_typeLeft || arrow == m_slopeLeft) ? -1 : 1;
    combo->setCurrentIndex(qBound(0, combo->currentIndex() + step, combo->count() - 1));
}

// The slope comes from which button sent the signal, not from the flag; a sender that is none of
// the four gives the 6 dB code.
void MZCombinationWidgetFilter::mDealSlop(bool)
{
    SlopeType slope = SlopeType_6dB;
    for (std::size_t i = 0; i < m_slopeButtons.size(); ++i) {
        if (sender() == m_slopeButtons[i])
            slope = kSlopeButtonCodes[i];
    }
    drivePoint([&](GraphicsEQPoint &p) { p.mSetSlopType(slope, true); });
}

void MZCombinationWidgetFilter::mDealCurveType(int)
{
    // The type combo drives the point itself.
}

// A reported code of 3 selects slope index 3, shown as 24dB, and checks the button whose code
// matches it; the curve type selects the type combo's item directly.
void MZCombinationWidgetFilter::mDealPointChange(EQPointValueSlope value)
{
    linkToPoint(false);
    // The slider follows the edit.
    m_freqEdit->mSetValue(value.frequency);
    for (std::size_t i = 0; i < m_slopeButtons.size(); ++i) {
        if (value.slopeType == kSlopeButtonCodes[i])
            m_slopeButtons[i]->setChecked(true);
    }
    m_typeCombo->setCurrentIndex(value.curveType);
    m_slopeCombo->setCurrentIndex(value.slopeType < kSlopeCodeCount ? value.slopeType : 0);
    linkToPoint(true);
}

// Position 10005 shows as 1000.5 Hz in the edit, whose link to the point stays on.
void MZCombinationWidgetFilter::mDealSetFreqBySlider(int nValue)
{
    // The edit passes the frequency on to the point, but not back here.
    kvWithoutLink(m_freqEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetFilter::mDealSetFreqByEdit,
                  [&] { m_freqEdit->mSetValue(kvTenthsValue(nValue)); });
}

// 1000.5 Hz moves the slider to 10005, with its link back to mDealSetFreqBySlider cut.
void MZCombinationWidgetFilter::mDealSetFreqByEdit(float nValue)
{
    // No position stands for a frequency that is not a number.
    if (!std::isfinite(nValue))
        return;
    kvWithoutLink(m_freqSlider, &QAbstractSlider::valueChanged, this,
                  &MZCombinationWidgetFilter::mDealSetFreqBySlider,
                  [&] { m_freqSlider->setValue(kvTenthsPosition(nValue)); });
}

void MZCombinationWidgetFilter::mDealBottomComboBoxChanged(int nCurrentIndex)
{
    // An index of -1, which a combo reports when it has no current item, falls back to slope code
    // 0.
    const int slope = (nCurrentIndex >= 0 && nCurrentIndex < kSlopeCodeCount) ? nCurrentIndex : 0;
    drivePoint([&](GraphicsEQPoint &p) { p.mSetSlopType(SlopeType(slope), true); });
}

// Rewrites the texts in place; setItemText keeps the type combo's current item, so nothing is sent
// to the point.
void MZCombinationWidgetFilter::mRetranslateUi()
{
    m_nameLabel->setText(tr("高通:"));
    m_typeCaption->setText(tr("类型"));
    m_freqCaption->setText(tr("频率"));
    m_slopeCaption->setText(tr("斜率"));
    m_unitLabel->setText(tr("Hz"));
    for (std::size_t i = 0; i < m_slopeButtonCaptions.size(); ++i)
        m_slopeButtonCaptions[i]->setText(tr(kSlopeButtonTexts[i]));
    for (int i = 0; i < int(std::size(kCurveTexts)); ++i)
        m_typeCombo->setItemText(i, tr(kCurveTexts[i]));
}
