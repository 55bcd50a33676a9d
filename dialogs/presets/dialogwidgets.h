#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The small widget set of the preset-name dialogs, assembled in code. Each
// class has a meta-object of its own, so the style sheets select it by name
// (Label, PushButtonChoose, PushButtonSystem, PushButtonTitle, LineEdit).

class Label;
class PushButtonTitle;

// A frameless dialog with a drawn title bar: a title label across the top and
// a close button at its right.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);

    // Builds the title bar across the dialog's present width: resize first.
    void createTitleBar();
    void setTitleText(const QString &text);

    Label *titleLabel() const { return m_titleLabel; }
    PushButtonTitle *closeButton() const { return m_closeButton; }

private:
    Label *m_titleLabel = nullptr;
    PushButtonTitle *m_closeButton = nullptr;
};

class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    void setup(const QString &text, int x, int y, int width, int height, const QString &sheet);
};

// A push button that never takes the keyboard focus.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);
};

// A preset button that toggles between a selected and a normal look on each
// left press and reports left and right presses.
class PushButtonChoose : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonChoose(QWidget *parent = nullptr);

    void setup(const QString &text, int x, int y, int width, int height, const QString &selectedSheet,
               const QString &normalSheet, int id);
    void select();
    void unselect();
    int id() const { return m_id; }
    bool isSelected() const { return m_selected; }

signals:
    void evt_click();
    void evt_right_click();

public slots:
    void on_click();
    void on_right_click();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    QString m_selectedSheet;
    QString m_normalSheet;
    int m_id = 0;
};

class PushButtonSystem : public PushButton
{
    Q_OBJECT
public:
    using PushButton::PushButton;

    void setup(const QString &text, int x, int y, int width, int height, const QString &sheet);
};

class PushButtonTitle : public PushButton
{
    Q_OBJECT
public:
    using PushButton::PushButton;

    void setup(const QString &text, int x, int y, int width, int height, const QString &sheet);
};

// A line edit that selects its whole text when it gains the focus.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget *parent = nullptr);

signals:
    // Declared for the dialogs' connections; nothing emits it.
    void evt_valueChanged(float value);

public slots:
    void on_textEdit(const QString &str);
    void on_updateUi(float value);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
