#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QWidget>

class QPaintEvent;
class QResizeEvent;

// Where a child widget sits in its parent, as fractions of the parent's size,
// and the child's own size when that was recorded. Attached to the child (in
// a dynamic property) and deleted with it.
class RadioUSerData
{
public:
    // The dynamic property that carries the record.
    static const char *const PropertyName;

    double xRatio = 0.0;
    double yRatio = 0.0;
    double widthRatio = 0.0;
    double heightRatio = 0.0;
    int designWidth = -1;
    int designHeight = -1;

    // The record attached to `object`, or null.
    static RadioUSerData *of(const QObject *object);
    // The record attached to `object`, attaching a fresh one first if it has none.
    static RadioUSerData *attach(QObject *object);
};

// The base of the panels and of the main window. The designer forms and the
// panel constructors place children at fixed pixel rectangles; this widget
// remembers each child's rectangle as fractions of its own size at its first
// resize (its first showing) and re-places the children at the same fractions
// on every later resize, so the whole window scales level by level.
class MZWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MZWidget(QWidget *parent = nullptr);

    bool isProportional() const { return m_proportional; }
    void setProportional(bool on) { m_proportional = on; }

    // The rectangle at the given fractions of this widget's current size;
    // each of the four is rounded by itself.
    QRect ratioRect(double xRatio, double yRatio, double widthRatio, double heightRatio) const;

    // Records every child's present place anew (and, inside child MZWidgets,
    // their children's), so the next resize keeps what the program moved.
    void registerChildren();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_proportional = true;
};

// The base of the composite panels: children are created without a parent
// and adopted one by one, then placed in the panel's design coordinates.
class MZCombinationWidget : public MZWidget
{
public:
    explicit MZCombinationWidget(QWidget *parent = nullptr);

    // Makes the panel the child's parent and remembers it. The list does not own it.
    void addWidget(QWidget *child);
    const QList<QWidget *> &adoptedWidgets() const { return m_widgets; }

private:
    QList<QWidget *> m_widgets;
};
