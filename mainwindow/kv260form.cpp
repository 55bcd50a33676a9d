#include "kv260form.h"

KV260Form::KV260Form(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("KV260"));
    resize(1200, 700);
}

KV260Form::~KV260Form() = default;
