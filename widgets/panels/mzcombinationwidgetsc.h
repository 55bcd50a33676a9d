#pragma once

#include "mzwidget.h"

class MZCombinationWidgetSCItem;
class MZLineEdit;
class MZRadioButton;
class QLabel;

// The delay panel: a picture of a car with one item per speaker position
// around it, each a channel button and the channel's delay. All items show
// their delay in the same unit.
class MZCombinationWidgetSC : public MZCombinationWidget
{
    Q_OBJECT
public:
    explicit MZCombinationWidgetSC(QWidget *parent = nullptr);

    MZRadioButton *getButtonFL() const;
    MZRadioButton *getButtonFR() const;
    MZRadioButton *getButtonRL() const;
    MZRadioButton *getButtonRR() const;
    MZRadioButton *getButtonCenter() const;
    MZRadioButton *getButtonSub() const;
    MZRadioButton *getButtonCenter2() const;
    MZRadioButton *getButtonSub2() const;

    // The edit each item shows now, in the unit chosen last.
    MZLineEdit *getEditFL() const;
    MZLineEdit *getEditFR() const;
    MZLineEdit *getEditRL() const;
    MZLineEdit *getEditRR() const;
    MZLineEdit *getEditCenter() const;
    MZLineEdit *getEditSub() const;
    MZLineEdit *getEditCenter2() const;
    MZLineEdit *getEditSub2() const;

    QLabel *getCarLabel() const { return m_carLabel; }

    // 0 FL, 1 FR, 2 RL, 3 RR, 4 centre, 5 second centre, 6 second SUB, any
    // other index SUB.
    MZCombinationWidgetSCItem *getItem(int index) const;
    // The getItem indexes of the six speakers shown: FL, FR, RL, RR, centre, SUB.
    static constexpr int SpeakerItems[6] = {0, 1, 2, 3, 4, 7};

    void setUnitMs();
    void setUnitCm();
    void setUnitInch();

private:
    enum Position { FL, FR, RL, RR, Center, Sub, Center2, Sub2, PositionCount };

    QLabel *m_carLabel;
    MZCombinationWidgetSCItem *m_items[PositionCount];
};
