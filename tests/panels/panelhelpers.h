#pragma once

#include "../widgets/widgettesthelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QtTest>

// What the panel tests look at and do alike.

// The widget's own labels (not its children's) with the given style class,
// in the order they were made.
inline QList<QLabel *> labelsOfClass(const QWidget *w, const QString &styleClass)
{
    QList<QLabel *> found;
    for (QLabel *l : w->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (l->property("class").toStringList() == QStringList{styleClass})
            found.append(l);
    }
    return found;
}

inline QList<QLabel *> labelsOfClass(const QWidget &w, const QString &styleClass)
{
    return labelsOfClass(&w, styleClass);
}

inline QStringList comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}
