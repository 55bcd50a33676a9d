#pragma once

#include "mzwidget.h"
#include "valuetypes.h"

#include <QPointer>

#include <array>

class GraphicsEQPoint;
class MZLineEdit;
class MZSlider;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// One crossover filter of the current channel: the filter curve (Linkwitz,
// Bessel, Butterworth) in a combo with arrows, the corner frequency on a
// slider with a number field, and the slope (6 to 48 dB per octave) in a
// second combo with arrows. The panel drives the high-pass or low-pass point
// of the EQ graph, which carries the change to the device, and shows what
// the point reports back.
class MZCombinationWidgetFilter : public MZCombinationWidget
{
    Q_OBJECT
public:
    explicit MZCombinationWidgetFilter(QWidget *parent = nullptr);
    ~MZCombinationWidgetFilter() override;

    QLabel *getNameLabel() const { return m_nameLabel; }
    QComboBox *getTypeComboBox() const { return m_typeCombo; }
    MZLineEdit *getFreqEdit() const { return m_freqEdit; }
    // Positions are tenths of a hertz.
    MZSlider *getFreqSlider() const { return m_freqSlider; }

    // Binds the panel to its crossover point; call it once. Which side the
    // point filters makes no difference to the panel.
    void setEQPoint(GraphicsEQPoint *point, bool highPass);

public slots:
    void mDealBtnLeftAndRight();
    void mDealSlop(bool bChcked);
    void mDealCurveType(int);
    void mDealPointChange(EQPointValueSlope value);
    void mDealSetFreqBySlider(int nValue);
    void mDealSetFreqByEdit(float nValue);
    void mDealBottomComboBoxChanged(int nCurrentIndex);
    // Texts in the installed language. The name label says high-pass on both
    // panels: the main window names the low-pass one again afterwards.
    void mRetranslateUi();

private:
    // The panel's links into the point, cut while the point's own value is shown.
    void linkToPoint(bool on);
    // The point's link back into the panel, cut while the panel drives the point.
    void linkFromPoint(bool on);
    // Calls the point, if there is one, with its link back cut: the panel
    // already shows the change.
    template <typename Call>
    void drivePoint(Call call);

    std::array<QLabel *, 3> m_flags;
    QLabel *m_nameLabel;
    QLabel *m_separator;
    QLabel *m_typeCaption;
    QPushButton *m_typeLeft;
    QPushButton *m_typeRight;
    QComboBox *m_typeCombo;
    QPushButton *m_slopeLeft;
    QPushButton *m_slopeRight;
    QComboBox *m_slopeCombo;
    QLabel *m_freqCaption;
    MZSlider *m_freqSlider;
    MZLineEdit *m_freqEdit;
    QLabel *m_unitLabel;
    QLabel *m_slopeCaption;

    // 12, 24, 36 and 48 dB: kept in step with the point but never shown (the
    // slope combo is the control), so they have no parent and the panel owns them.
    std::array<QRadioButton *, 4> m_slopeButtons;
    std::array<QLabel *, 4> m_slopeButtonCaptions;
    QButtonGroup *m_slopeButtonGroup;

    QPointer<GraphicsEQPoint> m_point;
};
