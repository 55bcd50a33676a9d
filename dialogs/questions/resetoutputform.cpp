/*
 * Implements a three-button question box and a push button that opens it. Clear and Default both
 * go to mDealSelected, which turns the sender into a SelectedResult, emits it while the box is
 * still shown, and then hides the box. Cancel and the title close only hide it, so they report
 * nothing, and done() is never called. MZPushButtonResetOutput holds the box by value, runs it
 * modally on each of its own clicks and passes the answer on as a plain int.
 */
#include "resetoutputform.h"

#include "dialogsheets.h"

#include <QLabel>

ResetOutputForm::ResetOutputForm(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("ResetOutputForm"));
    resize(330, 194);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 330, 37), QRect(20, 12, 50, 14), QRect(295, 8, 27, 22));
    m_question = kvFormLabel(this, "main_label_uptext", QRect(0, 76, 330, 14), Qt::AlignCenter);
    m_clear = kvFormButton(this, "main_btn_clear", QRect(44, 130, 84, 26));
    m_default = kvFormButton(this, "main_btn_defualt", QRect(131, 130, 84, 26));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(218, 130, 84, 26));
    retranslate();

    setStyleSheet(kvLightDialogSheet());

    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);
    // Cancel only hides the box, so no mSelectedResult is emitted for it.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_clear, &QPushButton::clicked, this, &ResetOutputForm::mDealSelected);
    connect(m_default, &QPushButton::clicked, this, &ResetOutputForm::mDealSelected);
}

void ResetOutputForm::setQuestionText(const QString &text)
{
    m_question->setText(text);
}

void ResetOutputForm::setClearText(const QString &text)
{
    m_clear->setText(text);
}

void ResetOutputForm::setDefaultText(const QString &text)
{
    m_default->setText(text);
}

void ResetOutputForm::setCancelText(const QString &text)
{
    m_cancel->setText(text);
}

void ResetOutputForm::retranslate()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    // The question line gets a text of its own here, so each retranslate writes over anything set
    // through setQuestionText.
    m_question->setText(tr("输出配置清空或恢复默认"));
    kvSetStyleClass(m_question, {tr("mainText")});
    // The three button texts are reset here as well, so setClearText, setDefaultText and
    // setCancelText must be called again after any retranslate.
    m_clear->setText(tr("清空"));
    m_default->setText(tr("默认"));
    m_cancel->setText(tr("取消"));
    for (QPushButton *button : {m_clear, m_default, m_cancel})
        kvSetStyleClass(button, {tr("titleText"), tr("mainBtn")});
}

void ResetOutputForm::mDealSelected()
{
    // Emitted while the box is still open, so a receiver may ask a further
    // question before it closes.
    emit mSelectedResult(sender() == m_clear ? Clear : Default);
    hide();
}

// ---------------------------------------------------------------------------

MZPushButtonResetOutput::MZPushButtonResetOutput(QWidget *parent)
    : QPushButton(parent)
{
    // exec() blocks inside this click handler until the box hides. The answer reaches this
    // button's signal through the next connection while exec() is still running.
    connect(this, &QPushButton::clicked, &m_questionBox, &QDialog::exec);
    connect(&m_questionBox, &ResetOutputForm::mSelectedResult, this, &MZPushButtonResetOutput::mDealSelectedResult);
}

void MZPushButtonResetOutput::retranslate()
{
    m_questionBox.retranslate();
}

void MZPushButtonResetOutput::mDealSelectedResult(ResetOutputForm::SelectedResult sr)
{
    // The cast keeps the enum's numeric value, so receivers get exactly the code that Clear or
    // Default holds.
    emit mSelectedResult(int(sr));
}
