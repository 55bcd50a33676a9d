#pragma once

#include "adform.h"
#include "mzcheckbox.h"

class QPushButton;

// The joint-adjustment check box. Turning it on asks for the copy direction
// first and checks the box only when one is confirmed; turning it off needs
// no question. A flat button over the whole box takes every mouse click, so
// the mouse never toggles the box directly. A value set from elsewhere opens
// nothing and emits nothing.
class MZADCheckbox : public MZCheckBox
{
    Q_OBJECT
public:
    explicit MZADCheckbox(QWidget *parent = nullptr);

    void retranslate();
    void layoutForChinese();
    void layoutForEnglish();
    ADForm &directionDialog() { return m_directionDialog; }

signals:
    // 0 off, 1 copy left to right, 2 copy right to left.
    void mStateChanged(int nValue);

public slots:
    void mDealChecked(bool bChecked);
    void mDealLeftToRightSelected();
    void mDealRightToLeftSelected();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ADForm m_directionDialog;
    QPushButton *m_overlay;
};
