#pragma once

#include "resetoutputform.h"

// Asks whether to save the scene before the window closes. Built for one
// question, in the language installed at that moment; the answer is the
// result of exec(): 1 cancel, 2 yes, 3 no, 0 the title bar's close button.
class CloseQuestionForm : public ResetOutputForm
{
    Q_OBJECT
public:
    explicit CloseQuestionForm(QWidget *parent = nullptr);

public slots:
    void mDealSelectedResult();
};
