/*
 * Lets the user group eight numbered channels by linking balls placed on a circle. MZFreeLinkBall
 * keeps a one-way list of the balls it links and listens to each linked ball's mRemoveRequest, so
 * a ball asking to leave is dropped by whichever holder links it. MZFreeJointDevice owns the balls
 * and lays them out around its centre, with the current ball moved into the middle; it turns
 * clicks into link changes, draws each holder's lines and converts the links to and from a
 * FreeJointRelations record. FreeLinkDialog builds the view with eight coloured balls, starts it
 * with no groups and, on OK, fills its record and emits it.
 */
#include "freelinkdialog.h"

#include "dialogsheets.h"
#include "mzcombinationwidgettitle.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

MZFreeLinkBall::MZFreeLinkBall(QWidget *parent, const QString &text, int index)
    : QPushButton(text, parent), m_index(index)
{
}

void MZFreeLinkBall::link(MZFreeLinkBall *ball)
{
    if (!ball)
        return;
    // Appends even when the ball is already linked, so a ball can appear more than once; each
    // remove request then drops one occurrence.
    m_links.append(ball);
    // One request line per linked ball, however often it is linked again.
    connect(ball, &MZFreeLinkBall::mRemoveRequest, this, &MZFreeLinkBall::mDealRemoveRequest,
            Qt::UniqueConnection);
}

void MZFreeLinkBall::unlinkFrom(MZFreeLinkBall *ball)
{
    dropLink(ball);
}

bool MZFreeLinkBall::isLinkedTo(MZFreeLinkBall *ball) const
{
    return m_links.contains(ball);
}

void MZFreeLinkBall::clearLinks()
{
    // Works on a copy because the list is emptied first; each former member's request line is then
    // cut, so its later mRemoveRequest no longer reaches this ball.
    const QList<MZFreeLinkBall *> linked = m_links;
    m_links.clear();
    for (MZFreeLinkBall *ball : linked)
        disconnect(ball, &MZFreeLinkBall::mRemoveRequest, this, &MZFreeLinkBall::mDealRemoveRequest);
}

void MZFreeLinkBall::leaveGroup()
{
    // For a holder, clearing its links frees every member but leaves any ball that links this one
    // untouched; a ball holding nothing instead emits its request so its holder drops it.
    if (!m_links.isEmpty())
        clearLinks();
    else
        emit mRemoveRequest(this);
}

QList<MZFreeLinkBall *> MZFreeLinkBall::groupWithSelf() const
{
    // The const_cast only lets this ball head a list of non-const pointers; nothing is changed
    // through it.
    QList<MZFreeLinkBall *> group{const_cast<MZFreeLinkBall *>(this)};
    group += m_links;
    return group;
}

QPoint MZFreeLinkBall::centre() const
{
    const QRect g = geometry();
    // Integer halves: a 36 by 36 ball at (303, 154) has its centre at (321, 172).
    return QPoint(g.x() + g.width() / 2, g.y() + g.height() / 2);
}

void MZFreeLinkBall::paintLinks(QPainter *painter) const
{
    painter->save();
    painter->setPen(QPen(m_lineColor, m_lineWidth));
    // Only holders draw, each in its own line colour, so a group shows as a star of lines from its
    // holder; a duplicate link draws the same line again.
    for (const MZFreeLinkBall *ball : m_links)
        painter->drawLine(centre(), ball->centre());
    painter->restore();
}

void MZFreeLinkBall::mDealRemoveRequest(MZFreeLinkBall *item)
{
    dropLink(item);
}

void MZFreeLinkBall::dropLink(MZFreeLinkBall *ball)
{
    m_links.removeOne(ball);
    // A ball linked twice keeps its request line until its last occurrence is gone.
    if (ball && !m_links.contains(ball))
        disconnect(ball, &MZFreeLinkBall::mRemoveRequest, this, &MZFreeLinkBall::mDealRemoveRequest);
}

// ---------------------------------------------------------------------------

MZFreeJointDevice::MZFreeJointDevice(QWidget *parent)
    : QWidget(parent)
{
    // The style sheet gives the view its white body.
    setAttribute(Qt::WA_StyledBackground, true);
}

void MZFreeJointDevice::createBalls(int n)
{
    for (int b = 0; b < n; ++b) {
        // The ball's index is its 0-based channel and its text that index plus one, so ball 0
        // reads 1.
        auto *ball = new MZFreeLinkBall(this, QString::number(b + 1), b);
        kvSetStyleClass(ball, {QStringLiteral("FreeJoinBtn")});
        ball->resize(m_ballSize);
        connect(ball, &QAbstractButton::clicked, this, &MZFreeJointDevice::mDealBallClicked);
        ball->show();
        m_balls.append(ball);
    }
    // The first ball starts current; with no balls this is null, and clicks then change nothing.
    m_current = m_balls.value(0);
    layoutBalls();
    update();
}

void MZFreeJointDevice::layoutBalls()
{
    const int n = m_balls.size();
    if (n == 0)
        return;
    // Integer step: eight balls give 45 degrees, so ball i sits at i times 45 degrees; a count
    // that does not divide 360 leaves a wider gap before ball 0.
    const int step = 360 / n;
    for (int i = 0; i < n; ++i)
        centreBall(m_balls.at(i), ballPosition(i * step));
    // The current ball is first placed on the circle like the others and then moved to the centre,
    // so its slot on the circle stays empty.
    if (m_current)
        centreBall(m_current, m_centre);
}

QPoint MZFreeJointDevice::ballPosition(int angle) const
{
    // Degrees to radians with 2π; y is subtracted because widget y grows downwards. With centre
    // (171, 172) and radius 150, angle 90 gives (171, 22).
    const double a = angle / 360.0 * 6.2831855;
    return QPoint(m_centre.x() + int(m_radius * std::cos(a)), m_centre.y() - int(m_radius * std::sin(a)));
}

void MZFreeJointDevice::setBallColor(int index, const QColor &color)
{
    // An index outside the balls gives null and is ignored.
    if (MZFreeLinkBall *ball = m_balls.value(index))
        ball->setLineColor(color);
}

void MZFreeJointDevice::clearRelations()
{
    for (MZFreeLinkBall *ball : qAsConst(m_balls))
        ball->clearLinks();
    update();
}

void MZFreeJointDevice::buildRelations(FreeJointRelations *relations) const
{
    if (!relations)
        return;
    *relations = FreeJointRelations();
    // Each ball holding links becomes one group, holder first: ball 2 linking 0 and 5 yields
    // members {2, 0, 5} with memberCount 3. A ball without links adds nothing, so a member appears
    // only in its holder's group.
    for (const MZFreeLinkBall *ball : m_balls) {
        if (ball->links().isEmpty())
            continue;
        // Eight balls never fill the record; a record given from outside
        // could have linked one ball many times over, so stop at its edge.
        if (relations->groupCount == FreeJointRelations::capacity)
            break;
        FreeJointGroup &group = relations->groups[relations->groupCount++];
        group.members[group.memberCount++] = ball->index();
        for (const MZFreeLinkBall *linked : ball->links()) {
            // Members past ten are dropped.
            if (group.memberCount == FreeJointGroup::capacity)
                break;
            group.members[group.memberCount++] = linked->index();
        }
    }
}

void MZFreeJointDevice::mSetCurrentBall(MZFreeLinkBall *ball)
{
    if (!ball)
        return;
    m_current = ball;
    layoutBalls();
    update();
}

void MZFreeJointDevice::mSetCurrentByIndex(int nIndex)
{
    mSetCurrentBall(m_balls.value(nIndex));
}

void MZFreeJointDevice::mSetRelations(FreeJointRelations *pRelation)
{
    // Links are cleared before the record is checked, so a null record leaves no groups at all.
    clearRelations();
    if (!pRelation)
        return;
    // Only what lies inside the record and names a ball counts: an empty
    // group has no holder, and an index beyond the balls names nobody.
    const int groupCount = qBound(0, pRelation->groupCount, FreeJointRelations::capacity);
    // Counts are clamped to 0..10. With eight balls, a group {3, 1, 9, 4} makes ball 3 link 1 and
    // 4 and skips 9; a group whose first index names no ball is skipped whole.
    for (int g = 0; g < groupCount; ++g) {
        const FreeJointGroup &group = pRelation->groups[g];
        const int memberCount = qBound(0, group.memberCount, FreeJointGroup::capacity);
        if (memberCount == 0)
            continue;
        MZFreeLinkBall *holder = m_balls.value(group.members[0]);
        if (!holder)
            continue;
        for (int m = 1; m < memberCount; ++m) {
            if (MZFreeLinkBall *ball = m_balls.value(group.members[m]))
                holder->link(ball);
        }
    }
    update();
}

void MZFreeJointDevice::mDealBallClicked()
{
    auto *p = qobject_cast<MZFreeLinkBall *>(sender());
    // A click on the current ball, or before any ball is current, changes nothing.
    if (!p || !m_current || p == m_current)
        return;
    // A ball the current ball already holds is unlinked, so a second click undoes the first.
    if (m_current->isLinkedTo(p)) {
        m_current->unlinkFrom(p);
    } else {
        // The current ball leaves any group it is a member of, p leaves its
        // own (dissolving it if p holds one), and the current ball takes p.
        emit m_current->mRemoveRequest(m_current);
        p->leaveGroup();
        m_current->link(p);
    }
    update();
}

void MZFreeJointDevice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Lines are drawn on this widget beneath the ball buttons, which are child widgets painted
    // over them.
    for (const MZFreeLinkBall *ball : qAsConst(m_balls))
        ball->paintLinks(&painter);
}

void MZFreeJointDevice::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The circle centres on the widget's middle; the dialog's 343 by 344 view gives (171, 172).
    // Until the first resize the centre is (0, 0).
    m_centre = QPoint(width() / 2, height() / 2);
    layoutBalls();
    update();
}

void MZFreeJointDevice::centreBall(MZFreeLinkBall *ball, const QPoint &at)
{
    // Moves the top-left corner so the ball's centre lands on `at`: a 36 by 36 ball sent to (321,
    // 172) goes to (303, 154).
    ball->move(at.x() - ball->width() / 2, at.y() - ball->height() / 2);
}

// ---------------------------------------------------------------------------

namespace {

const QColor ballLineColours[8] = {
    QColor(0xD4, 0x34, 0x0D), QColor(0xD4, 0x9E, 0x0D), QColor(0xD2, 0xD4, 0x0D), QColor(0x79, 0xD4, 0x0D),
    QColor(0x0D, 0xD4, 0xB6), QColor(0x0D, 0x61, 0xD4), QColor(0xAC, 0x0D, 0xD4), QColor(0xD4, 0x0D, 0x3C),
};

} // namespace

FreeLinkDialog::FreeLinkDialog(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("FreeLinkDialog"));
    resize(455, 464);
    setStyleSheet(kvFreeLinkDialogSheet());

    m_view = new MZFreeJointDevice(this);
    m_view->setObjectName(QStringLiteral("main_widget_freelink"));
    m_view->setGeometry(60, 52, 343, 344);
    m_ok = kvFormButton(this, "main_btn_ok", QRect(22, 410, 98, 36));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(335, 410, 98, 36));
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 455, 35), QRect(16, 10, 40, 14), QRect(423, 6, 27, 22));
    retranslate();

    connect(m_cancel, &QPushButton::clicked, this, &FreeLinkDialog::mDealCancel);
    connect(m_ok, &QPushButton::clicked, this, &FreeLinkDialog::mDealOK);
    m_frame.title->mSetButtonClose(m_frame.close);

    // Ball i gets colour i, so each group's lines take the colour of its holder's channel.
    m_view->createBalls(8);
    for (int i = 0; i < 8; ++i)
        m_view->setBallColor(i, ballLineColours[i]);

    // An empty record makes the view start with every link cleared.
    m_relations.groupCount = 0;
    m_view->mSetRelations(&m_relations);
}

void FreeLinkDialog::retranslate()
{
    setWindowTitle(tr("Dialog"));
    m_ok->setText(tr("确认"));
    m_cancel->setText(tr("取消"));
    kvSetStyleClass(m_view, {tr("main")});
    kvSetStyleClass(m_ok, {tr("mainBtn")});
    kvSetStyleClass(m_cancel, {tr("mainBtn")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
}

void FreeLinkDialog::mDealCancel()
{
    // Cancel ends with result code 1 and OK with 0; Cancel neither rebuilds the record nor emits
    // it.
    done(1);
    hide();
}

void FreeLinkDialog::mDealOK()
{
    m_view->buildRelations(&m_relations);
    emit mRelationChanged(&m_relations);
    done(0);
    hide();
}
