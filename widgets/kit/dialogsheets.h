#pragma once

#include <QString>

// The style sheets of the small dialogs. They select on the "class" property
// (see kvSetStyleClass) and on object names; every image comes from the
// built-in image folder.

// The colours in which the dialogs' sheets differ.
struct KvDialogColours
{
    const char *titleText; // the title and the texts of some buttons
    const char *body;      // .main
    const char *bodyText;  // .mainText
    const char *pressed;   // a pressed .mainBtn
};

// The rules every dialog sheet shares, in this order: title bar, font, title
// text, body, body text, buttons, and the close button's images.
inline QString kvDialogBaseSheet(const KvDialogColours &c)
{
    return QStringLiteral(".title{background-color:#363738;}"
                          "QWidget{font-family:SimHei;}"
                          ".titleText{font-size:14px;color:%1;}"
                          ".main{background-color:%2;}"
                          ".mainText{font-family:SimHei;font-size:14px;color:%3;}"
                          ".mainBtn{background-color:#4e4f51;border-radius:4px;}"
                          ".mainBtn:pressed{background-color:%4;border-radius:4px;}"
                          ".close{background:url(:/Res_KV510/Images/small_close.png);border:inset;}"
                          ".close:pressed{background:url(:/Res_KV510/Images/small_close_move.png);border:inset;}")
        .arg(QLatin1String(c.titleText), QLatin1String(c.body), QLatin1String(c.bodyText),
             QLatin1String(c.pressed));
}

// The round indicators of .rbtn radio buttons; `extra` adds declarations to both rules.
inline QString kvRoundIndicatorRules(const QString &extra = QString())
{
    return QStringLiteral(".rbtn::indicator::unchecked{background:url(:/Res_KV510/Images/delay_dot.png);%1}"
                          ".rbtn::indicator::checked{background:url(:/Res_KV510/Images/delay_dot_click.png);%1}")
        .arg(extra);
}

// White body under the dark title bar: the confirmation and question boxes.
inline QString kvLightDialogSheet()
{
    return kvDialogBaseSheet({"rgba(254,254,254,1)", "#ffffff", "#000000", "#3C85B3"});
}

// Dark body, with round indicators for radio buttons as high as the buttons.
inline QString kvDarkDialogSheet()
{
    return QStringLiteral(
        ".title {\n"
        "    background-color: #363738;\n"
        "}\n"
        "QWidget {\n"
        "    font-family: SimHei;\n"
        "}\n"
        ".titleText {\n"
        "    font-size: 14px;\n"
        "    color: #999999;\n"
        "}\n"
        ".main {\n"
        "    background-color: #2c2d2e;\n"
        "}\n"
        ".mainText {\n"
        "    font-family: SimHei;\n"
        "    font-size: 14px;\n"
        "    color: #fefefe;\n"
        "}\n"
        ".mainBtn {\n"
        "    background-color: #4e4f51;\n"
        "    border-radius: 4px;\n"
        "}\n"
        ".mainBtn:pressed {\n"
        "    background-color: #3C85B3;\n"
        "    border-radius: 4px;\n"
        "}\n"
        ".close {\n"
        "    background: url(:/Res_KV510/Images/small_close.png);\n"
        "    border: inset;\n"
        "}\n"
        ".close:pressed {\n"
        "    background: url(:/Res_KV510/Images/small_close_move.png);\n"
        "    border: inset;\n"
        "}\n"
        // The dots are drawn 24 pixels square; as a background they would be
        // cut to the indicator's corner, so they are scaled to fit it whole.
        ".rbtn::indicator {\n"
        "    width: 16px;\n"
        "    height: 16px;\n"
        "}\n"
        ".rbtn::indicator::unchecked {\n"
        "    border-image: url(:/Res_KV510/Images/delay_dot.png);\n"
        "}\n"
        ".rbtn::indicator::checked {\n"
        "    border-image: url(:/Res_KV510/Images/delay_dot_click.png);\n"
        "}\n");
}

// The free-link dialog: light grey title bar, white body, round balls.
inline QString kvFreeLinkDialogSheet()
{
    return QStringLiteral(
        ".title{background-color:rgba(240,240,240,1);}"
        "QWidget{font-family:SimHei;}"
        ".titleText{font-size:14px;color:black;}"
        ".main{background-color:rgba(255,255,255,1);}"
        ".mainText{font-family:SimHei;font-size:14px;color:black;}"
        ".mainBtn{background-color:rgba(240,240,240,1);border-radius:4px;}"
        ".mainBtn:pressed{background-color:rgba(249,97,215,1);}"
        ".close{background:url(:/Res_KV510/Images/close_but.png);border:inset;}"
        ".close:pressed{background:url(:/Res_KV510/Images/close_but_click.png);border:inset;}"
        ".modesRBTN::indicator{width:36px;height:36px;}"
        ".modesRBTN::indicator:unchecked{border-image:url(:/Res_KV510/Images/round_but.png);}"
        ".modesRBTN::indicator:unchecked:pressed{border-image:url(:/Res_KV510/Images/round_but_click.png);}"
        ".modesRBTN::indicator:checked{border-image:url(:/Res_KV510/Images/round_but_click.png);}"
        "#main_btn_btn{border-image:url(:/Res_KV510/Images/confirm_but.png);}"
        "#main_btn_btn:pressed{border-image:url(:/Res_KV510/Images/confirm_but_click.png);}"
        ".FreeJoinBtn{border-image:url(:/Res_KV510/Images/round_but.png);}"
        ".FreeJoinBtn:pressed{border-image:url(:/Res_KV510/Images/round_but_click.png);}");
}
