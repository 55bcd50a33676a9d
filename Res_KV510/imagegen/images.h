#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;

namespace imagegen {

// One picture of the built-in image folder: its file name, the size it is
// drawn at, and the code that paints it on a transparent canvas of that size.
struct ImageRecipe
{
    QString name;
    QSize size;
    std::function<void(QPainter &, const QRectF &)> paint;
};

// Every image the program reads, in file-name order.
const QVector<ImageRecipe> &allImages();

// Renders one image; the result carries no metadata that could vary between
// machines (fixed resolution, no text chunks).
QImage render(const ImageRecipe &recipe);

} // namespace imagegen
