#include "formnoisegatethreshold.h"

#include "attributecatalogue.h"
#include "mzcombinationwidgettitle.h"
#include "mzdeviceattribute.h"
#include "mzlineedit.h"
#include "mzvirtualdevice.h"

#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

const char kSheet[] =
    ".title{background-color:#363738;}"
    ".eqEditStyle{border:1px solid #333333;background:#2c2d2e;}"
    "QWidget{font-family:SimHei;}"
    "QWidget:disabled{color:gray;}"
    ".titleText{font-size:14px;color:rgba(254,254,254,1);}"
    ".main{background-color:#ffffff;}"
    ".mainText{font-family:SimHei;font-size:14px;color:#fefefe;}"
    ".mainBtn{background-color:#4e4f51;border-radius:4px;}"
    ".mainBtn:pressed{background-color:#3C85B3;border-radius:4px;}"
    ".close{background:url(:/Res_KV510/Images/small_close.png);border:inset;}"
    ".close:pressed{background:url(:/Res_KV510/Images/small_close_move.png);border:inset;}"
    "#main_label_tip{color:red;}";

} // namespace

FormNoiseGateThreshold::FormNoiseGateThreshold(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("FormNoiseGateThreshold"));
    resize(315, 137);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 40, 14), QRect(279, 8, 27, 22));
    m_edit = new MZLineEdit(this);
    m_edit->setObjectName(QStringLiteral("main_edit_edit"));
    m_edit->setGeometry(53, 70, 91, 26);
    m_edit->setAlignment(Qt::AlignCenter);
    m_get = kvFormButton(this, "main_btn_get", QRect(174, 70, 41, 26));
    m_set = kvFormButton(this, "main_btn_set", QRect(223, 70, 41, 26));
    m_set->setEnabled(false);
    m_tip = kvFormLabel(this, "main_label_tip", QRect(0, 110, 315, 16), Qt::AlignCenter);
    m_tip->setStyleSheet(QString());
    retranslate();

    setStyleSheet(QString::fromLatin1(kSheet));
    m_edit->setReadOnly(true);
    m_frame.title->mSetButtonClose(m_frame.close);
    m_set->setEnabled(false);
}

void FormNoiseGateThreshold::retranslate()
{
    setWindowTitle(tr("Form"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    kvSetStyleClass(m_edit, {tr("mainText"), tr("eqEditStyle")});
    m_get->setText(tr("获取"));
    m_set->setText(tr("设置"));
    kvSetStyleClass(m_get, {tr("mainText"), tr("mainBtn")});
    kvSetStyleClass(m_set, {tr("mainText"), tr("mainBtn")});
    m_tip->setText(tr("把主机音量调到最小"));
    kvSetStyleClass(m_tip, {tr("mainText")});
}

void FormNoiseGateThreshold::setDevice(MZVirtualDevice *device)
{
    if (m_device)
        return; // the connections are made once, for the device of the program's life
    m_device = device;
    if (!device)
        return;
    MZDeviceAttribute *measure = device->findAttribute(AttributeID_KV260_NoiseGateMeasure);
    MZDeviceAttribute *threshold = device->findAttribute(AttributeID_KV260_NoiseGateThreshold);
    if (!measure || !threshold)
        return;
    // A click sends the measure command (the attribute notifies even when
    // unchanged), then reads the level back.
    connect(m_get, &QPushButton::clicked, measure, qOverload<bool>(&MZDeviceAttribute::mSetValue));
    connect(m_get, &QPushButton::clicked, threshold, &MZDeviceAttribute::mUpdateAttribute);
    connect(m_get, &QPushButton::clicked, this, &FormNoiseGateThreshold::dealGet);
    connect(threshold, qOverload<MZDeviceAttribute *>(&MZDeviceAttribute::mValueChanged), this,
            &FormNoiseGateThreshold::dealLevel);
    connect(m_set, &QPushButton::clicked, this, &FormNoiseGateThreshold::mDealSet);
}

float FormNoiseGateThreshold::thresholdFor(float level)
{
    const float threshold = level + kMargin;
    return threshold >= kThresholdLimit ? kThresholdLimit : threshold;
}

void FormNoiseGateThreshold::dealGet()
{
    // Until the amplifier answers, the edit holds an older value (0 at first),
    // which is no measurement.
    m_set->setEnabled(false);
    m_awaitingLevel = m_device && m_device->linkState() == LinkState_Connected;
}

void FormNoiseGateThreshold::dealLevel(MZDeviceAttribute *threshold)
{
    const QVariant value = threshold->value();
    const bool known = value.userType() == QMetaType::Float && std::isfinite(value.toFloat());
    // Only the amplifier's answer to the read is a measurement.
    const bool answer = m_awaitingLevel && m_device && m_device->isApplyingDeviceData()
        && m_device->linkState() == LinkState_Connected;
    if (answer)
        m_awaitingLevel = false;
    if (!known) {
        // No number to show, and none to set a threshold from.
        m_edit->showNoValue();
        m_set->setEnabled(false);
        return;
    }
    // Every new value is shown: the measured level, or a threshold just written.
    m_edit->mSetValue(value.toFloat());
    if (answer)
        m_set->setEnabled(true);
}

void FormNoiseGateThreshold::mDealSet()
{
    m_set->setEnabled(false);
    if (!m_device)
        return;
    const float level = m_edit->value();
    if (!std::isfinite(level))
        return; // a threshold of NaN would reach the amplifier as such
    if (MZDeviceAttribute *threshold = m_device->findAttribute(AttributeID_KV260_NoiseGateThreshold))
        threshold->mSetValue(thresholdFor(level));
}
