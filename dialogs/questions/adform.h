#pragma once

#include "dialogframe.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

// Asks in which direction two channels' settings are copied before they are
// adjusted jointly. The answer travels only through the two direction
// signals, emitted by OK while the dialog is still open; the choice stays
// between showings.
class ADForm : public QDialog
{
    Q_OBJECT
public:
    explicit ADForm(QWidget *parent = nullptr);

    void retranslate();
    // The radio buttons' places for each language (the English texts are longer).
    void layoutForChinese();
    void layoutForEnglish();

signals:
    void mLeftToRightSelected();
    void mRightToLeftSelected();

public slots:
    void mDealOK();

private:
    KvDialogFrame m_frame;
    QLabel *m_upText;
    QLabel *m_downText;
    QRadioButton *m_leftToRight;
    QRadioButton *m_rightToLeft;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
