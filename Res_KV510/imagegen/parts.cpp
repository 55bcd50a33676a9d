// The controls' own parts among the built-in images: title-bar buttons,
// plates, round marks, slider grooves and handles, lines and flags.

#include "parts.h"

#include "draw.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace imagegen {

// ---------------------------------------------------------------------------
// Title-bar buttons: a bare mark on the bar, an accent plate while pressed
// (the close button's plate is red).

void minimiseMark(QPainter &p, QPointF c, const QColor &col)
{
    // Each mark is drawn around the centre c and wrapped in save and restore, so its pen change
    // does not stay on the caller's painter. The minimise bar sits 3.5 pixels below c, which makes
    // it read as a low dash rather than a centred one.
    p.save();
    p.setPen(glyphPen(col, 1.6));
    p.drawLine(c + QPointF(-5, 3.5), c + QPointF(5, 3.5));
    p.restore();
}

// The outline box is 10 by 8 around c, with its top edge at -4. The extra line at -3 runs just
// under that edge and, with the 1.4 pen, thickens the top into a title strip.
void maximiseMark(QPainter &p, QPointF c, const QColor &col)
{
    p.save();
    p.setPen(glyphPen(col, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(c.x() - 5, c.y() - 4, 10, 8));
    p.drawLine(c + QPointF(-5, -3), c + QPointF(5, -3));
    p.restore();
}

// Draws two overlapping windows. The polyline gives only the top and right edges of the back
// window. It starts at (-2.5, -3), just above the front box's top at -2, and ends at x 3, just
// right of the front box's edge at 2.5, so the back outline seems to pass behind. With no brush,
// the front box stays an outline.
void restoreMark(QPainter &p, QPointF c, const QColor &col)
{
    p.save();
    p.setPen(glyphPen(col, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({c + QPointF(-2.5, -3), c + QPointF(-2.5, -5), c + QPointF(5.5, -5),
                              c + QPointF(5.5, 1.5), c + QPointF(3, 1.5)}));
    p.drawRect(QRectF(c.x() - 5.5, c.y() - 2, 8, 6.5));
    p.restore();
}

void closeMark(QPainter &p, QPointF c, const QColor &col)
{
    // Uses the same 1.6 pen width as the minimise bar, so the close mark weighs the same as the
    // other marks.
    cross(p, c, 4, col, 1.6);
}

// Returns a paint function that captures mark, pressed and closing by value, so each call fixes
// one image state of one button. The plate is inset 2 across and 1 down, and it is drawn only
// while pressed; closing switches it from the pressed plate to alertPlate. The mark is centred on
// the whole r, not on the inset. It turns white only on the plate.
Paint titleButton(void (*mark)(QPainter &, QPointF, const QColor &), bool pressed, bool closing)
{
    return [=](QPainter &p, const QRectF &r) {
        const QRectF inner = r.adjusted(2, 1, -2, -1);
        if (pressed) {
            if (closing)
                alertPlate(p, inner, 3);
            else
                plate(p, inner, State::Pressed, 3);
        }
        mark(p, r.center(), pressed ? QColor(Qt::white) : pal::glyph);
    };
}

// ---------------------------------------------------------------------------
// Plates with an optional mark.

Paint platePaint(State s, qreal radius)
{
    // Draws a plate with no mark. The header gives radius a default of 3.
    return [=](QPainter &p, const QRectF &r) { plate(p, r, s, radius); };
}

// A small status lamp at the left end of a plate.
static void lamp(QPainter &p, QPointF c, State s)
{
    p.save();
    // When pressed, draws a white halo of radius 5 that fades to clear at its rim, then a solid
    // core of 2.2 on top of it. Every other state draws a dark dot of 2.6 with a rim. The rim uses
    // the light accent on hover and the muted colour otherwise.
    if (s == State::Pressed) {
        QRadialGradient glow(c, 5);
        glow.setColorAt(0, QColor(255, 255, 255, 230));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 5, 5);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 2.2, 2.2);
    } else {
        p.setPen(QPen(s == State::Hover ? pal::accentLight : pal::muted, 1.2));
        p.setBrush(pal::deep);
        p.drawEllipse(c, 2.6, 2.6);
    }
    p.restore();
}

// The plate is drawn first, so the lamp lies on top of it. The lamp's x of 10 is fixed from the
// left, so it stays in place however wide the plate is.
Paint channelPlate(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        plate(p, r, s, 3);
        lamp(p, QPointF(10, r.center().y()), s);
    };
}

// The chain mark at x 13 stays muted in the normal state and takes markColor for every other
// state.
Paint linkPlate(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        plate(p, r, s, 3);
        chainGlyph(p, QPointF(13, r.center().y()), 6, s == State::Normal ? pal::muted : markColor(s));
    };
}

// Draws two arrows pointing opposite ways, 8 pixels apart. The upper shaft runs from x -10 to 9,
// with its head tip at 10 pointing right. The lower shaft runs from 10 to -9, with its tip at -10
// pointing left. Each shaft stops one pixel short of its head's tip.
static void syncArrows(QPainter &p, QPointF c, const QColor &col)
{
    p.save();
    p.setPen(glyphPen(col, 1.8));
    p.drawLine(c + QPointF(-10, -4), c + QPointF(9, -4));
    p.drawPolyline(QPolygonF({c + QPointF(5, -8), c + QPointF(10, -4), c + QPointF(5, 0)}));
    p.drawLine(c + QPointF(10, 4), c + QPointF(-9, 4));
    p.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-10, 4), c + QPointF(-5, 8)}));
    p.restore();
}

Paint syncPlate(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        // The plate is inset by 1 all round and uses a larger radius of 5. The arrows are centred
        // on the whole r.
        plate(p, r.adjusted(1, 1, -1, -1), s, 5);
        syncArrows(p, r.center(), markColor(s));
    };
}

// Draws small axes along the box's left and bottom edges, then a heavier curve over them. The
// curve starts 3 below mid (mid lies 2 under the box centre), rises to the top at the centre x,
// and falls back to mid at the right edge. With the box (9, 10, 18, 15) used below, mid is 19.5.
// The curve then runs from (10, 22.5) to a peak at (18, 11) and ends at (27, 19.5).
static void responseMark(QPainter &p, const QRectF &box, const QColor &col)
{
    p.save();
    p.setPen(glyphPen(col, 1.2));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topLeft());
    QPainterPath curve;
    const qreal mid = box.center().y() + 2;
    curve.moveTo(box.left() + 1, mid + 3);
    curve.cubicTo(box.left() + box.width() * 0.3, mid + 3, box.left() + box.width() * 0.35, box.top() + 1,
                  box.center().x(), box.top() + 1);
    curve.cubicTo(box.left() + box.width() * 0.65, box.top() + 1, box.left() + box.width() * 0.7, mid,
                  box.right(), mid);
    p.setPen(glyphPen(col, 1.7));
    p.drawPath(curve);
    p.restore();
}

Paint responsePlate(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        plate(p, r.adjusted(1, 1, -1, -1), s, 5);
        // The mark's box is fixed at (9, 10), so the mark does not move or scale with the plate.
        responseMark(p, QRectF(9, 10, 18, 15), markColor(s));
    };
}

Paint arrowPlate(State s, Qt::ArrowType dir)
{
    return [=](QPainter &p, const QRectF &r) {
        plate(p, r, s, 3);
        // The triangle is nudged half a pixel sideways. A left arrow moves left, and every other
        // direction, including up and down, moves right.
        triangle(p, r.center() + QPointF(dir == Qt::LeftArrow ? -0.5 : 0.5, 0), 4.5, dir, markColor(s));
    };
}

// Unpressed, only the chevron is drawn, straight over whatever lies behind it. Pressed adds an
// inset plate of radius 2 and turns the chevron white. The chevron sits half a pixel below the
// centre in both cases.
Paint dropDown(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        if (pressed)
            plate(p, r.adjusted(1, 1, -1, -1), State::Pressed, 2);
        chevron(p, r.center() + QPointF(0, 0.5), 4, Qt::DownArrow, pressed ? QColor(Qt::white) : pal::glyph, 1.7);
    };
}

// The channel selector of the EQ page: a light line that glows when checked.
Paint lightLine(bool checked)
{
    return [=](QPainter &p, const QRectF &r) {
        // The line is 3 pixels high, starts 6 above the bottom and is inset 8 at each side.
        const QRectF line(8, r.height() - 6, r.width() - 16, 3);
        p.save();
        p.setPen(Qt::NoPen);
        // Checked draws three layers in order: a blue haze that grows from clear at the top to
        // stronger at the bottom, a radial glow on a 13-pixel band reaching 5 above and 5 below
        // the line, and then the line in the light accent. The glow's radius is half the width, so
        // it fades out before the ends.
        if (checked) {
            QLinearGradient haze(0, 0, 0, r.height());
            haze.setColorAt(0, QColor(25, 151, 255, 0));
            haze.setColorAt(1, QColor(25, 151, 255, 70));
            p.setBrush(haze);
            p.drawRoundedRect(r.adjusted(4, 2, -4, -4), 3, 3);
            QRadialGradient glow(line.center(), r.width() / 2);
            glow.setColorAt(0, QColor(92, 182, 255, 170));
            glow.setColorAt(1, QColor(92, 182, 255, 0));
            p.setBrush(glow);
            p.drawRect(QRectF(0, line.top() - 5, r.width(), 13));
            p.setBrush(pal::accentLight);
        } else {
            p.setBrush(pal::faint);
        }
        p.drawRoundedRect(line, 1.5, 1.5);
        p.restore();
    };
}

// Connected uses the hover plate with a lit lamp: a glow of radius 7 under a solid core of 3.2.
// Disconnected uses the normal plate and shows the same 3.2 core as a dark, ringed dot. The lamp's
// x of 14 is fixed.
Paint statusPlate(bool connected)
{
    return [=](QPainter &p, const QRectF &r) {
        plate(p, r, connected ? State::Hover : State::Normal, 4);
        const QPointF c(14, r.center().y());
        p.save();
        p.setPen(Qt::NoPen);
        if (connected) {
            QRadialGradient glow(c, 7);
            glow.setColorAt(0, QColor(92, 182, 255, 220));
            glow.setColorAt(1, QColor(92, 182, 255, 0));
            p.setBrush(glow);
            p.drawEllipse(c, 7, 7);
            p.setBrush(pal::accentLight);
            p.drawEllipse(c, 3.2, 3.2);
        } else {
            p.setPen(QPen(pal::muted, 1.3));
            p.setBrush(pal::deep);
            p.drawEllipse(c, 3.2, 3.2);
        }
        p.restore();
    };
}

// Paints its own accent gradient instead of calling plate. b is inset half a pixel so that the
// 1-pixel rim falls on whole pixel rows. Pressed uses darker accent shades from top to bottom.
// Unpressed adds a faint white highlight 2 pixels below the top, 5 in from each side.
Paint confirmPlate(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        const QRectF b = r.adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        if (pressed) {
            g.setColorAt(0, pal::accentDark.darker(125));
            g.setColorAt(1, pal::accentDark);
        } else {
            g.setColorAt(0, pal::accentLight);
            g.setColorAt(1, pal::accent);
        }
        p.save();
        p.setPen(QPen(pressed ? pal::accentDark.darker(140) : pal::accentLight.lighter(115), 1));
        p.setBrush(g);
        p.drawRoundedRect(b, 4, 4);
        if (!pressed) {
            p.setPen(QPen(QColor(255, 255, 255, 70), 1));
            p.drawLine(QPointF(5, 2), QPointF(r.width() - 5, 2));
        }
        p.restore();
    };
}

Paint routeCell(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        const QRectF b = r.adjusted(0, 0, 0, 0);
        // Pressed returns right after the plate and the check, so the rim and empty ring below are
        // drawn only for the other states. Hover lights both the rim and the ring with accent
        // colours.
        if (s == State::Pressed) {
            plate(p, b, State::Pressed, 3);
            checkMark(p, b.center(), 5.5, Qt::white, 2.2);
            return;
        }
        p.save();
        p.setPen(QPen(s == State::Hover ? pal::accent : QColor(0x46, 0x48, 0x4c), 1));
        p.setBrush(s == State::Hover ? QColor(0x2a, 0x34, 0x40) : pal::deep);
        p.drawRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QPen(s == State::Hover ? pal::accentLight : pal::faint, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(b.center(), 4, 4);
        p.restore();
    };
}

// The radius comes from the width only and leaves 1.5 pixels to the edge, so a 24-wide r gives
// 10.5. The circle stays round even in a non-square r. The gradient's centre is shifted up-left by
// 0.3 and 0.4 of the radius, and it reaches 1.4 radii, which lights the upper left and darkens the
// lower right.
Paint roundButton(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        const qreal radius = r.width() / 2 - 1.5;
        p.save();
        QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.4), radius * 1.4);
        if (pressed) {
            g.setColorAt(0, pal::accentLight);
            g.setColorAt(1, pal::accentDark);
            p.setPen(QPen(pal::accentLight.lighter(115), 1.5));
        } else {
            g.setColorAt(0, pal::plateTop.lighter(110));
            g.setColorAt(1, pal::plateBottom);
            p.setPen(QPen(pal::plateEdge, 1.5));
        }
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
        p.restore();
    };
}

// ---------------------------------------------------------------------------
// Round marks: radio dots, lamps, small toggles.

Paint radioDot(State s, qreal ring, qreal dot)
{
    // ring and dot are radii. The pressed glow reaches ring + 3 and holds its alpha of 90 out to
    // 60% of that radius before fading. The ring is then drawn with the deep brush over the glow's
    // inner part, leaving it as a halo. Hover keeps the thicker accent ring but has no dot.
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        if (s == State::Pressed) {
            QRadialGradient glow(c, ring + 3);
            glow.setColorAt(0.6, QColor(25, 151, 255, 90));
            glow.setColorAt(1, QColor(25, 151, 255, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(c, ring + 3, ring + 3);
        }
        p.setPen(QPen(s == State::Normal ? pal::muted : pal::accent, s == State::Normal ? 1.4 : 1.8));
        p.setBrush(pal::deep);
        p.drawEllipse(c, ring, ring);
        if (s == State::Pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(pal::accentLight);
            p.drawEllipse(c, dot, dot);
        }
        p.restore();
    };
}

// On draws a glow that fills r, becoming an ellipse if r isn't square. It keeps its alpha out to
// 45% of half the width. On top goes a lit core of radius 5 whose white highlight is offset 1.5 up
// and left. Off draws only a dark, ringed dot of the same radius.
Paint sourceLamp(bool on)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        p.setPen(Qt::NoPen);
        if (on) {
            QRadialGradient glow(c, r.width() / 2);
            glow.setColorAt(0.45, QColor(25, 151, 255, 150));
            glow.setColorAt(1, QColor(25, 151, 255, 0));
            p.setBrush(glow);
            p.drawEllipse(c, r.width() / 2, r.height() / 2);
            QRadialGradient core(c - QPointF(1.5, 1.5), 6);
            core.setColorAt(0, Qt::white);
            core.setColorAt(1, pal::accent);
            p.setBrush(core);
            p.drawEllipse(c, 5, 5);
        } else {
            p.setPen(QPen(pal::faint, 1.4));
            p.setBrush(pal::deep);
            p.drawEllipse(c, 5, 5);
        }
        p.restore();
    };
}

// Checked draws a filled dot of radius 4. Unchecked draws an empty ring of 3.4, so the checked
// state also looks larger.
Paint restoreDot(bool checked)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        if (checked) {
            p.setPen(QPen(pal::accentLight, 1));
            p.setBrush(pal::accent);
            p.drawEllipse(c, 4, 4);
        } else {
            p.setPen(QPen(pal::muted, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 3.4, 3.4);
        }
        p.restore();
    };
}

// The circle has a radius of 8. questionMark is called after restore, so it starts from the
// painter state the caller left.
Paint helpButton(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        if (pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(pal::accent);
        } else {
            p.setPen(QPen(pal::muted, 1.3));
            p.setBrush(pal::deep);
        }
        p.drawEllipse(c, 8, 8);
        p.restore();
        questionMark(p, c, 6, pressed ? QColor(Qt::white) : pal::glyph, 1.5);
    };
}

// The speaker is moved 3.5 pixels left to leave room on its right for either a cross (muted) or
// two sound arcs. The muted branch restores before drawing the cross and then returns, so save and
// restore stay paired on both paths. The arcs are centred 2 left of c, with radii 5 and 8.5. Each
// sweeps 90 degrees starting from -45, so they open to the right; Qt counts arc angles in
// sixteenths of a degree.
Paint voiceButton(bool muted)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        speakerGlyph(p, c + QPointF(-3.5, 0), 5.5, muted ? pal::alert : pal::glyph);
        p.save();
        if (muted) {
            p.restore();
            cross(p, c + QPointF(5.5, 0), 2.8, pal::alert, 1.6);
            return;
        }
        p.setPen(glyphPen(pal::glyph, 1.4));
        p.setBrush(Qt::NoBrush);
        const QPointF o = c + QPointF(-2, 0);
        p.drawArc(QRectF(o.x() - 5, o.y() - 5, 10, 10), -45 * 16, 90 * 16);
        p.drawArc(QRectF(o.x() - 8.5, o.y() - 8.5, 17, 17), -45 * 16, 90 * 16);
        p.restore();
    };
}

Paint refreshIcon(State s)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        // Hover falls through to the glyph colour, so it looks the same as normal.
        const QColor col = s == State::Disabled ? pal::faint : (s == State::Pressed ? pal::accentLight : pal::glyph);
        p.save();
        p.setPen(glyphPen(col, 2));
        p.setBrush(Qt::NoBrush);
        const qreal rad = 7.5;
        // The arc starts at 60 degrees and sweeps 290, so it ends at 350 and leaves a 70-degree
        // gap.
        p.drawArc(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), 60 * 16, 290 * 16);
        // Arrow head at the open end of the arc, pointing along it.
        const qreal a = qDegreesToRadians(60.0);
        // With radius 7.5, the cosine and sine of 60 degrees put the tip at c + (3.75, -6.5). The
        // y term is subtracted because screen y grows downward.
        const QPointF tip(c.x() + rad * std::cos(a), c.y() - rad * std::sin(a));
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        p.drawPolygon(QPolygonF({tip + QPointF(-4.5, -3.5), tip + QPointF(2.5, -1.5), tip + QPointF(-2, 4)}));
        p.restore();
    };
}

// For a left tab, the point sits at (0.7, h/2) and slants back to x 5, with the flat side at w -
// 0.7. The right tab mirrors this. The 0.7 inset keeps the 1.2 pen inside r. The grip line sits
// 4.5 from the flat side and runs from y 4 to h - 4.
Paint qHandle(Qt::ArrowType dir, bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        // A tab with a point towards the side it stands on, away from the EQ point.
        const qreal w = r.width(), h = r.height();
        QPolygonF tab;
        if (dir == Qt::LeftArrow)
            tab << QPointF(0.7, h / 2) << QPointF(5, 0.7) << QPointF(w - 0.7, 0.7) << QPointF(w - 0.7, h - 0.7)
                << QPointF(5, h - 0.7);
        else
            tab << QPointF(w - 0.7, h / 2) << QPointF(w - 5, 0.7) << QPointF(0.7, 0.7) << QPointF(0.7, h - 0.7)
                << QPointF(w - 5, h - 0.7);
        p.save();
        p.setPen(QPen(pressed ? Qt::white : pal::deep, 1.2));
        p.setBrush(pressed ? pal::accent : QColor(0xc8, 0xcb, 0xd0));
        p.drawPolygon(tab);
        p.setPen(QPen(pressed ? QColor(Qt::white) : pal::faint, 1));
        const qreal x = dir == Qt::LeftArrow ? w - 4.5 : 4.5;
        p.drawLine(QPointF(x, 4), QPointF(x, h - 4));
        p.restore();
    };
}

// ---------------------------------------------------------------------------
// Slider grooves and handles.

static void slot(QPainter &p, const QRectF &r)
{
    // The radius is half the shorter side, so the well has fully round ends; a 5-wide slot gets
    // radius 2.5.
    well(p, r, std::min(r.width(), r.height()) / 2);
}

// A vertical gain scale: slot in the middle, ticks on both sides, an accent
// mark at 0 dB (zeroAt is its place from the top, 0..1).
Paint verticalScale(int divisions, qreal zeroAt)
{
    // Ticks run from 8 pixels below the top to 8 above the bottom, and the slot extends 2 past
    // each end. Each tick's y is rounded and antialiasing is off, so every 1-pixel line lands on a
    // single row. Every fifth tick, counting from the first, is major: longer (9 against 5) and
    // brighter. For example, a height of 216 with 20 divisions gives a span of 200, so tick 3 lies
    // at round(8 + 30) = 38 and the major tick 5 at 58.
    return [=](QPainter &p, const QRectF &r) {
        const qreal cx = r.center().x();
        const qreal top = 8, bottom = r.height() - 8;
        slot(p, QRectF(cx - 2.5, top - 2, 5, bottom - top + 4));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i <= divisions; ++i) {
            const qreal y = std::round(top + (bottom - top) * i / divisions);
            const bool major = i % 5 == 0;
            const qreal len = major ? 9 : 5;
            p.setPen(QPen(major ? pal::muted : pal::faint, 1));
            p.drawLine(QPointF(cx - 8 - len, y), QPointF(cx - 8, y));
            p.drawLine(QPointF(cx + 8, y), QPointF(cx + 8 + len, y));
        }
        // The zero mark uses the same mapping, so zeroAt 0.25 at that height also lands at 58. Its
        // lines from 7 to 19 out of the centre cover the ticks' inner ends.
        const qreal zy = std::round(top + (bottom - top) * zeroAt);
        p.setPen(QPen(pal::accent, 2));
        p.drawLine(QPointF(cx - 19, zy), QPointF(cx - 7, zy));
        p.drawLine(QPointF(cx + 7, zy), QPointF(cx + 19, zy));
        p.restore();
    };
}

// Draws five ticks at quarters of the height minus 10, starting at y 5. A height of 90 gives a
// span of 80 and ticks at 5, 25, 45, 65 and 85. The middle tick (i 2) is accent and reaches both
// edges; the others stop 2 short. Every tick leaves a 4-pixel gap on each side of the slot.
Paint eqScale()
{
    return [](QPainter &p, const QRectF &r) {
        const qreal cx = r.center().x();
        slot(p, QRectF(cx - 2, 3, 4, r.height() - 6));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        const qreal span = r.height() - 10;
        for (int i = 0; i <= 4; ++i) {
            const qreal y = std::round(5 + span * i / 4);
            p.setPen(QPen(i == 2 ? pal::accent : pal::faint, 1));
            p.drawLine(QPointF(i == 2 ? 0 : 2, y), QPointF(cx - 4, y));
            p.drawLine(QPointF(cx + 4, y), QPointF(i == 2 ? r.width() : r.width() - 2, y));
        }
        p.restore();
    };
}

// Draws eleven ticks across the width minus 10, starting at x 5. Ticks 0, 5 and 10 are major:
// muted, and reaching the top and bottom edges. Minor ticks stop 2 short of the edges. Every tick
// breaks 4 pixels either side of the centre line, around the slot.
Paint horizontalScale()
{
    return [](QPainter &p, const QRectF &r) {
        const qreal cy = r.center().y();
        slot(p, QRectF(3, cy - 2, r.width() - 6, 4));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        const int divisions = 10;
        for (int i = 0; i <= divisions; ++i) {
            const qreal x = std::round(5 + (r.width() - 10) * i / divisions);
            const bool major = i % 5 == 0;
            p.setPen(QPen(major ? pal::muted : pal::faint, 1));
            p.drawLine(QPointF(x, major ? 0 : 2), QPointF(x, cy - 4));
            p.drawLine(QPointF(x, cy + 4), QPointF(x, major ? r.height() : r.height() - 2));
        }
        p.restore();
    };
}

// The cap is inset 1 across and 2 down. Antialiasing is switched off only after the rounded body
// is drawn, so the outline stays smooth while the grip lines are sharp. The white centre line sits
// on the floored centre y. Two fainter lines sit 3 above and below it, 3 shorter at each end, and
// are brighter when pressed.
Paint faderCap(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        const QRectF cap = r.adjusted(1, 2, -1, -2);
        p.save();
        QLinearGradient g(cap.topLeft(), cap.bottomLeft());
        if (pressed) {
            g.setColorAt(0, pal::accentLight);
            g.setColorAt(1, pal::accentDark);
        } else {
            g.setColorAt(0, QColor(0x6a, 0x6d, 0x72));
            g.setColorAt(0.5, QColor(0x4a, 0x4c, 0x50));
            g.setColorAt(1, QColor(0x3a, 0x3b, 0x3e));
        }
        p.setPen(QPen(pressed ? pal::accentLight.lighter(115) : QColor(0x1a, 0x1b, 0x1c), 1));
        p.setBrush(g);
        p.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        const qreal cy = std::floor(r.center().y());
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(cap.left() + 3, cy), QPointF(cap.right() - 3, cy));
        p.setPen(QPen(QColor(255, 255, 255, pressed ? 90 : 45), 1));
        p.drawLine(QPointF(cap.left() + 6, cy - 3), QPointF(cap.right() - 6, cy - 3));
        p.drawLine(QPointF(cap.left() + 6, cy + 3), QPointF(cap.right() - 6, cy + 3));
        p.restore();
    };
}

// The body has radius 6.5, and its gradient centre is offset 2 up-left for a highlight. The centre
// dot is accent on the light body and white on the pressed accent body.
Paint knob(bool pressed)
{
    return [=](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        QRadialGradient g(c - QPointF(2, 2), 9);
        if (pressed) {
            g.setColorAt(0, pal::accentLight);
            g.setColorAt(1, pal::accentDark);
            p.setPen(QPen(Qt::white, 1.3));
        } else {
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(0xb4, 0xb8, 0xbe));
            p.setPen(QPen(pal::deep, 1.3));
        }
        p.setBrush(g);
        p.drawEllipse(c, 6.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? QColor(Qt::white) : pal::accent);
        p.drawEllipse(c, 2, 2);
        p.restore();
    };
}

// ---------------------------------------------------------------------------
// Lines and flags.

Paint etched(Qt::Orientation o)
{
    // Passes the orientation straight through to etchedLine, with no painting of its own.
    return [=](QPainter &p, const QRectF &r) { etchedLine(p, r, o); };
}

Paint flagBar()
{
    // The horizontal gradient runs dark, light, dark, so the bar is brightest in the middle. The
    // bar is inset 1 at the top and bottom.
    return [](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, pal::accentDark);
        g.setColorAt(0.5, pal::accentLight);
        g.setColorAt(1, pal::accentDark);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0, 1, 0, -1), 2, 2);
        p.restore();
    };
}

// The rim is dashed, 3 on and 2 off. The chain marks are drawn after restore, 12 pixels in from
// each end, so they sit on top of the fill.
Paint linkedChannel()
{
    return [](QPainter &p, const QRectF &r) {
        const QRectF b = r.adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        g.setColorAt(0, QColor(0x27, 0x45, 0x66));
        g.setColorAt(1, QColor(0x1c, 0x31, 0x4a));
        p.save();
        QPen rim(pal::accentLight, 1);
        rim.setDashPattern({3, 2});
        p.setPen(rim);
        p.setBrush(g);
        p.drawRoundedRect(b, 3, 3);
        p.restore();
        chainGlyph(p, QPointF(12, r.center().y()), 6, pal::accentLight);
        chainGlyph(p, QPointF(r.width() - 12, r.center().y()), 6, pal::accentLight);
    };
}

// Draws an outline only, with no fill, so the parent shows through. A faint highlight runs at y
// 1.5, 3 pixels in from each side.
Paint phaseFrame()
{
    return [](QPainter &p, const QRectF &r) {
        p.save();
        p.setPen(QPen(QColor(0x5a, 0x5c, 0x60), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QPen(QColor(255, 255, 255, 25), 1));
        p.drawLine(QPointF(3, 1.5), QPointF(r.width() - 3, 1.5));
        p.restore();
    };
}

// Draws a normal plate with a 10-pixel square at a fixed (6, 6), split into four by a cross.
// Antialiasing is off so those lines land on whole pixels.
Paint gridPlate()
{
    return [](QPainter &p, const QRectF &r) {
        plate(p, r, State::Normal, 3);
        p.save();
        p.setPen(QPen(pal::muted, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
        const QRectF g(6, 6, 10, 10);
        p.drawRect(g);
        p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
        p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
        p.restore();
    };
}

Paint smallClose(int look)
{
    // look 0: bare mark; 1: red plate (hover, pressed); 2: grey plate; 3: red plate on the grey family.
    return [=](QPainter &p, const QRectF &r) {
        // The inset is 3 across, more than titleButton's 2. Any look other than 0 turns the cross
        // white, and a look outside 1 to 3 gets no plate at all.
        const QRectF inner = r.adjusted(3, 1, -3, -1);
        if (look == 1 || look == 3)
            alertPlate(p, inner, 3);
        else if (look == 2)
            plate(p, inner, State::Normal, 3);
        cross(p, r.center(), 4, look == 0 ? pal::glyph : QColor(Qt::white), 1.6);
    };
}

} // namespace imagegen
