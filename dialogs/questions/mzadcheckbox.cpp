/*
 * Wraps a check box so that switching it on goes through the direction question. A flat button,
 * kept at the box's size, takes every click; mDealChecked either clears the box at once or runs
 * the question modally. The question's direction signals check the box and report 1 or 2.
 */
#include "mzadcheckbox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QResizeEvent>

MZADCheckbox::MZADCheckbox(QWidget *parent)
    : MZCheckBox(parent), m_overlay(new QPushButton(this))
{
    // The box's size at construction; resizeEvent keeps the overlay matched afterwards.
    m_overlay->setGeometry(rect());
    m_overlay->setFlat(true);
    kvSetStyleClass(m_overlay, {QCoreApplication::translate("ADForm", "ADBtn")});

    connect(m_overlay, &QPushButton::clicked, this, &MZADCheckbox::mDealChecked);
    connect(&m_directionDialog, &ADForm::mLeftToRightSelected, this, &MZADCheckbox::mDealLeftToRightSelected);
    connect(&m_directionDialog, &ADForm::mRightToLeftSelected, this, &MZADCheckbox::mDealRightToLeftSelected);
}

void MZADCheckbox::retranslate()
{
    m_directionDialog.retranslate();
}

void MZADCheckbox::layoutForChinese()
{
    m_directionDialog.layoutForChinese();
}

void MZADCheckbox::layoutForEnglish()
{
    m_directionDialog.layoutForEnglish();
}

void MZADCheckbox::mDealChecked(bool)
{
    if (isChecked()) {
        // Unchecked before the signal, so listeners already see the box off.
        setChecked(false);
        emit mStateChanged(0);
        return;
    }
    // The direction's own signal checks the box, while the dialog is open.
    m_directionDialog.exec();
}

void MZADCheckbox::mDealLeftToRightSelected()
{
    setChecked(true);
    emit mStateChanged(1);
}

void MZADCheckbox::mDealRightToLeftSelected()
{
    setChecked(true);
    emit mStateChanged(2);
}

void MZADCheckbox::resizeEvent(QResizeEvent *event)
{
    MZCheckBox::resizeEvent(event);
    m_overlay->resize(event->size());
}
