#pragma once

#include <QCheckBox>
#include <QList>

class MZStateValue;
class QLabel;

// A check box drawn entirely by the style sheet: its indicator is made as
// large as the box, so the indicator's image is the button, with a caption
// centred over it. It can keep one boolean holder per channel.
class MZCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit MZCheckBox(QWidget *parent = nullptr);
    ~MZCheckBox() override;

    // The caption's text; the box's own text stays empty.
    void setLabelText(const QString &text);
    QLabel *caption() const { return m_caption; }

    // A new holder set to v; not bound.
    void addState(bool v);
    MZStateValue *state(int index) const;
    int stateCount() const { return m_states.size(); }
    // Binds the holder at index and shows its value; an index outside the holders does nothing.
    void changeState(int index);

public slots:
    void mDealChecked(bool bChecked);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_caption;
    QList<MZStateValue *> m_states;
    MZStateValue *m_boundState = nullptr;
};
