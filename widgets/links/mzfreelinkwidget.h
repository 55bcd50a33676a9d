#pragma once

#include "mzwidget.h"
#include "valuetypes.h"

#include <QList>
#include <QObject>

class QButtonGroup;
class QCheckBox;

// One channel's place in a link group. A group is a doubly linked list of
// nodes (a node alone is a group of one); its tail, reached by following the
// next links, identifies it. Leader flags are not kept consistent by every
// operation: a node keeps its own flag when it leaves a group, so a group can
// hold several flagged nodes or none; leader() says which one counts.
class MZFreeLinkNode : public QObject
{
    Q_OBJECT
public:
    explicit MZFreeLinkNode(int channel);

    // Takes this node out of its list, joining its neighbours. A flagged node
    // hands the flag to its next node (or its previous one at the tail) and
    // keeps its own.
    void unlink();
    // Puts `other` (taken out of its own list first) in front of the head of
    // this node's list.
    void join(MZFreeLinkNode *other);
    // Flags this node and clears every other flag of its list.
    void setLeader();
    // This node if flagged, else the first flagged node towards the tail,
    // else the first towards the head; null if none is flagged.
    MZFreeLinkNode *leader();
    MZFreeLinkNode *groupTail();
    int channel() const { return m_channel; }
    // This node, then its next nodes outward, then its previous nodes outward.
    QList<MZFreeLinkNode *> members();

signals:
    void mRequestRemoveRelation(MZFreeLinkNode *n);

private:
    bool m_leader = false;
    MZFreeLinkNode *m_next = nullptr;
    MZFreeLinkNode *m_previous = nullptr;
    int m_channel;
};

// The row of eight channel check boxes that links channels to the current
// channel: checking a box puts that channel into the current channel's group,
// unchecking takes it out. The row turns its groups into free-link masks and
// rebuilds them from masks it is given.
class MZFreeLinkWidget : public MZWidget
{
    Q_OBJECT
public:
    explicit MZFreeLinkWidget(QWidget *parent = nullptr);
    ~MZFreeLinkWidget() override;

    // Makes channel `index` (0 to 7) current and its group's leader; shows its group.
    void setCurrentChannel(int index);
    int currentChannel() const { return m_current; }
    // The masks of the present groups.
    void computeChannelMasks(FreeLinkBit8Channel &masks);
    // Channel is 1-based (1 to 8).
    void setChannelEnabled(int channel, bool enabled);
    // Checks the boxes of the current channel's group.
    void updateCheckBoxes();

    // Box `index` (0 to 7) belongs to channel index + 1.
    QCheckBox *box(int index) const { return m_boxes.value(index); }

signals:
    void mValueChanged(FreeLinkBit8Channel);

public slots:
    void mDealChecked(int nID);
    void mSetValue(FreeLinkBit8Channel f8c);

private:
    QList<MZFreeLinkNode *> m_nodes;
    QList<QCheckBox *> m_boxes;
    int m_current = 0;
    QButtonGroup *m_group;
};
