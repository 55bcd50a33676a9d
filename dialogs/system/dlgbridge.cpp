/*
 * Shows the bridge confirmation: a warning line, one check box, and yes and no buttons that share
 * mDealSelected. m_bridged holds the last confirmed state. mSetBridge sets both m_bridged and the
 * box from outside. Yes copies the box into m_bridged and emits mBridge, and no puts the box back
 * to m_bridged. The title close only hides the dialog, so an unconfirmed tick stays in the box for
 * the next showing.
 */
#include "dlgbridge.h"

#include "dialogsheets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

DLGBridge::DLGBridge(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("DLGBridge"));
    resize(613, 232);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 613, 37), QRect(20, 12, 50, 14), QRect(578, 8, 27, 22));
    m_warning = kvFormLabel(this, "label", QRect(140, 60, 331, 16), Qt::AlignCenter);
    m_checkBox = new QCheckBox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_checkBox->setGeometry(240, 100, 161, 21);
    m_ok = kvFormButton(this, "main_btn_ok", QRect(82, 170, 120, 26));
    m_cancel = kvFormButton(this, "main_btn_cancel", QRect(400, 170, 120, 26));
    retranslate();

    setStyleSheet(kvLightDialogSheet());
    connect(m_ok, &QPushButton::clicked, this, &DLGBridge::mDealSelected);
    connect(m_cancel, &QPushButton::clicked, this, &DLGBridge::mDealSelected);
    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);
}

void DLGBridge::retranslate()
{
    setWindowTitle(tr("Form"));
    // The dialog itself carries no class: its body keeps the style's window colour.
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    m_warning->setText(tr("使用桥接功能将清除已有 \"联调设置\""));
    kvSetStyleClass(m_warning, {tr("mainText")});
    m_checkBox->setText(tr("CH5与CH6桥接"));
    kvSetStyleClass(m_checkBox, {tr("mainText")});
    m_ok->setText(tr("是"));
    m_cancel->setText(tr("否"));
    kvSetStyleClass(m_ok, {tr("titleText"), tr("mainBtn")});
    kvSetStyleClass(m_cancel, {tr("titleText"), tr("mainBtn")});
}

void DLGBridge::mSetBridge(bool b)
{
    m_bridged = b;
    // Setting the state from here emits no mBridge; only the yes button announces a state.
    m_checkBox->setCheckState(b ? Qt::Checked : Qt::Unchecked);
}

void DLGBridge::mDealSelected()
{
    const bool ok = sender() == m_ok;
    // done() comes before the emit, so exec() already returns 1 or 0 when receivers of mBridge
    // run.
    done(ok ? 1 : 0);
    if (ok) {
        // Any state other than Unchecked counts as bridged, including a partially checked box.
        m_bridged = m_checkBox->checkState() != Qt::Unchecked;
        emit mBridge(m_bridged);
    } else {
        // No restores the last confirmed state, whether it came from an earlier yes or from
        // mSetBridge.
        m_checkBox->setCheckState(m_bridged ? Qt::Checked : Qt::Unchecked);
    }
    hide();
}
