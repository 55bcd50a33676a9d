#pragma once

// Looking at grabbed pixels: the colours a widget shows and the pictures it
// draws, for the tests of the look.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

// The colour most of the counted pixels have (all pixels when none is said).
inline QColor commonestColour(const QImage &image, const std::function<bool(const QPoint &)> &counted = nullptr)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!counted || counted(QPoint(x, y)))
                ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return QColor::fromRgba(best);
}

// The pixel that differs most from a background: the ink of a text on it.
inline QColor inkOn(const QImage &image, const QColor &background)
{
    QColor best = background;
    int most = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            const int d = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                + qAbs(c.blue() - background.blue());
            if (d > most)
                best = c, most = d;
        }
    return best;
}

// Two colours alike within a few steps per channel (text edges blend).
inline bool nearColour(const QColor &a, const QColor &b, int tolerance = 8)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The mean difference per colour channel between two images of one size.
inline double imageDistance(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 1e9;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// A picture over what lies beneath it: stretched over the whole, as a
// border image is drawn, or from the top left corner, as a background.
inline QImage pictureOver(const QImage &beneath, const QString &imagePath, bool stretched)
{
    QImage out = beneath.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretched)
        p.drawImage(out.rect(), QImage(imagePath));
    else
        p.drawImage(QPoint(0, 0), QImage(imagePath));
    return out;
}
