#pragma once

#include <QButtonGroup>
#include <QList>

class MZStateValue;

// A group of exclusive buttons that edits one integer setting, the id of the
// checked button, per channel: each holder keeps the checked button of its
// channel, and the bound holder is the one on screen.
class MZButtonGroup : public QButtonGroup
{
    Q_OBJECT
public:
    explicit MZButtonGroup(QObject *parent = nullptr);
    ~MZButtonGroup() override;

    // A new holder whose checked button is `button`; not bound.
    void addState(QAbstractButton *button);
    MZStateValue *state(int index) const;
    int stateCount() const { return m_states.size(); }
    // The bound holder's index, -1 when none is bound.
    int currentStateIndex() const;
    // Binds the holder at index and checks its button; an index outside the
    // holders, or a holder without a button, does nothing.
    void changeState(int index);

signals:
    void mStateChanged(int nIndex);

public slots:
    void mDealChecked(QAbstractButton *button, bool checked);
    // The holder that sent this takes the group's button of that id, if there is one.
    void mSetChecked(int nID);
    void mDealStateValueChecked(QAbstractButton *button);

private:
    QList<MZStateValue *> m_states;
    MZStateValue *m_boundState = nullptr;
};
