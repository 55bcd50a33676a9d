#pragma once

#include <QRadioButton>

// A radio button drawn entirely by the style sheet: its indicator is made as
// large as the button, so the indicator's image is the button.
class MZRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit MZRadioButton(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
