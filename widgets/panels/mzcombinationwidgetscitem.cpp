#include "mzcombinationwidgetscitem.h"

#include "mzlineedit.h"
#include "mzradiobutton.h"
#include "relink.h"

#include <QLabel>
#include <QVariant>

#include <cmath>

namespace {

// Sound travels 34 cm in a millisecond; an inch is 2.54 cm.
constexpr float kCmPerMs = 34.0f;
constexpr float kInchPerMs = 13.385827f;

// The item's size in its design coordinates.
constexpr int kItemWidth = 58;
constexpr int kItemHeight = 24;

// The link flags travel this many times as far as the name label.
constexpr int kFlagShiftFactor = 20;

struct EditSetup
{
    int decimals;
    float maximum;
    float step; // one step of 0.023 ms in each unit
};

const EditSetup kMsSetup{3, 20.0f, 0.023f};
const EditSetup kCmSetup{2, 680.0f, 0.782f};
const EditSetup kInchSetup{2, 267.71655f, 0.30787402f};

MZLineEdit *delayEdit(const EditSetup &setup)
{
    auto *edit = new MZLineEdit;
    edit->setAlignment(Qt::AlignCenter);
    edit->setProperty("class", QStringList{QStringLiteral("DelayEditStyle"), QStringLiteral("scItemEdit")});
    // Decimals first: the range ends are rounded to them.
    edit->setDecimals(setup.decimals);
    edit->setRange(0.0f, setup.maximum);
    edit->setStep(setup.step);
    // Each unit starts at 1 on its own, unconverted, until the first delay arrives.
    edit->mSetValue(1.0f);
    edit->setSnapToStep(true);
    return edit;
}

QLabel *overlayLabel(const char *styleClass)
{
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setProperty("class", QStringList{QString::fromLatin1(styleClass)});
    return label;
}

// Moves a child of `item` sideways by dx design pixels. Until the item's
// first showing its children stand in design pixels. After it, the child's
// record moves with it and places it: otherwise the next resize would put it
// back where it stood before, and a later shift the other way would then
// carry it off.
void shiftChild(MZWidget *item, QWidget *child, int dx)
{
    RadioUSerData *r = RadioUSerData::of(child);
    if (!r) {
        child->move(child->x() + dx, child->y());
        return;
    }
    r->xRatio += double(dx) / kItemWidth;
    // Shifted flags stand left of the item: round to the nearest pixel there too.
    child->move(int(std::floor(item->width() * r->xRatio + 0.5)), child->y());
}

} // namespace

MZCombinationWidgetSCItem::MZCombinationWidgetSCItem(QWidget *parent, int layout)
    : MZCombinationWidget(parent),
      m_cmEdit(delayEdit(kCmSetup)),
      m_msEdit(delayEdit(kMsSetup)),
      m_inchEdit(delayEdit(kInchSetup)),
      m_nameLabel(overlayLabel("scItemLabelName")),
      m_channelButton(new MZRadioButton),
      m_layout(layout),
      m_linkFlag1(overlayLabel("scItemChannelLabel")),
      m_linkFlag2(overlayLabel("scItemChannelLabel"))
{
    m_channelButton->setProperty("class", QStringList{QStringLiteral("scItemChannel")});
    for (QWidget *w : {static_cast<QWidget *>(m_cmEdit), static_cast<QWidget *>(m_msEdit),
                       static_cast<QWidget *>(m_inchEdit), static_cast<QWidget *>(m_nameLabel),
                       static_cast<QWidget *>(m_channelButton), static_cast<QWidget *>(m_linkFlag1),
                       static_cast<QWidget *>(m_linkFlag2)})
        addWidget(w);

    const bool leftOfCar = layout == 1;
    const QRect editRect = leftOfCar ? QRect(0, 0, 34, 24) : QRect(24, 0, 34, 24);
    m_cmEdit->setGeometry(editRect);
    m_msEdit->setGeometry(editRect);
    m_inchEdit->setGeometry(editRect);
    m_channelButton->setGeometry(leftOfCar ? QRect(34, 0, 24, 24) : QRect(0, 0, 24, 24));
    const QRect flagRect = leftOfCar ? QRect(42, 0, 24, 24) : QRect(0, 0, 24, 24);
    m_linkFlag1->setGeometry(flagRect);
    m_linkFlag2->setGeometry(flagRect);
    m_nameLabel->setGeometry(0, 15, 64, 29);
    resize(kItemWidth, kItemHeight);

    m_cmEdit->hide();
    m_inchEdit->hide();
    m_nameLabel->hide();
    m_linkFlag1->hide();
    m_linkFlag2->hide();

    connect(m_msEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealMsToCM);
    connect(m_msEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealMsToInch);
    connect(m_cmEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealCMToMs);
    connect(m_inchEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealInchToMs);
}

MZLineEdit *MZCombinationWidgetSCItem::getCurrentEdit() const
{
    if (!m_msEdit->isHidden())
        return m_msEdit;
    if (!m_cmEdit->isHidden())
        return m_cmEdit;
    return m_inchEdit;
}

void MZCombinationWidgetSCItem::showMsEdit()
{
    m_msEdit->show();
    m_cmEdit->hide();
    m_inchEdit->hide();
}

void MZCombinationWidgetSCItem::showCmEdit()
{
    m_cmEdit->show();
    m_msEdit->hide();
    m_inchEdit->hide();
}

void MZCombinationWidgetSCItem::showInchEdit()
{
    m_inchEdit->show();
    m_msEdit->hide();
    m_cmEdit->hide();
}

void MZCombinationWidgetSCItem::setName(const QString &name)
{
    m_nameLabel->setText(name);
}

QString MZCombinationWidgetSCItem::name() const
{
    return m_nameLabel->text();
}

void MZCombinationWidgetSCItem::setLinkFlagVisible(bool visible)
{
    m_linkFlag1->setVisible(visible);
}

void MZCombinationWidgetSCItem::setLinkFlag2Visible(bool visible)
{
    m_linkFlag2->setVisible(visible);
}

void MZCombinationWidgetSCItem::shiftLabels(int dx)
{
    shiftChild(this, m_nameLabel, dx);
    shiftChild(this, m_linkFlag1, kFlagShiftFactor * dx);
    shiftChild(this, m_linkFlag2, kFlagShiftFactor * dx);
}

// Each conversion cuts the connection that would carry the partner's change
// back, so the edit the user typed in keeps its own value and text.

void MZCombinationWidgetSCItem::mDealMsToCM(float fValue)
{
    kvWithoutLink(m_cmEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealCMToMs,
                  [&] { m_cmEdit->mSetValue(fValue * kCmPerMs); });
}

void MZCombinationWidgetSCItem::mDealMsToInch(float fValue)
{
    kvWithoutLink(m_inchEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealInchToMs,
                  [&] { m_inchEdit->mSetValue(fValue * kInchPerMs); });
}

// The millisecond edit's other conversion stays connected: a delay typed in
// centimetres reaches the inch edit, and inches reach centimetres, through it.

void MZCombinationWidgetSCItem::mDealCMToMs(float fValue)
{
    kvWithoutLink(m_msEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealMsToCM,
                  [&] { m_msEdit->mSetValue(fValue / kCmPerMs); });
}

void MZCombinationWidgetSCItem::mDealInchToMs(float fValue)
{
    kvWithoutLink(m_msEdit, &MZLineEdit::mValueChanged, this, &MZCombinationWidgetSCItem::mDealMsToInch,
                  [&] { m_msEdit->mSetValue(fValue / kInchPerMs); });
}
