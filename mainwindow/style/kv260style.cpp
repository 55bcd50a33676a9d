#include "kv260style.h"

#include <QFile>
#include <QWidget>
#include <QtDebug>

// The sheet travels in the library's own resource file; a static library
// must register it by hand.
static void registerSheetResource()
{
    Q_INIT_RESOURCE(kv260style);
}

QString KV260Style::baseSheet()
{
    static const QString sheet = [] {
        registerSheetResource();
        QFile file(QStringLiteral(":/mainwindow/kv260form.qss"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCritical("KV260Style: the built-in style sheet is missing");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return sheet;
}

void KV260Style::installFontSubstitutions()
{
}

void KV260Style::takeBase(const QWidget *window)
{
    m_base = window->styleSheet();
}

void KV260Style::resized(QWidget *window)
{
    Q_UNUSED(window);
}
