/*
 * Builds the preset picker as a fixed 359 by 230 form: a drawn frame, six round radio buttons with
 * M1 to M6 labels laid over them, two captions and a file button. The radios join a button group
 * with ids 1 to 6, so a click reaches mDealModesChecked as the preset number, which emits
 * mModesChecked and hides the dialog. mSetMode checks a radio from outside through the same ids
 * and emits nothing. setTexts overwrites what retranslate sets, so calling retranslate afterwards
 * brings back the form's default texts.
 */
#include "mzsaveloaddialog.h"

#include "dialogsheets.h"
#include "mzcombinationwidgettitle.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString sheet()
{
    // The file button's images are matched by its object name, main_btn_btn, set in the
    // constructor.
    return QStringLiteral("#main_btn_btn{border-image:url(:/Res_KV510/Images/confirm_but.png);}"
                          "#main_btn_btn:pressed{border-image:url(:/Res_KV510/Images/confirm_but_click.png);}")
        + kvLightDialogSheet()
        + QStringLiteral(
               ".modesRBTN::indicator:unchecked{border-image:url(:/Res_KV510/Images/round_but.png);}"
               ".modesRBTN::indicator:unchecked:pressed{border-image:url(:/Res_KV510/Images/round_but_click.png);}"
               ".modesRBTN::indicator:checked{border-image:url(:/Res_KV510/Images/round_but_click.png);}");
}

// Each radio gets this indicator size, equal to its 36 by 36 geometry, so the round image fills
// the whole button.
const char kIndicatorSheet[] = "QRadioButton::indicator{width:36px;height:36px;}";

// X positions of the six radios, about 54 pixels apart; the number labels use the same positions
// except the first, one pixel further left.
constexpr int kModeX[6] = {21, 75, 129, 182, 236, 290};
constexpr int kNumberX[6] = {20, 75, 129, 182, 236, 290};

} // namespace

MZSaveLoadDialog::MZSaveLoadDialog(QWidget *parent)
    : QDialog(parent)
    , m_group(new QButtonGroup(this))
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("MZSaveLoadDialog"));
    resize(359, 230);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 359, 37), QRect(20, 12, 40, 14), QRect(323, 8, 27, 22));
    m_upperCaption = kvFormLabel(this, "main_label_label1", QRect(20, 54, 271, 16));
    for (int i = 0; i < 6; ++i) {
        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("main_rbtn_m%1").arg(i + 1));
        radio->setGeometry(kModeX[i], 84, 36, 36);
        m_radios[size_t(i)] = radio;
    }
    // The numbers lie on the round indicators; clicks go through to the radios.
    for (int i = 0; i < 6; ++i) {
        m_numbers[size_t(i)] = kvFormLabel(this, qPrintable(QStringLiteral("main_label_m%1").arg(i + 1)),
                                           QRect(kNumberX[i], 84, 36, 36), Qt::AlignCenter);
        m_numbers[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_lowerCaption = kvFormLabel(this, "main_label_label2", QRect(20, 151, 261, 16));
    m_fileButton = kvFormButton(this, "main_btn_btn", QRect(230, 172, 98, 36));
    // Runs after every child exists, because it sets a text and style class on each of them.
    retranslate();

    for (int i = 0; i < 6; ++i)
        m_group->addButton(m_radios[size_t(i)], i + 1);
    m_frame.title->mSetButtonClose(m_frame.close);
    setStyleSheet(sheet());
    for (QRadioButton *radio : m_radios)
        radio->setStyleSheet(QString::fromLatin1(kIndicatorSheet));

    // idClicked comes only from a user's click, so checking a radio through mSetMode does not
    // reach mDealModesChecked.
    connect(m_group, &QButtonGroup::idClicked, this, &MZSaveLoadDialog::mDealModesChecked);
    connect(m_fileButton, &QPushButton::clicked, this, &MZSaveLoadDialog::mDealButtonClicked);
}

void MZSaveLoadDialog::setTexts(const QString &title, const QString &upperCaption, const QString &lowerCaption,
                                const QString &buttonText)
{
    m_frame.tip->setText(title);
    m_upperCaption->setText(upperCaption);
    m_lowerCaption->setText(lowerCaption);
    m_fileButton->setText(buttonText);
}

void MZSaveLoadDialog::retranslate()
{
    setWindowTitle(tr("Dialog"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("调用"), tr("title"), tr("titleText"), tr("close"));
    m_upperCaption->setText(tr("调用内置音效:"));
    m_lowerCaption->setText(tr("调用电脑文件:"));
    kvSetStyleClass(m_upperCaption, {tr("mainText")});
    kvSetStyleClass(m_lowerCaption, {tr("mainText")});
    for (int i = 0; i < 6; ++i) {
        m_radios[size_t(i)]->setText(tr("RadioButton"));
        kvSetStyleClass(m_radios[size_t(i)], {tr("modesRBTN")});
        m_numbers[size_t(i)]->setText(QStringLiteral("M%1").arg(i + 1));
        kvSetStyleClass(m_numbers[size_t(i)], {tr("titleText")});
    }
    m_fileButton->setText(tr("导入"));
    kvSetStyleClass(m_fileButton, {tr("titleText")});
}

void MZSaveLoadDialog::mSetMode(int n)
{
    // A number outside 1 to 6 finds no button and changes nothing.
    if (QAbstractButton *button = m_group->button(n))
        button->setChecked(true);
}

void MZSaveLoadDialog::mDealModesChecked(int nID)
{
    emit mModesChecked(nID);
    // Hidden only after the signal's slots have run; the checked radio stays checked for the next
    // showing.
    hide();
}

void MZSaveLoadDialog::mDealButtonClicked()
{
    emit mButtonClicked();
}
