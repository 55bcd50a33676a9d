#pragma once

#include "mzwidget.h"

class MZLineEdit;
class MZRadioButton;
class QLabel;

// The unit the delays are shown and typed in; the device keeps milliseconds.
enum DelayUnit : int {
    DelayUnit_Ms = 0,
    DelayUnit_Cm = 1,
    DelayUnit_Inch = 2,
};

// One speaker position of the delay panel: a channel button and the channel's
// delay in three edits, milliseconds, centimetres and inches, of which one is
// shown. The three convert into one another as they change, so the
// millisecond edit (the one bound to the device) always holds the delay.
class MZCombinationWidgetSCItem : public MZCombinationWidget
{
    Q_OBJECT
public:
    // Layout 1 stands left of the car, 0 right of it; the channel button sits
    // on the car's side, the edits outside.
    MZCombinationWidgetSCItem(QWidget *parent, int layout);

    int layout() const { return m_layout; }

    // The edit shown: milliseconds, else centimetres, else inches.
    MZLineEdit *getCurrentEdit() const;
    MZRadioButton *getChannelButton() const { return m_channelButton; }

    void showMsEdit();
    void showCmEdit();
    void showInchEdit();

    void setName(const QString &name);
    QString name() const;
    // The flags that mark a channel adjusted together with others.
    void setLinkFlagVisible(bool visible);
    void setLinkFlag2Visible(bool visible);

    // Moves the name label right by dx and both link flags by 20 x dx, in the
    // item's design pixels; they keep the shift through later resizes.
    void shiftLabels(int dx);

public slots:
    void mDealMsToCM(float fValue);
    void mDealMsToInch(float fValue);
    void mDealCMToMs(float fValue);
    void mDealInchToMs(float fValue);

private:
    MZLineEdit *m_cmEdit;
    MZLineEdit *m_msEdit;
    MZLineEdit *m_inchEdit;
    QLabel *m_nameLabel;
    MZRadioButton *m_channelButton;
    int m_layout;
    QLabel *m_linkFlag1;
    QLabel *m_linkFlag2;
};
