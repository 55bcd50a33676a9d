/*
 * Two dialogs for picking among six presets. DialogModeEditor is a rename box whose OK and Cancel
 * both hide it and then report; OK reports the entered text. DialogMode shows buttons M1 to M6 in
 * two rows with exactly one selected, plus a file button that asks for a scene file to open or
 * save, depending on the type given to setup. In the save type, a right click opens the editor
 * modally, and its OK renames and selects the right-clicked button. updateLanguageText and setup
 * both refit the captions afterwards.
 */
#include "dialogmode.h"

#include "logging.h"
#include "scenefiledialog.h"

namespace {

const char kLabelSheet[] =
    "QLabel{font-size:12px;color:#FEFEFE;font-family:\"Microsoft YaHei\";font-weight:400;}";
const char kSelectedSheet[] =
    "PushButtonChoose{font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);"
    "background:#2295FF;border:1px solid #2295FF;border-radius:18px;text-align:center;}";
const char kNormalSheet[] =
    "PushButtonChoose{font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);"
    "background:#1C1D21;border:2px solid #666666;border-radius:18px;text-align:center;}"
    "PushButtonChoose:hover{font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;"
    "color:rgba(255,255,255,1);border:2px solid #2295FF;text-align:center;}";
// The three images are not among the built-in resources: the button shows its text.
const char kFileButtonSheet[] =
    "PushButtonSystem{font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);"
    "border-image:url(:/Resource/Images/Import_icon.png);}"
    "PushButtonSystem:hover{border-image:url(:/Resource/Images/Import_icon_move.png);}"
    "PushButtonSystem:pressed{border-image:url(:/Resource/Images/Import_icon_click.png);}";
const char kEditSheet[] =
    "LineEdit{border:none;background:#4C4B4B;font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;"
    "color:#FEFEFE;}";
const char kEditorButtonSheet[] =
    "QPushButton{font-size:12px;font-family:\"Microsoft YaHei\";font-weight:400;color:#FEFEFE;"
    "border:1px solid #4C4B4B;background:#4C4B4B;}"
    "QPushButton:hover{border:1px solid #8A4D00;background:#8A4D00;}"
    "QPushButton:pressed{border:1px solid #8A4D00;background:#8A4D00;}";

constexpr int kEditorWidth = 359;
constexpr int kEditorHeight = 231;
constexpr int kNameLength = 4;

// The sheets are plain ASCII, so Latin-1 reads them exactly.
QString sheet(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

DialogModeEditor::DialogModeEditor(QWidget *parent)
    : Dialog(parent)
{
    resize(kEditorWidth, kEditorHeight);
    createTitleBar();
    setTitleText(tr("  修改场景名"));
    buildContents();
}

void DialogModeEditor::buildContents()
{
    m_label = new Label(this);
    m_label->setup(tr("模式名"), 20, 85, 40, 26, sheet(kLabelSheet));
    m_edit = new LineEdit(this);
    m_edit->setGeometry(80, 85, 240, 26);
    // A longer name given to setNameValue is cut to four characters by the line edit, so OK then
    // reports the shortened text.
    m_edit->setMaxLength(kNameLength);
    m_edit->setStyleSheet(sheet(kEditSheet));
    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setGeometry(50, 180, 90, 26);
    m_ok->setStyleSheet(sheet(kEditorButtonSheet));
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setGeometry(220, 180, 90, 26);
    m_cancel->setStyleSheet(sheet(kEditorButtonSheet));

    // Slots on one signal run in connection order: each button hides the editor before its report
    // goes out.
    connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_ok, &QPushButton::clicked, this, &DialogModeEditor::onButtonOkClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_cancel, &QPushButton::clicked, this, &DialogModeEditor::buttonCancelClicked);
}

void DialogModeEditor::setNameValue(const QString &iStr)
{
    m_edit->setText(iStr);
    m_edit->setFocus();
}

void DialogModeEditor::onButtonOkClicked()
{
    emit buttonOkClicked(m_edit->text());
}

void DialogModeEditor::updateLanguageText(LANGUAGE_NUM iLanguage)
{
    // Every language other than English gets the Chinese texts; only those pass through tr.
    const bool chinese = iLanguage != LANGUAGE_ENGLISH;
    setTitleText(chinese ? tr("  修改场景名") : QStringLiteral("  Modify name"));
    m_label->setText(chinese ? tr("模式名") : QStringLiteral("Name"));
    m_ok->setText(chinese ? tr("确定") : QStringLiteral("OK"));
    m_cancel->setText(chinese ? tr("取消") : QStringLiteral("Cancel"));
}

// ---------------------------------------------------------------------------

DialogMode::DialogMode(QWidget *parent)
    : Dialog(parent)
    , m_upperCaption(new Label(this))
    , m_separator(new Label(this))
    , m_lowerCaption(new Label(this))
    , m_hint(new Label(this))
{
    m_upperCaption->setup(QString(), 20, 55, 200, 15, sheet(kLabelSheet));
    m_separator->setup(QString(), 9, 132, 340, 1, sheet(kLabelSheet));
    m_lowerCaption->setup(QString(), 20, 151, 200, 15, sheet(kLabelSheet));
    m_hint->setup(tr("右键修改名称"), 200, 55, 138, 18, sheet(kLabelSheet));
    m_hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Column x positions; buttons 1 to 3 sit on the row at y 78 and 4 to 6 on the row at y 115.
    static const int xs[3] = {26, 134, 241};
    for (int i = 0; i < 6; ++i) {
        auto *button = new PushButtonChoose(this);
        button->setup(QStringLiteral("M%1").arg(i + 1), xs[i % 3], i < 3 ? 78 : 115, 90, 28, sheet(kSelectedSheet),
                      sheet(kNormalSheet), i + 1);
        connect(button, &PushButtonChoose::evt_click, this, &DialogMode::on_modeClick);
        connect(button, &PushButtonChoose::evt_right_click, this, &DialogMode::on_modeRightClick);
        m_buttons[size_t(i)] = button;
    }
    // Starting with M1 selected keeps m_selected non-null, which selectButton relies on to
    // unselect the previous choice.
    m_selected = m_buttons[0];
    m_selected->select();

    m_fileButton = new PushButtonSystem(this);
    m_fileButton->setup(QString(), 230, 172, 98, 36, sheet(kFileButtonSheet));
    connect(m_fileButton, &QPushButton::clicked, this, &DialogMode::on_click);

    // Owned here: the editor is a window of its own, not a child widget.
    m_editor = std::make_unique<DialogModeEditor>();
    connect(m_editor.get(), &DialogModeEditor::buttonOkClicked, this, &DialogMode::onButtonOkClicked);
    connect(m_editor.get(), &DialogModeEditor::buttonCancelClicked, this, &DialogMode::onButtonCancelClicked);
}

DialogMode::~DialogMode() = default;

void DialogMode::setup(int dialogType, int currentMode, const QString &title, const QString &upperCaption,
                       const QString &lowerCaption, const QString &buttonText, int, int, int width, int height,
                       const QString &, int)
{
    resize(width, height);
    m_type = dialogType;
    // A repeated setup reuses the title bar instead of building a second one.
    if (!titleLabel())
        createTitleBar();
    setTitleText(title);
    m_upperCaption->setText(upperCaption);
    m_lowerCaption->setText(lowerCaption);
    m_fileButton->setText(buttonText);
    // Modes outside 2 to 6 fall back to M1: 0 or 7 selects M1.
    selectButton(modeButton(currentMode >= 2 && currentMode <= 6 ? currentMode : 1));
    fitCaptions();
}

// Widens the captions to their text and moves the hint above the upper caption when both would not
// fit on one line.
void DialogMode::fitCaptions()
{
    // The places suit the Chinese texts; the English ones, and wider fonts,
    // need more room.
    constexpr int left = 20;
    constexpr int right = 338;
    constexpr int gap = 8;
    const auto textWidth = [](Label *label) {
        // Polishing first applies the 12px stylesheet font; otherwise the metrics would be those
        // of the default font.
        label->ensurePolished();
        // The 2 px of slack keeps the measured text from touching the label's edge.
        return label->fontMetrics().horizontalAdvance(label->text()) + 2;
    };
    for (Label *caption : {m_upperCaption, m_lowerCaption})
        caption->resize(qBound(200, textWidth(caption), right - left), caption->height());
    const int hintText = m_hint->text().isEmpty() ? 0 : textWidth(m_hint);
    const int hintWidth = qMax(138, hintText);
    // Uses the hint's text width, not its minimum 138. Example: caption 180 px and hint 100 px
    // give 20+180+8=208 <= 238, so the hint stays at y 55 with x 200. A 250 px caption gives 278 >
    // 238, and the hint moves up to y 38.
    const bool besideCaption = left + textWidth(m_upperCaption) + gap <= right - hintText;
    m_hint->setGeometry(right - hintWidth, besideCaption ? 55 : 38, hintWidth, besideCaption ? 18 : 17);
}

PushButtonChoose *DialogMode::modeButton(int num) const
{
    return num >= 1 && num <= 6 ? m_buttons[size_t(num - 1)] : nullptr;
}

void DialogMode::selectButton(PushButtonChoose *button)
{
    // The button passed in must not be null; the callers here get it from modeButton with the
    // number already clamped to 1 to 6.
    if (m_selected)
        m_selected->unselect();
    m_selected = button;
    m_selected->select();
}

void DialogMode::onButtonOkClicked(QString iText)
{
    // m_rightClicked is set only by a right click in the save type, so OK before any such click
    // changes nothing.
    if (!m_rightClicked)
        return;
    selectButton(m_rightClicked);
    m_rightClicked->setText(iText);
    // The renamed preset is chosen just as a left click would choose it.
    emit evt_modeClick(m_rightClicked->id());
}

void DialogMode::onButtonCancelClicked()
{
    // Restores the normal look of a right-clicked button that is not the chosen one; the selected
    // button keeps its look.
    if (m_rightClicked && !m_rightClicked->isSelected())
        m_rightClicked->unselect();
}

void DialogMode::onButtonCloseClicked()
{
    // Closing counts as cancelling the rename.
    onButtonCancelClicked();
}

void DialogMode::on_click()
{
    // Types other than call and save emit nothing, but the dialog still closes.
    if (m_type == DIALOG_TYPE_CALL) {
        emit evt_click(kvAskOpenFileName(this, tr("选择"), QString(), QStringLiteral("DATA(*.sce)")));
    } else if (m_type == DIALOG_TYPE_SAVE) {
        emit evt_click(kvAskSaveFileName(this, tr("保存"), QString(), kvSceneFileFilter()));
    }
    close();
}

void DialogMode::on_modeClick()
{
    auto *button = qobject_cast<PushButtonChoose *>(sender());
    // sender() is null or another type when the slot is called directly.
    if (!button)
        return;
    // The button has toggled its own look already; a choice is selected in any case.
    selectButton(button);
    emit evt_modeClick(button->id());
}

void DialogMode::on_modeRightClick()
{
    // Renaming is only offered in the save type; right clicks in the call type are ignored.
    if (m_type != DIALOG_TYPE_SAVE)
        return;
    auto *button = qobject_cast<PushButtonChoose *>(sender());
    if (!button)
        return;
    m_rightClicked = button;
    if (!button->isSelected())
        button->unselect();
    m_editor->setNameValue(button->text());
    // exec blocks until the editor hides itself, and the editor's OK or Cancel signal arrives
    // during it.
    m_editor->exec();
}

void DialogMode::setModeText(int num, QString iName)
{
    // Numbers outside 1 to 6 are ignored; getModeText returns an empty string for them.
    if (PushButtonChoose *button = modeButton(num))
        button->setText(iName);
}

QString DialogMode::getModeText(int num)
{
    const PushButtonChoose *button = modeButton(num);
    return button ? button->text() : QString();
}

void DialogMode::setNameLst(QStringList iLst)
{
    // Any list size other than 6 leaves every button unchanged.
    if (iLst.size() != 6)
        return;
    for (int i = 0; i < 6; ++i)
        m_buttons[size_t(i)]->setText(iLst.at(i));
}

void DialogMode::updateLanguageText(LANGUAGE_NUM iLanguage)
{
    const bool chinese = iLanguage != LANGUAGE_ENGLISH;
    if (m_type == DIALOG_TYPE_CALL) {
        // With the hint emptied, fitCaptions gives the upper caption the whole width up to the
        // right margin.
        m_hint->setText(QString());
        setTitleText(chinese ? tr("  调用") : QStringLiteral("  Call"));
        m_upperCaption->setText(chinese ? tr("调用内置音效：") : QStringLiteral("Load built-in sound:"));
        m_lowerCaption->setText(chinese ? tr("调用电脑文件：") : QStringLiteral("Load the computer file:"));
        m_fileButton->setText(chinese ? tr("导入") : QStringLiteral("Import"));
    } else {
        setTitleText(chinese ? tr("  保存") : QStringLiteral("  Save"));
        m_upperCaption->setText(chinese ? tr("保存为内置音效：") : QStringLiteral("Save as built-in sound effects:"));
        m_lowerCaption->setText(chinese ? tr("保存为电脑音效：") : QStringLiteral("Save as a computer file:"));
        m_fileButton->setText(chinese ? tr("导出") : QStringLiteral("Export"));
        m_hint->setText(chinese ? tr("右键修改名称") : QStringLiteral("Right click to edit name"));
    }
    // The English captions are longer, so the widths and the hint's place are worked out again.
    fitCaptions();
    m_editor->updateLanguageText(iLanguage);
}

void DialogMode::setCurrentMode(int index)
{
    qCDebug(kvLogWindow, "DialogMode setCurrentMode");
    // The same clamp as setup: an index outside 2 to 6 selects M1.
    selectButton(modeButton(index >= 2 && index <= 6 ? index : 1));
}

void DialogMode::setCallOrSaveMode(int mode)
{
    // Only the visibility of the hint changes, independent of the type that setup stored.
    m_hint->setVisible(mode == 0);
}
