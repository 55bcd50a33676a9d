#include "mzwidget.h"

#include <QPainter>
#include <QSharedPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

// The property keeps the record alive exactly as long as the object.
using LayoutRecordHandle = QSharedPointer<RadioUSerData>;
Q_DECLARE_METATYPE(LayoutRecordHandle)

namespace {

// Records `child`'s present geometry relative to a parent of the given size.
// A parent without area gives no fractions: the child stays as it is and is
// recorded at a later resize that has a size to measure against.
void recordChild(QWidget *child, const QSize &parentSize)
{
    const int w = parentSize.width();
    const int h = parentSize.height();
    if (w <= 0 || h <= 0)
        return;
    const QRect g = child->geometry();
    RadioUSerData *r = RadioUSerData::attach(child);
    r->xRatio = double(g.left()) / w;
    r->yRatio = double(g.top()) / h;
    r->widthRatio = double(g.width()) / w;
    r->heightRatio = double(g.height()) / h;
    r->designWidth = g.width();
    r->designHeight = g.height();
}

} // namespace

const char *const RadioUSerData::PropertyName = "_kv_layoutRecord";

RadioUSerData *RadioUSerData::of(const QObject *object)
{
    if (!object)
        return nullptr;
    return object->property(PropertyName).value<LayoutRecordHandle>().data();
}

RadioUSerData *RadioUSerData::attach(QObject *object)
{
    RadioUSerData *r = of(object);
    if (!r && object) {
        const LayoutRecordHandle handle(new RadioUSerData);
        object->setProperty(PropertyName, QVariant::fromValue(handle));
        r = handle.data();
    }
    return r;
}

// ---------------------------------------------------------------------------

MZWidget::MZWidget(QWidget *parent)
    : QWidget(parent)
{
}

QRect MZWidget::ratioRect(double xRatio, double yRatio, double widthRatio, double heightRatio) const
{
    const double w = width();
    const double h = height();
    return QRect(int(w * xRatio + 0.5), int(h * yRatio + 0.5), int(w * widthRatio + 0.5),
                 int(h * heightRatio + 0.5));
}

void MZWidget::registerChildren()
{
    const QObjectList list = children();
    for (QObject *o : list) {
        if (!o->isWidgetType())
            continue;
        QWidget *child = static_cast<QWidget *>(o);
        recordChild(child, size());
        if (MZWidget *inner = qobject_cast<MZWidget *>(child))
            inner->registerChildren();
    }
}

void MZWidget::paintEvent(QPaintEvent *)
{
    // A plain QWidget subclass ignores the background its style sheet gives it.
    QStyleOption option;
    option.initFrom(this);
    option.rect = QRect(0, 0, width(), height());
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void MZWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_proportional)
        return;
    // Every placement comes from the record, never from the previous one, so
    // scaling down and up again does not pile up rounding.
    const QObjectList list = children();
    for (QObject *o : list) {
        if (!o->isWidgetType())
            continue;
        QWidget *child = static_cast<QWidget *>(o);
        if (const RadioUSerData *r = RadioUSerData::of(child))
            child->setGeometry(ratioRect(r->xRatio, r->yRatio, r->widthRatio, r->heightRatio));
        else
            recordChild(child, size());
    }
}

// ---------------------------------------------------------------------------

MZCombinationWidget::MZCombinationWidget(QWidget *parent)
    : MZWidget(parent)
{
}

void MZCombinationWidget::addWidget(QWidget *child)
{
    if (!child)
        return;
    child->setParent(this);
    m_widgets.append(child);
}
