/*
 * Lays out the copy-direction question as a fixed 315 by 276 dark form: two centred lines of text,
 * two sibling radio buttons and OK and Cancel. OK emits the signal of the checked direction and
 * then hides the form. Cancel and the frame's close button only hide it and emit nothing. Style
 * classes and texts all come from retranslate, which runs once every widget exists.
 */
#include "adform.h"

#include "dialogsheets.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

ADForm::ADForm(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("ADForm"));
    resize(315, 276);
    setStyleSheet(kvDarkDialogSheet());
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 40, 14), QRect(279, 8, 27, 22));
    m_upText = kvFormLabel(this, "main_label_uptext", QRect(0, 63, 315, 14), Qt::AlignCenter);
    m_downText = kvFormLabel(this, "main_label_downtext", QRect(0, 86, 315, 14), Qt::AlignCenter);
    // Siblings, so exactly one of the two is checked at any time.
    m_leftToRight = new QRadioButton(this);
    m_leftToRight->setObjectName(QStringLiteral("main_check_leftToRight"));
    m_leftToRight->setGeometry(104, 136, 200, 16);
    // Left to right is the answer on the first showing.
    m_leftToRight->setChecked(true);
    m_rightToLeft = new QRadioButton(this);
    m_rightToLeft->setObjectName(QStringLiteral("main_check_rightToLeft"));
    m_rightToLeft->setGeometry(104, 171, 200, 16);
    m_ok = kvFormButton(this, "main_btn_ok", QRect(28, 223, 120, 26));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(166, 223, 120, 26));
    retranslate();


    connect(m_ok, &QPushButton::clicked, this, &ADForm::mDealOK);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);
}

void ADForm::retranslate()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    m_upText->setText(tr("联调前需要同步左右通道的数据"));
    m_downText->setText(tr("请选择同步方式"));
    kvSetStyleClass(m_upText, {tr("mainText")});
    kvSetStyleClass(m_downText, {tr("mainText")});
    m_leftToRight->setText(tr("从左复制到右"));
    m_rightToLeft->setText(tr("从右复制到左"));
    kvSetStyleClass(m_leftToRight, {tr("rbtn"), tr("mainText")});
    kvSetStyleClass(m_rightToLeft, {tr("rbtn"), tr("mainText")});
    m_ok->setText(tr("确认"));
    m_cancel->setText(tr("取消"));
    kvSetStyleClass(m_ok, {tr("mainText"), tr("mainBtn")});
    kvSetStyleClass(m_cancel, {tr("mainText"), tr("mainBtn")});
}

void ADForm::layoutForChinese()
{
    // In Chinese the radios keep x 104 and only widen to 211, reaching the dialog's right edge at
    // 315.
    m_leftToRight->setGeometry(104, 136, 211, 16);
    m_rightToLeft->setGeometry(104, 171, 211, 16);
}

void ADForm::layoutForEnglish()
{
    // English moves them 35 pixels left, to x 69, with the same width, for the longer texts.
    m_leftToRight->setGeometry(69, 136, 211, 16);
    m_rightToLeft->setGeometry(69, 171, 211, 16);
}

void ADForm::mDealOK()
{
    // One of the two is always checked, so anything but left to right means right to left.
    if (m_leftToRight->isChecked())
        emit mLeftToRightSelected();
    else
        emit mRightToLeftSelected();
    // Hiding after the signal means a caller blocked in exec gets control back only once the
    // direction's slots have run.
    hide();
}
