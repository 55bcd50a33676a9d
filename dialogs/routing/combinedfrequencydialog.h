#pragma once

#include "dialogframe.h"

#include <QDialog>

class DataGrid;
class MZCheckBox;
class MZVirtualDevice;
class QLabel;

// The input routing of CH1 to CH6: four input rows (FL, FR, RL, RR) by six
// channel columns of toggle buttons. Each column is the input mask of one
// channel (bit r for row r) and follows that channel's routing attribute
// both ways; a toggle goes to the attribute at once.
class CombinedFrequencyDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kInputs = 4;
    static constexpr int kChannels = 6;

    explicit CombinedFrequencyDialog(QWidget *parent = nullptr);

    // Follows the routing attributes of CH1 to CH6 from their next change on
    // (their present values are not read).
    void setDevice(MZVirtualDevice *device);
    void retranslate();

    DataGrid *grid() const { return m_grid; }
    // The button of an input row and a channel column; null outside the grid.
    MZCheckBox *button(int row, int column) const;

public slots:
    void mDealAttributeChanged(int value);
    void mDealChekcBoxChanged(bool toggled);

private:
    KvDialogFrame m_frame;
    DataGrid *m_grid;
    QLabel *m_background;
    QLabel *m_inputs;
    QLabel *m_outputs;
    MZVirtualDevice *m_device = nullptr;
};
