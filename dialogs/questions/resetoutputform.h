#pragma once

#include "dialogframe.h"

#include <QDialog>
#include <QPushButton>

class QLabel;

// A three-way question box: a question line, two answers that come back as a
// result code, and a cancel button. The answer travels only through
// mSelectedResult, emitted while the box is still open; exec() returns 0
// whatever the answer.
class ResetOutputForm : public QDialog
{
    Q_OBJECT
public:
    // The codes the amplifier's output reset takes.
    enum SelectedResult {
        Clear = 0xC0,
        Default = 0xC1,
    };
    Q_ENUM(SelectedResult)

    explicit ResetOutputForm(QWidget *parent = nullptr);

    void setQuestionText(const QString &text);
    void setClearText(const QString &text);
    void setDefaultText(const QString &text);
    void setCancelText(const QString &text);
    // Puts the form's texts and style classes back in the current language.
    void retranslate();

signals:
    void mSelectedResult(ResetOutputForm::SelectedResult sr);

public slots:
    void mDealSelected();

protected:
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    KvDialogFrame m_frame;
    QLabel *m_question;
    QPushButton *m_clear;
    QPushButton *m_default;
    QPushButton *m_cancel;
};

// The output-reset button: asks whether to clear the output configuration or
// restore its default, and passes the answer on as the amplifier's code.
class MZPushButtonResetOutput : public QPushButton
{
    Q_OBJECT
public:
    explicit MZPushButtonResetOutput(QWidget *parent = nullptr);

    void retranslate();
    ResetOutputForm &questionBox() { return m_questionBox; }

signals:
    // 0xC0 clear, 0xC1 default.
    void mSelectedResult(int);

public slots:
    void mDealSelectedResult(ResetOutputForm::SelectedResult sr);

private:
    ResetOutputForm m_questionBox;
};
