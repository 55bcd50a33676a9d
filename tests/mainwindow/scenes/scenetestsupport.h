#pragma once

// The window's scene tests: the window rig, the file-dialog seam, the driver
// of modal dialogs, and the messages the window shows.

#include "connectiontestsupport.h"
#include "dialogtestsupport.h"
#include "fileanswers.h"
#include "scenetestdata.h"
#include "windowrig.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace scenetest {

// Each left/right pair linked.
const FreeLinkBit8Channel kLeftRight = {{0x03, 0x02, 0x0C, 0x08, 0x30, 0x20, 0xC0, 0x80}};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The texts of the window's visible scene messages.
inline QStringList messages()
{
    QStringList out;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("sceneNotice"))
            out << qobject_cast<const QMessageBox *>(w)->text();
    return out;
}

// Visible windows without a parent: any of them keeps the program running
// after the main window has closed.
inline QStringList windowsKeepingTheProgram()
{
    QStringList out;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
            out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
    return out;
}

} // namespace scenetest
