#include "kv260style.h"

#include <QWidget>

QString KV260Style::baseSheet()
{
    return QString();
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
