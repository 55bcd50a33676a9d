#pragma once

#include "dialogframe.h"

#include <QDialog>

class QLabel;
class QPushButton;

// A yes/no confirmation with three centred lines that its owner fills in.
// exec() returns 1 for yes and 0 for no; both answers are also emitted as
// mResetAll. The title bar's close button only hides it (0, nothing emitted).
class ResetEQDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ResetEQDialog(QWidget *parent = nullptr);

    // The second line.
    void setTopText(const QString &text);
    // The first line.
    void setHeadingText(const QString &text);
    // The question, the third line.
    void setMessageText(const QString &text);
    // The form's texts in the current language; empties the three lines,
    // which the owner sets again afterwards.
    void retranslate();

signals:
    void mResetAll(bool);

public slots:
    void mDealSelected();

private:
    KvDialogFrame m_frame;
    QLabel *m_heading;
    QLabel *m_top;
    QLabel *m_message;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
