/*
 * Inspects an X display from outside the program under test. xwininfo's listing of the root's
 * children is parsed into window classes and rectangles, and windowOf picks the largest one of a
 * class. grabScreen takes an RGB32 image of the screen, which isPainted and distinctColours read
 * row by row. residentKb reads memory from /proc. programEnvironment and clearStaleInstance give
 * each started copy its own TMPDIR and remove a shared-memory segment left there. grabScreen needs
 * a QGuiApplication on that display.
 */
#include "displayprobe.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSharedMemory>
#include <QSet>
#include <QStandardPaths>

namespace displayprobe {

QString xvfbRun()
{
    return QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
}

QList<ScreenWindow> topLevelWindows()
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    // On a timeout or a failed start, no windows are reported.
    if (!xwininfo.waitForFinished(5000))
        return {};
    // 0x400007 "title": ("name" "Class")  1200x700+0+0  +0+0
    static const QRegularExpression line(
        QStringLiteral(R"(\(\"[^"]*\" \"([^"]*)\"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+))"));
    QList<ScreenWindow> windows;
    const QStringList lines = QString::fromUtf8(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &l : lines) {
        // Only lines with a quoted name and class followed by WxH+X+Y match. For example, ("name"
        // "Class") 1200x700+0+0 gives the class "Class" and QRect(0, 0, 1200, 700). Negative
        // offsets are accepted.
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        windows.append({m.captured(1), QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                                             m.captured(3).toInt())});
    }
    return windows;
}

QRect windowOf(const QString &windowClass)
{
    QRect best;
    for (const ScreenWindow &w : topLevelWindows()) {
        // The class is compared case-insensitively, and the larger area wins. The empty starting
        // rectangle has area 0, so any window with positive area replaces it. On equal areas the
        // first one listed stays.
        if (w.windowClass.compare(windowClass, Qt::CaseInsensitive) == 0
            && w.geometry.width() * w.geometry.height() > best.width() * best.height())
            best = w.geometry;
    }
    return best;
}

QImage grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // A missing screen gives a null image. RGB32 lets the scanlines be read as QRgb.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

bool isPainted(const QImage &screen, const QRect &rect)
{
    const QRect r = rect.intersected(screen.rect());
    // Steps of two in both directions sample a quarter of the pixels. The alpha byte is masked
    // off.
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        const QRgb *row = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = r.left(); x <= r.right(); x += 2) {
            if ((row[x] & 0xFFFFFF) != 0)
                return true;
        }
    }
    return false;
}

int distinctColours(const QImage &screen, const QRect &rect, int limit)
{
    QSet<QRgb> colours;
    const QRect r = rect.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            colours.insert(row[x] & 0xFFFFFF);
            // Counting stops as soon as the set reaches limit, so the result is never above limit.
            if (colours.size() >= limit)
                return limit;
        }
    }
    return colours.size();
}

qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

QProcessEnvironment programEnvironment(const QString &tmpDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TMPDIR"), tmpDir);
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    return env;
}

void clearStaleInstance(const QString &tmpDir)
{
    // TMPDIR is switched only for the QSharedMemory below and then restored. A previous value that
    // was empty or unset leaves TMPDIR unset.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmpDir.toLocal8Bit());
    {
        QSharedMemory segment(QStringLiteral("SystemObject2"));
        if (segment.attach())
            segment.detach(); // the last one out removes it
    }
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

} // namespace displayprobe
