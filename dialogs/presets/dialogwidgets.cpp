/*
 * Builds the small widget set of the preset-name dialogs: a frameless dark dialog with a drawn
 * title bar, labels and buttons placed by fixed geometry and a style sheet, a toggling preset
 * button and a line edit. Each setup method applies text, position, size and sheet in one call, so
 * a form is assembled line by line. A Dialog has a title bar only after createTitleBar, which
 * sizes it from the dialog's width at that moment. PushButtonChoose keeps its selected flag and
 * its look in step by swapping between two stored sheets.
 */
#include "dialogwidgets.h"

#include "dialogframe.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

const char kDialogSheet[] = "QWidget{background-color:rgba(48,52,62,1);}";
const char kTitleLabelSheet[] =
    "Label{background:rgba(68,76,84,1);border:0px solid rgba(68,76,84,1);font-size:14px;"
    "font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);}";
const char kCloseButtonSheet[] =
    "PushButtonTitle{border-image:url(:/Res_KV510/Images/small_close.png);}"
    "PushButtonTitle:hover{border-image:url(:/Res_KV510/Images/small_close_move.png);}"
    "PushButtonTitle:disabled{border-image:url(:/Res_KV510/Images/small_close.png);}"
    "PushButtonTitle:pressed{border-image:url(:/Res_KV510/Images/small_close_move.png);}";

} // namespace

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setStyleSheet(QString::fromLatin1(kDialogSheet));
}

// The label spans the whole width and is 37 pixels high; the close button sits 35 pixels from the
// right edge, so a dialog 300 wide puts it at x 265. Its click only hides the dialog and sets no
// result code.
void Dialog::createTitleBar()
{
    m_titleLabel = new Label(this);
    m_titleLabel->setup(QString(), 0, 0, width(), 37, QString::fromLatin1(kTitleLabelSheet));
    m_closeButton = new PushButtonTitle(this);
    m_closeButton->setup(tr(""), width() - 35, 9, 27, 22, QString::fromLatin1(kCloseButtonSheet));
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

void Dialog::setTitleText(const QString &text)
{
    // Before createTitleBar the label is null and the text is dropped, not kept for later.
    if (m_titleLabel)
        m_titleLabel->setText(text);
}

// ---------------------------------------------------------------------------

Label::Label(QWidget *parent)
    : QLabel(parent)
{
}

void Label::setup(const QString &text, int x, int y, int width, int height, const QString &sheet)
{
    setStyleSheet(sheet);
    setText(text);
    move(x, y);
    resize(width, height);
}

// ---------------------------------------------------------------------------

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

PushButtonChoose::PushButtonChoose(QWidget *parent)
    : PushButton(parent)
{
}

void PushButtonChoose::setup(const QString &text, int x, int y, int width, int height,
                             const QString &selectedSheet, const QString &normalSheet, int id)
{
    setText(text);
    move(x, y);
    resize(width, height);
    // Both sheets are stored so that select and unselect can swap them later; the button always
    // starts in the normal look.
    m_selectedSheet = selectedSheet;
    m_normalSheet = normalSheet;
    setStyleSheet(m_normalSheet);
    m_id = id;
}

void PushButtonChoose::select()
{
    m_selected = true;
    setStyleSheet(m_selectedSheet);
}

void PushButtonChoose::unselect()
{
    setStyleSheet(m_normalSheet);
    m_selected = false;
}

// A left press toggles, so pressing the selected button again leaves it unselected; evt_click
// comes after the change, so a listener reading isSelected sees the new state.
void PushButtonChoose::on_click()
{
    if (m_selected)
        unselect();
    else
        select();
    emit evt_click();
}

void PushButtonChoose::on_right_click()
{
    emit evt_right_click();
}

void PushButtonChoose::mousePressEvent(QMouseEvent *event)
{
    // The button reports presses itself; it never goes down and up as a push
    // button, so it emits no pressed, released or clicked.
    switch (event->button()) {
    case Qt::LeftButton:
        on_click();
        break;
    case Qt::RightButton:
        // A right press reports itself without touching the selection; any other mouse button
        // falls through to the plain push button handling.
        emit evt_right_click();
        break;
    default:
        QPushButton::mousePressEvent(event);
        break;
    }
}

// ---------------------------------------------------------------------------

void PushButtonSystem::setup(const QString &text, int x, int y, int width, int height, const QString &sheet)
{
    setText(text);
    move(x, y);
    resize(width, height);
    setStyleSheet(sheet);
}

void PushButtonTitle::setup(const QString &text, int x, int y, int width, int height, const QString &sheet)
{
    setText(text);
    move(x, y);
    resize(width, height);
    setStyleSheet(sheet);
}

// ---------------------------------------------------------------------------

LineEdit::LineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &LineEdit::on_textEdit);
}

void LineEdit::on_textEdit(const QString &)
{
}

void LineEdit::on_updateUi(float)
{
}

void LineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the click that gave the focus has placed the cursor. The edit is
    // the timer's context, so a deleted edit is never reached.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
