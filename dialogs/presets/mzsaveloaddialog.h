#pragma once

#include "dialogframe.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// Picks one of the amplifier's six user presets, or asks for a scene file.
// The dialog knows nothing of the device: its owner turns the two signals
// into a preset load or save and a file dialog.
class MZSaveLoadDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MZSaveLoadDialog(QWidget *parent = nullptr);

    // Title, upper caption, lower caption and file button.
    void setTexts(const QString &title, const QString &upperCaption, const QString &lowerCaption,
                  const QString &buttonText);
    // The form's own texts and style classes in the current language.
    void retranslate();

    QButtonGroup *modeGroup() const { return m_group; }

signals:
    void mModesChecked(int);
    void mButtonClicked();

public slots:
    void mSetMode(int n);
    void mDealModesChecked(int nID);
    void mDealButtonClicked();

private:
    QButtonGroup *m_group;
    KvDialogFrame m_frame;
    QLabel *m_upperCaption;
    QLabel *m_lowerCaption;
    std::array<QRadioButton *, 6> m_radios{};
    std::array<QLabel *, 6> m_numbers{};
    QPushButton *m_fileButton;
};
