#pragma once

#include <QWheelEvent>
#include <QtGlobal>

// The direction of one wheel event for controls that step once per event:
// the larger of its two angle deltas, so a tilted wheel counts too. Zero when
// the event carries no turn (touchpads send such events at the start and end
// of a scroll gesture); such an event steps nothing.
inline int kvWheelDirection(const QWheelEvent *event)
{
    const QPoint d = event->angleDelta();
    return qAbs(d.x()) > qAbs(d.y()) ? d.x() : d.y();
}
