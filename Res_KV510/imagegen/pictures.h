#pragma once

// The pictures among the built-in images, beside the controls' own parts: the
// delay pad (car, speakers, listener, waves) and the backgrounds, whose panels
// follow the places of the controls they carry.

#include <QPainter>
#include <QRectF>

#include <functional>

namespace imagegen {

using Paint = std::function<void(QPainter &, const QRectF &)>;

Paint car();
Paint horn(qreal facing);
Paint listenerBall();
Paint waves();
Paint listenerPad();
Paint windowGround();
Paint titleGround();
Paint logo();
Paint eqGround();
Paint eqInner();
Paint bandStrip();
Paint deqModes();
Paint deqBands();
Paint routingGrid();

} // namespace imagegen
