/*
 * Shows a yes/no confirmation with three centred text lines that the owner fills in, and two
 * buttons that share one slot. The slot tells the buttons apart by sender(), ends exec() with 1
 * for yes or 0 for no, emits mResetAll with the same answer and hides. retranslate, called during
 * construction, empties the three lines, so their texts must be set afterwards. Here the window is
 * made frameless only after every child exists and retranslate has run, and the sheet is set last.
 */
#include "reseteqdialog.h"

#include "dialogsheets.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Each line spans the dialog's full 315-pixel width and is 14 pixels high, so centred text sits in
// the middle of the dialog.
QLabel *centredLine(QWidget *parent, const char *name, int y)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(0, y, 315, 14);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ResetEQDialog::ResetEQDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ResetEQDialog"));
    resize(315, 194);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 50, 14), QRect(281, 8, 27, 22));
    m_heading = centredLine(this, "main_label_2Fuptext", 62);
    m_top = centredLine(this, "main_label_uptext", 76);
    m_message = centredLine(this, "main_label_2Fbottomtext", 92);
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("main_btn_ok"));
    m_ok->setGeometry(28, 130, 120, 26);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("main_btn_cancel"));
    m_cancel->setGeometry(166, 130, 120, 26);
    retranslate();

    kvMakeFrameless(this);
    setStyleSheet(kvLightDialogSheet());

    // The title-bar close only hides the dialog: mResetAll is not emitted and done() is not
    // called.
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
    // Any caller other than m_ok counts as no, including a direct call where sender() is null.
    const bool ok = sender() == m_ok;
    // done() comes before the emit, so exec()'s result is already set when receivers of mResetAll
    // run.
    done(ok ? 1 : 0);
    emit mResetAll(ok);
    hide();
}
