#pragma once

#include "mzwidget.h"
#include "valuetypes.h"

#include <QHash>
#include <QPointer>

class GraphicsEQPoint;
class MZCheckBox;
class MZLineEdit;
class MZSlider;
class QButtonGroup;
class QLabel;
class QRadioButton;

// The column of controls under the EQ graph that edits one band: its number,
// Q, gain and frequency in number fields, the gain also on a slider, the band
// type (peak, low shelf, high shelf), and a small box that sets the gain to
// 0 dB and back. The panel drives the band's point on the graph and shows
// whatever moves the point: a drag, a value from the amplifier, a channel switch.
class MZCombinationWidgetEQParams : public MZCombinationWidget
{
    Q_OBJECT
public:
    explicit MZCombinationWidgetEQParams(QWidget *parent = nullptr);

    QLabel *getNumberLabel() const { return m_numberLabel; }
    MZLineEdit *getQEdit() const { return m_qEdit; }
    MZLineEdit *getGainEdit() const { return m_gainEdit; }
    MZLineEdit *getFreqEdit() const { return m_freqEdit; }

    // Binds the panel to its band's point; call it once.
    void setEQPoint(GraphicsEQPoint *point);

public slots:
    void mDealGain(int nValue);
    void mDealGainByEdit(float fValue);
    void mDealEQPointByPannel(EQPointValue eqPoint);
    void mDealEQPointBYQ(float fValue);
    void mDealEQPointByGain(float fValue);
    void mDealEQPointByFreq(float fValue);
    void mDealEQPointByType(int nType);
    void mDealRetore(bool bToggled);
    void mDealGetFocusOrPressed();

private:
    // The panel's links into the point, cut while the point's own value is shown.
    void linkToPoint(bool on);
    // The point's link back into the panel, cut while the panel drives the point.
    void linkFromPoint(bool on);
    // Calls the point, if there is one, with its link back cut: the panel
    // already shows the change.
    template <typename Call>
    void drivePoint(Call call);
    // Whose gain the restore box goes back to: the channel whose holder the
    // point has bound, -1 while there is none.
    int restoreKey() const;
    // Shows the box checked or not without acting on it.
    void showRestoreBox(bool checked);

    QLabel *m_numberLabel;
    MZLineEdit *m_qEdit;
    MZLineEdit *m_gainEdit;
    MZSlider *m_gainSlider;
    MZLineEdit *m_freqEdit;
    QRadioButton *m_highShelfButton;
    QRadioButton *m_lowShelfButton;
    QRadioButton *m_peakButton;
    QLabel *m_highShelfCaption;
    QLabel *m_lowShelfCaption;
    QLabel *m_peakCaption;
    MZCheckBox *m_restoreBox;
    QButtonGroup *m_typeGroup;

    // The slider position to go back to when the restore box is unchecked,
    // per channel; a channel without one has nothing to go back to.
    QHash<int, int> m_restorePositions;
    QPointer<GraphicsEQPoint> m_point;
};
