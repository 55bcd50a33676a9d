#pragma once

#include "dialogframe.h"

#include <QDialog>

class MZLineEdit;
class MZSlider;
class QLabel;
class QPushButton;

// Edits one float setting with a slider and a number edit kept in step, a
// unit, and OK/Cancel. The owner gives the title, range and unit, and binds
// its attribute to the number edit; every change reaches that attribute as it
// is made, so Cancel only closes.
class SystemParam : public QDialog
{
    Q_OBJECT
public:
    explicit SystemParam(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setUnitText(const QString &unit);
    // Shows the minimum without announcing it: nothing bound to the edit hears it.
    void setRange(float min, float max, float step);
    MZLineEdit *valueEdit() const { return m_edit; }
    MZSlider *slider() const { return m_slider; }

signals:
    void mValueChanged(float fValue);

public slots:
    void mSetValue(float fValue);
    void mDealEditValue(float fValue);
    void mDealSliderValue(float fValue);
    void mDealOK();

private:
    void retranslate();

    KvDialogFrame m_frame;
    MZSlider *m_slider;
    MZLineEdit *m_edit;
    QLabel *m_unit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
