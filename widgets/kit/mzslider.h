#pragma once

#include <QList>
#include <QSlider>

class MZStateValue;

// A slider whose integer position stands for a float value: position p is
// worth (p - minimum()) x step + minValue. User moves can be held inside
// position limits. It may also serve as a plain integer slider, and can keep
// per-channel positions in value holders.
class MZSlider : public QSlider
{
    Q_OBJECT
public:
    explicit MZSlider(QWidget *parent = nullptr);
    explicit MZSlider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~MZSlider() override;

    // The integer range stays reachable for callers that use positions directly.
    using QAbstractSlider::setRange;
    // Float range: positions 0 .. N over [min, max] in steps of `step`, all
    // three rounded to one decimal. A step that rounds to zero leaves the
    // slider as it was.
    void setRange(float min, float max, float step);

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    float step() const { return m_step; }
    // The float value of a position.
    float valueOfPosition(int position) const;

    // User moves (drag, click, keys) stay inside [lo, hi]; setValue and the wheel do not.
    void setPositionLimits(int lo, int hi);
    int positionLimitMin() const { return m_limitMin; }
    int positionLimitMax() const { return m_limitMax; }

    // New position holders, not bound.
    void addState(float v);
    void addState(int v);
    MZStateValue *state(int index) const;
    int stateCount() const { return m_states.size(); }

signals:
    void mValueChanged(float fValue);
    void mGetFocus();

public slots:
    void mValueChange(int nValue);
    // Binds the holder at index and moves to its position; an index outside the holders does nothing.
    void mChangeState(int nIndex);
    // Moves to the position nearest to the value.
    void mSetValue(float fValue);
    void mDealNewPos(int nAction);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void init();

    QList<MZStateValue *> m_states;
    MZStateValue *m_boundState = nullptr;
    float m_step = 0.1f;
    float m_minValue = 0.0f;
    float m_maxValue = 0.0f;
    int m_wheelStep = 1;
    int m_limitMin = 0;
    int m_limitMax = 0;
    bool m_limitsEnabled = false;
};

// Panels drive some sliders by position alone, a position being a tenth of
// the value (a gain in dB, a frequency in Hz). The value of a position:
inline float kvTenthsValue(int position)
{
    return float(position / 10.0);
}

// The position of a finite value: the nearest tenth. As a float 4.2 is
// 4.1999998..., and cutting off the rest would put it on 41, which reads
// back as 4.1.
inline int kvTenthsPosition(float value)
{
    return qRound(double(value) * 10.0);
}
