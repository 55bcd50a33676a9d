#pragma once

#include "valuetypes.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <vector>

// v rounded to `decimals` decimals as the controls show it: printed with that
// many decimals and read back. Holders, edits and sliders all round this way.
inline float kvRoundToDecimals(float v, int decimals)
{
    return QString::number(double(v), 'f', decimals).toFloat();
}

// What an MZStateValue holds, as far as valueKind() has looked.
enum MZStateValueKind : int {
    MZStateValueKind_Float = 0,
    MZStateValueKind_Int = 1,
    MZStateValueKind_Bool = 2,
    MZStateValueKind_EQPointValue = 3,
    MZStateValueKind_EQPointValueSlope = 4,
    MZStateValueKind_Button = 5,
};

// A value holder behind a control that edits the same setting of several
// channels: the control keeps one holder per channel and shows one at a time;
// the device attributes bind to the holders, not to the control.
//
// A holder stores and notifies only on a real change, always the untyped
// signal first and then the one of the stored value's type, so controls and
// attributes wired to it both ways settle after one pass.
class MZStateValue : public QObject
{
    Q_OBJECT
public:
    MZStateValue();

    QVariant value() const { return m_value; }
    float toFloat() const { return m_value.toFloat(); }
    int toInt() const { return m_value.toInt(); }
    bool toBool() const { return m_value.toBool(); }
    // The band or filter held now, else the one held last (all zero if none ever was).
    EQPointValue toEQPointValue() const { return m_lastEQPoint; }
    EQPointValueSlope toEQPointValueSlope() const { return m_lastSlope; }
    QAbstractButton *button() const { return m_button; }

    // Looks at the stored value and remembers its kind; an invalid value or
    // one of another type leaves the kind as it was.
    MZStateValueKind valueKind();

signals:
    void mValueChanged(float fValue);
    void mValueChanged(int nValue);
    void mValueChanged(bool bValue);
    void mValueChanged(EQPointValue EQpvValue);
    void mValueChanged(EQPointValueSlope EQpvValue);
    void mValueChanged(QVariant varValue);
    void mValueChanged(QAbstractButton *pButton);

public slots:
    void mSetValue(QVariant varValue);
    // Floats are kept to four decimals.
    void mSetValue(float fValue);
    void mSetValue(int nValue);
    void mSetValue(bool bValue);
    void mSetValue(EQPointValue EQpvValue);
    void mSetValue(EQPointValueSlope EQpvValue);
    // The checked button of a button group, kept apart from the value.
    void mSetValue(QAbstractButton *pButton, bool bSendSignal = false, int ID = 0);

private:
    bool isSame(const QVariant &v) const;
    void emitTyped();

    QVariant m_value;
    QPointer<QAbstractButton> m_button;
    MZStateValueKind m_kind = MZStateValueKind_Float;
    EQPointValue m_lastEQPoint;
    EQPointValueSlope m_lastSlope;
};

// Keeps several objects alike. The members are not owned; a member that is
// destroyed leaves the list.
class MZWidgetSynchronizer : public QObject
{
    Q_OBJECT
public:
    explicit MZWidgetSynchronizer(QObject *parent = nullptr);

    void append(QObject *member);
    const QList<QObject *> &members() const { return m_members; }

private:
    QList<QObject *> m_members;
};

// Shows one choice in two places: when one member button is checked or
// unchecked, the others follow.
class MZWidgetSynchronizerRadioButton : public MZWidgetSynchronizer
{
    Q_OBJECT
public:
    explicit MZWidgetSynchronizerRadioButton(QObject *parent = nullptr);

    // Adds a button; all members become checked if any one is.
    virtual void addWidget(QObject *button);
    virtual bool anyChecked() const;

    void setAllChecked(bool checked);
    void disconnectAll();
    void connectAll();
    void ensureConnected();
    bool isConnected() const { return m_connected; }

public slots:
    void mSelected(bool bChekcked);

private:
    static QAbstractButton *asButton(QObject *o) { return qobject_cast<QAbstractButton *>(o); }

    bool m_connected = true;
    QPointer<QAbstractButton> m_rememberedChecked;
};

// Mirrors a value among holders: a change of one member is set into all
// others (linked channels, the per-channel curves).
class MZWidgetSysnchronizerStateValue : public MZWidgetSynchronizer
{
    Q_OBJECT
public:
    explicit MZWidgetSysnchronizerStateValue(QObject *parent = nullptr);
    ~MZWidgetSysnchronizerStateValue() override;

    void addStateValue(MZStateValue *state);
    void disconnectAll();
    void connectAll();
    void ensureDisconnected();
    void ensureConnected();
    bool isConnected() const { return m_connected; }

    // Copies the value of the member at index to all others and leaves the
    // synchronizer connected. An index outside the members does nothing.
    void syncFrom(int index);

public slots:
    void mDealValueChanged(QVariant varValue);

private:
    void mirror(QObject *source, const QVariant &v);

    bool m_connected = false;
};

// A list of state synchronizers switched together. Owns them.
class MZWSSList
{
public:
    MZWSSList() = default;
    MZWSSList(const MZWSSList &) = delete;
    MZWSSList &operator=(const MZWSSList &) = delete;
    virtual ~MZWSSList();

    MZWidgetSysnchronizerStateValue *createSynchronizer();
    void clear();
    void disconnectAll();
    void connectAll();
    // `index` is the position of the source holder inside each synchronizer.
    void syncFrom(int index);

    int count() const { return int(m_synchronizers.size()); }
    MZWidgetSysnchronizerStateValue *at(int i) const { return m_synchronizers.at(size_t(i)); }

private:
    std::vector<MZWidgetSysnchronizerStateValue *> m_synchronizers;
};
