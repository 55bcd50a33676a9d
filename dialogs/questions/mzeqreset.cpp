/*
 * A reset button whose click runs the three-button question box modally. The answer comes back
 * through mSelectedResult, and only the "all" answer leads to a second, confirming dialog before
 * mResetAll(true).
 */
#include "mzeqreset.h"

#include "reseteqdialog.h"

MZEQReset::MZEQReset(QWidget *parent)
    : QPushButton(parent)
{
    setQuestionTexts();
    connect(this, &QPushButton::clicked, &m_questionBox, &QDialog::exec);
    connect(&m_questionBox, &ResetOutputForm::mSelectedResult, this, &MZEQReset::mDealSelecteResult);
}

void MZEQReset::retranslate()
{
    m_questionBox.retranslate();
    setQuestionTexts();
    // The cancel text is set here only, after the box's own texts are restored.
    m_questionBox.setCancelText(tr("取消"));
}

void MZEQReset::setQuestionTexts()
{
    m_questionBox.setQuestionText(tr("重置所有或当前均衡"));
    m_questionBox.setClearText(tr("所有"));
    m_questionBox.setDefaultText(tr("当前"));
}

void MZEQReset::mDealSelecteResult(ResetOutputForm::SelectedResult r)
{
    // "Current" needs no second question.
    if (r != ResetOutputForm::Clear) {
        emit mResetAll(false);
        return;
    }
    // The question box is still open: the confirmation comes in front of it.
    ResetEQDialog confirmation;
    confirmation.setTopText(tr(" "));
    confirmation.setHeadingText(tr("注意！"));
    confirmation.setMessageText(tr("所有数据将会被重置，是否继续"));
    // A zero result, from a refusal or a close, emits nothing; the confirmation is local and is
    // destroyed on return.
    if (confirmation.exec() != 0)
        emit mResetAll(true);
}
