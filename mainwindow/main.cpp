/*
 * Sets up resources, the application and its font substitutions, then shows the one window and
 * runs the event loop, unless the instance guard's claim fails.
 */
#include "kv260form.h"
#include "kv260style.h"
#include "kvresources.h"
#include "singleinstance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    kvInitResources();
    QApplication app(argc, argv);
    KV260Style::installFontSubstitutions();

    SingleInstanceGuard guard(QStringLiteral("QVRKey2"), QStringLiteral("SystemObject2"));
    if (!guard.claim())
        return 0; // another copy runs: leave silently

    KV260Form window;
    window.show();
    return app.exec();
}
