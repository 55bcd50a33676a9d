/*
 * Turns the three-button reset box into the save-before-close question by relabelling its buttons
 * and mapping each click to an exec result.
 */
#include "closequestionform.h"

CloseQuestionForm::CloseQuestionForm(QWidget *parent)
    : ResetOutputForm(parent)
{
    setClearText(tr("是"));
    setDefaultText(tr("否"));
    setQuestionText(tr("是否保存场景"));
    // After the base box's own handling of the same clicks, which hides it.
    connect(cancelButton(), &QPushButton::clicked, this, &CloseQuestionForm::mDealSelectedResult);
    connect(clearButton(), &QPushButton::clicked, this, &CloseQuestionForm::mDealSelectedResult);
    connect(defaultButton(), &QPushButton::clicked, this, &CloseQuestionForm::mDealSelectedResult);
}

void CloseQuestionForm::mDealSelectedResult()
{
    // The button is told apart by sender(), so only these connections give a result; a direct call
    // matches none and does nothing.
    if (sender() == cancelButton())
        done(1);
    else if (sender() == clearButton())
        done(2);
    else if (sender() == defaultButton())
        done(3);
}
