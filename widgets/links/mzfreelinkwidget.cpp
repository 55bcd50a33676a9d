/*
 * Keeps eight channels in link groups and shows the current channel's group as check boxes. Each
 * channel has an MZFreeLinkNode; a group is a doubly linked list of nodes, and the flagged node
 * that leader() finds from the group's tail owns the group. Box clicks join a node to the current
 * channel's list or unlink it, and each change is turned into masks with one bit per member
 * channel in the leader's byte. mSetValue goes the other way, rebuilding the lists from the masks
 * it is given.
 */
#include "mzfreelinkwidget.h"

#include "dialogframe.h"

#include <QButtonGroup>
#include <QCheckBox>

namespace {

constexpr int channelCount = 8;

} // namespace

MZFreeLinkNode::MZFreeLinkNode(int channel)
    : m_channel(channel)
{
}

void MZFreeLinkNode::unlink()
{
    if (m_next)
        m_next->m_previous = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
    if (m_leader) {
        if (m_next)
            m_next->m_leader = true;
        else if (m_previous)
            m_previous->m_leader = true;
    }
    m_next = nullptr;
    m_previous = nullptr;
}

void MZFreeLinkNode::join(MZFreeLinkNode *other)
{
    // A node joined to itself would close its list into a ring.
    if (!other || other == this)
        return;
    // Unlinking first lets a node move between groups, or within its own, without leaving a stale
    // neighbour. New members go in at the head, so the tail, which identifies the group in
    // computeChannelMasks, stays put unless `other` was the tail.
    other->unlink();
    MZFreeLinkNode *head = this;
    while (head->m_previous)
        head = head->m_previous;
    other->m_next = head;
    head->m_previous = other;
}

void MZFreeLinkNode::setLeader()
{
    m_leader = true;
    // Flags are cleared in both directions, so afterwards this is the only flagged node of its
    // list.
    for (MZFreeLinkNode *n = m_next; n; n = n->m_next)
        n->m_leader = false;
    for (MZFreeLinkNode *n = m_previous; n; n = n->m_previous)
        n->m_leader = false;
}

MZFreeLinkNode *MZFreeLinkNode::leader()
{
    if (m_leader)
        return this;
    for (MZFreeLinkNode *n = m_next; n; n = n->m_next) {
        if (n->m_leader)
            return n;
    }
    for (MZFreeLinkNode *n = m_previous; n; n = n->m_previous) {
        if (n->m_leader)
            return n;
    }
    return nullptr;
}

MZFreeLinkNode *MZFreeLinkNode::groupTail()
{
    MZFreeLinkNode *tail = this;
    while (tail->m_next)
        tail = tail->m_next;
    return tail;
}

QList<MZFreeLinkNode *> MZFreeLinkNode::members()
{
    QList<MZFreeLinkNode *> list{this};
    // From the tail this gives the tail and then every node up to the head; from a middle node it
    // still covers the whole list.
    for (MZFreeLinkNode *n = m_next; n; n = n->m_next)
        list.append(n);
    for (MZFreeLinkNode *n = m_previous; n; n = n->m_previous)
        list.append(n);
    return list;
}

// ---------------------------------------------------------------------------

MZFreeLinkWidget::MZFreeLinkWidget(QWidget *parent)
    : MZWidget(parent), m_group(new QButtonGroup(this))
{
    // Each channel starts alone and flagged, so its mask byte holds only its own bit.
    for (int i = 0; i < channelCount; ++i) {
        auto *node = new MZFreeLinkNode(i);
        node->setLeader();
        m_nodes.append(node);

        auto *box = new QCheckBox(QStringLiteral("CH%1").arg(i + 1), this);
        box->setGeometry(120 * i, 0, 56, 20);
        kvSetStyleClass(box, {QStringLiteral("DelayUintRadioButtons")});
        m_boxes.append(box);
        m_group->addButton(box, i);
    }
    // Non-exclusive so several boxes can be checked; idClicked follows user clicks, not the
    // setChecked calls of updateCheckBoxes, so refreshing the boxes does not re-enter
    // mDealChecked.
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idClicked, this, &MZFreeLinkWidget::mDealChecked);

    updateCheckBoxes();
    mSetValue(FreeLinkBit8Channel());
    // Channels 7 and 8 keep their nodes, but their boxes are hidden.
    m_boxes.at(6)->hide();
    m_boxes.at(7)->hide();
}

MZFreeLinkWidget::~MZFreeLinkWidget()
{
    // The nodes are made without a parent, so they are deleted here.
    qDeleteAll(m_nodes);
}

void MZFreeLinkWidget::setCurrentChannel(int index)
{
    if (index < 0 || index >= channelCount || index == m_current)
        return;
    m_current = index;
    // The current channel carries its group's bits in the next masks.
    m_nodes.at(index)->setLeader();
    updateCheckBoxes();
}

void MZFreeLinkWidget::computeChannelMasks(FreeLinkBit8Channel &masks)
{
    masks = FreeLinkBit8Channel();
    QList<MZFreeLinkNode *> tails;
    for (MZFreeLinkNode *node : qAsConst(m_nodes)) {
        // Members of a group share one tail, so the distinct tails list each group once.
        MZFreeLinkNode *tail = node->groupTail();
        if (!tails.contains(tail))
            tails.append(tail);
    }
    for (MZFreeLinkNode *tail : qAsConst(tails)) {
        const MZFreeLinkNode *leader = tail->leader();
        // A group with no flagged node adds nothing to the masks.
        if (!leader)
            continue;
        const QList<MZFreeLinkNode *> members = tail->members();
        for (const MZFreeLinkNode *member : members)
            masks.relations[leader->channel()] |= quint8(1u << member->channel());
    }
}

void MZFreeLinkWidget::setChannelEnabled(int channel, bool enabled)
{
    if (QCheckBox *b = m_boxes.value(channel - 1))
        b->setEnabled(enabled);
}

void MZFreeLinkWidget::updateCheckBoxes()
{
    for (QCheckBox *b : qAsConst(m_boxes))
        b->setChecked(false);
    const QList<MZFreeLinkNode *> members = m_nodes.at(m_current)->members();
    for (const MZFreeLinkNode *member : members)
        m_boxes.at(member->channel())->setChecked(true);
}

void MZFreeLinkWidget::mDealChecked(int nID)
{
    if (nID < 0 || nID >= channelCount)
        return;
    // Checking moves that channel into the current channel's group; unchecking takes it out of
    // whatever group it is in, so unchecking the current channel's own box takes the current
    // channel out of its group.
    if (m_boxes.at(nID)->isChecked())
        m_nodes.at(m_current)->join(m_nodes.at(nID));
    else
        m_nodes.at(nID)->unlink();
    updateCheckBoxes();
    FreeLinkBit8Channel masks;
    computeChannelMasks(masks);
    emit mValueChanged(masks);
}

void MZFreeLinkWidget::mSetValue(FreeLinkBit8Channel f8c)
{
    FreeLinkBit8Channel present;
    computeChannelMasks(present);
    // Equal masks change nothing and emit nothing.
    if (present == f8c)
        return;

    for (MZFreeLinkNode *node : qAsConst(m_nodes))
        node->unlink();
    for (int i = 0; i < channelCount; ++i) {
        QList<MZFreeLinkNode *> listed;
        for (int bit = 0; bit < channelCount; ++bit) {
            // Bits 0, 1 and 3 in relations[1] make node 0 take node 1 and then node 3, giving the
            // list 3, 1, 0 with tail 0, and channel 1 is flagged; a byte with fewer than two bits
            // set leaves its channels alone.
            if (f8c.relations[i] & (1u << bit))
                listed.append(m_nodes.at(bit));
        }
        if (listed.size() < 2)
            continue;
        for (int k = 1; k < listed.size(); ++k)
            listed.first()->join(listed.at(k));
        // The leader is made only after the joins: a joined node keeps the
        // flag it carried, and a stale flag nearer the tail would otherwise
        // take the group's bits away from channel i in the next masks.
        m_nodes.at(i)->setLeader();
    }
    // The given masks are emitted as they are, not recomputed from the lists.
    emit mValueChanged(f8c);
    updateCheckBoxes();
}
