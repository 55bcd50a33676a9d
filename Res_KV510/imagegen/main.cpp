// Paints the built-in images and writes the resource list for rcc, or draws a
// contact sheet of all images for review.
//
//   kv-imagegen --images <dir> --qrc <file> [<alias>=<path>]...
//       writes every image as <dir>/<name>.png and a resource list with the
//       prefix /Res_KV510 naming them as Images/<name>.png, followed by the
//       further files given as alias=path (the catalogue, the factory scene).
//   kv-imagegen --contact-sheet <file.png>
//       one picture showing every image with its name and size.

#include "draw.h"
#include "images.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

void fail(const QString &message)
{
    std::fprintf(stderr, "kv-imagegen: %s\n", qPrintable(message));
}

// The same pixels with a colour table when they have no more than 256
// colours, a null image otherwise. Most pictures here are a few flat shades;
// as palette images they decode several times faster at start-up, and the
// screen shows exactly the same pixels.
QImage withExactPalette(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> index;
    QVector<QRgb> table;
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            auto it = index.constFind(in[x]);
            if (it == index.constEnd()) {
                if (table.size() == 256)
                    return QImage();
                it = index.insert(in[x], table.size());
                table.append(in[x]);
            }
            out[x] = uchar(*it);
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

bool writePng(const QImage &drawn, const QString &path)
{
    const QImage palette = withExactPalette(drawn);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(palette.isNull() ? drawn : palette)) {
        fail(QStringLiteral("cannot encode %1: %2").arg(path, writer.errorString()));
        return false;
    }
    // What the program will read must be what was drawn, pixel for pixel.
    const QImage back = QImage::fromData(png, "png").convertToFormat(QImage::Format_ARGB32);
    if (back != drawn.convertToFormat(QImage::Format_ARGB32)) {
        fail(QStringLiteral("%1 does not read back as drawn").arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return file.commit();
}

struct Entry
{
    QString alias;
    QString path;
    bool operator==(const Entry &other) const { return alias == other.alias && path == other.path; }
};

bool writeQrc(const QString &qrcPath, const QVector<Entry> &entries)
{
    QSaveFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1: %2").arg(qrcPath, file.errorString()));
        return false;
    }
    const QDir base = QFileInfo(qrcPath).absoluteDir();
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE RCC>"));
    xml.writeStartElement(QStringLiteral("RCC"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("qresource"));
    xml.writeAttribute(QStringLiteral("prefix"), QStringLiteral("/Res_KV510"));
    for (const Entry &e : entries) {
        xml.writeStartElement(QStringLiteral("file"));
        xml.writeAttribute(QStringLiteral("alias"), e.alias);
        xml.writeCharacters(base.relativeFilePath(QFileInfo(e.path).absoluteFilePath()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.commit();
}

int generate(const QString &imageDir, const QString &qrcPath, const QStringList &extras)
{
    if (!QDir().mkpath(imageDir)) {
        fail(QStringLiteral("cannot create %1").arg(imageDir));
        return 1;
    }
    QVector<Entry> entries;
    for (const imagegen::ImageRecipe &recipe : imagegen::allImages()) {
        const QString path = QDir(imageDir).filePath(recipe.name);
        if (!writePng(imagegen::render(recipe), path))
            return 1;
        entries.append({QStringLiteral("Images/") + recipe.name, path});
    }
    // Images dropped or renamed since the last run must not linger beside
    // the current ones.
    QDir folder(imageDir);
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (!entries.contains(Entry{QStringLiteral("Images/") + name, folder.filePath(name)}))
            folder.remove(name);
    }
    for (const QString &extra : extras) {
        const int eq = extra.indexOf(QLatin1Char('='));
        if (eq <= 0 || eq == extra.size() - 1) {
            fail(QStringLiteral("expected alias=path, got \"%1\"").arg(extra));
            return 1;
        }
        const Entry e{extra.left(eq), extra.mid(eq + 1)};
        if (!QFileInfo(e.path).isFile()) {
            fail(QStringLiteral("%1 does not exist").arg(e.path));
            return 1;
        }
        entries.append(e);
    }
    return writeQrc(qrcPath, entries) ? 0 : 1;
}

// The sheet shows small images enlarged with whole pixels, so that their
// edges can be judged, and the backgrounds reduced to fit.
int contactSheet(const QString &outPath)
{
    const int sheetWidth = 1800, margin = 16, gap = 14, caption = 34;
    struct Cell
    {
        const imagegen::ImageRecipe *recipe;
        QImage shown;
        int zoom;
    };
    QVector<Cell> cells;
    for (const imagegen::ImageRecipe &recipe : imagegen::allImages()) {
        const QImage image = imagegen::render(recipe);
        const int longest = qMax(recipe.size.width(), recipe.size.height());
        int zoom = 1;
        QImage shown = image;
        if (recipe.size.width() > 600) {
            shown = image.scaledToWidth(600, Qt::SmoothTransformation);
            zoom = 0;
        } else if (longest <= 40) {
            zoom = 4;
        } else if (longest <= 130) {
            zoom = 2;
        }
        if (zoom > 1)
            shown = image.scaled(image.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        cells.append({&recipe, shown, zoom});
    }

    QFont nameFont(QStringLiteral("DejaVu Sans"));
    nameFont.setPixelSize(12);
    QFont sizeFont(nameFont);
    sizeFont.setPixelSize(10);
    const QFontMetrics fm(nameFont);

    // Flow layout, row by row.
    struct Placed
    {
        int cell;
        QRect box;
    };
    QVector<Placed> placed;
    int x = margin, y = margin + 30, rowHeight = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const QSize s = cells[i].shown.size();
        const int w = qMax(s.width(), fm.horizontalAdvance(cells[i].recipe->name)) + 8;
        const int h = s.height() + caption + 8;
        if (x + w > sheetWidth - margin && x > margin) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.append({i, QRect(x, y, w, h)});
        x += w + gap;
        rowHeight = qMax(rowHeight, h);
    }
    const int sheetHeight = y + rowHeight + margin;

    QImage sheet(sheetWidth, sheetHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x1a, 0x1b, 0x1c));
    QPainter p(&sheet);
    p.setFont(nameFont);
    p.setPen(Qt::white);
    p.drawText(QPoint(margin, margin + 14),
               QStringLiteral("Built-in images: %1 files. Small ones shown x4 or x2, wide ones reduced.")
                   .arg(cells.size()));
    for (const Placed &pl : placed) {
        const Cell &c = cells[pl.cell];
        const QRect box = pl.box;
        p.fillRect(box, QColor(0x24, 0x25, 0x26));
        const QRect imageRect(box.left() + 4, box.top() + 4, c.shown.width(), c.shown.height());
        // The body colour behind each image, as most of them are seen.
        p.fillRect(imageRect, imagegen::pal::body);
        p.drawImage(imageRect.topLeft(), c.shown);
        p.setPen(QPen(QColor(0x60, 0x62, 0x66), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(imageRect.adjusted(-1, -1, 0, 0));
        p.setPen(Qt::white);
        p.setFont(nameFont);
        p.drawText(QPoint(box.left() + 4, imageRect.bottom() + 16), c.recipe->name);
        p.setPen(QColor(0xa0, 0xa3, 0xa8));
        p.setFont(sizeFont);
        const QString zoom = c.zoom == 0 ? QStringLiteral(", reduced")
                             : c.zoom > 1 ? QStringLiteral(", shown x%1").arg(c.zoom)
                                          : QString();
        const QSize size = c.recipe->size;
        p.drawText(QPoint(box.left() + 4, imageRect.bottom() + 29),
                   QStringLiteral("%1 x %2%3").arg(size.width()).arg(size.height()).arg(zoom));
    }
    p.end();
    if (!writePng(sheet, outPath))
        return 1;
    std::printf("Contact sheet: %s\n", qPrintable(QFileInfo(outPath).absoluteFilePath()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen, and with the processor's wider vector units left unused by
    // the raster engine, so that every machine paints the same pixels.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_CPU_FEATURE", "sse3 ssse3 sse4.1 sse4.2 avx avx2 avx512f avx512bw fma f16c");
    // Build machines often run without a session; give Qt a private runtime
    // folder rather than let it warn about the missing one.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    QString imageDir, qrcPath, sheetPath;
    QStringList extras;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("--images") || a == QLatin1String("--qrc") ||
             a == QLatin1String("--contact-sheet")) &&
            i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--images"))
                imageDir = value;
            else if (a == QLatin1String("--qrc"))
                qrcPath = value;
            else
                sheetPath = value;
        } else if (a.startsWith(QLatin1String("--"))) {
            fail(QStringLiteral("unknown option %1").arg(a));
            return 2;
        } else if (!a.isEmpty()) {
            // An empty argument is an empty list of further files.
            extras.append(a);
        }
    }
    if (!sheetPath.isEmpty() && imageDir.isEmpty() && qrcPath.isEmpty() && extras.isEmpty())
        return contactSheet(sheetPath);
    if (!imageDir.isEmpty() && !qrcPath.isEmpty() && sheetPath.isEmpty())
        return generate(imageDir, qrcPath, extras);
    fail(QStringLiteral("usage: kv-imagegen --images <dir> --qrc <file> [alias=path]... | "
                        "--contact-sheet <file.png>"));
    return 2;
}
