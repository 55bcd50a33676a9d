#pragma once

#include "kv260style.h"
#include "mzwidget.h"

namespace Ui {
class KV260Form;
}

// The tuning console's one window. The class spans several files of its
// folder, one per concern: construction and close here, the controls in
// form/, the look in style/.
class KV260Form : public MZWidget
{
    Q_OBJECT
public:
    explicit KV260Form(QWidget *parent = nullptr);
    ~KV260Form() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KV260Style m_style;
    Ui::KV260Form *ui = nullptr;
};
