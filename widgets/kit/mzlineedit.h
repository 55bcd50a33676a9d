#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>

#include <functional>

class MZStateValue;

// A line edit that holds a number: every value goes through one pipeline
// (snap to the step, clamp to the range, round to the decimals) and is shown
// with a fixed number of decimals and a unit suffix, or as a special text at
// one special value. Up/Down and the wheel step it; what the user types is
// read when editing finishes.
//
// The edit can own several value holders (one per channel) and be bound to
// one of them: the bound holder and the edit then follow each other.
class MZLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using StepCallback = std::function<float(float)>;
    using DecimalsCallback = std::function<int(float)>;

    explicit MZLineEdit(QWidget *parent = nullptr);
    ~MZLineEdit() override;

    // Both ends are rounded to the current decimals. The present value is not re-clamped.
    void setRange(float min, float max);
    void setDecimals(int decimals) { m_decimals = qint8(decimals); }
    void setStep(float step) { m_step = step; }
    // The value is rounded to the current decimals; the display changes with the next value.
    void setSpecialValueText(float value, const QString &text);
    void setSuffix(const QString &suffix) { m_suffix = suffix; }
    void setSnapToStep(bool on) { m_snapToStep = on; }
    // Called with every new value; the result is the step (or decimals) from then on.
    void setStepCallback(StepCallback callback) { m_stepCallback = std::move(callback); }
    void setDecimalsCallback(DecimalsCallback callback) { m_decimalsCallback = std::move(callback); }

    float value() const { return m_value; }
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    int decimals() const { return m_decimals; }
    float step() const { return m_step; }

    // A new holder set to v, owned by the edit; not bound.
    MZStateValue *addState(float v);
    // The holder at index, or null when there is none.
    MZStateValue *state(int index) const;
    int stateCount() const { return m_states.size(); }
    // Binds the holder at index; an index outside the holders does nothing.
    void changeState(int index);

    void stepUp();
    void stepDown();

    // Shows no number: the value is unknown (NaN) until the next one, which is
    // taken whatever it is. Nothing is announced, and no holder hears of it.
    void showNoValue();

signals:
    void mValueChanged(float fValue);
    void mGetFocus();

public slots:
    void mSetValue(float fValue);
    void mDealInput();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    float snap(float x) const;
    float roundToDecimals(float x) const;
    float parse(const QString &text) const;

    float m_value = 1.0f;
    qint8 m_decimals = 1;
    float m_step = 0.1f;
    QList<MZStateValue *> m_states;
    MZStateValue *m_boundState = nullptr;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    bool m_rangeEnabled = false;
    QString m_specialText;
    float m_specialValue = 0.0f;
    bool m_specialEnabled = false;
    QString m_lastText;
    QString m_suffix;
    StepCallback m_stepCallback;
    DecimalsCallback m_decimalsCallback;
    bool m_snapToStep = false;
};
