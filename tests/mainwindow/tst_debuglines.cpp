// What the program prints on its terminal: nothing of its own while it starts,
// connects and follows the amplifier, unless the user turns its debug lines on
// with a logging rule; then each line arrives under its area's category.

#include "kvresources.h"
#include "windowrig.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QtTest>

namespace {

struct Line
{
    QtMsgType type;
    QString category;
    QString text;
};

QList<Line> g_lines;
QtMessageHandler g_previous = nullptr;

void recordLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_lines.append({type, QString::fromLatin1(context.category ? context.category : "default"), text});
    if (type != QtDebugMsg && g_previous)
        g_previous(type, context, text);
}

// The lines of debug level that a start and a connect print.
QList<Line> startAndConnect()
{
    g_lines.clear();
    {
        windowrig::Rig rig(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!rig.connect())
            qWarning("the window did not connect");
    }
    QList<Line> debug;
    for (const Line &l : qAsConst(g_lines)) {
        if (l.type == QtDebugMsg)
            debug << l;
    }
    return debug;
}

QString describe(const QList<Line> &lines)
{
    QStringList out;
    for (const Line &l : lines)
        out << l.category + QLatin1String(": ") + l.text.trimmed();
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestDebugLines : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        windowrig::shortenIntervals();
        g_previous = qInstallMessageHandler(recordLine);
    }
    void cleanup()
    {
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(QString());
    }

    void silentByDefault()
    {
        const QList<Line> debug = startAndConnect();
        QVERIFY2(debug.isEmpty(), qPrintable(describe(debug)));
    }

    void ruleTurnsThemOn()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("kv260.*.debug=true"));
        const QList<Line> debug = startAndConnect();
        QVERIFY(!debug.isEmpty());
        QSet<QString> categories;
        for (const Line &l : debug)
            categories << l.category;
        // The language switch at start, the link to the amplifier and the
        // device model's link blocking each speak under their own area.
        QVERIFY2(categories.contains(QStringLiteral("kv260.window")), qPrintable(describe(debug)));
        QVERIFY2(categories.contains(QStringLiteral("kv260.usb")), qPrintable(describe(debug)));
        QVERIFY2(categories.contains(QStringLiteral("kv260.device")), qPrintable(describe(debug)));
        for (const Line &l : debug)
            QVERIFY2(l.category.startsWith(QLatin1String("kv260.")), qPrintable(describe({l})));
    }
};

int main(int argc, char *argv[])
{
    // CTest turns every debug line off for the other suites; this one looks
    // at what a user's terminal shows, with no rules of its own.
    qunsetenv("QT_LOGGING_RULES");
    QApplication app(argc, argv);
    kvInitResources();
    TestDebugLines test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_debuglines.moc"
