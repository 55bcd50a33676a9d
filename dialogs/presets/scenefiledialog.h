#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs that ask for a scene file. Everything goes through one
// function, which tests replace to answer in place of the user.
struct KvFileQuestion
{
    enum Kind { Open, Save };

    Kind kind = Open;
    QWidget *parent = nullptr;
    QString caption;
    QString directory;
    QString filter;
};

using KvFileDialogFunction = std::function<QString(const KvFileQuestion &)>;

// Replaces the dialog; an empty function brings back Qt's. Returns the one
// that was in place.
KvFileDialogFunction kvSetFileDialogFunction(KvFileDialogFunction function);

// The filter that shows scene files.
inline QString kvSceneFileFilter()
{
    return QStringLiteral("*.sce");
}

// The path of a scene file to read; empty when the user cancelled.
QString kvAskOpenFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);
// The path to write a scene file to; empty when the user cancelled. A name
// without a suffix gets ".sce", which Linux file dialogs do not add.
QString kvAskSaveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);
