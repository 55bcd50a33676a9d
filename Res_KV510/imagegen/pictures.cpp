/*
 * Paints the larger pictures: the delay pad's car seen from above, its speakers, listener, waves
 * and pad, plus the window, title, EQ, DEQ and routing backgrounds. Each public function returns a
 * lambda that paints into a painter and a target rect. Most shapes sit at fixed pixel positions
 * instead of scaling with the rect. The lambdas share the draw.h helpers and palette with the
 * control parts. Where a lambda changes the pen, brush or render hints, it does so inside save and
 * restore, so pictures can follow each other on one painter.
 */
#include "pictures.h"

#include "draw.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace imagegen {

// ---------------------------------------------------------------------------
// Pictures of the delay pad: the car, the speakers, the listener, the waves.

Paint car()
{
    return [](QPainter &p, const QRectF &r) {
        const qreal w = r.width();
        p.save();
        // Wheels first, so the body covers their inner half.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x16, 0x17));
        // Draws two wheels per side, at y 22 and 104. Each wheel is 7 wide and set 4 in from the
        // edge, so the body, starting at x 8, covers its inner part.
        for (qreal y : {22.0, 104.0}) {
            p.drawRoundedRect(QRectF(4, y, 7, 20), 2, 2);
            p.drawRoundedRect(QRectF(w - 11, y, 7, 20), 2, 2);
        }
        // Mirrors.
        p.setBrush(QColor(0x55, 0x58, 0x5d));
        p.drawEllipse(QRectF(3, 48, 8, 5));
        p.drawEllipse(QRectF(w - 11, 48, 8, 5));

        // The body's gradient runs across the width, dark at both sides and light in the middle,
        // which gives the roof a rounded look.
        QPainterPath body;
        body.addRoundedRect(QRectF(8, 3, w - 16, 139), 15, 15);
        QLinearGradient paint(8, 0, w - 8, 0);
        paint.setColorAt(0, QColor(0x44, 0x47, 0x4c));
        paint.setColorAt(0.5, QColor(0x66, 0x6a, 0x70));
        paint.setColorAt(1, QColor(0x44, 0x47, 0x4c));
        p.setPen(QPen(QColor(0x9a, 0x9e, 0xa4), 1.2));
        p.setBrush(paint);
        p.drawPath(body);

        // Hood creases.
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        p.drawLine(QPointF(24, 12), QPointF(22, 34));
        p.drawLine(QPointF(w - 24, 12), QPointF(w - 22, 34));

        // Head and tail lights.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd8, 0xec, 0xff));
        p.drawRoundedRect(QRectF(13, 5, 12, 4), 2, 2);
        p.drawRoundedRect(QRectF(w - 25, 5, 12, 4), 2, 2);
        p.setBrush(pal::alert);
        p.drawRoundedRect(QRectF(13, 136, 12, 3.5), 1.5, 1.5);
        p.drawRoundedRect(QRectF(w - 25, 136, 12, 3.5), 1.5, 1.5);

        // Glass: windscreen and rear window.
        QLinearGradient glass(0, 36, 0, 56);
        glass.setColorAt(0, QColor(0x1d, 0x2c, 0x3b));
        glass.setColorAt(1, QColor(0x2b, 0x45, 0x60));
        p.setBrush(glass);
        p.setPen(QPen(QColor(0x12, 0x13, 0x14), 1));
        p.drawPolygon(QPolygonF({QPointF(19, 37), QPointF(w - 19, 37), QPointF(w - 13, 55), QPointF(13, 55)}));
        p.drawPolygon(
            QPolygonF({QPointF(14, 108), QPointF(w - 14, 108), QPointF(w - 19, 121), QPointF(19, 121)}));
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.drawLine(QPointF(22, 40), QPointF(34, 40));

        // Open cabin seen from above: dashboard, steering wheel, four seats.
        p.setPen(QPen(QColor(0x12, 0x13, 0x14), 1));
        p.setBrush(QColor(0x26, 0x27, 0x29));
        p.drawRoundedRect(QRectF(13, 56, w - 26, 51), 4, 4);
        // Draws a 16 by 18 seat with a lighter 14 by 6 cushion across its lower end. The four
        // calls place seats in two rows, 16 in from either side.
        auto seat = [&](qreal x, qreal y) {
            p.setPen(QPen(QColor(0x1a, 0x1b, 0x1c), 1));
            p.setBrush(QColor(0x5e, 0x62, 0x68));
            p.drawRoundedRect(QRectF(x, y, 16, 18), 4, 4);
            p.setBrush(QColor(0x74, 0x78, 0x7e));
            p.drawRoundedRect(QRectF(x + 1, y + 12, 14, 6), 2, 2);
        };
        seat(16, 64);
        seat(w - 32, 64);
        seat(16, 86);
        seat(w - 32, 86);
        // The steering wheel is an unfilled flat ellipse over the front left seat.
        p.setPen(QPen(QColor(0xb0, 0xb5, 0xbb), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 61), 5, 2.5);
        p.restore();
    };
}

// A speaker seen from the front, its sound leaving towards `facing` degrees
// (counter-clockwise, 0 = right).
Paint horn(qreal facing)
{
    return [=](QPainter &p, const QRectF &r) {
        // The direction vector flips the sine because screen y grows downward. The speaker body is
        // pulled 2.5 pixels back from the centre, against that direction, to leave room for the
        // waves. For example, facing 90 moves the body 2.5 down.
        const qreal a = qDegreesToRadians(facing);
        const QPointF dir(std::cos(a), -std::sin(a));
        const QPointF c = r.center() - dir * 2.5;
        p.save();
        p.setPen(QPen(QColor(0xa0, 0xa4, 0xaa), 1.2));
        p.setBrush(QColor(0x3a, 0x3c, 0x40));
        p.drawEllipse(c, 6.5, 6.5);
        QRadialGradient cone(c, 5.5);
        cone.setColorAt(0, QColor(0x72, 0x76, 0x7c));
        cone.setColorAt(1, QColor(0x24, 0x25, 0x27));
        p.setPen(Qt::NoPen);
        p.setBrush(cone);
        p.drawEllipse(c, 5, 5);
        p.setBrush(QColor(0xd0, 0xd3, 0xd8));
        p.drawEllipse(c, 1.8, 1.8);
        p.setBrush(Qt::NoBrush);
        // Draws two arcs, each sweeping 64 degrees centred on facing. Facing 90 gives 58 to 122
        // degrees, above the speaker. The inner arc of 8.5 uses the light accent and the outer arc
        // of 11 the darker one.
        for (qreal rad : {8.5, 11.0}) {
            p.setPen(glyphPen(rad < 10 ? pal::accentLight : pal::accent, 1.4));
            p.drawArc(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), qRound((facing - 32) * 16), 64 * 16);
        }
        p.restore();
    };
}

Paint listenerBall()
{
    return [](QPainter &p, const QRectF &r) {
        const QPointF c = r.center();
        p.save();
        p.setPen(Qt::NoPen);
        // The shadow lies 1 pixel below the ball. Its gradient holds alpha 110 out to three
        // quarters of its radius and then fades, so the 8.5 sphere covers the solid part and
        // leaves a soft rim.
        QRadialGradient shadow(c + QPointF(0, 1), 11);
        shadow.setColorAt(0.75, QColor(0, 0, 0, 110));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(shadow);
        p.drawEllipse(c + QPointF(0, 1), 11, 11);
        QRadialGradient sphere(c - QPointF(3, 3.5), 12);
        sphere.setColorAt(0, QColor(0xe8, 0xf4, 0xff));
        sphere.setColorAt(0.3, pal::accentLight);
        sphere.setColorAt(0.75, pal::accent);
        sphere.setColorAt(1, pal::accentDark);
        p.setBrush(sphere);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.drawEllipse(c, 8.5, 8.5);
        p.restore();
    };
}

Paint waves()
{
    // The arcs are centred on the left edge at mid height. Each opens to the right, from -span to
    // +span degrees.
    return [](QPainter &p, const QRectF &r) {
        const qreal cy = r.height() / 2;
        const qreal reach = cy - 3;
        p.save();
        p.setBrush(Qt::NoBrush);
        // Radii grow by 13 from 14 while staying 2 short of the width. The span is capped at 40
        // degrees, and also at the angle where the arc would rise more than reach from the centre
        // line. With a height of 60, reach is 27: radius 14 clamps the sine to 1 and gets 40,
        // while radius 53 gets about 30.6. Alpha falls with the radius; a width of 200 gives 218
        // at radius 14.
        for (qreal rad = 14; rad < r.width() - 2; rad += 13) {
            const qreal span = std::min<qreal>(40, qRadiansToDegrees(std::asin(std::min<qreal>(1, reach / rad))));
            const int alpha = int(230 - 160 * rad / r.width());
            p.setPen(glyphPen(QColor(92, 182, 255, alpha), 2));
            p.drawArc(QRectF(-rad, cy - rad, 2 * rad, 2 * rad), qRound(-span * 16), qRound(2 * span * 16));
        }
        p.restore();
    };
}

Paint listenerPad()
{
    return [](QPainter &p, const QRectF &r) {
        well(p, r, 4, QColor(0x21, 0x22, 0x23));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(255, 255, 255, 14), 1));
        // Draws seven faint lines each way, at eighths of the size, rounded to whole pixels. They
        // stop 2 to 3 pixels short of the edges so they stay inside the well's rim.
        for (int i = 1; i < 8; ++i) {
            const qreal x = std::round(r.width() * i / 8), y = std::round(r.height() * i / 8);
            p.drawLine(QPointF(x, 2), QPointF(x, r.height() - 3));
            p.drawLine(QPointF(2, y), QPointF(r.width() - 3, y));
        }
        p.setPen(QPen(QColor(25, 151, 255, 70), 1));
        const QPointF c(std::round(r.center().x()), std::round(r.center().y()));
        p.drawLine(QPointF(c.x(), 2), QPointF(c.x(), r.height() - 3));
        p.drawLine(QPointF(2, c.y()), QPointF(r.width() - 3, c.y()));
        p.restore();
        // Corner brackets where the four speakers stand.
        p.save();
        p.setPen(glyphPen(pal::accent, 2));
        // Each bracket has arms of length L from a corner inset by m. W and H are the far corners
        // at the same inset.
        const qreal L = 10, m = 2;
        const qreal W = r.width() - m, H = r.height() - m;
        p.drawPolyline(QPolygonF({QPointF(m, m + L), QPointF(m, m), QPointF(m + L, m)}));
        p.drawPolyline(QPolygonF({QPointF(W - L, m), QPointF(W, m), QPointF(W, m + L)}));
        p.drawPolyline(QPolygonF({QPointF(m, H - L), QPointF(m, H), QPointF(m + L, H)}));
        p.drawPolyline(QPolygonF({QPointF(W - L, H), QPointF(W, H), QPointF(W, H - L)}));
        p.restore();
    };
}

// ---------------------------------------------------------------------------
// Backgrounds. Their panels follow the places of the controls they carry.

namespace {
// Draws a vertical gradient from slightly lighter to slightly darker than the body colour.
// fillRect leaves the pen and brush untouched.
void bodyGround(QPainter &p, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pal::body.lighter(104));
    g.setColorAt(1, pal::body.darker(104));
    p.fillRect(r, g);
}
} // namespace

Paint windowGround()
{
    return [](QPainter &p, const QRectF &r) {
        bodyGround(p, r);
        // The four panels share a y of 464 and a height of 232, and they sit side by side across
        // the window.
        panel(p, QRectF(4, 464, 106, 232));    // main volume
        panel(p, QRectF(113, 464, 680, 232));  // channel strips and the link row
        panel(p, QRectF(814, 464, 222, 232));  // delay panel
        panel(p, QRectF(1042, 464, 152, 232)); // output and connection buttons
        // Draws five vertical dividers, 114 pixels apart, inside the second panel, splitting it
        // into six columns.
        for (qreal x : {221.0, 335.0, 449.0, 563.0, 677.0})
            etchedLine(p, QRectF(x, 476, 2, 188), Qt::Vertical);
    };
}

Paint titleGround()
{
    return [](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, pal::title.lighter(108));
        g.setColorAt(1, pal::title.darker(104));
        p.fillRect(r, g);
        // The glow is centred on the bottom edge at x 95 with radius 200, so it lights only the
        // lower left of the bar.
        QRadialGradient glow(QPointF(95, r.height()), 200);
        glow.setColorAt(0, QColor(25, 151, 255, 34));
        glow.setColorAt(1, QColor(25, 151, 255, 0));
        p.fillRect(r, glow);
        // The last two rows are a dark line and then an accent line. The accent line fades to
        // nearly clear toward the right.
        p.fillRect(QRectF(0, r.height() - 2, r.width(), 1), QColor(0x22, 0x23, 0x24));
        QLinearGradient line(r.topLeft(), r.topRight());
        line.setColorAt(0, pal::accent);
        line.setColorAt(0.6, QColor(25, 151, 255, 120));
        line.setColorAt(1, QColor(25, 151, 255, 30));
        p.fillRect(QRectF(0, r.height() - 1, r.width(), 1), line);
    };
}

namespace {
// On top of the panel, draws a faint header band 28 pixels tall and a 2-pixel accent rule across
// its top, 8 in from each side.
void filterPanel(QPainter &p, const QRectF &r)
{
    panel(p, r);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 8));
    p.drawRoundedRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 28), 5, 5);
    p.setBrush(pal::accent);
    p.drawRoundedRect(QRectF(r.left() + 8, r.top() + 1, r.width() - 16, 2), 1, 1);
    p.restore();
}
} // namespace

Paint eqGround()
{
    return [](QPainter &p, const QRectF &r) {
        bodyGround(p, r);
        // The two filter panels are stacked on the right, 4 pixels apart, at the same x and size.
        filterPanel(p, QRectF(1033, 2, 165, 198));
        filterPanel(p, QRectF(1033, 204, 165, 198));
    };
}

Paint eqInner()
{
    return [](QPainter &p, const QRectF &r) {
        panel(p, r, 6);
        // The wells sit at fixed places, so the picture's layout assumes the size the rect is
        // painted at.
        well(p, QRectF(2, 2, 978, 184), 4, QColor(0x1b, 0x1c, 0x1d));    // the curve view
        well(p, QRectF(982, 6, 35, 192), 4, QColor(0x24, 0x25, 0x27));   // curve switches
        well(p, QRectF(7, 219, 36, 164), 3, QColor(0x27, 0x28, 0x2a));   // row captions
        p.save();
        p.setPen(Qt::NoPen);
        // Draws 31 band columns, each 30 wide at a pitch of 31 from x 45, with alternating shades.
        // Band 30 starts at 975.
        for (int band = 0; band < 31; ++band) {
            p.setBrush(band % 2 ? QColor(0x2b, 0x2c, 0x2e) : QColor(0x33, 0x34, 0x37));
            p.drawRoundedRect(QRectF(45 + 31 * band, 219, 30, 164), 2, 2);
        }
        p.restore();
    };
}

Paint bandStrip()
{
    return [](QPainter &p, const QRectF &r) {
        well(p, r, 4);
        // Sub, bass, mid bass, mid, mid treble, treble, super treble on a
        // logarithmic axis from 20 Hz to 20 kHz.
        const qreal edges[] = {20, 60, 250, 500, 2000, 4000, 8000, 20000};
        // Maps frequency onto a log axis: 20 Hz lands at x 2, and 20 kHz, three decades up, lands
        // at width minus 2. For a width of 304, 2000 Hz gives 2 + 300 × 2/3 = 202.
        auto xOf = [&](qreal f) { return 2 + (r.width() - 4) * std::log10(f / 20) / 3; };
        p.save();
        for (int i = 0; i < 7; ++i) {
            const QRectF seg(xOf(edges[i]), 2, xOf(edges[i + 1]) - xOf(edges[i]), r.height() - 4);
            // Segment shades alternate between alpha 40 and 22. Each segment after the first gets
            // a 1-pixel light divider on its rounded left edge.
            p.fillRect(seg, QColor(25, 151, 255, i % 2 ? 22 : 40));
            if (i > 0)
                p.fillRect(QRectF(std::round(seg.left()), 4, 1, r.height() - 8), QColor(255, 255, 255, 40));
        }
        QLinearGradient top(r.topLeft(), r.topRight());
        top.setColorAt(0, pal::accentDark);
        top.setColorAt(1, pal::accentLight);
        p.fillRect(QRectF(3, 2, r.width() - 6, 2), top);
        p.restore();
    };
}

Paint logo()
{
    return [](QPainter &p, const QRectF &r) {
        // Only fixed coordinates are used, so the logo ignores r's size, which the final Q_UNUSED
        // acknowledges.
        const QRectF mark(14, 10, 36, 36);
        QLinearGradient g(mark.topLeft(), mark.bottomRight());
        g.setColorAt(0, pal::accentLight);
        g.setColorAt(1, pal::accentDark);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(mark, 8, 8);
        QPainterPath wave;
        // Samples 49 points along a 24-pixel run for one and a half sine periods. The amplitude
        // shrinks from 8 to 4 as t goes from 0 to 1. At t = 1/6, the sine is 1 and the factor is
        // 11/12, so the point sits about 7.3 above the centre.
        for (int i = 0; i <= 48; ++i) {
            const qreal t = i / 48.0;
            const QPointF pt(mark.left() + 6 + 24 * t,
                             mark.center().y() - 8 * std::sin(t * 3 * M_PI) * (1 - 0.5 * t));
            if (i == 0)
                wave.moveTo(pt);
            else
                wave.lineTo(pt);
        }
        p.setPen(glyphPen(Qt::white, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        // An equaliser of nine bars beside the mark.
        const int heights[] = {12, 20, 28, 22, 32, 25, 17, 26, 11};
        const qreal base = 45;
        for (int i = 0; i < 9; ++i) {
            const QRectF bar(60 + 12 * i, base - heights[i], 7, heights[i]);
            // Every bar's gradient ends at y 13, 32 above the base. Only the tallest bar, at 32,
            // reaches full white, and shorter bars stop at a bluer shade.
            QLinearGradient bg(bar.bottomLeft(), QPointF(bar.left(), base - 32));
            bg.setColorAt(0, pal::accent);
            bg.setColorAt(1, Qt::white);
            p.setPen(Qt::NoPen);
            p.setBrush(bg);
            p.drawRoundedRect(bar, 2, 2);
        }
        // The baseline runs 2 below the bars, from x 58 across all nine bar slots.
        p.fillRect(QRectF(58, base + 2, 12 * 9 - 1, 1), QColor(25, 151, 255, 150));
        p.restore();
        Q_UNUSED(r);
    };
}

namespace {
void bandColumns(QPainter &p, const QVector<QRectF> &columns)
{
    // Gives each rect its own well of radius 4, all in the same dark fill.
    for (const QRectF &c : columns)
        well(p, c, 4, QColor(0x26, 0x27, 0x29));
}
} // namespace

Paint deqModes()
{
    return [](QPainter &p, const QRectF &r) {
        panel(p, r);
        bandColumns(p, {QRectF(148, 15, 184, 30), QRectF(150, 67, 180, 28), QRectF(148, 119, 184, 30)});
    };
}

Paint deqBands()
{
    return [](QPainter &p, const QRectF &r) {
        panel(p, r);
        bandColumns(p, {QRectF(58, 18, 97, 175), QRectF(162, 18, 97, 175), QRectF(265, 18, 95, 175)});
    };
}

// The routing grid: four input rows by six output columns, with the heads
// drawn as strokes. The grid widget lies at (100, 66) of this picture with
// cells of 48 x 26, 18 pixels apart across and 6 down.
Paint routingGrid()
{
    return [](QPainter &p, const QRectF &r) {
        p.fillRect(r, pal::body);
        // Column pitch is cw + sx = 66, so column c starts at 100 + 66c. Row pitch is 32.
        const qreal gx = 100, gy = 66, cw = 48, ch = 26, sx = 18, sy = 6;
        const QRectF table(52, 34, 441 + 4, 158);
        panel(p, table, 6);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 10));
        // The header band fills from the table top down to 1 above the header line. That comes to
        // 66 - 3 - 34 - 1 = 28 pixels.
        p.drawRoundedRect(QRectF(table.left() + 1, table.top() + 1, table.width() - 2, gy - sy / 2 - table.top() - 1),
                          5, 5);
        p.restore();
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x45, 0x47, 0x4b), 1));
        const qreal headY = gy - sy / 2 - 1;
        p.drawLine(QPointF(table.left() + 4, headY), QPointF(table.right() - 4, headY));
        const qreal rowHeadX = gx - sx / 2 - 1;
        p.drawLine(QPointF(rowHeadX, table.top() + 4), QPointF(rowHeadX, table.bottom() - 4));
        p.setPen(QPen(QColor(0x39, 0x3a, 0x3d), 1));
        // Each column divider sits one pixel left of the gap's middle. For c 1, column 0 ends at
        // 148 and column 1 starts at 166, so the divider lands at 156.
        for (int c = 1; c < 6; ++c) {
            const qreal x = gx + c * (cw + sx) - sx / 2 - 1;
            p.drawLine(QPointF(x, table.top() + 6), QPointF(x, table.bottom() - 6));
        }
        // Each row divider sits in the middle of the 6-pixel gap. For row 1, row 0 ends at 92 and
        // row 1 starts at 98, so the divider lands at 95.
        for (int row = 1; row < 4; ++row) {
            const qreal y = gy + row * (ch + sy) - sy / 2;
            p.drawLine(QPointF(table.left() + 6, y), QPointF(table.right() - 6, y));
        }
        p.restore();
        const QColor head = pal::glyph;
        // Column heads are centred over each cell at x 100 + 66c + 24 and y 48. Row captions are
        // centred at x 73 on each row's middle.
        for (int c = 0; c < 6; ++c)
            strokeText(p, QStringLiteral("CH%1").arg(c + 1), QPointF(gx + c * (cw + sx) + cw / 2, 48), 9, head);
        const QString inputs[] = {QStringLiteral("FL"), QStringLiteral("FR"), QStringLiteral("RL"),
                                  QStringLiteral("RR")};
        for (int row = 0; row < 4; ++row)
            strokeText(p, inputs[row], QPointF(73, gy + row * (ch + sy) + ch / 2), 9, head);
        // Accent rules beside the captions "OUT" (above) and "IN" (left).
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(pal::accent);
        // The upper rule spans all six columns and the five gaps between them, 378 pixels. The
        // left rule spans four rows and three gaps, 122 pixels.
        p.drawRoundedRect(QRectF(gx, 30, 6 * cw + 5 * sx, 2), 1, 1);
        p.drawRoundedRect(QRectF(47, gy, 2, 4 * ch + 3 * sy), 1, 1);
        p.restore();
    };
}

} // namespace imagegen
