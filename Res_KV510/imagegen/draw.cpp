/*
 * Paints the shared pieces of every built-in picture onto a caller's QPainter: rounded plates in
 * four states, wells, panels, etched lines, small line and filled glyphs, and headings in a stroke
 * alphabet. Each function that takes a painter saves and restores it, so the pen, brush, hints and
 * transform the caller set survive the call. The box shapes all go through fillRounded, which
 * insets the rectangle by half a pixel and draws a one-pixel rim over a flat or vertical-gradient
 * fill. Glyphs are placed by a centre point and a half-extent; the directional ones are defined
 * pointing right and turned by rotated, and strokeText scales the polylines of a fixed grid
 * alphabet to the requested height.
 */
#include "draw.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

namespace imagegen {

namespace {

// For example, a 27 x 22 canvas rectangle (0, 0, 27, 22) becomes (0.5, 0.5, 26, 21), so the
// one-pixel rim is centred on the outermost pixel row and column and stays inside the canvas.
QRectF crisp(const QRectF &r)
{
    // Half-pixel inset so one-pixel rims land on whole pixels.
    return r.adjusted(0.5, 0.5, -0.5, -0.5);
}

void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QBrush &fill, const QColor &rim)
{
    p.save();
    // A rim colour that is not valid draws the rounded shape with no outline at all.
    p.setPen(rim.isValid() ? QPen(rim, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(crisp(r), radius, radius);
    p.restore();
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

} // namespace

void plate(QPainter &p, const QRectF &r, State s, qreal radius)
{
    switch (s) {
    case State::Normal:
        fillRounded(p, r, radius, vertical(r, pal::plateTop, pal::plateBottom), pal::plateEdge);
        break;
    case State::Hover:
        // Hover lightens both ends of the resting gradient by 18% and swaps the grey rim for the
        // accent colour.
        fillRounded(p, r, radius, vertical(r, pal::plateTop.lighter(118), pal::plateBottom.lighter(118)),
                    pal::accent);
        break;
    case State::Pressed:
        fillRounded(p, r, radius, vertical(r, pal::accentLight, pal::accentDark), pal::accentLight.lighter(115));
        break;
    // Disabled is one flat colour with no gradient, and it returns before the highlight below, so
    // a disabled plate has no lift line.
    case State::Disabled:
        fillRounded(p, r, radius, QColor(0x30, 0x31, 0x33), pal::panelEdge);
        return;
    }
    // A faint top highlight gives the plate its lift.
    p.save();
    // The highlight is stronger on the bright accent fill of a pressed plate (alpha 60) than on
    // the grey plates (alpha 22).
    QColor hi(255, 255, 255, s == State::Pressed ? 60 : 22);
    p.setPen(QPen(hi, 1));
    // The line is inset by the corner radius at both ends so it stays off the rounded corners. At
    // top + 1.5 it runs through the middle of the second pixel row, just under the rim, which sits
    // on the first row after crisp.
    p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
    p.restore();
}

void alertPlate(QPainter &p, const QRectF &r, qreal radius)
{
    fillRounded(p, r, radius, vertical(r, pal::alert.lighter(112), pal::alert.darker(115)), pal::alert.lighter(125));
}

void well(QPainter &p, const QRectF &r, qreal radius, const QColor &fill)
{
    fillRounded(p, r, radius, fill, QColor(0x3a, 0x3b, 0x3e));
}

void panel(QPainter &p, const QRectF &r, qreal radius)
{
    fillRounded(p, r, radius, vertical(r, pal::panel.lighter(104), pal::panel), pal::panelEdge);
}

void etchedLine(QPainter &p, const QRectF &r, Qt::Orientation o)
{
    p.save();
    // Without antialiasing, each one-pixel band fills whole pixels with no blending. A dark row or
    // column comes first, and the light one follows directly below it or to its right.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (o == Qt::Horizontal) {
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), QColor(0x17, 0x18, 0x19));
        p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), QColor(0x4a, 0x4c, 0x50));
    } else {
        p.fillRect(QRectF(r.left(), r.top(), 1, r.height()), QColor(0x17, 0x18, 0x19));
        p.fillRect(QRectF(r.left() + 1, r.top(), 1, r.height()), QColor(0x4a, 0x4c, 0x50));
    }
    p.restore();
}

QPen glyphPen(const QColor &c, qreal width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QColor markColor(State s)
{
    switch (s) {
    case State::Normal:
        return pal::glyph;
    case State::Hover:
        return pal::accentLight;
    case State::Pressed:
        return Qt::white;
    case State::Disabled:
        return pal::faint;
    }
    // This is reached only if s holds a value outside the four enumerators, since each of them
    // returns above.
    return pal::glyph;
}

void cross(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width)
{
    p.save();
    p.setPen(glyphPen(col, width));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
    p.restore();
}

// For example, the tip (1, 0) becomes (-1, 0) for left, (0, -1) for up and (0, 1) for down, with y
// growing downwards. Right and any other arrow type are returned unchanged.
static QPointF rotated(QPointF v, Qt::ArrowType dir)
{
    // v is given for an arrow pointing right.
    switch (dir) {
    case Qt::LeftArrow:
        return QPointF(-v.x(), v.y());
    case Qt::UpArrow:
        return QPointF(v.y(), -v.x());
    case Qt::DownArrow:
        return QPointF(v.y(), v.x());
    default:
        return v;
    }
}

void chevron(QPainter &p, QPointF c, qreal half, Qt::ArrowType dir, const QColor &col, qreal width)
{
    p.save();
    p.setPen(glyphPen(col, width));
    QPolygonF line;
    // The two open ends sit at (-half/2, ±half) and the point at (half/2, 0). With half = 4 the
    // points are (-2, -4), (2, 0) and (-2, 4) from c, so the glyph is half wide and 2 * half tall.
    line << c + rotated(QPointF(-half / 2, -half), dir) << c + rotated(QPointF(half / 2, 0), dir)
         << c + rotated(QPointF(-half / 2, half), dir);
    p.drawPolyline(line);
    p.restore();
}

void triangle(QPainter &p, QPointF c, qreal half, Qt::ArrowType dir, const QColor &col)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    QPolygonF t;
    // The back edge is at -0.6 * half and the tip at 0.8 * half. The shape is filled with no
    // outline, so its size does not depend on a pen width.
    t << c + rotated(QPointF(-half * 0.6, -half), dir) << c + rotated(QPointF(half * 0.8, 0), dir)
      << c + rotated(QPointF(-half * 0.6, half), dir);
    p.drawPolygon(t);
    p.restore();
}

void checkMark(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width)
{
    p.save();
    p.setPen(glyphPen(col, width));
    QPolygonF line;
    // A short stroke runs down from the left to the low point (-0.3 * half, 0.7 * half), then a
    // long stroke rises to the upper right.
    line << c + QPointF(-half, 0) << c + QPointF(-half * 0.3, half * 0.7) << c + QPointF(half, -half * 0.7);
    p.drawPolyline(line);
    p.restore();
}

void questionMark(QPainter &p, QPointF c, qreal half, const QColor &col, qreal width)
{
    p.save();
    p.setPen(glyphPen(col, width));
    QPainterPath path;
    const qreal r = half * 0.5;
    const QPointF arcCentre = c + QPointF(0, -half * 0.35);
    // The hook is a circle arc of radius half/2, centred 0.35 * half above c. It starts at 160
    // degrees and sweeps 250 degrees clockwise, ending at the bottom of the circle. With half = 6
    // that bottom is 0.9 below c, and the stem then runs on to 1.8 below c.
    path.arcMoveTo(QRectF(arcCentre.x() - r, arcCentre.y() - r, 2 * r, 2 * r), 160);
    path.arcTo(QRectF(arcCentre.x() - r, arcCentre.y() - r, 2 * r, 2 * r), 160, -250);
    path.lineTo(c + QPointF(0, half * 0.3));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    // The dot sits 0.78 * half below c, and its radius follows the pen width, so heavier strokes
    // get a bigger dot.
    p.drawEllipse(c + QPointF(0, half * 0.78), width * 0.7, width * 0.7);
    p.restore();
}

void speakerGlyph(QPainter &p, QPointF c, qreal half, const QColor &col)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    QPolygonF body;
    // The outline is a box on the left from -half to -0.45 * half, 0.7 * half tall. It flares into
    // a cone whose mouth at 0.15 * half spans the full height, leaving the right side of the
    // square empty.
    body << c + QPointF(-half, -half * 0.35) << c + QPointF(-half * 0.45, -half * 0.35)
         << c + QPointF(half * 0.15, -half) << c + QPointF(half * 0.15, half)
         << c + QPointF(-half * 0.45, half * 0.35) << c + QPointF(-half, half * 0.35);
    p.drawPolygon(body);
    p.restore();
}

void chainGlyph(QPainter &p, QPointF c, qreal half, const QColor &col)
{
    p.save();
    // The pen width scales with half, so the links keep their proportions at any size.
    p.setPen(glyphPen(col, half * 0.28));
    p.setBrush(Qt::NoBrush);
    p.translate(c);
    // Rotating by -35 degrees with y pointing down tilts the pair of links up to the right. Both
    // rectangles below are laid out along the tilted x axis about c.
    p.rotate(-35);
    const QRectF link(-half * 0.95, -half * 0.38, half * 1.15, half * 0.76);
    p.drawRoundedRect(link, half * 0.38, half * 0.38);
    // Each link is 1.15 * half long, and the second is shifted by 0.75 * half, so the two overlap
    // by 0.4 * half. Together they span -0.95 * half to 0.95 * half, centred on c.
    p.drawRoundedRect(link.translated(half * 0.75, 0), half * 0.38, half * 0.38);
    p.restore();
}

namespace {

// Glyphs on a 4 x 6 grid, y downwards; each is a list of polylines.
using Strokes = QVector<QPolygonF>;

const QHash<QChar, Strokes> &alphabet()
{
    // The table is built once, on the first call, in a function-local static; every later call
    // returns the same table. Points are in grid units, with x from 0 to 4 and y from 0 to 6.
    static const QHash<QChar, Strokes> glyphs = [] {
        QHash<QChar, Strokes> g;
        auto poly = [](std::initializer_list<QPointF> pts) { return QPolygonF(QVector<QPointF>(pts)); };
        g.insert('C', {poly({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}})});
        g.insert('F', {poly({{4, 0}, {0, 0}, {0, 6}}), poly({{0, 3}, {3, 3}})});
        g.insert('H', {poly({{0, 0}, {0, 6}}), poly({{4, 0}, {4, 6}}), poly({{0, 3}, {4, 3}})});
        g.insert('L', {poly({{0, 0}, {0, 6}, {4, 6}})});
        g.insert('R', {poly({{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}), poly({{2, 3}, {4, 6}})});
        g.insert('1', {poly({{1, 1}, {2, 0}, {2, 6}}), poly({{1, 6}, {3, 6}})});
        g.insert('2', {poly({{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}})});
        g.insert('3', {poly({{0, 0}, {4, 0}, {2, 2.5}, {3, 2.5}, {4, 3.5}, {4, 5}, {3, 6}, {1, 6}, {0, 5}})});
        g.insert('4', {poly({{3, 6}, {3, 0}, {0, 4}, {4, 4}})});
        g.insert('5', {poly({{4, 0}, {0, 0}, {0, 2.5}, {3, 2.5}, {4, 3.5}, {4, 5}, {3, 6}, {0, 6}})});
        g.insert('6', {poly({{3.5, 0}, {1, 0}, {0, 1.5}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5}, {3, 2.5},
                             {0, 2.5}})});
        return g;
    }();
    return glyphs;
}

} // namespace

qreal strokeText(QPainter &p, const QString &text, QPointF centre, qreal height, const QColor &col, qreal width)
{
    // For example, "CH" at height 12 gives unit 2, advance 8 and gap 4. The total is 2 * 8 + 1 * 4
    // = 20, so the first cell starts 10 left of the centre.
    const qreal unit = height / 6;
    const qreal advance = 4 * unit;
    const qreal gap = 2 * unit;
    const qreal total = text.size() * advance + (text.size() - 1) * gap;
    p.save();
    p.setPen(glyphPen(col, width));
    p.setBrush(Qt::NoBrush);
    QPointF origin(centre.x() - total / 2, centre.y() - height / 2);
    for (const QChar ch : text) {
        // A character missing from the table yields an empty list. Where assertions are compiled
        // out, it draws nothing but still takes up a cell.
        const Strokes strokes = alphabet().value(ch);
        Q_ASSERT_X(!strokes.isEmpty(), "strokeText", "letter outside the stroke alphabet");
        for (const QPolygonF &line : strokes) {
            QPolygonF placed;
            for (const QPointF &pt : line)
                placed << origin + pt * unit;
            p.drawPolyline(placed);
        }
        origin.rx() += advance + gap;
    }
    p.restore();
    // The returned width is the layout width of the cells and gaps; the pen's half width
    // overhanging the ends is not included.
    return total;
}

} // namespace imagegen
