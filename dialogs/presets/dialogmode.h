#pragma once

#include "dialogwidgets.h"

#include <QStringList>

#include <array>
#include <memory>

enum DIALOG_TYPE {
    DIALOG_TYPE_CALL = 0x5501, // load
    DIALOG_TYPE_SAVE = 0x5502, // save
};

// Any value other than English selects Chinese.
enum LANGUAGE_NUM {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
};

// The rename box of a preset: one short name, OK and Cancel.
class DialogModeEditor : public Dialog
{
    Q_OBJECT
public:
    explicit DialogModeEditor(QWidget *parent = nullptr);

    Label *nameLabel() const { return m_label; }
    LineEdit *nameEdit() const { return m_edit; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void buttonOkClicked(QString text);
    void buttonCancelClicked();

public slots:
    void setNameValue(const QString &iStr);
    void onButtonOkClicked();
    void updateLanguageText(LANGUAGE_NUM iLanguage);

private:
    void buildContents();

    Label *m_label = nullptr;
    LineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Six nameable preset buttons M1 to M6 and a file button. The save kind
// renames a preset on a right click (which also saves into it: the new name
// is reported as a choice of that preset).
class DialogMode : public Dialog
{
    Q_OBJECT
public:
    explicit DialogMode(QWidget *parent = nullptr);
    ~DialogMode() override;

    void setup(int dialogType, int currentMode, const QString &title, const QString &upperCaption,
               const QString &lowerCaption, const QString &buttonText, int x, int y, int width, int height,
               const QString &styleSheet, int flag);

    int dialogType() const { return m_type; }
    PushButtonChoose *modeButton(int num) const;
    PushButtonChoose *selectedButton() const { return m_selected; }
    PushButtonSystem *fileButton() const { return m_fileButton; }
    DialogModeEditor *editor() const { return m_editor.get(); }

signals:
    void evt_click(QString str);
    void evt_modeClick(int num);

public slots:
    void onButtonOkClicked(QString iText);
    void onButtonCancelClicked();
    // Meant for the editor's close button, which signals nothing: never called.
    void onButtonCloseClicked();
    void on_click();
    void on_modeClick();
    void on_modeRightClick();
    void setModeText(int num, QString iName);
    QString getModeText(int num);
    void setNameLst(QStringList iLst);
    void updateLanguageText(LANGUAGE_NUM iLanguage);
    void setCurrentMode(int index);
    void setCallOrSaveMode(int mode);

private:
    void selectButton(PushButtonChoose *button);
    // Widens the captions and the hint to their texts; a hint that no longer
    // fits beside the upper caption moves to the line above it.
    void fitCaptions();

    int m_type = 0;
    Label *m_upperCaption;
    Label *m_separator;
    Label *m_lowerCaption;
    Label *m_hint;
    std::array<PushButtonChoose *, 6> m_buttons{};
    PushButtonChoose *m_selected = nullptr;
    PushButtonSystem *m_fileButton;
    std::unique_ptr<DialogModeEditor> m_editor;
    PushButtonChoose *m_rightClicked = nullptr;
};
