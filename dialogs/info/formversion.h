#pragma once

#include "dialogframe.h"

#include <QDialog>

class QLabel;

// One centred line of text under the title "提示": a version text that the
// owner sets or binds.
class FormVersion : public QDialog
{
    Q_OBJECT
public:
    explicit FormVersion(QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }
    // The title only: the text line is the owner's.
    void retranslate();

private:
    KvDialogFrame m_frame;
    QLabel *m_text;
};
