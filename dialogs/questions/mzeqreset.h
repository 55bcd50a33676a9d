#pragma once

#include "resetoutputform.h"

#include <QPushButton>

// The EQ page's reset button. It asks whether to reset the equaliser of all
// channels or of the current one; a reset of all channels is confirmed once
// more. The answer leaves the button as mResetAll.
class MZEQReset : public QPushButton
{
    Q_OBJECT
public:
    explicit MZEQReset(QWidget *parent = nullptr);

    // The question box in the current language, with this button's texts.
    void retranslate();
    ResetOutputForm &questionBox() { return m_questionBox; }

signals:
    // True for all channels, false for the current channel.
    void mResetAll(bool);

public slots:
    void mDealSelecteResult(ResetOutputForm::SelectedResult r);

private:
    void setQuestionTexts();

    ResetOutputForm m_questionBox;
};
