#pragma once

#include <QRect>
#include <QStringList>

#include <initializer_list>

class MZCombinationWidgetTitle;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// The style classes of a widget: the dynamic property "class", a string list
// that the style sheets' class selectors (.title, .mainBtn) match entry by
// entry. Setting it again with the same list leaves the look as it is.
void kvSetStyleClass(QWidget *widget, const QStringList &classes);
// The same for a control of the main window's panels: each name goes through
// the main form's catalogue (context KV260Form), as the form's own classes do.
void kvSetFormStyleClass(QWidget *widget, std::initializer_list<const char *> names);

// A push button or label of a form, with its object name and place.
QPushButton *kvFormButton(QWidget *parent, const char *name, const QRect &geometry);
QLabel *kvFormLabel(QWidget *parent, const char *name, const QRect &geometry, Qt::Alignment alignment = {});

// The frame every small dialog shares: the title bar main_widget_title along
// its top (dragging it moves the dialog), the title text title_label_tip on
// the bar, and the bar's close button title_btn_close, whose image comes from
// the style sheet.
struct KvDialogFrame
{
    MZCombinationWidgetTitle *title = nullptr;
    QLabel *tip = nullptr;
    QPushButton *close = nullptr;

    // Builds the three on `dialog` at the given places (the label's and the
    // button's inside the bar).
    static KvDialogFrame build(QDialog *dialog, const QRect &bar, const QRect &tip, const QRect &close);

    // The frame's part of a form's retranslation: the title text (the close
    // button's text is always empty) and the three class lists, each already
    // passed through the form's translation.
    void retranslate(const QString &tipText, const QString &titleClass, const QString &tipClass,
                     const QString &closeClass) const;
};

// Makes `dialog` a frameless dialog window: no system title bar, menu or
// resize border. Each time it is shown it is made transient for the window
// that is active at that moment (the one that opened it), so that the window
// manager keeps it in front of that window even without a parent widget.
void kvMakeFrameless(QDialog *dialog);
