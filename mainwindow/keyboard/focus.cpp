// The keyboard walk through the window's value edits: two focus matrices,
// one for the EQ page with the filter, volume and gain edits, one for the
// delay edits, chained at their ends into one ring.

#include "kv260form.h"

#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgeteqparams.h"
#include "mzcombinationwidgetfilter.h"
#include "mzcombinationwidgetsc.h"
#include "mzfocusswitchmatrix.h"
#include "mzlineedit.h"
#include "ui_kv260form.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int kEqRows = 4, kEqColumns = 31, kDelayRows = 4, kDelayColumns = 2;

// Sees every key of the application but hands on to the window only those
// whose receiver lies in it: keys meant for dialogs pass untouched.
class FocusKeyFilter : public QObject
{
public:
    explicit FocusKeyFilter(KV260Form *form) : m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ApplicationDeactivate) {
            m_tabDown = false; // its release goes to another program
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Whether Tab is held, from its own presses and releases wherever
        // they go; with Shift held it comes as Backtab.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !key->isAutoRepeat())
            m_tabDown = type == QEvent::KeyPress;
        if (type != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (w->window() != m_form)
            return false;
        // Shift+Tab+I shows the firmware version; the I itself goes on.
        if (key->key() == Qt::Key_I && !key->isAutoRepeat() && (key->modifiers() & Qt::ShiftModifier) && m_tabDown)
            m_form->postFirmwareVersionBox();
        return m_form->mDealFocusKey(key);
    }

private:
    KV260Form *m_form;
    bool m_tabDown = false;
};

// Right and Left walk the ring; Up and Down change row only with Ctrl.
bool driveMatrix(MZFocusSwitchMatrix *matrix, const QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Right:
        return matrix->moveNext();
    case Qt::Key_Left:
        return matrix->movePrevious();
    case Qt::Key_Up:
        return ctrl && matrix->moveUp();
    case Qt::Key_Down:
        return ctrl && matrix->moveDown();
    default:
        return false;
    }
}

} // namespace

void KV260Form::setupFocusMatrices()
{
    m_eqFocusMatrix = std::make_unique<MZFocusSwitchMatrix>(kEqRows, kEqColumns);
    for (int k = 0; k < kEqColumns; ++k) {
        auto *band = findChild<MZCombinationWidgetEQParams *>(QStringLiteral("eq%1").arg(k + 1));
        if (!band)
            continue;
        m_eqFocusMatrix->setWidget(0, k, band->getQEdit());
        m_eqFocusMatrix->setWidget(1, k, band->getGainEdit());
        m_eqFocusMatrix->setWidget(2, k, band->getFreqEdit());
    }
    m_eqFocusMatrix->setWidget(3, 0, ui->main_widget_HFilter->getTypeComboBox());
    m_eqFocusMatrix->setWidget(3, 1, ui->main_widget_HFilter->getFreqEdit());
    m_eqFocusMatrix->setWidget(3, 2, ui->main_widget_LFilter->getTypeComboBox());
    m_eqFocusMatrix->setWidget(3, 3, ui->main_widget_LFilter->getFreqEdit());
    m_eqFocusMatrix->setWidget(3, 4, ui->mainVolume_lineedit_gain);
    const std::array<MZCombinationWidgetCH *, 8> strips = channelStrips();
    for (int k = 0; k < 8; ++k)
        m_eqFocusMatrix->setWidget(3, 5 + k, strips[k]->getGainEdit());

    m_delayFocusMatrix = std::make_unique<MZFocusSwitchMatrix>(kDelayRows, kDelayColumns);
    fillDelayFocusMatrix(true);

    MZFocusSwitchMatrix *eq = m_eqFocusMatrix.get(), *delay = m_delayFocusMatrix.get();
    connect(eq, &MZFocusSwitchMatrix::mArrivalEnded, delay, &MZFocusSwitchMatrix::mSetFirstFocus);
    connect(delay, &MZFocusSwitchMatrix::mArrivalEnded, eq, &MZFocusSwitchMatrix::mSetFirstFocus);
    connect(eq, &MZFocusSwitchMatrix::mArrivalStarted, delay, &MZFocusSwitchMatrix::mSetLastFocus);
    connect(delay, &MZFocusSwitchMatrix::mArrivalStarted, eq, &MZFocusSwitchMatrix::mSetLastFocus);

    m_focusKeyFilter = std::make_unique<FocusKeyFilter>(this);
    qApp->installEventFilter(m_focusKeyFilter.get());
}

void KV260Form::fillDelayFocusMatrix(bool withExtraRow)
{
    const MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    MZFocusSwitchMatrix *m = m_delayFocusMatrix.get();
    if (!m)
        return;
    m->setWidget(0, 0, sc->getEditFL());
    m->setWidget(0, 1, sc->getEditFR());
    m->setWidget(1, 0, sc->getEditRL());
    m->setWidget(1, 1, sc->getEditRR());
    m->setWidget(2, 0, sc->getEditCenter());
    m->setWidget(2, 1, sc->getEditSub());
    if (withExtraRow) {
        m->setWidget(3, 0, sc->getEditCenter2());
        m->setWidget(3, 1, sc->getEditSub2());
    }
}

void KV260Form::mDealDelayUint(QAbstractButton *pab, bool bChecked)
{
    if (!bChecked)
        return;
    MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    if (pab == ui->main_checkbox_cm)
        sc->setUnitCm();
    else if (pab == ui->main_checkbox_ms)
        sc->setUnitMs();
    else if (pab == ui->main_checkbox_inch)
        sc->setUnitInch();
    fillDelayFocusMatrix(false);
}

bool KV260Form::mDealFocusKey(const QKeyEvent *event)
{
    if (m_eqFocusMatrix && m_eqFocusMatrix->hasCurrent()) {
        if (!driveMatrix(m_eqFocusMatrix.get(), event))
            return false;
        if (QWidget *w = m_eqFocusMatrix->currentWidget())
            ui->eqs_scrollArea_eqs->ensureWidgetVisible(w, 50, 50);
        return true;
    }
    if (m_delayFocusMatrix && m_delayFocusMatrix->hasCurrent())
        return driveMatrix(m_delayFocusMatrix.get(), event);
    return false;
}

void KV260Form::postFirmwareVersionBox()
{
    // A key travels up through its receiver's parents, and each step passes
    // the filter: one press opens one box.
    if (m_firmwareVersionBoxPosted)
        return;
    m_firmwareVersionBoxPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_firmwareVersionBoxPosted = false;
            if (!m_firmwareVersionBox.isVisible())
                m_firmwareVersionBox.exec();
        },
        Qt::QueuedConnection);
}
