/*
 * Builds a small frameless light dialog: a title frame over one centred label whose text the owner
 * supplies. Its close button only hides the dialog, so the same instance can be shown again.
 */
#include "formversion.h"

#include "dialogsheets.h"

#include <QLabel>
#include <QPushButton>

FormVersion::FormVersion(QWidget *parent)
    : QDialog(parent)
{
    // Frameless before any child exists: set later, it re-polishes them all.
    kvMakeFrameless(this);
    setObjectName(QStringLiteral("FormVersion"));
    resize(315, 106);
    m_frame = KvDialogFrame::build(this, QRect(0, 0, 315, 37), QRect(20, 12, 50, 14), QRect(281, 8, 27, 22));
    m_text = kvFormLabel(this, "main_label_text", QRect(0, 60, 315, 14), Qt::AlignCenter);
    setWindowTitle(tr("Form"));
    kvSetStyleClass(this, {tr("main")});
    m_frame.retranslate(tr("提示"), tr("title"), tr("titleText"), tr("close"));
    kvSetStyleClass(m_text, {tr("mainText")});

    setStyleSheet(kvLightDialogSheet());
    connect(m_frame.close, &QPushButton::clicked, this, &QWidget::hide);
}

void FormVersion::retranslate()
{
    // Only the tip text is refreshed; the window title, style classes and label set in the
    // constructor stay as built.
    m_frame.tip->setText(tr("提示"));
}
