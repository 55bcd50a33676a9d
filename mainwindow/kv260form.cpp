#include "kv260form.h"

#include "mzvirtualdevicekv260.h"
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
    // 7.
    setupAutoConnect();
    // 10.
    resize(1200, 700);
    // 20.
    m_device = std::make_unique<MZVirtualDeviceKV260>();
    // 28. The buttons show the step first, then the device takes it (46).
    connect(ui->title_btn_connect, &QPushButton::clicked, this, &KV260Form::mConnectWidgetDeal);
    connect(ui->title_btn_disconnect, &QPushButton::clicked, this, &KV260Form::mConnectWidgetDeal);
    // 31.
    connect(m_device.get(), &MZVirtualDevice::mDealResult, this, &KV260Form::mDeviceDealResult);
    // 35.
    setWindowFlags(Qt::FramelessWindowHint);
    // 46.
    connect(ui->title_btn_connect, &QPushButton::clicked, m_device.get(), &MZVirtualDevice::mSlotConnect);
    connect(ui->title_btn_disconnect, &QPushButton::clicked, m_device.get(), &MZVirtualDevice::mSlotDisConnect);
    // 53.
    ui->title_btn_disconnect->hide();
    // 55. The first scan for amplifiers.
    ui->title_btn_flush->click();
    // 56.
    setWindowTitle(tr("KV260r调音软件"));
    // 64. Hot-plug notices.
    watchDeviceChanges();
}

KV260Form::~KV260Form()
{
    delete m_timeoutNotice;
    delete ui;
}

void KV260Form::resizeEvent(QResizeEvent *event)
{
    MZWidget::resizeEvent(event);
    m_style.resized(this);
}
