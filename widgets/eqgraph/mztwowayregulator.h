#pragma once

#include "valuetypes.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class GraphicsEQPoint;
class MZBall;
class QLabel;
class QWidget;

// The Q control on the EQ graph: two handles left and right of the selected
// band and a label with the band's frequency, gain and Q. A handle dragged
// towards the band raises Q, away from it lowers Q; a click on a handle lowers
// Q by one step. The handles stand `handle gap` pixels from the band at the
// largest Q and `range` pixels further out at the smallest.
class MZTwoWayRegulator : public QObject
{
    Q_OBJECT
public:
    // The view is the parent of the regulator and of its handles and label.
    explicit MZTwoWayRegulator(QWidget *view);

    void setPoint(GraphicsEQPoint *point);
    GraphicsEQPoint *point() const { return m_point; }
    void setRange(int pixels) { m_range = pixels; }
    int range() const { return m_range; }
    void setValueRange(double minimum, double maximum);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    // Handle position 0..range; larger is closer to the band.
    int pos() const { return m_pos; }
    double step() const { return m_step; }
    // Shows or hides both handles and the label.
    void setVisible(bool visible);
    bool isVisible() const;

    MZBall *leftHandle() const { return m_left; }
    MZBall *rightHandle() const { return m_right; }
    QLabel *label() const { return m_label; }

    static constexpr int kHandleGap = 20;
    static constexpr int kLabelOffset = 15;

signals:
    void mValueChanged(double dValue);
    void mPosChanged(int nPos);

public slots:
    void mSetPos(int nPos);
    void mSetValue(double dValue);
    void mUpdatePos();
    void mDealEQPointValueChanged(EQPointValue v);
    void mDealValueChanged(double dValue);
    void mDealPosChanged(int X, int nY);
    void mDealClickBtn();
    void mDealPosChanged(QPoint ptPos);

private:
    void showValues(float frequency, float gain, float q);

    MZBall *m_left;
    MZBall *m_right;
    QLabel *m_label;
    QPointer<GraphicsEQPoint> m_point;
    int m_range = 0;
    int m_pos = 0;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_value = 0.0;
    double m_step = 0.5;
    // The regulator is taking a value from its band: its own change must not
    // go back to the band, nor a handle drag meanwhile.
    bool m_takingFromPoint = false;
    // The regulator is giving its value to the band: the band's answer is not
    // taken back.
    bool m_givingToPoint = false;
};
