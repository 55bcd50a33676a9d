#include "dialogframe.h"

#include "mzcombinationwidgettitle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

namespace {

// Watches a dialog's show events and gives its native window the opener as
// transient parent. The dialogs are built without a parent widget (their
// owners hold them by value), so Qt would leave them without one.
class OpenerTracker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        QWidget *dialog = static_cast<QWidget *>(watched);
        QWindow *native = dialog->windowHandle();
        if (!native)
            return false;
        QWidget *opener = QApplication::activeWindow();
        QWindow *parentWindow = nullptr;
        if (opener && opener->window() != dialog)
            parentWindow = opener->window()->windowHandle();
        // Whoever opened it last time may be gone or elsewhere by now.
        native->setTransientParent(parentWindow);
        return false;
    }
};

} // namespace

void kvSetStyleClass(QWidget *widget, const QStringList &classes)
{
    if (widget)
        widget->setProperty("class", classes);
}

void kvSetFormStyleClass(QWidget *widget, std::initializer_list<const char *> names)
{
    QStringList classes;
    for (const char *name : names)
        classes << QCoreApplication::translate("KV260Form", name);
    kvSetStyleClass(widget, classes);
}

QPushButton *kvFormButton(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

QLabel *kvFormLabel(QWidget *parent, const char *name, const QRect &geometry, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    if (alignment)
        label->setAlignment(alignment);
    return label;
}

KvDialogFrame KvDialogFrame::build(QDialog *dialog, const QRect &bar, const QRect &tip, const QRect &close)
{
    KvDialogFrame frame;
    frame.title = new MZCombinationWidgetTitle(dialog);
    frame.title->setObjectName(QStringLiteral("main_widget_title"));
    frame.title->setGeometry(bar);
    frame.tip = kvFormLabel(frame.title, "title_label_tip", tip);
    frame.close = kvFormButton(frame.title, "title_btn_close", close);
    return frame;
}

void KvDialogFrame::retranslate(const QString &tipText, const QString &titleClass, const QString &tipClass,
                                const QString &closeClass) const
{
    tip->setText(tipText);
    close->setText(QString());
    kvSetStyleClass(title, {titleClass});
    kvSetStyleClass(tip, {tipClass});
    kvSetStyleClass(close, {closeClass});
}

void kvMakeFrameless(QDialog *dialog)
{
    if (!dialog)
        return;
    // A dialog-type window, unlike a plain one, is one the window manager
    // stacks above its transient parent; the hint alone removes the frame.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->installEventFilter(new OpenerTracker(dialog));
}
