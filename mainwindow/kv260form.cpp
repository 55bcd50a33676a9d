#include "kv260form.h"

#include "ui_kv260form.h"

KV260Form::KV260Form(QWidget *parent)
    : MZWidget(parent)
{
    // The sheet cascades to every control, so it must be in place before
    // the form creates the first one.
    setStyleSheet(KV260Style::baseSheet());
    ui = new Ui::KV260Form;
    ui->setupUi(this);
    m_style.takeBase(this);
    resize(1200, 700);
    setWindowFlags(Qt::FramelessWindowHint);
}

KV260Form::~KV260Form()
{
    delete ui;
}

void KV260Form::resizeEvent(QResizeEvent *event)
{
    MZWidget::resizeEvent(event);
    m_style.resized(this);
}
