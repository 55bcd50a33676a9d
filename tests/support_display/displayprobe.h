#pragma once

#include <QImage>
#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// Runs programs on a virtual X display and looks at their windows, for the
// test of the real window and the start-up benchmark. The display itself
// comes from xvfb-run, which starts the caller again on it (see probeCommand).
namespace displayprobe {

// What xvfb-run is asked for: one screen larger than the window, with a black
// root, so that anything painted shows.
inline QStringList xvfbArguments()
{
    return {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24 -br -nolisten tcp")};
}

// xvfb-run, or empty when it is not installed.
QString xvfbRun();

// A top-level window of the display as xwininfo lists it.
struct ScreenWindow
{
    QString windowClass;
    QRect geometry;
};
QList<ScreenWindow> topLevelWindows();
// The largest top-level window of that class, or an empty rectangle.
QRect windowOf(const QString &windowClass);

// The whole screen, on the caller's own (xcb) display.
QImage grabScreen();
// True when some pixel of the rectangle is not black (the root's colour).
bool isPainted(const QImage &screen, const QRect &rect);
// How many different colours the rectangle holds (counting stops at limit).
int distinctColours(const QImage &screen, const QRect &rect, int limit = 100000);

// The resident memory of a process, in kB (VmRSS), or -1.
qint64 residentKb(qint64 pid);

// An environment for a program started on the display: the X platform and a
// private TMPDIR, so a copy of the program running elsewhere is left alone.
QProcessEnvironment programEnvironment(const QString &tmpDir);

// Removes the single-instance segment that a killed copy of the program left
// for this TMPDIR (its key comes from a file there, and a new folder may
// reuse an old one's inode), so the next copy does not think it runs twice.
void clearStaleInstance(const QString &tmpDir);

} // namespace displayprobe
