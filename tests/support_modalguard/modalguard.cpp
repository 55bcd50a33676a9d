#include "modalguard.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>

namespace {

std::vector<const ExpectModal *> &announcements()
{
    static std::vector<const ExpectModal *> list;
    return list;
}

bool announced(const QWidget *window)
{
    const std::vector<const ExpectModal *> &list = announcements();
    return std::any_of(list.begin(), list.end(), [window](const ExpectModal *e) { return e->accepts(window); });
}

// The window's class, object name, title and what it says.
QString describe(const QWidget *window)
{
    QString out = QString::fromLatin1(window->metaObject()->className());
    if (!window->objectName().isEmpty())
        out += QStringLiteral(" \"%1\"").arg(window->objectName());
    if (!window->windowTitle().isEmpty())
        out += QStringLiteral(" titled \"%1\"").arg(window->windowTitle());
    // The frameless dialogs carry their title in their title bar.
    if (const auto *tip = window->findChild<const QLabel *>(QStringLiteral("title_label_tip")))
        if (!tip->text().isEmpty())
            out += QStringLiteral(" headed \"%1\"").arg(tip->text());
    if (const auto *box = qobject_cast<const QMessageBox *>(window))
        out += QStringLiteral(" saying \"%1\"").arg(box->text());
    return out;
}

// Whether the window showing now is being shown by QDialog::exec(): walking
// out from here, its frame comes before any event loop's. A window shown
// without blocking (the window's notices are modal message boxes shown with
// show()) has none, or one only beyond an event loop: that of another dialog
// in whose exec() the notice came.
bool shownByExec()
{
    void *frames[96];
    const int count = backtrace(frames, 96);
    for (int i = 0; i < count; ++i) {
        Dl_info info;
        if (!dladdr(frames[i], &info) || !info.dli_sname)
            continue;
        const char *name = info.dli_sname;
        if (std::strcmp(name, "_ZN7QDialog4execEv") == 0)
            return true;
        if (std::strncmp(name, "_ZN10QEventLoop", 15) == 0 || std::strstr(name, "13processEvents"))
            return false;
    }
    return false;
}

// Watches every widget that shows. A modal window in exec() that nobody
// announced is hidden from the event loop of its exec() (hiding it while it
// shows would come before that loop starts, and the loop would then wait for
// ever).
class Guard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !window->isModal() || announced(window) || !shownByExec())
            return false;
        const QString what = describe(window);
        QMetaObject::invokeMethod(window, [window] { window->hide(); }, Qt::QueuedConnection);
        const QByteArray message = "a modal window the test did not expect: " + what.toUtf8();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        return false;
    }
};

void installGuard()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app))
        return; // no widgets, no dialogs
    app->installEventFilter(new Guard(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGuard)

namespace {
ExpectModal::Predicate ofClass(const char *className)
{
    if (!className)
        return [](const QWidget *) { return true; };
    return [name = QByteArray(className)](const QWidget *w) { return name == w->metaObject()->className(); };
}
} // namespace

ExpectModal::ExpectModal(const char *className)
    : ExpectModal(ofClass(className))
{
}

ExpectModal::ExpectModal(Predicate accepts)
    : m_accepts(std::move(accepts))
{
    announcements().push_back(this);
}

ExpectModal::~ExpectModal()
{
    std::vector<const ExpectModal *> &list = announcements();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
