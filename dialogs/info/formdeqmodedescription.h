#pragma once

#include "dialogframe.h"

#include <QDialog>

class QTextEdit;

// Explains the three modes of a dynamic-EQ band (off, Below, Above) in a
// read-only rich-text view on the dark body.
class formDEQModeDescription : public QDialog
{
    Q_OBJECT
public:
    explicit formDEQModeDescription(QWidget *parent = nullptr);

    void retranslate();
    QTextEdit *textEdit() const { return m_text; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Grows the view and the dialog where the fonts at hand need more lines
    // than the view's height holds, so no line is cut off.
    void fitText();

    KvDialogFrame m_frame;
    QTextEdit *m_text;
};
