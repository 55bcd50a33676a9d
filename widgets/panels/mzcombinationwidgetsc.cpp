/*
 * Places a car picture and eight MZCombinationWidgetSCItem fields around it, one per position of
 * the panel's position enum, with side, place and name taken from kItemPlaces. The getters hand
 * out each item's channel button and current edit. getItem maps an outside index to an item, and
 * the unit setters switch all eight items together, hidden ones included.
 */
#include "mzcombinationwidgetsc.h"

#include "dialogframe.h"
#include "mzcombinationwidgetscitem.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

// layout is passed on to the item's constructor as its second argument.
struct ItemPlace
{
    int layout; // 1 left of the car, 0 right of it
    QPoint position;
    const char *name;
};

// In the order of the panel's positions. The second centre and SUB stay hidden.
const ItemPlace kItemPlaces[] = {
    {1, {0, 56}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "前左")},
    {0, {130, 56}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "前右")},
    {1, {0, 119}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "后左")},
    {0, {130, 119}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "后右")},
    {1, {0, 183}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "中置")},
    {0, {130, 183}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "超低")},
    {1, {16, 191}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "中置")},
    {0, {119, 191}, QT_TRANSLATE_NOOP("MZCombinationWidgetSC", "超低")},
};

// One size for every item; only the corner position differs.
const QSize kItemSize(58, 24);

} // namespace

// The loop reads kItemPlaces by position index, so each row must match its enum value; names are
// translated once here and not again.
MZCombinationWidgetSC::MZCombinationWidgetSC(QWidget *parent)
    : MZCombinationWidget(parent), m_carLabel(new QLabel)
{
    // The car picture comes from the style sheet, which selects on this.
    kvSetFormStyleClass(m_carLabel, {"scCar"});
    addWidget(m_carLabel);
    m_carLabel->setGeometry(58, 56, 72, 145);

    for (int i = 0; i < PositionCount; ++i) {
        const ItemPlace &place = kItemPlaces[i];
        // Made without a parent and adopted by addWidget, like the car picture.
        auto *item = new MZCombinationWidgetSCItem(nullptr, place.layout);
        addWidget(item);
        item->setGeometry(QRect(place.position, kItemSize));
        item->setName(QCoreApplication::translate("MZCombinationWidgetSC", place.name));
        m_items[i] = item;
    }
    // Hidden items still exist, answer the getters and change unit with the rest.
    m_items[Center2]->hide();
    m_items[Sub2]->hide();
}

MZRadioButton *MZCombinationWidgetSC::getButtonFL() const { return m_items[FL]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonFR() const { return m_items[FR]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonRL() const { return m_items[RL]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonRR() const { return m_items[RR]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonCenter() const { return m_items[Center]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonSub() const { return m_items[Sub]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonCenter2() const { return m_items[Center2]->getChannelButton(); }
MZRadioButton *MZCombinationWidgetSC::getButtonSub2() const { return m_items[Sub2]->getChannelButton(); }

MZLineEdit *MZCombinationWidgetSC::getEditFL() const { return m_items[FL]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditFR() const { return m_items[FR]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditRL() const { return m_items[RL]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditRR() const { return m_items[RR]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditCenter() const { return m_items[Center]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditSub() const { return m_items[Sub]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditCenter2() const { return m_items[Center2]->getCurrentEdit(); }
MZLineEdit *MZCombinationWidgetSC::getEditSub2() const { return m_items[Sub2]->getCurrentEdit(); }

// Outside indices 0 to 6 map to FL, FR, RL, RR, Center, Center2 and Sub2; every other value, 7 and
// negatives included, gives Sub.
MZCombinationWidgetSCItem *MZCombinationWidgetSC::getItem(int index) const
{
    switch (index) {
    case 0:
        return m_items[FL];
    case 1:
        return m_items[FR];
    case 2:
        return m_items[RL];
    case 3:
        return m_items[RR];
    case 4:
        return m_items[Center];
    case 5:
        return m_items[Center2];
    case 6:
        return m_items[Sub2];
    default:
        return m_items[Sub];
    }
}

// The cm and inch setters below work the same way over all items.
void MZCombinationWidgetSC::setUnitMs()
{
    for (MZCombinationWidgetSCItem *item : m_items)
        item->showMsEdit();
}

void MZCombinationWidgetSC::setUnitCm()
{
    for (MZCombinationWidgetSCItem *item : m_items)
        item->showCmEdit();
}

void MZCombinationWidgetSC::setUnitInch()
{
    for (MZCombinationWidgetSCItem *item : m_items)
        item->showInchEdit();
}
