#pragma once

#include <QLabel>
#include <QString>

// The notice that tells whether the amplifier's DSP sound processing is on.
// Switched off it shows its off text and stays up; switched on it shows its
// on text and hides itself a moment later.
class QLabelDSPSwitch : public QLabel
{
    Q_OBJECT
public:
    explicit QLabelDSPSwitch(QWidget *parent = nullptr);

    void setOnText(const QString &text) { m_onText = text; }
    void setOffText(const QString &text) { m_offText = text; }
    QString onText() const { return m_onText; }
    QString offText() const { return m_offText; }
    bool isOn() const { return m_on; }
    // Shows the text of the present state (after a language change).
    void updateText();

public slots:
    void mSetSwtich(bool bOn);
    void mSetSwtich();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QString m_onText;
    QString m_offText;
    int m_timerId = 0;
    bool m_on = true;
};
