#pragma once

#include "dialogframe.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// Bridging of CH5 with CH6: "是" confirms the box's state (and announces it
// again even when it did not change), "否" puts back the state last
// confirmed. exec() returns 1 for "是", 0 otherwise.
class DLGBridge : public QDialog
{
    Q_OBJECT
public:
    explicit DLGBridge(QWidget *parent = nullptr);

    void retranslate();
    bool isBridged() const { return m_bridged; }

signals:
    void mBridge(bool);

public slots:
    void mDealSelected();
    void mSetBridge(bool b);

private:
    KvDialogFrame m_frame;
    QLabel *m_warning;
    QCheckBox *m_checkBox;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_bridged = false;
};
