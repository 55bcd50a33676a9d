#pragma once

// The whole window around the simulated amplifier, on the in-process HID
// backend: the frames the amplifier receives are the window's requests as
// they travel. Intervals are shortened; the automatic connect never fires,
// the test connects when it wants to.

#include "../devicemodel/devicetestsupport.h"
#include "framedescription.h"
#include "intervals.h"
#include "kv260amplifier.h"
#include "kv260form.h"
#include "simhidbackend.h"

#include <QAbstractButton>
#include <QLocale>
#include <memory>

namespace windowrig {

using simamp::describeFrame;

// The program's own intervals, short enough for a test.
inline void shortenIntervals()
{
    kvplatform::resetIntervals();
    auto &i = kvplatform::intervals();
    i.hidReadPause = 1;
    i.keepAlive = 600000;
    i.statusPoll = 600000;
    i.responseTimeout = 2000;
    i.autoConnectPause = 600000;
    i.autoConnectDelay = 600000;
}

// Bytes as the frame descriptions write them.
inline QString hexOf(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

struct Rig
{
    simamp::SimHidBackend backend;
    simamp::KV260Amplifier amp;
    std::unique_ptr<KV260Form> window;

    // The window starts in the system's language; unless a test says
    // otherwise, the system speaks Chinese, the language of the sources.
    explicit Rig(const QLocale &systemLocale = QLocale(QLocale::Chinese, QLocale::China))
    {
        QLocale::setDefault(systemLocale);
        backend.attach(&amp);
        window = std::make_unique<KV260Form>();
    }
    ~Rig() { window.reset(); } // before the backend it holds a handle of

    MZVirtualDeviceKV260 *device() const { return window->device(); }

    template <typename T>
    T *find(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    bool idle() const { return lineIdle(device()->communicationRule()); }
    bool quiet() const { return lineQuiet(device()->communicationRule()); }
    bool settle() { return waitFor([this] { return quiet(); }); }
    // Connects with the connect button and waits until the records are read.
    bool connect()
    {
        find<QAbstractButton>("title_btn_connect")->click();
        return waitFor([this] {
            return device()->linkState() == LinkState_Connected && amp.log(0, 4).size() >= 7 && quiet();
        });
    }
    // Frames from `from` on, keep-alives and status polls left out.
    QStringList wire(int from = 0) const
    {
        QStringList out;
        const QList<simamp::ReceivedFrame> log = amp.log();
        for (int i = from; i < log.size(); ++i) {
            const QString f = describeFrame(log.at(i));
            if (f != QLatin1String("W0.3:66") && f != QLatin1String("R0.21:"))
                out << f;
        }
        return out;
    }
    int frames() const { return amp.log().size(); }
    QVariant value(quint16 id) const { return device()->attributeValue(id); }
};

} // namespace windowrig
