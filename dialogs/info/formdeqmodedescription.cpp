#include "formdeqmodedescription.h"

#include "dialogsheets.h"
#include "mzcombinationwidgettitle.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace {

constexpr int kTextHeight = 141;
constexpr int kDialogHeight = 194;

// The dark dialog sheet, with its own pressed colour and indicator size.
QString sheet()
{
    return kvDialogBaseSheet({"#999999", "#2c2d2e", "#fefefe", "#3a82b1"})
        + kvRoundIndicatorRules(QStringLiteral("width:12px;height:13px;"));
}

const char kDescription[] =
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "</style></head><body style=\" font-family:'SimHei'; font-size:8.25pt; font-weight:400; font-style:normal;\">\n"
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\"><span style=\" font-size:12pt; color:#ffffff;\">1.选择“off”模式时，作为普通EQ使用</span></p>\n"
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\"><span style=\" font-size:12pt; color:#ffffff;\">2.选择“Below”模式，可用于对低频段进行动态提升。"
    "在此模式下动态提升发生在启动电平之下，超过后会逐渐减少提升量</span></p>\n"
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\"><span style=\" font-size:12pt; color:#ffffff;\">3，选择“Above”模式，可用于对中高频段进行动态衰减。"
    "在此模式下，动态衰减发生在启动电平之上，低于后会逐渐减少衰减量</span></p></body></html>";

} // namespace

formDEQModeDescription::formDEQModeDescription(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("formDEQModeDescription"));
    resize(469, kDialogHeight);
    setStyleSheet(sheet());
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 469, 37), QRect(13, 11, 83, 14), QRect(435, 7, 27, 22));
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setGeometry(22, 50, 426, kTextHeight);
    // The dark body shows through.
    m_text->setStyleSheet(QStringLiteral("background:transparent;\nborder:transparent;"));
    m_text->setReadOnly(true);
    retranslate();

    m_frame.title->mSetButtonClose(m_frame.close);
}

void formDEQModeDescription::retranslate()
{
    setWindowTitle(tr("Form"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("DEQ工作模式"), tr("title"), tr("titleText"), tr("close"));
    m_text->setHtml(tr(kDescription));
}

void formDEQModeDescription::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    fitText();
}

void formDEQModeDescription::fitText()
{
    // The text was laid out for SimHei, whose lines are lower than those of
    // most other fonts with Chinese characters.
    m_text->ensurePolished();
    // Laid out on a copy: the view keeps wrapping its own document.
    const std::unique_ptr<QTextDocument> document(m_text->document()->clone());
    document->setTextWidth(m_text->width() - 2 * m_text->frameWidth());
    const int needed = int(std::ceil(document->size().height())) + 2 * m_text->frameWidth();
    const int height = qMax(kTextHeight, needed);
    if (height == m_text->height())
        return;
    m_text->resize(m_text->width(), height);
    resize(width(), kDialogHeight + height - kTextHeight);
}
