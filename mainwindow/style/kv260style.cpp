#include "kv260style.h"

#include "logging.h"
#include "mzwidget.h"
#include "stylesheet.h"

#include <QFile>
#include <QFont>
#include <QWidget>

// The sheet travels in the library's own resource file; a static library
// must register it by hand.
static void registerSheetResource()
{
    Q_INIT_RESOURCE(kv260style);
}

namespace {

// One fragment: a rule with %d where a size goes, and the sizes at the
// design height.
struct Fragment
{
    const char *text;
    int sizes[5];
};

// Numbered as they are written; `order` below is the order they are applied.
const Fragment fragmentTable[16] = {
    {" QWidget {font-size:%dpx} #eqParam_label_eqpass {font-size: %dpx;} #title_label_text {font-size: %dpx;}"
     " #title_btn_disconnect {font-size: %dpx;} #title_btn_connect {font-size: %dpx;}",
     {14, 77, 16, 16, 16}},
    {" .chPN::indicator { width:%d; height:%dpx;}", {37, 26}},
    {" .chPos { font-size:%dpx}", {14}},
    {" .fontStyle1 { font-size:%dpx}", {12}},
    {" .scItemInput { font-size:%dpx}", {12}},
    {" QComboBox QAbstractItemView { font-size:%dpx}", {14}},
    {" .DelayUintRadioButtons::indicator { width:%dpx; height:%dpx}", {20, 20}},
    {" .chPos::drop-down { width:%dpx; height:%dpx;}", {20, 20}},
    {" QPushButton::menu-indicator { width:%dpx;height:%dpx;}", {20, 20}},
    {".deqBtn::indicator { width:%dpx;height:%dpx;}", {78, 22}},
    {".deqModeRBTN::indicator::indicator { width:%dpx;height:%dpx;}", {86, 22}},
    {".deqType::indicator::indicator { width:%dpx;height:%dpx;}", {32, 18}},
    {".titleSoundSource::indicator::indicator { width:%dpx;height:%dpx;}", {24, 24}},
    {"#eqs_checkBox_lockfq::indicator { width:%dpx; height:%dpx; }", {37, 36}},
    {".eqEditStyle { font-size:%dpx; }", {9}},
    {".textSize1 { font-size:%dpx; }", {12}},
};

const int order[16] = {16, 15, 14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The fragment's text with each %d replaced, left to right, by its size
// times `scale`, truncated toward zero.
QString scaled(const Fragment &fragment, long double scale)
{
    QString out;
    int next = 0;
    for (const char *c = fragment.text; *c; ++c) {
        if (c[0] == '%' && c[1] == 'd') {
            out += QString::number(int(fragment.sizes[next++] * scale));
            ++c;
        } else {
            out += QLatin1Char(*c);
        }
    }
    return out;
}

} // namespace

QString KV260Style::baseSheet()
{
    static const QString sheet = [] {
        registerSheetResource();
        QFile file(QStringLiteral(":/mainwindow/kv260form.qss"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(kvLogWindow, "KV260Style: the built-in style sheet is missing");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return sheet;
}

void KV260Style::installFontSubstitutions()
{
    // The Chinese families map to the CJK font the setup installs, which
    // carries Latin letters too. Arial maps to a Latin sans, with the CJK
    // font behind it for the Chinese texts set in Arial.
    const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
    const QString latin = QStringLiteral("DejaVu Sans");
    for (const char *family : {"SimHei", "黑体", "微软雅黑", "SimSun"})
        QFont::insertSubstitution(QString::fromUtf8(family), cjk);
    QFont::insertSubstitutions(QStringLiteral("Arial"), {latin, cjk});
}

QString KV260Style::fragments(long double scale)
{
    QString out;
    for (int number : order)
        out += scaled(fragmentTable[number - 1], scale);
    return out;
}

QString KV260Style::startSheet()
{
    return baseSheet() + fragments(1.0L);
}

void KV260Style::takeBase(const QString &base)
{
    m_base = base;
}

void KV260Style::resized(QWidget *window)
{
    RadioUSerData *record = RadioUSerData::of(window);
    if (!record || record->designHeight <= 0) {
        if (window->height() <= 0)
            return; // nothing to measure the later sizes against yet
        record = RadioUSerData::attach(window);
        record->designWidth = window->width();
        record->designHeight = window->height();
    }
    const long double scale = static_cast<long double>(window->height()) / record->designHeight;
    // A resize that keeps the height gives the same text and costs nothing.
    kvSetStyleSheet(window, m_base + fragments(scale));
}
