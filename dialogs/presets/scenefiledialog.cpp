/*
 * Sends every scene-file question through one replaceable function and falls back to Qt's static
 * file dialogs when none is set. Save paths without a suffix get ".sce" added before they are
 * returned.
 */
#include "scenefiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString askQt(const KvFileQuestion &q)
{
    if (q.kind == KvFileQuestion::Open)
        return QFileDialog::getOpenFileName(q.parent, q.caption, q.directory, q.filter);
    return QFileDialog::getSaveFileName(q.parent, q.caption, q.directory, q.filter);
}

KvFileDialogFunction &currentFunction()
{
    // Built on first use and kept for the program's life; an empty function means Qt's dialogs are
    // shown.
    static KvFileDialogFunction function;
    return function;
}

QString ask(const KvFileQuestion &q)
{
    const KvFileDialogFunction &function = currentFunction();
    return function ? function(q) : askQt(q);
}

} // namespace

KvFileDialogFunction kvSetFileDialogFunction(KvFileDialogFunction function)
{
    KvFileDialogFunction previous = std::move(currentFunction());
    currentFunction() = std::move(function);
    return previous;
}

QString kvAskOpenFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return ask({KvFileQuestion::Open, parent, caption, directory, filter});
}

QString kvAskSaveFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    QString path = ask({KvFileQuestion::Save, parent, caption, directory, filter});
    // Examples: "scene" becomes "scene.sce" and "scene." becomes "scene.sce", while "scene.txt" is
    // kept; an empty path from a cancel stays empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += path.endsWith(QLatin1Char('.')) ? QStringLiteral("sce") : QStringLiteral(".sce");
    return path;
}
