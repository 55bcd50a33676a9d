#pragma once

#include <QWidget>

// The tuning console's one window.
class KV260Form : public QWidget
{
    Q_OBJECT
public:
    explicit KV260Form(QWidget *parent = nullptr);
    ~KV260Form() override;
};
