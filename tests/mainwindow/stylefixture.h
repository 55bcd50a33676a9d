/*
 * Builds a frameless MZWidget named "KV260Form" that stands in for the main window in style tests.
 * The constructor sets the base sheet from KV260Style, adds a channel strip and a fixed set of
 * labelled children at set geometries, then hands the finished widget to the style object. After
 * that, each resize runs MZWidget's own handling before the style's, and tests read the style
 * through style().
 */
#pragma once

// A small stand-in for the main window: an MZWidget named as the window, its
// sheet set before any child exists, children that carry the object names and
// style classes whose sizes the window's height scales, and the window's
// resize order (the proportional layout first, then the style).

#include "kv260style.h"
#include "mzcombinationwidgetch.h"
#include "mzlineedit.h"
#include "mzwidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class StyleFixtureWindow : public MZWidget
{
public:
    StyleFixtureWindow()
    {
        setObjectName(QStringLiteral("KV260Form"));
        setWindowFlags(Qt::FramelessWindowHint);
        setStyleSheet(KV260Style::baseSheet());

        auto *strip = new MZCombinationWidgetCH(this);
        strip->setObjectName(QStringLiteral("main_widget_ch1"));
        strip->setGeometry(115, 469, 100, 200);
        strip->setChannelName(QStringLiteral("CH1"));

        child<QLabel>("eqParam_label_eqpass", nullptr, QRect(12, 66, 1000, 180))->setText(QStringLiteral("直通"));
        child<QLabel>("title_label_Lowss", "textSize1", QRect(742, 34, 75, 16))->setText(QStringLiteral("低优先级音源"));
        child<QLabel>("mainVolume_label_mainVolume", nullptr, QRect(10, 470, 93, 16))->setText(QStringLiteral("主音量"));
        child<QRadioButton>("main_checkbox_ms", "DelayUintRadioButtons", QRect(820, 469, 71, 20))
            ->setText(QStringLiteral("毫秒"));
        child<QCheckBox>("eqs_checkBox_lockfq", nullptr, QRect(17, 246, 37, 36));
        child<QRadioButton>("title_rbtn_peq", "deqBtn", QRect(970, 970, 78, 22))->setText(QStringLiteral("PEQ"));
        child<QCheckBox>("title_rbtn_hl", "titleSoundSource", QRect(305, 919, 91, 24))->setText(QStringLiteral("高电平"));
        child<MZLineEdit>("ais_edit_ais", "eqEditStyle", QRect(155, 300, 170, 22));
        child<MZLineEdit>("mainVolume_lineedit_gain", "editLineStyle", QRect(25, 643, 64, 22));
        child<QPushButton>("title_btn_connect", nullptr, QRect(1049, 650, 127, 26))->setText(QStringLiteral("未连接"));

        // Called last, so the sheet and every child are already in place when the style takes the
        // widget.
        m_style.takeBase(this);
    }

    const KV260Style &style() const { return m_style; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        MZWidget::resizeEvent(event);
        // Comes after the base handler, so the style sees the layout the base handler has already
        // applied.
        m_style.resized(this);
    }

private:
    template <typename T>
    T *child(const char *name, const char *styleClass, const QRect &geometry)
    {
        // Parented to the window, which owns the child and deletes it with itself.
        auto *w = new T(this);
        w->setObjectName(QString::fromLatin1(name));
        // With a null styleClass the "class" property stays unset; otherwise it holds a one-item
        // QStringList.
        if (styleClass)
            w->setProperty("class", QStringList{QString::fromLatin1(styleClass)});
        w->setGeometry(geometry);
        return w;
    }

    // Takes the widget once at the end of construction and is told again after every resize.
    KV260Style m_style;
};
