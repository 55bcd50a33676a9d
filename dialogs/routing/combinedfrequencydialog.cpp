/*
 * Shows the routing dialog: a DataGrid of 4 by 6 MZCheckBox toggles over a background picture.
 * Each grid column is kept in step with one channel's routing attribute on a virtual device. When
 * the user toggles a box, the dialog finds its cell through the grid, rebuilds that whole column
 * as a bit mask and writes the mask to the column's attribute. When an attribute changes, its id
 * is mapped back to a column, and the column's boxes are set from the low four bits with their
 * toggled connection cut, so nothing is written back. Neither direction works until setDevice
 * gives a device.
 */
#include "combinedfrequencydialog.h"

#include "attributecatalogue.h"
#include "datagrid.h"
#include "dialogsheets.h"
#include "logging.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgettitle.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevice.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The base sheet comes first and the dialog's own rules are appended, so where both match with
// equal specificity the later rules apply.
QString sheet()
{
    return kvDialogBaseSheet({"rgba(254,254,254,1)", "#2c2d2e", "#fefefe", "#3C85B3"})
        + QStringLiteral(
               "#background{border-image:url(:/Res_KV510/Images/route_bg.png);}"
               ".ckCombinedFrequency::indicator::unchecked{border-image:url(:/Res_KV510/Images/route_but.png);}"
               ".ckCombinedFrequency::indicator::unchecked:hover{border-image:url(:/Res_KV510/Images/route_but_move.png);}"
               ".ckCombinedFrequency::indicator::checked{border-image:url(:/Res_KV510/Images/route_but_click.png);}"
               ".textStyle1{font-size:14px;font-weight:400;color:#1997ff;}");
}

quint16 routingId(int column)
{
    // Columns count from 0 and channels from 1: column 0 uses channel 1's routing attribute, and
    // column 5 uses channel 6's.
    return kvChannelAttributeId(column + 1, AttributeID_KV260_InputRouting);
}

// The column of a routing attribute; -1 for any other id (CH7 and CH8 included).
int columnOf(quint16 id)
{
    for (int column = 0; column < CombinedFrequencyDialog::kChannels; ++column) {
        if (routingId(column) == id)
            return column;
    }
    return -1;
}

} // namespace

CombinedFrequencyDialog::CombinedFrequencyDialog(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("CombinedFrequencyDialog"));
    resize(547, 250);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 547, 37), QRect(20, 12, 271, 16), QRect(513, 8, 27, 22));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("main_widget_table"));
    m_grid->setGeometry(100, 103, 381, 122);
    // Widgets created later stack above earlier siblings, so the background would cover the grid.
    // The raise calls below restack them so the grid ends on top.
    m_background = kvFormLabel(this, "background", QRect(0, 37, 547, 213));
    m_inputs = kvFormLabel(this, "label", QRect(15, 153, 28, 15));
    m_outputs = kvFormLabel(this, "label_2", QRect(286, 51, 27, 15));
    // The grid lies above the background picture of its lines and heads.
    m_frame.title->raise();
    m_background->raise();
    m_outputs->raise();
    m_inputs->raise();
    m_grid->raise();
    retranslate();

    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);

    // setGridSize must come before the boxes are added: addWidget refuses every widget on a 0 by 0
    // grid.
    m_grid->setGridSize(kInputs, kChannels);
    for (int i = 0; i < kInputs * kChannels; ++i) {
        // The box has no parent yet, and addWidget reparents it to the grid. Boxes fill cells in
        // index order, so box i lands in row i / 6, column i % 6; for example, i = 7 goes to row
        // 1, column 1.
        auto *box = new MZCheckBox();
        connect(box, &QAbstractButton::toggled, this, &CombinedFrequencyDialog::mDealChekcBoxChanged);
        kvSetStyleClass(box, {QStringLiteral("ckCombinedFrequency")});
        m_grid->addWidget(box);
    }
    setStyleSheet(sheet());
}

void CombinedFrequencyDialog::setDevice(MZVirtualDevice *device)
{
    m_device = device;
    // A null device still clears m_device, after which toggles are ignored.
    if (!device)
        return;
    for (int column = 0; column < kChannels; ++column) {
        // Qt::UniqueConnection keeps a repeated setDevice with the same device from connecting the
        // slot twice.
        if (MZDeviceAttribute *attribute = device->findAttribute(routingId(column)))
            connect(attribute, qOverload<int>(&MZDeviceAttribute::mValueChanged), this,
                    &CombinedFrequencyDialog::mDealAttributeChanged, Qt::UniqueConnection);
    }
}

void CombinedFrequencyDialog::retranslate()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("路由设置"), tr("title"), tr("titleText"), tr("close"));
    m_background->setText(QString());
    m_inputs->setText(tr("输入"));
    m_outputs->setText(tr("输出"));
    kvSetStyleClass(m_inputs, {tr("textStyle1")});
    kvSetStyleClass(m_outputs, {tr("textStyle1")});
}

MZCheckBox *CombinedFrequencyDialog::button(int row, int column) const
{
    // Null both for a cell outside the grid and for a widget there that is not an MZCheckBox.
    return qobject_cast<MZCheckBox *>(m_grid->widgetAt(row, column));
}

void CombinedFrequencyDialog::mDealChekcBoxChanged(bool)
{
    qCDebug(kvLogWindow, "mDealChekcBoxChanged");
    if (!m_device)
        return;
    auto *box = qobject_cast<MZCheckBox *>(sender());
    if (!box)
        return;
    int row = 0;
    int column = 0;
    // indexOf gives -1 for a widget that is not in the grid, and cellOf rejects that index.
    if (!m_grid->cellOf(m_grid->indexOf(box), row, column))
        return;
    // The whole column, so the attribute gets every input of its channel.
    int mask = 0;
    // Example: rows 0 and 2 checked in column 3 give the mask 0b0101 = 5, which is written to
    // channel 4's routing attribute.
    for (int r = 0; r < kInputs; ++r) {
        if (MZCheckBox *b = button(r, column); b && b->isChecked())
            mask |= 1 << r;
    }
    if (MZDeviceAttribute *attribute = m_device->findAttribute(routingId(column)))
        attribute->mSetValue(mask);
}

void CombinedFrequencyDialog::mDealAttributeChanged(int value)
{
    qCDebug(kvLogWindow, "rount Value : %d", value & 0xFF);
    // sender() is null for a direct call, so only calls made through a signal reach the boxes.
    auto *attribute = qobject_cast<MZDeviceAttribute *>(sender());
    if (!attribute)
        return;
    const int column = columnOf(attribute->id());
    if (column < 0)
        return;
    // Set from the attribute: nothing goes back to it.
    for (int r = 0; r < kInputs; ++r) {
        MZCheckBox *b = button(r, column);
        if (!b)
            continue;
        // Only this dialog's own connection is cut, so other receivers of toggled still hear the
        // change.
        disconnect(b, &QAbstractButton::toggled, this, &CombinedFrequencyDialog::mDealChekcBoxChanged);
        // Example: a value of 0x0A checks rows 1 and 3 and unchecks rows 0 and 2. Bits above bit 3
        // are ignored.
        b->setChecked(value & (1 << r));
        connect(b, &QAbstractButton::toggled, this, &CombinedFrequencyDialog::mDealChekcBoxChanged);
    }
}
