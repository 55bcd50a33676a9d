#pragma once

#include "coordinatepoint.h"
#include "valuetypes.h"

#include <QLabel>
#include <QMetaObject>
#include <QVector>

class EQPanel;
class MZStateValue;

// One point of the EQ graph: an EQ band, or the high-pass or low-pass point of
// a channel. The user sees and drags a small label (its text "1".."31", "HPF",
// "LPF"); as a moveable point its x is the frequency in Hz and its y the gain
// in dB. It keeps the band's or filter's other settings, writes every change
// into the value holder it is bound to, has the view recompute its curve and
// announces the change.
class GraphicsEQPoint : public QLabel, public CoordinatePointWidget
{
    Q_OBJECT
    Q_INTERFACES(CoordinatePointMoveable)

public:
    explicit GraphicsEQPoint(QWidget *parent = nullptr);
    ~GraphicsEQPoint() override;

    // The point series, and so the curve, the point belongs to; set by its owner.
    int seriesIndex = 0;

    // A new holder owned by the point, holding v; not bound.
    void addState(EQPointValue v);
    void addState(EQPointValueSlope v);
    // Null for an index outside the holders.
    MZStateValue *state(int index) const;
    int stateCount() const { return m_states.size(); }
    MZStateValue *boundState() const { return m_boundState; }
    // Binds the holder at index, loads its value as it is (no clamping, lock or
    // not), refreshes with signals, and from then on follows the holder. An
    // index outside the holders does nothing.
    void changeState(int index);

    // EQPointKind; refreshes with signals.
    void setPointKind(int kind);
    int pointKind() const override { return m_pointKind; }
    // A locked point keeps its frequency and Q (graphic EQ): only its gain moves.
    void setFrequencyLocked(bool locked) { m_frequencyLocked = locked; }
    bool isFrequencyLocked() const { return m_frequencyLocked; }
    // Emits mChecked only when the flag changes.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    float qValue() const { return m_q; }
    int curveCode() const { return m_curveCode; }
    int bandType() const { return m_bandType; }
    int slopeType() const { return m_slopeType; }
    int curveType() const { return m_curveType; }
    // The point as a band {0, band type, x, y, Q} and as a filter {x, slope, curve type}.
    EQPointValue eqPointValue() const;
    EQPointValueSlope eqPointValueSlope() const;

    // Derives the curve code (and a crossover's Q), writes the bound holder,
    // has the view recompute the point's curve and, with emitSignals, announces
    // the values.
    void refresh(bool emitSignals);

    // The moveable point.
    void notifyChanged(bool emitSignals) override;
    void setX(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false) override;
    void setY(float value, bool notify = true, bool emitSignals = true, bool skipConstrain = false) override;
    bool contains(double x, double y) const override;
    QPointF pixelPos() const override;
    void notifyMoved() override;

    // The point as its series places it.
    QWidget *widget() override { return this; }
    void notifyPlaced(const QPoint &topLeft) override;

signals:
    void mValueChanged(float fGain, float fFreq, float fQValue);
    void mMoved(float fGain, float fFreq);
    void mousePressed();
    void mValueChangedGain(float fGain);
    void mValueChangedFreq(float fFreq);
    void mValueChangedQ(float fQValue);
    void mValueChanged(EQPointValue value);
    void mValueChanged(EQPointValueSlope value);
    void mValueChangedType(int nType);
    void mValueChangedSlopType(int nCode);
    void mChecked(bool bChecked);
    void mPosChanged(QPoint ptPos);

public slots:
    // A new slope is stored; with bTouchPoint the point also refreshes.
    void mSetSlopType(SlopeType type, bool bTouchPoint);
    void mSetSlopType(SlopeType type);
    void mSetNormalPointType(NormalEQPointType type);
    // Filter curve type; a crossover's Q follows from it.
    void mSetCurverType(int nType);
    void mSetQValue(float fValue);
    // These store the value unclamped: the drag alone is kept inside the limits.
    void mSetXValue(float fValue);
    void mSetYValue(float fValue);
    void mSetEQPointValue(EQPointValue nValue);
    // The frequency is kept inside the filter's fixed range (19.6 Hz for a
    // high-pass, 19.7 Hz for a low-pass, to 20600 Hz), never inside the drag
    // limits: those bound the user's drag only, and the EQ page narrows them
    // to keep the low-pass above the high-pass, which must not rewrite a
    // value that comes from a scene or the amplifier.
    void mSetEQPointValue(EQPointValueSlope nValue);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class EQPanel; // places a new point from its initialisation record

    void deriveCurve();
    void writeBoundState();
    void unbindState();

    int m_pointKind = EQPointKind_Band;
    int m_bandType = NormalEQPointType_Peak;
    int m_slopeType = SlopeType_6dB;
    int m_curveType = CurveType_Linkwitz;
    float m_q = 0.0f;
    int m_curveCode = 0;
    bool m_frequencyLocked = false;
    bool m_checked = false;

    QVector<MZStateValue *> m_states;
    MZStateValue *m_boundState = nullptr;
    QMetaObject::Connection m_stateConnection;

    // While the point writes its holder, the holder hands the same value back:
    // that echo stores the value but does not refresh again.
    bool m_writingState = false;
    bool m_stateEchoed = false;
};
