#pragma once

// Helpers for driving modal dialogs and switching languages in tests.

#include "modalguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

// A catalogue built in the test: (context, source text) -> translation.
class HashTranslator : public QTranslator
{
public:
    void add(const char *context, const QString &source, const QString &translation)
    {
        m_texts.insert({QString::fromLatin1(context), source}, translation);
    }
    bool isEmpty() const override { return m_texts.isEmpty(); }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return m_texts.value({QString::fromLatin1(context), QString::fromUtf8(sourceText)});
    }

private:
    QHash<QPair<QString, QString>, QString> m_texts;
};

// Acts on modal dialogs from inside their exec(). Each step waits until a
// visible dialog of the named class is the active modal widget, then runs its
// action on it. Actions run from a fresh single-shot timer, so an action that
// opens a further modal dialog leaves the driver free to serve that one too.
// A step that does not come within the time limit is reported, and every
// modal dialog still open is hidden so that the test does not hang. While it
// runs, the driver announces the dialogs of its steps still to come to the
// modal-window guard (modalguard.h); any other modal window fails the test.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QDialog *)>;

    explicit ModalDriver(int limitMs = 5000)
        : m_limitMs(limitMs)
        , m_expected([this](const QWidget *w) { return awaits(w); })
    {
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    }

    ModalDriver &then(const char *className, Action action)
    {
        m_steps.append({QByteArray(className), std::move(action)});
        return *this;
    }
    // Clicks the named button of the dialog, as a user would.
    ModalDriver &click(const char *className, const char *buttonName)
    {
        const QString name = QString::fromLatin1(buttonName);
        return then(className, [name](QDialog *dialog) { clickButton(dialog, name); });
    }

    void start()
    {
        m_elapsed.start();
        m_timer.start();
    }
    bool finished() const { return m_next == m_steps.size() && !m_pending && m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    static void clickButton(QWidget *dialog, const QString &name)
    {
        QAbstractButton *button = dialog->findChild<QAbstractButton *>(name);
        if (!button) {
            qWarning("no button %s in %s", qPrintable(name), dialog->metaObject()->className());
            dialog->hide();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

private:
    bool awaits(const QWidget *w) const
    {
        if (!m_timer.isActive())
            return false;
        for (int i = m_next; i < m_steps.size(); ++i)
            if (m_steps.at(i).first == w->metaObject()->className())
                return true;
        return false;
    }

    void poll()
    {
        if (m_pending)
            return;
        if (m_next == m_steps.size()) {
            m_timer.stop();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        const QByteArray &wanted = m_steps.at(m_next).first;
        if (modal && modal->isVisible() && wanted == modal->metaObject()->className()) {
            const Action action = m_steps.at(m_next).second;
            ++m_next;
            m_pending = true;
            m_elapsed.restart();
            QPointer<QDialog> target = qobject_cast<QDialog *>(modal);
            QTimer::singleShot(0, this, [this, action, target] {
                m_pending = false;
                if (target)
                    action(target);
            });
            return;
        }
        if (m_elapsed.elapsed() > m_limitMs) {
            if (m_failure.isEmpty())
                m_failure = QStringLiteral("step %1 (%2) never came").arg(m_next).arg(QString::fromLatin1(wanted));
            if (modal)
                modal->hide();
            else
                m_next = m_steps.size();
        }
    }

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    int m_limitMs;
    QList<QPair<QByteArray, Action>> m_steps;
    int m_next = 0;
    bool m_pending = false;
    QString m_failure;
    ExpectModal m_expected;
};

// Counts how often widgets of one class are shown anywhere in the program.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(const char *className)
        : m_className(className)
    {
        qApp->installEventFilter(this);
    }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_className == watched->metaObject()->className())
            ++m_count;
        return false;
    }

private:
    QByteArray m_className;
    int m_count = 0;
};

// How many connections leave `sender`'s signal. QObject keeps the count to
// itself; a pointer to its member taken through a subclass is allowed.
struct ReceiverCount : QObject
{
    static int of(const QObject *sender, const char *signal)
    {
        int (QObject::*receivers)(const char *) const = &ReceiverCount::receivers;
        return (sender->*receivers)(signal);
    }
};

// The text of a named label or button below `root`.
inline QString textOf(const QWidget *root, const QString &name)
{
    if (const auto *label = root->findChild<QLabel *>(name))
        return label->text();
    if (const auto *button = root->findChild<QAbstractButton *>(name))
        return button->text();
    return QStringLiteral("<no %1>").arg(name);
}

// The texts of several named labels and buttons, in the order named.
inline QStringList textsOf(const QWidget *root, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << textOf(root, name);
    return out;
}

// Every named widget's "class" list, the dialog's own included.
inline QMap<QString, QStringList> styleClasses(const QWidget *root)
{
    QMap<QString, QStringList> classes{{root->objectName(), root->property("class").toStringList()}};
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->objectName().isEmpty())
            classes.insert(w->objectName(), w->property("class").toStringList());
    }
    return classes;
}

// Compares a form with its table, one row "object|x,y,w,h|classes|text" per
// widget (an empty classes field for none; the text is compared for labels
// and buttons). The first difference, or an empty string.
inline QString formMismatch(const QWidget *root, const QStringList &rows)
{
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        const QWidget *w = root->findChild<QWidget *>(f.at(0));
        if (!w)
            return QStringLiteral("no ") + f.at(0);
        const QStringList g = f.at(1).split(QLatin1Char(','));
        const QRect rect(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt());
        if (w->geometry() != rect)
            return f.at(0) + QStringLiteral(": geometry");
        const QStringList classes = f.at(2).isEmpty() ? QStringList() : f.at(2).split(QLatin1Char(' '));
        if (w->property("class").toStringList() != classes)
            return f.at(0) + QStringLiteral(": classes ") + w->property("class").toStringList().join(QLatin1Char(' '));
        if ((qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w))
            && textOf(root, f.at(0)) != f.value(3))
            return f.at(0) + QStringLiteral(": text ") + textOf(root, f.at(0));
    }
    return QString();
}

// Runs `dialog` (or whatever `start` opens) with the driver and reports
// whether every step came.
#define DRIVE(driver, call)                                                                                            \
    do {                                                                                                               \
        (driver).start();                                                                                              \
        call;                                                                                                          \
        QVERIFY2((driver).finished(), qPrintable((driver).failure()));                                                 \
    } while (false)
