#pragma once

#include "dialogframe.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QWidget>

class QPainter;
class QPaintEvent;
class QResizeEvent;

// One group of linked channels: member 0 holds the links, the others are the
// channels it links (0-based channel indexes). Entries beyond memberCount mean
// nothing.
struct FreeJointGroup
{
    static constexpr int capacity = 10;
    int memberCount = 0;
    int members[capacity] = {};
};

// The channel groups chosen in the free-link dialog. Groups beyond groupCount
// mean nothing.
struct FreeJointRelations
{
    static constexpr int capacity = 10;
    int groupCount = 0;
    FreeJointGroup groups[capacity];
};

static_assert(sizeof(FreeJointGroup) == 44, "a group is 44 bytes");
static_assert(sizeof(FreeJointRelations) == 444, "the relations record is 444 bytes");

// A numbered ball of the free-joint view. Links are one way: a group is a
// ball and the balls in its links list; a member does not know its group.
class MZFreeLinkBall : public QPushButton
{
    Q_OBJECT
public:
    MZFreeLinkBall(QWidget *parent, const QString &text, int index);

    // Appends `ball` to the links; the ball can then ask to be dropped.
    void link(MZFreeLinkBall *ball);
    // Removes the first occurrence of `ball` from the links.
    void unlinkFrom(MZFreeLinkBall *ball);
    bool isLinkedTo(MZFreeLinkBall *ball) const;
    void clearLinks();
    // A ball holding links dissolves its group; a ball holding none asks the
    // ball whose group it belongs to to drop it.
    void leaveGroup();
    // This ball followed by its links.
    QList<MZFreeLinkBall *> groupWithSelf() const;
    const QList<MZFreeLinkBall *> &links() const { return m_links; }

    int index() const { return m_index; }
    void setLineColor(const QColor &color) { m_lineColor = color; }
    QColor lineColor() const { return m_lineColor; }
    // The centre of the button's geometry, in the parent's coordinates.
    QPoint centre() const;
    // Lines from this ball's centre to the centre of every ball it links.
    void paintLinks(QPainter *painter) const;

signals:
    // Asks every ball that links `ball` to drop it.
    void mRemoveRequest(MZFreeLinkBall *ball);

public slots:
    void mDealRemoveRequest(MZFreeLinkBall *item);

private:
    // Drops the first occurrence of `ball`; the ball's request line is cut
    // once no occurrence is left.
    void dropLink(MZFreeLinkBall *ball);

    QColor m_lineColor{255, 0, 0};
    int m_lineWidth = 2;
    QList<MZFreeLinkBall *> m_links;
    int m_index;
};

// The channels as balls on a circle, the current one in the middle; clicking
// a ball links it to the current ball or unlinks it, and lines from each ball
// to the balls it links show the groups.
class MZFreeJointDevice : public QWidget
{
    Q_OBJECT
public:
    explicit MZFreeJointDevice(QWidget *parent = nullptr);

    void createBalls(int n);
    void layoutBalls();
    // The point of the circle at `angle` degrees, counter-clockwise from the right.
    QPoint ballPosition(int angle) const;
    void setBallColor(int index, const QColor &color);
    void clearRelations();
    // The groups shown, as a record (zeroed first).
    void buildRelations(FreeJointRelations *relations) const;

    const QList<MZFreeLinkBall *> &balls() const { return m_balls; }
    MZFreeLinkBall *currentBall() const { return m_current; }
    int radius() const { return m_radius; }
    QSize ballSize() const { return m_ballSize; }

public slots:
    void mSetCurrentBall(MZFreeLinkBall *ball);
    void mSetCurrentByIndex(int nIndex);
    void mSetRelations(FreeJointRelations *pRelation);
    void mDealBallClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void centreBall(MZFreeLinkBall *ball, const QPoint &at);

    int m_radius = 150;
    QSize m_ballSize{36, 36};
    QList<MZFreeLinkBall *> m_balls;
    MZFreeLinkBall *m_current = nullptr;
    QPoint m_centre;
};

// The free-link dialog: the free-joint view with OK and Cancel. OK hands the
// groups on as a relations record.
class FreeLinkDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FreeLinkDialog(QWidget *parent = nullptr);

    MZFreeJointDevice *freeJointDevice() const { return m_view; }
    void retranslate();

signals:
    // `r` is the dialog's own record: read it during the call.
    void mRelationChanged(FreeJointRelations *r);

public slots:
    void mDealCancel();
    void mDealOK();

private:
    FreeJointRelations m_relations;
    KvDialogFrame m_frame;
    MZFreeJointDevice *m_view;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
