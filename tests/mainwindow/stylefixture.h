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

        label(QStringLiteral("eqParam_label_eqpass"), {}, QRect(12, 66, 1000, 180), QStringLiteral("直通"));
        label(QStringLiteral("title_label_Lowss"), QStringLiteral("textSize1"), QRect(742, 34, 75, 16),
              QStringLiteral("低优先级音源"));
        label(QStringLiteral("mainVolume_label_mainVolume"), {}, QRect(10, 470, 93, 16), QStringLiteral("主音量"));

        auto *ms = new QRadioButton(QStringLiteral("毫秒"), this);
        ms->setObjectName(QStringLiteral("main_checkbox_ms"));
        ms->setProperty("class", QStringList{QStringLiteral("DelayUintRadioButtons")});
        ms->setGeometry(820, 469, 71, 20);

        auto *lock = new QCheckBox(QStringLiteral("CheckBox"), this);
        lock->setObjectName(QStringLiteral("eqs_checkBox_lockfq"));
        lock->setGeometry(17, 246, 37, 36);

        auto *peq = new QRadioButton(QStringLiteral("PEQ"), this);
        peq->setObjectName(QStringLiteral("title_rbtn_peq"));
        peq->setProperty("class", QStringList{QStringLiteral("deqBtn")});
        peq->setGeometry(970, 970, 78, 22);

        auto *highLevel = new QCheckBox(QStringLiteral("高电平"), this);
        highLevel->setObjectName(QStringLiteral("title_rbtn_hl"));
        highLevel->setProperty("class", QStringList{QStringLiteral("titleSoundSource")});
        highLevel->setGeometry(305, 919, 91, 24);

        auto *ais = new MZLineEdit(this);
        ais->setObjectName(QStringLiteral("ais_edit_ais"));
        ais->setProperty("class", QStringList{QStringLiteral("eqEditStyle")});
        ais->setGeometry(155, 300, 170, 22);

        auto *gain = new MZLineEdit(this);
        gain->setObjectName(QStringLiteral("mainVolume_lineedit_gain"));
        gain->setProperty("class", QStringList{QStringLiteral("editLineStyle")});
        gain->setGeometry(25, 643, 64, 22);

        auto *connect = new QPushButton(QStringLiteral("未连接"), this);
        connect->setObjectName(QStringLiteral("title_btn_connect"));
        connect->setGeometry(1049, 650, 127, 26);

        m_style.takeBase(this);
    }

    const KV260Style &style() const { return m_style; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        MZWidget::resizeEvent(event);
        m_style.resized(this);
    }

private:
    void label(const QString &name, const QString &styleClass, const QRect &geometry, const QString &text)
    {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        if (!styleClass.isEmpty())
            l->setProperty("class", QStringList{styleClass});
        l->setGeometry(geometry);
    }

    KV260Style m_style;
};
