#pragma once

// Drawing vocabulary shared by every built-in image: one palette, one way of
// drawing plates in their three states, and a few line glyphs. Nothing here
// draws text with a font: glyphs are strokes, so the pictures come out the
// same whatever fonts a machine has.

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

namespace imagegen {

namespace pal {
const QColor body(0x2c, 0x2d, 0x2e);     // dialog and window body
const QColor title(0x36, 0x37, 0x38);    // title bars
const QColor accent(0x19, 0x97, 0xff);   // selection, pressed, checked
const QColor accentLight(0x5c, 0xb6, 0xff);
const QColor accentDark(0x0f, 0x6c, 0xc4);
const QColor deep(0x1e, 0x1f, 0x20);     // wells, slots, graph ground
const QColor panel(0x30, 0x31, 0x33);    // raised areas on the body
const QColor panelEdge(0x3c, 0x3d, 0x40);
const QColor plateTop(0x45, 0x47, 0x4a);
const QColor plateBottom(0x34, 0x35, 0x38);
const QColor plateEdge(0x55, 0x57, 0x5b);
const QColor glyph(0xe6, 0xe8, 0xeb);    // white marks, slightly softened
const QColor muted(0x8a, 0x8c, 0x91);    // marks of idle controls
const QColor faint(0x5c, 0x5e, 0x62);    // disabled marks, ticks
const QColor alert(0xe5, 0x48, 0x4d);    // close and mute
} // namespace pal

enum class State { Normal, Hover, Pressed, Disabled };

// A rounded button plate filling the rectangle: grey at rest, an accent rim
// while hovered, accent-filled while pressed or checked.
void plate(QPainter &p, const QRectF &r, State s, qreal radius = 3);
// A plate in the alert colour (close buttons while pressed).
void alertPlate(QPainter &p, const QRectF &r, qreal radius = 3);
// A sunken well: dark ground with a faint rim.
void well(QPainter &p, const QRectF &r, qreal radius, const QColor &fill = pal::deep);
// A raised panel on the body.
void panel(QPainter &p, const QRectF &r, qreal radius = 6);
// A one-pixel etched line (dark then light) along a thin rectangle.
void etchedLine(QPainter &p, const QRectF &r, Qt::Orientation o);

QPen glyphPen(const QColor &c, qreal width = 1.5);
// The colour of a mark on a plate of the given state.
QColor markColor(State s);

// Glyphs centred on a point, sized by a half-extent.
void cross(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width = 1.6);
void chevron(QPainter &p, QPointF c, qreal half, Qt::ArrowType dir, const QColor &col, qreal width = 1.6);
void triangle(QPainter &p, QPointF c, qreal half, Qt::ArrowType dir, const QColor &col);
void checkMark(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width = 2);
void questionMark(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width = 1.6);
void speakerGlyph(QPainter &p, QPointF c, qreal half, const QColor &col);
void chainGlyph(QPainter &p, QPointF c, qreal half, const QColor &col);

// Capital letters and digits of a small stroke alphabet (C F H L R 1-6), for
// the headings that a picture carries. Returns the width drawn.
qreal strokeText(QPainter &p, const QString &text, QPointF centre, qreal height,
                 const QColor &col, qreal width = 1.4);

} // namespace imagegen
