/*
 * Shows a frameless yes/no confirmation with three centred text lines that the owner fills in.
 * Both answer buttons go to one slot. That slot ends exec() with 1 or 0, emits mResetAll with the
 * same answer and hides the dialog. retranslate runs once while the dialog is built and empties
 * all three lines, so the owner must call setHeadingText, setTopText and setMessageText after
 * construction and again after any later retranslate.
 */
#include "reseteqdialog.h"

#include "dialogsheets.h"

#include <QLabel>
#include <QPushButton>

ResetEQDialog::ResetEQDialog(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("ResetEQDialog"));
    resize(315, 194);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 50, 14), QRect(281, 8, 27, 22));
    m_heading = kvFormLabel(this, "main_label_2Fuptext", QRect(0, 62, 315, 14), Qt::AlignCenter);
    m_top = kvFormLabel(this, "main_label_uptext", QRect(0, 76, 315, 14), Qt::AlignCenter);
    m_message = kvFormLabel(this, "main_label_2Fbottomtext", QRect(0, 92, 315, 14), Qt::AlignCenter);
    m_ok = kvFormButton(this, "main_btn_ok", QRect(28, 130, 120, 26));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(166, 130, 120, 26));
    retranslate();

    setStyleSheet(kvLightDialogSheet());

    // The title-bar close only hides the dialog: done() is not called and mResetAll is not
    // emitted.
    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_ok, &QPushButton::clicked, this, &ResetEQDialog::mDealSelected);
    connect(m_cancel, &QPushButton::clicked, this, &ResetEQDialog::mDealSelected);
}

void ResetEQDialog::setTopText(const QString &text)
{
    m_top->setText(text);
}

void ResetEQDialog::setHeadingText(const QString &text)
{
    m_heading->setText(text);
}

void ResetEQDialog::setMessageText(const QString &text)
{
    m_message->setText(text);
}

void ResetEQDialog::retranslate()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    for (QLabel *line : {m_heading, m_top, m_message}) {
        line->setText(QString());
        kvSetStyleClass(line, {tr("mainText")});
    }
    m_ok->setText(tr("是"));
    m_cancel->setText(tr("否"));
    for (QPushButton *button : {m_ok, m_cancel})
        kvSetStyleClass(button, {tr("titleText"), tr("mainBtn")});
}

void ResetEQDialog::mDealSelected()
{
    // Both buttons share this slot and are told apart by sender(), so any other caller counts as
    // no, including a direct call where sender() is null.
    const bool ok = sender() == m_ok;
    // done() runs before the emit, so exec() already holds its result when receivers of mResetAll
    // run.
    done(ok ? 1 : 0);
    emit mResetAll(ok);
    hide();
}
