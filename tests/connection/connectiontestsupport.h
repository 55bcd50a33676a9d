#pragma once

// The main window against simulated amplifiers on the in-process HID backend
// and a silent device monitor whose notices the tests send: a fake USB with
// plugs the tests pull.

#include "attributecatalogue.h"
#include "communicationrule.h"
#include "devicemonitor.h"
#include "devicetestsupport.h"
#include "framedescription.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "kv260form.h"
#include "mzvirtualdevicekv260.h"
#include "qhid.h"
#include "simhidbackend.h"

#include <QApplication>
#include <QLocale>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace conntest {

using simamp::describeFrame;

constexpr quint16 kVendor = 0x8888;
constexpr quint16 kProduct = 0x1234;

// Runs the event loop for ms, whatever happens.
inline void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// Connect, the keep-alive the link layer queues first, identify, channel 1,
// the system record, channels 2 to 6.
inline const QStringList kConnectFrames = {"W0.3:11", "W0.3:66", "R0.9:",   "R0.4:01", "R0.4:00",
                                           "R0.4:02", "R0.4:03", "R0.4:04", "R0.4:05", "R0.4:06"};

// The amplifier interface of the n-th simulated amplifier (1, 2, ...).
inline kvplatform::HidInterfaceInfo amplifierAt(int n)
{
    return simamp::SimHidBackend::amplifierInterface(QStringLiteral("/dev/simhid%1").arg(n - 1));
}

// A mouse: an unrelated HID interface.
inline kvplatform::HidInterfaceInfo mouse()
{
    kvplatform::HidInterfaceInfo info;
    info.path = QStringLiteral("/dev/simmouse");
    info.vendorId = 0x046d;
    info.productId = 0xc077;
    info.usagePage = 1;
    info.usage = 2;
    info.inputReportLength = 5;
    return info;
}

// Up to two amplifiers (both unplugged at first), the window, and the
// monitor it was given.
struct Rig
{
    simamp::SimHidBackend backend;
    simamp::KV260Amplifier amps[2];
    kvplatform::DeviceMonitor *monitor = nullptr;
    std::unique_ptr<KV260Form> window;

    Rig()
    {
        // The window starts in the system's language: here Chinese, the sources'.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        for (int i = 0; i < 2; ++i) {
            amps[i].unplug();
            backend.attach(&amps[i], amplifierAt(i + 1));
        }
        KV260Form::setDeviceMonitorFactory([this](QObject *parent) {
            monitor = new kvplatform::DeviceMonitor(parent, false);
            return monitor;
        });
    }
    ~Rig()
    {
        window.reset(); // before the backend it holds a handle of
        KV260Form::setDeviceMonitorFactory(nullptr);
    }

    template<class Form = KV260Form>
    Form *start()
    {
        auto *form = new Form;
        window.reset(form);
        return form;
    }

    MZVirtualDeviceKV260 *device() const { return window->device(); }
    int linkState() const { return device()->linkState(); }

    template<class T>
    T *control(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QPushButton *connectButton() const { return control<QPushButton>("title_btn_connect"); }
    QPushButton *disconnectButton() const { return control<QPushButton>("title_btn_disconnect"); }
    QPushButton *flushButton() const { return control<QPushButton>("title_btn_flush"); }
    QComboBox *list() const { return control<QComboBox>("comboBox"); }
    QLabel *emptyLabel() const { return control<QLabel>("title_label_emptyUSB"); }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            out << list()->itemText(i);
        return out;
    }

    // The title bar's link controls as one of the states the user sees.
    QString titleState() const
    {
        const QPushButton *c = connectButton();
        const QPushButton *d = disconnectButton();
        const bool chooserOn = list()->isEnabled() && flushButton()->isEnabled();
        const bool chooserOff = !list()->isEnabled() && !flushButton()->isEnabled();
        if (!c->isHidden() && d->isHidden() && c->text() == QStringLiteral("未连接")) {
            if (!c->isEnabled() && !emptyLabel()->isHidden() && list()->count() == 0)
                return QStringLiteral("no amplifier");
            if (c->isEnabled() && chooserOn && emptyLabel()->isHidden())
                return QStringLiteral("idle");
        }
        if (!c->isHidden() && d->isHidden() && c->text() == QStringLiteral("连接中...") && !c->isEnabled()
            && chooserOff)
            return QStringLiteral("connecting");
        if (c->isHidden() && !d->isHidden() && d->text() == QStringLiteral("已连接") && d->isEnabled() && chooserOff)
            return QStringLiteral("connected");
        return QStringLiteral("odd: connect %1 %2 '%3', disconnect %4 %5 '%6', list %7, refresh %8, label %9")
            .arg(c->isHidden() ? "hidden" : "shown", c->isEnabled() ? "enabled" : "disabled", c->text(),
                 d->isHidden() ? "hidden" : "shown", d->isEnabled() ? "enabled" : "disabled", d->text(),
                 list()->isEnabled() ? "enabled" : "disabled", flushButton()->isEnabled() ? "enabled" : "disabled",
                 emptyLabel()->isHidden() ? "hidden" : "shown");
    }

    // Plugs amplifier n in (or out) and tells the window, as udev would.
    void plug(int n)
    {
        amps[n - 1].plug();
        emit monitor->interfaceArrived(kVendor, kProduct, amplifierAt(n).path);
    }
    void unplug(int n)
    {
        amps[n - 1].unplug();
        emit monitor->interfaceRemoved(kVendor, kProduct, amplifierAt(n).path);
    }
    void mouseArrives()
    {
        backend.addForeignInterface(mouse());
        emit monitor->interfaceArrived(mouse().vendorId, mouse().productId, mouse().path);
    }
    void mouseLeaves()
    {
        // The backend keeps listing it; the window must not care either way.
        emit monitor->interfaceRemoved(mouse().vendorId, mouse().productId, mouse().path);
    }

    QStringList wire(int n = 1) const
    {
        QStringList out;
        for (const simamp::ReceivedFrame &f : amps[n - 1].log())
            out << describeFrame(f);
        return out;
    }
    // The frames without the keep-alives and status polls that timing adds.
    QStringList commands(int n = 1) const
    {
        QStringList out;
        for (const QString &f : wire(n))
            if (f != QLatin1String("W0.3:66") && f != QLatin1String("R0.21:"))
                out << f;
        return out;
    }
    // The frames without the status polls: the poll timer runs from the
    // connect on, so on a busy machine a poll may fall between the reads.
    QStringList wireWithoutPolls(int n = 1) const
    {
        QStringList out = wire(n);
        out.removeAll(QStringLiteral("R0.21:"));
        return out;
    }
    int connects(int n = 1) const { return wire(n).count(QStringLiteral("W0.3:11")); }

    // Connected, every record read, and polled at least once.
    bool connectedAndPolled(int n = 1) const
    {
        return linkState() == LinkState_Connected && wire(n).count(QStringLiteral("R0.4:06")) >= 1
            && wire(n).count(QStringLiteral("R0.21:")) >= 1;
    }

    // Enough time for an automatic connect that was armed to fire.
    static int autoConnectTime()
    {
        return kvplatform::intervals().autoConnectPause + kvplatform::intervals().autoConnectDelay;
    }
};

// The visible message boxes with this text.
inline QList<QMessageBox *> notices(const QString &text)
{
    QList<QMessageBox *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            if (box->isVisible() && box->text() == text)
                out << box;
    return out;
}

} // namespace conntest
