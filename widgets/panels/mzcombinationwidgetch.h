#pragma once

#include "mzwidget.h"

class MZCheckBox;
class MZLineEdit;
class MZRadioButton;
class MZSlider;
class QComboBox;
class QLabel;

// The index of a strip's source combo; the main window keeps it equal to the
// channel's input routing.
enum ChannelSource : int {
    ChannelSource_Empty = 0,
    ChannelSource_FL = 1,
    ChannelSource_FR = 2,
    ChannelSource_RL = 3,
    ChannelSource_RR = 4,
    ChannelSource_FLFR = 5,
    ChannelSource_FLRL = 6,
    ChannelSource_FRRR = 7,
};

// The strip of one output channel: channel button with the channel's name,
// input source, output gain on a slider and a number field, mute and phase.
// The strip only keeps its own controls consistent (slider and gain field,
// phase caption); the main window binds them to the channel's attributes.
class MZCombinationWidgetCH : public MZCombinationWidget
{
    Q_OBJECT
public:
    explicit MZCombinationWidgetCH(QWidget *parent = nullptr);

    MZRadioButton *getChannelButton() const { return m_channelButton; }
    QComboBox *getSourceComboBox() const { return m_sourceCombo; }
    MZLineEdit *getGainEdit() const { return m_gainEdit; }
    MZCheckBox *getMuteCheckBox() const { return m_muteBox; }
    MZCheckBox *getPhaseCheckBox() const { return m_phaseBox; }

    // The text of the channel label and of both link flags.
    void setChannelName(const QString &name);
    // The flags that mark a channel joined in a link.
    void setLinkFlagVisible(bool visible);
    void setLinkFlag2Visible(bool visible);
    // The long gain scale makes room where the source combo is not shown.
    void setLongScale(bool longScale);

    // Source names, the muted text (shown from the gain's next value on) and
    // the phase caption in the installed language.
    void mRetranslateUi();

public slots:
    void mDealSetGainBySlider(int nValue);
    void mDealSetGainByEdit(float fValue);
    void mDealPN(bool bChecked);

private:
    MZRadioButton *m_channelButton;
    QLabel *m_channelLabel;
    QComboBox *m_sourceCombo;
    MZSlider *m_gainSlider;
    MZLineEdit *m_gainEdit;
    MZCheckBox *m_muteBox;
    MZCheckBox *m_phaseBox;
    QLabel *m_phaseCaption;
    QLabel *m_linkFlag1;
    QLabel *m_linkFlag2;
    QWidget *m_shortScaleFrame;
    QWidget *m_longScaleFrame;
};
